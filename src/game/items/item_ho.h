// The items of the item hidden-object game: a definition that may be listed for the slots, an instance that
// may be picked only while a slot waits for it, the slot that waits for one definition and shows its help
// picture, and the story action that lists or unlists a definition.
#pragma once

#include "game/items/item_v2.h"
#include "game/items/item_v2_owner.h"
#include "logic/actions/action_logic.h"

#include <memory>

namespace Tovik {

class CItemV2Appearance;

class CIHOSItemDef : public CItemV2Def {
    TOVIK_CLASS(CIHOSItemDef, CItemV2Def)
public:
    CIHOSItemDef();
    ~CIHOSItemDef() override;

    // The base's instance object, of the game's instance class.
    std::shared_ptr<CItemV2Instance> CreateInstanceObject() override;
    virtual void SetListed(bool listed) { m_Listed = listed; }
    virtual bool IsListed() const { return m_Listed; }

    bool m_Listed = true;
};

class CIHOSItemInstance : public CItemV2Instance {
    TOVIK_CLASS(CIHOSItemInstance, CItemV2Instance)
public:
    CIHOSItemInstance();
    ~CIHOSItemInstance() override;

    // Only while a free slot of the running game waits for this instance's definition.
    bool CanBePicked() override;
    // The first item hidden-object inventory of the instance's map.
    std::shared_ptr<CItemV2Inventory> GetInventory() override;

    bool m_AssignedToSlot = false;
};

// Free (no definition), waiting (definition, help picture), incoming (the accepted item flies in) and
// holding (the found item); see SetDefinition, PlaceWidget, OnInstanceRemoved and GiveInstanceTo.
class CIHOSItemSlot : public CItemV2InvSlot {
    TOVIK_CLASS(CIHOSItemSlot, CItemV2InvSlot)
public:
    CIHOSItemSlot();
    ~CIHOSItemSlot() override;

    // Shows the wanted item's name in the HUD's context label while the slot waits.
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    // The inventory slot's placing (which tells the game of the find), then the help picture goes.
    void PlaceWidget(const std::shared_ptr<CItemV2Widget>& widget) override;
    // The held item destroyed: the slot is free again and the inventory refills it.
    void OnInstanceRemoved(const std::shared_ptr<CItemV2Instance>& instance) override;
    // Only a game instance of the slot's own definition.
    bool CanAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreOccupied,
                   bool ignoreOwner) override;
    // The held item given away: the slot is free again, without a refill.
    bool GiveInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                        const std::shared_ptr<CItemV2Owner>& target, bool animate, bool allowSwap) override;
    // Deletes the help picture at once.
    virtual void ClearHelpAppearance();

    // Binds the slot to the definition (empty frees it) and shows a copy of its waiting picture scaled to
    // the slot.
    void SetDefinition(const std::shared_ptr<CIHOSItemDef>& definition);
    // "Definition" resolved (named apart from the owner's question for the held item's definition).
    std::shared_ptr<CIHOSItemDef> GetSlotDefinition() const;

    reference_ptr<CIHOSItemDef> m_Definition;
    reference_ptr<CItemV2Appearance> m_HelpAppearance;
};

class CChangeIHOSListedStateAction : public CActionLogic {
    TOVIK_CLASS(CChangeIHOSListedStateAction, CActionLogic)
public:
    // Writes "Listed" into the definition, then refills the first item hidden-object inventory of the map.
    bool Execute() override;

    reference_ptr<CIHOSItemDef> m_Definition;
    bool m_Listed = true;
};

} // namespace Tovik
