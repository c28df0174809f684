// The segment arithmetic on its own: blend modes per value type, the Catmull-Rom neighbours at the ends
// of a key array, Slerp along the shorter arc and the quaternion spline's ends.
#include "scenario/key_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// Samples the segment that starts at index and returns the result. The start value of -999 makes a
// call that reports success without writing anything show up as a wrong number.
float Interp(int32_t mode, const std::vector<float>& values, unsigned index, float t)
{
    float out = -999.0f;
    EXPECT_TRUE(InterpolateKeyValues(mode, values, index, t, out)) << "mode " << mode;
    return out;
}

TEST(KeyInterpolationTest, FloatModesFillTheSegment)
{
    const std::vector<float> v{2.0f, 6.0f};
    // Modes 0 and 4 hold the first value, 1 is linear, 2 switches to the next value from t = 0.5
    // on, and 3 is the spline. Linear at 0.25 gives 2 + 0.25 * (6 - 2) = 3.
    struct Case {
        int32_t mode;
        float t, expected;
    } cases[] = {
        {0, 0.75f, 2.0f}, {1, 0.25f, 3.0f}, {1, 0.0f, 2.0f}, {2, 0.4999f, 2.0f},
        {2, 0.5f, 6.0f},  {4, 0.9f, 2.0f},  {3, 0.0f, 2.0f}, {3, 0.5f, 4.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Interp(c.mode, v, 0, c.t), c.expected) << "mode " << c.mode << " t " << c.t;
    // Linear between equal values is that value everywhere.
    for (float t : {0.0f, 0.3f, 0.999f})
        EXPECT_EQ(Interp(1, {5.5f, 5.5f}, 0, t), 5.5f);
}

TEST(KeyInterpolationTest, SplineUsesNeighboursAndRepeatsTheEnds)
{
    // At t = 0.5 a Catmull-Rom segment is (-p0 + 9 * p1 + 9 * p2 - p3) / 16, so the keys 0, 1, 2,
    // 3 give (0 + 9 + 18 - 3) / 16 = 1.5.
    EXPECT_FLOAT_EQ(Interp(3, {0, 1, 2, 3}, 1, 0.5f), 1.5f);
    // With two keys both ends are repeated, which makes the points 0, 0, 1, 1 and the result (9 -
    // 1) / 16 = 0.5.
    EXPECT_FLOAT_EQ(Interp(3, {0, 1}, 0, 0.5f), 0.5f);
    // The curve overshoots both keys of the segment.
    EXPECT_FLOAT_EQ(Interp(3, {0, 10, 10, 0}, 1, 0.5f), 11.25f);
    // First segment: p0 repeats the first key; last segment: p3 repeats the last key.
    EXPECT_FLOAT_EQ(Interp(3, {0, 10, 20}, 0, 0.5f), CatmullRomFloat(0, 0, 10, 20, 0.5f));
    EXPECT_FLOAT_EQ(Interp(3, {0, 10, 20}, 1, 0.5f), CatmullRomFloat(0, 10, 20, 20, 0.5f));
    // A fixed number, (90 + 180 - 20) / 16, backs up the comparisons above, which would also pass
    // if both sides were wrong in the same way.
    EXPECT_FLOAT_EQ(CatmullRomFloat(0, 10, 20, 20, 0.5f), 15.625f);
}

TEST(KeyInterpolationTest, VectorAndColourInterpolateEveryComponent)
{
    vec2 v2;
    ASSERT_TRUE(InterpolateKeyValues(1, std::vector<vec2>{{0, 0}, {10, 20}}, 0, 0.25f, v2));
    EXPECT_EQ(v2, (vec2{2.5f, 5.0f}));
    vec3 v3;
    ASSERT_TRUE(InterpolateKeyValues(3, std::vector<vec3>{{0, 0, 0}, {1, 2, 3}}, 0, 0.5f, v3));
    EXPECT_FLOAT_EQ(v3.x, 0.5f);
    EXPECT_FLOAT_EQ(v3.z, 1.5f);
    // Alpha is interpolated like the other channels, and the spline is not clamped.
    color c;
    ASSERT_TRUE(InterpolateKeyValues(1, std::vector<color>{{1, 1, 1, 1}, {1, 0, 0, 0}}, 0, 0.5f, c));
    EXPECT_EQ(c, (color{1, 0.5f, 0.5f, 0.5f}));
    // Alpha runs through 0, 1, 1, 0, so the middle is (9 + 9) / 16 = 1.125, above the usual top of
    // 1.
    ASSERT_TRUE(InterpolateKeyValues(
        3, std::vector<color>{{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}}, 1, 0.5f, c));
    EXPECT_FLOAT_EQ(c.a, 1.125f);
}

TEST(KeyInterpolationTest, BoolAndStringOnlyStep)
{
    const std::vector<bool> b{false, true};
    const std::vector<std::string> s{"a", "b"};
    // Nothing lies between two bools or two strings, so linear and spline hold the first value as
    // well; mode 2 alone reaches the second, with t = 0.5 already counting as switched.
    struct Case {
        int32_t mode;
        float t;
        bool switched;
    } cases[] = {{0, 0.9f, false}, {1, 0.9f, false},    {3, 0.9f, false},
                 {4, 0.9f, false}, {2, 0.4999f, false}, {2, 0.5f, true}};
    for (const Case& c : cases) {
        bool bo = false;
        std::string so;
        ASSERT_TRUE(InterpolateKeyValues(c.mode, b, 0, c.t, bo));
        ASSERT_TRUE(InterpolateKeyValues(c.mode, s, 0, c.t, so));
        EXPECT_EQ(bo, c.switched) << "mode " << c.mode;
        EXPECT_EQ(so, c.switched ? "b" : "a") << "mode " << c.mode;
    }
}

TEST(KeyInterpolationTest, UnknownModesAndIndicesPastTheArrayFail)
{
    // The known modes are 0 to 4, so these lie just above, just below and far outside the range.
    // The outputs start with values that differ from the inputs, and f and s show that a refused
    // call leaves its output alone.
    for (int32_t mode : {5, -1, 100}) {
        float f = 7.0f;
        vec2 v2{7, 7};
        vec3 v3{7, 7, 7};
        color c{7, 7, 7, 7};
        bool b = true;
        std::string s = "x";
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<float>{1, 2}, 0, 0.5f, f));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<vec2>{{}, {}}, 0, 0.5f, v2));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<vec3>{{}, {}}, 0, 0.5f, v3));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<color>{{}, {}}, 0, 0.5f, c));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<bool>{false, false}, 0, 0.5f, b));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<std::string>{"a", "b"}, 0, 0.5f, s));
        EXPECT_EQ(f, 7.0f);
        EXPECT_EQ(s, "x");
    }
    // An index equal to the size is refused in the hold modes too, and so is index 0 of an empty
    // array.
    for (int32_t mode = 0; mode <= 4; ++mode) {
        float f = 7.0f;
        std::string s;
        bool b = false;
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<float>{1, 2}, 2, 0.0f, f));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<float>{}, 0, 0.0f, f));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<std::string>{"a"}, 1, 0.0f, s));
        EXPECT_FALSE(InterpolateKeyValues(mode, std::vector<bool>{true}, 1, 0.0f, b));
        // The last index with t > 0 has no next value: it answers the last value and reads nothing past it.
        EXPECT_TRUE(InterpolateKeyValues(mode, std::vector<float>{1, 2}, 1, 0.5f, f));
        EXPECT_EQ(f, 2.0f);
    }
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. The Slerp test needs this to see which sign comes out.
void ExpectQuat(const quaternion& q, const quaternion& e)
{
    EXPECT_NEAR(q.x, e.x, 1e-6f);
    EXPECT_NEAR(q.y, e.y, 1e-6f);
    EXPECT_NEAR(q.z, e.z, 1e-6f);
    EXPECT_NEAR(q.w, e.w, 1e-6f);
}

