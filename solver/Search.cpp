// Best-first search over box positions with the player's region normalised, taking turns over cells of packing
// progress and floor parts; deadlock and PI-corral pruning, deliveries of boxes to goals, a Zobrist-hashed
// transposition table and a matching lower bound; then the full move path.
#include "solver/Search.h"

#include "solver/Assignment.h"
#include "solver/Deadlock.h"
#include "solver/Flood.h"
#include "solver/OpenList.h"
#include "solver/PullSearch.h"
#include "solver/Pushes.h"
#include "solver/RecordStore.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace solver {

namespace {

using Square = std::uint16_t;
constexpr char kMoveLetter[4] = {'u', 'd', 'l', 'r'};
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Weight of the lower bound against pushes made so far: above 1 the search leans towards
// positions that look close to solved, trading push-optimal answers for speed.
constexpr std::int64_t kBoundWeight = 5;
// Pushes a goal filled before the goals it shuts off counts as, in the bound's terms.
constexpr std::int64_t kEarlyFillCost = 4;
// The same in a goal room, where a goal filled early walls in more of the goals behind it.
constexpr std::int64_t kEarlyRoomFillCost = 8;
// The second search's charge for each detour, in pushes, and the share of the turns the first search gets.
constexpr std::int64_t kDetourCost = 5;
constexpr double kFirstShare = 0.6;
// The share of the turns the search that pulls from the goals gets.
constexpr double kPullShare = 0.2;
// Most box squares and sides a delivery that goes round other boxes looks at.
constexpr std::size_t kWayRoundStates = 1024;
// Positions one search expands in a turn before the other one's turn.
constexpr std::uint64_t kTurnPositions = 128;

// One stored position. Its boxes live in a parallel record store.
struct Node {
    std::uint64_t hash;
    std::uint32_t parent;   // kNone for the start
    std::uint32_t pushes;   // pushes from the start along the parent chain
    Square player;          // least square of the player's region
    Square pushFrom;        // square the last pushed box left
    std::uint8_t direction; // direction of that push; 4 for a delivery
    std::uint8_t regions;   // separate parts of the free floor, up to 255
    std::uint16_t detours;  // pushes on the way here that neither delivered a box nor joined parts of the floor
};

std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class Search {
public:
    Search(const SolverBoard& board, const Limits& limits, std::chrono::steady_clock::time_point started,
           std::int64_t detourCost, Result& result)
        : board_(board), limits_(limits), result_(result), detourCost_(detourCost), boxCount_(board.Boxes().size()),
          goalCount_(board.Goals().size()), start_(started), box_(static_cast<std::size_t>(board.Squares()), 0),
          freeze_(board, box_), prover_(board), region_(static_cast<std::size_t>(board.Squares())),
          nodes_(1), boxes_(board.Boxes().size()), delivery_(static_cast<std::size_t>(board.Squares())),
          parts_(static_cast<std::size_t>(board.Squares()))
    {
        const auto n = static_cast<std::size_t>(board.Squares());
        std::uint64_t seed = 0x6D6F72766FULL;
        boxKey_.resize(n);
        playerKey_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            boxKey_[i] = SplitMix(seed);
            playerKey_[i] = SplitMix(seed);
        }
        area_.assign(n, 0);
        border_.assign(n, 0);
        boxIndex_.assign(n, -1);
        childMark_.assign(n, 0);
        partOf_.assign(n, 0);
        partQueue_.resize(n);
        queue_.resize(n);
        child_.resize(boxCount_);
        cost_.resize(boxCount_ * goalCount_);
        newRow_.resize(goalCount_);
        roundFrom_.assign(n * 4, 0);
        roundMark_.assign(n * 4, 0);
        roundQueue_.reserve(kWayRoundStates);
    }

    // Stores the start; true when that alone settles the verdict (or memory runs out).
    bool Start();
    // Expands up to `count` positions, or fewer if the clock passes `until` seconds after the start; true when
    // the search is over, false when it can go on later.
    bool Step(double until, std::uint64_t count);
    // Bytes held by a search kept alive beside this one; both count against the same memory bound.
    void ShareMemory(std::size_t otherBytes) { otherBytes_ = otherBytes; }
    // Called with each position stored, as PullSearch's; answering true ends the search.
    void OnStored(PullSearch::Stored stored) { stored_ = std::move(stored); }
    // The stored position equal to these boxes and player's region, or kNone.
    std::uint32_t Lookup(const Square* boxes, Square player) const
    {
        std::uint64_t hash = playerKey_[player];
        for (std::size_t i = 0; i < boxCount_; ++i)
            hash ^= boxKey_[boxes[i]];
        return Find(hash, player, boxes);
    }
    // The pushes that take the start to stored position id.
    Pushes PushesTo(std::uint32_t id) const;
    Result& Answer() { return result_; }
    std::size_t OwnBytes() const
    {
        return staticBytes_ + prover_.Bytes() + nodes_.Bytes() + boxes_.Bytes() + table_.capacity() * sizeof(Slot) +
               open_.Bytes() + macros_.capacity() * sizeof(macros_[0]) + macroNodes_.capacity() * sizeof(macroNodes_[0]);
    }

private:
    double Elapsed() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::size_t Bytes() const { return OwnBytes() + otherBytes_; }
    void NoteBytes() { result_.peakBytes = std::max(result_.peakBytes, Bytes()); }
    void GiveUp(GiveUpReason reason)
    {
        result_.verdict = Verdict::GaveUp;
        result_.reason = reason;
    }

