// CDialog: template controls (static, icon, button, edit, report list) laid out in dialog units.
#include "platform/Dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <cstring>

#include "platform/Fonts.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace platform {
namespace {

// Static text: '&' marks a mnemonic unless SS_NOPREFIX; "&&" is a plain '&'.
QString StaticText(const char* text, std::uint32_t style)
{
    QString s = QString::fromUtf8(text);
    if (style & res::style::SS_NOPREFIX)
        return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        out.append(s[i]);
    }
    return out;
}

// A digits-only edit box: typed non-digits are refused; pasted text is taken as it is.
class DigitsOnlyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || key->modifiers().testFlag(Qt::ControlModifier))
            return false;
        for (QChar c : text) {
            if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return true;
        }
        return false;
    }
};

} // namespace

DialogUnits DialogUnits::FromFont(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits u;
    u.baseX = (width / 26 + 1) / 2;
    u.baseY = fm.height();
    return u;
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    return QRect(MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8));
}

CDialog::CDialog(unsigned nIDTemplate, QWidget* pParent)
    : QDialog(pParent ? pParent : QApplication::activeWindow()), m_nIDTemplate(nIDTemplate)
{
}

CDialog::~CDialog() = default;

bool CDialog::OnMessage(Message& msg) { return CCmdTarget::OnMessage(msg); }

QWidget* CDialog::GetDlgItem(int nID) const
{
    auto it = m_controls.find(nID);
    return it == m_controls.end() ? nullptr : it->second;
}

bool CDialog::BuildFromTemplate(const res::DialogTemplate& dlg)
{
    using namespace res::style;
    QFont font(QString::fromUtf8(dlg.fontName));
    font.setPointSize(dlg.pointSize);
    font.setWeight(dlg.weight >= 700 ? QFont::Bold : QFont::Normal);
    setFont(font);
    m_units = DialogUnits::FromFont(font);

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((dlg.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (dlg.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(QString::fromUtf8(dlg.caption));
    setModal(true);
    const QRect frame = m_units.ToPixels(dlg.x, dlg.y, dlg.cx, dlg.cy);
    setFixedSize(frame.size());

    QWidget* previousTabStop = nullptr;
    for (std::size_t i = 0; i < dlg.itemCount; ++i) {
        const res::DialogItem& item = dlg.items[i];
        const QRect r = m_units.ToPixels(item.x, item.y, item.cx, item.cy);
        QWidget* w = nullptr;
        if (std::strcmp(item.className, "STATIC") == 0) {
            auto* label = new QLabel(this);
            if ((item.style & SS_TYPEMASK) == SS_ICON) {
                std::size_t count = 0;
                const char* const* paths = res::FindIconPaths(static_cast<unsigned>(item.iconId), count);
                QIcon icon;
                for (std::size_t k = 0; k < count; ++k)
                    icon.addFile(QString::fromUtf8(paths[k]));
                // An icon static takes the icon's own size, 32 x 32.
                label->setPixmap(icon.pixmap(32, 32));
                label->setGeometry(QRect(r.topLeft(), QSize(32, 32)));
            } else {
                label->setTextFormat(Qt::PlainText);
                label->setText(StaticText(item.text, item.style));
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setGeometry(r);
            }
            w = label;
        } else if (std::strcmp(item.className, "BUTTON") == 0) {
            auto* button = new QPushButton(QString::fromUtf8(item.text), this);
            button->setDefault((item.style & 0x0Fu) == BS_DEFPUSHBUTTON);
            button->setGeometry(r);
            const int id = item.id;
            QObject::connect(button, &QPushButton::clicked, this, [this, id] { OnControlCommand(id); });
            w = button;
        } else if (std::strcmp(item.className, "EDIT") == 0) {
            auto* edit = new QLineEdit(QString::fromUtf8(item.text), this);
            edit->setFrame((item.style & WS_BORDER) != 0);
            if (item.style & ES_NUMBER)
                edit->installEventFilter(new DigitsOnlyFilter(edit));
            edit->setGeometry(r);
            w = edit;
        } else if (std::strcmp(item.className, "SysListView32") == 0) {
            auto* list = new QTreeWidget(this);
            list->setRootIsDecorated(false);
            list->setItemsExpandable(false);
            list->setUniformRowHeights(true);
            list->setSortingEnabled(false);
            list->setColumnCount(0);
            list->header()->setSectionsMovable(false);
            list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            list->setGeometry(r);
            list->viewport()->installEventFilter(this);
            list->viewport()->setProperty("morvoControlId", item.id);
            w = list;
        } else {
            continue;
        }
        if (item.style & WS_TABSTOP) {
            w->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop)
                QWidget::setTabOrder(previousTabStop, w);
            previousTabStop = w;
        } else if (!qobject_cast<QLabel*>(w)) {
            w->setFocusPolicy(Qt::ClickFocus);
        }
        w->setVisible((item.style & WS_VISIBLE) != 0);
        if (item.id != -1)
            m_controls[item.id] = w;
    }

    // A template at (x, y) stands that far from the top-left of its owner's client area.
    if (QWidget* owner = parentWidget()) {
        QWidget* client = owner;
        if (auto* mainWindow = qobject_cast<QMainWindow*>(owner); mainWindow && mainWindow->centralWidget())
            client = mainWindow->centralWidget();
        move(client->mapToGlobal(QPoint(0, 0)) + frame.topLeft());
    }
    return true;
}

int CDialog::DoModal()
{
    const res::DialogTemplate* dlg = res::FindDialog(m_nIDTemplate);
    if (!dlg)
        return -1;
    if (!m_bBuilt) {
        BuildFromTemplate(*dlg);
        m_bBuilt = true;
    }
    m_bShown = false;
    if (OnInitDialog()) {
        // Focus on the first tab stop, in template order.
        for (auto* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->focusPolicy() == Qt::StrongFocus && w->isVisibleTo(this)) {
                w->setFocus();
                break;
            }
        }
    }
    return exec();
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx{this, bSaveAndValidate};
    DoDataExchange(&dx);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnControlCommand(int nID)
{
    Message msg;
    msg.kind = MsgKind::Command;
    msg.nID = static_cast<unsigned>(nID);
    if (OnMessage(msg))
        return;
    if (nID == IDOK)
        OnOK();
    else if (nID == IDCANCEL)
        OnCancel();
}

void CDialog::reject()
{
    // Escape and the close box are the Cancel command.
    OnControlCommand(IDCANCEL);
}

void CDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_bShown)
        return;
    m_bShown = true;
    Message msg;
    msg.kind = MsgKind::ShowWindow;
    msg.bShow = true;
    OnMessage(msg);
}

bool CDialog::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant idProperty = watched->property("morvoControlId");
    if (idProperty.isValid()) {
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool dblClick = event->type() == QEvent::MouseButtonDblClick;
        if ((click || dblClick) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            NMHDR hdr;
            hdr.hwndFrom = qobject_cast<QWidget*>(watched->parent());
            hdr.idFrom = idProperty.toUInt();
            hdr.code = click ? NM_CLICK : NM_DBLCLK;
            Message msg;
            msg.kind = MsgKind::Notify;
            msg.nID = hdr.idFrom;
            msg.nCode = hdr.code;
            msg.pNMHDR = &hdr;
            OnMessage(msg);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace platform
