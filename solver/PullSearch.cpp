// Best-first search over pulls from the solved position, led by a matching of boxes to their start squares; its
// answer is turned round into pushes and spelled out from the start like the push searches' answers.
#include "solver/PullSearch.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace solver {

namespace {

// Marks "no node": an empty slot in table_, the parent of a root, and a failed Lookup. Add refuses
// to grow past kNone - 1 nodes, so no real id ever equals it.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Weight of the bound against pulls made so far, as in the push searches.
constexpr std::int64_t kBoundWeight = 5;

} // namespace

PullSearch::PullSearch(const SolverBoard& board, const Limits& limits, std::chrono::steady_clock::time_point started,
                       Result& result)
    : board_(board), limits_(limits), result_(result), start_(started), count_(board.Boxes().size()),
      squares_(static_cast<std::size_t>(board.Squares())), box_(squares_, 0), region_(squares_),
      childRegion_(squares_), nodes_(1), boxes_(count_), cost_(count_ * count_), newRow_(count_),
      parentBoxes_(count_), child_(count_)
{
    // Pulls that bring a box from x to start square s, other boxes ignored, are pushes from s to x read backwards.
    distance_.assign(count_ * squares_, SolverBoard::kUnreached);
    // Every square starts dead and is cleared once some start square's backward walk reaches it;
    // Step never pulls a box onto a square still marked.
    dead_.assign(squares_, 1);
    std::vector<std::int32_t> queue(squares_);
    // One breadth-first walk per start square s, over walls only. dist[x] is then the fewest
    // pushes that bring a box from x to s, which is the fewest pulls from s to x.
    for (std::size_t s = 0; s < count_; ++s) {
        std::uint16_t* dist = &distance_[s * squares_];
        std::size_t tail = 0;
        queue[tail++] = board.Boxes()[s];
        dist[board.Boxes()[s]] = 0;
        for (std::size_t head = 0; head < tail; ++head) {
            const std::int32_t x = queue[head];
            dead_[static_cast<std::size_t>(x)] = 0;
            for (int d = 0; d < 4; ++d) {
                const std::int32_t to = x + board.Delta(d);
                // A push from x to `to` needs the player behind the box at x - Delta(d), so both
                // that square and `to` must be floor.
                if (board.IsWall(to) || board.IsWall(x - board.Delta(d)) ||
                    dist[static_cast<std::size_t>(to)] != SolverBoard::kUnreached)
                    continue;
                dist[static_cast<std::size_t>(to)] = static_cast<std::uint16_t>(dist[static_cast<std::size_t>(x)] + 1);
                queue[tail++] = to;
            }
        }
    }
    // A fixed seed gives the same keys on every run, so stored hashes repeat exactly from one run
    // to the next.
    std::mt19937_64 keys(0x70756C6CULL);
    boxKey_.resize(squares_);
    playerKey_.resize(squares_);
    for (std::size_t i = 0; i < squares_; ++i) {
        boxKey_[i] = keys();
        playerKey_[i] = keys();
    }
}

std::size_t PullSearch::OwnBytes() const
{
    // This estimate is what Add and Insert compare, together with otherBytes_, against
    // limits_.memoryBytes.
    return distance_.capacity() * sizeof(std::uint16_t) + squares_ * 40 + nodes_.Bytes() + boxes_.Bytes() +
           table_.capacity() * sizeof(std::uint32_t) + open_.Bytes() + cost_.capacity() * sizeof(std::int64_t);
}

void PullSearch::CostRow(std::int64_t* row, std::int32_t sq) const
{
    // Row entry s is the pull distance from sq to start square s. An unreachable start becomes
    // kForbidden, so the assignment can never match this box to it.
    for (std::size_t s = 0; s < count_; ++s) {
        const std::uint16_t dist = distance_[s * squares_ + static_cast<std::size_t>(sq)];
        row[s] = dist == SolverBoard::kUnreached ? Assignment::kForbidden : dist;
    }
}

std::uint32_t PullSearch::Find(std::uint64_t hash, std::uint16_t player, const std::uint16_t* boxes) const
{
    if (table_.empty())
        return kNone;
    const std::size_t mask = table_.size() - 1;
    // Linear probing over a power-of-two table; an empty slot ends the probe. Hash, player and the
    // whole box array are all compared, because different positions can share a hash.
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask; table_[slot] != kNone; slot = (slot + 1) & mask) {
        const Node& node = *nodes_.At(table_[slot]);
        if (node.hash == hash && node.player == player &&
            std::memcmp(boxes_.At(table_[slot]), boxes, count_ * sizeof(std::uint16_t)) == 0)
            return table_[slot];
    }
    return kNone;
}