    // Flood fill of the player's region from sq over the current boxes; answers its least square.
    Square Flood(std::int32_t sq);
    // Least square of the player's region after a push from -> to, with box_ already updated and
    // the parent's region still marked. Floods only what the push opened where it can.
    Square ChildLeast(std::int32_t from, std::int32_t to, Square parentLeast);
    // True when the free squares around sq stay joined without sq itself.
    bool RingJoined(std::int32_t sq) const;
    bool Reached(std::int32_t sq) const { return region_.Has(sq); }
    bool HasBox(std::int32_t sq) const { return box_[static_cast<std::size_t>(sq)] != 0; }
    // Whether goal g's turn has come: every goal that must fill before it holds a box in box_.
    bool InTurn(std::size_t g) const
    {
        for (const std::int32_t first : board_.FillBefore(g)) {
            if (!HasBox(board_.Goals()[static_cast<std::size_t>(first)]))
                return false;
        }
        return true;
    }
    bool Frozen(std::int32_t sq, bool& offGoal) { return freeze_.Frozen(sq, offGoal); }
    bool Strands(std::int32_t sq) { return freeze_.Strands(sq); }
    // When a corral must be opened and every way in is open to the player now, only those pushes
    // need trying (the others can wait until after one of them). Narrows reach_ accordingly. False when
    // some corral that must be opened never can be: the position is lost.
    bool RestrictToCorral(const Square* boxes, std::int32_t player);
    // Push distances to every goal of a box on sq with the player in part `side` of sq, kForbidden where none leads.
    void CostRow(std::int64_t* row, std::int32_t sq, std::uint8_t side) const;
    // Lower bound on the pushes still needed for boxes with the player at player; kForbidden or more when none
    // can finish. Leaves the cost matrix in cost_ and its solution in assignment_.
    std::int64_t Bound(const Square* boxes, std::int32_t player);
    // Cost of the goals holding a box while a goal that must be filled before them is empty; also counts
    // the goals filled in turn into packed_. Reads the goals' boxes from box_.
    std::int64_t EarlyFills(const Square* boxes);

    // Transposition table over stored nodes: the index of a node equal to the candidate, or kNone.
    std::uint32_t Find(std::uint64_t hash, Square player, const Square* boxes) const;
    void Insert(std::uint32_t node);
    bool GrowTable();

    // Stores the child of node id (parent) whose box k went to `to`, the last push leaving lastFrom in
    // direction lastDir, after `length` pushes; macro is where a delivery's pushes start in macros_, kNone for
    // a single push. True when the search is over: solved, or out of memory.
    bool AddChild(std::uint32_t id, const Node& parent, const std::vector<Square>& parentBoxes, std::size_t k,
                  std::int32_t to, std::int32_t lastFrom, int lastDir, std::uint32_t length, std::uint32_t macro,
                  Square player);
    // Pushes box k of the expanded position straight to the nearest goal whose turn has come, following the
    // push distances while the other boxes stand still, or round them when that way is blocked, and stores the
    // result as one child.
    bool Deliver(std::uint32_t id, const Node& parent, const std::vector<Square>& parentBoxes, std::size_t k);
    // Pushes that take the box on start round the other boxes to the nearest goal whose turn has come, appended
    // to macros_, and that goal; false when none is found in a short search.
    bool WayRound(std::int32_t start, std::int32_t& goal);
    // Flood over box_ with its own marks, for deliveries; answers the least square.
    std::int32_t DeliveryFlood(std::int32_t sq);
    // Whether the player can walk from one square to another over box_.
    bool DeliveryWalk(std::int32_t from, std::int32_t to);
    // Number of separate parts of the free floor, over box_.
    std::size_t Regions();
    // Which part of the expanded position's floor the free square sq lies in: 0 for the player's, else a label
    // that stays the same for every square of one part until NewParts. Labels parts only as they are asked for.
    std::uint32_t PartOf(std::int32_t sq);
    void NewParts()
    {
        if (partNext_ > 0xF0000000u) {
            std::fill(partOf_.begin(), partOf_.end(), 0);
            partNext_ = 0;
        }
        partBase_ = partNext_;
    }
    // The open list's cell of the position in box_: how far its packing has come, and how split its floor is.
    std::size_t Cell()
    {
        const std::size_t regions = knownRegions_ != 0 ? knownRegions_ : Regions();
        cellRegions_ = static_cast<std::uint8_t>(std::min<std::size_t>(regions, 255));
        return std::min<std::size_t>(static_cast<std::size_t>(packed_), 1023) * 64 + std::min<std::size_t>(regions, 63);
    }

    void Reconstruct(std::uint32_t node);

    const SolverBoard& board_;
    const Limits& limits_;
    Result& result_;
    std::int64_t detourCost_; // priority added for each detour on the way to a position
    std::size_t boxCount_;
    std::size_t goalCount_;
    std::chrono::steady_clock::time_point start_;
    std::size_t staticBytes_ = 0;
    std::size_t otherBytes_ = 0;
    PullSearch::Stored stored_;

    std::vector<std::uint64_t> boxKey_, playerKey_;
    std::vector<std::uint8_t> box_;   // boxes of the position being expanded
    FreezeTest freeze_;
    CorralProver prover_;
    FloodMarks region_; // the expanded position's region, and Reconstruct's walks
    std::vector<std::uint32_t> childMark_; // second set of marks, for a child's region
    std::uint32_t childStamp_ = 0;
    std::vector<std::int32_t> queue_;
    std::vector<std::int64_t> cost_;
    std::vector<std::uint8_t> reach_;  // per box and direction: can the player stand behind it
    std::vector<std::uint32_t> area_;  // corral label of each free square the player cannot reach
    std::vector<std::uint32_t> border_; // corral label of each box next to that corral
    std::uint32_t areaLabel_ = 0;
    std::vector<std::int32_t> areaSquares_;
    std::vector<std::int32_t> borderBoxes_;
    std::vector<std::int32_t> proveBoxes_;
    std::vector<std::uint8_t> corralPush_, bestPush_;
    std::vector<std::int32_t> boxIndex_; // square -> index in the expanded position's box list
    Assignment assignment_;
    Assignment parentAssignment_; // the expanded position's solved bound, for one-row updates
    std::vector<std::int64_t> newRow_;

