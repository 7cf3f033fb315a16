// A solver's answer as pushes, and how it is spelled out as the player's moves.
#pragma once

#include "solver/SolverBoard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace solver {

// Pushes in order: the square of the box pushed, and the direction (0 up, 1 down, 2 left, 3 right).
using Pushes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

// Spells out pushes from the start of board as moves, the player walking the shortest way to each pushing
// square. False when a push cannot be made or leaves a box off the goals: then moves holds nothing of use.
bool SpellMoves(const SolverBoard& board, const Pushes& pushes, std::string& moves);

// Writes into child the count boxes of parent, in square order, with box k moved to square to, kept in square
// order: equal positions then compare equal byte for byte.
inline void MoveBox(const std::uint16_t* parent, std::size_t count, std::size_t k, std::int32_t to,
                    std::uint16_t* child)
{
    std::size_t w = 0;
    bool placed = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (i == k)
            continue;
        if (!placed && parent[i] > to) {
            child[w++] = static_cast<std::uint16_t>(to);
            placed = true;
        }
        child[w++] = parent[i];
    }
    if (!placed)
        child[w] = static_cast<std::uint16_t>(to);
}

} // namespace solver
