// Keys on their way to the view: virtual-key codes, the accelerator table, auto-repeat without key-ups.
#include <memory>

#include <gtest/gtest.h>

#include "tests/gui/ShellTestSupport.h"
#include "platform/KeyMap.h"
#include "res/ResourceIds.h"

namespace {

using guitest::RecordingView;
using guitest::SendKey;

class KeyboardTest : public testing::Test {
protected:
    // LoadFrame with IDR_MAINFRAME builds the recording view and loads the accelerator table that
    // the accelerator tests depend on. An ASSERT failure in SetUp also stops the test body from
    // running.
    void SetUp() override { ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, &app)); }

    // Every test reads its results from this view's keys log, where each entry has a down flag, an
    // nChar virtual-key code and nFlags.
    RecordingView& View() { return frame.view; }
    // Sends one Qt key event straight to the view with a timestamp chosen by the caller, and rep
    // sets Qt's auto-repeat flag. Timestamps matter because the view compares a release's time
    // with the next press to recognise repeat pairs.
    void Press(int key, Qt::KeyboardModifiers mods, quint64 t, bool rep = false)
    {
        SendKey(&View(), QEvent::KeyPress, key, mods, t, rep);
    }
    void Release(int key, Qt::KeyboardModifiers mods, quint64 t, bool rep = false)
    {
        SendKey(&View(), QEvent::KeyRelease, key, mods, t, rep);
    }
    // The hold time of a held-back release has passed: it goes out, if one is still pending.
    void Settle() { View().FlushHeldKeyRelease(); }
    // Counts every logged key-down for vk across the whole log, which is why the looping tests
    // clear keys before each case. For example, one press plus three repeat presses of Right give
    // Downs(0x27) == 4.
    int Downs(unsigned vk) const
    {
        int n = 0;
        for (const auto& k : frame.view.keys)
            n += (k.down && k.nChar == vk) ? 1 : 0;
        return n;
    }
    // Counts key-ups the same way. A release is held back, so it only shows up here after Settle,
    // after the next key event, or after the hold time runs out.
    int Ups(unsigned vk) const
    {
        int n = 0;
        for (const auto& k : frame.view.keys)
            n += (!k.down && k.nChar == vk) ? 1 : 0;
        return n;
    }

    guitest::RecordingApp app;
    guitest::RecordingFrame frame;
};

// One row: a Qt key and its modifiers, and the virtual-key code the view must log for both the
// press and the release.
struct VkCase {
    int key;
    Qt::KeyboardModifiers mods;
    unsigned vk;
};

TEST_F(KeyboardTest, KeysArriveWithTheirVirtualKeyCodes)
{
    // Keypad Enter and keypad Left log the same codes as the main keys, but keypad 5 logs a code
    // outside the 0x30..0x39 digit run. Shift does not change a letter's code: Shift+Z stays 0x5A.
    // Shift+Exclam logs 0x31, the same code the digit rows give the 1 key.
    const VkCase cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 0x0D},   {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B},   {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Up, Qt::NoModifier, 0x26},       {Qt::Key_Right, Qt::NoModifier, 0x27},
        {Qt::Key_Down, Qt::NoModifier, 0x28},     {Qt::Key_Left, Qt::KeypadModifier, 0x25},
        {Qt::Key_Insert, Qt::NoModifier, 0x2D},   {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_A, Qt::NoModifier, 0x41},       {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},       {Qt::Key_9, Qt::NoModifier, 0x39},
        {Qt::Key_5, Qt::KeypadModifier, 0x65},   {Qt::Key_Shift, Qt::NoModifier, 0x10},
        {Qt::Key_Control, Qt::NoModifier, 0x11}, {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},     {Qt::Key_Space, Qt::NoModifier, 0x20},
        {Qt::Key_Backspace, Qt::NoModifier, 0x08}, {Qt::Key_Exclam, Qt::ShiftModifier, 0x31},
        {Qt::Key_Home, Qt::NoModifier, 0x24},    {Qt::Key_PageDown, Qt::NoModifier, 0x22},
    };
    // The time goes up by one per event, so a press never shares a time with the release before
    // it. A shared time would make the release and the next press look like an unflagged repeat
    // pair.
    quint64 t = 100;
    for (const VkCase& c : cases) {
        SCOPED_TRACE(c.vk);
        View().keys.clear();
        Press(c.key, c.mods, t++);
        Release(c.key, c.mods, t++);
        // Flushing the held release makes the log exactly two entries, one down then one up,
        // before the checks.
        Settle();
        ASSERT_EQ(View().keys.size(), 2u);
        EXPECT_TRUE(View().keys[0].down);
        EXPECT_EQ(View().keys[0].nChar, c.vk);
        EXPECT_FALSE(View().keys[1].down);
        EXPECT_EQ(View().keys[1].nChar, c.vk);
    }
}

