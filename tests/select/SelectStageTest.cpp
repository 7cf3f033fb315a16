// The stage list dialog: its controls and list, typing and clicking a stage, OK and Cancel, and the Select stage command.
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

#include "tests/select/SelectTestSupport.h"

namespace selecttest {
namespace {

enum class Pick { None, Row, Empty };
enum class Close { OkButton, EnterInBox, DoubleClick, CancelButton, Escape };

struct FlowCase {
    const char* name;
    ViewMode startMode;
    const char* typed;  // typed key by key into the number box
    const char* pasted; // or put there whole, as a paste does; nullptr for none
    Pick click;         // a single click in the list before closing
    int clickRow;
    Close close;
    Pick dblPick; // where a DoubleClick close lands
    int dblRow;
    const char* boxAtClose; // the number box's text once the closing step is done
    int entered;            // stage index entered; -1 when nothing may change
};

// Five stages; stage 2 (index 1) is in play with its player moved one step.
TEST_F(GameFixture, SelectStageEntersTheChosenStageOrChangesNothing)
{
    const FlowCase cases[] = {
        {"typed 3, Enter", Playing, "3", nullptr, Pick::None, 0, Close::EnterInBox, Pick::None, 0, "3", 2},
        {"empty, OK", Playing, "", nullptr, Pick::None, 0, Close::OkButton, Pick::None, 0, "", -1},
        {"typed 0, OK", Playing, "0", nullptr, Pick::None, 0, Close::OkButton, Pick::None, 0, "0", -1},
        {"typed above the count", Playing, "6", nullptr, Pick::None, 0, Close::OkButton, Pick::None, 0, "6", -1},
        {"typed the count, from Cleared", Cleared, "5", nullptr, Pick::None, 0, Close::OkButton, Pick::None, 0, "5", 4},
        {"typed past 32 bits", Playing, "99999999999", nullptr, Pick::None, 0, Close::OkButton, Pick::None, 0,
         "99999999999", -1},
        {"pasted a negative number", Playing, nullptr, "-2", Pick::None, 0, Close::OkButton, Pick::None, 0, "-2", -1},
        {"pasted a leading number", Playing, nullptr, " 4th", Pick::None, 0, Close::OkButton, Pick::None, 0, " 4th", 3},
        {"click on row 4, OK", Playing, "", nullptr, Pick::Row, 3, Close::OkButton, Pick::None, 0, "4", 3},
        {"click replaces typed text", Playing, "2", nullptr, Pick::Row, 4, Close::OkButton, Pick::None, 0, "5", 4},
        {"click on empty space, OK", Playing, "3", nullptr, Pick::Empty, 0, Close::OkButton, Pick::None, 0, "0", -1},
        {"double-click on row 3", Playing, "", nullptr, Pick::None, 0, Close::DoubleClick, Pick::Row, 2, "3", 2},
        {"double-click on the current stage restarts it", Cleared, "", nullptr, Pick::None, 0, Close::DoubleClick,
         Pick::Row, 1, "2", 1},
        {"double-click on empty space", Playing, "4", nullptr, Pick::None, 0, Close::DoubleClick, Pick::Empty, 0, "0",
         -1},
        {"typed 3, Cancel", Cleared, "3", nullptr, Pick::None, 0, Close::CancelButton, Pick::None, 0, "3", -1},
        {"typed 3, Escape", Playing, "3", nullptr, Pick::None, 0, Close::Escape, Pick::None, 0, "3", -1},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStages(5, 1);
        if (c.startMode == Cleared)
            ClearStage();
        else
            MovePlayerAway();
        const int posBefore = Map().GetPlayerPos();

        QString boxAtClose;
        bool closedAtOnce = false;
        WhenStageListUp driver([&](CSelectStg& dlg) {
            QLineEdit* box = NumberBox(dlg);
            QTreeWidget* list = StageList(dlg);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(list, nullptr);
            if (c.typed)
                QTest::keyClicks(box, QString::fromUtf8(c.typed));
            if (c.pasted)
                box->setText(QString::fromUtf8(c.pasted));
            if (c.click != Pick::None)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  c.click == Pick::Row ? RowPoint(list, c.clickRow) : EmptyPoint(list));
            switch (c.close) {
            case Close::OkButton: Button(dlg, IDOK)->click(); break;
            case Close::EnterInBox: QTest::keyClick(box, Qt::Key_Return); break;
            case Close::CancelButton: Button(dlg, IDCANCEL)->click(); break;
            case Close::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case Close::DoubleClick:
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                   c.dblPick == Pick::Row ? RowPoint(list, c.dblRow) : EmptyPoint(list));
                break;
            }
            boxAtClose = box->text();
            closedAtOnce = !dlg.isVisible();
        });
        ASSERT_TRUE(Choose(ID_SELECT_STAGE));
        ASSERT_TRUE(driver.seen);
        EXPECT_TRUE(closedAtOnce);
        EXPECT_EQ(boxAtClose, QString::fromUtf8(c.boxAtClose));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (c.entered >= 0) {
            EXPECT_EQ(Session().GetStage(), c.entered);
            EXPECT_EQ(Session().GetMode(), Playing);
            EXPECT_EQ(Map().GetPlayerPos(), StartOf(c.entered)); // from its initial layout
            EXPECT_EQ(frame->windowTitle(), CaptionFor(c.entered));
        } else {
            EXPECT_EQ(Session().GetStage(), 1);
            EXPECT_EQ(Session().GetMode(), c.startMode);
            EXPECT_EQ(Map().GetPlayerPos(), posBefore); // the board as it was
            EXPECT_EQ(frame->windowTitle(), CaptionFor(1));
        }
        EXPECT_TRUE(boxes.empty());
    }
}

