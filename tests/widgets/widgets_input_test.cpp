// Routing of pointer, key and sequence events to widgets and input observers.
#include "widgets_input_test_support.h"

using namespace Tovik;
using namespace TovikTest;
using RouteLog = std::vector<std::string>;

namespace {

// Button n appears as n + 1 in the down and up entries and in the observer's click, but as n in
// the widget's own click: button 1 gives "W:down2", "W:click1" and "O:click2".
TEST_F(RoutingTest, PressAndReleaseOverAWidgetClickWithTheButtonsKind)
{
    struct Case {
        int button;
        const char* down;
        const char* up;
        const char* click;
        const char* observed;
    };
    const Case cases[] = {{0, "W:down1(50,50)", "W:up1(60,60)", "W:click0(60,60)", "O:click1 W"},
                          {1, "W:down2(50,50)", "W:up2(60,60)", "W:click1(60,60)", "O:click2 W"},
                          {2, "W:down3(50,50)", "W:up3(60,60)", "W:click2(60,60)", "O:click3 W"}};
    auto w = Widget("W", 10, 10, 100, 100);
    Observer("O");
    for (const Case& c : cases) {
        Move(50, 50);
        // Drops the enter entry, so the comparison below starts at the press.
        Take();
        Down(50, 50, c.button);
        Up(60, 60, c.button);
        const std::string key = std::to_string(c.button + 1);
        // The order is part of the check: the widget hears of a press before the observer, and at
        // the release it gets both its up and its click before the observer gets either.
        EXPECT_EQ(Take(),
                  (RouteLog{c.down, "O:down" + key + " W", c.up, c.click, "O:up" + key + " W", c.observed}))
            << c.button;
        // The leave entry this makes is thrown away by the first Take of the next round.
        Move(500, 500); // leave, so the next case enters again
    }
}

TEST_F(RoutingTest, HoverEntersMovesOverAndLeavesToTheNextWidget)
{
    auto a = Widget("A", 10, 10, 100, 100);
    auto b = Widget("B", 200, 10, 100, 100);
    Move(20, 20);
    Move(30, 30);
    Move(220, 20);
    Move(600, 600);
    // Crossing from A to B gives A's leave before B's enter. Both carry the new pointer position
    // (220,20) and name the other widget, while empty space is written as "-".
    EXPECT_EQ(Take(), (RouteLog{"A:enter(20,20) from -", "A:over(30,30)", "A:leave(220,20) to B",
                                "B:enter(220,20) from A", "B:leave(600,600) to -"}));
    // With no button held and no widget under the pointer, the manager keeps no mouse record.
    EXPECT_FALSE(m.GetMouseRecord());
}

TEST_F(RoutingTest, ReleaseAwayFromThePressedWidgetMakesNoClick)
{
    auto w = Widget("W", 10, 10, 100, 100);
    auto b = Widget("B", 200, 10, 100, 100);
    Observer("O");
    Move(50, 50);
    Down(50, 50);
    Take();
    // B is named as the place the pointer went to but gets no enter of its own, because W still
    // holds the press. That is why the return to W reads "from -".
    Move(220, 20); // over B while held: only W's leave
    Move(50, 50);  // back: W enters again
    Move(300, 300);
    Up(300, 300);
    // The up still goes to W, where the press began, although (300,300) lies outside it. W gets no
    // click; the observer does get one, with no widget.
    EXPECT_EQ(Take(), (RouteLog{"W:leave(220,20) to B", "W:enter(50,50) from -", "W:leave(300,300) to -",
                                "W:up1(300,300)", "O:up1 W", "O:click1 -"}));
    EXPECT_FALSE(m.GetMouseRecord());
}

TEST_F(RoutingTest, PressOnEmptySpaceReachesOnlyObservers)
{
    Widget("W", 10, 10, 100, 100);
    Observer("O");
    // W covers 10 to 110 on both axes, so (500,500) hits nothing. The observer still sees down, up
    // and click, each with "-" for the widget.
    Down(500, 500);
    Up(500, 500);
    EXPECT_EQ(Take(), (RouteLog{"O:down1 -", "O:up1 -", "O:click1 -"}));
}

TEST_F(RoutingTest, DestroyedPressedWidgetGetsNothingMore)
{
    auto w = Widget("W", 10, 10, 100, 100);
    Observer("O");
    Down(50, 50);
    h->DeleteObject(w);
    // The test's own reference has to go as well, or it would keep the object alive after the
    // hierarchy has dropped it. The release then finds no pressed widget and the observer's
    // entries read "-".
    w.reset();
    Take();
    Up(50, 50);
    EXPECT_EQ(Take(), (RouteLog{"O:up1 -", "O:click1 -"}));
}

TEST_F(RoutingTest, NoInputWidgetsLetThePressThroughAndDisabledOnesSwallowIt)
{
    auto below = Widget("Below", 10, 10, 100, 100);
    // Same rectangle as Below but created later, so it lies on top and would be hit first; the
    // second half of the test depends on that.
    auto above = Widget("Above", 10, 10, 100, 100);
    above->SetNoInput(true);
    Move(50, 50);
    Down(50, 50);
    Up(50, 50);
    EXPECT_EQ(Take(), (RouteLog{"Below:enter(50,50) from -", "Below:down1(50,50)", "Below:up1(50,50)",
                                "Below:click0(50,50)"}));
    Move(500, 500);
    Take();
    // The two flags differ in the hit test. A widget with no input is passed over and Below takes
    // the press; a disabled one is still hit but gets no event, and Below gets none either.
    above->SetNoInput(false);
    above->SetEnabled(false);
    Down(50, 50);
    Up(50, 50);
    EXPECT_EQ(Take(), RouteLog{});
}

TEST_F(RoutingTest, LeftClickOnADragWidgetComesFromTheTap)
{
    auto w = Widget("W", 10, 10, 100, 100);
    // Expecting a tap moves the left click from the release to OnTap. The release at (52,52)
    // therefore logs just the ups, and the click comes later with the tap's position (50,50).
    w->expected = {GESTURE_TAP, GESTURE_DRAG};
    Observer("O");
    Move(50, 50);
    Down(50, 50);
    Up(52, 52);
    EXPECT_EQ(Take(),
              (RouteLog{"W:enter(50,50) from -", "W:down1(50,50)", "O:down1 W", "W:up1(52,52)", "O:up1 W"}));
    m.OnTap(kMouseSequenceId, {50, 50});
    EXPECT_EQ(Take(), (RouteLog{"W:click0(50,50)", "O:click1 W"}));
    // A right click is made at the release as usual.
    Down(50, 50, 1);
    // Button 1 needs no tap: click kind 1 follows the up directly, although the widget still
    // expects GESTURE_TAP.
    Up(50, 50, 1);
    EXPECT_EQ(Take(), (RouteLog{"W:down2(50,50)", "O:down2 W", "W:up2(50,50)", "W:click1(50,50)", "O:up2 W",
                                "O:click2 W"}));
}

TEST_F(RoutingTest, ClicksGrabAndDropAGrabWidget)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_TAP, GESTURE_GRAB};
    auto target = Widget("T", 300, 10, 100, 100);
    // A layer other than the default, so that the return to it after the drop can be told from a
    // reset.
    w->SetRenderLayer(5);
    Move(20, 20);
    Down(20, 20);
    // For a widget that expects a grab, this release starts the grab in place of a click: the log
    // has "grabstart" and no "click0". The widget is in layer 13 while it is held.
    Up(20, 20);
    EXPECT_EQ(Take(),
              (RouteLog{"W:enter(20,20) from -", "W:down1(20,20)", "W:up1(20,20)", "W:grabstart layer13"}));
    EXPECT_EQ(w->GetRenderLayer(), 13);
    Move(320, 30); // the grabbed widget's origin is now at (310, 20), over T
    EXPECT_EQ(Take(), (RouteLog{"T:grabenter W", "W:grabupdate(320,30)"}));
    // The second press and release end the grab. W hears of the end before T hears of the drop,
    // and W is back in layer 5 afterwards.
    Down(320, 30);
    Up(320, 30);
    EXPECT_EQ(Take(), (RouteLog{"W:down1(320,30)", "W:up1(320,30)", "W:grabend", "T:grabdrop W"}));
    EXPECT_EQ(w->GetRenderLayer(), 5);
    // Passes both when the record is gone and when one remains for hovering, as long as no grab is
    // active in it.
    EXPECT_FALSE(m.GetMouseRecord() && m.GetMouseRecord()->IsGestureActive(GESTURE_GRAB));
}

