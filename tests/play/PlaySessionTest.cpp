// The play rules on the session alone, without any window: opening, entering stages, the key latch, moves, the
// solved test and the clear, stepping between stages, the Game menu and the clear record.
#include "play/PlaySession.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "res/VirtualKeys.h"
#include "res/ResourceIds.h"
#include "tests/support/StageFile.h"
#include "tests/support/TempFiles.h"

// Effects print as a readable list in failure messages.
std::ostream& operator<<(std::ostream& os, const Effect& e)
{
    switch (e.kind) {
    case Effect::PlaySound: return os << "sound " << e.id;
    case Effect::Repaint:
        os << "repaint";
        for (const std::int32_t cell : e.cells)
            os << " " << cell;
        return os;
    case Effect::FitClient: return os << "fit " << e.client.width << "x" << e.client.height << " stage " << e.stageNumber;
    case Effect::ShowMessage: return os << (e.fatal ? "fatal " : "notice ") << e.id;
    }
    return os;
}

namespace {

using testfiles::kBoxesOnGoals;
using testfiles::kNoBoxes;
using testfiles::kOpenRoom;
using testfiles::kOpenRoomStart;
using testfiles::kOpenRoomWidth;
using testfiles::kPushRight;
using testfiles::StageFile;

// A store that keeps records in memory by their path and remembers every write; writes can be made to fail.
class MemoryStore : public ClearRecordStore {
public:
    int Read(const std::string&, const std::string& stgPath, ClearRecord& record) override
    {
        const auto it = records.find(stgPath);
        if (it == records.end())
            return -1;
        record = it->second;
        return 0;
    }
    int Write(const std::string& mapPath, const std::string& stgPath, const ClearRecord& record) override
    {
        writes.push_back({mapPath, stgPath, record});
        if (failWrites)
            return -1;
        records[stgPath] = record;
        return 0;
    }

    struct Written {
        std::string mapPath;
        std::string stgPath;
        ClearRecord record;
    };
    std::map<std::string, ClearRecord> records;
    std::vector<Written> writes;
    bool failWrites = false;
};

Effect Sound(unsigned id) { return Effect::Sound(id); }
Effect Paint() { return Effect::Paint(); }
Effect Cells(std::vector<std::int32_t> cells) { return Effect::PaintCells(std::move(cells)); }
Effect Fit(int w, int h, int n) { return Effect::Fit(ClientSize{w, h}, n); }
Effect Notice(unsigned id) { return Effect::Message(id, false); }
Effect Fatal(unsigned id) { return Effect::Message(id, true); }

class PlaySessionTest : public testing::Test {
protected:
    // Writes the stage file and opens it; answers what the session asked for.
    Effects Open(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(testfiles::WriteBytes(dir.Path(name), bytes));
        return session.OpenFile(dir.Path(name));
    }
    // Opens a file with no record and checks that it went into play.
    void OpenFresh(const std::vector<testfiles::Stage>& stages)
    {
        Open("stages.dat", StageFile(stages));
        ASSERT_EQ(session.GetMode(), Playing);
        ASSERT_FALSE(session.IsClosing());
    }
    // A press and its release of the same key.
    Effects Tap(unsigned key)
    {
        Effects down = session.KeyDown(key);
        session.KeyUp(key);
        return down;
    }
    std::int32_t PlayerPos() const { return map.GetPlayerPos(); }

