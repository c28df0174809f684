// The logic folder's registration: the action and condition classes in registration order, and the hooks
// through which the hierarchy's event lists and condition lists reach them.
#include "logic/register_logic.h"

#include "hierarchy/hierarchy_services.h"
#include "logic/actions/action_logic.h"
#include "logic/actions/animation_actions.h"
#include "logic/actions/cursor_animation_action.h"
#include "logic/actions/custom_actions.h"
#include "logic/actions/cutscene_actions.h"
#include "logic/actions/export_actions.h"
#include "logic/actions/fader_actions.h"
#include "logic/actions/fast_forward_action.h"
#include "logic/actions/fly_to_actions.h"
#include "logic/actions/list_actions.h"
#include "logic/actions/scene_state_actions.h"
#include "logic/actions/sound_actions.h"
#include "logic/actions/state_actions.h"
#include "logic/actions/switch_actions.h"
#include "logic/actions/timer_actions.h"
#include "logic/conditions/condition.h"
#include "logic/conditions/profile_conditions.h"
#include "logic/conditions/scene_conditions.h"
#include "logic/cutscene_invoker.h"
#include "logic/logic_services.h"
#include "scenario/hierarchy_switcher.h"

namespace Tovik {

namespace {

// The hierarchy's actions and conditions. The object is read in place: the hierarchy holds it for the call.
class CLogicOfTheHierarchy : public IHierarchyLogic {
public:
    // The answer has three values. A null object or one that is no action gives
    // LOGIC_NOT_APPLICABLE, which keeps it apart from LOGIC_FALSE, the answer of a real action
    // whose Fire returned false. The action is a plain pointer into the object, so it must not be
    // kept after the call.
    int FireAction(const std::shared_ptr<CHierarchyObject>& object) override
    {
        CActionLogic* action = object ? AsAction(*object) : nullptr;
        if (!action)
            return LOGIC_NOT_APPLICABLE;
        return action->Fire() ? LOGIC_TRUE : LOGIC_FALSE;
    }
    // Works as FireAction does for conditions: LOGIC_FALSE means a condition was checked and
    // failed, while a null object or one of another class gives LOGIC_NOT_APPLICABLE.
    int CheckCondition(const std::shared_ptr<CHierarchyObject>& object) override
    {
        CCondition* condition = object ? AsCondition(*object) : nullptr;
        if (!condition)
            return LOGIC_NOT_APPLICABLE;
        return condition->Check() ? LOGIC_TRUE : LOGIC_FALSE;
    }
};

} // namespace

// The results of the GetStaticClass calls are dropped: they are made for what touching the class
// does. The order of the lines is the registration order, so a new class should be placed with
// care and not sorted in. A second run would not list the switcher twice, since
// RegisterLogicObjectClass skips known classes, but it would install a new hook object.
void RegisterLogicClasses()
{
    // The two classes whose pointers AsAction and AsCondition hand to the hooks come ahead of the
    // concrete ones.
    CActionLogic::GetStaticClass();
    CCondition::GetStaticClass();
    CDelayAction::GetStaticClass();
    CGroupAction::GetStaticClass();
    CIfElseAction::GetStaticClass();
    CRandomAction::GetStaticClass();
    CSetStateAction::GetStaticClass();
    CActivateAction::GetStaticClass();
    CDeactivateAction::GetStaticClass();
    CShowAction::GetStaticClass();
    CHideAction::GetStaticClass();
    CSwitchAction::GetStaticClass();
    CSetSwitchTargetAction::GetStaticClass();
    CEnableMapElementsAction::GetStaticClass();
    CStartTimerAction::GetStaticClass();
    CStopTimerAction::GetStaticClass();
    CPauseTimerAction::GetStaticClass();
    CFlyToAction::GetStaticClass();
    CFlyToSinAction::GetStaticClass();
    CInvokeCutsceneAction::GetStaticClass();
    CSaveSoundtrackAction::GetStaticClass();
    CCutsceneInvoker::GetStaticClass();
    CCutsceneInvokerLooped::GetStaticClass();
    // The custom, animation, scene-state, export and scene-condition families.
    CCustomAction::GetStaticClass();
    CTriggerAction::GetStaticClass();
    CCallFunctionAction::GetStaticClass();
    CSendValueAction::GetStaticClass();
    // This class is absent from RegisterSceneLogicClasses, which otherwise touches the same custom
    // actions in the same order.
    CSolveAction::GetStaticClass();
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
    // Also absent from RegisterSceneLogicClasses; the other scene-state actions stand in both
    // lists, so a change to one list does not reach the other.
    CTriggerFaderAction::GetStaticClass();

    CPlayCursorAnimationAction::GetStaticClass();

    CRenderToTextureAction::GetStaticClass();
    CSaveWallpaperAction::GetStaticClass();
    COpenURLAction::GetStaticClass();

    CFastForwardAction::GetStaticClass();

    // The profile conditions keep their own list. The place of this call sets their place in the
    // order: after the fast-forward action and before the sound actions.
    RegisterProfileConditionClasses();
    CPlaySoundAction::GetStaticClass();
    CPlayUniqueSoundAction::GetStaticClass();
    CStopSoundAction::GetStaticClass();
    CSetAmbientVolumeAction::GetStaticClass();
    CStopSongAction::GetStaticClass();
    CStopSongForTimeAction::GetStaticClass();
    CSetMusicVolumeMultiplerAction::GetStaticClass();
    CForcePlaylistAction::GetStaticClass();

    // The switcher is a game object, so actions below it belong to it.
    RegisterLogicObjectClass(CHierarchySwitcher::GetStaticClass());

    // Installed last, so that by the time the hierarchy can fire an action or check a condition
    // through the hooks, the classes above have been touched and the switcher counts as a logic
    // object.
    InstallHierarchyLogic(std::make_shared<CLogicOfTheHierarchy>());
}

} // namespace Tovik
