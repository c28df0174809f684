// Word wrap and hard line splits over a font of fixed advances: break opportunities, words that overflow,
// hard breaks, trailing line feeds, ideographs, and the escaped line feeds of label texts.
#include "gfx/font.h"
#include "widgets/text_layout.h"

#include "core/value_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovik;

namespace {

// Every code point advances 10 pixels.
class FixedAdvanceFont : public IGfxFont {
public:
    int GetSize() override { return 10; }
    int GetGenSize() override { return 10; }
    int GetAscender() override { return 8; }
    int GetDescender() override { return -2; }
    int GetLineHeight() override { return 10; }
    int GetFullHeight() override { return 10; }
    int GetInkTop() override { return 8; }
    int GetInkBottom() override { return -2; }
    int GetInkHeight() override { return 10; }
    bool HasShadow() override { return false; }
    const ShadowOffset& GetShadowOffset() override { return m_offset; }
    const ShadowColor& GetShadowColor() override { return m_color; }
    void GetAdvances(const std::string&, int count, float* positions, float* advances) override
    {
        ++advanceCalls;
        for (int i = 0; i < count; ++i) {
            if (positions)
                positions[i] = 10.0f * float(i);
            if (advances)
                advances[i] = 10.0f;
        }
    }
    float MeasureText(const std::string& text, float*, float*) override
    {
        return 10.0f * float(Utf8Length(text));
    }
    float MeasureChars(int count, const std::string&, float*, float*) override
    {
        return 10.0f * float(count);
    }
    bool Rebuild() override { return true; }

    int advanceCalls = 0;

private:
    ShadowOffset m_offset = {};
    ShadowColor m_color = {};
};

using Lines = std::vector<std::string>;

TEST(TextLayout, WrapBreaksAtOpportunitiesAndKeepsWordsWhole)
{
    FixedAdvanceFont font;
    struct Case {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        // Three words, the first two fit: the first line keeps its space.
        {"aa bb cc", 65.0f, {"aa bb ", "cc"}},
        {"aa bb cc", 55.0f, {"aa ", "bb cc"}},
        {"aa bb cc", 80.0f, {"aa bb cc"}},
        // The width of the next line is measured from the code point the break came after.
        {"aa bb cc dd", 65.0f, {"aa bb ", "cc dd"}},
        // A word wider than the width overflows on a line of its own.
        {"abcdefgh", 30.0f, {"abcdefgh"}},
        {"abcdefgh ij", 30.0f, {"abcdefgh ", "ij"}},
        // Narrower than one character: the first code point is never broken off.
        {"a b", 1.0f, {"a ", "b"}},
        // Hard breaks, and a text ending in a line feed gets an empty last line.
        {"a\nb", 100.0f, {"a", "b"}},
        {"a\n", 100.0f, {"a", ""}},
        {"a\n\nb", 100.0f, {"a", "", "b"}},
        {"\n", 100.0f, {"", ""}},
        // Ideographs break between each other, but a line broken for width holds two of them.
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6",
         25.0f,
         {"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97\xE7\xAC\xA6"}},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6",
         5.0f,
         {"\xE4\xB8\xAD\xE6\x96\x87", "\xE5\xAD\x97\xE7\xAC\xA6"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width, &font, "en"), c.lines) << '"' << c.text << "\" at " << c.width;
        EXPECT_EQ(WrapText(c.text, c.width, &font), c.lines) << "with the engine's language";
    }
}

TEST(TextLayout, WrapOfNothingGivesNoLinesAndMeasuresOnce)
{
    FixedAdvanceFont font;
    EXPECT_TRUE(WrapText("", 100.0f, &font).empty());
    EXPECT_TRUE(WrapText("abc", 100.0f, nullptr).empty());
    EXPECT_EQ(font.advanceCalls, 0);
    WrapText("aa bb cc dd ee ff", 25.0f, &font);
    EXPECT_EQ(font.advanceCalls, 1);
}

TEST(TextLayout, SplitLinesAtHardBreaksOnly)
{
    struct Case {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"aa bb cc", {"aa bb cc"}},
        {"a\nb", {"a", "b"}},
        // No extra empty line after a final line feed, unlike the wrap.
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << '"' << c.text << '"';
}

TEST(TextLayout, BreakFlagsFollowTheLastByteOfEachCodePoint)
{
    // "a" + U+00E9 + " b": the two-byte character carries "inside" on its lead byte.
    const std::vector<char> flags = ComputeLineBreaks("a\xC3\xA9 b", "en");
    ASSERT_EQ(flags.size(), 5u);
    EXPECT_EQ(flags[0], kLineBreakNone);
    EXPECT_EQ(flags[1], kLineBreakInside);
    EXPECT_EQ(flags[2], kLineBreakNone);
    EXPECT_EQ(flags[3], kLineBreakAllowed);
    EXPECT_EQ(flags[4], kLineBreakMust);
    EXPECT_TRUE(ComputeLineBreaks("", "en").empty());
}

TEST(TextLayout, DamagedUtf8StaysInsideTheText)
{
    FixedAdvanceFont font;
    // A lead byte of a four-byte sequence at the end, and a stray continuation byte.
    for (const char* text : {"ab \xF0", "\x80\x80 a", "\xE4\xB8"}) {
        Lines lines = WrapText(text, 15.0f, &font, "en");
        std::string joined;
        for (const std::string& line : lines)
            joined += line;
        EXPECT_EQ(joined, text);
    }
}

TEST(TextLayout, EscapedLineFeeds)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\nb", "a\nb"}, {"\\n\\n", "\n\n"},         {"a\\\\nb", "a\\\nb"},
        {"a\\", "a\\"},    {"no breaks", "no breaks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceEscapedLineFeeds(c.in), c.out) << c.in;
}

TEST(TextLayout, RoundMetricTruncatesAfterAddingHalf)
{
    EXPECT_EQ(RoundMetric(19.5f), 20);
    EXPECT_EQ(RoundMetric(19.49f), 19);
    EXPECT_EQ(RoundMetric(-0.7f), 0);
    EXPECT_EQ(RoundMetric(-1.7f), -1);
}

} // namespace
