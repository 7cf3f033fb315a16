// Helpers shared by the morvo-stages tests: the sample stage file, and runs of the built executable.
#pragma once

#include "tests/support/StageFile.h"
#include "tests/support/ToolRun.h"

#include <string>
#include <vector>

namespace stagetooltest {

using testfiles::CrLf;

// Two stages by "Map team": the one-push room, and a room whose last row is one cell short.
inline const std::string kSample =
    testfiles::StageFile({{{"#####", "#P+.#", "#####"}, "Map team"}, {{"######", "#Q+ .#", "#*   #", "#####"}, "Map team"}},
                         "Two sample stages");

// Runs the built morvo-stages with the given arguments.
inline ToolRun RunExecutable(const std::vector<std::string>& args) { return RunExecutable(MORVO_STAGES_EXE, args); }

// The morvo-stages executable for a shell command line.
inline std::string Exe() { return ShellQuote(MORVO_STAGES_EXE); }

// The operands with every "@" replaced by path.
inline std::vector<std::string> WithPath(std::vector<std::string> operands, const std::string& path)
{
    for (auto& operand : operands)
        if (operand == "@")
            operand = path;
    return operands;
}

} // namespace stagetooltest
