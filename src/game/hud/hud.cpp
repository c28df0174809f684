// The HUD: the current-HUD slot, input switching, the cursor-context label and its placing, the black bars
// and the minigame buttons; and the class's binding block.
#include "game/hud/hud.h"

#include "core/config.h"
#include "core/mistake_text.h"
#include "core/zull.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud_hidden_objects.h"
#include "game/hud/hud_modes.h"
#include "game/hud/inventory_hud_mode.h"
#include "game/minigame_host.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "logic/actions/custom_actions.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "widgets/label_variants.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CLabel);

namespace {

// The HUD publishes itself in its PostLoad, which may run on the loader thread.
struct SCurrentHud {
    // Guards each read and write of the pointer below. The pointer is weak, so the slot doesn't
    // keep a HUD alive after its map lets go of it.
    CCriticalSection lock;
    std::weak_ptr<CHUD> hud;
};

SCurrentHud& CurrentHud()
{
    // A function-local static is built at first use, and the language makes that first use safe
    // across threads, so the slot exists whenever a HUD is loaded.
    static SCurrentHud slot;
    return slot;
}

void ResetCurrentHudAtShutdown()
{
    CHUD::ResetInstance();
}

// The screen the label must stay on: the project's, else the configured display size.
vec2 HudScreenSize(const CHierarchyObject& hud)
{
    // One side that isn't positive makes the whole size unusable: 1024 by 0 falls through to the
    // configured size. Without an engine or a configuration, the project's answer is returned as
    // it came.
    vec2 screen = SwitcherProject().GetScreenSize(hud);
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        if (IZull* engine = GetEngine())
            if (std::shared_ptr<IConfig> config = engine->GetConfig())
                screen = {float(config->GetDefaultScreenWidth()), float(config->GetDefaultScreenHeight())};
    return screen;
}

bool IsLeftHandedPlayer()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // Without a profile the player counts as right-handed.
    return profile && profile->IsLeftHandedMode();
}

// A size at the object's global scale.
vec2 GlobalSize(CHierarchyObject2D& object)
{
    // Converted as a vector, so the object's position doesn't enter into it. A mirrored object
    // yields negative sides, hence the sign change: a width of 100 at scale -0.5 gives -50 and is
    // returned as 50.
    vec2 size = object.LocalVectorToWorld(vec2{object.GetWidth(), object.GetHeight()});
    return {size.x < 0.0f ? -size.x : size.x, size.y < 0.0f ? -size.y : size.y};
}

// Walks depth first, the object itself included, and sets an empty text key on each label it
// meets.
void EmptyLabelsBelow(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(object))
        label->SetTextKey("");
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        EmptyLabelsBelow(object->GetChildObject(i));
}

void StartFromBeginning(CScenario& scenario)
{
    if (scenario.IsPlaying())
        scenario.Replay();
    else
        scenario.Play();
    // Tested after the restart, so a scenario that was left paused really runs instead of standing
    // still at its beginning.
    if (scenario.IsPaused())
        scenario.Unpause();
}

} // namespace

CHUD::CHUD()
{
    // SetMode uses the mode number as an index and also compares it with GetType, so each manager
    // has to sit at the index its own GetType returns.
    m_modes[cHudModeManager::kInventoryMode] = std::make_shared<cInventoryHudModeManager>();
    m_modes[cHudModeManager::kMinigameMode] = std::make_shared<cMinigameHudModeManager>();
    m_modes[cHudModeManager::kHiddenObjectMode] = std::make_shared<cHOHudModeManager>();
    m_modes[cHudModeManager::kItemHiddenObjectMode] = std::make_shared<cIHOSHudModeManager>();
    // Assigned directly instead of through SetMode, so the inventory mode is current from the
    // start without its Enter having run.
    m_currentMode = m_modes[cHudModeManager::kInventoryMode];
}

CHUD::~CHUD() = default;

