// Tests of the output checks and writes: what each kind of path gets under each rule, modes kept, all or none.
#include "io/OutputFile.h"
#include "io/WholeFile.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testfiles::ReadAll;
using testfiles::TempDir;
using testfiles::WriteBytes;

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(OutputFile, EachKindOfPathUnderEachRule)
{
    const TempDir dir;
    WriteBytes(dir.Path("file"), "x");
    WriteBytes(dir.Path("locked"), "x");
    ::chmod(dir.Path("locked").c_str(), 0444);
    std::filesystem::create_symlink(dir.Path("file"), dir.Path("link"));
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    struct stat input {};
    ASSERT_EQ(::stat(dir.Path("file").c_str(), &input), 0);
    io::FileIdentity fileIsInput{true, static_cast<std::uint64_t>(input.st_dev), static_cast<std::uint64_t>(input.st_ino)};
    const io::FileIdentity none;

    io::OutputRules plain, keep, force, files;
    keep.keepExisting = true;
    force.force = true;
    files.streams = false;
    struct Case {
        std::string path;
        io::OutputRules rules;
        const io::FileIdentity* input;
        io::OutputProblem problem;
    } cases[] = {
        {dir.Path("new"), plain, &none, io::OutputProblem::None},
        {dir.Path("file"), plain, &none, io::OutputProblem::None},
        {dir.Path("file"), keep, &none, io::OutputProblem::Exists},
        {dir.Path("file"), force, &fileIsInput, io::OutputProblem::IsInput}, // not even --force writes the input
        {dir.Path("link"), force, &fileIsInput, io::OutputProblem::IsInput}, // nor through a link to it
        {dir.Path("link"), plain, &none, io::OutputProblem::Symlink},
        {dir.Path("link"), force, &none, io::OutputProblem::None},
        {dir.Path("locked"), plain, &none, io::OutputProblem::ReadOnly},
        {dir.Path("locked"), force, &none, io::OutputProblem::None},
        {dir.Path("fifo"), plain, &none, io::OutputProblem::None},
        {dir.Path("fifo"), files, &none, io::OutputProblem::Stream},
        {"/dev/null", keep, &none, io::OutputProblem::None},
        {dir.Dir().string(), force, &none, io::OutputProblem::Folder},
    };
    for (const Case& c : cases) {
        io::OutputKind kind;
        EXPECT_EQ(io::CheckOutput(c.path, c.rules, *c.input, kind), c.problem) << c.path;
    }
}

TEST(OutputFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    const TempDir dir;
    WriteBytes(dir.Path("private"), "old");
    ::chmod(dir.Path("private").c_str(), 0600);
    std::string error;
    ASSERT_TRUE(io::WriteWholeFile(dir.Path("private"), "new", error)) << error;
    EXPECT_EQ(ReadAll(dir.Path("private")), "new");
    EXPECT_EQ(ModeOf(dir.Path("private")), 0600u);

    const mode_t mask = ::umask(022);
    ASSERT_TRUE(io::WriteWholeFile(dir.Path("fresh"), "new", error)) << error;
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir.Path("fresh")), 0644u);
}

TEST(OutputFile, SeveralFilesAreWrittenAllOrNone)
{
    const TempDir dir;
    WriteBytes(dir.Path("a"), "old a");
    // The second file's folder does not exist, so it cannot be prepared: the first is not replaced either.
    std::string error;
    const std::vector<std::string> paths{dir.Path("a"), dir.Path("missing/b")};
    EXPECT_FALSE(io::WriteFilesTogether(paths, [](std::size_t i) { return "part " + std::to_string(i); }, error));
    EXPECT_NE(error.find("missing/b"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(dir.Path("a")), "old a");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a"});

    const std::vector<std::string> good{dir.Path("a"), dir.Path("b")};
    ASSERT_TRUE(io::WriteFilesTogether(good, [](std::size_t i) { return "part " + std::to_string(i); }, error)) << error;
    EXPECT_EQ(ReadAll(dir.Path("a")), "part 0");
    EXPECT_EQ(ReadAll(dir.Path("b")), "part 1");
}

TEST(OutputFile, AStreamIsWrittenIntoAsItIs)
{
    std::string error;
    EXPECT_TRUE(io::WriteOutput("/dev/null", "bytes", error)) << error;
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(io::WriteOutput("/dev/full", "bytes", error));
        EXPECT_EQ(error, "cannot write \"/dev/full\": No space left on device");
    }
}

} // namespace
