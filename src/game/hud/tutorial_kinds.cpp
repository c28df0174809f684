// The gesture and location-switcher tutorial steps: their listener registration while shown, the gesture
// rules, and their binding blocks.
#include "game/hud/tutorial_kinds.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace Tovik {

namespace {

// Registers a shown step as an observer of the widgets input manager and turns the taps and
// gestures it hears into the step's events. StartTutorial runs the base's start and then
// registers; EndTutorial removes the observer again. In the gesture step the hooks check the
// gesture against its list and meet in OnGesture, while the location-switcher step sends them all
// to OnAnyTap. Registering removes the observer before adding it, so a step restarted by Enter is
// not left registered twice. Without a manager nothing is registered.
void RegisterTutorialListener(const HierarchyObjectPtr& self, const std::set<int>& gestures)
{
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager()) {
        manager->RemoveInputObserver(self);
        manager->AddInputObserver(self, gestures);
    }
}

void UnregisterTutorialListener(const HierarchyObjectPtr& self)
{
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveInputObserver(self);
}

} // namespace

// ---- CGestureTutorialObject ------------------------------------------------------------------------------

CGestureTutorialObject::CGestureTutorialObject() = default;

CGestureTutorialObject::~CGestureTutorialObject() = default;

bool CGestureTutorialObject::ListsGesture(int gesture) const
{
    return std::find(m_GestureNames.begin(), m_GestureNames.end(), gesture) != m_GestureNames.end();
}

void CGestureTutorialObject::StartTutorial()
{
    // The base must come first: it clears the filter level, so gestures or exemptions set before
    // this call would be lost.
    CTutorialObject::StartTutorial();
    std::set<int> listened;
    // Gestures are named to the manager only when the step has no targets, and GESTURE_GRAB is
    // left out: a list of tap and grab registers just tap. With targets the set stays empty.
    if (m_Targets.empty())
        for (int gesture : m_GestureNames)
            if (gesture != GESTURE_GRAB)
                listened.insert(gesture);
    RegisterTutorialListener(GetSelfObject(), listened);
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    // The filter gets the full list, grab included, whether or not there are targets. Repeated
    // entries collapse in the set.
    filter->SetAllowedGestures(std::set<int>(m_GestureNames.begin(), m_GestureNames.end()), kFilterLevel);
    for (reference_ptr<CWidget>& excluded : m_ExcludedObjects)
        if (std::shared_ptr<CWidget> widget = excluded.Lock()) {
            // Excluded widgets need both calls: the first lifts the base's denial of every
            // CWidget, the second frees them from the gesture limit just set.
            filter->AddAllowedWidget(widget, kFilterLevel);
            filter->AddGestureExemptWidget(widget, kFilterLevel);
        }
}

// The allowed gestures and exemptions need no undoing of their own, as they sit at the filter
// level the base clears.
void CGestureTutorialObject::EndTutorial()
{
    UnregisterTutorialListener(GetSelfObject());
    CTutorialObject::EndTutorial();
}

// The mouse and touch click hooks meet here, so a tap counts only if GESTURE_TAP is listed; of the
// mouse buttons only the left one gets this far.
void CGestureTutorialObject::OnTap(const std::shared_ptr<CWidget>& widget)
{
    if (ListsGesture(GESTURE_TAP))
        OnGesture(widget);
}

void CGestureTutorialObject::OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& /*position*/,
                                          int key, uint32_t /*modifiers*/)
{
    if (key == kKeyLeft)
        OnTap(widget);
}

void CGestureTutorialObject::OnInputTouchClick(const std::shared_ptr<CWidget>& widget,
                                               const vec2& /*position*/)
{
    OnTap(widget);
}

void CGestureTutorialObject::OnInputGestureEnd(const std::shared_ptr<CWidget>& widget,
                                               SGestureEventInfo* record)
{
    if (!record || !ListsGesture(record->gestureId))
        return;
    // The pinch direction is judged by the final scale: 1.2 counts for kPinchOut, 0.8 for
    // kPinchIn, and exactly 1.0 for neither. The id is tested before the cast because only a pinch
    // record is read as SZoomGestureEventInfo here.
    if (record->gestureId == GESTURE_PINCH && m_PinchType != kPinchAny) {
        const float scale = static_cast<SZoomGestureEventInfo*>(record)->factor;
        const bool counts =
            (m_PinchType == kPinchOut && scale > 1.0f) || (m_PinchType == kPinchIn && scale < 1.0f);
        if (!counts)
            return;
    }
    OnGesture(widget);
}

void CGestureTutorialObject::OnInputGestureCancel(const std::shared_ptr<CWidget>& widget,
                                                  SGestureEventInfo* record)
{
    // A cancelled pinch is judged as if it had ended, by the same list and direction tests. Other
    // cancelled gestures are ignored.
    if (record && record->gestureId == GESTURE_PINCH)
        OnInputGestureEnd(widget, record);
}

