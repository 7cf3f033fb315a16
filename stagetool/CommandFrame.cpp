// The shared command frame of morvo-stages: dispatch through the command table, options, help, input reading.
#include "stagetool/CommandFrame.h"

#include "io/ReadFile.h"
#include "res/Version.h"
#include "stagetool/MessageText.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>

namespace stagetool {

namespace {

// This row is in no command's options list: Parse matches "--help" and "-h" by itself, and
// CommandHelpText appends the row after the command's own options, so help always lists it last.
const OptionSpec kHelpOption{"--help", nullptr, "print this help and exit (also -h)"};

// A linear search by exact spelling. The pointer refers into command.options, and nullptr means no
// option matches, which Parse reports as an unknown option.
const OptionSpec* FindOption(const CommandSpec& command, const std::string& name)
{
    for (const OptionSpec& option : command.options)
        if (name == option.name)
            return &option;
    return nullptr;
}

// For example, an option named "--screen" whose value is "WxH" gives "--screen WxH", and an option
// without a value gives its name alone.
std::string OptionWords(const OptionSpec& option)
{
    return std::string(option.name) + (option.value ? std::string(" ") + option.value : std::string());
}

// Lines of text filled to width columns at most, each starting with indent.
std::string Wrap(const std::string& text, std::size_t width, const std::string& indent)
{
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        // A word joins the current line only while indent plus line plus one space plus word fits
        // in width. With width 10, an empty indent, line "abc" and word "defgh", 0+3+1+5=9 fits. A
        // word longer than width still gets a line of its own, unsplit.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out += indent + line + "\n";
    return out;
}

// "left" padded to column, then right; right starts a line of its own when left is too long.
std::string Columns(const std::string& left, std::size_t column, const std::string& right)
{
    std::string line = left;
    // With column 24, a 20-character left is padded with spaces to 24. A 23-character left gives
    // 25 > 24, so it gets two spaces and right follows on the same line.
    if (line.size() + 2 > column)
        line += "  ";
    else
        line.resize(column, ' ');
    return line + right + "\n";
}

} // namespace

CommandArgs::CommandArgs(const CommandSpec& command, ToolIo io) : row_(command), command_(command.name), io_(io) {}

bool CommandArgs::Parse(const std::vector<std::string>& words, bool& help)
{
    help = false;
    // Options and operands may come in any order. A value-taking option consumes the next word
    // even when that word starts with "-". A repeated option keeps its last value.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // "-" alone names standard output, and "-1" is a (bad) number rather than an option.
        if (word.size() < 2 || word[0] != '-' || (word[1] >= '0' && word[1] <= '9')) {
            operands_.push_back(word);
        } else if (word == "--help" || word == "-h") {
            help = true;
            // Returning at once means later words, even bad ones, go unchecked and the operand
            // count is not enforced.
            return true;
        } else if (const OptionSpec* option = FindOption(row_, word)) {
            if (!option->value) {
                // A flag is recorded with an empty value, so only its presence in options_ marks
                // it as given.
                options_[word];
            } else if (i + 1 < words.size()) {
                options_[word] = words[++i];
            } else {
                Fail("option " + word + " needs a value (" + option->value + ")");
                return false;
            }
        } else {
            Fail("unknown option " + Quoted(word) + "; " + kToolName + " " + command_ + " --help lists them");
            return false;
        }
    }
    // The operand count must match exactly, and it is judged only after every word is read.
    if (operands_.size() != row_.operandCount) {
        io_.err << kToolName << ": usage: " << Synopsis(row_) << '\n';
        return false;
    }
    return true;
}

std::string CommandArgs::Value(const std::string& option) const
{
    const auto it = options_.find(option);
    // An absent option and a flag without a value both give an empty string here.
    return it == options_.end() ? std::string() : it->second;
}

bool CommandArgs::OpenInput(std::size_t i, std::uint64_t maxBytes, io::InputFile& file) const
{
    io::InputRules rules;
    rules.maxBytes = maxBytes;
    rules.acceptStreams = true; // <(...) and FIFOs are as good an input as a file for a command-line tool
    if (file.Open(Operand(i), rules))
        return true;
    Fail("cannot read " + Quoted(Operand(i)) + ": " + io::DescribeReadError(file.Error(), file.SystemError(), maxBytes));
    return false;
}

bool CommandArgs::LoadStageFile(std::size_t i, CMapData& map) const
{
    io::InputFile file;
    // The size limit passed here is the loader's own maximum, so a larger input is refused while
    // opening, before any parsing.
    return OpenInput(i, static_cast<std::uint64_t>(CMapData::kMaxFileLength), file) && LoadStageFile(i, file, map);
}

bool CommandArgs::LoadStageFile(std::size_t i, io::InputFile& file, CMapData& map) const
{
    // The game's own loader, so the tool sees exactly the bytes and the count the game sees.
    if (map.LoadMapFrom(file) == 0)
        return true;
    // Any nonzero result from LoadMapFrom is reported through the file's error state, with the
    // same size limit in the message as when opening.
    Fail("cannot read " + Quoted(Operand(i)) + ": " +
         io::DescribeReadError(file.Error(), file.SystemError(), static_cast<std::uint64_t>(CMapData::kMaxFileLength)));
    return false;
}

