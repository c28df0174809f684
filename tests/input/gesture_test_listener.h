// A widgets input manager for the gesture tests: it answers the expected gestures it is given and
// records every gesture report with a copy of the record's main values.
#pragma once

#include "input/gesture_records.h"
#include "input/input_event.h"
#include "input/input_service.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace GestureTest {

using namespace Tovik;

// One-centimetre distances in pixels at the desktop's 96 DPI.
inline constexpr float kCm = 96.0f / 2.54f;

// Holds copied values, so a test can still inspect a report after the callback has returned and
// its record has changed or gone. A field the gesture doesn't carry keeps its default; a step of
// -1, for instance, means the report isn't a grab.
struct Report {
    std::string call; // "tap", "start", "update", "end", "cancel", "recognized"
    int sequenceId = 0;
    int gestureId = -1;
    int phase = 0;
    vec2 position;
    vec2 delta;
    vec2 velocity;
    float value = 0.0f;  // zoom factor, rotation angle
    float change = 0.0f; // zoom scaleChange, rotation angleChange
    int step = -1;       // grab step
};

// The test sets the public fields before it feeds input, and the callbacks read them as answers.
// Reports pile up in arrival order until Clear is called.
class RecordingListener : public IWidgetsInputManager {
public:
    std::set<int> expected;
    bool sequenceActive = true;
    // When set, OnGestureEnd answers a grab's end by writing keepGrab into the caller's record.
    bool keepGrabOnEnd = false;
    std::vector<Report> reports;
    // Ids handed out by BeginSequence, oldest first. Clear leaves this list alone.
    std::vector<int> begun;

    // "start 1" style summary of the reports, one per entry.
    std::vector<std::string> Calls() const
    {
        // The sequence id isn't part of the text, so a test that cares about it has to look into
        // reports.
        std::vector<std::string> out;
        for (const Report& r : reports)
            out.push_back(r.call + " " + std::to_string(r.gestureId));
        return out;
    }
    // Drops the reports only; begun, expected and the two flags stay as the test left them.
    void Clear() { reports.clear(); }

    void OnKeyDown(std::uint32_t, std::uint32_t) override {}
    void OnKeyUp(std::uint32_t, std::uint32_t) override {}
    void OnChar(std::uint32_t) override {}
    void OnMouseButtonDown(const vec2&, int, std::uint32_t) override {}
    void OnMouseButtonUp(const vec2&, int, std::uint32_t) override {}
    void OnMouseMove(const vec2&, std::uint32_t) override {}
    void OnMouseWheel(const vec2&, float, std::uint32_t) override {}
    // A tap comes without a record, so the report is filled here instead of in Add. Its phase
    // stays 0 and its step -1.
    void OnTap(int sequenceId, const vec2& position) override
    {
        Report r;
        r.call = "tap";
        r.sequenceId = sequenceId;
        r.gestureId = GESTURE_TAP;
        r.position = position;
        reports.push_back(r);
    }
    void OnGestureStart(int sequenceId, SGestureEventInfo* record) override
    {
        Add("start", sequenceId, record);
    }
    void OnGestureUpdate(int sequenceId, SGestureEventInfo* record) override
    {
        Add("update", sequenceId, record);
    }
    void OnGestureEnd(int sequenceId, SGestureEventInfo* record) override
    {
        Add("end", sequenceId, record);
        // The id is tested before the cast because static_cast checks nothing at run time. The
        // report was added beforehand, and it has no field for keepGrab, so the answer shows up
        // only in the caller's record.
        if (keepGrabOnEnd && record->gestureId == GESTURE_GRAB)
            static_cast<SGrabGestureEventInfo*>(record)->keepGrab = true;
    }
    void OnGestureCancel(int sequenceId, SGestureEventInfo* record) override
    {
        Add("cancel", sequenceId, record);
    }
    void OnGestureRecognized(int sequenceId, SGestureEventInfo* record) override
    {
        Add("recognized", sequenceId, record);
    }
    void OnIdle(std::uint32_t) override {}

