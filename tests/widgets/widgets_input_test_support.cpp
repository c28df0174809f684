// The logging widget and observer of the widget routing tests, and their fixture.
#include "widgets_input_test_support.h"

#include "hierarchy/hierarchy_services.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/class_binder.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "widgets/register_widgets.h"

#include <cstdio>

namespace Tovik {

std::vector<std::string>& RoutingLog()
{
    // One log for widgets and observers together, which is what lets a test check the order
    // between them.
    static std::vector<std::string> log;
    return log;
}

namespace {

std::string NameOf(const std::shared_ptr<CWidget>& widget)
{
    // Null is a normal case here, such as a hover that came from empty space; "-" keeps the entry
    // readable and comparable.
    return widget ? widget->GetName() : std::string("-");
}

std::string At(const vec2* p)
{
    char text[64];
    // A null position prints as (0,0), the same as a real one at the origin, so an expected
    // "(0,0)" in a test does not tell the two apart.
    std::snprintf(text, sizeof text, "(%g,%g)", p ? double(p->x) : 0.0, p ? double(p->y) : 0.0);
    return text;
}

} // namespace

void CRTWidget::Note(const std::string& call)
{
    // The name comes first, so widget W pressed with key 1 at (50,50) gives "W:down1(50,50)".
    RoutingLog().push_back(GetName() + ":" + call);
}

void CRTWidget::GetExpectedGestures(std::set<int>& gestures)
{
    // The base class is called, but what it adds is then overwritten: the set given by the test is
    // the whole answer, even when it is empty.
    CWidget::GetExpectedGestures(gestures);
    gestures = expected;
}

void CRTWidget::HandleMouseEnter(const WidgetPtr& from, const vec2* p)
{
    // This handler and the ones below do not call the CWidget version; they leave an entry and, in
    // a few cases, pass a setting or a value between the test and the event info.
    Note("enter" + At(p) + " from " + NameOf(from));
}
void CRTWidget::HandleMouseLeave(const WidgetPtr& to, const vec2* p)
{
    Note("leave" + At(p) + " to " + NameOf(to));
}
void CRTWidget::HandleMouseMoveOver(const vec2* p)
{
    Note("over" + At(p));
}
void CRTWidget::HandleMouseButtonDown(int32_t key, const vec2* p)
{
    Note("down" + std::to_string(key) + At(p));
}
void CRTWidget::HandleMouseButtonUp(int32_t key, const vec2* p)
{
    Note("up" + std::to_string(key) + At(p));
}
void CRTWidget::HandleMouseClick(int32_t kind, const vec2* p)
{
    // The kind counts from 0 for the left button, unlike the key in the down and up entries, which
    // counts from 1.
    Note("click" + std::to_string(kind) + At(p));
}
void CRTWidget::HandleMouseWheel(float delta, const vec2*)
{
    // The cast cuts the fraction off towards zero: 72.9 is logged as 72 and -0.5 as 0.
    Note("wheel" + std::to_string(int(delta)));
}
void CRTWidget::HandleKeyDown(int key)
{
    Note("keydown" + std::to_string(key));
}
void CRTWidget::HandleKeyUp(int key)
{
    Note("keyup" + std::to_string(key));
}
void CRTWidget::HandleChar(int character)
{
    Note("char" + std::to_string(character));
}

void CRTWidget::HandleDragStart(SDragGestureEventInfo* info)
{
    // Logged before the change below, so the entry shows the layer the manager proposed and not
    // the one the test asks for.
    Note("dragstart layer" + std::to_string(info->renderLayer));
    // A negative startLayer leaves the proposed layer alone; 0 is a real layer and is written
    // back.
    if (startLayer >= 0)
        info->renderLayer = startLayer;
}
void CRTWidget::HandleDragUpdate(SDragGestureEventInfo* info)
{
    Note("dragupdate" + At(&info->position));
}
void CRTWidget::HandleDragEnd(SDragGestureEventInfo* info)
{
    // The drop object is read when the drag ends; with nothing under it the entry is "dragend drop
    // -".
    Note("dragend drop " + (info->dropObject ? info->dropObject->GetName() : std::string("-")));
}
void CRTWidget::HandleDragCancel(SDragGestureEventInfo*)
{
    Note("dragcancel");
}
void CRTWidget::HandleGrabStart(SGrabGestureEventInfo* info)
{
    Note("grabstart layer" + std::to_string(info->renderLayer));
    // Same rule as for the drag: the handler answers by writing into the info it was given.
    if (startLayer >= 0)
        info->renderLayer = startLayer;
}
void CRTWidget::HandleGrabUpdate(SGrabGestureEventInfo* info)
{
    Note("grabupdate" + At(&info->position));
}
void CRTWidget::HandleGrabEnd(SGrabGestureEventInfo* info)
{
    Note("grabend");
    // Written just when a test asks for it; otherwise the flag stays as the manager set it.
    if (keepGrabAtEnd)
        info->keepGrab = true;
}
void CRTWidget::HandleGrabCancel(SGrabGestureEventInfo*)
{
    Note("grabcancel");
}
void CRTWidget::HandleZoomStart(SZoomGestureEventInfo* info)
{
    // Kept in a field and left out of the entry, so a test can compare it as a number.
    lastStartScale = info->startScale;
    Note("zoomstart");
}
void CRTWidget::HandleZoomUpdate(SZoomGestureEventInfo*)
{
    Note("zoomupdate");
}
void CRTWidget::HandleRotateStart(SRotateGestureEventInfo* info)
{
    lastStartRotation = info->startRotation;
    Note("rotatestart");
}
void CRTWidget::DispatchGestureStart(SGestureEventRecord* r)
{
    // The id comes from the event record, while the observer's versions read gestureId from the
    // event info; both print the same number for one gesture.
    Note("gesturestart" + std::to_string(r->id));
}
void CRTWidget::DispatchGestureEnd(SGestureEventRecord* r)
{
    Note("gestureend" + std::to_string(r->id));
}
void CRTWidget::DispatchFirstTouch(SGestureEventRecord* r)
{
    // The word in the log is "recognized", not the method's name, so that is what a test has to
    // look for.
    Note("recognized" + std::to_string(r->id));
}
void CRTWidget::HandleDragEnter(const WidgetPtr& d, SDragGestureEventInfo*)
{
    // The entry is filed under the widget being hovered and names the carried one: T under a
    // dragged W logs "T:dragenter W". The grab versions below read the same way.
    Note("dragenter " + NameOf(d));
}
void CRTWidget::HandleDragOver(const WidgetPtr& d, SDragGestureEventInfo*)
{
    Note("dragover " + NameOf(d));
}
void CRTWidget::HandleDragLeave(const WidgetPtr& d, SDragGestureEventInfo*)
{
    Note("dragleave " + NameOf(d));
}
void CRTWidget::HandleDragDrop(const WidgetPtr& d, SDragGestureEventInfo*)
{
    Note("drop " + NameOf(d));
}
void CRTWidget::HandleGrabEnter(const WidgetPtr& g, SGrabGestureEventInfo*)
{
    Note("grabenter " + NameOf(g));
}
void CRTWidget::HandleGrabLeave(const WidgetPtr& g, SGrabGestureEventInfo*)
{
    Note("grableave " + NameOf(g));
}
void CRTWidget::HandleGrabDrop(const WidgetPtr& g, SGrabGestureEventInfo*)
{
    Note("grabdrop " + NameOf(g));
}

void CRTObserver::Note(const std::string& call, const std::shared_ptr<CWidget>& widget)
{
    // A widget name or "-" is always added, so calls without a widget, such as keys, end in " -":
    // "O:keydown40 -".
    RoutingLog().push_back(GetName() + ":" + call + " " + NameOf(widget));
}

void CRTObserver::OnInputKeyDown(int key, uint32_t)
{
    Note("keydown" + std::to_string(key), nullptr);
}
void CRTObserver::OnInputChar(int code)
{
    Note("char" + std::to_string(code), nullptr);
}
void CRTObserver::OnInputMouseDown(const std::shared_ptr<CWidget>& w, const vec2&, int key, uint32_t)
{
    Note("down" + std::to_string(key), w);
}
void CRTObserver::OnInputMouseUp(const std::shared_ptr<CWidget>& w, const vec2&, int key, uint32_t)
{
    Note("up" + std::to_string(key), w);
}
void CRTObserver::OnInputMouseWheel(const std::shared_ptr<CWidget>& w, float, uint32_t)
{
    // The amount is left out here; the widget's own entry has it.
    Note("wheel", w);
}
void CRTObserver::OnInputClick(const std::shared_ptr<CWidget>& w, const vec2&, int key, uint32_t)
{
    Note("click" + std::to_string(key), w);
}
void CRTObserver::OnInputTouchClick(const std::shared_ptr<CWidget>& w, const vec2&)
{
    Note("touchclick", w);
}
void CRTObserver::OnInputGestureStart(const std::shared_ptr<CWidget>& w, SGestureEventInfo* r)
{
    Note("gesturestart" + std::to_string(r->gestureId), w);
}
void CRTObserver::OnInputGestureEnd(const std::shared_ptr<CWidget>& w, SGestureEventInfo* r)
{
    Note("gestureend" + std::to_string(r->gestureId), w);
}
void CRTObserver::OnGlobalMouseWheel(float)
{
    Note("globalwheel", nullptr);
}
void CRTObserver::OnGlobalGestureBegin(SGestureEventRecord* r)
{
    // Written directly and not through Note, since there is no widget to name: the entry is
    // "O:globalbegin8" without a trailing " -".
    RoutingLog().push_back(GetName() + ":globalbegin" + std::to_string(r->id));
}
void CRTObserver::OnGlobalGesture(SGestureEventRecord* r, const std::shared_ptr<CHierarchyObject>& touched,
                                  const vec2&)
{
    // The touched object may be something other than a widget, so NameOf cannot take it and the
    // null case is handled here.
    RoutingLog().push_back(GetName() + ":global" + std::to_string(r->id) + " " +
                           (touched ? touched->GetName() : std::string("-")));
}

// The bodies are empty because these classes bind no functions; the tests need them just to be
// created by class name.
TOVIK_IMPLEMENT_CLASS(CRTWidget, 0) {}
TOVIK_IMPLEMENT_CLASS(CRTSpecialWidget, 0) {}
TOVIK_IMPLEMENT_CLASS(CRTObserver, 0) {}

void InitRoutingTests()
{
    // Runs once per process and keeps the result. The test classes are fetched before
    // InitializeReflection, along with the engine's own registrations.
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        RegisterWidgetsClasses();
        RegisterWidgetBaseClasses();
        CRTWidget::GetStaticClass();
        CRTSpecialWidget::GetStaticClass();
        CRTObserver::GetStaticClass();
        return InitializeReflection();
    }();
    ASSERT_TRUE(done);
}

} // namespace Tovik

