// The hint system: the hint button (show, force, recharge by difficulty, a game saved while it recharged),
// the search's entry points for the button, the map indicators and the automatic play-through, the
// glimmering of one usable object at a time, and the class's binding block.
#include "game/hud/hint_system.h"

#include "game/hud/hint_compass.h"
#include "game/hud/hint_random.h"
#include "game/hud/hint_search.h"
#include "game/hud/zoom_content.h"
#include "game/hud/zoom_scene.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/game_map.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "platform/random.h"
#include "platform/thread.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

namespace Tovik {

namespace {

// Used both to declare the trigger and event in the binding block and to fire them in
// ForceShowHint, so the two places cannot drift apart.
constexpr const char* kHintInvokedEvent = "Hint invoked";
// Resolution of the random fraction in GlimmerNext: the draw modulo 10000, divided by 10000, gives
// 0 to 0.9999.
constexpr int kGlimmerSteps = 10000;

// The one registered hint system with the lock that guards it. The pointer is weak, so being
// registered does not keep a hint system alive after its map has let it go.
struct SCurrentHintSystem {
    CCriticalSection lock;
    std::weak_ptr<CHintSystem> system;
};

// A function-local static is built on the first call, so code that runs during static
// initialization can use it without depending on the order in which source files are initialized.
SCurrentHintSystem& CurrentHintSystem()
{
    static SCurrentHintSystem current;
    return current;
}

// Gives 0 both for a profile whose difficulty is 0 and for no current profile; hasProfile tells
// the two apart.
int CurrentHintDifficulty(bool& hasProfile)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    hasProfile = profile != nullptr;
    return profile ? profile->GetDifficulty() : 0;
}

// True when the nearest zoom content above the object is the very one the zoom scene reports as
// active, and that content is itself active. With no active content the answer is false, whatever
// the object is.
bool IsInOpenZoomContent(const CHierarchyObject& object)
{
    std::shared_ptr<CZoomContent> open = CZoomScene::GetActiveZoomContent();
    return open && object.FindZoomContentAbove() == std::static_pointer_cast<CHierarchyObject>(open) &&
           open->IsActive();
}

// Adapts a game object to the glimmer list. The object is held weakly and locked again in each
// query, so a candidate whose object has gone answers null or false and is dropped at the next
// pruning.
class CGameObjectGlimmer : public CGlimmerableWrapper {
public:
    explicit CGameObjectGlimmer(const std::shared_ptr<CGameObject>& object) : m_object(object) {}
    std::shared_ptr<CHierarchyObject2D> GetObject() const override { return m_object.lock(); }
    bool CanGlimmer() const override
    {
        std::shared_ptr<CGameObject> object = m_object.lock();
        return object && object->CanGlimmer();
    }
    bool IsInOpenZoom() const override
    {
        std::shared_ptr<CGameObject> object = m_object.lock();
        return object && IsInOpenZoomContent(*object);
    }

private:
    std::weak_ptr<CGameObject> m_object;
};

// The counterpart for an item's owner: here being able to glimmer means that the item can be
// picked up now, so a taken item drops out of the list by itself.
class CItemOwnerGlimmer : public CGlimmerableWrapper {
public:
    explicit CItemOwnerGlimmer(const std::shared_ptr<CItemV2Owner>& owner) : m_owner(owner) {}
    std::shared_ptr<CHierarchyObject2D> GetObject() const override { return m_owner.lock(); }
    bool CanGlimmer() const override
    {
        std::shared_ptr<CItemV2Owner> owner = m_owner.lock();
        return owner && owner->CanBePickedUp();
    }
    bool IsInOpenZoom() const override
    {
        std::shared_ptr<CItemV2Owner> owner = m_owner.lock();
        return owner && owner->IsInOpenZoom();
    }

private:
    std::weak_ptr<CItemV2Owner> m_owner;
};

} // namespace