bool PullSearch::Insert(std::uint32_t id)
{
    // Keeps the table at most half full. Add has already appended id, so Count() is id + 1. With
    // 1024 slots and id 511 the test is (512 + 1) * 2 = 1026 > 1024, and the table grows to 2048.
    if ((nodes_.Count() + 1) * 2 > table_.size()) {
        const std::size_t size = std::max<std::size_t>(1024, table_.size() * 2);
        if (OwnBytes() + otherBytes_ + size * sizeof(std::uint32_t) > limits_.memoryBytes)
            return false;
        std::vector<std::uint32_t> grown(size, kNone);
        // Only ids below id are rehashed here; id itself is placed after the swap, just below.
        for (std::uint32_t old = 0; old < id; ++old) {
            std::size_t slot = static_cast<std::size_t>(nodes_.At(old)->hash) & (size - 1);
            while (grown[slot] != kNone)
                slot = (slot + 1) & (size - 1);
            grown[slot] = old;
        }
        table_.swap(grown);
    }
    std::size_t slot = static_cast<std::size_t>(nodes_.At(id)->hash) & (table_.size() - 1);
    while (table_[slot] != kNone)
        slot = (slot + 1) & (table_.size() - 1);
    table_[slot] = id;
    return true;
}

bool PullSearch::Add(const Node& node, const std::uint16_t* boxes, std::int64_t bound)
{
    // Priority is the pulls so far plus five times the matching bound: 3 pulls with a bound of 4
    // give 3 + 20 = 23.
    const auto priority = static_cast<std::size_t>(node.pulls + bound * kBoundWeight);
    const std::size_t grow = nodes_.NextBlockBytes() + boxes_.NextBlockBytes() + open_.PushBytes(priority);
    // The check counts the blocks that appending and pushing may allocate, so the memory bound
    // holds before anything grows.
    if (OwnBytes() + otherBytes_ + grow > limits_.memoryBytes || nodes_.Count() >= kNone - 1)
        return false;
    const auto id = static_cast<std::uint32_t>(nodes_.Count());
    *nodes_.Append() = node;
    std::copy(boxes, boxes + count_, boxes_.Append());
    if (!Insert(id))
        return false;
    open_.Push(priority, id);
    result_.peakBytes = std::max(result_.peakBytes, OwnBytes() + otherBytes_);
    return true;
}

bool PullSearch::Start()
{
    // Returning true ends the search before it starts; this happens when there are no boxes or the
    // goal count differs from the box count.
    if (count_ == 0 || board_.Goals().size() != count_)
        return true;
    // Goals are sorted so that the root's boxes are in square order, as Find's memcmp and Lookup
    // expect.
    std::vector<std::uint16_t> goals(board_.Goals().begin(), board_.Goals().end());
    std::sort(goals.begin(), goals.end());
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        box_[goals[i]] = 1;
        hash ^= boxKey_[goals[i]];
        CostRow(&cost_[i * count_], goals[i]);
    }
    const std::int64_t bound = assignment_.Solve(cost_.data(), static_cast<int>(count_), static_cast<int>(count_));
    if (bound >= Assignment::kForbidden)
        return true;
    // The player may end anywhere: one start for each part of the solved position's floor.
    region_.Clear();
    // region_ is cleared only once, so each Fill adds a new region. Squares are scanned upwards,
    // so the sq that begins a region is its least square, which is the player value that region's
    // root is stored with.
    for (std::int32_t sq = 0; sq < board_.Squares(); ++sq) {
        if (board_.IsWall(sq) || box_[static_cast<std::size_t>(sq)] || region_.Has(sq))
            continue;
        region_.Fill(board_, box_, sq);
        const auto player = static_cast<std::uint16_t>(sq);
        const Node root{hash ^ playerKey_[player], kNone, 0, player, 0, 0};
        if (!Add(root, goals.data(), bound)) {
            result_.reason = GiveUpReason::MemoryLimit;
            return true;
        }
    }
    // box_ goes back to all zeros; Step marks and clears its own boxes on that assumption.
    for (const std::uint16_t sq : goals)
        box_[sq] = 0;
    return nodes_.Count() == 0;
}

