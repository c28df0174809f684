// The XML spreadsheet workbooks that hold the localisation dictionaries: one worksheet whose rows hold a
// key in the first cell and its text in the second. Reading fills a key -> text table; writing saves one.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Tovik {

class IStreamReader;
class IStreamWriter;

// Key -> text, keys in byte-wise order.
using TextTable = std::map<std::string, std::string>;

// Worksheet element names of the two workbook flavours: variant 0 "Worksheet", variant 1 "ss:Worksheet".
enum : int {
    SPREADSHEET_WORKSHEET = 0,
    SPREADSHEET_SS_WORKSHEET = 1,
};

// Reads the first table of the first worksheet into the table (emptied first). Rows whose first two cells
// do not read as cells are skipped; the first row of a key wins. False, with a logged error, when the
// document is not a workbook or its worksheet, table or rows are missing or not closed.
bool ImportSpreadsheet(const std::shared_ptr<IStreamReader>& stream, TextTable& table, int variant);

// Reads a texts file as the game does: a workbook of either flavour. False, with a logged error naming the
// file and the shape the game reads, when it is neither.
bool ImportTextWorkbook(const std::shared_ptr<IStreamReader>& stream, TextTable& table);

// Writes the two header lines and the workbook with one row per entry, in key order. False when there is
// no writer.
bool ExportSpreadsheet(const std::shared_ptr<IStreamWriter>& writer, const TextTable& table);

// The entity form of a text: '"', '&', '<' and '>' as "&quot;", "&amp;", "&lt;" and "&gt;"; every other
// byte unchanged. The XML writer applies this form itself when it saves a value.
void EncodeXmlEntities(const std::string& text, std::string& out);

// Decodes the entities of a dictionary text: the named forms "quot", "apos", "amp", "lt", "gt", "nbsp"
// (a space) and "cr" (a backslash and 'n'), each consuming its fixed length, and numeric references up to
// their ';'. A '&' that starts none of them is dropped. A numeric reference with no number, code 0, a
// surrogate or a code above U+10FFFF is refused: only its '&' is dropped.
void DecodeXmlEntities(const std::string& text, std::string& out);

} // namespace Tovik
