// CWnd: styles, client area, key translation with auto-repeat filtering, and message dispatch.
#include "platform/Wnd.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPalette>

#include "platform/FrameWnd.h"
#include "platform/KeyMap.h"
#include "res/Resources.h"
#include "platform/Services.h"
#include "res/ResourceIds.h"

namespace platform {

CWnd::CWnd()
{
    setFrameStyle(QFrame::NoFrame);
    // Nor does it depend on the window being active: with the same colours in both states, activating or leaving
    // the window repaints nothing.
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        colours.setBrush(QPalette::Inactive, r, colours.brush(QPalette::Active, r));
    }
    setPalette(colours);
    m_heldTimer.setSingleShot(true);
    m_heldTimer.setInterval(kHeldReleaseMs);
    QObject::connect(&m_heldTimer, &QTimer::timeout, this, [this] { DeliverHeldRelease(); });
}

CWnd::~CWnd() = default;

bool CWnd::PreCreateWindow(CreateStruct&) { return true; }

bool CWnd::Create(std::uint32_t style, const QRect& rect, QWidget* parent, unsigned nID)
{
    CreateStruct cs;
    cs.style = style;
    cs.rect = rect;
    cs.parent = parent;
    cs.id = nID;
    if (!PreCreateWindow(cs))
        return false;

    m_style = cs.style;
    m_exStyle = cs.dwExStyle;
    m_nID = cs.id;
    if (cs.parent)
        setParent(cs.parent);
    if (m_exStyle & res::style::WS_EX_CLIENTEDGE) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // the 2-pixel sunken edge
    } else if (m_style & res::style::WS_BORDER) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    // The paint handler covers the whole client area, so the background is never erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    if (!cs.rect.isEmpty())
        setGeometry(cs.rect);

    if (!SendCreate(cs))
        return false;
    if (m_style & res::style::WS_VISIBLE)
        show();
    return true;
}

QRect CWnd::GetClientRect() const { return QRect(QPoint(0, 0), contentsRect().size()); }

void CWnd::SetClientSize(int cx, int cy)
{
    const int edge = frameWidth();
    setFixedSize(cx + 2 * edge, cy + 2 * edge);
}

QImage CWnd::GrabClient() { return grab(contentsRect()).toImage(); }

void CWnd::Invalidate() { update(); }

void CWnd::InvalidateRect(const QRect& clientRect)
{
    const QRect contents = contentsRect();
    update((clientRect & QRect(QPoint(0, 0), contents.size())).translated(contents.topLeft()));
}

QRegion CWnd::GetUpdateRegion() const
{
    const QRect contents = contentsRect();
    const QRect client(QPoint(0, 0), contents.size());
    if (m_pCurrentEvent == nullptr || m_pCurrentEvent->type() != QEvent::Paint)
        return QRegion(client);
    return static_cast<const QPaintEvent*>(m_pCurrentEvent)->region().translated(-contents.topLeft()) & client;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    }
    return nullptr;
}

int CWnd::ShowMessageBox(const QString& text, unsigned nType)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return IDOK;
    return frame->GetServices().MessageBox().Show(frame, LoadString(AFX_IDS_APP_TITLE), text, nType);
}

bool CWnd::ShowOpenFileDialog(const QString& filter, std::string& path)
{
    CFrameWnd* frame = GetParentFrame();
    return frame && frame->GetServices().OpenFileDialog().GetOpenFileName(frame, filter, path);
}

void CWnd::PlaySoundResource(unsigned resourceId)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->GetServices().SoundPlayer().Play(resourceId);
}

void CWnd::PostCloseRequest()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostCloseRequest();
}

bool CWnd::OnMessage(Message& msg) { return CCmdTarget::OnMessage(msg); }

void CWnd::Default()
{
    QEvent* event = m_pCurrentEvent;
    if (!event)
        return;
    switch (event->type()) {
    case QEvent::KeyPress: QFrame::keyPressEvent(static_cast<QKeyEvent*>(event)); break;
    case QEvent::KeyRelease: QFrame::keyReleaseEvent(static_cast<QKeyEvent*>(event)); break;
    default: break;
    }
}

