// Tests of where outputs may go: devices and FIFOs written into, never replaced; symlinks and read-only files
// refused unless forced; modes kept; the input never overwritten however spelled; several parts all or none.
#include "tests/stagetool/ToolFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace stagetooltest {

namespace {

const std::string kLevels = "####\n#@.#\n####\n\n#####\n#@$.#\n#####\n";

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class Outputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.Made());
        WriteBytes(P("in.dat"), kSample);
        WriteBytes(P("in.xsb"), kLevels);
    }
    std::string P(const std::string& name) const { return dir_.Path(name); }
    TempDir dir_;
};

TEST_F(Outputs, ADeviceIsWrittenIntoNeverReplaced)
{
    // A copy of /dev/null made with mknod, as root can; the real /dev/null is never put at risk.
    if (::mknod(P("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device needs root (CAP_MKNOD): " << std::strerror(errno);
    for (const std::vector<std::string>& operands :
         {std::vector<std::string>{"export", P("in.dat"), "-o", P("null")},
          std::vector<std::string>{"import", P("in.xsb"), "-o", P("null"), "--author", "A"}}) {
        const ToolRun run = RunInProcess(operands);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(S_ISCHR(ModeOf(P("null")))) << operands[0];
    }
}

TEST_F(Outputs, AFifoIsWrittenIntoWhenReadAndRefusedWhenNot)
{
    ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0600), 0);
    // Nobody reads it: an error at once, not a wait, and the FIFO stays.
    const ToolRun alone = RunInProcess({"export", P("in.dat"), "-o", P("fifo")});
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err, "morvo-stages: export: cannot write \"" + P("fifo") + "\": no process reads the FIFO\n");
    EXPECT_TRUE(S_ISFIFO(ModeOf(P("fifo"))));
    // A reader on the other end gets the whole text.
    const ToolRun read = RunShell("cat " + ShellQuote(P("fifo")) + " > " + ShellQuote(P("got.xsb")) + " & sleep 0.2; " +
                                  Exe() + " export " + ShellQuote(P("in.dat")) + " -o " + ShellQuote(P("fifo")) + "; wait");
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(S_ISFIFO(ModeOf(P("fifo"))));
    EXPECT_EQ(ReadAll(P("got.xsb")), RunInProcess({"export", P("in.dat"), "-o", "-"}).out);
}

TEST_F(Outputs, SymlinksAndReadOnlyFilesAreRefusedUnlessForced)
{
    WriteBytes(P("target.xsb"), "target");
    std::filesystem::create_symlink(P("target.xsb"), P("link.xsb"));
    WriteBytes(P("locked.dat"), "locked");
    ::chmod(P("locked.dat").c_str(), 0444);
    struct Case {
        std::vector<std::string> operands;
        std::string err;
    } cases[] = {
        {{"export", P("in.dat"), "-o", P("link.xsb")},
         "the output \"" + P("link.xsb") + "\" is a symlink; --force replaces the link itself, never what it points to"},
        {{"import", P("in.xsb"), "-o", P("link.xsb")},
         "the output \"" + P("link.xsb") + "\" is a symlink; --force replaces the link itself, never what it points to"},
        // Refused for root too: the mode says nobody writes it.
        {{"import", P("in.xsb"), "-o", P("locked.dat")}, "the output \"" + P("locked.dat") + "\" is read-only; --force replaces it"},
        {{"export", P("in.dat"), "-o", dir_.Dir().string()}, "the output \"" + dir_.Dir().string() + "\" is a folder"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunInProcess(c.operands);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, "morvo-stages: " + c.operands[0] + ": " + c.err + "\n");
    }
    EXPECT_EQ(ReadAll(P("locked.dat")), "locked");
    EXPECT_TRUE(S_ISLNK(ModeOf(P("link.xsb"))));

    // Forced: the link itself becomes a file; what it pointed to is untouched. The read-only file keeps its mode.
    EXPECT_EQ(RunInProcess({"export", P("in.dat"), "-o", P("link.xsb"), "--force"}).status, 0);
    EXPECT_TRUE(S_ISREG(ModeOf(P("link.xsb"))));
    EXPECT_EQ(ReadAll(P("target.xsb")), "target");
    EXPECT_EQ(RunInProcess({"import", P("in.xsb"), "-o", P("locked.dat"), "--force", "--author", "A"}).status, 0);
    EXPECT_EQ(ReadAll(P("locked.dat")).rfind("imported from in.xsb\r\n", 0), 0u);
    EXPECT_EQ(ModeOf(P("locked.dat")) & 07777, 0444u);
}

