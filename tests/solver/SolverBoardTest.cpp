// Tests of the solver's board analysis: squares out of the player's reach, the parts a box splits the floor
// into, push distances that respect the player's side, dead squares, and the goals' filling order.
#include "solver/SolverBoard.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace solvertest {

namespace {

// The analysed board of a stage in the game's notation; its squares are named by (row, column) of the rows.
struct Analysed {
    CMapData map;
    solver::SolverBoard board;
    solver::SolverBoard::BuildResult built = solver::SolverBoard::BuildResult::TooLarge;

    explicit Analysed(const std::vector<std::string>& rows)
    {
        if (!BuildRows(map, rows))
            return;
        built = board.Build(map.GetCells(), map.GetWidth(), map.GetHeight(), map.GetPlayerPos());
        if (built == solver::SolverBoard::BuildResult::Ready)
            board.Analyse();
    }
    std::int32_t At(std::int32_t r, std::int32_t c) const { return board.SquareOf(r, c); }
    std::size_t Goal(std::int32_t r, std::int32_t c) const
    {
        return static_cast<std::size_t>(board.GoalIndex(At(r, c)));
    }
};

constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

TEST(SolverBoardBuild, SquaresOutOfReachBecomeWallsAndABoxThereDecides)
{
    // The pocket on the right is sealed off: its goal and its box on a goal drop out of the stage.
    Analysed sealedOnGoal({"#########", "#P + .#*#", "#########"});
    ASSERT_EQ(sealedOnGoal.built, solver::SolverBoard::BuildResult::Ready);
    EXPECT_TRUE(sealedOnGoal.board.IsWall(sealedOnGoal.At(1, 7)));
    EXPECT_EQ(sealedOnGoal.board.Boxes().size(), 1u);
    EXPECT_EQ(sealedOnGoal.board.Goals().size(), 1u);
    // A loose box where the player can never come: nothing can clear it.
    Analysed sealedLoose({"#########", "#P * .#+#", "#########"});
    EXPECT_EQ(sealedLoose.built, solver::SolverBoard::BuildResult::Unsolvable);
    EXPECT_EQ(solver::Solve(sealedLoose.map).verdict, solver::Verdict::Unsolvable);
}

TEST(SolverBoardSides, ABoxInADoorwaySplitsTheFloorAndOneInTheOpenDoesNot)
{
    // Two rooms joined by a one-square doorway at row 2, column 4.
    Analysed rooms({"#########", "#   #   #", "#   +P .#", "#   #   #", "#########"});
    const std::int32_t door = rooms.At(2, 4);
    EXPECT_NE(rooms.board.Side(door, kLeft), rooms.board.Side(door, kRight));
    EXPECT_EQ(rooms.board.Side(door, kUp), solver::SolverBoard::kNoSide);
    // Any square of a room lies in the part of the doorway's neighbour in that room.
    EXPECT_EQ(rooms.board.SideOf(door, rooms.At(1, 1)), rooms.board.Side(door, kLeft));
    EXPECT_EQ(rooms.board.SideOf(door, rooms.At(3, 7)), rooms.board.Side(door, kRight));

    // In the middle of a room the player walks round a box: one part on every side.
    Analysed open({"#######", "#     #", "#  +  #", "# P  .#", "#######"});
    const std::int32_t middle = open.At(2, 3);
    for (const int d : {kDown, kLeft, kRight})
        EXPECT_EQ(open.board.Side(middle, d), open.board.Side(middle, kUp)) << d;
}

TEST(SolverBoardDistances, FollowTheSideThePlayerIsOn)
{
    // The box in the doorway goes right to the goal in three pushes from the left; from the right the player
    // must push it two squares into the left room to get round behind it: two pushes in, five back out.
    Analysed rooms({"#########", "#   #   #", "#   +P .#", "#   #   #", "#########"});
    const std::int32_t door = rooms.At(2, 4);
    const std::size_t goal = rooms.Goal(2, 7);
    EXPECT_EQ(rooms.board.Distance(goal, door, rooms.board.Side(door, kLeft)), 3);
    EXPECT_EQ(rooms.board.Distance(goal, door, rooms.board.Side(door, kRight)), 7);
    EXPECT_EQ(solver::Solve(rooms.map).verdict, solver::Verdict::Solved);
}

TEST(SolverBoardDeadSquares, APushCanLeaveThePlayerOnTheSideThatLosesTheBox)
{
    // A corridor with the goal at its left end and a dead end below its right end. From the right the box can
    // still be brought to the goal, so its square is not dead; pushed there from the left it is.
    Analysed corridor({"#########", "#.  P+  #", "####### #", "      ###"});
    const std::int32_t square = corridor.At(1, 6);
    EXPECT_FALSE(corridor.board.IsDead(square));
    EXPECT_TRUE(corridor.board.IsDeadAfterPush(square, kRight));
    EXPECT_FALSE(corridor.board.IsDeadAfterPush(square, kLeft));
    EXPECT_TRUE(corridor.board.IsDead(corridor.At(1, 7))); // the corner
    // The player can never get round the box, so the stage is lost from the start.
    ASSERT_FALSE(ExhaustivelySolvable(corridor.map));
    const solver::Result result = solver::Solve(corridor.map);
    EXPECT_EQ(result.verdict, solver::Verdict::Unsolvable);
    EXPECT_LE(result.explored, 1u);
}

TEST(SolverBoardFillOrder, AGoalCorridorFillsFromItsClosedEndAndOpenGoalsHaveNoOrder)
{
    // Three goals in a corridor closed on the left: the far one first, the mouth last. Where the player starts
    // does not change that, even on a goal or in a pocket that the full goals wall in.
    struct Case {
        std::vector<std::string> rows;
        std::int32_t far; // column of the far goal in row 1; the next two are the middle and the mouth
    };
    const Case cases[] = {
        {{"#########", "#...    #", "####+++ #", "   #  P #", "   ######"}, 1},
        {{"#########", "#Q..    #", "####+++ #", "   #    #", "   ######"}, 1},
        {{"#########", "#P...   #", "####+++ #", "   #    #", "   ######"}, 2},
    };
    for (const Case& test : cases) {
        Analysed corridor(test.rows);
        ASSERT_EQ(corridor.built, solver::SolverBoard::BuildResult::Ready) << ShowRows(test.rows);
        const std::size_t far = corridor.Goal(1, test.far), mid = corridor.Goal(1, test.far + 1),
                          mouth = corridor.Goal(1, test.far + 2);
        auto before = [&](std::size_t h, std::size_t g) {
            const std::vector<std::int32_t>& list = corridor.board.FillBefore(h);
            return std::find(list.begin(), list.end(), static_cast<std::int32_t>(g)) != list.end();
        };
        EXPECT_TRUE(corridor.board.FillBefore(far).empty()) << ShowRows(test.rows);
        EXPECT_TRUE(before(mid, far)) << ShowRows(test.rows);
        EXPECT_TRUE(before(mouth, far)) << ShowRows(test.rows);
        EXPECT_TRUE(before(mouth, mid)) << ShowRows(test.rows);
        EXPECT_FALSE(before(far, mouth)) << ShowRows(test.rows);
    }

    // Goals apart in an open room: no box on one shuts another off.
    Analysed open({"#########", "#.  .  .#", "#  + + +#", "#   P   #", "#########"});
    for (std::size_t g = 0; g < open.board.Goals().size(); ++g)
        EXPECT_TRUE(open.board.FillBefore(g).empty()) << g;
}

TEST(SolverBoardFillOrder, GoalsThatJoinTwoPartsOfTheFloorAreUnpackedFromBothSides)
{
    // A corridor of four goals is the only way between the player's part of the floor and the boxes' part. From
    // the player's side only the first goal's box comes out; the others leave on the far side, where the second
    // goal's box passes the third goal: so the second fills before the third and the fourth.
    Analysed passage({"##########", "#P  #    #", "### #+++ #", "###....+ #", "##########"});
    ASSERT_EQ(passage.built, solver::SolverBoard::BuildResult::Ready);
    const auto second = static_cast<std::int32_t>(passage.Goal(3, 4));
    for (const std::int32_t c : {5, 6}) {
        const std::vector<std::int32_t>& list = passage.board.FillBefore(passage.Goal(3, c));
        EXPECT_NE(std::find(list.begin(), list.end(), second), list.end()) << c;
    }
}

TEST(SolverBoardFillOrder, FloorBesideAGoalRoomIsNoWayOutWhereNoBoxCanComeFrom)
{
    // A room of ten goals whose boxes come in above its top right goal. Beside the room on the right lies floor
    // the player uses but no box can come from. Counted as a way out, it would let the bottom row's boxes leave
    // without passing the top right goal, and that goal would not wait for them.
    Analysed room({"#############", "#           #", "#    P      #", "###### ### ##", "##.....  # #", "##.....  # #",
                   "######## # #", "#          #", "# + + + +  #", "#  + + + + #", "# + +      #", "#          #",
                   "############"});
    ASSERT_EQ(room.built, solver::SolverBoard::BuildResult::Ready);
    const std::vector<std::int32_t>& mouthAfter = room.board.FillBefore(room.Goal(4, 6));
    for (std::int32_t c = 2; c <= 6; ++c) {
        EXPECT_NE(std::find(mouthAfter.begin(), mouthAfter.end(), static_cast<std::int32_t>(room.Goal(5, c))),
                  mouthAfter.end())
            << c;
    }
    // Led by that order the search fills the room without a wasted expansion to speak of.
    const solver::Result result = solver::Solve(room.map);
    ASSERT_EQ(result.verdict, solver::Verdict::Solved);
    std::string why;
    EXPECT_TRUE(ReplaySolution(room.map, result.moves, why)) << why;
    EXPECT_LT(result.explored, 1000u);
}

TEST(SolverBoardFillOrder, ABlockOfGoalsWithTwoWaysInFillsOneSideBeforeItsMiddle)
{
    // A corridor of goals open at both ends. A box in its middle gets out either way while the goals on one side
    // are empty, so no single goal shuts it in; yet with both sides filled it is walled in. The order has to say
    // so: the middle goal fills before the goals on one side of it. Nine goals make a goal room, five do not.
    struct Corridor {
        std::vector<std::string> rows;
        std::int32_t first, middle, last; // columns of the goals in row 6
    };
    const Corridor corridors[] = {
        {{"###############", "#             #", "#  + + + + +  #", "#   + + + +   #", "#      P      #",
          "#  #########  #", "#  .........  #", "###############"},
         3, 7, 11},
        {{"###########", "#         #", "#  + + +  #", "#   + +   #", "#    P    #", "#  #####  #", "#  .....  #",
          "###########"},
         3, 5, 7},
    };
    for (const Corridor& corridor : corridors) {
        Analysed room(corridor.rows);
        ASSERT_EQ(room.built, solver::SolverBoard::BuildResult::Ready);
        const auto middle = static_cast<std::int32_t>(room.Goal(6, corridor.middle));
        auto waitsFor = [&](std::int32_t c) {
            const std::vector<std::int32_t>& list = room.board.FillBefore(room.Goal(6, c));
            return std::find(list.begin(), list.end(), middle) != list.end();
        };
        EXPECT_TRUE((waitsFor(corridor.middle - 1) && waitsFor(corridor.first)) ||
                    (waitsFor(corridor.middle + 1) && waitsFor(corridor.last)))
            << corridor.last - corridor.first + 1;
        // The search led by that order still fills the corridor.
        const solver::Result result = solver::Solve(room.map);
        ASSERT_EQ(result.verdict, solver::Verdict::Solved);
        std::string why;
        EXPECT_TRUE(ReplaySolution(room.map, result.moves, why)) << why;
    }

    // Three goals side by side are too few to be judged together: each alone shuts the middle in on one side only.
    Analysed few({"###############", "#             #", "#     + + +   #", "#      P      #", "#  #########  #",
                  "#  ...        #", "###############"});
    ASSERT_EQ(few.built, solver::SolverBoard::BuildResult::Ready);
    for (const std::int32_t c : {3, 5}) {
        const std::vector<std::int32_t>& list = few.board.FillBefore(few.Goal(5, c));
        EXPECT_EQ(std::find(list.begin(), list.end(), static_cast<std::int32_t>(few.Goal(5, 4))), list.end()) << c;
    }
}

TEST(SolverBoardFillOrder, GoalRoomsAreBlocksOfNineGoalsOrMore)
{
    // Goals side by side, counted across rows and columns but not corners: nine or more make a goal room (where
    // the search charges more for a goal filled early); eight, or nine that only touch at corners, do not.
    struct Case {
        std::vector<std::string> rows;
        bool room;
    };
    const Case cases[] = {
        {{"#############", "#  + + + +  #", "#  + + + +  #", "#  +   P    #", "#  .....    #", "#  ....     #",
          "#############"},
         true},
        {{"#############", "#  + + + +  #", "#  + + + +  #", "#      P    #", "#  .....    #", "#  ...      #",
          "#############"},
         false},
        {{"#############", "#  + + + +  #", "#  + + + +  #", "#  +   P    #", "# . . . . . #", "#  . . . .  #",
          "#############"},
         false},
    };
    for (const Case& one : cases) {
        Analysed board(one.rows);
        ASSERT_EQ(board.built, solver::SolverBoard::BuildResult::Ready);
        ASSERT_FALSE(board.board.Goals().empty());
        for (std::size_t g = 0; g < board.board.Goals().size(); ++g)
            EXPECT_EQ(board.board.InGoalRoom(g), one.room) << one.rows[4] << " goal " << g;
    }
}

} // namespace

} // namespace solvertest
