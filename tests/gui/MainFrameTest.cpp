// The real main frame: caption, fixed 320 x 320 client area, window flags, menu tree and states, view style.
#include <memory>
#include <string>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/MorvoApp.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace {

// Fixture built on GameFrameTest, which supplies the real frame, Session() and ClosesWhenLoopRuns.
// Clearing m_bActivate leaves the frame inactive when each test starts.
class MainFrameTest : public guitest::GameFrameTest {
protected:
    // The focus tests activate the frame themselves.
    MainFrameTest() { m_bActivate = false; }

    // Returns the popup menu of the index-th menu-bar entry, where the menu test shows 0 is File,
    // 1 is Game and 2 is Help. The index is not checked, so it must be below the bar's three
    // entries.
    QMenu* TopMenu(int index) const { return frame->menuBar()->actions().at(index)->menu(); }
};

TEST_F(MainFrameTest, StartsWithTheTitleCaptionAndA320By320ClientArea)
{
    // The resource test expects the same caption string under IDR_MAINFRAME in the string table.
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("モルヴォのお仕事"));
    EXPECT_EQ(frame->m_wndView.GetClientRect().size(), QSize(320, 320));
    // Both client measures give 320 x 320 while the view widget itself is 324 x 324. The 2-pixel
    // client edge on each side makes up the difference.
    EXPECT_EQ(frame->m_wndView.contentsRect().size(), QSize(320, 320));
    EXPECT_EQ(frame->centralWidget(), &frame->m_wndView);
    // The view carries the first-pane control ID, the ID that CChildView::Create otherwise takes
    // from its caller.
    EXPECT_EQ(frame->m_wndView.GetDlgCtrlID(), static_cast<unsigned>(AFX_IDW_PANE_FIRST));
}

TEST_F(MainFrameTest, FrameCannotBeResizedOrMaximisedButCanBeMinimised)
{
    // Equal minimum and maximum sizes are what lock the frame, and its actual size must equal
    // them.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_EQ(frame->size(), frame->minimumSize());
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

    // A user resize request is refused: the size stays what the view needs.
    const QSize before = frame->size();
    // A bigger size is requested and events are processed. The locked size wins, so both the frame
    // size and the client area stay the same.
    frame->resize(before + QSize(50, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->size(), before);
    EXPECT_EQ(frame->m_wndView.GetClientRect().size(), QSize(320, 320));
}

TEST_F(MainFrameTest, ViewHasASunkenTwoPixelClientEdgeNoBorderAndTheArrowCursor)
{
    const CChildView& view = frame->m_wndView;
    EXPECT_EQ(view.frameWidth(), 2);
    EXPECT_EQ(view.frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(view.GetExStyle() & res::style::WS_EX_CLIENTEDGE);
    EXPECT_FALSE(view.GetStyle() & res::style::WS_BORDER);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // 320 + 2 + 2 = 324 in each direction, one edge width on each side of the client area.
    EXPECT_EQ(view.size(), QSize(324, 324));
}

// Focus must reach the view twice: once when the window is activated, and again after focus is
// handed to the frame itself.
TEST_F(MainFrameTest, FocusAlwaysGoesToTheView)
{
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.data()));
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->m_wndView.hasFocus(); }));
    // Focus given to the frame itself ends on the view.
    frame->setFocus();
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->m_wndView.hasFocus(); }));
    EXPECT_EQ(QApplication::focusWidget(), &frame->m_wndView);
}

// Row of the menu-tree check. position counts separators as well.
struct MenuItemCase {
    int menu;
    int position;
    const char* text;
    unsigned id; // 0: separator
};

