// The segment arithmetic of keyframes: per-type interpolation over key value arrays, Catmull-Rom,
// Slerp and the quaternion spline, all in single precision.
#include "scenario/key_interpolation.h"

#include <cmath>

namespace Tovik {

namespace {

// The four Catmull-Rom weights at t, each product and sum rounded to float.
struct SplineWeights {
    // The weights add up to 1 apart from rounding, so a segment whose four points are equal keeps
    // their value.
    float w0, w1, w2, w3;
};

// At t = 0 the weights are 0, 1, 0, 0 and at t = 1 they are 0, 0, 1, 0, so the curve passes
// through p1 and p2. At t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625; the negative outer
// weights let the curve overshoot the range of its points.
SplineWeights MakeWeights(float t)
{
    SplineWeights w;
    w.w0 = 0.5f * t * (t * (2.0f - t) - 1.0f);
    w.w1 = 0.5f * (t * (t * (3.0f * t - 5.0f)) + 2.0f);
    w.w2 = 0.5f * t * (t * (4.0f - 3.0f * t) + 1.0f);
    w.w3 = 0.5f * t * (t * (t - 1.0f));
    return w;
}

// The products are added from left to right; another grouping could change the last bits of the
// float result.
float Blend(float p0, float p1, float p2, float p3, const SplineWeights& w)
{
    float sum = p0 * w.w0 + p1 * w.w1;
    sum = sum + p2 * w.w2;
    return sum + p3 * w.w3;
}

// Exact at t = 0, while at t = 1 rounding may leave the result a little off b. t is not clamped,
// so a fraction outside 0 to 1 extrapolates.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
vec2 Lerp(const vec2& a, const vec2& b, float t)
{
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
vec3 Lerp(const vec3& a, const vec3& b, float t)
{
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
color Lerp(const color& a, const color& b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// The Spline overloads give the differently named Catmull-Rom functions one name, so that
// InterpolateNumeric can call them for whichever T it is built with.
float Spline(const float& p0, const float& p1, const float& p2, const float& p3, float t)
{
    return CatmullRomFloat(p0, p1, p2, p3, t);
}
vec2 Spline(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t)
{
    return CatmullRom(p0, p1, p2, p3, t);
}
vec3 Spline(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t)
{
    return CatmullRomVec3(p0, p1, p2, p3, t);
}
color Spline(const color& p0, const color& p1, const color& p2, const color& p3, float t)
{
    return CatmullRomColor(p0, p1, p2, p3, t);
}

// The value after index, or the value at index on the last one, so nothing past the array is read.
template <class V> typename V::value_type Next(const V& values, unsigned index)
{
    // The index is widened before 1 is added, so where size_t is 64 bits wide the largest unsigned
    // index does not wrap to 0.
    return size_t(index) + 1 < values.size() ? values[index + 1] : values[index];
}

// Numeric types: float, vec2, vec3, colour.
template <class T>
bool InterpolateNumeric(int32_t mode, const std::vector<T>& values, unsigned index, float t, T& out)
{
    // The mode is tested before the last-key shortcut, so an unknown mode fails on the last key as
    // it does on the others, and out stays unwritten.
    if (index >= values.size() || mode < 0 || mode > 4)
        return false;
    const size_t n = values.size();
    // The last key has no next value: its own value fills what remains.
    if (size_t(index) + 1 >= n) {
        out = values[index];
        return true;
    }
    switch (mode) {
    case int32_t(KeyBlendMode::Hold):
    // Mode 4 has no name in KeyBlendMode but is accepted and holds the value like Hold.
    case 4:
        out = values[index];
        return true;
    case int32_t(KeyBlendMode::Linear):
        out = Lerp(values[index], Next(values, index), t);
        return true;
    case int32_t(KeyBlendMode::Step):
        // The jump to the next value comes at the middle of the segment: t = 0.49 still gives this
        // key, t = 0.5 gives the next.
        out = t >= 0.5f ? Next(values, index) : values[index];
        return true;
    case int32_t(KeyBlendMode::Spline): {
        const T& p1 = values[index];
        const T p2 = Next(values, index);
        // A neighbour beyond either end is replaced by the nearest segment end. With values 0, 10,
        // 20, index 0 and t = 0.5, the points are 0, 0, 10, 20 and the result is 5.625 - 1.25 =
        // 4.375.
        const T& p0 = index > 0 ? values[index - 1] : p1;
        const T p3 = size_t(index) + 2 < n ? values[index + 2] : p2;
        out = Spline(p0, p1, p2, p3, t);
        return true;
    }
    default:
        return false;
    }
}

// Bool and string: only Step changes the value inside a segment.
template <class V, class T>
bool InterpolateDiscrete(int32_t mode, const V& values, unsigned index, float t, T& out)
{
    if (index >= values.size())
        return false;
    switch (mode) {
    case int32_t(KeyBlendMode::Hold):
    case int32_t(KeyBlendMode::Linear):
    case int32_t(KeyBlendMode::Spline):
    case 4:
        out = values[index];
        return true;
    case int32_t(KeyBlendMode::Step):
        out = t >= 0.5f ? T(Next(values, index)) : T(values[index]);
        return true;
    default:
        return false;
    }
}

} // namespace

bool InterpolateKeyValues(int32_t mode, const std::vector<float>& values, unsigned index, float t, float& out)
{
    return InterpolateNumeric(mode, values, index, t, out);
}

bool InterpolateKeyValues(int32_t mode, const std::vector<vec2>& values, unsigned index, float t, vec2& out)
{
    return InterpolateNumeric(mode, values, index, t, out);
}

bool InterpolateKeyValues(int32_t mode, const std::vector<vec3>& values, unsigned index, float t, vec3& out)
{
    return InterpolateNumeric(mode, values, index, t, out);
}

bool InterpolateKeyValues(int32_t mode, const std::vector<color>& values, unsigned index, float t, color& out)
{
    return InterpolateNumeric(mode, values, index, t, out);
}

// Bools and strings take the discrete path, so a Linear or Spline segment from false to true stays
// false up to the next key.
bool InterpolateKeyValues(int32_t mode, const std::vector<bool>& values, unsigned index, float t, bool& out)
{
    return InterpolateDiscrete(mode, values, index, t, out);
}

bool InterpolateKeyValues(int32_t mode, const std::vector<std::string>& values, unsigned index, float t,
                          std::string& out)
{
    return InterpolateDiscrete(mode, values, index, t, out);
}

float CatmullRomFloat(float p0, float p1, float p2, float p3, float t)
{
    return Blend(p0, p1, p2, p3, MakeWeights(t));
}

vec2 CatmullRom(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t)
{
    // One set of weights serves all components, so they share the same fraction and the
    // polynomials are evaluated once.
    const SplineWeights w = MakeWeights(t);
    return {Blend(p0.x, p1.x, p2.x, p3.x, w), Blend(p0.y, p1.y, p2.y, p3.y, w)};
}

vec3 CatmullRomVec3(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t)
{
    const SplineWeights w = MakeWeights(t);
    return {Blend(p0.x, p1.x, p2.x, p3.x, w), Blend(p0.y, p1.y, p2.y, p3.y, w),
            Blend(p0.z, p1.z, p2.z, p3.z, w)};
}

color CatmullRomColor(const color& p0, const color& p1, const color& p2, const color& p3, float t)
{
    const SplineWeights w = MakeWeights(t);
    return {Blend(p0.r, p1.r, p2.r, p3.r, w), Blend(p0.g, p1.g, p2.g, p3.g, w),
            Blend(p0.b, p1.b, p2.b, p3.b, w), Blend(p0.a, p1.a, p2.a, p3.a, w)};
}

quaternion Slerp(const quaternion& q0, const quaternion& q1, float t)
{
    float c = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    // q and -q describe the same rotation. A negative dot product means the long way round, so its
    // sign is dropped here and q1's weight is negated below. At t = 1 the result is then -q1,
    // which is the same rotation as q1.
    const bool negate = c < 0.0f;
    if (negate)
        c = -c;
    float w0;
    float w1;
    // Equal rotations would give sin(omega) = 0 and a division by zero, and rounding can push c
    // above 1, where acos has no result. Both cases take the linear weights instead.
    if (1.0f - c > 0.0f) {
        const float omega = std::acos(c);
        const float s = 1.0f / std::sin(omega);
        // For unit quaternions with c = 0 and t = 0.5, omega is 90 degrees and both weights are
        // about 0.707, which keeps the result at unit length.
        w0 = std::sin((1.0f - t) * omega) * s;
        w1 = std::sin(t * omega) * s;
    } else {
        w0 = 1.0f - t;
        w1 = t;
    }
    if (negate)
        w1 = -w1;
    return {w0 * q0.x + w1 * q1.x, w0 * q0.y + w1 * q1.y, w0 * q0.z + w1 * q1.z, w0 * q0.w + w1 * q1.w};
}

quaternion QuaternionSpline(const quaternion& q0, const quaternion& q1, const quaternion& q2,
                            const quaternion& q3, float t)
{
    // The pull towards the outer pair is 0 at both ends and greatest, 0.5, at t = 0.5; at t = 0.25
    // it is 0.375.
    const float blend = 2.0f * t * (1.0f - t);
    return Slerp(Slerp(q1, q2, t), Slerp(q0, q3, t), blend);
}

} // namespace Tovik
