// Robustness rounds over arbitrary bytes, one per entry point: a stage file through load, every build and
// random moves; the check command's analysis; XSB import; and the export-then-import round trip. Shared by the
// bounded randomized test and the libFuzzer targets; a broken invariant aborts with its reason.
#pragma once

#include "mapdata/MapData.h"
#include "stagetool/BoardText.h"
#include "stagetool/Check.h"
#include "stagetool/Xsb.h"
#include "tests/stagetool/XsbRoundTrip.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzcore {

// xorshift64*: tiny and the same on every platform, so a seed always replays the same round.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint32_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // 0 <= result < n, n > 0
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

private:
    std::uint64_t state_;
};

[[noreturn]] inline void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, file, line);
    std::abort();
}

#define FUZZ_REQUIRE(cond)                              \
    do {                                                \
        if (!(cond))                                    \
            ::fuzzcore::Fail(#cond, __FILE__, __LINE__); \
    } while (0)

inline bool IsPlayer(CellKind kind) { return kind == CellKind::Player || kind == CellKind::PlayerOnGoal; }
inline bool IsBox(CellKind kind) { return kind == CellKind::Box || kind == CellKind::BoxOnGoal; }
inline bool IsGoal(CellKind kind)
{
    return kind == CellKind::Goal || kind == CellKind::PlayerOnGoal || kind == CellKind::BoxOnGoal;
}

// Boards up to a quarter of this many cells are compared whole after every move and dumped as text; larger ones
// are checked around the move only, and whole once the moves are done. Boards up to this size are compared whole
// after a rebuild.
constexpr std::int32_t kCompareLimit = 1 << 10;

struct Census {
    std::int32_t players = 0, boxes = 0, goals = 0, loose = 0;
};

inline Census Count(const CMapData& map)
{
    Census census;
    const Cell* cells = map.GetCells();
    for (std::int32_t i = 0; i < map.GetCellCount(); ++i) {
        census.players += IsPlayer(cells[i].kind);
        census.boxes += IsBox(cells[i].kind);
        census.goals += IsGoal(cells[i].kind);
        census.loose += cells[i].kind == CellKind::Box;
    }
    return census;
}

// A board just built: sizes agree, the player stands on a player square, every wall and only walls are shaped.
inline void CheckBuiltBoard(const CMapData& map)
{
    const std::int32_t width = map.GetWidth(), height = map.GetHeight(), cells = map.GetCellCount();
    FUZZ_REQUIRE(cells > 0 && cells <= CMapData::kMaxCellCount);
    FUZZ_REQUIRE(static_cast<std::int64_t>(width) * height == cells);
    FUZZ_REQUIRE(map.GetPlayerPos() >= 0 && map.GetPlayerPos() < cells);
    FUZZ_REQUIRE(IsPlayer(map.GetCells()[map.GetPlayerPos()].kind));
    FUZZ_REQUIRE(map.GetFacing() == Facing::Down && map.GetStep() == 0);
    for (std::int32_t i = 0; i < cells; ++i) {
        const Cell& cell = map.GetCells()[i];
        const auto kind = static_cast<int>(cell.kind), shape = static_cast<int>(cell.shape);
        FUZZ_REQUIRE(kind >= 0 && kind <= 6);
        if (cell.kind == CellKind::Wall)
            FUZZ_REQUIRE(shape >= 1 && shape <= 7);
        else
            FUZZ_REQUIRE(shape == 0);
    }
}

// Random moves on a built board; every step keeps the board's rules.
inline void PlayRandomly(CMapData& map, Rng& rng)
{
    const std::int32_t width = map.GetWidth(), height = map.GetHeight(), cells = map.GetCellCount();
    const Census start = Count(map);
    const bool compare = cells <= kCompareLimit / 4;
    const std::vector<Cell> initial(map.GetCells(), map.GetCells() + cells);
    std::vector<Cell> before(compare ? static_cast<std::size_t>(cells) : 0);
    const std::uint32_t moves = rng.Below(48);
    for (std::uint32_t m = 0; m < moves; ++m) {
        static const std::int32_t kCodes[] = {0, 2, 4, 6, 0, 2, 4, 6, 1, 7, -1, 100};
        const std::int32_t code = kCodes[rng.Below(sizeof kCodes / sizeof kCodes[0])];
        const std::int32_t from = map.GetPlayerPos();
        const std::uint8_t step = map.GetStep();
        const Facing facing = map.GetFacing();
        // The square the move aims at and the one beyond it, when they are on the board.
        const std::int32_t dr = code == 0 ? 1 : code == 6 ? -1 : 0, dc = code == 2 ? -1 : code == 4 ? 1 : 0;
        std::int32_t line[3] = {from, -1, -1};
        for (std::int32_t k = 1; k <= 2; ++k) {
            const std::int32_t r = from / width + dr * k, c = from % width + dc * k;
            if ((dr || dc) && r >= 0 && r < height && c >= 0 && c < width)
                line[k] = r * width + c;
            else
                break;
        }
        Cell lineBefore[3];
        for (int k = 0; k < 3; ++k)
            if (line[k] >= 0)
                lineBefore[k] = map.GetCells()[line[k]];
        if (compare)
            std::copy(map.GetCells(), map.GetCells() + cells, before.begin());
        const MoveResult result = map.MovePlayer(static_cast<Direction>(code));
        const bool valid = code == 0 || code == 2 || code == 4 || code == 6;
        if (!valid) {
            FUZZ_REQUIRE(result == MoveResult::Ignored);
            FUZZ_REQUIRE(map.GetStep() == step && map.GetFacing() == facing && map.GetPlayerPos() == from);
        } else {
            FUZZ_REQUIRE(result == MoveResult::Moved || result == MoveResult::Blocked);
            FUZZ_REQUIRE(map.GetStep() == (step ^ 1));
            static const Facing kFacing[] = {Facing::Down, Facing::Down, Facing::Left, Facing::Left,
                                             Facing::Right, Facing::Right, Facing::Up};
            FUZZ_REQUIRE(map.GetFacing() == kFacing[code]);
        }
        const std::int32_t after = map.GetPlayerPos();
        FUZZ_REQUIRE(after >= 0 && after < cells);
        FUZZ_REQUIRE(IsPlayer(map.GetCells()[after].kind));
        if (result == MoveResult::Moved) {
            // One square up, down, left or right, never wrapping into another row.
            FUZZ_REQUIRE(after == line[1]);
            const bool pushed = IsBox(lineBefore[1].kind);
            FUZZ_REQUIRE(!pushed || (line[2] >= 0 && IsBox(map.GetCells()[line[2]].kind)));
        } else {
            FUZZ_REQUIRE(after == from);
            for (int k = 0; k < 3; ++k)
                if (line[k] >= 0)
                    FUZZ_REQUIRE(map.GetCells()[line[k]].kind == lineBefore[k].kind);
        }
        if (compare) {
            // Nothing off the line of the move changes.
            for (std::int32_t i = 0; i < cells; ++i)
                if (i != line[0] && i != line[1] && i != line[2])
                    FUZZ_REQUIRE(map.GetCells()[i].kind == before[static_cast<std::size_t>(i)].kind);
        }
    }
    const Census now = Count(map);
    FUZZ_REQUIRE(now.boxes == start.boxes && now.goals == start.goals);
    if (start.players == 1)
        FUZZ_REQUIRE(now.players == 1);
    FUZZ_REQUIRE(map.IsSolved() == (now.loose == 0));
    // Walls and their shapes never change.
    for (std::int32_t i = 0; i < cells; ++i) {
        const Cell& a = map.GetCells()[i];
        const Cell& b = initial[static_cast<std::size_t>(i)];
        FUZZ_REQUIRE((a.kind == CellKind::Wall) == (b.kind == CellKind::Wall) && a.shape == b.shape);
    }
}

inline void Load(CMapData& map, const unsigned char* data, std::size_t size)
{
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(size, 1u << 24));
    FUZZ_REQUIRE(map.LoadMapBytes(data, length) == 0);
    FUZZ_REQUIRE(map.GetLength() == length);
    FUZZ_REQUIRE(map.GetStageCount() ==
                 static_cast<std::int32_t>(std::count(data, data + length, CMapData::kSeparator)) - 1);
}

