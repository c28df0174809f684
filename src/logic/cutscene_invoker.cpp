// The cutscene invoker: its size and steps after loading, play, stepping by a step's end, a click or a skip,
// the end with the restore of parent, input, hints and zoom, the skip button, the looped variant, the
// element that plays one step, and the registrations.
#include "logic/cutscene_invoker.h"

#include "core/config.h"
#include "core/mistake_text.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/cutscene_actions.h"
#include "logic/actions/state_actions.h"
#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "logic/logic_project.h"
#include "platform/log.h"
#include "reflection/cast.h"
#include "reflection/function_bind.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scenario.h"
#include "scenario/scene_zoom_rectangle.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/panel.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

namespace {

const char kScenariosList[] = "Scenarios";

// Every event list of the invoker is an action list run by FireEvent; it holds the invoker meanwhile.
void Run(CCutsceneInvoker& invoker, const char* list)
{
    std::shared_ptr<CRttiClass> self = invoker.GetSelf();
    invoker.FireEvent(list);
}

// The drop-down of "Scenarios": the cutscene step action and the classes derived from it.
void MakeCutsceneStepClassList(std::vector<std::string>& values, CRttiClass*)
{
    // The base class goes in at begin() + 1, behind the first entry, so FillClassList has to leave
    // at least one value in the list for the position to exist.
    FillClassList(values, "CInvokeCutsceneAction");
    values.insert(values.begin() + 1, "CInvokeCutsceneAction");
}

} // namespace

// ---- services ------------------------------------------------------------------------------------------

// ---- CCutsceneElement ----------------------------------------------------------------------------------

CCutsceneElement::CCutsceneElement(std::shared_ptr<CPanel> panel, std::shared_ptr<CScenario> scenario,
                                   bool fullScreen)
    : m_panel(std::move(panel)), m_scenario(std::move(scenario)), m_fullScreen(fullScreen)
{
}

CCutsceneElement::~CCutsceneElement() = default;

// A step may hold a movie panel, a scenario or both, and each one present is started. The element
// keeps no play state of its own: it passes calls on to the two objects it points to, so a fresh
// element for the same step serves as well as the one that started it.
void CCutsceneElement::Play()
{
    if (m_panel)
        m_panel->Play();
    if (m_scenario)
        m_scenario->Play();
}

// With both a panel and a scenario, each one's end is connected. When the invoker steps on at a
// step's end, the first to finish moves it, because StepForward removes both connections before
// the next step starts.
void CCutsceneElement::ConnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function)
{
    if (m_panel)
        m_panel->ConnectTrigger("OnEnd", target, function);
    if (m_scenario)
        m_scenario->ConnectTrigger("OnEnd", target, function);
}

void CCutsceneElement::DisconnectEnd(const std::shared_ptr<CRttiClass>& target, const std::string& function)
{
    if (m_panel)
        m_panel->DisconnectTrigger("OnEnd", target, function);
    if (m_scenario)
        m_scenario->DisconnectTrigger("OnEnd", target, function);
}

// A step counts as playing until both its panel and its scenario have stopped.
bool CCutsceneElement::IsPlaying() const
{
    return (m_panel && m_panel->IsPlaying()) || (m_scenario && m_scenario->IsPlaying());
}

void CCutsceneElement::Finish()
{
    if (m_panel)
        m_panel->FinishFlight();
    if (m_scenario)
        m_scenario->FinishFlight();
}

void CCutsceneElement::SetLooped(bool on)
{
    if (m_panel)
        m_panel->SetLooped(on);
    if (m_scenario)
        m_scenario->SetAutoLoop(on);
}

// The scenario alone answers here, so a step made of a movie panel only is not reported as looped,
// although SetLooped passes the setting to the panel too.
bool CCutsceneElement::IsLooped() const
{
    return m_scenario && m_scenario->IsAutoLoop();
}