    testfiles::TempDir dir;
    CMapData map;
    MemoryStore store;
    PlaySession session{map, store};
};

// ---- opening a file ----

TEST_F(PlaySessionTest, AFreshSessionShowsTheTitleIgnoresEveryKeyAndEnablesNoGameCommand)
{
    for (unsigned key : {VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_INSERT, VK_DELETE, VK_RETURN, 0x41u, VK_SPACE}) {
        const Effects down = session.KeyDown(key);
        EXPECT_TRUE(down.list.empty());
        EXPECT_TRUE(down.passKeyOn);
        EXPECT_TRUE(session.KeyUp(key).list.empty());
    }
    EXPECT_EQ(session.GetMode(), Title);
    EXPECT_EQ(session.GetStage(), 0);
    EXPECT_FALSE(session.IsLatched());
    EXPECT_EQ(session.GetCleared(), ClearRecord{});
    EXPECT_FALSE(session.CanPlaySameStage());
    EXPECT_FALSE(session.CanPlayNextStage());
    EXPECT_FALSE(session.CanSelectStage());
}

TEST_F(PlaySessionTest, OpeningWithoutARecordNoticesItThenEntersStageOne)
{
    const Effects effects = Open("three.dat", StageFile({kOpenRoom, kPushRight, kNoBoxes}));
    EXPECT_EQ(effects.list, (std::vector<Effect>{Notice(IDS_NO_CLEAR_RECORD), Fit(320, 320, 1), Paint()}));
    EXPECT_EQ(session.GetMode(), Playing);
    EXPECT_EQ(session.GetStage(), 0);
    EXPECT_EQ(session.GetStageTotal(), 3);
    EXPECT_EQ(session.GetStgPath(), dir.Path("three.stg"));
    EXPECT_EQ(session.GetCleared(), ClearRecord{});
    EXPECT_EQ(PlayerPos(), kOpenRoomStart);
    // Nothing is written until a stage is cleared.
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PlaySessionTest, ARecordFoundIsTakenAndTheFileBeforeLeavesNoFlagBehind)
{
    ClearRecord stored{};
    stored[0] = 1;
    stored[2] = 7;     // a foreign nonzero value still means cleared
    stored[499] = 255; // beyond the stage count: carried along
    store.records[dir.Path("kept.stg")] = stored;

    // A first file clears stage 1, so the session holds a flag of its own.
    OpenFresh({kPushRight});
    session.KeyDown(VK_RIGHT);
    ASSERT_EQ(session.GetCleared()[0], 1);

    EXPECT_EQ(Open("kept.dat", StageFile({kOpenRoom, kPushRight})).list, (std::vector<Effect>{Fit(320, 320, 1), Paint()}));
    EXPECT_EQ(session.GetCleared(), stored);

    EXPECT_EQ(Open("none.dat", StageFile({kOpenRoom})).list.front(), Notice(IDS_NO_CLEAR_RECORD));
    EXPECT_EQ(session.GetCleared(), ClearRecord{});
}

TEST_F(PlaySessionTest, FilesDifferingOnlyInTheirExtensionShareOneRecord)
{
    Open("pair.dat", StageFile({kPushRight}));
    session.KeyDown(VK_RIGHT);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].stgPath, dir.Path("pair.stg"));
    EXPECT_EQ(store.writes[0].mapPath, dir.Path("pair.dat"));

    const Effects effects = Open("pair.txt", StageFile({kPushRight}));
    EXPECT_EQ(session.GetStgPath(), dir.Path("pair.stg"));
    EXPECT_EQ(effects.list.front(), Fit(320, 320, 1)); // no notice: the record was found
    EXPECT_EQ(session.GetCleared()[0], 1);
}

