// Where an output may go: the checks made on every output path before a byte is written, and the writes that
// follow them (straight into a FIFO or device, otherwise whole or not at all, several files all or none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace io {

struct OutputRules {
    bool keepExisting = false; // refuse to replace an existing file
    bool force = false;        // replace an existing, a read-only file or a symlink (the link itself, never its target)
    bool streams = true;       // write straight into an existing FIFO or character device
};

// The file an output must never be, by device and inode, so that no spelling of its path gets past.
struct FileIdentity {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

enum class OutputProblem {
    None,
    IsInput,  // the path names the input file (a hard link, a symlink, "./" and the like included)
    Folder,
    Special,  // a block device, a socket or anything else that no output may replace or write into
    Stream,   // a FIFO or character device where only files may be written
    Symlink,  // refused unless force
    ReadOnly, // refused unless force, also for a user whom permissions would not stop
    Exists,   // refused under keepExisting unless force
};

enum class OutputKind {
    NewFile,  // nothing at the path yet
    Replace,  // a file (or, forced, a symlink) to be replaced whole
    Stream,   // a FIFO or character device, written into as it is
};

// Judges path under rules. OutputProblem::None and the kind of write it will get, or the reason to refuse.
OutputProblem CheckOutput(const std::string& path, const OutputRules& rules, const FileIdentity& input,
                          OutputKind& kind);

// Writes bytes to path after CheckOutput has passed it: into a FIFO or character device directly (a FIFO
// nobody reads is an error, not a wait), otherwise whole or not at all. False, with error, on failure.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string& error);

// Writes several files all or none, none of them a stream: each file's bytes are made by bytesOf(i) only when
// it is written, and go to a temporary file beside it; only when every one is complete are they renamed into
// place. False, with error, when any fails; nothing is replaced then.
bool WriteFilesTogether(const std::vector<std::string>& paths, const std::function<std::string(std::size_t)>& bytesOf,
                        std::string& error);

} // namespace io
