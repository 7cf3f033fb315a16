// Tests of inputs made to hurt: devices, FIFOs, pipes, folders, files past the limits, run-length rows that
// expand without end, and files of very many separators; each is refused or read within bounds, with one line.
#include "tests/stagetool/ToolFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace stagetooltest {

namespace {

// A sparse file of the given size: a huge input that costs no disk.
bool MakeSparse(const std::string& path, std::uint64_t size)
{
    return RunShell("truncate -s " + std::to_string(size) + " " + ShellQuote(path)).status == 0;
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.Made()); }
    std::string P(const std::string& name) const { return dir_.Path(name); }
    TempDir dir_;
};

TEST_F(HostileInput, DevicesAndFoldersAreRefusedWithoutReading)
{
    struct Case {
        std::vector<std::string> operands;
        std::string err;
    } cases[] = {
        {{"import", "/dev/zero", "-o", P("z.dat")},
         "morvo-stages: import: cannot read \"/dev/zero\": it is a device, not a file\n"},
        {{"count", "/dev/zero"}, "morvo-stages: count: cannot read \"/dev/zero\": it is a device, not a file\n"},
        {{"check", "/dev/null"}, "morvo-stages: check: cannot read \"/dev/null\": it is a device, not a file\n"},
        {{"export", dir_.Dir().string()},
         "morvo-stages: export: cannot read \"" + dir_.Dir().string() + "\": it is a folder\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunInProcess(c.operands);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
}

TEST_F(HostileInput, FilesPastTheLimitsAreRefusedByTheirSize)
{
    // 2^31 bytes: one more than a stage file's 32-bit length holds; 64 MiB and a byte: more than import reads.
    ASSERT_TRUE(MakeSparse(P("huge.dat"), std::uint64_t{1} << 31));
    ASSERT_TRUE(MakeSparse(P("huge.xsb"), (std::uint64_t{64} << 20) + 1));
    const ToolRun count = RunInProcess({"count", P("huge.dat")});
    EXPECT_EQ(count.status, 2);
    EXPECT_EQ(count.err, "morvo-stages: count: cannot read \"" + P("huge.dat") +
                             "\": it holds more than 2147483647 bytes, the limit\n");
    const ToolRun import = RunInProcess({"import", P("huge.xsb")});
    EXPECT_EQ(import.status, 2);
    EXPECT_EQ(import.err, "morvo-stages: import: cannot read \"" + P("huge.xsb") +
                              "\": it holds more than 67108864 bytes, the limit\n");
    // The same from a pipe, whose length shows only as it is read.
    const ToolRun piped = RunShell("head -c 67108865 /dev/zero | " + Exe() + " import /dev/stdin -o " + ShellQuote(P("p.dat")));
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "morvo-stages: import: cannot read \"/dev/stdin\": it holds more than 67108864 bytes, the limit\n");
    EXPECT_FALSE(std::filesystem::exists(P("p.dat")));
}

TEST_F(HostileInput, RunLengthRowsThatExpandPastTheGameAreRefusedUnexpanded)
{
    // 140 KB of text that would expand to two billion squares in one level.
    std::string huge;
    for (int i = 0; i < 20000; ++i)
        huge += "100000#";
    WriteBytes(P("rle.xsb"), huge + "\n#@.#\n");
    const ToolRun one = RunInProcess({"import", P("rle.xsb")});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err, "morvo-stages: import: level 1 (line 1): the board is larger than the game builds (4194304 "
                       "cells)\nmorvo-stages: import: nothing written: 1 of 1 levels cannot be written (--skip-bad "
                       "writes the others)\n");

    // Many levels each just within the game's limit: together past what one import keeps in memory.
    std::string many;
    for (int level = 0; level < 40; ++level) {
        for (int i = 0; i < 41; ++i)
            many += "99999#";
        many += "\n#@.#\n\n";
    }
    WriteBytes(P("many.xsb"), many);
    const ToolRun all = RunInProcess({"import", P("many.xsb")});
    EXPECT_EQ(all.status, 2);
    EXPECT_EQ(all.err, "morvo-stages: import: cannot import \"" + P("many.xsb") +
                           "\": its levels' rows take more than 134217728 bytes once expanded, the limit of one "
                           "import; split the file\n");
    // A line of row breaks alone is as much a row as any: it counts against the same limit.
    WriteBytes(P("bars.xsb"), "#@." + std::string(8u << 20, '|') + "\n");
    const ToolRun bars = RunInProcess({"import", P("bars.xsb")});
    EXPECT_EQ(bars.status, 2);
    EXPECT_NE(bars.err.find("take more than 134217728 bytes"), std::string::npos) << bars.err;
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"bars.xsb", "many.xsb", "rle.xsb"}));
}

