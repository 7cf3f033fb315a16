// The Game menu as the user meets it: which items each mode shows enabled, and choosing them.
#include "tests/select/SelectTestSupport.h"

namespace selecttest {
namespace {

TEST_F(GameFixture, EachModeEnablesItsGameItemsOnly)
{
    EXPECT_FALSE(IsEnabled(ID_PLAY_SAME_STAGE));
    EXPECT_FALSE(IsEnabled(ID_PLAY_NEXT_STAGE));
    EXPECT_FALSE(IsEnabled(ID_SELECT_STAGE));

    OpenStages(3);
    EXPECT_TRUE(IsEnabled(ID_PLAY_SAME_STAGE));
    EXPECT_FALSE(IsEnabled(ID_PLAY_NEXT_STAGE));
    EXPECT_TRUE(IsEnabled(ID_SELECT_STAGE));

    ClearStage();
    EXPECT_FALSE(IsEnabled(ID_PLAY_SAME_STAGE));
    EXPECT_TRUE(IsEnabled(ID_PLAY_NEXT_STAGE));
    EXPECT_TRUE(IsEnabled(ID_SELECT_STAGE));
}

TEST_F(GameFixture, PlaySameStageRestartsTheStageFromItsStart)
{
    OpenStages(4, 2);
    MovePlayerAway();
    ASSERT_TRUE(Choose(ID_PLAY_SAME_STAGE));
    EXPECT_EQ(Session().GetStage(), 2);
    EXPECT_EQ(Map().GetPlayerPos(), StartOf(2));
    EXPECT_EQ(frame->windowTitle(), CaptionFor(2));
}

TEST_F(GameFixture, PlayNextStageGoesOnUnlessTheClearedStageIsTheLast)
{
    OpenStages(2);
    ClearStage();
    ASSERT_TRUE(Choose(ID_PLAY_NEXT_STAGE));
    EXPECT_EQ(Session().GetStage(), 1);
    EXPECT_EQ(Map().GetPlayerPos(), StartOf(1));
    EXPECT_EQ(frame->windowTitle(), CaptionFor(1));

    ClearStage();
    ASSERT_TRUE(Choose(ID_PLAY_NEXT_STAGE));
    EXPECT_EQ(Session().GetStage(), 1);
    EXPECT_EQ(Session().GetMode(), Cleared);
    EXPECT_EQ(frame->windowTitle(), CaptionFor(1));
}

} // namespace
} // namespace selecttest