struct ResultCase {
    const char* name;
    const char* typed;
    bool ok;
    int expectResult;
    int expectSel;
};

TEST_F(GameFixture, DoModalAnswersOkWithTheNumberOrCancelWithZero)
{
    OpenStages(3);
    const ResultCase cases[] = {
        {"OK with 2", "2", true, IDOK, 2},
        {"OK with 007", "007", true, IDOK, 7},
        {"OK with a number above the count", "40", true, IDOK, 40},
        {"Cancel with 2", "2", false, IDCANCEL, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectStg dlg(&View(), Session().GetStageTotal(), Session().GetCleared());
        EXPECT_EQ(dlg.m_nSelStage, 0);
        WhenStageListUp driver([&](CSelectStg& d) {
            EXPECT_EQ(&d, &dlg);
            EXPECT_EQ(d.parentWidget(), &View());
            QTest::keyClicks(NumberBox(d), QString::fromUtf8(c.typed));
            Button(d, c.ok ? IDOK : IDCANCEL)->click();
        });
        EXPECT_EQ(dlg.DoModal(), c.expectResult);
        EXPECT_EQ(dlg.m_nSelStage, c.expectSel);
        EXPECT_EQ(Session().GetStage(), 0); // the dialog itself enters nothing
    }
}

TEST_F(GameFixture, ListShowsEveryStageWithItsClearRecord)
{
    std::string record(500, '\0');
    record[0] = 1;
    record[4] = 0x7F; // any nonzero byte counts as cleared
    OpenStages(120, 0, record);
    QStringList numbers;
    QStringList statuses;
    WhenStageListUp driver([&](CSelectStg& dlg) {
        QTreeWidget* list = StageList(dlg);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            numbers << list->topLevelItem(i)->text(0);
            statuses << list->topLevelItem(i)->text(1);
        }
        Button(dlg, IDCANCEL)->click();
    });
    ASSERT_TRUE(Choose(ID_SELECT_STAGE));
    ASSERT_EQ(numbers.size(), 120);
    ASSERT_EQ(statuses.size(), 120);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(numbers[i], QString::number(i + 1)) << "row " << i;
        EXPECT_EQ(statuses[i], (i == 0 || i == 4) ? QStringLiteral("CLEAR") : QStringLiteral("---")) << "row " << i;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameFixture, ListReflectsTheClearRecordAtEachOpening)
{
    OpenStages(3);
    QStringList first;
    QStringList second;
    auto readStatuses = [](CSelectStg& dlg, QStringList& out) {
        QTreeWidget* list = StageList(dlg);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(1);
        QTest::keyClick(NumberBox(dlg), Qt::Key_Escape);
    };
    {
        WhenStageListUp driver([&](CSelectStg& dlg) { readStatuses(dlg, first); });
        ASSERT_TRUE(Choose(ID_SELECT_STAGE));
    }
    View().EnterStage(2);
    ClearStage();
    {
        WhenStageListUp driver([&](CSelectStg& dlg) { readStatuses(dlg, second); });
        ASSERT_TRUE(Choose(ID_SELECT_STAGE));
    }
    EXPECT_EQ(first, (QStringList{"---", "---", "---"}));
    EXPECT_EQ(second, (QStringList{"---", "---", "CLEAR"}));
}

