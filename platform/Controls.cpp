// CEdit and CListCtrl on the layer's line edit and tree widget; the hot row follows the pointer's last position.
#include "platform/Controls.h"

#include <algorithm>

#include <QEnterEvent>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMouseEvent>

#include "platform/Dialog.h"

namespace {

// Remembers where the pointer last was over the list's item area, from the events the viewport gets.
class PointerTracker : public QObject {
public:
    using QObject::QObject;

    bool inside = false;
    QPoint pos;

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            inside = true;
            pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::Enter:
            inside = true;
            pos = static_cast<QEnterEvent*>(event)->position().toPoint();
            break;
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            inside = true;
            pos = static_cast<QHoverEvent*>(event)->position().toPoint();
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            inside = false;
            break;
        default:
            break;
        }
        return false; // the list handles every event as usual
    }
};

Qt::Alignment AlignmentOf(int nFormat)
{
    switch (nFormat & 0x3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

bool CEdit::Attach(QWidget* w)
{
    m_pEdit = qobject_cast<QLineEdit*>(w);
    return m_pEdit != nullptr;
}

void CEdit::SetWindowText(const QString& text)
{
    if (m_pEdit)
        m_pEdit->setText(text);
}

QString CEdit::GetWindowText() const { return m_pEdit ? m_pEdit->text() : QString(); }

bool CListCtrl::Attach(QWidget* w)
{
    m_pList = qobject_cast<QTreeWidget*>(w);
    if (!m_pList)
        return false;
    // Column widths are exactly what InsertColumn asks for; the part to the right of them is empty space.
    m_pList->header()->setStretchLastSection(false);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* tracker = new PointerTracker(m_pList->viewport());
    m_pList->viewport()->installEventFilter(tracker);
    m_pTracker = tracker;
    SetExtendedStyle(m_dwExStyle);
    return true;
}

int CListCtrl::InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth)
{
    if (!m_pList || nCol < 0)
        return -1;
    const int index = std::min(nCol, m_pList->columnCount());
    // Only appending is supported: no caller puts a column in front of existing ones.
    if (index != m_pList->columnCount())
        return -1;
    m_pList->setColumnCount(index + 1);
    QTreeWidgetItem* header = m_pList->headerItem();
    header->setText(index, heading);
    header->setTextAlignment(index, AlignmentOf(nFormat));
    m_pList->header()->resizeSection(index, nWidth);
    return index;
}

std::uint32_t CListCtrl::SetExtendedStyle(std::uint32_t dwExStyle)
{
    const std::uint32_t previous = m_dwExStyle;
    m_dwExStyle = dwExStyle;
    if (m_pList) {
        m_pList->setSelectionBehavior((dwExStyle & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                                         : QAbstractItemView::SelectItems);
        // Hot tracking needs the pointer's moves without a button held.
        m_pList->viewport()->setMouseTracking(HotTracking());
        m_pList->viewport()->setAttribute(Qt::WA_Hover, HotTracking());
    }
    return previous;
}

int CListCtrl::GetItemCount() const { return m_pList ? m_pList->topLevelItemCount() : 0; }

int CListCtrl::InsertItem(int nItem, const QString& text)
{
    if (!m_pList || nItem < 0)
        return -1;
    const int index = std::min(nItem, m_pList->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    m_pList->insertTopLevelItem(index, item);
    return index;
}

bool CListCtrl::SetItemText(int nItem, int nSubItem, const QString& text)
{
    if (!m_pList || nSubItem < 0 || nSubItem >= m_pList->columnCount())
        return false;
    QTreeWidgetItem* item = m_pList->topLevelItem(nItem);
    if (!item)
        return false;
    item->setText(nSubItem, text);
    return true;
}

QString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    if (!m_pList)
        return QString();
    QTreeWidgetItem* item = m_pList->topLevelItem(nItem);
    return item ? item->text(nSubItem) : QString();
}

bool CListCtrl::HotTracking() const
{
    return (m_dwExStyle & (LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE)) != 0;
}

int CListCtrl::GetHotItem() const
{
    const auto* tracker = static_cast<const PointerTracker*>(m_pTracker.data());
    if (!m_pList || !tracker || !tracker->inside || !HotTracking())
        return -1;
    QTreeWidgetItem* item = m_pList->itemAt(tracker->pos);
    return item ? m_pList->indexOfTopLevelItem(item) : -1;
}

void DDX_Control(platform::CDataExchange* pDX, int nIDC, CEdit& rControl)
{
    if (!rControl.GetControl())
        rControl.Attach(pDX->m_pDlgWnd->GetDlgItem(nIDC));
}

void DDX_Control(platform::CDataExchange* pDX, int nIDC, CListCtrl& rControl)
{
    if (!rControl.GetControl())
        rControl.Attach(pDX->m_pDlgWnd->GetDlgItem(nIDC));
}
