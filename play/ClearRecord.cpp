// The clear record file: the path rule, reads that clear the record first, all-or-nothing writes, and the game's
// store that keeps each record beside its stage file, in place, or in the player's data folder.
#include "play/ClearRecord.h"

#include <algorithm>
#include <filesystem>

#include "io/ReadFile.h"
#include "io/SmallFile.h"
#include "io/WholeFile.h"

namespace {

std::string RecordBytes(const ClearRecord& record) { return std::string(record.begin(), record.end()); }

} // namespace

std::string MakeStgPath(const std::string& mapPath)
{
    // std::filesystem's own extension rule keeps ".dat" whole as a name; the record's rule does not.
    std::filesystem::path path(mapPath);
    std::string name = path.filename().string();
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name += ".stg";
    path.replace_filename(name);
    return path.string();
}

int ReadClearRecord(const std::string& stgPath, ClearRecord& record)
{
    // The first bytes of a regular file only: a longer file is read as far as the record goes, and a link, FIFO or
    // device in the record's place counts as no record at all.
    io::InputRules rules;
    rules.maxBytes = record.size();
    rules.truncate = true;
    rules.followLinks = false;
    std::string bytes;
    io::ReadError error = io::ReadError::None;
    int systemError = 0;
    if (!io::ReadWholeFile(stgPath, rules, bytes, error, systemError))
        return -1;
    // Nothing of an earlier file's record may survive a short file.
    record.fill(0);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return 0;
}

int WriteClearRecord(const std::string& stgPath, const ClearRecord& record)
{
    const io::PathKind kind = io::KindOf(stgPath);
    if (kind != io::PathKind::Missing && kind != io::PathKind::Regular)
        return -1;
    std::string error;
    return io::WriteWholeFile(stgPath, RecordBytes(record), error) ? 0 : -1;
}

ClearRecordFiles::ClearRecordFiles(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::string ClearRecordFiles::DataRecordPath(const std::string& mapPath) const
{
    if (dataFolder_.empty())
        return std::string();
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(mapPath, error);
    if (error)
        return std::string();
    const std::filesystem::path record(MakeStgPath(canonical.string()));
    // A drive name ("C:") becomes a folder of its own, so records of two drives never meet.
    std::string drive = record.root_name().string();
    drive.erase(std::remove(drive.begin(), drive.end(), ':'), drive.end());
    return (std::filesystem::path(dataFolder_) / "records" / drive / record.relative_path()).string();
}

int ClearRecordFiles::Read(const std::string& mapPath, const std::string& stgPath, ClearRecord& record)
{
    mapPath_ = mapPath;
    dataPath_ = DataRecordPath(mapPath);
    inDataFolder_ = false;
    ClearRecord beside{};
    ClearRecord kept{};
    const bool besideFound = ReadClearRecord(stgPath, beside) == 0;
    const bool keptFound = !dataPath_.empty() && ReadClearRecord(dataPath_, kept) == 0;
    // The record beside wins, unless it cannot take this player's clears while the data folder holds them.
    const std::string folder = std::filesystem::path(stgPath).parent_path().string();
    if (besideFound && (!keptFound || io::FolderTakesNewFiles(folder) || io::FileIsWritable(stgPath))) {
        record = beside;
        return 0;
    }
    if (keptFound) {
        record = kept;
        inDataFolder_ = true;
        return 0;
    }
    return -1;
}

int ClearRecordFiles::Write(const std::string& mapPath, const std::string& stgPath, const ClearRecord& record)
{
    if (mapPath != mapPath_) {
        // Not the file read last: start from where its record would be looked for.
        mapPath_ = mapPath;
        dataPath_ = DataRecordPath(mapPath);
        inDataFolder_ = false;
    }
    const std::string bytes = RecordBytes(record);
    std::string error;
    if (!inDataFolder_) {
        const io::PathKind kind = io::KindOf(stgPath);
        if (kind == io::PathKind::Missing || kind == io::PathKind::Regular) {
            if (io::WriteWholeFile(stgPath, bytes, error))
                return 0;
            const std::string folder = std::filesystem::path(stgPath).parent_path().string();
            if (kind == io::PathKind::Regular && !io::FolderTakesNewFiles(folder) &&
                io::RewriteInPlace(stgPath, bytes, error))
                return 0;
        }
    }
    if (dataPath_.empty() || !io::MakeFolders(std::filesystem::path(dataPath_).parent_path().string(), error))
        return -1;
    if (WriteClearRecord(dataPath_, record) != 0)
        return -1;
    inDataFolder_ = true;
    return 0;
}
