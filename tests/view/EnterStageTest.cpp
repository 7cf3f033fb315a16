// Entering a stage as the window shows it: the frame fitted to the board at its corner, the caption, a repaint;
// and a stage that cannot be entered ends the program with its message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/support/StageFile.h"

namespace {

using namespace guitest;
using testfiles::Board;
using testfiles::kOpenRoom;
using testfiles::Stage;
using testfiles::StageFile;

using EnterStageTest = GameFrameTest;

TEST_F(EnterStageTest, FitsTheClientAreaToTheBoardKeepsTheCornerAndNumbersTheCaptionFromOne)
{
    const struct {
        int w;
        int h;
        QSize client;
    } sizes[] = {
        {1, 1, {320, 320}},  {6, 5, {320, 320}},   {8, 8, {320, 320}},  {9, 7, {352, 320}},
        {7, 9, {320, 352}},  {20, 15, {704, 544}}, {9, 9, {352, 352}},  {40, 3, {1344, 320}},
    };
    std::vector<Stage> stages;
    for (const auto& c : sizes)
        stages.push_back(Board(c.w, c.h));
    OpenFresh("sizes.dat", StageFile(stages));
    const QPoint corner = frame->pos();

    // In the order given, then back down, so that frames both grow and shrink.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(std::size(sizes)); ++i)
        order.push_back(i);
    for (int i = static_cast<int>(std::size(sizes)) - 2; i >= 0; --i)
        order.push_back(i);
    for (int i : order) {
        SCOPED_TRACE(testing::Message() << sizes[i].w << " x " << sizes[i].h);
        frame->hide();
        TakePaints();
        View().EnterStage(i);

        EXPECT_EQ(View().GetClientRect().size(), sizes[i].client);
        EXPECT_EQ(View().contentsRect().size(), sizes[i].client);
        EXPECT_EQ(frame->pos(), corner);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->windowTitle(), CaptionFor(i));
        EXPECT_GT(TakePaints(), 0);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(sounds.empty());
}

TEST_F(EnterStageTest, CaptionTakesTheStageNumberInDecimal)
{
    OpenFresh("many.dat", testfiles::ManyStages(123));
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("モルヴォのお仕事 - STAGE : 1"));
    View().EnterStage(122);
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("モルヴォのお仕事 - STAGE : 123"));
}

TEST_F(EnterStageTest, TheWidestBoardAWindowCanHoldIsEntered)
{
    Stage wide{{std::string(1021, '#'), "P" + std::string(1020, ' '), std::string(1021, '#')}};
    OpenFresh("wide.dat", StageFile({wide}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(View().GetClientRect().size(), QSize(32736, 320));
}

// A stage without its author line (1), and one too wide for any window (2): the author error, nothing of the
// window changes, and the program ends when the close request is reached. One fresh frame per case.
class EnterStageRefusalTest : public GameFrameTest, public testing::WithParamInterface<int> {};

TEST_P(EnterStageRefusalTest, ShowsTheAuthorErrorKeepsTheWindowAndCloses)
{
    std::string text = StageFile({kOpenRoom});
    text.erase(text.size() - 3); // drop the closing "E\r\n"
    text += "E\r\n#####\r\n#P+.#\r\n#####\r\n";
    text += "E\r\n/Tester\r\nP" + std::string(1021, ' ') + "\r\nE\r\n";
    OpenFresh("refusals.dat", text);
    Tap(Qt::Key_Right);
    const QSize client = View().GetClientRect().size();
    const QString caption = frame->windowTitle();
    const QPoint corner = frame->pos();
    sounds.clear();

    View().EnterStage(GetParam());

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kAuthorError);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("morvo"));
    EXPECT_EQ(boxes[0].type, kBoxType);
    EXPECT_EQ(View().GetClientRect().size(), client);
    EXPECT_EQ(frame->windowTitle(), caption);
    EXPECT_EQ(frame->pos(), corner);
    // Keys that arrive before the close is reached do nothing.
    Tap(Qt::Key_Left);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(ClosesWhenLoopRuns());
}

INSTANTIATE_TEST_SUITE_P(Stages, EnterStageRefusalTest, testing::Values(1, 2));

} // namespace
