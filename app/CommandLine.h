// The command line of morvo: what to do (play, print help or version, or refuse) and the stage file to open.
#pragma once

#include <iosfwd>
#include <string>

struct CommandLine {
    enum Action {
        Play,    // start the game; file is empty or the absolute path to open at once
        Help,    // print the help on standard output, exit 0
        Version, // print the version on standard output, exit 0
        Refuse,  // print error (one line) on standard error, exit 2
    };
    Action action = Play;
    std::string file;
    std::string error;
};

// Reads argv without Qt, so --help and --version need no display. Qt's own options (-platform, -style, ...)
// are let through with their values for QApplication to take; everything else that starts with '-' is refused.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Prints what the action asks for; answers the exit status (0 for help and version, 2 for a refusal).
// Not for Play.
int ReportCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

// The help text, as --help prints it.
std::string HelpText();
