// Fuzz target for the mahjong piece types' hit-map name rule over any base name: an accepted name ends in
// ".png" or ".dds" (any letter case) after a stem free of folder, drive and forbidden characters, and its
// output is the stem with "_hitmap.bmp", never the base itself; a refused one gives no output and a reason.
#include "minigames/match_many/mahjong_piece.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > 4096)
        return 0;
    const std::string base(reinterpret_cast<const char*>(data), size);
    std::string output, reason;
    bool png = false;
    if (!MahjongHitmapName(base, output, png, reason)) {
        if (!output.empty() || reason.empty())
            __builtin_trap();
        return 0;
    }
    if (output == base || !reason.empty() || base.size() < 5)
        __builtin_trap();
    const std::string stem = base.substr(0, base.size() - 4);
    if (output != stem + "_hitmap.bmp" || stem.find_first_of("\\/:*?\"<>|") != std::string::npos)
        __builtin_trap();
    return 0;
}
