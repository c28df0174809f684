// The linked sliders minigame: each slider runs along its own straight track; dragging one moves the
// sliders on its "Linked Sliders" list the same distance the same way along their own tracks and those on
// its "Reverse Linked Sliders" list the other way. A drop that leaves every slider near its correct point
// finishes the game.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CLinkedSlidersMinigame;

class CLinkedSlider : public CPanel {
    TOVIK_CLASS(CLinkedSlider, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The render layer a picked-up slider is dragged on.
    static constexpr int kDragRenderLayer = 7;

    CLinkedSlider();
    ~CLinkedSlider() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // Within "Tolerance in pixels" of the correct point (the edge counts).
    bool IsInCorrectPosition() const;
    // The correctness test; "OnCorrectPosition" or "OnIncorrectPosition" when it changed.
    void UpdatePositionEvents();
    void MoveToStart();
    void MoveToCorrect();
    // Moves along this slider's own track by distance units, clamped at the track's ends.
    void MoveTowardTop(float distance);
    void MoveTowardBottom(float distance);
    // The owning minigame: the nearest ancestor that is one (cached).
    std::shared_ptr<CLinkedSlidersMinigame> GetMinigame();
    bool IsHeld() const { return m_held; }
    // Lets the slider go without a drop: not held any more.
    void Release() { m_held = false; }
    // The track point at fraction t from "Top Position" to "Bottom Position".
    vec2 TrackPoint(float t) const;

    std::vector<reference_ptr<CLinkedSlider>> m_LinkedSliders;
    std::vector<reference_ptr<CLinkedSlider>> m_ReverseLinkedSliders;
    vec2 m_TopPosition;
    vec2 m_BottomPosition;
    float m_CorrectPercentage = 1.0f;
    float m_StartPercentage = 0.0f;
    float m_ToleranceInPixels = 50.0f;
    int32_t m_Cursor = 0;

private:
    void MoveAlongTrack(float distance, bool towardTop);
    void MoveToFraction(float t);

    bool m_held = false;
    std::weak_ptr<CLinkedSlidersMinigame> m_minigame;
    bool m_lastCorrect = false;
    vec2 m_dragOffset;
    bool m_offsetReady = false;
};

class CLinkedSlidersMinigame : public CBaseMinigame {
    TOVIK_CLASS(CLinkedSlidersMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CLinkedSlidersMinigame();
    ~CLinkedSlidersMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    void SolveOnSkip() override;
    // A pause or a finish while a slider is held lets it go and frees the pick-up.
    void ReleaseGrabbedObject() override;

    // While active, every slider back at its start point.
    void ResetSliders();
    // Finishes the game when every slider is at its correct point.
    void CheckSolution();
    void CollectSliders(const std::shared_ptr<CHierarchyObject>& object,
                        std::vector<std::weak_ptr<CLinkedSlider>>& list);

    // The pick-up lock: one slider of this game held at a time.
    bool TakePickUp();
    void FreePickUp() { m_pickUpFree = true; }
    bool IsPickUpFree() const { return m_pickUpFree; }

    bool m_LoadedFromSave = false;

private:
    std::vector<std::weak_ptr<CLinkedSlider>> m_sliders;
    bool m_pickUpFree = true;
};

} // namespace Tovik
