// Tests of CMapData: the file as loaded, the boards it builds, and moves and pushes on them.
#include "mapdata/MapData.h"
#include "tests/support/StageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testfiles::CrLf;

const std::string kSample = CrLf({"Two sample stages", "E", "/Map team", "#####", "#P+.#", "#####", "E",
                                  "/Map team", "######", "#Q+ .#", "#*   #", "#####", "E"});

void Load(CMapData& map, const std::string& bytes)
{
    ASSERT_EQ(map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<std::int32_t>(bytes.size())),
              0);
}

// The board as "kind/shape" rows, the way authors read it.
std::vector<std::string> Rows(const CMapData& map)
{
    std::vector<std::string> rows;
    for (int r = 0; r < map.GetHeight(); ++r) {
        std::string row;
        for (int c = 0; c < map.GetWidth(); ++c) {
            const Cell& cell = map.GetCells()[r * map.GetWidth() + c];
            if (c)
                row += ' ';
            row += std::to_string(static_cast<int>(cell.kind)) + "/" + std::to_string(static_cast<int>(cell.shape));
        }
        rows.push_back(row);
    }
    return rows;
}

CellKind KindAt(const CMapData& map, int index) { return map.GetCells()[index].kind; }

std::filesystem::path TempPath(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("morvo_mapdata_" + std::to_string(::getpid()) + "_" + name);
}

} // namespace

TEST(MapDataLoad, SampleKeepsEveryByteAndCountsStages)
{
    const auto path = TempPath("sample.dat");
    std::ofstream(path, std::ios::binary) << kSample;
    CMapData map;
    ASSERT_EQ(map.LoadMapFile(path.string()), 0);
    EXPECT_EQ(map.GetLength(), static_cast<int>(kSample.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), map.GetLength()), kSample);
    EXPECT_EQ(map.GetStageCount(), 2);
    std::filesystem::remove(path);
}

TEST(MapDataLoad, FailuresLeaveTheObjectAsItWas)
{
    // A FIFO with no writer would block a plain open for ever; a device would never end. Both are refused at once.
    const auto fifo = TempPath("fifo");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.string().c_str(), 0600), 0);
    CMapData map;
    Load(map, kSample);
    for (const std::string& path : {TempPath("missing.dat").string(), std::filesystem::temp_directory_path().string(),
                                    fifo.string(), std::string("/dev/zero"), std::string("/dev/null")}) {
        EXPECT_EQ(map.LoadMapFile(path), -1) << path;
        EXPECT_EQ(map.GetLength(), static_cast<int>(kSample.size())) << path;
        EXPECT_EQ(map.GetStageCount(), 2) << path;
    }
    std::filesystem::remove(fifo);
}

TEST(MapDataLoad, AFileLongerThanTheLengthFieldIsRefused)
{
    // 2^31 bytes, one past INT32_MAX, as a sparse file that takes no disk.
    const auto path = TempPath("huge.dat");
    ASSERT_EQ(std::system(("truncate -s 2147483648 '" + path.string() + "'").c_str()), 0);
    CMapData map;
    Load(map, kSample);
    EXPECT_EQ(map.LoadMapFile(path.string()), -1);
    EXPECT_EQ(map.GetStageCount(), 2);
    std::filesystem::remove(path);
}

TEST(MapDataLoad, StageCountFollowsEveryCapitalE)
{
    struct Case {
        const char* name;
        std::string bytes;
        int count;
    } cases[] = {
        {"empty file", "", -1},
        {"no E at all", "heading only\r\n", -1},
        {"one E", "E\r\n", 0},
        {"lower-case e is plain", "e\r\nE\r\n", 0},
        {"E in the heading adds one", "HEADING\r\n" + kSample.substr(kSample.find("E\r\n/")), 3},
        {"LF-only line ends count the same", "E\n/a\n#P#\nE\n", 1},
    };
    for (const auto& c : cases) {
        CMapData map;
        Load(map, c.bytes);
        EXPECT_EQ(map.GetStageCount(), c.count) << c.name;
        EXPECT_EQ(map.GetLength(), static_cast<int>(c.bytes.size())) << c.name;
    }
}