std::shared_ptr<CHUD> CHUD::GetInstance()
{
    // Reading takes the lock as well, because a PostLoad on the loader thread may be writing the
    // slot. The shared pointer returned keeps the HUD alive for as long as the caller holds it; it
    // is empty after a reset or once the HUD is gone.
    CScopedLock guard(CurrentHud().lock);
    return CurrentHud().hud.lock();
}

void CHUD::ResetInstance()
{
    CScopedLock guard(CurrentHud().lock);
    CurrentHud().hud.reset();
}

bool CHUD::IsInEditor() const
{
    return IsInEditorMap();
}

void CHUD::PostLoad()
{
    CPanel::PostLoad();
    {
        // The HUD loaded last takes the slot, in the editor too, since the editor's early return
        // comes further down. The scope ends with the assignment, so the lock isn't held through
        // the rest of the loading.
        CScopedLock guard(CurrentHud().lock);
        CurrentHud().hud = std::static_pointer_cast<CHUD>(GetSelfObject());
    }
    RegisterShutdownCallback(&ResetCurrentHudAtShutdown);
    WarnOfSkipButtonWithoutBar();
    if (IsInEditor())
        return;
    // In the game the label stays hidden until ShowCursorContextText gives it a text.
    if (std::shared_ptr<CLabel> label = m_CursorContextLabel.Lock())
        label->SetVisible(false);
    // A HUD read back from a save holds the connections it was saved with: each is made once, so that a
    // click calls the HUD once whatever run the map was saved in.
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (std::shared_ptr<CWidget> skip = m_MGSkipButton.Lock())
        skip->ConnectTriggerOnce("OnClick", self, "PlayerPushedSkipButton");
    if (std::shared_ptr<CWidget> guidelines = m_MGGuidelinesButton.Lock())
        guidelines->ConnectTriggerOnce("OnClick", self, "PlayerPushedMgGuidelines");
    // The inventory mode is current since construction, so this changes nothing.
    SetMode(cHudModeManager::kInventoryMode, true);
}

void CHUD::WarnOfSkipButtonWithoutBar() const
{
    // The skip button takes clicks only once the skip bar's scenario has played to its end, so a HUD that
    // shows minigames with a skip button and no such scenario never lets the player skip one.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // Warns only when the map has a load source to name, a skip button is set and the bar's
    // scenario isn't. Loading goes on either way.
    if (!owner || !owner->HasLoadSource() || m_MGSkipButton.IsNull() || !m_MGProgressBarScenario.IsNull())
        return;
    TOVIK_LOG(this, LOG_WARNING, "CHUD::PostLoad", "%s",
              FormatMistake({owner->LoadSourceName(), GetName(), GetClassName(), "MG Progress Bar Scenario"},
                            "the HUD shows minigames with a skip button (\"MG Skip button\") but names no "
                            "\"MG Progress Bar Scenario\"; the button takes clicks only when that scenario, "
                            "which fills the skip bar over the minigame's time, has played to its end, so no "
                            "minigame can ever be skipped",
                            GuideSection::kHud)
                  .c_str());
}

// ---- the modes -----------------------------------------------------------------------------------------

bool CHUD::SetMode(int mode, bool immediate)
{
    // Asking for the current mode succeeds without running Leave or Enter again.
    if (m_currentMode && m_currentMode->GetType() == mode)
        return true;
    // Refused before anything is touched, so a negative, too large or unfilled mode number leaves
    // the current mode in force.
    if (mode < 0 || mode >= int(m_modes.size()) || !m_modes[size_t(mode)])
        return false;
    // Keeps the HUD alive across the two hooks, which receive it as a plain pointer.
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<cHudModeManager> next = m_modes[size_t(mode)];
    // Leave runs while the old mode is still the current one and Enter runs when the new one
    // already is, so GetMode called from inside a hook names that hook's own mode.
    if (std::shared_ptr<cHudModeManager> previous = m_currentMode)
        previous->Leave(this, immediate);
    m_currentMode = next;
    next->Enter(this, immediate);
    return true;
}