TEST_F(MainFrameTest, MenuTreeHasTheExactTextsIdsAndSeparators)
{
    const QList<QAction*> tops = frame->menuBar()->actions();
    ASSERT_EQ(tops.size(), 3);
    EXPECT_EQ(tops[0]->text(), QString::fromUtf8("ファイル(&F)"));
    EXPECT_EQ(tops[1]->text(), QString::fromUtf8("ゲーム(&G)"));
    EXPECT_EQ(tops[2]->text(), QString::fromUtf8("ヘルプ(&H)"));

    const MenuItemCase cases[] = {
        {0, 0, "開く(&O)", ID_FILE_OPEN},
        {0, 1, "", 0},
        {0, 2, "アプリケーションの終了(&X)", ID_APP_EXIT},
        {1, 0, "同じステージをプレイ(&R)\tEsc", ID_PLAY_SAME_STAGE},
        {1, 1, "", 0},
        {1, 2, "次のステージをプレイ(&N)\tEnter", ID_PLAY_NEXT_STAGE},
        {1, 3, "", 0},
        {1, 4, "ステージの選択(&S)", ID_SELECT_STAGE},
        {2, 0, "バージョン情報 morvo(&A)...", ID_APP_ABOUT},
    };
    // The counts include separators. File has 3 (Open, separator, Exit), Game has 5 (three items,
    // two separators) and Help has 1.
    const int sizes[] = {3, 5, 1};
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(TopMenu(m)->actions().size(), sizes[m]) << "menu " << m;
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(c.text);
        QAction* action = TopMenu(c.menu)->actions().at(c.position);
        // An id of 0 marks a row that must be a separator, and its text is not checked.
        if (c.id == 0) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        EXPECT_EQ(action->text(), QString::fromUtf8(c.text));
        // The command ID travels in the action's data, and command routing reads it from there.
        EXPECT_EQ(action->data().toUInt(), c.id);
        // The text after the tab labels a key the view handles; it is no shortcut.
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

TEST_F(MainFrameTest, GameItemsAreGreyedAtStartWhileExitAndAboutAreEnabled)
{
    struct StateCase {
        int menu;
        int position;
        bool enabled;
    };
    // The rows cover Exit, the three game items and About. File's Open has its own test.
    const StateCase cases[] = {
        {0, 2, true}, {1, 0, false}, {1, 2, false}, {1, 4, false}, {2, 0, true},
    };
    // Emitting aboutToShow runs the same update queries as opening the menu, so items get their
    // enabled state without any popup being shown.
    for (int m = 0; m < 3; ++m)
        emit TopMenu(m)->aboutToShow();
    for (const StateCase& c : cases) {
        QAction* action = TopMenu(c.menu)->actions().at(c.position);
        EXPECT_EQ(action->isEnabled(), c.enabled) << action->text().toStdString();
    }
}

TEST_F(MainFrameTest, OpenIsEnabledAtStart)
{
    QMenu* file = TopMenu(0);
    // Open is disabled by hand first. If it is enabled afterwards, the update query turned it back
    // on, rather than the item simply never having been disabled.
    file->actions().at(0)->setEnabled(false);
    emit file->aboutToShow();
    EXPECT_TRUE(file->actions().at(0)->isEnabled());
}

TEST_F(MainFrameTest, OpeningTheMenuForRealRunsTheUpdateQueries)
{
    QMenu* game = TopMenu(1);
    // Every game item is forced on first, so the greyed items afterwards prove that a real popup
    // ran the queries.
    for (QAction* a : game->actions())
        a->setEnabled(true);
    game->popup(frame->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(guitest::WaitFor([&] { return game->isVisible(); }));
    EXPECT_FALSE(game->actions().at(0)->isEnabled());
    EXPECT_FALSE(game->actions().at(4)->isEnabled());
    // Closing the popup keeps it from staying open into later tests.
    game->close();
}

TEST_F(MainFrameTest, IconComesFromTheBuiltInPictures)
{
    EXPECT_FALSE(frame->windowIcon().isNull());
    const QList<QSize> sizes = frame->windowIcon().availableSizes();
    // The two icon sizes match the two icon paths the resource test finds for IDR_MAINFRAME.
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

TEST_F(MainFrameTest, TitleModeViewPaintsItsWholeClientArea)
{
    const QImage image = frame->m_wndView.GrabClient();
    // GrabClient captures only the client area, so the result is 320 x 320 and not the widget's
    // 324 x 324.
    ASSERT_EQ(image.size(), QSize(320, 320));
    // Corners and centre are painted by the view, not left unpainted (transparent or black).
    for (const QPoint p : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 319), QPoint(319, 319), QPoint(160, 160)})
        EXPECT_EQ(qAlpha(image.pixel(p)), 255) << p.x() << "," << p.y();
}

struct FitCase {
    int cx;
    int cy;
};

// Runs the fit check once per FitCase, and each instance gets its own frame from the MainFrameTest
// fixture.
class FitFrameTest : public MainFrameTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitFrameTest, ClientAreaBecomesExactlyTheRequestedSizeAndTheFrameKeepsItsTopLeft)
{
    const FitCase c = GetParam();
    // The frame is moved and events are processed first, so it has a known top-left corner.
    // FitFrameToClient must resize the frame around that corner without moving it.
    frame->move(40, 30);
    QCoreApplication::processEvents();
    const QPoint before = frame->pos();
    frame->FitFrameToClient(c.cx, c.cy);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_wndView.GetClientRect().size(), QSize(c.cx, c.cy));
    EXPECT_EQ(frame->pos(), before);
    EXPECT_TRUE(frame->isVisible());
    // After refitting, the size is locked again at the new size.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_EQ(frame->size(), frame->minimumSize());
    EXPECT_EQ(frame->m_wndView.GrabClient().size(), QSize(c.cx, c.cy));
}