// The outputs are written only when the result is true. The panel has to be a full screen element,
// visible with its parents and almost opaque: an effective alpha of 0.995 passes, one of 0.98 does
// not, since what lies behind would still show through.
bool CCutsceneElement::GetOccluderKey(int& layer, uint32_t& order) const
{
    if (!m_fullScreen || !m_panel || !m_panel->IsVisibleInTree() || m_panel->GetEffectiveColor().a < 0.99f)
        return false;
    layer = m_panel->GetRenderLayer();
    order = m_panel->GetDrawOrder();
    return true;
}

// ---- CCutsceneInvoker ----------------------------------------------------------------------------------

CCutsceneInvoker::CCutsceneInvoker() = default;
CCutsceneInvoker::~CCutsceneInvoker() = default;

// While the cutscene plays the base class is not asked, and "remaining" keeps the value the caller
// gave it.
bool CCutsceneInvoker::IsInFlight(float& remaining) const
{
    return m_playing || CWidget::IsInFlight(remaining);
}

// A running cutscene is brought to its end through the skip, so the lists of the remaining steps,
// the stop and "OnSkip" all still run.
void CCutsceneInvoker::FinishFlight()
{
    CWidget::FinishFlight();
    if (m_playing)
        SkipCutscene();
}

void CCutsceneInvoker::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    // An object being loaded is left to PostLoad, which does the same preparation.
    if (!loading)
        PrepareAfterLoad();
}

void CCutsceneInvoker::OnGfxResourcesLoaded()
{
    CWidget::OnGfxResourcesLoaded();
    PrepareAfterLoad();
}

void CCutsceneInvoker::PostLoad()
{
    CWidget::PostLoad();
    WarnOfHiddenMovies();
    PrepareAfterLoad();
}

// Collects the targets of the show actions in the two start lists, then looks at each step's movie
// for a hidden object that none of them shows. It logs and changes nothing, and is left out for a
// hierarchy without a load source, whose name the message needs.
void CCutsceneInvoker::WarnOfHiddenMovies() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (!owner || !owner->HasLoadSource())
        return;
    // The objects the invoker's own lists show as it starts and as each step starts.
    std::vector<HierarchyObjectPtr> shown;
    const CClassTypeInfo* showClass = CShowAction::GetStaticClass().get();
    for (const char* list : {"OnCutscenePlay", "OnScenarioPlay"})
        VisitListMembers(*this, list, [&](const HierarchyObjectPtr& member) {
            if (member->GetClass()->IsKindOfClass(showClass))
                for (reference_ptr<CWidget>& target :
                     std::static_pointer_cast<CShowAction>(member)->m_Targets)
                    if (std::shared_ptr<CWidget> widget = target.Lock())
                        shown.push_back(widget);
            return true;
        });
    const CClassTypeInfo* stepClass = CInvokeCutsceneAction::GetStaticClass().get();
    VisitListMembers(*this, kScenariosList, [&](const HierarchyObjectPtr& member) {
        if (!member->GetClass()->IsKindOfClass(stepClass))
            return true;
        auto step = std::static_pointer_cast<CInvokeCutsceneAction>(member);
        std::shared_ptr<CPanel> movie = step->GetMoviePanel();
        // The first hidden object from the panel up to the invoker (which the cutscene shows itself).
        std::shared_ptr<CVisibleObject> hidden;
        // The walk stops at the nearest hidden object: for a visible movie inside a hidden panel
        // it is the panel that gets named, for a hidden movie it is the movie itself. Parents that
        // are not visible objects are passed over, and a step without a movie panel leaves
        // "hidden" empty and brings no warning.
        for (HierarchyObjectPtr at = movie; at && at.get() != this; at = at->GetParentObject()) {
            auto object = CastByClassDescriptor<CVisibleObject>(at);
            if (object && !object->IsVisible()) {
                hidden = object;
                break;
            }
        }
        // A show action in either list clears the object for every step, whichever step the action
        // was meant for.
        if (!hidden || std::find(shown.begin(), shown.end(), hidden) != shown.end())
            return true;
        const std::string which = hidden == movie
                                      ? "the movie panel '" + movie->GetName() + "' it plays is hidden"
                                      : "the movie panel '" + movie->GetName() + "' it plays lies in '" +
                                            hidden->GetName() + "', which is hidden";
        TOVIK_LOG(this, LOG_WARNING, "CCutsceneInvoker::PostLoad", "%s",
                  FormatMistake(
                      {owner->LoadSourceName(), step->GetName(), step->GetClassName(),
                       step->m_Movie.IsNull() ? "Target" : "Movie"},
                      which + " (\"Visible\" 0), and a cutscene plays a movie without showing it: the "
                              "cutscene runs the movie's length with nothing of it on the screen; show it "
                              "(\"Visible\" 1, inside the cutscene invoker, which is shown while it plays) "
                              "or show it by a CShowAction in the invoker's \"OnCutscenePlay\"",
                      GuideSection::kMovieCutscene)
                      .c_str());
        return true;
    });
}

