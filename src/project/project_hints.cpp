// The lookup through which the project finds the game's hint side, and the map state the fast-forward
// compares to tell a step that changed nothing.
#include "project/project_hints.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/serialize_binary.h"

#include <utility>

namespace Tovik {

namespace {

ProjectHintsLookup& HintsLookupSlot()
{
    static ProjectHintsLookup lookup;
    return lookup;
}

} // namespace

void SetProjectHintsLookup(ProjectHintsLookup lookup)
{
    HintsLookupSlot() = std::move(lookup);
}

std::shared_ptr<IProjectHints> FindProjectHints()
{
    const ProjectHintsLookup& lookup = HintsLookupSlot();
    return lookup ? lookup() : nullptr;
}

bool WriteMapState(CHierarchy& map, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    std::vector<HierarchyObjectPtr> objects;
    map.CollectObjects(objects);
    if (objects.empty())
        return false;
    // The objects' reflected fields only, as the binary form writes them: reading them changes nothing
    // (a save's custom data may tidy its object up first).
    CBlockWriter writer;
    if (!writer.Open(std::make_shared<CMemoryStreamWriter>(bytes)))
        return false;
    for (const HierarchyObjectPtr& object : objects) {
        if (!object)
            continue;
        writer.WriteGuid(*object->GetGuid());
        writer.WriteFieldBlocks(*object->GetClass(), static_cast<const CRttiClass*>(object.get()));
    }
    return writer.Close();
}

} // namespace Tovik
