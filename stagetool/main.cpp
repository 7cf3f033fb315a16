// morvo-stages: the command-line tool for stage authors; the commands live in the stagetool library's table.
#include "stagetool/CommandFrame.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    return stagetool::RunTool(args, stagetool::ToolIo{std::cout, std::cerr});
}
