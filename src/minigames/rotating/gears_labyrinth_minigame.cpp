// The gears labyrinth: the gears' turns with their blocking and events, the handles' drag, and the
// minigame's travel of the handles along the segments of the path point graph (movement, arrival, the
// choice of the next segment, pinning to a special path point), the skip, and the binding blocks.
#include "minigames/rotating/gears_labyrinth_minigame.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/base_scene_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovik {

// The labyrinth's own helpers, in a namespace of its own because the collection's files share unity batches.
namespace GearsLabyrinth {

constexpr float kPi = 3.1415927f;

float Distance(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Enough to tell which of two points is nearer, as the root would not change the order. A limit
// compared with it has to be squared too.
float DistanceSquared(const vec2& a, const vec2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// A null point counts as not blocked, so callers can pass the result of a weak lock unchecked.
bool IsBlockedPoint(const std::shared_ptr<CGLPathpoint>& point)
{
    return point && point->IsBlocked();
}

bool IsSpecialPoint(const std::shared_ptr<CGLPathpoint>& point)
{
    return point && point->IsSpecialPathpoint();
}

} // namespace GearsLabyrinth

// ---- CGLPathpoint -------------------------------------------------------------------------------------

CGLPathpoint::CGLPathpoint() = default;
CGLPathpoint::~CGLPathpoint() = default;

// ---- CGearsLabyrinthGear ------------------------------------------------------------------------------

CGearsLabyrinthGear::CGearsLabyrinthGear() = default;
CGearsLabyrinthGear::~CGearsLabyrinthGear() = default;

bool CGearsLabyrinthGear::IsInFlight(float& remaining) const
{
    return m_turn.running || CPanel::IsInFlight(remaining);
}

// The setting takes its new value at the start of the turn, not at its end, so while the gear
// turns it already names the angle being turned to, and FireAngleEvents can pick the event from
// it. The turn begins before the start event fires, so a rotation asked for by a handler of that
// event finds a turn running and is dropped.
void CGearsLabyrinthGear::StartTurn(int32_t step, float delta, const char* startEvent)
{
    m_GearCurrentSetting = StepWithWrap(m_GearCurrentSetting, step, 360);
    m_turn.Begin(GetRotation(), delta);
    FireEvent(startEvent);
    SetBlocked(m_PathpointToBlock, true);
}

// Step is in degrees for the setting and delta in radians for the drawn rotation; both have to
// describe the same turn, as -90 and -1.5707964 do. A request during a running turn is dropped,
// not queued.
void CGearsLabyrinthGear::Rotate(int32_t step, float delta, const char* startEvent,
                                 void (CGearsLabyrinthGear::*opposite)())
{
    if (m_ChangeRotationDirection) {
        // Cleared before the opposite operation is called: that one comes back through Rotate, and
        // with the flag still set left and right would call each other without end. The flag is
        // spent even when a running turn then drops the opposite request.
        m_ChangeRotationDirection = false;
        (this->*opposite)(); // through the virtual operation, with its own steps
    } else if (!m_turn.running) {
        StartTurn(step, delta, startEvent);
    }
}

void CGearsLabyrinthGear::RotateLeft90()
{
    Rotate(-90, -1.5707964f, "On RotateLeft90 Start", &CGearsLabyrinthGear::RotateRight90);
}

void CGearsLabyrinthGear::RotateRight90()
{
    Rotate(90, 1.5707964f, "On RotateRight90 Start", &CGearsLabyrinthGear::RotateLeft90);
}

void CGearsLabyrinthGear::RotateLeft45()
{
    Rotate(-45, -0.7853982f, "On RotateLeft45 Start", &CGearsLabyrinthGear::RotateRight45);
}

void CGearsLabyrinthGear::RotateRight45()
{
    Rotate(45, 0.7853982f, "On RotateRight45 Start", &CGearsLabyrinthGear::RotateLeft45);
}

void CGearsLabyrinthGear::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_turn.running)
        return;
    float angle = 0.0f;
    if (m_turn.Advance(dt, kTurnSeconds, angle)) {
        // The point opens before the events fire, so a handler that blocks it again has the last
        // word.
        SetBlocked(m_PathpointToBlock, false);
        FireAngleEvents();
    }
    SetRotation(angle);
}

