// The font rounding rules: half up for scaled font metrics, and the snapping rule that places glyphs.
#pragma once

namespace Tovik {

// x + 0.5 truncated toward zero.
int RoundHalfUp(float value);
// Truncates when the fraction lies strictly between 0.4 and 0.6, else RoundHalfUp.
int RoundSnap(float value);

} // namespace Tovik