TEST_F(PlaySessionTest, RefusedFilesAreFatalAndLeaveModeStageAndTotalAsTheyWere)
{
    struct Case {
        const char* name;
        std::string bytes; // "<dir>": a folder by that name; "<fifo>": a FIFO nobody writes; "<none>": no file
        std::vector<Effect> effects;
    } cases[] = {
        {"500 stages", testfiles::ManyStages(500), {Notice(IDS_NO_CLEAR_RECORD), Fatal(IDS_STAGE_COUNT_ERROR)}},
        {"no stage at all", "heading only\r\nE\r\n", {Notice(IDS_NO_CLEAR_RECORD), Fatal(IDS_STAGE_COUNT_ERROR)}},
        {"no separator", "no capital e anywhere\r\n/a\r\n#P+.#\r\n", {Notice(IDS_NO_CLEAR_RECORD), Fatal(IDS_STAGE_COUNT_ERROR)}},
        {"empty file", "", {Notice(IDS_NO_CLEAR_RECORD), Fatal(IDS_STAGE_COUNT_ERROR)}},
        {"missing file", "<none>", {Fatal(IDS_LOAD_ERROR)}},
        {"folder", "<dir>", {Fatal(IDS_LOAD_ERROR)}},
        // Refused at once: waiting for a writer would hang the game.
        {"FIFO", "<fifo>", {Fatal(IDS_LOAD_ERROR)}},
        {"first stage without author", "E\r\n#P+.#\r\nE\r\n", {Notice(IDS_NO_CLEAR_RECORD), Fatal(IDS_AUTHOR_ERROR)}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapData freshMap;
        PlaySession fresh(freshMap, store);
        EXPECT_TRUE(testfiles::WriteBytes(dir.Path("before.dat"), StageFile({kOpenRoom, kOpenRoom})));
        fresh.OpenFile(dir.Path("before.dat"));
        fresh.KeyDown(VK_INSERT);
        ASSERT_EQ(fresh.GetStage(), 1);

        const std::string path = dir.Path("refused" + std::to_string(n++) + ".dat");
        if (c.bytes == "<dir>")
            std::filesystem::create_directory(path);
        else if (c.bytes == "<fifo>")
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        else if (c.bytes != "<none>")
            testfiles::WriteBytes(path, c.bytes);
        EXPECT_EQ(fresh.OpenFile(path).list, c.effects);
        EXPECT_TRUE(fresh.IsClosing());
        EXPECT_EQ(fresh.GetMode(), Playing);
        if (!(c.effects.back() == Fatal(IDS_AUTHOR_ERROR))) {
            EXPECT_EQ(fresh.GetStage(), 1);
            EXPECT_EQ(fresh.GetStageTotal(), 2);
        }
        // Until the close is reached no key acts.
        const Effects key = fresh.KeyDown(VK_LEFT);
        EXPECT_TRUE(key.list.empty());
        EXPECT_TRUE(key.passKeyOn);
    }
}

TEST_F(PlaySessionTest, AFileOf499StagesOpensAndItsLastStageIsMarked)
{
    Open("full.dat", testfiles::ManyStages(499));
    EXPECT_EQ(session.GetStageTotal(), 499);
    session.EnterStage(498);
    session.KeyDown(VK_RIGHT);
    EXPECT_EQ(session.GetMode(), Cleared);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].record[498], 1);
    EXPECT_EQ(store.writes[0].record[499], 0);
}

// ---- entering a stage ----

TEST_F(PlaySessionTest, EnteringFitsTheClientToTheBoardCaptionsFromOneAndClearsTheLatch)
{
    struct Case {
        int w;
        int h;
        int cw;
        int ch;
    } cases[] = {{1, 1, 320, 320}, {8, 8, 320, 320}, {9, 7, 352, 320}, {7, 9, 320, 352}, {20, 15, 704, 544}};
    std::vector<testfiles::Stage> stages;
    for (const Case& c : cases)
        stages.push_back(testfiles::Board(c.w, c.h));
    OpenFresh(stages);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        session.KeyDown(VK_LEFT); // sets the latch
        ASSERT_TRUE(session.IsLatched());
        EXPECT_EQ(session.EnterStage(i).list, (std::vector<Effect>{Fit(cases[i].cw, cases[i].ch, i + 1), Paint()}));
        EXPECT_EQ(session.GetStage(), i);
        EXPECT_EQ(session.GetMode(), Playing);
        EXPECT_FALSE(session.IsLatched());
    }
}

TEST_F(PlaySessionTest, AStageThatCannotBeBuiltOrShownIsFatalAndKeepsTheMode)
{
    // Stage 1 is playable; 2 lacks its author line; 3 has LF line ends; 4 has no player; 5 is too wide for a window.
    std::string text = StageFile({kOpenRoom});
    text.erase(text.size() - 3); // drop the closing "E\r\n"
    text += "E\r\n#####\r\n#P+.#\r\n#####\r\n";
    text += "E\n/Tester\n#####\n#P+.#\n#####\n";
    text += "E\r\n/Tester\r\n#####\r\n#  .#\r\n#####\r\n";
    text += "E\r\n/Tester\r\nP" + std::string(1021, ' ') + "\r\nE\r\n";
    for (int index : {1, 2, 3, 4, -1, 5, 100000}) {
        SCOPED_TRACE(index);
        CMapData freshMap;
        PlaySession fresh(freshMap, store);
        testfiles::WriteBytes(dir.Path("refusals.dat"), text);
        fresh.OpenFile(dir.Path("refusals.dat"));
        ASSERT_EQ(freshMap.GetStageCount(), 5);
        EXPECT_EQ(fresh.EnterStage(index).list, std::vector<Effect>{Fatal(IDS_AUTHOR_ERROR)});
        EXPECT_EQ(fresh.GetMode(), Playing);
        EXPECT_TRUE(fresh.IsClosing());
    }
}

// ---- keys ----

