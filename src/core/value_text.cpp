// Text forms of numbers, booleans, vectors and colours, and the small text functions beside them. Every
// result is built per call, so the functions may run on the loader thread and the main thread at once.
#include "core/value_text.h"

#include "core/string_utils.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace Tovik {

namespace {

// "%g" in the "C" locale: six significant digits, trailing zeros dropped, whatever the process locale.
void AppendG(std::string& out, double value)
{
    // Six significant digits with sign, point and exponent fit easily in 64 bytes (-1.23457e-300
    // takes 13), so the conversion cannot run out of room and its error code is not consulted.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    // Appending by pointer range matters because to_chars writes no terminating zero.
    out.append(buffer, result.ptr);
}

// Converting a double beyond the float range with a plain cast is undefined in C++, so such values
// become an infinity of the same sign first: 1e39 gives +infinity, -1e39 gives -infinity.
float NarrowToFloat(double value)
{
    if (std::isnan(value))
        return static_cast<float>(value);
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

inline bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Byte offset of character index in text, clamped to the text's size.
size_t CharOffset(const std::string& text, int index)
{
    size_t offset = 0;
    // Each step is cut to the bytes that remain, so a sequence truncated at the end of the text
    // leaves offset at size() and not beyond it. A negative index runs no step and gives 0.
    for (int i = 0; i < index && offset < text.size(); ++i)
        offset += std::min(Utf8LeadLength(static_cast<unsigned char>(text[offset])), text.size() - offset);
    return offset;
}

// Reads count components separated by ':'; false when a ':' is missing.
bool ParseComponents(const char* text, float* components, int count)
{
    for (int i = 0; i < count; ++i)
        components[i] = 0.0f;
    if (text == nullptr)
        return false;
    const char* cursor = text;
    for (int i = 0; i < count; ++i) {
        // The reader is given no end position; the search for ':' starts again from the
        // component's first byte. Trailing junk is therefore skipped ("1abc:2" gives 1 and 2), and
        // an empty component reads as 0 ("1::3" gives 1, 0, 3).
        components[i] = NarrowToFloat(text_detail::ReadDouble(cursor, nullptr, nullptr));
        if (i + 1 < count) {
            const char* colon = std::strchr(cursor, ':');
            // Components read so far stay in the array on failure, so callers must test the result
            // before using them.
            if (colon == nullptr)
                return false;
            cursor = colon + 1;
        }
    }
    return true;
}

// The components in "%g" form, separated by ':' (the form ParseComponents reads).
std::string FormatComponents(std::initializer_list<float> components)
{
    std::string out;
    for (const float* c = components.begin(); c != components.end(); ++c) {
        if (c != components.begin())
            out.push_back(':');
        // Six digits do not preserve every float: 0.1234567f is written as 0.123457 and reads back
        // as a slightly different value.
        AppendG(out, *c);
    }
    return out;
}

} // namespace

// ---- Numbers and booleans ---------------------------------------------------------------------------

std::string FormatInt(int value)
{
    std::string out;
    FormatIntTo(out, value);
    return out;
}

// Replaces the contents of out rather than appending. The longest result, -2147483648, has 11
// characters and fits the buffer.
void FormatIntTo(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.assign(buffer, result.ptr);
}

std::string DoubleToString(double value)
{
    std::string out;
    // Large values switch to exponent form: 1234567.0 gives 1.23457e+06.
    AppendG(out, value);
    return out;
}

std::string FloatToString(float value)
{
    // Widening is exact, and six digits hide the float's binary tail: 0.1f widens to about
    // 0.100000001 and still prints as 0.1.
    return DoubleToString(static_cast<double>(value));
}

std::string BoolToString(bool value)
{
    return value ? "1" : "0";
}

int StringToInt(const std::string& text)
{
    return CStringToInt(text.c_str());
}

int CStringToInt(const char* text)
{
    // Out-of-range text saturates rather than wrapping.
    const long long value = text_detail::ReadDecimalInteger(text, nullptr);
    // The value is compared while still 64 bits wide; narrowing it first would lose the excess.
    // "3000000000" gives 2147483647.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

float StringToFloat(const std::string& text)
{
    return CStringToFloat(text.c_str());
}

float CStringToFloat(const char* text)
{
    return NarrowToFloat(text_detail::ReadDouble(text, nullptr, nullptr));
}

double StringToDouble(const std::string& text)
{
    return text_detail::ReadDouble(text.c_str(), nullptr, nullptr);
}

bool StringToBool(const std::string& text)
{
    return text == "1" || CompareNoCase(text.c_str(), "true") == 0;
}

// Looser than StringToBool, since only the first character counts: "10" and "test" are true here
// but false there. Null is false.
bool ParseBoolText(const char* text)
{
    return text != nullptr && (text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

// ---- Vectors and colours ----------------------------------------------------------------------------

std::string Vec2ToString(const vec2& value)
{
    return FormatComponents({value.x, value.y});
}

std::string Vec3ToString(const vec3& value)
{
    return FormatComponents({value.x, value.y, value.z});
}

std::string ColorToString(const color& value)
{
    // The order r, g, b, a must match the order in which ParseColorText fills its result.
    return FormatComponents({value.r, value.g, value.b, value.a});
}

vec2 ParseVec2Text(const char* text)
{
    float c[2];
    // Too few components discard the whole value: "5" gives the zero vector, not x = 5.
    if (!ParseComponents(text, c, 2))
        return kZeroVec2;
    return vec2{c[0], c[1]};
}

vec2 StringToVec2(const std::string& text)
{
    return ParseVec2Text(text.c_str());
}

vec3 ParseVec3Text(const char* text)
{
    float c[3];
    if (!ParseComponents(text, c, 3))
        return kZeroVec3;
    return vec3{c[0], c[1], c[2]};
}

vec3 StringToVec3(const std::string& text)
{
    return ParseVec3Text(text.c_str());
}

color ParseColorText(const char* text)
{
    float c[4];
    if (!ParseComponents(text, c, 4))
        return kZeroColor;
    return color{c[0], c[1], c[2], c[3]};
}

color StringToColor(const std::string& text)
{
    return ParseColorText(text.c_str());
}

// ---- ASCII case -------------------------------------------------------------------------------------

bool EqualsNoCase(const std::string& a, const char* b)
{
    return CompareNoCase(a.c_str(), b) == 0;
}

bool EqualsNoCaseC(const char* a, const char* b)
{
    return CompareNoCase(a, b) == 0;
}

void ToLowerAscii(std::string& text)
{
    // The range test leaves bytes of multi-byte UTF-8 characters alone, and adding 32 maps 'A'
    // (65) to 'a' (97).
    for (char& c : text) {
        if (c == '\0')
            break;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
}

void ToUpperAscii(std::string& text)
{
    for (char& c : text) {
        if (c == '\0')
            break;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
}

// ---- File names -------------------------------------------------------------------------------------

std::string GetFileName(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    // A path ending in a separator gives an empty name, as substr accepts a start equal to the
    // size. A ':' does not separate here, unlike in GetFolderPath.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string RemoveFileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the
    // separator at 3, so the path stays whole.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        return path.substr(0, dot);
    return path;
}

std::string GetFileBaseName(const std::string& path)
{
    std::string name = GetFileName(path);
    // Only the last extension goes: "dir/a.tar.gz" gives "a.tar". A name such as ".cfg" becomes
    // empty.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string GetFileExtension(const std::string& path)
{
    // One search for dots and separators together finds whichever comes last, so "a.b/c" stops at
    // '/' and has no extension. The result excludes the dot.
    const size_t last = path.find_last_of("./\\");
    if (last != std::string::npos && path[last] == '.')
        return path.substr(last + 1);
    return std::string();
}

std::string GetFolderPath(const std::string& path)
{
    // Counting ':' keeps a drive prefix: "C:file" gives "C:".
    const size_t last = path.find_last_of("/\\:");
    if (last == std::string::npos)
        return std::string();
    if (last + 1 == path.size())
        return path;
    return path.substr(0, last + 1);
}

// ---- UTF-8 ------------------------------------------------------------------------------------------

int Utf8LengthRange(const char* begin, const char* end)
{
    int count = 0;
    if (begin == nullptr || end == nullptr)
        return 0;
    for (const char* p = begin; p < end; ++count) {
        const size_t step = Utf8LeadLength(static_cast<unsigned char>(*p));
        // Limiting the step keeps p from passing end when the last sequence is cut short.
        p += std::min(step, static_cast<size_t>(end - p));
    }
    return count;
}

int Utf8Length(const std::string& text)
{
    return Utf8LengthRange(text.data(), text.data() + text.size());
}

void Utf8Advance(const char*& p, int count)
{
    if (p == nullptr)
        return;
    for (int i = 0; i < count && *p != '\0'; ++i) {
        const size_t step = Utf8LeadLength(static_cast<unsigned char>(*p));
        ++p;
        // With no length to rely on, each byte is tested for the terminator, so a truncated last
        // character cannot carry p past it.
        for (size_t k = 1; k < step && *p != '\0'; ++k)
            ++p;
    }
}

std::string Utf8Substring(const std::string& text, int start, int count)
{
    // A negative start moves to 0 without shortening count: start -2 with count 3 gives the first
    // three characters.
    if (start < 0)
        start = 0;
    const int length = Utf8Length(text);
    if (start >= length || count <= 0)
        return std::string();
    const size_t first = CharOffset(text, start);
    // Limiting count to the characters left also keeps the sum from overflowing: with length 5,
    // start 3 and count INT32_MAX, the end index is 5.
    const size_t last = CharOffset(text, start + std::min(count, length - start));
    return text.substr(first, last - first);
}

void Utf8EraseRange(std::string& text, int start, int count)
{
    // A negative start erases nothing, in contrast to Utf8Substring, which moves it to 0.
    if (start < 0 || count <= 0)
        return;
    const size_t first = CharOffset(text, start);
    // The test subtracts because start + count could overflow an int; CharOffset then stops at the
    // end of the text. A start past the end makes first equal last, and nothing is erased.
    const size_t last = CharOffset(text, count > INT32_MAX - start ? INT32_MAX : start + count);
    text.erase(first, last - first);
}

void Utf8InsertCodePoint(std::string& text, int index, uint32_t codePoint)
{
    // The index counts characters while the insertion needs a byte offset. The advanced position
    // is local and dropped.
    size_t position = CharOffset(text, index < 0 ? 0 : index);
    Utf8AppendCodePoint(text, position, codePoint);
}

void Utf8AppendCodePoint(std::string& text, size_t& position, uint32_t codePoint)
{
    std::string encoded;
    EncodeUtf8Char(codePoint, encoded);
    if (position > text.size())
        position = text.size();
    text.insert(position, encoded);
    // Moving position past the new bytes lets repeated calls with the same variable insert code
    // points in reading order.
    position += encoded.size();
}

// ---- Bits -------------------------------------------------------------------------------------------

int CountSetBits(uint32_t word)
{
    // Sums bits in parallel: first within pairs, then nibbles, then bytes. For 0xFF the steps give
    // 0xAA, 0x44 and 0x08.
    word = word - ((word >> 1) & 0x55555555u);
    word = (word & 0x33333333u) + ((word >> 2) & 0x33333333u);
    word = (word + (word >> 4)) & 0x0F0F0F0Fu;
    // The multiplication adds all four byte counts into the top byte; their sum is at most 32, so
    // it fits.
    return static_cast<int>((word * 0x01010101u) >> 24);
}

int FindNthSetBit(uint32_t word, int rank)
{
    if (rank < 1)
        return -1;
    for (int position = 0; position < 32; ++position) {
        // Scans from the most significant bit, counting rank down at each set bit. For 0x50000000
        // the set positions are 1 and 3, so rank 2 returns 3.
        if (word & (0x80000000u >> position)) {
            if (--rank == 0)
                return position;
        }
    }
    return -1;
}

uint8_t ReverseByteBits(uint8_t byte)
{
    uint32_t b = byte;
    // Swaps nibbles, then bit pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40 and finally
    // 0x80.
    b = ((b & 0xF0u) >> 4) | ((b & 0x0Fu) << 4);
    b = ((b & 0xCCu) >> 2) | ((b & 0x33u) << 2);
    b = ((b & 0xAAu) >> 1) | ((b & 0x55u) << 1);
    return static_cast<uint8_t>(b);
}

// ---- Direction --------------------------------------------------------------------------------------

int GetVec2Direction(const vec2& v)
{
    if (v == kZeroVec2)
        return 4;
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    // Strict comparisons leave ties to the final return: (1, -2) gives 2, while (3, -3) passes no
    // test and gives 4. A NaN component also ends there.
    if (v.y > 0 && v.y > ax)
        return 3;
    if (v.y < 0 && ax < -v.y)
        return 2;
    if (v.x > 0 && v.x > ay)
        return 1;
    if (v.x < 0 && ay < -v.x)
        return 0;
    return 4;
}

} // namespace Tovik
