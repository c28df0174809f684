// The active-widgets filter: layers, class and widget rules, gesture narrowing and used widgets.
#include "widgets_input_test_support.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

class FilterTest : public RoutingTest {
protected:
    // The reference is bound while the fixture is built. The filter is the one the routing
    // consults, so rules added through f also change hit tests and pointer events.
    CActiveWidgetsFilter& f = m.GetActiveWidgetsFilter();
};

TEST_F(FilterTest, WithoutEntriesEveryWidgetNotInUseIsAllowed)
{
    auto w = Widget("W", 10, 10, 10, 10);
    EXPECT_EQ(f.GetCurrentFilterName(), "NO FILTER");
    EXPECT_TRUE(f.IsAllowed(w));
    EXPECT_FALSE(f.IsAllowed(nullptr));
    std::set<int> gestures{0, 1, 3};
    // Without a layer the set comes back untouched, whatever gesture numbers it holds.
    f.FilterExpectedGestures(w, gestures);
    EXPECT_EQ(gestures, (std::set<int>{0, 1, 3}));
    f.AddUsedWidget(w);
    EXPECT_FALSE(f.IsAllowed(w));
    f.SetDisabled(true);
    EXPECT_FALSE(f.IsAllowed(w)); // in use even while disabled
    f.RemoveUsedWidget(w);
    EXPECT_TRUE(f.IsAllowed(w));
}

// Both widgets fall under the dialog layer's rule for CRTWidget, which shows that the special
// class inherits it. The minigame layer below denies only the special class, so the plain widget
// tells which of the two layers is deciding.
TEST_F(FilterTest, OnlyTheHighestLayerDecidesUntilItsListsAreCleared)
{
    auto w = Widget("W", 10, 10, 10, 10);
    auto special = Widget("S", 10, 10, 10, 10, nullptr, "CRTSpecialWidget");
    f.AddDeniedClass("CRTWidget", FILTER_INGAMEDIALOG);
    f.AddDeniedClass("CRTSpecialWidget", FILTER_MINIGAME);
    EXPECT_EQ(f.GetCurrentFilterName(), "INGAMEDIALOG");
    EXPECT_FALSE(f.IsAllowed(w));
    EXPECT_FALSE(f.IsAllowed(special));
    f.ClearDeniedClasses(FILTER_INGAMEDIALOG);
    EXPECT_TRUE(f.IsAllowed(w)); // the spent top layer goes; the minigame layer decides again
    EXPECT_FALSE(f.IsAllowed(special));
    EXPECT_EQ(f.GetCurrentFilterName(), "MINIGAME");
    // A layer number without a name of its own is accepted, reported as UNKNOWN, and here ranks
    // above the minigame layer that is still present.
    f.AddDeniedClass("CWidget", 42);
    EXPECT_EQ(f.GetCurrentFilterName(), "UNKNOWN");
    f.SetDisabled(true);
    EXPECT_TRUE(f.IsAllowed(special));
    f.SetDisabled(false);
    f.ClearAll();
    EXPECT_EQ(f.GetCurrentFilterName(), "NO FILTER");
}

// The plain and the chosen widget share a class, so only the list of allowed widgets can tell them
// apart. The special widget inherits the denial of CRTWidget, but the rule for its own class is
// nearer and wins.
TEST_F(FilterTest, TheNearestClassRuleWinsAndAllowedWidgetsAlwaysPass)
{
    auto plain = Widget("W", 10, 10, 10, 10);
    auto special = Widget("S", 10, 10, 10, 10, nullptr, "CRTSpecialWidget");
    auto chosen = Widget("C", 10, 10, 10, 10);
    f.AddDeniedClass("CRTWidget", FILTER_TUTORIAL);
    f.AddAllowedClass("CRTSpecialWidget", FILTER_TUTORIAL);
    f.AddAllowedWidget(chosen, FILTER_TUTORIAL);
    // A null widget in the list must do no harm to the entries beside it.
    f.AddAllowedWidget(nullptr, FILTER_TUTORIAL);
    EXPECT_FALSE(f.IsAllowed(plain));
    EXPECT_TRUE(f.IsAllowed(special));
    EXPECT_TRUE(f.IsAllowed(chosen));
    f.ClearAllowedWidgets(FILTER_TUTORIAL);
    // Once off the list, the widget falls back to the class rule that refuses its twin.
    EXPECT_FALSE(f.IsAllowed(chosen));
    f.ClearEntry(FILTER_TUTORIAL);
    EXPECT_TRUE(f.IsAllowed(plain));
}

