// The hierarchy switcher: the switch request, its scenario with input blocked, the zoom towards the
// switcher, hover feedback, clicks and taps, and the services it asks of the folders above it.
#include "scenario/hierarchy_switcher.h"

#include "core/config.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/hud_cursor_context.h"
#include "widgets/label_variants.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovik {

namespace {

// Null without an engine or without a cursor, so callers test the result before using it.
std::shared_ptr<CCursor> EngineCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

} // namespace

namespace {

// Each room type gets its own static slot, empty until something is installed.
template <class Room> std::shared_ptr<Room>& RoomSlot()
{
    static std::shared_ptr<Room> room;
    return room;
}

// The swap leaves the former room in the parameter, which is returned, so the caller can put it
// back later or let it go. Installing null empties the slot.
template <class Room> std::shared_ptr<Room> InstallRoom(std::shared_ptr<Room> room)
{
    std::swap(RoomSlot<Room>(), room);
    return room;
}

// The player holds an item; false without the items room.
bool SwitcherItemInHand()
{
    ISwitcherItems* items = SwitcherItems();
    return items && items->IsItemInHand();
}

void HideCommentsForSwitch()
{
    if (ISwitcherScene* scene = SwitcherScene())
        scene->HideAllComments();
}

} // namespace

std::shared_ptr<ISwitcherItems> InstallSwitcherItems(std::shared_ptr<ISwitcherItems> items)
{
    return InstallRoom(std::move(items));
}

std::shared_ptr<ISwitcherScene> InstallSwitcherScene(std::shared_ptr<ISwitcherScene> scene)
{
    return InstallRoom(std::move(scene));
}

std::shared_ptr<ISwitcherHud> InstallSwitcherHud(std::shared_ptr<ISwitcherHud> hud)
{
    return InstallRoom(std::move(hud));
}

// A borrowed pointer, null when nothing is installed. The slot owns the room, so don't keep the
// pointer across another install.
ISwitcherItems* SwitcherItems()
{
    return RoomSlot<ISwitcherItems>().get();
}

ISwitcherScene* SwitcherScene()
{
    return RoomSlot<ISwitcherScene>().get();
}

ISwitcherHud* SwitcherHud()
{
    return RoomSlot<ISwitcherHud>().get();
}

std::shared_ptr<ISwitcherProject> InstallSwitcherProject(std::shared_ptr<ISwitcherProject> project)
{
    return InstallRoom(std::move(project));
}

// Unlike the other rooms this one is never null: a static base-class object answers when no
// project is installed, so callers use the result without a test.
ISwitcherProject& SwitcherProject()
{
    static ISwitcherProject brackets;
    ISwitcherProject* project = RoomSlot<ISwitcherProject>().get();
    return project ? *project : brackets;
}

CHierarchySwitcher::CHierarchySwitcher() = default;
CHierarchySwitcher::~CHierarchySwitcher() = default;

std::shared_ptr<CHierarchyObject> CHierarchySwitcher::GetTarget()
{
    return CastByClassDescriptor<CHierarchyObject>(m_Target.Lock());
}

// Writes the GUID through the "Target" property rather than setting the field. Null is ignored and
// keeps the old target; it doesn't clear it.
void CHierarchySwitcher::SetTarget(const std::shared_ptr<CHierarchyObject>& node)
{
    if (!node)
        return;
    if (std::shared_ptr<IProperty> property = FindProperty("Target", ""))
        property->SetGuid(*node->GetGuid());
}

std::shared_ptr<CHierarchy> CHierarchySwitcher::GetTargetHierarchy() const
{
    auto node = CastByClassDescriptor<CHierarchyObject>(
        const_cast<reference_ptr<CHierarchyObject>&>(m_Target).Lock());
    if (!node)
        return nullptr;
    // The project room decides which hierarchy a node stands for; this class only resolves the
    // reference.
    return SwitcherProject().GetNodeHierarchy(*this, node);
}

// The switcher's own hint image wins, then the custom cursor, then the plain one. The latter two
// are cursor names, so the engine cursor must resolve them to an image; without a cursor the
// result is empty.
std::string CHierarchySwitcher::GetHintImage() const
{
    if (!m_HintImage.empty())
        return m_HintImage;
    const std::string& name = m_CustomCursor.empty() ? m_Cursor : m_CustomCursor;
    std::shared_ptr<CCursor> cursor = EngineCursor();
    return cursor ? cursor->ResolveImageName(name) : std::string();
}

