// The lookup through which the project finds the game's hint side.
#include "project/project_hints.h"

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

} // namespace Tovik
