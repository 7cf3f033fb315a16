// Files and folders that last one test, and whole-file reads and writes for checking them; no Qt.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace testfiles {

// Replaces the file with exactly these bytes; false when that failed.
inline bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// The file's bytes, or nothing when it does not open as a file.
inline std::optional<std::string> ReadBytes(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's bytes; empty when it does not open.
inline std::string ReadAll(const std::string& path) { return ReadBytes(path).value_or(std::string()); }

// A file in the temporary folder that exists for the life of the object; prefix starts its name.
class TempFile {
public:
    explicit TempFile(const std::string& bytes, const std::string& prefix = "morvo_test")
    {
        static int serial = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".dat"))
                    .string();
        WriteBytes(path_, bytes);
    }
    ~TempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A private folder for one test's files, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvo-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool Made() const { return !path_.empty(); }
    // The folder itself, empty when it could not be made.
    const std::string& Path() const { return path_; }
    std::filesystem::path Dir() const { return path_; }
    // A name inside the folder.
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries in the folder, sorted, so a test can tell that nothing else was left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

} // namespace testfiles
