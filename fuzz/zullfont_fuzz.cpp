// Fuzz target for font definition files (".zullfont"): any input is registered font by font into the
// registry or refused, and every registered description can be read back.
#include "filesystem/font_desc.h"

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
    auto files = TovikFuzz::PutInput("fuzz.zullfont", data, size);
    SFontServices services;
    services.fileSystem = files;
    CFontRegistry registry(services);
    registry.LoadFontFile("fuzz.zullfont", "en", 1.5f);
    for (const std::string& name : registry.GetFontNames()) {
        SFontDesc desc;
        registry.GetFontDesc(name, desc);
        std::set<uint32_t> characters;
        registry.GetFontCharset(desc.source, desc.gensize, characters);
        CFontRegistry::MakeFontKey(desc);
    }
    return 0;
}
