// The class list of the custom, animation, scene-state, export and scene-condition families.
#include "logic/register_scene_logic.h"

#include "logic/actions/animation_actions.h"
#include "logic/actions/cursor_animation_action.h"
#include "logic/actions/custom_actions.h"
#include "logic/actions/export_actions.h"
#include "logic/actions/scene_state_actions.h"
#include "logic/conditions/scene_conditions.h"

namespace Tovik {

// Touches each class of these families once by calling GetStaticClass and dropping the result, so
// the calls matter for their effect alone. The order of the lines is the order of registration:
// custom actions, scene conditions, animation actions, scene-state actions, the cursor animation
// and the actions that reach outside the scene. RegisterLogicClasses names the same classes in its
// own list and does not call this function, so a class added here is not added there. Unlike that
// function, this one installs no hierarchy hooks and registers no logic-object class.
void RegisterSceneLogicClasses()
{
    CCustomAction::GetStaticClass();
    CTriggerAction::GetStaticClass();
    CCallFunctionAction::GetStaticClass();
    CSendValueAction::GetStaticClass();
    CLogDebugInfoAction::GetStaticClass();

    CIsActiveCondition::GetStaticClass();
    CIsAEInStateCondition::GetStaticClass();
    CCompareStatesCondition::GetStaticClass();
    CIsToggledCondition::GetStaticClass();
    CIsCheckboxCheckedCondition::GetStaticClass();
    CSliderPositionCondition::GetStaticClass();
    CIsTutorialActiveCondition::GetStaticClass();
    CIsTutorialFinishedCondition::GetStaticClass();
    CZoomShownCondition::GetStaticClass();
    CZoomFinishedCondition::GetStaticClass();
    CZoomCurrentlyOpenCondition::GetStaticClass();
    CCutscenePlayedCondition::GetStaticClass();
    CMinigamePassedCondition::GetStaticClass();
    CHOPassedCondition::GetStaticClass();
    CObjectiveStateCondition::GetStaticClass();
    CIsLocationVisitedCondition::GetStaticClass();

    CPlayAnimationAction::GetStaticClass();
    CStopAnimAction::GetStaticClass();
    CSetScenarioTimeAction::GetStaticClass();
    CJumpToAnimationTimeAction::GetStaticClass();

    CMoveObjectAction::GetStaticClass();
    CSwapBackgroundAction::GetStaticClass();
    CSwapStaticAction::GetStaticClass();
    CChangeAETypeAction::GetStaticClass();
    CToggleGlimmeringAction::GetStaticClass();
    CResetRadioGroupAction::GetStaticClass();
    CToggleButtonAction::GetStaticClass();

    CPlayCursorAnimationAction::GetStaticClass();

    CRenderToTextureAction::GetStaticClass();
    CSaveWallpaperAction::GetStaticClass();
    COpenURLAction::GetStaticClass();
}

} // namespace Tovik
