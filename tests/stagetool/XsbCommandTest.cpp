// Tests of the import and export commands: files written whole or not at all, every refusal, the stage limit,
// the warnings, and round trips of the shipped collections and of boards XSB finds hard to say.
#include "mapdata/MapData.h"
#include "stagetool/Xsb.h"
#include "tests/stagetool/ToolFixtures.h"
#include "tests/stagetool/XsbRoundTrip.h"

#include <gtest/gtest.h>

namespace stagetooltest {

namespace {

namespace fs = std::filesystem;

// Tests of the import and export commands, run in process, on files written into a private
// temporary folder. Each case writes its input bytes, runs the command through Tool or
// RunInProcess, and checks the exit status, the exact stdout and stderr text, the written bytes,
// and the full list of files left in the folder. Where it matters, CMapData, the game's own
// reader, loads the result to show that it opens. XsbRoundTripFailure, with the TrickyBoard and
// LossyBoard tables, drives the export-then-import cases, and the shipped collections under
// SourceDir are rebuilt and compared byte for byte.
ToolRun Tool(const std::vector<std::string>& operands) { return RunInProcess(operands); }

// The stages folder of the source tree; the XSB sources sit in its "source" subfolder and the
// shipped .dat files in the folder itself.
std::string SourceDir() { return std::string(MORVO_SOURCE_DIR) + "/stages"; }

// A private folder for one test's files.
class XsbFiles : public ::testing::Test {
protected:
    // ASSERT in SetUp ends the test before its body runs, so no case writes into a folder that was
    // never made.
    void SetUp() override { ASSERT_TRUE(dir_.Made()); }
    // Path gives a filesystem path for the file helpers, P the same place as a string for command
    // operands.
    fs::path Path(const char* name) const { return dir_.Dir() / name; }
    std::string P(const char* name) const { return dir_.Path(name); }
    // Tests compare this with a complete list, so a stray output or a leftover temporary file
    // fails them.
    std::vector<std::string> Names() const { return dir_.Names(); }

    TempDir dir_;
};

// Level 2's "Author:" line belongs to level 2 alone; level 1 has none, so it takes --author, or an
// empty name when that is absent.
const std::string kTwoLevels = "; 1\n\n#####\n#@$.#\n#####\n\n; 2\n\n######\n#+$ .#\n#*   #\n#####\nAuthor: Map team\n";

TEST_F(XsbFiles, ImportWritesTheStageFileTheGameOpens)
{
    WriteBytes(Path("two.xsb"), kTwoLevels);
    // No -o, so the output goes beside the input with .xsb swapped for .dat.
    const ToolRun run = Tool({"import", P("two.xsb"), "--author", "Somebody"});
    EXPECT_EQ(run.status, stagetool::kExitOk) << run.err;
    EXPECT_EQ(run.out, "wrote " + P("two.dat") + ": 2 stages\n");
    // The XSB pieces map to the game's bytes: "@" becomes "P", "$" becomes "+", "+" (player on
    // goal) becomes "Q", "." and "*" stay, and every line ends CR LF with an "E" before each stage
    // and one after the last.
    EXPECT_EQ(ReadAll(Path("two.dat")), "imported from two.xsb\r\n"
                                        "E\r\n/Somebody\r\n#####\r\n#P+.#\r\n#####\r\n"
                                        "E\r\n/Map team\r\n######\r\n#Q+ .#\r\n#*   #\r\n#####\r\n"
                                        "E\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"two.dat", "two.xsb"}));

    CMapData map;
    ASSERT_EQ(map.LoadMapFile(P("two.dat")), 0);
    EXPECT_EQ(map.GetStageCount(), 2);
    // Stages are numbered from 0 here, so 1 builds the second stage.
    EXPECT_EQ(map.BuildStage(1), 0);
    // The game reads the name up to the LF, so the CR of the CR LF ending stays part of it.
    EXPECT_EQ(map.GetAuthor(), "Map team\r");
}

TEST_F(XsbFiles, ImportPutsTheCreditInTheHeading)
{
    WriteBytes(Path("Easy.xsb"), kTwoLevels);
    const ToolRun run = Tool({"import", P("Easy.xsb"), "-o", P("out.dat"), "--credit", "Everything by Eve"});
    ASSERT_EQ(run.status, stagetool::kExitOk) << run.err;
    const std::string bytes = ReadAll(Path("out.dat"));
    // The whole heading, file name and credit alike, comes out in lower case: "Easy.xsb" is
    // written "easy.xsb" and "Everything by Eve" is written "everything by eve".
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "imported from easy.xsb; everything by eve\r\n");
    CMapData map;
    ASSERT_EQ(map.LoadMapFile(P("out.dat")), 0);
    EXPECT_EQ(map.GetStageCount(), 2); // no E crept into the heading
}

TEST_F(XsbFiles, ARefusedImportWritesNothingAndKeepsTheOldFile)
{
    // Three levels split by blank lines: the first is good, the second (titled in quotes) has no
    // player, the third has two.
    WriteBytes(Path("bad.xsb"), "####\n#@.#\n####\n\n'Lonely'\n####\n#$.#\n####\n\n####\n#@@#\n####\n");
    WriteBytes(Path("bad.dat"), "old contents");
    const ToolRun run = Tool({"import", P("bad.xsb")});
    // Refused levels give kExitProblems, not kExitBadInput; every bad level is reported before the
    // summary line.
    EXPECT_EQ(run.status, stagetool::kExitProblems);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "morvo-stages: import: level 2 \"Lonely\" (line 6): no player (\"@\" or \"+\")\n"
                       "morvo-stages: import: level 3 (line 10): 2 players; the game moves only one\n"
                       "morvo-stages: import: nothing written: 2 of 3 levels cannot be written "
                       "(--skip-bad writes the others)\n");
    // A refusal leaves the earlier output byte for byte as it was, and the folder list shows no
    // temporary file left behind.
    EXPECT_EQ(ReadAll(Path("bad.dat")), "old contents");
    EXPECT_EQ(Names(), (std::vector<std::string>{"bad.dat", "bad.xsb"}));

