// The solver's entry points: checks the board, analyses it, runs the search and counts the answer's moves.
#include "solver/Solver.h"

#include "mapdata/MapData.h"
#include "solver/Search.h"
#include "solver/SolverBoard.h"

#include <chrono>

namespace solver {

Result SolveBoard(const Cell* cells, std::int32_t width, std::int32_t height, std::int32_t playerPos,
                  const Limits& limits)
{
    const auto started = std::chrono::steady_clock::now();
    Result result;
    SolverBoard board;
    const bool hasPlayer = cells != nullptr && width > 0 && height > 0 && playerPos >= 0 &&
                           std::int64_t{playerPos} < std::int64_t{width} * height;
    const SolverBoard::BuildResult built =
        hasPlayer ? board.Build(cells, width, height, playerPos) : SolverBoard::BuildResult::Unsolvable;
    if (!hasPlayer || built == SolverBoard::BuildResult::Unsolvable) {
        result.verdict = Verdict::Unsolvable; // nobody to push the boxes, or a box nobody can reach
    } else if (built == SolverBoard::BuildResult::TooLarge) {
        result.verdict = Verdict::GaveUp;
        result.reason = GiveUpReason::BoardTooLarge;
    } else if (board.Boxes().size() > board.Goals().size()) {
        result.verdict = Verdict::Unsolvable; // some box can never stand on a goal
    } else if (board.DistanceBytes() > limits.memoryBytes / 2) {
        result.verdict = Verdict::GaveUp;
        result.reason = GiveUpReason::MemoryLimit;
    } else {
        board.Analyse();
        RunSearch(board, limits, started, result);
    }
    for (const char ch : result.moves) {
        if (ch >= 'A' && ch <= 'Z')
            ++result.pushCount;
    }
    result.moveCount = static_cast<std::int64_t>(result.moves.size());
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

Result Solve(const CMapData& map, const Limits& limits)
{
    return SolveBoard(map.GetCells(), map.GetWidth(), map.GetHeight(), map.GetPlayerPos(), limits);
}

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Solved:
        return "solved";
    case Verdict::Unsolvable:
        return "unsolvable";
    case Verdict::GaveUp:
        break;
    }
    return "gave up";
}

const char* GiveUpText(GiveUpReason reason)
{
    switch (reason) {
    case GiveUpReason::TimeLimit:
        return "time limit";
    case GiveUpReason::MemoryLimit:
        return "memory limit";
    case GiveUpReason::BoardTooLarge:
        return "board too large";
    case GiveUpReason::None:
        break;
    }
    return "";
}

} // namespace solver
