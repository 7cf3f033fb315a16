// Minimum-cost assignment of rows to distinct columns (Hungarian algorithm), used for the boxes-to-goals lower bound.
#pragma once

#include <cstdint>
#include <vector>

namespace solver {

class Assignment {
public:
    // Cost of a pair that must never be chosen; any total at or above it means no assignment exists.
    static constexpr std::int64_t kForbidden = std::int64_t{1} << 32;

    // Least total cost of giving each row its own column; cost is row-major rows x cols,
    // rows <= cols. Answers kForbidden or more when every assignment uses a forbidden pair.
    // Keeps its potentials and matching, so ResolveRow can start from them; the next square problem of the same
    // size starts from its column potentials.
    std::int64_t Solve(const std::int64_t* cost, int rows, int cols);

    // The same least total after row `row` of base's square problem (rows == cols, solved by base.Solve on
    // cost) changes to newRow: one augmenting search instead of rows of them. cost keeps the old row.
    std::int64_t ResolveRow(const Assignment& base, const std::int64_t* cost, const std::int64_t* newRow,
                            int rows, int cols, int row);

private:
    // Cost row of 1-based row i: newRow for the changed row, else from cost.
    const std::int64_t* Row(int i) const
    {
        return i == changedRow_ ? newRow_ : cost_ + static_cast<std::ptrdiff_t>(i - 1) * cols_;
    }
    // Gives 1-based row i a column along a shortest augmenting path, keeping the potentials feasible.
    void Augment(int i);
    std::int64_t Total() const;

    const std::int64_t* cost_ = nullptr;
    const std::int64_t* newRow_ = nullptr;
    int changedRow_ = 0; // 1-based; 0 for none
    int cols_ = 0;
    std::vector<std::int64_t> u_, v_, minV_;
    std::vector<int> match_, way_; // match_[j]: 1-based row holding column j, 0 for none
    std::vector<char> used_;
    std::vector<int> waiting_; // rows a warm start left without a column
};

} // namespace solver