// The presenter receives a reference to an object still under construction, so its constructor may
// store the reference but must not use members that are initialized after it.
CHintSystem::CHintSystem() : m_presenter(*this), m_search(std::make_shared<CPAHintLogic>()) {}
CHintSystem::~CHintSystem() = default;

// Null before a hint system has been loaded, after ResetInstance and once the registered one is
// destroyed. The caller's shared pointer keeps the object alive while it is in use.
std::shared_ptr<CHintSystem> CHintSystem::GetInstance()
{
    CScopedLock guard(CurrentHintSystem().lock);
    return CurrentHintSystem().system.lock();
}

// Forgets the registration without destroying anything; the next PostLoad of a hint system
// registers again.
void CHintSystem::ResetInstance()
{
    CScopedLock guard(CurrentHintSystem().lock);
    CurrentHintSystem().system.reset();
}

void CHintSystem::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    if (IsInEditorMap())
        RegisterMechanicsSound(kInvokeSound);
}

// ---- the button ----------------------------------------------------------------------------------------

void CHintSystem::ShowHint()
{
    // These two checks are what separates a player's click from ForceShowHint, which shows a hint
    // even when the system is disabled or the button is recharging.
    if (!m_HintSystemEnabled)
        return;
    if (std::shared_ptr<CScenario> recharge = m_RechargeHintScenario.Lock())
        if (recharge->IsPlaying())
            return;
    ForceShowHint();
}

bool CHintSystem::ForceShowHint()
{
    // Holds a reference until the method returns, so a handler of the trigger or event below that
    // releases the object elsewhere cannot destroy it in mid-call.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // When nothing is found there is no report, sound, trigger or recharge, so a fruitless click
    // costs the player nothing.
    if (!SearchAndShow())
        return false;
    ReportGameEventSimple(kHintEventCategory, kHintEventAction, -1.0f);
    PlayMechanicsSound(kInvokeSound);
    FireTrigger(kHintInvokedEvent);
    FireEvent(kHintInvokedEvent);
    return true;
}

// Searches in normal mode with shuffling, keeps the result in m_lastHint and shows it. The last
// record of the list is the step itself: it decides whether the button must recharge and where the
// compass points.
bool CHintSystem::SearchAndShow()
{
    if (!FindHints(GetSearchRoot(), m_lastHint, true, true) || m_lastHint.empty() || !m_lastHint.back())
        return false;
    m_presenter.Show(m_lastHint, m_HintStartMarker.Lock());
    const std::shared_ptr<SHintData> last = m_lastHint.back();
    // A hint recharges the button unless it merely leads somewhere. Switching location, closing a
    // zoom, and a minigame or click target whose IsGame() is true are free; any kind not listed in
    // the switch is charged.
    bool charge = true;
    switch (last->kind) {
    case SHintData::HierarchySwitcher:
    case SHintData::CloseZoom:
        charge = false;
        break;
    case SHintData::Minigame:
        // A record whose minigame has gone is free as well, since the null check makes charge
        // false; the click case below treats a missing target the same way.
        charge = last->minigame && !last->minigame->IsGame();
        break;
    case SHintData::Click:
        charge = last->target && !last->target->IsGame();
        break;
    default:
        break;
    }
    if (charge)
        StartRecharge();
    if (std::shared_ptr<CHintCompass> compass = m_HintCompass.Lock())
        compass->PointToHint(last);
    return true;
}

// Switches the button's input. Enabling also zeroes the countdown, so Update does not enable the
// button a second time; disabling leaves the countdown as it is, which lets StartRecharge set it
// before or after this call.
void CHintSystem::SetHintButtonEnabled(bool enabled)
{
    if (std::shared_ptr<CWidget> button = m_HintButton.Lock())
        button->SetNoInput(!enabled);
    if (enabled)
        m_rechargeLeft = 0.0f;
}

