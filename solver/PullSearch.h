// The search from the other end: boxes pulled off the goals, back to where the stage starts them. Levels whose
// goals sit in a tight room are hard to pack forwards and easy to unpack; it runs beside the push searches.
#pragma once

#include "solver/Assignment.h"
#include "solver/Flood.h"
#include "solver/OpenList.h"
#include "solver/Pushes.h"
#include "solver/RecordStore.h"
#include "solver/Solver.h"
#include "solver/SolverBoard.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace solver {

class PullSearch {
public:
    // Needs as many goals as boxes, so that the solved position is one set of squares.
    PullSearch(const SolverBoard& board, const Limits& limits, std::chrono::steady_clock::time_point started,
               Result& result);

    // Bytes of its table of pull distances, to judge whether it fits beside the push searches.
    static std::size_t DistanceBytes(const SolverBoard& board)
    {
        return board.Boxes().size() * static_cast<std::size_t>(board.Squares()) * sizeof(std::uint16_t);
    }

    // Stores the solved position with the player in each part of its floor; true when nothing can be pulled.
    bool Start();
    // Expands up to count positions, or fewer if the clock passes until seconds after the start. True when the
    // search is over: an answer in result (verdict Solved), or it ran out of positions or memory. Running out of
    // positions proves nothing here: the push searches alone judge a stage unsolvable.
    bool Step(double until, std::uint64_t count);
    void ShareMemory(std::size_t otherBytes) { otherBytes_ = otherBytes; }
    std::size_t OwnBytes() const;

    // Called with each position the search stores (boxes in square order, the least square of the player's
    // region, its id); answering true ends the search, the caller having put an answer in the result.
    using Stored = std::function<bool(const std::uint16_t* boxes, std::uint16_t player, std::uint32_t id)>;
    void OnStored(Stored stored) { stored_ = std::move(stored); }
    // The stored position equal to these boxes and player's region, or none (0xFFFFFFFF).
    std::uint32_t Lookup(const std::uint16_t* boxes, std::uint16_t player) const;
    // The pushes that take stored position id to the solved one.
    Pushes PushesFrom(std::uint32_t id) const;

private:
    struct Node {
        std::uint64_t hash;
        std::uint32_t parent;
        std::uint32_t pulls;
        std::uint16_t player; // least square of the player's region
        std::uint16_t from;   // square the last pull took its box from
        std::uint8_t direction; // of the last pull: the box moved this way
    };

    double Elapsed() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::uint32_t Find(std::uint64_t hash, std::uint16_t player, const std::uint16_t* boxes) const;
    bool Insert(std::uint32_t id);
    // Stores a position unless already known; false when memory runs out.
    bool Add(const Node& node, const std::uint16_t* boxes, std::int64_t bound);
    void CostRow(std::int64_t* row, std::int32_t sq) const;
    void Answer(std::uint32_t last);

    const SolverBoard& board_;
    const Limits& limits_;
    Result& result_;
    std::chrono::steady_clock::time_point start_;
    std::size_t count_;  // boxes
    std::size_t otherBytes_ = 0;
    Stored stored_;
    std::size_t squares_;
    std::vector<std::uint16_t> distance_; // per start square, then square: least pulls from the square to it
    std::vector<std::uint8_t> dead_;      // no start square can be reached from here by pulls
    std::vector<std::uint64_t> boxKey_, playerKey_;
    std::vector<std::uint8_t> box_;
    FloodMarks region_, childRegion_;
    RecordStore<Node> nodes_;
    RecordStore<std::uint16_t> boxes_;
    std::vector<std::uint32_t> table_;
    BucketQueue open_;
    std::vector<std::int64_t> cost_, newRow_;
    std::vector<std::uint16_t> parentBoxes_, child_;
    Assignment assignment_, parentAssignment_;
};

} // namespace solver
