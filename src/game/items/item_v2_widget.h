// CItemV2Widget: what the player sees and touches of one second-generation item instance. It draws a copy
// of the definition's appearance, hands taps to its owner, is dragged or grabbed out of inventory slots and
// dropped on owners or scene objects, and flies between owners.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <memory>
#include <set>

namespace Tovik {

class CItemV2Animation;
class CItemV2Appearance;
class CItemV2Instance;
class CItemV2Owner;

class CItemV2Widget : public CWidget {
    TOVIK_CLASS(CItemV2Widget, CWidget)
public:
    static constexpr int kCursorLayer = 11;
    static constexpr int kRestLayer = 7;
    static constexpr int kFlightLayer = 12;
    static constexpr float kFlightUnitsPerSecond = 500.0f;
    static constexpr float kMaxFlightSpeed = 3.0f;
    static const char* const kFlightName;

    CItemV2Widget();
    ~CItemV2Widget() override;

    virtual bool SetInstance(const std::shared_ptr<CItemV2Instance>& instance);
    virtual bool SelectAppearance(int state);
    virtual void FlyHome();
    virtual void FlyToOwner();
    virtual void SetAppearanceVisible(bool visible);
    virtual std::shared_ptr<CItemV2Instance> GetInstance();
    // The instance's owner, empty without instance.
    virtual std::shared_ptr<CItemV2Owner> GetItemOwner();
    virtual void SetAllowDrag(bool allow) { m_AllowDrag = allow; }
    virtual void SetAllowGrab(bool allow) { m_AllowGrab = allow; }
    virtual void SetAllowClick(bool allow) { m_AllowClick = allow; }
    // Scales the appearance object to the widget's size and puts it at (0, 0).
    virtual void FitAppearance();
    // The widget was released over target (possibly none).
    virtual void DropOn(const std::shared_ptr<CHierarchyObject>& target);
    virtual void Clear();
    virtual void DestroyAppearance();

    void Update(float dt) override;
    // A widget saved while it flew takes its flight child back, so that the flight ends and the owner
    // places it (and it takes input again) after a load.
    void PostLoad() override;
    void LoadGfxResources() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Tap, and drag and grab as allowed, while the owner is interactive; nothing otherwise.
    void GetExpectedGestures(std::set<int>& gestures) override;

    bool IsFlying() const { return m_flightRunning; }
    std::shared_ptr<CItemV2Animation> GetFlight();
    std::shared_ptr<CItemV2Appearance> GetAppearance();

    reference_ptr<CItemV2Instance> m_Instance;
    reference_ptr<CItemV2Appearance> m_Appearance;
    int32_t m_SelectedAppearance = 0;
    bool m_AppearanceVisible = true;
    bool m_AllowDrag = true;
    bool m_AllowGrab = true;
    bool m_AllowClick = true;

private:
    // The shared steps of both flights, to (0, 0) of the owner at that scale.
    void StartFlight(const vec2& destScale);
    void CopyAppearance(const std::shared_ptr<CItemV2Appearance>& source);
    void ResetItemCursor();

    reference_ptr<CItemV2Animation> m_flight;
    bool m_flightRunning = false;
};

} // namespace Tovik
