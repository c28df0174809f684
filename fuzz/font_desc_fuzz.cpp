// Fuzz target for a font's ".desc" side file: any input is read into an empty font instance or refused,
// and the glyphs of a read file can be looked up.
#include "gfx/font.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    TovikFuzz::PutInput("fuzz_12.desc", data, size);
    auto instance = std::make_shared<CGfxFontInstance>();
    if (instance->LoadDescFile("fuzz_12.desc")) {
        for (uint32_t codePoint : {0u, 32u, 65u, 160u, 0x20ACu})
            instance->FindGlyph(codePoint);
        instance->GetPageCount();
    }
    return 0;
}