    RecordStore<Node> nodes_;
    RecordStore<Square> boxes_;
    // Open addressing; the upper half of the hash rides along so most misses never touch a node.
    struct Slot {
        std::uint32_t id;
        std::uint32_t tag;
    };
    std::vector<Slot> table_;
    std::size_t tableCount_ = 0;
    CellQueue open_;
    std::int64_t packed_ = 0; // goals filled in turn, by the last EarlyFills
    std::size_t cell_ = 0;

    bool restricted_ = false; // the expanded position's pushes are narrowed to a corral's
    FloodMarks delivery_;
    std::vector<std::pair<Square, std::uint8_t>> macros_;             // pushes of every delivery, one after another
    std::vector<std::pair<std::uint32_t, std::uint32_t>> macroNodes_; // delivery node -> its first push
    std::vector<Square> child_;
    FloodMarks parts_; // for counting the parts of the floor
    std::size_t parentRegions_ = 0; // parts of the expanded position's floor
    std::size_t knownRegions_ = 0;  // parts of the child's floor when known without counting; 0 if not
    std::uint8_t cellRegions_ = 0;  // parts of the floor counted by the last Cell
    std::vector<Square> parentBoxes_; // boxes of the expanded position
    std::vector<std::uint32_t> partOf_; // labels of PartOf; those up to partBase_ have lapsed
    std::uint32_t partBase_ = 0;
    std::uint32_t partNext_ = 0;
    std::vector<std::int32_t> partQueue_;
    std::vector<std::uint32_t> roundFrom_, roundMark_, roundQueue_; // WayRound's states: box square x 4 + push
    std::uint32_t roundStamp_ = 0;
};

Square Search::Flood(std::int32_t sq)
{
    region_.Clear();
    return static_cast<Square>(region_.Fill(board_, box_, sq));
}

bool Search::RingJoined(std::int32_t sq) const
{
    const std::int32_t s = board_.Stride();
    // Clockwise from north; even positions are the four neighbours, odd ones the corners between them.
    const std::int32_t ring[8] = {-s, -s + 1, 1, s + 1, s, s - 1, -1, -s - 1};
    bool open[8];
    for (int i = 0; i < 8; ++i) {
        const std::int32_t y = sq + ring[i];
        open[i] = !board_.IsWall(y) && !HasBox(y);
    }
    int start = -1;
    for (int i = 0; i < 8; ++i) {
        if (!open[i]) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return true;
    int groups = 0;
    bool inGroup = false;
    bool groupHasSide = false;
    for (int k = 1; k <= 8; ++k) {
        const int i = (start + k) % 8;
        if (open[i]) {
            inGroup = true;
            groupHasSide = groupHasSide || i % 2 == 0;
        } else if (inGroup) {
            groups += groupHasSide ? 1 : 0;
            inGroup = false;
            groupHasSide = false;
        }
    }
    return groups <= 1;
}

Square Search::ChildLeast(std::int32_t from, std::int32_t to, Square parentLeast)
{
    if (++childStamp_ == 0) {
        std::fill(childMark_.begin(), childMark_.end(), 0);
        childStamp_ = 1;
    }
    // The parent's region survives whole when the box left it alone or did not cut it; then only
    // squares behind the vacated one can join.
    const bool keepsRegion = !Reached(to) || (to != parentLeast && RingJoined(to));
    std::size_t tail = 0;
    queue_[tail++] = from;
    childMark_[static_cast<std::size_t>(from)] = childStamp_;
    std::int32_t least = keepsRegion ? std::min<std::int32_t>(parentLeast, from) : from;
    for (std::size_t head = 0; head < tail; ++head) {
        const std::int32_t x = queue_[head];
        for (int d = 0; d < 4; ++d) {
            const std::int32_t y = x + board_.Delta(d);
            const auto uy = static_cast<std::size_t>(y);
            if (childMark_[uy] == childStamp_ || board_.IsWall(y) || box_[uy] || (keepsRegion && Reached(y)))
                continue;
            childMark_[uy] = childStamp_;
            queue_[tail++] = y;
            least = std::min(least, y);
        }
    }
    return static_cast<Square>(least);
}

bool Search::RestrictToCorral(const Square* boxes, std::int32_t player)
{
    const SolverBoard& b = board_;
    const bool goalsMustFill = goalCount_ == boxCount_;
    if (areaLabel_ > 0xFFFFFFFFu - 4 * boxCount_ - 8) {
        std::fill(area_.begin(), area_.end(), 0);
        std::fill(border_.begin(), border_.end(), 0);
        areaLabel_ = 0;
    }
    const std::uint32_t firstLabel = areaLabel_ + 1;
    for (std::size_t k = 0; k < boxCount_; ++k)
        boxIndex_[boxes[k]] = static_cast<std::int32_t>(k);
    std::size_t best = static_cast<std::size_t>(-1);
    for (std::size_t k = 0; k < boxCount_; ++k) {
        for (int d = 0; d < 4; ++d) {
            const std::int32_t seed = boxes[k] + b.Delta(d);
            const auto useed = static_cast<std::size_t>(seed);
            if (b.IsWall(seed) || HasBox(seed) || Reached(seed) || area_[useed] >= firstLabel)
                continue;
            // A new corral: the free squares the player cannot reach, joined to seed.
            const std::uint32_t label = ++areaLabel_;
            bool needed = false;
            areaSquares_.clear();
            borderBoxes_.clear();
            areaSquares_.push_back(seed);
            area_[useed] = label;
            for (std::size_t head = 0; head < areaSquares_.size(); ++head) {
                const std::int32_t x = areaSquares_[head];
                if (goalsMustFill && b.IsGoal(x))
                    needed = true; // an empty goal that some box has to enter
                for (int e = 0; e < 4; ++e) {
                    const std::int32_t y = x + b.Delta(e);
                    const auto uy = static_cast<std::size_t>(y);
                    if (b.IsWall(y))
                        continue;
                    if (HasBox(y)) {
                        if (border_[uy] != label) {
                            border_[uy] = label;
                            borderBoxes_.push_back(y);
                            if (!b.IsGoal(y))
                                needed = true;
                        }
                    } else if (area_[uy] != label) {
                        area_[uy] = label;
                        areaSquares_.push_back(y);
                    }
                }
            }
            if (!needed)
                continue;
            // Every push of a border box must lead into the corral (an I-corral), or be impossible until some
            // border box has moved, or useless. When the player can make each of those pushes now (a PI-corral),
            // they are the only ones worth trying: whatever else happens first, one of them must come.
            corralPush_.assign(boxCount_ * 4, 0);
            std::size_t count = 0;
            bool inward = true;
            bool ready = true;
            for (std::size_t i = 0; i < borderBoxes_.size() && inward; ++i) {
                const std::int32_t box = borderBoxes_[i];
                for (int e = 0; e < 4; ++e) {
                    const std::int32_t to = box + b.Delta(e);
                    const std::int32_t stand = box - b.Delta(e);
                    const auto uto = static_cast<std::size_t>(to);
                    const auto ustand = static_cast<std::size_t>(stand);
                    if (b.IsWall(to) || b.IsWall(stand) || area_[ustand] == label || border_[ustand] == label ||
                        border_[uto] == label || b.IsDeadAfterPush(to, e))
                        continue;
                    if (area_[uto] != label) {
                        inward = false;
                        break;
                    }
                    if (!Reached(stand)) {
                        ready = false;
                        continue;
                    }
                    corralPush_[static_cast<std::size_t>(boxIndex_[static_cast<std::size_t>(box)]) * 4 +
                                static_cast<std::size_t>(e)] = 1;
                    ++count;
                }
            }
            // No border box can ever move, yet the corral has to change: lost.
            if (inward && count == 0 && ready)
                return false;
            // Any corral may be lost, whichever way its border boxes can go (only one whose pushes all lead in
            // narrows the pushes worth trying). A box beside the border can hold a border box fast, so it is
            // kept in the question too.
            BorderAndBeside(board_, box_, borderBoxes_, proveBoxes_);
            if (prover_.Lost(proveBoxes_, player, areaSquares_))
                return false;
            if (!inward)
                continue;
            if (ready && count < best) {
                best = count;
                bestPush_.swap(corralPush_);
            }
        }
    }
    restricted_ = best != static_cast<std::size_t>(-1);
    if (restricted_)
        reach_.assign(bestPush_.begin(), bestPush_.end());
    return true;
}

void Search::CostRow(std::int64_t* row, std::int32_t sq, std::uint8_t side) const
{
    for (std::size_t g = 0; g < goalCount_; ++g) {
        const std::uint16_t dist = board_.Distance(g, sq, side);
        row[g] = dist == SolverBoard::kUnreached ? Assignment::kForbidden : dist;
    }
}

std::int64_t Search::Bound(const Square* boxes, std::int32_t player)
{
    for (std::size_t i = 0; i < boxCount_; ++i)
        CostRow(&cost_[i * goalCount_], boxes[i], board_.SideOf(boxes[i], player));
    return assignment_.Solve(cost_.data(), static_cast<int>(boxCount_), static_cast<int>(goalCount_));
}

std::int64_t Search::EarlyFills(const Square* boxes)
{
    std::int64_t count = 0;
    std::int64_t packed = 0;
    for (std::size_t i = 0; i < boxCount_; ++i) {
        const std::int32_t g = board_.GoalIndex(boxes[i]);
        if (g < 0)
            continue;
        const bool early = !InTurn(static_cast<std::size_t>(g));
        if (early)
            count += board_.InGoalRoom(static_cast<std::size_t>(g)) ? kEarlyRoomFillCost : kEarlyFillCost;
        packed += !early;
    }
    packed_ = packed;
    return count;
}

std::uint32_t Search::Find(std::uint64_t hash, Square player, const Square* boxes) const
{
    const std::size_t mask = table_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        const Slot& entry = table_[slot];
        if (entry.id == kNone)
            return kNone;
        if (entry.tag != tag)
            continue;
        const Node* node = nodes_.At(entry.id);
        if (node->hash == hash && node->player == player &&
            std::memcmp(boxes_.At(entry.id), boxes, boxCount_ * sizeof(Square)) == 0)
            return entry.id;
    }
}

