// Tests of reading the XSB notation and of turning levels into the game's stage file bytes.
#include "stagetool/Xsb.h"

#include <gtest/gtest.h>

namespace {

using stagetool::XsbCollection;

// Parse failures are reported without stopping the test, with the parser's error text, and the
// collection is still returned, so each caller goes on to check the levels it expects.
XsbCollection ParseXsb(const std::string& text)
{
    XsbCollection collection;
    std::string error;
    EXPECT_TRUE(stagetool::ParseXsb(text, collection, error)) << error;
    return collection;
}

// Each entry must read as exactly one level. Its name becomes the test's name through the
// generator below, so it must be unique and made only of letters and digits.
struct RowCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows; // of the one level expected
};

// GoogleTest prints a parameter with this in failure messages; printing only the name keeps the
// long board texts out of them.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// Run-length example: "12#" expands to twelve walls, and "#@2-$3 .#" becomes "#@", two floors,
// "$", three spaces and ".#", which is ten cells. Floor written as "-" or "_" comes back as a
// space in rows.
const RowCase kRowCases[] = {
    {"Plain", "#####\n#@$.#\n#####\n", {"#####", "#@$.#", "#####"}},
    {"CrLfLineEnds", "####\r\n#@*#\r\n####\r\n", {"####", "#@*#", "####"}},
    {"DashAndUnderscoreAreFloor", "######\n#@-$_.#\n######\n", {"######", "#@ $ .#", "######"}},
    {"TrailingBlanksCut", "####  \n#+$#\t\n####\n", {"####", "#+$#", "####"}},
    {"RunLengthCounts", "5#\n#@$.#\n5#\n", {"#####", "#@$.#", "#####"}},
    {"RunLengthOfFloorAndManyDigits", "12#\n#@2-$3 .#\n12#\n", {"############", "#@  $   .#", "############"}},
    {"RunLengthRowsJoinedByBar", "4#|#@.#|#$ #|4#\n", {"####", "#@.#", "#$ #", "####"}},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF###\n#@#\n###\n", {"###", "#@#", "###"}},
    // Floor written as "-" or "_" stays at a row's end: it may set the board's width. Spaces there are cut.
    {"RowOfFloorAloneInside", "#####\n#@$.#\n-----\n#####\n", {"#####", "#@$.#", "     ", "#####"}},
    {"TrailingDashesKept", "####-\n#@.#_\n####  \n", {"#### ", "#@.# ", "####"}},
    {"LeadingSpacesKept", "  ###\n###@#\n#$. #\n#####\n", {"  ###", "###@#", "#$. #", "#####"}},
};

class XsbRows : public ::testing::TestWithParam<RowCase> {};

// An empty rowProblem means every character on every row belonged to the notation.
TEST_P(XsbRows, ReadAsOneLevel)
{
    const XsbCollection c = ParseXsb(GetParam().text);
    ASSERT_EQ(c.levels.size(), 1u);
    EXPECT_EQ(c.levels[0].rows, GetParam().rows);
    EXPECT_EQ(c.levels[0].rowProblem, "");
}

