// Widget input: the events of the mouse, click and gesture notifications and their order, the default
// drag, grab, rotate and zoom hooks, the hit test over the active area, the picking walk,
// and the minimum-size offset.
#include "widget_test_fixture.h"

#include "support/test_support.h"

#include <cstring>
#include <filesystem>

using namespace Tovik;
using namespace TovikTest;

namespace {

std::vector<std::string> InputLog(std::initializer_list<const char*> items)
{
    return std::vector<std::string>(items.begin(), items.end());
}

// Every test starts with recorders on the pointer, click and gesture events of one widget, so the
// log shows which events came and in which order. An unexpected event fails a comparison just as a
// missing one does.
class WidgetEventTest : public WidgetTest {
protected:
    std::shared_ptr<CWTWidget> w;
    void SetUp() override
    {
        WidgetTest::SetUp();
        w = Widget("w");
        for (const char* e : {"OnMouseEnter",
                              "OnMouseLeave",
                              "OnMouseMoveOver",
                              "OnMouseButtonDown",
                              "OnMouseLeftButtonDown",
                              "OnMouseRightButtonDown",
                              "OnMouseMiddleButtonDown",
                              "OnMouseButtonUp",
                              "OnMouseLeftButtonUp",
                              "OnMouseRightButtonUp",
                              "OnMouseMiddleButtonUp",
                              "OnTouchClick",
                              "OnMouseClick",
                              "OnMouseLeftClick",
                              "OnMouseRightClick",
                              "OnMouseMiddleClick",
                              "OnRotateStart",
                              "OnRotateUpdate",
                              "OnRotateEnd",
                              "OnRotateCancel",
                              "OnZoomStart",
                              "OnZoomUpdate",
                              "OnZoomEnd",
                              "OnZoomCancel"})
            Record(w, e);
        // OnClick is recorded with its point, as in "OnClick(5,6)"; the drag and grab events below
        // are recorded with the widget's position, as in "OnDragUpdate@95,95".
        Record(w, "OnClick", "NoteVec");
        for (const char* e : {"OnDragStart", "OnDragUpdate", "OnDragEnd", "OnDragCancel"})
            Record(w, e, "NoteDrag");
        for (const char* e : {"OnGrabStart", "OnGrabUpdate", "OnGrabEnd", "OnGrabCancel"})
            Record(w, e, "NoteGrab");
        // A child action named after the event runs when the event is raised and leaves
        // "action:OnClick_1" in the log.
        h->CreateObjectByClassName("OnClick_1", "CWTAction", w);
        CWTRecorder::s_watched = w;
    }
};

TEST_F(WidgetEventTest, PointerNotificationsRaiseTheirEvents)
{
    const vec2 at{3, 4};
    w->HandleMouseEnter(nullptr, &at);
    w->HandleMouseMoveOver(&at);
    w->HandleMouseLeave(nullptr, &at);
    EXPECT_EQ(WidgetLog(), InputLog({"OnMouseEnter", "OnMouseMoveOver", "OnMouseLeave"}));

    // The general event comes before the one for the button. Key 5 has no event of its own and
    // raises just the general pair.
    struct Case {
        int key;
        std::vector<std::string> down, up;
    } cases[] = {
        {1, {"OnMouseButtonDown", "OnMouseLeftButtonDown"}, {"OnMouseButtonUp", "OnMouseLeftButtonUp"}},
        {2, {"OnMouseButtonDown", "OnMouseRightButtonDown"}, {"OnMouseButtonUp", "OnMouseRightButtonUp"}},
        {3, {"OnMouseButtonDown", "OnMouseMiddleButtonDown"}, {"OnMouseButtonUp", "OnMouseMiddleButtonUp"}},
        {5, {"OnMouseButtonDown"}, {"OnMouseButtonUp"}},
    };
    w->SetEnabled(false); // the routing decides who receives buttons, not "Enabled"
    for (const auto& c : cases) {
        WidgetLog().clear();
        w->HandleMouseButtonDown(c.key, &at);
        EXPECT_EQ(WidgetLog(), c.down) << c.key;
        WidgetLog().clear();
        w->HandleMouseButtonUp(c.key, &at);
        EXPECT_EQ(WidgetLog(), c.up) << c.key;
    }
}

TEST_F(WidgetEventTest, ClickKindsRaiseTheirEventsAndRunTheOnClickActions)
{
    // Kinds 0 and 3 also raise OnClick, and its actions run after it. The right and middle clicks
    // do not, and a touch raises no OnMouseClick. Unknown kinds such as 7 and -1 raise nothing at
    // all.
    struct Case {
        int kind;
        std::vector<std::string> log;
    } cases[] = {
        {0, {"OnMouseClick", "OnMouseLeftClick", "OnClick(5,6)", "action:OnClick_1"}},
        {1, {"OnMouseClick", "OnMouseRightClick"}},
        {2, {"OnMouseClick", "OnMouseMiddleClick"}},
        {3, {"OnTouchClick", "OnClick(5,6)", "action:OnClick_1"}},
        {7, {}},
        {-1, {}},
    };
    const vec2 at{5, 6};
    for (const auto& c : cases) {
        WidgetLog().clear();
        w->HandleMouseClick(c.kind, &at);
        EXPECT_EQ(WidgetLog(), c.log) << c.kind;
    }
}

TEST_F(WidgetEventTest, DragFollowsThePointerAndEndEventSeesTheFinalPlace)
{
    w->SetPosition({10, 10});
    SDragGestureEventInfo drag;
    drag.position = {100, 100};
    drag.offset = {-5, -5};
    w->HandleDragStart(&drag);
    EXPECT_EQ(w->GetWorldPosition(), (vec2{10, 10})); // the start hook does nothing
    // The default hook puts the widget at position plus offset: 100 - 5 = 95 on both axes.
    w->HandleDragUpdate(&drag);
    EXPECT_EQ(w->GetWorldPosition(), (vec2{95, 95}));
    drag.position = {200, 50};
    // Ending moves the widget once more, to 200 - 5 and 50 - 5, before OnDragEnd is raised, so a
    // listener reads 195,45. The cancel after it leaves the widget there.
    w->HandleDragEnd(&drag);
    w->HandleDragCancel(&drag);
    EXPECT_EQ(WidgetLog(), InputLog({"OnDragStart@10,10", "OnDragUpdate@95,95", "DragEnd@195,45",
                                     "OnDragEnd@195,45", "OnDragCancel@195,45"}));
}

TEST_F(WidgetEventTest, GrabEndEventSeesTheWidgetBeforeItMoves)
{
    SGrabGestureEventInfo grab;
    grab.position = {40, 30};
    grab.offset = {1, 2};
    w->HandleGrabStart(&grab);
    w->HandleGrabUpdate(&grab);
    grab.position = {60, 70};
    // The order is the reverse of a drag: OnGrabEnd is raised while the widget still stands at 40
    // + 1, 30 + 2, and only then does it move to 61,72. A listener cannot read the final place
    // from the widget in OnGrabEnd.
    w->HandleGrabEnd(&grab);
    w->HandleGrabCancel(&grab);
    EXPECT_EQ(WidgetLog(), InputLog({"OnGrabStart@0,0", "OnGrabUpdate@41,32", "OnGrabEnd@41,32",
                                     "GrabEnd@61,72", "OnGrabCancel@61,72"}));
}

TEST_F(WidgetEventTest, RotateAndZoomApplyTheGestureToTheStartValues)
{
    SRotateGestureEventInfo rotate;
    rotate.startRotation = 0.5f;
    rotate.angle = 0.25f;
    w->HandleRotateStart(&rotate);
    EXPECT_FLOAT_EQ(w->GetRotation(), 0.0f);
    // The result is startRotation plus angle, 0.5 + 0.25; the widget's own rotation of 0 plays no
    // part. Since the start value comes with the gesture, repeated updates do not add up.
    w->HandleRotateUpdate(&rotate);
    EXPECT_FLOAT_EQ(w->GetRotation(), 0.75f);
    w->HandleRotateEnd(&rotate);
    w->HandleRotateCancel(&rotate);

    SZoomGestureEventInfo zoom;
    zoom.startScale = {2, 3};
    zoom.factor = 1.5f;
    w->HandleZoomStart(&zoom);
    w->HandleZoomUpdate(&zoom);
    EXPECT_EQ(w->GetScale(), (vec2{3, 4.5f}));
    w->HandleZoomEnd(&zoom);
    w->HandleZoomCancel(&zoom);
    EXPECT_EQ(WidgetLog(), InputLog({"OnRotateStart", "OnRotateUpdate", "OnRotateEnd", "OnRotateCancel",
                                     "OnZoomStart", "OnZoomUpdate", "OnZoomEnd", "OnZoomCancel"}));
}

// ---- hit testing ----

class HitTestTest : public WidgetTest {
protected:
    std::shared_ptr<CWTWidget> w;

