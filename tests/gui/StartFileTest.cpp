// Start-up with a stage file from the command line: opened once the frame shows, as File > Open opens it, with the
// real message box and every refusal of the menu's path.
#include <functional>
#include <string>

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/MorvoApp.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/StageFile.h"
#include "tests/support/TempFiles.h"

namespace {

using namespace guitest;
using testfiles::kOpenRoom;
using testfiles::kPushRight;
using testfiles::StageFile;

struct StartFileCase {
    const char* name;
    // Lays out the test folder; answers the path to hand over.
    std::function<std::string(const testfiles::TempDir&)> lay;
    QString box;     // the one box expected, empty for none
    ViewMode mode;   // right after start-up
    bool closes;     // a refusal: the program ends once the event loop runs
};

std::ostream& operator<<(std::ostream& os, const StartFileCase& c) { return os << c.name; }

class StartFileTest : public testing::TestWithParam<StartFileCase> {};

TEST_P(StartFileTest, OpensAsTheMenuDoesOnceTheFrameShows)
{
    const StartFileCase& c = GetParam();
    testfiles::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = c.lay(dir);

    CmorvoApp app;
    app.SetStartFile(path);
    QString boxText;
    bool frameShownUnderBox = false;
    WhenModal<QMessageBox> closer([&](QMessageBox& box) {
        boxText = box.text();
        frameShownUnderBox = app.m_pMainWnd && app.m_pMainWnd->isVisible();
        box.accept();
    });
    ASSERT_TRUE(app.InitInstance());
    QPointer<platform::CFrameWnd> frame = app.m_pMainWnd;
    ASSERT_FALSE(frame.isNull());
    const CChildView& view = static_cast<CMainFrame*>(frame.data())->m_wndView;

    EXPECT_EQ(boxText, c.box);
    if (!c.box.isEmpty()) {
        EXPECT_TRUE(frameShownUnderBox);
    }
    EXPECT_EQ(view.GetSession().GetMode(), c.mode);
    if (c.mode == Playing) {
        EXPECT_EQ(view.GetSession().GetStage(), 0);
        EXPECT_EQ(view.GetSession().GetStgPath(), dir.Path("stages.stg"));
        EXPECT_EQ(frame->windowTitle(), CaptionFor(0));
    }
    EXPECT_EQ(view.GetSession().IsClosing(), c.closes);
    if (c.closes) {
        EXPECT_TRUE(WaitFor([&] { return frame.isNull(); }, 3000));
    } else {
        delete frame.data();
    }
}

std::string Fresh(const testfiles::TempDir& dir)
{
    testfiles::WriteBytes(dir.Path("stages.dat"), StageFile({kPushRight, kOpenRoom}));
    return dir.Path("stages.dat");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFileTest,
    testing::Values(
        StartFileCase{"without_record_says_so_and_plays_stage_one", Fresh, kNoRecord, Playing, false},
        StartFileCase{"with_record_plays_stage_one_silently",
                      [](const testfiles::TempDir& dir) {
                          testfiles::WriteBytes(dir.Path("stages.stg"), std::string(500, '\1'));
                          return Fresh(dir);
                      },
                      QString(), Playing, false},
        StartFileCase{"missing_file_is_refused", [](const testfiles::TempDir& dir) { return dir.Path("none.dat"); },
                      kLoadError, Title, true},
        StartFileCase{"folder_is_refused", [](const testfiles::TempDir& dir) { return dir.Path(""); }, kLoadError,
                      Title, true},
        StartFileCase{"too_many_stages_are_refused",
                      [](const testfiles::TempDir& dir) {
                          testfiles::WriteBytes(dir.Path("many.dat"), testfiles::ManyStages(500));
                          testfiles::WriteBytes(dir.Path("many.stg"), std::string(500, '\0'));
                          return dir.Path("many.dat");
                      },
                      kCountError, Title, true}),
    [](const testing::TestParamInfo<StartFileCase>& info) { return std::string(info.param.name); });

TEST(StartWithoutFileTest, StartsOnTheTitleScreen)
{
    CmorvoApp app;
    ASSERT_TRUE(app.InitInstance());
    QPointer<platform::CFrameWnd> frame = app.m_pMainWnd;
    ASSERT_FALSE(frame.isNull());
    const CChildView& view = static_cast<CMainFrame*>(frame.data())->m_wndView;
    EXPECT_EQ(view.GetSession().GetMode(), Title);
    EXPECT_EQ(frame->windowTitle(), kTitleCaption);
    delete frame.data();
}

} // namespace
