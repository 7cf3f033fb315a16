// Command dispatch through the static message tables.
#include "CmdTarget.h"

namespace platform {

bool CCmdTarget::OnCmdMsg(unsigned nID, MsgKind kind, CCmdUI* pCmdUI)
{
    Message msg;
    msg.kind = kind;
    msg.nID = nID;
    msg.pCmdUI = pCmdUI;
    return OnMessage(msg);
}

bool CCmdTarget::OnMessage(Message&) { return false; }

bool CCmdTarget::PreTranslateKeyDown(unsigned, unsigned) { return false; }

} // namespace platform
