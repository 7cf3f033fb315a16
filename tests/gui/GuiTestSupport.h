// Shared helpers of the GUI tests: service recorders, a recording view and frame, event pumping.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QTest>

#include "FrameWnd.h"
#include "Services.h"
#include "WinApp.h"
#include "Wnd.h"

namespace guitest {

struct MessageBoxCall {
    QString caption;
    QString text;
    unsigned type;
};

class RecordingMessageBox : public platform::IMessageBox {
public:
    explicit RecordingMessageBox(std::vector<MessageBoxCall>& calls) : m_calls(calls) {}
    int Show(QWidget*, const QString& caption, const QString& text, unsigned type) override
    {
        m_calls.push_back({caption, text, type});
        return platform::kIdOk;
    }

private:
    std::vector<MessageBoxCall>& m_calls;
};

class ScriptedOpenFileDialog : public platform::IOpenFileDialog {
public:
    ScriptedOpenFileDialog(std::vector<QString>& filters, std::string answer)
        : m_filters(filters), m_answer(std::move(answer)) {}
    bool GetOpenFileName(QWidget*, const QString& filter, std::string& path) override
    {
        m_filters.push_back(filter);
        if (m_answer.empty())
            return false;
        path = m_answer;
        return true;
    }

private:
    std::vector<QString>& m_filters;
    std::string m_answer;
};

class RecordingSoundPlayer : public platform::ISoundPlayer {
public:
    explicit RecordingSoundPlayer(std::vector<unsigned>& plays) : m_plays(plays) {}
    void Play(unsigned resourceId) override { m_plays.push_back(resourceId); }

private:
    std::vector<unsigned>& m_plays;
};

// Processes events until pred holds or the time is up; answers pred.
inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return pred();
}

// Sends one key event with an explicit timestamp, as the windowing system delivers it.
inline void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint64 timestamp,
                    bool autoRepeat = false)
{
    QKeyEvent event(type, key, mods, QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

// A view that records the key messages and commands that reach its handlers.
class RecordingView : public platform::CWnd {
public:
    struct KeyCall {
        bool down;
        unsigned nChar;
        unsigned nFlags;
    };

    bool OnMessage(platform::Message& msg) override
    {
        switch (msg.kind) {
        case platform::MsgKind::KeyDown:
        case platform::MsgKind::KeyUp:
            keys.push_back({msg.kind == platform::MsgKind::KeyDown, msg.nChar, msg.nFlags});
            return true;
        case platform::MsgKind::Paint:
            ++paints;
            {
                platform::CClientDC dc(this);
                dc.fillRect(GetClientRect(), Qt::black);
            }
            return true;
        case platform::MsgKind::Command:
            if (handledCommands.count(msg.nID)) {
                commands.push_back(msg.nID);
                return true;
            }
            return false;
        case platform::MsgKind::QueryCommand:
            return handledCommands.count(msg.nID) != 0;
        case platform::MsgKind::UpdateCommandUI:
            if (enableAnswers.count(msg.nID)) {
                msg.pCmdUI->Enable(enableAnswers[msg.nID]);
                return true;
            }
            return false;
        default:
            return platform::CWnd::OnMessage(msg);
        }
    }

    std::vector<KeyCall> keys;
    std::vector<unsigned> commands;
    std::map<unsigned, bool> handledCommands;
    std::map<unsigned, bool> enableAnswers;
    int paints = 0;
};

// A frame loaded from the game's resources whose one view is a RecordingView.
class RecordingFrame : public platform::CFrameWnd {
public:
    bool OnCmdMsg(unsigned nID, platform::MsgKind kind, platform::CCmdUI* pCmdUI = nullptr) override
    {
        if (view.OnCmdMsg(nID, kind, pCmdUI))
            return true;
        return platform::CFrameWnd::OnCmdMsg(nID, kind, pCmdUI);
    }
    bool OnMessage(platform::Message& msg) override
    {
        if (msg.kind == platform::MsgKind::Create) {
            view.Create(0x50800000u, QRect(), this, 0xE900);
            SetClientView(&view);
            view.SetClientSize(320, 320);
            view.setFocus();
        }
        if (msg.kind == platform::MsgKind::Command && handledCommands.count(msg.nID)) {
            commands.push_back(msg.nID);
            return true;
        }
        if (msg.kind == platform::MsgKind::QueryCommand && handledCommands.count(msg.nID))
            return true;
        return platform::CFrameWnd::OnMessage(msg);
    }
    bool PreCreateWindow(platform::CreateStruct& cs) override
    {
        cs.style = 0x00CA0000u;
        return true;
    }

    RecordingView view;
    std::vector<unsigned> commands;
    std::map<unsigned, bool> handledCommands;
};

// An application object that records the commands it handles.
class RecordingApp : public platform::CWinApp {
public:
    bool OnMessage(platform::Message& msg) override
    {
        if (msg.kind == platform::MsgKind::Command && handledCommands.count(msg.nID)) {
            commands.push_back(msg.nID);
            return true;
        }
        if (msg.kind == platform::MsgKind::QueryCommand && handledCommands.count(msg.nID))
            return true;
        return platform::CWinApp::OnMessage(msg);
    }

    std::vector<unsigned> commands;
    std::map<unsigned, bool> handledCommands;
};

} // namespace guitest