// One key event of a scripted sequence.
struct Key {
    bool down;
    unsigned vk;
};
Key Down(unsigned vk) { return {true, vk}; }
Key Up(unsigned vk) { return {false, vk}; }

TEST_F(PlaySessionTest, TheLatchLetsEachPressActOnce)
{
    constexpr int kRight = kOpenRoomStart + 1;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int playerPos;
        int steps;
    } cases[] = {
        {"held key: its repeats do nothing", {Down(VK_RIGHT), Down(VK_RIGHT), Down(VK_RIGHT), Up(VK_RIGHT)}, kRight, 1},
        {"two presses, two squares", {Down(VK_RIGHT), Up(VK_RIGHT), Down(VK_RIGHT), Up(VK_RIGHT)}, kRight + 1, 2},
        {"a second key while the first is held does nothing", {Down(VK_RIGHT), Down(VK_UP), Down(VK_UP)}, kRight, 1},
        {"releasing the first key lets the held second one act",
         {Down(VK_RIGHT), Down(VK_UP), Up(VK_RIGHT), Down(VK_UP)}, kRight - kOpenRoomWidth, 2},
        {"a letter neither moves nor frees the latch", {Down(VK_RIGHT), Down(0x41), Up(0x41), Down(VK_RIGHT)}, kRight, 1},
        {"Enter in play neither moves nor frees the latch",
         {Down(VK_RIGHT), Down(VK_RETURN), Up(VK_RETURN), Down(VK_RIGHT)}, kRight, 1},
        {"Escape while an arrow is held does not restart", {Down(VK_LEFT), Down(VK_ESCAPE)}, kOpenRoomStart - 1, 1},
        {"Escape after the release restarts", {Down(VK_LEFT), Up(VK_LEFT), Down(VK_ESCAPE)}, kOpenRoomStart, 1},
        {"an arrow right after Escape waits for a release",
         {Down(VK_ESCAPE), Down(VK_LEFT), Up(VK_ESCAPE), Down(VK_LEFT)}, kOpenRoomStart - 1, 1},
        {"any control key's release frees it", {Down(VK_LEFT), Up(VK_DELETE), Down(VK_LEFT)}, kOpenRoomStart - 2, 2},
    };
    OpenFresh({kOpenRoom, kOpenRoom});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.EnterStage(0);
        int steps = 0;
        for (const Key& key : c.keys) {
            const Effects effects = key.down ? session.KeyDown(key.vk) : session.KeyUp(key.vk);
            for (const Effect& e : effects.list)
                steps += e == Sound(IDR_WAVE_STEP);
        }
        EXPECT_EQ(PlayerPos(), c.playerPos);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(session.GetStage(), 0);
        EXPECT_EQ(session.GetMode(), Playing);
        for (unsigned vk : {VK_RIGHT, VK_UP, VK_LEFT, VK_ESCAPE})
            session.KeyUp(vk);
    }
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PlaySessionTest, AMoveSoundsAndRepaintsABlockedOneOnlyRepaintsAndOtherKeysAskForNothing)
{
    OpenFresh({kOpenRoom});
    const Effects move = Tap(VK_UP);
    EXPECT_EQ(move.list, (std::vector<Effect>{Sound(IDR_WAVE_STEP), Cells({kOpenRoomStart, kOpenRoomStart - kOpenRoomWidth})}));
    EXPECT_TRUE(move.passKeyOn);
    Tap(VK_UP);
    const Effects blocked = session.KeyDown(VK_UP); // the wall
    EXPECT_EQ(blocked.list, std::vector<Effect>{Cells({kOpenRoomStart - kOpenRoomWidth})});
    EXPECT_TRUE(session.IsLatched());
    EXPECT_EQ(map.GetFacing(), Facing::Up);
    session.KeyUp(VK_UP);
    const Effects letter = Tap(0x41);
    EXPECT_TRUE(letter.list.empty());
    EXPECT_TRUE(letter.passKeyOn);
}

