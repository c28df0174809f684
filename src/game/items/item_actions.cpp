// The item actions: giving an item, using up or returning the item in the hand, taking an item away,
// dropping the item in the hand and inserting an item into a box.
#include "game/items/item_actions.h"

#include "core/mistake_text.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "game/items/item_box.h"
#include "game/items/item_object.h"
#include "game/items/new_object_panel.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "platform/log.h"
#include "reflection/cast.h"
#include "reflection/engine_strings.h"

namespace Tovik {

namespace {

// Both the binding of the action list and the two FireEvent calls of CUseItemAction take the name
// from here, so the list that is declared and the one that is fired cannot drift apart.
const char kUseActionsList[] = "Actions";

// The item in the current inventory's hand; empty without an inventory or with an empty hand.
std::shared_ptr<CItem> HeldItem(const std::shared_ptr<CInventory>& inventory)
{
    return inventory ? inventory->GetSelectedItem() : nullptr;
}

// Whether an item handed over for presenting has a new-object window to wait in. The item asks the same
// inventory when it is picked up, and without a window it would go nowhere.
bool CanPresentItems()
{
    std::shared_ptr<IItemInventory> inventory = GetItemInventory();
    return inventory && inventory->GetNewObjectWindow();
}

} // namespace

// ---- CAddItemAction ------------------------------------------------------------------------------------

bool CAddItemAction::Execute()
{
    std::shared_ptr<CGameObject> target = m_Target.Lock();
    if (!target)
        return false;
    // The scene object is tried before the item itself. On this path only "Instant Collect" is
    // handed over: the cursor position and the custom texture have no effect, and neither does the
    // window check further down.
    if (std::shared_ptr<CItemObject> pickup = CastByClass<CItemObject>(target)) {
        // The pickup builds its own record.
        std::shared_ptr<CItem> item = pickup->GetItem();
        // Only an item that is there and not collectable stops the pickup; a pickup object without
        // an item still gets its OnPickup call, and the action reports success.
        if (item && !item->IsCollectable())
            return false;
        pickup->OnPickup(m_InstantCollect);
        return true;
    }
    std::shared_ptr<CItem> item = CastByClass<CItem>(target);
    if (!item || !item->IsCollectable())
        return false;
    // The flags start at 0 and each bit is added at most once, so the sums equal a bitwise or.
    // Instant and cursor together with a texture give 0x02 + 0x04 + 0x10 = 0x16; with both options
    // off and no texture the result is 0x08, present only.
    SItemPickInfo info;
    if (m_InstantCollect)
        info.flags += SItemPickInfo::kInstant;
    if (m_CollectFromCursorPosition)
        info.flags += SItemPickInfo::kFromCursor;
    if (!m_InstantCollect && !m_CollectFromCursorPosition)
        info.flags += SItemPickInfo::kPresent;
    if (!m_CustomPickTexture.empty())
        info.flags += SItemPickInfo::kCustomTexture;
    info.texture = m_CustomPickTexture;
    // An item to be presented with no window to show it in stays where it is, and the action says so
    // (once: a player clicks the element again and again).
    if ((info.flags & SItemPickInfo::kPresent) && !CanPresentItems()) {
        // The first-mention test limits the log line alone. The action returns false on every such
        // attempt, before PickUp is reached, so the item's state is not touched.
        if (IsFirstMention("item without a new-item window", GetFullName())) {
            std::shared_ptr<CHierarchy> owner = GetOwner();
            // What the game lacks, by the names of its own objects and maps.
            std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
            // The inventory may be there without the window, or not be there at all, and its owner
            // may be empty too. Each case gets its own wording, so no empty pointer is followed
            // while the message is built.
            std::shared_ptr<CHierarchy> hud = inventory ? inventory->GetOwner() : nullptr;
            const std::string lacks =
                inventory
                    ? "the inventory '" + inventory->GetName() + "' (CInventory) of " +
                          (hud ? hud->SourceNameInPlay() : std::string("the HUD")) +
                          " has no \"Item panel\" (a CNewObjectPanel), the new-item window"
                    : std::string("no map in play holds a CInventory, whose \"Item panel\" (a "
                                  "CNewObjectPanel) is the new-item window: the game's HUD map has none, "
                                  "or the project names no HUD");
            TOVIK_LOG(
                this, LOG_WARNING, "CAddItemAction::Execute", "%s",
                FormatMistake({owner ? owner->SourceNameInPlay() : "", GetName(), GetClassName(), "Target"},
                              "the item '" + item->GetName() +
                                  "' is to be shown in the new-item window before it goes into the "
                                  "inventory, and " +
                                  lacks +
                                  ", so the item is not given; give the HUD's inventory its \"Item "
                                  "panel\", or the action \"Instant Collect\" 1",
                              GuideSection::kHud)
                    .c_str());
        }
        return false;
    }
    // PickUp returns nothing, so true means that the item was handed over with its record, not
    // that it has arrived in the bar.
    item->PickUp(info);
    return true;
}

// A weaker test than Execute: a target that exists is enough. An item that is not collectable, or
// that has no window to be shown in, passes here and is still refused on execution.
bool CAddItemAction::ProbeTest()
{
    return m_Target.Lock() != nullptr;
}

// Reports the item's name under the font of the new-object window's name label, whichever collect
// options are set. A target that is a scene object fails the cast to CItem and adds no record
// here.
void CAddItemAction::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CActionLogic::CollectFontUsage(records);
    std::shared_ptr<CItem> item = CastByClass<CItem>(m_Target.Lock());
    if (!item)
        return;
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CNewObjectPanel> window = inventory ? inventory->GetNewObjectPanel() : nullptr;
    std::string font;
    if (window && window->GetNameLabelFont(font))
        records.emplace_back(font, item->GetItemName());
}

