// The layout-text reader.
#include "game/board_kit/layout_text.h"

#include <charconv>
#include <cmath>

namespace Tovik {

namespace LayoutText {
namespace {

// The carriage return counts as blank because lines are cut at the line feed alone: in text with
// CRLF endings it stays at the end of each line's last field until trimming drops it.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string Where(const SLayoutLine& line, size_t index)
{
    // ReadLayoutText fills columns in step with fields; column 1 stands in for a line whose
    // columns are shorter than the index asked for.
    const size_t column = index < line.columns.size() ? line.columns[index] : 1;
    return "row " + std::to_string(line.row) + ", column " + std::to_string(column);
}

// The field without surrounding blanks; false for a field index the line does not have.
bool FieldText(const SLayoutLine& line, size_t index, std::string& text, std::string& error)
{
    // The message gives the 1-based field number in place of a column, since an absent field
    // starts nowhere.
    if (index >= line.fields.size()) {
        error = "row " + std::to_string(line.row) + ": field " + std::to_string(index + 1) + " is missing";
        return false;
    }
    const std::string& field = line.fields[index];
    size_t begin = 0, end = field.size();
    while (begin < end && IsBlank(field[begin]))
        ++begin;
    while (end > begin && IsBlank(field[end - 1]))
        --end;
    text = field.substr(begin, end - begin);
    // ReadLayoutInt and ReadLayoutFloat look at text[0] without a check of their own, so a field
    // of blanks alone has to be refused here.
    if (text.empty()) {
        error = Where(line, index) + ": the field is empty";
        return false;
    }
    return true;
}

} // namespace
} // namespace LayoutText

std::string UnescapeLayoutText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A recognised pair is consumed whole, left to right, so two backslashes followed by n
        // give one backslash and the letter n, not a line break. A backslash at the very end has
        // no partner and is copied.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool ReadLayoutText(const std::string& text, const SLayoutTextOptions& options,
                    std::vector<SLayoutLine>& lines, std::string& error)
{
    lines.clear();
    // The cap is tested on the raw text; unescaping only shortens it, so the cap bounds the
    // working copy too.
    if (text.size() > options.maxBytes) {
        error = "row 1, column 1: the text of " + std::to_string(text.size()) + " bytes is longer than " +
                std::to_string(options.maxBytes);
        return false;
    }
    const std::string unescaped = UnescapeLayoutText(text);
    size_t begin = 0;
    // The test admits begin equal to the size, so an empty text gives one line with one empty
    // field, and "a" with a final line break gives two lines, the second with one empty field.
    while (begin <= unescaped.size()) {
        size_t end = unescaped.find('\n', begin);
        if (end == std::string::npos)
            end = unescaped.size();
        if (lines.size() == options.maxLines) {
            error = "row " + std::to_string(lines.size() + 1) + ", column 1: more than " +
                    std::to_string(options.maxLines) + " lines";
            lines.clear();
            return false;
        }
        SLayoutLine line;
        line.row = lines.size() + 1;
        size_t fieldBegin = begin;
        while (true) {
            size_t fieldEnd = unescaped.find(options.fieldSeparator, fieldBegin);
            // The search runs over the whole text, so a separator found past the line's end
            // belongs to a later line and this field stops at the line's end.
            if (fieldEnd == std::string::npos || fieldEnd > end)
                fieldEnd = end;
            if (line.fields.size() == options.maxFieldsPerLine) {
                error = "row " + std::to_string(line.row) + ", column " +
                        std::to_string(fieldBegin - begin + 1) + ": more than " +
                        std::to_string(options.maxFieldsPerLine) + " fields";
                lines.clear();
                return false;
            }
            size_t a = fieldBegin, b = fieldEnd;
            if (options.trimFields) {
                while (a < b && LayoutText::IsBlank(unescaped[a]))
                    ++a;
                while (b > a && LayoutText::IsBlank(unescaped[b - 1]))
                    --b;
            }
            line.fields.push_back(unescaped.substr(a, b - a));
            // Columns count characters of the unescaped line, after trimming: in "a;  b" the
            // second field starts at column 3 untrimmed and at column 5 trimmed.
            line.columns.push_back(a - begin + 1);
            // The test comes after the push, so a trailing separator still yields an empty last
            // field: "a;" has two.
            if (fieldEnd == end)
                break;
            fieldBegin = fieldEnd + 1;
        }
        lines.push_back(std::move(line));
        if (end == unescaped.size())
            break;
        begin = end + 1;
    }
    return true;
}

bool ReadLayoutInt(const SLayoutLine& line, size_t index, int lo, int hi, int& value, std::string& error)
{
    std::string text;
    if (!LayoutText::FieldText(line, index, text, error))
        return false;
    // A sign alone leaves no digits and is refused; a blank between sign and digits fails the
    // digit test below.
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) {
        error = LayoutText::Where(line, index) + ": \"" + text + "\" is no whole number";
        return false;
    }
    long long parsed = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            error = LayoutText::Where(line, index) + ": \"" + text + "\" is no whole number";
            return false;
        }
        parsed = parsed * 10 + (text[i] - '0');
        // Stopping here keeps parsed from overflowing on long digit runs. With 0 .. 9 the limit is
        // 2147483657, so "99999999999" stops at its tenth digit, and either sign then fails the
        // range test.
        if (parsed > (long long)hi - (long long)lo + 2147483648LL)
            break; // far out of range already; the range test below reports it
    }
    if (text[0] == '-')
        parsed = -parsed;
    if (parsed < lo || parsed > hi) {
        error = LayoutText::Where(line, index) + ": " + text + " lies outside " + std::to_string(lo) +
                " .. " + std::to_string(hi);
        return false;
    }
    value = int(parsed);
    return true;
}

bool ReadLayoutFloat(const SLayoutLine& line, size_t index, float lo, float hi, float& value,
                     std::string& error)
{
    std::string text;
    if (!LayoutText::FieldText(line, index, text, error))
        return false;
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    double parsed = 0.0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    // The whole field must be used up, so "1.5x" fails; the finite test turns away "inf" and
    // "nan", which from_chars accepts.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) {
        error = LayoutText::Where(line, index) + ": \"" + text + "\" is no number";
        return false;
    }
    // The range is tested before narrowing to float: with hi at 1, "1.00000001" is refused
    // although it would round to 1. On failure value keeps what it held.
    if (parsed < double(lo) || parsed > double(hi)) {
        error = LayoutText::Where(line, index) + ": " + text + " lies outside the allowed range";
        return false;
    }
    value = float(parsed);
    return true;
}

} // namespace Tovik