// A move names exactly the cells whose tiles it changed: where the heroine stood, where she went, and where a
// pushed chest landed; a blocked attempt only turns her where she stands. Off the board counts as a wall.
TEST_F(PlaySessionTest, AMoveRepaintsOnlyTheCellsItChanged)
{
    // Row-major on a 6 x 4 board without a wall ring on its right and bottom edges.
    const testfiles::Stage board{{"######", "# +. +", "#P*  .", "#  +# "}};
    struct Case {
        const char* name;
        std::vector<unsigned> before; // keys tapped first
        unsigned key;
        std::vector<std::int32_t> cells;
        bool step;
    };
    const Case cases[] = {
        {"walk down", {}, VK_DOWN, {13, 19}, true},
        {"into a wall", {}, VK_LEFT, {13}, false},
        {"push onto the floor", {}, VK_RIGHT, {13, 14, 15}, true},
        {"push a chest off a goal onto a goal", {VK_UP}, VK_RIGHT, {7, 8, 9}, true},
        {"walk off a goal", {VK_UP, VK_RIGHT, VK_DOWN}, VK_RIGHT, {14, 15}, true},
        {"push against a wall", {VK_DOWN, VK_RIGHT}, VK_RIGHT, {20}, false},
        {"a chest behind the chest", {VK_UP, VK_RIGHT, VK_RIGHT}, VK_RIGHT, {9}, false},
        {"a chest at the board's edge", {VK_RIGHT, VK_RIGHT, VK_RIGHT}, VK_RIGHT, {16}, false},
        {"off the board's bottom edge", {VK_DOWN}, VK_DOWN, {19}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFresh({board});
        for (unsigned key : c.before)
            Tap(key);
        ASSERT_EQ(session.GetMode(), Playing);
        std::vector<Effect> expected;
        if (c.step)
            expected.push_back(Sound(IDR_WAVE_STEP));
        expected.push_back(Cells(c.cells));
        EXPECT_EQ(Tap(c.key).list, expected);
    }
}

// The clear opens every chest on a goal and changes nothing else, so those cells alone are repainted.
TEST_F(PlaySessionTest, TheClearRepaintsEveryChestOnAGoal)
{
    OpenFresh({{{"#######", "#*P+.*#", "#######"}}});
    EXPECT_EQ(Tap(VK_RIGHT).list,
              (std::vector<Effect>{Sound(IDR_WAVE_STEP), Cells({9, 10, 11}), Sound(IDR_WAVE_CLEAR), Cells({8, 11, 12})}));
    EXPECT_EQ(session.GetMode(), Cleared);
}

TEST_F(PlaySessionTest, ThePushOntoTheLastGoalClearsMarksWritesFreezesAndEnterGoesOn)
{
    OpenFresh({kPushRight, kOpenRoom});
    const Effects push = session.KeyDown(VK_RIGHT);
    EXPECT_EQ(push.list, (std::vector<Effect>{Sound(IDR_WAVE_STEP), Cells({6, 7, 8}), Sound(IDR_WAVE_CLEAR), Cells({8})}));
    EXPECT_TRUE(push.passKeyOn);
    EXPECT_EQ(session.GetMode(), Cleared);
    EXPECT_EQ(session.GetCleared()[0], 1);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].record, session.GetCleared());
    EXPECT_EQ(store.writes[0].stgPath, dir.Path("stages.stg"));
    EXPECT_TRUE(session.CanPlayNextStage());
    EXPECT_FALSE(session.CanPlaySameStage());
    EXPECT_TRUE(session.CanSelectStage());

    // Its key-up arrives in Cleared mode and leaves the latch set.
    session.KeyUp(VK_RIGHT);
    EXPECT_TRUE(session.IsLatched());

    // The board is frozen: no key but Enter does anything, and the record is not written again.
    const int pos = PlayerPos();
    for (unsigned key : {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, VK_ESCAPE, VK_INSERT, VK_DELETE, 0x41u}) {
        const Effects effects = Tap(key);
        EXPECT_TRUE(effects.list.empty());
        EXPECT_TRUE(effects.passKeyOn);
    }
    EXPECT_EQ(session.GetMode(), Cleared);
    EXPECT_EQ(PlayerPos(), pos);
    EXPECT_EQ(store.writes.size(), 1u);

    const Effects enter = session.KeyDown(VK_RETURN);
    EXPECT_EQ(enter.list, (std::vector<Effect>{Fit(320, 320, 2), Paint()}));
    EXPECT_FALSE(enter.passKeyOn);
    EXPECT_EQ(session.GetMode(), Playing);
    EXPECT_EQ(session.GetStage(), 1);
    EXPECT_FALSE(session.IsLatched());
}

