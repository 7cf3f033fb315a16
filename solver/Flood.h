// Stamped marks over the board's squares and the flood fill of the player's walk that the searches share.
#pragma once

#include "solver/SolverBoard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

class FloodMarks {
public:
    explicit FloodMarks(std::size_t squares) : mark_(squares, 0), queue_(squares) {}

    // Lets every mark lapse at once.
    void Clear()
    {
        if (++stamp_ == 0) {
            std::fill(mark_.begin(), mark_.end(), 0);
            stamp_ = 1;
        }
    }
    bool Has(std::int32_t sq) const { return mark_[static_cast<std::size_t>(sq)] == stamp_; }
    void Set(std::int32_t sq) { mark_[static_cast<std::size_t>(sq)] = stamp_; }

    // Marks the squares the player can walk to from sq past walls and the boxes flagged in box, keeping the
    // marks already made, and answers the least square marked now. Stops as soon as it marks target, if given.
    std::int32_t Fill(const SolverBoard& board, const std::vector<std::uint8_t>& box, std::int32_t sq,
                      std::int32_t target = -1)
    {
        std::size_t tail = 0;
        queue_[tail++] = sq;
        Set(sq);
        std::int32_t least = sq;
        for (std::size_t head = 0; head < tail && sq != target; ++head) {
            for (int d = 0; d < 4; ++d) {
                const std::int32_t y = queue_[head] + board.Delta(d);
                if (Has(y) || board.IsWall(y) || box[static_cast<std::size_t>(y)])
                    continue;
                Set(y);
                queue_[tail++] = y;
                least = std::min(least, y);
                if (y == target) {
                    head = tail;
                    break;
                }
            }
        }
        count_ = tail;
        return least;
    }
    // The squares the last Fill marked, in the order it came to them.
    const std::int32_t* Filled() const { return queue_.data(); }
    std::size_t FilledCount() const { return count_; }

    std::size_t Bytes() const { return mark_.size() * sizeof(std::uint32_t) + queue_.size() * sizeof(std::int32_t); }

private:
    std::vector<std::uint32_t> mark_;
    std::uint32_t stamp_ = 0;
    std::vector<std::int32_t> queue_;
    std::size_t count_ = 0;
};

} // namespace solver
