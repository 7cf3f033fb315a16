// Writing a whole output file so that readers only ever see the old file or the complete new one.
#pragma once

#include <string>

namespace io {

// A new file's bytes, complete and flushed in a temporary file beside its target, waiting to be renamed over
// it. Several of them make an all-or-nothing write: prepare every one, then commit them. A pending file that
// is never committed is removed with the object.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) = delete;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Writes bytes to a temporary file beside path and flushes it to disk. The temporary file takes the mode of
    // the regular file it will replace (a new file gets 0666 less the umask). False, with error, on any failure;
    // nothing is left behind then.
    bool Prepare(const std::string& path, const std::string& bytes, std::string& error);
    // Renames the temporary file over path. A symlink at path is replaced itself, never written through.
    bool Commit(std::string& error);

private:
    std::string path_;
    std::string temp_; // empty when there is nothing to remove
};

// Prepare and Commit in one: on any failure path is untouched and error says what went wrong.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

} // namespace io