    const ToolRun skip = Tool({"import", P("bad.xsb"), "--skip-bad"});
    // --skip-bad writes the good level, but the status still reports the skipped ones.
    EXPECT_EQ(skip.status, stagetool::kExitProblems);
    EXPECT_EQ(skip.out, "wrote " + P("bad.dat") + ": 1 stage\nskipped 2 of 3 levels\n");
    // No --author and no Author: line leaves the "/" line with nothing after it.
    EXPECT_EQ(ReadAll(Path("bad.dat")), "imported from bad.xsb\r\nE\r\n/\r\n####\r\n#P.#\r\n####\r\nE\r\n");
}

TEST_F(XsbFiles, ImportRefusesBadCommandLinesAndFiles)
{
    WriteBytes(Path("words.xsb"), "no levels here\n");
    WriteBytes(Path("same.dat"), "####\n#@.#\n####\n");
    WriteBytes(Path("ok.xsb"), kTwoLevels);
    struct Case {
        std::vector<std::string> operands;
        std::string err;
    };
    // Every case here is a bad command line or unreadable input, and each must give kExitBadInput
    // and exactly this one stderr text.
    const Case cases[] = {
        {{"import", P("missing.xsb")},
         "morvo-stages: import: cannot read \"" + P("missing.xsb") + "\": No such file or directory\n"},
        // A folder is unreadable, not a file without levels.
        {{"import", dir_.Dir().string()}, "morvo-stages: import: cannot read \"" + dir_.Dir().string() + "\": it is a folder\n"},
        {{"import", P("words.xsb")}, "morvo-stages: import: no levels found in \"" + P("words.xsb") + "\"\n"},
        {{"import", P("same.dat")},
         "morvo-stages: import: the output \"" + P("same.dat") + "\" is the input itself; name another with -o\n"},
        {{"import", P("ok.xsb"), "--colour"},
         "morvo-stages: import: unknown option \"--colour\"; morvo-stages import --help lists them\n"},
        {{"import", P("ok.xsb"), "-o"}, "morvo-stages: import: option -o needs a value (OUT.dat)\n"},
        {{"import", P("ok.xsb"), P("words.xsb")}, "morvo-stages: usage: morvo-stages import FILE.xsb [options]\n"},
        {{"import", P("ok.xsb"), "-o", "-", "--split"},
         "morvo-stages: import: --split writes files; name the first with -o\n"},
        {{"import", P("ok.xsb"), "--author", "Eve"},
         "morvo-stages: import: --author: the author name \"Eve\" holds the byte 0x45 in the game's encoding, which "
         "the game reads as a stage separator (--fullwidth-e writes each capital E as the full-width \xEF\xBC\xA5)\n"},
    };
    // The final Names check, together with this loop, shows that none of these runs wrote a file.
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.operands);
        EXPECT_EQ(run.status, stagetool::kExitBadInput) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    // An output folder that does not exist: the temporary file cannot even be made.
    const ToolRun run = Tool({"import", P("ok.xsb"), "-o", P("nowhere/ok.dat"), "--author", "A"});
    // The missing folder is a bad-input refusal too, reported when the temporary file beside the
    // output is made.
    EXPECT_EQ(run.status, stagetool::kExitBadInput);
    // rfind at position 0 tests only the start of the message, since the system's error text that
    // follows it may vary.
    EXPECT_EQ(run.err.rfind("morvo-stages: import: cannot create a temporary file beside \"" + P("nowhere/ok.dat") + "\": ", 0),
              0u)
        << run.err;
    EXPECT_EQ(Names(), (std::vector<std::string>{"ok.xsb", "same.dat", "words.xsb"}));
}