TEST_F(PlaySessionTest, EnterAfterClearingTheLastStageDoesNothing)
{
    OpenFresh({kOpenRoom, kPushRight});
    Tap(VK_INSERT);
    Tap(VK_RIGHT);
    ASSERT_EQ(session.GetMode(), Cleared);
    EXPECT_TRUE(session.KeyDown(VK_RETURN).list.empty());
    EXPECT_TRUE(session.PlayNextStage().list.empty());
    EXPECT_EQ(session.GetMode(), Cleared);
    EXPECT_EQ(session.GetStage(), 1);
}

TEST_F(PlaySessionTest, AStageWithNoLooseBoxIsClearedByTheFirstKeyDownThatRunsTheSolvedTest)
{
    struct Case {
        const char* name;
        int stage; // 0: no boxes, 1: every box on a goal
        std::vector<unsigned> keys; // pressed and held, in order
        bool cleared;
        int stageAfter;
    } cases[] = {
        {"arrow that moves", 0, {VK_RIGHT}, true, 0},
        {"arrow that is blocked", 0, {VK_LEFT}, true, 0},
        {"blocked arrow, boxes on goals", 1, {VK_UP}, true, 1},
        {"Shift", 0, {VK_SHIFT}, true, 0},
        {"a letter", 1, {0x41}, true, 1},
        {"Enter", 0, {VK_RETURN}, true, 0},
        {"Space", 1, {VK_SPACE}, true, 1},
        {"Escape restarts instead", 0, {VK_ESCAPE}, false, 0},
        {"Insert steps on instead", 0, {VK_INSERT}, false, 1},
        {"Delete steps back instead", 1, {VK_DELETE}, false, 0},
        {"Delete on the first stage does nothing else", 0, {VK_DELETE}, false, 0},
        {"Escape while the latch is set", 0, {VK_DELETE, VK_ESCAPE}, true, 0},
        {"Insert while the latch is set", 1, {VK_LEFT, VK_INSERT}, true, 1},
        {"a letter after Escape", 1, {VK_ESCAPE, 0x42}, true, 1},
    };
    OpenFresh({kNoBoxes, kBoxesOnGoals, kOpenRoom});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.writes.clear();
        store.records.clear();
        CMapData freshMap;
        PlaySession fresh(freshMap, store);
        fresh.OpenFile(dir.Path("stages.dat"));
        fresh.EnterStage(c.stage);
        std::vector<Effect> all;
        Effects last;
        for (unsigned key : c.keys) {
            last = fresh.KeyDown(key);
            all.insert(all.end(), last.list.begin(), last.list.end());
        }

        EXPECT_EQ(fresh.GetStage(), c.stageAfter);
        if (c.cleared) {
            EXPECT_EQ(fresh.GetMode(), Cleared);
            EXPECT_NE(std::find(all.begin(), all.end(), Sound(IDR_WAVE_CLEAR)), all.end());
            EXPECT_EQ(fresh.GetCleared()[static_cast<std::size_t>(c.stageAfter)], 1);
            ASSERT_EQ(store.writes.size(), 1u);
            EXPECT_EQ(store.writes[0].record, fresh.GetCleared());
        } else {
            EXPECT_EQ(fresh.GetMode(), Playing);
            EXPECT_TRUE(fresh.IsLatched());
            EXPECT_FALSE(last.passKeyOn);
            EXPECT_EQ(fresh.GetCleared(), ClearRecord{});
            EXPECT_TRUE(store.writes.empty());
        }
    }
}

