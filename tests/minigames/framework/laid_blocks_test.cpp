// The helpers of the games whose blocks the player lays out by hand: the home strips' spread, over
// horizontal and vertical strips with and without their pivots, and the release point's edge cases.
#include "minigame_fixture.h"

#include "minigames/framework/laid_blocks.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MinigameTest {

using namespace Tovik;

namespace {

bool Near(const vec2& a, const vec2& b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

} // namespace

TEST_F(MinigameFixture, BlocksSpreadEvenlyOverTheLongSidesOfTheHomeStrips)
{
    auto across = MakeAs<CWidget>("CWidget", "across");
    across->SetWidth(300);
    across->SetHeight(10);
    across->SetPivot({20, 0}); // the corner stays where it is
    across->SetPosition({120, 50});
    auto down = MakeAs<CWidget>("CWidget", "down");
    down->SetPosition({0, 0});
    down->SetWidth(10);
    down->SetHeight(200);
    const std::vector<std::shared_ptr<CWidget>> homes = {across, down};
    // Four blocks over two strips: two on each, at a quarter and three quarters of its long side.
    EXPECT_TRUE(Near(HomeStripPoint(0, 4, homes, true), {100 + 75, 50}));
    EXPECT_TRUE(Near(HomeStripPoint(1, 4, homes, true), {100 + 225, 50}));
    EXPECT_TRUE(Near(HomeStripPoint(1, 4, homes, false), {120 + 225, 50})) << "the pivot added";
    EXPECT_TRUE(Near(HomeStripPoint(2, 4, homes, true), {0, 50}));
    EXPECT_TRUE(Near(HomeStripPoint(3, 4, homes, true), {0, 150}));
    EXPECT_TRUE(Near(HomeStripPoint(0, 0, homes, true), {512, 384})) << "no block";
    EXPECT_TRUE(Near(HomeStripPoint(0, 3, {}, true, {1, 2}), {1, 2})) << "no strip";
}

TEST(LaidBlocksTest, AReleaseStaysOnTheScreenAboveItsBottomBand)
{
    const vec2 screen{1024, 768};
    EXPECT_TRUE(Near(ReleasePointClearOfAreas({10, 10}, {-50, 900}, {}, screen, 100), {0, 768 - 75}));
    EXPECT_TRUE(Near(ReleasePointClearOfAreas({10, 10}, {2000, -5}, {nullptr}, screen, 0), {1024, 0}))
        << "an empty area holds nothing";
    EXPECT_TRUE(Near(ReleasePointClearOfAreas({10, 10}, {500, 500}, {}, screen, 2048), {500, 0}))
        << "a band over the whole screen leaves its top edge";
}

} // namespace MinigameTest
