// Tests of the XML tree: the dialect's reading rules, the setters and the retired nodes, and the writer.
#include "core/xml_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::ParseXmlText;
using TovikTest::SaveXmlText;
using TovikTest::XmlLogCounter;
using TovikTest::XmlStream;

// A document that holds one element, with or without a prolog, gives that element as the returned
// node itself, not as a child of some root. Blanks around a text belong to the value, so " x "
// keeps both of its spaces, while an element that holds only blanks has no value at all.
TEST(XmlNode, TextsOfSingleElements)
{
    struct Case {
        const char* document;
        const char* name;
        const char* value; // nullptr: the node has no value
    } cases[] = {
        {"<a>text</a>", "a", "text"},
        {"<a> x </a>", "a", " x "},
        {"<a>  </a>", "a", nullptr},
        {"<a/>", "a", nullptr},
        {"<a></a>", "a", nullptr},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- note -->\n<a>v</a>\n", "a", "v"},
        {"<?pi stuff?><a>v</a>", "a", "v"},
        {"<!DOCTYPE a><!-- x --><a>v</a>", "a", "v"},
        {"<a>caf\xC3\xA9</a>", "a", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        auto node = ParseXmlText(c.document);
        EXPECT_STREQ(node->GetName(), c.name);
        EXPECT_EQ(node->GetChildCount(), 0u);
        if (c.value) {
            EXPECT_FALSE(node->HasNoValue());
            EXPECT_STREQ(node->GetValue(), c.value);
        } else {
            // A missing value shows up in two ways: HasNoValue is true, and GetValue still returns
            // an empty string instead of null, since EXPECT_STREQ would fail on a null pointer.
            EXPECT_TRUE(node->HasNoValue());
            EXPECT_STREQ(node->GetValue(), "");
        }
    }
}

TEST(XmlNode, ChildrenInDocumentOrder)
{
    auto node = ParseXmlText("<r><a>1</a><b>2</b></r>");
    EXPECT_TRUE(node->NameIs("r"));
    // The counts are asserted, not just expected, because the lines below dereference GetChild(0)
    // and GetChild(1), and an index past the last child gives null.
    ASSERT_EQ(node->GetChildCount(), 2u);
    EXPECT_STREQ(node->GetChild(0)->GetName(), "a");
    EXPECT_STREQ(node->GetChild(0)->GetValue(), "1");
    EXPECT_STREQ(node->GetChild(1)->GetName(), "b");
    EXPECT_STREQ(node->GetChild(1)->GetValue(), "2");
    EXPECT_EQ(node->FindChild("b"), node->GetChild(1));
    // Names are compared with their case, so "B" does not find <b>. A failed search gives null, as
    // an index past the end does.
    EXPECT_EQ(node->FindChild("B"), nullptr);
    EXPECT_EQ(node->GetChild(2), nullptr);
}

TEST(XmlNode, NestingAndSelfClosing)
{
    auto node = ParseXmlText("<map v=\"2\">\n\t<OBJECT NAME=\"o\">\n\t\t<PROPERTY NAME=\"p\">1:2</PROPERTY>\n"
                             "\t\t<CHILD/>\n\t</OBJECT>\n\t<OBJECT NAME=\"q\"/>\n</map>\n");
    ASSERT_STREQ(node->GetName(), "map");
    ASSERT_EQ(node->GetChildCount(), 2u);
    auto object = node->GetChild(0);
    EXPECT_STREQ(object->GetAttribute("NAME"), "o");
    // The line breaks and tabs between the child tags are layout and do not become a value of
    // OBJECT. If they did, every indented file would look like text mixed with elements.
    EXPECT_TRUE(object->HasNoValue());
    ASSERT_EQ(object->GetChildCount(), 2u);
    EXPECT_STREQ(object->GetChild(0)->GetValue(), "1:2");
    EXPECT_STREQ(object->GetChild(1)->GetName(), "CHILD");
    EXPECT_STREQ(node->GetChild(1)->GetAttribute(std::string("NAME")), "q");
}

TEST(XmlNode, TextEndsItsElement)
{
    // A text is the element's whole content: its end tag follows it, comments inside are dropped.
    auto node = ParseXmlText("<r><p><a>te<!-- note -->xt</a></p><c/></r>");
    ASSERT_EQ(node->GetChildCount(), 2u);
    auto p = node->GetChild(0);
    ASSERT_EQ(p->GetChildCount(), 1u);
    EXPECT_STREQ(p->GetChild(0)->GetValue(), "text");
    EXPECT_STREQ(node->GetChild(1)->GetName(), "c");
    // A text beside elements cannot be held by a node: the document is refused, naming the element.
    XmlLogCounter log;
    auto mixed = ParseXmlText("<r><p><a>text<b/></a></p><c/></r>");
    // A refused document gives a node with an empty name, not null, so callers can tell the
    // failure by the name and still use the node.
    EXPECT_STREQ(mixed->GetName(), "");
    EXPECT_EQ(log.count({"test.xml", "mixed in <a>", "line 1"}), 1);
}

// The first top-level element is the root even when it has already closed itself: in "<a/><b/>"
// the node a is returned, and b is added under it instead of being dropped or refused.
TEST(XmlNode, SecondTopLevelElementBecomesChild)
{
    auto node = ParseXmlText("<a/><b/>");
    EXPECT_STREQ(node->GetName(), "a");
    ASSERT_EQ(node->GetChildCount(), 1u);
    EXPECT_STREQ(node->GetChild(0)->GetName(), "b");
}

TEST(XmlNode, AttributesWithBothQuotesAndFirstOccurrenceWins)
{
    // Blanks around '=' are allowed, and each kind of quote may stand inside the other kind. The
    // name x occurs twice, with 1 and then 2, and the reader keeps 1. SetAttribute works the other
    // way round, where the latest value replaces the earlier one.
    auto node = ParseXmlText("<a x = \"1\" y='it\"s' z=\"it's\"\tx='2' e=\"\"/>");
    EXPECT_STREQ(node->GetAttribute("x"), "1");
    EXPECT_STREQ(node->GetAttribute("y"), "it\"s");
    EXPECT_STREQ(node->GetAttribute("z"), "it's");
    EXPECT_TRUE(node->HasAttribute("e"));
    EXPECT_STREQ(node->GetAttribute("e"), "");
    EXPECT_FALSE(node->HasAttribute("X"));
}

// The end of a declaration cannot be found by looking for the next '>' or ']'. In the document
// with the entity e, the "]" and ">" inside the comment and the ">" inside "a>b" must be passed
// over, and the apostrophe in "it's" must not open a literal.
TEST(XmlNode, DocumentTypeDeclarationsAndBracketedSectionsAreDropped)
{
    // Each document's root r holds one child b and no value.
    const char* documents[] = {
        "<r><![IGNORE[x]]><b/></r>", // a section other than character data ends at its first '>'
        "<!DOCTYPE r><r><b/></r>",   // no comment follows the declaration
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r><b/></r>",
        "<!DOCTYPE r [\n<!ELEMENT r (b)>\n<!ATTLIST r x CDATA \"1\">\n]><r><b/></r>", // an internal subset
        "<!DOCTYPE r [ <!-- it's ] > --> <!ENTITY e \"a>b\"> ]><r><b/></r>",          // comments and literals
        "<r>\n\t<!-- c --> <?pi x?>\n\t<b/></r>", // blanks, a comment and an instruction before a child
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        auto node = ParseXmlText(document);
        EXPECT_STREQ(node->GetName(), "r");
        EXPECT_TRUE(node->HasNoValue());
        ASSERT_EQ(node->GetChildCount(), 1u);
        EXPECT_STREQ(node->GetChild(0)->GetName(), "b");
    }
}

// Only the full "]]>" closes a section: in "a]b]]c>" neither the single ']' nor the "]]" before c
// does. References are decoded outside a section but not inside it, so "&amp;" within one stays
// five characters long.
TEST(XmlNode, CharacterDataIsText)
{
    // What a character-data section holds is taken as it stands, joined with the text around it.
    const struct {
        const char* document;
        const char* value;
    } cases[] = {
        {"<a><![CDATA[x>y]]></a>", "x>y"},
        {"<a><![CDATA[a]b]]c>]]></a>", "a]b]]c>"},
        {"<a><![CDATA[<b/> &amp; &#65;]]></a>", "<b/> &amp; &#65;"},
        {"<a>1 &lt; <![CDATA[<2>]]> &amp; 3</a>", "1 < <2> & 3"},
        {"<a><![CDATA[x]]><![CDATA[y]]></a>", "xy"},
        {"<a> <![CDATA[ ]]> </a>", "   "}, // blanks in character data are a text
        {"<a><![CDATA[line\nnext]]><!-- c --></a>", "line\nnext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        XmlLogCounter log;
        auto node = ParseXmlText(c.document);
        EXPECT_STREQ(node->GetName(), "a");
        EXPECT_STREQ(node->GetValue(), c.value);
        EXPECT_EQ(log.errors(), 0);
    }
    XmlLogCounter log;
    // Character data counts as text for the mixing rule too, so a section beside <b/> is refused
    // just as plain text would be.
    EXPECT_STREQ(ParseXmlText("<r><![CDATA[x]]><b/></r>")->GetName(), "");
    EXPECT_EQ(log.count({"mixed in <r>"}), 1);
}

// The search for "-->" has to start right after the opening "<!--". Starting later would miss the
// terminator of "<!---->" and swallow what follows; starting earlier could reuse the opening's
// dashes. In "<!-- x --->" the first of the three dashes belongs to the comment.
TEST(XmlNode, CommentsEndAtTheirFirstTerminator)
{
    // The empty comment "<!---->" ends with its own terminator; "--->" ends a comment too.
    XmlLogCounter log;
    EXPECT_STREQ(ParseXmlText("<!----><a/>")->GetName(), "a");
    EXPECT_STREQ(ParseXmlText("<!-- x ---><a/>")->GetName(), "a");
    EXPECT_STREQ(ParseXmlText("<a><!----></a>")->GetName(), "a");
    EXPECT_STREQ(ParseXmlText("<a>x<!---->y</a>")->GetValue(), "xy");
    EXPECT_EQ(log.errors(), 0);
}

// A reference may be decimal or hexadecimal and is stored as UTF-8: 128512 is 0x1F600, which
// becomes the four bytes F0 9F 98 80. One that cannot be decoded is no error and stays as written:
// an unknown name, a missing semicolon, no digits or a wrong digit, zero, a surrogate such as
// D800, or a number above 10FFFF.
TEST(XmlNode, EntitiesAndCharacterReferencesAreDecoded)
{
    auto node = ParseXmlText("<a t=\"&lt;&gt;&amp;&quot;&apos;\" n='&#65;&#x42;&#x20AC;&#128512;'>"
                             "x &amp; y &unknown; &amp &#0; &#xD800; &#x110000; &#; &#x; &#12 &#x4g; &</a>");
    EXPECT_STREQ(node->GetAttribute("t"), "<>&\"'");
    EXPECT_STREQ(node->GetAttribute("n"), "AB\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_STREQ(node->GetValue(), "x & y &unknown; &amp &#0; &#xD800; &#x110000; &#; &#x; &#12 &#x4g; &");
}

// Texts that already look like markup are the hard cases. "&amp;" has to be saved with its
// ampersand escaped again, otherwise it would come back as a bare "&". Each text is tried as an
// attribute of the root, as an attribute of a child and as a value.
TEST(XmlNode, EscapedTextsReadBackUnchanged)
{
    const char* texts[] = {"a<b",        "a>b",       "x & y",
                           "say \"hi\"", "it's",      "&",
                           "&amp;",      "&#65;",     "<tag attr=\"v\"/>",
                           "trailing &", "& leading", "tab\tand\nnewline"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto node = CreateXmlNode();
        node->SetName("n");
        node->SetAttribute("a", text);
        node->AddChild()->SetName("c");
        node->GetChild(0)->SetAttribute("b", text);
        const std::string saved = SaveXmlText(node);
        auto back = ParseXmlText(saved);
        ASSERT_STREQ(back->GetName(), "n");
        EXPECT_STREQ(back->GetAttribute("a"), text);
        ASSERT_EQ(back->GetChildCount(), 1u);
        EXPECT_STREQ(back->GetChild(0)->GetAttribute("b"), text);
        // A lone value reads back too.
        auto leaf = CreateXmlNode();
        leaf->SetName("v");
        leaf->SetValue(text);
        EXPECT_STREQ(ParseXmlText(SaveXmlText(leaf))->GetValue(), text);
    }
}

TEST(XmlNode, WriterIndentsWithTabs)
{
    auto root = CreateXmlNode();
    root->SetName("root");
    root->SetAttribute("a", "1");
    auto x = root->AddChild();
    x->SetName("x");
    x->SetValue("5");
    root->AddChild()->SetName("y");
    root->AddChild(); // a node without a name writes nothing
    EXPECT_EQ(SaveXmlText(root), "<root a=\"1\">\n\t<x>5</x>\n\t<y/>\n</root>\n");

    EXPECT_EQ(SaveXmlText(ParseXmlText("<a/>")), "<a/>\n");
    EXPECT_EQ(SaveXmlText(ParseXmlText("<a></a>")), "<a/>\n");
    // Attributes are written in order of their names, not in the order they were read, so z and b
    // come out as b and z.
    EXPECT_EQ(SaveXmlText(ParseXmlText("<a z='2' b=\"1\"/>")), "<a b=\"1\" z=\"2\"/>\n");

    // Nothing is written without a writer, nor for a node without a name.
    root->Save(nullptr);
    EXPECT_EQ(SaveXmlText(CreateXmlNode()), "");
}

TEST(XmlNode, LevelsAboveTenAreNotIndented)
{
    auto root = CreateXmlNode();
    root->SetName("n0");
    auto node = root;
    for (int depth = 1; depth <= 12; ++depth) {
        // AddChild returns the new child, so node steps down one level each time while root keeps
        // hold of the whole chain.
        node = node->AddChild();
        node->SetName("n" + std::to_string(depth));
    }
    node->SetValue("v");
    const std::string saved = SaveXmlText(root);
    // The newline at the front of the searched text fixes the count at exactly ten tabs. Levels 11
    // and 12 get no tabs at all rather than being held at ten, and the end tag of n10 is indented
    // again.
    EXPECT_NE(saved.find("\n" + std::string(10, '\t') + "<n10>\n"), std::string::npos);
    EXPECT_NE(saved.find("\n<n11>\n<n12>v</n12>\n</n11>\n" + std::string(10, '\t') + "</n10>\n"),
              std::string::npos);
    // Read back: the same depth.
    auto back = ParseXmlText(saved);
    for (int depth = 1; depth <= 12; ++depth) {
        ASSERT_EQ(back->GetChildCount(), 1u);
        back = back->GetChild(0);
    }
    EXPECT_STREQ(back->GetValue(), "v");
}

TEST(XmlNode, ValueAndChildrenOfTheTopElementReadBack)
{
    auto node = CreateXmlNode();
    node->SetName("a");
    node->SetValue("t");
    node->AddChild()->SetName("b");
    const std::string saved = SaveXmlText(node);
    // The extra '<' after the value tells the reader that children follow the text. Without it the
    // same content is refused as mixed, so the writer must keep putting it there for such a node
    // to load again.
    EXPECT_EQ(saved, "<a>t<\n\t<b/>\n</a>\n");
    auto back = ParseXmlText(saved);
    EXPECT_STREQ(back->GetValue(), "t");
    ASSERT_EQ(back->GetChildCount(), 1u);
    EXPECT_STREQ(back->GetChild(0)->GetName(), "b");
}

// The same tree: names, values and children (the attributes are compared through the saved texts).
::testing::AssertionResult SameTree(const std::shared_ptr<IXMLNode>& a, const std::shared_ptr<IXMLNode>& b)
{
    // Building a std::string from a null pointer is undefined, so a null name or value is replaced
    // before it is compared or printed.
    auto text = [](const char* t) { return std::string(t ? t : "(none)"); };
    if (text(a->GetName()) != text(b->GetName()) || text(a->GetValue()) != text(b->GetValue()))
        return ::testing::AssertionFailure()
               << text(a->GetName()) << "=" << text(a->GetValue()) << " against " << text(b->GetName()) << "="
               << text(b->GetValue());
    // Comparing the counts first means that every index in the loop exists in both trees, so the
    // recursive call gets no null child.
    if (a->GetChildCount() != b->GetChildCount())
        return ::testing::AssertionFailure() << "children of " << text(a->GetName());
    for (unsigned i = 0; i < a->GetChildCount(); ++i) {
        // The first difference found is passed up unchanged, so the message names the node where
        // the trees part and not the root.
        auto result = SameTree(a->GetChild(i), b->GetChild(i));
        if (!result)
            return result;
    }
    return ::testing::AssertionSuccess();
}

TEST(XmlNode, LoadedDocumentsSaveAsTextThatLoadsToTheSameTree)
{
    const char* documents[] = {
        "<a>x<<b/>", // a text followed by "<<": the top element keeps both
        "<a>x<<b k=\"1\"/><c>y</c>",
        "<r><a>t</a><b q='&lt;'/></r>",
        "<a>&#32;&#9;</a>", // a value of blanks only
        "<a k=\"&quot;&amp;\" z=\" \"/>",
        "<a/><b/>", // a second top element becomes a child
        "<a b&c=\"1\"/>",
    };
    // A text that starts with a zero byte reads as an empty value, which is written as none.
    const std::string zeroText("<a>\0\0/</a>", 10);
    std::vector<std::string> texts(std::begin(documents), std::end(documents));
    // This text is added separately because it contains zero bytes: taken from the array of C
    // strings, it would end at the first of them.
    texts.push_back(zeroText);
    for (const std::string& document : texts) {
        SCOPED_TRACE(document);
        auto node = ParseXmlText(document);
        // Without this check a refused document could pass, since two empty trees are equal to
        // each other.
        ASSERT_STRNE(node->GetName(), "");
        const std::string saved = SaveXmlText(node);
        SCOPED_TRACE(saved);
        auto back = ParseXmlText(saved);
        EXPECT_TRUE(SameTree(node, back));
        // Saving the reloaded tree must give the same bytes again. This also covers the
        // attributes, which SameTree does not look at.
        EXPECT_EQ(SaveXmlText(back), saved);
    }
}

// Names containing '<', '>' or a quote are refused, also in a tag that follows a text and "<<". An
// ampersand is accepted, as the attribute b&c in the test above shows.
TEST(XmlNode, AttributeNamesHoldOnlyNameBytes)
{
    for (const char* document : {"<a <=\"1\"/>", "<a x<=\"1\"/>", "<a b>c=\"1\"/>", "<a \"=\"1\"/>",
                                 "<a '=\"1\"/>", "<r>t<<a <=\"1\"/>"}) {
        SCOPED_TRACE(document);
        XmlLogCounter log;
        auto node = ParseXmlText(document);
        EXPECT_STREQ(node->GetName(), "");
        EXPECT_GT(log.errors(), 0);
    }
}

TEST(XmlNode, SettersOnLoadedAndNewNodes)
{
    auto node = ParseXmlText("<a x=\"1\">v</a>");
    node->SetName("b");
    node->SetValue("w");
    node->SetAttribute("x", "2");
    node->SetAttribute("y", "");
    // An attribute with an empty name is dropped without effect, which the HasAttribute("") check
    // below confirms.
    node->SetAttribute("", "ignored");
    EXPECT_TRUE(node->NameIs(std::string("b")));
    EXPECT_STREQ(node->GetValue(), "w");
    EXPECT_STREQ(node->GetAttribute("x"), "2");
    EXPECT_TRUE(node->HasAttribute(std::string("y")));
    EXPECT_STREQ(node->GetAttribute("y"), "");
    EXPECT_FALSE(node->HasAttribute(""));
    // Setting an empty value is the same as having none, so a node cannot tell the two apart.
    node->SetValue("");
    EXPECT_TRUE(node->HasNoValue());
    node->SetName("");
    EXPECT_STREQ(node->GetName(), "");
    EXPECT_TRUE(node->NameIs(""));
    node->SetAttribute("x", "3");
    node->SetAttribute("x", "4");
    EXPECT_STREQ(node->GetAttribute("x"), "4");
}

TEST(XmlNode, RemovedChildStaysValidAndEmpty)
{
    auto node = ParseXmlText("<r><a k=\"1\"><c/></a><b/><d/></r>");
    auto a = node->GetChild(0);
    auto c = a->GetChild(0);
    node->RemoveChild(3); // out of range: nothing happens
    EXPECT_EQ(node->GetChildCount(), 3u);
    // Removal shifts the later children down, so b moves from index 1 to 0. The removed node is
    // emptied together with everything below it, which is why c loses its name as well, though
    // only its parent was removed.
    node->RemoveChild(0);
    ASSERT_EQ(node->GetChildCount(), 2u);
    EXPECT_STREQ(node->GetChild(0)->GetName(), "b");
    EXPECT_STREQ(node->GetChild(1)->GetName(), "d");
    EXPECT_STREQ(a->GetName(), "");
    EXPECT_FALSE(a->HasAttribute("k"));
    EXPECT_EQ(a->GetChildCount(), 0u);
    EXPECT_STREQ(c->GetName(), "");

    // Loading again empties the old tree; a reference kept from it still works.
    auto b = node->GetChild(0);
    node->Load(XmlStream("<n>1</n>"), 0);
    EXPECT_STREQ(node->GetValue(), "1");
    EXPECT_EQ(node->GetChildCount(), 0u);
    EXPECT_STREQ(b->GetName(), "");
    b->SetName("again");
    EXPECT_STREQ(b->GetName(), "again");
    // Releasing the retired nodes must leave alone those still referenced from outside: b is held
    // here, so it keeps the name it was given after it was retired.
    ReleaseRetiredXmlNodes();
    EXPECT_STREQ(b->GetName(), "again");
}

TEST(XmlNode, LoadReadsTheGivenCount)
{
    const std::string bytes = "<a>1</a><b>2</b>";
    auto stream = XmlStream(bytes);
    auto node = CreateXmlNode();
    // The first element takes exactly 8 bytes: three for "<a>", one for the text and four for
    // "</a>". The stream must stop there, because the next Load goes on from that position and
    // replaces the node's earlier content.
    node->Load(stream, 8);
    EXPECT_STREQ(node->GetName(), "a");
    EXPECT_EQ(node->GetChildCount(), 0u);
    EXPECT_EQ(stream->Tell(), 8u);
    node->Load(stream, 0); // the rest of the stream
    EXPECT_STREQ(node->GetName(), "b");
    EXPECT_STREQ(node->GetValue(), "2");
}

// The tree is built by hand because the reader refuses very deep nesting. A release that called
// itself for each child would need stack for all 200000 levels.
TEST(XmlNode, DeepHandBuiltTreeIsReleasedWithoutRecursion)
{
    auto root = CreateXmlNode();
    auto node = root;
    for (int i = 0; i < 200000; ++i)
        node = node->AddChild();
    // The handle to the deepest node goes first, so that root is the last one left and its reset
    // releases the whole chain in one go.
    node.reset();
    root.reset(); // must not exhaust the stack
    SUCCEED();
}
