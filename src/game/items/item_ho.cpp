// The item hidden-object game's definition, instance, slot and listed-state action.
#include "game/items/item_ho.h"

#include "game/game_rooms.h"
#include "game/items/item_ho_inventory.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_widget.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "widgets/hud_cursor_context.h"

namespace Tovik {

namespace {

// The first item hidden-object inventory of the map, or empty.
std::shared_ptr<CIHOSInventory> FirstHoInventoryOf(const std::shared_ptr<CHierarchy>& map)
{
    if (!map)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found =
        map->FindObjectsOfClass(CIHOSInventory::GetStaticClass());
    if (!found || found->Count() == 0)
        return nullptr;
    // With several such inventories in one map, the first in the collection serves all callers
    // here, so instances and the listed-state action work on the same one.
    return CastByClassDescriptor<CIHOSInventory>(found->GetObjectAt(0));
}

} // namespace

// ---- definition ----

CIHOSItemDef::CIHOSItemDef() = default;
CIHOSItemDef::~CIHOSItemDef() = default;

// Makes this game's own instance class, which is the class CIHOSItemSlot::CanAccept insists on.
// The instance is created in the definition's hierarchy; a definition outside one gets none.
std::shared_ptr<CItemV2Instance> CIHOSItemDef::CreateInstanceObject()
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner)
        return nullptr;
    return CastByClassDescriptor<CItemV2Instance>(owner->CreateObject(
        CIHOSItemInstance::GetStaticClass(), CItemV2Instance::kObjectName, GetSelfObject()));
}

// ---- instance ----

CIHOSItemInstance::CIHOSItemInstance() = default;
CIHOSItemInstance::~CIHOSItemInstance() = default;

// Looked up again on each call rather than stored, so the answer follows the map the instance is
// in now.
std::shared_ptr<CItemV2Inventory> CIHOSItemInstance::GetInventory()
{
    return FirstHoInventoryOf(GetOwner());
}

// The inventory decides by its free room for this very instance. Without an inventory in the map
// the item cannot be picked at all.
bool CIHOSItemInstance::CanBePicked()
{
    auto inventory = CastByClassDescriptor<CIHOSInventory>(GetInventory());
    return inventory && inventory->HasRoomFor(CastByClassDescriptor<CItemV2Instance>(GetSelfObject()));
}

// ---- slot ----

CIHOSItemSlot::CIHOSItemSlot() = default;
CIHOSItemSlot::~CIHOSItemSlot() = default;

std::shared_ptr<CIHOSItemDef> CIHOSItemSlot::GetSlotDefinition() const
{
    return const_cast<reference_ptr<CIHOSItemDef>&>(m_Definition).Lock();
}

// Sets what the slot waits for and shows a picture of it. The old picture goes first in every
// case, so a slot never keeps the picture of an earlier definition; an empty definition just
// leaves the slot bare. A definition without the needed appearance is still kept and can still be
// filled.
void CIHOSItemSlot::SetDefinition(const std::shared_ptr<CIHOSItemDef>& definition)
{
    if (definition)
        m_Definition = definition;
    else
        m_Definition.Reset();
    ClearHelpAppearance();
    if (!definition)
        return;
    std::shared_ptr<CItemV2Appearance> appearance = definition->GetAppearance(3);
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!appearance || !owner)
        return;
    HierarchyObjectPtr self = GetSelfObject();
    // The slot shows a copy, so placing, scaling and later deleting it leaves the definition's own
    // appearance untouched.
    auto copy = CastByClassDescriptor<CItemV2Appearance>(owner->Clone(appearance, self));
    if (!copy)
        return;
    m_HelpAppearance = copy;
    if (copy->GetParentObject() != self)
        copy->Reparent(self, false);
    copy->SetPosition({0.0f, 0.0f});
    copy->SetVisible(true);
    const float width = copy->GetWidth();
    const float height = copy->GetHeight();
    // Width and height are fitted separately, so the picture fills the slot even if its
    // proportions change: a 160 by 100 picture in an 80 by 80 slot is scaled by 0.5 and 0.8. A
    // side of 0 keeps scale 1 to avoid dividing by zero.
    copy->SetScale({width != 0.0f ? GetWidth() / width : 1.0f, height != 0.0f ? GetHeight() / height : 1.0f});
}

void CIHOSItemSlot::ClearHelpAppearance()
{
    // The reference is emptied before the object is deleted, so the slot no longer points at it
    // while the deletion runs and a second call finds nothing to do.
    std::shared_ptr<CItemV2Appearance> help = m_HelpAppearance.Lock();
    m_HelpAppearance.Reset();
    if (!help)
        return;
    if (std::shared_ptr<CHierarchy> owner = help->GetOwner())
        owner->DeleteObject(help);
}

