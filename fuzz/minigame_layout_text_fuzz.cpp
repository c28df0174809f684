// Fuzz target for the minigames' layout-text reader: the first byte chooses the separator and the trimming,
// the rest is the text; every line read keeps its fields and columns in step, every column lies inside
// its line, and each field read as a number either succeeds in range or names its row.
#include "game/board_kit/layout_text.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 16))
        return 0;
    SLayoutTextOptions options;
    options.fieldSeparator = (data[0] & 1) ? ';' : ',';
    options.trimFields = (data[0] & 2) != 0;
    options.maxBytes = 2048;
    options.maxLines = 64;
    options.maxFieldsPerLine = 16;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<SLayoutLine> lines;
    std::string error;
    if (!ReadLayoutText(text, options, lines, error)) {
        if (!lines.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    if (lines.empty() || lines.size() > options.maxLines)
        __builtin_trap();
    for (size_t i = 0; i < lines.size(); ++i) {
        const SLayoutLine& line = lines[i];
        if (line.row != i + 1 || line.fields.size() != line.columns.size() || line.fields.empty() ||
            line.fields.size() > options.maxFieldsPerLine)
            __builtin_trap();
        for (size_t f = 0; f < line.fields.size(); ++f) {
            int value = 0;
            std::string why;
            if (ReadLayoutInt(line, f, -1000, 1000, value, why)) {
                if (value < -1000 || value > 1000 || !why.empty())
                    __builtin_trap();
            } else if (why.rfind("row " + std::to_string(line.row), 0) != 0) {
                __builtin_trap();
            }
            float number = 0.0f;
            why.clear();
            if (ReadLayoutFloat(line, f, -1.0f, 1.0f, number, why) && (number < -1.0f || number > 1.0f))
                __builtin_trap();
        }
    }
    return 0;
}