TEST(MapDataBuild, FirstSampleStage)
{
    CMapData map;
    Load(map, kSample);
    EXPECT_EQ(map.LocateStage(0), static_cast<int>(kSample.find('E')) + 3);
    ASSERT_EQ(map.BuildStage(0), 0);
    const BoardInfo info = map.GetBoardInfo();
    EXPECT_EQ(info.m_strAuthor, "Map team\r");
    EXPECT_EQ(info.m_nWidth, 5);
    EXPECT_EQ(info.m_nHeight, 3);
    EXPECT_EQ(info.m_nCellCount, 15);
    EXPECT_EQ(map.GetPlayerPos(), 6);
    EXPECT_EQ(Rows(map), (std::vector<std::string>{"6/2 6/3 6/3 6/3 6/4", "6/1 2/0 4/0 1/0 6/1",
                                                   "6/2 6/3 6/3 6/3 6/4"}));
}

TEST(MapDataBuild, SecondSampleStageFillsTheShortRow)
{
    CMapData map;
    Load(map, kSample);
    ASSERT_EQ(map.BuildStage(1), 0);
    EXPECT_EQ(map.GetAuthor(), "Map team\r");
    EXPECT_EQ(map.GetWidth(), 6);
    EXPECT_EQ(map.GetHeight(), 4);
    EXPECT_EQ(map.GetCellCount(), 24);
    EXPECT_EQ(map.GetPlayerPos(), 7);
    EXPECT_EQ(Rows(map), (std::vector<std::string>{"6/2 6/3 6/3 6/3 6/3 6/4", "6/5 3/0 4/0 0/0 1/0 6/5",
                                                   "6/7 5/0 0/0 0/0 0/0 6/7", "6/2 6/3 6/3 6/3 6/4 0/0"}));
}

TEST(MapDataBuild, WallShapesJoinRunsButNeverAcross)
{
    // A wall under a horizontal run starts a vertical run of its own.
    CMapData map;
    Load(map, CrLf({"E", "/a", "### ", "#  #", "#P #", "   #", "E"}));
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_EQ(Rows(map), (std::vector<std::string>{"6/2 6/3 6/4 0/0", "6/5 0/0 0/0 6/5", "6/7 2/0 0/0 6/6",
                                                   "0/0 0/0 0/0 6/7"}));
}

TEST(MapDataBuild, SkippedBytesTakeNoColumnButCountInTheWidth)
{
    CMapData map;
    Load(map, CrLf({"E", "/a", "#\tP x+.#", "E"}));
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_EQ(map.GetWidth(), 8);
    EXPECT_EQ(map.GetHeight(), 1);
    EXPECT_EQ(Rows(map), (std::vector<std::string>{"6/1 2/0 0/0 4/0 1/0 6/1 0/0 0/0"}));
}

TEST(MapDataBuild, FirstOfTwoPlayersStartsAndEmptyAuthorIsOneCr)
{
    CMapData map;
    Load(map, CrLf({"E", "/", "#P P#", "E"}));
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_EQ(map.GetAuthor(), "\r");
    EXPECT_EQ(map.GetPlayerPos(), 1);
    EXPECT_EQ(map.MovePlayer(Direction::Right), MoveResult::Moved);
    EXPECT_EQ(map.MovePlayer(Direction::Right), MoveResult::Blocked); // the second P blocks
    EXPECT_EQ(KindAt(map, 3), CellKind::Player);
}

TEST(MapDataBuild, RebuildingRestoresTheStartWhateverWasPlayed)
{
    CMapData map;
    Load(map, kSample);
    ASSERT_EQ(map.BuildStage(1), 0);
    const auto start = Rows(map);
    map.MovePlayer(Direction::Right);
    map.MovePlayer(Direction::Down);
    ASSERT_NE(Rows(map), start);
    ASSERT_EQ(map.BuildStage(1), 0);
    EXPECT_EQ(Rows(map), start);
    EXPECT_EQ(map.GetPlayerPos(), 7);
    EXPECT_EQ(map.GetFacing(), Facing::Down);
    EXPECT_EQ(map.GetStep(), 0);
}

