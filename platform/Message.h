// Messages, command-UI objects and the static message tables that bind them to handler members.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace platform {

struct CreateStruct;

// An update query for one menu item: the update handler enables or greys it.
class CCmdUI {
public:
    explicit CCmdUI(unsigned nID) : m_nID(nID) {}
    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = true;
    }

    unsigned m_nID;
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
};

// Header of a control notification (a click or double-click in a list, for instance).
struct NMHDR {
    QWidget* hwndFrom = nullptr;
    unsigned idFrom = 0;
    int code = 0;
};
constexpr int NM_CLICK = -2;
constexpr int NM_DBLCLK = -3;

enum class MsgKind {
    Create,        // window set-up after creation; lResult -1 stops the creation
    Paint,
    KeyDown,
    KeyUp,
    SetFocus,
    ShowWindow,
    Command,       // a menu command or a button click, nID = command or control id
    UpdateCommandUI,
    QueryCommand,  // does any table on the road bind nID as a command? nothing is called
    Notify,        // a control notification, nID = control id, nCode = notification code
};

struct Message {
    MsgKind kind = MsgKind::Command;
    unsigned nID = 0;
    int nCode = 0;
    unsigned nChar = 0;
    unsigned nRepCnt = 0;
    unsigned nFlags = 0;
    CCmdUI* pCmdUI = nullptr;
    CreateStruct* pCreate = nullptr;
    QWidget* pOtherWnd = nullptr;
    NMHDR* pNMHDR = nullptr;
    bool bShow = false;
    unsigned nStatus = 0;
    long lResult = 0;
};

// A static message table of class T: entries in table order; the first that matches handles the message.
template <class T>
class MessageMap {
public:
    struct Entry {
        MsgKind kind;
        unsigned nID;
        int nCode;
        std::function<void(T&, Message&)> call;
    };

    MessageMap(std::initializer_list<Entry> entries) : m_entries(entries) {}

    // True when an entry of this table took the message.
    bool Dispatch(T& target, Message& msg) const
    {
        for (const Entry& e : m_entries) {
            if (!Matches(e, msg))
                continue;
            if (msg.kind != MsgKind::QueryCommand)
                e.call(target, msg);
            return true;
        }
        return false;
    }

    std::size_t size() const { return m_entries.size(); }

private:
    static bool Matches(const Entry& e, const Message& msg)
    {
        switch (msg.kind) {
        case MsgKind::Command:
        case MsgKind::UpdateCommandUI:
            return e.kind == msg.kind && e.nID == msg.nID;
        case MsgKind::QueryCommand:
            return e.kind == MsgKind::Command && e.nID == msg.nID;
        case MsgKind::Notify:
            return e.kind == msg.kind && e.nID == msg.nID && e.nCode == msg.nCode;
        default:
            return e.kind == msg.kind;
        }
    }

    std::vector<Entry> m_entries;
};

// Entry makers, one per handler shape.
template <class T>
typename MessageMap<T>::Entry OnCreateEntry(int (T::*pfn)(CreateStruct*))
{
    return {MsgKind::Create, 0, 0, [pfn](T& t, Message& m) { m.lResult = (t.*pfn)(m.pCreate); }};
}
template <class T>
typename MessageMap<T>::Entry OnPaintEntry(void (T::*pfn)())
{
    return {MsgKind::Paint, 0, 0, [pfn](T& t, Message&) { (t.*pfn)(); }};
}
template <class T>
typename MessageMap<T>::Entry OnKeyDownEntry(void (T::*pfn)(unsigned, unsigned, unsigned))
{
    return {MsgKind::KeyDown, 0, 0, [pfn](T& t, Message& m) { (t.*pfn)(m.nChar, m.nRepCnt, m.nFlags); }};
}
template <class T>
typename MessageMap<T>::Entry OnKeyUpEntry(void (T::*pfn)(unsigned, unsigned, unsigned))
{
    return {MsgKind::KeyUp, 0, 0, [pfn](T& t, Message& m) { (t.*pfn)(m.nChar, m.nRepCnt, m.nFlags); }};
}
template <class T>
typename MessageMap<T>::Entry OnSetFocusEntry(void (T::*pfn)(QWidget*))
{
    return {MsgKind::SetFocus, 0, 0, [pfn](T& t, Message& m) { (t.*pfn)(m.pOtherWnd); }};
}
template <class T>
typename MessageMap<T>::Entry OnShowWindowEntry(void (T::*pfn)(bool, unsigned))
{
    return {MsgKind::ShowWindow, 0, 0, [pfn](T& t, Message& m) { (t.*pfn)(m.bShow, m.nStatus); }};
}
template <class T>
typename MessageMap<T>::Entry OnCommandEntry(unsigned nID, void (T::*pfn)())
{
    return {MsgKind::Command, nID, 0, [pfn](T& t, Message&) { (t.*pfn)(); }};
}
template <class T>
typename MessageMap<T>::Entry OnUpdateCommandUIEntry(unsigned nID, void (T::*pfn)(CCmdUI*))
{
    return {MsgKind::UpdateCommandUI, nID, 0, [pfn](T& t, Message& m) { (t.*pfn)(m.pCmdUI); }};
}
template <class T>
typename MessageMap<T>::Entry OnNotifyEntry(int nCode, unsigned nID, void (T::*pfn)(NMHDR*, long*))
{
    return {MsgKind::Notify, nID, nCode, [pfn](T& t, Message& m) { (t.*pfn)(m.pNMHDR, &m.lResult); }};
}

} // namespace platform
