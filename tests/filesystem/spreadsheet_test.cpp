// Tests of the dictionary workbooks: the exact bytes written, the round trip through the XML layer with a
// single encoding and decoding, the two worksheet flavours, malformed rows, the dictionary entities and
// damaged documents.
#include "filesystem/spreadsheet.h"

#include "core/stream_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Tovik;

namespace {

std::string Export(const TextTable& table)
{
    auto writer = std::make_shared<CMemoryStreamWriter>();
    EXPECT_TRUE(ExportSpreadsheet(writer, table));
    const auto& bytes = writer->GetData();
    return std::string(bytes.begin(), bytes.end());
}

bool Import(const std::string& bytes, TextTable& table, int variant = SPREADSHEET_WORKSHEET)
{
    auto reader =
        std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<unsigned>(bytes.size()), "text.xml");
    return ImportSpreadsheet(reader, table, variant);
}

// A workbook with the given rows (markup of the Table's children).
std::string Workbook(const std::string& rows, const char* worksheet = "Worksheet")
{
    // The ss: prefix is used without being declared here, so the reader has to take names as they
    // are written, prefix included. The Styles element in front must be passed over.
    return std::string(
               "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
               "<Styles><Style ss:ID=\"s1\"/></Styles>\n<") +
           worksheet + " ss:Name=\"Sheet1\"><Table>" + rows + "</Table></" + worksheet + "></Workbook>\n";
}

// Key and text are inserted as markup and not escaped, so a caller passes them already encoded.
// That lets a test put any entity or broken text into a cell.
std::string Row(const std::string& key, const std::string& text)
{
    return "<Row><Cell><Data ss:Type=\"String\">" + key + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
           text + "</Data></Cell></Row>";
}

} // namespace

TEST(Spreadsheet, ExportWritesTheWorkbookLayout)
{
    // The rows come out sorted by key, A before B, though the table passed below lists B first. An
    // empty text becomes a self-closing Data element, so the row keeps the two cells that the
    // import needs.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
        "\t<Worksheet ss:Name=\"Arkusz1\">\n"
        "\t\t<Table ss:ExpandedColumnCount=\"2\" x:FullColumns=\"1\" x:FullRows=\"1\">\n"
        "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"200\"/>\n"
        "\t\t\t<Column ss:AutoFitWidth=\"0\" ss:Width=\"500\"/>\n"
        "\t\t\t<Row>\n"
        "\t\t\t\t<Cell>\n"
        "\t\t\t\t\t<Data ss:Type=\"String\">A</Data>\n"
        "\t\t\t\t</Cell>\n"
        "\t\t\t\t<Cell>\n"
        "\t\t\t\t\t<Data ss:Type=\"String\">a &quot;b&quot; &amp; &lt;c&gt;</Data>\n"
        "\t\t\t\t</Cell>\n"
        "\t\t\t</Row>\n"
        "\t\t\t<Row>\n"
        "\t\t\t\t<Cell>\n"
        "\t\t\t\t\t<Data ss:Type=\"String\">B</Data>\n"
        "\t\t\t\t</Cell>\n"
        "\t\t\t\t<Cell>\n"
        "\t\t\t\t\t<Data ss:Type=\"String\"/>\n"
        "\t\t\t\t</Cell>\n"
        "\t\t\t</Row>\n"
        "\t\t</Table>\n"
        "\t</Worksheet>\n"
        "</Workbook>\n";
    EXPECT_EQ(Export({{"B", ""}, {"A", "a \"b\" & <c>"}}), expected);
}

TEST(Spreadsheet, RoundTripKeepsEveryTextByteForByte)
{
    // These texts would suffer from a second pass or from blank handling: "&nbsp;" and "&cr;"
    // already look like entities, and decoding twice would turn "&lt;" into "<". Outer blanks and
    // \r\n must also come back unchanged.
    const TextTable table = {
        {"AMP", "a & b && &amp; &lt; &#60; &nbsp; &cr;"},
        {"MARKUP", "<b>\"quoted\"</b> x > y"},
        {"UNICODE", "Zażółć gęślą jaźń \xE2\x82\xAC"},
        {"LINES", "first\nsecond\r\nthird\ttab"},
        {"BLANKS", "  padded  "},
        {"EMPTY", ""},
        {"APOS", "it's"},
    };
    const std::string bytes = Export(table);
    // One encoding on disk: an ampersand of the text is written once as "&amp;", never as "&amp;amp;".
    EXPECT_NE(bytes.find("a &amp; b &amp;&amp; &amp;amp; &amp;lt; &amp;#60; &amp;nbsp; &amp;cr;"),
              std::string::npos);
    EXPECT_NE(bytes.find("&lt;b&gt;&quot;quoted&quot;&lt;/b&gt; x &gt; y"), std::string::npos);
    EXPECT_EQ(bytes.find("&amp;lt;b"), std::string::npos);
    TextTable back;
    ASSERT_TRUE(Import(bytes, back));
    EXPECT_EQ(back, table);
}

