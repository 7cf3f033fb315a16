// Tests of the deadlock rules: boxes frozen in place, and corrals proved lost, each held against an exhaustive
// search so that no rule ever throws away a stage that can be cleared.
#include "solver/Deadlock.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace solvertest {

namespace {

struct Board {
    CMapData map;
    solver::SolverBoard board;
    bool ready = false;
    std::vector<std::uint8_t> box;

    explicit Board(const std::vector<std::string>& rows)
    {
        if (!BuildRows(map, rows) ||
            board.Build(map.GetCells(), map.GetWidth(), map.GetHeight(), map.GetPlayerPos()) !=
                solver::SolverBoard::BuildResult::Ready)
            return;
        board.Analyse();
        box.assign(static_cast<std::size_t>(board.Squares()), 0);
        for (const std::int32_t sq : board.Boxes())
            box[static_cast<std::size_t>(sq)] = 1;
        ready = true;
    }
};

TEST(FreezeTest, ABoxThatCanNeverMoveIsLostOnlyOffTheGoals)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int r, c; // the box to judge
        bool frozen;
        bool offGoal;
    };
    const Case cases[] = {
        {"two boxes against a wall", {"#######", "# ++  #", "#P .. #", "#######"}, 1, 2, true, true},
        {"the same pair on goals", {"#######", "# **  #", "#P +. #", "#######"}, 1, 2, true, false},
        {"a pair that one push parts", {"#######", "#     #", "# ++  #", "#P .. #", "#######"}, 2, 2, false, false},
        {"a box in a corner", {"#####", "#+ .#", "#P  #", "#####"}, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        Board b(c.rows);
        ASSERT_TRUE(b.ready) << c.name;
        solver::FreezeTest test(b.board, b.box);
        bool offGoal = false;
        EXPECT_EQ(test.Frozen(b.board.SquareOf(c.r, c.c), offGoal), c.frozen) << c.name;
        EXPECT_EQ(offGoal, c.offGoal) << c.name;
    }
}

TEST(FreezeTest, ABoxThatFreezesItsNeighbourOffTheGoalsLosesThePosition)
{
    // The box judged has just come onto a goal at row 2: frozen there itself, it may hold fast the box below it.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool strands;
    };
    const Case cases[] = {
        {"the box below is held against the wall", {"#####", "#*  #", "#*  #", "#+ P#", "#.  #", "#####"}, true},
        {"the box below can still go sideways", {"######", "##*  #", "##*  #", "# + P#", "#  . #", "######"}, false},
        {"the box below stands on a goal", {"#####", "#*  #", "#*  #", "#* P#", "#   #", "#####"}, false},
    };
    for (const Case& c : cases) {
        Board b(c.rows);
        ASSERT_TRUE(b.ready) << c.name;
        const std::int32_t judged = b.board.SquareOf(2, c.rows[2][1] == '#' ? 2 : 1);
        solver::FreezeTest test(b.board, b.box);
        bool offGoal = false;
        // Judged alone, the box on the goal is frozen but nothing is off the goals.
        EXPECT_TRUE(test.Frozen(judged, offGoal)) << c.name;
        EXPECT_FALSE(offGoal) << c.name;
        EXPECT_EQ(test.Strands(judged), c.strands) << c.name;
    }
}

// Every corral of the start position: the free squares the player cannot reach, joined, and the boxes
// around them, in square order.
struct Corral {
    std::vector<std::int32_t> area;
    std::vector<std::int32_t> border;
};

std::vector<Corral> Corrals(const Board& b)
{
    const auto n = static_cast<std::size_t>(b.board.Squares());
    std::vector<std::uint8_t> reached(n, 0);
    std::vector<std::int32_t> queue{b.board.Player()};
    reached[static_cast<std::size_t>(b.board.Player())] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (int d = 0; d < 4; ++d) {
            const std::int32_t y = queue[head] + b.board.Delta(d);
            if (!b.board.IsWall(y) && !b.box[static_cast<std::size_t>(y)] && !reached[static_cast<std::size_t>(y)]) {
                reached[static_cast<std::size_t>(y)] = 1;
                queue.push_back(y);
            }
        }
    }
    std::vector<Corral> corrals;
    std::vector<std::uint8_t> seen(n, 0);
    for (std::int32_t sq = 0; sq < b.board.Squares(); ++sq) {
        const auto u = static_cast<std::size_t>(sq);
        if (b.board.IsWall(sq) || b.box[u] || reached[u] || seen[u])
            continue;
        Corral corral;
        std::vector<std::uint8_t> onBorder(n, 0);
        corral.area.push_back(sq);
        seen[u] = 1;
        for (std::size_t head = 0; head < corral.area.size(); ++head) {
            for (int d = 0; d < 4; ++d) {
                const std::int32_t y = corral.area[head] + b.board.Delta(d);
                const auto uy = static_cast<std::size_t>(y);
                if (b.board.IsWall(y))
                    continue;
                if (b.box[uy]) {
                    if (!onBorder[uy]) {
                        onBorder[uy] = 1;
                        corral.border.push_back(y);
                    }
                } else if (!seen[uy]) {
                    seen[uy] = 1;
                    corral.area.push_back(y);
                }
            }
        }
        std::sort(corral.border.begin(), corral.border.end());
        corrals.push_back(corral);
    }
    return corrals;
}

