// The inventory bar: the current inventory, the item in hand and its input filter, its use on scene
// objects, its drop back into the bar or the scene, its removal, the gesture starts and ends on the item
// targets, and the bindings.
#include "game/items/inventory.h"

#include "game/items/inventory_slot.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

namespace Tovik {

CInventory::CInventory() = default;
CInventory::~CInventory() = default;

std::shared_ptr<CInventory> CInventory::GetInstance()
{
    return nullptr;
}

void CInventory::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CInventoryBase::SetHierarchy(hierarchy);
}

void CInventory::DetachAll()
{
    CInventoryBase::DetachAll();
}

void CInventory::Enter()
{
    CInventoryBase::Enter();
}

bool CInventory::CollectFontNames(const std::string& fieldName, int contentPart,
                                  std::vector<std::string>& fonts, std::string& extraCharacters)
{
    return CInventoryBase::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

void CInventory::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CInventoryBase::CollectFontUsage(records);
}

bool CInventory::IsInFlight(float& remaining) const
{
    return CInventoryBase::IsInFlight(remaining);
}

void CInventory::FinishFlight()
{
    CInventoryBase::FinishFlight();
}

std::shared_ptr<CItem> CInventory::GetSelectedItem()
{
    return m_handItem.lock();
}

void CInventory::SetSelectedItem(const std::shared_ptr<CItem>& item)
{
    m_handItem = item;
}

void CInventory::SelectItem(const std::shared_ptr<CItem>& /*item*/) {}

bool CInventory::HoldStaticItem(const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

bool CInventory::ReleaseStaticItem(const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

std::shared_ptr<CItem> CInventory::TakeSelectedItem()
{
    return nullptr;
}

bool CInventory::ExchangeStaticItem(const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

void CInventory::UseSelectedItemOnObject(const std::shared_ptr<CItem>& /*item*/,
                                         const std::shared_ptr<CGameObject>& /*target*/)
{
}

void CInventory::DropSelected(bool /*immediate*/) {}

void CInventory::RemoveItem(const std::shared_ptr<CItem>& /*item*/) {}

void CInventory::ReleaseToItemBox(const std::shared_ptr<CItem>& item)
{
    ReleaseItemToBox(item);
}

bool CInventory::ReleaseItemToBox(const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

bool CInventory::CheckItemUse(const std::shared_ptr<CGameObject>& /*target*/,
                              const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

void CInventory::ApplyHandInputFilter() {}

void CInventory::ClearHandInputFilter() {}

bool CInventory::UsesDragGesture()
{
    return false;
}

void CInventory::OnHandDragStart(SDragGestureEventInfo* /*info*/, const std::shared_ptr<CWidget>& /*widget*/,
                                 const std::shared_ptr<CItem>& /*item*/)
{
}

void CInventory::OnHandDragEnd(SDragGestureEventInfo* /*info*/) {}

void CInventory::OnHandDragCancel(SDragGestureEventInfo* /*info*/) {}

void CInventory::OnHandGrabStart(SGrabGestureEventInfo* /*info*/, const std::shared_ptr<CWidget>& /*widget*/,
                                 const std::shared_ptr<CItem>& /*item*/)
{
}

void CInventory::OnHandGrabEnd(SGrabGestureEventInfo* /*info*/) {}

void CInventory::OnHandGrabCancel(SGrabGestureEventInfo* /*info*/) {}

bool CInventory::InterceptDragStart(SDragGestureEventInfo* /*info*/,
                                    const std::shared_ptr<CWidget>& /*widget*/,
                                    const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

bool CInventory::InterceptGrabStart(SGrabGestureEventInfo* /*info*/,
                                    const std::shared_ptr<CWidget>& /*widget*/,
                                    const std::shared_ptr<CItem>& /*item*/)
{
    return false;
}

void CInventory::RelayoutSlots() {}

void CInventory::CollectItems(std::vector<std::shared_ptr<CItem>>& /*items*/) {}

std::shared_ptr<CInventorySlot> CInventory::FindSlotOf(const std::shared_ptr<CItem>& /*item*/) const
{
    return nullptr;
}

std::shared_ptr<CNewObjectPanel> CInventory::GetNewObjectPanel()
{
    return std::dynamic_pointer_cast<CNewObjectPanel>(m_ItemPanel.Lock());
}

std::shared_ptr<IItemPresenter> CInventory::GetNewObjectWindow()
{
    return GetNewObjectPanel();
}

bool CInventory::UseOnPointerObject(const std::shared_ptr<CHierarchyObject>& /*object*/,
                                    bool /*clickWithoutUse*/, bool& tried)
{
    tried = false;
    return false;
}

void CInventory::ShowMissTap(const vec2& /*position*/) {}

void CInventory::ClearCursorContext(bool /*object*/, bool /*text*/) {}

void CInventory::DropInputInteraction() {}

void CInventory::Publish() {}

TOVIK_IMPLEMENT_CLASS(CInventory, 0)
{
    bind.Field("Item panel", &CInventory::m_ItemPanel);
    bind.Group("Item Flight");
    bind.Field("Averange Speed", &CInventory::m_AverangeSpeed);
    bind.Field("Speed sin multipler", &CInventory::m_SpeedSinMultipler);
    bind.Field("Pause time", &CInventory::m_PauseTime);
    bind.Field("Min flight time", &CInventory::m_MinFlightTime);
    bind.Field("Start Scale", &CInventory::m_StartScale);
    bind.Field("Pause position", &CInventory::m_PausePosition);
    bind.Field("Panel start position", &CInventory::m_PanelStartPosition);
    bind.Field("Particle", &CInventory::m_Particle);
    bind.Field("Flight end Particle", &CInventory::m_FlightEndParticle);
    bind.Group("Item Label");
    bind.Field("Font", &CInventory::m_Font);
    bind.Field("Color", &CInventory::m_Color);
    bind.Field("Completed Color", &CInventory::m_CompletedColor);
    bind.Field("Item Count Charset", &CInventory::m_ItemCountCharset, FIELD_TEXT);
    bind.Group("");
    bind.Field("Show on object collect", &CInventory::m_ShowOnObjectCollect);
    bind.Field("Inv Up Time After Hint", &CInventory::m_InvUpTimeAfterHint);
    bind.Field("Property Player Can Drop Item", &CInventory::m_PropertyPlayerCanDropItem, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot("OnItemPickFromInv").Values(&MakeActionClassList);
    bind.EventSlot("OnItemDropToInv").Values(&MakeActionClassList);
    bind.EventSlot("OnHint").Values(&MakeActionClassList);
    bind.Group("");
    bind.Function(MakeFunctionDef("DropSelected", &CInventory::DropSelectedAnimated));
    bind.Function(MakeFunctionDef("OnDropAnimEnded", &CInventory::OnDropAnimEnded));
    bind.Event(MakeTriggerDef<void()>("OnItemPickFromInv"));
    bind.Event(MakeTriggerDef<void()>("OnItemDrop"));
}

} // namespace Tovik
