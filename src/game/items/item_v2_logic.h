// The action and condition on second-generation items: whether an instance of a definition is the item in
// the hand, and the destruction of that item.
#pragma once

#include "logic/actions/action_logic.h"
#include "logic/conditions/condition.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CItemV2Def;

// Passes while the dragged (else the used) item is an instance of "Item Definition".
class CIsItemPickedV2Condition : public CCondition {
    TOVIK_CLASS(CIsItemPickedV2Condition, CCondition)
public:
    bool Evaluate() override;
    // A hint-probe hit for a resolving definition unless inverted or marked "Not GPA".
    bool ProbeTest() override;

    reference_ptr<CItemV2Def> m_ItemDefinition;
    bool m_NotGPA = false;
};

// Destroys the current item instance; false when there is none.
class CDestroyItemV2Action : public CActionLogic {
    TOVIK_CLASS(CDestroyItemV2Action, CActionLogic)
public:
    bool Execute() override;
};

} // namespace Tovik
