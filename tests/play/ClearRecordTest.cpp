// The clear record file on its own: the path rule, reads of every length, all-or-nothing writes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "io/SmallFile.h"
#include "play/ClearRecord.h"
#include "tests/support/Refusals.h"
#include "tests/support/TempFiles.h"

#include <sys/stat.h>

namespace {

using testfiles::ReadBytes;
using testfiles::WriteBytes;

std::string RecordBytes(const ClearRecord& record) { return std::string(record.begin(), record.end()); }

struct PathCase {
    const char* name;
    std::string mapPath;
    std::string stgPath;
};

TEST(MakeStgPathTest, ReplacesOrAddsTheExtensionOfTheFileNameOnly)
{
    const std::string longFolder(900, 'd');
    const PathCase cases[] = {
        {"plain", "/home/u/stages/morvo.dat", "/home/u/stages/morvo.stg"},
        {"any extension", "/home/u/morvo.txt", "/home/u/morvo.stg"},
        {"upper case", "/home/u/MORVO.DAT", "/home/u/MORVO.stg"},
        {"last dot counts", "/home/u/set.v2.dat", "/home/u/set.v2.stg"},
        {"no extension", "/home/u/morvo", "/home/u/morvo.stg"},
        {"dot in a folder name only", "/home/u/my.stages/morvo", "/home/u/my.stages/morvo.stg"},
        {"dots in folder and name", "/home/u/my.stages/morvo.dat", "/home/u/my.stages/morvo.stg"},
        {"trailing dot", "/home/u/morvo.", "/home/u/morvo.stg"},
        {"name is all extension", "/home/u/.dat", "/home/u/.stg"},
        {"relative", "morvo.dat", "morvo.stg"},
        {"relative in folder", "a.b/c", "a.b/c.stg"},
        {"UTF-8 name", "/tmp/\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8.dat",
         "/tmp/\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8.stg"},
        {"Shift-JIS bytes with 0x5C", "/tmp/\x83\x5c\x83\x8c.dat", "/tmp/\x83\x5c\x83\x8c.stg"},
        {"path far beyond 512 bytes", "/" + longFolder + "/" + longFolder + "/m.dat",
         "/" + longFolder + "/" + longFolder + "/m.stg"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(MakeStgPath(c.mapPath), c.stgPath) << c.name;
}

TEST(MakeStgPathTest, FilesDifferingOnlyInExtensionShareOneRecord)
{
    EXPECT_EQ(MakeStgPath("/s/morvo.dat"), MakeStgPath("/s/morvo.txt"));
    EXPECT_EQ(MakeStgPath("/s/morvo.dat"), MakeStgPath("/s/morvo"));
    EXPECT_NE(MakeStgPath("/s/morvo.dat"), MakeStgPath("/t/morvo.dat"));
}

class ClearRecordFileTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.Path(name); }
    testfiles::TempDir dir;
};

// A record whose entries are all distinct from 0 and 1 where it matters: i % 7 (0 .. 6).
ClearRecord Pattern()
{
    ClearRecord record{};
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i % 7);
    return record;
}

struct ReadCase {
    const char* name;
    std::string fileBytes;
    std::string expected; // 500 bytes
};

TEST_F(ClearRecordFileTest, ReadTakesTheFirst500BytesAndZeroesWhatAShortFileLacks)
{
    const std::string pattern = RecordBytes(Pattern());
    const ReadCase cases[] = {
        {"exactly 500 bytes", pattern, pattern},
        {"longer file", pattern + std::string(300, '\x5a'), pattern},
        {"short file", std::string("\x01\x00\x07", 3), std::string("\x01\x00\x07", 3) + std::string(497, '\0')},
        {"empty file", std::string(), std::string(500, '\0')},
        {"every byte value", [] {
             std::string s;
             for (int i = 0; i < 500; ++i)
                 s += static_cast<char>(255 - i % 256);
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 500; ++i)
                 s += static_cast<char>(255 - i % 256);
             return s;
         }()},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("r.stg"), c.fileBytes);
        ClearRecord record;
        record.fill(0xEE); // an earlier file's flags must not survive
        ASSERT_EQ(ReadClearRecord(Path("r.stg"), record), 0);
        EXPECT_EQ(RecordBytes(record), c.expected);
    }
}

