// ISlotBarInventory: what the slot bar and its slots ask of the inventory built on the bar, beyond what
// every item user asks of it (IItemInventory): taking an item into the hand, the hand's gesture kind, the
// redraw of the hand, the re-laying of the slots, and the counters' font, colour and landing effect.
#pragma once

#include "core/math_types.h"
#include "game/items/item.h"

#include <memory>
#include <string>

namespace Tovik {

class ISlotBarInventory : public IItemInventory {
public:
    // Takes the item into the hand (the inventory's own checks decide).
    virtual void SelectItem(const std::shared_ptr<CItem>& item) = 0;
    // The gesture kind that holds the item in hand: 0 mouse drag, 1 mouse grab, 2 touch drag, 3 touch grab,
    // 4 no gesture yet.
    virtual int GetHandState() = 0;
    // Redraws the item in hand; lays the slots out again after an item left the bar.
    virtual void RefreshHand() = 0;
    virtual void RelayoutSlots() = 0;
    // The counters' font and the colour factor of a completed item's counter.
    virtual std::string GetCounterFont() = 0;
    virtual color GetCompletedColor() = 0;
    // The effect shown where an item lands in its slot; empty when none is set.
    virtual std::shared_ptr<CHierarchyObject> GetFlightEndParticle() = 0;
};

} // namespace Tovik