// Completes the turn at once and fires the same angle event as a turn that ran its full time, so
// scripts waiting for the angle still go on.
void CGearsLabyrinthGear::FinishFlight()
{
    CPanel::FinishFlight();
    if (!m_turn.running)
        return;
    const float angle = m_turn.End();
    FireAngleEvents();
    SetRotation(angle);
    SetBlocked(m_PathpointToBlock, false);
}

// Opens the way on from the gear: points 1 and 2 under the first flag, 3 and 2 under the second,
// or all three when both are set. Nothing opens while the gear turns, which is why it is called
// both at the end of a turn and after each pass. The flags are left set; only OnHandlePassed
// changes them here.
void CGearsLabyrinthGear::UnblockSteps()
{
    if (m_Unblock1AfterRotation && !m_turn.running && m_Pathpoint1.Lock() && m_UnblockAutomatically) {
        SetBlocked(m_Pathpoint1, false);
        SetBlocked(m_Pathpoint2, false);
    }
    if (m_Unblock3AfterRotation && !m_turn.running && m_Pathpoint3.Lock() && m_UnblockAutomatically) {
        SetBlocked(m_Pathpoint3, false);
        SetBlocked(m_Pathpoint2, false);
    }
}

// Expects the turn to have stopped and the setting to hold the angle reached. The four diagonal
// angles share one event, and a setting outside the eight listed fires none.
void CGearsLabyrinthGear::FireAngleEvents()
{
    switch (m_GearCurrentSetting) {
    case 0:
        FireEvent("On Angle 0");
        break;
    case 90:
        FireEvent("On Angle 90");
        break;
    case 180:
        FireEvent("On Angle 180");
        break;
    case 270:
        FireEvent("On Angle 270");
        break;
    case 45:
    case 135:
    case 225:
    case 315:
        FireEvent("On Angle 45 135 225 315");
        break;
    default:
        break;
    }
    // Runs for every setting, with or without an event. Coming after the event, it finds a turn
    // running if a handler has started one, and the points then stay as they are until that turn
    // ends.
    UnblockSteps();
}

// Each gear hears of each handle's passes and reacts only to moves between its own three points.
// Going 1 to 2 blocks both, turns the gear right and, once the turn ends, opens 3 and 2; going on
// from 2 to 3 also sets the first flag, so all three are then open. The way 3 to 2 mirrors this
// with a left turn and opens 1 and 2.
void CGearsLabyrinthGear::OnHandlePassed(const std::shared_ptr<CGLPathpoint>& from,
                                         const std::shared_ptr<CGLPathpoint>& to)
{
    if (!from || !to)
        return;
    const std::shared_ptr<CGLPathpoint> p1 = m_Pathpoint1.Lock(), p2 = m_Pathpoint2.Lock(),
                                        p3 = m_Pathpoint3.Lock();
    if (p1 && p2 && from == p1 && to == p2) {
        m_Unblock1AfterRotation = false;
        m_Unblock3AfterRotation = true;
        // Blocked before the turn is asked for, so the handle cannot leave while the gear moves.
        // The UnblockSteps call at the end of this method does not undo it, as the turn is running
        // by then.
        SetBlocked(m_Pathpoint1, true);
        SetBlocked(m_Pathpoint2, true);
        RotateRight90();
    }
    if (p3 && p2 && from == p3 && to == p2) {
        m_Unblock1AfterRotation = true;
        m_Unblock3AfterRotation = false;
        SetBlocked(m_Pathpoint3, true);
        SetBlocked(m_Pathpoint2, true);
        RotateLeft90();
    }
    if (p2 && p3 && from == p2 && to == p3)
        m_Unblock1AfterRotation = true;
    if (p2 && p1 && from == p2 && to == p1)
        m_Unblock3AfterRotation = true;
    UnblockSteps();
}

// Stops a running turn first, since the next Update would otherwise overwrite the angle. Degrees
// become radians, 90 giving about 1.5708, and no angle event fires.
void CGearsLabyrinthGear::ShowSkipRotation()
{
    m_turn.running = false;
    SetRotation(float(m_SkipRotation) * GearsLabyrinth::kPi / 180.0f);
}

// ---- CGearsLabyrinthHandle ----------------------------------------------------------------------------

CGearsLabyrinthHandle::CGearsLabyrinthHandle() = default;
CGearsLabyrinthHandle::~CGearsLabyrinthHandle() = default;