std::shared_ptr<CBaseScene2D> CCutsceneInvoker::FindScene() const
{
    return CastByClassDescriptor<CBaseScene2D>(GetScene());
}

// Gives the invoker its screen size and place and gathers its steps. In the editor it returns at
// once, so the list of steps stays as it was there.
void CCutsceneInvoker::PrepareAfterLoad()
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (owner && owner->IsEditorMode())
        return;
    float width = 0.0f;
    float height = 0.0f;
    // The project's scene width comes first and brings a fixed height of 768: a width of 1366
    // gives 1366 by 768. Without it the configured default screen size is used, and with no engine
    // or configuration the size becomes 0 by 0.
    if (const int sceneWidth = GetLogicProject(*this)->GetSceneWidth(); sceneWidth > 0) {
        width = float(sceneWidth);
        height = 768.0f;
    } else if (IZull* engine = GetEngine()) {
        if (std::shared_ptr<IConfig> config = engine->GetConfig()) {
            width = float(config->GetDefaultScreenWidth());
            height = float(config->GetDefaultScreenHeight());
        }
    }
    SetWidth(width);
    SetHeight(height);
    SetPivot({0.0f, 0.0f});
    std::shared_ptr<CBaseScene2D> scene = FindScene();
    SetWorldPosition(scene ? scene->SceneToScreen({0.0f, 0.0f}) : vec2{0.0f, 0.0f});

    // Read afresh each time: the load and every later graphics reload run this, and the same step must
    // not be listed (and played) twice.
    m_steps.clear();
    const CClassTypeInfo* stepClass = CInvokeCutsceneAction::GetStaticClass().get();
    VisitListMembers(*this, kScenariosList, [&](const HierarchyObjectPtr& member) {
        if (member->GetClass()->IsKindOfClass(stepClass))
            m_steps.push_back(std::static_pointer_cast<CInvokeCutsceneAction>(member));
        return true;
    });
}

// Null means the index is past the list, the action is gone, or the action has neither a movie
// panel nor a scenario. A lost action keeps its place in the list, so the numbers of the later
// steps do not shift. Each call builds a new element from what the action refers to at that
// moment.
std::shared_ptr<CCutsceneElement> CCutsceneInvoker::GetElement(size_t index) const
{
    if (index >= m_steps.size())
        return nullptr;
    std::shared_ptr<CInvokeCutsceneAction> action = m_steps[index].lock();
    if (!action)
        return nullptr;
    std::shared_ptr<CPanel> panel = action->GetMoviePanel();
    std::shared_ptr<CScenario> scenario = action->GetScenario();
    if (!panel && !scenario)
        return nullptr;
    return std::make_shared<CCutsceneElement>(panel, scenario, action->IsFullScreenElement());
}

