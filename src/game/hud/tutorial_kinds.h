// Two tutorial steps for touch devices: CGestureTutorialObject waits for one of its gestures (on a target or
// anywhere) and fires "OnGestureRecognized"; CLocationSwitcherTutorialObject fires "On Miss Tap" for every
// tap or gesture that misses its targets. Both listen to the widgets input manager while they are shown.
#pragma once

#include "game/hud/tutorial.h"
#include "widgets/widgets_input_observer.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGestureTutorialObject : public CTutorialObject, public IWidgetsInputObserver {
    TOVIK_CLASS(CGestureTutorialObject, CTutorialObject)
public:
    // "Pinch Type": which final scales of a pinch count.
    static constexpr int kPinchAny = 0;
    static constexpr int kPinchOut = 1;
    static constexpr int kPinchIn = 2;

    CGestureTutorialObject();
    ~CGestureTutorialObject() override;

    bool LoadUnknownProperty(const std::string& name, const std::string& group,
                             const std::string& text) override;
    void StartTutorial() override;
    void EndTutorial() override;
    // Targets are not connected to their clicks: gestures reach them through the listener hooks.
    void ConnectTarget(const std::shared_ptr<CWidget>& /*widget*/) override {}

    // The listener hooks: taps, and gestures that end, are cancelled or are recognised.
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                      uint32_t modifiers) override;
    void OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureCancel(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

    // A counted gesture from the sender (empty when it hit no object).
    void OnGesture(const std::shared_ptr<CWidget>& sender);
    bool ListsGesture(int gesture) const;

    std::vector<int> m_GestureNames{0};
    int32_t m_PinchType = kPinchAny;
    std::vector<reference_ptr<CWidget>> m_ExcludedObjects;
    bool m_BlockIfDialogOpened = false;

private:
    void OnTap(const std::shared_ptr<CWidget>& widget);
};

class CLocationSwitcherTutorialObject : public CTutorialObject, public IWidgetsInputObserver {
    TOVIK_CLASS(CLocationSwitcherTutorialObject, CTutorialObject)
public:
    CLocationSwitcherTutorialObject();
    ~CLocationSwitcherTutorialObject() override;

    void StartTutorial() override;
    void EndTutorial() override;

    // Taps, begun and recognised gestures: "On Miss Tap" unless the sender is one of the targets.
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                      uint32_t modifiers) override;
    void OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    void OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;

private:
    void OnAnyTap(const std::shared_ptr<CWidget>& sender);
};

} // namespace Tovik
