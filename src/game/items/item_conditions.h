// The conditions on classic inventory items: whether an item is in the hand (the only conditions that
// answer the hint probe), at which stage of its life an item is, whether it is complete, and what an item
// box holds. Each follows the condition contract: a missing item or inventory makes it never pass.
#pragma once

#include "logic/conditions/condition.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CItem;
class CItemBox;

class CItemPickedCondition : public CCondition {
    TOVIK_CLASS(CItemPickedCondition, CCondition)
public:
    // Whether the current inventory holds the item in its hand.
    bool Evaluate() override;
    // A hit for an existing item unless inverted or marked as a bad item; the hand is not looked at,
    // since an action probes only after its conditions passed.
    bool ProbeTest() override;

    reference_ptr<CItem> m_Item;
    bool m_IsBadItemCondition = false;
};

// The three object-state conditions share their field.
class CItemStateCondition : public CCondition {
public:
    // The item's object state against the class's own test.
    bool Evaluate() override;

    reference_ptr<CItem> m_Item;

protected:
    virtual bool StateMatches(int32_t state) const = 0;
};

// The item lies in a scene (object state 0).
class CItemOnMapCondition : public CItemStateCondition {
    TOVIK_CLASS(CItemOnMapCondition, CItemStateCondition)
protected:
    bool StateMatches(int32_t state) const override;
};

// The inventory holds the item, in a slot or in the hand (object state 1 or 2).
class CItemInInvCondition : public CItemStateCondition {
    TOVIK_CLASS(CItemInInvCondition, CItemStateCondition)
protected:
    bool StateMatches(int32_t state) const override;
};

// The item is used up (object state -1).
class CItemUsedUpCondition : public CItemStateCondition {
    TOVIK_CLASS(CItemUsedUpCondition, CItemStateCondition)
protected:
    bool StateMatches(int32_t state) const override;
};

class CItemIsCompletedCondition : public CCondition {
    TOVIK_CLASS(CItemIsCompletedCondition, CCondition)
public:
    // The target's completeness; without a target, that of the item in the hand.
    bool Evaluate() override;

    reference_ptr<CItem> m_Target;
};

class CItemInBoxCondition : public CCondition {
    TOVIK_CLASS(CItemInBoxCondition, CCondition)
public:
    // Whether the box holds the item; without an item, whether it holds one its good-item pattern accepts.
    // A missing box answers plain false, so that the inverted condition passes.
    bool Evaluate() override;

    reference_ptr<CItemBox> m_ItemBox;
    reference_ptr<CItem> m_Item;
};

} // namespace Tovik
