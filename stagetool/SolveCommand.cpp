// The solve command, and the per-stage solver verdicts that check --solve adds to its report.
#include "stagetool/BoardText.h"
#include "stagetool/Commands.h"
#include "stagetool/Solve.h"

#include "solver/Pool.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <thread>

#include <unistd.h>

namespace stagetool {

namespace {

constexpr std::int32_t kMaxMegabytes = 1 << 20;

std::string Seconds(double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

std::string Figures(const solver::Result& result)
{
    return "states explored " + std::to_string(result.explored) + ", time " + Seconds(result.seconds) + " s";
}

} // namespace

bool ReadSolveLimits(const CommandArgs& args, solver::Limits& limits)
{
    if (args.Has("--time-limit") && !ParseSeconds(args.Value("--time-limit"), limits.seconds)) {
        args.Fail("--time-limit wants seconds, such as 10 or 2.5 (0 for none)");
        return false;
    }
    if (args.Has("--memory-limit")) {
        std::int32_t megabytes = 0;
        if (!ParseNumber(args.Value("--memory-limit"), megabytes) || megabytes < 1 || megabytes > kMaxMegabytes) {
            args.Fail("--memory-limit wants megabytes, from 1 to " + std::to_string(kMaxMegabytes));
            return false;
        }
        limits.memoryBytes = static_cast<std::size_t>(megabytes) << 20;
    }
    return true;
}

int SolveCommand(const CommandArgs& args)
{
    solver::Limits limits;
    if (!ReadSolveLimits(args, limits))
        return kExitBadInput;
    CMapData map;
    std::int32_t index = 0;
    if (!args.LoadStageFile(0, map) || !args.StageIndex(1, map, index))
        return kExitBadInput;
    if (const BuildResult built = map.BuildStageResult(index); built != BuildResult::Built)
        return args.Fail("stage " + std::to_string(index + 1) + " cannot be built: " + BuildRefusalText(built));

    const solver::Result result = solver::Solve(map, limits);
    switch (result.verdict) {
    case solver::Verdict::Solved:
        args.Out() << "solution: " << result.moves << '\n'
                   << "moves " << result.moveCount << ", pushes " << result.pushCount << ", " << Figures(result)
                   << '\n';
        return kExitOk;
    case solver::Verdict::Unsolvable:
        args.Out() << "unsolvable: no sequence of moves clears this stage\n" << Figures(result) << '\n';
        return kExitProblems;
    case solver::Verdict::GaveUp:
        break;
    }
    args.Out() << "gave up: " << solver::GiveUpText(result.reason) << " reached before the search ended\n"
               << Figures(result) << '\n';
    return kExitGaveUp;
}

std::int32_t ReportSolveVerdicts(CMapData& map, const solver::Limits& limits, std::ostream& out)
{
    // Every core solves a stage of its own; all of them together stay within half the machine's memory.
    const auto stages = static_cast<std::size_t>(std::max(map.GetStageCount(), 0));
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const std::size_t machine = pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) / 2
                                                          : limits.memoryBytes;
    const solver::PoolPlan plan = solver::PlanPool(stages, std::thread::hardware_concurrency(), limits, machine);
    out << "solver: " << plan.workers << (plan.workers == 1 ? " worker" : " workers") << ", one stage each\n";
    std::int32_t unsolvable = 0;
    auto build = [&map](std::size_t i, solver::PoolStage& stage) {
        if (map.BuildStageResult(static_cast<std::int32_t>(i)) != BuildResult::Built)
            return false;
        solver::CopyStage(map, stage);
        return true;
    };
    solver::SolveInOrder(stages, build, plan, [&](std::size_t i, const solver::Result* result) {
        out << "stage " << i + 1 << ": solver: ";
        if (result == nullptr) {
            out << "not tried, the game cannot build it\n";
            return;
        }
        switch (result->verdict) {
        case solver::Verdict::Solved:
            out << "solved in " << result->moveCount << " moves, " << result->pushCount << " pushes ("
                << Figures(*result) << ")\n";
            break;
        case solver::Verdict::Unsolvable:
            out << "unsolvable, no sequence of moves clears it (" << Figures(*result) << ")\n";
            ++unsolvable;
            break;
        case solver::Verdict::GaveUp:
            out << "gave up, " << solver::GiveUpText(result->reason) << " reached (" << Figures(*result) << ")\n";
            break;
        }
    });
    return unsolvable;
}

bool ParseSeconds(const std::string& text, double& seconds)
{
    if (text.empty() || text.size() > 12)
        return false;
    double value = 0;
    double scale = 0; // 0 before the point, then 0.1, 0.01, ...
    bool digits = false;
    for (const char ch : text) {
        if (ch == '.' && scale == 0) {
            scale = 0.1;
        } else if (ch >= '0' && ch <= '9') {
            digits = true;
            if (scale == 0) {
                value = value * 10 + (ch - '0');
            } else {
                value += (ch - '0') * scale;
                scale /= 10;
            }
        } else {
            return false;
        }
    }
    seconds = value;
    return digits;
}

} // namespace stagetool
