// The game map family's class list, in registration order, and the services it answers.
#include "game/scene/register_game_map.h"

#include "game/scene/game_map.h"
#include "game/scene/game_map_location.h"
#include "game/scene/map_actions.h"
#include "hierarchy/hierarchy.h"
#include "project/project_game_map.h"

namespace Tovik {

namespace {

// Lets the project layer reach the game map through an interface: the lookup installed here passes
// a hierarchy to FindGameMap and returns the result as IProjectGameMap. RegisterGameMapClasses
// registers the classes first and installs the lookup last.
void InstallGameMapServices()
{
    SetProjectGameMapLookup(
        [](const std::shared_ptr<CHierarchy>& hierarchy) -> std::shared_ptr<IProjectGameMap> {
            // The map's pointer converts to the interface pointer and shares its ownership.
            return FindGameMap(hierarchy);
        });
}

} // namespace

void RegisterGameMapClasses()
{
    CGameMap::GetStaticClass();
    CGameMapPointer::GetStaticClass();
    CGameMapLocation::GetStaticClass();
    CGameMapConnector::GetStaticClass();
    CRefreshMapAction::GetStaticClass();
    CLockMapElementsAction::GetStaticClass();
    CMarkAsVisitedAction::GetStaticClass();
    CControlMapAction::GetStaticClass();
    CForceCurrentMapLocationAction::GetStaticClass();
    InstallGameMapServices();
}

} // namespace Tovik