// A count beyond the record's size never comes from an opened file, so the dialog is run here on its own.
TEST_F(GameFixture, FillStopsAtTheClearRecordsSizeWithOneNoticeAndTheDialogStillWorks)
{
    int rows = 0;
    QString last;
    std::size_t boxesWhileOpen = 0;
    WhenStageListUp driver([&](CSelectStg& dlg) {
        QTreeWidget* list = StageList(dlg);
        rows = list->topLevelItemCount();
        last = list->topLevelItem(rows - 1)->text(0);
        boxesWhileOpen = boxes.size();
        QTest::keyClicks(NumberBox(dlg), QStringLiteral("4"));
        Button(dlg, IDOK)->click();
    });
    CSelectStg dlg(&View(), 620, ClearRecord{});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSelStage, 4);
    EXPECT_EQ(rows, 500);
    EXPECT_EQ(last, QStringLiteral("500"));
    EXPECT_EQ(boxesWhileOpen, 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("不正なステージ番号\n\nデータを表示できません。"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("morvo"));
    EXPECT_EQ(boxes[0].type, kBoxType);
}

TEST_F(GameFixture, ExactlyFiveHundredStagesListWithoutNotice)
{
    int rows = 0;
    WhenStageListUp driver([&](CSelectStg& dlg) {
        rows = StageList(dlg)->topLevelItemCount();
        Button(dlg, IDCANCEL)->click();
    });
    CSelectStg dlg(&View(), 500, ClearRecord{});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, 500);
    EXPECT_TRUE(boxes.empty());
}

struct ControlCase {
    int id;
    const char* text;
    int x, y, cx, cy;
};

TEST_F(GameFixture, ControlsColumnsAndStylesAreThoseOfTheTemplate)
{
    OpenStages(2);
    const ControlCase controls[] = {
        {IDC_STAGE_NUMBER, "", 8, 24, 32, 14},
        {IDOK, "OK", 56, 24, 50, 14},
        {IDCANCEL, "キャンセル", 112, 24, 50, 14},
        {IDC_STAGE_LIST, nullptr, 8, 44, 156, 160},
    };
    bool checked = false;
    WhenStageListUp driver([&](CSelectStg& dlg) {
        const platform::DialogUnits& u = dlg.GetDialogUnits();
        ASSERT_GT(u.baseX, 0);
        ASSERT_GT(u.baseY, 0);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("ステージの選択"));
        EXPECT_EQ(dlg.size(), u.ToPixels(0, 0, 172, 213).size());
        for (const ControlCase& c : controls) {
            SCOPED_TRACE(c.id);
            QWidget* w = dlg.GetDlgItem(c.id);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->geometry(), u.ToPixels(c.x, c.y, c.cx, c.cy));
            if (c.text && c.id == IDC_STAGE_NUMBER) {
                EXPECT_EQ(NumberBox(dlg)->text(), QString::fromUtf8(c.text));
            } else if (c.text) {
                EXPECT_EQ(static_cast<QPushButton*>(w)->text(), QString::fromUtf8(c.text));
            }
        }
        QLabel* prompt = dlg.findChild<QLabel*>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->text(), QString::fromUtf8("ステージ番号を入力してください。"));
        EXPECT_EQ(prompt->geometry(), u.ToPixels(8, 8, 104, 8));
        EXPECT_TRUE(Button(dlg, IDOK)->isDefault());
        EXPECT_EQ(NumberBox(dlg)->nextInFocusChain(), Button(dlg, IDOK));
        EXPECT_EQ(Button(dlg, IDOK)->nextInFocusChain(), Button(dlg, IDCANCEL));

        QTreeWidget* list = StageList(dlg);
        ASSERT_EQ(list->columnCount(), 2);
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("STAGE"));
        EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("STATUS"));
        EXPECT_EQ(list->header()->sectionSize(0), 50);
        EXPECT_EQ(list->header()->sectionSize(1), 80);
        EXPECT_EQ(list->headerItem()->textAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(list->headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(dlg.m_listStage.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
        EXPECT_NE(list->focusPolicy() & Qt::TabFocus, Qt::TabFocus); // the mouse reaches it, Tab does not
        EXPECT_FALSE(list->isSortingEnabled());
        checked = true;
        Button(dlg, IDCANCEL)->click();
    });
    ASSERT_TRUE(Choose(ID_SELECT_STAGE));
    EXPECT_TRUE(checked);
}

