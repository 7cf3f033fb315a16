// What the window shows after each step of play equals a full paint of the same state, though a move repaints
// only the cells it changed: moves, pushes, turns, clears, stage changes of every size and exposures.
#include <functional>
#include <string>
#include <vector>

#include <QRegion>
#include <gtest/gtest.h>

#include "draw/Painters.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/StageFile.h"
#include "tests/view/WindowPixels.h"

namespace {

using namespace guitest;
using testfiles::Stage;
using testfiles::StageFile;
using windowpixels::Difference;
using windowpixels::FullPaint;
using windowpixels::PaintRegions;
using windowpixels::Shown;

// Three sizes: a mixed room, a one-push stage to clear, and a board that makes the window grow past the rest.
const Stage kMixed{{"##########", "#P + . * #", "# #*  #  #", "#  . +.  #", "#  ##    #", "##########"}, "Painter"};
const Stage kClearWithTwo{{"########", "#P +.  #", "# *    #", "########"}, "Clearer"};
Stage LargeRoom()
{
    Stage stage = testfiles::Board(30, 20);
    stage.rows[5][6] = '+';
    stage.rows[5][9] = '.';
    stage.author = "Large";
    return stage;
}

class RepaintTest : public GameFrameTest {
protected:
    // The window against a fresh full paint of what the session holds now.
    void ExpectShowsFullPaint(const std::string& step)
    {
        EXPECT_EQ(Difference(Shown(View()), FullPaint(View(), painter)), "") << "after " << step;
    }
    // The squares of board cells in client coordinates.
    QRegion Squares(const std::vector<std::int32_t>& cells)
    {
        QRegion region;
        for (const std::int32_t cell : cells)
            region += CellRect(Map(), cell);
        return region;
    }

    ScenePainter painter;
};

TEST_F(RepaintTest, EveryStepOfPlayLeavesTheWindowAsAFullPaintWouldDrawIt)
{
    OpenFresh("sequence.dat", StageFile({kMixed, kClearWithTwo, LargeRoom()}));
    PaintRegions paints(View());
    ExpectShowsFullPaint("opening the file");

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps{
        {"a step", [&] { Tap(Qt::Key_Right); }},
        {"a push", [&] { Tap(Qt::Key_Right); }},
        {"a push onto a goal", [&] { Tap(Qt::Key_Right); }},
        {"a push off a goal", [&] { Tap(Qt::Key_Right); }},
        {"turning into the wall", [&] { Tap(Qt::Key_Up); }},
        {"a step off a goal", [&] { Tap(Qt::Key_Left); }},
        {"a step down", [&] { Tap(Qt::Key_Down); }},
        {"turning into a chest that cannot move", [&] { Tap(Qt::Key_Left); }},
        {"an exposure across the author line and the board", [&] { View().update(QRect(20, 4, 150, 70)); }},
        {"an exposure of a few pixels", [&] { View().update(QRect(40, 40, 3, 5)); }},
        {"hiding and showing the window", [&] { frame->hide(); TakePaints(); frame->show(); }},
        {"the next stage, a smaller window", [&] { Tap(Qt::Key_Insert); }},
        {"a step and the push that clears", [&] { Tap(Qt::Key_Right); Tap(Qt::Key_Right); }},
        {"Enter: a larger window", [&] { Tap(Qt::Key_Return); }},
        {"steps on the larger board", [&] { Tap(Qt::Key_Down); Tap(Qt::Key_Right); Tap(Qt::Key_Right); }},
        {"Escape: the same stage afresh", [&] { Tap(Qt::Key_Escape); }},
        {"Delete: back to the smaller window", [&] { Tap(Qt::Key_Delete); }},
        {"the first stage again", [&] { View().EnterStage(0); }},
    };
    for (const Step& step : steps) {
        step.act();
        ExpectShowsFullPaint(step.name);
    }
    EXPECT_EQ(Session().GetStage(), 0);
    EXPECT_TRUE(boxes.empty());
}

// A move repaints its cells' squares and nothing else; a clear the chests on goals; a new stage all of it.
TEST_F(RepaintTest, AMoveRepaintsOnlyItsCellsAndAClearOnlyTheChests)
{
    OpenFresh("partial.dat", StageFile({kClearWithTwo}));
    ASSERT_EQ(Map().GetPlayerPos(), 9);
    PaintRegions paints(View());
    paints.Take();

    Tap(Qt::Key_Right);
    EXPECT_EQ(paints.Take(), Squares({9, 10})) << "a step";
    Tap(Qt::Key_Up);
    EXPECT_EQ(paints.Take(), Squares({10})) << "a turn into the wall";
    Tap(Qt::Key_Right);
    EXPECT_EQ(Session().GetMode(), Cleared);
    EXPECT_EQ(paints.Take(), Squares({10, 11, 12, 18})) << "the push, then both chests on goals";
    ExpectShowsFullPaint("the clear");

    View().EnterStage(0);
    EXPECT_TRUE(QRegion(View().GetClientRect()).subtracted(paints.Take()).isEmpty()) << "a new stage: all of it";
    ExpectShowsFullPaint("entering the stage again");
}

// Nothing the view draws depends on the focus or on the window being active: switching away and back repaints
// nothing (on a large board each such repaint costs as much as a full paint).
TEST_F(RepaintTest, FocusAndActivationChangesRepaintNothing)
{
    OpenFresh("focus.dat", StageFile({LargeRoom()}));
    ASSERT_TRUE(View().hasFocus());
    PaintRegions paints(View());
    paints.Take();

    View().clearFocus();
    View().setFocus();
    EXPECT_TRUE(paints.Take().isEmpty()) << "focus out and in";

    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return other.isActiveWindow(); }));
    frame->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return frame->isActiveWindow(); }));
    EXPECT_TRUE(paints.Take().isEmpty()) << "another window active, then the game's again";
    EXPECT_TRUE(View().hasFocus());
}

} // namespace
