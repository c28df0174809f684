// Text forms of the engine's values (numbers, booleans, vectors, colours) as the map, project, profile
// and configuration files store them, and the small text functions their callers share: formatting into
// std::string, ASCII case, UTF-8 counting and slicing, file-name splitting, bit counting, 2D direction.
// Every function returns its own result and keeps no shared state, so all are safe on any thread.
#pragma once

#include "core/math_types.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Tovik {

// The all-zero values: the results of failed parses and the no-direction reference of GetVec2Direction.
inline constexpr vec2 kZeroVec2{};
inline constexpr vec3 kZeroVec3{};
inline constexpr color kZeroColor{};

// ---- Numbers and booleans ("%g" and "%d", always in the "C" locale) ---------------------------------

std::string FormatInt(int value);
void FormatIntTo(std::string& out, int value);
std::string DoubleToString(double value);
// The float widened to double, then "%g".
std::string FloatToString(float value);
// "1" or "0".
std::string BoolToString(bool value);

// atoi: leading blanks, optional sign, digits up to the first other byte; no digits give 0.
// The largest size or position either way that a value read from a file may hold (a million pixels):
// finite values inside it convert to an int and stay in range through a layout's arithmetic.
constexpr float kLargestSize = 1048576.0f;
inline bool IsUsableSize(float value)
{
    return value >= -kLargestSize && value <= kLargestSize;
}

int StringToInt(const std::string& text);
int CStringToInt(const char* text);
// atof in the "C" locale, narrowed to float.
float StringToFloat(const std::string& text);
float CStringToFloat(const char* text);
double StringToDouble(const std::string& text);
// True for exactly "1" or for "true" in any letter case; false for everything else.
bool StringToBool(const std::string& text);
// True when the first character is '1', 'T' or 't'.
bool ParseBoolText(const char* text);

// ---- Vectors and colours: "%g" numbers joined by ':' ------------------------------------------------

std::string Vec2ToString(const vec2& value);
std::string Vec3ToString(const vec3& value);
std::string ColorToString(const color& value);
// Each component is read as atof does; a missing ':' between components gives the all-zero value; text
// after the last component is ignored.
vec2 ParseVec2Text(const char* text);
vec2 StringToVec2(const std::string& text);
vec3 ParseVec3Text(const char* text);
vec3 StringToVec3(const std::string& text);
color ParseColorText(const char* text);
color StringToColor(const std::string& text);

// ---- ASCII case -------------------------------------------------------------------------------------

bool EqualsNoCase(const std::string& a, const char* b);
bool EqualsNoCaseC(const char* a, const char* b);
// Change 'A'..'Z' (or 'a'..'z') in place, up to the first zero byte; no other byte changes.
void ToLowerAscii(std::string& text);
void ToUpperAscii(std::string& text);

// ---- File names (separators '/' and '\\') -----------------------------------------------------------

// The text after the last separator (the whole path when there is none).
std::string GetFileName(const std::string& path);
// The path without the extension of its file name; unchanged when the file name has no '.'.
std::string RemoveFileExtension(const std::string& path);
// The file name without its last extension.
std::string GetFileBaseName(const std::string& path);
// The text after the last '.' when no separator follows it; "" otherwise.
std::string GetFileExtension(const std::string& path);
// The path up to and including its last '/', '\\' or ':'; the whole path when that is its last
// character; "" when there is none.
std::string GetFolderPath(const std::string& path);

// ---- UTF-8 counting and slicing (characters are stepped over by their lead bytes) -------------------

// Characters in [begin, end); a sequence cut off by end counts once.
int Utf8LengthRange(const char* begin, const char* end);
int Utf8Length(const std::string& text);
// Moves p over count characters; stops at a terminating zero byte.
void Utf8Advance(const char*& p, int count);
// count characters from character start; "" when start is at or past the end.
std::string Utf8Substring(const std::string& text, int start, int count);
// Erases count characters from character start; stops at the end of the text.
void Utf8EraseRange(std::string& text, int start, int count);
// Inserts the UTF-8 form of the code point before character index (at or past the end: appends).
void Utf8InsertCodePoint(std::string& text, int index, uint32_t codePoint);
// Inserts the UTF-8 form of the code point at byte position (clamped to the text) and moves position
// past it.
void Utf8AppendCodePoint(std::string& text, size_t& position, uint32_t codePoint);

// ---- Bits of 32-bit words ---------------------------------------------------------------------------

int CountSetBits(uint32_t word);
// Position (0 = most significant bit) of the rank-th set bit counted from the most significant end
// (rank 1 = first); -1 when the word has fewer set bits.
int FindNthSetBit(uint32_t word, int rank);
uint8_t ReverseByteBits(uint8_t byte);

// ---- Direction --------------------------------------------------------------------------------------

// 3 mostly +y, 2 mostly -y, 1 mostly +x, 0 mostly -x, 4 the zero vector or a tie between |x| and |y|.
int GetVec2Direction(const vec2& v);

} // namespace Tovik
