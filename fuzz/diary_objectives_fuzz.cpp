// Fuzz target for the objective page generator's saved state: the input is read as the generator's custom
// data (the panel's chunk, then the chunk of objective records) into a generator with two generation areas,
// which then lays the records out, shows its pages, writes its state again and is detached.
#include "core/stream_memory.h"
#include "game/diary/diary_objectives.h"
#include "hierarchy/hierarchy.h"

#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = TovikFuzz::RegisterMapClasses();
    if (!ready || size > (1u << 20))
        return 0;
    auto hierarchy = CHierarchy::Create(false);
    auto generator = CastByClassDescriptor<CDiaryPageGenerator>(
        hierarchy->CreateObjectByClassName("Generator", "CDiaryPageGenerator", hierarchy->GetRoot()));
    if (!generator)
        return 0;
    for (const char* name : {"Area0", "Area1"})
        hierarchy->CreateObjectByClassName(name, "CDiaryPageGenerationArea", generator);
    auto reader = std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.state");
    generator->ReadCustomData(reader, GuidRemapMap());
    generator->PostLoad();
    generator->ShowPage(0);
    std::vector<unsigned char> out;
    generator->WriteCustomData(std::make_shared<CMemoryStreamWriter>(out));
    hierarchy->Shutdown();
    return 0;
}
