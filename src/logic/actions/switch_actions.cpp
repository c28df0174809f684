// Switch, set-switch-target and map-element actions.
#include "logic/actions/switch_actions.h"

#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "reflection/cast.h"
#include "reflection/property.h"
#include "scenario/hierarchy_switcher.h"

namespace Tovik {

// ---- CSwitchAction -------------------------------------------------------------------------------------

bool CSwitchAction::Execute()
{
    std::shared_ptr<IHierarchyObject> target = m_Target.Lock();
    if (!target)
        return false;
    // The switcher is tried first and its branch always returns, so a switcher is never handed to
    // the HUD as a zoom.
    if (auto switcher = CastByClass<CHierarchySwitcher>(target)) {
        switcher->SwitchToTarget();
        // The mark is set after the switch was asked for, and only on a switcher; for a zoom
        // target the option has no effect.
        if (m_AllowSwitchOnSave)
            switcher->MarkActionSwitch();
        return true;
    }
    ILogicHud* hud = LogicHud();
    auto object = CastByClass<CHierarchyObject>(target);
    // Any other target is left to the HUD, whose answer becomes the result; without a HUD the
    // action returns false.
    return object && hud && hud->OpenZoomSwitcher(object);
}

bool CSwitchAction::ProbeTest()
{
    // Any target that resolves gives a yes, even one for which Execute would return false.
    return m_Target.Lock() != nullptr;
}

TOVIK_IMPLEMENT_CLASS(CSwitchAction, 0)
{
    bind.Field("Target", &CSwitchAction::m_Target);
    bind.Field("Allow Switch On Save", &CSwitchAction::m_AllowSwitchOnSave);
}

// ---- CSetSwitchTargetAction ----------------------------------------------------------------------------

bool CSetSwitchTargetAction::Execute()
{
    std::shared_ptr<CHierarchySwitcher> switcher = m_Switcher.Lock();
    std::shared_ptr<CHierarchyObject> target = m_NewTarget.Lock();
    if (!switcher || !target)
        return false;
    // The target is written through the switcher's property as an identifier, not as a pointer, so
    // the switcher has to bind a field named "Target".
    if (std::shared_ptr<IProperty> property = switcher->FindProperty("Target", ""))
        property->SetGuid(*target->GetGuid());
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSetSwitchTargetAction, 0)
{
    bind.Field("Switcher", &CSetSwitchTargetAction::m_Switcher);
    bind.Field("New Target", &CSetSwitchTargetAction::m_NewTarget);
}

// ---- CEnableMapElementsAction --------------------------------------------------------------------------

bool CEnableMapElementsAction::Execute()
{
    ILogicScene* scene = LogicScene();
    // Without a map or a scene nothing is done, and the action still returns true. The map objects
    // reference is passed on unchecked, so it arrives as null when it does not resolve.
    if (std::shared_ptr<CHierarchyObject> map = m_Map.Lock(); map && scene)
        scene->EnableMapElements(map, m_MapObjects.Lock(), m_Enable, m_MarkAsVisited);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CEnableMapElementsAction, 0)
{
    bind.Field("Map Objects Reference", &CEnableMapElementsAction::m_MapObjects);
    bind.Field("Map Reference", &CEnableMapElementsAction::m_Map);
    bind.Field("Enable", &CEnableMapElementsAction::m_Enable);
    bind.Field("Mark As Visited", &CEnableMapElementsAction::m_MarkAsVisited);
}

} // namespace Tovik