TEST(Spreadsheet, KeysWithMarkupCharactersSurviveTheRoundTrip)
{
    // The XML writer escapes keys as it escapes texts, so no row is lost to a key holding '<'.
    const TextTable table = {{"A<B", "one"}, {"C&D", "two"}, {"E\"F>", "three"}, {"   ", "blank key"}};
    TextTable back;
    ASSERT_TRUE(Import(Export(table), back));
    EXPECT_EQ(back.at("A<B"), "one");
    EXPECT_EQ(back.at("C&D"), "two");
    EXPECT_EQ(back.at("E\"F>"), "three");
    // A key made only of blanks reads back too.
    EXPECT_EQ(back.at("   "), "blank key");
}

TEST(Spreadsheet, TheSecondFlavourNamesItsWorksheetWithThePrefix)
{
    // The variant chooses the element name that is searched for, literally with or without the
    // prefix. A workbook of the other flavour is a failure and not an empty result.
    const std::string bytes = Workbook(Row("K", "v"), "ss:Worksheet");
    TextTable table;
    EXPECT_FALSE(Import(bytes, table, SPREADSHEET_WORKSHEET));
    ASSERT_TRUE(Import(bytes, table, SPREADSHEET_SS_WORKSHEET));
    EXPECT_EQ(table, (TextTable{{"K", "v"}}));
}

TEST(Spreadsheet, MalformedRowsAreSkippedOneByOne)
{
    // Import goes on after a bad row and still returns true. The first row is an ordinary entry,
    // not a skipped header. With three cells the first two count; a single cell, a Cell without
    // Data and a Data nested in Font each drop the row. For a repeated key the first text stays,
    // and a text of blanks only becomes empty.
    const std::string rows =
        Row("Key", "Text") + // header row
        "<Row><Cell><Data>THREE</Data></Cell><Cell><Data>3</Data></Cell><Cell><Data>x</Data></Cell></Row>" +
        "<Row><Cell><Data>ONE</Data></Cell></Row>" +                                          // one cell
        "<Row><Cell><Data>NODATA</Data></Cell><Cell></Cell></Row>" +                          // no Data
        "<Row><Cell><Data>WRAP</Data></Cell><Cell><Font><Data>w</Data></Font></Cell></Row>" + // other element
        Row("DUP", "first") + Row("DUP", "second") + Row("BLANK", "   ") + Row("EMPTY", "") +
        "<Row ss:Height=\"20\"><Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">STYLED</Data></Cell>"
        "<Cell><Data ss:Type=\"Number\">42</Data></Cell></Row>";
    TextTable table;
    ASSERT_TRUE(Import(Workbook(rows), table));
    const TextTable expected = {{"Key", "Text"}, {"THREE", "3"}, {"DUP", "first"},
                                {"BLANK", ""},   {"EMPTY", ""},  {"STYLED", "42"}};
    EXPECT_EQ(table, expected);
}

TEST(Spreadsheet, DictionaryEntitiesAreDecodedOnce)
{
    struct Case {
        const char* onDisk;
        const char* text;
    };
    // Digits are read up to the first other character, so "&#65abc;" gives A. "&cr;" gives a
    // backslash and an n, not a line feed. When a reference cannot be resolved only its ampersand
    // is dropped: zero, the surrogate 0xD800, values above 0x10FFFF and numbers too large. 128512
    // is 0x1F600 and becomes four UTF-8 bytes.
    const Case cases[] = {
        {"line&#10;feed", "line\nfeed"},
        {"&#x41;&#X42;&#0x43;", "ABC"},
        {"&#65abc;", "A"},
        {"a&cr;b", "a\\nb"},
        {"a&nbsp;b", "a b"},
        {"&quot;&apos;&amp;&lt;&gt;", "\"'&<>"},
        {"&amp;lt; &amp;nbsp;", "&lt; &nbsp;"},
        {"&unknown; x", "unknown; x"},
        {"&#12 no end", "#12 no end"},
        {"&#; &#x; &#abc; &#0;", "#; #x; #abc; #0;"},
        {"&#x110000; &#xD800; &#xZZ;", "#x110000; #xD800; #xZZ;"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"&#99999999999;", "#99999999999;"},
        {"end&", "end"},
        {"&quo", "quo"},
    };
    for (const Case& c : cases) {
        std::string direct;
        DecodeXmlEntities(c.onDisk, direct);
        EXPECT_EQ(direct, c.text) << c.onDisk;
        // A fresh table for each case keeps an earlier entry under the same key from answering.
        // The look-up below uses operator[], so a key that was decoded differently shows up as an
        // empty text.
        TextTable table;
        ASSERT_TRUE(Import(Workbook(Row("K&amp;&nbsp;", c.onDisk)), table)) << c.onDisk;
        // Keys get the XML layer's decoding only.
        EXPECT_EQ(table["K&&nbsp;"], c.text) << c.onDisk;
    }
}

