// Automatic solver for a built stage board: finds a push sequence, proves a stage unsolvable, or gives up at a limit.
// Standard C++ only; works on a board that CMapData has built and never changes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CMapData;

enum class SolveVerdict : std::int32_t {
    Solved = 0,     // m_strMoves replays the stage to its solved state
    Unsolvable = 1, // the search covered every reachable position: no solution exists
    GaveUp = 2,     // a limit was reached first; nothing is known
};

enum class GiveUpReason : std::int32_t {
    None = 0,
    TimeLimit = 1,
    MemoryLimit = 2,
    BoardTooLarge = 3, // more squares than the compact state encoding holds
};

// Default budget of one solve: the memory bound covers every table the search grows.
constexpr double kDefaultSolveSeconds = 10.0;
constexpr std::size_t kDefaultSolveMegabytes = 512;

struct SolveLimits {
    double m_dTimeLimit = kDefaultSolveSeconds;                 // seconds of wall-clock time; <= 0 means none
    std::size_t m_nMemoryLimit = kDefaultSolveMegabytes << 20; // bytes
};

struct SolveResult {
    SolveVerdict m_nVerdict = SolveVerdict::GaveUp;
    GiveUpReason m_nReason = GiveUpReason::None;
    // Moves as letters u d l r, upper case where the step pushes a box.
    std::string m_strMoves;
    std::int64_t m_nMoveCount = 0;
    std::int64_t m_nPushCount = 0;
    std::uint64_t m_nExplored = 0;  // positions expanded
    std::uint64_t m_nGenerated = 0; // distinct positions stored
    double m_dSeconds = 0.0;
    std::size_t m_nPeakBytes = 0;   // largest size the search tables reached
};

// Solves the stage currently built in map (after a successful BuildStage). The stage counts as solved
// when no loose box is left, as the game judges it: goals may outnumber boxes, and more boxes than goals
// can never be solved. Squares off the board block like walls; a second player square blocks like a wall.
SolveResult SolveStage(const CMapData& map, const SolveLimits& limits = SolveLimits{});

// The same on a bare board (row-major cells, width, height, player index), for callers without a CMapData.
struct Cell;
SolveResult SolveBoard(const Cell* pCells, std::int32_t nWidth, std::int32_t nHeight, std::int32_t nPlayerPos,
                       const SolveLimits& limits = SolveLimits{});

// Short English words for reports: "solved", "unsolvable", "gave up"; and the reason of a give-up.
const char* VerdictText(SolveVerdict verdict);
const char* GiveUpText(GiveUpReason reason);
