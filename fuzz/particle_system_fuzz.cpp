// Fuzz target for particle-system files: the length-prefixed XML document is read and loaded as a map into
// a hierarchy, and the curve blocks after it are read in curve mode.
#include "core/particle_system_file.h"
#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"

#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    static const bool ready = TovikFuzz::RegisterMapClasses();
    (void)ready;
    if (size > (1u << 20))
        return 0;
    auto stream = std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.zullps");
    std::shared_ptr<IXMLNode> document = ReadParticleSystemDocument(stream);
    if (document) {
        auto hierarchy = CHierarchy::Create(false);
        hierarchy->LoadXmlDoc(document, true);
        hierarchy->Shutdown();
    }
    for (int block = 0; block < 64 && !stream->IsEof(); ++block) {
        ParticleCurveBlock curves;
        if (!ReadParticleCurveBlock(*stream, kParticleCurveMode, curves))
            break;
    }
    return 0;
}