TEST_F(XsbFiles, MoreThan499StagesAreRefusedOrSplit)
{
    std::string text;
    // 1000 one-push levels: twice the 499 limit and then 2 over, so --split gives parts of 499,
    // 499 and 2.
    for (int i = 0; i < 1000; ++i)
        text += "####\n#@.#\n####\n\n";
    WriteBytes(Path("many.xsb"), text);
    const ToolRun refused = Tool({"import", P("many.xsb")});
    EXPECT_EQ(refused.status, stagetool::kExitProblems);
    // Too many stages gives kExitProblems, and nothing is written.
    EXPECT_EQ(refused.err, "morvo-stages: import: nothing written: 1000 stages, but the game opens at most 499 stages "
                           "per file (--split writes several files)\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"many.xsb"}));

    const ToolRun split = Tool({"import", P("many.xsb"), "--split"});
    EXPECT_EQ(split.status, stagetool::kExitOk) << split.err;
    // Part files take the output name with "-1", "-2", "-3" before the extension.
    EXPECT_EQ(split.out, "wrote " + P("many-1.dat") + ": 499 stages\nwrote " + P("many-2.dat") +
                             ": 499 stages\nwrote " + P("many-3.dat") + ": 2 stages\n");
    const std::pair<const char*, int> parts[] = {{"many-1.dat", 499}, {"many-2.dat", 499}, {"many-3.dat", 2}};
    for (const auto& part : parts) {
        CMapData map;
        ASSERT_EQ(map.LoadMapFile(P(part.first)), 0);
        EXPECT_EQ(map.GetStageCount(), part.second) << part.first;
        // Building the last stage (499 - 1 = 498 in the full parts) shows that each part opens to
        // its end.
        EXPECT_EQ(map.BuildStage(part.second - 1), 0);
    }
    const std::string first = ReadAll(Path("many-2.dat"));
    // The heading of each part says which part it is of how many.
    EXPECT_EQ(first.substr(0, first.find('\n') + 1), "imported from many.xsb (part 2 of 3)\r\n");
}

TEST_F(XsbFiles, ExportWritesNumbersAuthorsAndTheHeadingAsComments)
{
    // Stage 2 holds a row of spaces, a row after it, and an empty row just before the closing "E";
    // its author is in the game's encoding.
    WriteBytes(Path("sample.dat"), "Two sample stages\r\nE\r\n/Map team\r\n#####\r\n#P+.#\r\n#####\r\nE\r\n"
                                 "/\x83\x82\x83\x8B\x83\x94\x83\x48\r\n######\r\n#Q+ .#\r\n#*   #\r\n      \r\n"
                                 "# ## #\r\n#####\r\n\r\nE\r\n");
    const ToolRun run = Tool({"export", P("sample.dat")});
    EXPECT_EQ(run.status, stagetool::kExitOk) << run.err;
    // The export counts stages the same way import does, "2 stages".
    EXPECT_EQ(run.out, "wrote " + P("sample.xsb") + ": 2 stages\n");
    // Blank rows keep their places with a "-", the one before the "E" too: it is a row of the board.
    EXPECT_EQ(ReadAll(Path("sample.xsb")), "; Two sample stages\n"
                                           "; exported from sample.dat by morvo-stages\n"
                                           "\n"
                                           "; 1\n\n#####\n#@$.#\n#####\nAuthor: Map team\n\n"
                                           "; 2\n\n######\n#+$ .#\n#*   #\n-\n# ## #\n#####\n-\nAuthor: モルヴォ\n\n");

    // "-o -" sends the XSB to stdout, and it must be the very bytes of the file written before.
    const ToolRun toStdout = Tool({"export", P("sample.dat"), "-o", "-"});
    EXPECT_EQ(toStdout.status, stagetool::kExitOk);
    EXPECT_EQ(toStdout.out, ReadAll(Path("sample.xsb")));
}

TEST_F(XsbFiles, ExportNamesStagesTheGameCannotOpen)
{
    // Stage 2's separator line ends with LF only, so no "/" stands 3 bytes after its "E".
    WriteBytes(Path("lf.dat"), "h\r\nE\r\n/A\r\n###\r\n#P#\r\n###\r\nE\n/B\r\n###\r\nE\r\n");
    // The second stage cannot be opened by the game, so it is named on stderr and left out; the
    // status is kExitProblems.
    const ToolRun run = Tool({"export", P("lf.dat"), "-o", P("lf.xsb")});
    EXPECT_EQ(run.status, stagetool::kExitProblems);
    EXPECT_EQ(run.err, "morvo-stages: export: stage 2: no author line (no \"/\" 3 bytes after its \"E\"); the game "
                       "cannot open it\n");
    // The stage that can be opened is still written, with the heading as a comment and number 1.
    EXPECT_EQ(ReadAll(Path("lf.xsb")), "; h\n; exported from lf.dat by morvo-stages\n\n; 1\n\n###\n#@#\n###\nAuthor: A\n\n");

    WriteBytes(Path("none.dat"), "no separator at all");
    // A file with no "E" separator at all is bad input rather than a problem stage, and nothing is
    // written.
    const ToolRun empty = Tool({"export", P("none.dat")});
    EXPECT_EQ(empty.status, stagetool::kExitBadInput);
    EXPECT_EQ(empty.err, "morvo-stages: export: \"" + P("none.dat") + "\" holds no stages\n");
}

// The boards and authors of a collection, as XSB text reads them.
struct Boards {
    // One entry per level in file order; authors runs alongside rows, index for index.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> authors;
};

// ParseXsb failure is reported with EXPECT, so the test goes on and the comparison below shows
// what was lost.
Boards Read(const std::string& text, const std::string& fallbackAuthor)
{
    stagetool::XsbCollection c;
    std::string error;
    EXPECT_TRUE(stagetool::ParseXsb(text, c, error)) << error;
    Boards boards;
    for (const stagetool::XsbLevel& level : c.levels) {
        boards.rows.push_back(level.rows);
        // A level's own Author: line wins, then the collection's author, then fallbackAuthor; the
        // import run used fallbackAuthor as --author, so it reads the source as import would.
        boards.authors.push_back(!level.author.empty() ? level.author : !c.author.empty() ? c.author : fallbackAuthor);
    }
    return boards;
}

TEST_F(XsbFiles, ImportThenExportGivesBackTheSameBoards)
{
    // Each source is paired with the --author its import is given; the empty string gives none.
    const std::pair<const char*, const char*> sets[] = {
        {"microban.xsb", "David W. Skinner"}, {"microban2.xsb", "David W. Skinner"}, {"morvo.xsb", ""}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.first);
        const std::string source = SourceDir() + "/source/" + set.first;
        const ToolRun in = Tool({"import", source, "-o", P("set.dat"), "--author", set.second});
        ASSERT_EQ(in.status, stagetool::kExitOk) << in.err;
        // --force lets export write set.xsb again on later passes of the loop, when the file is
        // already there.
        const ToolRun out = Tool({"export", P("set.dat"), "-o", P("set.xsb"), "--force"});
        ASSERT_EQ(out.status, stagetool::kExitOk) << out.err;

        const Boards original = Read(ReadAll(source), set.second);
        // The exported XSB carries every author on its own, so no fallback is given.
        const Boards back = Read(ReadAll(Path("set.xsb")), "");
        // At least 30 levels, so two empty lists from a parse that failed cannot pass as equal.
        ASSERT_GE(original.rows.size(), 30u);
        EXPECT_EQ(back.rows, original.rows);
        EXPECT_EQ(back.authors, original.authors);
        // And the exported text imports to the very same stages.
        const ToolRun again = Tool({"import", P("set.xsb"), "-o", P("again.dat")});
        ASSERT_EQ(again.status, stagetool::kExitOk) << again.err;
        const std::string first = ReadAll(Path("set.dat")), second = ReadAll(Path("again.dat"));
        // The headings differ, since they name different source files, so bytes are compared from
        // the first newline on.
        EXPECT_EQ(first.substr(first.find('\n')), second.substr(second.find('\n')));
    }
}

