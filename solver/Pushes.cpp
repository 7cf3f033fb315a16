// Turning pushes into the player's moves: a shortest walk to each pushing square, then the push.
#include "solver/Pushes.h"

#include "solver/Flood.h"

namespace solver {

namespace {

// Move letters indexed by direction as Delta numbers them: 0 up, 1 down, 2 left, 3 right.
constexpr char kMoveLetter[4] = {'u', 'd', 'l', 'r'};

} // namespace

bool SpellMoves(const SolverBoard& board, const Pushes& pushes, std::string& moves)
{
    const auto squares = static_cast<std::size_t>(board.Squares());
    // Box marks start from the board's boxes and change with each push, so every push is checked
    // against the boxes as they stand at that point.
    std::vector<std::uint8_t> box(squares, 0);
    for (const std::int32_t sq : board.Boxes())
        box[static_cast<std::size_t>(sq)] = 1;
    std::vector<std::int8_t> cameBy(squares, -1);
    // Each square is marked before it is queued, so it enters the queue at most once and this size
    // is enough.
    std::vector<std::int32_t> queue(squares);
    FloodMarks seen(squares);
    moves.clear();
    std::int32_t player = board.Player();
    for (const auto& push : pushes) {
        const std::int32_t from = push.first;
        const int d = push.second;
        const std::int32_t stand = from - board.Delta(d);
        const std::int32_t to = from + board.Delta(d);
        // A push is refused when no box stands on from, or when the square ahead is a wall or
        // holds a box.
        if (!box[static_cast<std::size_t>(from)] || board.IsWall(to) || box[static_cast<std::size_t>(to)])
            return false;
        // Walk to the pushing square by breadth-first search, then spell the path out backwards.
        std::size_t tail = 0;
        queue[tail++] = player;
        seen.Clear();
        seen.Set(player);
        for (std::size_t head = 0; head < tail && !seen.Has(stand); ++head) {
            const std::int32_t x = queue[head];
            for (int e = 0; e < 4; ++e) {
                const std::int32_t y = x + board.Delta(e);
                if (seen.Has(y) || board.IsWall(y) || box[static_cast<std::size_t>(y)])
                    continue;
                seen.Set(y);
                cameBy[static_cast<std::size_t>(y)] = static_cast<std::int8_t>(e);
                queue[tail++] = y;
            }
        }
        if (!seen.Has(stand))
            return false;
        std::string walk;
        // Steps back from stand by undoing each recorded direction until the player's square; when
        // the player already stands there, the walk is empty.
        for (std::int32_t at = stand; at != player; at -= board.Delta(cameBy[static_cast<std::size_t>(at)]))
            walk.push_back(kMoveLetter[cameBy[static_cast<std::size_t>(at)]]);
        moves.append(walk.rbegin(), walk.rend());
        // Upper case marks a push, so 'r' becomes 'R'.
        moves.push_back(static_cast<char>(kMoveLetter[d] - 'a' + 'A'));
        box[static_cast<std::size_t>(from)] = 0;
        box[static_cast<std::size_t>(to)] = 1;
        // After the push the player stands on the square the box left.
        player = from;
    }
    // Succeeds only if every box ends on a goal.
    for (std::size_t sq = 0; sq < squares; ++sq) {
        if (box[sq] && !board.IsGoal(static_cast<std::int32_t>(sq)))
            return false;
    }
    return true;
}

} // namespace solver
