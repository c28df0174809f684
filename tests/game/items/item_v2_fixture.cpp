// The second-generation item tests' shelf inventory, picky slot, class registration and room map.
#include "game/items/item_v2_fixture.h"

#include "game/scene/scene_fixture.h"
#include "reflection/class_binder.h"
#include "support/map_xml.h"

using namespace Tovik;
using namespace TovikTest;

namespace ItemV2Test {

// Stops at the first child that casts to a layout, so a later one is left alone. With no such
// child nothing is set here, and TakeInstance and HasRoomFor answer false while GetLayout gives
// nothing.
void CItemV2ShelfInventory::PostLoad()
{
    CItemV2Inventory::PostLoad();
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (auto layout = CastByClassDescriptor<CItemInvSlotsLayout>(GetChildObject(i))) {
            SetLayout(layout);
            break;
        }
}

// Asks with ignoreOccupied false and ignoreOwner true: a full slot is passed over, but an instance
// still held by the owner it is leaving can be taken. The first slot that says yes decides the
// result; if the move into it then fails, no later slot is tried.
bool CItemV2ShelfInventory::TakeInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!instance || !layout)
        return false;
    for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots()) {
        std::shared_ptr<CItemV2Owner> slot = entry.Lock();
        if (!slot || !slot->CanAccept(instance, false, true))
            continue;
        // A held instance has to be moved by its present owner, because Accept refuses one that is
        // held elsewhere. The last false forbids a swap.
        if (std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner())
            return owner->GiveInstanceTo(instance, slot, animate, false);
        return slot->Accept(instance, animate);
    }
    return false;
}

// Asks with the same flags as TakeInstance but moves nothing. A yes is no promise: a picky slot
// with m_RefuseLate set answers yes here and still turns the instance down in Accept.
bool CItemV2ShelfInventory::HasRoomFor(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CItemInvSlotsLayout> layout = GetLayout();
    if (!layout)
        return false;
    for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots())
        if (std::shared_ptr<CItemV2Owner> slot = entry.Lock(); slot && slot->CanAccept(instance, false, true))
            return true;
    return false;
}

void CItemV2ShelfInventory::OnInstancePlaced(const std::shared_ptr<CItemV2Instance>&)
{
    ++placed;
}

// Compares the definition objects, not their names. Testing refused for null makes an unset or
// dead reference refuse nothing, even for an instance whose own definition is gone, where two null
// pointers would otherwise match.
bool CItemV2PickySlot::Refuses(const std::shared_ptr<CItemV2Instance>& instance)
{
    std::shared_ptr<CItemV2Def> refused = m_Refused.Lock();
    return instance && refused && instance->GetDefinition() == refused;
}

bool CItemV2PickySlot::CanAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreOccupied,
                                 bool ignoreOwner)
{
    if (!m_RefuseLate && Refuses(instance))
        return false;
    return CItemV2InvSlot::CanAccept(instance, ignoreOccupied, ignoreOwner);
}

// Does not look at m_RefuseLate, so the refusal holds here in both modes, also for a caller that
// never asked CanAccept.
bool CItemV2PickySlot::Accept(const std::shared_ptr<CItemV2Instance>& instance, bool animate)
{
    if (Refuses(instance))
        return false;
    return CItemV2InvSlot::Accept(instance, animate);
}

TOVIK_IMPLEMENT_CLASS(CItemV2ShelfInventory, 0) {}

TOVIK_IMPLEMENT_CLASS(CItemV2PickySlot, 0)
{
    bind.Field("Refused", &CItemV2PickySlot::m_Refused);
    bind.Field("Refuse Late", &CItemV2PickySlot::m_RefuseLate);
}

