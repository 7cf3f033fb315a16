// Tests of the checked reader: what it reads, what it refuses and why, never blocking on a FIFO or a device.
#include "io/ReadFile.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testfiles::TempDir;
using testfiles::WriteBytes;

io::InputRules Rules(std::uint64_t maxBytes, bool truncate = false, bool streams = false)
{
    io::InputRules rules;
    rules.maxBytes = maxBytes;
    rules.truncate = truncate;
    rules.acceptStreams = streams;
    return rules;
}

TEST(ReadFile, ReadsARegularFileWithinItsLimit)
{
    const TempDir dir;
    WriteBytes(dir.Path("f"), "twelve bytes");
    struct Case {
        const char* name;
        io::InputRules rules;
        bool ok;
        std::string bytes;
        io::ReadError error;
    } cases[] = {
        {"within", Rules(12), true, "twelve bytes", io::ReadError::None},
        {"one past the limit", Rules(11), false, "", io::ReadError::TooLarge},
        // The clear record's rule: the first N bytes of a longer file.
        {"truncated", Rules(6, true), true, "twelve", io::ReadError::None},
        {"truncated, shorter than the limit", Rules(500, true), true, "twelve bytes", io::ReadError::None},
    };
    for (const Case& c : cases) {
        std::string bytes = "stale";
        io::ReadError error;
        int systemError = -1;
        EXPECT_EQ(io::ReadWholeFile(dir.Path("f"), c.rules, bytes, error, systemError), c.ok) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.name;
        }
    }
}

TEST(ReadFile, RefusesWhatIsNoFileWithoutBlocking)
{
    const TempDir dir;
    ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        io::ReadError error;
        int systemError;
        std::string described;
    } cases[] = {
        {dir.Path("missing"), io::ReadError::CannotOpen, ENOENT, "No such file or directory"},
        {dir.Dir().string(), io::ReadError::Folder, 0, "it is a folder"},
        {dir.Path("fifo"), io::ReadError::Stream, 0, "it is a pipe or FIFO, not a file"},
        {"/dev/zero", io::ReadError::Device, 0, "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        io::ReadError error;
        int systemError = -1;
        EXPECT_FALSE(io::ReadWholeFile(c.path, Rules(1 << 20, true), bytes, error, systemError)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(systemError, c.systemError) << c.path;
        EXPECT_EQ(io::DescribeReadError(error, systemError, 1 << 20), c.described);
    }
    EXPECT_EQ(io::DescribeReadError(io::ReadError::TooLarge, 0, 99), "it holds more than 99 bytes, the limit");
}

TEST(ReadFile, LinksAreReadThroughOnlyWhenTheRulesFollowThem)
{
    const TempDir dir;
    WriteBytes(dir.Path("target"), "linked");
    ASSERT_EQ(::symlink(dir.Path("target").c_str(), dir.Path("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path("nowhere").c_str(), dir.Path("dangling").c_str()), 0);
    io::InputRules noFollow = Rules(100);
    noFollow.followLinks = false;
    struct Case {
        const char* path;
        io::InputRules rules;
        io::ReadError error;
    } cases[] = {
        {"link", Rules(100), io::ReadError::None},
        {"link", noFollow, io::ReadError::Link},
        {"dangling", noFollow, io::ReadError::Link},
        {"dangling", Rules(100), io::ReadError::CannotOpen},
        {"target", noFollow, io::ReadError::None},
    };
    for (const Case& c : cases) {
        std::string bytes;
        io::ReadError error;
        int systemError = 0;
        const bool ok = io::ReadWholeFile(dir.Path(c.path), c.rules, bytes, error, systemError);
        EXPECT_EQ(error, c.error) << c.path << (c.rules.followLinks ? " followed" : " not followed");
        EXPECT_EQ(ok, c.error == io::ReadError::None);
        if (ok) {
            EXPECT_EQ(bytes, "linked");
        }
    }
}

TEST(ReadFile, AcceptedStreamsAreReadToTheirEndOrTheLimit)
{
    const TempDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No writer: empty at once.
    std::string bytes = "stale";
    io::ReadError error;
    int systemError = 0;
    ASSERT_TRUE(io::ReadWholeFile(fifo, Rules(100, false, true), bytes, error, systemError));
    EXPECT_EQ(bytes, "");
    // A writer that comes and goes: everything it wrote, or a refusal past the limit. The writer's end is open
    // before reading starts, as with <(...) in a shell; what it writes fits the pipe's buffer, so it never waits
    // for a reader that has stopped.
    for (const std::uint64_t limit : {std::uint64_t{60000}, std::uint64_t{59999}}) {
        io::InputFile file;
        ASSERT_TRUE(file.Open(fifo, Rules(limit, false, true)));
        EXPECT_TRUE(file.IsStream());
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        std::thread writer([fd] {
            const std::string text(60000, 'x');
            EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ::close(fd);
        });
        const bool ok = file.ReadToEnd(bytes);
        writer.join();
        EXPECT_EQ(ok, limit == 60000) << limit;
        EXPECT_EQ(bytes.size(), ok ? 60000u : 0u);
        if (!ok) {
            EXPECT_EQ(file.Error(), io::ReadError::TooLarge);
        }
    }
}

} // namespace