// Sets the view, resets the step counter, moves the invoker under the HUD's cutscene parent, shows
// it, blocks other input and starts the first step. From there StepForward carries the run on,
// until EndCutscene and DoStop undo the hints, parent and input changes made here.
void CCutsceneInvoker::Play()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<CBaseScene2D> scene = FindScene();
    // The unzoom brings the scale back to the place's own about where the player looks: in a place wider
    // than the screen the view stays where it was panned to (a "Cutscene zoom rectangle" asks for another).
    if (m_PerformUnzoom && scene) {
        // The point is the middle of the scene's current area: an offset of (200, 0) and a size of
        // (1000, 600) give (700, 300).
        const vec2 offset = scene->GetOffset();
        const vec2 size = scene->GetSize();
        scene->ZoomToPoint({offset.x + size.x * 0.5f, offset.y + size.y * 0.5f}, 0.0f, {1.0f, 1.0f}, true);
    }
    if (scene && m_CutsceneZoomRectangle.Lock())
        scene->SetZoomingRectangle(m_CutsceneZoomRectangle, 1.0f);

    // Started again while playing: the running step's end must not move the new run on.
    if (m_playing)
        DisconnectCurrentStep();
    m_playing = true;
    m_currentStep = 0;
    // The count is cut down to the steps found: 5 with three steps becomes 3. A smaller count is
    // kept and ends the cutscene early, so 2 with three steps plays the first two.
    m_StepsCount = std::min<uint32_t>(m_StepsCount, uint32_t(m_steps.size()));

    ILogicHud* hudRoom = LogicHud();
    if (hudRoom) {
        // Hints stay off until DoStop allows them again.
        hudRoom->SetHintsAllowed(false);
        if (m_ShowBlackbars)
            hudRoom->RefreshHints();
    }
    std::shared_ptr<CHierarchyObject> hud = hudRoom ? hudRoom->GetHud() : nullptr;
    if (hud)
        if (std::shared_ptr<CHierarchyObject> parent = hudRoom->GetCutsceneParent()) {
            m_OriginalParent = reference_ptr<IHierarchyObject>(GetParentObject());
            std::shared_ptr<CHierarchy> owner = GetOwner();
            // The invoker moves only within its own hierarchy and only when the parent really
            // differs; DoStop makes the same comparison on the way back.
            if (owner && parent->GetOwner() == owner && parent != GetParentObject())
                owner->Reparent(GetSelfObject(), parent, false);
        }

    // Set after the move, so that the change of parent cannot shift the invoker from the origin.
    SetWorldPosition({0.0f, 0.0f});
    // The invoker has to take input itself for HandleMouseClick to step on; DoStop turns this off
    // again.
    SetNoInput(false);
    MakeVisible();
    if (m_ShowBlackbars && hud)
        hudRoom->ShowBlackbars();

    ShowSkipButton(true);
    RestrictInput(true);
    // The first step starts before "OnCutscenePlay" runs, so its "OnScenarioPlay" actions come
    // first.
    PlayCurrentStep();

    // Set at the start rather than at the end: a cutscene skipped halfway counts as played, and
    // the actions of "OnCutscenePlay" already find it so.
    m_AlreadyPlayed = true;
    Run(*this, "OnCutscenePlay");
    GetLogicProject(*this)->NotifyHostCutscene(true);
}

// The list runs even when the step resolves to nothing; Update then passes over such a step. The
// element is looked up after the list, so it reflects what the actions have changed.
void CCutsceneInvoker::PlayCurrentStep()
{
    Run(*this, "OnScenarioPlay");
    if (std::shared_ptr<CCutsceneElement> element = GetCurrentElement()) {
        element->Play();
        element->ConnectEnd(GetSelf(), "ScenarioFinished");
    }
}

void CCutsceneInvoker::DisconnectCurrentStep()
{
    if (std::shared_ptr<CCutsceneElement> element = GetCurrentElement())
        element->DisconnectEnd(GetSelf(), "ScenarioFinished");
}

