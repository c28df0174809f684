// Shared set-up of the second-generation item tests: an inventory that places an instance in the first slot
// of its layout that takes it, an owner that refuses some definitions, the classes registered, and a map
// of a scene with pick-ups and slots and an inventory of three slots.
#pragma once

#include "game/items/item_v2.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_owner.h"
#include "hierarchy/hierarchy.h"

#include <memory>
#include <string>

namespace ItemV2Test {

// Places a taken instance in the first slot of its layout (its first child layout) that accepts it; with a
// flight when asked. The layout is found at post-load.
class CItemV2ShelfInventory : public Tovik::CItemV2Inventory {
    TOVIK_CLASS(CItemV2ShelfInventory, Tovik::CItemV2Inventory)
public:
    void PostLoad() override;
    bool TakeInstance(const std::shared_ptr<Tovik::CItemV2Instance>& instance, bool animate) override;
    bool HasRoomFor(const std::shared_ptr<Tovik::CItemV2Instance>& instance) override;
    void OnInstancePlaced(const std::shared_ptr<Tovik::CItemV2Instance>& instance) override;

    int placed = 0;
};

// An inventory slot that takes no instance of "Refused" (by reference), neither at its questions nor at its
// acceptance when "Refuse Late" is set (it then answers yes to CanAccept and refuses in Accept).
class CItemV2PickySlot : public Tovik::CItemV2InvSlot {
    TOVIK_CLASS(CItemV2PickySlot, Tovik::CItemV2InvSlot)
public:
    bool CanAccept(const std::shared_ptr<Tovik::CItemV2Instance>& instance, bool ignoreOccupied,
                   bool ignoreOwner) override;
    bool Accept(const std::shared_ptr<Tovik::CItemV2Instance>& instance, bool animate) override;

    Tovik::reference_ptr<Tovik::CItemV2Def> m_Refused;
    bool m_RefuseLate = false;

private:
    bool Refuses(const std::shared_ptr<Tovik::CItemV2Instance>& instance);
};

// True once the game's classes and the two above are registered.
bool ItemV2ClassesReady();

std::string G(int n);

// A scene "Room" (1024 x 768) with (every owner and the door centred on its pivot, so that the position
// names its centre):
//   Defs: Lamp (max 2, texture lamp.png, a preset of state 2 with texture lamp_inv.png), Key (no limit,
//   texture key.png), Coin (Pickups make them);
//   LampPickup at (100, 100), 80 x 80, count 1, definition Lamp;
//   CoinPickup at (300, 100), 80 x 80, count 3, definition Coin; shows its item;
//   Table, a plain slot at (500, 100), 80 x 80;
//   Door, an active element at (700, 300), 100 x 100, whose "OnUseItem" destroys the item in hand when it
//   is a key (extraUse adds to it);
//   Inventory (shelf) at (0, 600), 1024 x 168, with a layout of three slots A, B, C at (100, 40), (200, 40),
//   (300, 40) of the inventory (on the screen (100, 640), (200, 640), (300, 640)), 80 x 80 each; C is a
//   picky slot that refuses keys.
std::string RoomMap(const std::string& extraRoom = "", const std::string& pickyProperties = "");

} // namespace ItemV2Test
