// Fixture of the widget routing tests: a widget that logs every routed call, an input observer and
// global listener that log what they are told, and a hierarchy whose hit test consults the manager's
// active-widgets filter.
#pragma once

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "support/hierarchy_answers.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"
#include "widgets/widgets_input_observer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

// Every call the routing made, in order, as "<object>:<call>" (some with a detail).
std::vector<std::string>& RoutingLog();

class CRTWidget : public CWidget {
    TOVIK_CLASS(CRTWidget, CWidget)
public:
    std::set<int> expected{GESTURE_TAP};
    int startLayer = -1;        // when >= 0, the drag and grab start handlers choose this layer
    bool keepGrabAtEnd = false; // the grab end handler sets keepGrab
    vec2 lastStartScale;
    float lastStartRotation = 0.0f;

    void GetExpectedGestures(std::set<int>& gestures) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseMoveOver(const vec2* position) override;
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;
    void HandleMouseButtonUp(int32_t key, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void HandleMouseWheel(float delta, const vec2* position) override;
    void HandleKeyDown(int key) override;
    void HandleKeyUp(int key) override;
    void HandleChar(int character) override;
    void HandleDragStart(SDragGestureEventInfo* info) override;
    void HandleDragUpdate(SDragGestureEventInfo* info) override;
    void HandleDragEnd(SDragGestureEventInfo* info) override;
    void HandleDragCancel(SDragGestureEventInfo* info) override;
    void HandleGrabStart(SGrabGestureEventInfo* info) override;
    void HandleGrabUpdate(SGrabGestureEventInfo* info) override;
    void HandleGrabEnd(SGrabGestureEventInfo* info) override;
    void HandleGrabCancel(SGrabGestureEventInfo* info) override;
    void HandleZoomStart(SZoomGestureEventInfo* info) override;
    void HandleZoomUpdate(SZoomGestureEventInfo* info) override;
    void HandleRotateStart(SRotateGestureEventInfo* info) override;
    void DispatchGestureStart(SGestureEventRecord* record) override;
    void DispatchGestureEnd(SGestureEventRecord* record) override;
    void DispatchFirstTouch(SGestureEventRecord* record) override;
    void HandleDragEnter(const WidgetPtr& dragged, SDragGestureEventInfo* info) override;
    void HandleDragOver(const WidgetPtr& dragged, SDragGestureEventInfo* info) override;
    void HandleDragLeave(const WidgetPtr& dragged, SDragGestureEventInfo* info) override;
    void HandleDragDrop(const WidgetPtr& dragged, SDragGestureEventInfo* info) override;
    void HandleGrabEnter(const WidgetPtr& grabbed, SGrabGestureEventInfo* info) override;
    void HandleGrabLeave(const WidgetPtr& grabbed, SGrabGestureEventInfo* info) override;
    void HandleGrabDrop(const WidgetPtr& grabbed, SGrabGestureEventInfo* info) override;

private:
    void Note(const std::string& call);
};

// A widget class derived from CRTWidget, for the filter's class rules.
class CRTSpecialWidget : public CRTWidget {
    TOVIK_CLASS(CRTSpecialWidget, CRTWidget)
};

class CRTObserver : public CHierarchyObject, public IWidgetsInputObserver, public IGlobalGestureListener {
    TOVIK_CLASS(CRTObserver, CHierarchyObject)
public:
    void OnInputKeyDown(int key, uint32_t modifiers) override;
    void OnInputChar(int code) override;
    void OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                          uint32_t modifiers) override;
    void OnInputMouseUp(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                        uint32_t modifiers) override;
    void OnInputMouseWheel(const std::shared_ptr<CWidget>& widget, float amount, uint32_t modifiers) override;
    void OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                      uint32_t modifiers) override;
    void OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position) override;
    void OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnInputGestureEnd(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record) override;
    void OnGlobalMouseWheel(float amount) override;
    void OnGlobalGestureBegin(SGestureEventRecord* record) override;
    void OnGlobalGesture(SGestureEventRecord* record, const std::shared_ptr<CHierarchyObject>& touched,
                         const vec2& position) override;

private:
    void Note(const std::string& call, const std::shared_ptr<CWidget>& widget);
};

void InitRoutingTests();

} // namespace Tovik

namespace TovikTest {

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A logging widget at (x, y) with the size given, under the parent (the root when empty).
    std::shared_ptr<Tovik::CRTWidget> Widget(const std::string& name, float x, float y, float w, float hgt,
                                             const Tovik::HierarchyObjectPtr& parent = nullptr,
                                             const std::string& className = "CRTWidget");
    std::shared_ptr<Tovik::CRTObserver> Observer(const std::string& name, const std::set<int>& gestures = {});
    // The log since the last call, then cleared.
    std::vector<std::string> Take();

    void Down(float x, float y, int button = 0) { m.OnMouseButtonDown({x, y}, button, 0); }
    void Up(float x, float y, int button = 0) { m.OnMouseButtonUp({x, y}, button, 0); }
    void Move(float x, float y) { m.OnMouseMove({x, y}, 0); }
    // A drag record of the mouse sequence at (x, y) in the phase given.
    void Drag(int phase, float x, float y, int sequence = Tovik::kMouseSequenceId);

    std::shared_ptr<Tovik::CHierarchy> h;
    Tovik::CWidgetsInputManager m;
    Tovik::SDragGestureEventInfo drag;
    // The hit test through the manager's filter, and picking never blocked, while a test runs.
    ScopedAnswers<FakeHierarchyWidgets> filteredWidgets{kDeferInstall};
    std::optional<UnblockedPicking> picking;
};

} // namespace TovikTest