void CCutsceneInvoker::StepForward()
{
    // Holds the invoker until the call returns, since the action lists run on the way might drop
    // the last other reference to it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Disconnected before Finish: an end sent by the forced finish would otherwise come back
    // through ScenarioFinished and step a second time.
    DisconnectCurrentStep();
    // Speech is stopped only when a step is cut short; one that has already stopped playing leaves
    // it alone.
    if (std::shared_ptr<CCutsceneElement> element = GetCurrentElement(); element && element->IsPlaying()) {
        element->Finish();
        if (ILogicHud* hud = LogicHud())
            hud->StopSpeech();
    }
    ++m_currentStep;
    // With a count of 2, the first call goes from 0 to 1 and plays the second step, the next one
    // reaches 2 and ends the cutscene. "OnStepForward" therefore runs between steps, not before
    // the first or after the last.
    if (m_currentStep < int32_t(m_StepsCount)) {
        Run(*this, "OnStepForward");
        PlayCurrentStep();
    } else {
        EndCutscene();
    }
}

void CCutsceneInvoker::Update(float dt)
{
    CWidget::Update(dt);
    // A step whose action or target went away would never send its end: it is passed over instead of
    // holding the cutscene (and the blocked input) for ever.
    if (m_playing && m_currentStep < int32_t(m_StepsCount) && !GetCurrentElement()) {
        TOVIK_LOG(this, LOG_WARNING, "CCutsceneInvoker::Update",
                  "cutscene '%s': step %d no longer resolves to a movie or a scenario; skipped",
                  GetFullName().c_str(), int(m_currentStep));
        // One step is passed over per update, so two lost steps in a row take two updates.
        StepForward();
    }
}

// The step moves on before "OnScenarioEnd" runs, so these actions find the next step already
// started or, after the last one, the cutscene over and "OnFinished" done. Without "Step Forward
// On Scenario End" the invoker stays on the finished step until a click or a skip.
void CCutsceneInvoker::ScenarioFinished(const SEventCallInfo&)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (m_StepForwardOnScenarioEnd)
        StepForward();
    Run(*this, "OnScenarioEnd");
    // The zoom rectangle is let go at the first end reported, even if more steps follow.
    ReleaseZoomRectangle();
}

void CCutsceneInvoker::ReleaseZoomRectangle()
{
    // An invoker without a rectangle of its own leaves the scene's zooming alone. Repeated calls
    // merely hand over the empty reference again.
    if (!m_CutsceneZoomRectangle.Lock())
        return;
    if (std::shared_ptr<CBaseScene2D> scene = FindScene())
        scene->SetZoomingRectangle(reference_ptr<CZoomingRectangle>(), 1.0f);
}

void CCutsceneInvoker::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CWidget::HandleMouseClick(kind, position);
    if (m_playing && (kind == kClickLeft || kind == kClickTouch) && m_StepForwardOnClick)
        StepForward();
}

// Steps through the rest one by one instead of jumping to the end, so each remaining step still
// runs its "OnStepForward" and "OnScenarioPlay" actions and the game is left with their results.
// "OnSkip" comes after "OnFinished", and it also runs when nothing was playing.
void CCutsceneInvoker::SkipCutscene()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    ILogicHud* speech = LogicHud();
    if (speech)
        speech->SetSpeechAllowed(false);
    // Each call raises the step number until EndCutscene clears the playing flag, which is what
    // ends this loop.
    while (m_playing)
        StepForward();
    if (speech)
        speech->SetSpeechAllowed(true);
    ReleaseZoomRectangle();
    Run(*this, "OnSkip");
}

