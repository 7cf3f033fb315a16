// Hungarian algorithm with potentials, O(rows^2 x columns), on reusable buffers; and the one-row update.
#include "solver/Assignment.h"

#include <algorithm>
#include <limits>

namespace solver {

namespace {

constexpr std::int64_t kInfinity = std::numeric_limits<std::int64_t>::max() / 4;
// Column potentials past this size start the next problem cold.
constexpr std::int64_t kWarmLimit = std::int64_t{1} << 56;

} // namespace

void Assignment::Augment(int i)
{
    const auto cols = static_cast<std::size_t>(cols_) + 1;
    match_[0] = i;
    int j0 = 0;
    minV_.assign(cols, kInfinity);
    used_.assign(cols, 0);
    do {
        used_[static_cast<std::size_t>(j0)] = 1;
        const int i0 = match_[static_cast<std::size_t>(j0)];
        std::int64_t delta = kInfinity;
        int j1 = 0;
        const std::int64_t* row = Row(i0);
        const std::int64_t u0 = u_[static_cast<std::size_t>(i0)];
        for (std::size_t j = 1; j < cols; ++j) {
            if (used_[j])
                continue;
            const std::int64_t cur = row[j - 1] - u0 - v_[j];
            if (cur < minV_[j]) {
                minV_[j] = cur;
                way_[j] = j0;
            }
            // Any least column will do; a free one ends the search here.
            if (minV_[j] < delta || (minV_[j] == delta && match_[j] == 0)) {
                delta = minV_[j];
                j1 = static_cast<int>(j);
            }
        }
        for (std::size_t j = 0; j < cols; ++j) {
            if (used_[j]) {
                u_[static_cast<std::size_t>(match_[j])] += delta;
                v_[j] -= delta;
            } else {
                minV_[j] -= delta;
            }
        }
        j0 = j1;
    } while (match_[static_cast<std::size_t>(j0)] != 0);
    do {
        const int j1 = way_[static_cast<std::size_t>(j0)];
        match_[static_cast<std::size_t>(j0)] = match_[static_cast<std::size_t>(j1)];
        j0 = j1;
    } while (j0 != 0);
}

std::int64_t Assignment::Total() const
{
    std::int64_t total = 0;
    for (int j = 1; j <= cols_; ++j) {
        const int i = match_[static_cast<std::size_t>(j)];
        if (i != 0)
            total += Row(i)[j - 1];
    }
    return total;
}

std::int64_t Assignment::Solve(const std::int64_t* cost, int rows, int cols)
{
    cost_ = cost;
    newRow_ = nullptr;
    changedRow_ = 0;
    cols_ = cols;
    if (rows <= 0)
        return 0;
    const auto width = static_cast<std::size_t>(cols) + 1;
    u_.assign(static_cast<std::size_t>(rows) + 1, 0);
    match_.assign(width, 0);
    way_.assign(width, 0);
    // The goals' potentials of the last square problem of this size are a warm start: the search asks about
    // one position after another that differ in a box or two, and a row whose least reduced cost is tight on a
    // free column needs no augmenting search. Any column potentials are feasible once each row's potential is
    // its least reduced cost; with as many columns as rows no column can stay unmatched, so the answer is
    // optimal whatever they were. Kept small so they cannot drift.
    const bool warm = rows == cols && v_.size() == width &&
                      *std::min_element(v_.begin() + 1, v_.end()) > -kWarmLimit;
    if (!warm) {
        v_.assign(width, 0);
        for (int i = 1; i <= rows; ++i)
            Augment(i);
        return Total();
    }
    const std::int64_t top = *std::max_element(v_.begin() + 1, v_.end());
    for (std::size_t j = 1; j < width; ++j)
        v_[j] -= top;
    v_[0] = 0;
    std::vector<int>& waiting = waiting_;
    waiting.clear();
    for (int i = 1; i <= rows; ++i) {
        const std::int64_t* row = Row(i);
        std::int64_t least = kInfinity;
        int tight = 0;
        for (int j = 1; j <= cols; ++j) {
            const std::int64_t reduced = row[j - 1] - v_[static_cast<std::size_t>(j)];
            // Among equally cheap columns a free one saves an augmenting search.
            const bool freeTie = reduced == least && match_[static_cast<std::size_t>(j)] == 0;
            if (reduced < least || freeTie) {
                least = reduced;
                tight = j;
            }
        }
        u_[static_cast<std::size_t>(i)] = least;
        if (match_[static_cast<std::size_t>(tight)] == 0)
            match_[static_cast<std::size_t>(tight)] = i;
        else
            waiting.push_back(i);
    }
    for (const int i : waiting)
        Augment(i);
    return Total();
}

std::int64_t Assignment::ResolveRow(const Assignment& base, const std::int64_t* cost, const std::int64_t* newRow,
                                     int rows, int cols, int row)
{
    cost_ = cost;
    newRow_ = newRow;
    changedRow_ = row + 1;
    cols_ = cols;
    if (rows <= 0)
        return 0;
    u_ = base.u_;
    v_ = base.v_;
    match_ = base.match_;
    way_.assign(static_cast<std::size_t>(cols) + 1, 0);
    // Free the row's column; the other rows keep an optimal matching under unchanged reduced costs. The first
    // step of the search lowers the row's potential until its reduced costs are >= 0 again, and with as many
    // columns as rows the search must end on the freed column, which makes the whole matching optimal.
    std::replace(match_.begin() + 1, match_.end(), changedRow_, 0);
    Augment(changedRow_);
    return Total();
}

} // namespace solver