TEST_F(RoutingTest, AGrabEndHandlerCanKeepTheWidgetInHand)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_GRAB};
    // Makes HandleGrabEnd set keepGrab in the event info, which is how a handler refuses the drop.
    w->keepGrabAtEnd = true;
    Down(20, 20);
    Up(20, 20);
    // This second click would normally let the widget go. With keepGrab set the gesture stays
    // active and the widget stays in layer 13.
    Down(200, 200);
    Up(200, 200);
    ASSERT_TRUE(m.GetMouseRecord());
    EXPECT_TRUE(m.GetMouseRecord()->IsGestureActive(GESTURE_GRAB));
    EXPECT_EQ(w->GetRenderLayer(), 13);
    // Still out of hit tests.
    EXPECT_EQ(h->PickObject({20, 20}, false), nullptr);
}

// A press on a widget the filter keeps open ends a grab kept in the hand (the grabbed widget is told of the
// cancel) and goes to that widget, which is clicked; a press elsewhere stays the grab's.
TEST_F(RoutingTest, APressOnAWidgetKeptOpenCancelsAKeptGrabAndClicksIt)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_GRAB};
    w->keepGrabAtEnd = true;
    auto kept = Widget("K", 300, 300, 100, 100);
    auto plain = Widget("P", 500, 300, 100, 100);
    m.GetActiveWidgetsFilter().SetKeptOpen({kept}, {FILTER_MINIGAME});
    // Read before the grab moves the widget to another layer, for the comparison at the end.
    const int layer = w->GetRenderLayer();
    Down(20, 20);
    Up(20, 20);
    // (550,350) lies in P, which the filter does not keep open, so the press counts as the grab's
    // own second click. The handler keeps the grab again and it stays active.
    Down(550, 350);
    Up(550, 350);
    ASSERT_TRUE(m.GetMouseRecord());
    EXPECT_TRUE(m.GetMouseRecord()->IsGestureActive(GESTURE_GRAB))
        << "a press on a plain widget is the grab's";
    Take();
    // Hovers over K first, and the Take after it drops those entries, so the searches below see
    // what the press and release cause.
    Move(350, 350);
    Take();
    Down(350, 350);
    Up(350, 350);
    const RouteLog log = Take();
    // Searched for instead of compared as a whole, since the test is about these two entries and
    // not about what else is logged or in which order.
    EXPECT_NE(std::find(log.begin(), log.end(), "W:grabcancel"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "K:click0(350,350)"), log.end());
    EXPECT_EQ(w->GetRenderLayer(), layer) << "put back into its layer";
    // A record may remain, since the pointer is still over K, but its target must no longer be W.
    EXPECT_FALSE(m.GetMouseRecord() && m.GetMouseRecord()->PeekTarget() == w);
    EXPECT_EQ(h->PickObject({20, 20}, false), w) << "the hit test takes it again";
}

