// CFrameWnd: the main window loaded from one resource id (caption, menu, accelerators) with command routing.
#pragma once

#include <cstdint>

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/CmdTarget.h"
#include "platform/Services.h"
#include "platform/Wnd.h"

class QMenu;

namespace res {
struct AccelTable;
struct MenuTemplate;
} // namespace res

namespace platform {

class CWinApp;

// The client size for a wanted one within `room`: the wanted size when it fits, else the largest size of its
// aspect that fits (the limiting side exactly, the other rounded down), never below 1 x 1.
QSize FitClientWithin(QSize wanted, QSize room);

// Where a window of `size` placed at `topLeft` goes to lie inside `area`: moved only as far as needed, and
// left-aligned or top-aligned with the area when it is larger than the area that way.
QPoint KeepInside(QPoint topLeft, QSize size, const QRect& area);

class CFrameWnd : public QMainWindow, public CCmdTarget {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Caption from string nIDResource, menu nIDResource, then PreCreateWindow (which may change the overlapped
    // window style it is given) and the Create message, then accelerator table nIDResource. pApp is where commands
    // end their road. False when creation failed.
    bool LoadFrame(unsigned nIDResource, CWinApp* pApp);
    virtual bool PreCreateWindow(CreateStruct& cs);

    // The view's client area becomes cx x cy, or, when the frame would then not fit the available area of its
    // screen, the largest size of the same aspect that does (the view shows its picture scaled). The frame keeps
    // its top-left unless that would leave part of it outside the available area, and is shown and raised.
    void FitFrameToClient(int cx, int cy);
    void SetWindowText(const QString& text) { setWindowTitle(text); }
    // Queued close: returns at once; the frame closes when the event loop reaches the request.
    void PostCloseRequest();

    Services& GetServices() { return m_services; }

    // Offers the message to the frame's own table, then to the application.
    bool OnCmdMsg(unsigned nID, MsgKind kind, CCmdUI* pCmdUI = nullptr) override;
    bool OnMessage(Message& msg) override;
    bool PreTranslateKeyDown(unsigned nChar, unsigned modifiers) override;

    // Runs the update query of every item of the menu, as when it opens.
    void UpdateMenuItems(QMenu* menu);

protected:
    // Makes pView the central widget: the one view that fills the frame and takes the focus.
    void SetClientView(CWnd* pView);
    int OnCreate(CreateStruct* pCreate);
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void BuildMenu(const res::MenuTemplate& menu);
    // The available area of the screen the frame is on (the primary screen's before it has one).
    QRect AvailableArea() const;
    void ApplyStyle(std::uint32_t style);

    Services m_services;
    CWinApp* m_pApp = nullptr;
    CWnd* m_pView = nullptr;
    const res::AccelTable* m_pAccelTable = nullptr;
    static const MessageMap<CFrameWnd> messageMap;
};

} // namespace platform