TEST_F(Outputs, ReplacingKeepsTheModeAndExportAsksBeforeReplacing)
{
    WriteBytes(P("private.dat"), "old");
    ::chmod(P("private.dat").c_str(), 0600);
    EXPECT_EQ(RunInProcess({"import", P("in.xsb"), "-o", P("private.dat"), "--author", "A"}).status, 0);
    EXPECT_EQ(ModeOf(P("private.dat")) & 07777, 0600u);

    WriteBytes(P("mine.xsb"), "my own work");
    ::chmod(P("mine.xsb").c_str(), 0640);
    // The default output, FILE.xsb, exists too: export asks for --force either way.
    WriteBytes(P("in.xsb"), "levels");
    for (const std::vector<std::string>& operands :
         {std::vector<std::string>{"export", P("in.dat"), "-o", P("mine.xsb")}, std::vector<std::string>{"export", P("in.dat")}}) {
        const ToolRun refused = RunInProcess(operands);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("\" exists; --force replaces it\n"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(ReadAll(P("mine.xsb")), "my own work");
    EXPECT_EQ(ReadAll(P("in.xsb")), "levels");
    const ToolRun forced = RunInProcess({"export", P("in.dat"), "-o", P("mine.xsb"), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(ReadAll(P("mine.xsb")).rfind("; Two sample stages\n", 0), 0u);
    EXPECT_EQ(ModeOf(P("mine.xsb")) & 07777, 0640u);
}

TEST_F(Outputs, TheInputIsNeverAnOutputHoweverSpelled)
{
    // Every --split part is checked: part 1 of x.xsb is x-1.xsb, the input itself.
    std::string many;
    for (int i = 0; i < 600; ++i)
        many += "####\n#@.#\n####\n\n";
    WriteBytes(P("x-1.xsb"), many);
    ::link(P("in.dat").c_str(), P("hard.dat").c_str());
    std::filesystem::create_symlink(P("in.dat"), P("soft.xsb"));
    const std::string dotted = dir_.Dir().string() + "/./in.dat";
    struct Case {
        std::vector<std::string> operands;
        std::string output;
    } cases[] = {
        {{"import", P("x-1.xsb"), "--split", "-o", P("x.xsb"), "--author", "A"}, P("x-1.xsb")},
        {{"export", P("in.dat"), "-o", P("hard.dat"), "--force"}, P("hard.dat")},
        {{"export", P("in.dat"), "-o", P("soft.xsb"), "--force"}, P("soft.xsb")},
        {{"export", P("in.dat"), "-o", dotted, "--force"}, dotted},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunInProcess(c.operands);
        EXPECT_EQ(run.status, 2) << c.output;
        EXPECT_EQ(run.err, "morvo-stages: " + c.operands[0] + ": the output \"" + c.output +
                               "\" is the input itself; name another with -o\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadAll(P("x-1.xsb")), many);
    EXPECT_EQ(ReadAll(P("in.dat")), kSample);
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"hard.dat", "in.dat", "in.xsb", "soft.xsb", "x-1.xsb"}));
}

TEST_F(Outputs, SplitWritesEveryPartOrNone)
{
    // 499 small levels fit under the file size limit below, the 201 large ones after them do not.
    std::string text;
    for (int i = 0; i < 499; ++i)
        text += "####\n#@.#\n####\n\n";
    for (int i = 0; i < 201; ++i)
        text += "#" + std::string(100, '-') + "#\n#@.#\n####\n\n";
    WriteBytes(P("big.xsb"), text);
    WriteBytes(P("out-1.dat"), "old part 1");
    // A writer past 40 blocks of 512 bytes gets EFBIG (the signal is ignored), as on a full disk.
    const ToolRun run = RunShell("trap '' XFSZ; ulimit -f 40; " + Exe() + " import " + ShellQuote(P("big.xsb")) +
                                 " --split --author A -o " + ShellQuote(P("out.dat")));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(P("out-1.dat")), "old part 1");
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"big.xsb", "in.dat", "in.xsb", "out-1.dat"}));

    const ToolRun whole = RunInProcess({"import", P("big.xsb"), "--split", "--author", "A", "-o", P("out.dat")});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out, "wrote " + P("out-1.dat") + ": 499 stages\nwrote " + P("out-2.dat") + ": 201 stages\n");
    // Parts are files, written together: a FIFO among them is refused before anything is written.
    ::unlink(P("out-2.dat").c_str());
    ASSERT_EQ(::mkfifo(P("out-2.dat").c_str(), 0600), 0);
    const ToolRun fifo = RunInProcess({"import", P("big.xsb"), "--split", "--author", "A", "-o", P("out.dat"), "--force"});
    EXPECT_EQ(fifo.status, 2);
    EXPECT_EQ(fifo.err, "morvo-stages: import: the output \"" + P("out-2.dat") +
                            "\" is a FIFO or a device, and --split writes files only\n");
}

TEST_F(Outputs, AReadOnlyFolderRefusesRootToo)
{
    // A read-only bind mount in a private mount namespace stops root as it stops anyone.
    const std::string ro = P("ro");
    std::filesystem::create_directory(ro);
    WriteBytes(ro + "/old.dat", "old");
    const ToolRun probe = RunShell("unshare -m true");
    if (probe.status != 0)
        GTEST_SKIP() << "no private mount namespace here (unshare -m needs root): " << probe.err;
    const ToolRun run = RunShell("unshare -m sh -c " +
                                 ShellQuote("mount --bind " + ShellQuote(ro) + " " + ShellQuote(ro) + " && mount -o remount,bind,ro " +
                                            ShellQuote(ro) + " && " + Exe() + " import " + ShellQuote(P("in.xsb")) +
                                            " --author A -o " + ShellQuote(ro + "/old.dat")));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("morvo-stages: import: cannot create a temporary file beside \"" + ro + "/old.dat\": Read-only file system", 0), 0u)
        << run.err;
    EXPECT_EQ(ReadAll(ro + "/old.dat"), "old");
}

TEST_F(Outputs, DashIsStandardOutputForBothCommands)
{
    const ToolRun import = RunShell("cd " + ShellQuote(dir_.Dir().string()) + " && " + Exe() + " import in.xsb -o - --author A");
    EXPECT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out.rfind("imported from in.xsb\r\nE\r\n/A\r\n", 0), 0u) << import.out;
    EXPECT_EQ(import.err, "");
    const ToolRun exported = RunShell("cd " + ShellQuote(dir_.Dir().string()) + " && " + Exe() + " export in.dat -o -");
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out.rfind("; Two sample stages\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(P("-")));
}

} // namespace

} // namespace stagetooltest
