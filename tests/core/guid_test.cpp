// Object identifiers: the text form and its parsing, the byte-wise order, the null value and creation.
#include "core/guid.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Tovik::ZULL_GUID;

// Holds the identifier's byte layout, text form, order and creation to exact expected values. The
// format and parse cases are built from the same field values, so together they pin the text form
// in both directions, with the scope left out of the text. Malformed text must give the whole null
// identifier, not a partly filled one. The warning test works through shared state: it installs a
// log sink that appends to a static list, so the list is cleared first and the previous sink is
// put back.
ZULL_GUID MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, std::initializer_list<uint8_t> d4,
                   uint32_t scope = 0)
{
    ZULL_GUID g;
    g.data1 = d1;
    g.data2 = d2;
    g.data3 = d3;
    int i = 0;
    // A list shorter than eight values leaves the remaining bytes at zero, so {8} gives 8 and
    // seven zeros. The index is not checked, so a list must hold at most eight values.
    for (uint8_t b : d4)
        g.data4[i++] = b;
    g.scope = scope;
    return g;
}

TEST(Guid, LayoutIsTwentyBytesInFieldOrder)
{
    // Each field is chosen so that, stored low byte first, byte i holds i + 1: 0x04030201 gives 1
    // 2 3 4, and the scope 0x14131211 gives 17 to 20. Padding or a moved field would break the
    // run.
    ZULL_GUID g = MakeGuid(0x04030201u, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}, 0x14131211u);
    unsigned char bytes[20];
    std::memcpy(bytes, &g, sizeof(bytes));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bytes[i], i + 1) << "byte " << i;
}

TEST(Guid, NullIsAllZeroAndDefault)
{
    const ZULL_GUID& null = Tovik::GetNullGuid();
    unsigned char zero[20] = {};
    EXPECT_EQ(std::memcmp(&null, zero, 20), 0);
    EXPECT_EQ(ZULL_GUID{}, null);
    EXPECT_EQ(Tovik::FormatGuidText(null), "0:0:0:0:0:0:0:0:0:0:0");
}

TEST(Guid, FormatWritesElevenNumbersFirstSignedWithoutScope)
{
    struct Case {
        ZULL_GUID guid;
        const char* text;
    };
    // The first field prints as a signed 32-bit number, so 0xFFFFFFFF becomes -1, while 65535 and
    // 255 stay unsigned. Scope 7 in the last case must add no twelfth number.
    const Case cases[] = {
        {MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}), "1:2:3:4:5:6:7:8:9:10:11"},
        {MakeGuid(0x80000000u, 0, 0, {}), "-2147483648:0:0:0:0:0:0:0:0:0:0"},
        {MakeGuid(0xFFFFFFFFu, 0, 0, {}), "-1:0:0:0:0:0:0:0:0:0:0"},
        {MakeGuid(0x7FFFFFFFu, 65535, 65535, {255, 255, 255, 255, 255, 255, 255, 255}, 7),
         "2147483647:65535:65535:255:255:255:255:255:255:255:255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tovik::FormatGuidText(c.guid), c.text);
        // Old content shows that the function replaces the string instead of appending to it.
        std::string out = "stale";
        Tovik::FormatGuidTextTo(out, c.guid);
        EXPECT_EQ(out, c.text);
    }
}

TEST(Guid, ParseReadsNumbersLikeAtoiAndCutsThemToTheirFields)
{
    struct Case {
        const char* text;
        ZULL_GUID expected;
    };
    // The cut is a remainder: 70000 - 65536 = 4464, and 256 - 256 = 0. In the last case ten colons
    // leave ten numbers empty, so 7 lands in the last byte.
    const Case cases[] = {
        {"1:2:3:4:5:6:7:8:9:10:11", MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11})},
        {"-2147483648:0:0:0:0:0:0:0:0:0:0", MakeGuid(0x80000000u, 0, 0, {})},
        {"-1:0:0:0:0:0:0:0:0:0:0", MakeGuid(0xFFFFFFFFu, 0, 0, {})},
        // 70000 and 256 keep only their low 16 and 8 bits.
        {"300:70000:5:256:0:0:0:0:0:0:0", MakeGuid(300, 4464, 5, {0})},
        // Leading blanks and signs are accepted; junk between a number and its ':' is skipped.
        {" 12: +3:\t4:5x:6 junk:7:8:9:10:11:12", MakeGuid(12, 3, 4, {5, 6, 7, 8, 9, 10, 11, 12})},
        // Text after the eleventh number is ignored.
        {"1:2:3:4:5:6:7:8:9:10:11:99:abc", MakeGuid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11})},
        // Numbers without digits read as 0.
        {"a:b:c:d:e:f:g:h:i:j:k", ZULL_GUID{}},
        {"::::::::::7", MakeGuid(0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 7})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tovik::ParseGuidText(c.text), c.expected) << c.text;
        EXPECT_EQ(Tovik::StringToGuid(c.text), c.expected) << c.text;
    }
}

