// The solver as the tool uses it: the limits given on the command line, and the per-stage verdicts of check --solve.
#pragma once

#include "solver/Solver.h"
#include "stagetool/CommandFrame.h"

#include <cstdint>
#include <iosfwd>

namespace stagetool {

// --time-limit and --memory-limit, when given, into limits. False after one line on standard error.
bool ReadSolveLimits(const CommandArgs& args, solver::Limits& limits);

// One line per stage with the solver's verdict, "stage N: solver: ..."; answers how many stages were proven
// unsolvable. Stages the game cannot build are named as not tried. map's board is undefined afterwards.
std::int32_t ReportSolveVerdicts(CMapData& map, const solver::Limits& limits, std::ostream& out);

// A decimal number of seconds (digits with an optional fraction), 0 meaning no limit.
bool ParseSeconds(const std::string& text, double& seconds);

} // namespace stagetool