struct AccelCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    unsigned vk;
};

TEST_F(KeyboardTest, TheTenAcceleratorCombinationsAreConsumedButTheirReleasesAreNot)
{
    // The ten rows match the ten entries the resource test counts in the IDR_MAINFRAME accelerator
    // table. F6 and Shift+F6 share a code and differ only in the modifier.
    const AccelCase cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 0x43},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 0x56},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, 0x08},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, 0x2E},
        {"F6", Qt::Key_F6, Qt::NoModifier, 0x75},
        {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, 0x75},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, 0x2D},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, 0x2D},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 0x58},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 0x5A},
    };
    quint64 t = 1000;
    for (const AccelCase& c : cases) {
        SCOPED_TRACE(c.name);
        View().keys.clear();
        Press(c.key, c.mods, t++);
        // The press is taken by accelerator translation before the view's key-down handler, so
        // nothing is logged for it.
        EXPECT_EQ(Downs(c.vk), 0);
        // Released without the modifier, so that the release is an ordinary key-up.
        Release(c.key, Qt::NoModifier, t++);
        Settle();
        EXPECT_EQ(Downs(c.vk), 0);
        // Exactly one key-up is logged even though its key-down never was, so the view can see an
        // up with no matching down.
        EXPECT_EQ(Ups(c.vk), 1);
    }
    // The commands went on the road and nobody handled them.
    EXPECT_TRUE(frame.view.commands.empty());
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(KeyboardTest, NearMissesOfTheAcceleratorsReachTheView)
{
    // Each row misses an accelerator by key or by modifiers. Ctrl+Delete has the wrong modifier
    // for Shift+Delete, and Ctrl+Shift+C carries one modifier too many for Ctrl+C.
    const AccelCase cases[] = {
        {"Insert", Qt::Key_Insert, Qt::NoModifier, 0x2D},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, 0x2E},
        {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0x43},
        {"C", Qt::Key_C, Qt::NoModifier, 0x43},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0x08},
        {"F7", Qt::Key_F7, Qt::NoModifier, 0x76},
    };
    quint64 t = 2000;
    for (const AccelCase& c : cases) {
        SCOPED_TRACE(c.name);
        View().keys.clear();
        Press(c.key, c.mods, t++);
        EXPECT_EQ(Downs(c.vk), 1);
        Release(c.key, c.mods, t++);
        Settle();
        EXPECT_EQ(Ups(c.vk), 1);
    }
}

// With Alt held, X is a system key (IsSystemKey is true for Alt with 0x58). The empty log shows
// that neither the X events nor Alt's own press and release reach the key handlers.
TEST_F(KeyboardTest, AltCombinationsGoToTheSystemNotToTheKeyHandlers)
{
    Press(Qt::Key_Alt, Qt::NoModifier, 1);
    Press(Qt::Key_X, Qt::AltModifier, 2);
    Release(Qt::Key_X, Qt::AltModifier, 3);
    Release(Qt::Key_Alt, Qt::AltModifier, 4);
    Settle();
    EXPECT_TRUE(View().keys.empty());
}

