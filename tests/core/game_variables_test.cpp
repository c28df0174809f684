// Tests of the game variables store and its JSON reader: lookups by language, record lists, the bracket
// matcher and damaged documents.
#include "core/game_variables.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tovik;

namespace {

struct JsonFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::string language = "en";

    std::unique_ptr<CJSONManager> Load(const std::string& text)
    {
        const std::string path = dir.File("game.json");
        TovikTest::WriteFile(path, text);
        return std::make_unique<CJSONManager>([this] { return language; }, path);
    }
};

unsigned int Brace(const char* text, unsigned int start)
{
    return FindMatchingBrace(text, static_cast<unsigned int>(std::strlen(text)), start);
}

unsigned int Bracket(const char* text, unsigned int start)
{
    return FindMatchingBracket(text, static_cast<unsigned int>(std::strlen(text)), start);
}

} // namespace

TEST(JsonMatcher, CountsNestingAndExaminesTheLastCharacter)
{
    EXPECT_EQ(Brace("{a{a}a}\n", 2), 4u);
    EXPECT_EQ(Brace("{a{a}a}\n", 0), 6u);
    // The closing brace is the text's last character: it is still found.
    EXPECT_EQ(Brace("{a{a}a}", 0), 6u);
    EXPECT_EQ(Brace("{a{a}a}", 2), 4u);
    EXPECT_EQ(Bracket("[[1],[2]]x", 0), 8u);
    EXPECT_EQ(Bracket("[[1],[2]]x", 1), 3u);
    EXPECT_EQ(Brace("[[1],[2]]x", 0), 0u);
    // A brace inside a string counts.
    EXPECT_EQ(Brace("{\"a}\"}x}", 0), 3u);
    // No match, or nothing to examine: the start comes back.
    EXPECT_EQ(Brace("{{", 0), 0u);
    EXPECT_EQ(FindMatchingBrace("", 0, 0), 0u);
    EXPECT_EQ(Brace("{", 0), 0u);
}

TEST(JsonUnescape, OnlyQuotesAreUnescaped)
{
    std::string text = "say \\\"hi\\\" \\n";
    UnescapeQuotes(text);
    EXPECT_EQ(text, "say \"hi\" \\n");
}

TEST_F(JsonFixture, PerLanguageVariableFallsBackToFirstKeyInOrder)
{
    auto json = Load("{ \"title\": { \"en\": \"Hello\", \"de\": \"Hallo\" } }");
    EXPECT_EQ(json->GetVariable("title"), "Hello");
    language = "fr";
    EXPECT_EQ(json->GetVariable("title"), "Hallo");
}

