// Fuzz target for XML maps: the input is read as an XML document and loaded into a hierarchy as a whole map
// and as a tree of objects (with fields, references and triggers) under an existing object.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there the XML form of the seed maps
// of the game layer's scene classes (fuzz_scene_maps.h), and ends.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"
#include "fuzz_scene_maps.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    static const bool ready = [] {
        TovikFuzz::QuietLog();
        return TovikFuzz::RegisterMapClasses();
    }();
    (void)ready;
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        TovikFuzz::WriteSceneSeedMaps(out, false);
    if (size > (1u << 20))
        return 0;
    std::shared_ptr<IXMLNode> document =
        LoadXml(std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.zull"));
    auto hierarchy = CHierarchy::Create(false);
    hierarchy->LoadXmlDocument(document, true);
    SLoadContext context;
    hierarchy->LoadXmlTree(document, hierarchy->GetRoot(), context);
    hierarchy->RunLoadHooks();
    hierarchy->Shutdown();
    return 0;
}
