// The gears labyrinth: path points whose "Next pathpoints" lists make a graph of straight segments, gears
// that turn by 90 or 45 degrees (carrying the path points placed on them) and block path points around a
// turn, and two handles the player drags; every frame the minigame moves each handle along its segment
// towards the dragged point and, at a segment's end, on along the neighbouring segment nearest to it.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/gear_turn.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/framework/path_segments.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CBaseScene2D;

// A path point of the labyrinth: the shared pathpoint behaviour under its own class.
class CGLPathpoint : public TPathpoint<CGLPathpoint> {
    TOVIK_CLASS(CGLPathpoint, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGLPathpoint();
    ~CGLPathpoint() override;
};

class CGearsLabyrinthGear : public CPanel {
    TOVIK_CLASS(CGearsLabyrinthGear, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The time of one turn.
    static constexpr float kTurnSeconds = 0.5f;

    CGearsLabyrinthGear();
    ~CGearsLabyrinthGear() override;

    // True while turning (the remaining time is left as it is).
    bool IsInFlight(float& remaining) const override;
    // Ends a running turn at once.
    void FinishFlight() override;
    void Update(float dt) override;

    virtual void RotateLeft90();
    virtual void RotateRight90();
    virtual void RotateLeft45();
    virtual void RotateRight45();
    void ChangeDirectionOfNextRotation() { m_ChangeRotationDirection = true; }
    // A handle went from one path point to another: the turn and the blocking around it.
    void OnHandlePassed(const std::shared_ptr<CGLPathpoint>& from, const std::shared_ptr<CGLPathpoint>& to);
    // The event of the angle reached, then the automatic unblocking.
    void FireAngleEvents();
    // The skip's angle at once: the turn dropped without its end steps.
    void ShowSkipRotation();

    bool IsRotating() const { return m_turn.running; }

    reference_ptr<CGLPathpoint> m_PathpointToBlock;
    int32_t m_GearCurrentSetting = 0;
    reference_ptr<CGLPathpoint> m_Pathpoint1;
    reference_ptr<CGLPathpoint> m_Pathpoint2;
    reference_ptr<CGLPathpoint> m_Pathpoint3;
    bool m_UnblockAutomatically = true;
    bool m_Unblock1AfterRotation = false;
    bool m_Unblock3AfterRotation = false;
    bool m_ChangeRotationDirection = false;
    bool m_SetSkipRotation = false;
    int32_t m_SkipRotation = 0;

private:
    // A turn request: a pending change of direction runs the opposite turn instead, a running turn
    // refuses it, else the turn starts.
    void Rotate(int32_t step, float delta, const char* startEvent, void (CGearsLabyrinthGear::*opposite)());
    // One turn by step degrees: the logical angle, the animation, the start event, the blocked point.
    void StartTurn(int32_t step, float delta, const char* startEvent);
    void SetBlocked(reference_ptr<CGLPathpoint>& point, bool blocked) { SetPathpointBlocked(point, blocked); }
    void UnblockSteps();

    SGearTurn m_turn;
};

class CGearsLabyrinthHandle : public CMinigameObject {
    TOVIK_CLASS(CGearsLabyrinthHandle, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGearsLabyrinthHandle();
    ~CGearsLabyrinthHandle() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // Only the drag; the handle never moves with it (the minigame moves it).
    void GetExpectedGestures(std::set<int>& gestures) override;

    // Where the handle travels towards (scene coordinates): the last drag point once it has been dragged,
    // else the stored target.
    vec2 GetTargetPoint() const;
    void SetStoredTarget(const vec2& target) { m_storedTarget = target; }
    bool IsDragging() const { return m_dragging; }
    void MoveToSkipPathpoint();

    reference_ptr<CGLPathpoint> m_SkipPathpoint;

private:
    bool m_dragging = false;
    bool m_hasDragPoint = false;
    vec2 m_storedTarget;
};

class CGearsLabyrinthMinigame : public CBaseMinigame {
    TOVIK_CLASS(CGearsLabyrinthMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // A straight piece of the graph between two path points; its ends' positions are read afresh.
    using Segments = TPathSegments<CGLPathpoint>;
    using SSegment = Segments::SSegment;
    using SegmentPtr = Segments::SegmentPtr;

    static constexpr float kAcceleration = 800.0f;
    static constexpr float kCoastSeconds = 2.0f;
    static constexpr float kDistanceCap = 20.0f;
    static constexpr float kDistanceDivisor = 21.0f;
    static constexpr float kSpeedCap = 200.0f;

    CGearsLabyrinthMinigame();
    ~CGearsLabyrinthMinigame() override;

    void Update(float dt) override;
    void InitGame() override;
    void OnGameStarted() override {}
    // Both handles to their skip path points, the gears to their skip angles, then FinishGame.
    void SolveOnSkip() override;
    // A released handle's coast is a move of the board that a save lands: the seconds of coast left.
    bool IsInFlight(float& remaining) const override;
    // Every coast ends at once: the rest of it travelled, its handle lands on a step as at its natural end.
    void FinishFlight() override;

    void CollectPathpoints();
    void CollectGears();
    void BuildSegments() { m_segments.Build(m_pathpoints); }
    SegmentPtr FindSegmentAt(const std::shared_ptr<CGLPathpoint>& point) const
    {
        return m_segments.FindOf(point);
    }
    SegmentPtr FindSegment(const std::shared_ptr<CGLPathpoint>& p,
                           const std::shared_ptr<CGLPathpoint>& q) const
    {
        return m_segments.FindBetween(p, q);
    }
    vec2 SceneToScreen(const vec2& point);
    vec2 ScreenToScene(const vec2& point);
    // The parameter of the screen point along the segment (not clamped); 0, the segment's start, for a
    // segment of no length on the screen.
    float ProjectOnSegment(const vec2& point, const SSegment& segment);
    void PlaceHandle(const SSegment& segment, float t, int index);
    // One movement step of handle index (1 or 2); the part of dt left when it reached an end, else 0.
    float MoveHandle(const SSegment& segment, float dt, int index);
    // The arrival of handle index at an end of its segment.
    void PassPathpoint(int index);
    // The end of handle index's coast: resting between the ends of its segment, it goes to the nearer end;
    // the end other than its current path point is an arrival (PassPathpoint), its current one changes
    // nothing else.
    void LandHandle(int index);

    std::shared_ptr<CGearsLabyrinthHandle> GetHandle(int index);
    SegmentPtr GetCurrentSegment(int index) const { return Slot(index).segment.lock(); }
    float GetSpeed(int index) const { return Slot(index).speed; }
    const std::vector<SegmentPtr>& GetSegments() const { return m_segments.All(); }

    reference_ptr<CGearsLabyrinthHandle> m_Handle1;
    reference_ptr<CGearsLabyrinthHandle> m_Handle2;
    reference_ptr<CGLPathpoint> m_StartPathpoint1;
    reference_ptr<CGLPathpoint> m_StartPathpoint2;
    reference_ptr<CGLPathpoint> m_CurrentPathpoint1;
    reference_ptr<CGLPathpoint> m_PreviousPathpoint1;
    reference_ptr<CGLPathpoint> m_CurrentPathpoint2;
    reference_ptr<CGLPathpoint> m_PreviousPathpoint2;
    bool m_IsInitializedMg = false;

private:
    struct SHandleSlot {
        std::weak_ptr<SSegment> segment;
        float speed = 0.0f;
        float releaseTimer = kCoastSeconds;
    };

    SHandleSlot& Slot(int index) { return m_slots[index == 2 ? 1 : 0]; }
    // Whether handle index coasts: released, on a segment, its release timer short of the coast time.
    bool IsCoasting(int index) const;
    const SHandleSlot& Slot(int index) const { return m_slots[index == 2 ? 1 : 0]; }
    reference_ptr<CGLPathpoint>& StartPathpoint(int index)
    {
        return index == 2 ? m_StartPathpoint2 : m_StartPathpoint1;
    }
    reference_ptr<CGLPathpoint>& CurrentPathpoint(int index)
    {
        return index == 2 ? m_CurrentPathpoint2 : m_CurrentPathpoint1;
    }
    reference_ptr<CGLPathpoint>& PreviousPathpoint(int index)
    {
        return index == 2 ? m_PreviousPathpoint2 : m_PreviousPathpoint1;
    }
    vec2 ScreenOf(const std::shared_ptr<CHierarchyObject2D>& object)
    {
        return SceneToScreen(object->GetWorldPosition());
    }
    std::shared_ptr<CBaseScene2D> Scene();
    // Puts handle index on a path point (position and stored target).
    void PutHandleOn(int index, const std::shared_ptr<CGLPathpoint>& point);
    void PinHandle(int index, const SSegment& segment);
    // One frame of handle index: its travel while dragged or coasting, the landing at its coast's end, the
    // pin to a special end.
    void StepHandle(int index, float dt);

    std::vector<std::weak_ptr<CGLPathpoint>> m_pathpoints;
    Segments m_segments;
    std::vector<std::weak_ptr<CGearsLabyrinthGear>> m_gears;
    SHandleSlot m_slots[2];
    std::weak_ptr<CBaseScene2D> m_scene;
};

} // namespace Tovik
