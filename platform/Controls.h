// CEdit and CListCtrl: wrappers bound to a dialog's edit box and report list, with the list's hot row.
#pragma once

#include <cstdint>

#include <QPointer>
#include <QString>

#include <QLineEdit>
#include <QTreeWidget>

namespace platform {
class CDialog;
struct CDataExchange;
} // namespace platform

// Extended list styles the report list understands; any other bit is kept but has no effect.
constexpr std::uint32_t LVS_EX_TRACKSELECT = 0x08u;
constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x20u;
constexpr std::uint32_t LVS_EX_ONECLICKACTIVATE = 0x40u;
constexpr std::uint32_t LVS_EX_TWOCLICKACTIVATE = 0x80u;

constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

class CEdit {
public:
    // Binds the wrapper to an edit box; false when w is not one.
    bool Attach(QWidget* w);
    QLineEdit* GetControl() const { return m_pEdit; }

    void SetWindowText(const QString& text);
    QString GetWindowText() const;

private:
    QPointer<QLineEdit> m_pEdit;
};

class CListCtrl {
public:
    // Binds the wrapper to a report list; false when w is not one.
    bool Attach(QWidget* w);
    QTreeWidget* GetControl() const { return m_pList; }

    // Appends a column when nCol is the column count (or more); answers its index, -1 without a list.
    int InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth);
    // Replaces every extended style by dwExStyle; answers the previous set.
    std::uint32_t SetExtendedStyle(std::uint32_t dwExStyle);
    std::uint32_t GetExtendedStyle() const { return m_dwExStyle; }

    int GetItemCount() const;
    // Inserts a row at nItem (at the end when nItem is past it) with text in column 0; answers its index.
    int InsertItem(int nItem, const QString& text);
    bool SetItemText(int nItem, int nSubItem, const QString& text);
    QString GetItemText(int nItem, int nSubItem) const;

    // The row under the mouse pointer while hot tracking is on; -1 over no row, outside the list, or when off.
    int GetHotItem() const;

private:
    bool HotTracking() const;

    QPointer<QTreeWidget> m_pList;
    QPointer<QObject> m_pTracker; // lives on the list's viewport
    std::uint32_t m_dwExStyle = 0;
};

// Binds a control of the dialog to its wrapper the first time; later exchanges leave the binding alone.
void DDX_Control(platform::CDataExchange* pDX, int nIDC, CEdit& rControl);
void DDX_Control(platform::CDataExchange* pDX, int nIDC, CListCtrl& rControl);