void Search::Insert(std::uint32_t id)
{
    const std::size_t mask = table_.size() - 1;
    const std::uint64_t hash = nodes_.At(id)->hash;
    std::size_t slot = static_cast<std::size_t>(hash) & mask;
    while (table_[slot].id != kNone)
        slot = (slot + 1) & mask;
    table_[slot] = Slot{id, static_cast<std::uint32_t>(hash >> 32)};
    ++tableCount_;
}

bool Search::GrowTable()
{
    const std::size_t size = table_.empty() ? std::size_t{1} << 16 : table_.size() * 2;
    // The old and the new table live side by side while the entries move over.
    if (Bytes() + size * sizeof(Slot) > limits_.memoryBytes)
        return false;
    std::vector<Slot> old(size, Slot{kNone, 0});
    old.swap(table_);
    result_.peakBytes = std::max(result_.peakBytes, Bytes() + old.capacity() * sizeof(Slot));
    tableCount_ = 0;
    for (const Slot& entry : old) {
        if (entry.id != kNone)
            Insert(entry.id);
    }
    return true;
}

bool Search::Start()
{
    const SolverBoard& b = board_;
    staticBytes_ = b.DistanceBytes() + static_cast<std::size_t>(b.Squares()) * 104 + cost_.size() * 8 +
                   kWayRoundStates * sizeof(std::uint32_t);

    std::vector<Square> boxes(b.Boxes().begin(), b.Boxes().end());
    for (const Square sq : boxes)
        box_[sq] = 1;

    // The start itself may already be lost.
    for (const Square sq : boxes) {
        bool offGoal = false;
        if ((b.IsDead(sq) && !b.IsGoal(sq)) || (Frozen(sq, offGoal) && offGoal)) {
            result_.verdict = Verdict::Unsolvable;
            return true;
        }
    }
    const Square startPlayer = Flood(b.Player());
    const std::int64_t startBound = Bound(boxes.data(), startPlayer);
    if (startBound >= Assignment::kForbidden) {
        result_.verdict = Verdict::Unsolvable;
        return true;
    }
    if (startBound == 0) {
        result_.verdict = Verdict::Solved; // every box already stands on a goal
        return true;
    }
    if (!GrowTable()) {
        GiveUp(GiveUpReason::MemoryLimit);
        return true;
    }

    {
        Node* start = nodes_.Append();
        start->player = startPlayer;
        std::uint64_t hash = playerKey_[start->player];
        for (const Square sq : boxes)
            hash ^= boxKey_[sq];
        start->hash = hash;
        start->parent = kNone;
        start->pushes = 0;
        start->pushFrom = 0;
        start->direction = 0;
        start->regions = 0;
        start->detours = 0;
        std::copy(boxes.begin(), boxes.end(), boxes_.Append());
        Insert(0);
        const std::int64_t early = EarlyFills(boxes.data());
        open_.Push(Cell(), static_cast<std::size_t>((startBound + early) * kBoundWeight), 0);
        nodes_.At(0)->regions = cellRegions_;
    }
    for (const Square sq : boxes)
        box_[sq] = 0;
    parentBoxes_.resize(boxCount_);
    return false;
}

