// Move-object, swap-background, swap-static, change-cursor-type, glimmer, radio-group and toggle-button
// actions.
#include "logic/actions/scene_state_actions.h"

#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "reflection/cast.h"
#include "scenario/wide_scene_2d.h"
#include "widgets/check_box.h"
#include "widgets/radio_group.h"
#include "widgets/toggle_button.h"

namespace Tovik {

// ---- CMoveObjectAction ---------------------------------------------------------------------------------

bool CMoveObjectAction::Execute()
{
    // The field refers to the IHierarchyObject interface, while the moves are called on
    // CHierarchyObject, hence the cast. An empty result, from the reference or from the cast,
    // makes the action fail.
    std::shared_ptr<CHierarchyObject> target = CastByClass<CHierarchyObject>(m_Target.Lock());
    if (!target)
        return false;
    // Each step swaps the object with a neighbour; the first step that cannot move ends the run.
    for (int i = 0; i < m_MovesCount; ++i)
        if (!target->MoveDown())
            break;
    // The sign of the count picks the loop. With 2 the loop above calls MoveDown up to twice and
    // this one is skipped; with -2 only this one runs, for i = 0 and -1. A count of 0 runs
    // neither, and the action still answers true, as it does when a move is refused.
    for (int i = 0; i > m_MovesCount; --i)
        if (!target->MoveUp())
            break;
    return true;
}

TOVIK_IMPLEMENT_CLASS(CMoveObjectAction, 0)
{
    bind.Field("Target", &CMoveObjectAction::m_Target);
    bind.Field("Moves Count", &CMoveObjectAction::m_MovesCount);
}

// ---- CSwapBackgroundAction -----------------------------------------------------------------------------

bool CSwapBackgroundAction::Execute()
{
    std::shared_ptr<CWideScene2D> scene = m_Target.Lock();
    if (!scene)
        return false;
    scene->SwapBackground();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSwapBackgroundAction, 0)
{
    bind.Field("Target", &CSwapBackgroundAction::m_Target);
}

// ---- CSwapStaticAction ---------------------------------------------------------------------------------

bool CSwapStaticAction::Execute()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.Lock();
    ILogicItems* items = LogicItems();
    // The tests run left to right, so the swap is attempted only with both a target and the items
    // at hand. Only a result of exactly 1 counts as success; any other number makes the action
    // answer false.
    return target && items && items->SwapStaticItem(target) == 1;
}

// The probe asks the scene about the target, whereas Execute asks the items, so a true answer here
// does not promise that the swap itself would succeed.
bool CSwapStaticAction::ProbeTest()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.Lock();
    ILogicScene* scene = LogicScene();
    return target && scene && scene->IsGameObject(target);
}

TOVIK_IMPLEMENT_CLASS(CSwapStaticAction, 0)
{
    bind.Field("Target", &CSwapStaticAction::m_Target);
}

// ---- CChangeAETypeAction -------------------------------------------------------------------------------

bool CChangeAETypeAction::Execute()
{
    std::shared_ptr<CHierarchyObject> element = m_ActiveElement.Lock();
    ILogicScene* scene = LogicScene();
    // A missing element or scene ends the chain with false before the call; otherwise the scene's
    // own answer becomes the result of the action.
    return element && scene && scene->SetElementCursorType(element, m_CursorType);
}

TOVIK_IMPLEMENT_CLASS(CChangeAETypeAction, 0)
{
    bind.Field("Active Element", &CChangeAETypeAction::m_ActiveElement);
    bind.Field("Cursor type", &CChangeAETypeAction::m_CursorType, FIELD_EDITOR_40).Values(nullptr);
}

// ---- CToggleGlimmeringAction ---------------------------------------------------------------------------

bool CToggleGlimmeringAction::Execute()
{
    std::shared_ptr<CHierarchyObject> object = m_TargetObject.Lock();
    ILogicScene* scene = LogicScene();
    // The flag is passed through as it stands, so the same action serves for switching on and off;
    // left at its default it passes false.
    return object && scene && scene->EnableGlimmering(object, m_EnableGlimmering);
}

TOVIK_IMPLEMENT_CLASS(CToggleGlimmeringAction, 0)
{
    bind.Field("Enable Glimmering", &CToggleGlimmeringAction::m_EnableGlimmering);
    bind.Field("Target Object", &CToggleGlimmeringAction::m_TargetObject);
}

// ---- CResetRadioGroupAction ----------------------------------------------------------------------------

bool CResetRadioGroupAction::Execute()
{
    std::shared_ptr<CRadioGroup> group = m_RadioGroup.Lock();
    if (!group)
        return false;
    group->ResetSelection();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CResetRadioGroupAction, 0)
{
    bind.Field("RadioGroup", &CResetRadioGroupAction::m_RadioGroup);
}

// ---- CToggleButtonAction -------------------------------------------------------------------------------

bool CToggleButtonAction::Execute()
{
    // The reference is to the general CWidget, so the kind of widget is found by trying both casts
    // in turn. Each block acts only when its own cast succeeds.
    if (auto button = CastByClass<CToggleButton>(m_Button.Lock())) {
        // For a toggle the button is asked for its present state and gets the opposite call:
        // PressOut when toggled, PressIn otherwise. The check box below has a Toggle of its own
        // and needs no such test.
        if (m_OperationType == kToggle)
            button->IsToggled() ? button->PressOut() : button->PressIn();
        else if (m_OperationType == kPress)
            button->PressIn();
        else if (m_OperationType == kRelease)
            button->PressOut();
    }
    if (auto box = CastByClass<CCheckbox>(m_Button.Lock())) {
        if (m_OperationType == kToggle)
            box->Toggle();
        else if (m_OperationType == kPress)
            box->Check();
        else if (m_OperationType == kRelease)
            box->Uncheck();
    }
    // Also reached with no widget, with a widget of neither class, or with an operation type
    // outside 0 to 2. Nothing is changed then, yet the action answers true.
    return true;
}

TOVIK_IMPLEMENT_CLASS(CToggleButtonAction, 0)
{
    bind.Field("Button", &CToggleButtonAction::m_Button);
    bind.Field("Operation type", &CToggleButtonAction::m_OperationType, FIELD_EDITOR_40).Values(nullptr);
}

} // namespace Tovik