// Fades the button in or out and holds the recharge scenario still while the button is hidden, so
// that the scenario goes on from where it stopped when the button returns.
void CHintSystem::ShowHintButton(bool show)
{
    std::shared_ptr<CWidget> button = m_HintButton.Lock();
    if (!button)
        return;
    std::shared_ptr<CScenario> recharge = m_RechargeHintScenario.Lock();
    if (show) {
        button->FadeIn(kButtonFadeTime);
        // Resuming just a paused scenario keeps a show from restarting a recharge that has already
        // ended.
        if (recharge && recharge->IsPaused())
            recharge->Unpause();
    } else {
        button->FadeOut(kButtonFadeTime);
        if (recharge && recharge->IsPlaying())
            recharge->Pause();
    }
}

// The cheat profile's time comes first, then the time for the profile's difficulty: 1 takes the
// advanced time, 2 and 3 share the expert time, and anything else, including no profile, takes the
// normal time.
float CHintSystem::GetRechargeTime() const
{
    if (IsCheatProfileActive())
        return kCheatRechargeTime;
    bool hasProfile = false;
    const int difficulty = CurrentHintDifficulty(hasProfile);
    float seconds = m_HintLoadTime;
    if (difficulty == 1)
        seconds = m_HintAdvancedLoadTime;
    else if (difficulty == 2 || difficulty == 3)
        seconds = m_HintExpertLoadTime;
    // The result is above zero even when a field is 0 or negative: a load time of 0 gives 0.001.
    // Update treats a countdown of 0 as not running, so a zero here would leave a button without a
    // scenario disabled.
    return seconds > 0.0f ? seconds : 0.001f;
}

// Starts the recharge but does not touch the button's input, so callers follow it with
// SetHintButtonEnabled(false).
void CHintSystem::StartRechargeScenario()
{
    std::shared_ptr<CScenario> recharge = m_RechargeHintScenario.Lock();
    if (!recharge) {
        // Without a scenario to end the recharge, the button comes back after the recharge time all the
        // same, rather than staying disabled for the rest of the game.
        m_rechargeLeft = GetRechargeTime();
        return;
    }
    // Set on every start, because the difficulty or the cheat profile may have changed since the
    // last recharge.
    recharge->SetDuration(GetRechargeTime());
    recharge->Play();
    // The scenario is reused for each recharge, so the previous connection is removed before a new
    // one is made; otherwise the handlers would add up.
    recharge->RemoveTrigger("OnEnd");
    // The handler is found by its bound name, which must match the one in the binding block below.
    recharge->ConnectTrigger("OnEnd", GetSelf(), "LoadHintScenarioFinished");
}

void CHintSystem::StartRecharge()
{
    // A recharge shorter than the minimum is skipped altogether and the button stays usable.
    if (GetRechargeTime() < kMinRechargeTime)
        return;
    StartRechargeScenario();
    SetHintButtonEnabled(false);
    if (!m_RechargeHintScenario.Lock())
        m_rechargeLeft = GetRechargeTime();
}

void CHintSystem::Refresh()
{
    m_presenter.Clear();
}

// ---- the hierarchy hooks -------------------------------------------------------------------------------

void CHintSystem::PostLoad()
{
    CHierarchyObject::PostLoad();
    {
        // The inner block releases the lock before the button and scenario are touched. If several
        // hint systems are loaded, the last to get here is the registered one.
        CScopedLock guard(CurrentHintSystem().lock);
        CurrentHintSystem().system = std::static_pointer_cast<CHintSystem>(GetSelfObject());
    }
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<CWidget> button = m_HintButton.Lock();
    if (button)
        button->ConnectTriggerOnce("OnClick", self, "ShowHint");
    // A visible button that takes no input is read as a recharge interrupted by saving. A hidden
    // button is left alone, as is one that already takes input.
    if (!button || !button->GetNoInput() || !button->IsVisibleInTree())
        return;
    // Saved while the button recharged: the recharge ends at once, so the game loads with a usable button.
    if (GetRechargeTime() >= kMinRechargeTime) {
        StartRechargeScenario();
        SetHintButtonEnabled(false);
    }
    if (std::shared_ptr<CScenario> recharge = m_RechargeHintScenario.Lock())
        recharge->FinishFlight();
    // Needed even after the flight is finished: without a scenario, or with a recharge time below
    // the minimum, nothing else would enable the button. It also clears the countdown
    // StartRechargeScenario may just have set.
    SetHintButtonEnabled(true);
}

