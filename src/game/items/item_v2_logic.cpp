// The second-generation item condition and action.
#include "game/items/item_v2_logic.h"

#include "game/items/item_v2.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Tests and destroys the item that GetCurrentItemInstance returns. Without a definition or a held
// item, Evaluate answers with the reversal flag itself; otherwise it returns the plain comparison.
bool CIsItemPickedV2Condition::Evaluate()
{
    std::shared_ptr<CItemV2Def> definition = m_ItemDefinition.Lock();
    if (!definition)
        return IsReversed();
    std::shared_ptr<CItemV2Instance> held = GetCurrentItemInstance();
    if (!held)
        return IsReversed();
    return held->GetDefinition() == definition;
}

bool CIsItemPickedV2Condition::ProbeTest()
{
    // The held item plays no part, so a probe can hit while Evaluate is false.
    return m_ItemDefinition.Lock() && !IsReversed() && !m_NotGPA;
}

bool CDestroyItemV2Action::Execute()
{
    std::shared_ptr<CItemV2Instance> instance = GetCurrentItemInstance();
    if (!instance)
        return false;
    // Reached with an existing instance only; an empty hand has already returned false.
    DestroyItemInstance(instance);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CIsItemPickedV2Condition, 0)
{
    bind.Field("Item Definition", &CIsItemPickedV2Condition::m_ItemDefinition);
    bind.Field("Not GPA", &CIsItemPickedV2Condition::m_NotGPA);
}

TOVIK_IMPLEMENT_CLASS(CDestroyItemV2Action, 0) {}

} // namespace Tovik