namespace TovikTest {

using namespace Tovik;

void RoutingTest::SetUp()
{
    InitRoutingTests();
    // Repeated for each test, although the call above did it once, because the hooks are shared
    // and may have been replaced in between.
    RegisterWidgetBaseClasses();
    // The hit test passes over widgets the manager's filter rejects, as the engine's does.
    CActiveWidgetsFilter* filter = &m.GetActiveWidgetsFilter();
    // The lambda holds a plain pointer into m, so it must not be called once m is gone; TearDown
    // uninstalls it before that.
    filteredWidgets->widgetInputState = [filter](const CHierarchyObject& object) {
        int state = GetWidgetInputState(object);
        // The filter can turn an accepted widget into a refused one but never the other way round;
        // other states pass through unchanged, so a disabled widget is still reported as such.
        if (state == WIDGET_ACCEPTED &&
            !filter->IsAllowed(std::static_pointer_cast<CWidget>(object.GetSelf())))
            state = WIDGET_REFUSED;
        return state;
    };
    // The function has to be filled in before the services are installed, and picking is set up on
    // top of them.
    filteredWidgets.Install();
    picking.emplace();
    RoutingLog().clear();
    h = CHierarchy::Create(false);
    m.SetHierarchy(h);
    // Set once here, since Drag reuses this one event and fills in just the phase and the
    // position.
    drag.gestureId = GESTURE_DRAG;
}

void RoutingTest::TearDown()
{
    // The reset may still send leave and up calls to widgets, so it comes while the hierarchy is
    // alive. The manager then lets go of the hierarchy before it is shut down.
    m.Reset();
    m.SetHierarchy(nullptr);
    if (h)
        h->Shutdown();
    // The reverse of the order in SetUp: picking goes before the services it was set up over.
    picking.reset();
    filteredWidgets.Uninstall();
    // Comes last, because the reset above can add entries that the next test must not see.
    RoutingLog().clear();
}

std::shared_ptr<CRTWidget> RoutingTest::Widget(const std::string& name, float x, float y, float w, float hgt,
                                               const HierarchyObjectPtr& parent, const std::string& className)
{
    // The cast does not check the type, so className must name CRTWidget or a class derived from
    // it.
    auto widget = std::static_pointer_cast<CRTWidget>(h->CreateObjectByClassName(name, className, parent));
    EXPECT_TRUE(widget);
    widget->SetPosition({x, y});
    widget->SetWidth(w);
    widget->SetHeight(hgt);
    return widget;
}

std::shared_ptr<CRTObserver> RoutingTest::Observer(const std::string& name, const std::set<int>& gestures)
{
    auto observer =
        std::static_pointer_cast<CRTObserver>(h->CreateObjectByClassName(name, "CRTObserver", nullptr));
    EXPECT_TRUE(observer);
    // The gestures are what this observer adds to the expected set of a sequence; with an empty
    // set it still hears of keys and the mouse.
    m.AddInputObserver(observer, gestures);
    return observer;
}

std::vector<std::string> RoutingTest::Take()
{
    std::vector<std::string> log = std::move(RoutingLog());
    // A moved-from vector is valid but its content is not specified, so it is cleared to be sure
    // the next entries start from empty.
    RoutingLog().clear();
    return log;
}

void RoutingTest::Drag(int phase, float x, float y, int sequence)
{
    // The event is a member, so what the manager or a handler writes into it is still there in the
    // next phase, as with one gesture from a recogniser.
    drag.phase = phase;
    drag.position = {x, y};
    // Began, changed and ended have their own calls; a phase that is none of these goes to
    // OnGestureCancel.
    if (phase == GESTURE_BEGAN)
        m.OnGestureStart(sequence, &drag);
    else if (phase == GESTURE_CHANGED)
        m.OnGestureUpdate(sequence, &drag);
    else if (phase == GESTURE_ENDED)
        m.OnGestureEnd(sequence, &drag);
    else
        m.OnGestureCancel(sequence, &drag);
}

} // namespace TovikTest
