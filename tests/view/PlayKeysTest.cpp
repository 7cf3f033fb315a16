// Keys in play as the window delivers them: auto-repeat and the latch, sounds and repaints, the record file
// written at a clear, the frame's accelerators, and clears that end the program.
#include <filesystem>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "res/ResourceIds.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/StageFile.h"
#include "tests/support/Refusals.h"
#include "tests/support/TempFiles.h"
#include "platform/Folders.h"

namespace {

using namespace guitest;
using testfiles::kOpenRoom;
using testfiles::kOpenRoomStart;
using testfiles::kOpenRoomWidth;
using testfiles::kPushRight;
using testfiles::ReadBytes;
using testfiles::StageFile;

using PlayKeysTest = GameFrameTest;

// ---- the key latch under the window system's key events ----

enum class Op { Press, Release, RepeatFlagged, RepeatUnflagged };
struct KeyStep {
    Op op;
    int key;
};

constexpr int R = Qt::Key_Right, U = Qt::Key_Up;
constexpr int kRight = kOpenRoomStart + 1;

// X11 sends each auto-repeat as a release and a press with one timestamp, not always flagged as a repeat:
// neither kind may free the latch.
TEST_F(PlayKeysTest, AutoRepeatNeverFreesTheLatch)
{
    const struct {
        const char* name;
        std::vector<KeyStep> steps;
        int playerPos;
        int stepSounds;
    } cases[] = {
        {"held key, flagged repeats", {{Op::Press, R}, {Op::RepeatFlagged, R}, {Op::RepeatFlagged, R}, {Op::Release, R}}, kRight, 1},
        {"held key, unflagged repeats", {{Op::Press, R}, {Op::RepeatUnflagged, R}, {Op::RepeatUnflagged, R}, {Op::Release, R}}, kRight, 1},
        {"two presses, two squares", {{Op::Press, R}, {Op::Release, R}, {Op::Press, R}, {Op::Release, R}}, kRight + 1, 2},
        {"releasing the first key lets the held second one repeat",
         {{Op::Press, R}, {Op::Press, U}, {Op::Release, R}, {Op::RepeatFlagged, U}, {Op::Release, U}}, kRight - kOpenRoomWidth, 2},
    };
    OpenFresh("latch.dat", StageFile({kOpenRoom}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View().EnterStage(0);
        sounds.clear();
        for (const KeyStep& s : c.steps) {
            switch (s.op) {
            case Op::Press: Press(s.key); break;
            case Op::Release: Release(s.key); break;
            case Op::RepeatFlagged: Repeat(s.key, true); break;
            case Op::RepeatUnflagged: Repeat(s.key, false); break;
            }
        }
        View().FlushHeldKeyRelease();
        EXPECT_EQ(Map().GetPlayerPos(), c.playerPos);
        EXPECT_EQ(sounds, std::vector<unsigned>(static_cast<std::size_t>(c.stepSounds), IDR_WAVE_STEP));
        for (int key : {R, U})
            Release(key);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlayKeysTest, AMoveSoundsAndRepaintsABlockedOneOnlyRepaintsAndOtherKeysPaintNothing)
{
    OpenFresh("walls.dat", StageFile({kOpenRoom}));
    TakePaints();
    Tap(Qt::Key_Up);
    EXPECT_EQ(sounds, std::vector<unsigned>{IDR_WAVE_STEP});
    EXPECT_GT(TakePaints(), 0);

    Tap(Qt::Key_Up);
    sounds.clear();
    TakePaints();
    Tap(Qt::Key_Up); // the wall
    EXPECT_TRUE(sounds.empty());
    EXPECT_GT(TakePaints(), 0);

    Tap(Qt::Key_A);
    EXPECT_EQ(TakePaints(), 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PlayKeysTest, TheClearWritesTheRecordBesideTheFileAndEnterGoesOn)
{
    OpenFresh("push.dat", StageFile({kPushRight, kOpenRoom}));
    TakePaints();
    Tap(Qt::Key_Right);
    EXPECT_EQ(sounds, (std::vector<unsigned>{IDR_WAVE_STEP, IDR_WAVE_CLEAR}));
    EXPECT_EQ(Session().GetMode(), Cleared);
    EXPECT_GT(TakePaints(), 0);
    std::string expected(500, '\0');
    expected[0] = 1;
    EXPECT_EQ(ReadBytes(Path("push.stg")), expected);
    EXPECT_TRUE(boxes.empty());

    Tap(Qt::Key_Return);
    EXPECT_EQ(Session().GetMode(), Playing);
    EXPECT_EQ(frame->windowTitle(), CaptionFor(1));
}

TEST_F(PlayKeysTest, InsertAndDeleteStepButTheFramesAcceleratorsTakeTheirCombinationsFirst)
{
    OpenFresh("steps.dat", StageFile({kOpenRoom, kOpenRoom, kOpenRoom}));
    Tap(Qt::Key_Insert);
    EXPECT_EQ(frame->windowTitle(), CaptionFor(1));
    Tap(Qt::Key_Delete);
    EXPECT_EQ(frame->windowTitle(), CaptionFor(0));
    for (const auto& [key, mods] : {std::pair{Qt::Key_Delete, Qt::ShiftModifier}, std::pair{Qt::Key_Insert, Qt::ControlModifier},
                                    std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        Tap(key, mods);
        EXPECT_EQ(Session().GetStage(), 0);
        EXPECT_FALSE(Session().IsLatched()); // the view never saw the press
    }
}

// ---- clears that end the program: one fresh frame per case ----

using PlayFatalTest = GameFrameTest;

// The folder of an installed game takes no record: the clear is kept in the player's data folder and play goes on.
TEST_F(PlayKeysTest, AClearInAReadOnlyFolderIsKeptInThePlayersDataFolder)
{
    std::filesystem::create_directory(Path("shared"));
    const std::string dat = MakeFile("shared/set.dat", StageFile({kPushRight, kPushRight}));
    if (!testfiles::MakeReadOnly(Path("shared")))
        GTEST_SKIP() << "no read-only mount here (needs the right to unshare a mount namespace)";
    Open(dat);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoRecord);

    Tap(Qt::Key_Right);
    EXPECT_EQ(Session().GetMode(), Cleared);
    EXPECT_EQ(boxes.size(), 1u) << "no save error";
    EXPECT_FALSE(std::filesystem::exists(Path("shared/set.stg")));
    const std::string kept = ClearRecordFiles(platform::PlayerDataFolder()).DataRecordPath(dat);
    std::string expected(500, '\0');
    expected[0] = 1;
    EXPECT_EQ(ReadBytes(kept), expected);

    // Opening the file again finds the record there: no notice, stage 1 cleared.
    Tap(Qt::Key_Return);
    Open(dat);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Session().GetCleared()[0], 1);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(PlayFatalTest, AFailedWriteKeepsTheOldRecordWhole)
{
    // Names as long as a name may be: no temporary file can be made beside the record, nor beside its copy in the
    // data folder, even by root.
    const std::string stem(251, 's');
    std::string old(500, '\0');
    old[1] = 1;
    old[7] = 3;
    MakeFile(stem + ".stg", old);
    Open(MakeFile(stem + ".dat", StageFile({kPushRight, kPushRight})));
    ASSERT_TRUE(boxes.empty());
    ASSERT_EQ(Session().GetCleared()[7], 3);

    Press(Qt::Key_Right);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kSaveError);
    EXPECT_EQ(ReadBytes(Path(stem + ".stg")), old);
    EXPECT_TRUE(ClosesWhenLoopRuns());
}

TEST_F(PlayFatalTest, AFullDiskIsReportedAndTheOldRecordStays)
{
    // Full everywhere a record could go: beside the stage file and in the player's data folder.
    if (!testfiles::MountTinyDisk(Path("disk")) || !testfiles::MountTinyDisk(platform::PlayerDataFolder()))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs the right to unshare a mount namespace)";
    std::string old(500, '\0');
    old[1] = 1;
    MakeFile("disk/full.stg", old);
    const std::string dat = MakeFile("disk/full.dat", StageFile({kPushRight}));
    Open(dat);
    ASSERT_TRUE(boxes.empty());
    testfiles::FillDisk(Path("disk"));
    testfiles::FillDisk(platform::PlayerDataFolder());

    Press(Qt::Key_Right);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kSaveError);
    EXPECT_EQ(ReadBytes(Path("disk/full.stg")), old);
    EXPECT_TRUE(ClosesWhenLoopRuns());
}

} // namespace