TEST_F(GameFixture, FocusStartsInTheNumberBoxAndEnterInTheListWorksOk)
{
    OpenStages(6);
    QWidget* focusAtStart = nullptr;
    QWidget* box = nullptr;
    QString boxAfterListKeys;
    int selectedRow = -1;
    WhenStageListUp driver([&](CSelectStg& dlg) {
        box = NumberBox(dlg);
        focusAtStart = dlg.focusWidget();
        QTest::keyClicks(dlg.focusWidget(), QStringLiteral("4"));
        QTreeWidget* list = StageList(dlg);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        selectedRow = list->indexOfTopLevelItem(list->currentItem());
        boxAfterListKeys = NumberBox(dlg)->text(); // keyboard moves in the list leave the box alone
        QTest::keyClick(list, Qt::Key_Return);
    });
    ASSERT_TRUE(Choose(ID_SELECT_STAGE));
    ASSERT_TRUE(driver.seen);
    EXPECT_EQ(focusAtStart, box);
    EXPECT_GE(selectedRow, 0);
    EXPECT_NE(selectedRow, 3); // a row other than the typed stage is selected
    EXPECT_EQ(boxAfterListKeys, QStringLiteral("4"));
    // The default button took the box's number, not the selected row.
    EXPECT_EQ(Session().GetStage(), 3);
    EXPECT_EQ(frame->windowTitle(), CaptionFor(3));
}

// A pointer move over the list's item area with no button held, as the windowing system delivers it.
void MovePointer(QTreeWidget* list, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, list->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
}

TEST_F(GameFixture, HotRowFollowsThePointerAndIsNoneOffTheRows)
{
    OpenStages(4);
    std::vector<int> hot;
    WhenStageListUp driver([&](CSelectStg& dlg) {
        QTreeWidget* list = StageList(dlg);
        hot.push_back(dlg.m_listStage.GetHotItem()); // the pointer has not been over the list
        MovePointer(list, RowPoint(list, 2));
        hot.push_back(dlg.m_listStage.GetHotItem());
        MovePointer(list, RowPoint(list, 0));
        hot.push_back(dlg.m_listStage.GetHotItem());
        MovePointer(list, EmptyPoint(list));
        hot.push_back(dlg.m_listStage.GetHotItem());
        MovePointer(list, RowPoint(list, 3));
        hot.push_back(dlg.m_listStage.GetHotItem());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list->viewport(), &leave);
        hot.push_back(dlg.m_listStage.GetHotItem());
        Button(dlg, IDCANCEL)->click();
    });
    ASSERT_TRUE(Choose(ID_SELECT_STAGE));
    EXPECT_EQ(hot, (std::vector<int>{-1, 2, 0, -1, 3, -1}));
}

} // namespace
} // namespace selecttest
