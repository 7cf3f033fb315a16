// The solver's static view of a stage: a wall-padded grid, goals, how a box on each square splits the player's
// walk, push distances that respect where the player can stand, dead squares, and which goals must fill first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Cell;

namespace solver {

class SolverBoard {
public:
    // Push distance for a square no box there can be pushed from to the goal.
    static constexpr std::uint16_t kUnreached = 0xFFFF;
    // Squares are stored in 16 bits; a padded board must stay below this many squares.
    static constexpr std::int32_t kMaxSquares = 0xFFFF;
    // The side of a square that is a wall.
    static constexpr std::uint8_t kNoSide = 0xFF;

    enum class BuildResult {
        Ready,
        TooLarge,   // more squares than a stored position can name
        Unsolvable, // a box off a goal where the player can never come near it
    };

    // Builds the padded grid from a row-major board. A second player square is a wall: the game never lets a
    // box or the player enter it. Squares the player can never reach, even with every box gone, become walls.
    BuildResult Build(const Cell* cells, std::int32_t width, std::int32_t height, std::int32_t playerPos);

    // Works out the player's sides of every square, push distances, dead squares and the filling order of goals.
    // Call after Build, only when DistanceBytes fits the memory budget.
    void Analyse();
    std::size_t DistanceBytes() const { return goals_.size() * static_cast<std::size_t>(squares_) * 8; }

    bool IsWall(std::int32_t sq) const { return wall_[static_cast<std::size_t>(sq)] != 0; }
    bool IsGoal(std::int32_t sq) const { return goalIndex_[static_cast<std::size_t>(sq)] >= 0; }
    std::int32_t GoalIndex(std::int32_t sq) const { return goalIndex_[static_cast<std::size_t>(sq)]; }
    // A box on a dead square can never reach any goal, whatever the other boxes do and wherever the player is.
    bool IsDead(std::int32_t sq) const { return dead_[static_cast<std::size_t>(sq)] != 0; }
    // A box pushed onto to in direction d can never reach a goal: the player is left on a side it cannot work from.
    bool IsDeadAfterPush(std::int32_t to, int d) const
    {
        return deadSide_[static_cast<std::size_t>(to) * 4 + Side(to, Opposite(d))] != 0;
    }

    // With a box on sq, the squares left to the player fall into up to four parts. Side(sq, d) names the part
    // that holds the neighbour in direction d (kNoSide for a wall); SideOf(sq, p) the part that holds square p.
    std::uint8_t Side(std::int32_t sq, int d) const { return side_[static_cast<std::size_t>(sq) * 4 + static_cast<std::size_t>(d)]; }
    std::uint8_t SideOf(std::int32_t sq, std::int32_t p) const;

    // Least pushes that bring a box from sq to goal number g with the player in part `side` of sq, other boxes
    // ignored; kUnreached when none does.
    std::uint16_t Distance(std::size_t g, std::int32_t sq, std::uint8_t side) const
    {
        return distance_[(g * static_cast<std::size_t>(squares_) + static_cast<std::size_t>(sq)) * 4 + side];
    }

    // Goals that have to hold their boxes before goal g is filled: a box on g would shut them off from every
    // box that could still come. Empty for goals whose order does not matter.
    const std::vector<std::int32_t>& FillBefore(std::size_t g) const { return fillBefore_[g]; }
    // Whether goal g belongs to a goal room: a block of nine goals or more side by side, filled from outside it.
    bool InGoalRoom(std::size_t g) const { return inRoom_[g] != 0; }

    std::int32_t Squares() const { return squares_; }
    std::int32_t Stride() const { return stride_; }
    // Square offset of direction d: 0 up, 1 down, 2 left, 3 right.
    std::int32_t Delta(int d) const { return delta_[d]; }
    static int Opposite(int d) { return d ^ 1; }
    const std::vector<std::int32_t>& Goals() const { return goals_; }
    const std::vector<std::int32_t>& Boxes() const { return boxes_; }
    std::int32_t Player() const { return player_; }

    // Padded square of column c, row r of the original board.
    std::int32_t SquareOf(std::int32_t r, std::int32_t c) const { return (r + 1) * stride_ + c + 1; }

private:
    void FindSides();
    void FindDistances();
    void FindFillOrder();

    std::int32_t stride_ = 0;
    std::int32_t squares_ = 0;
    std::int32_t delta_[4] = {0, 0, 0, 0};
    std::vector<std::uint8_t> wall_;
    std::vector<std::int32_t> goalIndex_; // -1 off the goals
    std::vector<std::uint8_t> dead_;
    std::vector<std::uint8_t> deadSide_; // per square and part
    std::vector<std::int32_t> goals_;
    std::vector<std::int32_t> boxes_; // in square order
    std::int32_t player_ = 0;
    std::vector<std::uint16_t> distance_; // goal-major, then square, then part
    std::vector<std::uint8_t> side_;      // per square and direction
    // Depth-first numbering of the floor: a part of square sq other than part 0 is a run of numbers.
    std::vector<std::int32_t> order_;
    struct Run {
        std::int32_t begin;
        std::int32_t end;
        std::uint8_t side;
    };
    std::vector<Run> runs_; // up to four per square
    std::vector<std::uint8_t> runCount_;
    std::vector<std::vector<std::int32_t>> fillBefore_;
    std::vector<std::uint8_t> inRoom_; // per goal
};

} // namespace solver
