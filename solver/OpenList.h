// Open lists of the best-first searches: LIFO buckets by priority, and cells of them that take turns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// Open list: one LIFO bucket per priority, the lowest first.
class BucketQueue {
public:
    void Push(std::size_t priority, std::uint32_t node)
    {
        if (priority >= buckets_.size())
            buckets_.resize(priority + 1);
        std::vector<std::uint32_t>& bucket = buckets_[priority];
        const std::size_t before = bucket.capacity();
        bucket.push_back(node);
        bytes_ += (bucket.capacity() - before) * sizeof(std::uint32_t);
        if (priority < low_)
            low_ = priority;
        ++count_;
    }
    bool Pop(std::uint32_t& node)
    {
        if (count_ == 0)
            return false;
        while (buckets_[low_].empty())
            ++low_;
        node = buckets_[low_].back();
        buckets_[low_].pop_back();
        --count_;
        return true;
    }
    std::size_t Bytes() const { return bytes_ + buckets_.capacity() * sizeof(std::vector<std::uint32_t>); }
    // Most that Push(priority, ...) can allocate, counting old and new arrays alive together while one grows.
    std::size_t PushBytes(std::size_t priority) const
    {
        std::size_t bytes = 0;
        if (priority >= buckets_.size())
            bytes += std::max(buckets_.capacity() * 2, priority + 1) * sizeof(std::vector<std::uint32_t>);
        else if (buckets_[priority].size() == buckets_[priority].capacity())
            bytes += std::max<std::size_t>(buckets_[priority].capacity() * 2, 1) * sizeof(std::uint32_t);
        return bytes;
    }

private:
    std::vector<std::vector<std::uint32_t>> buckets_;
    std::size_t low_ = 0;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
};

// Open list split into cells by features of the position; the cells take turns, each giving its best. So a
// cell whose positions all look good but lead nowhere cannot hold up the others.
class CellQueue {
public:
    void Push(std::size_t cell, std::size_t priority, std::uint32_t node)
    {
        if (cell >= cells_.size())
            cells_.resize(cell + 1);
        // Kept as a running sum: adding up every cell on each call would cost more than the push.
        bytes_ -= cells_[cell].Bytes();
        cells_[cell].Push(priority, node);
        bytes_ += cells_[cell].Bytes();
        ++count_;
    }
    bool Pop(std::uint32_t& node)
    {
        if (count_ == 0)
            return false;
        for (;;) {
            cursor_ = cursor_ + 1 < cells_.size() ? cursor_ + 1 : 0;
            if (cells_[cursor_].Pop(node)) {
                --count_;
                return true;
            }
        }
    }
    std::size_t Bytes() const { return bytes_ + cells_.capacity() * sizeof(BucketQueue); }
    // Most that Push(cell, priority, ...) can allocate.
    std::size_t PushBytes(std::size_t cell, std::size_t priority) const
    {
        if (cell < cells_.size())
            return cells_[cell].PushBytes(priority);
        return std::max(cells_.capacity() * 2, cell + 1) * sizeof(BucketQueue) + BucketQueue().PushBytes(priority);
    }

private:
    std::vector<BucketQueue> cells_;
    std::size_t cursor_ = 0;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0; // what the cells hold, without the cells array itself
};

} // namespace solver
