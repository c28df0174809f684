// Tests of the string utilities: hash check values, parsing, UTF-8 and wide conversions, case mapping,
// trimming, splitting and joining, text forms, formatting, hex dumps and the LZ4 wrappers.
#include "core/math_types.h"
#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

using Parts = std::vector<std::string>;

} // namespace

// Pins the string helpers to literal results, so a change in behaviour fails even where two
// helpers would still agree with each other. Most tests walk a local table of cases and stream the
// input text into the failure message. Output arguments start with a marker or stale value, which
// shows whether a call replaces, appends to or leaves its target. The conversion and LZ4 tests
// also feed one function's result into its counterpart and compare the outcome with the source.
TEST(StringHashTest, CheckValues)
{
    EXPECT_EQ(StringHash("", true), 0x3F857D4Au);
    EXPECT_EQ(StringHash("", false), 0x3F857D4Au);
    EXPECT_EQ(StringHash("abc", true), 0x9D3D521Fu);
    EXPECT_EQ(StringHash("abc", false), 0x9D3D521Fu);
    EXPECT_EQ(StringHash("a", true), 0xF02F7859u);
    EXPECT_EQ(StringHash("A", true), 0xF02F7879u);
    // With false the case of a letter no longer matters, while the two checks above show that true
    // keeps "a" and "A" apart.
    EXPECT_EQ(StringHash("a", false), StringHash("A", false));
    EXPECT_EQ(StringHash("Position", false), StringHash("POSITION", true));
    EXPECT_NE(StringHash("Position", true), StringHash("position", true));
}

TEST(CompareNoCaseTest, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(CompareNoCase("WideScreen", "WIDESCREEN"), 0);
    EXPECT_LT(CompareNoCase("abc", "abd"), 0);
    // The first three letters are equal once folded, so the length decides and the longer text
    // sorts later.
    EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
    EXPECT_LT(CompareNoCase("", "a"), 0);
    // '[' (0x5B) lies between 'Z' and 'a': folded, "Z" becomes 'z' (0x7A) and sorts after it.
    EXPECT_GT(CompareNoCase("Z", "["), 0);
    // Bytes above 0x7F are unsigned and not folded.
    EXPECT_NE(CompareNoCase("\xC3\x89", "\xC3\xA9"), 0);
    // As a signed char 0xE9 would be -23 and sort before 'a' (97); as an unsigned byte it is 233
    // and sorts after it.
    EXPECT_GT(CompareNoCase("\xE9", "a"), 0);

    EXPECT_TRUE(LessNoCase("apple", "BANANA"));
    EXPECT_FALSE(LessNoCase("BANANA", "apple"));
    std::map<std::string, int, LessNoCaseFn> map;
    map["Key"] = 1;
    // "KEY" is equivalent to the stored "Key", so the map adds no entry: the first spelling stays
    // as the key and only the value changes to 2.
    map["KEY"] = 2;
    // This must stop the test on failure, because the next lines dereference begin().
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first, "Key");
    EXPECT_EQ(map.begin()->second, 2);
    EXPECT_NE(map.find("kEy"), map.end());
}

TEST(VectorMathTest, LengthAndNormalize)
{
    vec2 v{3.0f, 4.0f};
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    // A zero vector has no direction, and dividing by its length would be 0/0, so Normalize has to
    // leave it at zero.
    vec2 zero;
    zero.Normalize();
    EXPECT_EQ(zero, (vec2{0.0f, 0.0f}));
}

TEST(ParseTest, Bool)
{
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    // Any prefix of "true" or "false" is accepted in any case, and the empty text counts as true.
    // The digits must stand alone, so "1" passes but "10" fails, and a text longer than the word,
    // such as "truer", fails too.
    const Case cases[] = {
        {"TRUE", true, true}, {"t", true, true},    {"Tr", true, true},    {"", true, true},
        {"1", true, true},    {"0", true, false},   {"fal", true, false},  {"False", true, false},
        {"2", false, false},  {"10", false, false}, {"yes", false, false}, {"truer", false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value exposes a call that reports success
        // without writing its result.
        bool value = !c.value;
        bool sentinel = value;
        const bool ok = ParseBool(c.text, std::strlen(c.text), value);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, sentinel) << "failure must leave the value: " << c.text;
    }
}

