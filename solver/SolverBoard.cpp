// Builds the solver's padded grid, splits the player's walk around each square, and works out push distances,
// dead squares and the goals' filling order by pulling boxes back from the goals.
#include "solver/SolverBoard.h"

#include "mapdata/MapData.h"

#include <algorithm>

namespace solver {

namespace {
// Goals side by side that make a goal room.
constexpr std::size_t kRoomGoals = 9;
// Goals side by side whose filling order is judged together: a box there can be shut in by two of them at once.
constexpr std::size_t kBlockGoals = 4;
} // namespace

SolverBoard::BuildResult SolverBoard::Build(const Cell* cells, std::int32_t width, std::int32_t height,
                                            std::int32_t playerPos)
{
    if (width <= 0 || height <= 0)
        return BuildResult::TooLarge;
    const std::int64_t squares = (std::int64_t{width} + 2) * (std::int64_t{height} + 2);
    if (squares > kMaxSquares)
        return BuildResult::TooLarge;
    stride_ = width + 2;
    squares_ = static_cast<std::int32_t>(squares);
    delta_[0] = -stride_;
    delta_[1] = stride_;
    delta_[2] = -1;
    delta_[3] = 1;

    const auto n = static_cast<std::size_t>(squares_);
    wall_.assign(n, 1); // the frame of padding stays wall: off the board blocks
    goalIndex_.assign(n, -1);
    std::vector<std::uint8_t> goal(n, 0), box(n, 0);
    goals_.clear();
    boxes_.clear();
    distance_.clear();
    player_ = SquareOf(playerPos / width, playerPos % width);

    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t c = 0; c < width; ++c) {
            const std::int32_t sq = SquareOf(r, c);
            const auto i = static_cast<std::size_t>(sq);
            const CellKind kind = cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)].kind;
            const bool isPlayer = kind == CellKind::Player || kind == CellKind::PlayerOnGoal;
            if (kind == CellKind::Wall || (isPlayer && sq != player_))
                continue;
            wall_[i] = 0;
            goal[i] = kind == CellKind::Goal || kind == CellKind::BoxOnGoal || kind == CellKind::PlayerOnGoal;
            box[i] = kind == CellKind::Box || kind == CellKind::BoxOnGoal;
        }
    }
    // The player's walk with every box gone: a square outside it never changes. A box there on a goal is a
    // wall for good; one off the goals can never be cleared.
    std::vector<std::uint8_t> reach(n, 0);
    std::vector<std::int32_t> queue{player_};
    reach[static_cast<std::size_t>(player_)] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (int d = 0; d < 4; ++d) {
            const std::int32_t y = queue[head] + delta_[d];
            if (!IsWall(y) && !reach[static_cast<std::size_t>(y)]) {
                reach[static_cast<std::size_t>(y)] = 1;
                queue.push_back(y);
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (wall_[i] || reach[i])
            continue;
        if (box[i] && !goal[i])
            return BuildResult::Unsolvable;
        wall_[i] = 1;
        goal[i] = 0;
        box[i] = 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (goal[i]) {
            goalIndex_[i] = static_cast<std::int32_t>(goals_.size());
            goals_.push_back(static_cast<std::int32_t>(i));
        }
        if (box[i])
            boxes_.push_back(static_cast<std::int32_t>(i));
    }
    return BuildResult::Ready;
}

std::uint8_t SolverBoard::SideOf(std::int32_t sq, std::int32_t p) const
{
    const std::int32_t at = order_[static_cast<std::size_t>(p)];
    const std::size_t first = static_cast<std::size_t>(sq) * 4;
    for (std::size_t k = 0; k < runCount_[static_cast<std::size_t>(sq)]; ++k) {
        const Run& run = runs_[first + k];
        if (at >= run.begin && at < run.end)
            return run.side;
    }
    return 0;
}