// Effects that wait to be started count as a flight with no time left, which FinishFlight ends by
// starting them. Without any, the base class answers.
bool CHintSystem::IsInFlight(float& remaining) const
{
    if (!m_presenter.HasPendingEffects())
        return CHierarchyObject::IsInFlight(remaining);
    remaining = 0.0f;
    return true;
}

void CHintSystem::FinishFlight()
{
    // Pending effects are started before the base class finishes its own flight, so IsInFlight no
    // longer reports them afterwards.
    m_presenter.StartPendingEffects();
    CHierarchyObject::FinishFlight();
}

void CHintSystem::Update(float dt)
{
    CHierarchyObject::Update(dt);
    m_presenter.Update(dt);
    // Countdown for a recharge without a scenario. With 0.01 s left and a frame of 0.016 s it
    // reaches -0.006, and enabling the button sets it back to 0.
    if (m_rechargeLeft > 0.0f) {
        m_rechargeLeft -= dt;
        if (m_rechargeLeft <= 0.0f)
            SetHintButtonEnabled(true);
    }
    // While either switch is off the glimmer clock stands still, and it goes on from the same
    // value when both are on again. The recharge above is counted regardless.
    if (!m_HintSystemEnabled || !m_GlimmeringEnabled)
        return;
    m_glimmerClock += dt;
    if (m_glimmerClock >= m_GlimmeringDeltaTime) {
        // Reset to zero instead of reduced by the interval, so one long frame gives one glimmer.
        // With an interval of 10 s, a clock at 9.9 and a frame of 0.5 s, the extra 0.4 s is
        // dropped.
        m_glimmerClock = 0.0f;
        GlimmerNext();
    }
}

void CHintSystem::Leave()
{
    CHierarchyObject::Leave();
    // Candidates belong to the scene being left; the list is gathered afresh at the next glimmer.
    m_glimmer.clear();
}

void CHintSystem::DetachAll()
{
    m_lastHint.clear();
    // From here on the search methods find m_search null and answer false, so late calls during
    // teardown are harmless to make.
    m_search.reset();
    CHierarchyObject::DetachAll();
}

// ---- the search ----------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHintSystem::GetSearchRoot() const
{
    // The narrowest place wins: the open zoom's content, then the root of the project's active
    // map, then the root of this object's own hierarchy. An active map without a root falls
    // through to the last, which may give null.
    if (CZoomScene::IsAnyZoomOpen())
        if (std::shared_ptr<CZoomContent> content = CZoomScene::GetActiveZoomContent())
            return content;
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        if (std::shared_ptr<CHierarchy> map = project->GetActiveMap())
            if (HierarchyObjectPtr root = map->GetRoot())
                return root;
    std::shared_ptr<CHierarchy> own = GetOwner();
    return own ? own->GetRoot() : nullptr;
}

// Fills out with the records leading to a step and returns whether one was found. Outside normal
// mode the first search is final; in normal mode a failed search gets a second try through a
// hidden game map.
bool CHintSystem::FindHints(const std::shared_ptr<CHierarchyObject>& root, HintList& out, bool normalMode,
                            bool shuffle)
{
    out.clear();
    if (!m_search || !root)
        return false;
    const bool found = m_search->Search(root, out, normalMode, shuffle);
    if (found || !normalMode)
        return found;
    // The marks of a hidden game map are as its last refresh left them, and the search offers the map only
    // where they show a place to go: with nothing else found, the map is refreshed as showing it would
    // refresh it (outside the search, whose lists the refresh's own searches would overwrite) and asked
    // again.
    std::shared_ptr<CGameMap> map = FindGameMap(root->GetOwner());
    // A map already on screen is not refreshed for a hint, and one that does not use hints could
    // add nothing to the search.
    if (!map || map->IsShown() || !map->m_UseHints)
        return false;
    map->RefreshMap();
    // Drops whatever the failed first search may have left, so the records come from a single
    // search.
    out.clear();
    // The second search runs just when the refresh has marked a place to go; otherwise the result
    // is false with an empty list.
    return map->HasHintTarget() && m_search->Search(root, out, normalMode, shuffle);
}

