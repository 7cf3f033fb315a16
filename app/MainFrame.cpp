// CMainFrame: frame style and size, icon, the view as only child, focus and command routing.
#include "app/MainFrame.h"

#include <QFile>
#include <QIcon>

#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace {
// The view's client area at start: ten 32-pixel tiles each way.
constexpr int kStartClientSize = 320;
} // namespace

const platform::MessageMap<CMainFrame> CMainFrame::messageMap{
    platform::OnCreateEntry(&CMainFrame::OnCreate),
    platform::OnSetFocusEntry(&CMainFrame::OnSetFocus),
};

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

bool CMainFrame::OnMessage(platform::Message& msg)
{
    return messageMap.Dispatch(*this, msg) || platform::CFrameWnd::OnMessage(msg);
}

bool CMainFrame::PreCreateWindow(platform::CreateStruct& cs)
{
    if (!platform::CFrameWnd::PreCreateWindow(cs))
        return false;
    using namespace res::style;
    // Caption, system menu and minimise box: no sizing border, no maximise box.
    cs.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    return true;
}

int CMainFrame::OnCreate(platform::CreateStruct* pCreate)
{
    if (platform::CFrameWnd::OnCreate(pCreate) == -1)
        return -1;

    std::size_t count = 0;
    const char* const* paths = res::FindIconPaths(IDR_MAINFRAME, count);
    QIcon icon;
    for (std::size_t i = 0; i < count; ++i) {
        if (QFile::exists(QString::fromUtf8(paths[i])))
            icon.addFile(QString::fromUtf8(paths[i]));
    }
    if (!icon.isNull())
        setWindowIcon(icon); // a missing icon is not reported

    using namespace res::style;
    if (!m_wndView.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, QRect(), this, AFX_IDW_PANE_FIRST))
        return -1;
    SetClientView(&m_wndView);
    m_wndView.SetClientSize(kStartClientSize, kStartClientSize);
    m_wndView.setFocus();
    return 0;
}

void CMainFrame::OnSetFocus(QWidget*)
{
    m_wndView.setFocus();
}

bool CMainFrame::OnCmdMsg(unsigned nID, platform::MsgKind kind, platform::CCmdUI* pCmdUI)
{
    if (m_wndView.OnCmdMsg(nID, kind, pCmdUI))
        return true;
    return platform::CFrameWnd::OnCmdMsg(nID, kind, pCmdUI);
}
