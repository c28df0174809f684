// The inventory's collecting of found items and the flights of their icons, and the presentation of the
// item in hand.
#include "game/items/inventory.h"

#include "game/items/inventory_slot.h"
#include "game/items/item_flight.h"
#include "widgets/panel.h"

namespace Tovik {

bool CInventory::OnCollected(const std::shared_ptr<CItem>& /*item*/, const SItemPickInfo& /*info*/)
{
    return false;
}

void CInventory::StartItemFlight(const std::shared_ptr<CItem>& /*item*/, const SItemPickInfo& /*info*/) {}

void CInventory::StartPanelFlight(const std::shared_ptr<CItem>& /*item*/, const vec2& /*windowPoint*/,
                                  const SItemPickInfo& /*info*/)
{
}

void CInventory::StartReturnToSlotFlight(const std::shared_ptr<CItem>& /*item*/,
                                         const SItemPickInfo& /*info*/)
{
}

void CInventory::StartReturnToMapFlight(const std::shared_ptr<CItem>& /*item*/) {}

std::shared_ptr<CItemFlight> CInventory::CreateItemFlight(const std::shared_ptr<CItem>& /*item*/)
{
    return nullptr;
}

vec2 CInventory::GetPausePosition()
{
    return vec2(kDefaultPointX, kDefaultPointY);
}

vec2 CInventory::GetPanelStartPosition()
{
    return vec2(kDefaultPointX, kDefaultPointY);
}

std::shared_ptr<CHierarchyObject> CInventory::GetFlightParticle()
{
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CInventory::GetFlightEndParticle()
{
    return nullptr;
}

vec2 CInventory::GetArrivalScale(const std::shared_ptr<CItem>& /*item*/,
                                 const std::shared_ptr<CHierarchyObject2D>& /*slot*/)
{
    return vec2(1.0f, 1.0f);
}

vec2 CInventory::GetSceneRatio(const std::shared_ptr<CItem>& /*item*/,
                               const std::shared_ptr<CHierarchyObject>& /*flight*/)
{
    return vec2(1.0f, 1.0f);
}

void CInventory::ShowItemSlot(const std::shared_ptr<CItem>& /*item*/) {}

void CInventory::HighlightItemForHint(const std::shared_ptr<CItem>& /*item*/) {}

bool CInventory::CanAutoHide()
{
    return CInventoryBase::CanAutoHide();
}

bool CInventory::HasBusySlot()
{
    return false;
}

void CInventory::Update(float dt)
{
    CInventoryBase::Update(dt);
}

void CInventory::GrantCheatItems() {}

void CInventory::RegisterMechanicsSounds() {}

void CInventory::OnDropAnimEnded() {}

void CInventory::RefreshHand() {}

void CInventory::SetDraggedItemShown(bool /*show*/) {}

void CInventory::EnsureDragPanel() {}

vec2 CInventory::GetHandPosition()
{
    return vec2(0.0f, 0.0f);
}

void CInventory::PlaceGrabbedItemIcon(const vec2& /*position*/) {}

std::shared_ptr<CHierarchyObject2D> CInventory::GetGrabbedItemIconObject()
{
    return nullptr;
}

void CInventory::OnHandDragUpdate(SDragGestureEventInfo* /*info*/) {}

void CInventory::OnHandGrabUpdate(SGrabGestureEventInfo* /*info*/) {}

} // namespace Tovik