TEST(ParseTest, HexAndInt)
{
    int value = -7;
    EXPECT_TRUE(ParseHex("0x1F", 4, value, true));
    EXPECT_EQ(value, 31);
    // One marker serves the three failing calls below: a write by any of them would show in the
    // check for -7 that follows.
    value = -7;
    EXPECT_FALSE(ParseHex("0x", 2, value, true));
    EXPECT_FALSE(ParseHex("0x1G", 4, value, true));
    EXPECT_FALSE(ParseHex("x41", 3, value, true));
    EXPECT_EQ(value, -7);
    // With the last argument false the form is 'x' and digits without a leading zero: "x41" gives
    // 4 * 16 + 1 = 65. A single digit, as in "x9", is refused.
    EXPECT_TRUE(ParseHex("x41", 3, value, false));
    EXPECT_EQ(value, 65);
    EXPECT_FALSE(ParseHex("x9", 2, value, false));
    // Eight digits fill all 32 bits, which read back as -1 in a signed int.
    EXPECT_TRUE(ParseHex("0xFFFFFFFF", 10, value, true));
    EXPECT_EQ(value, -1);

    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Parsing stops at the first character that is no digit, so "-12abc" gives -12 and "abc"
    // succeeds with 0. Only a value outside the 32-bit range fails: 2147483647 passes and
    // 2147483648 does not.
    const Case cases[] = {
        {"0x10", true, 16},
        {"-12abc", true, -12},
        {"abc", true, 0},
        {"  +42", true, 42},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"0x7fffffff", true, INT32_MAX},
    };
    for (const Case& c : cases) {
        // No case expects 12345, so finding it afterwards proves that a failed parse wrote
        // nothing.
        int out = 12345;
        EXPECT_EQ(ParseInt(c.text, std::strlen(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 12345) << c.text;
    }
}

TEST(ParseTest, Float)
{
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Range is judged for float, not double: 1e39 fits a double but exceeds the largest float,
    // about 3.4e38, and fails. A value too small for a float, such as 1e-50, fails as well instead
    // of turning into 0, while a written "0" and a text without a number succeed with 0.
    const Case cases[] = {
        {"1.5", true, 1.5f},    {"  -0.25x", true, -0.25f}, {"abc", true, 0.0f},   {"", true, 0.0f},
        {"1e3", true, 1000.0f}, {"+2", true, 2.0f},         {"1e39", false, 0.0f}, {"-1e39", false, 0.0f},
        {"1e-50", false, 0.0f}, {"1e400", false, 0.0f},     {"0x10", true, 16.0f}, {"0", true, 0.0f},
    };
    for (const Case& c : cases) {
        float out = 42.0f;
        EXPECT_EQ(ParseFloat(c.text, std::strlen(c.text), out), c.ok) << c.text;
        EXPECT_FLOAT_EQ(out, c.ok ? c.value : 42.0f) << c.text;
    }
}

TEST(ClockTest, TicksAndCounterAdvance)
{
    const uint32_t first = GetTickMs();
    // The bound holds only if this line runs within a second of the first GetTickMs call in the
    // process, so earlier callers matter.
    EXPECT_LT(first, 1000u) << "ticks count from the first call";
    const int64_t a = GetPerformanceCounter();
    const int64_t b = GetPerformanceCounter();
    // Two reads in a row may fall on the same count, so equality is allowed.
    EXPECT_LE(a, b);
    EXPECT_GT(GetPerformanceFrequency(), 0);
    EXPECT_GE(GetTickMs(), first);
}

TEST(Utf8Test, DecodeSequences)
{
    struct Case {
        const char* bytes;
        uint32_t codePoint;
        size_t advance;
    };
    // Each following byte adds its low six bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. The
    // last case does the same with a plain 'A' (0x41): 0xC0 + 0x01 = 0xC1. Its literal is split
    // because 'A' is a hex digit and would otherwise belong to the escape before it.
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0x80, 1},           // a lone continuation byte is a character by itself
        {"\xFF", 0xFF, 1},           // so is a byte that starts no sequence
        {"\xC0\x80", 0x00, 2},       // overlong forms are accepted
        {"\xED\xA0\x80", 0xD800, 3}, // an encoded surrogate decodes to its unit
        {"\xC3"
         "A",
         0xC1, 2}, // following bytes are not checked
    };
    for (const Case& c : cases) {
        // DecodeUtf8Char moves the pointer it is given, so the distance from the start is the
        // number of bytes consumed.
        const char* p = c.bytes;
        EXPECT_EQ(DecodeUtf8Char(p), c.codePoint) << c.bytes;
        EXPECT_EQ(static_cast<size_t>(p - c.bytes), c.advance) << c.bytes;
    }
}

