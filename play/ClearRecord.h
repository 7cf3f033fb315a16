// The clear record: which stages of a stage file are cleared, its limits, its file's path rule, reading and writing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Entries of the clear record: byte i belongs to stage i + 1; nonzero means cleared.
constexpr std::size_t kClearRecordSize = 500;
using ClearRecord = std::array<std::uint8_t, kClearRecordSize>;

// Stage counts the game opens. The record has 500 entries, yet a file may hold at most 499 stages;
// a file with none has no stage 1 to enter.
constexpr std::int32_t kMinStageCount = 1;
constexpr std::int32_t kMaxStageCount = 499;

// The record's path for a stage file: same folder and name, the extension (from the last '.' of the
// file name on) replaced by "stg", or "stg" added when the name has none. Dots in folder names do not count.
std::string MakeStgPath(const std::string& mapPath);

// Where clear records are read from and written to. The game's one writes files beside the stage files;
// tests put their own in its place.
class ClearRecordStore {
public:
    virtual ~ClearRecordStore() = default;
    // 0 when a record was found; -1 when none opens (record untouched). A shorter one leaves the rest 0.
    virtual int Read(const std::string& mapPath, const std::string& stgPath, ClearRecord& record) = 0;
    // 0 when all 500 bytes are stored; -1 when they could not be, with any old record left whole.
    virtual int Write(const std::string& mapPath, const std::string& stgPath, const ClearRecord& record) = 0;
};

// The game's store. A record lives beside its stage file, by the path rule, whenever that works. Where the folder
// takes no new file but the record in it can be written, its 500 bytes are rewritten in place. Where neither works
// (the read-only folder of an installed game, a link or anything but a regular file in the record's place), it
// lives in the player's data folder, under the stage file's canonical path, and later clears go there too.
// Reading takes the same order. Records are never read or written through a link, nor as FIFOs or devices.
class ClearRecordFiles final : public ClearRecordStore {
public:
    // dataFolder: the player's own folder for records; empty for none (records then live beside their files only).
    explicit ClearRecordFiles(std::string dataFolder = std::string());

    int Read(const std::string& mapPath, const std::string& stgPath, ClearRecord& record) override;
    int Write(const std::string& mapPath, const std::string& stgPath, const ClearRecord& record) override;

    // Where the data folder keeps the record of the stage file at mapPath: "records/" and the record's path by the
    // path rule from the stage file's canonical path. Empty without a data folder, or when mapPath does not resolve.
    std::string DataRecordPath(const std::string& mapPath) const;

private:
    std::string dataFolder_;
    std::string mapPath_;      // the stage file the last read was for
    std::string dataPath_;     // its record in the data folder, found when it was read
    bool inDataFolder_ = false; // its record lives in the data folder
};

// 0 when a regular file was read: the record is first cleared to 0, then takes the file's first 500 bytes
// (a shorter file leaves the rest 0). -1 when none opens (missing, a folder, a link, a FIFO, a device): the
// record is untouched.
int ReadClearRecord(const std::string& stgPath, ClearRecord& record);

// Replaces the file with the record's 500 bytes, all or nothing: they go to a temporary file beside it,
// which is renamed over the old one only when every byte was written. 0 on success; -1 on any failure,
// with the old file left as it was. Anything but a regular file in the record's place is refused.
int WriteClearRecord(const std::string& stgPath, const ClearRecord& record);
