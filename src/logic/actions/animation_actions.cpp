// Scenario and panel animation actions.
#include "logic/actions/animation_actions.h"

#include "logic/logic_binding.h"
#include "reflection/cast.h"
#include "reflection/property.h"
#include "scenario/scenario.h"
#include "widgets/panel.h"

namespace Tovik {

namespace {

// Filled by the Handle calls in the CPlayAnimationAction binding below and compared in its
// OnPropertyChanged, so a field bound without its handle would no longer refresh "Time".
FieldHandle s_playTargetField;
FieldHandle s_playSetTimeField;

// The target as a scenario or, failing that, as a panel; both empty for any other object.
struct SAnimationTarget {
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CPanel> panel;
    explicit operator bool() const { return scenario || panel; }
};

// At most one of the two pointers comes back set, since the panel cast is tried only after the
// scenario cast fails. An unset reference gives the empty target, and a set pointer keeps its
// object alive while the caller works on it.
SAnimationTarget Classify(reference_ptr<IHierarchyObject>& reference)
{
    SAnimationTarget target;
    std::shared_ptr<IHierarchyObject> object = reference.Lock();
    if (!object)
        return target;
    target.scenario = CastByClass<CScenario>(object);
    if (!target.scenario)
        target.panel = CastByClass<CPanel>(object);
    return target;
}

} // namespace

// ---- CPlayAnimationAction ------------------------------------------------------------------------------

void CPlayAnimationAction::PrepareScenario(CScenario& scenario) const
{
    // "Backward" counts only together with "Set direction": with both bits set the scenario gets
    // SetDirection(false), with "Backward" alone its direction is left as it was.
    const uint32_t word = GetObjectWord();
    if (word & kSetDirection)
        scenario.SetDirection((word & kBackward) == 0);
    // A scenario without a timeline (duration 0) keeps its keys.
    if (word & kSetTime)
        scenario.SetDuration(m_Time);
}

bool CPlayAnimationAction::Execute()
{
    SAnimationTarget target = Classify(m_Target);
    if (target.scenario) {
        PrepareScenario(*target.scenario);
        target.scenario->Play();
        return true;
    }
    if (target.panel) {
        target.panel->PlayAnimation();
        target.panel->Play();
        return true;
    }
    // With false, Fire returns before NoteStoryChange, so a play that found no target is not noted
    // as a story step.
    return false;
}

bool CPlayAnimationAction::ProbeExecute()
{
    SAnimationTarget target = Classify(m_Target);
    if (target.scenario) {
        // Done before the lists fire, as in Execute, so that they run with the direction and
        // duration a real play would have.
        PrepareScenario(*target.scenario);
        target.scenario->FirePlayAndEndEvents();
    }
    return bool(target);
}

void CPlayAnimationAction::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CActionLogic::OnPropertyChanged(field);
    // The null test is needed before the comparisons: a handle whose field is gone locks to null,
    // and a null field would match it.
    if (!field || (field != s_playTargetField.field.lock() && field != s_playSetTimeField.field.lock()))
        return;
    SAnimationTarget target = Classify(m_Target);
    if (!target.scenario)
        return;
    const float duration = target.scenario->ComputeDuration();
    // Looked up by the name given in the binding, so the two strings must stay equal. "Time" is
    // not one of the two watched fields, so a change notice for it ends at the check above.
    if (std::shared_ptr<IProperty> time = FindProperty("Time", ""))
        time->SetFloat(duration);
}

TOVIK_IMPLEMENT_CLASS(CPlayAnimationAction, 0)
{
    bind.Field("Target", &CPlayAnimationAction::m_Target).Handle(s_playTargetField);
    bind.Flag("Set direction", CPlayAnimationAction::kSetDirection);
    bind.Flag("Backward", CPlayAnimationAction::kBackward);
    bind.Flag("Set time", CPlayAnimationAction::kSetTime).Handle(s_playSetTimeField);
    bind.Field("Time", &CPlayAnimationAction::m_Time);
}

// ---- CStopAnimAction -----------------------------------------------------------------------------------

bool CStopAnimAction::Execute()
{
    SAnimationTarget target = Classify(m_Scenario);
    if (target.scenario) {
        CScenario& scenario = *target.scenario;
        if (m_JumpToEnd) {
            // Finished as a non-looping scenario, so its "OnEnd" runs; the loop setting stays.
            const bool looped = scenario.SetAutoLoop(false);
            scenario.Rewind();
            scenario.SetAutoLoop(looped);
        }
        // Reached with or without the jump, and only after the loop setting has been put back.
        scenario.Stop();
        return true;
    }
    if (target.panel) {
        CPanel& panel = *target.panel;
        panel.Stop();
        if (m_JumpToEnd) {
            const uint32_t count = panel.GetFrameCount();
            // Frames count from 0, so 12 frames give frame 11. The count is unsigned: without the
            // zero test an empty panel would ask for frame 4294967295.
            panel.SetFrame(count > 0 ? count - 1 : 0);
            panel.NotifyAnimationStopped();
        }
        return true;
    }
    return false;
}

TOVIK_IMPLEMENT_CLASS(CStopAnimAction, 0)
{
    bind.Field("Scenario", &CStopAnimAction::m_Scenario)
        .Description("Select a Scenario to be stopped by this action.");
    bind.Field("Jump To End", &CStopAnimAction::m_JumpToEnd);
}

// ---- CSetScenarioTimeAction ----------------------------------------------------------------------------

bool CSetScenarioTimeAction::Execute()
{
    std::shared_ptr<CScenario> scenario = m_Target.Lock();
    if (!scenario)
        return false;
    // Only the time is set here; the action itself neither starts nor stops the scenario.
    scenario->SetTime(m_Time);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSetScenarioTimeAction, 0)
{
    bind.Field("Target", &CSetScenarioTimeAction::m_Target);
    bind.Field("Time", &CSetScenarioTimeAction::m_Time);
}

// ---- CJumpToAnimationTimeAction ------------------------------------------------------------------------

bool CJumpToAnimationTimeAction::Execute()
{
    std::shared_ptr<CPanel> panel = m_Target.Lock();
    if (!panel)
        return false;
    // Unlike the jump in CStopAnimAction, this makes no Stop or NotifyAnimationStopped call of its
    // own.
    panel->SetFrameAtTime(m_TimeToSet);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CJumpToAnimationTimeAction, 0)
{
    bind.Field("Target", &CJumpToAnimationTimeAction::m_Target);
    bind.Field("Time to set", &CJumpToAnimationTimeAction::m_TimeToSet);
}

} // namespace Tovik