void SolverBoard::FindSides()
{
    // Depth-first search from the player over the floor. A child whose subtree reaches no higher than its
    // parent is cut off by a box on the parent: its subtree, a run of numbers, is one part of the parent's
    // surroundings; everything else is part 0. The root has no "everything else": its children are parts 0..3.
    const auto n = static_cast<std::size_t>(squares_);
    order_.assign(n, -1);
    runs_.assign(n * 4, Run{0, 0, 0});
    runCount_.assign(n, 0);
    side_.assign(n * 4, kNoSide);
    std::vector<std::int32_t> low(n, 0);
    struct Frame {
        std::int32_t sq;
        std::int32_t parent;
        int next; // next direction to try
    };
    std::vector<Frame> stack;
    std::int32_t counter = 0;
    order_[static_cast<std::size_t>(player_)] = counter;
    low[static_cast<std::size_t>(player_)] = counter++;
    stack.push_back({player_, -1, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto x = static_cast<std::size_t>(top.sq);
        if (top.next < 4) {
            const std::int32_t y = top.sq + delta_[top.next++];
            if (IsWall(y) || y == top.parent)
                continue;
            const auto uy = static_cast<std::size_t>(y);
            if (order_[uy] >= 0) {
                low[x] = std::min(low[x], order_[uy]);
            } else {
                order_[uy] = counter;
                low[uy] = counter++;
                stack.push_back({y, top.sq, 0});
            }
            continue;
        }
        const std::int32_t child = top.sq;
        stack.pop_back();
        if (stack.empty())
            break;
        const auto p = static_cast<std::size_t>(stack.back().sq);
        const auto c = static_cast<std::size_t>(child);
        low[p] = std::min(low[p], low[c]);
        const bool root = stack.size() == 1;
        if (root || low[c] >= order_[p]) {
            const std::uint8_t count = runCount_[p];
            runs_[p * 4 + count] = Run{order_[c], counter, static_cast<std::uint8_t>(root ? count : count + 1)};
            runCount_[p] = static_cast<std::uint8_t>(count + 1);
        }
    }
    for (std::size_t x = 0; x < n; ++x) {
        if (order_[x] < 0)
            continue;
        for (int d = 0; d < 4; ++d) {
            const std::int32_t y = static_cast<std::int32_t>(x) + delta_[d];
            if (!IsWall(y))
                side_[x * 4 + static_cast<std::size_t>(d)] = SideOf(static_cast<std::int32_t>(x), y);
        }
    }
}

void SolverBoard::FindDistances()
{
    const auto n = static_cast<std::size_t>(squares_);
    distance_.assign(goals_.size() * n * 4, kUnreached);
    std::vector<std::int32_t> queue;
    queue.reserve(n * 4);
    for (std::size_t g = 0; g < goals_.size(); ++g) {
        std::uint16_t* dist = &distance_[g * n * 4];
        queue.clear();
        for (std::int32_t s = 0; s < 4; ++s) {
            dist[static_cast<std::size_t>(goals_[g]) * 4 + static_cast<std::size_t>(s)] = 0;
            queue.push_back(goals_[g] * 4 + s);
        }
        // Pull the box back: from x with the player on x's side d at p, the player steps on to q and the box
        // follows to p. Pushed the other way, that box reaches x with the player in x's part that holds p.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::int32_t x = queue[head] / 4;
            const auto part = static_cast<std::uint8_t>(queue[head] % 4);
            const std::uint16_t next = static_cast<std::uint16_t>(dist[static_cast<std::size_t>(queue[head])] + 1);
            for (int d = 0; d < 4; ++d) {
                if (Side(x, d) != part)
                    continue;
                const std::int32_t p = x + delta_[d];
                const std::int32_t q = p + delta_[d];
                if (IsWall(q))
                    continue;
                const std::size_t state = static_cast<std::size_t>(p) * 4 + Side(p, d);
                if (dist[state] != kUnreached)
                    continue;
                dist[state] = next;
                queue.push_back(static_cast<std::int32_t>(state));
            }
        }
    }
    dead_.assign(n, 1);
    deadSide_.assign(n * 4, 1);
    for (std::size_t x = 0; x < n; ++x) {
        if (IsWall(static_cast<std::int32_t>(x))) {
            dead_[x] = 0; // dead marks only squares a box could stand on
            continue;
        }
        for (std::size_t s = 0; s < 4; ++s) {
            for (std::size_t g = 0; g < goals_.size() && deadSide_[x * 4 + s]; ++g) {
                if (distance_[(g * n + x) * 4 + s] != kUnreached)
                    deadSide_[x * 4 + s] = 0;
            }
        }
        for (int d = 0; d < 4; ++d) {
            const std::uint8_t s = Side(static_cast<std::int32_t>(x), d);
            if (s != kNoSide && !deadSide_[x * 4 + s])
                dead_[x] = 0;
        }
        if (IsGoal(static_cast<std::int32_t>(x)))
            dead_[x] = 0;
    }
}