int CHUD::GetMode() const
{
    return m_currentMode ? m_currentMode->GetType() : cHudModeManager::kInventoryMode;
}

void CHUD::AttachMinigame(float skipTime, const std::shared_ptr<IHudMinigame>& minigame, float restoredTime)
{
    // The three values are stored before the mode changes, so they are in place when the minigame
    // mode's Enter runs. If that mode is already current, they are replaced but Enter isn't run
    // again.
    m_skipTime = skipTime;
    m_minigame = minigame;
    m_restoredSkipTime = restoredTime;
    SetMode(cHudModeManager::kMinigameMode, false);
}

void CHUD::ReturnToInventoryMode(bool immediate)
{
    SetMode(cHudModeManager::kInventoryMode, immediate);
}

float CHUD::GetProgressBarTime()
{
    std::shared_ptr<CScenario> bar = m_MGProgressBarScenario.Lock();
    // Zero stands both for a bar at its beginning and for no bar at all.
    return bar ? bar->GetTime() : 0.0f;
}

bool CHUD::ShowHelp(bool show, const std::string& textKey)
{
    std::shared_ptr<CScenario> help = m_ShowHelpScenario.Lock();
    if (!help)
        return false;
    // One scenario serves both ways, forward to show and backward to hide. It is stopped first so
    // that a run still under way doesn't carry on in the old direction.
    help->Stop();
    help->SetDirection(show);
    help->Play();
    // Hiding leaves the text alone, as the label may still be seen while the scenario runs
    // backward.
    if (!show)
        return true;
    std::shared_ptr<CLabel> label = m_HelpLabel.Lock();
    // The scenario is already playing here, so false means that no text was set, not that nothing
    // happened.
    if (!label)
        return false;
    label->SetTextKey(textKey);
    return true;
}

void CHUD::Update(float dt)
{
    CPanel::Update(dt);
    if (IsInEditor())
        return;
    // Placed again at each update, because both the pointer and the object the label hangs on may
    // move.
    if (m_contextShown)
        PlaceCursorContextLabel();
    // The hidden-object games test whether they may start themselves after every HUD update.
    if (std::shared_ptr<IHudHiddenObjects> scenes = GetHudHiddenObjects())
        scenes->UpdateAvailability();
}

// In the running game the answer is false for every point; whether the HUD's own picture stops a
// click is decided in GetObjectAt through DrawsPictureAt.
bool CHUD::ContainsPoint(const vec2& point) const
{
    // Activate clears "No Input", which on another widget makes its whole area a target; a HUD panel laid
    // over the whole screen would then take every click meant for the scene, and a save would keep it so.
    return IsInEditor() && CPanel::ContainsPoint(point);
}

bool CHUD::AcceptsInput() const
{
    // In the game a HUD with a picture accepts input even when the panel alone would not. This
    // matches GetObjectAt, where the picture remains a wall while the HUD is disabled.
    return CPanel::AcceptsInput() || (!IsInEditor() && GetImage() && !GetTextureName().empty());
}

HierarchyObjectPtr CHUD::GetObjectAt(const vec2& point, bool force, bool& found)
{
    // A forced search and the editor get the panel's plain behaviour, without the wall below.
    if (force || IsInEditor())
        return CPanel::GetObjectAt(point, force, found);
    // A disabled HUD offers none of its contents, but the picture test below still applies to it.
    if (IsEnabled()) {
        HierarchyObjectPtr hit = CPanel::GetObjectAt(point, force, found);
        if (found)
            return hit;
    }
    // A frame drawn over the scene is a wall: the click stops on it, and nothing beneath is reached.
    if (DrawsPictureAt(point))
        found = true;
    // An empty result has two meanings told apart by the flag: with it set, the click is used up
    // on the picture; with it left unset, the HUD has no claim on the point.
    return nullptr;
}

