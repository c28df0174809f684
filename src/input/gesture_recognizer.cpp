// The recogniser base, the factory by gesture id, the gesture ids' debug names and the cached
// pixels-per-centimetre value.
#include "input/gesture_recognizer.h"

#include "core/zull.h"
#include "input/gesture_recognizers.h"
#include "input/input_service.h"

#include <cmath>
#include <utility>

namespace Tovik {

namespace {

// Holds what the gesture recognisers share: creation by id, the rules for ending early, the
// reports to the listener and the pixel density for physical distances. CreateGestureRecognizer
// gives each recogniser a sequence id and a listener, and Notify passes both ids and records on
// according to the record's phase. Fail and Cancel only change the state; they send no report.
constexpr float kDesktopDpi = 96.0f;
constexpr float kCentimetresPerInch = 2.54f;
// A DPI outside this range is taken as a broken answer of the platform.
constexpr float kMinDpi = 10.0f;
constexpr float kMaxDpi = 2000.0f;

} // namespace

std::string GetGestureName(int gestureId)
{
    // Indexed directly by gesture id, so the names must stay in id order, with one for each id
    // below GESTURE_FIRST_USER_ID.
    static const char* const kNames[] = {"Tap",      "Drag",        "Grab",   "Pinch",
                                         "Rotation", "FirstTouch",  "Flick",  "LongPress",
                                         "Press",    "SimpleTouch", "FourTap"};
    if (gestureId >= 0 && gestureId < GESTURE_FIRST_USER_ID)
        return kNames[gestureId];
    // Numbering restarts at the first user id, which becomes "UserGesture0".
    if (gestureId >= GESTURE_FIRST_USER_ID && gestureId < GESTURE_ID_COUNT)
        return "UserGesture" + std::to_string(gestureId - GESTURE_FIRST_USER_ID);
    return "Unknown";
}

bool IsFinalGestureState(int state)
{
    return state == GESTURE_STATE_FIRED || state == GESTURE_STATE_ENDED || state == GESTURE_STATE_CANCELLED ||
           state == GESTURE_STATE_FAILED;
}

float GetGesturePixelsPerCentimetre()
{
    // Main thread only, like all input: asked from the platform source once, then kept.
    static float cached = 0.0f;
    // Zero means not asked yet; a stored value is at least 10 / 2.54, so it cannot be mistaken for
    // that.
    if (cached > 0.0f)
        return cached;
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    std::shared_ptr<ILowLevelInputSource> source = input ? input->GetInputSource() : nullptr;
    if (source) {
        const float dpi = source->GetDpi();
        // A DPI of 254 gives 100 pixels per centimetre; NaN or a DPI of 5 falls back to 96, which
        // gives about 37.8.
        cached = (std::isfinite(dpi) && dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : kDesktopDpi) /
                 kCentimetresPerInch;
        return cached;
    }
    // This fallback is not cached, so a call made before the input source exists does not fix the
    // value for later ones.
    return kDesktopDpi / kCentimetresPerInch;
}

IGestureRecognizer::IGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener)
    : m_sequenceId(sequenceId), m_listener(std::move(listener))
{
}

IGestureRecognizer::~IGestureRecognizer() = default;

// This and the three queries below answer with an empty set by default, so a recogniser without an
// override states no relation to other gestures.
GestureIdSet IGestureRecognizer::GetRequiredFailures() const
{
    return {};
}

GestureIdSet IGestureRecognizer::GetExcludingGestures() const
{
    return {};
}

GestureIdSet IGestureRecognizer::GetExcludedGestures() const
{
    return {};
}

GestureIdSet IGestureRecognizer::GetSimultaneousGestures() const
{
    return {};
}

void IGestureRecognizer::Fail()
{
    // Only these two states can fail this way; in any other state the call does nothing.
    if (m_state == GESTURE_STATE_POSSIBLE || m_state == GESTURE_STATE_RECOGNIZED)
        m_state = GESTURE_STATE_FAILED;
}

void IGestureRecognizer::Cancel()
{
    // Reaches further than Fail, as it ends every state that is not yet final. A final state is
    // kept, so a repeated call changes nothing.
    if (!IsFinalGestureState(m_state))
        m_state = GESTURE_STATE_FAILED;
}

void IGestureRecognizer::Notify(SGestureEventInfo& record)
{
    // A copy keeps the listener alive while it handles the report.
    std::shared_ptr<IHighInputEventsListener> listener = m_listener;
    if (!listener)
        return;
    switch (record.phase) {
    case GESTURE_RECOGNIZED:
        listener->OnGestureRecognized(m_sequenceId, &record);
        break;
    case GESTURE_BEGAN:
        listener->OnGestureStart(m_sequenceId, &record);
        break;
    case GESTURE_CHANGED:
        listener->OnGestureUpdate(m_sequenceId, &record);
        break;
    case GESTURE_ENDED:
        listener->OnGestureEnd(m_sequenceId, &record);
        break;
    case GESTURE_CANCELLED:
        listener->OnGestureCancel(m_sequenceId, &record);
        break;
    // A record in any other phase is dropped without a report.
    default:
        break;
    }
}

GestureRecognizerPtr CreateGestureRecognizer(int gestureId, int sequenceId,
                                             const std::shared_ptr<IHighInputEventsListener>& listener)
{
    switch (gestureId) {
    case GESTURE_TAP:
        return std::make_shared<CTapGestureRecognizer>(sequenceId, listener);
    case GESTURE_DRAG:
        return std::make_shared<CDragGestureRecognizer>(sequenceId, listener);
    case GESTURE_GRAB:
        return std::make_shared<CGrabGestureRecognizer>(sequenceId, listener);
    case GESTURE_PINCH:
        return std::make_shared<CPinchGestureRecognizer>(sequenceId, listener);
    case GESTURE_ROTATION:
        return std::make_shared<CRotationGestureRecognizer>(sequenceId, listener);
    case GESTURE_FIRST_TOUCH:
        return std::make_shared<CFirstTouchGestureRecognizer>(sequenceId, listener);
    case GESTURE_FLICK:
        return std::make_shared<CFlickGestureRecognizer>(sequenceId, listener);
    case GESTURE_LONG_PRESS:
        return std::make_shared<CLongPressGestureRecognizer>(sequenceId, listener);
    case GESTURE_PRESS:
        return std::make_shared<CPressGestureRecognizer>(sequenceId, listener);
    case GESTURE_SIMPLE_TOUCH:
        return std::make_shared<CSimpleTouchGestureRecognizer>(sequenceId, listener);
    case GESTURE_FOUR_FINGER_TAP:
        return std::make_shared<CTapFourGestureRecognizer>(sequenceId, listener);
    // Ids without a case, user gesture ids among them, give null, so the caller must check the
    // result. A new built-in gesture needs a case here as well as a name in GetGestureName.
    default:
        return nullptr;
    }
}

} // namespace Tovik
