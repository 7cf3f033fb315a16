// morvo-stages: the command-line tool for stage authors. One row of the table per command.
#include "Commands.h"

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace stagekit;

const CommandSpec kCommands[] = {
    {"count", "FILE", 1, 1, "print the stage count as the game computes it", &CountCommand},
    {"dump", "FILE STAGE", 2, 2, "print the board the game builds for a stage", &DumpCommand},
    {"play", "FILE STAGE MOVES", 3, 3, "apply moves (u d l r) and tell whether the stage is solved", &PlayCommand},
    {"check", "FILE", 1, 1, "report every problem in the file by stage and line", &CheckCommand},
};

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    return RunTool(kCommands, std::size(kCommands), args, ToolIo{std::cout, std::cerr});
}
