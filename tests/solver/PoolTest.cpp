// Tests of the solver pool: how many workers it plans within a memory total, and that results come back in
// stage order on the calling thread, the same as solving one stage at a time.
#include "solver/Pool.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace solvertest {

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

TEST(PoolPlan, OneWorkerPerCoreWithinTheMemoryTotal)
{
    struct Case {
        const char* name;
        std::size_t stages;
        unsigned threads;
        std::size_t limit;
        std::size_t total;
        unsigned workers;
        std::size_t perStage;
    };
    const Case cases[] = {
        {"every core", 100, 8, 512 * kMB, 64 * 1024 * kMB, 8, 512 * kMB},
        {"no more workers than stages", 3, 8, 512 * kMB, 64 * 1024 * kMB, 3, 512 * kMB},
        {"unknown core count means one", 100, 0, 512 * kMB, 64 * 1024 * kMB, 1, 512 * kMB},
        {"memory allows only two", 100, 8, 512 * kMB, 1200 * kMB, 2, 512 * kMB},
        {"not even one at the full bound", 100, 8, 512 * kMB, 300 * kMB, 1, 300 * kMB},
        {"an empty file still plans one", 0, 4, 512 * kMB, 4096 * kMB, 1, 512 * kMB},
    };
    for (const Case& c : cases) {
        solver::Limits limits;
        limits.memoryBytes = c.limit;
        const solver::PoolPlan plan = solver::PlanPool(c.stages, c.threads, limits, c.total);
        EXPECT_EQ(plan.workers, c.workers) << c.name;
        EXPECT_EQ(plan.perStage.memoryBytes, c.perStage) << c.name;
        EXPECT_LE(plan.workers * plan.perStage.memoryBytes, std::max(c.total, plan.perStage.memoryBytes)) << c.name;
        EXPECT_EQ(plan.perStage.seconds, limits.seconds) << c.name;
    }
}

// Small stages of every verdict; the fourth cannot be built (no player).
const std::vector<std::vector<std::string>> kStages = {
    {"#######", "#P + .#", "#######"},
    {"#####", "#+ .#", "#P  #", "#####"},
    {"#######", "#.   .#", "# +#+ #", "#  P  #", "#######"},
    {"####", "#+.#", "####"},
    {"#######", "#P    #", "# + + #", "##  ..#", " ######"},
};

// Builds stage i as the list's entry i (modulo its length) in one shared map, as the tool does.
struct ListBuilder {
    CMapData map;
    bool operator()(std::size_t i, solver::PoolStage& stage)
    {
        if (!BuildRows(map, kStages[i % kStages.size()]))
            return false;
        solver::CopyStage(map, stage);
        return true;
    }
};

TEST(PoolSolve, ReportsEveryStageInOrderOnTheCallingThreadAsOneAtATimeWould)
{
    // Twenty stages over four workers, the list repeated, so workers finish out of order.
    const std::size_t count = 20;
    solver::PoolPlan plan;
    plan.workers = 4;
    ListBuilder builder;
    auto build = [&builder](std::size_t i, solver::PoolStage& stage) { return builder(i, stage); };
    std::vector<std::size_t> order;
    const std::thread::id caller = std::this_thread::get_id();
    solver::SolveInOrder(count, build, plan, [&](std::size_t i, const solver::Result* result) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back(i);
        CMapData alone;
        const bool built = BuildRows(alone, kStages[i % kStages.size()]);
        ASSERT_EQ(result != nullptr, built) << "stage " << i;
        if (!built)
            return;
        const solver::Result expected = solver::Solve(alone);
        EXPECT_EQ(result->verdict, expected.verdict) << "stage " << i;
        EXPECT_EQ(result->moves, expected.moves) << "stage " << i;
        std::string why;
        if (result->verdict == solver::Verdict::Solved) {
            EXPECT_TRUE(ReplaySolution(alone, result->moves, why)) << why;
        }
    });
    ASSERT_EQ(order.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(PoolSolve, AnErrorWhileReportingWaitsForTheWorkersAndGoesOn)
{
    solver::PoolPlan plan;
    plan.workers = 3;
    ListBuilder builder;
    auto build = [&builder](std::size_t i, solver::PoolStage& stage) { return builder(i, stage); };
    std::size_t reported = 0;
    EXPECT_THROW(solver::SolveInOrder(12, build, plan,
                                      [&](std::size_t i, const solver::Result*) {
                                          ++reported;
                                          if (i == 2)
                                              throw std::runtime_error("output failed");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(reported, 3u);
}

} // namespace

} // namespace solvertest