TEST_F(PlaySessionTest, InsertAndDeleteStepBetweenStagesStopAtBothEndsAndSetTheLatch)
{
    OpenFresh({kOpenRoom, kOpenRoom, kOpenRoom});
    const struct {
        unsigned key;
        int stage;
        bool entered;
    } steps[] = {
        {VK_DELETE, 0, false}, {VK_INSERT, 1, true}, {VK_INSERT, 2, true}, {VK_INSERT, 2, false},
        {VK_DELETE, 1, true},  {VK_DELETE, 0, true}, {VK_DELETE, 0, false},
    };
    for (const auto& s : steps) {
        Tap(VK_RIGHT); // a move, undone by entering a stage
        const Effects effects = session.KeyDown(s.key);
        EXPECT_EQ(session.GetStage(), s.stage);
        EXPECT_EQ(effects.list, s.entered ? (std::vector<Effect>{Fit(320, 320, s.stage + 1), Paint()}) : std::vector<Effect>{});
        EXPECT_FALSE(effects.passKeyOn);
        EXPECT_EQ(session.GetMode(), Playing);
        EXPECT_TRUE(session.IsLatched()); // also where nothing changed
        if (s.entered) {
            EXPECT_EQ(PlayerPos(), kOpenRoomStart);
        }
        session.KeyUp(s.key);
    }
    // Stepping never marks or writes the record.
    EXPECT_EQ(session.GetCleared(), ClearRecord{});
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PlaySessionTest, TheRecordIsWrittenAfterEveryClearKeepingForeignBytes)
{
    ClearRecord old{};
    old[1] = 7;   // another value for "cleared"
    old[3] = 1;
    old[450] = 9; // beyond the stage count
    store.records[dir.Path("keepers.stg")] = old;
    Open("keepers.dat", StageFile({kPushRight, kPushRight, kOpenRoom, kPushRight}));

    ClearRecord expected = old;
    expected[0] = 1;
    Tap(VK_RIGHT);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes.back().record, expected);

    // Stage 2 was cleared before (7): clearing it again makes it 1.
    Tap(VK_RETURN);
    Tap(VK_RIGHT);
    expected[1] = 1;
    ASSERT_EQ(store.writes.size(), 2u);
    EXPECT_EQ(store.writes.back().record, expected);

    // Clearing an already-marked stage writes the same bytes again.
    Tap(VK_RETURN);
    Tap(VK_DELETE);
    Tap(VK_RIGHT);
    EXPECT_EQ(session.GetMode(), Cleared);
    ASSERT_EQ(store.writes.size(), 3u);
    EXPECT_EQ(store.writes.back().record, expected);
}

TEST_F(PlaySessionTest, ARecordThatCannotBeStoredIsFatalAfterTheClearAndNoKeyActsAfterIt)
{
    OpenFresh({kPushRight, kPushRight});
    store.failWrites = true;
    const Effects push = session.KeyDown(VK_RIGHT);
    EXPECT_EQ(push.list, (std::vector<Effect>{Sound(IDR_WAVE_STEP), Cells({6, 7, 8}), Sound(IDR_WAVE_CLEAR), Cells({8}),
                                              Fatal(IDS_SAVE_ERROR)}));
    EXPECT_EQ(session.GetMode(), Cleared);
    EXPECT_EQ(session.GetCleared()[0], 1); // kept in memory
    EXPECT_TRUE(session.IsClosing());
    session.KeyUp(VK_RIGHT);
    EXPECT_TRUE(session.KeyDown(VK_RETURN).list.empty());
    EXPECT_EQ(session.GetStage(), 0);
}

// ---- the Game menu ----

TEST_F(PlaySessionTest, GameCommandsAreEnabledByModeAndEnterTheirStage)
{
    OpenFresh({kOpenRoom, kPushRight, kOpenRoom});
    EXPECT_TRUE(session.CanPlaySameStage());
    EXPECT_FALSE(session.CanPlayNextStage());
    EXPECT_TRUE(session.CanSelectStage());

    // Play the same stage: from its start again, whatever the latch says.
    session.KeyDown(VK_LEFT);
    EXPECT_EQ(session.PlaySameStage().list, (std::vector<Effect>{Fit(320, 320, 1), Paint()}));
    EXPECT_EQ(PlayerPos(), kOpenRoomStart);

    // Select: 1-based numbers inside the file enter their stage; anything else changes nothing.
    for (std::int32_t chosen : {0, -1, 4, 1000, INT32_MIN}) {
        SCOPED_TRACE(chosen);
        EXPECT_TRUE(session.SelectStage(chosen).list.empty());
        EXPECT_EQ(session.GetStage(), 0);
    }
    EXPECT_EQ(session.SelectStage(2).list, (std::vector<Effect>{Fit(320, 320, 2), Paint()}));
    EXPECT_EQ(session.GetStage(), 1);

    // Play next after the clear.
    session.KeyDown(VK_RIGHT);
    ASSERT_EQ(session.GetMode(), Cleared);
    EXPECT_EQ(session.PlayNextStage().list, (std::vector<Effect>{Fit(320, 320, 3), Paint()}));
    EXPECT_EQ(session.GetStage(), 2);
    EXPECT_EQ(session.GetMode(), Playing);
}

} // namespace
