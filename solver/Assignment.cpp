// Hungarian algorithm with potentials, O(rows^2 x columns), on reusable buffers.
#include "Assignment.h"

#include <limits>

std::int64_t CAssignment::Solve(const std::int64_t* pCost, int nRows, int nCols)
{
    if (nRows <= 0)
        return 0;
    const std::int64_t inf = std::numeric_limits<std::int64_t>::max() / 4;
    const auto cols = static_cast<std::size_t>(nCols) + 1;
    m_nU.assign(static_cast<std::size_t>(nRows) + 1, 0);
    m_nV.assign(cols, 0);
    m_nMatch.assign(cols, 0); // m_nMatch[j]: row (1-based) holding column j, 0 for none
    m_nWay.assign(cols, 0);
    for (int i = 1; i <= nRows; ++i) {
        m_nMatch[0] = i;
        int j0 = 0;
        m_nMinV.assign(cols, inf);
        m_bUsed.assign(cols, 0);
        do {
            m_bUsed[static_cast<std::size_t>(j0)] = 1;
            const int i0 = m_nMatch[static_cast<std::size_t>(j0)];
            std::int64_t delta = inf;
            int j1 = 0;
            const std::int64_t* row = pCost + static_cast<std::ptrdiff_t>(i0 - 1) * nCols;
            for (int j = 1; j <= nCols; ++j) {
                const auto uj = static_cast<std::size_t>(j);
                if (m_bUsed[uj])
                    continue;
                const std::int64_t cur = row[j - 1] - m_nU[static_cast<std::size_t>(i0)] - m_nV[uj];
                if (cur < m_nMinV[uj]) {
                    m_nMinV[uj] = cur;
                    m_nWay[uj] = j0;
                }
                if (m_nMinV[uj] < delta) {
                    delta = m_nMinV[uj];
                    j1 = j;
                }
            }
            for (std::size_t j = 0; j < cols; ++j) {
                if (m_bUsed[j]) {
                    m_nU[static_cast<std::size_t>(m_nMatch[j])] += delta;
                    m_nV[j] -= delta;
                } else {
                    m_nMinV[j] -= delta;
                }
            }
            j0 = j1;
        } while (m_nMatch[static_cast<std::size_t>(j0)] != 0);
        do {
            const int j1 = m_nWay[static_cast<std::size_t>(j0)];
            m_nMatch[static_cast<std::size_t>(j0)] = m_nMatch[static_cast<std::size_t>(j1)];
            j0 = j1;
        } while (j0 != 0);
    }
    std::int64_t total = 0;
    for (int j = 1; j <= nCols; ++j) {
        const int i = m_nMatch[static_cast<std::size_t>(j)];
        if (i != 0)
            total += pCost[static_cast<std::ptrdiff_t>(i - 1) * nCols + (j - 1)];
    }
    return total;
}
