// Dialogs from templates: dialog units, the About box run modally and closed every way, template 322's controls.
#include <functional>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/AboutDlg.h"
#include "platform/Dialog.h"
#include "platform/Fonts.h"
#include "tests/support/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/MorvoApp.h"
#include "res/ResourceIds.h"

namespace {

using guitest::WhenModal;

struct MulDivCase {
    int a, b, c, expected;
};

TEST(DialogUnitsTest, MulDivRoundsHalfAwayFromZero)
{
    const MulDivCase cases[] = {
        {113, 6, 4, 170}, {41, 13, 8, 67}, {14, 13, 8, 23}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {96, 96, 720, 13}, {96, 300, 720, 40}, {1, 1, 0, -1},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(platform::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnitsTest, DialogUnitsBecomePixelsFromTheFontBase)
{
    platform::DialogUnits u;
    u.baseX = 6;
    u.baseY = 13;
    EXPECT_EQ(u.ToPixels(113, 41, 50, 14), QRect(170, 67, 75, 23));
    EXPECT_EQ(u.ToPixels(0, 0, 170, 62), QRect(0, 0, 255, 101));
}

// The base follows the font: a larger face gives proportionally larger units, each within a pixel of its share.
TEST(DialogUnitsTest, BaseGrowsWithTheFont)
{
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    QFont large = small;
    large.setPixelSize(24);
    const platform::DialogUnits a = platform::DialogUnits::FromFont(small);
    const platform::DialogUnits b = platform::DialogUnits::FromFont(large);
    ASSERT_GT(a.baseX, 0);
    ASSERT_GT(a.baseY, 0);
    EXPECT_NEAR(b.baseX, 2 * a.baseX, 2);
    EXPECT_NEAR(b.baseY, 2 * a.baseY, 2);
    EXPECT_GT(a.baseY, a.baseX) << "a character cell is taller than the average letter is wide";
}

class AboutBoxTest : public guitest::GameFrameTest {
protected:
    QAction* AboutItem() { return frame->menuBar()->actions().at(2)->menu()->actions().at(0); }
};

struct CloseCase {
    const char* name;
    std::function<void(QWidget*)> close;
};

TEST_F(AboutBoxTest, RunsModallyFromTheHelpMenuAndEveryWayOfClosingEndsIt)
{
    const CloseCase cases[] = {
        {"OK button", [](QWidget* d) { d->findChild<QPushButton*>()->click(); }},
        {"Enter", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Return); }},
        {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](QWidget* d) { d->close(); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool modalWhileOpen = false;
        QString caption;
        WhenModal<> closer([&](QWidget& d) {
            modalWhileOpen = d.isModal() && QApplication::activeModalWidget() == &d;
            caption = d.windowTitle();
            c.close(&d);
        });
        AboutItem()->trigger(); // returns only when the box is closed
        ASSERT_NE(closer.seen, nullptr);
        EXPECT_TRUE(modalWhileOpen);
        EXPECT_EQ(caption, QString::fromUtf8("バージョン情報 Morvo's work"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(frame->windowTitle(), QString::fromUtf8("モルヴォのお仕事"));
        EXPECT_EQ(Session().GetMode(), Title);
    }
}

struct ResultCase {
    const char* name;
    Qt::Key key;
    int expected;
};

TEST_F(AboutBoxTest, DoModalAnswersOkOrCancel)
{
    const ResultCase cases[] = {{"Enter", Qt::Key_Return, IDOK}, {"Escape", Qt::Key_Escape, IDCANCEL}};
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAboutDlg dlg(frame.data());
        WhenModal<> closer([&](QWidget& d) { QTest::keyClick(&d, c.key); });
        EXPECT_EQ(dlg.DoModal(), c.expected);
    }
}

TEST_F(AboutBoxTest, ControlsStandWhereTheTemplatePutsThem)
{
    CAboutDlg dlg(frame.data());
    QList<QLabel*> labels;
    QPushButton* ok = nullptr;
    QSize size;
    WhenModal<> closer([&](QWidget& d) {
        labels = d.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ok = d.findChild<QPushButton*>();
        size = d.size();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    dlg.DoModal();
    const platform::DialogUnits& u = dlg.GetDialogUnits();
    ASSERT_GT(u.baseX, 0);
    EXPECT_EQ(size, u.ToPixels(0, 0, 170, 62).size());
    ASSERT_EQ(labels.size(), 3);
    EXPECT_FALSE(labels[0]->pixmap().isNull()); // the icon
    EXPECT_EQ(labels[0]->pos(), u.ToPixels(14, 14, 20, 20).topLeft());
    EXPECT_EQ(labels[1]->text(), QString::fromUtf8("モルヴォのお仕事 Version 1.0"));
    EXPECT_EQ(labels[1]->geometry(), u.ToPixels(42, 14, 114, 8));
    EXPECT_FALSE(labels[2]->text().isEmpty());
    EXPECT_EQ(labels[2]->geometry(), u.ToPixels(42, 26, 114, 8));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry(), u.ToPixels(113, 41, 50, 14));
}

TEST(DialogTemplateTest, StageSelectionTemplateBuildsItsFiveControlsInTabOrder)
{
    platform::CDialog dlg(IDD_SELECT_STAGE);
    QWidget* edit = nullptr;
    QWidget* ok = nullptr;
    QWidget* cancel = nullptr;
    QWidget* list = nullptr;
    QString typed;
    QString caption;
    WhenModal<platform::CDialog> closer([&](platform::CDialog& d) {
        caption = d.windowTitle();
        edit = d.GetDlgItem(IDC_STAGE_NUMBER);
        ok = d.GetDlgItem(IDOK);
        cancel = d.GetDlgItem(IDCANCEL);
        list = d.GetDlgItem(IDC_STAGE_LIST);
        if (edit) {
            QTest::keyClicks(edit, QStringLiteral("a1-b2 3"));
            typed = static_cast<QLineEdit*>(edit)->text();
        }
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, QString::fromUtf8("ステージの選択"));
    ASSERT_NE(qobject_cast<QLineEdit*>(edit), nullptr);
    ASSERT_NE(qobject_cast<QPushButton*>(ok), nullptr);
    ASSERT_NE(qobject_cast<QPushButton*>(cancel), nullptr);
    ASSERT_NE(qobject_cast<QTreeWidget*>(list), nullptr);
    EXPECT_EQ(typed, QStringLiteral("123")); // typing admits digits only
    EXPECT_TRUE(static_cast<QPushButton*>(ok)->isDefault());
    EXPECT_EQ(static_cast<QPushButton*>(cancel)->text(), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(edit->nextInFocusChain(), ok);
    EXPECT_EQ(ok->nextInFocusChain(), cancel);
    EXPECT_EQ(list->focusPolicy(), Qt::ClickFocus); // reached with the mouse only
    const platform::DialogUnits& u = dlg.GetDialogUnits();
    EXPECT_EQ(list->geometry(), u.ToPixels(8, 44, 156, 160));
    EXPECT_EQ(edit->geometry(), u.ToPixels(8, 24, 32, 14));
}

TEST(DialogTemplateTest, MissingTemplateAnswersMinusOne)
{
    platform::CDialog dlg(9999);
    EXPECT_EQ(dlg.DoModal(), -1);
}

// A dialog whose table takes OK: the default OK handling must not run.
class TableDialog : public platform::CDialog {
public:
    TableDialog() : platform::CDialog(IDD_ABOUTBOX) {}
    bool OnMessage(platform::Message& msg) override
    {
        return messageMap.Dispatch(*this, msg) || platform::CDialog::OnMessage(msg);
    }
    int okClicks = 0;
    int shows = 0;

private:
    void OnBnClickedOk()
    {
        ++okClicks;
        if (okClicks == 2)
            OnOK();
    }
    void OnShowWindow(bool, unsigned) { ++shows; }
    static const platform::MessageMap<TableDialog> messageMap;
};

const platform::MessageMap<TableDialog> TableDialog::messageMap{
    platform::OnCommandEntry(IDOK, &TableDialog::OnBnClickedOk),
    platform::OnShowWindowEntry(&TableDialog::OnShowWindow),
};

TEST(DialogTemplateTest, ButtonClicksGoThroughTheDialogTableFirst)
{
    TableDialog dlg;
    WhenModal<platform::CDialog> clicker([&](platform::CDialog& d) {
        auto* ok = d.GetDlgItem(IDOK);
        static_cast<QPushButton*>(ok)->click(); // handled, stays open
        static_cast<QPushButton*>(ok)->click(); // handler closes with OK
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.okClicks, 2);
    EXPECT_EQ(dlg.shows, 1);
}

} // namespace