// Evaluates the "Conditions" slot bound at the end of this file. Both the switch and the hover
// cursor depend on it.
bool CHierarchySwitcher::CheckSwitchConditions()
{
    return CheckConditions("Conditions", true);
}

// An item in the player's hand blocks the switch; without an items room nothing is in hand and the
// switch is allowed.
bool CHierarchySwitcher::IsSwitchAllowed() const
{
    return !SwitcherItemInHand();
}

// Fills and places every label found under the object. The position is in world units and each
// label starts from it afresh, so one label's correction doesn't shift the next.
void CHierarchySwitcher::ShowCursorContextLabel(const std::shared_ptr<CHierarchyObject>& object,
                                                const vec2& position)
{
    if (!object)
        return;
    vec2 screen = SwitcherProject().GetScreenSize(*this);
    // A project without a usable screen size falls back to the configured default; the edge tests
    // below would otherwise push each label off the screen.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        if (IZull* engine = GetEngine())
            if (std::shared_ptr<IConfig> config = engine->GetConfig())
                screen = {float(config->GetDefaultScreenWidth()), float(config->GetDefaultScreenHeight())};
    std::shared_ptr<CHierarchyObjectCollection> labels = object->FindObjectsOfClass(CLabel::GetStaticClass());
    for (uint32_t i = 0; labels && i < labels->Count(); ++i) {
        auto label = CastByClassDescriptor<CLabel>(labels->GetObjectAt(i));
        if (!label)
            continue;
        label->SetTextKey(m_CursorContextText);
        label->RefreshText();
        label->SetVisible(true);
        label->SetNoInput(true);
        // Kept on the screen: moved to the left of the point past the right edge (less 10 units), up
        // to the bottom edge past the bottom.
        const vec2 extent = LocalVectorToWorld(
            {label->GetWidth() - label->GetPivot().x, label->GetHeight() - label->GetPivot().y});
        vec2 p = position;
        // On a screen 1024 wide, a label reaching 100 units right of x = 1000 ends at 1100, past
        // 1014, so x becomes 910 and the label ends at 1010. On a height of 768, y = 750 with an
        // extent of 40 becomes 728.
        if (p.x + extent.x > screen.x - 10.0f)
            p.x = p.x - extent.x + 10.0f;
        if (p.y + extent.y > screen.y)
            p.y = screen.y - extent.y;
        label->SetWorldPosition(p);
    }
}

std::shared_ptr<CScenario> CHierarchySwitcher::GetTouchHighlight() const
{
    return m_TouchHighlight.lock();
}

// Clones the HUD's highlight scenario into the HUD, moves the target of its first track onto this
// switcher and plays it. False means that no clone is left behind. The shown flag is the caller's
// job: ToggleTouchHighlight sets it.
bool CHierarchySwitcher::ShowTouchHighlight()
{
    ISwitcherHud* hudRoom = SwitcherHud();
    std::shared_ptr<CHierarchyObject> hud = hudRoom ? hudRoom->GetHud() : nullptr;
    std::shared_ptr<CScenario> pattern = hud ? hudRoom->GetTouchHighlightTemplate() : nullptr;
    std::shared_ptr<CHierarchy> hierarchy = hud ? hud->GetOwner() : nullptr;
    if (!pattern || !pattern->GetTrack(0) || !hierarchy)
        return false;
    auto clone = CastByClassDescriptor<CScenario>(hierarchy->Clone(pattern, hud));
    if (!clone)
        return false;
    std::shared_ptr<CTrack> track = clone->GetTrack(0);
    if (!track) {
        // The clone already belongs to the HUD's hierarchy, so it must be deleted there; dropping
        // the pointer would leave it in place.
        hierarchy->DeleteObject(clone);
        return false;
    }
    // The clone must outlast its own playback, since RemoveTouchHighlight stops and deletes it.
    clone->SetAutoDelete(false);
    clone->SetObjectWord(clone->GetObjectWord() | kTouchHighlightCloneBit);
    // A target that isn't a 2D object is left where it is and the clone still plays; the hint
    // image needs a panel as well.
    if (auto target = CastByClassDescriptor<CHierarchyObject2D>(track->GetTarget())) {
        target->SetWorldPosition(GetWorldPosition());
        const std::string hint = GetHintImage();
        if (!hint.empty())
            if (auto panel = CastByClassDescriptor<CPanel>(target))
                panel->SetTextureName(hint);
        if (m_ShowsCursorContext && !m_CursorContextText.empty() && !SwitcherItemInHand())
            ShowCursorContextLabel(clone, target->GetWorldPosition());
    }
    // Played last, so the highlight starts at its final place with its final image. The member is
    // a weak reference, as the hierarchy owns the clone.
    clone->Play();
    m_TouchHighlight = clone;
    return true;
}

