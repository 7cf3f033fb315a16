// Helpers for the solver tests: stages built from rows in the game's notation, replay through MovePlayer,
// and a plain exhaustive search to hold the solver's verdicts against.
#pragma once

#include "mapdata/MapData.h"
#include "mapdata/MoveLetters.h"
#include "solver/Solver.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace solvertest {

// A one-stage file around the rows, each row ending with CR LF as the game wants.
inline std::string StageFile(const std::vector<std::string>& rows)
{
    std::string bytes = "test stage\r\nE\r\n/tester\r\n";
    for (const std::string& row : rows)
        bytes += row + "\r\n";
    return bytes + "E\r\n";
}

// Loads the rows into map and builds the stage; false when the game would not build it.
inline bool BuildRows(CMapData& map, const std::vector<std::string>& rows)
{
    const std::string bytes = StageFile(rows);
    map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    return map.BuildStage(0) == 0;
}

// A random board in the game's notation: walls on about one square in wallOneIn, then the player, the boxes and
// the goals on free squares (a piece is left out when a hundred tries find no free square for it).
inline std::vector<std::string> RandomRows(std::mt19937& random, int width, int height, unsigned wallOneIn, int boxes,
                                           int goals)
{
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), ' '));
    for (auto& row : rows)
        for (auto& ch : row)
            ch = random() % wallOneIn == 0 ? '#' : ' ';
    auto place = [&](char piece) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            char& ch = rows[random() % static_cast<unsigned>(height)][random() % static_cast<unsigned>(width)];
            if (ch == ' ') {
                ch = piece;
                return;
            }
        }
    };
    place('P');
    for (int i = 0; i < boxes; ++i)
        place('+');
    for (int i = 0; i < goals; ++i)
        place('.');
    return rows;
}

// The rows between bars, one a line, for a failure message.
inline std::string ShowRows(const std::vector<std::string>& rows)
{
    std::string board;
    for (const auto& row : rows)
        board += "|" + row + "|\n";
    return board;
}

// Breadth-first search over player square and box squares with no pruning at all; for small boards only.
// Squares off the board and a second player square block, as in the game.
inline bool ExhaustivelySolvable(const CMapData& map)
{
    const std::int32_t w = map.GetWidth(), h = map.GetHeight();
    const Cell* cells = map.GetCells();
    std::vector<char> wall(static_cast<std::size_t>(w * h)), goal(static_cast<std::size_t>(w * h));
    std::vector<std::int32_t> start;
    for (std::int32_t i = 0; i < w * h; ++i) {
        const CellKind k = cells[i].kind;
        wall[i] = k == CellKind::Wall || ((k == CellKind::Player || k == CellKind::PlayerOnGoal) && i != map.GetPlayerPos());
        goal[i] = k == CellKind::Goal || k == CellKind::PlayerOnGoal || k == CellKind::BoxOnGoal;
        if (k == CellKind::Box || k == CellKind::BoxOnGoal)
            start.push_back(i);
    }
    start.push_back(map.GetPlayerPos()); // boxes in square order, then the player
    std::set<std::vector<std::int32_t>> seen{start};
    std::vector<std::vector<std::int32_t>> queue{start};
    const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::vector<std::int32_t> state = queue[head];
        const std::int32_t p = state.back();
        std::vector<std::int32_t> boxes(state.begin(), state.end() - 1);
        if (std::all_of(boxes.begin(), boxes.end(), [&](std::int32_t b) { return goal[b] != 0; }))
            return true;
        for (int d = 0; d < 4; ++d) {
            const std::int32_t r = p / w + dr[d], c = p % w + dc[d];
            if (r < 0 || r >= h || c < 0 || c >= w || wall[r * w + c])
                continue;
            const std::int32_t t = r * w + c;
            std::vector<std::int32_t> next = boxes;
            const auto box = std::find(next.begin(), next.end(), t);
            if (box != next.end()) {
                const std::int32_t r2 = r + dr[d], c2 = c + dc[d];
                if (r2 < 0 || r2 >= h || c2 < 0 || c2 >= w || wall[r2 * w + c2] ||
                    std::find(next.begin(), next.end(), r2 * w + c2) != next.end())
                    continue;
                *box = r2 * w + c2;
                std::sort(next.begin(), next.end());
            }
            next.push_back(t);
            if (seen.insert(next).second)
                queue.push_back(next);
        }
    }
    return false;
}

} // namespace solvertest
