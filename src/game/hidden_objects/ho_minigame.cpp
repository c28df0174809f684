// The hidden-object minigames: attaching a loaded minigame to its instance through a copy of its template
// background, the life cycle with its paired game events, the background's show and hide transitions, and
// the classes' binding blocks.
#include "game/hidden_objects/ho_minigame.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/actions/action_logic.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "scenario/scenario.h"

#include <utility>
#include <vector>

namespace Tovik {

namespace {

// Turns a template background into a live frame for one minigame, then runs the round through
// flags that the minigame and its background both depend on. AttachToInstance comes first: it
// clones the template, rebinds references to the copies and hands the minigame to the copied
// background, which hides it. From then on the two call each other: hiding the background pauses
// the round, and the end of a show resumes it. Winning or cancelling marks the round finished
// before asking for the hide, because the end of that hide deletes the background only for a
// finished minigame.
constexpr const char* kHoMinigameOnWin = "OnWin";
constexpr const char* kHoMinigameOnCancel = "OnCancel";
constexpr const char* kHoMinigameScenarioEnd = "OnEnd";
constexpr const char* kHoMinigameShowEnd = "ShowMinigameEnd";
constexpr const char* kHoMinigameHideEnd = "HideMinigameEnd";

// Every single reference field of the object whose key the map replaces takes the replacement.
void RemapHoMinigameReferences(CRttiClass& object, const GuidRemapMap& map)
{
    for (unsigned i = 0; i < object.GetPropertyCount(); ++i) {
        std::shared_ptr<IProperty> property = object.GetProperty(i);
        if (!property || property->IsVector() || property->GetTypeCode() != TYPE_REFERENCE)
            continue;
        ZULL_GUID key;
        property->GetGuid(key);
        // Find gives null for a key outside the cloned tree, and such a field is left as it is. If
        // the clone turned A into B, a field holding A now holds B, while a field holding an
        // unrelated C keeps C.
        if (const ZULL_GUID* replacement = map.Find(key))
            property->SetGuid(*replacement);
    }
}

// Every single reference field of the object that names `from` names `to` instead.
void RepointHoMinigameReferences(CRttiClass& object, const ZULL_GUID& from, const ZULL_GUID& to)
{
    for (unsigned i = 0; i < object.GetPropertyCount(); ++i) {
        std::shared_ptr<IProperty> property = object.GetProperty(i);
        if (!property || property->IsVector() || property->GetTypeCode() != TYPE_REFERENCE)
            continue;
        ZULL_GUID key;
        property->GetGuid(key);
        if (key == from)
            property->SetGuid(to);
    }
}

bool IsInsideHoMinigameTemplate(const HierarchyObjectPtr& object, const HierarchyObjectPtr& root)
{
    // The walk starts at the object itself, so the root counts as inside its own template. A null
    // object, or a chain of parents that ends without meeting the root, gives false.
    for (HierarchyObjectPtr walk = object; walk; walk = walk->GetParentObject())
        if (walk == root)
            return true;
    return false;
}

} // namespace

CHoMinigameConfig::CHoMinigameConfig() = default;
CHoMinigameConfig::~CHoMinigameConfig() = default;

// ---- CHoMinigameBase -------------------------------------------------------------------------------------

CHoMinigameBase::CHoMinigameBase() = default;
CHoMinigameBase::~CHoMinigameBase() = default;

std::shared_ptr<CHoMinigameBackground> CHoMinigameBase::GetBackground()
{
    // An unset reference gives null and not an error, so callers test the result before using it.
    return m_BackgroundObject.IsNull() ? nullptr : m_BackgroundObject.Lock();
}

std::shared_ptr<CHoMinigameConfig> CHoMinigameBase::GetConfig()
{
    return m_ConfigObject.IsNull() ? nullptr : m_ConfigObject.Lock();
}

std::shared_ptr<CHOInstance> CHoMinigameBase::GetInstance()
{
    return m_HOInstance.IsNull() ? nullptr : m_HOInstance.Lock();
}

void CHoMinigameBase::ReportEntry()
{
    ReportMinigameEntry(*this);
    // The flag remembers that an entry is open. Enter and ResumeMinigame read it to avoid a second
    // entry, LeaveMinigame and PauseMinigame to avoid an exit that has nothing to close.
    m_entryReported = true;
}

void CHoMinigameBase::ReportExit(bool cancelled)
{
    ReportMinigameExit(*this, cancelled ? kResultCancel : 0);
    m_entryReported = false;
}

void CHoMinigameBase::Enter()
{
    CWidget::Enter();
    // A round loaded as already active never passes through StartMinigame, so its board check has
    // to happen here.
    if (m_MinigameActive && !m_Finished)
        CheckStartOnce();
    // m_entryReported is not a bound field and begins false with each new object, so a restored
    // round reports its entry on the first Enter. After LeaveMinigame has closed the entry, coming
    // back opens a new one here.
    if (m_MinigameActive && !m_MinigamePaused && !m_entryReported)
        ReportEntry();
}

void CHoMinigameBase::CheckStartOnce()
{
    if (m_startChecked || IsInEditorMap())
        return;
    // Set before the call, so a check that leads back here does not run twice. In an editor map
    // the flag stays clear.
    m_startChecked = true;
    CheckStartingBoard();
}

HierarchyObjectPtr CHoMinigameBase::GetObjectAt(const vec2& point, bool force, bool& found)
{
    HierarchyObjectPtr hit = CWidget::GetObjectAt(point, force, found);
    return FilterHitWhenFinished(std::move(hit), force, found);
}

void CHoMinigameBase::ShowMinigame()
{
    if (std::shared_ptr<CHoMinigameBackground> background = GetBackground())
        background->ShowMinigame();
}

void CHoMinigameBase::HideMinigame()
{
    if (std::shared_ptr<CHoMinigameBackground> background = GetBackground())
        background->HideMinigame(false);
}

bool CHoMinigameBase::IsMinigameShown()
{
    if (std::shared_ptr<CHoMinigameBackground> background = GetBackground())
        return background->IsMinigameShown();
    return IsVisibleInTree();
}

void CHoMinigameBase::LeaveMinigame()
{
    // Only the reported entry is closed. The round itself stays active and unpaused, which is what
    // lets a later Enter pick it up again.
    if (m_MinigameActive && m_entryReported)
        ReportExit(true);
}

void CHoMinigameBase::ReportMove(int kind)
{
    if (!m_MinigameActive)
        return;
    ReportMinigameMove(*this, kind == 1 ? kResultGood : kind == 2 ? kResultWrong : 0);
}

void CHoMinigameBase::SetHOSceneVisible(const std::shared_ptr<CHoMinigameBackground>& background,
                                        bool visible)
{
    // The background is passed in and not looked up here, because WinMinigame needs the answer of
    // a background that its own hide may already have deleted.
    if (!background || !background->HidesHOScene())
        return;
    std::shared_ptr<CHOInstance> instance = GetInstance();
    if (!instance)
        return;
    instance->SetVisible(visible);
    if (std::shared_ptr<CWidget> root = CastByClassDescriptor<CWidget>(instance->GetHoSceneRoot()))
        root->SetVisible(visible);
}

void CHoMinigameBase::HideHOScene()
{
    SetHOSceneVisible(GetBackground(), false);
}

void CHoMinigameBase::ShowHOScene()
{
    SetHOSceneVisible(GetBackground(), true);
}

bool CHoMinigameBase::AttachToInstance(const std::shared_ptr<CHOInstance>& instance)
{
    HierarchyObjectPtr parent = GetParentObject();
    if (!parent)
        return false;
    // Both are read before the remap below, which may change the very fields they come from. The
    // locals go on naming the template's objects.
    std::shared_ptr<CHoMinigameBackground> templateBackground = GetBackground();
    std::shared_ptr<CHoMinigameConfig> templateConfig = GetConfig();
    std::shared_ptr<CHierarchy> hierarchy = parent->GetOwner();
    if (!templateBackground || !hierarchy)
        return false;
    SLoadContext context;
    // Asks the clone to hand back its table of old and new keys. When it leaves none, the empty
    // map below makes each remap do nothing.
    context.wantReplacer = true;
    HierarchyObjectPtr copy = hierarchy->Clone(templateBackground, parent, context);
    std::shared_ptr<CHoMinigameBackground> background = CastByClassDescriptor<CHoMinigameBackground>(copy);
    if (!background)
        return false;
    const GuidRemapMap noMap;
    const GuidRemapMap& map = context.replacer ? *context.replacer : noMap;
    // Fields that named objects of the template background now name their copies.
    RemapHoMinigameReferences(*this, map);
    // A configuration inside the template was cloned along with it, and the remap has already
    // pointed at that copy; cloning it here would make a second one. One from outside is cloned
    // under the new background, and its own fields are then remapped too.
    if (templateConfig && !IsInsideHoMinigameTemplate(templateConfig, templateBackground))
        if (std::shared_ptr<CHoMinigameConfig> config =
                CastByClassDescriptor<CHoMinigameConfig>(hierarchy->Clone(templateConfig, background))) {
            m_ConfigObject.SetObject(config);
            RemapHoMinigameReferences(*config, map);
        }
    // The copy's attach node is wanted, not the template's, since the copied actions are the ones
    // searched below. Without such a node, the actions that name the parent widget are taken over
    // instead.
    HierarchyObjectPtr target = background->m_MinigameAttachNode.IsNull()
                                    ? nullptr
                                    : HierarchyObjectPtr(background->m_MinigameAttachNode.Lock());
    if (!target)
        target = CastByClassDescriptor<CWidget>(parent);
    // Actions authored against the placeholder node act on the minigame.
    if (target) {
        // With an attach node keyed N and a minigame keyed M, a copied action whose field holds N
        // ends up holding M. Fields with other keys stay as they are.
        const ZULL_GUID from = *target->GetGuid();
        const ZULL_GUID to = *GetGuid();
        std::shared_ptr<CHierarchyObjectCollection> actions =
            background->FindObjectsOfClass(CActionLogic::GetStaticClass());
        for (uint32_t i = 0; actions && i < actions->Count(); ++i)
            if (HierarchyObjectPtr action = actions->GetObjectAt(i))
                RepointHoMinigameReferences(*action, from, to);
    }
    // Both references must be set before AttachMinigame. It hides the background at once, which
    // calls PauseMinigame, and for a round loaded as active that goes on to ShowHOScene, which
    // needs the background and the instance.
    m_BackgroundObject.SetObject(background);
    m_HOInstance.SetObject(instance);
    background->AttachMinigame(CastByClassDescriptor<CHoMinigameBase>(GetSelfObject()));
    return true;
}

void CHoMinigameBase::StartMinigame()
{
    // A finished round cannot be started again, as nothing here clears m_Finished.
    if (m_MinigameActive || m_Finished)
        return;
    // Asked while the round is still inactive, and that order matters: CHOReliefMinigame shuffles
    // its board in this call only when it is not active yet.
    if (!CanStartMinigame())
        return;
    HideHOScene();
    ReportEntry();
    m_MinigameActive = true;
    CheckStartOnce();
}

void CHoMinigameBase::PauseMinigame()
{
    if (m_MinigamePaused || !m_MinigameActive || !CanPauseMinigame())
        return;
    // If the location was left first, LeaveMinigame has already closed the entry and no second
    // exit is sent.
    if (m_entryReported)
        ReportExit(true);
    ShowHOScene();
    // Pausing leaves m_MinigameActive set: paused is a state within an active round, so code that
    // asks only whether the round is active still gets true.
    m_MinigamePaused = true;
}

void CHoMinigameBase::ResumeMinigame()
{
    // The end of a show calls this for any attached minigame, so for one that was never started it
    // has to do nothing.
    if (!m_MinigamePaused || !m_MinigameActive)
        return;
    if (!CanResumeMinigame())
        return;
    if (!m_entryReported)
        ReportEntry();
    HideHOScene();
    m_MinigamePaused = false;
}

void CHoMinigameBase::CancelMinigame()
{
    if (!m_MinigameActive || m_Finished)
        return;
    // The hide at the end may delete the background and the minigame with it.
    HierarchyObjectPtr keep = GetSelfObject();
    // Pausing closed the entry. Resuming opens it again, where CanResumeMinigame allows, so the
    // exit below has an entry to answer.
    if (m_MinigamePaused)
        ResumeMinigame();
    OnBeforeCancel();
    // The hook may have ended the round itself, for instance by winning it. Reading the flags
    // again keeps a second exit and a second trigger from being sent.
    if (m_Finished || !m_MinigameActive)
        return;
    ReportExit(true);
    // Both flags change before the hide. Inactive makes the pause inside HideMinigame do nothing,
    // and finished is what lets HideMinigameEnd delete the background.
    m_MinigameActive = false;
    m_Finished = true;
    FireTrigger(kHoMinigameOnCancel);
    ShowHOScene();
    HideMinigame();
}

void CHoMinigameBase::WinMinigame()
{
    if (!m_MinigameActive)
        return;
    // Keeps the minigame alive to the end of this method, since the trigger and the inventory call
    // still come after the hide.
    HierarchyObjectPtr keep = GetSelfObject();
    if (m_MinigamePaused)
        ResumeMinigame();
    ReportExit(false);
    m_MinigameActive = false;
    m_Finished = true;
    // The hide of a finished minigame may delete its background at once (no hide scenario); the scene is
    // shown again through the background taken before, so it does not stay hidden.
    std::shared_ptr<CHoMinigameBackground> background = GetBackground();
    HideMinigame();
    SetHOSceneVisible(background, true);
    FireTrigger(kHoMinigameOnWin);
    // The inventory is told only if it is currently on this instance, so a win here cannot finish
    // a different one.
    if (std::shared_ptr<CHOInstance> instance = GetInstance())
        if (std::shared_ptr<CHOInventory> inventory = instance->GetHoInventory())
            if (inventory->GetCurrentInstance() == instance)
                inventory->FinishInstance(true);
}

// ---- CHoMinigameBackground -------------------------------------------------------------------------------

CHoMinigameBackground::CHoMinigameBackground() = default;
CHoMinigameBackground::~CHoMinigameBackground() = default;

std::shared_ptr<CHoMinigameBase> CHoMinigameBackground::GetMinigame()
{
    return m_Minigame.IsNull() ? nullptr : m_Minigame.Lock();
}

std::shared_ptr<CScenario> CHoMinigameBackground::ShowScenario()
{
    return m_ShowScenario.IsNull() ? nullptr : m_ShowScenario.Lock();
}

std::shared_ptr<CScenario> CHoMinigameBackground::HideScenario()
{
    return m_HideScenario.IsNull() ? nullptr : m_HideScenario.Lock();
}

bool CHoMinigameBackground::AttachMinigame(const std::shared_ptr<CHoMinigameBase>& minigame)
{
    // Refused before anything is changed, so a background keeps the first minigame it was given.
    if (GetMinigame() || !minigame)
        return false;
    m_Minigame.SetObject(minigame);
    HierarchyObjectPtr target =
        m_MinigameAttachNode.IsNull() ? nullptr : HierarchyObjectPtr(m_MinigameAttachNode.Lock());
    if (!target)
        target = GetSelfObject();
    if (std::shared_ptr<CHierarchy> hierarchy = GetOwner())
        hierarchy->Reparent(minigame, target, false);
    // Comes after the reparenting, so whatever position the move left is replaced.
    minigame->SetPosition(vec2{0.0f, 0.0f});
    // An immediate hide plays nothing: the background goes straight to its hidden look and waits
    // for ShowMinigame.
    if (m_hideOnAttach)
        HideMinigame(true);
    return true;
}

void CHoMinigameBackground::ShowMinigame()
{
    if (!m_MinigameHidden)
        return;
    // A hide that is still playing is stopped first, so the two transitions do not run against
    // each other.
    if (std::shared_ptr<CScenario> hide = HideScenario())
        hide->Stop();
    m_MinigameHidden = false;
    SetEnabled(false);
    if (std::shared_ptr<CScenario> show = ShowScenario()) {
        // Connected before Play, so that even a scenario that ends at once is heard. The
        // background stays disabled until that end arrives.
        show->ConnectTriggerOnce(kHoMinigameScenarioEnd, GetSelfObject(), kHoMinigameShowEnd);
        show->Play();
    } else {
        ShowMinigameEnd();
    }
}

void CHoMinigameBackground::ShowMinigameEnd()
{
    SetEnabled(true);
    // The round resumes only now, after the transition, whereas a hide pauses it at its very
    // beginning. Play is therefore held during both transitions.
    if (std::shared_ptr<CHoMinigameBase> minigame = GetMinigame())
        minigame->ResumeMinigame();
}

void CHoMinigameBackground::HideMinigame(bool immediately)
{
    // A repeated hide does nothing, even with immediately set while an earlier hide is still
    // playing.
    if (m_MinigameHidden)
        return;
    if (std::shared_ptr<CScenario> show = ShowScenario())
        show->Stop();
    if (std::shared_ptr<CHoMinigameBase> minigame = GetMinigame())
        minigame->PauseMinigame();
    m_MinigameHidden = true;
    SetEnabled(false);
    std::shared_ptr<CScenario> hide = HideScenario();
    if (!immediately) {
        if (hide) {
            hide->ConnectTriggerOnce(kHoMinigameScenarioEnd, GetSelfObject(), kHoMinigameHideEnd);
            hide->Play();
        } else {
            HideMinigameEnd();
        }
        return;
    }
    if (hide) {
        // The seek ends the scenario; the end is called once, here.
        hide->DisconnectTrigger(kHoMinigameScenarioEnd, GetSelfObject(), kHoMinigameHideEnd);
        // Jumping to the end leaves the look a fully played hide would have: for a duration of 0.5
        // the time is set to 0.5.
        hide->SetTime(hide->ComputeDuration());
    }
    HideMinigameEnd();
}

void CHoMinigameBackground::HideMinigameEnd()
{
    SetEnabled(true);
    std::shared_ptr<CHoMinigameBase> minigame = GetMinigame();
    // An unfinished minigame keeps its background, ready for the next show. After a win or cancel
    // the background is deleted, either inside the HideMinigame call or, with a hide scenario,
    // once that has played out.
    if (!minigame || !minigame->IsMinigameFinished())
        return;
    HierarchyObjectPtr self = GetSelfObject();
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    // The local reference keeps this object valid while it deletes itself, and IsAlive prevents
    // deleting one that is already gone.
    if (self && hierarchy && IsAlive())
        hierarchy->DeleteObject(self);
}

// ---- bindings --------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CHoMinigameConfig, CLASS_NOT_LISTED) {}

TOVIK_IMPLEMENT_CLASS(CHoMinigameBase, CLASS_NOT_LISTED)
{
    bind.Field("Minigame Active", &CHoMinigameBase::m_MinigameActive, FIELD_EDITOR_1);
    bind.Field("Minigame Paused", &CHoMinigameBase::m_MinigamePaused, FIELD_EDITOR_1);
    bind.Field("First Enter", &CHoMinigameBase::m_FirstEnter, FIELD_EDITOR_1);
    // A derived class may bind its own field under this same name and so take the value stored in
    // an XML map. CHOReliefMinigame does, and copies the value back to m_Finished in PostLoad.
    bind.Field("Finished", &CHoMinigameBase::m_Finished, FIELD_EDITOR_1);
    bind.Field("Background Object", &CHoMinigameBase::m_BackgroundObject, FIELD_EDITOR_1);
    bind.Field("Config Object", &CHoMinigameBase::m_ConfigObject, FIELD_EDITOR_1);
    bind.Field("HO Instance", &CHoMinigameBase::m_HOInstance, FIELD_EDITOR_1);
    bind.Event(MakeTriggerDef<void()>(kHoMinigameOnWin));
    bind.Event(MakeTriggerDef<void()>(kHoMinigameOnCancel));
}

TOVIK_IMPLEMENT_CLASS(CHoMinigameBackground, 0)
{
    bind.Field("Minigame Attach Node", &CHoMinigameBackground::m_MinigameAttachNode);
    bind.Field("Show Scenario", &CHoMinigameBackground::m_ShowScenario);
    bind.Field("Hide Scenario", &CHoMinigameBackground::m_HideScenario);
    // The space at the end is part of the field's name. Maps in XML find fields by name, so
    // trimming it would break the match with stored values.
    bind.Field("Hide HO When Game Shown ", &CHoMinigameBackground::m_HideHOWhenGameShown);
    bind.Field("Minigame", &CHoMinigameBackground::m_Minigame, FIELD_EDITOR_1);
    bind.Field("Minigame Hidden", &CHoMinigameBackground::m_MinigameHidden, FIELD_EDITOR_1);
    // Bound under the same constants that ConnectTriggerOnce is given, because the scenario's end
    // reaches these two functions by name. A mismatch would leave the background disabled after a
    // transition.
    bind.Function(MakeFunctionDef(kHoMinigameShowEnd, &CHoMinigameBackground::ShowMinigameEnd));
    bind.Function(MakeFunctionDef(kHoMinigameHideEnd, &CHoMinigameBackground::HideMinigameEnd));
}

} // namespace Tovik
