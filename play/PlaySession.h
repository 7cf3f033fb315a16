// PlaySession: the rules of a game in progress, above the model and below any window. It keeps the stage, the
// mode, the key latch and the clear record, and answers each key, command and file open with what must happen.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mapdata/MapData.h"
#include "play/ClearRecord.h"
#include "play/ClientSize.h"
#include "play/ViewMode.h"

// What the window must do after an operation, in order.
struct Effect {
    enum Kind {
        PlaySound,   // id: the wave resource; it cuts off whatever plays
        Repaint,     // cells, or the whole view when none are named; without erasing
        FitClient,   // client becomes client.width x client.height; the caption shows stageNumber
        ShowMessage, // id: the string resource, in a box of the game's one type
    };
    Kind kind = Repaint;
    unsigned id = 0;
    bool fatal = false;           // ShowMessage: a close request follows the box, and no key acts any more
    ClientSize client;            // FitClient
    std::int32_t stageNumber = 0; // FitClient: 1-based
    std::vector<std::int32_t> cells; // Repaint: the board cells (row-major indices) whose look changed

    static Effect Sound(unsigned waveId) { return Make(PlaySound, waveId); }
    static Effect Paint() { return Make(Repaint, 0); }
    static Effect PaintCells(std::vector<std::int32_t> changed)
    {
        Effect e = Make(Repaint, 0);
        e.cells = std::move(changed);
        return e;
    }
    bool IsWholeRepaint() const { return kind == Repaint && cells.empty(); }
    static Effect Fit(ClientSize size, std::int32_t stageNumber)
    {
        Effect e = Make(FitClient, 0);
        e.client = size;
        e.stageNumber = stageNumber;
        return e;
    }
    static Effect Message(unsigned textId, bool fatal)
    {
        Effect e = Make(ShowMessage, textId);
        e.fatal = fatal;
        return e;
    }

    friend bool operator==(const Effect& a, const Effect& b)
    {
        return a.kind == b.kind && a.id == b.id && a.fatal == b.fatal && a.client.width == b.client.width &&
               a.client.height == b.client.height && a.stageNumber == b.stageNumber && a.cells == b.cells;
    }

private:
    static Effect Make(Kind kind, unsigned id)
    {
        Effect e;
        e.kind = kind;
        e.id = id;
        return e;
    }
};

struct Effects {
    std::vector<Effect> list;
    // The key goes on to the window's default handling once the list is done.
    bool passKeyOn = false;
};

class PlaySession {
public:
    // Both are lent for the session's whole life: the view owns the map data, the shell the store.
    PlaySession(CMapData& mapData, ClearRecordStore& records);

    // The file the user chose: load it, read its record (a notice when it has none), check the stage count,
    // enter stage 1. A file that cannot be read, or a count outside the limits, is fatal.
    Effects OpenFile(const std::string& path);

    // The one way into a stage (0 <= nStage < stage count): builds it, fits the client, sets the caption,
    // Playing mode, latch clear. A stage that cannot be built or shown is fatal.
    Effects EnterStage(std::int32_t nStage);

    // Virtual-key codes as the window hands them over.
    Effects KeyDown(unsigned nChar);
    Effects KeyUp(unsigned nChar);

    // The Game menu: each command and when it is enabled.
    Effects PlaySameStage();
    Effects PlayNextStage();
    // nChosen is the 1-based number the stage list answered with; anything outside the file changes nothing.
    Effects SelectStage(std::int32_t nChosen);
    bool CanPlaySameStage() const { return m_nMode == Playing; }
    bool CanPlayNextStage() const { return m_nMode == Cleared; }
    bool CanSelectStage() const { return m_nMode != Title; }

    std::int32_t GetStage() const { return m_nStage; }
    ViewMode GetMode() const { return m_nMode; }
    bool IsLatched() const { return m_bKeyLatch != 0; }
    const ClearRecord& GetCleared() const { return m_byCleared; }
    std::int32_t GetStageTotal() const { return m_nStageTotal; }
    const std::string& GetStgPath() const { return m_szStgPath; }
    // A fatal message was shown: the program is closing and no key acts any more.
    bool IsClosing() const { return m_bClosing; }

private:
    // The stage after the current one, when there is one; nothing otherwise.
    void NextStage(Effects& effects);
    // The board has no loose box: clear sound, Cleared mode, the stage marked and the record written.
    void Clear(Effects& effects);
    // One arrow key's move attempt, with the repaint of the cells whose look it changed.
    void Move(Direction direction, Effects& effects);
    void Fatal(Effects& effects, unsigned textId);

    CMapData& m_MapData;
    ClearRecordStore& m_records;
    std::string m_mapPath;
    std::int32_t m_nStage = 0;      // 0-based index of the current stage
    ViewMode m_nMode = Title;
    std::string m_szStgPath;        // clear record beside the open stage file
    std::uint8_t m_bKeyLatch = 0;   // 1 once a control key has acted, until one is released
    ClearRecord m_byCleared{};      // nonzero: stage i + 1 cleared
    std::int32_t m_nStageTotal = 0; // stage count copied for the stage list when a file opens
    bool m_bClosing = false;
};
