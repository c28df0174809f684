// The size and type mechanics of hidden-object inventories.
#include "game/hidden_objects/ho_mechanics.h"

#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/items/inventory_base.h"
#include "hierarchy/visible_object.h"
#include "logic/logic_game.h"

namespace Tovik {

// Carries out an inventory's reactions to the stages of a hidden-object game through two
// independent strategies. The size mechanics decide when the game counts as active, what is hidden
// around it and how the player leaves it; the type mechanics decide when an arrived find is
// settled. Both hold their inventory weakly and look up its current instance on each call, so
// handlers must cope with either being gone.
std::shared_ptr<CHOInstance> CHOMechanicsBase::GetOwnerInstance() const
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    return owner ? owner->GetCurrentInstance() : nullptr;
}

// ---- full screen ---------------------------------------------------------------------------------------

bool CHOFullscreenMechanics::IsActive()
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    std::shared_ptr<CHOInstance> instance = GetOwnerInstance();
    // Being active is not enough: the instance must also have the same owner as the inventory.
    return owner && instance && instance->IsActive() && instance->GetOwner() == owner->GetOwner();
}

void CHOFullscreenMechanics::OnInstanceStart()
{
    // Paired with RevertFullHide, which is called both on leaving and on finishing.
    if (std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar())
        bar->FullHide();
}

void CHOFullscreenMechanics::OnFind()
{
    std::shared_ptr<CHOInstance> instance = GetOwnerInstance();
    // The HUD shows once the found items equal the real items less the pending finds: with 12 real
    // and 2 pending, that is at 10 found, not at 9.
    if (instance && instance->GetRealItemsToFind() - instance->GetPendingFinds() == instance->GetFoundItems())
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            hud->SetVisible(true);
}

void CHOFullscreenMechanics::OnInstanceLeft()
{
    if (std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar())
        bar->RevertFullHide();
}

void CHOFullscreenMechanics::OnInstanceFinished()
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return;
    // Hiding the inventory and restoring the bar need no instance, so they happen even if it is
    // gone; only the switch back depends on it.
    owner->SetVisible(false);
    if (std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar())
        bar->RevertFullHide();
    std::shared_ptr<CHOInstance> instance = GetOwnerInstance();
    // A game built into its location leaves the player where they are.
    if (instance && !instance->IsBuiltInLocation())
        if (std::shared_ptr<CBackSwitcher> back = GetBackSwitcher())
            back->SwitchToTarget();
}

std::shared_ptr<CBackSwitcher> CHOFullscreenMechanics::GetBackSwitcher()
{
    // An expired or empty cache leads to a new search, so a switcher that was not found is looked
    // for again next time.
    if (std::shared_ptr<CBackSwitcher> cached = m_backSwitcher.lock())
        return cached;
    std::shared_ptr<CBackSwitcher> found = FindFirstBackSwitcher(GetOwner());
    m_backSwitcher = found;
    return found;
}

// ---- mini ----------------------------------------------------------------------------------------------

bool CHOMiniMechanics::IsActive()
{
    std::shared_ptr<CHOInstance> instance = GetOwnerInstance();
    if (!instance || !instance->IsActive())
        return false;
    HierarchyObjectPtr zoom = instance->FindZoomContentAbove();
    if (!zoom)
        return false;
    ILogicHud* hud = LogicHud();
    // Without a logic HUD, the zoom's visibility in the tree decides instead.
    return hud ? hud->IsZoomContentVisible(zoom) : zoom->IsVisibleInTree();
}

void CHOMiniMechanics::OnInstanceFinished()
{
    std::shared_ptr<CHOInstance> instance = GetOwnerInstance();
    if (!instance)
        return;
    if (std::shared_ptr<CVisibleObject> zoom =
            CastByClassDescriptor<CVisibleObject>(instance->FindZoomContentAbove()))
        zoom->Hide();
}

// ---- labels and frog elements --------------------------------------------------------------------------

void CHOStandardMechanics::OnItemInInventory(const std::shared_ptr<CHOItemBase>& item)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return;
    if (std::shared_ptr<CHOEffects> effects = owner->GetEffects())
        effects->UpdateItemDisplay(owner->GetItems(), item, owner->GetLabelStyle(), std::string());
    // Called directly, even when there are no effects, so the find does not wait for any
    // animation.
    owner->InventoryEffectsOnItemFoundFinished();
}

void CHOFrogMechanics::OnItemInInventory(const std::shared_ptr<CHOItemBase>& item)
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return;
    // The follow-up is passed by name and not called here, so a rename of that function must reach
    // this string too.
    if (std::shared_ptr<CHOEffects> effects = owner->GetEffects())
        effects->UpdateItemDisplay(owner->GetItems(), item, owner->GetLabelStyle(),
                                   "InventoryEffectsOnItemFoundFinished");
}

void CHOFrogMechanics::OnInstanceFinished()
{
    std::shared_ptr<CHOInventory> owner = GetOwner();
    if (!owner)
        return;
    for (const std::weak_ptr<CHOItemBase>& entry : owner->GetItems()) {
        // Expired entries and items that are not frog items give no element and are skipped.
        std::shared_ptr<CFrogItem> frog = CastByClassDescriptor<CFrogItem>(entry.lock());
        std::shared_ptr<CFrogElement> element = frog ? frog->GetFrogElement() : nullptr;
        if (!element)
            continue;
        HierarchyObjectPtr home = element->GetHomeParent();
        // Items may share an element: after the first moves it home, the parents match and the
        // rest leave it alone. If the home parent no longer exists, the element stays where it is.
        if (home && element->GetParentObject() != home)
            element->Reparent(home, false);
    }
}

} // namespace Tovik
