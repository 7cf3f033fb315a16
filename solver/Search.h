// The push searches behind Solve, best-first over box positions with the player's region normalised, and their
// turns with the pull search.
#pragma once

#include "solver/Solver.h"
#include "solver/SolverBoard.h"

#include <chrono>

namespace solver {

// Searches the analysed board within limits, the time counted from started, and fills result: its verdict,
// reason, moves, explored and peakBytes. A search led by the lower bound, one that also charges for detours
// (pushes that neither deliver a box nor join parts of the floor) and one that pulls from the goals (PullSearch)
// take turns, sharing the time and the memory bound; a position stored at both ends joins their paths. The first
// answer, or the push searches' proof that there is none, ends them all.
void RunSearch(const SolverBoard& board, const Limits& limits, std::chrono::steady_clock::time_point started,
               Result& result);

} // namespace solver