// The way out cancels a carry back to where it began: a grabbed widget a game moved with the pointer stands
// where it was taken again, and a dragged one let go over a widget kept open is cancelled there, not dropped.
TEST_F(RoutingTest, TheWayOutPutsACarriedWidgetBackWhereItWasTaken)
{
    auto kept = Widget("K", 300, 300, 100, 100);
    // Set once for both blocks: K covers 300 to 400 on both axes, so (350,350) is on it in each.
    m.GetActiveWidgetsFilter().SetKeptOpen({kept}, {FILTER_MINIGAME});
    {
        SCOPED_TRACE("a grab kept in the hand, then a press on the way out");
        auto w = Widget("W", 10, 10, 100, 100);
        w->expected = {GESTURE_GRAB};
        w->keepGrabAtEnd = true;
        Down(20, 20);
        Up(20, 20);
        w->SetWorldPosition({330, 330}); // a game moving the piece with the pointer
        Move(350, 350);
        Down(350, 350);
        Up(350, 350);
        const RouteLog log = Take();
        EXPECT_NE(std::find(log.begin(), log.end(), "W:grabcancel"), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), "K:click0(350,350)"), log.end());
        // The cancel undoes the move to (330,330) made by the test itself, not just moves made by
        // the manager: the widget is back at the (10,10) it had when the grab began.
        EXPECT_EQ(w->GetWorldPosition().x, 10.0f);
        EXPECT_EQ(w->GetWorldPosition().y, 10.0f);
        // W is back at (10,10), where the next block places D, so it is taken out first to leave D
        // alone under the press at (20,20).
        h->GetRoot()->RemoveChild(w);
    }
    {
        SCOPED_TRACE("a drag let go over the way out");
        auto w = Widget("D", 10, 10, 50, 50);
        w->expected = {GESTURE_DRAG};
        Down(20, 20);
        Take();
        // The mouse press alone starts no drag here; the test plays the recogniser and feeds
        // began, changed and ended by hand.
        Drag(GESTURE_BEGAN, 20, 20);
        Drag(GESTURE_CHANGED, 350, 350);
        w->SetWorldPosition({340, 340});
        // The drag ends normally as far as the recogniser is concerned. It is the kept-open widget
        // under (350,350) that turns the end into a cancel.
        Drag(GESTURE_ENDED, 350, 350);
        Up(350, 350);
        const RouteLog log = Take();
        EXPECT_NE(std::find(log.begin(), log.end(), "D:dragcancel"), log.end());
        EXPECT_EQ(std::find_if(log.begin(), log.end(),
                               [](const std::string& line) {
                                   // rfind with position 0 matches just at the start of the line,
                                   // so a "D:dragend drop K" is caught whatever follows the
                                   // prefix.
                                   return line.rfind("D:dragend", 0) == 0 || line.rfind("K:click", 0) == 0;
                               }),
                  log.end())
            << "neither dropped there nor a click on the way out";
        EXPECT_EQ(w->GetWorldPosition().x, 10.0f);
        EXPECT_EQ(w->GetWorldPosition().y, 10.0f);
    }
}