// The static initialiser runs once and its answer is kept, a failure included. Both classes are
// touched before InitializeReflection runs.
bool ItemV2ClassesReady()
{
    static const bool ready = [] {
        if (!SceneTest::SceneClassesReady())
            return false;
        CItemV2ShelfInventory::GetStaticClass();
        CItemV2PickySlot::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

// The same n has to give the same key text at each call: RoomMap declares the key definition with
// G(5) and points to it elsewhere with G(5). Objects added through extraRoom need numbers the room
// does not use.
std::string G(int n)
{
    return Guid(91, n);
}

namespace {

// The pivot is half the size in whole numbers: 80 x 80 gives 40:40, and a width of 81 would also
// give 40.
std::string ItemV2Box(const std::string& position, int width, int height)
{
    return Property("Position", position) + Property("Width", std::to_string(width)) +
           Property("Height", std::to_string(height)) +
           Property("Pivot", std::to_string(width / 2) + ":" + std::to_string(height / 2));
}

} // namespace

std::string RoomMap(const std::string& extraRoom, const std::string& pickyProperties)
{
    const std::string defs =
        Object("Defs", "CHierarchyObject", G(2), "",
               Object("Lamp", "CItemV2Def", G(3),
                      Property("Item Name", "LAMP_NAME") + Property("Max Instances", "2") +
                          Property("Default Texture Name", "lamp.png"),
                      Object("Appearances_inv", "CItemAppearancePreset", G(4),
                             Property("AppearanceState", "2") + Property("TextureName", "lamp_inv.png"))) +
                   Object("Key", "CItemV2Def", G(5),
                          Property("Item Name", "KEY_NAME") + Property("Default Texture Name", "key.png")) +
                   Object("Coin", "CItemV2Def", G(6), Property("Default Texture Name", "coin.png")));
    // The condition is a child of the destroy action alone; the log action beside it has none.
    const std::string door = Object("Door", "CActiveElement", G(20), ItemV2Box("700:300", 100, 100),
                                    Object("OnUseItem_destroy", "CDestroyItemV2Action", G(21), "",
                                           Object("Conditions_key", "CIsItemPickedV2Condition", G(22),
                                                  Property("Item Definition", G(5)))) +
                                        SceneTest::LogAction("OnUseItem_log", G(23)));
    const std::string slot = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    // A slot appears twice, as a child of the layout and by key in Slots, whose order A, B, C is
    // the one TakeInstance follows. pickyProperties goes to C alone.
    const std::string inventory =
        Object("Inventory", "CItemV2ShelfInventory", G(30),
               Property("Position", "0:600") + Property("Width", "1024") + Property("Height", "168"),
               Object("Layout", "CItemInvSlotsLayout", G(31),
                      Property("Width", "1024") + Property("Height", "168") +
                          Property("Slots", G(32) + "|" + G(33) + "|" + G(34)),
                      Object("A", "CItemV2InvSlot", G(32),
                             Property("Position", "100:40") + slot + Property("Inventory", G(30))) +
                          Object("B", "CItemV2InvSlot", G(33),
                                 Property("Position", "200:40") + slot + Property("Inventory", G(30))) +
                          Object("C", "CItemV2PickySlot", G(34),
                                 Property("Position", "300:40") + slot + Property("Inventory", G(30)) +
                                     Property("Refused", G(5)) + pickyProperties)));
    return Map(Object("Room", "CHierarchyRoot", G(1), "",
                      defs +
                          Object("LampPickup", "CItemV2Pickup", G(10),
                                 ItemV2Box("100:100", 80, 80) + Property("Definition", G(3)) +
                                     Property("Texture Name", "lamp_spot.png")) +
                          Object("CoinPickup", "CItemV2Pickup", G(11),
                                 ItemV2Box("300:100", 80, 80) + Property("Definition", G(6)) +
                                     Property("Pickups Count", "3") + Property("Show Item", "1")) +
                          Object("Table", "CItemV2Slot", G(12), ItemV2Box("500:100", 80, 80)) + door +
                          inventory + extraRoom));
}

} // namespace ItemV2Test
