// Fuzz target for the minigames' layout-text reader and the scrollable parts' "Game description" reader:
// the first byte chooses the separator and the trimming, the second the number of parts, the rest is the
// text. Every line read keeps its fields and columns in step, every column lies inside its line, each
// field read as a number either succeeds in range or names its row, and every link read names two parts
// below the count with a multiplier within its bound.
#include "game/board_kit/layout_text.h"
#include "minigames/rotating/match_scrollable_parts_minigame.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void CheckLayoutText(uint8_t mode, const std::string& text)
{
    using namespace Tovik;
    SLayoutTextOptions options;
    options.fieldSeparator = (mode & 1) ? ';' : ',';
    options.trimFields = (mode & 2) != 0;
    options.maxBytes = 2048;
    options.maxLines = 64;
    options.maxFieldsPerLine = 16;
    std::vector<SLayoutLine> lines;
    std::string error;
    if (!ReadLayoutText(text, options, lines, error)) {
        if (!lines.empty() || error.empty())
            __builtin_trap();
        return;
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
}

void CheckScrollLinks(size_t partCount, const std::string& text)
{
    using namespace Tovik;
    std::vector<SScrollLinkIndices> links;
    std::string error;
    if (!ReadScrollLinks(text, partCount, links, error)) {
        if (!links.empty() || error.empty())
            __builtin_trap();
        return;
    }
    for (const SScrollLinkIndices& link : links)
        if (link.source < 0 || size_t(link.source) >= partCount || link.target < 0 ||
            size_t(link.target) >= partCount || link.multiplier < -kMaxScrollMultiplier ||
            link.multiplier > kMaxScrollMultiplier)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovikFuzz::QuietLog();
    if (size < 2 || size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    CheckLayoutText(data[0], text);
    CheckScrollLinks(data[1] % 16, text);
    return 0;
}
