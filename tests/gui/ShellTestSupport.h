// Helpers of the shell tests: a recording view and frame, and an application object that records commands.
#pragma once

#include <map>
#include <vector>

#include "FrameWnd.h"
#include "GuiTestSupport.h"
#include "WinApp.h"
#include "Wnd.h"

namespace guitest {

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