// The instance must be of this game's class and have exactly the definition the slot waits for; a
// slot without a definition accepts nothing. The two ignore flags reach only the base's test and
// cannot lift these conditions.
bool CIHOSItemSlot::CanAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreOccupied,
                              bool ignoreOwner)
{
    if (!instance || !instance->IsKindOf(CIHOSItemInstance::GetStaticClass()))
        return false;
    std::shared_ptr<CIHOSItemDef> wanted = GetSlotDefinition();
    if (!wanted || instance->GetDefinition() != wanted)
        return false;
    return CItemV2InvSlot::CanAccept(instance, ignoreOccupied, ignoreOwner);
}

void CIHOSItemSlot::PlaceWidget(const std::shared_ptr<CItemV2Widget>& widget)
{
    // Held across the placing: a final item ends the game, which queues this slot for deletion.
    HierarchyObjectPtr self = GetSelfObject();
    CItemV2InvSlot::PlaceWidget(widget);
    // The help picture stands for the missing item, so it goes once the real widget has been
    // placed.
    ClearHelpAppearance();
}

void CIHOSItemSlot::OnInstanceRemoved(const std::shared_ptr<CItemV2Instance>& instance)
{
    // Only the removal of the slot's own instance counts; a notice about any other instance
    // changes nothing.
    if (!instance || instance != GetInstance())
        return;
    // Definition, widget and picture are cleared before Refill, so the inventory finds this slot
    // already empty when it hands out new definitions.
    m_Definition.Reset();
    m_ItemWidget.Reset();
    ClearHelpAppearance();
    if (auto inventory = CastByClassDescriptor<CIHOSInventory>(instance->GetInventory()))
        inventory->Refill();
}

bool CIHOSItemSlot::GiveInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                   const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap)
{
    // The definition is dropped only after the base has handed the instance over. If that is
    // refused, the slot still knows its item.
    if (!CItemV2InvSlot::GiveInstanceTo(instance, target, animate, allowSwap))
        return false;
    m_Definition.Reset();
    return true;
}

void CIHOSItemSlot::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CItemV2InvSlot::HandleMouseEnter(from, position);
    std::shared_ptr<CIHOSItemDef> wanted = GetSlotDefinition();
    // The name is shown only while the slot waits for an item; a filled slot or one without a
    // definition shows none.
    if (!GetInstance() && wanted) {
        // The name stands beside the round's slots, as the bar's names stand beside the bar's slots: beside
        // the pointer it would lie on the slots' own picture (a jar, a tray) wherever the pointer is on it.
        GameHud().SetCursorContextObject(m_Inventory.Lock());
        ShowHudCursorContext(std::string(wanted->GetItemName()), color{1.0f, 1.0f, 1.0f, 1.0f},
                             std::string());
    }
}

void CIHOSItemSlot::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CItemV2InvSlot::HandleMouseLeave(to, position);
    // Undoes both steps of HandleMouseEnter, the context object and the text, without asking
    // whether a name was shown.
    GameHud().SetCursorContextObject(nullptr);
    ClearHudCursorContext();
}

// ---- listed-state action ----

bool CChangeIHOSListedStateAction::Execute()
{
    // The listed state is set before the refill, so the inventory already works with the new
    // value. A missing definition skips only this step: the refill still runs and the action still
    // reports success.
    if (std::shared_ptr<CIHOSItemDef> definition = m_Definition.Lock())
        definition->SetListed(m_Listed);
    if (std::shared_ptr<CIHOSInventory> inventory = FirstHoInventoryOf(GetOwner()))
        inventory->Refill();
    return true;
}

// ---- bindings ----

TOVIK_IMPLEMENT_CLASS(CIHOSItemDef, 0)
{
    bind.Field("Listed", &CIHOSItemDef::m_Listed);
}

TOVIK_IMPLEMENT_CLASS(CIHOSItemInstance, 8)
{
    bind.Field("Assigned To Slot", &CIHOSItemInstance::m_AssignedToSlot, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CIHOSItemSlot, 8)
{
    bind.Field("Definition", &CIHOSItemSlot::m_Definition, FIELD_EDITOR_1);
    bind.Field("Help Appearance", &CIHOSItemSlot::m_HelpAppearance, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CChangeIHOSListedStateAction, 0)
{
    bind.Field("Definition", &CChangeIHOSListedStateAction::m_Definition);
    bind.Field("Listed", &CChangeIHOSListedStateAction::m_Listed);
}

} // namespace Tovik
