// The play rules: opening a file, entering stages, the key latch, moves, the solved test and the clear.
#include "play/PlaySession.h"

#include <utility>

#include "res/VirtualKeys.h"
#include "res/ResourceIds.h"

namespace {

// The seven keys the latch covers: the arrows, Escape, Insert and Delete.
bool IsControlKey(unsigned nChar)
{
    switch (nChar) {
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_ESCAPE:
    case VK_DELETE:
    case VK_INSERT:
        return true;
    default:
        return false;
    }
}

// Precondition: nChar is an arrow key.
Direction DirectionOf(unsigned nChar)
{
    switch (nChar) {
    case VK_LEFT: return Direction::Left;
    case VK_RIGHT: return Direction::Right;
    case VK_UP: return Direction::Up;
    default: return Direction::Down;
    }
}

void Append(Effects& to, const Effects& from) { to.list.insert(to.list.end(), from.list.begin(), from.list.end()); }

} // namespace

PlaySession::PlaySession(CMapData& mapData, ClearRecordStore& records) : m_MapData(mapData), m_records(records) {}

Effects PlaySession::OpenFile(const std::string& path)
{
    Effects effects;
    if (m_MapData.LoadMapFile(path) != 0) {
        Fatal(effects, IDS_LOAD_ERROR);
        return effects;
    }
    m_mapPath = path;
    m_szStgPath = MakeStgPath(path);
    if (m_records.Read(m_mapPath, m_szStgPath, m_byCleared) != 0) {
        // Nothing of the file before may carry over; nothing is written until a clear.
        m_byCleared.fill(0);
        effects.list.push_back(Effect::Message(IDS_NO_CLEAR_RECORD, false));
    }
    const std::int32_t nCount = m_MapData.GetStageCount();
    if (nCount < kMinStageCount || nCount > kMaxStageCount) {
        Fatal(effects, IDS_STAGE_COUNT_ERROR);
        return effects;
    }
    m_nStageTotal = nCount;
    Append(effects, EnterStage(0));
    return effects;
}

Effects PlaySession::EnterStage(std::int32_t nStage)
{
    Effects effects;
    m_nStage = nStage;
    // A stage outside the file, without its author line or player, or too large to show: the model refuses the
    // first three without reading outside the file text; all are reported alike. The mode stays as it was.
    ClientSize client;
    if (m_MapData.BuildStage(nStage) != 0 || !ClientSizeForBoard(m_MapData.GetWidth(), m_MapData.GetHeight(), client)) {
        Fatal(effects, IDS_AUTHOR_ERROR);
        return effects;
    }
    effects.list.push_back(Effect::Fit(client, m_nStage + 1));
    m_nMode = Playing;
    m_bKeyLatch = 0;
    effects.list.push_back(Effect::Paint());
    return effects;
}

Effects PlaySession::KeyDown(unsigned nChar)
{
    Effects effects;
    // Keys queued before the close is reached must not play on (or mark the record) in a half-changed state.
    if (m_bClosing) {
        effects.passKeyOn = true;
        return effects;
    }
    // Enter goes on after a clear, whatever the latch says.
    if (m_nMode == Cleared && nChar == VK_RETURN) {
        NextStage(effects);
        return effects;
    }
    if (m_nMode != Playing) {
        effects.passKeyOn = true;
        return effects;
    }

    switch (nChar) {
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
        if (!m_bKeyLatch) {
            Move(DirectionOf(nChar), effects);
            m_bKeyLatch = 1;
        }
        break;
    case VK_ESCAPE:
    case VK_DELETE:
    case VK_INSERT:
        if (!m_bKeyLatch) {
            if (nChar == VK_ESCAPE)
                Append(effects, EnterStage(m_nStage));
            else if (nChar == VK_DELETE && m_nStage > 0)
                Append(effects, EnterStage(m_nStage - 1));
            else if (nChar == VK_INSERT)
                NextStage(effects);
            // Set also where nothing changed, at either end of the file.
            m_bKeyLatch = 1;
            return effects;
        }
        break;
    default:
        break;
    }

    if (m_MapData.IsSolved())
        Clear(effects);
    else
        effects.passKeyOn = true;
    return effects;
}