// The clone is deleted only while the shown flag is set, and it may already be gone, hence the
// lock. A second call finds the flag clear and deletes nothing.
void CHierarchySwitcher::RemoveTouchHighlight()
{
    if (m_TouchHighlightShown)
        if (std::shared_ptr<CScenario> clone = m_TouchHighlight.lock()) {
            clone->Stop();
            if (std::shared_ptr<CHierarchy> hierarchy = clone->GetOwner())
                hierarchy->DeleteObject(clone);
        }
    m_TouchHighlight.reset();
    m_TouchHighlightShown = false;
}

// True only when this call put the highlight up. False covers three cases: no touch input, a
// highlight just taken down, and one that couldn't be made. HandleMouseClick takes each of them as
// the signal to switch.
bool CHierarchySwitcher::ToggleTouchHighlight()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (!input || !input->IsTouchAvailable())
        return false;
    if (m_TouchHighlightShown) {
        RemoveTouchHighlight();
        return false;
    }
    if (!ShowTouchHighlight())
        return false;
    m_TouchHighlightShown = true;
    return true;
}

void CHierarchySwitcher::RefreshTouchHighlight()
{
    if (!IsSwitchAllowed())
        return;
    HideCommentsForSwitch();
    // Removed first so that the toggle below shows a new highlight; with the flag still set it
    // would only hide the old one.
    RemoveTouchHighlight();
    ToggleTouchHighlight();
}

// A click on another widget cancels the first tap. A click on this one is left to
// HandleMouseClick, which needs the flag intact to recognise the second tap.
void CHierarchySwitcher::OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2&, int, uint32_t)
{
    if (m_TouchHighlightShown && widget.get() != this)
        RemoveTouchHighlight();
}

void CHierarchySwitcher::SetActiveProperty(bool on)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Active", ""))
        property->SetBool(on);
}

// Marks only a switcher that is already active, so it has to be called after activation; on an
// inactive one it does nothing.
void CHierarchySwitcher::MarkActionSwitch()
{
    if (IsActive())
        SetObjectWord(GetObjectWord() | kActionSwitch);
}

std::shared_ptr<CBaseScene2D> CHierarchySwitcher::FindParentScene() const
{
    return CastByClassDescriptor<CBaseScene2D>(GetScene());
}

// Starts the switch. With a switch scenario DoSwitchTarget waits for its "OnEnd"; without one it
// runs at once. The zoom, "OnMove" and the sound follow in both cases without waiting for the
// scenario. A target in the switcher's own hierarchy or a failed condition stops everything before
// any effect.
void CHierarchySwitcher::SwitchToTarget()
{
    // Held for the calls: the events may delete the switcher.
    std::shared_ptr<CRttiClass> self = GetSelf();
    std::shared_ptr<CHierarchy> targetMap = GetTargetHierarchy();
    if (targetMap && targetMap == GetOwner())
        return;
    if (!CheckSwitchConditions())
        return;
    if (std::shared_ptr<CScenario> scenario = m_SwitchScenario.Lock()) {
        scenario->Play();
        // The trigger finds its handler by name, so the string must match the function bound at
        // the end of this file.
        scenario->ConnectTrigger("OnEnd", self, "DoSwitchTarget");
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter()) {
            // The entry is emptied before the class is added, so repeated switches don't pile up
            // denials. It stays in force until DoSwitchTarget clears it.
            filter->ClearEntry(kBlockingFilterEntry);
            filter->AddDeniedClass("CWidget", kBlockingFilterEntry);
        }
    } else {
        DoSwitchTarget();
    }
    if (m_ZoomOnSwitch)
        if (std::shared_ptr<CBaseScene2D> scene = FindParentScene())
            ZoomTowardsSwitcher(*scene);
    FireEvent("OnMove");
    if (!m_SwitchSound.empty())
        PlaySound(m_SwitchSound);
}