void CGearsLabyrinthHandle::DragStart(SDragGestureEventInfo* info)
{
    CMinigameObject::DragStart(info);
    m_dragging = true;
    // Not cleared when the drag ends, so a released handle keeps heading for the stored position
    // while it coasts.
    m_hasDragPoint = true;
}

void CGearsLabyrinthHandle::DragEnd(SDragGestureEventInfo* info)
{
    CMinigameObject::DragEnd(info);
    m_dragging = false;
}

void CGearsLabyrinthHandle::DragCancel(SDragGestureEventInfo* info)
{
    CMinigameObject::DragCancel(info);
    m_dragging = false;
}

void CGearsLabyrinthHandle::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
    // The drag only supplies a target; the minigame places the handle itself, which keeps it on
    // its segment.
    SetMoveWithDrag(false);
}

vec2 CGearsLabyrinthHandle::GetTargetPoint() const
{
    return m_hasDragPoint ? GetStoredPosition() : m_storedTarget;
}

void CGearsLabyrinthHandle::MoveToSkipPathpoint()
{
    if (std::shared_ptr<CGLPathpoint> point = m_SkipPathpoint.Lock())
        SetWorldPosition(point->GetWorldPosition());
}

// ---- CGearsLabyrinthMinigame --------------------------------------------------------------------------

CGearsLabyrinthMinigame::CGearsLabyrinthMinigame() = default;
CGearsLabyrinthMinigame::~CGearsLabyrinthMinigame() = default;

// Indexes are 1 and 2; any value other than 2 gives the first handle. The result may be null, and
// the methods that use it then skip that handle.
std::shared_ptr<CGearsLabyrinthHandle> CGearsLabyrinthMinigame::GetHandle(int index)
{
    return (index == 2 ? m_Handle2 : m_Handle1).Lock();
}

void CGearsLabyrinthMinigame::CollectPathpoints()
{
    m_pathpoints.clear();
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        if (auto found = map->FindObjectsOfClass(CGLPathpoint::GetStaticClass()))
            for (uint32_t i = 0; i < found->Count(); ++i)
                if (auto point = CastByClassDescriptor<CGLPathpoint>(found->GetObjectAt(i)))
                    m_pathpoints.push_back(point);
}

void CGearsLabyrinthMinigame::CollectGears()
{
    m_gears.clear();
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        if (auto found = map->FindObjectsOfClass(CGearsLabyrinthGear::GetStaticClass()))
            for (uint32_t i = 0; i < found->Count(); ++i)
                if (auto gear = CastByClassDescriptor<CGearsLabyrinthGear>(found->GetObjectAt(i)))
                    m_gears.push_back(gear);
}

// The scene is held weakly and looked up again once the cached one has gone. It is null when the
// current scene is not a CBaseScene2D, and the two conversions below then give 0, 0.
std::shared_ptr<CBaseScene2D> CGearsLabyrinthMinigame::Scene()
{
    if (std::shared_ptr<CBaseScene2D> cached = m_scene.lock())
        return cached;
    std::shared_ptr<CBaseScene2D> scene = CastByClassDescriptor<CBaseScene2D>(GetScene());
    m_scene = scene;
    return scene;
}

vec2 CGearsLabyrinthMinigame::SceneToScreen(const vec2& point)
{
    std::shared_ptr<CBaseScene2D> scene = Scene();
    return scene ? scene->SceneToScreen(point) : vec2{0.0f, 0.0f};
}

vec2 CGearsLabyrinthMinigame::ScreenToScene(const vec2& point)
{
    std::shared_ptr<CBaseScene2D> scene = Scene();
    return scene ? scene->ScreenToScene(point) : vec2{0.0f, 0.0f};
}

float CGearsLabyrinthMinigame::ProjectOnSegment(const vec2& point, const SSegment& segment)
{
    const std::shared_ptr<CGLPathpoint> first = segment.first.lock(), second = segment.second.lock();
    if (!first || !second)
        return 0.0f;
    // Two ends at one screen position: the segment's start.
    return ProjectOntoSegment(point, ScreenOf(first), ScreenOf(second), 0.0f);
}

// The point is interpolated on the screen and only then converted to the scene, because t was
// measured between the ends' screen positions.
void CGearsLabyrinthMinigame::PlaceHandle(const SSegment& segment, float t, int index)
{
    const std::shared_ptr<CGLPathpoint> first = segment.first.lock(), second = segment.second.lock();
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    if (!first || !second || !handle)
        return;
    handle->SetWorldPosition(ScreenToScene(PointOnSegment(ScreenOf(first), ScreenOf(second), t)));
}

