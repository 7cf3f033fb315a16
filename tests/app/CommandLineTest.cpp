// The command line of morvo read without Qt: options, Qt's pass-through options, the stage file, and what is printed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "res/Version.h"

namespace {

struct ParseCase {
    const char* name;
    std::vector<const char*> args; // after argv[0]
    CommandLine::Action action;
    std::string file;  // relative names are expected made absolute against the current folder
    std::string error; // the refusal's line
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

std::string FromCurrent(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, AnswersTheActionTheFileAndTheRefusal)
{
    const ParseCase& c = GetParam();
    std::vector<const char*> argv{"morvo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.push_back(nullptr);
    const CommandLine result = ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data());
    EXPECT_EQ(result.action, c.action);
    const std::string file = c.file.empty() || c.file[0] == '/' ? c.file : FromCurrent(c.file);
    EXPECT_EQ(result.file, file);
    EXPECT_EQ(result.error, c.error);
}

const char* const kTryHelp = " (try 'morvo --help')";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    testing::Values(
        ParseCase{"nothing", {}, CommandLine::Play, "", ""},
        ParseCase{"relative_file", {"stages/morvo.dat"}, CommandLine::Play, "stages/morvo.dat", ""},
        ParseCase{"absolute_file", {"/usr/share/morvo/stages/morvo.dat"}, CommandLine::Play,
                  "/usr/share/morvo/stages/morvo.dat", ""},
        ParseCase{"dash_alone_is_a_file", {"-"}, CommandLine::Play, "-", ""},
        ParseCase{"file_after_double_dash", {"--", "-odd.dat"}, CommandLine::Play, "-odd.dat", ""},
        ParseCase{"help", {"--help"}, CommandLine::Help, "", ""},
        ParseCase{"short_help", {"-h"}, CommandLine::Help, "", ""},
        ParseCase{"version", {"--version"}, CommandLine::Version, "", ""},
        ParseCase{"first_of_help_and_version", {"--version", "--help"}, CommandLine::Version, "", ""},
        ParseCase{"help_with_a_file_opens_nothing", {"a.dat", "--help"}, CommandLine::Help, "", ""},
        ParseCase{"qt_option_with_its_value", {"-platform", "offscreen", "a.dat"}, CommandLine::Play, "a.dat", ""},
        ParseCase{"qt_option_value_attached", {"-style=fusion", "a.dat"}, CommandLine::Play, "a.dat", ""},
        ParseCase{"qt_option_double_dash", {"--style", "fusion"}, CommandLine::Play, "", ""},
        ParseCase{"qt_option_without_value", {"-reverse", "a.dat"}, CommandLine::Play, "a.dat", ""},
        ParseCase{"unknown_long", {"--bogus"}, CommandLine::Refuse, "",
                  std::string("morvo: unknown option '--bogus'") + kTryHelp},
        ParseCase{"unknown_short", {"-x", "a.dat"}, CommandLine::Refuse, "",
                  std::string("morvo: unknown option '-x'") + kTryHelp},
        ParseCase{"unknown_wins_over_help", {"--help", "--bogus"}, CommandLine::Refuse, "",
                  std::string("morvo: unknown option '--bogus'") + kTryHelp},
        ParseCase{"value_on_a_switch", {"-reverse=1"}, CommandLine::Refuse, "",
                  std::string("morvo: unknown option '-reverse=1'") + kTryHelp},
        ParseCase{"qt_option_missing_its_value", {"-platform"}, CommandLine::Refuse, "",
                  std::string("morvo: option '-platform' needs a value") + kTryHelp},
        ParseCase{"two_files", {"a.dat", "b.dat"}, CommandLine::Refuse, "",
                  std::string("morvo: only one stage file can be opened, and 'b.dat' is a second") + kTryHelp},
        ParseCase{"empty_name", {""}, CommandLine::Refuse, "",
                  std::string("morvo: the stage file name is empty") + kTryHelp},
        ParseCase{"control_bytes_are_not_echoed", {"--\x1b[2J\n"}, CommandLine::Refuse, "",
                  std::string("morvo: unknown option '--?[2J?'") + kTryHelp}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct Printed {
    int status;
    std::string out;
    std::string err;
};

Printed Report(const CommandLine& commandLine)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = ReportCommandLine(commandLine, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLineReportTest, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    CommandLine help;
    help.action = CommandLine::Help;
    const Printed helpPrinted = Report(help);
    EXPECT_EQ(helpPrinted.status, 0);
    EXPECT_EQ(helpPrinted.out, HelpText());
    EXPECT_EQ(helpPrinted.out.rfind("Usage: morvo [OPTION]... [FILE]\n", 0), 0u);
    EXPECT_TRUE(helpPrinted.err.empty());

    CommandLine version;
    version.action = CommandLine::Version;
    const Printed versionPrinted = Report(version);
    EXPECT_EQ(versionPrinted.status, 0);
    EXPECT_EQ(versionPrinted.out, "morvo " MORVO_VERSION "\n");
    EXPECT_TRUE(versionPrinted.err.empty());
}

TEST(CommandLineReportTest, ARefusalIsOneLineOnStandardErrorWithStatusTwo)
{
    const char* argv[] = {"morvo", "--bogus", nullptr};
    const Printed printed = Report(ParseCommandLine(2, argv));
    EXPECT_EQ(printed.status, 2);
    EXPECT_TRUE(printed.out.empty());
    EXPECT_EQ(printed.err, std::string("morvo: unknown option '--bogus'") + kTryHelp + "\n");
}

TEST(CommandLineReportTest, HelpThatCannotBeWrittenIsAFailure)
{
    CommandLine help;
    help.action = CommandLine::Help;
    std::ostringstream out;
    std::ostringstream err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(ReportCommandLine(help, out, err), 1);
}

// The manual page says what --help says: every option the help lists is described there too.
TEST(CommandLineReportTest, TheManualPageDescribesEveryOptionOfTheHelp)
{
    std::ifstream page(MORVO_SOURCE_DIR "/res/morvo.6.in");
    ASSERT_TRUE(page) << "res/morvo.6.in";
    const std::string roff{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    std::istringstream help(HelpText());
    int options = 0;
    for (std::string word; help >> word;) {
        if (word.size() < 2 || word[0] != '-' || word == "-platform," || word == "-style," || word == "-display,")
            continue;
        if (word.back() == ',')
            word.pop_back();
        std::string escaped; // roff writes each dash as \-
        for (char c : word)
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(roff.find(escaped), std::string::npos) << word << " is not in morvo(6)";
        ++options;
    }
    EXPECT_EQ(options, 3); // -h, --help, --version
}

} // namespace