TEST_F(RoutingTest, WheelGoesToThePressedWidgetWhereverThePointerIs)
{
    auto w = Widget("W", 10, 10, 100, 100);
    auto observer = Observer("O");
    // The same object is now registered in two ways, as input observer and as global listener, so
    // one wheel turn gives it two entries: "O:wheel W" and "O:globalwheel -".
    m.AddGlobalListener(observer, {GESTURE_DRAG});
    Down(50, 50);
    Take();
    // The pointer is at (500,500), far outside W, yet W gets the wheel because its press is still
    // held.
    m.OnMouseWheel({500, 500}, 72, 0);
    EXPECT_EQ(Take(), (RouteLog{"W:wheel72", "O:wheel W", "O:globalwheel -"}));
    Up(500, 500);
    Take();
    // With nothing held, the widget is found by position again: (50,50) is on W. The sign of the
    // turn is passed on unchanged.
    m.OnMouseWheel({50, 50}, -72, 0);
    EXPECT_EQ(Take(), (RouteLog{"W:wheel-72", "O:wheel W", "O:globalwheel -"}));
}

TEST_F(RoutingTest, KeysAndCharactersReachEveryWidgetAndObserver)
{
    auto a = Widget("A", 10, 10, 10, 10);
    // A child of A and far from it, to show that keys need neither the pointer nor a place
    // directly under the root.
    Widget("B", 500, 500, 10, 10, a);
    Observer("O");
    m.OnKeyDown(40, 0);
    m.OnChar(65);
    m.OnKeyUp(40, 0);
    // Widgets come before the observer, parent before child. The key up has no observer entry
    // because CRTObserver logs key down and characters but no key up.
    EXPECT_EQ(Take(), (RouteLog{"A:keydown40", "B:keydown40", "O:keydown40 -", "A:char65", "B:char65",
                                "O:char65 -", "A:keyup40", "B:keyup40"}));
}