// Speeds the handle up toward the target's projection on the segment and returns what is left of
// the step; a result above 0 means the end was reached and makes StepHandle call PassPathpoint.
// Positive speed runs from the segment's first end to its second.
float CGearsLabyrinthMinigame::MoveHandle(const SSegment& segment, float dt, int index)
{
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    const std::shared_ptr<CGLPathpoint> first = segment.first.lock(), second = segment.second.lock();
    if (!handle || !first || !second)
        return 0.0f;
    SHandleSlot& slot = Slot(index);
    const float tH = ProjectOnSegment(ScreenOf(handle), segment);
    const float tT = ProjectOnSegment(SceneToScreen(handle->GetTargetPoint()), segment);
    float length = GearsLabyrinth::Distance(ScreenOf(first), ScreenOf(second));
    // Keeps the division by length below finite when both ends share a screen position.
    if (length < 1.0f)
        length = 1.0f;
    float v = kAcceleration * dt;
    if (tT < tH)
        v = -v;
    // The factor shrinks as the release timer grows and reaches 0 at kCoastSeconds, so a released
    // handle slows down to a stop.
    slot.speed = (slot.speed + v) * std::max(kCoastSeconds - slot.releaseTimer, 0.0f) * 0.5f;
    const float d =
        std::clamp(GearsLabyrinth::Distance(SceneToScreen(handle->GetTargetPoint()), ScreenOf(handle)), 0.0f,
                   kDistanceCap);
    // The distance to the target scales the speed twice, once in the cap and once in the product
    // below it, so the handle eases in as it gets close. At distance 0, f is 0 and so is the
    // speed.
    const float f = d / kDistanceDivisor;
    if (slot.speed > kSpeedCap * f)
        slot.speed = kSpeedCap * f;
    if (slot.speed < -kSpeedCap * f)
        slot.speed = -kSpeedCap * f;
    slot.speed *= f;
    // Speed is in screen units a second, so it is divided by the length to get a fraction: 50
    // units a second for 0.1 s on a segment of 200 is a step of 0.025.
    const SSegmentStep step = StepAlongSegment(tH, slot.speed * dt / length, dt);
    if (!step.moved)
        return 0.0f; // no movement: the handle stays where it is
    PlaceHandle(segment, step.at, index);
    return step.leftover;
}

// Handles the arrival at the end nearest to the handle: picks the segment to go on with, tells the
// gears, fires the point's event and carries the speed over. The choice is made before the gears
// hear of the pass, so the blocks they set in answer do not affect it.
void CGearsLabyrinthMinigame::PassPathpoint(int index)
{
    SHandleSlot& slot = Slot(index);
    const SegmentPtr stored = slot.segment.lock();
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    if (!stored || !handle)
        return;
    const std::shared_ptr<CGLPathpoint> first = stored->first.lock(), second = stored->second.lock();
    if (!first || !second)
        return;
    const vec2 target = SceneToScreen(handle->GetTargetPoint());
    const vec2 at = ScreenOf(handle);
    const std::shared_ptr<CGLPathpoint> point = GearsLabyrinth::DistanceSquared(at, ScreenOf(first)) <
                                                        GearsLabyrinth::DistanceSquared(at, ScreenOf(second))
                                                    ? first
                                                    : second;
    if (point->IsBlocked())
        return; // held at the end until the point opens and the handle is pushed there again
    SegmentPtr chosen = stored;
    // With fewer than two neighbours there is nothing to choose and the handle stays on its
    // segment. Otherwise the segment passing closest to the target wins: at distances of 30 and 12
    // the second is taken. If no candidate qualifies, the stored segment is kept.
    if (point->GetNextPathpointCount() >= 2) {
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < point->GetNextPathpointCount(); ++i) {
            const SegmentPtr candidate = FindSegment(point, point->GetNextPathpoint(i));
            if (!candidate)
                continue; // a neighbour linked after the segments were built has none
            const std::shared_ptr<CGLPathpoint> a = candidate->first.lock(), b = candidate->second.lock();
            if (!a || !b)
                continue;
            // On such a segment PinHandle would throw the handle straight onto the special end. A
            // blocked end without a special one does not rule a segment out; the handle is then
            // held on arriving there.
            if ((a->IsBlocked() || b->IsBlocked()) && (a->IsSpecialPathpoint() || b->IsSpecialPathpoint()))
                continue;
            const float d =
                GearsLabyrinth::Distance(target, ClosestPointOnSegment(target, ScreenOf(a), ScreenOf(b)));
            if (d < best) {
                best = d;
                chosen = candidate;
            }
        }
    }
    // Turning back at the point last passed is no new pass for the gears. The event below fires
    // all the same.
    if (point != CurrentPathpoint(index).Lock()) {
        PreviousPathpoint(index) = CurrentPathpoint(index);
        CurrentPathpoint(index) = reference_ptr<CGLPathpoint>(point);
        for (const std::weak_ptr<CGearsLabyrinthGear>& entry : m_gears)
            if (std::shared_ptr<CGearsLabyrinthGear> gear = entry.lock())
                gear->OnHandlePassed(PreviousPathpoint(index).Lock(), CurrentPathpoint(index).Lock());
    }
    point->FireEvent("OnPathpointPassed");
    // Speed is signed along a segment's own direction, so it has to be converted for the chosen
    // segment before the slot switches to it.
    slot.speed = Segments::SpeedOnto(stored, chosen, slot.speed);
    slot.segment = chosen;
}