// The loop runs at t = 700, 740 and 780, so it sends three flagged release/press pairs. The
// flagged releases are dropped and each flagged press logs a down: 1 + 3 = 4 downs and 0 ups,
// until the real release at 900 gives one up.
TEST_F(KeyboardTest, FlaggedAutoRepeatGivesKeyDownsAndOneKeyUp)
{
    Press(Qt::Key_Right, Qt::NoModifier, 10);
    for (quint64 t = 700; t < 800; t += 40) {
        Release(Qt::Key_Right, Qt::NoModifier, t, true);
        Press(Qt::Key_Right, Qt::NoModifier, t, true);
    }
    Settle();
    EXPECT_EQ(Downs(0x27), 4);
    EXPECT_EQ(Ups(0x27), 0);
    Release(Qt::Key_Right, Qt::NoModifier, 900);
    Settle();
    EXPECT_EQ(Ups(0x27), 1);
    // Repeats carry the previous-state bit; the first press does not.
    ASSERT_GE(View().keys.size(), 2u);
    // keys[0] is the first press at time 10 and keys[1] is the repeat at 700.
    EXPECT_EQ(View().keys[0].nFlags & 0x4000u, 0u);
    EXPECT_EQ(View().keys[1].nFlags & 0x4000u, 0x4000u);
}

// The pairs at 700 and 780 have no repeat flag and the pair at 740 has one. All three still count
// as repeats, so this gives the same 4 downs and 0 ups as the flagged test.
TEST_F(KeyboardTest, UnflaggedRepeatReleaseFollowedBySameTimestampPressIsDropped)
{
    Press(Qt::Key_Up, Qt::NoModifier, 10);
    // The windowing system sometimes leaves a repeat pair unflagged; the shared timestamp gives it away.
    Release(Qt::Key_Up, Qt::NoModifier, 700);
    Press(Qt::Key_Up, Qt::NoModifier, 700);
    Release(Qt::Key_Up, Qt::NoModifier, 740, true);
    Press(Qt::Key_Up, Qt::NoModifier, 740, true);
    Release(Qt::Key_Up, Qt::NoModifier, 780);
    Press(Qt::Key_Up, Qt::NoModifier, 780);
    Settle();
    EXPECT_EQ(Downs(0x26), 4);
    EXPECT_EQ(Ups(0x26), 0);
    // keys[1] comes from the unflagged press at 700, and it still carries the repeat bit.
    EXPECT_EQ(View().keys[1].nFlags & 0x4000u, 0x4000u);
    Release(Qt::Key_Up, Qt::NoModifier, 800);
    Settle();
    EXPECT_EQ(Ups(0x26), 1);
}

TEST_F(KeyboardTest, HeldReleaseGoesOutByItselfWhenNoRepeatFollows)
{
    Press(Qt::Key_Escape, Qt::NoModifier, 10);
    Release(Qt::Key_Escape, Qt::NoModifier, 60);
    // Without a Settle call, the release at 60 is still held back at this point.
    EXPECT_EQ(Ups(0x1B), 0); // held back for a moment
    // No Settle here: the release must go out on its own once the hold time has passed while the
    // event loop runs.
    EXPECT_TRUE(guitest::WaitFor([&] { return Ups(0x1B) == 1; }));
    EXPECT_EQ(Downs(0x1B), 1);
}

// The release at 90 and the press at 130 have different times, so the second press is a new press
// and not a repeat. The log holds two full down/up pairs in order.
TEST_F(KeyboardTest, ReleaseAndANewPressAtDifferentTimesAreTwoPresses)
{
    Press(Qt::Key_Left, Qt::NoModifier, 10);
    Release(Qt::Key_Left, Qt::NoModifier, 90);
    Press(Qt::Key_Left, Qt::NoModifier, 130);
    Release(Qt::Key_Left, Qt::NoModifier, 200);
    Settle();
    ASSERT_EQ(View().keys.size(), 4u);
    const bool downs[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(View().keys[i].down, downs[i]) << i;
        EXPECT_EQ(View().keys[i].nChar, 0x25u);
    }
}