TEST_F(RoutingTest, DeadObserversArePrunedAndRemovedOnesAreSilent)
{
    auto a = Observer("A");
    auto b = Observer("B");
    m.RemoveInputObserver(a);
    // The local b still holds the object, so the silence has to come from its deletion in the
    // hierarchy and not from an expired pointer. A is the opposite case: alive, but taken off the
    // list.
    h->DeleteObject(b);
    m.OnChar(1);
    EXPECT_EQ(Take(), RouteLog{});
}

TEST_F(RoutingTest, ChangingTheHierarchyClosesWhatIsOpen)
{
    auto w = Widget("W", 10, 10, 100, 100);
    Move(50, 50);
    Down(50, 50);
    Take();
    // Setting the hierarchy that is already set changes nothing; the open hover and press stay as
    // they are.
    m.SetHierarchy(h);
    EXPECT_EQ(Take(), RouteLog{});
    auto other = CHierarchy::Create(false);
    // A different hierarchy closes them: W gets its leave and then its up, but no click. The
    // position is logged as (0,0), not the pointer's last place.
    m.SetHierarchy(other);
    EXPECT_EQ(Take(), (RouteLog{"W:leave(0,0) to -", "W:up1(0,0)"}));
    EXPECT_EQ(m.GetHierarchy(), other);
    // TearDown shuts down h alone, so the second hierarchy is closed here.
    other->Shutdown();
}

TEST_F(RoutingTest, ResetDuringADispatchWaitsForItsEnd)
{
    Widget("W", 10, 10, 100, 100);
    m.BeginDispatch();
    Move(50, 50);
    Down(50, 50);
    // Inside the dispatch the reset is put off: the record must still exist for code that is using
    // it. The matching EndDispatch then carries it out and logs the leave and the up.
    m.Reset();
    Take();
    EXPECT_TRUE(m.GetMouseRecord());
    m.EndDispatch();
    EXPECT_EQ(Take(), (RouteLog{"W:leave(0,0) to -", "W:up1(0,0)"}));
    EXPECT_FALSE(m.GetMouseRecord());
}

TEST_F(RoutingTest, HandOverGrabNeedsAWidgetThatExpectsGrab)
{
    auto plain = Widget("P", 10, 10, 100, 100);
    // A null widget and one that does not expect GESTURE_GRAB are both refused with false, and
    // neither leaves an entry in the log.
    EXPECT_FALSE(m.HandOverGrab(nullptr));
    EXPECT_FALSE(m.HandOverGrab(plain));
    auto grab = Widget("G", 200, 200, 50, 50);
    grab->expected = {GESTURE_GRAB};
    m.BeginDispatch();
    EXPECT_TRUE(m.HandOverGrab(grab));
    m.EndDispatch();
    // The grab starts without a press, pointer move or enter; the hand-over alone is enough.
    EXPECT_EQ(Take(), (RouteLog{"G:grabstart layer13"}));
    ASSERT_TRUE(m.GetMouseRecord());
    EXPECT_TRUE(m.GetMouseRecord()->IsGestureActive(GESTURE_GRAB));
}

