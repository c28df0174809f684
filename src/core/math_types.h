// The engine's small value types: 2D and 3D vectors, an RGBA colour and a quaternion, all plain floats.
// Their text forms live in core/value_text.h.
#pragma once

#include <cmath>

namespace Tovik {

struct vec2 {
    float x = 0.0f;
    float y = 0.0f;

    // Square root of x*x + y*y, computed in single precision.
    float Length() const { return std::sqrt(x * x + y * y); }
    // Scales the vector to unit length in place; the zero vector stays as it is.
    vec2& Normalize();

    bool operator==(const vec2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const vec2& other) const { return !(*this == other); }
    vec2 operator+(const vec2& other) const { return {x + other.x, y + other.y}; }
    vec2 operator-(const vec2& other) const { return {x - other.x, y - other.y}; }
    vec2 operator*(float factor) const { return {x * factor, y * factor}; }
};

struct vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const vec3& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const vec3& other) const { return !(*this == other); }
};

// Red, green, blue and alpha, in that order.
struct color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const color& o) const { return !(*this == o); }
};

// Four floats, w last. A default quaternion is all zeros; the identity rotation is (0, 0, 0, 1).
struct quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    bool operator==(const quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const quaternion& o) const { return !(*this == o); }
};

} // namespace Tovik