TEST_F(ClearRecordFileTest, ReadOfARecordThatDoesNotOpenFailsAndLeavesTheRecordAlone)
{
    std::filesystem::create_directory(Path("folder.stg"));
    WriteBytes(Path("plain"), "x");
    const std::string paths[] = {Path("missing.stg"), Path("folder.stg"), Path("plain/under.stg"), Path("no/such/dir.stg")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ClearRecord record = Pattern();
        EXPECT_EQ(ReadClearRecord(path, record), -1);
        EXPECT_EQ(record, Pattern());
    }
}

TEST_F(ClearRecordFileTest, WriteLeavesExactly500BytesThatReadBackUnchanged)
{
    const std::string path = Path("w.stg");
    const std::string before[] = {"", std::string(800, '\x01'), std::string(10, '\x02')};
    for (const std::string& old : before) {
        SCOPED_TRACE(old.size());
        if (!old.empty())
            WriteBytes(path, old);
        else
            std::filesystem::remove(path);
        ASSERT_EQ(WriteClearRecord(path, Pattern()), 0);
        EXPECT_EQ(ReadBytes(path), RecordBytes(Pattern()));
        ClearRecord back{};
        ASSERT_EQ(ReadClearRecord(path, back), 0);
        EXPECT_EQ(back, Pattern());
    }
    // Nothing but the record is left in the folder: no temporary file survives a write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ClearRecordFileTest, AFailedWriteAnswersMinusOneAndLeavesTheOldFileIntact)
{
    // Every case fails for root too: no permission bits are involved.
    std::filesystem::create_directory(Path("folder.stg"));
    WriteBytes(Path("plain"), "not a folder");
    // A record whose name is as long as a name may be: the temporary name beside it cannot be made.
    const std::string longName = Path(std::string(251, 'n') + ".stg");
    const std::string oldBytes(500, '\x01');
    WriteBytes(longName, oldBytes);
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"record path is a folder", Path("folder.stg")},
        {"folder is a regular file", Path("plain/under.stg")},
        {"folder does not exist", Path("no/such.stg")},
        {"no room for the temporary name", longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteClearRecord(c.path, Pattern()), -1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder.stg")));
    EXPECT_TRUE(std::filesystem::is_empty(Path("folder.stg")));
    EXPECT_EQ(ReadBytes(Path("plain")), std::string("not a folder"));
    EXPECT_EQ(ReadBytes(longName), oldBytes);
}

} // namespace

// ---- the game's store: beside the stage file, in place, or in the player's data folder ----

namespace records {

using testfiles::ReadBytes;
using testfiles::WriteBytes;

ClearRecord Marked(std::initializer_list<std::size_t> stages)
{
    ClearRecord record{};
    for (std::size_t i : stages)
        record[i] = 1;
    return record;
}

class RecordStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The player of the in-place case must reach every file of the test.
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
        std::filesystem::create_directories(Stages());
    }
    std::string Stages() const { return dir.Path("stages"); }
    std::string Data() const { return dir.Path("data"); }
    // A stage file in folder, and its record's path beside it.
    std::string Dat(const std::string& folder, const std::string& name = "set.dat")
    {
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(WriteBytes(path, "E\r\n/a\r\nP\r\nE\r\n"));
        return path;
    }
    // A store as the game makes one at start: a restart is a fresh one.
    ClearRecordFiles Store() const { return ClearRecordFiles(Data()); }
    int Read(const std::string& dat, ClearRecord& record) { return Store().Read(dat, MakeStgPath(dat), record); }

    testfiles::TempDir dir;
};

TEST_F(RecordStoreTest, BesideTheStageFileWheneverThatWorks)
{
    const std::string dat = Dat(Stages());
    ClearRecordFiles store = Store();
    ClearRecord record{};
    ASSERT_EQ(store.Read(dat, MakeStgPath(dat), record), -1);
    ASSERT_EQ(store.Write(dat, MakeStgPath(dat), Marked({0, 3})), 0);
    EXPECT_EQ(ReadBytes(Stages() + "/set.stg"), RecordBytes(Marked({0, 3})));
    EXPECT_FALSE(std::filesystem::exists(Data()));
    ASSERT_EQ(Read(dat, record), 0);
    EXPECT_EQ(record, Marked({0, 3}));
}