void CHUD::Activate()
{
    // Both switches go together, here and in Deactivate, because IsActive asks for both: a HUD
    // that is enabled but takes no input counts as inactive.
    SetNoInput(false);
    SetEnabled(true);
}

void CHUD::Deactivate()
{
    SetNoInput(true);
    SetEnabled(false);
}

bool CHUD::IsActive() const
{
    return !GetNoInput() && IsEnabled();
}

void CHUD::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate();
}

// ---- the cursor-context label --------------------------------------------------------------------------

void CHUD::ShowCursorContextText(const std::string& textKey, const color& textColor,
                                 const std::string& fontName)
{
    // An empty key changes nothing and leaves an earlier text standing; taking the text away is
    // the work of ClearCursorContext.
    if (textKey.empty())
        return;
    std::shared_ptr<CLabel> label = m_CursorContextLabel.Lock();
    if (!label)
        return;
    // The label's own font is remembered only when the caller asks for another one, so an empty
    // saved name tells ClearCursorContext that there is nothing to restore.
    if (!fontName.empty()) {
        m_savedLabelFont = label->GetFontName();
        label->SetFontName(fontName);
    }
    label->SetTextKey(textKey);
    // The label sits close to the pointer and would otherwise get in the way of clicks meant for
    // what lies beneath it.
    label->SetNoInput(true);
    label->SetColor(textColor);
    m_contextShown = true;
    // The text is refreshed before the placing, which works from the label's width and height.
    label->RefreshText();
    PlaceCursorContextLabel();
    label->SetVisible(true);
}

void CHUD::ClearCursorContext()
{
    std::shared_ptr<CLabel> label = m_CursorContextLabel.Lock();
    if (!label)
        return;
    // Without this, the next Update would place the label again, and placing ends by making it
    // visible.
    m_contextShown = false;
    label->SetVisible(false);
    label->SetTextKey("");
    if (!m_savedLabelFont.empty())
        label->SetFontName(m_savedLabelFont);
    // Emptied after use, so a later clearing doesn't bring back an outdated font.
    m_savedLabelFont.clear();
}

void CHUD::SetCursorContextObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    // Held weakly. Once the object is gone, or after a call with an empty pointer, the label
    // follows the pointer instead.
    m_contextObject = object;
}

bool CHUD::GetCursorContextFontName(std::string& fontName)
{
    std::shared_ptr<CLabel> label = m_CursorContextLabel.Lock();
    if (!label)
        return false;
    // The caller's string is written only on success; without a label it keeps its old content.
    fontName = label->GetFontName();
    return true;
}

