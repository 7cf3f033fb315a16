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
    // Keeps its potentials and matching, so ResolveRow can start from them.
    std::int64_t Solve(const std::int64_t* pCost, int nRows, int nCols);

    // The same least total after row `row` of base's square problem (nRows == nCols, solved by base.Solve on
    // pCost) changes to pNewRow: one augmenting search instead of nRows of them. pCost keeps the old row.
    std::int64_t ResolveRow(const CAssignment& base, const std::int64_t* pCost, const std::int64_t* pNewRow,
                            int nRows, int nCols, int row);

private:
    // Cost row of 1-based row i: pNewRow for the changed row, else from pCost.
    const std::int64_t* Row(int i) const
    {
        return i == m_nChangedRow ? m_pNewRow : m_pCost + static_cast<std::ptrdiff_t>(i - 1) * m_nCols;
    }
    // Gives 1-based row i a column along a shortest augmenting path, keeping the potentials feasible.
    void Augment(int i);
    std::int64_t Total() const;

    const std::int64_t* m_pCost = nullptr;
    const std::int64_t* m_pNewRow = nullptr;
    int m_nChangedRow = 0; // 1-based; 0 for none
    int m_nCols = 0;
    std::vector<std::int64_t> m_nU, m_nV, m_nMinV;
    std::vector<int> m_nMatch, m_nWay; // m_nMatch[j]: 1-based row holding column j, 0 for none
    std::vector<char> m_bUsed;
};
