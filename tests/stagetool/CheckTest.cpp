// Tests of the check command: one small file per kind of problem, with the exact stage and line reported.
#include "stagetool/Check.h"
#include "tests/stagetool/ToolFixtures.h"

#include <gtest/gtest.h>

namespace stagetooltest {

namespace {

using stagetool::ProblemKind;

// A closed stage with a player, a loose box and a goal.
const std::vector<std::string> kGood = {"#####", "#P+.#", "#####"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string Stages(std::initializer_list<std::vector<std::string>> parts) { return CrLf(Join(parts)); }

struct CheckCase {
    const char* name;
    std::string bytes;
    std::vector<ProblemKind> kinds;
    std::vector<std::string> lines; // exactly what check prints before its summary
};

// Test names list the case's name rather than its bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

std::vector<stagetool::Problem> Check(const std::string& bytes)
{
    CMapData map;
    map.LoadMapBytes(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
    return stagetool::CheckMap(map);
}

class CheckProblems : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckProblems, ReportsExactlyTheseProblems)
{
    const std::vector<stagetool::Problem> problems = Check(GetParam().bytes);
    std::vector<ProblemKind> kinds;
    std::vector<std::string> lines;
    for (const auto& problem : problems) {
        kinds.push_back(problem.kind);
        lines.push_back(stagetool::FormatProblem(problem));
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(kinds, GetParam().kinds);
}

const char* const kAuthorError = "; the game finds no \"/\" 3 bytes after the \"E\" and stops with an author error";
const char* const kShift = ", and every later stage is numbered one higher";

INSTANTIATE_TEST_SUITE_P(
    OneFilePerProblem, CheckProblems,
    ::testing::Values(
        CheckCase{"CleanSample", kSample, {}, {}},
        CheckCase{"CleanWithoutHeading", Stages({{"E", "/"}, kGood, {"E"}}), {}, {}},
        // Line ends.
        CheckCase{"LfOnlyEverywhere",
                  "head\nE\n/Map\n#####\n#P+.#\n#####\nE\n",
                  {ProblemKind::LineEnd, ProblemKind::LineEnd},
                  {std::string("stage 1 line 2: line ends with LF only, not CR LF (4 more such lines in this stage)") +
                       kAuthorError,
                   "stage 1 line 7: line ends with LF only, not CR LF"}},
        CheckCase{"LfOnlyRow",
                  "h\r\nE\r\n/Map\r\n#####\n#P+.#\r\n#####\r\nE\r\n",
                  {ProblemKind::LineEnd},
                  {"stage 1 line 4: line ends with LF only, not CR LF"}},
        CheckCase{"LfOnlyAuthorLine",
                  "E\r\n/Map\n#####\r\n#P+.#\r\n#####\r\nE\r\n",
                  {ProblemKind::LineEnd},
                  {"stage 1 line 2: line ends with LF only, not CR LF"}},
        CheckCase{"CrWithoutLf",
                  "h\r\nE\r\n/Map\r\n#####\r\n#P+.#\r\r\n#####\r\nE\r\n",
                  {ProblemKind::LineEnd},
                  {"stage 1 line 5: CR without LF: the game ends lines at LF only"}},
        CheckCase{"CrOnlyFile",
                  "h\rE\r/Map\r#####\r#P+.#\r#####\rE\r",
                  {ProblemKind::CrOnlyFile},
                  {"file: line ends are CR only, not CR LF: the game sees the whole file as one line"}},
        // Separator lines and author lines.
        CheckCase{"SeparatorWithTrailingSpace",
                  Stages({{"h", "E "}, {"/Map"}, kGood, {"E"}}),
                  {ProblemKind::SeparatorLine},
                  {std::string("stage 1 line 2: separator line is not exactly \"E\": \"E \"") + kAuthorError}},
        CheckCase{"DoubleSeparator",
                  Stages({{"E", "/a"}, kGood, {"EE", "/b"}, kGood, {"E"}}),
                  {ProblemKind::SeparatorLine, ProblemKind::StrayE},
                  {std::string("stage 2 line 6: separator line is not exactly \"E\": \"EE\"") + kAuthorError,
                   std::string("stage 3 line 6: stray \"E\" (0x45) on the separator line of stage 2: the game starts "
                               "stage 3 here") + kShift}},
        CheckCase{"SeparatorGluedToARow",
                  Stages({{"E", "/a"}, {"#####", "#P+.#", "#####E", "/b"}, kGood, {"E"}}),
                  {ProblemKind::WalkOff, ProblemKind::SeparatorLine},
                  {"stage 1 line 4: the player can walk off the board at column 2: the walls are not closed",
                   "stage 2 line 5: separator \"E\" is not at the start of its line: \"#####\" before it is no row of "
                   "the stage above"}},
        CheckCase{"MissingAuthorLine",
                  Stages({{"h", "E"}, kGood, {"E"}}),
                  {ProblemKind::MissingAuthor},
                  {"stage 1 line 3: missing author line: the line after \"E\" must start with \"/\"; the game stops "
                   "with an author error"}},
        CheckCase{"ClosingLineNotExact",
                  Stages({{"E", "/a"}, kGood, {"End"}}),
                  {ProblemKind::SeparatorLine},
                  {"stage 1 line 6: closing separator line is not exactly \"E\": \"End\""}},
        CheckCase{"MissingClosing",
                  Stages({{"h", "E", "/a"}, kGood, {"E", "/b"}, kGood}),
                  {ProblemKind::MissingClosing},
                  {"stage 2 line 12: missing closing \"E\" after stage 2, the last one: the game does not count "
                   "stage 2 and never shows it"}},
        // Stray 0x45 bytes.
        CheckCase{"StrayInHeading",
                  "Example\r\n" + kSample,
                  {ProblemKind::StrayE},
                  {std::string("stage 1 line 1: stray \"E\" (0x45) in the heading: the game starts stage 1 here and "
                               "cannot build it") + kShift}},
        CheckCase{"StrayInAuthorName",
                  Stages({{"E", "/MapE"}, kGood, {"E"}}),
                  {ProblemKind::StrayE},
                  {std::string("stage 2 line 2: stray \"E\" (0x45) inside the author name of stage 1: it splits the "
                               "name; the game starts stage 2 here and cannot build it") + kShift}},
        CheckCase{"StrayShiftJisSecondByte",
                  Stages({{"h", "E", "/M\x83\x45x"}, kGood, {"E", "/B"}, kGood, {"E"}}),
                  {ProblemKind::StrayE},
                  {std::string("stage 2 line 3: stray \"E\" (0x45) inside the author name of stage 1, the second "
                               "byte of a Shift-JIS character: it splits the name; the game starts stage 2 here and "
                               "cannot build it") + kShift}},
        // 0x83 0x83 is one whole character, so the 0x45 after it stands alone.
        CheckCase{"StrayAfterAWholeShiftJisCharacter",
                  Stages({{"E", "/\x83\x83\x45"}, kGood, {"E"}}),
                  {ProblemKind::StrayE},
                  {std::string("stage 2 line 2: stray \"E\" (0x45) inside the author name of stage 1: it splits the "
                               "name; the game starts stage 2 here and cannot build it") + kShift}},
        // The stray byte cuts stage 1 after its first row: the game builds a board without the player.
        CheckCase{"StrayInRow",
                  Stages({{"h", "E", "/Map", "#####", "#PE.#", "#####", "E", "/B"}, kGood, {"E"}}),
                  {ProblemKind::NoPlayer, ProblemKind::NoLooseBox, ProblemKind::StrayE},
                  {"stage 1 line 4: no player: no \"P\" or \"Q\" in the rows",
                   "stage 1 line 4: no loose box: the game counts the stage as cleared at the first key",
                   std::string("stage 2 line 5: stray \"E\" (0x45) in a row of stage 1: the rows of stage 1 end here; "
                               "the game starts stage 2 here and cannot build it") + kShift}},
        // The last stage lacks its closing "E", but the "E" in its author's name closes it for the game.
        CheckCase{"StrayInLastAuthorNameClosesTheFile",
                  Stages({{"E", "/a"}, kGood, {"E", "/JOE"}, kGood}),
                  {ProblemKind::StrayE},
                  {"stage 2 line 7: stray \"E\" (0x45) inside the author name of stage 2: it splits the name; the "
                   "game takes it for the closing \"E\""}},
        CheckCase{"StrayAfterClosing",
                  Stages({{"E", "/a"}, kGood, {"E", "The End"}}),
                  {ProblemKind::StrayE},
                  {"stage 2 line 7: stray \"E\" (0x45) after the closing \"E\": the game counts one more stage, "
                   "stage 2, ending here, and cannot build it"}},
        // Later stages are still checked, under the numbers the game gives them.
        CheckCase{"NumbersFollowTheGameAfterAStrayE",
                  Stages({{"Example", "E", "/a"}, kGood, {"E", "/b", "#####", "# +.#", "#####", "E"}}),
                  {ProblemKind::StrayE, ProblemKind::NoPlayer},
                  {std::string("stage 1 line 1: stray \"E\" (0x45) in the heading: the game starts stage 1 here and "
                               "cannot build it") + kShift,
                   "stage 3 line 9: no player: no \"P\" or \"Q\" in the rows"}},
        // Rows.
        CheckCase{"SkippedCharacters",
                  Stages({{"h", "E", "/Map", "#####", "#P+.#x", "#\t###", "#####", "E"}}),
                  {ProblemKind::SkippedBytes},
                  {"stage 1 line 5: row holds characters the game skips, taking no column: \"x\", \"\\x09\" (1 more "
                   "such row in this stage)"}},
        CheckCase{"NoRows",
                  Stages({{"E", "/a", "E"}}),
                  {ProblemKind::NoPlayer},
                  {"stage 1 line 3: no player: the stage has no rows"}},
        CheckCase{"NoPlayer",
                  Stages({{"E", "/a", "#####", "# +.#", "#####", "E"}}),
                  {ProblemKind::NoPlayer},
                  {"stage 1 line 3: no player: no \"P\" or \"Q\" in the rows"}},
        CheckCase{"TwoPlayers",
                  Stages({{"E", "/a", "#####", "#P+.#", "#Q  #", "#####", "E"}}),
                  {ProblemKind::ManyPlayers},
                  {"stage 1 line 5: 2 players (\"P\" or \"Q\"): the game starts at the first and the others block it"}},
        CheckCase{"WalkOffThroughAGap",
                  Stages({{"E", "/a", "#####", "#P+.#", "#  ##", "## ##", "E"}}),
                  {ProblemKind::WalkOff},
                  {"stage 1 line 6: the player can walk off the board at column 3: the walls are not closed"}},
        // A short row leaves Floor on the right, which counts as a gap in the wall.
        CheckCase{"WalkOffThroughAShortRow",
                  Stages({{"E", "/a", "#####", "#P+.", "#####", "E"}}),
                  {ProblemKind::WalkOff},
                  {"stage 1 line 4: the player can walk off the board at column 5: the walls are not closed"}},
        // Floor outside the walls that the player cannot reach is no way off.
        CheckCase{"FloorOutsideClosedWallsIsFine",
                  Stages({{"E", "/a", "  #####", "  #P+.#", "  #####  ", "E"}}),
                  {},
                  {}},
        CheckCase{"MoreBoxesThanGoals",
                  Stages({{"E", "/a", "######", "#P++.#", "######", "E"}}),
                  {ProblemKind::MoreBoxesThanGoals},
                  {"stage 1 line 3: 2 boxes but only 1 goal: the stage can never be solved"}},
        CheckCase{"NoLooseBox",
                  Stages({{"E", "/a", "#####", "#P*.#", "#####", "E"}}),
                  {ProblemKind::NoLooseBox},
                  {"stage 1 line 3: no loose box: the game counts the stage as cleared at the first key"}},
        // File-wide.
        CheckCase{"NoSeparatorAtAll",
                  "just text\r\n",
                  {ProblemKind::StageCount},
                  {"file: stage count -1 is outside 1 .. 499: the game refuses the file (there is no \"E\" in it)"}},
        CheckCase{"OneSeparatorOnly",
                  "E\r\n",
                  {ProblemKind::StageCount},
                  {"file: stage count 0 is outside 1 .. 499: the game refuses the file (it holds no stage)"}},
        // One "E" before a stage: no stage for the game, and the stage itself is not counted.
        CheckCase{"OneStageWithoutClosing",
                  Stages({{"E", "/a"}, kGood}),
                  {ProblemKind::StageCount, ProblemKind::MissingClosing},
                  {"file: stage count 0 is outside 1 .. 499: the game refuses the file (it holds no stage)",
                   "stage 1 line 6: missing closing \"E\" after stage 1, the last one: the game does not count "
                   "stage 1 and never shows it"}},
        CheckCase{"TooManyStages",
                  testfiles::ManyStages(500),
                  {ProblemKind::StageCount},
                  {"file: stage count 500 is outside 1 .. 499: the game refuses the file"}},
        CheckCase{"MostStagesTheGameTakes", testfiles::ManyStages(499), {}, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CheckCommand, ExitStatusTellsCleanFromProblems)
{
    const TempFile clean(kSample);
    ToolRun run = RunExecutable({"check", clean.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "stages 2, problems 0\n");
    EXPECT_EQ(run.err, "");

    const TempFile bad(Stages({{"Example", "E", "/a", "#####", "#P*.#", "#####", "E"}}));
    run = RunExecutable({"check", bad.Path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  std::string("stage 1 line 1: stray \"E\" (0x45) in the heading: the game starts "
                                              "stage 1 here and cannot build it") + kShift,
                                  "stage 2 line 4: no loose box: the game counts the stage as cleared at the first key",
                                  "stages 2, problems 2"}));
    EXPECT_EQ(run.err, "");

    run = RunExecutable({"check", "/nonexistent/morvo.dat"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

TEST(CheckCommand, EveryProblemOfAStageIsReported)
{
    // One stage with several faults at once: all of them, in line order.
    const auto problems = Check(Stages({{"E", "/a", "#####", "#P+P+", "#x###", "E"}}));
    std::vector<ProblemKind> kinds;
    for (const auto& problem : problems)
        kinds.push_back(problem.kind);
    EXPECT_EQ(kinds, (std::vector<ProblemKind>{ProblemKind::MoreBoxesThanGoals, ProblemKind::ManyPlayers,
                                               ProblemKind::WalkOff, ProblemKind::SkippedBytes}));
}

// A closed room of width x height cells with the player and one box beside its goal.
std::string Room(int width, int height)
{
    std::vector<std::string> rows{std::string(static_cast<std::size_t>(width), '#')};
    for (int r = 1; r + 1 < height; ++r)
        rows.push_back("#" + std::string(static_cast<std::size_t>(width - 2), ' ') + "#");
    rows.push_back(rows.front());
    rows[1].replace(1, 3, "P+.");
    return testfiles::StageFile({{rows, "a"}});
}

TEST(CheckCommand, WarnsOfWindowsLargerThanTheScreen)
{
    // 40 x 3 cells need 1344 x 320 pixels; 39 x 31 cells need 1312 x 1056: under 1920 x 1080 both, but not both
    // under 1280 x 1024.
    const TempFile wide(Room(40, 3)), tall(Room(39, 31)), fits(Room(38, 30));
    struct Case {
        const TempFile& file;
        std::vector<std::string> options;
        std::string warning; // empty: none
    } cases[] = {
        {wide, {}, ""},
        {wide, {"--screen", "1280x1024"},
         "stage 1 line 4: warning: the board is 40 x 3 cells and needs a window of 1344 x 320 pixels, larger than a "
         "1280 x 1024 screen"},
        {tall, {"--screen", "1280x1024"},
         "stage 1 line 4: warning: the board is 39 x 31 cells and needs a window of 1312 x 1056 pixels, larger than a "
         "1280 x 1024 screen"},
        {tall, {"--screen", "1312x1056"}, ""},
        {fits, {"--screen", "1280x1024"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> operands{"check", c.file.Path()};
        operands.insert(operands.end(), c.options.begin(), c.options.end());
        const ToolRun run = RunInProcess(operands);
        // A warning is no problem: the file is still clean.
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out, c.warning.empty() ? "stages 1, problems 0\n" : c.warning + "\nstages 1, problems 0, warnings 1\n");
    }
    for (const char* bad : {"1280", "x1024", "1280x", "0x1024", "1280x1024x2", "-5x7", "12.5x7"}) {
        const ToolRun run = RunInProcess({"check", wide.Path(), "--screen", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(run.err, "morvo-stages: check: --screen wants the screen's size in pixels as WxH, such as 1280x1024\n");
    }
}

TEST(CheckCommand, NamesTheShippedStagesTooLargeForACommonScreen)
{
    const ToolRun run = RunExecutable({"check", std::string(MORVO_SOURCE_DIR) + "/stages/microban2.dat"});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> warnings;
    for (const std::string& line : Lines(run.out))
        if (line.find(": warning: ") != std::string::npos)
            warnings.push_back(line.substr(0, line.find(" line ")) + line.substr(line.find(" needs a window of ")));
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "stage 133 needs a window of 1152 x 1152 pixels, larger than a 1920 x 1080 screen",
                            "stage 134 needs a window of 1248 x 1248 pixels, larger than a 1920 x 1080 screen",
                            "stage 135 needs a window of 1568 x 1376 pixels, larger than a 1920 x 1080 screen"}));
}

TEST(CheckCommand, ABoardNoWindowCanShowIsAProblem)
{
    // 1100 cells across need 35264 pixels: past the widest window a window system makes. The game builds the
    // board (it is within the cell limit) but stops with its author error when it fits the window.
    const auto problems = Check(Room(1100, 3));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, ProblemKind::WindowTooLarge);
    EXPECT_EQ(stagetool::FormatProblem(problems[0]),
              "stage 1 line 4: the board is 1100 x 3 cells, too large for any window the game can make: the game "
              "stops with an author error");
}

} // namespace

} // namespace stagetooltest
