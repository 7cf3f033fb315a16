// The checked reader: POSIX descriptors opened with O_NONBLOCK and judged by fstat; a plain standard-C++ reader
// elsewhere.
#include "io/ReadFile.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <cstdio>
#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace io {

std::string DescribeReadError(ReadError error, int systemError, std::uint64_t limit)
{
    switch (error) {
    case ReadError::None: return "no error";
    case ReadError::Folder: return "it is a folder";
    case ReadError::Link: return "it is a symbolic link";
    case ReadError::Stream: return "it is a pipe or FIFO, not a file";
    case ReadError::Device: return "it is a device, not a file";
    case ReadError::Special: return "it is not a regular file";
    case ReadError::TooLarge: return "it holds more than " + std::to_string(limit) + " bytes, the limit";
    case ReadError::CannotOpen:
    case ReadError::Failed:
        if (systemError != 0)
            return std::strerror(systemError);
        return error == ReadError::Failed ? "it changed or failed while being read" : "it cannot be opened";
    }
    return "unknown error";
}

bool InputFile::Fail(ReadError error, int systemError)
{
    error_ = error;
    systemError_ = systemError;
    return false;
}

bool ReadWholeFile(const std::string& path, const InputRules& rules, std::string& bytes, ReadError& error,
                   int& systemError)
{
    InputFile file;
    const bool ok = file.Open(path, rules) && file.ReadToEnd(bytes);
    error = file.Error();
    systemError = file.SystemError();
    return ok;
}

#ifndef _WIN32

namespace {

// The type of a file, as far as reading it goes; None for a regular file.
ReadError TypeError(mode_t mode, bool acceptStreams)
{
    if (S_ISREG(mode))
        return ReadError::None;
    if (S_ISDIR(mode))
        return ReadError::Folder;
    if (S_ISFIFO(mode))
        return acceptStreams ? ReadError::None : ReadError::Stream;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return ReadError::Device;
    return ReadError::Special;
}

} // namespace

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InputFile::Open(const std::string& path, const InputRules& rules)
{
    rules_ = rules;
    // A look at the path first spares opening a device at all; the descriptor's own type decides in the end,
    // since the path may change in between.
    struct stat st {};
    if ((rules.followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
        return Fail(ReadError::CannotOpen, errno);
    if (S_ISLNK(st.st_mode))
        return Fail(ReadError::Link, 0);
    if (const ReadError type = TypeError(st.st_mode, rules.acceptStreams); type != ReadError::None)
        return Fail(type, 0);
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (rules.followLinks ? 0 : O_NOFOLLOW));
    if (fd_ < 0)
        return Fail(errno == ELOOP && !rules.followLinks ? ReadError::Link : ReadError::CannotOpen, errno);
    if (::fstat(fd_, &st) != 0)
        return Fail(ReadError::CannotOpen, errno);
    if (const ReadError type = TypeError(st.st_mode, rules.acceptStreams); type != ReadError::None)
        return Fail(type, 0);
    device_ = static_cast<std::uint64_t>(st.st_dev);
    inode_ = static_cast<std::uint64_t>(st.st_ino);
    stream_ = S_ISFIFO(st.st_mode);
    if (stream_) {
        // From here on a read waits for the writer, as reading a pipe should; a FIFO nobody writes reads as empty.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return Fail(ReadError::CannotOpen, errno);
        return true;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size < 0 ? 0 : st.st_size);
    if (size > rules.maxBytes && !rules.truncate)
        return Fail(ReadError::TooLarge, 0);
    size_ = size > rules.maxBytes ? rules.maxBytes : size;
    return true;
}

bool InputFile::Read(unsigned char* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd_, buffer + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(ReadError::Failed, errno);
        if (n == 0)
            return Fail(ReadError::Failed, 0);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool InputFile::ReadToEnd(std::string& bytes)
{
    bytes.clear();
    if (!stream_) {
        bytes.resize(static_cast<std::size_t>(size_));
        if (!Read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size())) {
            bytes.clear();
            return false;
        }
        return true;
    }
    // A stream tells its length only by ending: read in chunks, and stop one byte past the limit.
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return Fail(ReadError::Failed, errno);
        }
        if (n == 0)
            return true;
        if (bytes.size() + static_cast<std::size_t>(n) > rules_.maxBytes) {
            bytes.clear();
            bytes.shrink_to_fit();
            return Fail(ReadError::TooLarge, 0);
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

#else // _WIN32: no FIFOs or devices to block on; the standard library's view of the file's type decides.

InputFile::~InputFile()
{
    if (file_)
        std::fclose(static_cast<std::FILE*>(file_));
}

bool InputFile::Open(const std::string& path, const InputRules& rules)
{
    rules_ = rules;
    std::error_code ec;
    const auto status = rules.followLinks ? std::filesystem::status(path, ec) : std::filesystem::symlink_status(path, ec);
    if (ec)
        return Fail(ReadError::CannotOpen, ec.value());
    if (std::filesystem::is_symlink(status))
        return Fail(ReadError::Link, 0);
    if (std::filesystem::is_directory(status))
        return Fail(ReadError::Folder, 0);
    if (!std::filesystem::is_regular_file(status))
        return Fail(ReadError::Special, 0);
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return Fail(ReadError::CannotOpen, ec.value());
    if (size > rules.maxBytes && !rules.truncate)
        return Fail(ReadError::TooLarge, 0);
    size_ = size > rules.maxBytes ? rules.maxBytes : size;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return Fail(ReadError::CannotOpen, errno);
    return true;
}

bool InputFile::Read(unsigned char* buffer, std::size_t length)
{
    if (std::fread(buffer, 1, length, static_cast<std::FILE*>(file_)) != length)
        return Fail(ReadError::Failed, 0);
    return true;
}

bool InputFile::ReadToEnd(std::string& bytes)
{
    bytes.assign(static_cast<std::size_t>(size_), '\0');
    if (!Read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size())) {
        bytes.clear();
        return false;
    }
    return true;
}

#endif

} // namespace io