// The same search as the button's but without shuffling, and without showing anything or starting
// a recharge. The records go to the caller's list, so m_lastHint is untouched.
bool CHintSystem::FindNextStep(HintList& out)
{
    return FindHints(GetSearchRoot(), out, true, false);
}

// Runs the shuffled search from a known seed, so that its random choices can be repeated. Two
// states are saved and put back: the general generator and the hint's own.
bool CHintSystem::FindNextStepSeeded(HintList& out)
{
    // The seeding is the search's own business: the generator the game goes on with is as before.
    const SRandomState before = SaveRandomState();
    const int hintStateBefore = GetHintRandomState();
    SeedRandomNumbers(unsigned(GetHintRandomSeed()));
    // The flag must be on just for this search. There is no return between here and the restoring
    // lines, and one added there would leave the game running on the seeded state.
    SetHintRandomSeeded(true);
    const bool found = FindHints(GetSearchRoot(), out, true, true);
    SetHintRandomSeeded(false);
    SetHintRandomState(hintStateBefore);
    RestoreRandomState(before);
    return found;
}

// Tells whether another hierarchy has something to hint at, without showing it. The records go to
// a list that is thrown away.
bool CHintSystem::HasAvailableHint(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy || !m_search)
        return false;
    HierarchyObjectPtr root = hierarchy->GetRoot();
    if (!root)
        return false;
    HintList local;
    // The mode belongs to the search object shared with the button, so it is switched off right
    // after the search and before any return; left on, it would carry over into the next ordinary
    // hint.
    m_search->SetAvailabilityMode(true);
    const bool found = m_search->Search(root, local, false, false);
    m_search->SetAvailabilityMode(false);
    return found;
}

bool CHintSystem::HasClickOrPickTarget(const std::shared_ptr<CHierarchyObject>& root)
{
    return m_search && m_search->HasClickOrPickTarget(root);
}

bool CHintSystem::HasHintInside(const std::shared_ptr<CHierarchyObject>& object)
{
    return m_search && m_search->HasHintInside(object);
}

// ---- glimmering ----------------------------------------------------------------------------------------

void CHintSystem::GlimmerNext()
{
    bool hasProfile = false;
    const int difficulty = CurrentHintDifficulty(hasProfile);
    // Glimmering is a help for difficulty 0; players on 1, 2 or 3 get none. Without a profile it
    // stays on.
    if (hasProfile && difficulty >= 1 && difficulty <= 3)
        return;
    UpdateGlimmerCandidates();
    if (m_glimmer.empty())
        return;
    // Maps the draw to a list position: with 5 candidates a draw ending in 7300 gives 0.73, then
    // 3.65, so index 3. The check below catches a product that float rounding lifts to the list's
    // size.
    const float x = float(RandomNumber() % kGlimmerSteps) / float(kGlimmerSteps);
    size_t index = size_t(x * float(m_glimmer.size()));
    if (index >= m_glimmer.size())
        index = m_glimmer.size() - 1;
    std::shared_ptr<CGlimmerableWrapper> chosen = m_glimmer[index];
    // Removed before it is played, so an object does not glimmer again until the others have had
    // their turn and the list is refilled. The copy in chosen keeps the wrapper alive past the
    // erase.
    m_glimmer.erase(m_glimmer.begin() + std::ptrdiff_t(index));
    if (std::shared_ptr<CHierarchyObject2D> object = chosen->GetObject())
        m_presenter.PlayAt(m_GlimmeringScenario.Lock(), object);
}

