// The number adder: the quarter turn of a clicked piece, the connector's total against its target with the
// two events on reaching and losing it, the skip's solved states, and the binding block.
#include "minigames/dials/number_adder.h"

#include "core/zull.h"
#include "input/cursor.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "reflection/class_binder.h"

#include <numbers>
#include <string>

namespace Tovik {

namespace NumberAdder {

// In radians, as SetWorldRotation and AddRotator take it here; a state times this is its resting
// angle, so state 3 rests at about 4.71.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

// The sides' names of the rotation states 0..3, for the editor.
[[maybe_unused]] const char* const kSideNames[] = {"UP", "RIGHT", "DOWN", "LEFT"};

} // namespace NumberAdder

// ---- CAdderElement ------------------------------------------------------------------------------------

CAdderElement::CAdderElement() = default;
CAdderElement::~CAdderElement() = default;

std::shared_ptr<CBaseMinigame> CAdderElement::FindMinigame()
{
    // The weak pointer keeps no game alive. A failed search stores an empty pointer, so the next
    // call searches the ancestors again.
    if (std::shared_ptr<CBaseMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CBaseMinigame> found = FindAncestorOfClass<CBaseMinigame>(*this);
    m_minigame = found;
    return found;
}

bool CAdderElement::IsTurning() const
{
    // Null until the first accepted click; afterwards the finished rotator stays held until the
    // next click replaces it.
    return m_turn && !m_turn->IsFinished();
}

int32_t CAdderElement::ShownNumber() const
{
    // States run up, right, down, left, which is not the order the number fields are declared or
    // bound in.
    switch (m_RotationState) {
    case 1:
        return m_NumberRight;
    case 2:
        return m_NumberDown;
    case 3:
        return m_NumberLeft;
    default:
        return m_NumberUp;
    }
}

void CAdderElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CBaseMinigame> game = FindMinigame();
    if (!game || !game->IsActive() || game->IsBusy() || IsTurning())
        return;
    if (!IsShownCursorVisible())
        return;
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    // Each turn starts from the exact angle of the state it leaves.
    SetWorldRotation(float(m_RotationState) * NumberAdder::kQuarterTurn);
    // The state moves on at once, while the picture still has half a second to turn, so
    // ShownNumber already gives the coming side. From 3 it wraps to 0: the turn ends at a full
    // circle, and the next click starts from angle 0, which looks the same.
    m_RotationState = m_RotationState + 1 > kStateCount - 1 ? 0 : m_RotationState + 1;
    m_turn = game->AddRotator(std::static_pointer_cast<CHierarchyObject2D>(GetSelf()),
                              NumberAdder::kQuarterTurn, kTurnDuration, 0.0f);
}

void CAdderElement::ApplySolution()
{
    m_RotationState = m_Solution;
    SetWorldRotation(float(m_Solution) * NumberAdder::kQuarterTurn);
}

// ---- CAdderConnector ----------------------------------------------------------------------------------

CAdderConnector::CAdderConnector() = default;
CAdderConnector::~CAdderConnector() = default;

std::optional<int32_t> CAdderConnector::ShownTotal() const
{
    int32_t total = 0;
    // A piece listed twice counts twice. With an empty list the total is 0, which matches a target
    // of 0.
    for (const reference_ptr<CAdderElement>& entry : m_ElementsList) {
        // (Locking resolves the reference and keeps what it found; the list itself stays as it is.)
        std::shared_ptr<CAdderElement> element = const_cast<reference_ptr<CAdderElement>&>(entry).Lock();
        if (!element)
            continue;
        // One turning piece voids the whole total, since its state already names the side it has
        // not reached yet.
        if (element->IsTurning())
            return std::nullopt;
        // A plain signed sum; the pieces' numbers come from the map.
        total = int32_t(uint32_t(total) + uint32_t(element->ShownNumber()));
    }
    return total;
}

bool CAdderConnector::IsInSolvedState() const
{
    // Leaves m_CombinationSet alone, so polling here never uses up an event that CheckSolved has
    // still to fire.
    const std::optional<int32_t> total = ShownTotal();
    return total && *total == m_SolutionNumber;
}

CMinigameObject::SSolvedStateField CAdderConnector::SolvedStateField() const
{
    // The first string repeats the field name bound below; change both together.
    return {"Solution number", std::to_string(m_SolutionNumber) + " is the total its pieces show"};
}

bool CAdderConnector::CheckSolved()
{
    const std::optional<int32_t> total = ShownTotal();
    // The flag is kept during a turn, so going from one matching total straight to another fires
    // neither event.
    if (!total)
        return false;
    if (*total == m_SolutionNumber) {
        // Fires on the change only. With a target of 10, totals of 10, 10, 12, 12 on successive
        // calls give one "Set" and then one "Failed".
        if (!m_CombinationSet) {
            FireEvent("OnCorrectCombinationSet");
            m_CombinationSet = true;
        }
        return true;
    }
    if (m_CombinationSet) {
        FireEvent("OnCorrectCombinationFailed");
        m_CombinationSet = false;
    }
    return false;
}

void CAdderConnector::ApplySolution()
{
    // m_CombinationSet is not touched, so the next CheckSolved still announces the match if it was
    // not set before.
    for (reference_ptr<CAdderElement>& entry : m_ElementsList)
        if (std::shared_ptr<CAdderElement> element = entry.Lock())
            element->ApplySolution();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CAdderElement, 0)
{
    bind.Field("Number up", &CAdderElement::m_NumberUp);
    bind.Field("Number down", &CAdderElement::m_NumberDown);
    bind.Field("Number left", &CAdderElement::m_NumberLeft);
    bind.Field("Number right", &CAdderElement::m_NumberRight);
    bind.Field("loaded_from_save", &CAdderElement::m_LoadedFromSave);
    bind.Field("rotation_state", &CAdderElement::m_RotationState);
    bind.Field("Solution", &CAdderElement::m_Solution, FIELD_EDITOR_40);
}

TOVIK_IMPLEMENT_CLASS(CAdderConnector, 0)
{
    bind.Field("Solution number", &CAdderConnector::m_SolutionNumber);
    bind.Field("Elements list", &CAdderConnector::m_ElementsList);
    // When this is loaded as true, a total that already matches is not announced again.
    bind.Field("combination_set", &CAdderConnector::m_CombinationSet);
    // Both names must equal the strings CheckSolved fires.
    ActionList(bind, "OnCorrectCombinationSet");
    ActionList(bind, "OnCorrectCombinationFailed");
}

} // namespace Tovik
