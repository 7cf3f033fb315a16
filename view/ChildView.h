// CChildView: the game's one play window, owner of the map data, the mode, the key latch and the clear record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MapData.h"
#include "Wnd.h"
#include "view/ViewMode.h"

// Entries of the clear record: byte i belongs to stage i + 1.
constexpr std::size_t kClearRecordSize = 500;

class CChildView : public platform::CWnd {
public:
    CChildView();
    ~CChildView() override;

    bool PreCreateWindow(platform::CreateStruct& cs) override;
    bool OnMessage(platform::Message& msg) override;

    std::int32_t m_nStage = 0;              // 0-based index of the current stage
    ViewMode m_nMode = Title;
    std::string m_szStgPath;                // clear record file of the open map data file
    CMapData m_MapData;
    std::uint8_t m_bKeyLatch = 0;           // 1 once a control key has acted, until one is released
    std::array<std::uint8_t, kClearRecordSize> m_byCleared{}; // nonzero: stage i + 1 cleared
    std::int32_t m_nStageTotal = 0;         // stage count copied for the stage list when a file opens

protected:
    void OnPaint();
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags);

private:
    static const platform::MessageMap<CChildView> messageMap;
};
