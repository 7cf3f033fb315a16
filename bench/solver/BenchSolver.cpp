// Solves every stage of both Microban sets after importing them from XSB, and prints how many were solved
// beside the goal, the total time and the peak memory. Every answer is replayed through MovePlayer.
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

#include <sys/resource.h>

namespace {

struct Set {
    const char* file;
    int goal; // stages the solver must solve within the limit
};

} // namespace

int main(int argc, char** argv)
{
    solver::Limits limits;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--time-limit") == 0 && i + 1 < argc) {
            limits.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else {
            std::fprintf(stderr, "usage: bench_solver [--time-limit S] [--verbose]\n");
            return 2;
        }
    }
    const Set sets[] = {{"microban.xsb", 150}, {"microban2.xsb", 125}};
    std::printf("solver benchmark: %.0f s per stage, memory bound %zu MB\n", limits.seconds,
                limits.memoryBytes >> 20);
    bool allMet = true;
    double grandTotal = 0;
    std::size_t peakTables = 0;
    for (const Set& set : sets) {
        const std::string path = std::string(MORVO_SOURCE_DIR) + "/stages/source/" + set.file;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        stagetool::ImportOptions options;
        options.heading = set.file;
        options.fallbackAuthor = "David W. Skinner";
        stagetool::XsbCollection collection;
        std::string error;
        const bool read = stagetool::ParseXsb(text.str(), collection, error);
        const stagetool::ImportResult imported = stagetool::BuildStageFile(collection, options);
        if (!read || !imported.problems.empty() || imported.stages.empty()) {
            std::fprintf(stderr, "%s: cannot import (%zu problems)\n", path.c_str(), imported.problems.size());
            return 2;
        }
        const std::string bytes = stagetool::JoinStageFile(imported.heading, imported.stages, 0, imported.stages.size());
        CMapData map;
        map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));

        int solved = 0;
        double total = 0;
        std::string missed;
        for (std::int32_t stage = 0; stage < map.GetStageCount(); ++stage) {
            if (map.BuildStage(stage) != 0)
                return 2;
            const solver::Result r = solver::Solve(map, limits);
            total += r.seconds;
            peakTables = std::max(peakTables, r.peakBytes);
            std::string why;
            const bool ok = r.verdict == solver::Verdict::Solved && ReplaySolution(map, r.moves, why);
            if (ok)
                ++solved;
            else
                missed += " " + std::to_string(stage + 1);
            if (verbose)
                std::printf("  %s %3d  %-10s %-12s pushes %4lld moves %5lld states %9llu %7.3f s %7.1f MB\n", set.file,
                            stage + 1, ok ? "solved" : solver::VerdictText(r.verdict), solver::GiveUpText(r.reason),
                            static_cast<long long>(r.pushCount), static_cast<long long>(r.moveCount),
                            static_cast<unsigned long long>(r.explored), r.seconds,
                            static_cast<double>(r.peakBytes) / (1 << 20));
        }
        grandTotal += total;
        const bool met = solved >= set.goal;
        allMet = allMet && met;
        std::printf("%-14s solved %3d of %3d (goal %d: %s), total %.1f s%s%s\n", set.file, solved, map.GetStageCount(),
                    set.goal, met ? "met" : "MISSED", total, missed.empty() ? "" : ", not solved:", missed.c_str());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("total time %.1f s, peak memory %.1f MB resident (largest search tables %.1f MB)\n", grandTotal,
                static_cast<double>(usage.ru_maxrss) / 1024, static_cast<double>(peakTables) / (1 << 20));
    return allMet ? 0 : 1;
}