TEST(CorralProver, ProvesALostCorralAndLeavesOneThatOpens)
{
    // Both goals are up in the room, both boxes stand in the doorway of a pocket. Each box can only go down
    // into the pocket, where nothing ever lets the player in behind it.
    Board lost({"########", "#P.  . #", "#      #", "###++###", "##    ##", "##    ##", "########"});
    ASSERT_TRUE(lost.ready);
    ASSERT_FALSE(ExhaustivelySolvable(lost.map));
    std::vector<Corral> corrals = Corrals(lost);
    ASSERT_EQ(corrals.size(), 1u);
    solver::CorralProver prover(lost.board);
    EXPECT_TRUE(prover.Lost(corrals[0].border, lost.board.Player(), corrals[0].area));
    EXPECT_TRUE(prover.Lost(corrals[0].border, lost.board.Player(), corrals[0].area)); // the kept answer
    EXPECT_EQ(solver::Solve(lost.map).verdict, solver::Verdict::Unsolvable);

    // With a goal at the bottom of the pocket, one box goes down onto it, the player follows and pushes the
    // other out.
    Board opens({"########", "#P.    #", "#      #", "###++###", "##    ##", "##  . ##", "########"});
    ASSERT_TRUE(opens.ready);
    ASSERT_TRUE(ExhaustivelySolvable(opens.map));
    corrals = Corrals(opens);
    ASSERT_EQ(corrals.size(), 1u);
    solver::CorralProver second(opens.board);
    EXPECT_FALSE(second.Lost(corrals[0].border, opens.board.Player(), corrals[0].area));
    EXPECT_EQ(solver::Solve(opens.map).verdict, solver::Verdict::Solved);
}

// The question the search asks of a corral: its border and the boxes beside it.
std::vector<std::int32_t> BorderAndBeside(const Board& b, const Corral& corral)
{
    std::vector<std::int32_t> kept;
    solver::BorderAndBeside(b.board, b.box, corral.border, kept);
    return kept;
}

TEST(CorralProver, ABoxBesideTheBorderCanHoldTheCorralShut)
{
    // The corner square top right is the corral. Asked with its border alone, the lower box goes left and lets
    // the player in; the box beside both border boxes holds them fast, and with it the corral never opens.
    Board b({"########", "#.  + ##", "#P  ++ #", "#      #", "# +    #", "# ...  #", "########"});
    ASSERT_TRUE(b.ready);
    const std::vector<Corral> corrals = Corrals(b);
    ASSERT_EQ(corrals.size(), 1u);
    ASSERT_EQ(corrals[0].border.size(), 2u);
    solver::CorralProver prover(b.board);
    EXPECT_FALSE(prover.Lost(corrals[0].border, b.board.Player(), corrals[0].area));
    const std::vector<std::int32_t> beside = BorderAndBeside(b, corrals[0]);
    EXPECT_EQ(beside.size(), 3u);
    EXPECT_TRUE(prover.Lost(beside, b.board.Player(), corrals[0].area));
}

// Random small boards: whenever the prover calls a corral lost, asked with its border alone or with the boxes
// beside it too, an exhaustive search finds no solution.
TEST(CorralProver, CallsCorralsLostOnlyWhenNoSolutionExists)
{
    std::mt19937 random(4242);
    int corrals = 0;
    int lost = 0;
    int lostOnlyWithBeside = 0;
    for (int tried = 0; tried < 300;) {
        const int width = 4 + static_cast<int>(random() % 3), height = 4 + static_cast<int>(random() % 3);
        const int boxes = 2 + static_cast<int>(random() % 3);
        const std::vector<std::string> rows = RandomRows(random, width, height, 6, boxes, boxes);
        Board b(rows);
        if (!b.ready)
            continue;
        ++tried;
        solver::CorralProver prover(b.board);
        for (const Corral& corral : Corrals(b)) {
            ++corrals;
            const bool border = prover.Lost(corral.border, b.board.Player(), corral.area);
            const bool beside = prover.Lost(BorderAndBeside(b, corral), b.board.Player(), corral.area);
            lostOnlyWithBeside += beside && !border ? 1 : 0;
            if (!border && !beside)
                continue;
            ++lost;
            EXPECT_FALSE(ExhaustivelySolvable(b.map)) << ShowRows(rows);
        }
    }
    EXPECT_GT(corrals, 50);
    EXPECT_GT(lost, 5); // the rule does cut
    EXPECT_GT(lostOnlyWithBeside, 0); // and the boxes beside the border add to it
}

} // namespace

} // namespace solvertest
