// Tests of damaged and truncated XML: every failure is logged and gives an empty result, never a read
// outside the document buffer (these tests are meant to run under AddressSanitizer as well).
#include "core/xml_test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::ParseXmlText;
using TovikTest::XmlLogCounter;
using TovikTest::XmlStream;

namespace {

// Loads the text from an exactly sized heap buffer, so a read past its end is caught by the sanitizer.
std::shared_ptr<IXMLNode> LoadExact(const std::string& text)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto stream = std::make_shared<CMemoryStreamReader>(bytes, "cut.xml");
    return LoadXml(stream);
}

bool IsEmpty(const std::shared_ptr<IXMLNode>& node)
{
    return node && node->GetName()[0] == 0 && node->HasNoValue() && node->GetChildCount() == 0 &&
           !node->HasAttribute("a");
}

} // namespace

TEST(XmlDamaged, UnreadableConstructsGiveAnEmptyNodeAndAnError)
{
    const char* documents[] = {
        "",                               // nothing at all
        "   \n",                          // no element
        "<?xml version=\"1.0\"?>",        // no element
        "<a x=1/>",                       // value without quotes
        "<a x/>",                         // attribute without '='
        "<r><a x=\"1/></r>",              // unterminated attribute value
        "<r><a x='1\"/></r>",             // the other quote does not close it
        "<r><a x=\"1\"",                  // end inside a tag
        "<r><a",                          // end inside a name
        "<r><!-- comment",                // end inside a comment
        "<r><!-- comment --",             // end inside a comment's terminator
        "<r><![CDATA[ x",                 // end inside a character-data section
        "<r><![CDATA[ x>y ]]",            // a '>' does not end a character-data section
        "<r><![IGNORE[ x",                // end inside another bracketed section
        "<!DOCTYPE r [ <!ELEMENT r ANY>", // end inside a document-type declaration's subset
        "<!DOCTYPE r SYSTEM \"r>",        // end inside a declaration's literal
        "<?xml version=\"1.0\"",          // end inside a declaration
        "<r><a>text",                     // end inside a text
        "<r><a>text</a",                  // end inside the tag after a text
        "<r><a/></r",                     // end inside a closing tag
        "<r><a/>",                        // elements left open
        "<",                              // a lone '<'
        "<!",                             // a lone "<!"
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        XmlLogCounter log;
        auto node = LoadExact(document);
        EXPECT_TRUE(IsEmpty(node));
        EXPECT_GE(log.errors(), 1);
    }
}

TEST(XmlDamaged, EveryCutOfADocumentIsRejectedSafely)
{
    const std::string document =
        "<?xml version=\"1.0\"?><!-- map --><MAP a=\"1\" b='2'>\n\t<OBJECT NAME=\"x &amp; y\">\n"
        "\t\t<PROPERTY NAME=\"P\">v &lt; 2</PROPERTY>\n\t\t<E/>\n\t</OBJECT><![CDATA[z]]>\n</MAP>";
    {
        XmlLogCounter log;
        auto whole = LoadExact(document);
        ASSERT_STREQ(whole->GetName(), "MAP");
        ASSERT_EQ(log.errors(), 0);
    }
    for (std::size_t length = 0; length < document.size(); ++length) {
        SCOPED_TRACE(length);
        XmlLogCounter log;
        auto node = LoadExact(document.substr(0, length));
        EXPECT_TRUE(IsEmpty(node));
        EXPECT_GE(log.errors(), 1);
        // The tokenizer alone stops without reading past the end either.
        std::vector<unsigned char> bytes(document.begin(), document.begin() + static_cast<long>(length));
        auto parser = ParseXml(std::make_shared<CMemoryStreamReader>(bytes, "cut.xml"));
        if (parser) {
            SXmlToken token;
            int tokens = 0;
            while (parser->ReadToken(token))
                ASSERT_LT(++tokens, 100);
        }
    }
}

TEST(XmlDamaged, CountBeyondTheStreamIsRefused)
{
    XmlLogCounter log;
    auto node = CreateXmlNode();
    node->Load(XmlStream("<a/>"), 5);
    EXPECT_TRUE(IsEmpty(node));
    EXPECT_EQ(log.errors(), 1);
    node->Load(nullptr, 0);
    EXPECT_TRUE(IsEmpty(node));
    EXPECT_EQ(LoadXml(nullptr)->GetChildCount(), 0u);
    EXPECT_EQ(ParseXml(nullptr), nullptr);
    EXPECT_EQ(ParseXml(XmlStream("")), nullptr);
}

TEST(XmlDamaged, NestingTooDeepIsRejected)
{
    const int depth = 5000;
    std::string document;
    for (int i = 0; i < depth; ++i)
        document += "<a>";
    for (int i = 0; i < depth; ++i)
        document += "</a>";
    XmlLogCounter log;
    EXPECT_TRUE(IsEmpty(ParseXmlText(document)));
    EXPECT_EQ(log.errors(), 1);

    std::string shallow;
    for (int i = 0; i < 200; ++i)
        shallow += "<a>";
    shallow += "v";
    for (int i = 0; i < 200; ++i)
        shallow += "</a>";
    EXPECT_STREQ(ParseXmlText(shallow)->GetName(), "a");
}

