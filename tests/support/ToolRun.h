// Runs of morvo-stages for the tool tests: in-process through the real command table, as the built executable,
// or as a shell command line.
#pragma once

#include "stagetool/CommandFrame.h"
#include "tests/support/TempFiles.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace stagetooltest {

// What one run of the tool left: its exit status and its two output streams, kept apart.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool's own command table in-process, as its main does, under the program name "morvo-stages".
inline ToolRun RunInProcess(const std::vector<std::string>& operands)
{
    std::vector<std::string> argv{"morvo-stages"};
    argv.insert(argv.end(), operands.begin(), operands.end());
    std::ostringstream out, err;
    ToolRun run;
    run.status = stagetool::RunTool(argv, stagetool::ToolIo{out, err});
    run.out = out.str();
    run.err = err.str();
    return run;
}

using testfiles::ReadAll;
using testfiles::TempDir;
using testfiles::TempFile;
using testfiles::WriteBytes;

// Quotes one argument for /bin/sh.
inline std::string ShellQuote(const std::string& arg)
{
    std::string quoted = "'";
    for (char ch : arg)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs a shell command line; standard output and error are kept apart, standard input is empty.
inline ToolRun RunShell(const std::string& commandLine)
{
    const TempFile out("", "morvo_tool_out"), err("", "morvo_tool_err");
    const std::string command =
        "( " + commandLine + " ) >" + ShellQuote(out.Path()) + " 2>" + ShellQuote(err.Path()) + " </dev/null";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(out.Path());
    run.err = ReadAll(err.Path());
    return run;
}

// Runs an executable with the given arguments.
inline ToolRun RunExecutable(const std::string& exe, const std::vector<std::string>& args)
{
    std::string command = ShellQuote(exe);
    for (const auto& arg : args)
        command += " " + ShellQuote(arg);
    return RunShell(command);
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace stagetooltest