TEST_F(RoutingTest, ARequestedResetForgetsAGrabHandedOverAndNotYetBegun)
{
    auto grab = Widget("G", 200, 200, 50, 50);
    grab->expected = {GESTURE_GRAB};
    m.BeginDispatch();
    EXPECT_TRUE(m.HandOverGrab(grab));
    // Comes between the hand-over and the end of the dispatch, while the grab is still waiting.
    // The reset discards it, so no "grabstart" is logged even though HandOverGrab returned true.
    m.RequestReset();
    m.EndDispatch();
    EXPECT_EQ(Take(), RouteLog{});
    EXPECT_FALSE(m.GetMouseRecord() && m.GetMouseRecord()->IsGestureActive(GESTURE_GRAB));
}

TEST_F(RoutingTest, TouchesFormOneSequenceWithTheTargetOfTheFirstFinger)
{
    auto a = Widget("A", 10, 10, 100, 100);
    // The pinch in this set is what lets a second finger join the first one's sequence.
    a->expected = {GESTURE_TAP, GESTURE_DRAG, GESTURE_PINCH};
    Widget("B", 200, 10, 100, 100);
    auto observer = Observer("O", {GESTURE_FLICK});
    EXPECT_EQ(m.BeginSequence(50, 50, false), kTouchSequenceId);
    // (250,50) is over B, yet the same id comes back and the target stays A: the first finger
    // decides for both.
    EXPECT_EQ(m.BeginSequence(250, 50, false), kTouchSequenceId);
    auto record = m.GetTouchRecord(kTouchSequenceId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PeekTarget(), a);
    std::set<int> expected;
    m.GetExpectedGestures(kTouchSequenceId, expected);
    // The set joins what the target expects with what the observers ask for; the flick comes from
    // the observer alone.
    EXPECT_EQ(expected, (std::set<int>{GESTURE_TAP, GESTURE_DRAG, GESTURE_PINCH, GESTURE_FLICK}));
    m.OnTap(kTouchSequenceId, {50, 50});
    // A touch tap is click kind 3 for the widget, where a left mouse click is kind 0, and the
    // observer gets it through its own touch call.
    EXPECT_EQ(Take(), (RouteLog{"A:click3(50,50)", "O:touchclick A"}));
    // A tap does not close the sequence; EndSequence does, and the record goes with it.
    EXPECT_TRUE(m.IsSequenceActive(kTouchSequenceId));
    m.EndSequence(kTouchSequenceId);
    EXPECT_FALSE(m.IsSequenceActive(kTouchSequenceId));
    EXPECT_FALSE(m.GetTouchRecord(kTouchSequenceId));
}

TEST_F(RoutingTest, AFingerDownWhileAnotherTouchesAWidgetOfNoTwoFingerGestureIsAPointerOfItsOwn)
{
    auto a = Widget("A", 10, 10, 100, 100);
    // No two-finger gesture here, so the finger on B gets a sequence and a target of its own.
    a->expected = {GESTURE_TAP, GESTURE_DRAG};
    auto b = Widget("B", 200, 10, 100, 100);
    b->expected = {GESTURE_TAP};
    ASSERT_EQ(m.BeginSequence(50, 50, false), kTouchSequenceId);
    const int second = m.BeginSequence(250, 50, false);
    ASSERT_NE(second, kTouchSequenceId);
    ASSERT_TRUE(m.GetTouchRecord(second));
    EXPECT_EQ(m.GetTouchRecord(second)->PeekTarget(), b);
    EXPECT_EQ(m.GetTouchRecord(kTouchSequenceId)->PeekTarget(), a) << "the first finger keeps its widget";
    // The id picks the widget: the tap reaches B while A is still touched by the first finger.
    m.OnTap(second, {250, 50});
    EXPECT_EQ(Take(), (RouteLog{"B:click3(250,50)"}));
    // A third finger while both touch takes the next id; the second's end frees its id.
    const int third = m.BeginSequence(60, 60, false);
    EXPECT_NE(third, kTouchSequenceId);
    EXPECT_NE(third, second);
    m.EndSequence(second);
    EXPECT_FALSE(m.GetTouchRecord(second));
    EXPECT_TRUE(m.IsSequenceActive(kTouchSequenceId));
    // The freed id is handed out again although the first and third fingers are still down.
    EXPECT_EQ(m.BeginSequence(250, 50, false), second);
}