// The zoom is the diagonal of the scene's zoom limits over its size diagonal divided by the scale.
// Limits of 1600 by 1200 give 2000, a scene of 800 by 600 gives 1000, and a target scale of 200
// halves that to 500, so the zoom is 4.
void CHierarchySwitcher::ZoomTowardsSwitcher(CBaseScene2D& scene)
{
    // The target scale is a percentage; values below 100 count as 100.
    const float scale = std::max(m_TargetScale / 100.0f, 1.0f);
    const SZoomLimits& limits = scene.GetOwnZoomLimits();
    const vec2 limitsSize{limits.bottomRight.x - limits.topLeft.x, limits.bottomRight.y - limits.topLeft.y};
    const float d1 = limitsSize.Length();
    const float d2 = scene.GetSize().Length();
    // The floor of 1 keeps the division below from dividing by zero when the scene has no size.
    const float reduced = std::max(d2 / scale, 1.0f);
    const float zoom = d1 / reduced;
    const float duration = SwitcherProject().GetFaderDuration(*this, 1, 0);
    // Both choices are in the switcher's local coordinates and take the same way through the
    // screen to a scene point.
    const vec2 local = m_CustomOffsetEnable ? m_CustomOffset : GetPivot();
    const vec2 anchor = scene.ScreenToScene(LocalToWorld(local, true));
    scene.ZoomAtPoint(anchor, duration, vec2{zoom, zoom}, false);
}

// Reached directly or from the scenario's "OnEnd". It undoes what SwitchToTarget set up: the
// trigger, so that a later run of the scenario doesn't switch again, and the input block. The
// switch itself isn't made here; raising kActive only requests it.
void CHierarchySwitcher::DoSwitchTarget()
{
    if (std::shared_ptr<CScenario> scenario = m_SwitchScenario.Lock()) {
        scenario->DisconnectTrigger("OnEnd", GetSelf(), "DoSwitchTarget");
        if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
            filter->ClearEntry(kBlockingFilterEntry);
    }
    SetObjectWord(GetObjectWord() | kActive);
}

void CHierarchySwitcher::HandleMouseClick(int32_t kind, const vec2* position)
{
    // Holds the switcher through the call, since handlers run by the base class or by the switch
    // may delete it.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CPanel::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    // Comes after the base class, so the panel's own click handling runs even when an item in hand
    // blocks the switch.
    if (!IsSwitchAllowed())
        return;
    if (kind == kClickLeft) {
        HideCommentsForSwitch();
        RemoveTouchHighlight();
        SwitchToTarget();
        return;
    }
    const bool touchEffects = SwitcherProject().AreTouchEffectsOnSwitchers(*this);
    HideCommentsForSwitch();
    // With touch effects and first-tap highlighting on, the first tap shows the highlight and the
    // toggle returns true, so nothing switches; the second hides it, returns false and switches.
    // With either setting off the toggle isn't called, so the first tap switches without a
    // highlight.
    if (!touchEffects || m_HighlightOnFirstTap == 0 || !ToggleTouchHighlight())
        SwitchToTarget();
}

void CHierarchySwitcher::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CPanel::HandleMouseEnter(from, position);
    // The cursor changes only when a switch would pass its conditions; the hover scenario below
    // runs regardless.
    if (CheckSwitchConditions())
        if (std::shared_ptr<CCursor> cursor = EngineCursor())
            cursor->SetImageByName(kCursorPriority, m_CustomCursor.empty() ? m_Cursor : m_CustomCursor);
    // The context text shows only while no item is in the player's hand.
    if (m_ShowsCursorContext && IsSwitchAllowed() && !SwitcherItemInHand())
        ShowHudCursorContext(m_CursorContextText);
    if (std::shared_ptr<CScenario> hover = m_HighlightScenario.Lock()) {
        // A hover scenario still running backward from the last leave is turned round where it
        // stands instead of being restarted.
        if (hover->IsPlaying()) {
            if (!hover->IsForwardDirection())
                hover->ChangeDirection();
        } else {
            hover->PlayForward();
        }
    }
}

void CHierarchySwitcher::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CPanel::HandleMouseLeave(to, position);
    // Reset without repeating the tests of HandleMouseEnter, because the conditions or the item in
    // hand may have changed while the pointer was over the switcher. The same holds for the
    // context text below.
    if (std::shared_ptr<CCursor> cursor = EngineCursor())
        cursor->SetImageByName(kCursorPriority, "");
    if (m_ShowsCursorContext)
        ClearHudCursorContext();
    // The mirror of HandleMouseEnter: a scenario running forward is reversed in place, an idle one
    // is played backward.
    if (std::shared_ptr<CScenario> hover = m_HighlightScenario.Lock()) {
        if (hover->IsPlaying()) {
            if (hover->IsForwardDirection())
                hover->ChangeDirection();
        } else {
            hover->PlayBackward();
        }
    }
}

