// Worker threads that take the next unsolved stage in turn; the caller reports results in order as they complete.
#include "solver/Pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace solver {

void CopyStage(const CMapData& map, PoolStage& stage)
{
    stage.cells.assign(map.GetCells(), map.GetCells() + map.GetCellCount());
    stage.width = map.GetWidth();
    stage.height = map.GetHeight();
    stage.playerPos = map.GetPlayerPos();
}

PoolPlan PlanPool(std::size_t stages, unsigned hardwareThreads, const Limits& limits, std::size_t totalBytes)
{
    PoolPlan plan;
    plan.perStage = limits;
    std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(hardwareThreads, stages));
    const std::size_t each = std::max<std::size_t>(1, limits.memoryBytes);
    workers = std::max<std::size_t>(1, std::min(workers, totalBytes / each));
    if (workers * each > totalBytes)
        plan.perStage.memoryBytes = std::max<std::size_t>(1, totalBytes);
    plan.workers = static_cast<unsigned>(workers);
    return plan;
}

void SolveInOrder(std::size_t count, const StageBuilder& build, const PoolPlan& plan,
                  const std::function<void(std::size_t, const Result*)>& report)
{
    enum : char { kPending, kSolved, kNotBuilt };
    std::vector<Result> results(count);
    std::vector<char> state(count, kPending);
    std::mutex lock;     // guards state
    std::mutex building; // one build at a time: the builder may share one map
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};

    auto work = [&]() {
        PoolStage s;
        for (std::size_t i = next++; i < count; i = next++) {
            char outcome = kSolved;
            try {
                bool built = false;
                {
                    const std::lock_guard<std::mutex> guard(building);
                    built = build(i, s);
                }
                if (built)
                    results[i] = SolveBoard(s.cells.data(), s.width, s.height, s.playerPos, plan.perStage);
                else
                    outcome = kNotBuilt;
            } catch (const std::bad_alloc&) {
                // The system refused memory inside the bound: report it as the bound reached.
                results[i] = Result{};
                results[i].reason = GiveUpReason::MemoryLimit;
            }
            const std::lock_guard<std::mutex> guard(lock);
            state[i] = outcome;
            ready.notify_all();
        }
    };

    std::vector<std::thread> threads;
    for (unsigned w = 0; w < plan.workers; ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: make do with those running
        }
    }
    if (threads.empty())
        work(); // not even one: the calling thread solves them all first
    auto finish = [&]() {
        next = count;
        for (std::thread& t : threads)
            t.join();
    };
    try {
        for (std::size_t i = 0; i < count; ++i) {
            char outcome = kPending;
            {
                std::unique_lock<std::mutex> guard(lock);
                ready.wait(guard, [&] { return state[i] != kPending; });
                outcome = state[i];
            }
            report(i, outcome == kSolved ? &results[i] : nullptr);
        }
    } catch (...) {
        finish(); // let the workers end their stages before the error goes on
        throw;
    }
    finish();
}

} // namespace solver