bool Search::Step(double until, std::uint64_t count)
{
    const SolverBoard& b = board_;
    std::vector<Square>& parentBoxes = parentBoxes_;
    std::uint32_t id = 0;
    // With as many goals as boxes a child's bound is one row away from the parent's: solve the parent once.
    const bool square = goalCount_ == boxCount_;
    for (std::uint64_t done = 0;; ++done) {
        if (done == count || Elapsed() > until)
            return false;
        if (!open_.Pop(id))
            break;
        ++result_.explored;
        const Node parent = *nodes_.At(id);
        std::copy(boxes_.At(id), boxes_.At(id) + boxCount_, parentBoxes.begin());
        for (const Square sq : parentBoxes)
            box_[sq] = 1;
        Flood(parent.player);
        // The region is read while children are made, so keep it apart from the floods they need.
        reach_.clear();
        for (std::size_t k = 0; k < boxCount_; ++k) {
            for (int d = 0; d < 4; ++d)
                reach_.push_back(Reached(parentBoxes[k] - b.Delta(d)) ? 1 : 0);
        }
        if (!RestrictToCorral(parentBoxes.data(), parent.player)) {
            for (const Square sq : parentBoxes)
                box_[sq] = 0;
            continue;
        }
        if (square) {
            Bound(parentBoxes.data(), parent.player);
            std::swap(parentAssignment_, assignment_);
        }
        // Counted when it was stored; past 255 parts, count again.
        parentRegions_ = parent.regions < 255 ? parent.regions : Regions();
        NewParts();

        bool stop = false;
        for (std::size_t k = 0; k < boxCount_ && !stop; ++k) {
            const std::int32_t from = parentBoxes[k];
            for (int d = 0; d < 4 && !stop; ++d) {
                const std::int32_t to = from + b.Delta(d);
                if (!reach_[k * 4 + static_cast<std::size_t>(d)] || b.IsWall(to) || HasBox(to) ||
                    b.IsDeadAfterPush(to, d))
                    continue;
                // The box's old square joins the parts of the floor around it into one.
                std::uint32_t around[4];
                std::size_t joined = 0;
                for (int e = 0; e < 4; ++e) {
                    const std::int32_t y = from + b.Delta(e);
                    if (b.IsWall(y) || HasBox(y))
                        continue;
                    const std::uint32_t part = PartOf(y);
                    if (std::find(around, around + joined, part) == around + joined)
                        around[joined++] = part;
                }
                box_[static_cast<std::size_t>(from)] = 0;
                box_[static_cast<std::size_t>(to)] = 1;
                const bool lost = Strands(to);
                const Square player = lost ? Square{0} : ChildLeast(from, to, parent.player);
                // When the new square does not cut the squares around it apart, that join is the only change.
                knownRegions_ = !lost && RingJoined(to) ? parentRegions_ + 1 - joined : 0;
                box_[static_cast<std::size_t>(to)] = 0;
                box_[static_cast<std::size_t>(from)] = 1;
                if (!lost)
                    stop = AddChild(id, parent, parentBoxes, k, to, from, d, 1, kNone, player);
            }
        }
        knownRegions_ = 0;
        for (std::size_t k = 0; k < boxCount_ && !stop && !restricted_; ++k)
            stop = Deliver(id, parent, parentBoxes, k);
        for (const Square sq : parentBoxes)
            box_[sq] = 0;
        if (stop)
            return true;
    }
    NoteBytes();
    result_.verdict = Verdict::Unsolvable;
    return true;
}

std::uint32_t Search::PartOf(std::int32_t sq)
{
    if (Reached(sq))
        return 0;
    if (partOf_[static_cast<std::size_t>(sq)] > partBase_)
        return partOf_[static_cast<std::size_t>(sq)];
    const std::uint32_t label = ++partNext_;
    std::size_t tail = 0;
    partQueue_[tail++] = sq;
    partOf_[static_cast<std::size_t>(sq)] = label;
    for (std::size_t head = 0; head < tail; ++head) {
        for (int d = 0; d < 4; ++d) {
            const std::int32_t y = partQueue_[head] + board_.Delta(d);
            const auto uy = static_cast<std::size_t>(y);
            if (partOf_[uy] == label || board_.IsWall(y) || box_[uy])
                continue;
            partOf_[uy] = label;
            partQueue_[tail++] = y;
        }
    }
    return label;
}

std::size_t Search::Regions()
{
    parts_.Clear();
    std::size_t count = 0;
    for (std::int32_t sq = 0; sq < board_.Squares(); ++sq) {
        if (board_.IsWall(sq) || HasBox(sq) || parts_.Has(sq))
            continue;
        ++count;
        parts_.Fill(board_, box_, sq);
    }
    return count;
}

