// The solver's static view of a stage: a wall-padded grid, goals, dead squares and push distances to every goal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Cell;

class CSolverBoard {
public:
    // Push distance for a square no box there can be pushed from to the goal.
    static constexpr std::uint16_t kUnreached = 0xFFFF;
    // Squares are stored in 16 bits; a padded board must stay below this many squares.
    static constexpr std::int32_t kMaxSquares = 0xFFFF;

    // Builds the padded grid from a row-major board. False when the board is too large to encode.
    // A second player square is a wall: the game never lets a box or the player enter it.
    bool Build(const Cell* pCells, std::int32_t nWidth, std::int32_t nHeight, std::int32_t nPlayerPos);

    // Marks dead squares and fills the push-distance table. Call after Build, only when
    // goals x squares distances fit the memory budget (see DistanceBytes).
    void Analyse();
    std::size_t DistanceBytes() const { return m_nGoals.size() * static_cast<std::size_t>(m_nSquares) * 2; }

    bool IsWall(std::int32_t sq) const { return m_byWall[static_cast<std::size_t>(sq)] != 0; }
    bool IsGoal(std::int32_t sq) const { return m_byGoal[static_cast<std::size_t>(sq)] != 0; }
    // A box on a dead square can never reach any goal, whatever the other boxes do.
    bool IsDead(std::int32_t sq) const { return m_byDead[static_cast<std::size_t>(sq)] != 0; }
    // Least pushes that bring a box from sq to goal number g, other boxes ignored.
    std::uint16_t Distance(std::size_t g, std::int32_t sq) const
    {
        return m_nDistance[g * static_cast<std::size_t>(m_nSquares) + static_cast<std::size_t>(sq)];
    }

    std::int32_t Squares() const { return m_nSquares; }
    std::int32_t Stride() const { return m_nStride; }
    // Square offset of direction d: 0 up, 1 down, 2 left, 3 right.
    std::int32_t Delta(int d) const { return m_nDelta[d]; }
    const std::vector<std::int32_t>& Goals() const { return m_nGoals; }
    const std::vector<std::int32_t>& Boxes() const { return m_nBoxes; }
    std::int32_t Player() const { return m_nPlayer; }

    // Padded square of column c, row r of the original board, and back.
    std::int32_t SquareOf(std::int32_t r, std::int32_t c) const { return (r + 1) * m_nStride + c + 1; }

private:
    std::int32_t m_nStride = 0;
    std::int32_t m_nSquares = 0;
    std::int32_t m_nDelta[4] = {0, 0, 0, 0};
    std::vector<std::uint8_t> m_byWall;
    std::vector<std::uint8_t> m_byGoal;
    std::vector<std::uint8_t> m_byDead;
    std::vector<std::int32_t> m_nGoals;
    std::vector<std::int32_t> m_nBoxes; // in square order
    std::int32_t m_nPlayer = 0;
    std::vector<std::uint16_t> m_nDistance; // goal-major
};