// Every stage the file has, built in one pass from LocateStages, plus the indices just outside it. A sample of
// the stages (the first few, the last, one in 64 of the others) is built again through BuildStageResult and
// BuildStage, which locate a stage from the file's start and so cost its number each, and played: the sample
// shows the builds agree, that a board keeps the rules under random moves and that building again restores it,
// while the whole stays linear in the file.
inline void ExerciseModel(const unsigned char* data, std::size_t size, std::uint64_t seed)
{
    Rng rng(seed);
    CMapData map;
    Load(map, data, size);
    const std::int32_t count = map.GetStageCount();
    const std::vector<std::int32_t> positions = map.LocateStages();
    FUZZ_REQUIRE(static_cast<std::int32_t>(positions.size()) == std::max(count, 0));

    for (std::int32_t n : {-1, count, count + 1, INT32_MIN, INT32_MAX}) {
        FUZZ_REQUIRE(map.BuildStageResult(n) == BuildResult::NoSuchStage);
        FUZZ_REQUIRE(map.BuildStage(n) == -1);
    }
    for (std::int32_t n = 0; n < count; ++n) {
        const std::int32_t p = positions[static_cast<std::size_t>(n)];
        const BuildResult result = map.BuildStageAt(p);
        FUZZ_REQUIRE(result != BuildResult::NoSuchStage);
        const bool sampled = n < 4 || n == count - 1 || rng.Below(64) == 0;
        if (sampled) {
            FUZZ_REQUIRE(map.LocateStage(n) == p);
            FUZZ_REQUIRE(map.BuildStageResult(n) == result);
        }
        if (result == BuildResult::Built && sampled) {
            CheckBuiltBoard(map);
            const bool small = map.GetCellCount() <= kCompareLimit;
            // The text form costs a number's formatting per cell: small boards show its shape well enough.
            if (map.GetCellCount() <= kCompareLimit / 4) {
                const std::string dump = stagetool::DumpBoard(map, n, true);
                FUZZ_REQUIRE(static_cast<std::int32_t>(std::count(dump.begin(), dump.end(), '\n')) ==
                             map.GetHeight() + 2);
            }
            const std::vector<Cell> built(map.GetCells(), map.GetCells() + (small ? map.GetCellCount() : 0));
            const std::int32_t start = map.GetPlayerPos();
            PlayRandomly(map, rng);
            // Building again restores the board exactly.
            FUZZ_REQUIRE(map.BuildStage(n) == 0);
            CheckBuiltBoard(map);
            FUZZ_REQUIRE(map.GetPlayerPos() == start);
            for (std::size_t i = 0; i < built.size(); ++i)
                FUZZ_REQUIRE(map.GetCells()[i].kind == built[i].kind && map.GetCells()[i].shape == built[i].shape);
        } else if (result == BuildResult::Built) {
            CheckBuiltBoard(map);
        } else {
            // Whatever is left of the board, a move or the solved test must stay inside it; once the board was
            // replaced, there is no player to move.
            const MoveResult moved = map.MovePlayer(static_cast<Direction>(2 * rng.Below(4)));
            if (result == BuildResult::TooLarge || result == BuildResult::NoPlayer)
                FUZZ_REQUIRE(moved == MoveResult::Blocked);
            (void)map.IsSolved();
        }
    }
}

