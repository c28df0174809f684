// The matrix helpers of the renderer's default transforms (row vectors, translation in the fourth row).
#include "renderer/renderer.h"

#include <cmath>
#include <cstring>

namespace Tovik {

void matrix4::Copy(matrix4& dst, const matrix4& src)
{
    std::memcpy(dst.m, src.m, sizeof(dst.m));
}

bool matrix4::Equals(const matrix4& a, const matrix4& b)
{
    for (int i = 0; i < 16; ++i) {
        // Exact comparison: a NaN element makes a matrix unequal even to itself, while 0 and -0
        // count as equal.
        if (!(a.m[i] == b.m[i]))
            return false;
    }
    return true;
}

bool MakeOrthoMatrix(matrix4& out, float width, float height, float nearPlane, float farPlane)
{
    // Written as negations so that a NaN size is refused too.
    if (!(width > 0.0f) || !(height > 0.0f))
        return false;
    matrix4 r;
    std::memset(r.m, 0, sizeof(r.m));
    // Maps x from 0..width to -1..1 and y from 0..height to 1..-1, so y grows downwards. For width
    // 800, x = 800 gives 800 * 2 / 800 - 1 = 1.
    r(0, 0) = 2.0f / width;
    r(1, 1) = -2.0f / height;
    r(2, 2) = 1.0f / (nearPlane - farPlane);
    r(3, 0) = -1.0f;
    r(3, 1) = 1.0f;
    r(3, 2) = nearPlane / (nearPlane - farPlane);
    r(3, 3) = 1.0f;
    out = r;
    return true;
}

bool MakePerspectiveMatrix(matrix4& out, float angle, float aspect, float nearPlane, float farPlane)
{
    float s = std::sin(angle / 2.0f);
    float c = std::cos(angle / 2.0f);
    // The cotangent c / s grows without bound as the sine nears zero, and equal planes would
    // divide by zero below.
    if (std::fabs(s) < 0.001f || farPlane == nearPlane)
        return false;
    matrix4 r;
    std::memset(r.m, 0, sizeof(r.m));
    r(1, 1) = c / s;
    r(0, 0) = r(1, 1) / aspect;
    r(2, 2) = farPlane / (farPlane - nearPlane);
    // Copies the view z into w for the perspective division. With planes 1 and 101, z = 1 ends at
    // depth 0 and z = 101 at (102.01 - 1.01) / 101 = 1.
    r(2, 3) = 1.0f;
    r(3, 2) = -nearPlane * farPlane / (farPlane - nearPlane);
    out = r;
    return true;
}

namespace {

vec3 Sub(const vec3& a, const vec3& b)
{
    return vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
vec3 Cross(const vec3& a, const vec3& b)
{
    return vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const vec3& a, const vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
vec3 Normalise(const vec3& v)
{
    float length = std::sqrt(Dot(v, v));
    if (length == 0.0f)
        return v;
    return vec3{v.x / length, v.y / length, v.z / length};
}

} // namespace

void MakeLookAtMatrix(matrix4& out, const vec3& eye, const vec3& target, const vec3& up)
{
    vec3 z = Normalise(Sub(target, eye));
    vec3 x = Normalise(Cross(up, z));
    // Needs no normalising, as z and x are perpendicular unit vectors.
    vec3 y = Cross(z, x);
    matrix4 r;
    r(0, 0) = x.x, r(0, 1) = y.x, r(0, 2) = z.x, r(0, 3) = 0.0f;
    r(1, 0) = x.y, r(1, 1) = y.y, r(1, 2) = z.y, r(1, 3) = 0.0f;
    r(2, 0) = x.z, r(2, 1) = y.z, r(2, 2) = z.z, r(2, 3) = 0.0f;
    // The negated projections of eye move it to the origin.
    r(3, 0) = -Dot(x, eye), r(3, 1) = -Dot(y, eye), r(3, 2) = -Dot(z, eye), r(3, 3) = 1.0f;
    out = r;
}

} // namespace Tovik
