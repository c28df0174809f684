// Small matrix helpers of the graphics layer (row vectors: a point is transformed as p x M, so A x B
// applies A first).
#pragma once

#include "core/math_types.h"
#include "renderer/renderer_types.h"

namespace Tovik {

// R = A x B.
matrix4 MultiplyMatrix(const matrix4& a, const matrix4& b);
// The diagonal x, y, z, 1.
matrix4 ScaleMatrix(float x, float y, float z);
matrix4 TranslationMatrix(float x, float y, float z);
// A point through the matrix (z = 0, w = 1).
vec2 TransformPoint(const matrix4& m, const vec2& p);

} // namespace Tovik
