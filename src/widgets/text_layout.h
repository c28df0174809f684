// Text layout of the labels: Unicode line-break opportunities (libunibreak), the word wrap by width, the
// split at hard line breaks and the rounding of line metrics.
#pragma once

#include "core/value_text.h"

#include <string>
#include <vector>

namespace Tovik {

class IGfxFont;

// Break flags per byte of UTF-8 text: after the code point whose last byte carries the flag.
constexpr char kLineBreakMust = 0;
constexpr char kLineBreakAllowed = 1;
constexpr char kLineBreakNone = 2;
constexpr char kLineBreakInside = 3;

// One flag per byte of text for the language ("en", "de", "zh", ...); empty text gives none.
std::vector<char> ComputeLineBreaks(const std::string& text, const std::string& language);
// The engine's current language ("en" without an engine).
std::string GetLayoutLanguage();

// The word wrap: lines of at most maxWidth pixels, broken at opportunities after a line's first code
// point (words are never split); lines keep their trailing spaces and lose a trailing line feed; a text
// ending in a line feed gets an empty last line. Empty text or no font gives no lines.
std::vector<std::string> WrapText(const std::string& text, float maxWidth, IGfxFont* font);
std::vector<std::string> WrapText(const std::string& text, float maxWidth, IGfxFont* font,
                                  const std::string& language);
// The split at required breaks only; lines lose their trailing line feed (no extra empty last line).
std::vector<std::string> SplitLines(const std::string& text);

// Every backslash followed by 'n' made one line feed.
std::string ReplaceEscapedLineFeeds(const std::string& text);

// The largest line metric either way; anything beyond is damage.
constexpr float kLargestMetric = kLargestSize;

// x truncated toward zero. A metric that is not a number counts as 0 and one beyond kLargestMetric as
// kLargestMetric, so the conversion is always defined and the line arithmetic stays in range.
inline int TruncateMetric(float x)
{
    if (!(x == x))
        return 0;
    x = x < -kLargestMetric ? -kLargestMetric : x > kLargestMetric ? kLargestMetric : x;
    return int(x);
}

// x + 0.5 truncated toward zero: the rounding of every line metric.
inline int RoundMetric(float x)
{
    return TruncateMetric(x + 0.5f);
}

} // namespace Tovik
