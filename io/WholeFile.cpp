// Temporary file in the target's folder, fsync, rename: a crash or a full disk never leaves half a file.
#include "io/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

// The folder part of path, for syncing the rename to disk; "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

PendingFile::PendingFile(PendingFile&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::move(other.temp_))
{
    other.temp_.clear();
}

PendingFile::~PendingFile()
{
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

bool PendingFile::Prepare(const std::string& path, const std::string& bytes, std::string& error)
{
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix); // with its terminating NUL
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "cannot create a temporary file beside \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    temp_ = name.data();
    auto fail = [&](const char* what) {
        error = std::string(what) + " \"" + temp_ + "\": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    };
    // mkstemp makes the file private. A replaced file keeps its mode (and its owner, where we may set it);
    // a new one gets the mode a new file would get.
    struct stat old {};
    mode_t mode;
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 0777; // never a set-id bit on bytes of our own
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid); // not ours to insist on: a failure keeps our own ids
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(0666) & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return fail("cannot set the mode of");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail("cannot flush");
    if (::close(fd) != 0) {
        error = "cannot close \"" + temp_ + "\": " + std::strerror(errno);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    return true;
}

bool PendingFile::Commit(std::string& error)
{
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
        error = "cannot rename \"" + temp_ + "\" to \"" + path_ + "\": " + std::strerror(errno);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    // The rename itself reaches the disk only with its folder.
    const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    PendingFile file;
    return file.Prepare(path, bytes, error) && file.Commit(error);
}

} // namespace io
