// The second-generation inventory and its slot layout: the bases that fix what an item instance finds as
// its inventory, what the hint search collects, and the ordered list of slot owners.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <vector>

namespace Tovik {

class CItemInvSlotsLayout;
class CItemV2Instance;
class CItemV2Owner;

class CItemV2Inventory : public CWidget {
    TOVIK_CLASS(CItemV2Inventory, CWidget)
public:
    CItemV2Inventory();
    ~CItemV2Inventory() override;

    virtual void OnInstancePlaced(const std::shared_ptr<CItemV2Instance>&) {}
    virtual bool HasRoomFor(const std::shared_ptr<CItemV2Instance>&) { return false; }
    // Puts the instance into one of the slots; the base takes nothing.
    virtual bool TakeInstance(const std::shared_ptr<CItemV2Instance>&, bool /*animate*/) { return false; }
    // Appends the instance of every slot of the layout that holds one; true when one was appended.
    virtual bool CollectItemInstances(std::vector<std::shared_ptr<CItemV2Instance>>& list);
    virtual bool TakesPartInHints() { return true; }

    std::shared_ptr<CItemInvSlotsLayout> GetLayout() { return m_layout.Lock(); }
    void SetLayout(const std::shared_ptr<CItemInvSlotsLayout>& layout);

    reference_ptr<CWidget> m_SlotTemplate;

protected:
    reference_ptr<CItemInvSlotsLayout> m_layout;
};

class CItemInvSlotsLayout : public CWidget {
    TOVIK_CLASS(CItemInvSlotsLayout, CWidget)
public:
    CItemInvSlotsLayout();
    ~CItemInvSlotsLayout() override;

    // Attaches the layout to the inventory, taking its size and no input; false for none.
    virtual bool Bind(const std::shared_ptr<CItemV2Inventory>& inventory);
    // Detaches it and queues every slot for deletion at the next project update.
    virtual void Clear();
    virtual bool BuildSlots() { return false; }
    virtual std::vector<reference_ptr<CItemV2Owner>>& GetSlots() { return m_Slots; }

    reference_ptr<CItemV2Inventory> m_Inventory;
    std::vector<reference_ptr<CItemV2Owner>> m_Slots;
};

} // namespace Tovik