void CHUD::PlaceCursorContextLabel()
{
    std::shared_ptr<CLabel> label = m_CursorContextLabel.Lock();
    if (!label)
        return;
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    // A pointer outside the window hides the label; the next frame inside places it again.
    if (input && !input->IsPointerOverWindow()) {
        label->SetVisible(false);
        return;
    }
    // Measured at global scale, because the result is compared with the screen and set as a world
    // position.
    const vec2 labelSize = GlobalSize(*label);
    const float w = labelSize.x;
    const float h = labelSize.y;
    float x = 0.0f;
    float y = 0.0f;
    float anchorWidth = 0.0f;
    if (std::shared_ptr<CHierarchyObject2D> object = m_contextObject.lock()) {
        // The label hangs beside the object, centred on its lower edge: to its left for
        // right-handed players, to its right for left-handed ones. With an object at (400, 300)
        // sized 80 by 60 and a label of 100 by 20, y is 300 + 60 - 10 = 350, and x is 300 or 480.
        const vec2 origin = object->LocalToWorld(vec2{0.0f, 0.0f}, true);
        const vec2 size = GlobalSize(*object);
        y = origin.y + size.y - h / 2.0f;
        x = IsLeftHandedPlayer() ? origin.x + size.x : origin.x - w;
        anchorWidth = size.x;
    } else {
        const vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
        vec2 hotSpot{0.0f, 0.0f};
        vec2 contextOffset{0.0f, 0.0f};
        vec2 cursorSize{0.0f, 0.0f};
        if (std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr) {
            const CursorImageDesc entry = cursor->GetCurrentEntry();
            cursorSize = cursor->GetCursorSize();
            // A cursor that reports no size has its hot spot and context offset ignored as well,
            // so the label's corner then meets the pointer itself.
            if (cursorSize.x > 0.0f || cursorSize.y > 0.0f) {
                // Negative hot spot parts count as 0, each by itself: (-1, 5) becomes (0, 5).
                hotSpot = {entry.hotSpot.x < 0.0f ? 0.0f : entry.hotSpot.x,
                           entry.hotSpot.y < 0.0f ? 0.0f : entry.hotSpot.y};
                contextOffset = entry.hintContextOffset;
            }
        }
        // Pointer minus hot spot is the corner of the cursor image. With the pointer at (500,
        // 400), hot spot (4, 4), no offset, a cursor of 32 by 32 and a label of 100 by 20, x is
        // 500 - 4 - 16 - 100 = 380 and y is 400 - 4 + 16 - 20 = 392.
        x = pointer.x - hotSpot.x + contextOffset.x - cursorSize.x / 2.0f - w;
        y = pointer.y - hotSpot.y + contextOffset.y + cursorSize.y / 2.0f - h;
        anchorWidth = cursorSize.x;
    }
    const vec2 screen = HudScreenSize(*this);
    if (x < 0.0f) {
        if (x + w > screen.x)
            x = x - kContextLabelGap - w - anchorWidth;
        else
            x = x + kContextLabelGap + w + anchorWidth;
    } else if (x + w > screen.x) {
        // Moves the label to the other side of what it hangs on. For a left-handed player with an
        // object at 900, 80 wide, a label of 100 and a screen of 1024, x starts at 980 and the
        // label would end at 1080. Taking off 180 and the gap gives 800 minus the gap, so it ends
        // one gap before the object.
        x = x - kContextLabelGap - w - anchorWidth;
    }
    const vec2 pivot = label->GetPivot();
    // The lower edge is counted from the pivot. With a pivot of 0, a height of 20 and a screen
    // height of 768, a y of 760 would reach 780 and is pulled up to 748.
    if (y + h - pivot.y > screen.y)
        y = pivot.y + screen.y - h;
    label->SetWorldPosition(vec2{x, y});
    label->SetVisible(true);
}

// ---- the black bars ------------------------------------------------------------------------------------

std::shared_ptr<CScenario> CHUD::FindBarsScenario(const char* name)
{
    // Empty when there is no bars widget, no child of that name, or a child that isn't a scenario;
    // the callers then show or hide the widget directly.
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.Lock();
    return bars ? CastByClassDescriptor<CScenario>(bars->FindChild(name)) : nullptr;
}

void CHUD::ShowBlackbars()
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.Lock();
    // Left before Deactivate, so a HUD without bars isn't switched off for bars that can't appear.
    if (!bars)
        return;
    // The HUD takes no input while the bars are up; hiding them activates it again.
    Deactivate();
    if (std::shared_ptr<CScenario> show = FindBarsScenario("ShowScenario"))
        StartFromBeginning(*show);
    else
        bars->SetVisible(true);
}

void CHUD::HideBlackbars()
{
    // With no target, nothing is connected and the bars are simply hidden.
    HideBlackbarsWithCallback(nullptr, std::string());
}