TEST(XmlDamaged, MismatchedEndTagsAreRefusedNamingTheLine)
{
    const struct {
        const char* document;
        const char* message; // what the error says besides the file's name
    } cases[] = {
        {"<MAP>\n\t<OBJECT NAME=\"a\">\n\t</FOO>\n</MAP>",
         "end tag </FOO> at line 3 does not close <OBJECT>"},
        {"<r>\n<a>1</b>\n</r>", "end tag </b> does not close <a> at line 2"},
        {"<r><a></b><c/></r>", "end tag </b> at line 1 does not close <a>"},
        {"<r>\n<a\nk=\"1\"\n/>\n</x>", "end tag </x> at line 5 does not close <r>"},
        {"<r/></r></x>", "end tag </x> at line 1 closes no element"},
        {"</x><r/>", "end tag </x> at line 1 closes no element"},
        {"<r><a>&amp;\n&#10;\n</q></r>", "end tag </q> does not close <a> at line 3"},
        // Values and texts that decode shorter, with line feeds in them, keep the lines after them.
        {"<r>\n<a k=\"&amp;&lt;\n\">x&amp;&amp;\ny</a>\n<b>&#10;&#xA;</b>\n</q>",
         "end tag </q> at line 6 does not close <r>"},
        {"<r>\n<a>&amp;\n<![CDATA[\n]]>&lt;\n</a>\n</q>", "end tag </q> at line 6 does not close <r>"},
        {"<r>\n<a>&#10;&amp;\n</a><b k=\"&#10;\n&gt;\"/>\n</q>", "end tag </q> at line 5 does not close <r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        XmlLogCounter log;
        EXPECT_TRUE(IsEmpty(ParseXmlText(c.document)));
        EXPECT_EQ(log.count({"test.xml", c.message}), 1) << log.last();
    }
    // An end tag may hold blanks before its '>'.
    XmlLogCounter log;
    auto node = ParseXmlText("<r><a>x</a ><b></b\n></r\t>");
    EXPECT_STREQ(node->GetName(), "r");
    EXPECT_EQ(node->GetChildCount(), 2u);
    EXPECT_EQ(log.errors(), 0);
}

// The end tag after a text is compared with the element's whole name, a word at a time: names of and
// beyond a word's length, differing in any byte, shorter or longer, or cut off by the end of the document.
TEST(XmlDamaged, EndTagsAfterATextNameTheWholeElement)
{
    const struct {
        const char* document;
        const char* message; // nullptr: the document reads
    } cases[] = {
        {"<r><PROPERTY>1</PROPERTY></r>", nullptr},
        {"<r><abcdefghijklmnop>1</abcdefghijklmnop \t></r>", nullptr},
        {"<r><abcdefghijklmnopq>1</abcdefghijklmnopq></r>", nullptr},
        {"<r><PROPERTY>1</PROPERTZ></r>", "end tag </PROPERTZ> does not close <PROPERTY>"},
        {"<r><QROPERTY>1</PROPERTY></r>", "end tag </PROPERTY> does not close <QROPERTY>"},
        {"<r><PROPERTY_A>1</PROPERTY_B></r>", "end tag </PROPERTY_B> does not close <PROPERTY_A>"},
        {"<r><PROPERTY>1</PROPERT></r>", "end tag </PROPERT> does not close <PROPERTY>"},
        {"<r><PROPERTY>1</PROPERTYX></r>", "end tag </PROPERTYX> does not close <PROPERTY>"},
        {"<r><PROPERTY>1</PROPERTY x></r>", "end tag </PROPERTY x> does not close <PROPERTY>"},
        {"<r><PROPERTY>1</PROPER", "document ends inside a closing tag"},
        {"<r><PROPERTY>1</PROPERTY", "document ends inside a closing tag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        XmlLogCounter log;
        auto node = LoadExact(c.document);
        if (!c.message) {
            EXPECT_EQ(log.errors(), 0) << log.last();
            ASSERT_EQ(node->GetChildCount(), 1u);
            EXPECT_STREQ(node->GetChild(0)->GetValue(), "1");
        } else {
            EXPECT_TRUE(IsEmpty(node));
            EXPECT_EQ(log.count({"cut.xml", c.message}), 1) << log.last();
        }
    }
}

TEST(XmlDamaged, WideEncodingsAreRefusedByName)
{
    const struct {
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {std::string("\xFF\xFE<\0a\0/\0>\0", 10), "UTF-16 (little-endian)"},
        {std::string("\xFE\xFF\0<\0a\0/\0>", 10), "UTF-16 (big-endian)"},
        {std::string("<\0a\0/\0>\0", 8), "UTF-16 (little-endian)"},
        {std::string("\0<\0a\0/\0>", 8), "UTF-16 (big-endian)"},
        {std::string("\xFF\xFE\0\0<\0\0\0", 8), "UTF-32 (little-endian)"},
        {std::string("\0\0\xFE\xFF\0\0\0<", 8), "UTF-32 (big-endian)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        XmlLogCounter log;
        EXPECT_TRUE(IsEmpty(ParseXmlText(c.bytes)));
        EXPECT_EQ(log.count({"test.xml", c.encoding, "UTF-8"}), 1) << log.last();
    }
    // UTF-8, with its byte-order mark or without, is read.
    EXPECT_STREQ(ParseXmlText("\xEF\xBB\xBF<a>\xC3\xA9</a>")->GetValue(), "\xC3\xA9");
}

TEST(XmlDamaged, DeclaredEncodingsAreReadOrRefusedByName)
{
    const struct {
        const char* what;
        std::string bytes;
        const char* value;   // the element's text in UTF-8; nullptr: refused
        const char* refused; // the name the refusal gives
    } cases[] = {
        {"ISO-8859-1 is turned into UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9 \xFC\xDF</a>",
         "caf\xC3\xA9 \xC3\xBC\xC3\x9F", nullptr},
        {"its name in small letters and single quotes",
         "<?xml version='1.0' encoding='iso-8859-1'?><a>\xE9</a>", "\xC3\xA9", nullptr},
        {"ISO-8859-1 of plain ASCII", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>cafe</a>", "cafe",
         nullptr},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>", "\xC3\xA9", nullptr},
        {"no encoding declared", "<?xml version=\"1.0\"?><a>\xC3\xA9</a>", "\xC3\xA9", nullptr},
        {"an 8-bit code page", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80</a>", nullptr,
         "\"windows-1252\""},
        {"a multibyte encoding", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>x</a>", nullptr,
         "\"Shift_JIS\""},
        {"UTF-16 declared in 8-bit bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>x</a>", nullptr,
         "\"UTF-16\""},
        {"a first style sheet instruction is no declaration",
         "<?xml-stylesheet type=\"text/xsl\" href=\"sheet.xsl\"?><a>\xC3\xA9</a>", "\xC3\xA9", nullptr},
        {"a style sheet instruction after the declaration",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><?xml-stylesheet type=\"text/xsl\" "
         "href=\"s.xsl\"?><a>\xE9</a>",
         "\xC3\xA9", nullptr},
        {"the declaration's name ends at a line break",
         "<?xml\nversion=\"1.0\" encoding=\"Shift_JIS\"?><a>x</a>", nullptr, "\"Shift_JIS\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XmlLogCounter log;
        auto node = ParseXmlText(c.bytes);
        if (c.value) {
            EXPECT_EQ(log.errors(), 0) << log.last();
            EXPECT_STREQ(node->GetValue(), c.value);
        } else {
            EXPECT_TRUE(IsEmpty(node));
            EXPECT_EQ(log.count({"test.xml", "declares the encoding", c.refused, "UTF-8"}), 1) << log.last();
        }
    }
}

// A document read as UTF-8 (none declared, or UTF-8 declared) whose bytes are not UTF-8 is read as before,
// and a warning names the file and the first byte that is no UTF-8, once a run for the file.
TEST(XmlDamaged, BytesThatAreNoUtf8AreNamedOnceWhereNoOtherEncodingIsDeclared)
{
    const struct {
        const char* what;
        std::string bytes;
        int badByte; // -1: every byte is UTF-8
    } cases[] = {
        {"a byte of ISO-8859-1, none declared", "<a>caf\xE9</a>", 6},
        {"a byte of windows-1252, UTF-8 declared",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\x93x\x94</a>", 41},
        {"a sequence cut short", "<a>ab\xC3</a>", 5},
        {"an overlong form", "<a>\xC0\xAF</a>", 3},
        {"a surrogate", "<a>\xED\xA0\x80</a>", 3},
        {"past U+10FFFF", "<a>\xF4\x90\x80\x80</a>", 3},
        {"after a long run of ASCII", "<a>" + std::string(40, 'x') + "\xFF</a>", 43},
        {"UTF-8 of two, three and four bytes", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>", -1},
        {"UTF-8 after its byte-order mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", -1},
        // The document is read in parts of 64 KiB: a character across the end of one is whole.
        {"UTF-8 across the end of a part read", "<a>" + std::string(65536 - 4, 'x') + "\xE2\x82\xAC</a>", -1},
        {"a sequence cut at the end of a part read", "<a>" + std::string(65536 - 4, 'x') + "\xE2\x82x</a>",
         65535},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "bytes" + std::to_string(n++) + ".xml";
        for (int time = 0; time < 2; ++time) {
            TovikTest::ErrorLogCounter log("CXMLSaxParser::Open", LOG_WARNING);
            auto node = LoadXml(std::make_shared<CMemoryStreamReader>(
                c.bytes.data(), unsigned(c.bytes.size()), file.c_str()));
            ASSERT_TRUE(node);
            EXPECT_STREQ(node->GetName(), "a") << "the document is read all the same";
            const bool warned = c.badByte >= 0 && time == 0;
            EXPECT_EQ(log.errors(), warned ? 1 : 0) << log.last();
            if (warned) {
                EXPECT_EQ(log.count({file + ": the byte " + std::to_string(c.badByte) + " (0x", "is no UTF-8",
                                     "save it as UTF-8"}),
                          1)
                    << log.last();
            }
        }
    }
}