// Files outside the format: each build ends in the answer that names its refusal, and leaves no board to walk.
TEST(MapDataBuild, MalformedStagesAreRefusedSafely)
{
    const std::string wide = "P" + std::string(4999, ' ');
    std::vector<std::string> tall{"E", "/a", wide};
    tall.resize(tall.size() + 999, "#");
    tall.push_back("E");

    struct Case {
        const char* name;
        std::string bytes;
        int stage;
        BuildResult result;
        bool solved; // IsSolved afterwards: true on an empty board, false where a loose box was decoded
    } cases[] = {
        {"no closing E: the last stage is not counted", CrLf({"E", "/a", "#P#"}), 0, BuildResult::NoSuchStage, true},
        {"next E not at a line start drops the tail", CrLf({"E", "/a", "###", "#P#E", ""}), 0, BuildResult::NoPlayer, true},
        {"index below the count", kSample, -1, BuildResult::NoSuchStage, true},
        {"index at the count", kSample, 2, BuildResult::NoSuchStage, true},
        {"index far beyond", kSample, 1 << 30, BuildResult::NoSuchStage, true},
        {"no player", CrLf({"E", "/a", "#+.#", "E"}), 0, BuildResult::NoPlayer, false},
        {"no rows", CrLf({"E", "/a", "E"}), 0, BuildResult::NoPlayer, true},
        {"LF-only file: no author line", "E\n/a\n#P#\nE\n", 0, BuildResult::NoAuthorLine, true},
        {"separator line holding more than E", CrLf({"Ex", "/a", "#P#", "E"}), 0, BuildResult::NoAuthorLine, true},
        {"author line running to the end", "E\r\n/abEcd", 0, BuildResult::NoPlayer, true},
        {"empty LF-only rows", "E\r\n/a\r\n\n\nE", 0, BuildResult::NoPlayer, true},
        {"board above the cell limit", CrLf(tall), 0, BuildResult::TooLarge, true},
    };
    for (const auto& c : cases) {
        CMapData map;
        Load(map, c.bytes);
        EXPECT_EQ(map.BuildStageResult(c.stage), c.result) << c.name;
        EXPECT_EQ(map.BuildStage(c.stage), -1) << c.name;
        EXPECT_GE(map.GetCellCount(), 0) << c.name;
        // Whatever the build left, no move walks on it: the board holds no player square to move from.
        for (Direction d : {Direction::Up, Direction::Left, Direction::Down, Direction::Right})
            EXPECT_EQ(map.MovePlayer(d), MoveResult::Blocked) << c.name;
        EXPECT_EQ(map.IsSolved(), c.solved) << c.name;
    }
}

TEST(MapDataBuild, TheOnePassBuildAgreesWithBuildStage)
{
    // A stray E in an author name, a stage without author line and a stage without player among good ones.
    CMapData map;
    Load(map, CrLf({"head", "E", "/AbEl", "#P+.#", "E", "/b", "#P#", "E", "#P#", "E", "/c", "# #", "E"}));
    const std::vector<std::int32_t> positions = map.LocateStages();
    ASSERT_EQ(positions.size(), 5u);
    const BuildResult expected[] = {BuildResult::Built, BuildResult::NoAuthorLine, BuildResult::Built,
                                    BuildResult::NoAuthorLine, BuildResult::NoPlayer};
    for (std::int32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(positions[static_cast<std::size_t>(n)], map.LocateStage(n)) << n;
        EXPECT_EQ(map.BuildStageResult(n), expected[n]) << n;
        const std::int32_t width = map.GetWidth(), player = map.GetPlayerPos();
        EXPECT_EQ(map.BuildStageAt(positions[static_cast<std::size_t>(n)]), expected[n]) << n;
        EXPECT_EQ(map.GetWidth(), width) << n;
        EXPECT_EQ(map.GetPlayerPos(), player) << n;
    }
    CMapData empty;
    EXPECT_TRUE(empty.LocateStages().empty());
    Load(empty, "E\r\n");
    EXPECT_TRUE(empty.LocateStages().empty());
}

