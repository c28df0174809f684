// Tests of the value text forms and the small text functions: number, boolean, vector and colour texts,
// locale independence, thread safety, case, file names, UTF-8 slicing, bits and directions.
#include "core/value_text.h"

#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

using namespace Tovik;

// Checks how values become text and come back, along with small helpers for case, paths, UTF-8,
// bits and directions. Expected texts are literals, because the exact digits and separators matter
// as much as the value. Where a parser takes both a string and a C string, the same input often
// goes to both, and null is tried on the pointer form. The tests share no variables, but the
// locale test changes a setting of the whole process and has to restore it.
TEST(ValueTextTest, NumberAndBoolForms)
{
    EXPECT_EQ(FormatInt(-17), "-17");
    std::string out = "stale";
    FormatIntTo(out, 2147483647);
    EXPECT_EQ(out, "2147483647");
    EXPECT_EQ(DoubleToString(0.5), "0.5");
    EXPECT_EQ(DoubleToString(100.0), "100");
    // Six significant digits are kept, so 1234567 is rounded into exponent form. Small values
    // switch to an exponent below 0.0001, as the next two checks show.
    EXPECT_EQ(DoubleToString(1234567.0), "1.23457e+06");
    EXPECT_EQ(DoubleToString(0.0001), "0.0001");
    EXPECT_EQ(DoubleToString(0.00001), "1e-05");
    EXPECT_EQ(DoubleToString(-2.0), "-2");
    EXPECT_EQ(FloatToString(0.1f), "0.1");
    EXPECT_EQ(FloatToString(1.0f / 3.0f), "0.333333");
    // This form writes digits, unlike BoolToText, which writes words.
    EXPECT_EQ(BoolToString(true), "1");
    EXPECT_EQ(BoolToString(false), "0");
}

TEST(ValueTextTest, TextToNumbers)
{
    EXPECT_EQ(StringToInt("  -12abc"), -12);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(CStringToInt("+7"), 7);
    EXPECT_EQ(CStringToInt(nullptr), 0);
    // A value out of range is clamped to the nearest limit, whereas ParseInt reports failure for
    // it.
    EXPECT_EQ(CStringToInt("99999999999"), INT32_MAX);
    EXPECT_FLOAT_EQ(StringToFloat("1.5e2xyz"), 150.0f);
    EXPECT_FLOAT_EQ(CStringToFloat(" .25"), 0.25f);
    EXPECT_FLOAT_EQ(CStringToFloat("nonsense"), 0.0f);
    EXPECT_DOUBLE_EQ(StringToDouble("-3.75"), -3.75);
    EXPECT_DOUBLE_EQ(StringToDouble("1,5"), 1.0) << "the decimal point is always '.'";
}

TEST(ValueTextTest, BoolTexts)
{
    struct Case {
        const char* text;
        bool stringToBool;
        bool parseBoolText;
    };
    // StringToBool needs the whole text to be "1" or "true" in any case. ParseBoolText looks only
    // at the first character, so "1 ", "Total" and "truth" are true for it alone.
    const Case cases[] = {
        {"1", true, true},      {"true", true, true},   {"TRUE", true, true},    {"tRuE", true, true},
        {"1 ", false, true},    {"0", false, false},    {"", false, false},      {"yes", false, false},
        {"Total", false, true}, {"truth", false, true}, {"false", false, false}, {"2", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringToBool(c.text), c.stringToBool) << '"' << c.text << '"';
        EXPECT_EQ(ParseBoolText(c.text), c.parseBoolText) << '"' << c.text << '"';
    }
    EXPECT_FALSE(ParseBoolText(nullptr));
}

TEST(ValueTextTest, VectorAndColorForms)
{
    EXPECT_EQ(Vec2ToString(vec2{0.5f, -2.0f}), "0.5:-2");
    EXPECT_EQ(Vec3ToString(vec3{1.0f, 2.5f, -0.125f}), "1:2.5:-0.125");
    EXPECT_EQ(ColorToString(color{1.0f, 1.0f, 1.0f, 1.0f}), "1:1:1:1");
    EXPECT_EQ(ColorToString(color{}), "0:0:0:0");
}

