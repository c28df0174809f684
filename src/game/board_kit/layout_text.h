// The layout-text reader the boards' text formats stand on: the text unescaped ("\n" becomes a line break,
// "\\" one backslash), cut into lines and each line into fields, with a cap on its size; the field readers
// name the row and column of a bad value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Tovik {

struct SLayoutTextOptions {
    char fieldSeparator = ';';
    bool trimFields = false;       // blanks (and a carriage return) around each field dropped
    size_t maxBytes = 64 * 1024;   // a longer text is refused
    size_t maxLines = 4096;        // a text of more lines is refused
    size_t maxFieldsPerLine = 256; // a line of more fields is refused
};

struct SLayoutLine {
    size_t row = 0;                  // 1-based line number
    std::vector<std::string> fields; // as written (trimmed when asked)
    std::vector<size_t> columns;     // the 1-based column where each field starts
};

// "\n" (backslash, n) becomes a line break and two backslashes one; every other backslash stays.
std::string UnescapeLayoutText(const std::string& text);

// The lines of the text with their fields; false with the reason in error ("row R, column C: ...") when
// the text goes over a cap, and lines empty.
bool ReadLayoutText(const std::string& text, const SLayoutTextOptions& options,
                    std::vector<SLayoutLine>& lines, std::string& error);

// Field index of the line as a whole number in lo .. hi (an optional sign and digits, blanks around it
// allowed); false with the row and column named in error otherwise.
bool ReadLayoutInt(const SLayoutLine& line, size_t index, int lo, int hi, int& value, std::string& error);
// The same for a decimal number (C locale).
bool ReadLayoutFloat(const SLayoutLine& line, size_t index, float lo, float hi, float& value,
                     std::string& error);

} // namespace Tovik
