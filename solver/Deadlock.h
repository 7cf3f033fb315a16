// Deadlock tests shared by the search: boxes frozen in place, and corrals no sequence of pushes can open.
#pragma once

#include "solver/Flood.h"
#include "solver/SolverBoard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// Tells whether a box can never move again, given the boxes marked in a caller's square array.
class FreezeTest {
public:
    FreezeTest(const SolverBoard& board, const std::vector<std::uint8_t>& box)
        : board_(board), box_(box), fixed_(static_cast<std::size_t>(board.Squares()), 0)
    {
    }
    // True when the box at sq can move along neither axis; offGoal becomes true when a box of that frozen
    // group stands off a goal (then the position is lost).
    bool Frozen(std::int32_t sq, bool& offGoal);
    // True when the box just moved onto sq leaves a box frozen off the goals: itself, or a box beside it that
    // it holds fast. Then the position is lost.
    bool Strands(std::int32_t sq);

private:
    bool AxisBlocked(std::int32_t sq, std::int32_t step, bool& offGoal);
    bool Blocks(std::int32_t sq) const { return board_.IsWall(sq) || fixed_[static_cast<std::size_t>(sq)] != 0; }

    const SolverBoard& board_;
    const std::vector<std::uint8_t>& box_;
    std::vector<std::uint8_t> fixed_; // boxes taken as walls while their neighbours are judged
};

// Proves corrals lost. A corral is a part of the floor the player cannot reach, fenced by boxes (its border).
// With the other boxes taken away the player only gains room, so when even then no sequence of pushes brings
// the boxes kept onto goals, the real position is lost too. Boxes beside the border may be kept as well, as they
// can hold a border box fast. Answers are kept, keyed by the whole question.
class CorralProver {
public:
    // Each question may look at this many positions before giving up; few, as it runs for many positions.
    static constexpr std::size_t kPositionLimit = 64;
    // Most boxes a question may keep: a border with the boxes beside it.
    static constexpr std::size_t kMaxBoxes = 16;

    explicit CorralProver(const SolverBoard& board);

    // True when the boxes (the corral's border, and any others the caller keeps, in square order) can never
    // all reach goals with the player starting on square player, nor let the player into the corral, whose
    // squares are areaSquares. False when they can, or when the answer is not known within the limit.
    bool Lost(const std::vector<std::int32_t>& boxes, std::int32_t player, const std::vector<std::int32_t>& areaSquares);

    std::size_t Bytes() const;

private:
    bool Prove();
    // Stores the position in scratch_ unless it is stored already; true when it was new.
    bool Visit(std::uint64_t hash);

    const SolverBoard& board_;
    std::vector<std::uint8_t> box_;
    FloodMarks marks_; // the player's region in the position being looked at
    std::vector<std::uint32_t> areaMark_;
    std::uint32_t areaStamp_ = 0;
    FreezeTest freeze_;
    std::vector<std::uint64_t> boxKey_;

    std::size_t width_ = 0;                // boxes + player per stored position
    std::vector<std::uint16_t> positions_; // the positions of the current question
    std::vector<std::int32_t> seen_;       // open addressing over positions_
    std::vector<std::uint16_t> scratch_;

    // Answers: each key is the boxes, the player's least square and the corral's least square.
    struct Answer {
        std::uint64_t hash;
        std::uint32_t offset; // into answerKeys_
        std::uint16_t length;
        bool lost;
    };
    std::vector<Answer> answers_; // open addressing; hash 0 marks an empty slot
    std::size_t answerCount_ = 0;
    std::vector<std::uint16_t> answerKeys_;
};

// Writes into kept, in square order, the boxes a corral is put to the prover with: its border and the boxes
// beside the border. box marks every box on the board.
void BorderAndBeside(const SolverBoard& board, const std::vector<std::uint8_t>& box,
                     const std::vector<std::int32_t>& border, std::vector<std::int32_t>& kept);

} // namespace solver