bool CHUD::HideBlackbarsWithCallback(const std::shared_ptr<CRttiClass>& target, const std::string& function)
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.Lock();
    if (!bars)
        return false;
    // The HUD is active again as soon as the hiding begins, not when its scenario ends.
    Activate();
    bool connected = false;
    if (std::shared_ptr<CScenario> hide = FindBarsScenario("HideScenario")) {
        StartFromBeginning(*hide);
        // A callback can be connected only when there is a scenario whose end can call it. Without
        // HideScenario the bars vanish at once, the function isn't called, and the result false
        // tells the caller so.
        if (target && !function.empty()) {
            connected = hide->ConnectTrigger("OnEnd", target, function);
            // The second connection cleans up: OnBlackbarsHidden removes the "OnEnd" trigger,
            // since otherwise the callback would be called again the next time the bars are
            // hidden.
            hide->ConnectTrigger("OnEnd", GetSelf(), "OnBlackbarsHidden");
        }
    } else {
        bars->SetVisible(false);
    }
    // Emptied right away, even if the scenario has only just begun, so the next showing of the
    // bars doesn't start with old text.
    EmptyLabelsBelow(bars);
    return connected;
}

void CHUD::OnBlackbarsHidden()
{
    if (std::shared_ptr<CScenario> hide = FindBarsScenario("HideScenario"))
        hide->RemoveTrigger("OnEnd");
}

// ---- the minigame controls -----------------------------------------------------------------------------

void CHUD::EnableSkipMinigameButton()
{
    // Only the taking of clicks changes here and in DisableSkipMinigameButton; whether the button
    // is seen is up to ShowMgButtons.
    if (std::shared_ptr<CWidget> skip = m_MGSkipButton.Lock())
        skip->SetNoInput(false);
}

void CHUD::DisableSkipMinigameButton()
{
    if (std::shared_ptr<CWidget> skip = m_MGSkipButton.Lock())
        skip->SetNoInput(true);
}

void CHUD::ShowMgButtons(bool show)
{
    // The parent may be any 2D object. A widget is switched through its own visibility, anything
    // else through MakeVisible and Hide.
    if (std::shared_ptr<CHierarchyObject2D> parent = m_MGSkipParent.Lock()) {
        if (std::shared_ptr<CWidget> widget = CastByClassDescriptor<CWidget>(parent))
            widget->SetVisible(show);
        else if (show)
            parent->MakeVisible();
        else
            parent->Hide();
    }
    std::shared_ptr<CWidget> guidelines = m_MGGuidelinesButton.Lock();
    if (!guidelines)
        return;
    // The half second equals CHintSystem::kButtonFadeTime.
    if (show)
        guidelines->FadeIn(0.5f);
    else
        guidelines->FadeOut(0.5f);
    // The hint button fades the other way: out while the minigame's controls are shown.
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->ShowHintButton(!show);
}

void CHUD::PlayerPushedSkipButton()
{
    // The HUD only passes the wish on; the minigame carries out the skip. With no minigame
    // attached, the push has no effect.
    if (std::shared_ptr<IHudMinigame> minigame = GetMinigame())
        minigame->RequestSkip();
}

void CHUD::PlayerPushedMgGuidelines()
{
    if (std::shared_ptr<IHudMinigame> minigame = GetMinigame())
        minigame->ToggleGuidelinesPopup(m_MGGuidelinesPopupSwitcher.Lock());
}

// ---- looked up through the HUD -------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHUD::GetHighlightParent()
{
    // If the reference is unset, gone or not a hierarchy object, the HUD itself serves as the
    // parent.
    if (std::shared_ptr<CHierarchyObject> parent =
            std::dynamic_pointer_cast<CHierarchyObject>(m_HighlightParent.Lock()))
        return parent;
    return GetSelfObject();
}

std::shared_ptr<CHierarchyObject> CHUD::GetCutsceneParent()
{
    // Unlike the highlight parent, this has no fallback, so callers have to be ready for an empty
    // result.
    return std::dynamic_pointer_cast<CHierarchyObject>(m_CutsceneParent.Lock());
}