TEST_F(FilterTest, AllowedGesturesNarrowTheSetExceptForExemptWidgets)
{
    auto w = Widget("W", 10, 10, 10, 10);
    auto exempt = Widget("E", 10, 10, 10, 10);
    f.SetAllowedGestures({GESTURE_TAP}, FILTER_CUTSCENE);
    f.AddGestureExemptWidget(exempt, FILTER_CUTSCENE);
    std::set<int> gestures{GESTURE_TAP, GESTURE_DRAG};
    f.FilterExpectedGestures(w, gestures);
    EXPECT_EQ(gestures, std::set<int>{GESTURE_TAP});
    gestures = {GESTURE_TAP, GESTURE_DRAG};
    f.FilterExpectedGestures(exempt, gestures);
    EXPECT_EQ(gestures.size(), 2u);
    gestures = {GESTURE_DRAG};
    // No widget counts as a widget without exemption: the drag is not among the allowed taps, so
    // nothing is left.
    f.FilterExpectedGestures(nullptr, gestures);
    EXPECT_TRUE(gestures.empty());
    // A layer with only gesture rules goes at the first hit test that finds it on top.
    EXPECT_TRUE(f.IsAllowed(w));
    // The hit test above removed the layer, so the same two gestures now pass whole.
    gestures = {GESTURE_TAP, GESTURE_DRAG};
    f.FilterExpectedGestures(w, gestures);
    EXPECT_EQ(gestures.size(), 2u);
}

// Both widgets cover the same square and the later one lies on top. When its class is denied, the
// hit test must go on to the one below instead of finding nothing.
TEST_F(FilterTest, RejectedWidgetsArePassedOverByTheHitTestAndTheRouting)
{
    auto below = Widget("Below", 10, 10, 100, 100);
    auto above = Widget("Above", 10, 10, 100, 100, nullptr, "CRTSpecialWidget");
    EXPECT_EQ(h->PickObject({50, 50}, false), above);
    f.AddDeniedClass("CRTSpecialWidget", FILTER_INV_ITEM);
    EXPECT_EQ(h->PickObject({50, 50}, false), below);
    // A routed pointer move must agree with the direct hit test.
    Move(50, 50);
    EXPECT_EQ(Take(), std::vector<std::string>{"Below:enter(50,50) from -"});
}

// Widgets kept open pass the layers they are kept open through, whatever those deny and however often a
// layer is cleared and rebuilt, and no other layer; ClearAll forgets them.
TEST_F(FilterTest, WidgetsKeptOpenPassOnlyTheLayersTheyAreKeptOpenThrough)
{
    auto kept = Widget("K", 10, 10, 10, 10);
    auto plain = Widget("W", 10, 10, 10, 10);
    f.SetKeptOpen({kept, nullptr}, {FILTER_MINIGAME, FILTER_CURSOR_ANIMATION});
    EXPECT_TRUE(f.IsKeptOpen(kept));
    EXPECT_FALSE(f.IsKeptOpen(plain));
    EXPECT_FALSE(f.IsKeptOpen(nullptr));
    // The first two layers are the ones named in SetKeptOpen; the others deny CWidget in the same
    // way, and there the kept widget is refused like the plain one.
    const struct {
        int layer;
        bool keptPasses;
    } cases[] = {{FILTER_MINIGAME, true},
                 {FILTER_CURSOR_ANIMATION, true},
                 {FILTER_INV_ITEM, false},
                 {FILTER_CUTSCENE, false},
                 {FILTER_INGAMEDIALOG, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(GetFilterLayerName(c.layer));
        f.ClearAll();
        // ClearAll in the line before also forgot the kept widgets, so they are named again for
        // each layer.
        f.SetKeptOpen({kept}, {FILTER_MINIGAME, FILTER_CURSOR_ANIMATION});
        // The second pass clears and denies again without calling SetKeptOpen, which proves that
        // the permission is stored apart from the layer's own lists.
        for (int rebuilt = 0; rebuilt < 2; ++rebuilt) {
            f.ClearEntry(c.layer);
            f.AddDeniedClass("CWidget", c.layer);
            EXPECT_EQ(f.IsAllowed(kept), c.keptPasses);
            EXPECT_FALSE(f.IsAllowed(plain));
        }
    }
    // A widget in use is refused all the same.
    f.ClearAll();
    f.SetKeptOpen({kept}, {FILTER_MINIGAME});
    f.AddDeniedClass("CWidget", FILTER_MINIGAME);
    f.AddUsedWidget(kept);
    EXPECT_FALSE(f.IsAllowed(kept));
    f.RemoveUsedWidget(kept);
    EXPECT_TRUE(f.IsAllowed(kept));
    f.ClearKeptOpen();
    EXPECT_FALSE(f.IsAllowed(kept));
    f.SetKeptOpen({kept}, {FILTER_MINIGAME});
    f.ClearAll();
    EXPECT_FALSE(f.IsKeptOpen(kept));
}

TEST_F(FilterTest, DebugLinesNameTheFilterAndTheUsedWidgets)
{
    auto w = Widget("W", 10, 10, 10, 10);
    f.AddUsedWidget(w);
    {
        // The inner scope drops the test's own pointer and DeleteObject drops the hierarchy's. The
        // filter must not keep the widget alive: its entry stays in the list and is reported as an
        // empty pointer.
        auto gone = Widget("Gone", 10, 10, 10, 10);
        f.AddUsedWidget(gone);
        h->DeleteObject(gone);
    }
    EXPECT_EQ(f.GetDebugLines(),
              (std::vector<std::string>{"Input filter: NO FILTER", "Input filter used widget: W",
                                        "Input filter used widget: empty ptr"}));
}

} // namespace
