// Message tables and command routing: view first, then frame, then application; update queries the same way.
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "tests/gui/ShellTestSupport.h"
#include "app/MainFrame.h"
#include "platform/Message.h"
#include "app/MorvoApp.h"
#include "res/ResourceIds.h"

namespace {

// A target with a real static table, to check the table itself.
class TableTarget : public platform::CCmdTarget {
public:
    // The static table is tried first. Only when no entry matches does the message fall back to
    // the base class.
    bool OnMessage(platform::Message& msg) override
    {
        return messageMap.Dispatch(*this, msg) || platform::CCmdTarget::OnMessage(msg);
    }

    std::vector<std::string> calls;

private:
    void OnFirst() { calls.push_back("first"); }
    void OnSecond() { calls.push_back("second"); }
    void OnUpdateFirst(platform::CCmdUI* pCmdUI) { pCmdUI->Enable(false); calls.push_back("update"); }
    void OnKey(unsigned nChar, unsigned nRepCnt, unsigned) { calls.push_back("key " + std::to_string(nChar) + "x" + std::to_string(nRepCnt)); }

    // One table shared by every TableTarget. Entries bind member pointers, and Dispatch calls them
    // on the object it is given.
    static const platform::MessageMap<TableTarget> messageMap;
};

// Entries are searched in order, and kind and ID must both match. ID 100 has separate command and
// update entries, and only the first command entry for 200 is ever reached.
const platform::MessageMap<TableTarget> TableTarget::messageMap{
    platform::OnCommandEntry(100, &TableTarget::OnFirst),
    platform::OnUpdateCommandUIEntry(100, &TableTarget::OnUpdateFirst),
    platform::OnCommandEntry(200, &TableTarget::OnSecond),
    platform::OnCommandEntry(200, &TableTarget::OnFirst), // shadowed: the first entry in table order wins
    platform::OnKeyDownEntry(&TableTarget::OnKey),
};

TEST(MessageMapTest, DispatchesByKindAndIdInTableOrder)
{
    TableTarget t;
    EXPECT_TRUE(t.OnCmdMsg(100, platform::MsgKind::Command));
    EXPECT_TRUE(t.OnCmdMsg(200, platform::MsgKind::Command));
    // ID 300 matches no entry, so OnCmdMsg reports false.
    EXPECT_FALSE(t.OnCmdMsg(300, platform::MsgKind::Command));
    platform::CCmdUI ui(100);
    EXPECT_TRUE(t.OnCmdMsg(100, platform::MsgKind::UpdateCommandUI, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    // m_bEnableChanged records that a handler set the state, separately from the value that was
    // set.
    EXPECT_TRUE(ui.m_bEnableChanged);
    platform::CCmdUI ui2(200);
    // ID 200 has no update entry, so the update query is not handled.
    EXPECT_FALSE(t.OnCmdMsg(200, platform::MsgKind::UpdateCommandUI, &ui2));

    platform::Message key;
    key.kind = platform::MsgKind::KeyDown;
    // nChar 0x25 is logged as "37" because std::to_string prints it in decimal.
    key.nChar = 0x25;
    key.nRepCnt = 1;
    EXPECT_TRUE(t.OnMessage(key));
    // ID 200 logs "second" and not "first", which shows the shadowing entry was never reached.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"first", "second", "update", "key 37x1"}));
}

TEST(MessageMapTest, HandlerQueryCallsNothing)
{
    TableTarget t;
    // QueryCommand only reports whether a command handler exists. calls stays empty because no
    // handler runs.
    EXPECT_TRUE(t.OnCmdMsg(100, platform::MsgKind::QueryCommand));
    EXPECT_FALSE(t.OnCmdMsg(101, platform::MsgKind::QueryCommand));
    EXPECT_TRUE(t.calls.empty());
}

// A command ID used only by the routing cases below.
constexpr unsigned kTestCommand = 40001;

struct RouteCase {
    const char* name;
    bool view, frame, app;
    // Only the first target on the route that claims the command should record it.
    const char* expectedHandler; // "view", "frame", "app" or "" for nobody
};

class RoutingTest : public testing::TestWithParam<RouteCase> {};

TEST_P(RoutingTest, CommandStopsAtTheFirstTargetThatHandlesIt)
{
    const RouteCase c = GetParam();
    guitest::RecordingApp app;
    guitest::RecordingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, &app));
    if (c.view)
        frame.view.handledCommands[kTestCommand] = true;
    if (c.frame)
        frame.handledCommands[kTestCommand] = true;
    if (c.app)
        app.handledCommands[kTestCommand] = true;

    // Routing starts at the frame, which asks the view first, then itself, then the application.
    const bool handled = frame.OnCmdMsg(kTestCommand, platform::MsgKind::Command);
    const std::string who = c.expectedHandler;
    // handled is true exactly when some target claimed the command, and exactly one recorder holds
    // it.
    EXPECT_EQ(handled, !who.empty());
    EXPECT_EQ(frame.view.commands.size(), who == "view" ? 1u : 0u);
    EXPECT_EQ(frame.commands.size(), who == "frame" ? 1u : 0u);
    EXPECT_EQ(app.commands.size(), who == "app" ? 1u : 0u);
}

// The cases cover every target claiming the command, each possible stopping point, and no handler
// at all.
INSTANTIATE_TEST_SUITE_P(Roads, RoutingTest,
                         testing::Values(RouteCase{"all", true, true, true, "view"},
                                         RouteCase{"viewOnly", true, false, false, "view"},
                                         RouteCase{"frameAndApp", false, true, true, "frame"},
                                         RouteCase{"appOnly", false, false, true, "app"},
                                         RouteCase{"nobody", false, false, false, ""}),
                         [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(MenuRoutingTest, TriggeredMenuItemTakesTheSameRoad)
{
    guitest::RecordingApp app;
    guitest::RecordingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, &app));
    frame.view.handledCommands[ID_PLAY_SAME_STAGE] = true;
    app.handledCommands[ID_PLAY_SAME_STAGE] = true;
    app.handledCommands[ID_SELECT_STAGE] = true;

    QMenu* game = frame.menuBar()->actions().at(1)->menu();
    // Item 0 is claimed by both the view and the app, so only the view records it. Item 4 is
    // claimed only by the app.
    game->actions().at(0)->trigger();
    game->actions().at(4)->trigger();
    EXPECT_EQ(frame.view.commands, std::vector<unsigned>{ID_PLAY_SAME_STAGE});
    EXPECT_EQ(app.commands, std::vector<unsigned>{ID_SELECT_STAGE});
}

TEST(MenuRoutingTest, UpdateQueriesAskTheViewFirstAndGreyUnhandledItems)
{
    guitest::RecordingApp app;
    guitest::RecordingFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, &app));
    QMenu* game = frame.menuBar()->actions().at(1)->menu();

    // Update handler answers win; a handled command without an update handler is enabled; the rest grey.
    frame.view.enableAnswers[ID_PLAY_SAME_STAGE] = true;
    // An update answer wins over a command handler: next-stage is handled by the view but still
    // greyed.
    frame.view.enableAnswers[ID_PLAY_NEXT_STAGE] = false;
    frame.view.handledCommands[ID_PLAY_NEXT_STAGE] = true;
    emit game->aboutToShow();
    EXPECT_TRUE(game->actions().at(0)->isEnabled());
    EXPECT_FALSE(game->actions().at(2)->isEnabled());
    // No target handles select-stage yet, so it is greyed.
    EXPECT_FALSE(game->actions().at(4)->isEnabled());

    // With no update answers left: same-stage has no handler in this test and goes grey, while
    // next-stage (view) and select-stage (app) are handled and become enabled.
    frame.view.enableAnswers.clear();
    app.handledCommands[ID_SELECT_STAGE] = true;
    emit game->aboutToShow();
    EXPECT_FALSE(game->actions().at(0)->isEnabled());
    EXPECT_TRUE(game->actions().at(2)->isEnabled());
    EXPECT_TRUE(game->actions().at(4)->isEnabled());
}

TEST(MainFrameRoutingTest, AboutAndExitReachTheApplicationThroughTheRealFrame)
{
    CmorvoApp app;
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, &app));
    // QueryCommand shows that About and Exit each have a handler somewhere on the route of the
    // real frame and application.
    EXPECT_TRUE(frame.OnCmdMsg(ID_APP_ABOUT, platform::MsgKind::QueryCommand));
    EXPECT_TRUE(frame.OnCmdMsg(ID_APP_EXIT, platform::MsgKind::QueryCommand));
    // None of the six accelerator commands has a handler anywhere on the road.
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_NEXT_PANE, ID_PREV_PANE})
        EXPECT_FALSE(frame.OnCmdMsg(id, platform::MsgKind::Command)) << id;
}

} // namespace
