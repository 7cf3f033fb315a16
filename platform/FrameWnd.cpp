// CFrameWnd: menus from templates with update queries, accelerator translation, fitting and closing.
#include "platform/FrameWnd.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>

#include <algorithm>
#include <cstdint>

#include "res/Resources.h"
#include "platform/WinApp.h"

namespace platform {

const MessageMap<CFrameWnd> CFrameWnd::messageMap{
    OnCreateEntry(&CFrameWnd::OnCreate),
};

CFrameWnd::CFrameWnd() { setFocusPolicy(Qt::NoFocus); }

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::PreCreateWindow(CreateStruct&) { return true; }

int CFrameWnd::OnCreate(CreateStruct*) { return 0; }

bool CFrameWnd::OnMessage(Message& msg) { return messageMap.Dispatch(*this, msg) || CCmdTarget::OnMessage(msg); }

bool CFrameWnd::LoadFrame(unsigned nIDResource, CWinApp* pApp)
{
    m_pApp = pApp;
    if (const char* title = res::FindString(nIDResource))
        setWindowTitle(QString::fromUtf8(title));
    if (const res::MenuTemplate* menu = res::FindMenu(nIDResource))
        BuildMenu(*menu);

    CreateStruct cs;
    cs.style = res::style::WS_OVERLAPPEDWINDOW;
    if (!PreCreateWindow(cs))
        return false;
    ApplyStyle(cs.style);

    if (!SendCreate(cs))
        return false;
    m_pAccelTable = res::FindAccelTable(nIDResource);
    return true;
}

void CFrameWnd::ApplyStyle(std::uint32_t style)
{
    using namespace res::style;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    // Without a sizing border the frame takes exactly the size of its view and menu bar.
    layout()->setSizeConstraint((style & WS_THICKFRAME) ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void CFrameWnd::BuildMenu(const res::MenuTemplate& menu)
{
    QMenuBar* bar = menuBar();
    for (std::size_t i = 0; i < menu.popupCount; ++i) {
        const res::MenuItem& popup = menu.popups[i];
        QMenu* qmenu = bar->addMenu(QString::fromUtf8(popup.text));
        for (std::size_t j = 0; j < popup.childCount; ++j) {
            const res::MenuItem& item = popup.children[j];
            if (item.id == 0) {
                qmenu->addSeparator();
                continue;
            }
            // The text after the tab is only shown; it binds no key.
            QAction* action = qmenu->addAction(QString::fromUtf8(item.text));
            const unsigned id = item.id;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, MsgKind::Command); });
        }
        QObject::connect(qmenu, &QMenu::aboutToShow, this, [this, qmenu] { UpdateMenuItems(qmenu); });
    }
}

void CFrameWnd::UpdateMenuItems(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        const unsigned id = action->data().toUInt();
        CCmdUI ui(id);
        if (OnCmdMsg(id, MsgKind::UpdateCommandUI, &ui) && ui.m_bEnableChanged) {
            action->setEnabled(ui.m_bEnabled);
        } else {
            // An item that no table on the road handles is greyed.
            action->setEnabled(OnCmdMsg(id, MsgKind::QueryCommand));
        }
    }
}

bool CFrameWnd::OnCmdMsg(unsigned nID, MsgKind kind, CCmdUI* pCmdUI)
{
    if (CCmdTarget::OnCmdMsg(nID, kind, pCmdUI))
        return true;
    return m_pApp && m_pApp->OnCmdMsg(nID, kind, pCmdUI);
}

bool CFrameWnd::PreTranslateKeyDown(unsigned nChar, unsigned modifiers)
{
    if (!m_pAccelTable)
        return false;
    const unsigned modMask = kModShift | kModControl | kModAlt;
    for (std::size_t i = 0; i < m_pAccelTable->count; ++i) {
        const res::AccelEntry& e = m_pAccelTable->entries[i];
        if (e.key == nChar && (e.flags & modMask) == (modifiers & modMask)) {
            // The press is consumed whether or not anyone handles the command.
            OnCmdMsg(e.command, MsgKind::Command);
            return true;
        }
    }
    return false;
}

void CFrameWnd::SetClientView(CWnd* pView)
{
    m_pView = pView;
    setCentralWidget(pView);
}

QSize FitClientWithin(QSize wanted, QSize room)
{
    const std::int64_t w = std::max(1, wanted.width());
    const std::int64_t h = std::max(1, wanted.height());
    const std::int64_t roomW = std::max(1, room.width());
    const std::int64_t roomH = std::max(1, room.height());
    if (w <= roomW && h <= roomH)
        return {static_cast<int>(w), static_cast<int>(h)};
    // Height limits when w / h < roomW / roomH, compared without division.
    if (w * roomH <= h * roomW)
        return {static_cast<int>(std::max<std::int64_t>(1, w * roomH / h)), static_cast<int>(roomH)};
    return {static_cast<int>(roomW), static_cast<int>(std::max<std::int64_t>(1, h * roomW / w))};
}

QPoint KeepInside(QPoint topLeft, QSize size, const QRect& area)
{
    auto axis = [](int at, int length, int begin, int end) {
        if (at + length > end)
            at = end - length;
        return std::max(at, begin);
    };
    return {axis(topLeft.x(), size.width(), area.left(), area.right() + 1),
            axis(topLeft.y(), size.height(), area.top(), area.bottom() + 1)};
}

QRect CFrameWnd::AvailableArea() const
{
    const QScreen* where = screen();
    if (where == nullptr)
        where = QGuiApplication::primaryScreen();
    return where != nullptr ? where->availableGeometry() : QRect();
}

void CFrameWnd::FitFrameToClient(int cx, int cy)
{
    const QPoint topLeft = pos();
    const QRect area = AvailableArea();
    if (m_pView) {
        QSize client(cx, cy);
        if (!area.isEmpty()) {
            // What the frame adds around the client area: menu bar, the view's edge, the window's decoration.
            const QSize extra = frameGeometry().size() - m_pView->GetClientRect().size();
            client = FitClientWithin(client, area.size() - extra);
        }
        m_pView->SetClientSize(client.width(), client.height());
    }
    layout()->activate();
    move(area.isEmpty() ? topLeft : KeepInside(topLeft, frameGeometry().size(), area));
    show();
    raise();
    activateWindow();
}

void CFrameWnd::PostCloseRequest()
{
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void CFrameWnd::focusInEvent(QFocusEvent* event)
{
    QMainWindow::focusInEvent(event);
    Message msg;
    msg.kind = MsgKind::SetFocus;
    OnMessage(msg);
}

void CFrameWnd::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Activation gives the frame the focus, which it hands on through its focus handler.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Message msg;
        msg.kind = MsgKind::SetFocus;
        OnMessage(msg);
    }
}

} // namespace platform
