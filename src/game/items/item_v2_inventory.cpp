// The second-generation inventory base and its slot layout.
#include "game/items/item_v2_inventory.h"

#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Links an inventory with the layout that lists its slots, each side holding the other through a
// reference that is locked before use. Bind copies the inventory's size into the layout, Clear
// empties it, and CollectItemInstances walks the layout's slots to gather what they hold.
CItemV2Inventory::CItemV2Inventory() = default;
CItemV2Inventory::~CItemV2Inventory() = default;

void CItemV2Inventory::SetLayout(const std::shared_ptr<CItemInvSlotsLayout>& layout)
{
    if (layout)
        m_layout = layout;
    else
        m_layout.Reset();
}

// The list is not cleared first, so one list can gather several inventories; the result speaks of
// this call alone. With one dead entry, one empty slot and one filled slot, the list grows by one
// and the answer is true.
bool CItemV2Inventory::CollectItemInstances(std::vector<std::shared_ptr<CItemV2Instance>>& list)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!layout)
        return false;
    bool appended = false;
    for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots()) {
        std::shared_ptr<CItemV2Owner> slot = entry.Lock();
        if (!slot)
            continue;
        if (std::shared_ptr<CItemV2Instance> instance = slot->GetInstance()) {
            list.push_back(instance);
            appended = true;
        }
    }
    return appended;
}

CItemInvSlotsLayout::CItemInvSlotsLayout() = default;
CItemInvSlotsLayout::~CItemInvSlotsLayout() = default;

bool CItemInvSlotsLayout::Bind(const std::shared_ptr<CItemV2Inventory>& inventory)
{
    if (!inventory) {
        m_Inventory.Reset();
        return false;
    }
    m_Inventory = inventory;
    // The size is copied once here; a null inventory leaves the size and input flag as they were.
    SetWidth(inventory->GetWidth());
    SetHeight(inventory->GetHeight());
    SetNoInput(true);
    return true;
}

void CItemInvSlotsLayout::Clear()
{
    m_Inventory.Reset();
    // Taken first: a slot's deletion must not change the list being walked.
    std::vector<reference_ptr<CItemV2Owner>> slots;
    // From here m_Slots is empty, though the old slots still await deletion.
    slots.swap(m_Slots);
    for (reference_ptr<CItemV2Owner>& entry : slots)
        if (std::shared_ptr<CItemV2Owner> slot = entry.Lock())
            DeleteItemObjectLater(slot);
}

TOVIK_IMPLEMENT_CLASS(CItemV2Inventory, 0)
{
    bind.Field("Slot Template", &CItemV2Inventory::m_SlotTemplate);
}

TOVIK_IMPLEMENT_CLASS(CItemInvSlotsLayout, 8)
{
    bind.Field("Inventory", &CItemInvSlotsLayout::m_Inventory, FIELD_EDITOR_1);
    bind.Field("Slots", &CItemInvSlotsLayout::m_Slots, FIELD_EDITOR_1);
}

} // namespace Tovik
