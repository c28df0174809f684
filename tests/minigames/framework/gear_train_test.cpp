// The gear trains of the gears-on-pins games: a motor's turn passed on by the ratio of the radii, each gear
// the other way; a ring of meshing gears and a second motor jam the train; a motor unlocked after load
// marks its train but turns nothing; a gear of radius 0 in a ring ends the drive instead of recursing; and
// the geometry of meshing, overlapping and the put-down rectangle.
#include "minigames/framework/gear_train.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace MinigameTest {

using namespace Tovik;

namespace {

SGearTrainGear Gear(float radius, std::vector<size_t> neighbours, bool locked = false, float speed = 0.0f)
{
    SGearTrainGear gear;
    gear.radius = radius;
    gear.locked = locked;
    gear.speed = speed;
    gear.neighbours = std::move(neighbours);
    return gear;
}

} // namespace

TEST(GearTrainTest, AMotorTurnsItsTrainByTheRatioOfTheRadiiEachGearTheOtherWay)
{
    // Motor (50) - small (25) - big (100); a fourth gear touches nothing.
    const std::vector<SGearTrainGear> gears = {Gear(50, {1}, true, 1.0f), Gear(25, {0, 2}), Gear(100, {1}),
                                               Gear(40, {})};
    SGearTrainFrame frame;
    StepGearTrains(gears, {0}, 0.5f, frame);
    EXPECT_FLOAT_EQ(frame.increments[0], 0.5f);
    EXPECT_FLOAT_EQ(frame.increments[1], -1.0f);
    EXPECT_FLOAT_EQ(frame.increments[2], 0.25f);
    EXPECT_FLOAT_EQ(frame.increments[3], 0.0f);
    EXPECT_EQ(frame.groups, (std::vector<int32_t>{1, 1, 1, 0}));
}

struct JamCase {
    const char* name;
    std::vector<SGearTrainGear> gears;
    std::vector<size_t> motors;
    float dt;
    bool jams;
};

class GearTrainJamTest : public ::testing::TestWithParam<JamCase> {};

TEST_P(GearTrainJamTest, AJammedTrainStandsStillAndBelongsToNoTrain)
{
    const JamCase& c = GetParam();
    SGearTrainFrame frame;
    StepGearTrains(c.gears, c.motors, c.dt, frame);
    for (size_t i = 0; i < c.gears.size(); ++i) {
        SCOPED_TRACE(i);
        if (c.jams) {
            EXPECT_EQ(frame.groups[i], 0);
            EXPECT_EQ(frame.increments[i], 0.0f);
        } else {
            EXPECT_NE(frame.groups[i], 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trains, GearTrainJamTest,
    ::testing::Values(
        // Three gears each touching the other two: the turn comes back to the motor the other way.
        JamCase{
            "Ring", {Gear(50, {1, 2}, true, 1.0f), Gear(50, {0, 2}), Gear(50, {0, 1})}, {0}, 0.016f, true},
        // The same ring turned so slowly that twice a frame's turn stays inside the tolerance.
        JamCase{"SlowRing",
                {Gear(50, {1, 2}, true, 0.1f), Gear(50, {0, 2}), Gear(50, {0, 1})},
                {0},
                0.016f,
                false},
        // Two motors in one train: the second is asked for a turn it does not have.
        JamCase{"TwoMotors",
                {Gear(50, {1}, true, 1.0f), Gear(50, {0, 2}), Gear(50, {1}, true, 1.0f)},
                {0, 2},
                0.016f,
                true},
        // A gear of radius 0 in a ring: its turn is no number; the drive ends instead of recursing.
        JamCase{"RadiusZeroRing",
                {Gear(50, {1, 2}, true, 1.0f), Gear(0, {0, 2}), Gear(50, {0, 1})},
                {0},
                0.016f,
                true},
        // Radius 0 gears meshing with each other only, driven by a motor: every gear is visited once.
        JamCase{"RadiusZeroPair",
                {Gear(50, {1}, true, 1.0f), Gear(0, {0, 2}), Gear(0, {1, 3}), Gear(0, {2, 1})},
                {0},
                0.016f,
                true}),
    [](const ::testing::TestParamInfo<JamCase>& info) { return std::string(info.param.name); });

TEST(GearTrainTest, AMotorUnlockedAfterLoadMarksItsTrainButTurnsNothing)
{
    const std::vector<SGearTrainGear> gears = {Gear(50, {1}, false, 1.0f), Gear(50, {0})};
    SGearTrainFrame frame;
    StepGearTrains(gears, {0}, 0.016f, frame);
    EXPECT_EQ(frame.groups, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(frame.increments, (std::vector<float>{0.0f, 0.0f}));
}

TEST(GearTrainTest, ALockedGearWithASpeedThatIsNoListedMotorDrivesNothing)
{
    // Locked after load: not in the motor list, so it turns only when a listed motor's train reaches it,
    // and then as a motor (it jams unless asked for no turn).
    const std::vector<SGearTrainGear> gears = {Gear(50, {}, true, 1.0f)};
    SGearTrainFrame frame;
    StepGearTrains(gears, {}, 0.016f, frame);
    EXPECT_EQ(frame.groups[0], 0);
    EXPECT_EQ(frame.increments[0], 0.0f);
}

TEST(GearTrainTest, GearsMeshWhenTheirRimsOverlapAndOverlapTooFarPastAQuarterOfTheSmallerRadius)
{
    EXPECT_TRUE(GearsMesh({0, 0}, 40, {90, 0}, 60));
    EXPECT_FALSE(GearsMesh({0, 0}, 40, {100, 0}, 60));
    EXPECT_FALSE(GearsOverlapTooFar({0, 0}, 40, {70, 0}, 40)) << "an overlap of exactly a quarter";
    EXPECT_TRUE(GearsOverlapTooFar({0, 0}, 40, {69, 0}, 40));
    for (int mask : {2, 3, 4})
        EXPECT_TRUE(GearFitsPinMask(mask, 6)) << mask;
    for (int mask : {1, 8})
        EXPECT_FALSE(GearFitsPinMask(mask, 6)) << mask;
}

TEST(GearTrainTest, ARestAreaTakesAGearWhoseCentreIsWithinItsRadiusOfTheAreaAndHoldsItInside)
{
    const SGearRestArea area{{100, 100}, {200, 100}};
    float distance = 0.0f;
    EXPECT_TRUE(GearRestAreaTakes(area, {239, 100}, 40, false, distance));
    EXPECT_FALSE(GearRestAreaTakes(area, {240, 100}, 40, false, distance));
    EXPECT_TRUE(GearRestAreaTakes(area, {900, 900}, 40, true, distance));
    EXPECT_NEAR(distance, std::hypot(800.0f, 800.0f), 1e-3f);
    const vec2 clamped = ClampIntoGearRestArea(area, {239, 20}, 40);
    EXPECT_FLOAT_EQ(clamped.x, 160.0f);
    EXPECT_FLOAT_EQ(clamped.y, 90.0f);
}

} // namespace MinigameTest