std::int32_t Search::DeliveryFlood(std::int32_t sq)
{
    delivery_.Clear();
    return delivery_.Fill(board_, box_, sq);
}

bool Search::DeliveryWalk(std::int32_t from, std::int32_t to)
{
    delivery_.Clear();
    delivery_.Fill(board_, box_, from, to);
    return delivery_.Has(to);
}

bool Search::WayRound(std::int32_t start, std::int32_t& goal)
{
    // Breadth first over the box's square and the side the player pushed it from, the other boxes standing
    // still; the player's walks are judged by the board's parts alone here and checked for real afterwards.
    const SolverBoard& b = board_;
    if (++roundStamp_ == 0) {
        std::fill(roundMark_.begin(), roundMark_.end(), 0);
        roundStamp_ = 1;
    }
    const auto ready = [&](std::int32_t sq) {
        const std::int32_t g = b.GoalIndex(sq);
        return g >= 0 && !HasBox(sq) && InTurn(static_cast<std::size_t>(g));
    };
    roundQueue_.clear();
    box_[static_cast<std::size_t>(start)] = 0;
    std::int32_t found = -1;
    // The pushes from the box's square at, the player on the side state names (or anywhere in the expanded
    // position's region for the first push, state kNone).
    const auto expand = [&](std::int32_t at, std::uint32_t state) {
        for (int d = 0; d < 4 && found < 0 && roundQueue_.size() < kWayRoundStates; ++d) {
            const std::int32_t to = at + b.Delta(d);
            const std::int32_t stand = at - b.Delta(d);
            if (b.IsWall(to) || HasBox(to) || b.IsWall(stand) || HasBox(stand) || b.IsDeadAfterPush(to, d))
                continue;
            if (state == kNone ? !Reached(stand)
                               : b.Side(at, SolverBoard::Opposite(d)) !=
                                     b.Side(at, SolverBoard::Opposite(static_cast<int>(state % 4))))
                continue;
            const std::uint32_t next = static_cast<std::uint32_t>(to) * 4 + static_cast<std::uint32_t>(d);
            if (roundMark_[next] == roundStamp_ || to == start)
                continue;
            roundMark_[next] = roundStamp_;
            roundFrom_[next] = state;
            roundQueue_.push_back(next);
            if (ready(to))
                found = static_cast<std::int32_t>(next);
        }
    };
    expand(start, kNone);
    for (std::size_t head = 0; head < roundQueue_.size() && found < 0; ++head)
        expand(static_cast<std::int32_t>(roundQueue_[head] / 4), roundQueue_[head]);
    box_[static_cast<std::size_t>(start)] = 1;
    if (found < 0)
        return false;
    const std::size_t first = macros_.size();
    for (std::uint32_t state = static_cast<std::uint32_t>(found); state != kNone; state = roundFrom_[state]) {
        const int d = static_cast<int>(state % 4);
        macros_.emplace_back(static_cast<Square>(static_cast<std::int32_t>(state / 4) - b.Delta(d)),
                             static_cast<std::uint8_t>(d));
    }
    std::reverse(macros_.begin() + static_cast<std::ptrdiff_t>(first), macros_.end());
    goal = static_cast<std::int32_t>(found / 4);
    return true;
}

bool Search::Deliver(std::uint32_t id, const Node& parent, const std::vector<Square>& parentBoxes, std::size_t k)
{
    const SolverBoard& b = board_;
    const std::int32_t start = parentBoxes[k];
    if (b.IsGoal(start))
        return false;
    std::uint8_t side = b.SideOf(start, parent.player);
    // The nearest empty goal whose turn has come.
    std::size_t target = goalCount_;
    std::uint16_t best = SolverBoard::kUnreached;
    for (std::size_t g = 0; g < goalCount_; ++g) {
        const std::int32_t sq = b.Goals()[g];
        if (HasBox(sq) || b.Distance(g, start, side) >= best)
            continue;
        if (InTurn(g)) {
            best = b.Distance(g, start, side);
            target = g;
        }
    }
    if (target == goalCount_ || best < 2)
        return false;
    // Room for the delivery's pushes and its record, should their arrays have to grow.
    std::size_t grow = 0;
    // A way round other boxes can be longer than the shortest one.
    const std::size_t most = std::max<std::size_t>(best, kWayRoundStates);
    if (macros_.size() + most >= macros_.capacity())
        grow += 2 * std::max<std::size_t>(macros_.capacity(), macros_.size() + most) * sizeof(macros_[0]);
    if (macroNodes_.size() == macroNodes_.capacity())
        grow += 2 * (macroNodes_.capacity() + 1) * sizeof(macroNodes_[0]);
    if (Bytes() + grow > limits_.memoryBytes)
        return false;
    std::int32_t goal = b.Goals()[target];
    const std::size_t first = macros_.size();
    std::int32_t at = start;
    std::int32_t player = -1; // where the player stands; -1 while anywhere in the expanded position's region
    int lastDir = 0;
    while (at != goal) {
        const std::uint16_t now = b.Distance(target, at, side);
        int chosen = -1;
        // Straight on first: the player already stands behind the box.
        for (int k2 = 0; k2 < 4 && chosen < 0; ++k2) {
            const int d = (lastDir + k2) % 4;
            const std::int32_t to = at + b.Delta(d);
            const std::int32_t stand = at - b.Delta(d);
            if (b.IsWall(to) || HasBox(to) || b.IsWall(stand) || HasBox(stand) ||
                b.Distance(target, to, b.Side(to, SolverBoard::Opposite(d))) + 1 != now)
                continue;
            if (player < 0 ? Reached(stand) : (stand == player || DeliveryWalk(player, stand)))
                chosen = d;
        }
        if (chosen < 0)
            break;
        const std::int32_t to = at + b.Delta(chosen);
        macros_.emplace_back(static_cast<Square>(at), static_cast<std::uint8_t>(chosen));
        box_[static_cast<std::size_t>(at)] = 0;
        box_[static_cast<std::size_t>(to)] = 1;
        side = b.Side(to, SolverBoard::Opposite(chosen));
        player = at;
        lastDir = chosen;
        at = to;
    }
    if (at != goal) {
        // The shortest way is blocked: look for another way round the boxes to any goal whose turn has come.
        box_[static_cast<std::size_t>(at)] = 0;
        box_[static_cast<std::size_t>(start)] = 1;
        macros_.resize(first);
        at = start;
        lastDir = 0;
        if (WayRound(start, goal)) {
            player = -1;
            for (std::size_t i = first; i < macros_.size(); ++i) {
                const int d = macros_[i].second;
                const std::int32_t stand = at - b.Delta(d);
                const std::int32_t to = at + b.Delta(d);
                if (HasBox(to) || !(player < 0 ? Reached(stand) : (stand == player || DeliveryWalk(player, stand))))
                    break;
                box_[static_cast<std::size_t>(at)] = 0;
                box_[static_cast<std::size_t>(to)] = 1;
                player = at;
                lastDir = d;
                at = to;
            }
        }
    }
    bool lost = at != goal;
    if (!lost)
        lost = Strands(at);
    box_[static_cast<std::size_t>(at)] = 0;
    box_[static_cast<std::size_t>(start)] = 1;
    if (lost) {
        macros_.resize(first);
        return false;
    }
    const auto length = static_cast<std::uint32_t>(macros_.size() - first);
    const std::int32_t lastFrom = macros_.back().first;
    const std::size_t before = nodes_.Count();
    box_[static_cast<std::size_t>(start)] = 0;
    box_[static_cast<std::size_t>(goal)] = 1;
    const std::int32_t least = DeliveryFlood(lastFrom);
    box_[static_cast<std::size_t>(goal)] = 0;
    box_[static_cast<std::size_t>(start)] = 1;
    const bool stop = AddChild(id, parent, parentBoxes, k, goal, lastFrom, lastDir, length,
                               static_cast<std::uint32_t>(first), static_cast<Square>(least));
    if (nodes_.Count() == before)
        macros_.resize(first);
    return stop;
}

