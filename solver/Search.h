// The push search behind Solve: best-first over box positions with the player's region normalised.
#pragma once

#include "solver/Solver.h"
#include "solver/SolverBoard.h"

#include <chrono>

namespace solver {

// Searches the analysed board within limits, the time counted from started, and fills result: its verdict,
// reason, moves, explored and peakBytes. A search led by the lower bound and one that also charges for detours
// (pushes that neither deliver a box nor join parts of the floor) take turns, sharing the time
// and the memory bound; the first answer or proof ends both.
void RunSearch(const SolverBoard& board, const Limits& limits, std::chrono::steady_clock::time_point started,
               Result& result);

} // namespace solver