// Prunes the current list and, when nothing is left of it, gathers a new one from the widgets of
// this hierarchy. Returns the first candidate, or null when there is none; GlimmerNext uses just
// the list.
std::shared_ptr<CGlimmerableWrapper> CHintSystem::UpdateGlimmerCandidates()
{
    if (!m_glimmer.empty()) {
        const bool zoomOpen = CZoomScene::IsAnyZoomOpen();
        // Walking backwards keeps the positions still to be visited valid when an entry is erased.
        for (size_t i = m_glimmer.size(); i-- > 0;) {
            const auto& candidate = m_glimmer[i];
            if (!candidate->GetObject() || !candidate->CanGlimmer() ||
                (zoomOpen && !candidate->IsInOpenZoom()))
                m_glimmer.erase(m_glimmer.begin() + std::ptrdiff_t(i));
        }
        if (!m_glimmer.empty())
            return m_glimmer.front();
    }
    std::shared_ptr<CHierarchy> own = GetOwner();
    std::shared_ptr<CHierarchyObjectCollection> widgets =
        own ? own->FindObjectsOfClass(CWidget::GetStaticClass()) : nullptr;
    bool zoomOnly = false;
    // Runs from the last widget to the first; the test before the decrement lets the unsigned
    // index stop at 0 and skips the loop when there is no collection.
    for (uint32_t i = widgets ? widgets->Count() : 0; i-- > 0;) {
        const HierarchyObjectPtr& widget = widgets->GetObjectAt(i);
        std::shared_ptr<CGlimmerableWrapper> candidate;
        if (auto object = CastByClassDescriptor<CGameObject>(widget))
            candidate = std::make_shared<CGameObjectGlimmer>(object);
        else if (auto owner = CastByClassDescriptor<CItemV2Owner>(widget))
            candidate = std::make_shared<CItemOwnerGlimmer>(owner);
        if (!candidate)
            continue;
        const bool inZoom = candidate->IsInOpenZoom();
        // The first candidate found in the open zoom throws away those gathered outside it, and
        // from then on outside ones are skipped. If A and B outside come before C inside, the list
        // starts again at C. This happens even if C cannot glimmer, so the list can end up empty
        // while a zoom is open.
        if (inZoom && !zoomOnly) {
            m_glimmer.clear();
            zoomOnly = true;
        }
        if (zoomOnly && !inZoom)
            continue;
        if (candidate->CanGlimmer())
            m_glimmer.push_back(candidate);
    }
    return m_glimmer.empty() ? nullptr : m_glimmer.front();
}

