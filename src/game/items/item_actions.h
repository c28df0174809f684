// The actions on classic inventory items: giving an item (from a scene pickup or by its definition),
// using up or returning the item in the hand once it was used on an object, taking an item away, dropping
// the item in the hand, inserting an item into a box, and an action that only keeps a reference.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

#include <string>
#include <vector>

namespace Tovik {

class CGameObject;
class CItem;
class CItemBox;

class CAddItemAction : public CActionLogic {
    TOVIK_CLASS(CAddItemAction, CActionLogic)
public:
    // A scene pickup is picked up (its own record); an item definition is handed a pick-up record built
    // from the two collect switches and the custom picture. False when nothing can be given, also when the
    // item would wait in the new-object window and the bar has none.
    bool Execute() override;
    // An event that would give an item counts as a hint.
    bool ProbeTest() override;
    // The item's name as the new-object window's name label shows it.
    void CollectFontUsage(std::vector<FontUsageRecord>& records) override;

    reference_ptr<CGameObject> m_Target;
    bool m_InstantCollect = false;
    bool m_CollectFromCursorPosition = false;
    std::string m_CustomPickTexture;
};

class CUseItemAction : public CActionLogic {
    TOVIK_CLASS(CUseItemAction, CActionLogic)
public:
    // "Action" values.
    static constexpr int32_t kRemoveItem = 0;
    static constexpr int32_t kDropItem = 1;

    // With its item in the hand: removes it, drops it or leaves it by "Action", stops the owner's input
    // when asked and fires "Actions".
    bool Execute() override;
    // A hit when the item in the hand is the target: the object accepts the item.
    bool ProbeTest() override;
    // The checks of Execute, then "Actions" probed; the item stays in the hand.
    bool ProbeExecute() override;
    // Only the target in the hand lets the action answer a probe.
    bool GetOnlyProbeItem(std::shared_ptr<CHierarchyObject>& item) override;

    // The resolved target, for the inventory's lookups of the use-item actions of a scene.
    std::shared_ptr<CItem> GetTargetItem();

    reference_ptr<CItem> m_Target;
    int32_t m_Action = kRemoveItem;
    bool m_DeactivateOwner = false;

private:
    // The inventory exists and holds the resolved target in its hand.
    bool TargetIsInHand();
};

class CDestroyItemAction : public CActionLogic {
    TOVIK_CLASS(CDestroyItemAction, CActionLogic)
public:
    // Takes the target, or the item in the hand when no target is set, out of the inventory; false when
    // there is nothing to take.
    bool Execute() override;

    reference_ptr<CItem> m_Target;
};

class CDropItemAction : public CActionLogic {
    TOVIK_CLASS(CDropItemAction, CActionLogic)
public:
    // Lets go of the item in the hand; a target that resolves must be that item.
    bool Execute() override;

    reference_ptr<CItem> m_Target;
};

class CInsertItemToBox : public CActionLogic {
    TOVIK_CLASS(CInsertItemToBox, CActionLogic)
public:
    // The box's answer to inserting the item; false when either does not resolve.
    bool Execute() override;

    reference_ptr<CItem> m_Item;
    reference_ptr<CItemBox> m_ItemBox;
};

// Keeps its reference and does nothing.
class CDestroyZullObjectAction : public CActionLogic {
    TOVIK_CLASS(CDestroyZullObjectAction, CActionLogic)
public:
    reference_ptr<CHierarchyObject> m_Target;
};

} // namespace Tovik