TEST_F(RoutingTest, WhereOnlyAnObserverTakesAPinchASecondFingerJoinsOnlyOffEveryWidgetOfAGesture)
{
    auto a = Widget("A", 10, 10, 100, 100);
    a->expected = {GESTURE_TAP, GESTURE_DRAG};
    auto b = Widget("B", 200, 10, 100, 100);
    b->expected = {GESTURE_TAP};
    Widget("Plain", 400, 10, 100, 100)->expected = {};
    // The pinch is asked for by this observer alone; neither A nor B expects one, so where the
    // second finger lands decides whether it joins.
    Observer("Scene", {GESTURE_DRAG, GESTURE_PINCH});
    ASSERT_EQ(m.BeginSequence(50, 50, false), kTouchSequenceId);
    // On a widget of its own gesture: a pointer of its own.
    const int onB = m.BeginSequence(250, 50, false);
    EXPECT_NE(onB, kTouchSequenceId);
    ASSERT_TRUE(m.GetTouchRecord(onB));
    EXPECT_EQ(m.GetTouchRecord(onB)->PeekTarget(), b);
    // On a widget of no gesture and on nothing: the first finger's second, for the observer's pinch.
    EXPECT_EQ(m.BeginSequence(450, 50, false), kTouchSequenceId);
    // (700,600) is off the three widgets, so the finger joins the first one's sequence, whose
    // target is still A.
    EXPECT_EQ(m.BeginSequence(700, 600, false), kTouchSequenceId);
    EXPECT_EQ(m.GetTouchRecord(kTouchSequenceId)->PeekTarget(), a);
}

TEST_F(RoutingTest, TheMouseSequenceNeverExpectsGrabFromItsRecognisers)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_TAP, GESTURE_GRAB};
    Down(50, 50);
    EXPECT_EQ(m.BeginSequence(50, 50, true), kMouseSequenceId);
    std::set<int> expected;
    m.GetExpectedGestures(kMouseSequenceId, expected);
    // The widget expects tap and grab, but the mouse sequence reports the tap alone. With the
    // mouse a grab is begun by a click, not by a recogniser.
    EXPECT_EQ(expected, std::set<int>{GESTURE_TAP});
}

TEST_F(RoutingTest, ObserversAndGlobalListenersSeeGestures)
{
    auto w = Widget("W", 10, 10, 100, 100);
    w->expected = {GESTURE_PRESS};
    auto observer = Observer("O");
    // The second registration adds the "globalbegin" entry next to the observer's own start entry.
    m.AddGlobalListener(observer, {GESTURE_PRESS});
    m.BeginSequence(50, 50, false);
    SGestureEventInfo press;
    press.gestureId = GESTURE_PRESS;
    press.phase = GESTURE_BEGAN;
    press.position = {50, 50};
    m.OnGestureStart(kTouchSequenceId, &press);
    // The manager writes the source into the caller's event, so the caller need not set it.
    EXPECT_EQ(press.source, int(GESTURE_SOURCE_TOUCH));
    press.phase = GESTURE_ENDED;
    m.OnGestureEnd(kTouchSequenceId, &press);
    // The widget comes first, then the observer, then the global listener. The end of the gesture
    // has no global entry.
    EXPECT_EQ(Take(), (RouteLog{"W:gesturestart8", "O:gesturestart8 W", "O:globalbegin8", "W:gestureend8",
                                "O:gestureend8 W"}));
}

TEST_F(RoutingTest, RemovingTheTouchedWidgetEndsItsSequence)
{
    auto w = Widget("W", 10, 10, 100, 100);
    m.BeginSequence(50, 50, false);
    // The widget is still in the hierarchy here; the notice to the manager is enough to end the
    // sequence.
    m.OnWidgetRemoved(w);
    EXPECT_FALSE(m.IsSequenceActive(kTouchSequenceId));
}

} // namespace
