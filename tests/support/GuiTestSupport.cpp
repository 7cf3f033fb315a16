// Shared helpers of the in-process GUI suites: the recorders, event-loop helpers and the frame fixture.
#include "tests/support/GuiTestSupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "res/ResourceIds.h"
#include "tests/support/TempFiles.h"

namespace guitest {

// Answering IDOK lets code that waits on a box go on as if the user pressed OK.
int RecordingMessageBox::Show(QWidget*, const QString& caption, const QString& text, unsigned type)
{
    m_calls.push_back({caption, text, type});
    return IDOK;
}

// The filter is recorded even when the script has run out. An empty answer or an empty script is a
// cancel, and path is left untouched.
bool ScriptedOpenDialog::GetOpenFileName(QWidget*, const QString& filter, std::string& path)
{
    m_filters.push_back(filter);
    if (m_answers.empty())
        return false;
    const std::optional<std::string> answer = m_answers.front();
    m_answers.pop_front();
    if (!answer)
        return false;
    path = *answer;
    return true;
}

// qWait processes events between the 5 ms polls. pred is asked once more after the loop, so a
// condition met during the last wait still counts.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return pred();
}

void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint64 timestamp,
             bool autoRepeat)
{
    // sendEvent delivers the event at once, bypassing the event queue; the key event carries no
    // text.
    QKeyEvent event(type, key, mods, QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

// Only the items directly inside each top-level menu are searched, matched by the command id held
// in their data, and the first match wins.
QAction* FindMenuItem(QMenuBar* bar, unsigned nID, QMenu** ppMenu)
{
    for (QAction* top : bar->actions()) {
        if (!top->menu())
            continue;
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator() && item->data().toUInt() == nID) {
                if (ppMenu)
                    *ppMenu = top->menu();
                return item;
            }
        }
    }
    return nullptr;
}

// nStage counts from 0, but the caption counts from 1: CaptionFor(0) ends in "STAGE : 1".
QString CaptionFor(int nStage) { return QString::fromUtf8("モルヴォのお仕事 - STAGE : %1").arg(nStage + 1); }

void GameFrameTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The frame deletes itself on close, and the QPointer then becomes null, which
    // ClosesWhenLoopRuns watches for.
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, &app));
    frame->setAttribute(Qt::WA_DeleteOnClose);
    app.m_pMainWnd = frame.data();
    platform::Services& services = frame->GetServices();
    // The recorders replace the real services before the frame is shown.
    services.SetMessageBox(std::make_unique<RecordingMessageBox>(boxes));
    if (!m_bRealOpenDialog)
        services.SetOpenFileDialog(std::make_unique<ScriptedOpenDialog>(answers, filters));
    services.SetSoundPlayer(std::make_unique<RecordingSoundPlayer>(sounds));
    frame->move(40, 30);
    frame->show();
    // Waiting for exposure makes later key events and paints reach a mapped window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.data()));
    if (m_bActivate)
        frame->activateWindow();
    // The paint counter is installed only after exposure, so it counts paints from here on.
    View().installEventFilter(&paints);
}

// If the frame already closed itself, data() is null and deleting it does nothing.
void GameFrameTest::TearDown() { delete frame.data(); }

std::string GameFrameTest::Path(const std::string& name) const
{
    return (m_dir.path() + QLatin1Char('/')).toStdString() + name;
}

std::string GameFrameTest::MakeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = Path(name);
    // A failed write fails the test but does not stop it; the path is returned anyway.
    EXPECT_TRUE(testfiles::WriteBytes(path, bytes)) << path;
    return path;
}

void GameFrameTest::TriggerCommand(unsigned nID)
{
    QAction* item = FindMenuItem(frame->menuBar(), nID);
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(item, nullptr) << "no menu item for command " << nID;
    item->trigger();
}

void GameFrameTest::Open(const std::string& path)
{
    // The answer must be queued before the trigger, because the scripted dialog takes it from the
    // front of the queue.
    answers.push_back(path);
    TriggerCommand(ID_FILE_OPEN);
}

void GameFrameTest::OpenFresh(const std::string& name, const std::string& bytes)
{
    Open(MakeFile(name, bytes));
    // The recorded boxes are cleared so that later checks see only the boxes the test itself
    // causes.
    ASSERT_EQ(Session().GetMode(), Playing);
    boxes.clear();
}

bool GameFrameTest::IsEnabled(unsigned nID)
{
    QMenu* menu = nullptr;
    QAction* item = FindMenuItem(frame->menuBar(), nID, &menu);
    if (!item)
        return false;
    // Emitting aboutToShow runs the menu's update handlers, which set the item's enabled state.
    emit menu->aboutToShow();
    return item->isEnabled();
}

bool GameFrameTest::Choose(unsigned nID)
{
    if (!IsEnabled(nID))
        return false;
    FindMenuItem(frame->menuBar(), nID)->trigger();
    return true;
}

// Each press or release moves the clock 50 ms past the last one, starting from 1000, so timestamps
// always increase.
void GameFrameTest::Press(int key, Qt::KeyboardModifiers mods) { SendKey(&View(), QEvent::KeyPress, key, mods, m_t += 50); }

void GameFrameTest::Release(int key, Qt::KeyboardModifiers mods)
{
    SendKey(&View(), QEvent::KeyRelease, key, mods, m_t += 50);
    // The view holds a release back to spot auto-repeat; flushing delivers it now.
    View().FlushHeldKeyRelease();
}

void GameFrameTest::Tap(int key, Qt::KeyboardModifiers mods)
{
    Press(key, mods);
    Release(key, mods);
}

void GameFrameTest::Repeat(int key, bool flagged)
{
    // The release and press share one timestamp, which is what marks them as an auto-repeat pair.
    m_t += 40;
    SendKey(&View(), QEvent::KeyRelease, key, Qt::NoModifier, m_t, flagged);
    SendKey(&View(), QEvent::KeyPress, key, Qt::NoModifier, m_t, flagged);
}

int GameFrameTest::TakePaints()
{
    // The 20 ms wait lets pending paints run before the count is read and reset.
    QTest::qWait(20);
    const int n = paints.count;
    paints.count = 0;
    return n;
}

bool GameFrameTest::ClosesWhenLoopRuns()
{
    // The 3000 ms timeout is longer than WaitFor's default of 2000 ms.
    return WaitFor([this] { return frame.isNull(); }, 3000);
}

} // namespace guitest
