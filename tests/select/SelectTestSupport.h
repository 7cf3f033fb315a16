// Shared fixture of the stage list and Game menu tests: a real frame and view over stages made in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "MainFrame.h"
#include "MorvoApp.h"
#include "Services.h"
#include "dialogs/SelectStg.h"
#include "resource.h"

namespace selecttest {

// Every stage is this 7 x 4 room; stage i puts the player i % 3 squares right of the left wall's neighbour,
// so where the player stands tells which stage was built.
constexpr int kRoomWidth = 7;

inline std::string MakeStageFile(int nStages)
{
    std::string file = "Stages made for the stage list tests\r\n";
    for (int i = 0; i < nStages; ++i) {
        std::string row = "#     #\r\n";
        row[static_cast<std::size_t>(1 + i % 3)] = 'P';
        file += "E\r\n/Test author " + std::to_string(i + 1) + "\r\n";
        file += "#######\r\n" + row + "#  +. #\r\n#######\r\n";
    }
    return file + "E\r\n";
}

// Cell index of stage i's player start.
inline int StartOf(int nStage) { return kRoomWidth + 1 + nStage % 3; }

inline QString CaptionFor(int nStage)
{
    return QString::fromUtf8("モルヴォのお仕事 - STAGE : %1").arg(nStage + 1);
}

struct BoxCall {
    QString caption;
    QString text;
    unsigned type;
};

class RecordingMessageBox : public platform::IMessageBox {
public:
    explicit RecordingMessageBox(std::vector<BoxCall>& calls) : m_calls(calls) {}
    int Show(QWidget*, const QString& caption, const QString& text, unsigned type) override
    {
        m_calls.push_back({caption, text, type});
        return platform::kIdOk;
    }

private:
    std::vector<BoxCall>& m_calls;
};

class SilentSoundPlayer : public platform::ISoundPlayer {
public:
    void Play(unsigned) override {}
};

// Runs action on the stage list dialog as soon as it is the visible modal window; the test
// finds it the way a user sees it, with no pointer handed over.
class WhenStageListUp {
public:
    explicit WhenStageListUp(std::function<void(CSelectStg&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dlg = dynamic_cast<CSelectStg*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            m_timer.stop();
            seen = true;
            m_action(*dlg);
        });
        m_timer.start();
    }
    bool seen = false;

private:
    std::function<void(CSelectStg&)> m_action;
    QTimer m_timer;
};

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

class GameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, 0x00CF8000u, &app));
        app.m_pMainWnd = frame.get();
        frame->GetServices().SetMessageBox(std::make_unique<RecordingMessageBox>(boxes));
        frame->GetServices().SetSoundPlayer(std::make_unique<SilentSoundPlayer>());
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->activateWindow();
    }

    CChildView& View() { return frame->m_wndView; }

    // The file's stages in memory, as opening it leaves them, and stage nStage entered.
    void OpenStages(int nStages, int nStage = 0)
    {
        const std::string file = MakeStageFile(nStages);
        View().m_MapData.LoadMapBytes(reinterpret_cast<const unsigned char*>(file.data()),
                                      static_cast<std::int32_t>(file.size()));
        View().m_nStageTotal = View().m_MapData.GetStageCount();
        View().m_nStage = nStage;
        View().EnterStage(nStage);
    }

    // One step right, so that a rebuilt board shows in the player's position.
    void MovePlayerAway()
    {
        const int before = View().m_MapData.GetPlayerPos();
        ASSERT_EQ(View().m_MapData.MovePlayer(Direction::Right), MoveResult::Moved);
        ASSERT_EQ(View().m_MapData.GetPlayerPos(), before + 1);
    }

    // The Game menu's item for a command and the menu holding it.
    QAction* GameItem(unsigned nID, QMenu** ppMenu = nullptr)
    {
        for (QAction* top : frame->menuBar()->actions()) {
            if (!top->menu())
                continue;
            for (QAction* item : top->menu()->actions()) {
                if (!item->isSeparator() && item->data().toUInt() == nID) {
                    if (ppMenu)
                        *ppMenu = top->menu();
                    return item;
                }
            }
        }
        return nullptr;
    }

    // Opens the menu's update queries as when it drops down; answers whether the item is enabled.
    bool IsEnabled(unsigned nID)
    {
        QMenu* menu = nullptr;
        QAction* item = GameItem(nID, &menu);
        if (!item)
            return false;
        emit menu->aboutToShow();
        return item->isEnabled();
    }

    // Chooses the item as a user would: only when the open menu shows it enabled. False when greyed.
    bool Choose(unsigned nID)
    {
        if (!IsEnabled(nID))
            return false;
        GameItem(nID)->trigger();
        return true;
    }

    CmorvoApp app;
    std::unique_ptr<CMainFrame> frame;
    std::vector<BoxCall> boxes;
};

} // namespace selecttest
