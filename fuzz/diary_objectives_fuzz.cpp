// Fuzz target for the objective page generator's saved state: the input is read as the generator's custom
// data (the panel's chunk, then the chunk of objective records) into a generator with two generation areas,
// which then lays the records out, shows its pages, writes its state again and is detached. The generator,
// its areas, a title and a description label, an objective and a state panel carry fixed identifiers (each
// of sixteen equal bytes, see kFixedIds), so a record that names them resolves and its labels are laid out
// over the areas and pages like the labels of a restored game.
#include "core/guid.h"
#include "core/stream_memory.h"
#include "game/diary/diary_objectives.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"

#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// One object of the generator's subtree: its identifier byte, name, class, parent (an index into this
// table, -1 for the root), position and size.
struct SFixedObject {
    std::uint8_t id;
    const char* name;
    const char* className;
    int parent;
    float x, y, width, height;
};

// The record's five identifiers in its order (title, description, objective, generator, state panel) are
// the bytes 1 to 5, as in the committed seeds; the areas are 6 and 7.
constexpr SFixedObject kFixedIds[] = {
    {4, "Generator", "CDiaryPageGenerator", -1, 0.0f, 0.0f, 700.0f, 400.0f},
    {6, "Area0", "CDiaryPageGenerationArea", 0, 0.0f, 0.0f, 300.0f, 400.0f},
    {7, "Area1", "CDiaryPageGenerationArea", 0, 400.0f, 0.0f, 300.0f, 400.0f},
    {1, "Title", "CLabel", 0, 0.0f, 0.0f, 300.0f, 30.0f},
    {2, "Description", "CLabel", 0, 0.0f, 0.0f, 300.0f, 60.0f},
    {3, "Objective", "CDiaryObjective", 0, 0.0f, 0.0f, 0.0f, 0.0f},
    {5, "StatePanel", "CPanel", 3, 0.0f, 0.0f, 24.0f, 24.0f},
};

// Sixteen bytes of the value, in the hierarchy's scope 0.
ZULL_GUID FixedGuid(std::uint8_t value)
{
    ZULL_GUID id;
    id.data1 = 0x01010101u * value;
    id.data2 = std::uint16_t(0x0101u * value);
    id.data3 = id.data2;
    std::memset(id.data4, value, sizeof id.data4);
    id.scope = 0;
    return id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = TovikFuzz::RegisterMapClasses();
    if (!ready || size > (1u << 20))
        return 0;
    auto hierarchy = CHierarchy::Create(false);
    std::vector<HierarchyObjectPtr> made;
    for (const SFixedObject& fixed : kFixedIds) {
        const HierarchyObjectPtr parent =
            fixed.parent < 0 ? hierarchy->GetRoot() : made[std::size_t(fixed.parent)];
        HierarchyObjectPtr object = parent ? hierarchy->CreateLoadedObject(FixedGuid(fixed.id), fixed.name,
                                                                           fixed.className, parent, false)
                                           : nullptr;
        if (!object) {
            hierarchy->Shutdown();
            return 0;
        }
        if (auto placed = CastByClassDescriptor<CHierarchyObject2D>(object); placed && fixed.width > 0.0f) {
            placed->SetPosition(vec2{fixed.x, fixed.y});
            placed->SetWidth(fixed.width);
            placed->SetHeight(fixed.height);
        }
        made.push_back(object);
    }
    auto generator = CastByClassDescriptor<CDiaryPageGenerator>(made[0]);
    if (!generator) {
        hierarchy->Shutdown();
        return 0;
    }
    auto reader = std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.state");
    generator->ReadCustomData(reader, GuidRemapMap());
    generator->PostLoad();
    for (int page = 0; page < generator->GetPageCount(); ++page)
        generator->ShowPage(page);
    std::vector<unsigned char> out;
    generator->WriteCustomData(std::make_shared<CMemoryStreamWriter>(out));
    hierarchy->Shutdown();
    return 0;
}
