// Fuzz target for opening a font file with FreeType through the graphics file system: any input is
// rasterised at a small generation size into glyph pages, or refused.
#include "filesystem/font_desc.h"
#include "gfx/font.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    TovikFuzz::PutInput("fuzz.ttf", data, size);
    SFontDesc definition;
    definition.source = "fuzz.ttf";
    definition.size = definition.gensize = 12;
    auto instance = std::make_shared<CGfxFontInstance>();
    instance->BuildFromFontFile(definition, {32u, 65u, 103u, 0xE9u, 0x20ACu, 0x4E2Du});
    return 0;
}
