// The frame every morvo-stages command runs in: the shape of the command table, option parsing, help, reading
// the input, and the exit codes.
#pragma once

#include "mapdata/MapData.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace io {
class InputFile;
} // namespace io

namespace stagetool {

constexpr int kExitOk = 0;
constexpr int kExitProblems = 1; // the command ran and found something wrong in the file
constexpr int kExitBadInput = 2; // wrong command line, unreadable input, refused output, output that failed
constexpr int kExitGaveUp = 3;   // solve: a limit was reached before the search finished

constexpr const char* kToolName = "morvo-stages";

struct ToolIo {
    std::ostream& out;
    std::ostream& err;
};

// One option of a command: a flag, or a name followed by a value.
struct OptionSpec {
    const char* name;  // "-o", "--author"
    const char* value; // what the value is, as help shows it ("OUT.dat"); nullptr for a flag
    const char* help;  // one line
};

class CommandArgs;
using CommandHandler = int (*)(const CommandArgs& args);

// One row of the command table. The operands' words name their kind for the completion: FILE a stage file,
// FILE.xsb an XSB file; any other word is not a file.
struct CommandSpec {
    const char* name;
    const char* operands;     // the operands besides the options, in order: "FILE STAGE"
    std::size_t operandCount; // how many words operands holds
    const char* summary;      // one line for the list of commands
    const char* description;  // a paragraph for COMMAND --help and the manual
    std::vector<OptionSpec> options;
    CommandHandler handler;
};

// The operands of one command, sorted into operands and options by the command's row. Each failing helper has
// already written its one line to standard error, so a handler just returns kExitBadInput.
class CommandArgs {
public:
    CommandArgs(const CommandSpec& command, ToolIo io);

    // Sorts the words after the command name. False after one line on standard error: an unknown option, a
    // missing value, or another number of operands than the row says. help is set by --help or -h.
    bool Parse(const std::vector<std::string>& words, bool& help);

    const std::string& Command() const { return command_; }
    // 0 <= i < operandCount of the row
    const std::string& Operand(std::size_t i) const { return operands_[i]; }
    bool Has(const std::string& option) const { return options_.count(option) != 0; }
    // The option's value; empty when it was not given.
    std::string Value(const std::string& option) const;
    std::ostream& Out() const { return io_.out; }
    std::ostream& Err() const { return io_.err; }

    // Opens operand i for reading as the tool reads its inputs: a regular file or a pipe, at most maxBytes
    // long. False after "cannot read ..." on standard error.
    bool OpenInput(std::size_t i, std::uint64_t maxBytes, io::InputFile& file) const;
    // Reads the stage file named by operand i exactly as the game does (a pipe is read too).
    bool LoadStageFile(std::size_t i, CMapData& map) const;
    // LoadStageFile from a file OpenInput has opened.
    bool LoadStageFile(std::size_t i, io::InputFile& file, CMapData& map) const;
    // Operand i as a 1-based stage number of map's file, answered 0-based.
    bool StageIndex(std::size_t i, const CMapData& map, std::int32_t& index) const;
    // Writes "morvo-stages: COMMAND: message" on standard error and answers kExitBadInput.
    int Fail(const std::string& message) const;
    // Writes "morvo-stages: COMMAND: warning: message" on standard error.
    void Warn(const std::string& message) const;

private:
    const CommandSpec& row_;
    std::string command_;
    std::vector<std::string> operands_;
    std::map<std::string, std::string> options_;
    ToolIo io_;
};

// The one command table of morvo-stages.
const std::vector<CommandSpec>& CommandTable();

// "morvo-stages dump FILE STAGE [options]"
std::string Synopsis(const CommandSpec& command);
// The list of commands that --help prints.
std::string UsageText(const std::vector<CommandSpec>& table);
// What COMMAND --help prints.
std::string CommandHelpText(const CommandSpec& command);
// What --version prints.
std::string VersionText();
// The closing paragraphs of --help and the manual: stage numbers, pipes, exit status.
std::string GeneralNotes();

// Picks the command named by argv[1] and runs its handler. Usage on standard error and kExitBadInput when the
// command is missing or unknown; kExitBadInput with a message when standard output cannot be written.
int RunTool(const std::vector<CommandSpec>& table, const std::vector<std::string>& argv, ToolIo io);
int RunTool(const std::vector<std::string>& argv, ToolIo io);

// Parses a decimal number of digits only; false on anything else or a value above INT32_MAX.
bool ParseNumber(const std::string& text, std::int32_t& value);

} // namespace stagetool
