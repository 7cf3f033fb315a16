// Minimum-cost assignment of rows to distinct columns (Hungarian algorithm), used for the boxes-to-goals lower bound.
#pragma once

#include <cstdint>
#include <vector>

class CAssignment {
public:
    // Cost of a pair that must never be chosen; any total at or above it means no assignment exists.
    static constexpr std::int64_t kForbidden = std::int64_t{1} << 32;

    // Least total cost of giving each of nRows rows its own column; pCost is row-major nRows x nCols,
    // nRows <= nCols. Answers kForbidden or more when every assignment uses a forbidden pair.
    std::int64_t Solve(const std::int64_t* pCost, int nRows, int nCols);

private:
    std::vector<std::int64_t> m_nU, m_nV, m_nMinV;
    std::vector<int> m_nMatch, m_nWay;
    std::vector<char> m_bUsed;
};
