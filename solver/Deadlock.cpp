// Frozen boxes, and the small search that proves a corral can never be opened.
#include "solver/Deadlock.h"

#include <algorithm>
#include <cstring>

namespace solver {

bool FreezeTest::AxisBlocked(std::int32_t sq, std::int32_t step, bool& offGoal)
{
    const std::int32_t a = sq - step;
    const std::int32_t b = sq + step;
    if (Blocks(a) || Blocks(b))
        return true;
    // Either way the box would land on a dead square: as good as blocked.
    if (board_.IsDead(a) && board_.IsDead(b))
        return true;
    if (box_[static_cast<std::size_t>(a)] && Frozen(a, offGoal))
        return true;
    if (box_[static_cast<std::size_t>(b)] && Frozen(b, offGoal))
        return true;
    return false;
}

bool FreezeTest::Frozen(std::int32_t sq, bool& offGoal)
{
    // While its neighbours are judged, this box counts as a wall: that is what breaks the cycles.
    fixed_[static_cast<std::size_t>(sq)] = 1;
    bool offHoriz = false;
    bool offVert = false;
    const bool frozen = AxisBlocked(sq, 1, offHoriz) && AxisBlocked(sq, board_.Stride(), offVert);
    fixed_[static_cast<std::size_t>(sq)] = 0;
    if (frozen)
        offGoal = offGoal || offHoriz || offVert || !board_.IsGoal(sq);
    return frozen;
}

bool FreezeTest::Strands(std::int32_t sq)
{
    bool offGoal = false;
    if (!Frozen(sq, offGoal))
        return false;
    if (offGoal)
        return true;
    // Frozen stops judging a neighbour once one side of an axis blocks; so a box beside this one, frozen off
    // the goals because this one can no longer move, still needs its own look.
    for (int d = 0; d < 4; ++d) {
        const std::int32_t y = sq + board_.Delta(d);
        if (box_[static_cast<std::size_t>(y)] && !board_.IsGoal(y) && Frozen(y, offGoal))
            return true;
    }
    return false;
}

namespace {

std::uint64_t Mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

constexpr std::size_t kAnswerSlots = std::size_t{1} << 16;

} // namespace

CorralProver::CorralProver(const SolverBoard& board)
    : board_(board), box_(static_cast<std::size_t>(board.Squares()), 0),
      marks_(static_cast<std::size_t>(board.Squares())), areaMark_(static_cast<std::size_t>(board.Squares()), 0),
      freeze_(board, box_),
      boxKey_(static_cast<std::size_t>(board.Squares()))
{
    for (std::size_t i = 0; i < boxKey_.size(); ++i)
        boxKey_[i] = Mix(i * 0x9E3779B97F4A7C15ull + 0x5EED);
}

std::size_t CorralProver::Bytes() const
{
    return answers_.capacity() * sizeof(Answer) + answerKeys_.capacity() * sizeof(std::uint16_t) +
           positions_.capacity() * sizeof(std::uint16_t) + seen_.capacity() * sizeof(std::int32_t) +
           box_.size() * 5 + marks_.Bytes() + boxKey_.size() * 8;
}

bool CorralProver::Lost(const std::vector<std::int32_t>& boxes, std::int32_t player,
                        const std::vector<std::int32_t>& areaSquares)
{
    if (boxes.empty() || boxes.size() > kMaxBoxes || areaSquares.empty())
        return false;
    for (const std::int32_t sq : boxes)
        box_[static_cast<std::size_t>(sq)] = 1;
    marks_.Clear();
    const std::int32_t least = marks_.Fill(board_, box_, player);
    for (const std::int32_t sq : boxes)
        box_[static_cast<std::size_t>(sq)] = 0;
    const std::int32_t areaLeast = *std::min_element(areaSquares.begin(), areaSquares.end());

    std::uint64_t hash = Mix(static_cast<std::uint64_t>(least) << 20 ^ static_cast<std::uint64_t>(areaLeast));
    for (const std::int32_t sq : boxes)
        hash ^= boxKey_[static_cast<std::size_t>(sq)];
    hash = hash == 0 ? 1 : hash;
    const std::size_t length = boxes.size() + 2;
    if (answers_.empty())
        answers_.assign(kAnswerSlots, Answer{0, 0, 0, false});
    const std::size_t mask = answers_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    for (; answers_[slot].hash != 0; slot = (slot + 1) & mask) {
        const Answer& a = answers_[slot];
        if (a.hash != hash || a.length != length)
            continue;
        const std::uint16_t* key = &answerKeys_[a.offset];
        bool same = key[0] == least && key[1] == areaLeast;
        for (std::size_t i = 0; same && i < boxes.size(); ++i)
            same = key[i + 2] == boxes[i];
        if (same)
            return a.lost;
    }

    width_ = boxes.size() + 1;
    if (++areaStamp_ == 0) {
        std::fill(areaMark_.begin(), areaMark_.end(), 0);
        areaStamp_ = 1;
    }
    for (const std::int32_t sq : areaSquares)
        areaMark_[static_cast<std::size_t>(sq)] = areaStamp_;
    positions_.clear();
    for (const std::int32_t sq : boxes)
        positions_.push_back(static_cast<std::uint16_t>(sq));
    positions_.push_back(static_cast<std::uint16_t>(player));
    const bool lost = Prove();

    // Too many answers: start afresh rather than grow without bound.
    if ((answerCount_ + 1) * 2 > answers_.size()) {
        std::fill(answers_.begin(), answers_.end(), Answer{0, 0, 0, false});
        answerKeys_.clear();
        answerCount_ = 0;
        slot = static_cast<std::size_t>(hash) & mask;
    }
    answers_[slot] = Answer{hash, static_cast<std::uint32_t>(answerKeys_.size()), static_cast<std::uint16_t>(length), lost};
    ++answerCount_;
    answerKeys_.push_back(static_cast<std::uint16_t>(least));
    answerKeys_.push_back(static_cast<std::uint16_t>(areaLeast));
    for (const std::int32_t sq : boxes)
        answerKeys_.push_back(static_cast<std::uint16_t>(sq));
    return lost;
}

bool CorralProver::Visit(std::uint64_t hash)
{
    const std::size_t mask = seen_.size() - 1;
    const std::size_t count = positions_.size() / width_;
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        if (seen_[slot] < 0) {
            seen_[slot] = static_cast<std::int32_t>(count);
            positions_.insert(positions_.end(), scratch_.begin(), scratch_.end());
            return true;
        }
        const std::uint16_t* stored = &positions_[static_cast<std::size_t>(seen_[slot]) * width_];
        if (std::memcmp(stored, scratch_.data(), width_ * sizeof(std::uint16_t)) == 0)
            return false;
    }
}