// The cases are: no change (320x320), wider only, taller only, and larger in both directions. Test
// names come out like "704x544".
INSTANTIATE_TEST_SUITE_P(Sizes, FitFrameTest,
                         testing::Values(FitCase{320, 320}, FitCase{352, 320}, FitCase{704, 544}, FitCase{320, 640},
                                         FitCase{1024, 768}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

TEST_F(MainFrameTest, ClientAreaShrinksBackWhenRefittedSmaller)
{
    // Growing and then shrinking checks that the lock follows the size down as well as up. Without
    // that, a minimum left at 704x544 would stop the shrink.
    frame->FitFrameToClient(704, 544);
    frame->FitFrameToClient(320, 320);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_wndView.GetClientRect().size(), QSize(320, 320));
    EXPECT_EQ(frame->size(), frame->minimumSize());
}

TEST_F(MainFrameTest, PostedCloseRequestClosesOnlyWhenTheQueueReachesIt)
{
    frame->m_wndView.PostCloseRequest();
    EXPECT_TRUE(frame->isVisible()); // the caller returns first
    // ClosesWhenLoopRuns runs the event loop, and the queued request must close the frame there.
    EXPECT_TRUE(ClosesWhenLoopRuns());
}

TEST_F(MainFrameTest, ViewReachesTheFrameServicesAndTestsCanReplaceThem)
{
    std::vector<guitest::MessageBoxCall> boxes;
    std::vector<unsigned> sounds;
    std::vector<QString> filters;
    std::deque<std::optional<std::string>> answers{std::string("/tmp/a.dat")};
    // The recording doubles write into the local vectors above. answers holds one scripted path,
    // for the single open-dialog call below.
    frame->GetServices().SetMessageBox(std::make_unique<guitest::RecordingMessageBox>(boxes));
    frame->GetServices().SetSoundPlayer(std::make_unique<guitest::RecordingSoundPlayer>(sounds));
    frame->GetServices().SetOpenFileDialog(std::make_unique<guitest::ScriptedOpenDialog>(answers, filters));

    CChildView& view = frame->m_wndView;
    EXPECT_EQ(view.GetParentFrame(), frame.data());
    // The recording message box answers 1. The caption it records matches the AFX_IDS_APP_TITLE
    // string checked in the resource test.
    EXPECT_EQ(view.ShowMessageBox(QString::fromUtf8("マップデータ読込エラー\n\nプログラムを終了します。"), 0x1030), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("morvo"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("マップデータ読込エラー\n\nプログラムを終了します。"));
    // The type value passes through to the service unchanged.
    EXPECT_EQ(boxes[0].type, 0x1030u);

    view.PlaySoundResource(IDR_WAVE_STEP);
    view.PlaySoundResource(IDR_WAVE_CLEAR);
    // Sound IDs reach the player unchanged and in call order.
    EXPECT_EQ(sounds, (std::vector<unsigned>{IDR_WAVE_STEP, IDR_WAVE_CLEAR}));

    std::string path;
    // The filter goes to the dialog service in its table form, not converted to Qt's form. The
    // scripted answer comes back through the path out-parameter.
    EXPECT_TRUE(view.ShowOpenFileDialog(QStringLiteral("STAGE FILES (*.dat)|*.dat||"), path));
    EXPECT_EQ(path, "/tmp/a.dat");
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0], QStringLiteral("STAGE FILES (*.dat)|*.dat||"));
}

TEST_F(MainFrameTest, ClicksOnTheViewChangeNothing)
{
    CChildView& view = frame->m_wndView;
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A single click and a double click leave the session in Title mode and the caption unchanged.
    EXPECT_EQ(Session().GetMode(), Title);
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("モルヴォのお仕事"));
}

TEST(ChildViewTest, CreationSwapsTheBorderForAClientEdgeWhateverTheCreatorAsked)
{
    // parent is declared before view so that the view is destroyed first.
    QWidget parent;
    CChildView view;
    using namespace res::style;
    // WS_BORDER is requested on purpose. Create still replaces it with a client edge that is 2
    // pixels wide, and it keeps 7 as the control ID.
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, QRect(), &parent, 7));
    EXPECT_TRUE(view.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(view.GetStyle() & WS_BORDER);
    EXPECT_EQ(view.frameWidth(), 2);
    EXPECT_EQ(view.GetDlgCtrlID(), 7u);
}

} // namespace