TOVIK_IMPLEMENT_CLASS(CAddItemAction, 0)
{
    bind.Field("Target", &CAddItemAction::m_Target);
    bind.Field("Instant Collect", &CAddItemAction::m_InstantCollect);
    bind.Field("Collect From Cursor Position", &CAddItemAction::m_CollectFromCursorPosition);
    bind.Field("Custom Pick Tetxure", &CAddItemAction::m_CustomPickTexture, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
}

// ---- CUseItemAction ------------------------------------------------------------------------------------

std::shared_ptr<CItem> CUseItemAction::GetTargetItem()
{
    return m_Target.Lock();
}

bool CUseItemAction::TargetIsInHand()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    std::shared_ptr<CItem> item = m_Target.Lock();
    // The test for an empty item comes first because a gone target and an empty hand are both
    // empty pointers, which would compare equal and count as a match.
    return item && HeldItem(inventory) == item;
}

bool CUseItemAction::Execute()
{
    if (!TargetIsInHand())
        return false;
    // Not tested again for empty: TargetIsInHand has just returned true, which it does only with
    // an inventory present.
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Any other action value leaves the item in the hand, yet the steps below still run. The item
    // can thus serve as a mere condition for the action list.
    if (m_Action == kRemoveItem)
        inventory->RemoveItem(m_Target.Lock());
    else if (m_Action == kDropItem)
        inventory->DropSelected(false);
    if (m_DeactivateOwner)
        if (std::shared_ptr<CGameObject> owner = CastByClass<CGameObject>(FindOwner()))
            owner->DisableInput();
    // Fired last, once the removal or drop has been requested and the owner's input is off. A drop
    // is asked for with its animation, so the list does not wait here for the item to reach its
    // slot.
    FireEvent(kUseActionsList);
    return true;
}

bool CUseItemAction::ProbeTest()
{
    return TargetIsInHand();
}

// Returns true even when the target is gone; the caller then receives an empty item and has to
// allow for it.
bool CUseItemAction::GetOnlyProbeItem(std::shared_ptr<CHierarchyObject>& item)
{
    item = m_Target.Lock();
    return true;
}

// Keeps the condition and the action list of Execute but leaves out its side effects: the item
// stays in the hand and the owner's input stays on.
bool CUseItemAction::ProbeExecute()
{
    if (!TargetIsInHand())
        return false;
    FireEvent(kUseActionsList);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CUseItemAction, 0)
{
    bind.Field("Target", &CUseItemAction::m_Target);
    bind.Field("Action", &CUseItemAction::m_Action, FIELD_EDITOR_40);
    bind.Field("Deactivate Owner", &CUseItemAction::m_DeactivateOwner);
    ActionList(bind, kUseActionsList);
}

// ---- CDestroyItemAction --------------------------------------------------------------------------------

bool CDestroyItemAction::Execute()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory)
        return false;
    // Whether a target was set is asked separately from whether it still lives. With Lock alone, a
    // target that is gone would look like one never set, and the unrelated item in the hand would
    // be removed instead.
    if (!m_Target.IsNull()) {
        // A target that is set but gone takes nothing away, and the action says so.
        std::shared_ptr<CItem> item = m_Target.Lock();
        if (!item)
            return false;
        // No check of the hand here, unlike CUseItemAction: a named target is passed on for
        // removal whether or not it is being held.
        inventory->RemoveItem(item);
        return true;
    }
    std::shared_ptr<CItem> held = HeldItem(inventory);
    if (!held)
        return false;
    inventory->RemoveItem(held);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CDestroyItemAction, 0)
{
    bind.Field("Target", &CDestroyItemAction::m_Target);
}

// ---- CDropItemAction -----------------------------------------------------------------------------------

bool CDropItemAction::Execute()
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    std::shared_ptr<CItem> held = HeldItem(inventory);
    // HeldItem gives an empty result without an inventory, so passing this test also proves that
    // the inventory pointer used below is set.
    if (!held)
        return false;
    std::shared_ptr<CItem> item = m_Target.Lock();
    // The target only narrows the action. When it locks to nothing, whatever is in the hand is
    // dropped; when it locks to an item, that must be the very one held.
    if (item && item != held)
        return false;
    inventory->DropSelected(false);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CDropItemAction, 0)
{
    bind.Field("Target", &CDropItemAction::m_Target);
}

// ---- CInsertItemToBox ----------------------------------------------------------------------------------

bool CInsertItemToBox::Execute()
{
    std::shared_ptr<CItem> item = m_Item.Lock();
    std::shared_ptr<CItemBox> box = m_ItemBox.Lock();
    // The box is asked only when both references still resolve, and its own answer becomes the
    // result, so a box that refuses the item makes the action fail.
    return item && box && box->DoInsertItem(item);
}

TOVIK_IMPLEMENT_CLASS(CInsertItemToBox, 0)
{
    bind.Field("Item", &CInsertItemToBox::m_Item);
    bind.Field("ItemBox", &CInsertItemToBox::m_ItemBox);
}

// ---- CDestroyZullObjectAction --------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CDestroyZullObjectAction, 0)
{
    bind.Field("Target", &CDestroyZullObjectAction::m_Target);
}

} // namespace Tovik
