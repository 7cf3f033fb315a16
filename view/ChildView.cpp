// CChildView: the message table, and each handler handing its message to the play session and carrying out
// the answer: sounds, repaints, fitting the frame with its caption, message boxes and the close request.
#include "view/ChildView.h"

#include <QString>

#include "dialogs/SelectStg.h"
#include "draw/Painters.h"
#include "platform/FrameWnd.h"
#include "platform/Services.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

const platform::MessageMap<CChildView> CChildView::messageMap{
    platform::OnPaintEntry(&CChildView::OnPaint),
    platform::OnKeyDownEntry(&CChildView::OnKeyDown),
    platform::OnKeyUpEntry(&CChildView::OnKeyUp),
    platform::OnCommandEntry(ID_FILE_OPEN, &CChildView::OnFileOpen),
    platform::OnCommandEntry(ID_PLAY_SAME_STAGE, &CChildView::OnPlaySameStage),
    platform::OnUpdateCommandUIEntry(ID_PLAY_SAME_STAGE, &CChildView::OnUpdatePlaySameStage),
    platform::OnCommandEntry(ID_PLAY_NEXT_STAGE, &CChildView::OnPlayNextStage),
    platform::OnUpdateCommandUIEntry(ID_PLAY_NEXT_STAGE, &CChildView::OnUpdatePlayNextStage),
    platform::OnCommandEntry(ID_SELECT_STAGE, &CChildView::OnSelectStage),
    platform::OnUpdateCommandUIEntry(ID_SELECT_STAGE, &CChildView::OnUpdateSelectStage),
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
    return true;
}

bool CChildView::Apply(const Effects& effects)
{
    for (const Effect& effect : effects.list) {
        switch (effect.kind) {
        case Effect::PlaySound:
            PlaySoundResource(effect.id);
            break;
        case Effect::Repaint:
            InvalidateCells(effect.cells);
            break;
        case Effect::FitClient:
            if (platform::CFrameWnd* pFrame = GetParentFrame()) {
                pFrame->FitFrameToClient(effect.client.width, effect.client.height);
                pFrame->SetWindowText(QString::asprintf(res::FindString(IDS_STAGE_CAPTION), effect.stageNumber));
            }
            break;
        case Effect::ShowMessage:
            ShowMessageBox(platform::LoadString(effect.id), platform::MB_ICONEXCLAMATION | platform::MB_SYSTEMMODAL);
            if (effect.fatal)
                PostCloseRequest();
            break;
        }
    }
    return effects.passKeyOn;
}

void CChildView::EnterStage(int nStage) { Apply(m_session.EnterStage(nStage)); }

void CChildView::OpenPath(const std::string& path) { Apply(m_session.OpenFile(path)); }

Scene CChildView::CurrentScene() const
{
    return Scene{&m_MapData, m_session.GetMode(), LogicalDpiY(*this)};
}

void CChildView::InvalidateCells(const std::vector<std::int32_t>& cells)
{
    if (cells.empty() || m_session.GetMode() == Title) {
        Invalidate();
        return;
    }
    // Each cell's square, or on a scaled picture the pixels its square reaches.
    const QSize picture = PictureSize(CurrentScene());
    const QSize client = GetClientRect().size();
    for (const std::int32_t cell : cells)
        InvalidateRect(ClientRectOfPictureRect(CellRect(m_MapData, cell), picture, client, devicePixelRatioF()));
}

void CChildView::OnPaint() { m_painter.PaintView(*this, CurrentScene()); }

void CChildView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags)
{
    if (Apply(m_session.KeyDown(nChar)))
        platform::CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CChildView::OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags)
{
    if (Apply(m_session.KeyUp(nChar)))
        platform::CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CChildView::OnFileOpen()
{
    std::string path;
    if (ShowOpenFileDialog(platform::LoadString(IDS_OPEN_FILTER), path))
        OpenPath(path);
}

void CChildView::OnPlaySameStage() { Apply(m_session.PlaySameStage()); }

void CChildView::OnPlayNextStage() { Apply(m_session.PlayNextStage()); }

void CChildView::OnSelectStage()
{
    CSelectStg dlg(this, m_session.GetStageTotal(), m_session.GetCleared());
    if (dlg.DoModal() == IDOK)
        Apply(m_session.SelectStage(dlg.m_nSelStage));
}

void CChildView::OnUpdatePlaySameStage(platform::CCmdUI* pCmdUI) { pCmdUI->Enable(m_session.CanPlaySameStage()); }

void CChildView::OnUpdatePlayNextStage(platform::CCmdUI* pCmdUI) { pCmdUI->Enable(m_session.CanPlayNextStage()); }

void CChildView::OnUpdateSelectStage(platform::CCmdUI* pCmdUI) { pCmdUI->Enable(m_session.CanSelectStage()); }