// The check command's analysis: every problem names a stage the game counts (or one past it) and a line of the
// file, in one line of text.
inline void ExerciseCheck(const unsigned char* data, std::size_t size)
{
    CMapData map;
    Load(map, data, size);
    const std::int32_t count = map.GetStageCount();
    const auto length = static_cast<std::size_t>(map.GetLength());
    const std::int32_t lines = static_cast<std::int32_t>(std::count(data, data + length, '\n')) + 1;
    for (const stagetool::Problem& problem : stagetool::CheckMap(map)) {
        FUZZ_REQUIRE(problem.stage >= 0 && problem.stage <= std::max(count, 0) + 1);
        FUZZ_REQUIRE(problem.line >= 0 && problem.line <= lines);
        FUZZ_REQUIRE(!problem.text.empty());
        const std::string text = stagetool::FormatProblem(problem);
        FUZZ_REQUIRE(std::none_of(text.begin(), text.end(), [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return b < 0x20 || b == 0x7F;
        }));
    }
}

// XSB import: whatever the text, the stage file written is one the game opens, every stage builds with exactly
// one player, and no message carries a control character.
inline void ExerciseImport(const unsigned char* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    stagetool::XsbCollection collection;
    std::string error;
    if (!stagetool::ParseXsb(text, collection, error))
        return;
    stagetool::ImportOptions options;
    options.heading = "fuzz";
    const stagetool::ImportResult result = stagetool::BuildStageFile(collection, options);
    FUZZ_REQUIRE(result.stages.size() + result.problems.size() == collection.levels.size());
    for (const std::string& problem : result.problems)
        FUZZ_REQUIRE(std::none_of(problem.begin(), problem.end(), [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return b < 0x20 || b == 0x7F;
        }));
    const std::string bytes = stagetool::JoinStageFile(result.heading, result.stages, 0, result.stages.size());
    CMapData map;
    Load(map, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    FUZZ_REQUIRE(map.GetStageCount() == static_cast<std::int32_t>(result.stages.size()));
    for (const std::int32_t p : map.LocateStages()) {
        FUZZ_REQUIRE(map.BuildStageAt(p) == BuildResult::Built);
        FUZZ_REQUIRE(Count(map).players == 1);
    }
}

// Export, then import: the same boards and authors come back.
inline void ExerciseRoundTrip(const unsigned char* data, std::size_t size)
{
    const std::string failure = stagetooltest::XsbRoundTripFailure(std::string(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "round trip: %s\n", failure.c_str());
        FUZZ_REQUIRE(failure.empty());
    }
}

// The model and check together, as the bounded test runs them.
inline void ExerciseBytes(const unsigned char* data, std::size_t size, std::uint64_t seed)
{
    ExerciseModel(data, size, seed);
    ExerciseCheck(data, size);
}

} // namespace fuzzcore