TEST_F(RecordStoreTest, AReadOnlyFolderSendsTheRecordToTheDataFolderWhereItSurvivesARestart)
{
    const std::string dat = Dat(Stages());
    if (!testfiles::MakeReadOnly(Stages()))
        GTEST_SKIP() << "no read-only mount here (needs the right to unshare a mount namespace)";
    ClearRecordFiles store = Store();
    ClearRecord record{};
    ASSERT_EQ(store.Read(dat, MakeStgPath(dat), record), -1);
    ASSERT_EQ(store.Write(dat, MakeStgPath(dat), Marked({0})), 0);
    ASSERT_EQ(store.Write(dat, MakeStgPath(dat), Marked({0, 1})), 0);
    EXPECT_FALSE(std::filesystem::exists(Stages() + "/set.stg"));

    // Its name tells a person which stage file it belongs to.
    const std::string kept = store.DataRecordPath(dat);
    EXPECT_EQ(kept, Data() + "/records" + std::filesystem::canonical(Stages()).string() + "/set.stg");
    EXPECT_EQ(ReadBytes(kept), RecordBytes(Marked({0, 1})));
    ASSERT_EQ(Read(dat, record), 0);
    EXPECT_EQ(record, Marked({0, 1}));
}

TEST_F(RecordStoreTest, StageFilesOfOneNameInTwoFoldersKeepTwoRecords)
{
    const std::string first = Dat(Stages() + "/a");
    const std::string second = Dat(Stages() + "/b");
    if (!testfiles::MakeReadOnly(Stages()))
        GTEST_SKIP() << "no read-only mount here (needs the right to unshare a mount namespace)";
    ClearRecord record{};
    ASSERT_EQ(Store().Write(first, MakeStgPath(first), Marked({1})), 0);
    ASSERT_EQ(Store().Write(second, MakeStgPath(second), Marked({2})), 0);
    ASSERT_EQ(Read(first, record), 0);
    EXPECT_EQ(record, Marked({1}));
    ASSERT_EQ(Read(second, record), 0);
    EXPECT_EQ(record, Marked({2}));
}

TEST_F(RecordStoreTest, TheRecordBesideWinsOverOneInTheDataFolderWhileItCanBeWritten)
{
    const std::string dat = Dat(Stages());
    ClearRecordFiles store = Store();
    const std::string kept = store.DataRecordPath(dat);
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    ASSERT_TRUE(WriteBytes(kept, RecordBytes(Marked({7}))));
    ASSERT_TRUE(WriteBytes(MakeStgPath(dat), RecordBytes(Marked({4}))));
    ClearRecord record{};
    ASSERT_EQ(store.Read(dat, MakeStgPath(dat), record), 0);
    EXPECT_EQ(record, Marked({4}));
    ASSERT_EQ(store.Write(dat, MakeStgPath(dat), Marked({4, 5})), 0);
    EXPECT_EQ(ReadBytes(MakeStgPath(dat)), RecordBytes(Marked({4, 5})));
    EXPECT_EQ(ReadBytes(kept), RecordBytes(Marked({7})));

    // Once the folder beside can take nothing, the player's later clears in the data folder are the ones read.
    if (!testfiles::MakeReadOnly(Stages()))
        GTEST_SKIP() << "no read-only mount here (needs the right to unshare a mount namespace)";
    ASSERT_EQ(Read(dat, record), 0);
    EXPECT_EQ(record, Marked({7}));
}

