// Solves many stages side by side, one stage per worker thread, and hands the results back in stage order.
#pragma once

#include "mapdata/MapData.h"
#include "solver/Solver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace solver {

// One stage to solve: a copy of the board the game built.
struct PoolStage {
    std::vector<Cell> cells;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t playerPos = -1;
};

// The board currently built in map, copied for a worker.
void CopyStage(const CMapData& map, PoolStage& stage);

// Fills stage with board number i and answers true, or answers false when that stage cannot be built.
// Called from the workers, one call at a time, so it may use one shared CMapData.
using StageBuilder = std::function<bool(std::size_t i, PoolStage& stage)>;

struct PoolPlan {
    unsigned workers = 1;
    Limits perStage; // each stage's limits; workers x perStage.memoryBytes stays within the total
};

// Workers to run and each stage's limits: one worker per hardware thread (at least one), no more than there
// are stages, and no more than totalBytes allows at each stage's memory bound; when even one would not fit,
// the single worker gets totalBytes.
PoolPlan PlanPool(std::size_t stages, unsigned hardwareThreads, const Limits& limits, std::size_t totalBytes);

// Builds and solves stages 0 to count - 1 with plan.workers threads, each taking the next stage in turn, so
// no more boards than workers are held at once. report(i, result) is called on the calling thread for
// i = 0, 1, ... in order, as soon as stage i and all before it are done; result is null for a stage that
// could not be built.
void SolveInOrder(std::size_t count, const StageBuilder& build, const PoolPlan& plan,
                  const std::function<void(std::size_t, const Result*)>& report);

} // namespace solver
