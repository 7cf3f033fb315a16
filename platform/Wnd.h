// CWnd: a child window on a QFrame that dispatches paint, key and focus messages through its message table.
#pragma once

#include <cstdint>
#include <string>

#include <QFrame>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include "platform/CmdTarget.h"
#include "platform/Services.h" // message box types for ShowMessageBox

class QKeyEvent;

namespace platform {

class CFrameWnd;

// The creation parameters PreCreateWindow may change. Of the styles, the layer acts on WS_VISIBLE, WS_BORDER and
// WS_EX_CLIENTEDGE for child windows, and on the caption, system menu, box and sizing bits for frames.
struct CreateStruct {
    std::uint32_t style = 0;
    std::uint32_t dwExStyle = 0;
    QRect rect;
    QWidget* parent = nullptr;
    unsigned id = 0;
};

class CWnd : public QFrame, public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    // Runs PreCreateWindow, applies the resulting styles, then the Create message. False when either refuses.
    bool Create(std::uint32_t style, const QRect& rect, QWidget* parent, unsigned nID);
    virtual bool PreCreateWindow(CreateStruct& cs);

    unsigned GetDlgCtrlID() const { return m_nID; }
    std::uint32_t GetStyle() const { return m_style; }
    std::uint32_t GetExStyle() const { return m_exStyle; }

    // The drawable client area, inside the client edge, with its origin at (0, 0).
    QRect GetClientRect() const;
    // Makes the client area exactly cx x cy (the edge comes on top).
    void SetClientSize(int cx, int cy);
    // A picture of the client area as it is painted now (tests).
    QImage GrabClient();

    // Repaint request for the whole client area; the painter covers every pixel, so nothing is ever erased.
    void Invalidate();
    // Repaint request for part of the client area (client coordinates), also without erasing.
    void InvalidateRect(const QRect& clientRect);
    // Inside OnPaint: the part of the client area to paint, in client coordinates. Elsewhere the whole client.
    QRegion GetUpdateRegion() const;

    // The frame this window sits in, or nullptr.
    CFrameWnd* GetParentFrame() const;

    // Services of the parent frame. With no frame: boxes answer OK unseen, no dialog opens, nothing sounds.
    int ShowMessageBox(const QString& text, unsigned nType);
    bool ShowOpenFileDialog(const QString& filter, std::string& path);
    void PlaySoundResource(unsigned resourceId);
    // Queued close of the main frame: the caller returns first.
    void PostCloseRequest();

    bool OnMessage(Message& msg) override;

    // How long a non-repeat release is held back to see whether the press of an auto-repeat follows it.
    static constexpr int kHeldReleaseMs = 30;
    // Delivers a held-back release now, as when its time is up (tests, and before anything that must see it).
    void FlushHeldKeyRelease() { DeliverHeldRelease(); }

protected:
    // Default handling of the message being handled: keys go on to the parent, as if not handled.
    void Default();
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct HeldRelease {
        bool active = false;
        int qtKey = 0;
        quint32 scanCode = 0;
        quint64 timestamp = 0;
        unsigned nChar = 0;
        unsigned nFlags = 0;
        bool system = false;
    };

    void DeliverHeldRelease();
    bool PreTranslateKey(unsigned nChar, unsigned modifiers);
    void DispatchKey(MsgKind kind, unsigned nChar, unsigned nFlags, QKeyEvent* event);

    unsigned m_nID = 0;
    std::uint32_t m_style = 0;
    std::uint32_t m_exStyle = 0;
    QEvent* m_pCurrentEvent = nullptr;
    HeldRelease m_held;
    QTimer m_heldTimer;
};

// Drawing on a window's client area: origin at the client's top-left, clipped to it. Only inside OnPaint.
class CClientDC : public QPainter {
public:
    explicit CClientDC(CWnd* pWnd);
};

// String resource nID as text; empty when there is none.
QString LoadString(unsigned nID);

} // namespace platform