bool CommandArgs::StageIndex(std::size_t i, const CMapData& map, std::int32_t& index) const
{
    std::int32_t number = 0;
    // ParseNumber rejects signs, so "-1" fails here as not a number, while "0" passes and fails
    // the range check below.
    if (!ParseNumber(Operand(i), number)) {
        Fail("stage " + Quoted(Operand(i)) + " is not a stage number (1, 2, ...)");
        return false;
    }
    const std::int32_t count = map.GetStageCount();
    if (number < 1 || number > count) {
        Fail("stage " + std::to_string(number) + " is out of range: " +
             (count > 0 ? "the file has stages 1 to " + std::to_string(count) : std::string("the file has no stages")));
        return false;
    }
    // This turns the 1-based operand into a 0-based index: "3" in a file of 5 stages gives index
    // 2.
    index = number - 1;
    return true;
}

int CommandArgs::Fail(const std::string& message) const
{
    io_.err << kToolName << ": " << command_ << ": " << message << '\n';
    // Returning the exit status lets a handler write "return args.Fail(...)" in one step.
    return kExitBadInput;
}

void CommandArgs::Warn(const std::string& message) const
{
    io_.err << kToolName << ": " << command_ << ": warning: " << message << '\n';
}

std::string Synopsis(const CommandSpec& command)
{
    return std::string(kToolName) + " " + command.name + " " + command.operands +
           (command.options.empty() ? "" : " [options]");
}

std::string UsageText(const std::vector<CommandSpec>& table)
{
    std::string text = std::string("usage: ") + kToolName + " COMMAND OPERANDS [options]\n";
    for (const CommandSpec& command : table)
        text += Columns("  " + Synopsis(command), 46, command.summary);
    return text + "\n" + GeneralNotes();
}

std::string GeneralNotes()
{
    return Wrap(std::string("Stage numbers are 1-based, as the game shows them. FILE may be a pipe or FIFO, such as "
                            "<(unzip -p stages.zip x.dat); a folder or a device is refused. ") +
                    kToolName + " COMMAND --help tells more about one command; " + kToolName +
                    " --version prints the version.",
                110, "") +
           Wrap("Exit status: 0 done and nothing wrong; 1 the command found problems in the file (check, import, export, "
                "and solve: unsolvable); 2 a wrong command line, an input that cannot be read, an output that is "
                "refused or cannot be written; 3 solve gave up at a limit.",
                110, "");
}

std::string CommandHelpText(const CommandSpec& command)
{
    std::string text = "usage: " + Synopsis(command) + "\n" + command.summary + ".\n\n" +
                       Wrap(command.description, 100, "") + "\noptions:\n";
    for (const OptionSpec& option : command.options)
        text += Columns("  " + OptionWords(option), 24, option.help);
    return text + Columns("  " + OptionWords(kHelpOption), 24, kHelpOption.help);
}

std::string VersionText() { return std::string(kToolName) + " (Morvo's work) " + MORVO_VERSION + "\n"; }

int RunTool(const std::vector<CommandSpec>& table, const std::vector<std::string>& argv, ToolIo io)
{
    const int status = [&] {
        // The global help and version words are recognised only as the first argument after the
        // program name. After a command name, help goes through Parse instead.
        if (argv.size() >= 2 && (argv[1] == "-h" || argv[1] == "--help" || argv[1] == "help")) {
            io.out << UsageText(table);
            return kExitOk;
        }
        if (argv.size() >= 2 && argv[1] == "--version") {
            io.out << VersionText();
            return kExitOk;
        }
        if (argv.size() < 2) {
            io.err << kToolName << ": no command given\n" << UsageText(table);
            return kExitBadInput;
        }
        for (const CommandSpec& command : table) {
            if (argv[1] != command.name)
                continue;
            CommandArgs args(command, io);
            bool help = false;
            // Only the words after the command name reach Parse.
            if (!args.Parse(std::vector<std::string>(argv.begin() + 2, argv.end()), help))
                return kExitBadInput;
            if (help) {
                io.out << CommandHelpText(command);
                return kExitOk;
            }
            // The handler's status is still subject to the flush check below.
            return command.handler(args);
        }
        io.err << kToolName << ": unknown command " << Quoted(argv[1]) << "\n" << UsageText(table);
        return kExitBadInput;
    }();
    // A report that did not arrive is no success: a full disk or a closed pipe behind standard output is an error.
    errno = 0;
    io.out.flush();
    if (!io.out) {
        const int error = errno;
        io.err << kToolName << ": cannot write standard output" << (error ? std::string(": ") + std::strerror(error) : std::string())
               << '\n';
        return kExitBadInput;
    }
    return status;
}

int RunTool(const std::vector<std::string>& argv, ToolIo io) { return RunTool(CommandTable(), argv, io); }

bool ParseNumber(const std::string& text, std::int32_t& value)
{
    // Ten characters is enough for every int32 value. Accumulating into 64 bits means "9999999999"
    // cannot overflow before the INT32_MAX comparison, so "2147483648" is rejected. Leading zeros
    // are accepted, so "007" gives 7.
    if (text.empty() || text.size() > 10)
        return false;
    std::int64_t n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        n = n * 10 + (ch - '0');
    }
    if (n > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(n);
    return true;
}

} // namespace stagetool
