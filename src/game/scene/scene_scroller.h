// CSceneScroller: a widget larger than the view (a panorama) that the player drags to look around. It
// listens to every drag of the scene (except drags over the inventory bar or the HUD), follows the
// pointer within a clamp that keeps the view covered, and glides back to its origin or to a target when
// the drag ends. CSetSceneScrollerAction drives it from the story and runs actions when its glide ends.
#pragma once

#include "core/math_types.h"
#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_observer.h"

#include <cstdint>
#include <memory>

namespace Tovik {

class CHierarchyObject2D;
struct SEventCallInfo;

// What the scroller asks of the inventory bar: whether the bar covers a point of the screen (input
// coordinates). The inventory installs it; while none is installed no point is covered.
class IScrollerInventory {
public:
    virtual ~IScrollerInventory() = default;
    virtual bool BarContainsPoint(const vec2& point) = 0;
};

// Installs the inventory bar the scrollers ask (empty uninstalls it).
void SetScrollerInventory(std::shared_ptr<IScrollerInventory> inventory);
std::shared_ptr<IScrollerInventory> GetScrollerInventory();

class CSceneScroller : public CWidget, public IGlobalGestureListener {
    TOVIK_CLASS(CSceneScroller, CWidget)
public:
    CSceneScroller();
    ~CSceneScroller() override;

    // The widget's update, then the glide towards the destination and the constant centring.
    void Update(float dt) override;
    // Starts listening unless "Enable Scrolling" is off.
    void Enter() override;
    void Leave() override;

    // The drag gestures of the whole scene.
    void OnGlobalGestureBegin(SGestureEventRecord* record) override;
    void OnGlobalGestureUpdate(SGestureEventRecord* record) override;
    void OnGlobalGestureEnd(SGestureEventRecord* record) override;
    void OnGlobalGestureCancel(SGestureEventRecord* record) override;

    // A glide to the target (or back to the stored destination) that raises no finish event of its own.
    virtual void AutocenterScreen();
    // Starts a glide to the target, or back to the stored destination; announce raises "OnScrollFinished"
    // when the glide settles.
    virtual void Autocenter(bool announce);
    // Starts a glide that brings the global point to the middle of the view.
    virtual void CenterOnPoint(bool announce, float x, float y);
    virtual void DisableInput();
    virtual void EnableInput();
    virtual void DisableConstant();
    virtual void EnableConstant();
    // Follows the pointer to (x, y), the movement scaled by the multipliers.
    virtual void DragTo(float x, float y, float multiplierX, float multiplierY);
    // Moves by (dx, dy) within the covering clamp of the view rectangle; true when it moved less than 1.
    virtual bool MoveWithinView(float dx, float dy, float x0, float y0, float x1, float y1);
    // The project's screen size, or without a project the native resolution of the scroller's scene.
    virtual vec2 GetViewSize();

    bool IsListening() const { return m_listening; }
    bool IsGliding() const { return m_gliding; }
    bool IsDragging() const { return m_dragging; }
    bool IsFinishAnnounced() const { return m_announce; }
    const vec2& GetDestination() const { return m_destination; }

    reference_ptr<CHierarchyObject2D> m_AutocenterTarget;
    float m_Duration = 1.0f;
    float m_ScrollRangeMultiplier = 2.0f;
    bool m_EnableScrolling = true;
    bool m_ConstantAutocenter = false;

private:
    bool InEditor() const;
    // The scroller's 2D scene, empty outside one.
    std::shared_ptr<class CBaseScene2D> FindScrollScene() const;
    bool AcceptsDragAt(const vec2& position) const;
    void StartGlide(const vec2& destination, bool announce);
    void RaiseFinished();

    bool m_listening = false;
    bool m_gliding = false;
    bool m_dragging = false;
    bool m_announce = false;
    float m_remaining = 0.0f;
    vec2 m_destination;
    vec2 m_lastPointer;
};

class CSetSceneScrollerAction : public CActionLogic {
    TOVIK_CLASS(CSetSceneScrollerAction, CActionLogic)
public:
    // Sets the scroller's input and constant centring, then starts a glide (to the target widget when one
    // is set) whose end runs "On Finished Actions". False without a scroller.
    bool Execute() override;
    // Connected to the scroller's "OnScrollFinished" while a glide it started is under way.
    void OnActionEnded(const SEventCallInfo& call);

    reference_ptr<CSceneScroller> m_TargetScroller;
    reference_ptr<CWidget> m_TargetWidget;
    bool m_DisableScrolling = false;
    int32_t m_AutoScrolling = 0;
};

} // namespace Tovik