TEST(Spreadsheet, EncodeWritesTheFourEntities)
{
    std::string out;
    EncodeXmlEntities("\"a\" & <b>'\n\xC3\xA9", out);
    EXPECT_EQ(out, "&quot;a&quot; &amp; &lt;b&gt;'\n\xC3\xA9");
}

TEST(Spreadsheet, DamagedWorkbooksAreRejected)
{
    const std::string rows = Row("A", "a");
    // Several entries hold the complete row A before the damage, so a document that breaks late
    // must still fail as a whole. The last two end in the middle of an entity, where the decoder
    // meets the end of the data.
    const std::string damaged[] = {
        "",
        "not xml at all",
        "<Table>" + rows + "</Table>",
        "<Workbook><Worksheet>" + rows + "</Worksheet></Workbook>",
        "<Workbook><Worksheet><Table>" + rows + "</Worksheet></Workbook>",
        "<Workbook><Worksheet><Table>" + rows + "</Table></Worksheet>",
        "<Workbook><Worksheet><Table><Row><Cell><Data>A</Data></Cell>",
        Workbook(rows).substr(0, Workbook(rows).size() / 2),
        "<Workbook><Worksheet><Table><Row><Cell><Data>A&#",
        "<Workbook><Worksheet><Table><Row><Cell><Data>A</Data></Cell><Cell><Data>&amp",
    };
    for (const std::string& bytes : damaged) {
        TextTable table = {{"kept", "x"}};
        EXPECT_FALSE(Import(bytes, table)) << bytes;
    }
    TextTable table;
    EXPECT_FALSE(ImportSpreadsheet(nullptr, table, SPREADSHEET_WORKSHEET));
    EXPECT_FALSE(ExportSpreadsheet(nullptr, table));
}

TEST(Spreadsheet, OnlyTheFirstTableIsRead)
{
    const std::string bytes = "<Workbook><Worksheet><Table>" + Row("A", "1") + "</Table><Table>" +
                              Row("B", "2") + "</Table></Worksheet><Worksheet><Table>" + Row("C", "3") +
                              "</Table></Worksheet></Workbook>";
    TextTable table;
    ASSERT_TRUE(Import(bytes, table));
    EXPECT_EQ(table, (TextTable{{"A", "1"}}));
}

TEST(Spreadsheet, RandomlyDamagedWorkbooksNeverBreakTheReader)
{
    const std::string good =
        Export({{"A", "x &amp; <y> \"z\""}, {"B", "&#65; &nbsp; &cr; &#x;"}, {"C", "plain"}});
    const char alphabet[] = "<>/&#;x\"'= \nRowCellData";
    srand(1234);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        const int edits = 1 + rand() % 6;
        for (int i = 0; i < edits && !bytes.empty(); ++i) {
            // The loop condition keeps the size above zero, without which this remainder would
            // divide by zero: the resize below can cut the text down to nothing.
            const std::size_t at = static_cast<std::size_t>(rand()) % bytes.size();
            switch (rand() % 3) {
            case 0:
                // One less than sizeof leaves out the terminating null, so no null character is
                // put into the bytes, and one found in a text later must come from the reader.
                bytes[at] = alphabet[rand() % (sizeof(alphabet) - 1)];
                break;
            case 1:
                bytes.erase(at, 1 + static_cast<std::size_t>(rand() % 8));
                break;
            default:
                bytes.resize(at);
                break;
            }
        }
        TextTable table;
        // The result is ignored, since some edits leave a well-formed workbook. What counts is
        // that the reader returns and that no text holds a null character, for instance from a
        // reference to code zero.
        Import(bytes, table);
        for (const auto& entry : table)
            EXPECT_EQ(entry.second.find('\0'), std::string::npos);
    }
}