TEST(KeyInterpolationTest, SlerpTakesTheShorterArc)
{
    const float h = std::sqrt(0.5f);
    // The squares of x, y and z add up to 0.01 + 0.04 + 0.09 = 0.14, so this w gives q unit
    // length.
    const quaternion q{0.1f, 0.2f, 0.3f, std::sqrt(1.0f - 0.14f)};
    const quaternion neg{-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        ExpectQuat(Slerp(q, q, t), q);
        // neg is the same rotation as q, so the shorter arc has no length and the result keeps the
        // sign of q, even at t = 1.
        ExpectQuat(Slerp(q, neg, t), q);
    }
    const quaternion id{0, 0, 0, 1};
    const quaternion z90{0, 0, h, h};
    // Half of a 90-degree turn about z is 45 degrees, and a quaternion holds the sine and cosine
    // of half the angle, hence pi / 8.
    const quaternion half = Slerp(id, z90, 0.5f);
    ExpectQuat(half, {0, 0, std::sin(float(M_PI) / 8), std::cos(float(M_PI) / 8)});
    const float len = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w);
    EXPECT_NEAR(len, 1.0f, 1e-6f);
    // Against the negated target the arc is the same 45-degree turn.
    ExpectQuat(Slerp(id, {0, 0, -h, -h}, 0.5f), half);
}

TEST(KeyInterpolationTest, QuaternionSplineRunsFromTheFirstToTheNextKey)
{
    const float h = std::sqrt(0.5f);
    const quaternion q0{h, 0, 0, h}, q1{0, 0, 0, 1}, q2{0, 0, h, h}, q3{0, h, 0, h};
    ExpectQuat(QuaternionSpline(q0, q1, q2, q3, 0.0f), q1);
    ExpectQuat(QuaternionSpline(q0, q1, q2, q3, 1.0f), q2);
    // Swapping the outer keys does not move the end point: they shape the curve between q1 and q2,
    // not its ends.
    ExpectQuat(QuaternionSpline(q3, q1, q2, q0, 1.0f), q2);
}

} // namespace