bool Search::AddChild(std::uint32_t id, const Node& parent, const std::vector<Square>& parentBoxes, std::size_t k,
                      std::int32_t to, std::int32_t lastFrom, int lastDir, std::uint32_t length, std::uint32_t macro,
                      Square player)
{
    const SolverBoard& b = board_;
    const std::int32_t from = parentBoxes[k];
    std::vector<Square>& child = child_;
    const std::uint64_t hash = parent.hash ^ boxKey_[static_cast<std::size_t>(from)] ^
                               boxKey_[static_cast<std::size_t>(to)] ^ playerKey_[parent.player] ^ playerKey_[player];
    MoveBox(parentBoxes.data(), boxCount_, k, to, child.data());
    if (Find(hash, player, child.data()) != kNone)
        return false;
    std::int64_t early = 0;
    box_[static_cast<std::size_t>(from)] = 0;
    box_[static_cast<std::size_t>(to)] = 1;
    early = EarlyFills(child.data());
    cell_ = Cell();
    box_[static_cast<std::size_t>(to)] = 0;
    box_[static_cast<std::size_t>(from)] = 1;

    std::int64_t bound = 0;
    if (goalCount_ == boxCount_) {
        CostRow(newRow_.data(), to, b.Side(to, SolverBoard::Opposite(lastDir)));
        bound = assignment_.ResolveRow(parentAssignment_, cost_.data(), newRow_.data(), static_cast<int>(boxCount_),
                                       static_cast<int>(boxCount_), static_cast<int>(k));
    } else {
        bound = Bound(child.data(), lastFrom);
    }
    if (bound >= Assignment::kForbidden)
        return false;
    if ((tableCount_ + 1) * 2 > table_.size() && !GrowTable()) {
        GiveUp(GiveUpReason::MemoryLimit);
        return true;
    }
    // A push that delivers a box or joins parts of the floor is no detour.
    const bool advised = macro != kNone || cellRegions_ < parent.regions;
    const auto detours = static_cast<std::uint16_t>(std::min(parent.detours + (advised ? 0 : 1), 0xFFFF));
    const auto priority = static_cast<std::size_t>(parent.pushes + length + detourCost_ * detours +
                                                   (bound + early) * kBoundWeight);
    if (Bytes() + nodes_.NextBlockBytes() + boxes_.NextBlockBytes() + open_.PushBytes(cell_, priority) >
        limits_.memoryBytes) {
        GiveUp(GiveUpReason::MemoryLimit);
        return true;
    }
    const auto newId = static_cast<std::uint32_t>(nodes_.Count());
    Node* node = nodes_.Append();
    node->hash = hash;
    node->parent = id;
    node->pushes = parent.pushes + length;
    node->player = player;
    node->pushFrom = static_cast<Square>(lastFrom);
    node->direction = static_cast<std::uint8_t>(macro == kNone ? lastDir : 4);
    node->regions = cellRegions_;
    node->detours = detours;
    if (macro != kNone)
        macroNodes_.emplace_back(newId, macro);
    std::copy(child.begin(), child.end(), boxes_.Append());
    Insert(newId);
    if (stored_ && stored_(child.data(), player, newId)) {
        NoteBytes();
        return true;
    }
    if (bound == 0) {
        NoteBytes();
        Reconstruct(newId);
        return true;
    }
    open_.Push(cell_, priority, newId);
    NoteBytes();
    if (newId == kNone - 1) {
        GiveUp(GiveUpReason::MemoryLimit);
        return true;
    }
    return false;
}

Pushes Search::PushesTo(std::uint32_t last) const
{
    Pushes pushes;
    for (std::uint32_t id = last; nodes_.At(id)->parent != kNone; id = nodes_.At(id)->parent) {
        const Node* node = nodes_.At(id);
        if (node->direction < 4) {
            pushes.emplace_back(node->pushFrom, node->direction);
            continue;
        }
        // A delivery: as many pushes as it added, from its first one in macros_.
        const auto found = std::lower_bound(macroNodes_.begin(), macroNodes_.end(), std::make_pair(id, std::uint32_t{0}));
        const std::size_t count = node->pushes - nodes_.At(node->parent)->pushes;
        for (std::size_t i = found->second + count; i-- > found->second;)
            pushes.push_back(macros_[i]);
    }
    std::reverse(pushes.begin(), pushes.end());
    return pushes;
}

