// Tests of the XML tokenizer and the pull cursor over its tokens.
#include "core/xml_test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::XmlStream;

namespace {

std::shared_ptr<CXMLSaxParser> Parser(const std::string& text)
{
    auto parser = ParseXml(XmlStream(text));
    EXPECT_NE(parser, nullptr);
    return parser;
}

// The tokens of a document as "kind:name-or-text" items.
std::vector<std::string> Tokens(const std::string& text)
{
    auto parser = Parser(text);
    std::vector<std::string> out;
    SXmlToken token;
    while (parser && parser->ReadToken(token)) {
        std::string item = std::to_string(token.kind) + ":";
        item += token.kind == XML_TOKEN_TEXT ? token.text : token.name;
        for (const auto& attribute : token.attributes)
            item += std::string(" ") + attribute.first + "=" + attribute.second;
        out.push_back(item);
    }
    return out;
}

} // namespace

TEST(XmlTokenizer, TokensOfADocument)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Tokens("<r b='2' a=\"1\"><b>t</b><c/>\n <d >x</d></r >"),
              (V{"1:r a=1 b=2", "1:b", "3:t", "1:c", "2:c", "1:d", "3:x", "2:r "}));
    // A text keeps its blanks and takes character data in; its end tag gives no token.
    EXPECT_EQ(Tokens("<a> x <![CDATA[<y>]]></a><b/>"), (V{"1:a", "3: x <y>", "1:b", "2:b"}));
    // A text beside an element, or an end tag of another element after a text, ends the tokens.
    EXPECT_EQ(Tokens("<a> x <b/></a>"), (V{"1:a"}));
    EXPECT_EQ(Tokens("<a> x </b><c/>"), (V{"1:a"}));
    EXPECT_EQ(Tokens("<?xml?><!-- c --><![CDATA[ z ]]><a/>"), (V{"1:a", "2:a"}));
    // Text outside every element is passed over.
    EXPECT_EQ(Tokens("junk<a/>more"), (V{"1:a", "2:a"}));
}

TEST(XmlCursor, OpenNextAndEnd)
{
    CXMLSaxReader reader;
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Open(nullptr));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_NONE));

    ASSERT_TRUE(reader.Open(Parser("<a k=\"v\">t</a>")));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_OPEN));
    EXPECT_STREQ(reader.Current().name, "a");
    auto it = reader.Current().attributes.find("k");
    ASSERT_NE(it, reader.Current().attributes.end());
    EXPECT_STREQ(it->second, "v");
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_TEXT));
    EXPECT_STREQ(reader.Current().text, "t");
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Next());

    // An empty parser leaves the current token and the end flag as they were (the token's texts went
    // with the parser's buffer).
    auto parser = Parser("<b/>");
    ASSERT_TRUE(reader.Open(parser));
    EXPECT_FALSE(reader.Open(nullptr));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_OPEN));
    EXPECT_STREQ(reader.Current().name, "b");
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.AtEnd());
}

TEST(XmlCursor, IsAt)
{
    CXMLSaxReader reader;
    ASSERT_TRUE(reader.Open(Parser("<a><b/><c/></a>")));
    EXPECT_FALSE(reader.IsAt(XML_TOKEN_CLOSE, "a", true)); // on an opening tag: no move
    EXPECT_STREQ(reader.Current().name, "a");
    EXPECT_FALSE(reader.IsAt(XML_TOKEN_OPEN, "b", true));
    EXPECT_TRUE(reader.IsAt(XML_TOKEN_OPEN, nullptr, false));
    EXPECT_TRUE(reader.IsAt(XML_TOKEN_OPEN, "a", true));
    EXPECT_STREQ(reader.Current().name, "b");
    EXPECT_TRUE(reader.Next());
    EXPECT_TRUE(reader.IsAt(XML_TOKEN_CLOSE, "b", true)); // matching closing tag: moves on
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_OPEN));
    EXPECT_STREQ(reader.Current().name, "c");
    reader.Next();
    reader.Next();
    EXPECT_STREQ(reader.Current().name, "a");
    EXPECT_FALSE(reader.IsAt(XML_TOKEN_CLOSE, "a", true)); // advanced onto the end
    EXPECT_TRUE(reader.AtEnd());
}

TEST(XmlCursor, SkipElement)
{
    CXMLSaxReader reader;
    ASSERT_TRUE(reader.Open(Parser("<r><a><x>1</x><y><z/></y></q></a><b>t</b><c/></r>")));
    ASSERT_TRUE(reader.Next()); // on a
    EXPECT_TRUE(reader.SkipElement());
    EXPECT_STREQ(reader.Current().name, "b");
    EXPECT_TRUE(reader.SkipElement()); // the text ends b
    EXPECT_STREQ(reader.Current().name, "c");
    EXPECT_TRUE(reader.SkipElement()); // self-closing
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_CLOSE));
    EXPECT_STREQ(reader.Current().name, "r");
    EXPECT_FALSE(reader.SkipElement()); // nothing after the closing tag
    EXPECT_FALSE(reader.SkipElement()); // at the end
}

TEST(XmlCursor, SkipToPassesWholeElements)
{
    CXMLSaxReader reader;
    ASSERT_TRUE(reader.Open(Parser("<r><a><b k=\"1\"/></a><c><d/></c><b k=\"2\"/><e/></r>")));
    ASSERT_TRUE(reader.Next()); // on a, which holds a b
    EXPECT_TRUE(reader.SkipTo(XML_TOKEN_OPEN, "b", false));
    EXPECT_STREQ(reader.Current().attributes.find("k")->second, "2");
    EXPECT_TRUE(reader.SkipTo(XML_TOKEN_OPEN, "b", true)); // already there: steps past it
    EXPECT_EQ(reader.Current().kind, unsigned(XML_TOKEN_CLOSE));
    EXPECT_FALSE(reader.SkipTo(XML_TOKEN_OPEN, "missing", false));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(XmlCursor, DeepDocumentIsSkippedWithoutRecursion)
{
    std::string document;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        document += "<a>";
    for (int i = 0; i < depth; ++i)
        document += "</a>";
    document += "<b/>";
    CXMLSaxReader reader;
    ASSERT_TRUE(reader.Open(Parser(document)));
    EXPECT_TRUE(reader.SkipElement());
    EXPECT_STREQ(reader.Current().name, "b");
}

TEST(XmlCursor, DamagedDocumentEndsTheCursorWithAnError)
{
    TovikTest::XmlLogCounter log;
    auto parser = Parser("<r><a x=1/></r>");
    CXMLSaxReader reader;
    ASSERT_TRUE(reader.Open(parser));
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(parser->HasError());
    EXPECT_EQ(log.errors(), 1);
}
