// The inventory mode of the HUD: full hiding of the current bar on leaving, its return on entering.
#include "game/hud/inventory_hud_mode.h"

#include "game/items/inventory_base.h"

namespace Tovik {

void cInventoryHudModeManager::Enter(CHUD*, bool)
{
    if (std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar())
        bar->RevertFullHide();
}

void cInventoryHudModeManager::Leave(CHUD*, bool)
{
    if (std::shared_ptr<CInventoryBase> bar = CInventoryBase::GetCurrentBar())
        bar->FullHide();
}

} // namespace Tovik