bool PullSearch::Step(double until, std::uint64_t count)
{
    const SolverBoard& b = board_;
    const auto n = static_cast<int>(count_);
    for (std::uint64_t done = 0;; ++done) {
        if (done == count || Elapsed() > until)
            return false;
        std::uint32_t id = 0;
        if (!open_.Pop(id))
            return true;
        ++result_.explored;
        const Node parent = *nodes_.At(id);
        std::copy(boxes_.At(id), boxes_.At(id) + count_, parentBoxes_.begin());
        for (std::size_t i = 0; i < count_; ++i) {
            box_[parentBoxes_[i]] = 1;
            CostRow(&cost_[i * count_], parentBoxes_[i]);
        }
        // The parent's full matching is solved once. Each child then re-solves only row k, the row
        // of the moved box, through ResolveRow.
        parentAssignment_.Solve(cost_.data(), n, n);
        region_.Clear();
        region_.Fill(b, box_, parent.player);
        bool over = false;
        for (std::size_t k = 0; k < count_ && !over; ++k) {
            const std::int32_t from = parentBoxes_[k];
            for (int d = 0; d < 4 && !over; ++d) {
                // The player stands beside the box and steps back, drawing the box after it.
                const std::int32_t to = from + b.Delta(d);
                const std::int32_t back = to + b.Delta(d);
                // A pull needs the player able to reach `to`, free floor at `back` for the player
                // to step onto, and a destination from which some start square is reachable.
                if (!region_.Has(to) || b.IsWall(back) || box_[static_cast<std::size_t>(back)] ||
                    dead_[static_cast<std::size_t>(to)])
                    continue;
                // The box is moved in box_ only long enough to flood the child's region from the
                // player's new square, then put back for the next pull.
                box_[static_cast<std::size_t>(from)] = 0;
                box_[static_cast<std::size_t>(to)] = 1;
                childRegion_.Clear();
                const auto player = static_cast<std::uint16_t>(childRegion_.Fill(b, box_, back));
                const bool home = childRegion_.Has(b.Player());
                box_[static_cast<std::size_t>(to)] = 0;
                box_[static_cast<std::size_t>(from)] = 1;
                MoveBox(parentBoxes_.data(), count_, k, to, child_.data());
                // The hash is updated by swapping out the moved box's key and the parent's player
                // key for the new ones; no recount over all boxes is needed.
                const std::uint64_t hash = parent.hash ^ boxKey_[static_cast<std::size_t>(from)] ^
                                           boxKey_[static_cast<std::size_t>(to)] ^ playerKey_[parent.player] ^
                                           playerKey_[player];
                if (Find(hash, player, child_.data()) != kNone)
                    continue;
                CostRow(newRow_.data(), to);
                const std::int64_t bound =
                    assignment_.ResolveRow(parentAssignment_, cost_.data(), newRow_.data(), n, n, static_cast<int>(k));
                if (bound >= Assignment::kForbidden)
                    continue;
                const Node node{hash, id, parent.pulls + 1, player, static_cast<std::uint16_t>(from),
                                static_cast<std::uint8_t>(d)};
                if (!Add(node, child_.data(), bound)) {
                    result_.reason = GiveUpReason::MemoryLimit;
                    over = true;
                } else if (bound == 0 && home) {
                    Answer(static_cast<std::uint32_t>(nodes_.Count() - 1));
                    over = true;
                } else if (stored_) {
                    // The node just added is the last one, so its id is Count() - 1.
                    over = stored_(child_.data(), player, static_cast<std::uint32_t>(nodes_.Count() - 1));
                }
            }
        }
        for (const std::uint16_t sq : parentBoxes_)
            box_[sq] = 0;
        // Set after a memory failure, an answer, or the stored_ callback asking to stop.
        if (over)
            return true;
    }
}

std::uint32_t PullSearch::Lookup(const std::uint16_t* boxes, std::uint16_t player) const
{
    // Built the same way as in Start and Step, so a position stored by the search hashes to the
    // same value here.
    std::uint64_t hash = playerKey_[player];
    for (std::size_t i = 0; i < count_; ++i)
        hash ^= boxKey_[boxes[i]];
    return Find(hash, player, boxes);
}

Pushes PullSearch::PushesFrom(std::uint32_t id) const
{
    // Read from the start, the last pull comes first, made as a push the other way from where the pull ended.
    Pushes pushes;
    // Walks from id up to its root. The pull made last is the first push, which moves the box from
    // from + Delta(d) back to from. For example, a pull from 20 with a delta of +1 left the box on
    // 21, so the push is (21, Opposite(d)).
    for (; nodes_.At(id)->parent != kNone; id = nodes_.At(id)->parent) {
        const Node& node = *nodes_.At(id);
        const int d = node.direction;
        pushes.emplace_back(static_cast<std::uint16_t>(node.from + board_.Delta(d)),
                            static_cast<std::uint8_t>(SolverBoard::Opposite(d)));
    }
    return pushes;
}

void PullSearch::Answer(std::uint32_t last)
{
    std::string moves;
    // If SpellMoves fails, the result is left as it was.
    if (SpellMoves(board_, PushesFrom(last), moves)) {
        result_.verdict = Verdict::Solved;
        result_.reason = GiveUpReason::None;
        result_.moves = std::move(moves);
    }
}

} // namespace solver