// Ends a coast that stopped between two points by putting the handle on the nearer end, the first
// one on a tie. If that is not the current point it counts as an arrival, with the same gear turns
// and event as a handle that ran there.
void CGearsLabyrinthMinigame::LandHandle(int index)
{
    SHandleSlot& slot = Slot(index);
    slot.releaseTimer = std::max(slot.releaseTimer, kCoastSeconds);
    slot.speed = 0.0f;
    const SegmentPtr segment = slot.segment.lock();
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    if (!segment || !handle)
        return;
    const std::shared_ptr<CGLPathpoint> first = segment->first.lock(), second = segment->second.lock();
    if (!first || !second)
        return;
    const vec2 at = ScreenOf(handle);
    const float toFirst = GearsLabyrinth::DistanceSquared(at, ScreenOf(first));
    const float toSecond = GearsLabyrinth::DistanceSquared(at, ScreenOf(second));
    // At an end already (a run off it, a pin to a special end, a handle never moved): nothing to land.
    constexpr float kAtEnd = 1e-4f;
    // These are squared distances, so the limit of 1e-4 means 0.01 screen units.
    if (toFirst <= kAtEnd || toSecond <= kAtEnd)
        return;
    const std::shared_ptr<CGLPathpoint> end = toFirst <= toSecond ? first : second;
    handle->SetWorldPosition(end->GetWorldPosition());
    if (end != CurrentPathpoint(index).Lock())
        PassPathpoint(index);
}

bool CGearsLabyrinthMinigame::IsCoasting(int index) const
{
    const SHandleSlot& slot = Slot(index);
    if (slot.releaseTimer >= kCoastSeconds || !slot.segment.lock())
        return false;
    // The link finds its target (and keeps it found) without changing what the handle is.
    auto& link = const_cast<reference_ptr<CGearsLabyrinthHandle>&>(index == 2 ? m_Handle2 : m_Handle1);
    std::shared_ptr<CGearsLabyrinthHandle> handle = link.Lock();
    return handle && !handle->IsDragging();
}

// With both handles coasting, the longer rest is reported: 0.2 s and 0.5 s left give 0.5. A
// finished game has no coast, as Update no longer moves its handles.
bool CGearsLabyrinthMinigame::IsInFlight(float& remaining) const
{
    bool coasting = false;
    float left = 0.0f;
    for (int index = 1; index <= 2 && !IsFinished(); ++index)
        if (IsCoasting(index)) {
            coasting = true;
            left = std::max(left, kCoastSeconds - Slot(index).releaseTimer);
        }
    if (!coasting)
        return CBaseMinigame::IsInFlight(remaining);
    remaining = left;
    return true;
}

void CGearsLabyrinthMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (IsFinished())
        return;
    // The rest of the coast is travelled in frames of the game's pace, so that the handle lands on the step
    // its coast would have brought it to.
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kFramesMost = int(kCoastSeconds / kFrame) + 2;
    for (int index = 1; index <= 2; ++index) {
        // The small extra carries the timer past kCoastSeconds: with 0.01 s left the step is
        // 0.0101 s, and StepHandle lands the handle. The frame limit keeps the loop finite.
        for (int frame = 0; frame < kFramesMost && IsCoasting(index); ++frame)
            StepHandle(index, std::min(kFrame, kCoastSeconds - Slot(index).releaseTimer + 1e-4f));
        // A coast still open after the counted frames is closed by one step as long as the whole
        // coast.
        if (IsCoasting(index))
            StepHandle(index, kCoastSeconds);
    }
}

// While either end of the segment is blocked, a special end holds the handle, whatever the
// movement before it did. With two special ends the second wins; with none the handle stays where
// it is.
void CGearsLabyrinthMinigame::PinHandle(int index, const SSegment& segment)
{
    const std::shared_ptr<CGLPathpoint> a = segment.first.lock(), b = segment.second.lock();
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    if (!handle || !(GearsLabyrinth::IsBlockedPoint(a) || GearsLabyrinth::IsBlockedPoint(b)))
        return;
    if (GearsLabyrinth::IsSpecialPoint(b))
        handle->SetWorldPosition(b->GetWorldPosition());
    else if (GearsLabyrinth::IsSpecialPoint(a))
        handle->SetWorldPosition(a->GetWorldPosition());
}

void CGearsLabyrinthMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (IsFinished())
        return;
    for (int index = 1; index <= 2; ++index)
        StepHandle(index, dt);
}

// One frame of one handle: it moves while dragged or coasting, lands once when the coast runs out,
// and is pinned last.
void CGearsLabyrinthMinigame::StepHandle(int index, float dt)
{
    SHandleSlot& slot = Slot(index);
    SegmentPtr segment = slot.segment.lock();
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    if (!segment || !handle)
        return;
    // Read before the timer advances, so that only the step crossing kCoastSeconds lands the
    // handle; on the next one this is false and a resting handle is left alone.
    const bool coasted = slot.releaseTimer < kCoastSeconds;
    slot.releaseTimer += dt;
    if (handle->IsDragging())
        slot.releaseTimer = 0.0f;
    if (handle->IsDragging() || slot.releaseTimer < kCoastSeconds) {
        if (MoveHandle(*segment, dt, index) > 0.0f)
            PassPathpoint(index);
    } else if (coasted) {
        LandHandle(index);
    }
    // Locked again because PassPathpoint may have moved the handle to another segment.
    if (SegmentPtr now = slot.segment.lock())
        PinHandle(index, *now);
}

// Position and stored target are made equal, so a handle not yet dragged has no distance to cover
// and stays put.
void CGearsLabyrinthMinigame::PutHandleOn(int index, const std::shared_ptr<CGLPathpoint>& point)
{
    std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index);
    if (!handle || !point)
        return;
    handle->SetWorldPosition(point->GetWorldPosition());
    handle->SetStoredTarget(point->GetWorldPosition());
}

// The first run puts the handles on their start points; a later one puts them back on the points
// they last passed. The pathpoints have to be collected before the segments are built, and the
// segments before a handle's slot can be given one.
void CGearsLabyrinthMinigame::InitGame()
{
    CollectPathpoints();
    BuildSegments();
    if (!m_IsInitializedMg) {
        for (int index = 1; index <= 2; ++index) {
            std::shared_ptr<CGLPathpoint> start = StartPathpoint(index).Lock();
            Slot(index).segment = FindSegmentAt(start);
            PutHandleOn(index, start);
            m_IsInitializedMg = true;
            CurrentPathpoint(index) = StartPathpoint(index);
            PreviousPathpoint(index) = CurrentPathpoint(index);
        }
    } else {
        for (int index = 1; index <= 2; ++index) {
            std::shared_ptr<CGLPathpoint> current = CurrentPathpoint(index).Lock();
            Slot(index).segment = FindSegmentAt(current);
            PutHandleOn(index, current);
        }
    }
    CollectGears();
}

// The game finishes last, and from then on Update leaves the handles where they were put. Gears
// without "Set skip rotation" keep their angle.
void CGearsLabyrinthMinigame::SolveOnSkip()
{
    for (int index = 1; index <= 2; ++index)
        if (std::shared_ptr<CGearsLabyrinthHandle> handle = GetHandle(index))
            handle->MoveToSkipPathpoint();
    for (const std::weak_ptr<CGearsLabyrinthGear>& entry : m_gears) {
        std::shared_ptr<CGearsLabyrinthGear> gear = entry.lock();
        if (gear && gear->m_SetSkipRotation)
            gear->ShowSkipRotation();
    }
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CGLPathpoint, 0)
{
    BindPathpoint(bind);
}