TEST_F(RecordStoreTest, WhereOnlyTheRecordIsWritableItIsRewrittenInPlace)
{
    const std::string dat = Dat(Stages());
    const std::string stg = MakeStgPath(dat);
    ASSERT_TRUE(WriteBytes(stg, RecordBytes(Marked({9}))));
    namespace fs = std::filesystem;
    fs::permissions(stg, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(Stages(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const auto inode = [&] {
        struct stat st {};
        ::stat(stg.c_str(), &st);
        return st.st_ino;
    };
    const auto before = inode();

    // The player may write the record but make nothing in its folder, nor in the test's (no data folder either).
    const int result = testfiles::AsPlayer([&] {
        ClearRecordFiles store = Store();
        ClearRecord record{};
        if (store.Read(dat, stg, record) != 0 || record != Marked({9}))
            return 1;
        return store.Write(dat, stg, Marked({9, 10})) == 0 ? 0 : 2;
    });
    ASSERT_NE(result, -1) << "could not run as an unprivileged player";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(stg), RecordBytes(Marked({9, 10})));
    EXPECT_EQ(inode(), before) << "rewritten in place, not replaced";
    EXPECT_FALSE(fs::exists(Data()));
}

TEST_F(RecordStoreTest, ARecordInPlaceThatWasLongerEndsAtExactly500Bytes)
{
    const std::string stg = Stages() + "/long.stg";
    ASSERT_TRUE(WriteBytes(stg, std::string(700, '\x02')));
    std::string error;
    ASSERT_TRUE(io::RewriteInPlace(stg, RecordBytes(Marked({0})), error)) << error;
    EXPECT_EQ(ReadBytes(stg), RecordBytes(Marked({0})));
    // Never made, never followed: a link or a missing file is refused.
    std::filesystem::create_symlink(stg, Stages() + "/link.stg");
    EXPECT_FALSE(io::RewriteInPlace(Stages() + "/link.stg", RecordBytes(Marked({1})), error));
    EXPECT_FALSE(io::RewriteInPlace(Stages() + "/missing.stg", RecordBytes(Marked({1})), error));
    EXPECT_FALSE(std::filesystem::exists(Stages() + "/missing.stg"));
    EXPECT_EQ(ReadBytes(stg), RecordBytes(Marked({0})));
}

TEST_F(RecordStoreTest, ALinkInTheRecordsPlaceIsNeverWrittenThrough)
{
    const std::string settings = dir.Path("settings.ini");
    ASSERT_TRUE(WriteBytes(settings, "volume=3\nlanguage=ja\n"));
    struct Case {
        const char* name;
        std::string target;
    } cases[] = {{"to a writable file", settings}, {"dangling", dir.Path("nowhere/made.stg")}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dat = Dat(Stages(), "linked" + std::to_string(n++) + ".dat");
        const std::string stg = MakeStgPath(dat);
        std::filesystem::create_symlink(c.target, stg);
        ClearRecordFiles store = Store();
        ClearRecord record = Marked({5});
        EXPECT_EQ(store.Read(dat, stg, record), -1) << "a link counts as no record";
        ASSERT_EQ(store.Write(dat, stg, Marked({0})), 0);
        EXPECT_TRUE(std::filesystem::is_symlink(stg));
        EXPECT_EQ(ReadBytes(store.DataRecordPath(dat)), RecordBytes(Marked({0})));
        ASSERT_EQ(Read(dat, record), 0);
        EXPECT_EQ(record, Marked({0}));
    }
    EXPECT_EQ(ReadBytes(settings), std::string("volume=3\nlanguage=ja\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("nowhere")));
}

TEST_F(RecordStoreTest, AFifoOrAFolderInTheRecordsPlaceCountsAsNoneAndNeverBlocks)
{
    const std::string dat = Dat(Stages());
    const std::string stg = MakeStgPath(dat);
    ASSERT_EQ(::mkfifo(stg.c_str(), 0666), 0);
    ClearRecordFiles store = Store();
    ClearRecord record = Marked({5});
    EXPECT_EQ(store.Read(dat, stg, record), -1); // returns at once: nobody writes to the FIFO
    EXPECT_EQ(record, Marked({5}));
    ASSERT_EQ(store.Write(dat, stg, Marked({1})), 0);
    EXPECT_EQ(io::KindOf(stg), io::PathKind::Other);
    EXPECT_EQ(ReadBytes(store.DataRecordPath(dat)), RecordBytes(Marked({1})));

    const std::string other = Dat(Stages(), "other.dat");
    std::filesystem::create_directory(MakeStgPath(other));
    EXPECT_EQ(Store().Read(other, MakeStgPath(other), record), -1);
    EXPECT_EQ(Store().Write(other, MakeStgPath(other), Marked({2})), 0);
    EXPECT_TRUE(std::filesystem::is_empty(MakeStgPath(other)));
}

TEST_F(RecordStoreTest, WhenNoPlaceCanBeWrittenTheWriteFailsAndTheOldRecordStays)
{
    const std::string disk = dir.Path("disk");
    if (!testfiles::MountTinyDisk(disk) || !testfiles::MountTinyDisk(Data()))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs the right to unshare a mount namespace)";
    const std::string dat = Dat(disk);
    ASSERT_TRUE(WriteBytes(MakeStgPath(dat), RecordBytes(Marked({1}))));
    testfiles::FillDisk(disk);
    testfiles::FillDisk(Data());
    ClearRecordFiles store = Store();
    ClearRecord record{};
    ASSERT_EQ(store.Read(dat, MakeStgPath(dat), record), 0);
    EXPECT_EQ(store.Write(dat, MakeStgPath(dat), Marked({1, 2})), -1);
    EXPECT_EQ(ReadBytes(MakeStgPath(dat)), RecordBytes(Marked({1})));
}

} // namespace records
