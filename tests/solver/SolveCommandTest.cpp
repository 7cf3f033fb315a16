// Tests of the solve command and of check --solve, run in-process through the command table.
#include "tests/solver/SolverTestSupport.h"
#include "tests/support/ToolRun.h"
#include "stagetool/CommandFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

namespace solvertest {

namespace {

using stagetooltest::ToolRun;

// Runs the tool in-process with these operands; each test then checks the returned ToolRun's
// status, out and err.
ToolRun Tool(const std::vector<std::string>& operands) { return stagetooltest::RunInProcess(operands); }

// A stage file on disk for the life of the object.
struct StageFileOnDisk : stagetooltest::TempFile {
    // Writes the bytes to a temporary file named with "morvo_solve"; the object must outlive every
    // Tool call that reads its Path.
    explicit StageFileOnDisk(const std::string& bytes) : TempFile(bytes, "morvo_solve") {}
};

// Stage 1 solvable, stage 2 lost from the start (box in a corner), stage 3 without a player.
const std::string kThreeStages = "three\r\nE\r\n/a\r\n#######\r\n#P + .#\r\n#######\r\nE\r\n/b\r\n#####\r\n#+ .#\r\n"
                                 "#P  #\r\n#####\r\nE\r\n/c\r\n####\r\n#+.#\r\n####\r\nE\r\n";

// Resolves a shipped stage file under MORVO_SOURCE_DIR/stages, so these tests read the source
// tree's data files.
std::string Shipped(const char* name) { return std::string(MORVO_SOURCE_DIR) + "/stages/" + name; }

TEST(SolveCommand, PrintsASolutionThatPlayReplaysToSolved)
{
    const StageFileOnDisk file(kThreeStages);
    const ToolRun run = Tool({"solve", file.Path(), "1"});
    EXPECT_EQ(run.status, stagetool::kExitOk);
    EXPECT_EQ(run.err, "");
    // "solution: LETTERS", then the figures.
    std::istringstream lines(run.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    ASSERT_EQ(first.rfind("solution: ", 0), 0u) << run.out;
    // Strips the ten characters of "solution: ". In stage 1 the player stands at column 1, the box
    // at column 3 and the goal at column 5: one walk right (r), then two pushes (RR) carry the box
    // 3→4→5.
    const std::string moves = first.substr(10);
    EXPECT_EQ(moves, "rRR");
    EXPECT_EQ(second.rfind("moves 3, pushes 2, states explored ", 0), 0u) << second;
    // Only checks that " s" occurs, leaving the states count and the time free to differ between
    // runs.
    EXPECT_NE(second.find(" s"), std::string::npos);

    const ToolRun play = Tool({"play", file.Path(), "1", moves});
    EXPECT_EQ(play.status, stagetool::kExitOk);
    // Takes the last seven characters of the output, which must be "solved\n"; output shorter than
    // seven characters would make substr throw.
    EXPECT_EQ(play.out.substr(play.out.size() - 7), "solved\n");
}

TEST(SolveCommand, AnswersForAShippedMicrobanStageReplay)
{
    const ToolRun run = Tool({"solve", Shipped("microban.dat"), "3", "--time-limit", "30"});
    ASSERT_EQ(run.status, stagetool::kExitOk) << run.out << run.err;
    // Takes the letters between "solution: " and the first newline. For example, "solution: rRR\n"
    // has its newline at 13, so 3 letters are kept.
    const std::string moves = run.out.substr(10, run.out.find('\n') - 10);
    const ToolRun play = Tool({"play", Shipped("microban.dat"), "3", moves});
    EXPECT_EQ(play.out.substr(play.out.size() - 7), "solved\n");
}

TEST(SolveCommand, SaysUnsolvableAndGaveUpWithTheirOwnExits)
{
    const StageFileOnDisk file(kThreeStages);
    // In stage 2 the box starts in the top-left corner, where no push can move it, so the verdict
    // is unsolvable with the problems exit.
    const ToolRun lost = Tool({"solve", file.Path(), "2"});
    EXPECT_EQ(lost.status, stagetool::kExitProblems);
    EXPECT_EQ(lost.out.rfind("unsolvable: no sequence of moves clears this stage\nstates explored ", 0), 0u) << lost.out;

    const ToolRun tired = Tool({"solve", Shipped("microban2.dat"), "131", "--time-limit", "0.000001"});
    EXPECT_EQ(tired.status, stagetool::kExitGaveUp);
    EXPECT_EQ(tired.out.rfind("gave up: time limit reached before the search ended\n", 0), 0u) << tired.out;

    // A time limit of 0 means none, so only the one-megabyte memory limit can end this search.
    const ToolRun cramped = Tool({"solve", Shipped("microban2.dat"), "131", "--memory-limit", "1", "--time-limit", "0"});
    EXPECT_EQ(cramped.status, stagetool::kExitGaveUp);
    EXPECT_EQ(cramped.out.rfind("gave up: memory limit reached", 0), 0u) << cramped.out;
}

TEST(SolveCommand, RefusesBadOperandsWithOneLine)
{
    const StageFileOnDisk file(kThreeStages);
    struct Case {
        std::vector<std::string> operands;
        std::string err;
    };
    // Each case must fail with the bad-input exit, exactly this one line on err and nothing on
    // out.
    const Case cases[] = {
        {{"solve", file.Path(), "3"}, "morvo-stages: solve: stage 3 cannot be built: no player (\"P\" or \"Q\") on the board\n"},
        {{"solve", file.Path(), "4"}, "morvo-stages: solve: stage 4 is out of range: the file has stages 1 to 3\n"},
        {{"solve", file.Path(), "1", "--time-limit", "soon"},
         "morvo-stages: solve: --time-limit wants seconds, such as 10 or 2.5 (0 for none)\n"},
        {{"solve", file.Path(), "1", "--memory-limit", "0"},
         "morvo-stages: solve: --memory-limit wants megabytes, from 1 to 1048576\n"},
        {{"solve", file.Path(), "1", "--fast"},
         "morvo-stages: solve: unknown option \"--fast\"; morvo-stages solve --help lists them\n"},
        {{"solve", file.Path(), "1", "--time-limit"}, "morvo-stages: solve: option --time-limit needs a value (S)\n"},
        {{"solve", file.Path(), "1", "2"}, "morvo-stages: usage: morvo-stages solve FILE STAGE [options]\n"},
        {{"check", file.Path(), "--time-limit", "5"}, "morvo-stages: check: --time-limit and --memory-limit go with --solve\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.operands);
        EXPECT_EQ(run.status, stagetool::kExitBadInput) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CheckSolve, AddsAVerdictPerStageAndCountsTheUnsolvable)
{
    const StageFileOnDisk file(kThreeStages);
    const ToolRun plain = Tool({"check", file.Path()});
    const ToolRun solved = Tool({"check", file.Path(), "--solve", "--time-limit", "20"});
    EXPECT_EQ(solved.status, stagetool::kExitProblems);
    // The plain report comes first, unchanged but for its closing count.
    const std::string plainBody = plain.out.substr(0, plain.out.rfind("stages "));
    ASSERT_EQ(solved.out.compare(0, plainBody.size(), plainBody), 0) << solved.out;
    std::istringstream rest(solved.out.substr(plainBody.size()));
    std::string line;
    // How many workers ran: one per core, no more than the file's three stages.
    std::getline(rest, line);
    // hardware_concurrency may return 0, so at least one core is assumed. With 8 cores, min(8, 3)
    // gives "3 workers"; with one core the singular "worker" is expected.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min(cores, 3u);
    EXPECT_EQ(line, "solver: " + std::to_string(workers) + (workers == 1 ? " worker" : " workers") + ", one stage each");
    std::getline(rest, line);
    EXPECT_EQ(line.rfind("stage 1: solver: solved in 3 moves, 2 pushes (states explored ", 0), 0u) << line;
    std::getline(rest, line);
    EXPECT_EQ(line.rfind("stage 2: solver: unsolvable, no sequence of moves clears it (", 0), 0u) << line;
    std::getline(rest, line);
    // Stage 3 has no player, so it is reported as not tried rather than given a verdict.
    EXPECT_EQ(line, "stage 3: solver: not tried, the game cannot build it");
    std::getline(rest, line);
    // Skips the nine characters of "problems "; stoi reads the digits and ignores the trailing
    // newline.
    const std::string plainCount = plain.out.substr(plain.out.rfind("problems ") + 9);
    // Only the unsolvable stage 2 raises the count: the total is the plain count plus exactly one.
    EXPECT_EQ(line, "stages 3, problems " + std::to_string(std::stoi(plainCount) + 1));
}

TEST(CheckSolve, ACleanFileStaysClean)
{
    // With --solve and no time limit given, every one of the 38 shipped stages must solve, keeping
    // zero problems and the ok exit.
    const ToolRun run = Tool({"check", Shipped("morvo.dat"), "--solve"});
    EXPECT_EQ(run.status, stagetool::kExitOk) << run.out;
    EXPECT_EQ(run.out.substr(run.out.rfind("stages ")), "stages 38, problems 0\n");
}

} // namespace

} // namespace solvertest
