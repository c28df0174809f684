// Tests of the engine's regular-expression services and of the text lookup over the localisation and
// the game variables.
#include "filesystem/lookup.h"

#include "core/game_variables.h"
#include "filesystem/locale_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Tovik;
using ::testing::ElementsAre;

namespace {

// One search row. An empty matches list means that nothing is found, and it is also what a pattern
// that cannot be compiled must give.
struct SearchCase {
    const char* pattern;
    const char* text;
    std::vector<std::string> matches;
};

class RegexSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(RegexSearchTest, GivesEveryMatchInOrder)
{
    // Comparing the whole vector checks the number of matches, their order and their exact text at
    // once.
    EXPECT_EQ(RegexSearch(GetParam().pattern, GetParam().text), GetParam().matches);
}

// In the first row the space is outside the set, so it splits the text, while the dot and
// underscore keep "level_1.map" whole. For "b*" on "ab" the matches are the empty one before 'a',
// then "b" at index 1, then the empty one at the end. "[a-" is an unterminated set: the search has
// to return an empty list instead of letting an error out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexSearchTest,
    ::testing::Values(SearchCase{"[.A-Za-z0-9_-]+\\b", "load level_1.map", {"load", "level_1.map"}},
                      SearchCase{"[0-9]+", "a1b22c333", {"1", "22", "333"}}, SearchCase{"x", "abc", {}},
                      // The whole match, not a group.
                      SearchCase{"a(b)", "abab", {"ab", "ab"}},
                      // An empty match still advances.
                      SearchCase{"b*", "ab", {"", "b", ""}}, SearchCase{"[a-", "abc", {}}));

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

class RegexMatchTest : public ::testing::TestWithParam<MatchCase> {};

// RegexMatch must cover the text from its first to its last character, unlike RegexSearch, which
// finds pieces inside it.
TEST_P(RegexMatchTest, MatchesTheWholeText)
{
    // The rows share patterns, so the text is printed to tell which row failed.
    EXPECT_EQ(RegexMatch(GetParam().pattern, GetParam().text), GetParam().matches) << GetParam().text;
}

const char kCurvesFilter[] = "[^/\\\\:*?\"<>|]+[.]curves";

// "effects/fire.curves" fails on the slash, "fire.curves.bak" on the text left after the match,
// and ".curves" because the set needs at least one character before the dot. "(" does not compile
// and must count as no match. The long row ends in 'b', so "(a+)+$" cannot match, but a
// backtracking matcher may try a huge number of ways to split the run of 'a' first; the answer
// must still be a plain false.
INSTANTIATE_TEST_SUITE_P(Cases, RegexMatchTest,
                         ::testing::Values(MatchCase{kCurvesFilter, "fire.curves", true},
                                           MatchCase{kCurvesFilter, "effects/fire.curves", false},
                                           MatchCase{kCurvesFilter, "fire.curves.bak", false},
                                           MatchCase{kCurvesFilter, ".curves", false},
                                           MatchCase{"abc", "ABC", false}, MatchCase{"(", "(", false},
                                           MatchCase{"(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
                                                     false}));

// One replacement row. Where the pattern finds nothing or cannot be used, result equals text.
struct ReplaceCase {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* result;
};

class RegexReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplaceTest, ReplacesEveryMatch)
{
    EXPECT_EQ(RegexReplace(GetParam().pattern, GetParam().text, GetParam().replacement), GetParam().result);
}

