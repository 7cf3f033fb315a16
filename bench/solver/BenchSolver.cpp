// Solves every stage of both Microban sets (or of the XSB files named) after importing them, and prints the
// solved counts beside the goal, every stage over a second, the total time and the peak memory.
// Every answer is replayed through the game's own model.
#include "mapdata/MapData.h"
#include "mapdata/MoveLetters.h"
#include "solver/Solver.h"
#include "stagetool/Xsb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

struct Set {
    std::string path;
    std::string name;
    int goal; // stages the solver must solve within the limit; -1 for none
};

// Loads an XSB file into map as the game's stage file would hold it. False when it cannot be read.
bool LoadXsb(const std::string& path, CMapData& map)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    stagetool::ImportOptions options;
    options.heading = "benchmark";
    options.fallbackAuthor = "benchmark";
    stagetool::XsbCollection collection;
    std::string error;
    if (!stagetool::ParseXsb(text.str(), collection, error))
        return false;
    const stagetool::ImportResult imported = stagetool::BuildStageFile(collection, options);
    if (!imported.problems.empty() || imported.stages.empty())
        return false;
    const std::string bytes = stagetool::JoinStageFile(imported.heading, imported.stages, 0, imported.stages.size());
    map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    return map.GetStageCount() > 0;
}

} // namespace

int main(int argc, char** argv)
{
    solver::Limits limits;
    bool verbose = false;
    std::vector<Set> sets;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--time-limit") == 0 && i + 1 < argc) {
            limits.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else if (argv[i][0] != '-') {
            const char* slash = std::strrchr(argv[i], '/');
            sets.push_back({argv[i], slash ? slash + 1 : argv[i], -1});
        } else {
            std::fprintf(stderr, "usage: bench_solver [--time-limit S] [--verbose] [FILE.xsb ...]\n");
            return 2;
        }
    }
    if (sets.empty()) {
        const std::string dir = std::string(MORVO_SOURCE_DIR) + "/stages/source/";
        sets.push_back({dir + "microban.xsb", "microban.xsb", 155});
        sets.push_back({dir + "microban2.xsb", "microban2.xsb", 135});
    }
    std::printf("solver benchmark: %g s per stage, memory bound %zu MB\n", limits.seconds, limits.memoryBytes >> 20);
    bool allMet = true;
    double grandTotal = 0;
    int grandSolved = 0;
    int grandStages = 0;
    std::size_t peakTables = 0;
    std::string slow;
    for (const Set& set : sets) {
        CMapData map;
        if (!LoadXsb(set.path, map)) {
            std::fprintf(stderr, "%s: cannot import\n", set.path.c_str());
            return 2;
        }
        int solved = 0;
        double total = 0;
        std::string missed;
        for (std::int32_t stage = 0; stage < map.GetStageCount(); ++stage) {
            if (map.BuildStage(stage) != 0) {
                missed += " " + std::to_string(stage + 1) + "(not built)";
                continue;
            }
            const solver::Result r = solver::Solve(map, limits);
            total += r.seconds;
            peakTables = std::max(peakTables, r.peakBytes);
            std::string why;
            const bool ok = r.verdict == solver::Verdict::Solved && ReplaySolution(map, r.moves, why);
            if (ok)
                ++solved;
            else
                missed += " " + std::to_string(stage + 1);
            if (r.seconds > 1.0) {
                char line[160];
                std::snprintf(line, sizeof line, "  %s %d: %.2f s%s\n", set.name.c_str(), stage + 1, r.seconds,
                              ok ? "" : " (not solved)");
                slow += line;
            }
            if (verbose)
                std::printf("  %s %3d  %-10s %-12s pushes %4lld moves %5lld states %9llu %7.3f s %7.1f MB\n",
                            set.name.c_str(), stage + 1, ok ? "solved" : solver::VerdictText(r.verdict),
                            solver::GiveUpText(r.reason), static_cast<long long>(r.pushCount),
                            static_cast<long long>(r.moveCount), static_cast<unsigned long long>(r.explored),
                            r.seconds, static_cast<double>(r.peakBytes) / (1 << 20));
            std::fflush(stdout);
        }
        grandTotal += total;
        grandSolved += solved;
        grandStages += map.GetStageCount();
        const bool met = set.goal < 0 || solved >= set.goal;
        allMet = allMet && met;
        std::printf("%-14s solved %3d of %3d", set.name.c_str(), solved, map.GetStageCount());
        if (set.goal >= 0)
            std::printf(" (goal %d: %s)", set.goal, met ? "met" : "MISSED");
        std::printf(", total %.1f s%s%s\n", total, missed.empty() ? "" : ", not solved:", missed.c_str());
    }
    if (!slow.empty())
        std::printf("stages over 1 s:\n%s", slow.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("all: solved %d of %d, total time %.1f s, peak memory %.1f MB resident (largest search tables %.1f MB)\n",
                grandSolved, grandStages, grandTotal, static_cast<double>(usage.ru_maxrss) / 1024,
                static_cast<double>(peakTables) / (1 << 20));
    return allMet ? 0 : 1;
}