TEST_F(HostileInput, PipesAndFifosAreReadLikeFilesAndNeverWaitedFor)
{
    WriteBytes(P("s.dat"), kSample);
    // Every .dat command and import take a pipe alike, and see in it what they see in the file.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"count"}, {"check"}, {"dump", "1"}}) {
        std::vector<std::string> fileArgs{words[0], P("s.dat")};
        std::string pipeCommand = "cat " + ShellQuote(P("s.dat")) + " | " + Exe() + " " + words[0] + " /dev/stdin";
        for (std::size_t i = 1; i < words.size(); ++i) {
            fileArgs.push_back(words[i]);
            pipeCommand += " " + words[i];
        }
        const ToolRun fromPipe = RunShell(pipeCommand);
        EXPECT_EQ(fromPipe.status, 0) << words[0] << fromPipe.err;
        EXPECT_EQ(fromPipe.out, RunExecutable(fileArgs).out) << words[0];
    }
    const ToolRun imported = RunShell("printf '####\\n#@.#\\n####\\n' | " + Exe() + " import /dev/stdin -o - --author A");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported from stdin\r\nE\r\n/A\r\n####\r\n#P.#\r\n####\r\nE\r\n");
    // A pipe has no name for the output to follow.
    const ToolRun unnamed = RunShell("cat " + ShellQuote(P("s.dat")) + " | " + Exe() + " export /dev/stdin");
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_EQ(unnamed.err, "morvo-stages: export: the input \"/dev/stdin\" is a pipe, so there is no name to make the "
                           "output's from; name it with -o\n");
    // A FIFO nobody writes reads as empty at once.
    ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
    const ToolRun fifo = RunShell("timeout 20 " + Exe() + " count " + ShellQuote(P("fifo")));
    EXPECT_EQ(fifo.status, 0);
    EXPECT_EQ(fifo.out, "stages -1\n");
}

TEST_F(HostileInput, ManySeparatorsExportInOnePass)
{
    // 100,000 separators and nothing else; then 40,000 good stages. Every stage is visited once, not located
    // from the start of the file each time.
    WriteBytes(P("seps.dat"), std::string(100000, 'E'));
    const ToolRun seps = RunInProcess({"export", P("seps.dat"), "-o", P("seps.xsb")});
    EXPECT_EQ(seps.status, 1);
    EXPECT_EQ(Lines(seps.err).size(), 100000u);
    EXPECT_EQ(Lines(seps.err).back(), "morvo-stages: export: nothing written: none of the 99999 stages can be exported");

    WriteBytes(P("many.dat"), testfiles::ManyStages(40000));
    const ToolRun many = RunInProcess({"export", P("many.dat"), "-o", P("many.xsb")});
    EXPECT_EQ(many.status, 0) << many.err.substr(0, 200);
    EXPECT_EQ(many.out, "wrote " + P("many.xsb") + ": 40000 stages\n");
    const std::string xsb = ReadAll(P("many.xsb"));
    EXPECT_NE(xsb.find("\n; 40000\n\n#####\n#@$.#\n#####\nAuthor: Tester\n"), std::string::npos);
}

} // namespace

} // namespace stagetooltest
