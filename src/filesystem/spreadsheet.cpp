// Reading and writing the dictionary workbooks. The XML layer escapes values on write and decodes the
// standard entities and numeric references on read; the dictionary's own entity forms ("nbsp", "cr",
// lenient numbers, stray '&') are resolved on the raw text cells before the XML layer reads them, so every
// text goes through exactly one decoding.
#include "filesystem/spreadsheet.h"

#include "core/mistake_text.h"

#include "core/stream.h"
#include "core/stream_memory.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "platform/log.h"

#include <cstring>

namespace Tovik {

namespace {

bool StartsWith(const char* p, const char* end, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The result of reading one '&' sequence of a dictionary text.
struct SEntity {
    std::size_t consumed = 1; // bytes taken, the '&' included; 1 alone means the '&' is dropped
    bool hasCode = false;     // the sequence stands for the character code
    uint32_t code = 0;
    const char* literal = ""; // otherwise it stands for these bytes
};

// Reads a numeric reference "&#...;" at p; false when it is refused.
bool ReadNumericReference(const char* p, const char* end, SEntity& entity)
{
    const char* number = p + 2;
    const char* semicolon =
        static_cast<const char*>(std::memchr(number, ';', static_cast<std::size_t>(end - number)));
    if (!semicolon || semicolon == number)
        return false;
    const std::size_t n = static_cast<std::size_t>(semicolon - number);
    bool hex = (number[0] == 'x' || number[0] == 'X') && n > 1;
    for (std::size_t i = 1; hex && i < n; ++i)
        hex = IsHexDigit(number[i]);
    int value = 0;
    const bool ok = hex ? ParseHex(number, n, value, false) : ParseInt(number, n, value);
    // No number (code 0), surrogates and codes beyond Unicode would give a NUL or invalid UTF-8.
    if (!ok || value <= 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    entity.consumed = static_cast<std::size_t>(semicolon + 1 - p);
    entity.hasCode = true;
    entity.code = static_cast<uint32_t>(value);
    return true;
}

// Reads the '&' sequence at p (p < end, *p == '&').
SEntity ReadEntity(const char* p, const char* end)
{
    struct Named {
        const char* name;
        std::size_t length; // bytes consumed, '&' included; the ';' is assumed, not looked for
        uint32_t code;
        const char* literal;
    };
    static const Named kNamed[] = {
        {"quot", 6, '"', nullptr}, {"apos", 6, '\'', nullptr}, {"amp", 5, '&', nullptr},
        {"lt", 4, '<', nullptr},   {"gt", 4, '>', nullptr},    {"nbsp", 6, 0, " "},
        {"cr", 4, 0, "\\n"},
    };
    SEntity entity;
    const char* after = p + 1;
    for (const Named& named : kNamed) {
        if (!StartsWith(after, end, named.name))
            continue;
        entity.consumed = std::min(named.length, static_cast<std::size_t>(end - p));
        if (named.literal) {
            entity.literal = named.literal;
        } else {
            entity.hasCode = true;
            entity.code = named.code;
        }
        return entity;
    }
    if (after < end && *after == '#' && ReadNumericReference(p, end, entity))
        return entity;
    return SEntity();
}

// Appends the text of [begin, end) with its dictionary entities resolved: a character code in the form the
// XML layer decodes (so the document stays well formed), literal bytes as they are.
void PrepareCellText(const char* begin, const char* end, std::string& out)
{
    for (const char* p = begin; p < end;) {
        if (*p != '&') {
            out += *p++;
            continue;
        }
        const SEntity entity = ReadEntity(p, end);
        if (entity.hasCode)
            out += StringPrintf("&#x%X;", static_cast<unsigned>(entity.code));
        else
            out += entity.literal;
        p += entity.consumed;
    }
}

// Finds the end of markup starting at p ('<'): the position after its closing '>', skipping quoted
// attribute values, comments and bracketed sections; end when it is not closed.
const char* FindMarkupEnd(const char* p, const char* end)
{
    auto after = [end](const char* from, const char* marker) {
        const std::size_t n = std::strlen(marker);
        for (const char* q = from; q + n <= end; ++q) {
            if (std::memcmp(q, marker, n) == 0)
                return q + n;
        }
        return end;
    };
    if (StartsWith(p, end, "<!--"))
        return after(p + 4, "-->");
    if (StartsWith(p, end, "<![CDATA["))
        return after(p + 9, "]]>");
    char quote = 0;
    for (const char* q = p + 1; q < end; ++q) {
        if (quote) {
            if (*q == quote)
                quote = 0;
        } else if (*q == '"' || *q == '\'') {
            quote = *q;
        } else if (*q == '>') {
            return q + 1;
        }
    }
    return end;
}

// Copies the workbook with the dictionary entities of every text cell (the second cell of a row) resolved.
// Keys and markup are copied unchanged; the XML layer decodes them.
std::string PrepareWorkbook(const std::string& raw)
{
    std::string out;
    out.reserve(raw.size());
    const char* p = raw.data();
    const char* end = p + raw.size();
    int cell = 0;
    bool inData = false;
    while (p < end) {
        if (*p != '<') {
            const char* next =
                static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
            if (!next)
                next = end;
            if (inData && cell == 2)
                PrepareCellText(p, next, out);
            else
                out.append(p, next);
            p = next;
            continue;
        }
        const char* tagEnd = FindMarkupEnd(p, end);
        if (p + 1 < end && p[1] != '?' && p[1] != '!') {
            const bool closing = p[1] == '/';
            const char* name = p + (closing ? 2 : 1);
            const char* nameEnd = name;
            while (nameEnd < tagEnd && *nameEnd != '>' && *nameEnd != '/' &&
                   static_cast<unsigned char>(*nameEnd) > ' ')
                ++nameEnd;
            const std::string tag(name, nameEnd);
            const bool selfClosing = tagEnd - p >= 2 && tagEnd[-1] == '>' && tagEnd[-2] == '/';
            if (closing) {
                if (tag == "Row")
                    cell = 0;
                inData = false;
            } else if (tag == "Row") {
                cell = 0;
                inData = false;
            } else if (tag == "Cell") {
                ++cell;
                inData = false;
            } else {
                inData = tag == "Data" && !selfClosing;
            }
        }
        out.append(p, tagEnd);
        p = tagEnd;
    }
    return out;
}

bool At(CXMLSaxReader& reader, unsigned kind, const char* name)
{
    const SXmlToken& token = reader.Current();
    return !reader.AtEnd() && token.kind == kind && std::strcmp(token.name ? token.name : "", name) == 0;
}

// Reads "Cell" > "Data" > text or nothing > "Cell" closed; false leaves the cursor inside the row.
bool ReadCell(CXMLSaxReader& reader, std::string& out)
{
    if (!reader.IsAt(XML_TOKEN_OPEN, "Cell", true) || !reader.IsAt(XML_TOKEN_OPEN, "Data", true))
        return false;
    if (reader.Current().kind == XML_TOKEN_TEXT) {
        out = reader.Current().text ? reader.Current().text : "";
        if (!reader.Next())
            return false;
    } else if (reader.IsAt(XML_TOKEN_CLOSE, "Data", true)) {
        out.clear();
    } else {
        return false;
    }
    return reader.IsAt(XML_TOKEN_CLOSE, "Cell", true);
}

std::shared_ptr<IXMLNode> AddElement(const std::shared_ptr<IXMLNode>& parent, const char* name)
{
    auto child = parent->AddChild();
    child->SetName(name);
    return child;
}

} // namespace

void EncodeXmlEntities(const std::string& text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

void DecodeXmlEntities(const std::string& text, std::string& out)
{
    std::string result;
    result.reserve(text.size());
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        if (*p != '&') {
            result += *p++;
            continue;
        }
        const SEntity entity = ReadEntity(p, end);
        if (entity.hasCode)
            EncodeUtf8Char(entity.code, result);
        else
            result += entity.literal;
        p += entity.consumed;
    }
    out = std::move(result);
}

namespace {

enum class EWorkbookRead { Read, NotXml, OtherShape };

// Reads the workbook of one variant; NotXml when the document cannot be read as XML at all (the XML reader
// has said why, naming the file), OtherShape when it is XML of another shape.
EWorkbookRead ReadSpreadsheet(const std::shared_ptr<IStreamReader>& stream, TextTable& table, int variant)
{
    if (!stream)
        return EWorkbookRead::NotXml;
    const std::string& source = stream->GetName();
    const unsigned size = stream->GetSize();
    const unsigned position = stream->Tell();
    const unsigned left = position < size ? size - position : 0;
    if (left > kMaxStreamStringLength) {
        TOVIK_LOG(nullptr, LOG_ERROR, "CLocaleEditor::ImportSpreadsheet",
                  "%s: workbook of %u bytes is too large", source.c_str(), left);
        return EWorkbookRead::NotXml;
    }
    std::string raw(left, '\0');
    raw.resize(stream->Read(raw.data(), left));
    const std::string prepared = PrepareWorkbook(raw);
    auto memory = std::make_shared<CMemoryStreamReader>(
        prepared.data(), static_cast<unsigned>(prepared.size()), source.c_str());
    auto parser = ParseXml(memory);
    CXMLSaxReader reader;
    if (!parser || !reader.Open(parser))
        return EWorkbookRead::NotXml;

    auto fail = [&source](const char* what) {
        TOVIK_LOG(nullptr, LOG_INFO, "CLocaleEditor::ImportSpreadsheet", "%s: %s", source.c_str(), what);
        return EWorkbookRead::OtherShape;
    };
    const char* worksheet = variant == SPREADSHEET_SS_WORKSHEET ? "ss:Worksheet" : "Worksheet";
    if (!reader.IsAt(XML_TOKEN_OPEN, "Workbook", true))
        return fail("the document is not a workbook");
    if (!reader.SkipTo(XML_TOKEN_OPEN, worksheet, true))
        return fail("no worksheet");
    if (!reader.SkipTo(XML_TOKEN_OPEN, "Table", true))
        return fail("no table");

    table.clear();
    for (;;) {
        if (At(reader, XML_TOKEN_CLOSE, "Table")) {
            reader.Next();
            break;
        }
        if (!reader.SkipTo(XML_TOKEN_OPEN, "Row", true))
            return fail("the table is not closed");
        std::string key;
        std::string text;
        if (ReadCell(reader, key) && ReadCell(reader, text)) {
            // The XML layer has decoded the text once; the dictionary entities were resolved before it.
            table.emplace(key, text);
        }
        if (!reader.SkipTo(XML_TOKEN_CLOSE, "Row", true))
            return fail("a row is not closed");
    }
    if (!reader.SkipTo(XML_TOKEN_CLOSE, worksheet, true) ||
        !reader.SkipTo(XML_TOKEN_CLOSE, "Workbook", false))
        return fail("the worksheet or the workbook is not closed");
    return EWorkbookRead::Read;
}

} // namespace

bool ImportSpreadsheet(const std::shared_ptr<IStreamReader>& stream, TextTable& table, int variant)
{
    return ReadSpreadsheet(stream, table, variant) == EWorkbookRead::Read;
}

bool ImportTextWorkbook(const std::shared_ptr<IStreamReader>& stream, TextTable& table)
{
    if (!stream)
        return false;
    const unsigned start = stream->Tell();
    const EWorkbookRead first = ReadSpreadsheet(stream, table, SPREADSHEET_WORKSHEET);
    if (first == EWorkbookRead::Read)
        return true;
    // A document that is no XML the reader takes (an encoding it refuses) has been named with its cause
    // once: it is not read again as the other variant, nor blamed for its shape.
    if (first == EWorkbookRead::NotXml)
        return false;
    stream->Seek(start);
    if (ReadSpreadsheet(stream, table, SPREADSHEET_SS_WORKSHEET) == EWorkbookRead::Read)
        return true;
    TOVIK_LOG(nullptr, LOG_ERROR, "CLocaleEditor::LoadTextFile", "%s",
              FormatMistake(
                  {stream->GetName(), "", "", ""},
                  "it is not a readable text workbook, so the game has none of its texts; a texts file is "
                  "a <Workbook> that holds a <Worksheet> that holds a <Table> of <Row> elements, each "
                  "with a <Cell> of the key and a <Cell> of the text, each cell's text in a <Data>",
                  GuideSection::kTexts)
                  .c_str());
    return false;
}

bool ExportSpreadsheet(const std::shared_ptr<IStreamWriter>& writer, const TextTable& table)
{
    if (!writer)
        return false;
    auto root = CreateXmlNode();
    root->SetName("Workbook");
    root->SetAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    root->SetAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    root->SetAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    auto sheet = AddElement(root, "Worksheet");
    sheet->SetAttribute("ss:Name", "Arkusz1");
    auto sheetTable = AddElement(sheet, "Table");
    sheetTable->SetAttribute("ss:ExpandedColumnCount", "2");
    sheetTable->SetAttribute("x:FullColumns", "1");
    sheetTable->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"}) {
        auto column = AddElement(sheetTable, "Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    for (const auto& entry : table) {
        auto row = AddElement(sheetTable, "Row");
        // The XML writer escapes both values as it saves them, so they are given as they are.
        for (const std::string* value : {&entry.first, &entry.second}) {
            auto data = AddElement(AddElement(row, "Cell"), "Data");
            data->SetAttribute("ss:Type", "String");
            data->SetValue(*value);
        }
    }
    writer->WriteText("<?xml version=\"1.0\"?>\n");
    writer->WriteText("<?mso-application progid=\"Excel.Sheet\"?>\n");
    root->Save(writer);
    return true;
}

} // namespace Tovik
