// Tests of the count, dump and play commands, in-process and through the executable, and their refusals.
#include "tests/stagetool/ToolFixtures.h"

#include <gtest/gtest.h>

namespace stagetooltest {

namespace {

// Header, then author bytes in hex, then one row per board line with width cells each; cells 15 is
// 5 by 3, and player 6 is row 1, column 1, taken as 1 * 5 + 1. The trailing 0d is the CR before
// the line end, kept in the author.
const std::string kDumpStage1 = "stage 1 width 5 height 3 cells 15 player 6 facing 0 step 0\n"
                                "author 4d6170207465616d0d\n"
                                "6/2 6/3 6/3 6/3 6/4\n"
                                "6/1 2/0 4/0 1/0 6/1\n"
                                "6/2 6/3 6/3 6/3 6/4\n";
// Width 6 by height 4 gives 24 cells, and player 7 is 1 * 6 + 1; the last row's final 0/0 is the
// cell past its shorter text, which the picture below shows as "-".
const std::string kDumpStage2 = "stage 2 width 6 height 4 cells 24 player 7 facing 0 step 0\n"
                                "author 4d6170207465616d0d\n"
                                "6/2 6/3 6/3 6/3 6/3 6/4\n"
                                "6/5 3/0 4/0 0/0 1/0 6/5\n"
                                "6/7 5/0 0/0 0/0 0/0 6/7\n"
                                "6/2 6/3 6/3 6/3 6/4 0/0\n";

} // namespace

namespace {

// Each case runs both in-process and through the built executable, which must agree exactly.
struct OutputCase {
    const char* name;
    // Every "@" is replaced by the temporary file's path before the run.
    std::vector<std::string> operands; // "@" stands for the sample file's path
    std::string out;
};

// With this, gtest names a failing case by its name field instead of printing the struct's bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class SampleOutput : public ::testing::TestWithParam<OutputCase> {};

// In-process and executable runs must each give status 0, exactly this output and an empty
// standard error, so the two entry points cannot drift apart.
TEST_P(SampleOutput, PrintsExactlyTheExpectedLines)
{
    const TempFile file(kSample);
    const std::vector<std::string> operands = WithPath(GetParam().operands, file.Path());
    for (const ToolRun& run : {RunInProcess(operands), RunExecutable(operands)}) {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, GetParam().out);
        EXPECT_EQ(run.err, "");
    }
}

// In these runs result 1 is a move made and 2 a blocked one; step flips on every attempt, blocked
// or not, and facing follows the last letter, r giving 3, u 2 and D 0. The lambda turns each
// case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SampleOutput,
    ::testing::Values(
        OutputCase{"CountTwoStages", {"count", "@"}, "stages 2\n"},
        OutputCase{"DumpStage1", {"dump", "@", "1"}, kDumpStage1},
        OutputCase{"DumpStage2", {"dump", "@", "2"}, kDumpStage2},
        // The push onto the goal solves stage 1.
        OutputCase{"PlayRightOnStage1",
                   {"play", "@", "1", "r"},
                   "move r result 1\n"
                   "stage 1 width 5 height 3 cells 15 player 7 facing 3 step 1\n"
                   "author 4d6170207465616d0d\n"
                   "6/2 6/3 6/3 6/3 6/4\n"
                   "6/1 0/0 2/0 5/0 6/1\n"
                   "6/2 6/3 6/3 6/3 6/4\n"
                   "solved\n"},
        // Off the goal, then the box onto the far goal; the box already on its goal keeps the stage solved.
        OutputCase{"PlayRightRightOnStage2",
                   {"play", "@", "2", "rr"},
                   "move r result 1\n"
                   "move r result 1\n"
                   "stage 2 width 6 height 4 cells 24 player 9 facing 3 step 0\n"
                   "author 4d6170207465616d0d\n"
                   "6/2 6/3 6/3 6/3 6/3 6/4\n"
                   "6/5 1/0 0/0 2/0 5/0 6/5\n"
                   "6/7 5/0 0/0 0/0 0/0 6/7\n"
                   "6/2 6/3 6/3 6/3 6/4 0/0\n"
                   "solved\n"},
        // Blocked: the board stays, the heroine turns up and the step flips.
        OutputCase{"PlayBlockedUp",
                   {"play", "@", "1", "u"},
                   "move u result 2\n"
                   "stage 1 width 5 height 3 cells 15 player 6 facing 2 step 1\n"
                   "author 4d6170207465616d0d\n"
                   "6/2 6/3 6/3 6/3 6/4\n"
                   "6/1 2/0 4/0 1/0 6/1\n"
                   "6/2 6/3 6/3 6/3 6/4\n"
                   "not solved\n"},
        // Letters are echoed as given; two blocked attempts bring the step back to 0.
        OutputCase{"PlayUpperCaseAndNoMoves",
                   {"play", "@", "1", "UD"},
                   "move U result 2\n"
                   "move D result 2\n"
                   "stage 1 width 5 height 3 cells 15 player 6 facing 0 step 0\n"
                   "author 4d6170207465616d0d\n"
                   "6/2 6/3 6/3 6/3 6/4\n"
                   "6/1 2/0 4/0 1/0 6/1\n"
                   "6/2 6/3 6/3 6/3 6/4\n"
                   "not solved\n"},
        OutputCase{"PlayEmptyMoveString", {"play", "@", "1", ""}, kDumpStage1 + "not solved\n"},
        // The picture sits beside the numbers, floor shown as "-" so that the short row's end can be seen.
        OutputCase{"DumpPicture",
                   {"dump", "@", "2", "--picture"},
                   "stage 2 width 6 height 4 cells 24 player 7 facing 0 step 0\n"
                   "author 4d6170207465616d0d\n"
                   "6/2 6/3 6/3 6/3 6/3 6/4   ######\n"
                   "6/5 3/0 4/0 0/0 1/0 6/5   #+$-.#\n"
                   "6/7 5/0 0/0 0/0 0/0 6/7   #*---#\n"
                   "6/2 6/3 6/3 6/3 6/4 0/0   #####-\n"},
        // Walking back onto the goal restores PlayerOnGoal; the box stays pushed, so not solved.
        OutputCase{"PlayLeavesAndReturns",
                   {"play", "@", "2", "rlR"},
                   "move r result 1\n"
                   "move l result 1\n"
                   "move R result 1\n"
                   "stage 2 width 6 height 4 cells 24 player 8 facing 3 step 1\n"
                   "author 4d6170207465616d0d\n"
                   "6/2 6/3 6/3 6/3 6/3 6/4\n"
                   "6/5 1/0 2/0 4/0 1/0 6/5\n"
                   "6/7 5/0 0/0 0/0 0/0 6/7\n"
                   "6/2 6/3 6/3 6/3 6/4 0/0\n"
                   "not solved\n"}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// The bytes are written as given, so any line-end or separator pattern can be tried.
struct CountCase {
    const char* name;
    std::string bytes;
    std::string out;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountOutput : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountOutput, PrintsTheGamesCount)
{
    const TempFile file(GetParam().bytes);
    const ToolRun run = RunExecutable({"count", file.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, GetParam().out);
}

// Count is the number of E bytes less one: no E gives -1, one gives 0, and kSample's three give 2.
// The heading "Example" adds a fourth E, giving 3; a lowercase e is not counted.
INSTANTIATE_TEST_SUITE_P(Counts, CountOutput,
                         ::testing::Values(CountCase{"Empty", "", "stages -1\n"},
                                           CountCase{"NoSeparator", "hello\r\n", "stages -1\n"},
                                           CountCase{"OneSeparator", "E\r\n", "stages 0\n"},
                                           // Every 0x45 counts, a capital E in the heading too.
                                           CountCase{"HeadingE", "Example\r\n" + kSample, "stages 3\n"},
                                           CountCase{"LowerCaseIsNoSeparator", "e\r\ne\r\n", "stages -1\n"}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(DumpCommand, ShowsAnEmptyAuthorAsNothingAfterTheSpace)
{
    // "/" then LF directly: no CR, so the author text is empty.
    const TempFile file("E\r\n/\n#P#\r\nE\r\n");
    // In-process only; the check is of one output line, not of both entry points agreeing.
    const ToolRun run = RunInProcess({"dump", file.Path(), "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).at(1), "author ");
}

TEST(DumpCommand, ShowsShiftJisAuthorBytesAsHex)
{
    // The author's four high bytes and the CR are dumped unchanged, as hex, whatever encoding they
    // are in.
    const TempFile file("E\r\n/\x83\x82\x83\x8b\r\n#P#\r\nE\r\n");
    const ToolRun run = RunInProcess({"dump", file.Path(), "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The two literals join into 8382838b0d; the row after it is the three-cell board.
    EXPECT_EQ(Lines(run.out).at(1), "author 838283" "8b0d");
    EXPECT_EQ(Lines(run.out).at(2), "6/1 2/0 6/1");
}

// Bad input: one line on standard error, nothing on standard output, status 2.
struct BadCase {
    const char* name;
    std::vector<std::string> operands; // "@" stands for the fixture's path
    std::string bytes;                 // the fixture
    std::string err;                   // the one error line
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<BadCase> {};

// A refusal must be a single line ending in a newline, with nothing on standard output, from both
// entry points.
TEST_P(BadInput, OneLineOnStandardErrorAndStatus2)
{
    const TempFile file(GetParam().bytes);
    const std::vector<std::string> operands = WithPath(GetParam().operands, file.Path());
    for (const ToolRun& run : {RunInProcess(operands), RunExecutable(operands)}) {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, GetParam().err + "\n");
    }
}

// The folder does not exist, so opening fails with ENOENT, whose strerror text is kNoFile.
const std::string kMissing = "/nonexistent/morvo/none.dat";
// It starts with the quote that closes the path in the message.
const std::string kNoFile = "\": No such file or directory";

// Zero and numbers past the last stage parse but are out of range; "-1", "1x" and a number too big
// for an int are refused as not a stage number.
INSTANTIATE_TEST_SUITE_P(
    Exits, BadInput,
    ::testing::Values(
        BadCase{"CountUnreadable", {"count", kMissing}, "", "morvo-stages: count: cannot read \"" + kMissing + kNoFile},
        BadCase{"DumpUnreadable", {"dump", kMissing, "1"}, "", "morvo-stages: dump: cannot read \"" + kMissing + kNoFile},
        BadCase{"PlayUnreadable", {"play", kMissing, "1", "r"}, "",
                "morvo-stages: play: cannot read \"" + kMissing + kNoFile},
        BadCase{"CheckUnreadable", {"check", kMissing}, "", "morvo-stages: check: cannot read \"" + kMissing + kNoFile},
        BadCase{"DirectoryIsUnreadable", {"dump", "/tmp", "1"}, "",
                "morvo-stages: dump: cannot read \"/tmp\": it is a folder"},
        BadCase{"StageZero", {"dump", "@", "0"}, kSample,
                "morvo-stages: dump: stage 0 is out of range: the file has stages 1 to 2"},
        BadCase{"StagePastTheEnd", {"dump", "@", "3"}, kSample,
                "morvo-stages: dump: stage 3 is out of range: the file has stages 1 to 2"},
        BadCase{"StageNegative", {"play", "@", "-1", "r"}, kSample,
                "morvo-stages: play: stage \"-1\" is not a stage number (1, 2, ...)"},
        BadCase{"StageNotANumber", {"dump", "@", "1x"}, kSample,
                "morvo-stages: dump: stage \"1x\" is not a stage number (1, 2, ...)"},
        BadCase{"StageTooBigForAnInt", {"dump", "@", "99999999999"}, kSample,
                "morvo-stages: dump: stage \"99999999999\" is not a stage number (1, 2, ...)"},
        BadCase{"NoStagesInFile", {"dump", "@", "1"}, "no separator\r\n",
                "morvo-stages: dump: stage 1 is out of range: the file has no stages"},
        BadCase{"BadMoveLetter", {"play", "@", "1", "rx"}, kSample,
                "morvo-stages: play: bad move letter \"x\" at position 2: moves are u, d, l, r"},
        BadCase{"BadMoveByte", {"play", "@", "1", "\x01"}, kSample,
                "morvo-stages: play: bad move letter \"\\x01\" at position 1: moves are u, d, l, r"},
        BadCase{"StageWithoutAuthor", {"dump", "@", "1"}, "E\r\n#P#\r\nE\r\n",
                "morvo-stages: dump: stage 1 cannot be built: no author line (no \"/\" 3 bytes after its \"E\"); "
                "the game stops with an author error"},
        BadCase{"StageWithoutPlayer", {"play", "@", "1", "r"}, "E\r\n/a\r\n# #\r\nE\r\n",
                "morvo-stages: play: stage 1 cannot be built: no player (\"P\" or \"Q\") on the board"},
        BadCase{"WrongOperandCount", {"dump", "@"}, kSample,
                "morvo-stages: usage: morvo-stages dump FILE STAGE [options]"},
        BadCase{"TooManyOperands", {"count", "@", "1"}, kSample, "morvo-stages: usage: morvo-stages count FILE"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Arbitrary bytes may be refused, but they must never end the process with a status other than 0,
// 1 or 2.
TEST(Robustness, TheExecutableSurvivesArbitraryBytes)
{
    // Bytes full of separators, line ends and row characters, in no sensible order.
    std::string bytes;
    // A linear congruential step from a fixed seed gives the same bytes on every run, so a failure
    // can be repeated; unsigned arithmetic wraps modulo 2^32.
    unsigned state = 12345;
    // E appears three times to make separators frequent; sizeof - 1 leaves out the terminating
    // NUL, so it is never picked.
    const char alphabet[] = "EEE\r\n\n/#P+.*Q x\x83";
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat with short periods, so the index comes from the
        // bits above 16.
        bytes += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    const TempFile file(bytes);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", file.Path()}, {"dump", file.Path(), "1"}, {"dump", file.Path(), "7"},
          {"play", file.Path(), "3", "udlrudlrrrrllluuudd"}, {"count", file.Path()}}) {
        const ToolRun run = RunExecutable(args);
        // A crash or a signal would show as another status; status 2 must also come with a single
        // error line.
        EXPECT_TRUE(run.status == 0 || run.status == 1 || run.status == 2) << args[0] << " gave " << run.status;
        if (run.status == 2) {
            EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        }
    }
}

} // namespace

} // namespace stagetooltest
