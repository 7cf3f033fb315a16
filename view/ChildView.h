// CChildView: the game's one play window. It owns the map data and the play session, turns key, command and
// paint messages into the session's operations, and carries out what they answer with the window's services.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/Painters.h"
#include "mapdata/MapData.h"
#include "platform/Folders.h"
#include "platform/Wnd.h"
#include "play/ClearRecord.h"
#include "play/PlaySession.h"

class CChildView : public platform::CWnd {
public:
    CChildView();
    ~CChildView() override;

    bool PreCreateWindow(platform::CreateStruct& cs) override;
    bool OnMessage(platform::Message& msg) override;

    // Builds stage nStage (0 <= nStage < stage count), fits the frame, sets the caption, repaints.
    void EnterStage(int nStage);
    // Opens a stage file as File > Open does once its dialog has answered with path.
    void OpenPath(const std::string& path);

    const PlaySession& GetSession() const { return m_session; }
    const CMapData& GetMapData() const { return m_MapData; }

protected:
    void OnPaint();
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    void OnFileOpen();
    void OnPlaySameStage();
    void OnUpdatePlaySameStage(platform::CCmdUI* pCmdUI);
    void OnPlayNextStage();
    void OnUpdatePlayNextStage(platform::CCmdUI* pCmdUI);
    void OnSelectStage();
    void OnUpdateSelectStage(platform::CCmdUI* pCmdUI);

private:
    // Carries out the effects in order; true when the key goes on to the default handling.
    bool Apply(const Effects& effects);
    // What the paint handler draws now.
    Scene CurrentScene() const;
    // Repaint request for the squares of these board cells; the whole view when none are named.
    void InvalidateCells(const std::vector<std::int32_t>& cells);

    CMapData m_MapData;
    ClearRecordFiles m_records{platform::PlayerDataFolder()};
    PlaySession m_session{m_MapData, m_records};
    ScenePainter m_painter;
    static const platform::MessageMap<CChildView> messageMap;
};