Effects PlaySession::KeyUp(unsigned nChar)
{
    Effects effects;
    if (m_nMode == Playing && IsControlKey(nChar))
        m_bKeyLatch = 0;
    effects.passKeyOn = true;
    return effects;
}

Effects PlaySession::PlaySameStage() { return EnterStage(m_nStage); }

Effects PlaySession::PlayNextStage()
{
    Effects effects;
    NextStage(effects);
    return effects;
}

Effects PlaySession::SelectStage(std::int32_t nChosen)
{
    // 0, a negative number or one above the stage count leave the stage as it is.
    if (nChosen < 1 || nChosen > m_MapData.GetStageCount())
        return Effects{};
    return EnterStage(nChosen - 1);
}

void PlaySession::NextStage(Effects& effects)
{
    // On the last stage there is nowhere to go; the session stays as it is.
    if (m_nStage < m_MapData.GetStageCount() - 1)
        Append(effects, EnterStage(m_nStage + 1));
}

void PlaySession::Move(Direction direction, Effects& effects)
{
    const std::int32_t width = m_MapData.GetWidth();
    const std::int32_t height = m_MapData.GetHeight();
    const std::int32_t from = m_MapData.GetPlayerPos();
    const bool onBoard = width > 0 && height > 0 && from >= 0 && from < m_MapData.GetCellCount();
    // The square beyond the target, where a pushed chest lands; -1 off the board.
    std::int32_t beyond = -1;
    bool pushing = false;
    if (onBoard) {
        const int dx = direction == Direction::Left ? -1 : direction == Direction::Right ? 1 : 0;
        const int dy = direction == Direction::Up ? -1 : direction == Direction::Down ? 1 : 0;
        const std::int32_t row = from / width + 2 * dy;
        const std::int32_t col = from % width + 2 * dx;
        if (row >= 0 && row < height && col >= 0 && col < width) {
            beyond = row * width + col;
            const CellKind target = m_MapData.GetCells()[from + dy * width + dx].kind;
            pushing = target == CellKind::Box || target == CellKind::BoxOnGoal;
        }
    }

    const MoveResult result = m_MapData.MovePlayer(direction);
    if (result == MoveResult::Ignored)
        return;
    if (result == MoveResult::Moved)
        effects.list.push_back(Effect::Sound(IDR_WAVE_STEP));
    if (!onBoard) {
        effects.list.push_back(Effect::Paint());
        return;
    }
    // Blocked: the heroine turned and changed her pose where she stands. Moved: she left one square for the
    // next, and a pushed chest went one further.
    std::vector<std::int32_t> changed{from};
    if (result == MoveResult::Moved) {
        changed.push_back(m_MapData.GetPlayerPos());
        if (pushing)
            changed.push_back(beyond);
    }
    effects.list.push_back(Effect::PaintCells(std::move(changed)));
}

void PlaySession::Clear(Effects& effects)
{
    // The clear sound cuts off the step sound of the push that solved the stage.
    effects.list.push_back(Effect::Sound(IDR_WAVE_CLEAR));
    m_nMode = Cleared;
    if (m_nStage < 0 || static_cast<std::size_t>(m_nStage) >= m_byCleared.size()) {
        Fatal(effects, IDS_BAD_STAGE_NUMBER);
        return;
    }
    m_byCleared[static_cast<std::size_t>(m_nStage)] = 1;
    // Only the chests on goals look different once the stage is cleared: they open.
    std::vector<std::int32_t> chests;
    const Cell* cells = m_MapData.GetCells();
    for (std::int32_t i = 0; cells != nullptr && i < m_MapData.GetCellCount(); ++i) {
        if (cells[i].kind == CellKind::BoxOnGoal)
            chests.push_back(i);
    }
    effects.list.push_back(chests.empty() ? Effect::Paint() : Effect::PaintCells(std::move(chests)));
    // Written after every clear, also when the stage was marked before.
    if (m_records.Write(m_mapPath, m_szStgPath, m_byCleared) != 0)
        Fatal(effects, IDS_SAVE_ERROR);
    effects.passKeyOn = true;
}

void PlaySession::Fatal(Effects& effects, unsigned textId)
{
    effects.list.push_back(Effect::Message(textId, true));
    m_bClosing = true;
}