// "[ ]+" takes both spaces of "a  b" as one match, so a single "_" replaces them. "x*" matches the
// empty string before 'a', before 'b' and at the end, which gives "-a-b-". The unterminated set
// and the heavily backtracking pattern both hand the text back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RegexReplaceTest,
                         ::testing::Values(ReplaceCase{"[ ]+", "a  b c", "_", "a_b_c"},
                                           ReplaceCase{"[0-9]", "x1y2", "#", "x#y#"},
                                           ReplaceCase{"q", "abc", "#", "abc"},
                                           // Plain replacement: "$1" stays as written.
                                           ReplaceCase{"(b)", "abc", "$1", "a$1c"},
                                           ReplaceCase{"x*", "ab", "-", "-a-b-"},
                                           ReplaceCase{"[a-", "abc", "#", "abc"},
                                           ReplaceCase{"(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "#",
                                                       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"}));

// Stands in for the game variables with one known name, GAME_TITLE. The remaining members return
// neutral values just to satisfy the interface.
class FakeLookupVariables : public IJSONManager {
public:
    bool ReadVariable(const std::string& name, std::string& out) override
    {
        // On a miss out is left alone, so the "json:MISSING" the test finds there must have been
        // written by LookupText.
        if (name != "GAME_TITLE")
            return false;
        out = "Quest";
        return true;
    }
    // The interface returns a reference, so an empty member is handed out instead of a temporary
    // that would be gone after the call.
    const std::string& GetVariable(const std::string&) override { return m_empty; }
    int GetArraySize(const std::string&) override { return 0; }
    const std::string& GetArrayItem(const std::string&, int, const std::string&) override { return m_empty; }

private:
    std::string m_empty;
};

// Knows the single key HELLO and records the last key requested, so a test can tell whether, and
// with which exact key, LookupText came here.
class FakeLocale : public ILocaleSystem {
public:
    void LoadTextFiles(const std::vector<std::string>&) override {}
    void LoadDictionaries(const std::string&) override {}
    bool GetText(const char* key, std::string& out) override
    {
        // Recorded before the comparison, so that misses leave their key behind too.
        asked = key;
        if (asked == "HELLO") {
            out = "Hallo";
            return true;
        }
        // An unknown key is echoed into out along with the false result.
        out = key;
        return false;
    }
    std::string GetText(const char* key) override { return key; }
    std::string ExpandText(const std::string& text) override { return text; }
    bool HasText(const std::string&) override { return false; }
    void GetUsedCharacters(std::set<uint32_t>&) override {}
    std::shared_ptr<ILocaleEditor> GetEditor() override { return nullptr; }
    void SetUserFlag(bool) override {}
    bool GetUserFlag() override { return false; }

    // Stays empty until the two-argument GetText is called.
    std::string asked;
};

} // namespace

TEST(LookupTextTest, JsonPrefixReadsGameVariables)
{
    FakeLookupVariables variables;
    FakeLocale locale;
    std::string out;
    EXPECT_TRUE(LookupText(&locale, &variables, "json:GAME_TITLE", out));
    EXPECT_EQ(out, "Quest");
    // A key with the "json:" prefix is answered by the variables alone; the localisation is not
    // consulted.
    EXPECT_TRUE(locale.asked.empty());

    // out still holds "Quest" here, so the next check proves that a miss overwrites it with the
    // full key, prefix included.
    EXPECT_FALSE(LookupText(&locale, &variables, "json:MISSING", out));
    EXPECT_EQ(out, "json:MISSING");
    // Without a variables object the lookup fails in the same way as for an unknown variable.
    EXPECT_FALSE(LookupText(&locale, nullptr, "json:GAME_TITLE", out));
    EXPECT_EQ(out, "json:GAME_TITLE");
}

TEST(LookupTextTest, OtherKeysReadTheLocalisation)
{
    FakeLookupVariables variables;
    FakeLocale locale;
    std::string out;
    EXPECT_TRUE(LookupText(&locale, &variables, "HELLO", out));
    EXPECT_EQ(out, "Hallo");
    // The prefix is compared case-sensitively.
    EXPECT_FALSE(LookupText(&locale, &variables, "JSON:GAME_TITLE", out));
    // The upper-case prefix is not recognised, so the localisation receives the key whole, with
    // nothing stripped.
    EXPECT_EQ(locale.asked, "JSON:GAME_TITLE");
    // A null localisation is allowed: the result is false and the key itself becomes the text.
    EXPECT_FALSE(LookupText(nullptr, &variables, "HELLO", out));
    EXPECT_EQ(out, "HELLO");
}

TEST(LookupTextTest, KeyGivenByCharactersAndLength)
{
    FakeLocale locale;
    std::string out;
    // The first five characters spell HELLO, the one key the fake knows. Reading on to the
    // terminator would ask for HELLOWORLD and fail, so success shows that the length is respected.
    const char text[] = "HELLOWORLD";
    EXPECT_TRUE(LookupText(&locale, nullptr, text, 5, out));
    EXPECT_EQ(out, "Hallo");
}
