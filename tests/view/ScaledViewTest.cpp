// Boards whose window would not fit the screen: the window keeps to the screen's available area and shows the
// whole board, author line included, scaled down with its aspect kept; boards that fit stay exactly 1:1. Its CTest
// entries run it on a 1280 x 1024 screen, once as it is and once at a scale factor of 2.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "draw/Painters.h"
#include "platform/FrameWnd.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/StageFile.h"
#include "tests/support/TempFiles.h"
#include "tests/view/WindowPixels.h"

namespace {

using namespace guitest;
using windowpixels::Difference;
using windowpixels::FullPaint;
using windowpixels::PaintRegions;
using windowpixels::Shown;

// Microban II: stage 1 is 6 x 8 cells, stage 135 (index 134) 47 x 41, a window of 1568 x 1376 and more.
constexpr int kSmallStage = 0;
constexpr int kLargestStage = 134;
const QSize kLargestPicture{1568, 1376};

TEST(FitClientWithin, KeepsWhatFitsAndShrinksTheRestToTheLimitingSide)
{
    const struct {
        QSize wanted, room, fitted;
    } cases[] = {
        {{704, 544}, {1280, 990}, {704, 544}},       // fits: unchanged
        {{1280, 990}, {1280, 990}, {1280, 990}},     // exactly
        {{1568, 1376}, {1270, 970}, {1105, 970}},    // height limits: 1568 * 970 / 1376, rounded down
        {{3000, 400}, {1270, 970}, {1270, 169}},     // width limits
        {{1568, 1376}, {0, -5}, {1, 1}},             // no room at all: never below 1 x 1
        {{32736, 320}, {1270, 970}, {1270, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FitClientWithin(c.wanted, c.room), c.fitted)
            << c.wanted.width() << "x" << c.wanted.height() << " in " << c.room.width() << "x" << c.room.height();
    }
}

TEST(KeepInside, MovesAWindowOnlyAsFarAsItMustToLieInsideTheArea)
{
    const QRect area(0, 30, 1280, 994);
    const struct {
        QPoint at;
        QSize size;
        QPoint placed;
    } cases[] = {
        {{40, 60}, {400, 300}, {40, 60}},     // inside: stays
        {{1000, 60}, {400, 300}, {880, 60}},  // past the right edge: moved left
        {{40, 900}, {400, 300}, {40, 724}},   // past the bottom: moved up
        {{-50, 10}, {400, 300}, {0, 30}},     // above and left of it: moved in
        {{500, 500}, {2000, 2000}, {0, 30}},  // larger than the area: its top-left corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::KeepInside(c.at, c.size, area), c.placed) << c.at.x() << "," << c.at.y();
}

class ScaledViewTest : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        area = frame->screen()->availableGeometry();
        ASSERT_LT(area.height(), 1100) << "runs on the small screen of its CTest entry";
        const std::optional<std::string> bytes = testfiles::ReadBytes(MORVO_SOURCE_DIR "/stages/microban2.dat");
        ASSERT_TRUE(bytes.has_value());
        OpenFresh("microban2.dat", *bytes);
    }

    void ExpectShowsFullPaint(const std::string& step)
    {
        EXPECT_EQ(Difference(Shown(View()), FullPaint(View(), painter)), "") << "after " << step;
    }

    QRect area;
    ScenePainter painter;
};

TEST_F(ScaledViewTest, TheLargestShippedStageFitsTheScreenAndShowsTheWholeBoardScaled)
{
    const QPoint corner = frame->pos();
    View().EnterStage(kLargestStage);
    ASSERT_EQ(BoardCanvasSize(Map().GetWidth(), Map().GetHeight()), kLargestPicture);
    EXPECT_TRUE(area.contains(frame->frameGeometry())) << "the window stays on the screen";
    // As tall as the screen allows, so it moves up to the top; across it had room where it stood.
    EXPECT_EQ(frame->pos(), QPoint(corner.x(), area.top()));

    // The client keeps the board's aspect and meets the screen's edge on the limiting side.
    const QSize client = View().GetClientRect().size();
    EXPECT_LT(client.width(), kLargestPicture.width());
    EXPECT_NEAR(client.width() * 1.0 / client.height(), 1568.0 / 1376.0, 0.01);
    EXPECT_GE(frame->frameGeometry().bottom(), area.bottom() - 1);

    const QImage shown = Shown(View());
    EXPECT_EQ(Difference(shown, FullPaint(View(), painter)), "");

    // An independent picture of the same: the board at 1:1, shrunk by Qt's own smooth scaling. The two filters
    // differ a little at edges; a cut, shifted or unscaled board would differ everywhere.
    const QImage whole = ComposeBoard(painter, Map(), Playing, LogicalDpiY(View()), kLargestPicture);
    const QImage reference = whole.scaled(shown.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    // Client sides are whole logical pixels: the picture may leave up to one of them of background.
    const int slack = 2 * qRound(View().devicePixelRatioF());
    ASSERT_GE(reference.width(), shown.width() - slack);
    ASSERT_GE(reference.height(), shown.height() - slack);
    std::int64_t difference = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    EXPECT_LT(difference / (3.0 * reference.width() * reference.height()), 2.0) << "mean difference per channel";

    // The author line shows: light text over the dark margin above the board.
    const double d = shown.height() / 1376.0;
    int lightest = 0;
    for (int y = static_cast<int>(8 * d); y <= static_cast<int>(24 * d); ++y) {
        for (int x = static_cast<int>(32 * d); x < static_cast<int>(300 * d); ++x)
            lightest = std::max(lightest, qGreen(shown.pixel(x, y)));
    }
    EXPECT_GT(lightest, qGreen(kFloorRgb) + 60);
}

TEST_F(ScaledViewTest, PlayOnAScaledBoardRepaintsLittleAndMatchesAFullPaint)
{
    View().EnterStage(kLargestStage);
    PaintRegions paints(View());
    ExpectShowsFullPaint("entering the stage");
    paints.Take();
    const QRect client = View().GetClientRect();
    for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left}) {
        Tap(key);
        const QRect painted = paints.Take().boundingRect();
        EXPECT_FALSE(painted.isEmpty());
        EXPECT_LT(painted.width() * painted.height(), client.width() * client.height() / 50) << "a move's cells only";
        ExpectShowsFullPaint("a move");
    }
    View().update(QRect(3, 2, 190, 57));
    ExpectShowsFullPaint("an exposure across the author line");
    EXPECT_TRUE(sounds.size() >= 1u) << "at least one of the moves walked";
}

// A board that fits is drawn exactly as ever: the picture at 1:1 in a client of its own size. At a whole-number
// scale factor each tile pixel becomes a sharp square of device pixels.
TEST_F(ScaledViewTest, ABoardThatFitsStaysOneToOneAndSharp)
{
    View().EnterStage(kLargestStage);
    View().EnterStage(kSmallStage);
    const QSize picture = BoardCanvasSize(Map().GetWidth(), Map().GetHeight());
    EXPECT_EQ(View().GetClientRect().size(), picture);
    const QImage shown = Shown(View());
    EXPECT_EQ(Difference(shown, FullPaint(View(), painter)), "");

    const int dpr = qRound(View().devicePixelRatioF());
    ASSERT_EQ(shown.size(), picture * dpr);
    const QImage oneToOne = ComposeBoard(painter, Map(), Playing, LogicalDpiY(View()), picture);
    // Below the author line's margin the window holds the 1:1 picture, each pixel dpr x dpr times.
    for (int y = kBoardOrigin * dpr; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), oneToOne.pixel(x / dpr, y / dpr)) << x << "," << y;
    }
}

} // namespace