TEST(Utf8Test, CutSequenceNeverReadsPastTheEnd)
{
    // The end pointer cuts a 3-byte sequence after 2 bytes: only the lead byte is taken.
    const char bytes[] = "\xE2\x82\xAC";
    const char* p = bytes;
    // The lead byte is returned as its own value and the pointer moves by one, so a loop over cut
    // text still makes progress.
    EXPECT_EQ(DecodeUtf8Char(p, bytes + 2), 0xE2u);
    EXPECT_EQ(p, bytes + 1);
    // A terminating zero inside a sequence stops it too.
    const char cut[] = "\xF0\x9F";
    p = cut;
    EXPECT_EQ(DecodeUtf8Char(p), 0xF0u);
    EXPECT_EQ(p, cut + 1);
    // At the end itself nothing is read.
    p = bytes + 3;
    // The result 0 alone can't signal the end, since an encoded zero also decodes to 0; the
    // unmoved pointer tells them apart.
    EXPECT_EQ(DecodeUtf8Char(p, bytes + 3), 0u);
    EXPECT_EQ(p, bytes + 3);
}

TEST(Utf8Test, Encode)
{
    struct Case {
        uint32_t codePoint;
        const char* bytes;
    };
    // The values sit on the length limits: 0x7FF is the last code point of two bytes, 0x800 the
    // first of three, 0xFFFF the last of three, 0x10000 the first of four and 0x10FFFF the highest
    // there is.
    const Case cases[] = {
        {0x41, "A"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        // The leading "x" must survive, because EncodeUtf8Char appends to the text.
        std::string out = "x";
        EncodeUtf8Char(c.codePoint, out);
        EXPECT_EQ(out, std::string("x") + c.bytes) << std::hex << c.codePoint;
    }
}

TEST(Utf8Test, WideConversions)
{
    EXPECT_EQ(Utf8ToWide("a\xC3\xA9\xE2\x82\xAC"), (WideString{u'a', 0xE9, 0x20AC}));
    // A 4-byte character does not fit one 16-bit unit and becomes the replacement character.
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80z"), (WideString{0xFFFD, u'z'}));
    // Invalid bytes become units of their own value; a cut sequence at the end is its lead byte.
    EXPECT_EQ(Utf8ToWide("\x80\xE2"), (WideString{0x80, 0xE2}));
    // Embedded zeros are characters like any other.
    EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), (WideString{u'a', 0, u'b'}));

    EXPECT_EQ(WideToUtf8(WideString{0x7FF}).size(), 2u);
    EXPECT_EQ(WideToUtf8(WideString{0x800}).size(), 3u);
    // Surrogate units are encoded one by one.
    EXPECT_EQ(WideToUtf8(WideString{0xD83D, 0xDE00}), "\xED\xA0\xBD\xED\xB8\x80");
    // The literal is split before "e", a hex digit that would extend the escape. The round trip is
    // exact only because each character here fits one 16-bit unit; a 4-byte character would come
    // back as the replacement character.
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC";
    EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
}