    // The filter belongs to the widgets' own manager, above the input folder; the input service never
    // asks for it.
    CActiveWidgetsFilter& GetActiveWidgetsFilter() override
    {
        // The return type is a reference, so there is no null to hand back; throwing makes an
        // unexpected call fail the test at once.
        throw std::logic_error("no active-widgets filter in this test double");
    }
    void SetHierarchy(const std::shared_ptr<CHierarchy>&) override {}
    std::shared_ptr<CHierarchy> GetHierarchy() override { return nullptr; }
    void AddInputObserver(const std::shared_ptr<CHierarchyObject>&, const std::set<int>&) override {}
    void RemoveInputObserver(const std::shared_ptr<CHierarchyObject>&) override {}
    bool HandOverGrab(const std::shared_ptr<CWidget>&) override { return false; }
    void RequestReset(bool = false) override {}
    void OnWidgetRemoved(const std::shared_ptr<CWidget>&) override {}
    void BeginDispatch() override {}
    void EndDispatch() override {}
    void Reset() override {}
    int BeginSequence(float, float, bool isMouse) override
    {
        // Every touch gets the same id, so two fingers end up in one sequence, 123, while the
        // mouse has its own, 999.
        const int id = isMouse ? 999 : 123;
        begun.push_back(id);
        return id;
    }
    // The assignment replaces whatever the caller's set held before, and the answer is the same
    // for every sequence id.
    void GetExpectedGestures(int, std::set<int>& gestureIds) override { gestureIds = expected; }
    // One flag answers for all sequences; clearing it makes each of them look ended.
    bool IsSequenceActive(int) override { return sequenceActive; }
    void EndSequence(int) override {}
    void DrawDebugInfo() override {}

private:
    // Shared path of the five callbacks that receive a record. The record must not be null, and
    // its gestureId must match its real type, because the switch picks the cast from that id
    // alone.
    void Add(const char* call, int sequenceId, SGestureEventInfo* record)
    {
        Report r;
        r.call = call;
        r.sequenceId = sequenceId;
        r.gestureId = record->gestureId;
        r.phase = record->phase;
        r.position = record->position;
        switch (record->gestureId) {
        case GESTURE_DRAG: {
            auto* drag = static_cast<SDragGestureEventInfo*>(record);
            r.delta = drag->delta;
            r.velocity = drag->velocity;
            break;
        }
        case GESTURE_GRAB: {
            auto* grab = static_cast<SGrabGestureEventInfo*>(record);
            r.delta = grab->delta;
            r.step = grab->step;
            break;
        }
        // value and change are shared with rotation: a factor and its change here, an angle and
        // its change there. A test must know the gesture id before it reads them.
        case GESTURE_PINCH: {
            auto* zoom = static_cast<SZoomGestureEventInfo*>(record);
            r.value = zoom->factor;
            r.change = zoom->scaleChange;
            break;
        }
        case GESTURE_ROTATION: {
            auto* rotation = static_cast<SRotationGestureEventInfo*>(record);
            r.value = rotation->angle;
            r.change = rotation->angleChange;
            break;
        }
        case GESTURE_FLICK:
            r.velocity = static_cast<SFlickGestureEventInfo*>(record)->velocity;
            break;
        // Gestures without a case still get a report, with just the common fields filled.
        default:
            break;
        }
        reports.push_back(r);
    }
};

// Builds the input side of a touch. The previous position and the velocity are not set here.
inline STouchInfo Touch(int id, std::uint32_t phase, float x, float y, std::uint32_t time)
{
    STouchInfo touch;
    touch.id = id;
    touch.phase = phase;
    touch.position = {x, y};
    touch.time = time;
    return touch;
}

// This helper and the three after it fix the phase, so a test reads as a finger's life: Began,
// some Moved, then Ended or Cancelled with the same id.
inline STouchInfo Began(int id, float x, float y, std::uint32_t time)
{
    return Touch(id, TOUCH_PHASE_BEGAN, x, y, time);
}
inline STouchInfo Moved(int id, float x, float y, std::uint32_t time)
{
    return Touch(id, TOUCH_PHASE_MOVED, x, y, time);
}
inline STouchInfo Ended(int id, float x, float y, std::uint32_t time)
{
    return Touch(id, TOUCH_PHASE_ENDED, x, y, time);
}
inline STouchInfo Cancelled(int id, float x, float y, std::uint32_t time)
{
    return Touch(id, TOUCH_PHASE_CANCELLED, x, y, time);
}

} // namespace GestureTest
