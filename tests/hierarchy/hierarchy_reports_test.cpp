// The editor's map reports: missing text keys, used texts and sound scripts, font usage, and the clean-up
// statistics line.
#include "hierarchy_fixture.h"

#include "core/stream_memory.h"
#include "support/hierarchy_answers.h"

using namespace Tovik;
using namespace TovikTest;

namespace {
// Runs the map's text, sound, font and clean-up reports on a few nodes and compares the output
// exactly. The fixture installs a text service that knows the single key KNOWN, so each node's
// m_caption, bound as the property Caption, decides whether it turns up as missing.
class ReportTest : public HierarchyTest {
protected:
    ScopedAnswers<FakeHierarchyTexts> texts;
    void SetUp() override
    {
        HierarchyTest::SetUp();
        texts->hasTextKey = [](const std::string& key) { return key == "KNOWN"; };
    }
};
} // namespace

TEST_F(ReportTest, DumpMissingTextsListsUnknownKeysAndEndsWithABlankLine)
{
    std::string out;
    Node("Quiet")->m_caption = "KNOWN";
    h->DumpMissingTexts(out);
    // A known key adds no line, so only the two closing newlines are left; the missing key below
    // puts its own line ahead of them.
    EXPECT_EQ(out, "\n\n");
    auto a = Node("A");
    a->m_caption = "MISSING";
    Node("Empty"); // empty keys are never missing
    out.clear();
    h->DumpMissingTexts(out);
    EXPECT_EQ(out, "root.A;\tCaption;\tMISSING\n\n\n");
}

TEST_F(ReportTest, CollectTextsKeepsEveryKeyAndEscapesMissingLines)
{
    Node("A<b>")->m_caption = "KEY&1";
    Node("B")->m_caption = "KNOWN";
    Node("C");
    std::vector<std::string> sounds, texts, missing;
    h->CollectTextsAndSounds(sounds, texts, missing);
    EXPECT_EQ(texts, (std::vector<std::string>{"KEY&1", "KNOWN", ""}));
    ASSERT_EQ(missing.size(), 1u);
    // The ampersand in the key and the angle brackets in the node's name come out as entities,
    // leaving the report's own tags as the only raw ones.
    EXPECT_EQ(missing[0], "<b>KEY&amp;1</b> (root.A&lt;b&gt;)</br>");
    EXPECT_TRUE(sounds.empty()); // no file system: no sound script exists
}

TEST_F(ReportTest, CleanUpCountsAndWritesTheStatistics)
{
    Node("A");
    Node("B");
    std::vector<unsigned char> bytes;
    h->CleanUp(std::make_shared<CMemoryStreamWriter>(bytes));
    const std::string html(bytes.begin(), bytes.end());
    // The three objects are A, B and the root. rfind from position 0 matches a prefix only, so the
    // total that follows is left open.
    EXPECT_EQ(html.rfind("<font size=\"4\">Objects: 3 Removed objects: 0 form 3, [TOTAL: ", 0), 0u) << html;
    EXPECT_NE(html.find("<li>Keys: 0</li></ul></br>"), std::string::npos);
    h->CleanUp(nullptr);
}

TEST_F(ReportTest, FontHooksOfTheBaseClassNeedAFontNameProperty)
{
    auto a = Node("A");
    std::vector<FontUsageRecord> records;
    a->CollectFontUsage(records);
    EXPECT_TRUE(records.empty());
    std::vector<std::string> fonts;
    std::string extra;
    EXPECT_FALSE(a->CollectFontNames("Caption", 0, fonts, extra));
}