TOVIK_IMPLEMENT_CLASS(CHintSystem, 0)
{
    const char* tail = " The first track should animate the Position property of the hint FX or widget.";
    // Builds the tooltip as a new string for each field, adding the shared remark about the first
    // track.
    auto scenarioTip = [tail](const char* text) { return std::string(text) + tail; };
    bind.Field("HO hint scenario", &CHintSystem::m_HOHintScenario)
        .Description(scenarioTip("Scenario played on HO objects to indicate a hint."));
    bind.Field("Item hint scenario", &CHintSystem::m_ItemHintScenario)
        .Description(scenarioTip("Scenario played on Item objects in game to indicate a hint."));
    bind.Field("Item in Inv hint scenario", &CHintSystem::m_ItemInInvHintScenario)
        .Description(scenarioTip("Scenario played on Items in inventory to indicate a hint."));
    bind.Field("AE hint scenario", &CHintSystem::m_AEHintScenario)
        .Description(scenarioTip("Scenario played on Active Elements to indicate a hint."));
    bind.Field("HO switcher hint scenario", &CHintSystem::m_HOSwitcherHintScenario)
        .Description(scenarioTip("Scenario played on HO switchers to indicate a hint."));
    bind.Field("MG switcher hint scenario", &CHintSystem::m_MGSwitcherHintScenario)
        .Description(scenarioTip("Scenario played on Minigame switchers to indicate a hint."));
    bind.Field("Location switcher hint scenario", &CHintSystem::m_LocationSwitcherHintScenario)
        .Description(scenarioTip("Scenario played on Location switchers to indicate a hint."));
    bind.Field("Fly to Location switcher scenario", &CHintSystem::m_FlyToLocationSwitcherScenario)
        .Description(scenarioTip("Scenario played on FX flight to Location switcher."));
    bind.Field("Zoom switcher hint scenario", &CHintSystem::m_ZoomSwitcherHintScenario)
        .Description(scenarioTip("Scenario played on Zoom switchers to indicate a hint."));
    // Played by GlimmerNext on the chosen object; its tooltip goes without the remark about the
    // Position track.
    bind.Field("Glimmering scenario", &CHintSystem::m_GlimmeringScenario)
        .Description("Scenario played on objects in game to periodically show a glimmering visual cue.");
    bind.Field("Hint load time", &CHintSystem::m_HintLoadTime)
        .Description("The duration of hint recharge process.");
    bind.Field("Hint advanced load time", &CHintSystem::m_HintAdvancedLoadTime)
        .Description("The duration of hint recharge process when playing in Advanced mode.");
    // Applies to difficulty 2 and 3 alike, see GetRechargeTime.
    bind.Field("Hint expert load time", &CHintSystem::m_HintExpertLoadTime)
        .Description("The duration of hint recharge process when playing in Expert mode.");
    bind.Field("Recharge hint scenario", &CHintSystem::m_RechargeHintScenario)
        .Description("Scenario played to indicate the recharging of the hint button.");
    bind.Field("Glimmering delta time", &CHintSystem::m_GlimmeringDeltaTime)
        .Description("The duration between glimmering effects on objects.");
    bind.Field("Hint button", &CHintSystem::m_HintButton)
        .Description("Select a button which will release a hint.");
    bind.Field("Floating Hint Effect", &CHintSystem::m_FloatingHintEffect)
        .Description("When selected, the hint effects will fly through the screen from hint button to the "
                     "highlighted object.");
    bind.Field("Floating Hint Effect Speed", &CHintSystem::m_FloatingHintEffectSpeed)
        .Description("Animation speed of flying hint effect.");
    bind.Field("Floating Hint Effect Min Time", &CHintSystem::m_FloatingHintEffectMinTime)
        .Description("Lower bound of flight animation time for flying hint effect.");
    bind.Field("Comment show time", &CHintSystem::m_CommentShowTime)
        .Description("The amount of time before the comment related to the hint is automatically hidden.");
    bind.Field("Hint compass", &CHintSystem::m_HintCompass).Description("Compass pointing to hint target");
    bind.Field("Hint Start Marker", &CHintSystem::m_HintStartMarker);
    // Off, it stops ShowHint and glimmering, while ForceShowHint still works; glimmering needs the
    // next field on as well.
    bind.Field("HintSystemEnabled", &CHintSystem::m_HintSystemEnabled, FIELD_EDITOR_1);
    bind.Field("GlimmeringEnabled", &CHintSystem::m_GlimmeringEnabled, FIELD_EDITOR_1);
    bind.EventSlot(kHintInvokedEvent).Values(&MakeActionClassList);
    bind.Event(MakeTriggerDef<void()>(kHintInvokedEvent));
    // PostLoad connects the button's click to this name as a string, so renaming it here alone
    // would leave the button without effect.
    bind.Function(MakeFunctionDef("ShowHint", &CHintSystem::ShowHint));
    bind.Function(MakeFunctionDef("ForceShowHint", &CHintSystem::ForceShowHintFunction));
    bind.Function(MakeFunctionDef("Enable", &CHintSystem::Enable, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Disable", &CHintSystem::Disable, FUNCTION_STORY_STEP));
    // Called by name when the recharge scenario ends, through the connection made in
    // StartRechargeScenario.
    bind.Function(MakeFunctionDef("LoadHintScenarioFinished", &CHintSystem::LoadHintScenarioFinished));
}

} // namespace Tovik