TEST_F(XsbFiles, ShippedFilesMatchTheirSources)
{
    const std::string credit = "Microban and Microban II by David W. Skinner";
    // The same commands that build the shipped files; each .dat rebuilt here must equal the one in
    // the source tree.
    const std::vector<std::vector<std::string>> commands = {
        {"import", SourceDir() + "/source/morvo.xsb", "-o", P("morvo.dat"), "--credit", "sample stages of Morvo's work"},
        {"import", SourceDir() + "/source/microban.xsb", "-o", P("microban.dat"), "--author", "David W. Skinner",
         "--credit", credit},
        {"import", SourceDir() + "/source/microban2.xsb", "-o", P("microban2.dat"), "--author", "David W. Skinner",
         "--credit", credit},
    };
    for (const auto& command : commands) {
        const ToolRun run = Tool(command);
        ASSERT_EQ(run.status, stagetool::kExitOk) << run.err;
        // command[3] is the -o operand, so its file name names both the rebuilt and the shipped
        // file.
        const std::string name = fs::path(command[3]).filename().string();
        EXPECT_EQ(ReadAll(Path(name.c_str())), ReadAll(SourceDir() + "/" + name)) << name;
    }
    // The credit travels in both Microban headings.
    for (const char* name : {"microban.dat", "microban2.dat"}) {
        // Only the first line, the heading, is searched for the credit.
        const std::string bytes = ReadAll(SourceDir() + "/" + name);
        EXPECT_NE(bytes.substr(0, bytes.find('\n')).find(credit), std::string::npos) << name;
    }
}

