// The game map's actions and their bindings.
#include "game/scene/map_actions.h"

#include "game/scene/game_map.h"
#include "game/scene/game_map_location.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"

namespace Tovik {

bool CRefreshMapAction::Execute()
{
    if (std::shared_ptr<CGameMap> map = m_Map.Lock())
        map->RefreshMap();
    // Reports success even when the map reference is empty, like the other actions here.
    return true;
}

TOVIK_IMPLEMENT_CLASS(CRefreshMapAction, 0)
{
    bind.Field("Map", &CRefreshMapAction::m_Map);
}

bool CLockMapElementsAction::Execute()
{
    for (auto& target : m_Targets) {
        std::shared_ptr<CHierarchyObject> object = target.Lock();
        // Each target is tried as a location first, then as a connector; anything else, or an
        // empty reference, is passed over without ending the loop. The same call unlocks when
        // "Lock" is false.
        if (auto location = CastByClassDescriptor<CGameMapLocation>(object))
            location->SetLocked(m_Lock);
        else if (auto connector = CastByClassDescriptor<CGameMapConnector>(object))
            connector->SetLocked(m_Lock);
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CLockMapElementsAction, 0)
{
    bind.Field("Targets", &CLockMapElementsAction::m_Targets);
    bind.Field("Lock", &CLockMapElementsAction::m_Lock);
    bind.Field("Game Map", &CLockMapElementsAction::m_GameMap);
}

bool CMarkAsVisitedAction::Execute()
{
    // Only locations can be visited, so a connector in the list is skipped.
    for (auto& target : m_Targets)
        if (auto location = CastByClassDescriptor<CGameMapLocation>(target.Lock()))
            location->MarkVisited();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CMarkAsVisitedAction, 0)
{
    bind.Field("Targets", &CMarkAsVisitedAction::m_Targets);
}

bool CControlMapAction::Execute()
{
    // The map found earlier is remembered weakly, so this action does not keep it alive. Once it
    // is gone the lock gives null and the search below runs again.
    std::shared_ptr<CGameMap> map = m_map.lock();
    if (!map) {
        map = FindGameMap(GetOwner());
        // A failed search stores null, so the next run searches afresh and can find a map that
        // appeared in between.
        m_map = map;
    }
    if (!map)
        return true;
    switch (m_ControlType) {
    case kShow:
        map->ShowMap(m_Instant);
        break;
    case kHide:
        map->HideMap(m_Instant);
        break;
    case kToggle:
        // Decided from the map's state at this moment, so two toggles in a row need not cancel out
        // if something else shows or hides the map between them.
        if (map->IsShown())
            map->HideMap(m_Instant);
        else
            map->ShowMap(m_Instant);
        break;
    // Any other control type leaves the map alone and still counts as done.
    default:
        break;
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CControlMapAction, 0)
{
    // The number stored here selects the case in Execute, so the values of the control types must
    // stay stable for saved actions.
    bind.Field("Control Type", &CControlMapAction::m_ControlType).Flags(FIELD_EDITOR_40);
    bind.Field("Instant", &CControlMapAction::m_Instant);
}

bool CForceCurrentMapLocationAction::Execute()
{
    // Goes through the location's own enter handler, with no test of which map the player is in.
    if (std::shared_ptr<CGameMapLocation> location = m_Location.Lock())
        location->OnEnterLocation();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CForceCurrentMapLocationAction, 0)
{
    bind.Field("Location", &CForceCurrentMapLocationAction::m_Location);
}

} // namespace Tovik
