// Shared fixture of the stage list and Game menu tests: a real frame and view over stages made in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "tests/support/GuiTestSupport.h"
#include "tests/support/StageFile.h"
#include "app/MainFrame.h"
#include "dialogs/SelectStg.h"
#include "res/ResourceIds.h"

namespace selecttest {

// Every stage is a 9 x 3 corridor "#  P+.  #": stage i puts the player 1 + i % 3 squares right of the left wall,
// so where the player stands tells which stage was built; one push to the right clears it, one step left does not.
constexpr int kRoomWidth = 9;

inline std::string MakeStageFile(int nStages)
{
    std::vector<testfiles::Stage> stages;
    for (int i = 0; i < nStages; ++i) {
        const int k = i % 3;
        const std::string row = "#" + std::string(static_cast<std::size_t>(k + 1), ' ') + "P+." +
                                std::string(static_cast<std::size_t>(3 - k), ' ') + "#";
        stages.push_back({{std::string(kRoomWidth, '#'), row, std::string(kRoomWidth, '#')},
                          "Test author " + std::to_string(i + 1)});
    }
    return testfiles::StageFile(stages, "Stages made for the stage list tests");
}

// Cell index of stage i's player start.
inline int StartOf(int nStage) { return kRoomWidth + 2 + nStage % 3; }

using guitest::CaptionFor;
using guitest::MessageBoxCall;
using guitest::kBoxType;

// Runs action on the stage list dialog as soon as it is the visible modal window; the test
// finds it the way a user sees it, with no pointer handed over.
using WhenStageListUp = guitest::WhenModal<CSelectStg>;

inline QLineEdit* NumberBox(CSelectStg& dlg) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_STAGE_NUMBER)); }
inline QTreeWidget* StageList(CSelectStg& dlg) { return qobject_cast<QTreeWidget*>(dlg.GetDlgItem(IDC_STAGE_LIST)); }
inline QPushButton* Button(CSelectStg& dlg, int nID) { return qobject_cast<QPushButton*>(dlg.GetDlgItem(nID)); }

// The middle of a row's STAGE cell, in the list's viewport.
inline QPoint RowPoint(QTreeWidget* list, int row)
{
    return list->visualItemRect(list->topLevelItem(row)).center();
}

// A point in the item area below the last row.
inline QPoint EmptyPoint(QTreeWidget* list)
{
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    return QPoint(last.center().x(), last.bottom() + last.height() * 2);
}

class GameFixture : public guitest::GameFrameTest {
protected:
    // Opens a file of nStages (with this clear record beside it, when given) and enters stage nStage.
    void OpenStages(int nStages, int nStage = 0, const std::string& record = std::string())
    {
        if (!record.empty())
            MakeFile("list.stg", record);
        Open(MakeFile("list.dat", MakeStageFile(nStages)));
        if (nStage != 0)
            View().EnterStage(nStage);
        ASSERT_EQ(Session().GetStage(), nStage);
        boxes.clear();
    }

    // One step left, so that a rebuilt board shows in the player's position.
    void MovePlayerAway()
    {
        const int before = Map().GetPlayerPos();
        Tap(Qt::Key_Left);
        ASSERT_EQ(Map().GetPlayerPos(), before - 1);
    }

    // Back to the start and one push: the stage is cleared.
    void ClearStage()
    {
        Tap(Qt::Key_Escape);
        Tap(Qt::Key_Right);
        ASSERT_EQ(Session().GetMode(), Cleared);
    }
};

} // namespace selecttest