INSTANTIATE_TEST_SUITE_P(Table, XsbRows, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Levels are numbered by position from 1, so the third level is number 3 whatever the comments
// say. A comment line ends a level even with no blank line before it.
TEST(XsbParse, CommentsBlankLinesAndTextSeparateLevels)
{
    const std::string text = "; a collection\n"
                             "; with comments\n"
                             "\n"
                             "; 1\n"
                             "###\n#@#\n###\n"
                             "; 2 (no blank line before this comment)\n"
                             "####\n#@.#\n####\n"
                             "Second title\n"
                             "#####\n#@$.#\n#####\n";
    const XsbCollection c = ParseXsb(text);
    ASSERT_EQ(c.levels.size(), 3u);
    EXPECT_EQ(c.levels[0].number, 1);
    EXPECT_EQ(c.levels[0].line, 5);
    EXPECT_EQ(c.levels[1].line, 9);
    EXPECT_EQ(c.levels[2].title, "Second title");
    EXPECT_EQ(c.levels[2].number, 3);
    EXPECT_EQ(c.levels[1].rows, (std::vector<std::string>{"####", "#@.#", "####"}));
}

TEST(XsbParse, TitlesAndAuthorsFindTheirLevels)
{
    // "Title:" and "Author:" before any board belong to the collection. A quoted line before a
    // board titles the next level, without its quotes. "Author:" or "Title:" after a board belongs
    // to the level just read. Lines between "Comment:" and "Comment-End:" are skipped even when
    // they look like a board or a key. Key names are matched in lowercase too, and values are
    // trimmed.
    const std::string text = "Title: The whole set\n"
                             "Author: Collection Maker\n"
                             "\n"
                             "'Quoted title'\n"
                             "\n"
                             "###\n#@#\n###\n"
                             "Author: Level One Maker\n"
                             "\n"
                             "\"Second\"\n"
                             "####\n#@.#\n####\n"
                             "Title: Renamed second\n"
                             "Comment:\n"
                             "Author: not an author, inside a comment block\n"
                             "#### a board-looking line inside the block\n"
                             "Comment-End:\n"
                             "###\n#@#\n###\n"
                             "author:   spaced   \n";
    const XsbCollection c = ParseXsb(text);
    EXPECT_EQ(c.author, "Collection Maker");
    ASSERT_EQ(c.levels.size(), 3u);
    EXPECT_EQ(c.levels[0].title, "Quoted title");
    EXPECT_EQ(c.levels[0].author, "Level One Maker");
    EXPECT_EQ(c.levels[1].title, "Renamed second");
    // The collection's author is not copied into the level here; the fallback happens only at
    // import.
    EXPECT_EQ(c.levels[1].author, "");
    EXPECT_EQ(c.levels[2].author, "spaced");
}

TEST(XsbParse, RowsOutsideTheNotationAreNamedWithTheirLine)
{
    const XsbCollection c = ParseXsb("####\n#@x#\n#%.#\n####\n\n3#|#@\n\n#12\n");
    ASSERT_EQ(c.levels.size(), 3u);
    EXPECT_EQ(c.levels[0].rowProblem, "line 2: characters outside the notation: \"x\"");
    EXPECT_EQ(c.levels[1].rowProblem, "");
    EXPECT_EQ(c.levels[2].rowProblem, "line 8: a run-length count with no character after it");
}

TEST(XsbParse, TextWithoutWallsIsNoLevel)
{
    // Lines with no wall, such as words, bare digits or dots and spaces, start no level.
    EXPECT_TRUE(ParseXsb("").levels.empty());
    EXPECT_TRUE(ParseXsb("just words\n12\n. . .\n").levels.empty());
}

// Import of one collection with default options.
stagetool::ImportResult Build(const std::string& text, const std::string& fallback = "Me")
{
    // The other options keep their defaults, so fullWidthE stays off.
    stagetool::ImportOptions options;
    options.heading = "from test.xsb";
    options.fallbackAuthor = fallback;
    return stagetool::BuildStageFile(ParseXsb(text), options);
}

TEST(XsbImport, WritesTheGamesCharactersWithCrLf)
{
    // Expected conversion: "+" becomes "Q", "$" becomes "+", "-" and "_" become spaces, and "."
    // and "*" stay. Each stage opens with an "E" separator line and a "/" author line, and every
    // line ends in CRLF.
    const stagetool::ImportResult r = Build("#######\n#+$.* #\n#-_  $#\n#######\n");
    ASSERT_TRUE(r.problems.empty());
    EXPECT_EQ(r.heading, "from test.xsb");
    ASSERT_EQ(r.stages.size(), 1u);
    EXPECT_EQ(r.stages[0], "E\r\n/Me\r\n#######\r\n#Q+.* #\r\n#    +#\r\n#######\r\n");
    // The joined file is the heading line, the stages in the range from 0 to 1, and a closing "E"
    // line.
    EXPECT_EQ(stagetool::JoinStageFile(r.heading, r.stages, 0, 1), "from test.xsb\r\n" + r.stages[0] + "E\r\n");
}

TEST(XsbImport, TheAuthorComesFromTheLevelThenTheCollectionThenTheOption)
{
    const std::string level = "###\n#@#\n###\n";
    // Precedence: an "Author:" after the board wins, then the collection's "Author:", then
    // fallbackAuthor.
    EXPECT_EQ(Build(level + "Author: Own\n").stages[0], "E\r\n/Own\r\n###\r\n#P#\r\n###\r\n");
    EXPECT_EQ(Build("Author: Set\n\n" + level).stages[0], "E\r\n/Set\r\n###\r\n#P#\r\n###\r\n");
    // The substr of 9 bytes covers "E\r\n" and "/Own\r\n".
    EXPECT_EQ(Build("Author: Set\n\n" + level + "Author: Own\n").stages[0].substr(0, 9), "E\r\n/Own\r\n");
    EXPECT_EQ(Build(level).stages[0].substr(0, 8), "E\r\n/Me\r\n");
    EXPECT_EQ(Build(level, "").stages[0].substr(0, 7), "E\r\n/\r\n#"); // no author anywhere: an empty name
    // UTF-8 in, CP932 out.
    EXPECT_EQ(Build(level, "モルヴォ工房").stages[0].substr(0, 18),
              "E\r\n/\x83\x82\x83\x8B\x83\x94\x83\x48\x8D\x48\x96\x5B\r\n");
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string problem;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Every problem starts with "level N", the title in quotes when there is one, and the line of the
// level's first row. For TooLarge, the first row alone is 5003 cells wide and the bars add about a
// thousand rows, well past the limit.
const RefusalCase kRefusals[] = {
    {"NoPlayer", "; 1\n\n'Empty'\n####\n#$.#\n####\n", "level 1 \"Empty\" (line 4): no player (\"@\" or \"+\")"},
    {"TwoPlayers", "####\n#@+#\n####\n", "level 1 (line 1): 2 players; the game moves only one"},
    {"ForeignCharacters", "####\n#@b#\n####\n", "level 1 (line 1): line 2: characters outside the notation: \"b\""},
    {"CapitalEInAuthor", "####\n#@.#\n####\nAuthor: Emma\n",
     "level 1 (line 1): the author name \"Emma\" holds the byte 0x45 in the game's encoding, which the game reads as "
     "a stage separator (--fullwidth-e writes each capital E as the full-width \xEF\xBC\xA5)"},
    // U+30FB is 81 45 in CP932: its second byte is the separator.
    {"SeparatorAsSecondByte", "####\n#@.#\n####\nAuthor: \xE3\x83\xBB\n",
     "level 1 (line 1): the author name \"\xE3\x83\xBB\" holds the byte 0x45 in the game's encoding, which the game "
     "reads as a stage separator"},
    {"NotInCp932", "####\n#@.#\n####\nAuthor: \xF0\x9F\x90\xB1 cat\n",
     "level 1 (line 1): the author name \"\xF0\x9F\x90\xB1 cat\" holds \"\xF0\x9F\x90\xB1\", which the game's "
     "character set (CP932) lacks"},
    {"TooLarge", std::string("#@") + std::string(5000, '-') + "#\n" + "#|" + std::string(1000, '|') + "#\n",
     "level 1 (line 1): the board is larger than the game builds (4194304 cells)"},
};

class XsbRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(XsbRefusals, NameTheLevelAndWriteNothingForIt)
{
    // The two blank lines keep the good board a separate level after each refused one.
    const std::string good = "\n\n####\n#@.#\n####\n";
    const stagetool::ImportResult r = Build(GetParam().text + good);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0], GetParam().problem);
    // A refused level writes no stage and does not stop the import.
    ASSERT_EQ(r.stages.size(), 1u); // the good level after it is still built
    EXPECT_EQ(r.stages[0], "E\r\n/Me\r\n####\r\n#P.#\r\n####\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, XsbRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(XsbImport, FullWidthEReplacesEveryCapitalE)
{
    stagetool::ImportOptions options;
    options.fallbackAuthor = "EvE";
    options.fullWidthE = true;
    // The capital E in the fallback author is the byte the game treats as a separator, so without
    // fullWidthE this level would be refused.
    const stagetool::ImportResult r = stagetool::BuildStageFile(ParseXsb("###\n#@#\n###\n"), options);
    ASSERT_TRUE(r.problems.empty());
    // Eleven bytes: "E\r\n", "/", two bytes for each of the two converted E's, the "v" and CRLF.
    EXPECT_EQ(r.stages[0].substr(0, 11), "E\r\n/\x82\x64v\x82\x64\r\n");
}

TEST(XsbImport, HeadingsNeverHoldTheSeparator)
{
    // Each capital E becomes a lowercase e, CR and LF each become a space, UTF-8 turns into CP932,
    // and a character that CP932 lacks or whose bytes hold the separator becomes "?".
    EXPECT_EQ(stagetool::SafeHeading("EASY Levels from EXAMPLE.xsb"), "eASY Levels from eXAMPLe.xsb");
    EXPECT_EQ(stagetool::SafeHeading("two\r\nlines"), "two  lines");
    EXPECT_EQ(stagetool::SafeHeading("モルヴォ"), "\x83\x82\x83\x8B\x83\x94\x83\x48");
    EXPECT_EQ(stagetool::SafeHeading("a\xE3\x83\xBB" "b\xF0\x9F\x90\xB1"), "a?b?");
}

} // namespace