void CHierarchySwitcher::GetExpectedGestures(std::set<int>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(0); // tap
    gestures.insert(5); // first touch
}

// The observer registration is what lets the switcher learn of clicks on other widgets; Leave must
// undo it.
void CHierarchySwitcher::Enter()
{
    CPanel::Enter();
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->AddInputObserver(GetSelfObject(), {});
}

void CHierarchySwitcher::Leave()
{
    CPanel::Leave();
    // The clone lives in the HUD, not under this switcher, so it has to be removed explicitly on
    // leaving.
    RemoveTouchHighlight();
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveInputObserver(GetSelfObject());
    if (std::shared_ptr<CBaseScene2D> scene = FindParentScene())
        scene->Unzoom(0.0f);
}

void CHierarchySwitcher::PostLoad()
{
    CPanel::PostLoad();
    // Resources are loaded: derived switchers apply their class defaults once they see this mark.
    SetObjectWord(GetObjectWord() | kFixedSwitcher);
}

bool CHierarchySwitcher::CollectFontNames(const std::string& fieldName, int contentPart,
                                          std::vector<std::string>& fonts, std::string& extraCharacters)
{
    // The name must match the field bound below. The content part's suffix completes the font
    // name; other fields go to the panel.
    if (fieldName == "Cursor Context Text") {
        fonts.push_back("CursorContext" + GetContentTypeSuffix(contentPart));
        return true;
    }
    return CPanel::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
}

// The font report records "Cursor Context Text" with the font of the HUD's cursor-context label.
void CHierarchySwitcher::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CPanel::CollectFontUsage(records);
    std::string font;
    // Without a font name from the HUD no record is added for the context text.
    if (GetHudCursorContextFontName(font))
        records.emplace_back(font, m_CursorContextText);
}

// The names bound here are also looked up as strings: "Target" and "Active" by FindProperty,
// "DoSwitchTarget" by the scenario trigger, "Conditions" and "OnMove" when they are evaluated or
// fired. Renaming one here means changing those places too.
TOVIK_IMPLEMENT_CLASS(CHierarchySwitcher, 0)
{
    bind.Group("Logic");
    bind.Field("Cursor", &CHierarchySwitcher::m_Cursor);
    bind.Field("Custom Cursor", &CHierarchySwitcher::m_CustomCursor, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Target", &CHierarchySwitcher::m_Target)
        .Description("Select the target Project_Hierarchy object to switch to.");
    bind.Flag("Active", CHierarchySwitcher::kActive).OnChange(&CHierarchySwitcher::ClearActionSwitch);
    bind.Flag("NoFade", CHierarchySwitcher::kNoFade);
    bind.Field("OnHighlightScenario", &CHierarchySwitcher::m_HighlightScenario);
    bind.Field("On Switch Target Scenario", &CHierarchySwitcher::m_SwitchScenario);
    bind.Field("Hint Image", &CHierarchySwitcher::m_HintImage, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Cursor Context Text", &CHierarchySwitcher::m_CursorContextText, FIELD_TEXT);
    bind.Field("Switch sound", &CHierarchySwitcher::m_SwitchSound, FIELD_FILE_NAME).FileFilter(kFilterSounds);
    bind.Field("Enable", &CHierarchySwitcher::m_ZoomOnSwitch).Group("Zooming On Switch");
    bind.Field("Target Scale", &CHierarchySwitcher::m_TargetScale).Group("Zooming On Switch");
    bind.Field("Custom Offset Enable", &CHierarchySwitcher::m_CustomOffsetEnable).Group("Zooming On Switch");
    bind.Field("Custom Offset", &CHierarchySwitcher::m_CustomOffset).Step(0.5f).Group("Zooming On Switch");
    bind.Flag("FixedSwitcher", CHierarchySwitcher::kFixedSwitcher);
    bind.Add(MakeEventField("", "Conditions"), FIELD_EVENT_SLOT).Values(MakeConditionClassList);
    bind.EventSlot("OnMove").Values(MakeActionClassList).Group("Events");
    bind.Function(MakeFunctionDef("SwitchToTarget", &CHierarchySwitcher::SwitchToTarget));
    bind.Function(MakeFunctionDef("DoSwitchTarget", &CHierarchySwitcher::DoSwitchTarget));
    bind.Event(MakeTriggerDef<void()>("AfterEnterTarget"));
}

} // namespace Tovik
