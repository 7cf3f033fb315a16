// CChildView: construction, window class, message table and painting.
#include "view/ChildView.h"

#include <QColor>

#include "ResourceTypes.h"

const platform::MessageMap<CChildView> CChildView::messageMap{
    platform::OnPaintEntry(&CChildView::OnPaint),
    platform::OnKeyDownEntry(&CChildView::OnKeyDown),
    platform::OnKeyUpEntry(&CChildView::OnKeyUp),
};

CChildView::CChildView() = default;

CChildView::~CChildView() = default;

bool CChildView::OnMessage(platform::Message& msg)
{
    return messageMap.Dispatch(*this, msg) || platform::CWnd::OnMessage(msg);
}

bool CChildView::PreCreateWindow(platform::CreateStruct& cs)
{
    if (!platform::CWnd::PreCreateWindow(cs))
        return false;
    // A sunken client edge instead of the border the frame asks for.
    cs.dwExStyle |= res::style::WS_EX_CLIENTEDGE;
    cs.style &= ~res::style::WS_BORDER;
    cs.classStyle = platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
    cs.cursor = Qt::ArrowCursor;
    cs.hasCursor = true;
    return true;
}

void CChildView::OnPaint()
{
    platform::CClientDC dc(this);
    dc.fillRect(GetClientRect(), QColor(8, 33, 82));
}

void CChildView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags)
{
    platform::CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CChildView::OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags)
{
    platform::CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}