void Search::Reconstruct(std::uint32_t last)
{
    std::string moves;
    if (!SpellMoves(board_, PushesTo(last), moves))
        return; // cannot happen: every push was checked when it was made; better no answer than a wrong one
    result_.verdict = Verdict::Solved;
    result_.moves = std::move(moves);
}

} // namespace

void RunSearch(const SolverBoard& board, const Limits& limits, std::chrono::steady_clock::time_point started,
               Result& result)
{
    // Three searches take turns on the time: one led by the bound alone; one that also charges for detours, which
    // finds packing orders the first walks past; and one that pulls the boxes from the goals back to the start.
    // Any one's answer ends them all; only the push searches can prove that there is none.
    const auto elapsed = [started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    Result second;
    Result third;
    std::optional<Search> lead;
    std::optional<Search> detour;
    std::optional<PullSearch> pull;
    lead.emplace(board, limits, started, 0, result);
    if (lead->Start())
        return;
    detour.emplace(board, limits, started, kDetourCost, second);
    detour->ShareMemory(lead->OwnBytes());
    if (detour->Start())
        detour.reset();
    const std::size_t pushBytes = lead->OwnBytes() + (detour ? detour->OwnBytes() : 0);
    if (board.Goals().size() == board.Boxes().size() &&
        pushBytes + PullSearch::DistanceBytes(board) < limits.memoryBytes / 2) {
        pull.emplace(board, limits, started, third);
        pull->ShareMemory(pushBytes);
        if (pull->Start())
            pull.reset();
    }
    if (pull) {
        // A position stored at both ends joins the way there and the way on into an answer.
        const auto join = [&board](Result& answer, Pushes pushes, const Pushes& rest) {
            pushes.insert(pushes.end(), rest.begin(), rest.end());
            std::string moves;
            if (!SpellMoves(board, pushes, moves))
                return false;
            answer.verdict = Verdict::Solved;
            answer.reason = GiveUpReason::None;
            answer.moves = std::move(moves);
            return true;
        };
        for (std::optional<Search>* push : {&lead, &detour}) {
            if (!*push)
                continue;
            (*push)->OnStored([&pull, push, join](const Square* boxes, Square player, std::uint32_t id) {
                const std::uint32_t met = pull ? pull->Lookup(boxes, player) : kNone;
                return met != kNone && join((*push)->Answer(), (*push)->PushesTo(id), pull->PushesFrom(met));
            });
        }
        pull->OnStored([&lead, &detour, &pull, &third, join](const Square* boxes, Square player, std::uint32_t id) {
            for (std::optional<Search>* push : {&lead, &detour}) {
                const std::uint32_t met = *push ? (*push)->Lookup(boxes, player) : kNone;
                if (met != kNone)
                    return join(third, (*push)->PushesTo(met), pull->PushesFrom(id));
            }
            return false;
        });
    }
    const auto live = [&](int m) { return m == 0 ? lead.has_value() : m == 1 ? detour.has_value() : pull.has_value(); };
    const auto bytes = [&](int m) {
        return m == 0 ? lead->OwnBytes() : m == 1 ? detour->OwnBytes() : pull->OwnBytes();
    };
    const double share[3] = {kFirstShare * (1 - kPullShare), (1 - kFirstShare) * (1 - kPullShare), kPullShare};
    Result* const results[3] = {&result, &second, &third};
    // Each turn is counted in positions, not seconds, so the searches' course does not hang on the machine's load.
    double used[3] = {0, 0, 0};
    for (;;) {
        if (limits.seconds > 0 && elapsed() > limits.seconds) {
            result.verdict = Verdict::GaveUp;
            result.reason = GiveUpReason::TimeLimit;
            break;
        }
        // The search furthest behind its share of the turns so far goes next.
        int turn = -1;
        for (int m = 0; m < 3; ++m) {
            if (live(m) && (turn < 0 || used[m] * share[turn] < used[turn] * share[m]))
                turn = m;
        }
        std::size_t others = 0;
        for (int m = 0; m < 3; ++m)
            others += m != turn && live(m) ? bytes(m) : 0;
        const double until = limits.seconds > 0 ? limits.seconds : 1e300;
        bool over = false;
        if (turn == 2) {
            pull->ShareMemory(others);
            over = pull->Step(until, kTurnPositions);
        } else {
            Search& search = turn == 0 ? *lead : *detour;
            search.ShareMemory(others);
            over = search.Step(until, kTurnPositions);
        }
        used[turn] += static_cast<double>(kTurnPositions);
        if (!over)
            continue;
        const Verdict verdict = results[turn]->verdict;
        if (verdict == Verdict::Solved || (turn != 2 && verdict == Verdict::Unsolvable)) {
            Result answer = std::move(*results[turn]);
            for (int m = 0; m < 3; ++m) {
                if (m != turn) {
                    answer.explored += results[m]->explored;
                    answer.peakBytes = std::max(answer.peakBytes, results[m]->peakBytes);
                }
            }
            result = std::move(answer);
            return;
        }
        // Out of memory, or out of pulls: the others go on, with the memory this one held.
        if (turn == 0)
            lead.reset();
        else if (turn == 1)
            detour.reset();
        else
            pull.reset();
        if (!live(0) && !live(1) && !live(2)) {
            result.verdict = Verdict::GaveUp;
            result.reason = GiveUpReason::MemoryLimit;
            break;
        }
    }
    for (int m = 1; m < 3; ++m) {
        result.explored += results[m]->explored;
        result.peakBytes = std::max(result.peakBytes, results[m]->peakBytes);
    }
}

} // namespace solver
