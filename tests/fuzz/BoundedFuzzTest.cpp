// Bounded randomized robustness test: mutated stage files through load, build, moves, the solved test, check and
// the XSB round trip, and mutated XSB text through import. Fixed seeds, so every run feeds the same files; the
// test build runs it under ASan and UBSan.
#include "tests/fuzz/FuzzCore.h"
#include "tests/support/StageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fuzzcore::Rng;
using testfiles::CrLf;

// Well-formed and nearly well-formed files the mutations start from.
std::vector<std::string> Seeds()
{
    std::vector<std::string> seeds{
        CrLf({"Two sample stages", "E", "/Map team", "#####", "#P+.#", "#####", "E", "/Map team", "######",
              "#Q+ .#", "#*   #", "#####", "E"}),
        // Open walls, a player at the edge, two players, boxes at the edge.
        CrLf({"E", "/open", "P+. ", " #  ", "E", "/edge", "+P", ".#", "E", "/two", "#####", "#PQ+#", "#+..#", "E"}),
        // A Shift-JIS author whose second byte is 0x45, and a tab in a row.
        CrLf({"E", "/\x83\x45\x83\x8b", "####", "#P\t+.#", "####", "E"}),
        // LF-only line ends and an empty stage.
        "E\n/lf\n###\n#P#\n###\nE\r\n/\r\nE\r\n",
        // No closing separator, then nothing at all.
        CrLf({"head", "E", "/a", "#P+.#"}),
        "",
        "E",
    };
    // A larger stage with rooms, so pushes have space to happen.
    std::vector<std::string> big{"E", "/big"};
    big.push_back(std::string(30, '#'));
    for (int r = 0; r < 18; ++r) {
        std::string row = "#";
        for (int c = 0; c < 28; ++c)
            row += "  +. *"[static_cast<std::size_t>((r * 7 + c * 3) % 6)];
        row += "#";
        big.push_back(row);
    }
    big[5][5] = 'P';
    big.push_back(std::string(30, '#'));
    big.push_back("E");
    seeds.push_back(CrLf(big));
    return seeds;
}

// One random change of the kinds that break stage files in practice.
void Mutate(std::string& bytes, Rng& rng)
{
    static const char kSpecial[] = {'E', '\r', '\n', 'P', '#', '/', '+', '.', 'Q', '*', ' ', '\t', '\x83',
                                    '@', '$', '|', '-', '5', ';', ':'}; // the last seven matter to XSB
    const auto at = [&](bool inclusive) {
        const std::size_t n = bytes.size() + (inclusive ? 1 : 0);
        return n ? static_cast<std::size_t>(rng.Below(static_cast<std::uint32_t>(n))) : 0;
    };
    switch (rng.Below(9)) {
    case 0: // bit flip
        if (!bytes.empty())
            bytes[at(false)] ^= static_cast<char>(1u << rng.Below(8));
        break;
    case 1: // insert a byte that matters to the parser
    case 2:
        bytes.insert(at(true), 1, kSpecial[rng.Below(sizeof kSpecial)]);
        break;
    case 3: // delete one byte, often a separator or a line end
        if (!bytes.empty()) {
            std::size_t i = at(false);
            const std::size_t hit = bytes.find_first_of(rng.Below(2) ? "E" : "\r\n", i);
            if (hit != std::string::npos)
                i = hit;
            bytes.erase(i, 1);
        }
        break;
    case 4: // truncation
        bytes.resize(at(true));
        break;
    case 5: { // a huge line, of wall, floor or row characters
        const std::size_t length = 300 + rng.Below(3000);
        bytes.insert(at(true), std::string(length, "# P+"[rng.Below(4)]));
        break;
    }
    case 6: // many lines at once: tall boards
        bytes.insert(at(true), std::string(20 + rng.Below(400), '\n'));
        break;
    case 7: { // duplicate a chunk (more stages, repeated rows)
        if (bytes.empty())
            break;
        const std::size_t from = at(false);
        const std::size_t length = std::min<std::size_t>(bytes.size() - from, 1 + rng.Below(200));
        bytes.insert(at(true), bytes.substr(from, length));
        break;
    }
    default: // a random byte anywhere
        bytes.insert(at(true), 1, static_cast<char>(rng.Below(256)));
        break;
    }
}

// rounds mutated copies of the seeds, each handed to exercise with a number for its random moves.
template <typename Exercise>
void MutatedRounds(const std::vector<std::string>& seeds, std::uint64_t seed, int rounds, Exercise exercise)
{
    Rng rng(seed);
    for (int round = 0; round < rounds; ++round) {
        std::string bytes = seeds[rng.Below(static_cast<std::uint32_t>(seeds.size()))];
        const std::uint32_t mutations = 1 + rng.Below(8);
        for (std::uint32_t m = 0; m < mutations; ++m)
            Mutate(bytes, rng);
        SCOPED_TRACE("round " + std::to_string(round));
        exercise(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rng.Next());
    }
}

TEST(BoundedFuzz, MutatedFilesNeverBreakTheModelOrTheChecker)
{
    MutatedRounds(Seeds(), 20240611, 1000, [](const unsigned char* data, std::size_t size, std::uint64_t moves) {
        fuzzcore::ExerciseBytes(data, size, moves);
        fuzzcore::ExerciseRoundTrip(data, size);
    });
}

// XSB texts the mutations start from: comments, titles, authors, run-length rows, "|" rows, blank-row floors.
std::vector<std::string> XsbSeeds()
{
    return {
        "; a set\nAuthor: Someone\n\n; 1\n'First'\n#####\n#@$.#\n#####\n\n; 2\n####\n#+*#\n#$ #\n#  #\n####\n"
        "Author: Other\n",
        "5#|#@$.#|5#\n\n3#-|#@#|3#\nTitle: t\nComment:\nskip\nComment-End:\n",
        "  ####\r\n###@ #\r\n#  $ #\r\n# .  #\r\n------\r\n######\r\n",
        "-|#@$.#\n\n@$.|###\n",
        "\xEF\xBB\xBF####\n#@.#\n####\nAuthor: \xE3\x83\xA2\n",
    };
}

TEST(BoundedFuzz, MutatedXsbTextNeverBreaksImport)
{
    MutatedRounds(XsbSeeds(), 20240612, 2000,
                  [](const unsigned char* data, std::size_t size, std::uint64_t) { fuzzcore::ExerciseImport(data, size); });
}

TEST(BoundedFuzz, BoardsAboveTheLimitAreRefusedNotAllocated)
{
    // 3000 columns by 2000 rows is above kMaxCellCount, in a file of a few kilobytes.
    std::string bytes = "E\r\n/big\r\n" + std::string(3000, '#') + "P\r\n" + std::string(2000, '\n') + "E\r\n";
    CMapData map;
    map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(map.BuildStage(0), -1);
    EXPECT_EQ(map.GetCellCount(), 0);
    EXPECT_EQ(map.MovePlayer(Direction::Left), MoveResult::Blocked);
    fuzzcore::ExerciseBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 1);
    bool refused = false;
    for (const auto& problem : stagetool::CheckMap(map))
        refused = refused || problem.kind == stagetool::ProblemKind::BoardTooLarge;
    EXPECT_TRUE(refused);
}

} // namespace
