// The lookup through which the project finds the game map of a hierarchy.
#include "project/project_game_map.h"

#include <utility>

namespace Tovik {

namespace {

ProjectGameMapLookup& GameMapLookupSlot()
{
    static ProjectGameMapLookup lookup;
    return lookup;
}

} // namespace

void SetProjectGameMapLookup(ProjectGameMapLookup lookup)
{
    GameMapLookupSlot() = std::move(lookup);
}

std::shared_ptr<IProjectGameMap> FindProjectGameMap(const std::shared_ptr<CHierarchy>& hierarchy)
{
    const ProjectGameMapLookup& lookup = GameMapLookupSlot();
    if (!hierarchy || !lookup)
        return nullptr;
    return lookup(hierarchy);
}

bool HasProjectGameMapLookup()
{
    return bool(GameMapLookupSlot());
}

} // namespace Tovik
