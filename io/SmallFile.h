// Small files of fixed size (the clear records): what a path names, and rewriting a file's bytes in place when its
// folder takes no new files. They are read with io::InputFile, its links not followed.
#pragma once

#include <cstddef>
#include <string>

namespace io {

// What a path names, without following a final symbolic link.
enum class PathKind {
    Missing,
    Regular,
    Link,   // a symbolic link, dangling or not
    Folder,
    Other,  // a FIFO, a device, a socket
    Unknown // the path could not be looked at (a folder on the way refuses, the name is too long)
};
PathKind KindOf(const std::string& path);

// Overwrites the first bytes.size() bytes of the existing regular file at path in one write, flushed to disk and
// checked, and cuts a longer file to that size only afterwards: the file is never empty or half-written in between.
// Never creates a file and never writes through a symbolic link. False, with error, when anything failed.
bool RewriteInPlace(const std::string& path, const std::string& bytes, std::string& error);

// True when this process may make a new file in folder, or when it may write the existing file at path; the answer
// of the system's own permission check, which a read-only mount refuses even to root.
bool FolderTakesNewFiles(const std::string& folder);
bool FileIsWritable(const std::string& path);

// Makes folder and every missing folder above it, private to the user (0700). False, with error, when one could not
// be made or a part of the path is not a folder.
bool MakeFolders(const std::string& folder, std::string& error);

} // namespace io