TEST_F(JsonFixture, PlainVariablesIgnoreCaseAndLaterWins)
{
    auto json = Load("noise before {\"Link\": \"http://a\", \"link\": \"http://b\", \"x\": \"1\"} after");
    EXPECT_EQ(json->GetVariable("LINK"), "http://b");
    std::string out = "unchanged";
    EXPECT_FALSE(json->ReadVariable("missing", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(json->ReadVariable("X", out));
    EXPECT_EQ(out, "1");
}

TEST_F(JsonFixture, PerLanguageEntryBeatsPlainMember)
{
    auto json = Load("{\"name\": \"plain\", \"name\": {\"en\": \"english\"}}");
    EXPECT_EQ(json->GetVariable("name"), "english");
    language = "de";
    EXPECT_EQ(json->GetVariable("name"), "plain");
}

TEST_F(JsonFixture, ScalarMembersKeepTheFollowingMembers)
{
    auto json = Load("{\"a\":1,\"b\":\"x\",\"streaming\": true, \"n\": null, \"c\": -2.5,\"d\":\"y\"}");
    EXPECT_EQ(json->GetVariable("a"), "1");
    EXPECT_EQ(json->GetVariable("b"), "x");
    EXPECT_EQ(json->GetVariable("streaming"), "true");
    std::string out;
    EXPECT_FALSE(json->ReadVariable("n", out));
    EXPECT_EQ(json->GetVariable("c"), "-2.5");
    EXPECT_EQ(json->GetVariable("d"), "y");
}

TEST_F(JsonFixture, StringEscapes)
{
    auto json = Load("{\"q\": \"a \\\"b\\\" \\n\"}");
    EXPECT_EQ(json->GetVariable("q"), "a \"b\" \\n");
}

TEST_F(JsonFixture, RecordLists)
{
    auto json = Load("{\"splashscreen\": [ {\"in\": \"1\", \"out\": \"2\"}, \"text\", 5, {\"in\": \"3\"} ],"
                     " \"empty\": [] }");
    EXPECT_EQ(json->GetArraySize("splashscreen"), 2);
    EXPECT_EQ(json->GetArrayItem("splashscreen", 0, "out"), "2");
    EXPECT_EQ(json->GetArrayItem("splashscreen", 1, "in"), "3");
    EXPECT_EQ(json->GetArrayItem("splashscreen", 1, "out"), "");
    EXPECT_EQ(json->GetArrayItem("splashscreen", 2, "in"), "");
    EXPECT_EQ(json->GetArrayItem("splashscreen", -1, "in"), "");
    EXPECT_EQ(json->GetArraySize("empty"), 0);
    EXPECT_EQ(json->GetArraySize("missing"), 0);
}

TEST_F(JsonFixture, PerLanguageRecordLists)
{
    auto json = Load("{\"list\": {\"en\": [{\"v\": \"en1\"}], \"de\": [{\"v\": \"de1\"}, {\"v\": \"de2\"}]},"
                     " \"other\": {\"a\": [], \"b\": [{\"v\": \"b\"}]}}");
    EXPECT_EQ(json->GetArraySize("list"), 1);
    EXPECT_EQ(json->GetArrayItem("list", 0, "v"), "en1");
    language = "fr";
    EXPECT_EQ(json->GetArraySize("list"), 2);
    EXPECT_EQ(json->GetArrayItem("list", 1, "v"), "de2");
    // The first language entry holds no records: later entries are not tried.
    EXPECT_EQ(json->GetArraySize("other"), 0);
}

TEST_F(JsonFixture, DamagedDocumentsAreEmptyOrPartial)
{
    std::string nested;
    for (int i = 0; i < 100; ++i)
        nested += "{\"a\":";
    nested += "\"x\"" + std::string(100, '}');
    struct Case {
        const char* text;
        size_t documents;
        const char* a;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"no object here", 0, ""},
        {"{\"a\": \"b\"", 0, ""},              // no closing brace at all
        {"{\"a\": \"unterminated}", 0, ""},    // the only '}' is inside an unterminated string
        {"{\"a\": \"b\", \"c\": \"d}", 0, ""}, // string never closed
        {"{\"a\": {\"b\": \"c\" }", 1, "c"},   // the outer brace closes the inner object
        {"{\"a\": [ {\"b\": \"c\" }", 0, ""},  // unmatched bracket
        {"{\"a\":{\"b\":[}]}", 0, ""},         // a list closing past the end of its object
        {"}{", 0, ""},
        {"{}", 1, ""},
        {nested.c_str(), 0, ""}, // nested too deep
    };
    for (const Case& c : cases) {
        auto json = Load(c.text);
        EXPECT_EQ(json->GetDocumentCount(), c.documents) << c.text;
        EXPECT_EQ(json->GetVariable("a"), c.a) << c.text;
        EXPECT_EQ(json->GetArraySize("a"), 0) << c.text;
    }
}

// Found by the fuzz target: lists and objects whose closing bytes lie past the end of their parents, nested
// deeply, once made ranges that overlap and were parsed again and again; the parse now ends at once.
TEST(JsonParse, OverlappingRangesAreDamageNotWork)
{
    const std::string text = TovikTest::ReadFile(TovikTest::DataPath("core/json_overlapping_brackets.json"));
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(ParseJSONDocument(text.data(), static_cast<unsigned>(text.size())));
}

TEST_F(JsonFixture, MissingFileGivesNoDocument)
{
    CJSONManager json([] { return std::string("en"); }, dir.File("absent.json"));
    EXPECT_EQ(json.GetDocumentCount(), 0u);
    EXPECT_EQ(json.GetVariable("languages"), "");
}

TEST(JsonParse, EndsInBraceWithoutNewline)
{
    const char text[] = "{\"a\": {\"b\": \"c\"}}";
    auto root = ParseJSONDocument(text, sizeof(text) - 1);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.count("a"), 1u);
    EXPECT_EQ(root->children["a"]->values["b"], "c");
}
