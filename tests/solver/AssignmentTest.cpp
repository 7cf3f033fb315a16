// Tests of the assignment behind the solver's lower bound, against trying every assignment.
#include "solver/Assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Least total over every way of giving each row its own column.
std::int64_t BestByTryingAll(const std::vector<std::int64_t>& cost, int rows, int cols)
{
    std::vector<int> columns(static_cast<std::size_t>(cols));
    std::iota(columns.begin(), columns.end(), 0);
    std::int64_t best = -1;
    do {
        std::int64_t total = 0;
        for (int r = 0; r < rows; ++r)
            total += cost[static_cast<std::size_t>(r * cols + columns[static_cast<std::size_t>(r)])];
        if (best < 0 || total < best)
            best = total;
    } while (std::next_permutation(columns.begin(), columns.end()));
    return best;
}

TEST(Assignment, MatchesTryingEveryAssignment)
{
    std::mt19937 random(20240611);
    solver::Assignment assignment;
    for (int trial = 0; trial < 300; ++trial) {
        const int rows = 1 + static_cast<int>(random() % 5);
        const int cols = rows + static_cast<int>(random() % 3);
        std::vector<std::int64_t> cost(static_cast<std::size_t>(rows * cols));
        for (auto& c : cost)
            c = random() % 6 == 0 ? solver::Assignment::kForbidden : static_cast<std::int64_t>(random() % 20);
        const std::int64_t expected = BestByTryingAll(cost, rows, cols);
        const std::int64_t got = assignment.Solve(cost.data(), rows, cols);
        if (expected >= solver::Assignment::kForbidden)
            EXPECT_GE(got, solver::Assignment::kForbidden) << "trial " << trial;
        else
            EXPECT_EQ(got, expected) << "trial " << trial;
    }
}

TEST(Assignment, ChangingOneRowGivesWhatSolvingAfreshGives)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + static_cast<int>(random() % 7);
        std::vector<std::int64_t> cost(static_cast<std::size_t>(n * n));
        for (auto& c : cost)
            c = random() % 8 == 0 ? solver::Assignment::kForbidden : static_cast<std::int64_t>(random() % 30);
        solver::Assignment base;
        base.Solve(cost.data(), n, n);
        const int row = static_cast<int>(random() % static_cast<unsigned>(n));
        std::vector<std::int64_t> newRow(static_cast<std::size_t>(n));
        for (auto& c : newRow)
            c = random() % 5 == 0 ? solver::Assignment::kForbidden : static_cast<std::int64_t>(random() % 30);
        std::vector<std::int64_t> changed = cost;
        std::copy(newRow.begin(), newRow.end(), changed.begin() + row * n);

        solver::Assignment update, fresh;
        const std::int64_t got = update.ResolveRow(base, cost.data(), newRow.data(), n, n, row);
        const std::int64_t expected = fresh.Solve(changed.data(), n, n);
        if (expected >= solver::Assignment::kForbidden)
            EXPECT_GE(got, solver::Assignment::kForbidden) << "trial " << trial;
        else
            EXPECT_EQ(got, expected) << "trial " << trial;
        EXPECT_EQ(expected < solver::Assignment::kForbidden ? expected : -1,
                  BestByTryingAll(changed, n, n) < solver::Assignment::kForbidden ? BestByTryingAll(changed, n, n) : -1);
    }
}

TEST(Assignment, OneSolverAsksAfterAnotherProblemGivesTheFreshAnswer)
{
    // The search solves one position after another on the same object; each answer must not depend on the last.
    std::mt19937 random(31);
    for (int run = 0; run < 40; ++run) {
        const int n = 1 + static_cast<int>(random() % 7);
        std::vector<std::int64_t> cost(static_cast<std::size_t>(n * n));
        for (auto& c : cost)
            c = random() % 8 == 0 ? solver::Assignment::kForbidden : static_cast<std::int64_t>(random() % 30);
        solver::Assignment reused;
        for (int step = 0; step < 12; ++step) {
            // Change a row or two, as a push or a delivery changes a box or two.
            for (int changes = 1 + static_cast<int>(random() % 2); changes > 0; --changes) {
                const auto row = static_cast<std::size_t>(random() % static_cast<unsigned>(n));
                for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
                    cost[row * static_cast<std::size_t>(n) + j] =
                        random() % 8 == 0 ? solver::Assignment::kForbidden : static_cast<std::int64_t>(random() % 30);
            }
            const std::int64_t expected = BestByTryingAll(cost, n, n);
            const std::int64_t got = reused.Solve(cost.data(), n, n);
            if (expected >= solver::Assignment::kForbidden)
                EXPECT_GE(got, solver::Assignment::kForbidden) << "run " << run << " step " << step;
            else
                EXPECT_EQ(got, expected) << "run " << run << " step " << step;
        }
    }
}

TEST(Assignment, WorkedExamples)
{
    solver::Assignment assignment;
    // Greedy takes 1 then pays 100; the best is 2 + 3.
    const std::vector<std::int64_t> trap = {1, 2, 3, 100};
    EXPECT_EQ(assignment.Solve(trap.data(), 2, 2), 5);
    // Two rows that can only use the same column: no assignment exists.
    const std::int64_t f = solver::Assignment::kForbidden;
    const std::vector<std::int64_t> clash = {4, f, f, 7, f, f};
    EXPECT_GE(assignment.Solve(clash.data(), 2, 3), f);
    // More columns than rows: the spare column stays unused.
    const std::vector<std::int64_t> spare = {9, 1, 5};
    EXPECT_EQ(assignment.Solve(spare.data(), 1, 3), 1);
    EXPECT_EQ(assignment.Solve(nullptr, 0, 3), 0);
}

} // namespace
