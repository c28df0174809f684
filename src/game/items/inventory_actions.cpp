// The inventory bar actions: block, freeze and auto hiding of the current bar.
#include "game/items/inventory_actions.h"

#include "game/items/inventory.h"
#include "reflection/class_binder.h"

namespace Tovik {

bool CBlockInventoryAction::Execute()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    // The bar lists each requester once, so the same action blocks only once and only it releases.
    if (m_Block) {
        inventory->AddBlocker(GetSelfObject());
        inventory->Close();
    } else {
        inventory->RemoveBlocker(GetSelfObject());
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CBlockInventoryAction, 0)
{
    bind.Field("Block", &CBlockInventoryAction::m_Block);
}

bool CFreezeInventoryAction::Execute()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    inventory->Freeze(m_Freeze, m_AsSlidedIn);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CFreezeInventoryAction, 0)
{
    bind.Field("Freeze", &CFreezeInventoryAction::m_Freeze);
    bind.Field("As Slided in", &CFreezeInventoryAction::m_AsSlidedIn);
}

bool CSetInventoryAutoHidingAction::Execute()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    inventory->SetAutoHiding(m_EnableAutoHiding);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSetInventoryAutoHidingAction, 0)
{
    bind.Field("Enable auto hiding", &CSetInventoryAutoHidingAction::m_EnableAutoHiding);
}

} // namespace Tovik
