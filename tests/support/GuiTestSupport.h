// Shared helpers of the in-process GUI suites: service recorders, waiting and key sending, menus, modal windows,
// the texts the user sees, and the one fixture holding the game's real frame.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/MorvoApp.h"
#include "platform/Services.h"

class QAction;
class QMenu;
class QMenuBar;

namespace guitest {

// ---- recorders standing in for the services ----

struct MessageBoxCall {
    QString caption;
    QString text;
    unsigned type;
};

// Records every box and answers OK at once.
class RecordingMessageBox : public platform::IMessageBox {
public:
    explicit RecordingMessageBox(std::vector<MessageBoxCall>& calls) : m_calls(calls) {}
    int Show(QWidget*, const QString& caption, const QString& text, unsigned type) override;

private:
    std::vector<MessageBoxCall>& m_calls;
};

// Records each filter and answers with the next scripted path; nothing (cancel) for an empty entry or when the
// script is used up.
class ScriptedOpenDialog : public platform::IOpenFileDialog {
public:
    ScriptedOpenDialog(std::deque<std::optional<std::string>>& answers, std::vector<QString>& filters)
        : m_answers(answers), m_filters(filters) {}
    bool GetOpenFileName(QWidget*, const QString& filter, std::string& path) override;

private:
    std::deque<std::optional<std::string>>& m_answers;
    std::vector<QString>& m_filters;
};

// Records the sounds asked for instead of playing them.
class RecordingSoundPlayer : public platform::ISoundPlayer {
public:
    explicit RecordingSoundPlayer(std::vector<unsigned>& plays) : m_plays(plays) {}
    void Play(unsigned resourceId) override { m_plays.push_back(resourceId); }

private:
    std::vector<unsigned>& m_plays;
};

// Counts the paints a widget receives, as an event filter on it.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// ---- driving the event loop ----

// Processes events until pred holds or the time is up; answers pred.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 2000);

// Sends one key event with an explicit timestamp, as the windowing system delivers it.
void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint64 timestamp,
             bool autoRepeat = false);

// The menu bar's item for a command, from any of its drop-down menus, and the menu holding it; null when none.
QAction* FindMenuItem(QMenuBar* bar, unsigned nID, QMenu** ppMenu = nullptr);

// The caption while stage nStage (from 0) is played.
QString CaptionFor(int nStage);

// Runs action on the first visible modal window that is a Dialog, from a timer while the caller sits in the
// modal loop, so the test finds it the way a user sees it; seen is that window once it came up.
template <class Dialog = QWidget>
class WhenModal {
public:
    explicit WhenModal(std::function<void(Dialog&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_timer.stop();
            seen = dialog;
            m_action(*dialog);
        });
        m_timer.start();
    }
    Dialog* seen = nullptr;

private:
    std::function<void(Dialog&)> m_action;
    QTimer m_timer;
};

// ---- texts as the user sees them ----

inline const QString kAuthorError = QString::fromUtf8("マップデータ作者名エラー\n\nプログラムを終了します。");
inline const QString kLoadError = QString::fromUtf8("マップデータ読込エラー\n\nプログラムを終了します。");
inline const QString kNoRecord = QString::fromUtf8("クリア記録(ステージデータ) がありません。\n\n初期化します。");
inline const QString kCountError = QString::fromUtf8("ステージ数範囲エラー\n\nプログラムを終了します。");
inline const QString kSaveError = QString::fromUtf8("クリア記録(ステージデータ)保存エラー\n\nプログラムを終了します。");
inline const QString kTitleCaption = QString::fromUtf8("モルヴォのお仕事");
// Exclamation icon, system-modal, OK button.
constexpr unsigned kBoxType = 0x1030;

// ---- the real frame ----

// The game's frame and view loaded from its resources, with recorders in place of the message box, the Open
// dialog and the sound player, shown at (40, 30), and a private folder for stage files. The frame deletes itself
// when it closes, as in the game; the fixture deletes whatever is left.
class GameFrameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CChildView& View() { return frame->m_wndView; }
    const PlaySession& Session() { return View().GetSession(); }
    const CMapData& Map() { return View().GetMapData(); }

    // A name in the test's folder; a stage file written there.
    std::string Path(const std::string& name) const;
    std::string MakeFile(const std::string& name, const std::string& bytes);

    // The menu item of a command, triggered as a click on it would.
    void TriggerCommand(unsigned nID);
    // File > Open, answered with path.
    void Open(const std::string& path);
    // Opens a file with no record beside it and forgets the notice that says so.
    void OpenFresh(const std::string& name, const std::string& bytes);

    // Opens the item's drop-down menu the way a click does (its update queries run); answers whether it is enabled.
    bool IsEnabled(unsigned nID);
    // Chooses the item as a user would: only when the open menu shows it enabled. False when greyed.
    bool Choose(unsigned nID);

    // Keys as the windowing system delivers them to the view, each with its own timestamp.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // A release, delivered at once (the layer otherwise holds it back to spot auto-repeat).
    void Release(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Tap(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // One auto-repeat of a held key as X11 sends it: a release and a press with one timestamp, flagged or not.
    void Repeat(int key, bool flagged);

    // Paints the view received since the last call, after the pending ones ran.
    int TakePaints();
    // Runs the event loop until the frame is gone; true when it closed.
    bool ClosesWhenLoopRuns();

    CmorvoApp app;
    QPointer<CMainFrame> frame;
    std::vector<MessageBoxCall> boxes;
    std::deque<std::optional<std::string>> answers;
    std::vector<QString> filters;
    std::vector<unsigned> sounds;
    PaintCounter paints;
    // Set by a derived fixture's constructor: keep Qt's own Open dialog; leave activating the frame to the test.
    bool m_bRealOpenDialog = false;
    bool m_bActivate = true;

private:
    QTemporaryDir m_dir;
    quint64 m_t = 1000;
};

} // namespace guitest
