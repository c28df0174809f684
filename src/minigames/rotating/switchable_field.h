// The switchable field: a place in the scene that shows one of its symbol objects while the others wait at
// the store widget. A click (or a flick) switches to the next symbol, which flies in from the store while
// the old one flies there; a symbol taller than the field can be dragged up and down inside it. The field
// is solved while its symbol is one of the valid ones.
#pragma once

#include "game/scene/logic_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;

class CSwitchableField : public CGameObject {
    TOVIK_CLASS(CSwitchableField, CGameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The deceleration of a flick (units per second per second), the fastest start, the slowest release
    // that still flicks, and the speed at which a flick ends.
    static constexpr float kFlingDeceleration = 1000.0f;
    static constexpr float kMaxFlingSpeed = 750.0f;
    static constexpr float kMinFlingSpeed = 15.0f;
    static constexpr float kFlingEndSpeed = 5.0f;

    CSwitchableField();
    ~CSwitchableField() override;

    bool IsInFlight(float& remaining) const override;
    // Puts the first valid symbol in place at once and reports the switch (the hierarchy's finishing pass).
    void FinishFlight() override;
    void Update(float dt) override;
    // The first initialisation: every symbol to the store, then the initial one in (unless collapsed).
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // A touch press holds the field busy until it ends.
    void HandleGestureStart(SGestureEventRecord* record) override;
    void HandleGestureEnd(SGestureEventRecord* record) override;
    void HandleGestureCancel(SGestureEventRecord* record) override { HandleGestureEnd(record); }
    // Every kind of click switches to the next symbol.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    virtual void Solve();
    virtual bool IsSolved();
    virtual void SwitchToNext();
    virtual void SwitchToPrev();
    // The previous symbol to the store, the current one to the field, at once or flying. False, and the
    // switch in play ended, when a symbol, the store or a position cannot be found.
    virtual bool PlaceObjects(bool instant);
    virtual void PlaceObjectsAnimated() { PlaceObjects(false); }
    // Changes the current symbol (the index wraps both ways); refused while a switch runs or without
    // symbols. quiet: nothing moves and nothing is raised.
    virtual void SetPosition(int32_t index, bool quiet);
    virtual void SwitchTo(int32_t index) { SetPosition(index, false); }

    // The current symbol's scroll inside the field, and scrolling it to an offset (clamped to its
    // limits; false when clamped or when it cannot scroll).
    float GetCurrentScrollOffset();
    bool ScrollCurrentTo(float offset);
    void StartFling(float velocity);
    void StopInertia();
    void EndDrag(const vec2& position, const vec2& velocity);

    bool IsSwitching() const { return m_switching; }
    bool IsBusy() const { return m_busy; }
    bool IsFlinging() const { return m_inertiaRunning; }
    bool IsDragging() const { return m_dragging; }

    int32_t m_CursorUp = 12;
    int32_t m_CursorDown = 16;
    std::vector<reference_ptr<CHierarchyObject2D>> m_Objects;
    int32_t m_InitialObject = 0;
    reference_ptr<CHierarchyObject2D> m_WidgetStore;
    bool m_StartCollapsed = false;
    float m_SwitchDuration = 1.0f;
    int32_t m_CurrentPosition = 0;
    bool m_Started = false;
    std::vector<int32_t> m_ValidObjects{0};

private:
    int32_t ObjectCount() const { return int32_t(m_Objects.size()); }
    std::shared_ptr<CHierarchyObject2D> ObjectAt(int32_t index);
    // The current symbol's top and bottom corners in the field's frame; false without one.
    bool CurrentCorners(std::shared_ptr<CHierarchyObject2D>& object, vec2& top, vec2& bottom);
    void ResetInertia();
    void EndSwitchAnimation();

    int32_t m_previousPosition = 0;
    bool m_busy = false;
    float m_remainingSwitchTime = 0.0f;
    bool m_switching = false;
    bool m_inertiaRunning = false;
    bool m_dragging = false;
    vec2 m_dragStartPoint;
    vec2 m_lastDragVelocity;
    float m_dragStartOffset = 0.0f;
    float m_inertiaStartOffset = 0.0f;
    float m_inertiaStartSpeed = 0.0f;
    float m_inertiaTime = 0.0f;
    float m_inertiaSign = 1.0f;
};

} // namespace Tovik
