// Where the searches keep their positions: fixed-width records appended in blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace solver {

// Append-only array of fixed-width records in blocks of at most about a megabyte, so growth never copies,
// never doubles, and overshoots a memory bound by one block at most.
template <class T>
class RecordStore {
public:
    explicit RecordStore(std::size_t width) : width_(width == 0 ? 1 : width)
    {
        while (shift_ > 0 && (std::size_t{1} << shift_) * width_ * sizeof(T) > (std::size_t{1} << 20))
            --shift_;
        mask_ = (std::size_t{1} << shift_) - 1;
    }
    T* Append()
    {
        if ((count_ & mask_) == 0)
            blocks_.emplace_back(new T[BlockLength()]);
        T* p = At(count_);
        ++count_;
        return p;
    }
    T* At(std::size_t i) { return blocks_[i >> shift_].get() + (i & mask_) * width_; }
    const T* At(std::size_t i) const { return blocks_[i >> shift_].get() + (i & mask_) * width_; }
    std::size_t Count() const { return count_; }
    std::size_t Bytes() const { return blocks_.size() * BlockLength() * sizeof(T); }
    // Bytes the next Append may allocate.
    std::size_t NextBlockBytes() const { return (count_ & mask_) == 0 ? BlockLength() * sizeof(T) : 0; }

private:
    std::size_t BlockLength() const { return (mask_ + 1) * width_; }

    std::size_t width_;
    std::size_t shift_ = 12; // records per block: 4096, fewer for wide records
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<T[]>> blocks_;
};

} // namespace solver
