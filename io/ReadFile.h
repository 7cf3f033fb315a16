// Reading a file named by a hostile path: what it is, how long, and whether to read it at all, decided on the
// opened descriptor without ever blocking on a FIFO or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace io {

// What may be read.
struct InputRules {
    std::uint64_t maxBytes = 0; // the most a file may hold
    bool truncate = false;      // a longer regular file gives its first maxBytes bytes instead of a refusal
    bool acceptStreams = false; // pipes and FIFOs are read to their end (at most maxBytes); otherwise refused
    bool followLinks = true;    // false: a symbolic link is refused, never read through
};

enum class ReadError {
    None,
    CannotOpen, // the system's own reason in SystemError()
    Folder,
    Link,       // a symbolic link where links are not followed
    Stream,     // a pipe or FIFO where only files are read
    Device,
    Special,    // a socket or anything else that is neither a file, a folder, a stream nor a device
    TooLarge,
    Failed,     // reading failed part-way or the file shrank; the system's reason in SystemError() when it gave one
};

// The reason as a few words for a message ("a folder", "larger than 2147483647 bytes"); limit is the rules'
// maxBytes, systemError the errno that came with the error (0 when none).
std::string DescribeReadError(ReadError error, int systemError, std::uint64_t limit);

// One file opened for reading. Regular files report their size before a byte is read.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path and checks its type and size against rules. False with Error() set when refused.
    bool Open(const std::string& path, const InputRules& rules);
    bool IsStream() const { return stream_; }
    // A regular file's size at opening, at most maxBytes when truncating.
    std::uint64_t Size() const { return size_; }
    // Exactly length bytes from the current position; false (Error() Failed) on an early end or a read error.
    bool Read(unsigned char* buffer, std::size_t length);
    // Everything left: Size() bytes of a regular file, or a stream to its end; a stream longer than maxBytes
    // is refused with TooLarge.
    bool ReadToEnd(std::string& bytes);

    ReadError Error() const { return error_; }
    int SystemError() const { return systemError_; }
    // Identity of the opened file, so that an output can be told apart from it however it is spelled.
    std::uint64_t Device() const { return device_; }
    std::uint64_t Inode() const { return inode_; }

private:
    bool Fail(ReadError error, int systemError);

    InputRules rules_;
    std::uint64_t size_ = 0;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool stream_ = false;
    ReadError error_ = ReadError::None;
    int systemError_ = 0;
#ifdef _WIN32
    void* file_ = nullptr; // std::FILE*
#else
    int fd_ = -1;
#endif
};

// Opens, checks and reads the whole file in one call.
bool ReadWholeFile(const std::string& path, const InputRules& rules, std::string& bytes, ReadError& error,
                   int& systemError);

} // namespace io
