// The tutorial step's waiting, showing and hiding, its level of the active-widgets filter, the target and
// skip connections, and its binding block.
#include "game/hud/tutorial.h"

#include "game/hud/hud.h"
#include "game/hud/hud_hidden_objects.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/save_as_played.h"
#include "logic/logic_binding.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scene_zoom_rectangle.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/check_box.h"
#include "widgets/widgets_input_manager.h"

#include <string>

namespace Tovik {

namespace {

// Runs one tutorial step from waiting to its end. Update polls the activation conditions and calls
// Show, which either marks the step finished or fades it in and calls StartTutorial; that narrows
// input to the allowed widgets, connects clicks and makes the step current. Clicks come back
// through TargetClicked and SkipTutorial. Hide starts the fade-out, and FadeOutDone calls
// EndTutorial before it reports the outcome. Steps share one filter level and one current slot, so
// a step may release them only when it holds them. Leave and Enter end and restart a visible step
// around a change of location.
const char kTutorialTargetsField[] = "Targets";
const char kTutorialLegacyTarget[] = "Target";
const char kTutorialClickEvent[] = "OnClick";
const char kTutorialToggleEvent[] = "OnCheckboxToggled";
const char kTutorialClickedFunction[] = "TargetClicked";
const char kTutorialSkipFunction[] = "SkipTutorial";

// The slot is weak, so being current does not keep a step alive: once its last owner lets go,
// lock() gives an empty pointer and the next step can start.
std::weak_ptr<CTutorialObject>& CurrentTutorial()
{
    static std::weak_ptr<CTutorialObject> current;
    return current;
}

// Empty when there is no profile manager, so callers must test the result before using it.
std::shared_ptr<IProfile> TutorialProfile()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

bool IsCheckbox(const std::shared_ptr<CRttiClass>& object)
{
    return object && object->IsKindOf(CCheckbox::GetStaticClass());
}

} // namespace

CTutorialObject::CTutorialObject() = default;

CTutorialObject::~CTutorialObject() = default;

// A step that something still references but that is no longer alive counts as none; otherwise it
// would hold back every waiting step in Update.
std::shared_ptr<CTutorialObject> CTutorialObject::GetInstance()
{
    std::shared_ptr<CTutorialObject> current = CurrentTutorial().lock();
    return current && current->IsAlive() ? current : nullptr;
}

void CTutorialObject::ResetInstance()
{
    CurrentTutorial().reset();
}

bool CTutorialObject::InEditor() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

// Connecting, disconnecting and matching a sender all go through this substitution, so they agree
// on the widget. An empty target stays empty, and a target whose link yields nothing stands for
// itself.
std::shared_ptr<CWidget> CTutorialObject::ClickWidget(const std::shared_ptr<CWidget>& target)
{
    if (target && target->HasLinkedWidget())
        if (std::shared_ptr<CWidget> proxy = target->GetLinkedWidget())
            return proxy;
    return target;
}

// ---- waiting and showing -------------------------------------------------------------------------------

void CTutorialObject::Update(float dt)
{
    CWidget::Update(dt);
    // While another step is current this one keeps waiting and does not even test its conditions.
    // A step hidden without finishing passes these tests again later, so it can show a second
    // time.
    if (InEditor() || m_TutorialFinished || IsVisibleInTree() || GetInstance())
        return;
    // Not while the place's movements are landed at once (the settle of a save at a switch or a quit, a
    // run's or a skip's pass): a step shown there would be written shown, which a load reads as seen and
    // done, though the player never saw it. It comes in the next frame of play.
    if (std::shared_ptr<CHierarchy> map = GetOwner(); map && map->IsFinishingFlights())
        return;
    if (CheckConditions("Activate Conditions", m_AllConditionsMustBeTrue))
        Show();
}

// Fast-forwarding wins even over a compulsory step. With no current profile, tutorials count as
// switched off, and only a compulsory step shows.
bool CTutorialObject::ShouldShow() const
{
    std::shared_ptr<IProjectFastForward> project = ProjectFastForward(GetProject());
    if (project && project->IsFastForwarding())
        return false;
    std::shared_ptr<IProfile> profile = TutorialProfile();
    return (profile && profile->IsTutorialEnabled()) || m_Compulsory;
}

void CTutorialObject::Show()
{
    if (IsVisibleInTree())
        return;
    // A step refused here is done for good: with tutorials off and Compulsory clear, Update skips
    // it from the next frame on. It fires neither "OnShow" nor "OnCommit", so logic hung on those
    // events does not run.
    if (!ShouldShow()) {
        m_TutorialFinished = true;
        SetZoom(false);
        return;
    }
    // The order matters to the "OnShow" actions: when they run, the step is already current, its
    // filter is set and its targets are connected.
    FadeIn(m_FadeTime);
    StartTutorial();
    FireEvent("OnShow");
}

// Also runs for a step that is already visible, when its location is entered again, so everything
// here must bear repeating. Without a filter the step still connects its clicks, zooms and becomes
// current; it just does not restrict input.
void CTutorialObject::StartTutorial()
{
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (filter) {
        // Clearing first drops what an earlier start left at this level. Then every CWidget is
        // denied, and the calls below add the exceptions one by one.
        filter->ClearEntry(kFilterLevel);
        filter->AddDeniedClass("CWidget", kFilterLevel);
    }
    for (reference_ptr<CWidget>& target : m_Targets) {
        std::shared_ptr<CWidget> widget = ClickWidget(target.Lock());
        if (!widget)
            continue;
        if (filter)
            filter->AddAllowedWidget(widget, kFilterLevel);
        // Virtual on purpose: a derived step can keep its targets allowed in the filter and still
        // not connect their clicks.
        ConnectTarget(widget);
    }
    if (filter) {
        if (auto own = FindObjectsOfClass(CWidget::GetStaticClass()))
            for (uint32_t i = 0; i < own->Count(); ++i)
                if (auto widget = CastByClassDescriptor<CWidget>(own->GetObjectAt(i)))
                    filter->AddAllowedWidget(widget, kFilterLevel);
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
            if (std::shared_ptr<CWidget> menu = hud->GetMenuButton())
                filter->AddAllowedWidget(menu, kFilterLevel);
    }
    // With "HO labels are targets", the labels of the running hidden-object list are allowed as well.
    if (m_HOLabelsAreTargets && filter)
        if (std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects())
            scenes->AllowRunningListInFilter(*filter, kFilterLevel);
    // The skip button is both allowed and exempt from the gesture limits, so a step that restricts
    // gestures does not take away the way out.
    if (std::shared_ptr<CWidget> skip = m_SkipButton.Lock(); skip && filter) {
        filter->AddAllowedWidget(skip, kFilterLevel);
        filter->AddGestureExemptWidget(skip, kFilterLevel);
    }
    ConnectSkipButton();
    // From here GetInstance returns this step, and the Update of other steps returns early until
    // EndTutorial empties the slot.
    CurrentTutorial() = std::static_pointer_cast<CTutorialObject>(GetSelfObject());
    SetZoom(true);
}

void CTutorialObject::ConnectTarget(const std::shared_ptr<CWidget>& widget)
{
    if (!widget)
        return;
    // Connected once, however often the step starts.
    widget->DisconnectTrigger(kTutorialClickEvent, GetSelf(), kTutorialClickedFunction);
    widget->ConnectTrigger(kTutorialClickEvent, GetSelf(), kTutorialClickedFunction);
}

// A check box reports through its toggle event, other widgets through their click. DisconnectAll
// makes the same choice; if the two differed, the connection would outlive the step. Disconnecting
// first keeps a restart from connecting twice.
void CTutorialObject::ConnectSkipButton()
{
    std::shared_ptr<CWidget> skip = m_SkipButton.Lock();
    if (!skip)
        return;
    const char* event = IsCheckbox(skip) ? kTutorialToggleEvent : kTutorialClickEvent;
    skip->DisconnectTrigger(event, GetSelf(), kTutorialSkipFunction);
    skip->ConnectTrigger(event, GetSelf(), kTutorialSkipFunction);
}

// Switching off hands the scene an empty reference. Nothing happens without a rectangle or when
// its scene is not a CBaseScene2D.
void CTutorialObject::SetZoom(bool on)
{
    std::shared_ptr<CZoomingRectangle> rectangle = m_ZoomingRectangle.Lock();
    if (!rectangle)
        return;
    if (auto scene = CastByClassDescriptor<CBaseScene2D>(rectangle->GetScene()))
        scene->SetZoomingRectangle(on ? m_ZoomingRectangle : reference_ptr<CZoomingRectangle>(), 1.0f);
}

// ---- clicks and skipping -------------------------------------------------------------------------------

bool CTutorialObject::FireTargetEvent(const std::shared_ptr<CRttiClass>& sender)
{
    if (!sender)
        return false;
    // Numbers follow the position in the list, and empty targets keep theirs: with the first
    // target empty, a click on the second fires "OnClickTarget2". If two targets share a click
    // widget, only the first fires. A ninth target fires nothing here but still returns true,
    // which derived steps use as the sign of a hit.
    for (size_t i = 0; i < m_Targets.size(); ++i) {
        std::shared_ptr<CWidget> widget = ClickWidget(m_Targets[i].Lock());
        if (!widget || std::static_pointer_cast<CRttiClass>(widget) != sender)
            continue;
        if (i < size_t(kNumberedTargets))
            FireEvent("OnClickTarget" + std::to_string(i + 1));
        return true;
    }
    return false;
}

void CTutorialObject::TargetClicked(const SEventCallInfo& info)
{
    FireTargetEvent(info.sender);
}

void CTutorialObject::SkipTutorial(const SEventCallInfo& info)
{
    std::shared_ptr<IProfile> profile = TutorialProfile();
    // The check box only changes the profile setting: ticked means tutorials off, unticked means
    // on, and the step stays on screen. IsCheckbox also rejects an empty sender, so the cast below
    // always has an object.
    if (IsCheckbox(info.sender)) {
        if (profile)
            profile->SetTutorialEnabled(!static_cast<CCheckbox&>(*info.sender).IsChecked());
        return;
    }
    if (profile)
        profile->SetTutorialEnabled(false);
    Hide(true);
}

// ---- hiding and ending -----------------------------------------------------------------------------------

void CTutorialObject::Hide(bool finish)
{
    // Clicks are cut at once, so none is reported during the fade. A visible step keeps its filter
    // level and stays current until FadeOutDone. A step that was not visible ends without
    // "OnHide", "OnCommit" or "OnRollBack", since only FadeOutDone fires them.
    DisconnectAll();
    if (IsVisibleInTree())
        FadeOut(m_FadeTime);
    else if (GetInstance().get() == this)
        // No fade-out will end this step: it gives up the filter now.
        EndTutorial();
    if (finish) {
        m_TutorialFinished = true;
        SetZoom(false);
    }
}

void CTutorialObject::FadeOutDone()
{
    CWidget::FadeOutDone();
    // The step gives up the filter and the current slot before the events fire, so an action on
    // them finds no tutorial current and may start the next one.
    EndTutorial();
    FireEvent("OnHide");
    FireEvent(m_TutorialFinished ? "OnCommit" : "OnRollBack");
}

// Clears the shared level and slot without asking whose they are. Leave therefore checks that the
// step is visible or current first; otherwise a waiting step that leaves would release the input
// of the one being shown.
void CTutorialObject::EndTutorial()
{
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->ClearEntry(kFilterLevel);
    DisconnectAll();
    CurrentTutorial().reset();
}

void CTutorialObject::DisconnectAll()
{
    for (reference_ptr<CWidget>& target : m_Targets)
        if (std::shared_ptr<CWidget> widget = ClickWidget(target.Lock()))
            widget->DisconnectTrigger(kTutorialClickEvent, GetSelf(), kTutorialClickedFunction);
    if (std::shared_ptr<CWidget> skip = m_SkipButton.Lock())
        skip->DisconnectTrigger(IsCheckbox(skip) ? kTutorialToggleEvent : kTutorialClickEvent, GetSelf(),
                                kTutorialSkipFunction);
}

// ---- the location and loading
// ------------------------------------------------------------------------------

void CTutorialObject::Enter()
{
    CWidget::Enter();
    // Leave gave up the filter and the connections but did not hide the step, so a visible one
    // needs them set up again. "OnShow" is not fired a second time.
    if (IsVisibleInTree())
        StartTutorial();
}

void CTutorialObject::Leave()
{
    CWidget::Leave();
    // A step that is current ends with its location, also when it is no longer visible.
    if (IsVisibleInTree() || GetInstance().get() == this)
        EndTutorial();
}

void CTutorialObject::PostLoad()
{
    CWidget::PostLoad();
    SetNoInput(true);
    // A step a save where the player stood caught open has been shown: it is read back hidden and done,
    // so the next start neither shows it again nor waits on it.
    if (!m_TutorialFinished && IsVisible() && IsReadBackFromPlay(*this)) {
        // Both are needed: the flag stops Update from showing the step again, and hiding it keeps
        // Enter from starting it. No events fire for this.
        m_TutorialFinished = true;
        SetVisible(false);
    }
}

// Maps the single names "Target1" to "Target8" onto the "Targets" list. "Target3" matches: six
// letters plus one digit in range. "Target9" and "Target10" fail and go to the base. Clearing
// wholeValue tells the caller that the text is not the complete list.
std::shared_ptr<CClassField> CTutorialObject::FindLegacyProperty(const std::string& name,
                                                                 const std::string& group, bool& wholeValue)
{
    const std::string prefix = kTutorialLegacyTarget;
    if (group.empty() && name.size() == prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0 &&
        name.back() >= '1' && name.back() < '1' + kNumberedTargets)
        if (auto field = GetStaticClass()->FindFieldByName(kTutorialTargetsField, "")) {
            wholeValue = false;
            return field;
        }
    return CWidget::FindLegacyProperty(name, group, wholeValue);
}

TOVIK_IMPLEMENT_CLASS(CTutorialObject, 0)
{
    // Declares one slot for each number FireTargetEvent can build, from the same constant, so
    // raising kNumberedTargets extends both together.
    for (int i = 1; i <= kNumberedTargets; ++i)
        bind.EventSlot("OnClickTarget" + std::to_string(i)).Description("").Values(&MakeActionClassList);
    bind.Field(kTutorialTargetsField, &CTutorialObject::m_Targets);
    bind.Field("Compulsory", &CTutorialObject::m_Compulsory);
    bind.Field("Skip button", &CTutorialObject::m_SkipButton);
    bind.Field("All conditions must be true", &CTutorialObject::m_AllConditionsMustBeTrue);
    bind.Field("Fade Time", &CTutorialObject::m_FadeTime);
    bind.Field("HO labels are targets", &CTutorialObject::m_HOLabelsAreTargets);
    bind.Field("ZoomingRectangle for tutorial", &CTutorialObject::m_ZoomingRectangle);
    bind.Field("Tutorial finished", &CTutorialObject::m_TutorialFinished).Flags(FIELD_EDITOR_1);
    bind.EventSlot("OnShow").Description("").Values(&MakeActionClassList);
    bind.EventSlot("OnHide").Description("").Values(&MakeActionClassList);
    bind.EventSlot("OnCommit").Description("").Values(&MakeActionClassList);
    bind.EventSlot("OnRollBack").Description("").Values(&MakeActionClassList);
    ConditionList(bind, "Activate Conditions");
    // The two function names are the constants given to ConnectTrigger and DisconnectTrigger;
    // change them only there, or clicks no longer find their handler.
    bind.Function(MakeFunctionDef(kTutorialClickedFunction, &CTutorialObject::TargetClicked));
    bind.Function(
        MakeFunctionDef(kTutorialSkipFunction, &CTutorialObject::SkipTutorial, FUNCTION_STORY_STEP));
    bind.Function(
        MakeFunctionDef("SetTutorialAsNotCompulsory", &CTutorialObject::SetTutorialAsNotCompulsory));
}

} // namespace Tovik
