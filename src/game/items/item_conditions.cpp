// The item conditions: the item in the hand, the item's object state, its completeness and the content of
// an item box.
#include "game/items/item_conditions.h"

#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "reflection/class_binder.h"

namespace Tovik {

namespace {

// Shared by the bindings of several conditions; changing it renames the field in each of them.
const char kItemField[] = "Item";
const char kItemDescription[] = "An Item object to be checked by this condition.";

// The item in the current inventory's hand; empty without an inventory or with an empty hand.
std::shared_ptr<CItem> ItemInHand()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return inventory ? inventory->GetSelectedItem() : nullptr;
}

// The field routine the three object-state conditions share.
template <class T> void BindItemStateField(ClassBinder<T>& bind)
{
    bind.Field(kItemField, &T::m_Item).Description(kItemDescription);
}

} // namespace

// ---- CItemPickedCondition ------------------------------------------------------------------------------

bool CItemPickedCondition::Evaluate()
{
    std::shared_ptr<CItem> item = m_Item.Lock();
    // With nothing to check, the answer is the reversed flag itself: false for a plain condition,
    // true for a reversed one. The comparison at the end is returned without applying the flag.
    if (!item)
        return IsReversed();
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return IsReversed();
    return inventory->GetSelectedItem() == item;
}

bool CItemPickedCondition::ProbeTest()
{
    // The hand is not looked at: the probe asks whether the condition names an item to use, not
    // whether it is held now. A reversed condition wants the item out of the hand, so it names
    // none.
    return m_Item.Lock() && !IsReversed() && !m_IsBadItemCondition;
}

TOVIK_IMPLEMENT_CLASS(CItemPickedCondition, 0)
{
    bind.Field(kItemField, &CItemPickedCondition::m_Item).Description(kItemDescription);
    // Read only by ProbeTest; Evaluate gives the same answer with or without it.
    bind.Field("Is bad Item condition", &CItemPickedCondition::m_IsBadItemCondition)
        .Description("When selected, the action to which this condition is attached will not be treated as "
                     "a GPA.");
}

// ---- Object-state conditions ---------------------------------------------------------------------------

bool CItemStateCondition::Evaluate()
{
    // The shared part of the object-state conditions: it resolves the item and the missing case,
    // and each derived class supplies just the states it accepts through StateMatches.
    std::shared_ptr<CItem> item = m_Item.Lock();
    if (!item)
        return IsReversed();
    return StateMatches(item->GetObjectState());
}

bool CItemOnMapCondition::StateMatches(int32_t state) const
{
    return state == CItem::kStateInScene;
}

TOVIK_IMPLEMENT_CLASS(CItemOnMapCondition, 0)
{
    BindItemStateField(bind);
}

bool CItemInInvCondition::StateMatches(int32_t state) const
{
    // The hand counts as part of the inventory, so picking the item up from the bar does not make
    // this condition fail.
    return state == CItem::kStateInInventory || state == CItem::kStateInHand;
}

TOVIK_IMPLEMENT_CLASS(CItemInInvCondition, 0)
{
    BindItemStateField(bind);
}

bool CItemUsedUpCondition::StateMatches(int32_t state) const
{
    return state == CItem::kStateUsedUp;
}

TOVIK_IMPLEMENT_CLASS(CItemUsedUpCondition, 0)
{
    BindItemStateField(bind);
}

// ---- CItemIsCompletedCondition -------------------------------------------------------------------------

bool CItemIsCompletedCondition::Evaluate()
{
    // A target that resolves decides alone: if it is incomplete the answer is false, even with a
    // completed item in the hand. The hand is asked only when there is no target.
    if (std::shared_ptr<CItem> target = m_Target.Lock())
        return target->IsCompleted();
    if (std::shared_ptr<CItem> held = ItemInHand())
        return held->IsCompleted();
    // Neither a target nor a held item: the reversed flag is the answer, as in the conditions
    // above.
    return IsReversed();
}

TOVIK_IMPLEMENT_CLASS(CItemIsCompletedCondition, 0)
{
    bind.Field("Target", &CItemIsCompletedCondition::m_Target);
}

// ---- CItemInBoxCondition -------------------------------------------------------------------------------

bool CItemInBoxCondition::Evaluate()
{
    std::shared_ptr<CItemBox> box = m_ItemBox.Lock();
    // A missing box gives false whatever the reversed flag says.
    if (!box)
        return false;
    std::shared_ptr<CItem> inserted = box->GetInsertedItem();
    // With an item that resolves, exactly that object must be in the box, and the patterns play no
    // part.
    if (std::shared_ptr<CItem> item = m_Item.Lock())
        return inserted && inserted == item;
    // Without an item, whatever the box holds must match its good pattern: with the pattern "Key",
    // an inserted "Key_02" gives true. An item that fitted only by the general pattern or the list
    // gives false, as does an empty box.
    return inserted && box->MatchesGoodPattern(inserted);
}

TOVIK_IMPLEMENT_CLASS(CItemInBoxCondition, 0)
{
    bind.Field("ItemBox", &CItemInBoxCondition::m_ItemBox);
    bind.Field(kItemField, &CItemInBoxCondition::m_Item);
}

} // namespace Tovik
