// Fuzz target for the tile games' texts: the line commands the portal and the mosaic read from
// "ReceiveCustomValue" and the "x:y:type" entries of "Required Positions". The first byte chooses: 0 or 2
// (mod 4), the rest is one portal or one mosaic command; odd, the rest is a list of entries, one a line. An
// accepted command names a row or a column, the portal's keeps its direction to -1 .. 1 once clamped and the
// mosaic's amount is a finite number; every accepted entry came from three parts.
#include "minigames/tiles/portal_minigame.h"
#include "minigames/tiles/switchable_mosaic_minigame.h"

#include "fuzz_files.h"

#include <cmath>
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
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 4 == 2) {
        SStripCommand command;
        if (ReadStripCommand(text, command) &&
            (text.size() < 5 || command.vertical != (text[0] == 'v') || !std::isfinite(command.amount)))
            __builtin_trap();
        return 0;
    }
    if (data[0] % 2 == 0) {
        SPortalMove move;
        if (ReadLineCommand(text, move)) {
            if (text.size() < 5 || (text[0] != 'h' && text[0] != 'v') || text[1] != ':')
                __builtin_trap();
            if (move.vertical != (text[0] == 'v'))
                __builtin_trap();
            const int32_t direction = ClampLineDirection(move.direction);
            if (direction < -1 || direction > 1)
                __builtin_trap();
        }
        return 0;
    }
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            entries.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    size_t threeParts = 0;
    for (const std::string& entry : entries) {
        size_t colons = 0;
        for (char c : entry)
            colons += c == ':' ? 1 : 0;
        threeParts += colons == 2 ? 1 : 0;
    }
    if (ReadRequiredPositions(entries).size() > threeParts)
        __builtin_trap();
    return 0;
}
