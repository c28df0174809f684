// The inventory of the item hidden-object game: the row of slots it builds for the game it serves, fills
// with the definitions still to be found and hands back to the game when its map is left; and the layout
// that builds those slots from a template widget.
#pragma once

#include "game/items/item_v2_inventory.h"

#include <memory>

namespace Tovik {

class CIHOSInstance;

// Idle (no game, hidden) or serving one game (its layout shown); a game whose map is left is suspended
// with the layout parked under it, and resumes with the same slots.
class CIHOSInventory : public CItemV2Inventory {
    TOVIK_CLASS(CIHOSInventory, CItemV2Inventory)
public:
    static constexpr const char* kLayoutName = "__Layout";
    static constexpr const char* kTemplateName = "_Slot_Template";
    static constexpr const char* kTemplateTexture = "_whiteTex.png";

    CIHOSInventory();
    ~CIHOSInventory() override;

    // Tells the running game of a found item.
    void OnInstancePlaced(const std::shared_ptr<CItemV2Instance>& instance) override;
    // Some empty slot waits for the instance's definition.
    bool HasRoomFor(const std::shared_ptr<CItemV2Instance>& instance) override;
    // Into the first slot from the left that waits for the instance's definition.
    bool TakeInstance(const std::shared_ptr<CItemV2Instance>& instance, bool animate) override;
    // Only while a game runs with the inventory.
    bool TakesPartInHints() override { return GetRunningGame() != nullptr; }
    void Enter() override;
    // Suspends the game it serves, handing it the layout.
    void Leave() override;

    // Serves the game: resumes its parked layout, or builds and fills new slots. A second game is refused
    // while one is served; the served one asking again is answered true.
    virtual bool BeginGame(const std::shared_ptr<CIHOSInstance>& game);
    // Gives every free slot, from the left, the definition of the next waiting item in pick-up order.
    virtual void Refill();
    // The running game's "Items Count", 0 without one.
    virtual int32_t GetItemsCount();
    // Ends the served game: the layout and its slots are deleted, the game finished, the inventory hidden.
    virtual void EndGame();

    // "Slot Template", made as a green 100 x 100 panel when unset.
    std::shared_ptr<CWidget> GetSlotTemplate();
    std::shared_ptr<CIHOSInstance> GetRunningGame();
    // The slot layout among the inventory's children that was built for it (as a save taken while a game
    // ran keeps it), or none.
    std::shared_ptr<CItemInvSlotsLayout> FindLayoutBuiltFor();

private:
    reference_ptr<CIHOSInstance> m_runningGame;
};

// Builds one copy of the inventory's slot template per item of the game, evenly across the inventory, each
// with an item hidden-object slot inside.
class CIHOSSlotsLayout : public CItemInvSlotsLayout {
    TOVIK_CLASS(CIHOSSlotsLayout, CItemInvSlotsLayout)
public:
    static constexpr const char* kSlotName = "InvItemSlot";

    CIHOSSlotsLayout();
    ~CIHOSSlotsLayout() override;

    bool BuildSlots() override;
};

} // namespace Tovik