// Boards whose first rows, right column or last rows XSB readers find hard to say: export must write them so that
// import gives back the very board.
struct TrickyBoard {
    const char* name;
    // Written as the raw bytes of a stage file, so a case can hold line endings OneStage would not
    // produce.
    std::string bytes; // a whole stage file holding the one stage
};

// gtest prints this name for a failing case instead of the raw bytes.
void PrintTo(const TrickyBoard& c, std::ostream* os) { *os << c.name; }

// A stage file with one stage; the author defaults to a plain name so only the rows vary.
std::string OneStage(const std::vector<std::string>& rows, const std::string& author = "Map team")
{
    return testfiles::StageFile({{rows, author}});
}

const TrickyBoard kTrickyBoards[] = {
    {"FirstRowBlank", OneStage({"", "#####", "#P+.#", "#####"})},
    {"FirstRowWithoutWall", OneStage({"P+.", "###"})},
    {"FirstRowsFloorThenPieces", OneStage({"   ", " P+. ", "  #####"})},
    {"FloorColumnAtTheRight", OneStage({"#####  ", "#P+.#  ", "#####"})},
    {"BlankRowsAtTheEnd", OneStage({"#####", "#P+.#", "#####", "", "   "})},
    {"OnlyRowHoldsEverything", OneStage({"#P+.#"})},
    {"WallOnlyAtTheBottomRight", OneStage({"", "P+. ", "    #"})},
    {"SkippedBytesWidenTheBoard", OneStage({"#\tP x+.#"})},
    // LF-only rows run past the width the CR LF row sets; the game cuts them, and so does the board.
    {"LfOnlyRowsCutAtTheWidth", "E\r\n/a\r\n#####\n#P+.#\n#####\r\nE\r\n"},
    {"BlanksAroundTheAuthor", OneStage({"#####", "#P+.#", "#####"}, "  Map team ")},
    {"NoAuthor", OneStage({"#####", "#P+.#", "#####"}, "")},
};

