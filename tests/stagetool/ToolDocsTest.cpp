// Tests of the manual page and the bash completion made from the command table: every command and option is in
// both, the page renders, and the completion offers what the table says for each word.
#include "stagetool/ToolDocs.h"
#include "tests/stagetool/ToolFixtures.h"

#include <gtest/gtest.h>

namespace stagetooltest {

namespace {

using stagetool::CommandTable;

// The roff form of an option name.
std::string RoffOption(const std::string& name)
{
    std::string out;
    for (const char ch : name)
        out += ch == '-' ? std::string("\\-") : std::string(1, ch);
    return out;
}

TEST(ToolDocs, TheBuiltFilesAreTheTablesOwn)
{
    EXPECT_EQ(ReadAll(MORVO_STAGES_MANPAGE), stagetool::ManPageText(CommandTable()));
    EXPECT_EQ(ReadAll(MORVO_STAGES_COMPLETION), stagetool::BashCompletionText(CommandTable()));
    const ToolRun gz = RunShell("gzip -dc " + ShellQuote(MORVO_STAGES_MANPAGE_GZ));
    EXPECT_EQ(gz.status, 0) << gz.err;
    EXPECT_EQ(gz.out, stagetool::ManPageText(CommandTable()));
}

TEST(ToolDocs, TheManualNamesEveryCommandAndOption)
{
    const std::string page = stagetool::ManPageText(CommandTable());
    EXPECT_EQ(page.find(".TH MORVO\\-STAGES 1 "), page.find('\n') + 1);
    for (const stagetool::CommandSpec& command : CommandTable()) {
        EXPECT_NE(page.find(".SS \"" + std::string(command.name) + " " + command.operands + "\""), std::string::npos)
            << command.name;
        for (const stagetool::OptionSpec& option : command.options)
            EXPECT_NE(page.find(".B " + RoffOption(option.name)), std::string::npos) << option.name;
    }
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH EXIT STATUS", ".SH SEE ALSO"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
    // No line of text may start as a roff request by accident.
    for (const std::string& line : Lines(page))
        if (!line.empty() && line[0] == '\'')
            ADD_FAILURE() << line;
}

TEST(ToolDocs, TheManualRenders)
{
    if (RunShell("command -v man").status != 0)
        GTEST_SKIP() << "man is not installed here";
    // Written to a file, man gives plain text; --warnings has groff name anything it had to guess at.
    const ToolRun run = RunShell("MANWIDTH=100 man --warnings -l " + ShellQuote(MORVO_STAGES_MANPAGE));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("morvo-stages import FILE.xsb [options]"), std::string::npos) << run.out.substr(0, 600);
    EXPECT_NE(run.out.find("--fullwidth-e"), std::string::npos);
}

// What the completion offers for the words of a command line, the last one being completed, run in dir.
std::vector<std::string> Complete(const std::string& dir, const std::vector<std::string>& words)
{
    std::string array;
    for (const std::string& word : words)
        array += " " + ShellQuote(word);
    const ToolRun run = RunShell("cd " + ShellQuote(dir) + " && bash -c " +
                                 ShellQuote("source " + ShellQuote(MORVO_STAGES_COMPLETION) + "; COMP_WORDS=(" + array +
                                            "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                                            "; _morvo_stages; printf '%s\\n' \"${COMPREPLY[@]}\" | sort"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> offered = Lines(run.out);
    offered.erase(std::remove(offered.begin(), offered.end(), ""), offered.end());
    return offered;
}

TEST(ToolDocs, CompletionOffersWhatTheTableSays)
{
    const TempDir dir;
    ASSERT_TRUE(dir.Made());
    WriteBytes(dir.Path("a.dat"), "");
    WriteBytes(dir.Path("b.xsb"), "");
    WriteBytes(dir.Path("c.txt"), "");
    std::filesystem::create_directory(dir.Path("sub"));
    const std::string d = dir.Dir().string();
    using V = std::vector<std::string>;
    EXPECT_EQ(Complete(d, {"morvo-stages", "ex"}), (V{"export"}));
    EXPECT_EQ(Complete(d, {"morvo-stages", "--v"}), (V{"--version"}));
    EXPECT_EQ(Complete(d, {"morvo-stages", "check", "--s"}), (V{"--screen", "--solve"}));
    // Operands by their kind: FILE a stage file, FILE.xsb an XSB file, STAGE nothing; folders lead on.
    EXPECT_EQ(Complete(d, {"morvo-stages", "dump", ""}), (V{"a.dat", "sub"}));
    EXPECT_EQ(Complete(d, {"morvo-stages", "dump", "a.dat", ""}), V{});
    EXPECT_EQ(Complete(d, {"morvo-stages", "import", ""}), (V{"b.xsb", "sub"}));
    // Option values by theirs, and an option's value is no operand.
    EXPECT_EQ(Complete(d, {"morvo-stages", "export", "-o", ""}), (V{"b.xsb", "sub"}));
    EXPECT_EQ(Complete(d, {"morvo-stages", "import", "-o", ""}), (V{"a.dat", "sub"}));
    EXPECT_EQ(Complete(d, {"morvo-stages", "import", "--author", ""}), V{});
    EXPECT_EQ(Complete(d, {"morvo-stages", "import", "--author", "x", ""}), (V{"b.xsb", "sub"}));
    // Every option of every command is offered after "-".
    for (const stagetool::CommandSpec& command : CommandTable()) {
        V expected{"--help"};
        for (const stagetool::OptionSpec& option : command.options)
            expected.push_back(option.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Complete(d, {"morvo-stages", command.name, "-"}), expected) << command.name;
    }
}

} // namespace

} // namespace stagetooltest
