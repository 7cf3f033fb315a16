// Helpers of the shell tests: a recording view and frame, and an application object that records commands.
#pragma once

#include <map>
#include <vector>

#include "platform/FrameWnd.h"
#include "tests/support/GuiTestSupport.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace guitest {

// The commands an object is set to handle, and those that reached it.
struct CommandRecord {
    // Records a handled command and answers a query for one; false for anything else.
    bool TakeCommand(const platform::Message& msg)
    {
        if (!handledCommands.count(msg.nID))
            return false;
        if (msg.kind == platform::MsgKind::Command) {
            commands.push_back(msg.nID);
            return true;
        }
        return msg.kind == platform::MsgKind::QueryCommand;
    }

    std::vector<unsigned> commands;
    std::map<unsigned, bool> handledCommands;
};

// A view that records the key messages and commands that reach its handlers.
class RecordingView : public platform::CWnd, public CommandRecord {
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
        case platform::MsgKind::QueryCommand:
            return TakeCommand(msg);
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
    std::map<unsigned, bool> enableAnswers;
    int paints = 0;
};

// A frame loaded from the game's resources whose one view is a RecordingView.
class RecordingFrame : public platform::CFrameWnd, public CommandRecord {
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
            using namespace res::style;
            view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, QRect(), this, AFX_IDW_PANE_FIRST);
            SetClientView(&view);
            view.SetClientSize(320, 320);
            view.setFocus();
        }
        return TakeCommand(msg) || platform::CFrameWnd::OnMessage(msg);
    }
    bool PreCreateWindow(platform::CreateStruct& cs) override
    {
        using namespace res::style;
        cs.style = WS_CAPTION | WS_SYSMENU;
        return true;
    }

    RecordingView view;
};

// An application object that records the commands it handles.
class RecordingApp : public platform::CWinApp, public CommandRecord {
public:
    bool OnMessage(platform::Message& msg) override
    {
        return TakeCommand(msg) || platform::CWinApp::OnMessage(msg);
    }
};

} // namespace guitest