TEST(Utf8Test, CaseMappingChangesOnlyAscii)
{
    EXPECT_EQ(ToUpperUtf8("a\xC3\xA9z"), "A\xC3\xA9Z");
    EXPECT_EQ(ToLowerUtf8("AB\xC3\x89"), "ab\xC3\x89");
    EXPECT_EQ(ToLowerUtf8("MiXeD"), "mixed");
    EXPECT_EQ(ToLowerUtf8(static_cast<const char*>("QZ\xF0\x9F\x98\x80")), "qz\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUpperUtf8("\x80\xFF"), "\x80\xFF") << "invalid bytes stay as they are";
}

TEST(Utf8Test, ToAscii)
{
    // Characters outside ASCII vanish with all their bytes and leave no placeholder.
    EXPECT_EQ(Utf8ToAscii("a\xC3\xA9"
                          "b\xE2\x82\xAC"
                          "c"),
              "abc");
    EXPECT_EQ(Utf8ToAscii(""), "");
}

TEST(TrimSplitJoinTest, Trim)
{
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim(" \t "), "");
    // The second argument is the set of characters to strip, used in place of the default white
    // space.
    EXPECT_EQ(Trim("xxaxx", "x"), "a");
    EXPECT_EQ(TrimLeft("", " "), "");
}

TEST(TrimSplitJoinTest, SplitFirst)
{
    std::string text = "key = value ; rest";
    // The part before the delimiter is returned and the source keeps what follows it. With
    // trimming on, the spaces around "=" disappear from both sides.
    EXPECT_EQ(SplitFirst(text, "=", true), "key");
    EXPECT_EQ(text, "value ; rest");
    std::string single = "alone";
    // Without a delimiter the whole text is the result and the source ends up empty.
    EXPECT_EQ(SplitFirst(single, ",", false), "alone");
    EXPECT_EQ(single, "");
}

