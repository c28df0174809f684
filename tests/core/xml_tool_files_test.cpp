// Tests of XML files as common tools write them (tests/data/core/make_xml.sh): character data kept as text,
// the empty comment read, and wide encodings refused by name.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "support/log_counter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

// The stream is given the bare file name without its folder, so the UTF-16 test can look for that
// name in the logged error.
std::shared_ptr<IXMLNode> LoadDataFile(const std::string& name)
{
    const std::string bytes = TovikTest::ReadFile(TovikTest::DataPath("core/" + name));
    EXPECT_FALSE(bytes.empty()) << name;
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    return LoadXml(std::make_shared<CMemoryStreamReader>(data, name.c_str()));
}

} // namespace

TEST(XmlToolFiles, CharacterDataAndTheEmptyCommentOfAFormattedFile)
{
    TovikTest::ErrorLogCounter log;
    auto config = LoadDataFile("tool_cdata.xml");
    // LoadXml also returns a node for a refused file, with an empty name and no children, so the
    // name and the child count are asserted before the children are dereferenced.
    ASSERT_STREQ(config->GetName(), "config");
    ASSERT_EQ(config->GetChildCount(), 3u);
    // The expected text holds bare < and & characters, which pass as character data without being
    // read as markup or entities.
    EXPECT_STREQ(config->FindChild("script")->GetValue(), "if (a < b && c > d) run();");
    EXPECT_STREQ(config->FindChild("note")->GetValue(), "before <kept> after");
    EXPECT_STREQ(config->FindChild("empty")->GetValue(), "");
    EXPECT_EQ(log.errors(), 0);
}

TEST(XmlToolFiles, Utf16FilesAreRefusedNamingTheEncoding)
{
    const struct {
        const char* file;
        const char* encoding;
    } cases[] = {
        {"tool_utf16.xml", "UTF-16 (little-endian)"},
        {"tool_utf16be.xml", "UTF-16 (big-endian)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The counter is made anew for each file, so an error of the little-endian case can't be
        // counted in the big-endian one.
        TovikTest::ErrorLogCounter log;
        auto node = LoadDataFile(c.file);
        EXPECT_STREQ(node->GetName(), "");
        EXPECT_EQ(node->GetChildCount(), 0u);
        EXPECT_EQ(log.count({c.file, c.encoding, "only UTF-8"}), 1) << log.last();
    }
}