    void SetUp() override
    {
        WidgetTest::SetUp();
        w = Widget("w");
        w->SetWidth(100);
        w->SetHeight(50);
    }
    bool Hit(float x, float y) { return w->HitTest(x, y); }
};

// The widget is 100 x 50 and its borders count as outside. A negative offset pulls all four sides
// in, so -10 leaves 10 < x < 90 and 10 < y < 40. An offset of 5 pushes them out, to -5 < x < 105
// and -5 < y < 55.
TEST_F(HitTestTest, ActiveAreaOffsetGrowsOrShrinksTheStrictRectangle)
{
    struct Case {
        vec2 offset;
        vec2 point;
        bool inside;
    } cases[] = {
        {{0, 0}, {0, 25}, false},       {{0, 0}, {0.001f, 25}, true},     {{0, 0}, {100, 25}, false},
        {{0, 0}, {99.9f, 49.9f}, true}, {{0, 0}, {50, 0}, false},         {{0, 0}, {50, 50}, false},
        {{-10, -10}, {10, 25}, false},  {{-10, -10}, {10.01f, 25}, true}, {{-10, -10}, {90, 25}, false},
        {{-10, -10}, {50, 10}, false},  {{-10, -10}, {50, 39.9f}, true},  {{-10, -10}, {50, 40}, false},
        {{5, 5}, {-4.9f, -4.9f}, true}, {{5, 5}, {104.9f, 54.9f}, true},  {{5, 5}, {-5, 0}, false},
    };
    for (const auto& c : cases) {
        w->m_ActiveAreaOffset = c.offset;
        EXPECT_EQ(Hit(c.point.x, c.point.y), c.inside)
            << "offset " << c.offset.x << "," << c.offset.y << " point " << c.point.x << "," << c.point.y;
    }
}

TEST_F(HitTestTest, TheRectangleFollowsTheWidgetTransform)
{
    // The doubled widget covers 200 to 400 across and 100 to 200 down. Points are judged in local
    // space: x 199 gives (199 - 200) / 2 = -0.5, outside, and 399 gives 99.5, inside.
    w->SetPosition({200, 100});
    w->SetScale({2, 2});
    EXPECT_FALSE(Hit(199, 101));
    EXPECT_TRUE(Hit(201, 101));
    EXPECT_TRUE(Hit(399, 199));
    EXPECT_FALSE(Hit(401, 150)); // local x 100.5 is past the unscaled width
}

TEST_F(HitTestTest, NoInputContainsEveryPointOutsideTheEditorOnly)
{
    // With this flag ContainsPoint is true even far outside the 100 x 50 area, so it cannot tell
    // alone whether the widget takes input; IsInputEnabled has to be asked as well.
    w->SetNoInput(true);
    EXPECT_TRUE(w->ContainsPoint({500, 500}));
    EXPECT_FALSE(w->IsInputEnabled());

    auto editor = CHierarchy::Create(true);
    auto e = std::static_pointer_cast<CWidget>(editor->CreateObjectByClassName("e", "CWidget", nullptr));
    e->SetWidth(100);
    e->SetHeight(50);
    e->SetNoInput(true);
    EXPECT_FALSE(e->ContainsPoint({500, 500}));
    EXPECT_TRUE(e->ContainsPoint({50, 25}));
    // The offset is ignored in the editor.
    e->m_ActiveAreaOffset = {20, 20};
    // Outside the editor an offset of 20 would reach to x = 120, and one of -20 would start at x =
    // 20. Here 110 stays outside and 10 inside.
    EXPECT_FALSE(e->ContainsPoint({110, 25}));
    e->m_ActiveAreaOffset = {-20, -20};
    EXPECT_TRUE(e->ContainsPoint({10, 10}));
    editor->Shutdown();
}

TEST_F(HitTestTest, PickingSkipsNoInputWidgetsAndDisabledWidgetsSwallow)
{
    auto back = Widget("back");
    back->SetWidth(100);
    back->SetHeight(50);
    auto front = Widget("front");
    front->SetWidth(100);
    front->SetHeight(50);
    // A null result has two meanings, so found is needed: true with no object means that a
    // disabled widget swallowed the point. It is reset here, so an earlier pick cannot leave it
    // set.
    auto pick = [&](bool& found) {
        found = false;
        return h->GetRoot()->GetObjectAt({50, 25}, false, found);
    };
    bool found = false;
    EXPECT_EQ(pick(found), front);

    front->SetNoInput(true); // enabled, but transparent to input
    EXPECT_EQ(pick(found), back);

    front->SetNoInput(false);
    front->SetEnabled(false); // disabled: swallows the point
    EXPECT_EQ(pick(found), nullptr);
    EXPECT_TRUE(found);

    front->SetNoInput(true); // disabled and transparent: the point goes on
    EXPECT_EQ(pick(found), back);

    front->SetNoInput(false);
    front->SetEnabled(true);
    front->FadeIn(1.0f); // a fading widget is disabled
    EXPECT_EQ(pick(found), nullptr);
    front->StopFade();
    EXPECT_EQ(pick(found), front);
}

TEST_F(HitTestTest, MinimumSizeOffsetGrowsOnlyTheShortSides)
{
    w->SetWidth(20);
    w->SetHeight(50);
    // One centimetre at 96 dots per inch is 96 / 2.54 = 37.795 pixels. A width of 20 lacks 17.795,
    // and half of that, 8.8976, goes to each side. The height of 50 is long enough and gets 0.
    vec2 g = w->ComputeMinimumSizeOffset(1.0f, 96.0f);
    EXPECT_NEAR(g.x, 8.897636f, 1e-5);
    EXPECT_FLOAT_EQ(g.y, 0.0f);

    w->SetWidth(40);
    w->SetHeight(40);
    g = w->ComputeMinimumSizeOffset(1.0f, 96.0f);
    EXPECT_EQ(g, (vec2{0, 0}));

    // Scaled up twice, the widget needs half the local growth.
    w->SetWidth(10);
    w->SetHeight(50);
    w->SetScale({2, 2});
    // The width of 10 shows as 20, so 17.795 is missing on screen. Halved for the two sides and
    // halved again for the scale of 2, that gives the factor 0.25, about 4.449.
    g = w->ComputeMinimumSizeOffset(1.0f, 96.0f);
    EXPECT_NEAR(g.x, (37.795273f - 20.0f) * 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(g.y, 0.0f);

    // Without an emulated device the screen counts as 96 dots per inch.
    w->SetScale({1, 1});
    w->SetWidth(20);
    g = w->GetMinimumSizeOffset(1.0f);
    EXPECT_NEAR(g.x, 8.897636f, 1e-5);
}

} // namespace