TEST(MapDataBuild, LfOnlyRowsLongerThanTheWidthAreCutAtTheWidth)
{
    CMapData map;
    Load(map, "E\r\n/a\r\n#####\n#P+.#\n#####\nE");
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_EQ(map.GetWidth(), 4);
    EXPECT_EQ(map.GetHeight(), 3);
    EXPECT_EQ(Rows(map), (std::vector<std::string>{"6/2 6/3 6/3 6/4", "6/1 2/0 4/0 1/0", "6/2 6/3 6/3 6/4"}));
}

TEST(MapDataBuild, AuthorHoldingAnEShiftsLaterStages)
{
    // The name's "E" is a separator: its own stage builds, the next number lands on the name.
    CMapData map;
    Load(map, CrLf({"E", "/AbEl", "#P+.#", "E", "/b", "#P#", "E"}));
    EXPECT_EQ(map.GetStageCount(), 3);
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_EQ(map.GetAuthor(), "AbEl\r");
    EXPECT_EQ(map.BuildStage(1), -1);
    ASSERT_EQ(map.BuildStage(2), 0);
    EXPECT_EQ(map.GetAuthor(), "b\r");
}

TEST(MapDataMove, PushOntoGoalSolvesTheFirstSample)
{
    CMapData map;
    Load(map, kSample);
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_FALSE(map.IsSolved());
    EXPECT_EQ(map.MovePlayer(Direction::Right), MoveResult::Moved);
    EXPECT_EQ(KindAt(map, 6), CellKind::Floor);
    EXPECT_EQ(KindAt(map, 7), CellKind::Player);
    EXPECT_EQ(KindAt(map, 8), CellKind::BoxOnGoal);
    EXPECT_EQ(map.GetPlayerPos(), 7);
    EXPECT_EQ(map.GetFacing(), Facing::Right);
    EXPECT_EQ(map.GetStep(), 1);
    EXPECT_TRUE(map.IsSolved());
}

TEST(MapDataMove, BlockedAttemptsTurnAndFlipTheStepOnly)
{
    CMapData map;
    Load(map, kSample);
    ASSERT_EQ(map.BuildStage(0), 0);
    const auto start = Rows(map);
    EXPECT_EQ(map.MovePlayer(Direction::Up), MoveResult::Blocked);
    EXPECT_EQ(map.GetFacing(), Facing::Up);
    EXPECT_EQ(map.GetStep(), 1);
    EXPECT_EQ(map.MovePlayer(Direction::Left), MoveResult::Blocked);
    EXPECT_EQ(map.GetFacing(), Facing::Left);
    EXPECT_EQ(map.GetStep(), 0);
    EXPECT_EQ(Rows(map), start);
    EXPECT_EQ(map.GetPlayerPos(), 6);
}

TEST(MapDataMove, UnknownCodesAreIgnoredWithoutAnyChange)
{
    CMapData map;
    Load(map, kSample);
    ASSERT_EQ(map.BuildStage(0), 0);
    for (int code : {1, 3, 5, 7, 8, -1}) {
        EXPECT_EQ(map.MovePlayer(static_cast<Direction>(code)), MoveResult::Ignored) << code;
        EXPECT_EQ(map.GetFacing(), Facing::Down);
        EXPECT_EQ(map.GetStep(), 0);
    }
}