std::vector<std::string>& GuidWarnings()
{
    // The sink is a plain function that can capture nothing, so it reaches the test through this
    // static list.
    static std::vector<std::string> warnings;
    return warnings;
}

void CollectGuidWarnings(const void*, int level, const char*, int, const char*, const char* message)
{
    if (level == Tovik::LOG_WARNING)
        GuidWarnings().push_back(message);
}

TEST(Guid, ANumberCutToItsFieldIsWarnedAbout)
{
    GuidWarnings().clear();
    Tovik::LogSinkFn previous = Tovik::SetLogSink(&CollectGuidWarnings);
    // 312 - 256 = 56 is what the byte keeps. 255 still fits, so the second text must add no
    // warning.
    EXPECT_EQ(Tovik::ParseGuidText("7002:1:1:0:0:0:0:0:0:0:312"),
              MakeGuid(7002, 1, 1, {0, 0, 0, 0, 0, 0, 0, 56}));
    EXPECT_EQ(Tovik::ParseGuidText("7002:1:1:0:0:0:0:0:0:0:255"),
              MakeGuid(7002, 1, 1, {0, 0, 0, 0, 0, 0, 0, 255}));
    // Restored before the ASSERT below, which returns from the test on failure and would otherwise
    // leave the collecting sink installed.
    Tovik::SetLogSink(previous);
    ASSERT_EQ(GuidWarnings().size(), 1u) << "only the number too wide for its field is warned about";
    EXPECT_NE(GuidWarnings()[0].find("312"), std::string::npos) << GuidWarnings()[0];
}

TEST(Guid, MalformedTextGivesTheNullIdentifier)
{
    const char* malformed[] = {"",
                               "1:2:3",
                               "1:2:3:4:5:6:7:8:9:10",
                               "1;2;3;4;5;6;7;8;9;10;11",
                               "1:2:3:4:5:6:7:8:9",
                               "not an identifier"};
    for (const char* text : malformed)
        EXPECT_EQ(Tovik::ParseGuidText(text), Tovik::GetNullGuid()) << text;
    EXPECT_EQ(Tovik::ParseGuidText(nullptr), Tovik::GetNullGuid());
    // A string with a zero byte ends there.
    EXPECT_EQ(Tovik::StringToGuid(std::string("1:2:3:4:5\0:6:7:8:9:10:11", 24)), Tovik::GetNullGuid());
}

TEST(Guid, TextRoundTripKeepsSixteenBytesAndDropsScope)
{
    for (int i = 0; i < 50; ++i) {
        ZULL_GUID g = ZULL_GUID::Generate();
        // A nonzero scope makes the loss visible: the first 16 bytes match, yet the identifiers
        // differ.
        g.scope = 7;
        const ZULL_GUID back = Tovik::StringToGuid(Tovik::FormatGuidText(g));
        EXPECT_EQ(std::memcmp(&back, &g, 16), 0);
        EXPECT_EQ(back.scope, 0u);
        EXPECT_NE(back, g);
    }
}

TEST(Guid, OrderIsByteWiseOverAllTwentyBytes)
{
    // data1 orders by its lowest byte first: 0x100 is stored 00 01 00 00 and sorts before 0x1 (01 00 00 00).
    EXPECT_LT(MakeGuid(0x100, 0, 0, {}), MakeGuid(0x1, 0, 0, {}));
    EXPECT_FALSE(MakeGuid(0x1, 0, 0, {}) < MakeGuid(0x100, 0, 0, {}));
    // Bytes compare unsigned.
    EXPECT_LT(MakeGuid(0, 0, 0, {0x7F}), MakeGuid(0, 0, 0, {0x80}));
    // The scope takes part in equality and order.
    const ZULL_GUID a = MakeGuid(5, 6, 7, {8}, 0);
    const ZULL_GUID b = MakeGuid(5, 6, 7, {8}, 1);
    EXPECT_NE(a, b);
    EXPECT_LT(a, b);
    // An identifier must not sort before itself; std::set, used in the next test, relies on this.
    EXPECT_FALSE(a < a);
    EXPECT_EQ(a, MakeGuid(5, 6, 7, {8}, 0));
}

TEST(Guid, GenerateGivesDistinctIdentifiersWithScopeZero)
{
    std::set<ZULL_GUID> seen;
    for (int i = 0; i < 100; ++i) {
        const ZULL_GUID g = ZULL_GUID::Generate();
        EXPECT_EQ(g.scope, 0u);
        EXPECT_NE(g, Tovik::GetNullGuid());
        EXPECT_TRUE(seen.insert(g).second);
    }
}

} // namespace