bool CorralProver::Prove()
{
    // Breadth-first over the border boxes' positions; each stored position keeps the least square of its
    // player's region, so positions the player can walk between are one. positions_ holds the start (its
    // player not yet normalised) until the first expansion.
    const std::size_t boxes = width_ - 1;
    seen_.assign(kPositionLimit * 8, -1);
    std::vector<std::uint16_t> pending(positions_.begin(), positions_.end());
    positions_.clear();
    std::size_t expanded = 0;
    std::vector<std::uint16_t> current(width_);
    for (std::size_t head = 0; head < pending.size(); head += width_) {
        std::copy(pending.begin() + static_cast<std::ptrdiff_t>(head),
                  pending.begin() + static_cast<std::ptrdiff_t>(head + width_), current.begin());
        for (std::size_t i = 0; i < boxes; ++i)
            box_[current[i]] = 1;
        marks_.Clear();
        const std::int32_t least = marks_.Fill(board_, box_, current[boxes]);
        scratch_.assign(current.begin(), current.end());
        scratch_[boxes] = static_cast<std::uint16_t>(least);
        std::uint64_t hash = Mix(static_cast<std::uint64_t>(least));
        for (std::size_t i = 0; i < boxes; ++i)
            hash ^= boxKey_[current[i]];
        bool fresh = Visit(hash);
        bool open = false;
        if (fresh) {
            bool onGoals = true;
            for (std::size_t i = 0; i < boxes && onGoals; ++i)
                onGoals = board_.IsGoal(current[i]);
            for (std::size_t i = 0; i < marks_.FilledCount() && !onGoals && !open; ++i)
                open = areaMark_[static_cast<std::size_t>(marks_.Filled()[i])] == areaStamp_;
            open = open || onGoals;
            ++expanded;
        }
        if (open || expanded > kPositionLimit) {
            for (std::size_t i = 0; i < boxes; ++i)
                box_[current[i]] = 0;
            return false;
        }
        for (std::size_t k = 0; fresh && k < boxes; ++k) {
            const std::int32_t from = current[k];
            for (int d = 0; d < 4; ++d) {
                const std::int32_t to = from + board_.Delta(d);
                const std::int32_t stand = from - board_.Delta(d);
                if (!marks_.Has(stand) || board_.IsWall(to) ||
                    box_[static_cast<std::size_t>(to)] || board_.IsDeadAfterPush(to, d))
                    continue;
                box_[static_cast<std::size_t>(from)] = 0;
                box_[static_cast<std::size_t>(to)] = 1;
                const bool lost = freeze_.Strands(to);
                box_[static_cast<std::size_t>(to)] = 0;
                box_[static_cast<std::size_t>(from)] = 1;
                if (lost)
                    continue;
                const std::size_t at = pending.size();
                for (std::size_t i = 0; i < boxes; ++i)
                    pending.push_back(i == k ? static_cast<std::uint16_t>(to) : current[i]);
                std::sort(pending.begin() + static_cast<std::ptrdiff_t>(at), pending.end());
                pending.push_back(static_cast<std::uint16_t>(from));
            }
        }
        for (std::size_t i = 0; i < boxes; ++i)
            box_[current[i]] = 0;
    }
    return true;
}

void BorderAndBeside(const SolverBoard& board, const std::vector<std::uint8_t>& box,
                     const std::vector<std::int32_t>& border, std::vector<std::int32_t>& kept)
{
    kept.assign(border.begin(), border.end());
    for (const std::int32_t sq : border) {
        for (int d = 0; d < 4; ++d) {
            const std::int32_t y = sq + board.Delta(d);
            if (box[static_cast<std::size_t>(y)] && std::find(kept.begin(), kept.end(), y) == kept.end())
                kept.push_back(y);
        }
    }
    std::sort(kept.begin(), kept.end());
}

} // namespace solver