TEST(ValueTextTest, VectorAndColorRoundTrips)
{
    const vec2 v2{123.456f, -0.001f};
    // Text keeps six digits and may lose some precision on the first trip, but a second trip must
    // change nothing more.
    EXPECT_EQ(StringToVec2(Vec2ToString(v2)), StringToVec2(Vec2ToString(StringToVec2(Vec2ToString(v2)))));
    EXPECT_NEAR(StringToVec2(Vec2ToString(v2)).x, v2.x, 1e-3);
    EXPECT_NEAR(StringToVec2(Vec2ToString(v2)).y, v2.y, 1e-8);
    // 1e6 is written as "1e+06", so this also needs the parser to accept exponents.
    const vec3 v3{1.5f, -2.25f, 1e6f};
    EXPECT_EQ(StringToVec3(Vec3ToString(v3)), v3);
    // These fractions are exact in binary and short in decimal, so the comparison can be exact.
    const color c{0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(StringToColor(ColorToString(c)), c);
    EXPECT_EQ(ParseColorText("0.1:0.2:0.3:0.4"), (color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(ValueTextTest, ParsingRules)
{
    struct Vec2Case {
        const char* text;
        vec2 value;
    };
    const Vec2Case vec2Cases[] = {
        {"3:4", {3.0f, 4.0f}},      {"1:2:3", {1.0f, 2.0f}}, // extra components are ignored
        {"5", {0.0f, 0.0f}},                                 // a missing separator gives the zero value
        {"", {0.0f, 0.0f}},         {":7", {0.0f, 7.0f}},    // a text beginning with the colon: x is 0
        {"a:b", {0.0f, 0.0f}},                               // letters read as 0 without failing
        {"1.5abc:2", {1.5f, 2.0f}}, // the rest of a number is skipped up to the colon
        {" 1 : 2 ", {1.0f, 2.0f}},  {"-1e2:+3", {-100.0f, 3.0f}},
    };
    for (const Vec2Case& c : vec2Cases) {
        EXPECT_EQ(StringToVec2(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(ParseVec2Text(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseVec2Text(nullptr), kZeroVec2);
    // A missing component discards the ones already read: the result is all zero, not 1:2:0.
    EXPECT_EQ(StringToVec3("1:2"), kZeroVec3);
    EXPECT_EQ(StringToVec3("1:2:3"), (vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(StringToColor("1:1:1"), kZeroColor) << "a colour needs all four components";
    EXPECT_EQ(StringToColor("1:0:0:1"), (color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ParseVec3Text("garbage"), kZeroVec3);
}

TEST(ValueTextTest, TextIsTheSameInACommaDecimalLocale)
{
    // Systems spell locale names differently and may lack some, so the first one that can be set
    // is used.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    // The name is copied because a later setlocale call may overwrite the returned text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* chosen = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    // Skipping here needs no restore, since a failed setlocale leaves the locale as it was.
    if (chosen == nullptr)
        GTEST_SKIP() << "no locale with a comma decimal separator is installed";
    // All results are computed under the comma locale and checked after it is restored. Nothing
    // may return in between, or later tests would run with the wrong locale.
    const std::string vecText = Vec2ToString(vec2{0.5f, -2.25f});
    const std::string floatText = FloatToString(1.5f);
    const vec2 parsed = StringToVec2("1.5:2.5");
    const float value = StringToFloat("0.75");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(vecText, "0.5:-2.25") << chosen;
    EXPECT_EQ(floatText, "1.5") << chosen;
    EXPECT_EQ(parsed, (vec2{1.5f, 2.5f})) << chosen;
    EXPECT_FLOAT_EQ(value, 0.75f) << chosen;
}

TEST(ValueTextTest, FormattingIsSafeOnSeveralThreads)
{
    // Each thread formats its own values; a shared buffer would mix them.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread has its own range, thread 3 for example 300000 to 301999. The
                // numbers stay below a million, so the vector form prints them in full with its
                // six digits.
                const int n = t * 100000 + i;
                const std::string expected = std::to_string(n);
                if (FormatInt(n) != expected || StringPrintf("%d", n) != expected ||
                    Vec2ToString(vec2{static_cast<float>(n), 1.0f}) != expected + ":1")
                    ++mismatches;
            }
        });
    }
    // The threads hold a reference to the counter, so they must finish before it is read or goes
    // out of scope. Destroying an unjoined thread would also end the process.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

namespace {

// Turns variable arguments into the va_list that StringPrintfV takes. The stale text proves that
// the result is replaced, not appended to.
std::string CallStringPrintfV(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = "stale";
    StringPrintfV(result, format, args);
    va_end(args);
    return result;
}

} // namespace

TEST(ValueTextTest, PrintfFormattingOfAnyLength)
{
    const std::string big(5000, 'z');
    EXPECT_EQ(StringPrintf("%s", big.c_str()), big);
    // The number after the long text shows that later arguments are still read correctly.
    EXPECT_EQ(StringPrintf("%s-%d", big.c_str(), 3), big + "-3");
    EXPECT_EQ(CallStringPrintfV("%s/%s", "a", "b"), "a/b");
    EXPECT_EQ(CallStringPrintfV("%s", big.c_str()), big);
}

TEST(ValueTextTest, AsciiCase)
{
    EXPECT_TRUE(EqualsNoCase("Hello", "hELLO"));
    EXPECT_FALSE(EqualsNoCase("Hello", "Hell"));
    EXPECT_TRUE(EqualsNoCaseC("ABC", "abc"));
    std::string text = "MiXeD \xC3\x89";
    ToLowerAscii(text);
    EXPECT_EQ(text, "mixed \xC3\x89");
    ToUpperAscii(text);
    EXPECT_EQ(text, "MIXED \xC3\x89");
    // The length of 5 keeps the embedded zero and the letters behind it; "Cd" must stay unchanged.
    std::string withZero("Ab\0Cd", 5);
    ToLowerAscii(withZero);
    EXPECT_EQ(withZero, std::string("ab\0Cd", 5)) << "stops at the first zero byte";
}

TEST(ValueTextTest, FileNames)
{
    struct Case {
        const char* path;
        const char* name;
        const char* withoutExtension;
        const char* baseName;
        const char* extension;
        const char* folder;
    };
    // Only the last extension counts, so "x.tar.gz" becomes "x.tar", and a dot in a folder name is
    // ignored. Folders keep their closing separator, which may be either slash. In "C:" the colon
    // ends the folder path but is still part of the file name.
    const Case cases[] = {
        {"C:/a/b.c.png", "b.c.png", "C:/a/b.c", "b.c", "png", "C:/a/"},
        {"a/b.c/d", "d", "a/b.c/d", "d", "", "a/b.c/"},
        {"x.tar.gz", "x.tar.gz", "x.tar", "x.tar", "gz", ""},
        {"dir\\file.txt", "file.txt", "dir\\file", "file", "txt", "dir\\"},
        {"C:", "C:", "C:", "C:", "", "C:"},
        {"folder/", "", "folder/", "", "", "folder/"},
        {"plain", "plain", "plain", "plain", "", ""},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(RemoveFileExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(GetFileBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetFolderPath(c.path), c.folder) << c.path;
    }
}

TEST(ValueTextTest, Utf8CountingAndSlicing)
{
    // The characters take 2, 1 and 3 bytes and start at offsets 0, 2 and 3.
    const std::string text = "\xC3\xA9"
                             "a\xE2\x82\xAC"; // é a €
    EXPECT_EQ(Utf8Length("\xC3\xA9"
                         "a"),
              2);
    EXPECT_EQ(Utf8Length(text), 3);
    EXPECT_EQ(Utf8LengthRange(text.data(), text.data() + 4), 3) << "a cut sequence counts once";
    // Start and count are in characters. A start past the end gives an empty text, and a count
    // that is too large is cut to what remains.
    EXPECT_EQ(Utf8Substring(text, 5, 1), "");
    EXPECT_EQ(Utf8Substring(text, 1, 10), "a\xE2\x82\xAC");
    EXPECT_EQ(Utf8Substring(text, 0, 1), "\xC3\xA9");

    const char* p = text.c_str();
    // Two characters are 2 + 1 = 3 bytes.
    Utf8Advance(p, 2);
    EXPECT_EQ(p, text.c_str() + 3);
    Utf8Advance(p, 10);
    EXPECT_EQ(p, text.c_str() + text.size()) << "stops at the end";

    std::string edit = text;
    Utf8EraseRange(edit, 1, 1);
    EXPECT_EQ(edit, "\xC3\xA9\xE2\x82\xAC");
    Utf8EraseRange(edit, 1, 5);
    EXPECT_EQ(edit, "\xC3\xA9");
    Utf8InsertCodePoint(edit, 0, 'x');
    EXPECT_EQ(edit, "x\xC3\xA9");
    // The index counts characters: 2 lies behind "x" and the two-byte character, at byte offset 3.
    Utf8InsertCodePoint(edit, 2, 0x20AC);
    EXPECT_EQ(edit, "x\xC3\xA9\xE2\x82\xAC");
    // An index past the end appends.
    Utf8InsertCodePoint(edit, 99, 'z');
    EXPECT_EQ(edit, "x\xC3\xA9\xE2\x82\xAC"
                    "z");

    std::string built;
    // The position is a byte offset that each call moves past what it wrote: 1 + 2 + 3 + 4 = 10
    // after the four calls.
    size_t position = 0;
    Utf8AppendCodePoint(built, position, 0x41);
    Utf8AppendCodePoint(built, position, 0x7FF);
    Utf8AppendCodePoint(built, position, 0xFFFF);
    Utf8AppendCodePoint(built, position, 0x1F600);
    EXPECT_EQ(built, "A\xDF\xBF\xEF\xBF\xBF\xF0\x9F\x98\x80");
    EXPECT_EQ(position, built.size());
    // The write goes to the given position rather than to the end of the text.
    position = 1;
    Utf8AppendCodePoint(built, position, 'b');
    EXPECT_EQ(built.substr(0, 2), "Ab");
    EXPECT_EQ(position, 2u);
}

TEST(ValueTextTest, Bits)
{
    EXPECT_EQ(CountSetBits(0), 0);
    EXPECT_EQ(CountSetBits(0xFFFFFFFFu), 32);
    EXPECT_EQ(CountSetBits(0x80000001u), 2);
    EXPECT_EQ(FindNthSetBit(0x80000000u, 1), 0);
    EXPECT_EQ(FindNthSetBit(1u, 1), 31);
    // Positions count from the highest bit as 0, and n counts from 1. The set bits of 0xF0 are 7
    // to 4, so the second is bit 6, at position 31 - 6 = 25. A fifth does not exist and gives -1.
    EXPECT_EQ(FindNthSetBit(0xF0u, 2), 25);
    EXPECT_EQ(FindNthSetBit(0xF0u, 5), -1);
    EXPECT_EQ(ReverseByteBits(0x01), 0x80);
    // 11000100 read backwards is 00100011, or 0x23.
    EXPECT_EQ(ReverseByteBits(0xC4), 0x23);
    EXPECT_EQ(ReverseByteBits(0xFF), 0xFF);
}

TEST(ValueTextTest, Directions)
{
    struct Case {
        vec2 v;
        int direction;
    };
    // The component with the larger magnitude decides: 0 and 1 stand for negative and positive x,
    // 2 and 3 for negative and positive y. Equal magnitudes, zero included, give 4. For {1, -3}
    // the 3 outweighs the 1 and y is negative, so the result is 2.
    const Case cases[] = {
        {{0, 0}, 4}, {{1, 1}, 4},   {{-3, 1}, 0}, {{0, 2}, 3},     {{0, -2}, 2},
        {{5, 1}, 1}, {{-1, -1}, 4}, {{1, -3}, 2}, {{-0.5f, 3}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetVec2Direction(c.v), c.direction) << c.v.x << "," << c.v.y;
}