TOVIK_IMPLEMENT_CLASS(CGearsLabyrinthGear, 0)
{
    bind.Field("Pathpoint to block", &CGearsLabyrinthGear::m_PathpointToBlock);
    bind.Field("gear_current_setting", &CGearsLabyrinthGear::m_GearCurrentSetting);
    bind.Field("Pathpoint 1", &CGearsLabyrinthGear::m_Pathpoint1);
    bind.Field("Pathpoint 2", &CGearsLabyrinthGear::m_Pathpoint2);
    bind.Field("Pathpoint 3", &CGearsLabyrinthGear::m_Pathpoint3);
    bind.Field("Unblock Automatically", &CGearsLabyrinthGear::m_UnblockAutomatically);
    bind.Function(MakeFunctionDef("RotateLeft90", &CGearsLabyrinthGear::RotateLeft90));
    bind.Function(MakeFunctionDef("RotateRight90", &CGearsLabyrinthGear::RotateRight90));
    bind.Function(MakeFunctionDef("RotateLeft45", &CGearsLabyrinthGear::RotateLeft45));
    bind.Function(MakeFunctionDef("RotateRight45", &CGearsLabyrinthGear::RotateRight45));
    bind.Function(MakeFunctionDef("ChangeDirectionOfNextRotation",
                                  &CGearsLabyrinthGear::ChangeDirectionOfNextRotation));
    // These names have to match the strings given to FireEvent above letter for letter, or a list
    // would not be the one the gear fires.
    for (const char* name : {"On Angle 0", "On Angle 90", "On Angle 180", "On Angle 270",
                             "On Angle 45 135 225 315", "On RotateLeft90 Start", "On RotateRight90 Start",
                             "On RotateLeft45 Start", "On RotateRight45 Start"})
        ActionList(bind, name);
    bind.Field("unblock 1 after rotation", &CGearsLabyrinthGear::m_Unblock1AfterRotation, FIELD_EDITOR_1);
    bind.Field("unblock 3 after rotation", &CGearsLabyrinthGear::m_Unblock3AfterRotation, FIELD_EDITOR_1);
    bind.Field("change rotation direction", &CGearsLabyrinthGear::m_ChangeRotationDirection, FIELD_EDITOR_1);
    bind.Field("Set skip rotation", &CGearsLabyrinthGear::m_SetSkipRotation);
    bind.Field("Skip rotation", &CGearsLabyrinthGear::m_SkipRotation);
}

TOVIK_IMPLEMENT_CLASS(CGearsLabyrinthHandle, 0)
{
    bind.Field("Skip pathpoint", &CGearsLabyrinthHandle::m_SkipPathpoint);
}

TOVIK_IMPLEMENT_CLASS(CGearsLabyrinthMinigame, 0)
{
    bind.Field("Handle 1", &CGearsLabyrinthMinigame::m_Handle1);
    bind.Field("Handle 2", &CGearsLabyrinthMinigame::m_Handle2);
    bind.Field("Start Pathpoint 1", &CGearsLabyrinthMinigame::m_StartPathpoint1);
    bind.Field("Start Pathpoint 2", &CGearsLabyrinthMinigame::m_StartPathpoint2);
    bind.Field("current pathpoint 1", &CGearsLabyrinthMinigame::m_CurrentPathpoint1, FIELD_EDITOR_1);
    bind.Field("previous pathpoint 1", &CGearsLabyrinthMinigame::m_PreviousPathpoint1, FIELD_EDITOR_1);
    bind.Field("current pathpoint 2", &CGearsLabyrinthMinigame::m_CurrentPathpoint2, FIELD_EDITOR_1);
    bind.Field("previous pathpoint 2", &CGearsLabyrinthMinigame::m_PreviousPathpoint2, FIELD_EDITOR_1);
    // With this set, InitGame reads the current pathpoints instead of the start ones, so the flag
    // and those points belong together.
    bind.Field("is initialized mg", &CGearsLabyrinthMinigame::m_IsInitializedMg, FIELD_EDITOR_1);
}

} // namespace Tovik
