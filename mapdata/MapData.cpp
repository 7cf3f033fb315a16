// Loading a stage file, building one stage's board from its bytes, and moving the player on it.
#include "mapdata/MapData.h"

#include "io/ReadFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kLF = 0x0A;
constexpr unsigned char kSlash = '/';

struct Step {
    std::int32_t dx;
    std::int32_t dy;
    Facing facing;
};

// The four direction codes; false for any other value.
bool StepFor(Direction direction, Step& step)
{
    switch (direction) {
    case Direction::Down: step = {0, 1, Facing::Down}; return true;
    case Direction::Left: step = {-1, 0, Facing::Left}; return true;
    case Direction::Right: step = {1, 0, Facing::Right}; return true;
    case Direction::Up: step = {0, -1, Facing::Up}; return true;
    }
    return false;
}

// Number of separator bytes in data[0 .. length). Separators are sparse in a stage file, so hopping from one
// to the next with memchr is several times faster than comparing every byte (std::count does not vectorise).
std::int32_t CountSeparators(const unsigned char* data, std::int32_t length)
{
    std::int32_t count = 0;
    const unsigned char* const end = data + length;
    const unsigned char* p = data;
    while (p < end &&
           (p = static_cast<const unsigned char*>(std::memchr(p, CMapData::kSeparator, static_cast<std::size_t>(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

} // namespace

bool CellKindFromChar(unsigned char ch, CellKind& kind)
{
    switch (ch) {
    case ' ': kind = CellKind::Floor; return true;
    case '.': kind = CellKind::Goal; return true;
    case 'P': kind = CellKind::Player; return true;
    case 'Q': kind = CellKind::PlayerOnGoal; return true;
    case '+': kind = CellKind::Box; return true;
    case '*': kind = CellKind::BoxOnGoal; return true;
    case '#': kind = CellKind::Wall; return true;
    default: return false;
    }
}

CMapData::CMapData()
    : m_pData(new unsigned char[0]), m_pCells(new Cell[0])
{
}

int CMapData::LoadMapFile(const std::string& path)
{
    // Paths are native byte strings here, so no locale switch is needed to open them.
    io::InputRules rules;
    rules.maxBytes = static_cast<std::uint64_t>(kMaxFileLength);
    io::InputFile file;
    if (!file.Open(path, rules))
        return -1;
    return LoadMapFrom(file);
}

int CMapData::LoadMapFrom(io::InputFile& file)
{
    if (file.IsStream()) {
        // A pipe's length is known only at its end; nothing changes unless all of it arrived within the limit.
        std::string bytes;
        if (!file.ReadToEnd(bytes) || bytes.size() > static_cast<std::size_t>(kMaxFileLength))
            return -1;
        LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
        return 0;
    }
    // Opening refused anything longer than the file's rules allow; the 32-bit length caps what is left.
    if (file.Size() > static_cast<std::uint64_t>(kMaxFileLength))
        return -1;
    const auto nLength = static_cast<std::int32_t>(file.Size());
    // The old bytes go first, so the new ones can take over their memory instead of faulting in fresh pages.
    m_pData.reset();
    m_pData.reset(new unsigned char[static_cast<std::size_t>(nLength)]);
    if (!file.Read(m_pData.get(), static_cast<std::size_t>(nLength))) {
        // A file that shrank or failed while being read: hold no stages rather than half a file.
        m_pData.reset(new unsigned char[0]);
        m_nLength = 0;
        m_nStageCount = -1;
        return -1;
    }
    m_nLength = nLength;
    m_nStageCount = CountSeparators(m_pData.get(), m_nLength) - 1;
    return 0;
}

int CMapData::LoadMapBytes(const unsigned char* pBytes, std::int32_t nLength)
{
    nLength = std::max<std::int32_t>(nLength, 0);
    std::unique_ptr<unsigned char[]> pData(new unsigned char[static_cast<std::size_t>(nLength)]);
    if (nLength > 0)
        std::memcpy(pData.get(), pBytes, static_cast<std::size_t>(nLength));
    m_pData = std::move(pData);
    m_nLength = nLength;
    m_nStageCount = CountSeparators(m_pData.get(), m_nLength) - 1;
    return 0;
}

std::int32_t CMapData::NextSeparator(std::int32_t p) const
{
    if (p >= m_nLength)
        return m_nLength;
    const void* hit = std::memchr(m_pData.get() + p, kSeparator, static_cast<std::size_t>(m_nLength - p));
    return hit ? static_cast<std::int32_t>(static_cast<const unsigned char*>(hit) - m_pData.get()) : m_nLength;
}

std::int32_t CMapData::LocateStage(std::int32_t nStage) const
{
    // Only stages followed by another separator exist, so the stage's rows always end at an "E".
    if (nStage < 0 || nStage >= m_nStageCount)
        return -1;
    std::int32_t at = -1;
    for (std::int32_t seen = 0; seen <= nStage; ++seen)
        at = NextSeparator(at + 1);
    return at + 3;
}

int CMapData::ReadAuthor(std::int32_t p)
{
    m_strAuthor.clear();
    if (p < 0 || p >= m_nLength || m_pData[p] != kSlash)
        return -1;
    // Up to, not including, the LF; the CR before it stays. A file that ends first ends the name.
    const unsigned char* begin = m_pData.get() + p + 1;
    const unsigned char* end = m_pData.get() + m_nLength;
    const unsigned char* lf = std::find(begin, end, kLF);
    m_strAuthor.assign(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(lf - begin));
    return 0;
}

std::int32_t CMapData::FirstRowByte(std::int32_t p) const
{
    if (p < 0 || p >= m_nLength)
        return m_nLength;
    const void* lf = std::memchr(m_pData.get() + p, kLF, static_cast<std::size_t>(m_nLength - p));
    return lf ? static_cast<std::int32_t>(static_cast<const unsigned char*>(lf) - m_pData.get()) + 1 : m_nLength;
}

int CMapData::ScanBoardSize(std::int32_t p)
{
    const std::int32_t stop = NextSeparator(FirstRowByte(p));
    std::int32_t nLine = 0;
    std::int32_t nLongest = 0;
    std::int32_t nRows = 0;
    for (std::int32_t i = FirstRowByte(p); i < stop; ++i) {
        if (m_pData[i] == kLF) {
            nLongest = std::max(nLongest, nLine);
            ++nRows;
            nLine = 0;
        } else {
            ++nLine;
        }
    }
    m_nWidth = nLongest - 1;
    m_nHeight = nRows;
    const std::int64_t nCells = (m_nWidth > 0 && m_nHeight > 0) ? std::int64_t{m_nWidth} * m_nHeight : 0;
    if (nCells > kMaxCellCount) {
        m_nWidth = m_nHeight = m_nCellCount = 0;
        return -1;
    }
    m_nCellCount = static_cast<std::int32_t>(nCells);
    return 0;
}

int CMapData::DecodeCells(std::int32_t p)
{
    m_pCells.reset(new Cell[static_cast<std::size_t>(m_nCellCount)]());
    const std::int32_t stop = NextSeparator(FirstRowByte(p));
    std::int32_t r = 0;
    std::int32_t c = 0;
    for (std::int32_t i = FirstRowByte(p); i < stop; ++i) {
        const unsigned char ch = m_pData[i];
        CellKind kind;
        if (ch == kLF) {
            c = 0;
            ++r;
        } else if (CellKindFromChar(ch, kind)) {
            // Rows longer than the width (LF-only line ends) and a tail after the last LF
            // are dropped rather than spilled into other rows.
            if (r < m_nHeight && c < m_nWidth)
                CellAt(r, c).kind = kind;
            ++c;
        }
    }
    return 0;
}

bool CMapData::IsWallWithShape(std::int32_t r, std::int32_t c, WallShape a, WallShape b) const
{
    const Cell& cell = CellAt(r, c);
    return cell.kind == CellKind::Wall && (cell.shape == a || cell.shape == b);
}

bool CMapData::IsUnshapedWall(std::int32_t r, std::int32_t c) const
{
    const Cell& cell = CellAt(r, c);
    return cell.kind == CellKind::Wall && cell.shape == WallShape::None;
}

WallShape CMapData::HorzWallShape(std::int32_t r, std::int32_t c) const
{
    const bool joinedLeft = c != 0 && IsWallWithShape(r, c - 1, WallShape::LeftEnd, WallShape::HorizMiddle);
    const bool openRight = c != m_nWidth - 1 && IsUnshapedWall(r, c + 1);
    if (joinedLeft)
        return openRight ? WallShape::HorizMiddle : WallShape::RightEnd;
    return openRight ? WallShape::LeftEnd : WallShape::None;
}

WallShape CMapData::VertWallShape(std::int32_t r, std::int32_t c) const
{
    const bool openBelow = r != m_nHeight - 1 && IsUnshapedWall(r + 1, c);
    const bool joinedAbove = r != 0 && IsWallWithShape(r - 1, c, WallShape::TopEnd, WallShape::VertMiddle);
    if (openBelow)
        return joinedAbove ? WallShape::VertMiddle : WallShape::TopEnd;
    return joinedAbove ? WallShape::BottomEnd : WallShape::Pillar;
}

int CMapData::SetWallShapes()
{
    for (std::int32_t r = 0; r < m_nHeight; ++r)
        for (std::int32_t c = 0; c < m_nWidth; ++c)
            if (IsUnshapedWall(r, c))
                CellAt(r, c).shape = HorzWallShape(r, c);
    for (std::int32_t r = 0; r < m_nHeight; ++r)
        for (std::int32_t c = 0; c < m_nWidth; ++c)
            if (IsUnshapedWall(r, c))
                CellAt(r, c).shape = VertWallShape(r, c);
    return 0;
}

void CMapData::FindPlayer()
{
    m_nPlayerPos = -1;
    for (std::int32_t i = 0; i < m_nCellCount; ++i) {
        if (m_pCells[i].kind == CellKind::Player || m_pCells[i].kind == CellKind::PlayerOnGoal) {
            m_nPlayerPos = i;
            break;
        }
    }
    m_nFacing = static_cast<std::int32_t>(Facing::Down);
    m_bStep = 0;
}

BoardInfo CMapData::GetBoardInfo() const
{
    return BoardInfo{m_nWidth, m_nHeight, m_nCellCount, m_strAuthor};
}

int CMapData::BuildStage(std::int32_t nStage)
{
    return BuildStageResult(nStage) == BuildResult::Built ? 0 : -1;
}

BuildResult CMapData::BuildStageResult(std::int32_t nStage)
{
    const std::int32_t p = LocateStage(nStage);
    if (p < 0)
        return BuildResult::NoSuchStage;
    return BuildStageAt(p);
}

BuildResult CMapData::BuildStageAt(std::int32_t p)
{
    if (ReadAuthor(p) != 0)
        return BuildResult::NoAuthorLine;
    if (ScanBoardSize(p) != 0) {
        // Keep the cells consistent with the 0 x 0 size just set.
        m_pCells.reset(new Cell[0]);
        m_nPlayerPos = -1;
        return BuildResult::TooLarge;
    }
    DecodeCells(p);
    SetWallShapes();
    FindPlayer();
    return m_nPlayerPos < 0 ? BuildResult::NoPlayer : BuildResult::Built;
}

std::vector<std::int32_t> CMapData::LocateStages() const
{
    std::vector<std::int32_t> positions;
    if (m_nStageCount <= 0)
        return positions;
    positions.reserve(static_cast<std::size_t>(m_nStageCount));
    std::int32_t at = NextSeparator(0);
    for (std::int32_t n = 0; n < m_nStageCount; ++n) {
        positions.push_back(at + 3);
        at = NextSeparator(at + 1);
    }
    return positions;
}

MoveResult CMapData::MovePlayer(Direction direction)
{
    Step step;
    if (!StepFor(direction, step))
        return MoveResult::Ignored;
    m_nFacing = static_cast<std::int32_t>(step.facing);
    m_bStep = static_cast<std::uint8_t>(m_bStep ^ 1);

    if (m_nPlayerPos < 0 || m_nPlayerPos >= m_nCellCount)
        return MoveResult::Blocked; // no board to walk on
    const std::int32_t row = m_nPlayerPos / m_nWidth;
    const std::int32_t col = m_nPlayerPos % m_nWidth;
    // Squares off the board, including those that would wrap into the next row, block like walls.
    auto indexAt = [&](std::int32_t distance) -> std::int32_t {
        const std::int32_t r = row + step.dy * distance;
        const std::int32_t c = col + step.dx * distance;
        if (r < 0 || r >= m_nHeight || c < 0 || c >= m_nWidth)
            return -1;
        return r * m_nWidth + c;
    };

    const std::int32_t t = indexAt(1);
    if (t < 0)
        return MoveResult::Blocked;
    Cell& target = m_pCells[t];
    switch (target.kind) {
    case CellKind::Floor:
        target.kind = CellKind::Player;
        break;
    case CellKind::Goal:
        target.kind = CellKind::PlayerOnGoal;
        break;
    case CellKind::Box:
    case CellKind::BoxOnGoal: {
        // The square beyond matters only when there is a box to push.
        const std::int32_t b = indexAt(2);
        if (b < 0)
            return MoveResult::Blocked;
        Cell& beyond = m_pCells[b];
        if (beyond.kind == CellKind::Floor)
            beyond.kind = CellKind::Box;
        else if (beyond.kind == CellKind::Goal)
            beyond.kind = CellKind::BoxOnGoal;
        else
            return MoveResult::Blocked;
        target.kind = target.kind == CellKind::Box ? CellKind::Player : CellKind::PlayerOnGoal;
        break;
    }
    default:
        return MoveResult::Blocked;
    }

    Cell& old = m_pCells[m_nPlayerPos];
    if (old.kind == CellKind::Player)
        old.kind = CellKind::Floor;
    else if (old.kind == CellKind::PlayerOnGoal)
        old.kind = CellKind::Goal;
    m_nPlayerPos = t;
    return MoveResult::Moved;
}

bool CMapData::IsSolved() const
{
    return std::none_of(m_pCells.get(), m_pCells.get() + m_nCellCount,
                        [](const Cell& cell) { return cell.kind == CellKind::Box; });
}
