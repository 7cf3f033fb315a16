// Tests of the solver on small stages: every answer replays to the game's solved state, every verdict agrees
// with an exhaustive search, and the limits end a search the way they promise.
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace solvertest {

namespace {

struct StageCase {
    const char* name;
    std::vector<std::string> rows; // the game's notation: P Q + * . # and space
    solver::Verdict verdict;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

const StageCase kStages[] = {
    {"OnePush", {"#####", "#P+.#", "#####"}, solver::Verdict::Solved},
    {"WalkAroundToPush", {"#######", "#  P  #", "# #+# #", "#  .  #", "#######"}, solver::Verdict::Solved},
    // The player starts on a goal and one box already stands on another.
    {"StartOnGoalBesideSolvedBox", {"######", "#Q+ .#", "#*   #", "#####"}, solver::Verdict::Solved},
    // The box on a goal stands where the other box has to go: it must leave for the far goal.
    {"BoxOnGoalMustMakeWay", {"#######", "#P*  .#", "# +   #", "#     #", "#######"}, solver::Verdict::Solved},
    {"MoreGoalsThanBoxes", {"######", "#P+ .#", "#  . #", "######"}, solver::Verdict::Solved},
    {"NoBoxAtAll", {"#####", "#P .#", "#####"}, solver::Verdict::Solved},
    {"EveryBoxAlreadyOnAGoal", {"#####", "#P *#", "#####"}, solver::Verdict::Solved},
    {"TwoBoxesIntoACorner", {"#######", "#P    #", "# + + #", "##  ..#", " ######"}, solver::Verdict::Solved},
    {"NoWallsAtAll", {"P+."}, solver::Verdict::Solved},
    {"TwoBoxesUpAndAside", {"#######", "#.   .#", "# +#+ #", "#  P  #", "#######"}, solver::Verdict::Solved},
    // The squares left of the two boxes are closed to the player until one of them is pushed in.
    {"CorralBehindTwoBoxes", {"####", "#  #", "#  #", "#  ###", "#.++P#", "#  . #", "#  ###", "####"},
     solver::Verdict::Solved},
    {"BoxInADeadCorner", {"#####", "#+ .#", "#P  #", "#####"}, solver::Verdict::Unsolvable},
    {"MoreBoxesThanGoals", {"#######", "#P + .#", "#  +  #", "#######"}, solver::Verdict::Unsolvable},
    {"TwoBoxesFrozenAgainstAWall", {"#######", "# ++  #", "#P .. #", "#######"}, solver::Verdict::Unsolvable},
    // Off the board blocks like a wall: the player can never get behind the box.
    {"WouldNeedToWalkOffTheBoard", {" +P."}, solver::Verdict::Unsolvable},
    // A second player square blocks like a wall, as MovePlayer treats it.
    {"SecondPlayerBlocksTheWay", {"#######", "#P +Q.#", "#######"}, solver::Verdict::Unsolvable},
    // No box is lost at the start; only searching every position shows there is no way.
    {"UnsolvableOnlyBySearch",
     {" #######", " #  #  #", " # +   #", "##.#.#.##", "#  + +  #", "#  #P#  #", "#########"},
     solver::Verdict::Unsolvable},
    {"EveryPushLosesABox",
     {"#######", "#     #", "# +++ #", "##. .##", " #.P.#", " #####"},
     solver::Verdict::Unsolvable},
};

class SmallStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(SmallStages, VerdictAgreesWithExhaustiveSearchAndAnswersReplay)
{
    const StageCase& c = GetParam();
    CMapData map;
    ASSERT_TRUE(BuildRows(map, c.rows));
    ASSERT_EQ(ExhaustivelySolvable(map), c.verdict == solver::Verdict::Solved) << "the table itself is wrong";

    const solver::Result result = solver::Solve(map);
    ASSERT_EQ(result.verdict, c.verdict) << solver::VerdictText(result.verdict);
    EXPECT_EQ(result.reason, solver::GiveUpReason::None);
    EXPECT_GE(result.seconds, 0.0);
    if (c.verdict != solver::Verdict::Solved) {
        EXPECT_TRUE(result.moves.empty());
        return;
    }
    EXPECT_EQ(result.moveCount, static_cast<std::int64_t>(result.moves.size()));
    std::int64_t pushes = 0;
    for (const char ch : result.moves)
        pushes += (ch >= 'A' && ch <= 'Z') ? 1 : 0;
    EXPECT_EQ(result.pushCount, pushes);
    std::string why;
    EXPECT_TRUE(ReplaySolution(map, result.moves, why)) << why << " in \"" << result.moves << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, SmallStages, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// Random small boards, a fixed seed: any pruning that throws away a solution shows up as a disagreement.
TEST(SolverVerdicts, AgreeWithExhaustiveSearchOnRandomSmallBoards)
{
    std::mt19937 random(1234);
    int solvable = 0;
    int tried = 0;
    while (tried < 250) {
        const int width = 4 + static_cast<int>(random() % 4), height = 4 + static_cast<int>(random() % 3);
        const int boxes = 1 + static_cast<int>(random() % 3);
        const int goals = boxes + (random() % 4 == 0 ? 1 : 0);
        const std::vector<std::string> rows = RandomRows(random, width, height, 5, boxes, goals);
        CMapData map;
        if (!BuildRows(map, rows))
            continue;
        ++tried;
        const std::string board = ShowRows(rows);
        const bool expected = ExhaustivelySolvable(map);
        solvable += expected ? 1 : 0;
        const solver::Result result = solver::Solve(map);
        ASSERT_EQ(result.verdict, expected ? solver::Verdict::Solved : solver::Verdict::Unsolvable) << board;
        std::string why;
        if (expected) {
            EXPECT_TRUE(ReplaySolution(map, result.moves, why)) << why << "\n" << board;
        }
    }
    EXPECT_GT(solvable, 20); // the boards are not all hopeless
}

TEST(SolverAnswers, NeedNoPushWhenNothingIsLoose)
{
    CMapData map;
    ASSERT_TRUE(BuildRows(map, {"#####", "#P *#", "#####"}));
    const solver::Result result = solver::Solve(map);
    EXPECT_EQ(result.verdict, solver::Verdict::Solved);
    EXPECT_EQ(result.moves, "");
    EXPECT_EQ(result.moveCount, 0);
}

TEST(SolverAnswers, SpellWalksAndPushesInTheirOwnCase)
{
    // Walk up and right to stand below the box, then push it up onto the goal.
    CMapData map;
    ASSERT_TRUE(BuildRows(map, {"#####", "# . #", "# + #", "#   #", "#P###", "#####"}));
    const solver::Result result = solver::Solve(map);
    ASSERT_EQ(result.verdict, solver::Verdict::Solved);
    EXPECT_EQ(result.moves, "urU");
    EXPECT_EQ(result.pushCount, 1);
    EXPECT_EQ(result.moveCount, 3);
}

TEST(SolverAnswers, DeliverABoxRoundTheBoxesInItsWay)
{
    // A row of boxes stands between most boxes and the goals. Brought one square at a time round the end of the
    // row, each box costs the search hundreds of positions; taken round in one delivery, a few.
    CMapData map;
    ASSERT_TRUE(BuildRows(map, {"##################", "#                #", "#  ...........   #", "#  .........*.   #",
                                "#            +   #", "# ++++++++++++   #", "#               P#", "##################"}));
    const solver::Result result = solver::Solve(map);
    ASSERT_EQ(result.verdict, solver::Verdict::Solved);
    std::string why;
    EXPECT_TRUE(ReplaySolution(map, result.moves, why)) << why;
    EXPECT_LT(result.explored, 100u);
}

TEST(SolverPruning, ACorralHeldShutByABoxBesideItsBorderIsLostAtOnce)
{
    // Top right, the corner square is closed to the player. The two boxes that fence it can each go only into it
    // (a dead corner) or be pushed from inside it, or, the lower one, sideways, where a third box stands beside
    // both; that box is held fast by the other two. None of the three can ever move, though the loose box below
    // could still be pushed about: the start is dropped as soon as it is looked at.
    CMapData lost;
    ASSERT_TRUE(BuildRows(lost, {"########", "#.  + ##", "#P  ++ #", "#      #", "# +    #", "# ...  #", "########"}));
    ASSERT_FALSE(ExhaustivelySolvable(lost));
    const solver::Result cut = solver::Solve(lost);
    EXPECT_EQ(cut.verdict, solver::Verdict::Unsolvable);
    EXPECT_EQ(cut.explored, 1u);

    // With the third box a row further down, the lower box can be pushed left, the player gets in behind the
    // upper one and pushes it along to the goal top left.
    CMapData opens;
    ASSERT_TRUE(BuildRows(opens, {"########", "#.  + ##", "#P   + #", "#   +  #", "# +    #", "# ...  #", "########"}));
    ASSERT_TRUE(ExhaustivelySolvable(opens));
    const solver::Result answer = solver::Solve(opens);
    ASSERT_EQ(answer.verdict, solver::Verdict::Solved);
    std::string why;
    EXPECT_TRUE(ReplaySolution(opens, answer.moves, why)) << why;
}

TEST(SolverAnswers, LeaveTheBoardUntouched)
{
    CMapData map;
    ASSERT_TRUE(BuildRows(map, {"#######", "#.   .#", "# +#+ #", "#  P  #", "#######"}));
    const std::vector<Cell> before(map.GetCells(), map.GetCells() + map.GetCellCount());
    const std::int32_t player = map.GetPlayerPos();
    solver::Solve(map);
    for (std::int32_t i = 0; i < map.GetCellCount(); ++i)
        EXPECT_EQ(map.GetCells()[i].kind, before[static_cast<std::size_t>(i)].kind) << "cell " << i;
    EXPECT_EQ(map.GetPlayerPos(), player);
}

// A stage far beyond any small budget: the last but four of the shipped Microban II.
bool BuildLongStage(CMapData& map)
{
    return map.LoadMapFile(std::string(MORVO_SOURCE_DIR) + "/stages/microban2.dat") == 0 && map.BuildStage(130) == 0;
}

TEST(SolverLimits, ATinyTimeLimitGivesUp)
{
    CMapData map;
    ASSERT_TRUE(BuildLongStage(map));
    solver::Limits limits;
    limits.seconds = 1e-9;
    const solver::Result result = solver::Solve(map, limits);
    EXPECT_EQ(result.verdict, solver::Verdict::GaveUp);
    EXPECT_EQ(result.reason, solver::GiveUpReason::TimeLimit);
    EXPECT_TRUE(result.moves.empty());
}

TEST(SolverLimits, TheMemoryBoundHoldsAndEndsTheSearch)
{
    CMapData map;
    ASSERT_TRUE(BuildLongStage(map));
    for (const std::size_t limit : {std::size_t{64} << 10, std::size_t{1} << 20}) {
        solver::Limits limits;
        limits.seconds = 0; // none: only memory may stop it
        limits.memoryBytes = limit;
        const solver::Result result = solver::Solve(map, limits);
        EXPECT_EQ(result.verdict, solver::Verdict::GaveUp) << limit;
        EXPECT_EQ(result.reason, solver::GiveUpReason::MemoryLimit) << limit;
        EXPECT_LE(result.peakBytes, limit);
    }
}

// Microban II 124: the search led by the bound alone fills 12 MB without finding the way, while the one that
// charges for detours needs a few thousand positions. With no time limit the searches still take turns, so the
// stage is answered inside the bound.
TEST(SolverLimits, BothSearchesTakeTurnsWithoutATimeLimit)
{
    CMapData map;
    ASSERT_EQ(map.LoadMapFile(std::string(MORVO_SOURCE_DIR) + "/stages/microban2.dat"), 0);
    ASSERT_EQ(map.BuildStage(123), 0);
    solver::Limits limits;
    limits.seconds = 0;
    limits.memoryBytes = std::size_t{12} << 20;
    const solver::Result result = solver::Solve(map, limits);
    ASSERT_EQ(result.verdict, solver::Verdict::Solved) << solver::GiveUpText(result.reason);
    EXPECT_LE(result.peakBytes, limits.memoryBytes);
    std::string why;
    EXPECT_TRUE(ReplaySolution(map, result.moves, why)) << why;
}

TEST(SolverLimits, ABoardBeyondTheStateEncodingGivesUp)
{
    // 300 x 300 squares: more than the 16-bit squares of a stored position can name.
    const std::int32_t side = 300;
    std::vector<Cell> cells(static_cast<std::size_t>(side * side));
    cells[0].kind = CellKind::Player;
    cells[2].kind = CellKind::Box;
    cells[5].kind = CellKind::Goal;
    const solver::Result result = solver::SolveBoard(cells.data(), side, side, 0);
    EXPECT_EQ(result.verdict, solver::Verdict::GaveUp);
    EXPECT_EQ(result.reason, solver::GiveUpReason::BoardTooLarge);
}

} // namespace

} // namespace solvertest