TEST(MapDataMove, SecondSampleTwoPushesAndGoalsRestored)
{
    CMapData map;
    Load(map, kSample);
    ASSERT_EQ(map.BuildStage(1), 0);
    EXPECT_EQ(map.MovePlayer(Direction::Right), MoveResult::Moved);
    EXPECT_EQ(KindAt(map, 7), CellKind::Goal);
    EXPECT_EQ(KindAt(map, 8), CellKind::Player);
    EXPECT_EQ(KindAt(map, 9), CellKind::Box);
    EXPECT_FALSE(map.IsSolved());
    EXPECT_EQ(map.MovePlayer(Direction::Right), MoveResult::Moved);
    EXPECT_EQ(KindAt(map, 8), CellKind::Floor);
    EXPECT_EQ(KindAt(map, 9), CellKind::Player);
    EXPECT_EQ(KindAt(map, 10), CellKind::BoxOnGoal);
    EXPECT_TRUE(map.IsSolved());
}

TEST(MapDataMove, PushRules)
{
    struct Case {
        const char* name;
        std::string row;
        MoveResult result;
        std::string after; // row characters after the push to the right
    } cases[] = {
        {"box onto floor", "#P+ #", MoveResult::Moved, "# P+#"},
        {"box onto goal", "#P+.#", MoveResult::Moved, "# P*#"},
        {"box off its goal", "#P* #", MoveResult::Moved, "# Q+#"},
        {"box from goal to goal", "#Q*.#", MoveResult::Moved, "#.Q*#"},
        {"box against wall", "#P+##", MoveResult::Blocked, "#P+##"},
        {"box against box", "#P++ #", MoveResult::Blocked, "#P++ #"},
        {"box against box on goal", "#P+* #", MoveResult::Blocked, "#P+* #"},
        {"walking off a goal", "#Q  #", MoveResult::Moved, "#.P #"},
        {"walking onto a goal", "#P. #", MoveResult::Moved, "# Q #"},
        {"box at the right edge of an open board", "P+", MoveResult::Blocked, "P+"},
        {"player at the right edge does not wrap", " P", MoveResult::Blocked, " P"},
    };
    for (const auto& c : cases) {
        CMapData map;
        Load(map, CrLf({"E", "/a", c.row, " ", "E"}));
        ASSERT_EQ(map.BuildStage(0), 0) << c.name;
        EXPECT_EQ(map.MovePlayer(Direction::Right), c.result) << c.name;
        std::string after;
        for (int col = 0; col < map.GetWidth(); ++col)
            after += " .PQ+*#"[static_cast<int>(KindAt(map, col))];
        EXPECT_EQ(after, c.after) << c.name;
        // The row below the stage stays plain floor: nothing wrapped into it.
        for (int col = 0; col < map.GetWidth(); ++col)
            EXPECT_EQ(KindAt(map, map.GetWidth() + col), CellKind::Floor) << c.name;
    }
}

TEST(MapDataMove, EdgesOfAnOpenBoardBlockEveryWay)
{
    // Player in the top-left corner with no walls: up and left leave the board; a box at the
    // bottom edge cannot be pushed further down.
    CMapData map;
    Load(map, CrLf({"E", "/a", "P ", "+ ", "E"}));
    ASSERT_EQ(map.BuildStage(0), 0);
    EXPECT_EQ(map.MovePlayer(Direction::Up), MoveResult::Blocked);
    EXPECT_EQ(map.MovePlayer(Direction::Left), MoveResult::Blocked);
    EXPECT_EQ(map.MovePlayer(Direction::Down), MoveResult::Blocked);
    EXPECT_EQ(map.GetPlayerPos(), 0);
    EXPECT_EQ(KindAt(map, 2), CellKind::Box);
}

TEST(MapDataSolved, LooseBoxesDecide)
{
    struct Case {
        const char* name;
        std::string row;
        bool solved;
    } cases[] = {
        {"no box at all", "#P.#", true},
        {"every box on a goal, spare goals", "#P*..#", true},
        {"more boxes than goals", "#P*+#", false},
    };
    for (const auto& c : cases) {
        CMapData map;
        Load(map, CrLf({"E", "/a", c.row, "E"}));
        ASSERT_EQ(map.BuildStage(0), 0) << c.name;
        EXPECT_EQ(map.IsSolved(), c.solved) << c.name;
    }
}
