// Tests of the regular-expression layer: finding, whole-text matching, bad patterns and the work limit.
#include "platform/regex.h"

#include <gtest/gtest.h>

using namespace Tovik;

// Puts CRegex through its two queries, Find for a range within the text and MatchWhole for all of
// it. Both answer Found, NotFound or Error, where Error stands for a bad pattern or a search that
// gave up.
TEST(RegexTest, FindGivesByteRangesFromTheOffset)
{
    CRegex regex("[0-9]+");
    ASSERT_TRUE(regex.IsValid());
    std::size_t start = 0, end = 0;
    ASSERT_EQ(regex.Find("ab12cd345", 0, start, end), ERegexResult::Found);
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 4u);
    // The search starts at 4, but the range still counts from the start of the text: 6 to 9, the
    // end being one past the last digit.
    ASSERT_EQ(regex.Find("ab12cd345", 4, start, end), ERegexResult::Found);
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(regex.Find("ab12cd345", 9, start, end), ERegexResult::NotFound);
    // An offset beyond the nine bytes finds nothing and is not an error.
    EXPECT_EQ(regex.Find("ab12cd345", 100, start, end), ERegexResult::NotFound);
}

TEST(RegexTest, MatchWholeNeedsTheEntireText)
{
    CRegex regex("[a-z]+[.]png");
    EXPECT_EQ(regex.MatchWhole("cat.png"), ERegexResult::Found);
    EXPECT_EQ(regex.MatchWhole("cat.png.bak"), ERegexResult::NotFound);
    EXPECT_EQ(regex.MatchWhole("1cat.png"), ERegexResult::NotFound);
}

TEST(RegexTest, DefaultOptionsAreCaseSensitive)
{
    CRegex regex("abc");
    EXPECT_EQ(regex.MatchWhole("ABC"), ERegexResult::NotFound);
}

TEST(RegexTest, BadPatternIsInvalidAndReportsError)
{
    CRegex regex("[a-");
    EXPECT_FALSE(regex.IsValid());
    EXPECT_FALSE(regex.GetError().empty());
    std::size_t start = 0, end = 0;
    EXPECT_EQ(regex.Find("abc", 0, start, end), ERegexResult::Error);
    EXPECT_EQ(regex.MatchWhole("abc"), ERegexResult::Error);
}

TEST(RegexTest, CatastrophicBacktrackingStopsWithAnError)
{
    CRegex regex("(a+)+$");
    ASSERT_TRUE(regex.IsValid());
    // The closing b keeps $ from matching, and the nested + can split 64 letters in exponentially
    // many ways, so the search has to be cut off.
    const std::string text = std::string(64, 'a') + "b";
    std::size_t start = 0, end = 0;
    EXPECT_EQ(regex.Find(text, 0, start, end), ERegexResult::Error);
}