void CCutsceneInvoker::EndCutscene()
{
    // Cleared before anything else, so that a skip or FinishFlight reached from the actions below
    // finds no cutscene to step through.
    m_playing = false;
    m_currentStep = 0;
    // The bars' hide callback names "DoDeactivate", which the invoker does not register, so a HUD that
    // takes it never calls back: the stop runs now in every case, once per cutscene.
    ILogicHud* hud = LogicHud();
    if (m_ShowBlackbars && hud && hud->GetHud())
        hud->HideBlackbarsWithCallback(GetSelf(), "DoDeactivate");
    ShowSkipButton(false);
    DoStop();
    // Pairs with the call at the end of Play and comes after the stop is complete.
    GetLogicProject(*this)->NotifyHostCutscene(false);
}

void CCutsceneInvoker::DoStop()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The parent is restored before "OnFinished", so its actions find the invoker back in its
    // place. The reference is then emptied, and a second stop does not move the invoker again.
    if (auto original = CastByClass<CHierarchyObject>(m_OriginalParent.Lock())) {
        std::shared_ptr<CHierarchy> owner = GetOwner();
        if (owner && original != GetParentObject())
            owner->Reparent(GetSelfObject(), original, false);
        m_OriginalParent = reference_ptr<IHierarchyObject>();
    }
    SetNoInput(true);
    Hide();
    // These actions run while other widgets are still blocked and hints still off; both are
    // released below.
    Run(*this, "OnFinished");
    if (ILogicHud* hud = LogicHud())
        hud->SetHintsAllowed(true);
    RestrictInput(false);
    // The save is requested after "OnFinished", when the changes its actions make at once are
    // already in place.
    if (!m_SkipAutoSave)
        GetLogicProject(*this)->RequestSave();
    ReleaseZoomRectangle();
}

// A custom button wins and works without a HUD. The result may be null, which the callers check.
std::shared_ptr<CWidget> CCutsceneInvoker::GetSkipButton()
{
    if (std::shared_ptr<CWidget> custom = m_CustomSkipButton.Lock())
        return custom;
    ILogicHud* hud = LogicHud();
    if (hud && hud->GetHud())
        return hud->GetSkipButton();
    return nullptr;
}

void CCutsceneInvoker::ShowSkipButton(bool show)
{
    std::shared_ptr<CWidget> button = GetSkipButton();
    if (!button)
        return;
    // With "Show skip" off, even the call from Play takes the other branch, which hides a button
    // that may have been left visible.
    if (show && m_ShowSkip) {
        button->ConnectTrigger("OnClick", GetSelf(), "SkipCutscene");
        button->MakeVisible();
    } else {
        button->RemoveTrigger("OnClick");
        button->Hide();
    }
}

// The entry of the cutscene's filter layer is cleared first in both directions, so a second start
// does not pile up rules, and switching off is nothing more than the clearing.
void CCutsceneInvoker::RestrictInput(bool on)
{
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    filter->ClearEntry(kCutsceneFilterLayer);
    if (!on)
        return;
    // Denying the base widget class blocks widgets in general; the invoker and the skip button are
    // then let through as exceptions, for without them neither a click nor a skip could move the
    // cutscene on.
    filter->AddDeniedClass("CWidget", kCutsceneFilterLayer);
    filter->AddAllowedWidget(std::static_pointer_cast<CWidget>(GetSelfObject()), kCutsceneFilterLayer);
    if (std::shared_ptr<CWidget> button = GetSkipButton())
        filter->AddAllowedWidget(button, kCutsceneFilterLayer);
}