TEST(TrimSplitJoinTest, SplitString)
{
    struct Case {
        const char* text;
        const char* delimiters;
        bool trim;
        Parts parts;
    };
    // Each character of the delimiter text splits by itself. With trimming, "en fr, de" is cut at
    // the space, then at the comma, and the space after the comma is stripped instead of making an
    // empty part; the second comma of "en,,de" is no white space and does make one. A trailing
    // delimiter adds an empty part, but an empty text has no parts at all.
    const Case cases[] = {
        {"a,b", ",", false, {"a", "b"}},
        {"a, b", ",", true, {"a", "b"}},
        {"a, b", ",", false, {"a", " b"}},
        {"a,", ",", false, {"a", ""}},
        {"a,,b", ",", false, {"a", "", "b"}},
        {"", ",", false, {}},
        {"   ", ",", true, {}},
        {"   ", ",", false, {"   "}},
        {"one", ",", false, {"one"}},
        {"en fr, de", ", ", true, {"en", "fr", "de"}},
        {"en,,de", ", ", true, {"en", "", "de"}},
        {" 1 ; 2 ;3 ", ";", true, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // The old element must be gone afterwards: SplitString replaces the list, whereas
        // SplitByChar below adds to it.
        Parts parts = {"stale"};
        SplitString(c.text, c.delimiters, parts, c.trim);
        EXPECT_EQ(parts, c.parts) << '"' << c.text << '"';
    }
}

TEST(TrimSplitJoinTest, SplitByCharAppends)
{
    Parts parts = {"keep"};
    SplitByChar(parts, ',', "a,b,");
    EXPECT_EQ(parts, (Parts{"keep", "a", "b", ""}));
    parts.clear();
    // A lone separator has an empty part on each side, while the empty text below yields none.
    SplitByChar(parts, ',', ",");
    EXPECT_EQ(parts, (Parts{"", ""}));
    parts.clear();
    SplitByChar(parts, ',', "");
    EXPECT_TRUE(parts.empty());
}

TEST(TrimSplitJoinTest, Join)
{
    std::string out = "stale";
    JoinStrings({" a ", " b "}, ";", out, true);
    EXPECT_EQ(out, "a;b");
    JoinStrings({" a ", " b "}, ";", out, false);
    EXPECT_EQ(out, " a ; b ");
    // An empty list still has to clear the text left by the previous call.
    JoinStrings({}, ";", out, false);
    EXPECT_EQ(out, "");
    JoinStrings({"x"}, ";", out, false);
    EXPECT_EQ(out, "x");
    // A null separator joins the parts with nothing between them.
    JoinStrings({"x", "y", "z"}, nullptr, out, false);
    EXPECT_EQ(out, "xyz");
}

TEST(TextFormTest, Unescape)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // Only the escapes for a newline and a backslash are translated. An unknown one such as \t and
    // a lone backslash at the end stay as written.
    const Case cases[] = {
        {"a\\nb", "a\nb"},          {"a\\\\b", "a\\b"}, {"\\\\\\n", "\\\n"},
        {"\\t stays", "\\t stays"}, {"end\\", "end\\"}, {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        UnescapeString(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(TextFormTest, NumbersBooleansAndHex)
{
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
    EXPECT_EQ(IntToString(-42), "-42");
    // The smallest int has no positive counterpart, so a conversion that simply negates it would
    // overflow.
    EXPECT_EQ(IntToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(UIntToString(4294967295u), "4294967295");
    // The length is given because the first byte is zero and would otherwise end the text.
    EXPECT_EQ(BytesToHex(std::string("\x00\x1F\xAB\xFF", 4)), "001FABFF");
    EXPECT_EQ(BytesToHex("", 0), "");
    // The dot is searched for in the whole path, folders included, so the suffix lands inside the
    // folder name here.
    EXPECT_EQ(InsertBeforeExtension("dir.old/file", "_x"), "dir_x.old/file");
    EXPECT_EQ(InsertBeforeExtension("button.png", "_left"), "button_left.png");
    EXPECT_EQ(InsertBeforeExtension("noext", "_right"), "noext_right");
}

TEST(TextFormTest, PrintfOfAnyLength)
{
    EXPECT_EQ(StringPrintf("%d-%s", 7, "x"), "7-x");
    const std::string longText(5000, 'q');
    EXPECT_EQ(StringPrintf("<%s>", longText.c_str()), "<" + longText + ">");
    // With its terminator this text takes exactly 1024 bytes and the "!" below needs one more, so
    // both sides of that size are covered.
    const std::string edge(1023, 'e');
    EXPECT_EQ(StringPrintf("%s", edge.c_str()), edge);
    EXPECT_EQ(StringPrintf("%s!", edge.c_str()), edge + "!");
    EXPECT_EQ(StringPrintf("%s", ""), "");
}

TEST(Lz4Test, RoundTrip)
{
    std::string source;
    // The nine-character pattern compresses well, and raising every 97th character by one breaks
    // the repetition.
    for (int i = 0; i < 20000; ++i)
        source += static_cast<char>("abcabcabd"[i % 9] + (i % 97 == 0 ? 1 : 0));
    // Lz4Compress is not told the destination size, so the buffer must have the worst-case size
    // from Lz4CompressBound.
    std::vector<char> packed(static_cast<size_t>(Lz4CompressBound(static_cast<unsigned>(source.size()))));
    const int packedSize = Lz4Compress(source.data(), packed.data(), static_cast<unsigned>(source.size()));
    ASSERT_GT(packedSize, 0);
    EXPECT_LT(packedSize, static_cast<int>(source.size()));

    std::string unpacked(source.size(), '\0');
    // The return value is the number of packed bytes consumed, not the number of bytes produced.
    EXPECT_EQ(Lz4Decompress(packed.data(), static_cast<unsigned>(packedSize), unpacked.data(),
                            static_cast<unsigned>(unpacked.size())),
              packedSize);
    EXPECT_EQ(unpacked, source);
}

TEST(Lz4Test, EmptySource)
{
    char packed[16];
    // Even an empty source produces a block of at least one byte, and that block is needed to
    // unpack it again.
    const int packedSize = Lz4Compress("", packed, 0);
    ASSERT_GT(packedSize, 0);
    char dest[1] = {'z'};
    EXPECT_EQ(Lz4Decompress(packed, static_cast<unsigned>(packedSize), dest, 0), packedSize);
}

TEST(Lz4Test, RefusesHugeSizesWithoutTouchingBuffers)
{
    char source[4] = {1, 2, 3, 4};
    char dest[4] = {9, 9, 9, 9};
    // The limit itself is already refused. The arrays hold four bytes, so the refusal must come
    // before any access based on the stated size.
    EXPECT_EQ(Lz4Decompress(source, 4, dest, kLz4SizeLimit), -1);
    EXPECT_EQ(Lz4Decompress(source, kLz4SizeLimit + 100u, dest, 4), -1);
    EXPECT_EQ(Lz4Compress(source, dest, kLz4SizeLimit), -1);
    // Taken as a signed int this size would be -1 and slip under an upper limit, so it must be
    // compared as unsigned.
    EXPECT_EQ(Lz4Compress(source, dest, 0xFFFFFFFFu), -1);
    EXPECT_EQ(std::string(dest, 4), std::string("\x09\x09\x09\x09", 4));
    EXPECT_EQ(std::string(source, 4), std::string("\x01\x02\x03\x04", 4));
}

TEST(Lz4Test, MalformedAndTruncatedInputFailCleanly)
{
    std::string source(4000, 'x');
    for (size_t i = 0; i < source.size(); i += 7)
        source[i] = static_cast<char>('a' + i % 26);
    std::vector<char> packed(static_cast<size_t>(Lz4CompressBound(static_cast<unsigned>(source.size()))));
    const int packedSize = Lz4Compress(source.data(), packed.data(), static_cast<unsigned>(source.size()));
    // More than eight bytes keep the three cuts below distinct: with 9 they would be 1, 4 and 8.
    ASSERT_GT(packedSize, 8);

    // Destination with guard bytes behind it: nothing may be written past the stated size.
    std::vector<char> dest(source.size() + 64, '#');
    const unsigned destSize = static_cast<unsigned>(source.size());

    // Truncated blocks.
    for (int cut : {1, packedSize / 2, packedSize - 1}) {
        EXPECT_LT(Lz4Decompress(packed.data(), static_cast<unsigned>(cut), dest.data(), destSize), 0) << cut;
    }
    // Output size smaller or larger than the block's real output.
    EXPECT_LT(Lz4Decompress(packed.data(), static_cast<unsigned>(packedSize), dest.data(), destSize - 1), 0);
    // The block must fill the stated size exactly. The ten extra bytes still lie inside the
    // vector, which has 64 spare ones.
    EXPECT_LT(Lz4Decompress(packed.data(), static_cast<unsigned>(packedSize), dest.data(), destSize + 10), 0);
    // Garbage bytes: a match offset pointing before the output, lengths running past the input.
    const std::string garbage[] = {std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x1F\x41\xFF\xFF", 4),
                                   std::string("\x0F\x00\x00", 3), std::string(64, '\xFF')};
    for (const std::string& bytes : garbage) {
        EXPECT_LT(Lz4Decompress(bytes.data(), static_cast<unsigned>(bytes.size()), dest.data(), destSize), 0);
    }
    // No input at all is an error, unlike the block made from an empty source.
    EXPECT_LT(Lz4Decompress(packed.data(), 0, dest.data(), destSize), 0);
    // This runs last so that it covers each decompression above.
    for (size_t i = source.size(); i < dest.size(); ++i)
        ASSERT_EQ(dest[i], '#') << "written past the destination at " << i;
}
