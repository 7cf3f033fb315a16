// Small fixed-size files on POSIX systems: lstat for what a path is, O_NOFOLLOW | O_NONBLOCK opens checked with fstat.
#include "io/SmallFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and answers whether closing succeeded (a delayed write error shows here).
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Opens without following a final link and without waiting for a FIFO's other end.
int OpenNoFollow(const std::string& path, int flags)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string Reason(const char* what, const std::string& path)
{
    return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}

} // namespace

PathKind KindOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? PathKind::Missing : PathKind::Unknown;
    if (S_ISREG(st.st_mode))
        return PathKind::Regular;
    if (S_ISLNK(st.st_mode))
        return PathKind::Link;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

bool RewriteInPlace(const std::string& path, const std::string& bytes, std::string& error)
{
    Descriptor fd(OpenNoFollow(path, O_WRONLY));
    if (fd.Get() < 0) {
        error = Reason("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "\"" + path + "\" is not a regular file";
        return false;
    }
    // A regular file opened with O_NONBLOCK still blocks as usual; the flag only kept a FIFO from holding us.
    ssize_t n;
    do {
        n = ::pwrite(fd.Get(), bytes.data(), bytes.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(bytes.size())) {
        error = n < 0 ? Reason("cannot write", path) : "short write to \"" + path + "\"";
        return false;
    }
    if (::fsync(fd.Get()) != 0) {
        error = Reason("cannot flush", path);
        return false;
    }
    if (st.st_size > static_cast<off_t>(bytes.size()) && ::ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0) {
        error = Reason("cannot cut", path);
        return false;
    }
    if (!fd.Close()) {
        error = Reason("cannot close", path);
        return false;
    }
    return true;
}

bool FolderTakesNewFiles(const std::string& folder)
{
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool FileIsWritable(const std::string& path)
{
    return KindOf(path) == PathKind::Regular && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MakeFolders(const std::string& folder, std::string& error)
{
    std::filesystem::path made;
    for (const std::filesystem::path& part : std::filesystem::path(folder)) {
        made /= part;
        if (part.empty() || part == made.root_path())
            continue;
        if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) {
            if (KindOf(made.string()) == PathKind::Folder)
                continue;
            // A link to a folder of the user's own is followed, as any program of theirs would.
            std::error_code ec;
            if (std::filesystem::is_directory(made, ec))
                continue;
            error = "\"" + made.string() + "\" is not a folder";
            return false;
        }
        error = Reason("cannot make the folder", made.string());
        return false;
    }
    return true;
}

} // namespace io
