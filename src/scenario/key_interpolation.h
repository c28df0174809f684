// Blend modes of keyframes and the arithmetic that fills a segment between two keys: per-type
// interpolation over an array of key values, the uniform Catmull-Rom spline, Slerp and the quaternion spline.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovik {

// How the segment from one key to the next is filled; stored as a signed 32-bit "Blend Mode".
enum class KeyBlendMode : int32_t {
    Hold = 0,
    Linear = 1,
    Step = 2,
    Spline = 3,
};

// The fraction of a segment rounded to single precision, as every formula takes it.
inline float KeyFraction(double t)
{
    return static_cast<float>(t);
}

// Fills the segment that starts at values[index] at fraction t with the blend mode. False when index is
// past the array or the mode is not 0 to 4; otherwise out holds the value. With t > 0 the caller
// guarantees index + 1 < n; when it does not, the last value is answered and nothing past the array is read.
bool InterpolateKeyValues(int32_t mode, const std::vector<float>& values, unsigned index, float t,
                          float& out);
bool InterpolateKeyValues(int32_t mode, const std::vector<vec2>& values, unsigned index, float t, vec2& out);
bool InterpolateKeyValues(int32_t mode, const std::vector<vec3>& values, unsigned index, float t, vec3& out);
bool InterpolateKeyValues(int32_t mode, const std::vector<color>& values, unsigned index, float t,
                          color& out);
bool InterpolateKeyValues(int32_t mode, const std::vector<bool>& values, unsigned index, float t, bool& out);
bool InterpolateKeyValues(int32_t mode, const std::vector<std::string>& values, unsigned index, float t,
                          std::string& out);

// Uniform Catmull-Rom through p0..p3, evaluated between p1 (t = 0) and p2 (t = 1), per component.
float CatmullRomFloat(float p0, float p1, float p2, float p3, float t);
vec2 CatmullRom(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t);
vec3 CatmullRomVec3(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t);
color CatmullRomColor(const color& p0, const color& p1, const color& p2, const color& p3, float t);

// Spherical interpolation along the shorter arc; the result is not renormalised.
quaternion Slerp(const quaternion& q0, const quaternion& q1, float t);
// Slerp(Slerp(q1, q2, t), Slerp(q0, q3, t), 2t(1 - t)): starts at q1 and ends at q2.
quaternion QuaternionSpline(const quaternion& q0, const quaternion& q1, const quaternion& q2,
                            const quaternion& q3, float t);

} // namespace Tovik