void CGestureTutorialObject::OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget,
                                                      SGestureEventInfo* record)
{
    if (record && ListsGesture(record->gestureId))
        OnGesture(widget);
}

void CGestureTutorialObject::OnGesture(const std::shared_ptr<CWidget>& sender)
{
    // A blocked gesture is dropped, not kept for later, so the player has to repeat it once the
    // dialog is closed. A step without an owner is not blocked.
    if (m_BlockIfDialogOpened)
        if (std::shared_ptr<CHierarchy> owner = GetOwner(); owner && owner->GetTopDialog())
            return;
    // Without targets only a gesture that hit no object counts; one that lands on a widget is
    // ignored.
    if (m_Targets.empty()) {
        if (!sender)
            FireEvent("OnGestureRecognized");
        return;
    }
    // The numbered target event fires first, then the general one. A ninth or later target fires
    // only the general event, because FireTargetEvent still reports the hit.
    if (FireTargetEvent(sender))
        FireEvent("OnGestureRecognized");
}

// Reads the single-gesture property, which has no bound field, into the list that replaced it. The
// number takes the place of the whole list, the default entry included: "3" gives {3}. Text that
// does not start with a number gives 0.
bool CGestureTutorialObject::LoadUnknownProperty(const std::string& name, const std::string& group,
                                                 const std::string& text)
{
    if (group.empty() && name == "Gesturename") {
        m_GestureNames = {int(std::strtol(text.c_str(), nullptr, 10))};
        return true;
    }
    return CTutorialObject::LoadUnknownProperty(name, group, text);
}

TOVIK_IMPLEMENT_CLASS(CGestureTutorialObject, 0)
{
    bind.Field("Gesture Names", &CGestureTutorialObject::m_GestureNames).Flags(FIELD_EDITOR_40);
    bind.Field("Pinch Type", &CGestureTutorialObject::m_PinchType).Flags(FIELD_EDITOR_40);
    bind.Field("Excluded Objects", &CGestureTutorialObject::m_ExcludedObjects)
        .Description("Objects which should process all gestures during tutorial");
    bind.EventSlot("OnGestureRecognized").Values(&MakeActionClassList);
    bind.Field("Block If Dialog Opened", &CGestureTutorialObject::m_BlockIfDialogOpened)
        .Description(
            "If set to true gesture tutorial will not react on any events when any dialog is opened");
}

// ---- CLocationSwitcherTutorialObject
// -------------------------------------------------------------------------

CLocationSwitcherTutorialObject::CLocationSwitcherTutorialObject() = default;

CLocationSwitcherTutorialObject::~CLocationSwitcherTutorialObject() = default;

// The base's start has already denied all but the allowed widgets when the observer is added. No
// gestures are named to the manager.
void CLocationSwitcherTutorialObject::StartTutorial()
{
    CTutorialObject::StartTutorial();
    RegisterTutorialListener(GetSelfObject(), {});
}

void CLocationSwitcherTutorialObject::EndTutorial()
{
    CTutorialObject::EndTutorial();
    UnregisterTutorialListener(GetSelfObject());
}

// An empty sender, meaning nothing was hit, is always a miss. With an empty target list every tap
// is one. A target that no longer exists cannot match, since the sender compared with it is not
// empty.
void CLocationSwitcherTutorialObject::OnAnyTap(const std::shared_ptr<CWidget>& sender)
{
    if (sender)
        for (reference_ptr<CWidget>& target : m_Targets)
            if (target.Lock() == sender)
                return;
    FireEvent("On Miss Tap");
}

void CLocationSwitcherTutorialObject::OnInputClick(const std::shared_ptr<CWidget>& widget,
                                                   const vec2& /*position*/, int key, uint32_t /*modifiers*/)
{
    if (key == kKeyLeft)
        OnAnyTap(widget);
}

void CLocationSwitcherTutorialObject::OnInputTouchClick(const std::shared_ptr<CWidget>& widget,
                                                        const vec2& /*position*/)
{
    OnAnyTap(widget);
}

// The record is not looked at, so any kind of gesture counts, and a null record does no harm.
void CLocationSwitcherTutorialObject::OnInputGestureStart(const std::shared_ptr<CWidget>& widget,
                                                          SGestureEventInfo* /*record*/)
{
    OnAnyTap(widget);
}

void CLocationSwitcherTutorialObject::OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget,
                                                               SGestureEventInfo* /*record*/)
{
    OnAnyTap(widget);
}

TOVIK_IMPLEMENT_CLASS(CLocationSwitcherTutorialObject, 0)
{
    // The slot name must match the string OnAnyTap fires, spaces included.
    bind.EventSlot("On Miss Tap").Values(&MakeActionClassList);
}

} // namespace Tovik