void CWnd::OnKeyDown(unsigned, unsigned, unsigned) { Default(); }
void CWnd::OnKeyUp(unsigned, unsigned, unsigned) { Default(); }

void CWnd::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event); // the edge; the client area is the handler's
    m_pCurrentEvent = event;
    Message msg;
    msg.kind = MsgKind::Paint;
    OnMessage(msg);
    m_pCurrentEvent = nullptr;
}

bool CWnd::PreTranslateKey(unsigned nChar, unsigned modifiers)
{
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<CCmdTarget*>(w)) {
            if (target->PreTranslateKeyDown(nChar, modifiers))
                return true;
        }
    }
    return false;
}

void CWnd::DispatchKey(MsgKind kind, unsigned nChar, unsigned nFlags, QKeyEvent* event)
{
    m_pCurrentEvent = event;
    Message msg;
    msg.kind = kind;
    msg.nChar = nChar;
    msg.nRepCnt = 1;
    msg.nFlags = nFlags;
    if (!OnMessage(msg))
        Default();
    m_pCurrentEvent = nullptr;
}

void CWnd::keyPressEvent(QKeyEvent* event)
{
    bool repeat = event->isAutoRepeat();
    if (m_held.active) {
        // X11 sends each auto-repeat as a release and a press with one timestamp, not always flagged.
        if (m_held.qtKey == event->key() && m_held.scanCode == event->nativeScanCode() &&
            m_held.timestamp == event->timestamp()) {
            m_held.active = false;
            m_heldTimer.stop();
            repeat = true;
        } else {
            DeliverHeldRelease();
        }
    }

    const unsigned nChar = VirtualKeyFromEvent(*event);
    const unsigned mods = ModifierBits(event->modifiers());
    if (nChar != 0 && PreTranslateKey(nChar, mods)) {
        event->accept();
        return;
    }
    if (nChar == 0 || IsSystemKey(nChar, event->modifiers())) {
        QFrame::keyPressEvent(event);
        return;
    }
    DispatchKey(MsgKind::KeyDown, nChar, KeyFlags(*event, repeat, false), event);
}

void CWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept(); // a repeat has no key-up
        return;
    }
    if (m_held.active)
        DeliverHeldRelease();
    const unsigned nChar = VirtualKeyFromEvent(*event);
    if (nChar == 0) {
        QFrame::keyReleaseEvent(event);
        return;
    }
    m_held.active = true;
    m_held.qtKey = event->key();
    m_held.scanCode = event->nativeScanCode();
    m_held.timestamp = event->timestamp();
    m_held.nChar = nChar;
    m_held.nFlags = KeyFlags(*event, true, true);
    m_held.system = IsSystemKey(nChar, event->modifiers());
    m_heldTimer.start();
    event->accept();
}

void CWnd::DeliverHeldRelease()
{
    if (!m_held.active)
        return;
    m_held.active = false;
    m_heldTimer.stop();
    if (m_held.system)
        return;
    DispatchKey(MsgKind::KeyUp, m_held.nChar, m_held.nFlags, nullptr);
}

// Nothing a window of ours draws depends on the focus, so neither focus change repaints it (the default repaints
// all of it: on a large board as much as a full paint at every switch between windows).
void CWnd::focusInEvent(QFocusEvent*)
{
    Message msg;
    msg.kind = MsgKind::SetFocus;
    OnMessage(msg);
}

void CWnd::focusOutEvent(QFocusEvent*) {}

CClientDC::CClientDC(CWnd* pWnd) : QPainter(pWnd)
{
    const QRect contents = pWnd->contentsRect();
    translate(contents.topLeft());
    setClipRect(QRect(QPoint(0, 0), contents.size()));
}

QString LoadString(unsigned nID)
{
    const char* text = res::FindString(nID);
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace platform
