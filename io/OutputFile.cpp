// Output checks on the path (lstat, so a symlink is seen as one) and writes through io::PendingFile.
#include "io/OutputFile.h"

#include "io/WholeFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

OutputProblem CheckOutput(const std::string& path, const OutputRules& rules, const FileIdentity& input,
                          OutputKind& kind)
{
    struct stat target {};
    if (input.known && ::stat(path.c_str(), &target) == 0 && static_cast<std::uint64_t>(target.st_dev) == input.device &&
        static_cast<std::uint64_t>(target.st_ino) == input.inode)
        return OutputProblem::IsInput;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        kind = OutputKind::NewFile; // whatever else is wrong with the path, writing will say
        return OutputProblem::None;
    }
    if (S_ISDIR(link.st_mode))
        return OutputProblem::Folder;
    if (S_ISFIFO(link.st_mode) || S_ISCHR(link.st_mode)) {
        kind = OutputKind::Stream;
        return rules.streams ? OutputProblem::None : OutputProblem::Stream;
    }
    if (S_ISLNK(link.st_mode)) {
        kind = OutputKind::Replace;
        return rules.force ? OutputProblem::None : OutputProblem::Symlink;
    }
    if (!S_ISREG(link.st_mode))
        return OutputProblem::Special;
    kind = OutputKind::Replace;
    if (rules.force)
        return OutputProblem::None;
    // Permission bits as well as access(): root may write anything, yet a file nobody may write is meant to stay.
    // A read-only file system is no matter of the file's: writing says so.
    if ((link.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno != EROFS))
        return OutputProblem::ReadOnly;
    return rules.keepExisting ? OutputProblem::Exists : OutputProblem::None;
}

namespace {

// Writes into the FIFO or character device at path as it is: no replacing, no truncating, no following links.
bool WriteStream(const std::string& path, const std::string& bytes, std::string& error)
{
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write \"" + path + "\": " +
                (errno == ENXIO ? std::string("no process reads the FIFO") : std::string(std::strerror(errno)));
        return false;
    }
    auto fail = [&](const std::string& why) {
        error = "cannot write \"" + path + "\": " + why;
        ::close(fd);
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
        return fail("it changed into another kind of file");
    // The reader is there: from now on a full pipe waits for it to read on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? std::strerror(errno) : "nothing was written");
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool WriteOutput(const std::string& path, const std::string& bytes, std::string& error)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && (S_ISFIFO(link.st_mode) || S_ISCHR(link.st_mode)))
        return WriteStream(path, bytes, error);
    return WriteWholeFile(path, bytes, error);
}

bool WriteFilesTogether(const std::vector<std::string>& paths, const std::function<std::string(std::size_t)>& bytesOf,
                        std::string& error)
{
    std::vector<PendingFile> pending;
    pending.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        pending.emplace_back();
        if (!pending.back().Prepare(paths[i], bytesOf(i), error))
            return false; // every temporary file made so far goes with the vector
    }
    // Renames within one folder do not fail for want of space; should one fail all the same, the files after
    // it stay as they were and the error names it.
    for (PendingFile& file : pending)
        if (!file.Commit(error))
            return false;
    return true;
}

} // namespace io
