// The walk along a path's segments that the gear games share: a step inside the segment, one past either
// end with the share of the frame left to pass the pathpoint, and steps that move nothing (none, infinite,
// not a number), which leave the walker where it stands instead of putting it at no position; the
// projection of a point onto a segment of no length; the speed taken onto the next segment.
#include "minigames/framework/path_segments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace PathWalkTest {

using namespace Tovik;

struct SStepRow {
    const char* name;
    float t;
    float step;
    bool moved;
    float at;
    float leftover; // of a frame of 0.1 s
};

class SegmentStepTest : public ::testing::TestWithParam<SStepRow> {};

TEST_P(SegmentStepTest, AStepStaysOnTheSegmentAndGivesBackTheTimePastItsEnd)
{
    const SStepRow& row = GetParam();
    const SSegmentStep step = StepAlongSegment(row.t, row.step, 0.1f);
    EXPECT_EQ(step.moved, row.moved);
    EXPECT_FLOAT_EQ(step.at, row.at);
    EXPECT_NEAR(step.leftover, row.leftover, 1e-6f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Steps, SegmentStepTest,
                         ::testing::Values(SStepRow{"Inside", 0.25f, 0.5f, true, 0.75f, 0.0f},
                                           SStepRow{"OntoTheEnd", 0.5f, 0.5f, true, 1.0f, 0.0f},
                                           // Half the step lies past the end: half the frame is left.
                                           SStepRow{"PastTheEnd", 0.8f, 0.4f, true, 1.0f, 0.05f},
                                           SStepRow{"PastTheStart", 0.1f, -0.4f, true, 0.0f, 0.075f},
                                           SStepRow{"None", 0.3f, 0.0f, false, 0.3f, 0.0f},
                                           SStepRow{"Infinite", 0.3f, kInf, false, 0.3f, 0.0f},
                                           SStepRow{"OfNoNumber", 0.3f,
                                                    std::numeric_limits<float>::quiet_NaN(), false, 0.3f,
                                                    0.0f}),
                         [](const ::testing::TestParamInfo<SStepRow>& info) { return info.param.name; });

TEST(PathWalkTest, APointProjectsByItsShareAndASegmentOfNoLengthGivesItsOwnAnswer)
{
    EXPECT_FLOAT_EQ(ProjectOntoSegment(vec2{30.0f, 50.0f}, vec2{0.0f, 0.0f}, vec2{100.0f, 0.0f}, -1.0f),
                    0.3f);
    EXPECT_FLOAT_EQ(ProjectOntoSegment(vec2{-50.0f, 9.0f}, vec2{0.0f, 0.0f}, vec2{100.0f, 0.0f}, -1.0f),
                    -0.5f);
    EXPECT_FLOAT_EQ(ProjectOntoSegment(vec2{5.0f, 5.0f}, vec2{7.0f, 7.0f}, vec2{7.0f, 7.0f}, 1.0f), 1.0f);
    const vec2 half = PointOnSegment(vec2{10.0f, 20.0f}, vec2{30.0f, 60.0f}, 0.5f);
    EXPECT_FLOAT_EQ(half.x, 20.0f);
    EXPECT_FLOAT_EQ(half.y, 40.0f);
}

// A pathpoint as the segments know one: its links.
struct SPoint {
    std::vector<std::shared_ptr<SPoint>> next;
    int GetNextPathpointCount() const { return int(next.size()); }
    std::shared_ptr<SPoint> GetNextPathpoint(int i) const { return next[size_t(i)]; }
};

TEST(PathWalkTest, TheSpeedOntoTheNextSegmentStopsTurnsRoundOrCarriesOnByItsOrientation)
{
    using Segments = TPathSegments<SPoint>;
    auto a = std::make_shared<SPoint>(), b = std::make_shared<SPoint>(), c = std::make_shared<SPoint>(),
         d = std::make_shared<SPoint>();
    // a -> b -> c, and d -> b: the walker on a-b passes b.
    a->next = {b};
    b->next = {c};
    d->next = {b};
    Segments segments;
    segments.Build({a, b, c, d});
    const Segments::SegmentPtr ab = segments.FindBetween(a, b), bc = segments.FindBetween(b, c),
                               db = segments.FindBetween(d, b);
    ASSERT_TRUE(ab && bc && db);
    EXPECT_EQ(Segments::SpeedOnto(ab, ab, 5.0f), 0.0f) << "held on the segment it came by";
    EXPECT_EQ(Segments::SpeedOnto(ab, bc, 5.0f), 5.0f) << "b is the end of one and the start of the other";
    EXPECT_EQ(Segments::SpeedOnto(ab, db, 5.0f), -5.0f) << "both end at b: away from b is backwards";
}

} // namespace PathWalkTest
