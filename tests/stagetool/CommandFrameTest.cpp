// Tests of the command frame: dispatch through the real table, usage, every command's --help, --version, option
// parsing, the shared parsers and escapes, and standard output that cannot be written.
#include "mapdata/MoveLetters.h"
#include "stagetool/MessageText.h"
#include "tests/stagetool/ToolFixtures.h"

#include <gtest/gtest.h>

#include <streambuf>

namespace stagetooltest {

namespace {

using stagetool::CommandTable;

// Both the empty operand list and an unknown name must exit 2 with nothing on standard output, and
// standard error must hold the usage text, which carries every table row's synopsis.
TEST(CommandFrame, NoOrUnknownCommandPrintsUsageOnStandardError)
{
    // The two operand lists share one loop because both reach the same usage path; only the
    // unknown name adds its own message, which is checked after the loop.
    for (const std::vector<std::string>& operands : {std::vector<std::string>{}, std::vector<std::string>{"frobnicate"}}) {
        const ToolRun run = RunExecutable(operands);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Every command of the table is listed.
        for (const stagetool::CommandSpec& command : CommandTable())
            EXPECT_NE(run.err.find(stagetool::Synopsis(command)), std::string::npos) << command.name;
    }
    EXPECT_NE(RunExecutable({"frobnicate"}).err.find("unknown command \"frobnicate\""), std::string::npos);
    // A name from the terminal is shown escaped, like any other text the tool did not make.
    EXPECT_NE(RunInProcess({"x\x1b[31m"}).err.find("unknown command \"x\\x1b[31m\""), std::string::npos);
}

TEST(CommandFrame, HelpAndVersionGoToStandardOutput)
{
    const ToolRun help = RunExecutable({"--help"});
    EXPECT_EQ(help.status, 0);
    // The whole help text must equal UsageText built from the same table, so a changed row shows
    // up here; the next line still pins one synopsis literally.
    EXPECT_EQ(help.out, stagetool::UsageText(CommandTable()));
    EXPECT_NE(help.out.find("morvo-stages check FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ToolRun version = RunExecutable({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can only match at the start, so this checks for a prefix.
    EXPECT_EQ(version.out.rfind("morvo-stages (Morvo's work) ", 0), 0u) << version.out;
    EXPECT_EQ(version.out, stagetool::VersionText());
    // The version text is a single line.
    EXPECT_EQ(Lines(version.out).size(), 1u);
}

TEST(CommandFrame, EveryCommandExplainsItselfAndRefusesWhatItDoesNotKnow)
{
    for (const stagetool::CommandSpec& command : CommandTable()) {
        SCOPED_TRACE(command.name);
        // --help anywhere among the operands, even where they are incomplete.
        const ToolRun help = RunExecutable({command.name, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out, stagetool::CommandHelpText(command));
        EXPECT_EQ(help.out.rfind("usage: " + stagetool::Synopsis(command) + "\n", 0), 0u);
        for (const stagetool::OptionSpec& option : command.options)
            EXPECT_NE(help.out.find(std::string("  ") + option.name), std::string::npos) << option.name;
        // A short -h after a stray operand, run in-process, must print the same text as --help
        // through the executable.
        EXPECT_EQ(RunInProcess({command.name, "x", "-h"}).out, help.out);

        const ToolRun unknown = RunInProcess({command.name, "--frobnicate"});
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.err, std::string("morvo-stages: ") + command.name +
                                   ": unknown option \"--frobnicate\"; morvo-stages " + command.name +
                                   " --help lists them\n");
        for (const stagetool::OptionSpec& option : command.options) {
            // Options with a null value name are flags and take no argument, so only the others
            // can be left without a value.
            if (!option.value)
                continue;
            const ToolRun missing = RunInProcess({command.name, option.name});
            EXPECT_EQ(missing.status, 2);
            // The message quotes option.value, so that field is the value's name, such as the one
            // shown in help.
            EXPECT_EQ(missing.err, std::string("morvo-stages: ") + command.name + ": option " + option.name +
                                       " needs a value (" + option.value + ")\n");
        }
        // One operand too many, whatever the command.
        std::vector<std::string> operands{command.name};
        // operands[0] is the command name, so a size of operandCount + 2 holds one operand too
        // many; for count, with one operand, this gives {"count", "1", "1"}.
        operands.resize(command.operandCount + 2, "1");
        const ToolRun extra = RunInProcess(operands);
        EXPECT_EQ(extra.status, 2);
        EXPECT_EQ(extra.err, "morvo-stages: usage: " + stagetool::Synopsis(command) + "\n");
    }
}

// RunTool here receives a table of its own in place of CommandTable(), so this row alone drives
// dispatch, checks and help.
TEST(CommandFrame, ANewRowIsAllANewCommandNeeds)
{
    // A command added as one table row gets dispatch, operand and option checks and its help.
    static std::string seen;
    const std::vector<stagetool::CommandSpec> table = {
        {"echo", "WORD", 1, "echo a word", "Prints WORD.", {{"--twice", nullptr, "print it twice"}},
         [](const stagetool::CommandArgs& args) {
             seen = args.Command() + ":" + args.Operand(0);
             args.Out() << args.Operand(0) << (args.Has("--twice") ? args.Operand(0) : "") << '\n';
             return stagetool::kExitOk;
         }}};
    std::ostringstream out, err;
    // "t" fills argv[0]; --twice comes before the operand, so options may precede operands.
    EXPECT_EQ(stagetool::RunTool(table, {"t", "echo", "--twice", "hi"}, {out, err}), 0);
    EXPECT_EQ(out.str(), "hihi\n");
    EXPECT_EQ(seen, "echo:hi");
    // out is never reset, so the find below searches everything written so far; only the help run
    // at the next step writes the option list.
    EXPECT_EQ(stagetool::RunTool(table, {"t", "echo"}, {out, err}), 2);
    EXPECT_EQ(stagetool::RunTool(table, {"t", "echo", "a", "b"}, {out, err}), 2);
    EXPECT_EQ(stagetool::RunTool(table, {"t", "echo", "--help"}, {out, err}), 0);
    EXPECT_NE(out.str().find("  --twice"), std::string::npos);
}

// A stream whose every write fails, as standard output does on a full disk.
class FullBuffer : public std::streambuf {
protected:
    // A single character returns eof and a block reports 0 bytes written, so every write fails and
    // the ostream records it.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CommandFrame, AReportThatCannotBeWrittenIsAnError)
{
    const TempFile file(kSample);
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    for (const std::vector<std::string>& operands :
         {std::vector<std::string>{"count", file.Path()}, {"dump", file.Path(), "1"}, {"check", file.Path()},
          {"export", file.Path(), "-o", "-"}, {"--help"}}) {
        // clear() drops the error state the previous command left on out, so each command starts
        // on a good stream and meets its own failing write.
        err.str("");
        out.clear();
        std::vector<std::string> argv{"morvo-stages"};
        argv.insert(argv.end(), operands.begin(), operands.end());
        // This RunTool overload takes no table; the failure must yield kExitBadInput for --help
        // too, not only for the commands.
        EXPECT_EQ(stagetool::RunTool(argv, {out, err}), stagetool::kExitBadInput) << operands[0];
        // Exactly one line, naming standard output, must be written, even though the report itself
        // was lost.
        EXPECT_EQ(err.str().rfind("morvo-stages: cannot write standard output", 0), 0u) << err.str();
        EXPECT_EQ(Lines(err.str()).size(), 1u) << err.str();
    }
}

TEST(CommandFrame, AFullDiskBehindStandardOutputExits2)
{
    // Writes to /dev/full fail with ENOSPC, which is how the strerror text on the expected line
    // arises.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "this system has no /dev/full to stand for a full disk";
    const TempFile file(kSample);
    for (const std::string& command : {"count " + ShellQuote(file.Path()), "check " + ShellQuote(file.Path()),
                                       "dump " + ShellQuote(file.Path()) + " 1",
                                       "export " + ShellQuote(file.Path()) + " -o -"}) {
        // The redirection is done by the shell, so the executable meets a real failing descriptor
        // rather than a test stream.
        const ToolRun run = RunShell(Exe() + " " + command + " >/dev/full");
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.err, "morvo-stages: cannot write standard output: No space left on device\n") << command;
    }
}

TEST(Parsing, MovesAcceptFourLettersInEitherCase)
{
    std::vector<Direction> moves;
    std::string error;
    // Mixed case is accepted, and each letter maps to one Direction in order.
    ASSERT_TRUE(ParseMoves("uDlR", moves, error));
    EXPECT_EQ(moves, (std::vector<Direction>{Direction::Up, Direction::Down, Direction::Left, Direction::Right}));
    // A trailing space, a digit and a lone high byte must each be refused; error is not cleared
    // between cases, so find only checks that the message is there.
    for (const char* bad : {"x", "ur ", "u1", "\xff"}) {
        EXPECT_FALSE(ParseMoves(bad, moves, error)) << bad;
        EXPECT_NE(error.find("bad move letter"), std::string::npos);
    }
}

TEST(Parsing, NumbersAreDigitsOnlyAndFitAnInt)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // 2147483647 is the largest int32_t and is accepted; one more is refused, as are an empty
    // text, a sign, a space, a dot and a 20-digit number.
    for (const Case& c : {Case{"1", true, 1}, Case{"007", true, 7}, Case{"2147483647", true, 2147483647},
                          Case{"2147483648", false, 0}, Case{"", false, 0}, Case{"+1", false, 0},
                          Case{" 1", false, 0}, Case{"1.0", false, 0}, Case{"99999999999999999999", false, 0}}) {
        // The value is checked only on success; after a refused text it may hold anything.
        std::int32_t value = -5;
        EXPECT_EQ(stagetool::ParseNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(MessageText, HexPrintableAndEscapedForms)
{
    // The length 5 is needed because of the NUL byte, and the literal is split so "A" is not read
    // as part of the \xff escape; each byte becomes two lowercase hex digits, so 'A' gives 41 and
    // 'z' gives 7a.
    EXPECT_EQ(stagetool::HexBytes(std::string("\x00\x0d\xff" "Az", 5)), "000dff417a");
    EXPECT_EQ(stagetool::HexBytes(""), "");
    const unsigned char bytes[] = {'a', ' ', '\t', '\\', 0x83, '~'};
    // The letters, the space and ~ stay, while tab, backslash and 0x83 become \xNN, so any
    // backslash in the result starts an escape.
    EXPECT_EQ(stagetool::Printable(bytes, sizeof bytes), "a \\x09\\x5c\\x83~");
    struct Case {
        std::string text, escaped, quoted;
    } cases[] = {
        {"plain", "plain", "\"plain\""},
        {"x\x1b[31mred", "x\\x1b[31mred", "\"x\\x1b[31mred\""},
        {"tab\tnew\nline\r", "tab\\x09new\\x0aline\\x0d", "\"tab\\x09new\\x0aline\\x0d\""},
        {"del\x7f", "del\\x7f", "\"del\\x7f\""},
        {"モルヴォ", "モルヴォ", "\"モルヴォ\""},
        {"c1\xc2\x9b" "x", "c1\\xc2\\x9bx", "\"c1\\xc2\\x9bx\""},           // U+009B, the C1 escape
        {"bad\xff\xe3\x83", "bad\\xff\\xe3\\x83", "\"bad\\xff\\xe3\\x83\""}, // no UTF-8
        {"C:\\x", "C:\\x", "\"C:\\x5cx\""},
    };
    // EscapeControls leaves a backslash alone but Quoted turns it into \x5c; valid multibyte UTF-8
    // passes, a C1 control and invalid bytes are escaped byte by byte.
    for (const Case& c : cases) {
        // The escaped form labels failures so the test log never carries raw control bytes.
        EXPECT_EQ(stagetool::EscapeControls(c.text), c.escaped) << c.escaped;
        EXPECT_EQ(stagetool::Quoted(c.text), c.quoted) << c.escaped;
    }
}

} // namespace

} // namespace stagetooltest
