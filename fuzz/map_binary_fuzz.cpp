// Fuzz target for the map readers: the input is read as a binary twin map and as a raw object chunk into
// a hierarchy (with the scene, track and widget classes registered, so their custom data is reached),
// which is then cleared.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the binary form of the seed
// maps of the game layer's scene classes (fuzz_scene_maps.h), and ends.
#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"

#include "fuzz_map_classes.h"
#include "fuzz_scene_maps.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = TovikFuzz::RegisterMapClasses();
    (void)ready;
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        TovikFuzz::WriteSceneSeedMaps(out, true);
    if (size > (1u << 20))
        return 0;
    auto hierarchy = CHierarchy::Create(false);
    hierarchy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.zullbin"),
                                true);
    SLoadContext context;
    hierarchy->LoadRawObjects(std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.raw"),
                              nullptr, context);
    hierarchy->Shutdown();
    return 0;
}