void SolverBoard::FindFillOrder()
{
    // Unpack the finished stage: with a box on every goal, take away one at a time a box the player can come
    // to and pull off the goals. When goal g is taken, each goal h taken before it is put back to see whether
    // a box on h (with the goals of g's block put back before it) would shut g in again; if so, g has to be
    // filled before h.
    const auto n = static_cast<std::size_t>(squares_);
    fillBefore_.assign(goals_.size(), {});
    inRoom_.assign(goals_.size(), 0);
    std::vector<std::uint8_t> full(goals_.size(), 1);
    std::vector<std::uint32_t> mark(n, 0);
    std::uint32_t stamp = 0;
    std::vector<std::int32_t> queue;
    // Squares the analysis may still visit: past that, goals left over get no order.
    std::int64_t budget = std::int64_t{1} << 24;
    std::int32_t moving = -1; // the box being pulled out
    auto occupied = [&](std::int32_t sq) {
        return IsWall(sq) || sq == moving || (IsGoal(sq) && full[static_cast<std::size_t>(GoalIndex(sq))]);
    };
    // Marks the player's region from sq; answers its least square.
    auto flood = [&](std::int32_t from) {
        ++stamp;
        queue.clear();
        queue.push_back(from);
        mark[static_cast<std::size_t>(from)] = stamp;
        std::int32_t least = from;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            for (int d = 0; d < 4; ++d) {
                const std::int32_t y = queue[head] + delta_[d];
                if (!occupied(y) && mark[static_cast<std::size_t>(y)] != stamp) {
                    mark[static_cast<std::size_t>(y)] = stamp;
                    queue.push_back(y);
                    least = std::min(least, y);
                }
            }
        }
        budget -= static_cast<std::int64_t>(queue.size());
        return least;
    };
    // Pulls the box on goal g, the player coming from its start, until it is out: answers how
    // many pulls that takes at least, or -1 when it cannot get out.
    std::vector<std::pair<std::int32_t, std::int32_t>> states;
    std::vector<int> depth;
    // A goal room: a block of goals side by side, whose boxes must come in from outside it. A box pulled onto
    // floor beside such a room is not out yet (seldom can a box come from there); unless no goal's box can
    // get out that way at all, then any square off the goals will do.
    std::vector<std::uint8_t> besideRoom(n, 0);
    std::vector<std::int32_t> blockOf(goals_.size(), -1); // the block of kBlockGoals or more a goal belongs to
    {
        std::vector<std::uint8_t> seen(goals_.size(), 0);
        std::vector<std::int32_t> block;
        for (std::size_t g = 0; g < goals_.size(); ++g) {
            if (seen[g])
                continue;
            seen[g] = 1;
            block.assign(1, goals_[g]);
            for (std::size_t head = 0; head < block.size(); ++head) {
                for (int d = 0; d < 4; ++d) {
                    const std::int32_t y = block[head] + delta_[d];
                    if (IsGoal(y) && !seen[static_cast<std::size_t>(GoalIndex(y))]) {
                        seen[static_cast<std::size_t>(GoalIndex(y))] = 1;
                        block.push_back(y);
                    }
                }
            }
            if (block.size() >= kBlockGoals) {
                for (const std::int32_t goal : block)
                    blockOf[static_cast<std::size_t>(GoalIndex(goal))] = static_cast<std::int32_t>(g);
            }
            if (block.size() < kRoomGoals)
                continue;
            for (const std::int32_t goal : block) {
                inRoom_[static_cast<std::size_t>(GoalIndex(goal))] = 1;
                for (int d = 0; d < 4; ++d)
                    besideRoom[static_cast<std::size_t>(goal + delta_[d])] = 1;
            }
        }
    }
    bool strict = true;
    auto outside = [&](std::int32_t sq) {
        return !IsGoal(sq) && !(strict && besideRoom[static_cast<std::size_t>(sq)]);
    };
    // Where the player unpacks from: its start, until no box can be unpacked from there (the start is a goal, a
    // pocket the full goals wall in, or one side of goals the boxes also enter from the other side). Then the
    // player goes over to the largest part of the floor not yet tried since the last box came out: while the goals
    // are not all full, it can walk round to any of them.
    std::int32_t from = player_;
    std::vector<std::int32_t> tried; // least squares of those parts
    auto largestPart = [&] {
        std::vector<std::uint8_t> seen(n, 0);
        std::int32_t best = -1;
        std::size_t bestSize = 0;
        for (std::int32_t sq = 0; sq < squares_ && budget > 0; ++sq) {
            if (occupied(sq) || seen[static_cast<std::size_t>(sq)])
                continue;
            const std::int32_t least = flood(sq);
            for (const std::int32_t x : queue)
                seen[static_cast<std::size_t>(x)] = 1;
            if (queue.size() > bestSize && std::find(tried.begin(), tried.end(), least) == tried.end()) {
                bestSize = queue.size();
                best = least;
            }
        }
        return best;
    };
    auto extraction = [&](std::size_t g) {
        if (occupied(from) && from != goals_[g])
            return -1;
        full[g] = 0;
        moving = goals_[g];
        states.clear();
        depth.clear();
        int out = -1;
        if (from != goals_[g]) {
            states.emplace_back(goals_[g], flood(from));
            depth.push_back(0);
        }
        for (std::size_t i = 0; i < states.size() && out < 0 && budget > 0; ++i) {
            moving = states[i].first;
            flood(states[i].second);
            int pulls[4];
            int count = 0;
            for (int d = 0; d < 4; ++d) {
                const std::int32_t p = moving + delta_[d];
                if (mark[static_cast<std::size_t>(p)] == stamp && !occupied(p + delta_[d]))
                    pulls[count++] = d;
            }
            for (int k = 0; k < count && out < 0; ++k) {
                const std::int32_t p = states[i].first + delta_[pulls[k]];
                if (outside(p)) {
                    out = depth[i] + 1;
                    break;
                }
                moving = p;
                const std::int32_t least = flood(p + delta_[pulls[k]]);
                if (std::find(states.begin(), states.end(), std::make_pair(p, least)) == states.end()) {
                    states.emplace_back(p, least);
                    depth.push_back(depth[i] + 1);
                }
            }
        }
        moving = -1;
        full[g] = 1;
        return out;
    };
    std::vector<std::size_t> taken;
    while (taken.size() < goals_.size() && budget > 0) {
        // Of the boxes that can get out, the one with the shortest way out goes first: the goal nearest the
        // way in is the last to fill.
        std::size_t take = goals_.size();
        int shortest = -1;
        for (const bool strictly : {true, false}) {
            strict = strictly;
            for (std::size_t g = 0; g < goals_.size() && budget > 0; ++g) {
                const int pulls = full[g] ? extraction(g) : -1;
                if (pulls >= 0 && (shortest < 0 || pulls < shortest)) {
                    shortest = pulls;
                    take = g;
                }
            }
            if (take != goals_.size())
                break;
        }
        if (take == goals_.size()) {
            if (!occupied(from))
                tried.push_back(flood(from));
            from = largestPart();
            if (from >= 0)
                continue;
            break; // the rest cannot be unpacked this way: no order among them is known
        }
        tried.clear();
        // Put the goals taken so far back in the order they fill after this one. In the block of goals of the
        // one taken, each stays full unless it shuts that one in: so two ways out of the block, closed one by
        // each of two goals, count too. Elsewhere goals are put back one at a time: scattered goals would else
        // wall a box in together that the search brings home in another order.
        const std::int32_t own = blockOf[take];
        for (std::size_t i = taken.size(); i-- > 0 && budget > 0;) {
            const std::size_t h = taken[i];
            full[h] = 1;
            const bool shut = extraction(take) < 0;
            if (shut)
                fillBefore_[h].push_back(static_cast<std::int32_t>(take));
            if (shut || own < 0 || blockOf[h] != own)
                full[h] = 0;
        }
        for (const std::size_t h : taken)
            full[h] = 0;
        full[take] = 0;
        taken.push_back(take);
    }
}

void SolverBoard::Analyse()
{
    FindSides();
    FindDistances();
    FindFillOrder();
}

} // namespace solver
