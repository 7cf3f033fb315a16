// Folders and disks that refuse writes even to root, for tests that run as root in CI: mounts in a private mount
// namespace of the test process (read-only binds, tiny tmpfs disks), and running a piece of a test as an
// unprivileged user in a child process. Each helper says when the machine allows none of it, so the test can skip.
#pragma once

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testfiles {

// Moves this process into a mount namespace of its own, once; mounts made afterwards are seen by nobody else and
// vanish with the process. False when the system refuses (no privilege to unshare).
inline bool PrivateMounts()
{
    static const bool done = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return done;
}

// Makes folder read-only for everyone, root included, by mounting it read-only over itself. False when it cannot.
inline bool MakeReadOnly(const std::string& folder)
{
    return PrivateMounts() && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// A tmpfs of the given size mounted at where (made when missing). False when it cannot be mounted.
inline bool MountTinyDisk(const std::string& where, const char* size = "size=16k")
{
    std::error_code ignored;
    std::filesystem::create_directories(where, ignored);
    const std::string options = size;
    return PrivateMounts() && ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Fills what is left of the disk holding folder.
inline void FillDisk(const std::string& folder)
{
    std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
    if (filler == nullptr)
        return;
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
}

// The user that unprivileged parts of tests run as.
constexpr uid_t kPlayerUid = 65534; // nobody
constexpr gid_t kPlayerGid = 65534;

// Runs part of a test as an unprivileged player: in a child process that drops to nobody when this process is
// root, or as it is otherwise. Answers the part's result, or -1 when the child could not be made to run.
// The part must not use test assertions (they would not reach the parent); it answers a code to check instead.
inline int AsPlayer(const std::function<int()>& part)
{
    if (::geteuid() != 0)
        return part();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayerGid) != 0 || ::setuid(kPlayerUid) != 0)
            ::_exit(255);
        ::_exit(part() & 0x7F);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

} // namespace testfiles