std::shared_ptr<CCustomAction> CHUD::GetBadUseItemAction()
{
    // This getter and those after it return just what the reference resolves to at the moment, so
    // each may be empty and the result is best asked for anew at each use.
    return m_BadUseItemAction.Lock();
}

std::shared_ptr<CWidget> CHUD::GetMenuButton()
{
    return m_MenuButton.Lock();
}

std::shared_ptr<CWidget> CHUD::GetCutsceneSkipButton()
{
    return m_CutsceneSkipButton.Lock();
}

std::shared_ptr<CScenario> CHUD::GetTouchDeviceSwitcherScenario()
{
    return m_TouchDeviceSwitcherScenario.Lock();
}

TOVIK_IMPLEMENT_CLASS(CHUD, 0)
{
    bind.Field("Blackbars widget", &CHUD::m_BlackbarsWidget);
    bind.Field("Cursor context label", &CHUD::m_CursorContextLabel)
        .Description("Select a Label object to display the cursor context text.");
    bind.Field("Highlight parent", &CHUD::m_HighlightParent)
        .Description(
            "Select a Highlight parent, to which the Highlight objects will be moved during display.");
    bind.Field("Bad Use Item Action", &CHUD::m_BadUseItemAction);
    bind.Field("MG Skip parent", &CHUD::m_MGSkipParent);
    bind.Field("MG Skip button", &CHUD::m_MGSkipButton);
    bind.Field("Menu button", &CHUD::m_MenuButton);
    bind.Field("MG Progress Bar Scenario", &CHUD::m_MGProgressBarScenario);
    bind.Field("Restore Skip Time", &CHUD::m_RestoreSkipTime);
    bind.Field("Show Skip Scenario", &CHUD::m_ShowSkipScenario);
    bind.Field("Cutscene Skip button", &CHUD::m_CutsceneSkipButton);
    bind.Field("Show Help Scenario", &CHUD::m_ShowHelpScenario);
    bind.Field("Help Label", &CHUD::m_HelpLabel);
    bind.Field("Note write scenario", &CHUD::m_NoteWriteScenario);
    bind.Field("Cutscene parent", &CHUD::m_CutsceneParent)
        .Description("Select a Cutscene parent, to which the CutsceneInvoker objects will be moved during "
                     "cutscene playback.");
    bind.Field("MG guidelines button", &CHUD::m_MGGuidelinesButton);
    bind.Field("MG guidelines popup switcher", &CHUD::m_MGGuidelinesPopupSwitcher);
    bind.Field("Touch Device switcher scenario", &CHUD::m_TouchDeviceSwitcherScenario);
    bind.Field("Tutorial skipped", &CHUD::m_TutorialSkipped, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("SetActive", &CHUD::SetActive));
    bind.Function(MakeFunctionDef("Activate", &CHUD::Activate));
    bind.Function(MakeFunctionDef("Deactivate", &CHUD::Deactivate));
    bind.Function(MakeFunctionDef("ShowBlackbars", &CHUD::ShowBlackbars));
    bind.Function(MakeFunctionDef("HideBlackbars", &CHUD::HideBlackbars));
    bind.Function(MakeFunctionDef("HideMgButtons", &CHUD::HideMgButtons));
    bind.Function(MakeFunctionDef("EnableSkipMinigameButton", &CHUD::EnableSkipMinigameButton));
    // This name and the two below are also used as strings: HideBlackbarsWithCallback connects
    // this one to "OnEnd", and PostLoad connects the other two to the buttons' "OnClick". Renaming
    // one here means changing it there too, or the connection no longer finds its function.
    bind.Function(MakeFunctionDef("OnBlackbarsHidden", &CHUD::OnBlackbarsHidden));
    bind.Function(MakeFunctionDef("PlayerPushedSkipButton", &CHUD::PlayerPushedSkipButton));
    bind.Function(MakeFunctionDef("PlayerPushedMgGuidelines", &CHUD::PlayerPushedMgGuidelines));
}

} // namespace Tovik
