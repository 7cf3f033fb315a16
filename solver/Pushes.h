// A solver's answer as pushes, and how it is spelled out as the player's moves.
#pragma once

#include "solver/SolverBoard.h"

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

} // namespace solver
