// Fuzz target for texture atlases: the input is read as a binary atlas and as an atlas XML file, and the
// entries it made are looked up.
#include "renderer/atlas_manager.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    SAtlasManagerServices services;
    services.fileSystem = TovikFuzz::PutInput("fuzz.xml", data, size);
    CZullAtlasManager manager;
    manager.SetServices(services);
    manager.ParseBinary(data, size, "fuzz.atlas");
    manager.LoadXml("fuzz.xml");
    for (const char* name : {"a", "a.png", "A.PNG", ""}) {
        manager.GetUVRect(name);
        manager.GetPartCount(name);
        std::string names[3];
        rect rects[3];
        int32_t width = 0, height = 0;
        manager.GetParts(name, 3, names, rects, width, height);
    }
    return 0;
}