// Each TrickyBoard row becomes one test, named after its name field.
class XsbRoundTrip : public ::testing::TestWithParam<TrickyBoard> {};

TEST_P(XsbRoundTrip, ExportThenImportGivesBackTheBoard)
{
    std::size_t exported = 0;
    // The empty result stands for a round trip with nothing lost, and exactly the one stage must
    // have been exported.
    EXPECT_EQ(XsbRoundTripFailure(GetParam().bytes, &exported), "");
    EXPECT_EQ(exported, 1u);
    // Nothing for check to warn about either.
    CMapData map;
    map.LoadMapBytes(reinterpret_cast<const unsigned char*>(GetParam().bytes.data()),
                     static_cast<std::int32_t>(GetParam().bytes.size()));
    const TempFile file(GetParam().bytes);
    // check on the same bytes must not carry the warning export gives for a stage it cannot write.
    EXPECT_EQ(RunInProcess({"check", file.Path()}).out.find("export cannot write"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FirstRowsAndEdges, XsbRoundTrip, ::testing::ValuesIn(kTrickyBoards),
                         [](const ::testing::TestParamInfo<TrickyBoard>& info) { return std::string(info.param.name); });

TEST(XsbRoundTripShipped, EveryShippedStageComesBack)
{
    for (const char* name : {"morvo.dat", "microban.dat", "microban2.dat"}) {
        std::size_t exported = 0;
        EXPECT_EQ(XsbRoundTripFailure(ReadAll(SourceDir() + "/" + name), &exported), "") << name;
        // Each shipped file must export at least 38 stages, so a run that exported few or none
        // cannot pass.
        EXPECT_GE(exported, 38u) << name;
    }
}

// Boards that XSB cannot carry without loss: export names them and leaves them out, check warns.
struct LossyBoard {
    const char* name;
    std::string bytes;
    std::string exportError; // export's line about stage 1
    // The warning sits among check's other output, so it is looked for with its line end and not
    // as the whole text.
    std::string checkWarning; // check's line about it; empty when check reports it as a problem already
};

// Prints the case name instead of the bytes, as for TrickyBoard.
void PrintTo(const LossyBoard& c, std::ostream* os) { *os << c.name; }

// Each row holds one stage that export leaves out, with the exact stderr line expected from export
// and check for it.
const LossyBoard kLossyBoards[] = {
    {"NoWall", OneStage({"P+.", "   "}),
     "stage 1: no wall on the board, and XSB readers find a level by its walls; left out",
     "stage 1 line 4: warning: export cannot write this stage as XSB: no wall on the board, and XSB readers find a "
     "level by its walls"},
    {"ControlCharacterInAuthor", OneStage({"#####", "#P+.#", "#####"}, "x\x1b[31mred"),
     "stage 1: the author name holds a control character (\\x1b), which XSB cannot carry; left out",
     "stage 1 line 4: warning: export cannot write this stage as XSB: the author name holds a control character "
     "(\\x1b), which XSB cannot carry"},
    {"AuthorNoCp932", OneStage({"#####", "#P+.#", "#####"}, "a\x80\xff"),
     "stage 1: the author name \"a\\x5cx80\\x5cxff\" holds bytes that are no CP932 text; left out",
     "stage 1 line 4: warning: export cannot write this stage as XSB: the author name \"a\\x5cx80\\x5cxff\" holds "
     "bytes that are no CP932 text"},
    {"TwoPlayers", OneStage({"#####", "#PP+.#", "#####"}), "stage 1: 2 players, which import refuses; left out", ""},
    {"NoPlayer", OneStage({"#####", "# +.#", "#####"}),
     "stage 1: no player (\"P\" or \"Q\"), which import refuses; left out", ""},
};

class XsbLossy : public ::testing::TestWithParam<LossyBoard> {};

// The good stage after the lossy one means one stage is written, so the status is kExitProblems
// and not a refusal to write anything.
TEST_P(XsbLossy, ExportLeavesItOutAndCheckWarns)
{
    const TempDir dir;
    const std::string good = testfiles::StageFile({testfiles::kPushRight});
    // The lossy stage first, then a good one, so that the file is still exported.
    const std::string bytes = GetParam().bytes.substr(0, GetParam().bytes.rfind("E\r\n")) + good.substr(good.find("E\r\n"));
    // bytes keeps the lossy stage's "E" and author line but not its final "E", then adds the good
    // stage from its first "E", without its heading: two stages, lossy first.
    WriteBytes(dir.Path("in.dat"), bytes);
    const ToolRun run = RunInProcess({"export", dir.Path("in.dat"), "-o", dir.Path("out.xsb")});
    EXPECT_EQ(run.status, stagetool::kExitProblems);
    EXPECT_EQ(run.err, "morvo-stages: export: " + GetParam().exportError + "\n");
    EXPECT_EQ(run.out, "wrote " + dir.Path("out.xsb") + ": 1 stage\n");
    // The round-trip helper must agree with export on the same two-stage file.
    EXPECT_EQ(XsbRoundTripFailure(bytes), "");

    const ToolRun check = RunInProcess({"check", dir.Path("in.dat")});
    // Rows whose check output reports the stage as a problem give no warning to look for.
    if (!GetParam().checkWarning.empty()) {
        EXPECT_NE(check.out.find(GetParam().checkWarning + "\n"), std::string::npos) << check.out;
        // The stage counts as one warning in check's totals.
        EXPECT_NE(check.out.find(", warnings 1\n"), std::string::npos) << check.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, XsbLossy, ::testing::ValuesIn(kLossyBoards),
                         [](const ::testing::TestParamInfo<LossyBoard>& info) { return std::string(info.param.name); });

TEST_F(XsbFiles, ASeparatorInsideAnAuthorNameStaysOutOfTheXsb)
{
    // Found by fuzzing: the game reads a name up to its line end, so stage 1's name holds the 0x45 of "ウ"
    // (CP932 83 45), which also starts stage 2. Import refuses such a name, so export must not write it.
    const std::string bytes = OneStage({"#####", "#P+.#", "#####"}, "\x83\x45\x83\x8b");
    // The author bytes hold 0x45, so the game sees a second stage start inside the name, one with
    // no "/" after its "E".
    WriteBytes(Path("sep.dat"), bytes);
    const ToolRun run = Tool({"export", P("sep.dat"), "-o", "-"});
    EXPECT_EQ(run.status, stagetool::kExitProblems);
    EXPECT_EQ(run.err, "morvo-stages: export: stage 1: the author name holds the byte 0x45, a separator, which import "
                       "refuses; left out\n"
                       "morvo-stages: export: stage 2: no author line (no \"/\" 3 bytes after its \"E\"); the game cannot "
                       "open it\n"
                       "morvo-stages: export: nothing written: none of the 2 stages can be exported\n");
    // With no stage left, nothing is written to stdout or a file.
    EXPECT_EQ(XsbRoundTripFailure(bytes), "");
}

TEST_F(XsbFiles, ExportWritesNothingWhenNoStageCanBeExported)
{
    // A board with no wall at all, which export leaves out; being the only stage, nothing is left
    // to write.
    WriteBytes(Path("open.dat"), OneStage({"P+.", "   "}));
    for (const char* output : {"open.xsb", "-"}) {
        // The same holds for a named file and for stdout: neither gets any output.
        const ToolRun run = Tool({"export", P("open.dat"), "-o", output == std::string("-") ? "-" : P(output)});
        EXPECT_EQ(run.status, stagetool::kExitProblems);
        EXPECT_EQ(run.out, "");
        // Earlier stderr lines name the stage; the last line is the summary.
        EXPECT_EQ(Lines(run.err).back(), "morvo-stages: export: nothing written: none of the 1 stages can be exported");
    }
    // No XSB file was created by either run.
    EXPECT_EQ(Names(), (std::vector<std::string>{"open.dat"}));
}

TEST_F(XsbFiles, ControlCharactersNeverReachTheTerminalOrTheXsb)
{
    // An author from the file with an escape sequence: named escaped in import's refusal.
    WriteBytes(Path("esc.xsb"), "####\n#@.#\n####\nAuthor: x\x1b[31mred\n\n'Ti\x07tle'\n####\n#@@#\n####\n");
    // Level 1's author holds an ESC, level 2's title a BEL; both come back on stderr as \xNN text.
    const ToolRun in = Tool({"import", P("esc.xsb")});
    EXPECT_EQ(in.status, stagetool::kExitProblems);
    EXPECT_EQ(in.err, "morvo-stages: import: level 1 (line 1): the author name \"x\\x1b[31mred\" holds a control "
                      "character\n"
                      "morvo-stages: import: level 2 \"Ti\\x07tle\" (line 7): 2 players; the game moves only one\n"
                      "morvo-stages: import: nothing written: 2 of 2 levels cannot be written (--skip-bad writes the "
                      "others)\n");
    // A heading with control characters: written as \xNN in the XSB's comments.
    WriteBytes(Path("head.dat"), "Bell\x07 and \x1b[2J\r\n" + testfiles::StageFile({testfiles::kPushRight}, "second"));
    const ToolRun out = Tool({"export", P("head.dat"), "-o", "-"});
    EXPECT_EQ(out.status, stagetool::kExitOk) << out.err;
    // The heading's control bytes become \xNN in the comment line, and neither raw byte is
    // anywhere in the output.
    EXPECT_EQ(out.out.rfind("; Bell\\x07 and \\x1b[2J\n", 0), 0u) << out.out;
    EXPECT_EQ(out.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.out.find('\x07'), std::string::npos);
}

TEST_F(XsbFiles, ImportWarnsOfEmptyAuthorsAndALeftBehindCredit)
{
    // A comment block before the first level and two levels with no Author: line; the first
    // comment line is the one reported as not carried.
    WriteBytes(Path("credited.xsb"), "; Levels by Some Body, shared freely\n;\n; 1\n####\n#@.#\n####\n\n####\n#@.#\n####\n");
    const ToolRun bare = Tool({"import", P("credited.xsb"), "-o", P("a.dat")});
    EXPECT_EQ(bare.status, stagetool::kExitOk) << bare.err;
    // These are warnings only: the file is written and the status stays kExitOk.
    EXPECT_EQ(bare.err, "morvo-stages: import: warning: 2 stages get an empty author name (no Author: line and no "
                        "--author); the game shows the author line with no name\n"
                        "morvo-stages: import: warning: the 1 comment line before the first level of \"" +
                            P("credited.xsb") +
                            "\" (a credit, usually) is not carried over; --credit TEXT puts one in the stage file's "
                            "heading\n");
    // --author fills both empty names and --credit carries the comment into the heading, so
    // neither warning is given.
    const ToolRun given = Tool({"import", P("credited.xsb"), "-o", P("b.dat"), "--author", "Some Body", "--credit", "by Some Body"});
    EXPECT_EQ(given.status, stagetool::kExitOk);
    EXPECT_EQ(given.err, "");
}

} // namespace

} // namespace stagetooltest