TOVIK_IMPLEMENT_CLASS(CCutsceneInvoker, 0)
{
    // PrepareAfterLoad and the hidden movie check read the steps from the list under this same
    // name.
    bind.Add(MakeEventField("", kScenariosList), FIELD_EVENT_SLOT).Values(MakeCutsceneStepClassList);
    bind.Field("Steps count", &CCutsceneInvoker::m_StepsCount);
    bind.Field("Step Forward On Scenario End", &CCutsceneInvoker::m_StepForwardOnScenarioEnd);
    bind.Field("Step Forward On Click", &CCutsceneInvoker::m_StepForwardOnClick);
    bind.Field("Show blackbars", &CCutsceneInvoker::m_ShowBlackbars);
    bind.Field("Show skip", &CCutsceneInvoker::m_ShowSkip);
    bind.Field("Custom skip button", &CCutsceneInvoker::m_CustomSkipButton);
    bind.Field("Skip Auto Save", &CCutsceneInvoker::m_SkipAutoSave);
    bind.Field("Perform Unzoom", &CCutsceneInvoker::m_PerformUnzoom)
        .Description("If set to true, any zoom (e.g. pinch) will be reseted before start of cutscene. This "
                     "zoom is not restored after end.");
    bind.Field("Cutscene zoom rectangle", &CCutsceneInvoker::m_CutsceneZoomRectangle);
    bind.Field("Original Parent", &CCutsceneInvoker::m_OriginalParent, FIELD_EDITOR_1);
    bind.Field("Already played", &CCutsceneInvoker::m_AlreadyPlayed, FIELD_EDITOR_1);
    bind.Group("Events");
    // These names have to match the strings given to Run, which finds the action lists by them.
    ActionList(bind, "OnStepForward");
    ActionList(bind, "OnSkip");
    ActionList(bind, "OnFinished");
    ActionList(bind, "OnScenarioPlay");
    ActionList(bind, "OnScenarioEnd");
    ActionList(bind, "OnCutscenePlay");
    bind.Group("");
    // Triggers reach these functions by name: the step's end is connected to "ScenarioFinished"
    // and the skip button to "SkipCutscene", so a rename has to be made on both sides.
    bind.Function(MakeFunctionDef("ScenarioFinished", &CCutsceneInvoker::ScenarioFinished));
    bind.Function(MakeFunctionDef("SkipCutscene", &CCutsceneInvoker::SkipCutscene));
    bind.Function(MakeFunctionDef("DoStop", &CCutsceneInvoker::DoStop));
}

// ---- CCutsceneInvokerLooped ----------------------------------------------------------------------------

void CCutsceneInvokerLooped::HandleMouseClick(int32_t kind, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    // Calls the widget's handler and not the invoker's, which would step forward itself and make
    // one click count twice.
    CWidget::HandleMouseClick(kind, position);
    if (!m_playing || (kind != kClickLeft && kind != kClickTouch))
        return;
    std::shared_ptr<CCutsceneElement> current = GetCurrentElement();
    // Remembered before the loop is switched off, because IsLooped would answer false afterwards.
    const bool looped = current && current->IsLooped();
    if (looped)
        current->SetLooped(false);
    // With stepping by click off, the click only ends the loop: the step plays out, and its end
    // can then move the cutscene on.
    if (!m_StepForwardOnClick)
        return;
    StepForward();
    // A click on a plain step also passes over a looping step that follows it.
    if (m_playing && !looped)
        if (std::shared_ptr<CCutsceneElement> next = GetCurrentElement(); next && next->IsLooped()) {
            next->SetLooped(false);
            StepForward();
        }
}

void CCutsceneInvokerLooped::SkipCutscene()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    ILogicHud* speech = LogicHud();
    if (speech)
        speech->SetSpeechAllowed(false);
    // Loops are switched off for the whole list before stepping, so that no step started and
    // finished in passing goes on looping.
    for (size_t i = 0; i < m_steps.size(); ++i)
        if (std::shared_ptr<CCutsceneElement> element = GetElement(i))
            element->SetLooped(false);
    // The last step leads through EndCutscene to DoStop, which also releases the zoom rectangle,
    // so that is not repeated here.
    while (m_playing)
        StepForward();
    if (speech)
        speech->SetSpeechAllowed(true);
    Run(*this, "OnSkip");
}

TOVIK_IMPLEMENT_CLASS(CCutsceneInvokerLooped, 0) {}

} // namespace Tovik
