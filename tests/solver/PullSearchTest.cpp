// Tests of the search that pulls boxes from the goals back to the start, on its own, and of how pushes are
// spelled out as moves: its answers replay through the game's moves, it misses no answer on small boards, and it
// never takes a stage it cannot answer for unsolvable.
#include "solver/PullSearch.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace solvertest {

namespace {

struct Pulled {
    bool built = false;
    solver::Result result;
};

// Builds the rows and runs the pull search alone until it answers or runs out of positions.
Pulled PullAlone(CMapData& map, const std::vector<std::string>& rows)
{
    Pulled pulled;
    if (!BuildRows(map, rows))
        return pulled;
    solver::SolverBoard board;
    if (board.Build(map.GetCells(), map.GetWidth(), map.GetHeight(), map.GetPlayerPos()) !=
        solver::SolverBoard::BuildResult::Ready)
        return pulled;
    board.Analyse();
    pulled.built = true;
    const solver::Limits limits;
    solver::PullSearch search(board, limits, std::chrono::steady_clock::now(), pulled.result);
    if (search.Start())
        return pulled;
    while (!search.Step(1e300, 1000)) {
    }
    return pulled;
}

TEST(PullSearch, AnswersFromTheGoalsReplayFromTheStart)
{
    const std::vector<std::vector<std::string>> stages = {
        {"#####", "#P+.#", "#####"},
        {"#######", "#  P  #", "# #+# #", "#  .  #", "#######"},
        {"#######", "#.   .#", "# +#+ #", "#  P  #", "#######"},
        // The player must walk round to the far side between pushes.
        {"#######", "#P    #", "# + + #", "##  ..#", " ######"},
        // Goals at the end of a one-wide corridor fill from the far end: the pulls empty it from the near end.
        {"#########", "#  + +..#", "#P    ###", "#########"},
        {"####", "#  #", "#  #", "#  ###", "#.++P#", "#  . #", "#  ###", "####"},
    };
    for (const auto& rows : stages) {
        CMapData map;
        const Pulled pulled = PullAlone(map, rows);
        ASSERT_TRUE(pulled.built) << ShowRows(rows);
        ASSERT_EQ(pulled.result.verdict, solver::Verdict::Solved) << ShowRows(rows);
        std::string why;
        EXPECT_TRUE(ReplaySolution(map, pulled.result.moves, why)) << why << "\n" << ShowRows(rows);
    }
}

// Random small boards with as many goals as boxes, a fixed seed: run to the end, the pulls find an answer exactly
// when one exists (their pruning throws none away), and where none exists they say nothing.
TEST(PullSearch, FindsAnAnswerExactlyWhenOneExistsOnRandomSmallBoards)
{
    std::mt19937 random(4321);
    int solvable = 0;
    int unsolvable = 0;
    for (int tried = 0; tried < 200;) {
        const int width = 4 + static_cast<int>(random() % 4), height = 4 + static_cast<int>(random() % 3);
        const int boxes = 1 + static_cast<int>(random() % 3);
        const std::vector<std::string> rows = RandomRows(random, width, height, 5, boxes, boxes);
        CMapData map;
        const Pulled pulled = PullAlone(map, rows);
        if (!pulled.built)
            continue;
        ++tried;
        const bool expected = ExhaustivelySolvable(map);
        (expected ? solvable : unsolvable) += 1;
        if (!expected) {
            EXPECT_EQ(pulled.result.verdict, solver::Verdict::GaveUp) << ShowRows(rows);
            continue;
        }
        ASSERT_EQ(pulled.result.verdict, solver::Verdict::Solved) << ShowRows(rows);
        std::string why;
        EXPECT_TRUE(ReplaySolution(map, pulled.result.moves, why)) << why << "\n" << ShowRows(rows);
    }
    EXPECT_GT(solvable, 20);
    EXPECT_GT(unsolvable, 20);
}

// A start square no pull can bring a box to ends the search before it begins; one that can does not.
TEST(PullSearch, EndsAtOnceWhenNoPullReachesAStartSquare)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool over;
    };
    const Case cases[] = {
        {"a box in a corner off the goals", {"#####", "#+ .#", "#P  #", "#####"}, true},
        {"a box against a wall, its goal along the same wall", {"######", "# + .#", "#P   #", "######"}, false},
    };
    for (const Case& c : cases) {
        CMapData map;
        ASSERT_TRUE(BuildRows(map, c.rows)) << c.name;
        solver::SolverBoard board;
        ASSERT_EQ(board.Build(map.GetCells(), map.GetWidth(), map.GetHeight(), map.GetPlayerPos()),
                  solver::SolverBoard::BuildResult::Ready)
            << c.name;
        board.Analyse();
        solver::Result result;
        const solver::Limits limits;
        solver::PullSearch search(board, limits, std::chrono::steady_clock::now(), result);
        EXPECT_EQ(search.Start(), c.over) << c.name;
        EXPECT_NE(result.verdict, solver::Verdict::Unsolvable) << c.name;
    }
}

TEST(SpellMoves, WalksToEachPushAndRefusesWhatCannotBeDone)
{
    // #######
    // #P + .#    the box at column 3 goes right twice; the player walks one step first
    // #######
    CMapData map;
    ASSERT_TRUE(BuildRows(map, {"#######", "#P + .#", "#######"}));
    solver::SolverBoard board;
    ASSERT_EQ(board.Build(map.GetCells(), map.GetWidth(), map.GetHeight(), map.GetPlayerPos()),
              solver::SolverBoard::BuildResult::Ready);
    board.Analyse();
    const auto at = [&board](int c) { return static_cast<std::uint16_t>(board.SquareOf(1, c)); };
    constexpr std::uint8_t kLeft = 2, kRight = 3;
    struct Case {
        const char* name;
        solver::Pushes pushes;
        bool made;
        const char* moves;
    };
    const Case cases[] = {
        {"two pushes to the goal", {{at(3), kRight}, {at(4), kRight}}, true, "rRR"},
        {"one push leaves the box short of the goal", {{at(3), kRight}}, false, ""},
        {"no box on the square pushed", {{at(2), kRight}}, false, ""},
        {"the box pushed into the wall", {{at(3), kRight}, {at(4), kRight}, {at(5), kRight}}, false, ""},
        {"the pushing square out of the player's reach", {{at(3), kLeft}}, false, ""},
    };
    for (const Case& c : cases) {
        std::string moves;
        ASSERT_EQ(solver::SpellMoves(board, c.pushes, moves), c.made) << c.name;
        if (c.made) {
            EXPECT_EQ(moves, c.moves) << c.name;
        }
    }
}

} // namespace

} // namespace solvertest