// There is no Settle call. Right's held release at 50 must go out before Up's repeat press, which
// has the same time, because a shared timestamp only pairs a release with a press of the same key.
TEST_F(KeyboardTest, HeldReleaseGoesOutBeforeTheNextKeyEvenAtTheSameTimestamp)
{
    Press(Qt::Key_Right, Qt::NoModifier, 10);
    Press(Qt::Key_Up, Qt::NoModifier, 20);
    Release(Qt::Key_Right, Qt::NoModifier, 50);
    Press(Qt::Key_Up, Qt::NoModifier, 50, true); // Up's repeat, same moment as Right's release
    // The expected order is Right down, Up down, Right up, Up down.
    ASSERT_EQ(View().keys.size(), 4u);
    EXPECT_FALSE(View().keys[2].down);
    EXPECT_EQ(View().keys[2].nChar, 0x27u);
    EXPECT_TRUE(View().keys[3].down);
    EXPECT_EQ(View().keys[3].nChar, 0x26u);
}

TEST_F(KeyboardTest, HeldAcceleratorRepeatsAreConsumedAndTheirRepeatReleasesDropped)
{
    // Shift+Delete held down: every repeat press is swallowed, and no key-up comes until the real release.
    Press(Qt::Key_Shift, Qt::NoModifier, 5);
    Press(Qt::Key_Delete, Qt::ShiftModifier, 10);
    // The pairs at 700, 740 and 780 have no repeat flag. Each press matches Shift+Delete and is
    // consumed. Each release shares its press's time, so it is dropped as a repeat release.
    for (quint64 t = 700; t < 820; t += 40) {
        Release(Qt::Key_Delete, Qt::ShiftModifier, t);
        Press(Qt::Key_Delete, Qt::ShiftModifier, t);
    }
    Settle();
    EXPECT_EQ(Downs(0x2E), 0);
    EXPECT_EQ(Ups(0x2E), 0);
    // Shift alone is not an accelerator, so its own press reaches the view once.
    EXPECT_EQ(Downs(0x10), 1);
    // This release has no press after it, so after Settle it goes out as the only Delete key-up.
    Release(Qt::Key_Delete, Qt::ShiftModifier, 900);
    Settle();
    EXPECT_EQ(Ups(0x2E), 1);
}

TEST(KeyMapTest, ModifierBitsAndSystemKeys)
{
    // ModifierBits turns Qt modifiers into the platform's bit flags, one flag per modifier.
    EXPECT_EQ(platform::ModifierBits(Qt::ShiftModifier | Qt::ControlModifier), platform::kModShift | platform::kModControl);
    // The keypad modifier has no bit, so only the Alt bit is left.
    EXPECT_EQ(platform::ModifierBits(Qt::AltModifier | Qt::KeypadModifier), platform::kModAlt);
    // F10 counts as a system key with no modifier. Alt+X counts, but adding Control takes it out.
    // Plain Return never counts.
    EXPECT_TRUE(platform::IsSystemKey(VK_F10, Qt::NoModifier));
    EXPECT_TRUE(platform::IsSystemKey(0x58, Qt::AltModifier));
    EXPECT_FALSE(platform::IsSystemKey(0x58, Qt::AltModifier | Qt::ControlModifier));
    EXPECT_FALSE(platform::IsSystemKey(VK_RETURN, Qt::NoModifier));
    // A key with no mapping gives code 0.
    EXPECT_EQ(platform::VirtualKeyFromQtKey(Qt::Key_unknown, Qt::NoModifier), 0u);
}

} // namespace
