// The map data model: a whole stage file in memory, the board of the current stage, moves and pushes.
// Standard C++ only; the game view, the painters and the stage tools all build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace io {
class InputFile;
} // namespace io

enum class CellKind : std::int32_t {
    Floor = 0,        // ' '
    Goal = 1,         // '.'
    Player = 2,       // 'P'
    PlayerOnGoal = 3, // 'Q'
    Box = 4,          // '+'
    BoxOnGoal = 5,    // '*'
    Wall = 6,         // '#'
};

enum class WallShape : std::int32_t {
    None = 0, // not a wall, or a wall not shaped yet
    Pillar = 1,
    LeftEnd = 2,
    HorizMiddle = 3,
    RightEnd = 4,
    TopEnd = 5,
    VertMiddle = 6,
    BottomEnd = 7,
};

// One board square: kind, then shape, as two 32-bit integers.
struct Cell {
    CellKind kind = CellKind::Floor;
    WallShape shape = WallShape::None;
};
static_assert(sizeof(Cell) == 8, "a cell is two 32-bit integers");

// A copy of the board-info fields.
struct BoardInfo {
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nCellCount = 0;
    std::string m_strAuthor;
};

// Direction codes the view passes to MovePlayer. Any other value is answered with Ignored.
enum class Direction : std::int32_t { Down = 0, Left = 2, Right = 4, Up = 6 };

// The way the heroine faces. Not the direction codes halved: Up is 2, Right is 3.
enum class Facing : std::int32_t { Down = 0, Left = 1, Up = 2, Right = 3 };

enum class MoveResult : std::int32_t { Ignored = 0, Moved = 1, Blocked = 2 };

// What building a stage came to: built, or the step that refused it.
enum class BuildResult : std::int32_t {
    Built = 0,
    NoSuchStage = 1,  // the index lies outside 0 .. stage count - 1
    NoAuthorLine = 2, // no "/" 3 bytes after the stage's separator
    TooLarge = 3,     // more than CMapData::kMaxCellCount cells
    NoPlayer = 4,     // no "P" or "Q" on the board
};

// The cell kind a row character stands for; false for a byte that takes no column.
bool CellKindFromChar(unsigned char ch, CellKind& kind);

class CMapData {
public:
    // The byte that separates stages, wherever it stands in the file.
    static constexpr unsigned char kSeparator = 0x45; // 'E'
    // Largest board the model builds; bigger boards are refused rather than allocated.
    static constexpr std::int64_t kMaxCellCount = std::int64_t{1} << 22;

    CMapData();
    ~CMapData() = default;
    CMapData(const CMapData&) = delete;
    CMapData& operator=(const CMapData&) = delete;

    // Longest stage file: the length is a 32-bit field.
    static constexpr std::int32_t kMaxFileLength = INT32_MAX;

    // Reads the whole file. 0 on success; -1 when it cannot be opened (nothing changes then),
    // or when reading it fails part-way (the object then holds an empty file, stage count -1).
    // Only a regular file of at most kMaxFileLength bytes is read: a folder, a FIFO or a device is refused
    // without blocking.
    int LoadMapFile(const std::string& path);
    // The same from a file opened under other rules (a tool may accept pipes); the file says why on -1.
    int LoadMapFrom(io::InputFile& file);
    // The same from bytes already in memory (tools, tests, fuzzing). Always 0.
    int LoadMapBytes(const unsigned char* pBytes, std::int32_t nLength);

    // Index of the byte 3 past the (nStage + 1)-th separator, where the stage's "/" stands;
    // -1 when nStage lies outside 0 .. stage count - 1.
    std::int32_t LocateStage(std::int32_t nStage) const;

    // The building steps, each given the position p of the stage's "/" byte.
    int ReadAuthor(std::int32_t p);     // 0, or -1 when no "/" stands at p
    // Sets width, height and cell count. -1 when the board would exceed kMaxCellCount
    // (the size is then 0 x 0). The cell count is 0 whenever width or height is not positive.
    int ScanBoardSize(std::int32_t p);
    int DecodeCells(std::int32_t p);    // replaces the board; always 0
    int SetWallShapes();                // always 0
    WallShape HorzWallShape(std::int32_t r, std::int32_t c) const;
    WallShape VertWallShape(std::int32_t r, std::int32_t c) const;
    void FindPlayer();                  // m_nPlayerPos is -1 when the board holds no player
    BoardInfo GetBoardInfo() const;

    // Builds stage nStage through the steps above in their order.
    // 0 on success; -1 when the stage is missing, has no author line, is too large,
    // or holds no player square. On -1 after the author line was read, the board is undefined
    // for play (MovePlayer answers Blocked) until the next successful build.
    int BuildStage(std::int32_t nStage);
    // BuildStage, answering which step refused; the object is left exactly as BuildStage leaves it.
    BuildResult BuildStageResult(std::int32_t nStage);
    // The steps after locating, from the position p of a stage's "/" byte (an entry of LocateStages).
    BuildResult BuildStageAt(std::int32_t p);
    // LocateStage of every stage 0 .. count - 1, found in one pass over the file, so that tools walking every
    // stage stay linear in the file's length.
    std::vector<std::int32_t> LocateStages() const;

    MoveResult MovePlayer(Direction direction);
    // Solved when no cell holds a loose box.
    bool IsSolved() const;

    // Read access for the view, the painters and the tools.
    const unsigned char* GetData() const { return m_pData.get(); }
    std::int32_t GetLength() const { return m_nLength; }
    std::int32_t GetStageCount() const { return m_nStageCount; }
    const Cell* GetCells() const { return m_pCells.get(); }
    std::int32_t GetWidth() const { return m_nWidth; }
    std::int32_t GetHeight() const { return m_nHeight; }
    std::int32_t GetCellCount() const { return m_nCellCount; }
    const std::string& GetAuthor() const { return m_strAuthor; }
    std::int32_t GetPlayerPos() const { return m_nPlayerPos; }
    Facing GetFacing() const { return static_cast<Facing>(m_nFacing); }
    std::uint8_t GetStep() const { return m_bStep; }

private:
    // First byte of row 0: the byte after the first LF at or after p (m_nLength when there is none).
    std::int32_t FirstRowByte(std::int32_t p) const;
    // Index of the next separator at or after p, or m_nLength when there is none.
    std::int32_t NextSeparator(std::int32_t p) const;
    bool IsWallWithShape(std::int32_t r, std::int32_t c, WallShape a, WallShape b) const;
    bool IsUnshapedWall(std::int32_t r, std::int32_t c) const;
    Cell& CellAt(std::int32_t r, std::int32_t c) { return m_pCells[static_cast<std::size_t>(r) * m_nWidth + c]; }
    const Cell& CellAt(std::int32_t r, std::int32_t c) const { return m_pCells[static_cast<std::size_t>(r) * m_nWidth + c]; }

    std::unique_ptr<unsigned char[]> m_pData;
    std::int32_t m_nLength = 0;
    std::int32_t m_nStageCount = 0;
    std::unique_ptr<Cell[]> m_pCells;
    // board info
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nCellCount = 0;
    std::string m_strAuthor;
    // player state
    std::int32_t m_nPlayerPos = 0;
    std::int32_t m_nFacing = 0;
    std::uint8_t m_bStep = 0;
};
