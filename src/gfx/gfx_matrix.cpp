// Matrix helpers of the graphics layer.
#include "gfx/gfx_matrix.h"

namespace Tovik {

matrix4 MultiplyMatrix(const matrix4& a, const matrix4& b)
{
    matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(i, k) * b(k, j);
            r(i, j) = sum;
        }
    return r;
}

matrix4 ScaleMatrix(float x, float y, float z)
{
    // Only three elements are written: the rest relies on a new matrix4 being the identity.
    matrix4 m;
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

matrix4 TranslationMatrix(float x, float y, float z)
{
    // The offset sits in row 3 because points are row vectors.
    matrix4 m;
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

// Ignores the w column, so it suits only matrices without perspective.
vec2 TransformPoint(const matrix4& m, const vec2& p)
{
    return {p.x * m(0, 0) + p.y * m(1, 0) + m(3, 0), p.x * m(0, 1) + p.y * m(1, 1) + m(3, 1)};
}

} // namespace Tovik
