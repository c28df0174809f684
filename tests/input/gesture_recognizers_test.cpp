// Tests of the gesture recognisers, each fed touch sequences through a gesture sequence of its own
// (or beside the gestures that decide its arbitration), at the desktop's 96 DPI.
#include "input/gesture_recognizers.h"
#include "input/gesture_sequence.h"

#include "gesture_test_listener.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tovik;
using namespace GestureTest;

constexpr float kPi = 3.14159265f;

class GestureRecognizerTest : public ::testing::Test {
protected:
    // The sequences of a test share this listener, so their reports pile up in one list. Tests
    // that make several sequences call Clear where earlier reports would disturb a check.
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();

    std::unique_ptr<CGestureSequence> Make(std::set<int> expected)
    {
        // The wanted gesture ids are stored in the listener before the sequence is built with it.
        // A later Make replaces the set for the shared listener.
        listener->expected = std::move(expected);
        return std::make_unique<CGestureSequence>(123, listener);
    }
    int State(const CGestureSequence& sequence, int gestureId)
    {
        const IGestureRecognizer* r = sequence.FindRecognizer(gestureId);
        // A gesture without a recogniser in the sequence reads as -1, so a check reports a
        // mismatch instead of following a null pointer.
        return r ? r->GetState() : -1;
    }
};

TEST_F(GestureRecognizerTest, FactoryMakesTheClassOfEachIdAndNothingElse)
{
    // Indexed by gesture id: tap (0), first touch (5), flick (6) and the four-finger tap (10) are
    // discrete. They give one report, while the others run through a start and an end.
    const bool discrete[] = {true, false, false, false, false, true, true, false, false, false, true};
    for (int id = 0; id <= 10; ++id) {
        GestureRecognizerPtr r = CreateGestureRecognizer(id, 7, listener);
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->GetGestureId(), id);
        EXPECT_EQ(r->GetState(), GESTURE_STATE_POSSIBLE);
        EXPECT_EQ(r->IsDiscrete(), discrete[id]) << id;
        EXPECT_EQ(r->GetSequenceId(), 7);
        EXPECT_EQ(r->GetListener(), listener);
    }
    // Ids 11 to 20 do have debug names, but the factory has no class for them and returns null, as
    // it does for a negative id.
    EXPECT_FALSE(CreateGestureRecognizer(11, 7, listener));
    EXPECT_FALSE(CreateGestureRecognizer(20, 7, listener));
    EXPECT_FALSE(CreateGestureRecognizer(-1, 7, listener));
}

TEST_F(GestureRecognizerTest, ArbitrationSetsOfTheClasses)
{
    // A drag is held back until tap, long press and press have failed. Tests that run the drag
    // alone see it start at once, because none of those gestures is in their sequence.
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_DRAG, 1, nullptr)->GetRequiredFailures(),
              (GestureIdSet{GESTURE_TAP, GESTURE_LONG_PRESS, GESTURE_PRESS}));
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_FLICK, 1, nullptr)->GetRequiredFailures(),
              GestureIdSet{GESTURE_TAP});
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_LONG_PRESS, 1, nullptr)->GetRequiredFailures(),
              GestureIdSet{GESTURE_TAP});
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_GRAB, 1, nullptr)->GetExcludedGestures(),
              GestureIdSet{GESTURE_TAP});
    // Pinch and rotation name each other, so the pairing holds whichever of the two is asked.
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_PINCH, 1, nullptr)->GetSimultaneousGestures(),
              GestureIdSet{GESTURE_ROTATION});
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_ROTATION, 1, nullptr)->GetSimultaneousGestures(),
              GestureIdSet{GESTURE_PINCH});
    // Pinch (3), rotation (4) and the four-finger tap (10) are missing from this set, as is simple
    // touch's own id 9.
    EXPECT_EQ(CreateGestureRecognizer(GESTURE_SIMPLE_TOUCH, 1, nullptr)->GetSimultaneousGestures(),
              (GestureIdSet{0, 1, 2, 5, 6, 7, 8}));
    EXPECT_TRUE(CreateGestureRecognizer(GESTURE_TAP, 1, nullptr)->GetRequiredFailures().empty());
}

TEST(GestureNames, DebugTextOfEveryId)
{
    const char* names[] = {"Tap",   "Drag",      "Grab",  "Pinch",       "Rotation", "FirstTouch",
                           "Flick", "LongPress", "Press", "SimpleTouch", "FourTap"};
    for (int id = 0; id <= 10; ++id)
        EXPECT_EQ(GetGestureName(id), names[id]);
    // User gestures are numbered from zero by id minus 11, so id 20 is the last with a name,
    // "UserGesture9".
    EXPECT_EQ(GetGestureName(11), "UserGesture0");
    EXPECT_EQ(GetGestureName(20), "UserGesture9");
    EXPECT_EQ(GetGestureName(21), "Unknown");
    EXPECT_EQ(GetGestureName(-1), "Unknown");
}

TEST(GestureUnits, DesktopCentimetreWithoutAnInputSource)
{
    // 96 dots per inch divided by 2.54 cm per inch gives 37.795. The centimetre limits in the
    // tests below turn into pixels at this rate.
    EXPECT_NEAR(GetGesturePixelsPerCentimetre(), 37.795f, 0.001f);
}

// ---- tap ----

TEST_F(GestureRecognizerTest, TapLimitsOfDurationAndMovement)
{
    struct Case {
        const char* name;
        float endX;
        std::uint32_t endTime;
        bool tap;
    };
    // The time limit includes its end: 1600 - 1000 = 600 ms still taps and 601 ms does not. The
    // distance limit of 0.4 cm is about 15.1 px, so 0.39 cm (14.7 px) passes and 0.41 cm (15.5 px)
    // fails.
    const Case cases[] = {
        {"quick release in place", 100.0f, 1100, true},
        {"exactly 600 ms", 100.0f, 1600, true},
        {"601 ms", 100.0f, 1601, false},
        {"just within 0.4 cm", 100.0f + 0.39f * kCm, 1100, true},
        {"beyond 0.4 cm", 100.0f + 0.41f * kCm, 1100, false},
    };
    for (const Case& c : cases) {
        listener->Clear();
        auto seq = Make({GESTURE_TAP});
        seq->Feed(Began(1, 100, 50, 1000));
        seq->Feed(Ended(1, c.endX, 50, c.endTime));
        if (c.tap) {
            ASSERT_EQ(listener->reports.size(), 1u) << c.name;
            EXPECT_EQ(listener->reports[0].call, "tap");
            EXPECT_EQ(listener->reports[0].sequenceId, 123);
            // Reported where the touch began.
            EXPECT_EQ(listener->reports[0].position, (vec2{100, 50}));
            EXPECT_EQ(State(*seq, GESTURE_TAP), GESTURE_STATE_FIRED) << c.name;
        } else {
            EXPECT_TRUE(listener->reports.empty()) << c.name;
            EXPECT_EQ(State(*seq, GESTURE_TAP), GESTURE_STATE_FAILED) << c.name;
        }
    }
}

TEST_F(GestureRecognizerTest, TapFailsOnMoveTickSecondFingerAndCancel)
{
    auto moved = Make({GESTURE_TAP});
    moved->Feed(Began(1, 0, 0, 0));
    // Half a centimetre is about 18.9 px. The tap fails on the move itself and does not wait for
    // the release.
    moved->Feed(Moved(1, 0.5f * kCm, 0, 10));
    EXPECT_EQ(State(*moved, GESTURE_TAP), GESTURE_STATE_FAILED);

    auto ticked = Make({GESTURE_TAP});
    ticked->Feed(Began(1, 0, 0, 0));
    // Tick takes a time on the same clock as the touches. With the touch down at 0, tick 600 is
    // the last moment allowed and tick 601 fails the tap without any further touch event.
    ticked->Tick(600);
    EXPECT_EQ(State(*ticked, GESTURE_TAP), GESTURE_STATE_POSSIBLE);
    ticked->Tick(601);
    EXPECT_EQ(State(*ticked, GESTURE_TAP), GESTURE_STATE_FAILED);

    auto twoFingers = Make({GESTURE_TAP});
    twoFingers->Feed(Began(1, 0, 0, 0));
    twoFingers->Feed(Began(2, 50, 0, 10));
    EXPECT_EQ(State(*twoFingers, GESTURE_TAP), GESTURE_STATE_FAILED);

    auto cancelled = Make({GESTURE_TAP});
    cancelled->Feed(Began(1, 0, 0, 0));
    // A touch that the system cancels fails the tap even though it was short and did not move.
    cancelled->Feed(Cancelled(1, 0, 0, 10));
    EXPECT_EQ(State(*cancelled, GESTURE_TAP), GESTURE_STATE_FAILED);
    EXPECT_TRUE(listener->reports.empty());
}

// ---- drag ----

TEST_F(GestureRecognizerTest, DragUnderTheThresholdNeverStarts)
{
    auto seq = Make({GESTURE_DRAG});
    seq->Feed(Began(1, 10, 10, 0));
    // A tenth of a centimetre, about 3.8 px, is under the distance a drag needs. The recogniser
    // stays undecided, and the release then fails it without a report.
    seq->Feed(Moved(1, 10 + 0.1f * kCm, 10, 50));
    EXPECT_EQ(State(*seq, GESTURE_DRAG), GESTURE_STATE_POSSIBLE);
    seq->Feed(Ended(1, 10 + 0.1f * kCm, 10, 80));
    EXPECT_EQ(State(*seq, GESTURE_DRAG), GESTURE_STATE_FAILED);
    EXPECT_TRUE(listener->reports.empty());
}

TEST_F(GestureRecognizerTest, DragStartsAtTheDownPointAndCatchesUp)
{
    auto seq = Make({GESTURE_DRAG});
    seq->Feed(Began(1, 10, 10, 0));
    STouchInfo move = Moved(1, 20, 10, 50);
    // The velocity is set here to show where it ends up: the start report carries zero and the
    // catch-up update carries this value.
    move.velocity = {200, 0};
    seq->Feed(move);
    // The number in a call is the gesture id, 1 for the drag. One move event gives two reports
    // because nothing holds the drag back: the start at the down point, then an update with the 10
    // px already travelled.
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 1", "update 1"}));
    const Report& start = listener->reports[0];
    EXPECT_EQ(start.phase, GESTURE_BEGAN);
    EXPECT_EQ(start.position, (vec2{10, 10}));
    EXPECT_EQ(start.delta, (vec2{0, 0}));
    EXPECT_EQ(start.velocity, (vec2{0, 0}));
    const Report& catchUp = listener->reports[1];
    EXPECT_EQ(catchUp.phase, GESTURE_CHANGED);
    EXPECT_EQ(catchUp.position, (vec2{20, 10}));
    EXPECT_EQ(catchUp.delta, (vec2{10, 0}));
    EXPECT_EQ(catchUp.velocity, (vec2{200, 0}));

    seq->Feed(Moved(1, 25, 12, 70));
    seq->Feed(Ended(1, 30, 12, 90));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 1", "update 1", "update 1", "end 1"}));
    // Each delta counts from the position reported before: (25, 12) - (20, 10) = (5, 2). The end
    // adds its own last step, (30, 12) - (25, 12) = (5, 0), so a listener that sums the deltas
    // reaches the release point.
    EXPECT_EQ(listener->reports[2].delta, (vec2{5, 2}));
    EXPECT_EQ(listener->reports[3].phase, GESTURE_ENDED);
    EXPECT_EQ(listener->reports[3].delta, (vec2{5, 0}));
    EXPECT_EQ(State(*seq, GESTURE_DRAG), GESTURE_STATE_ENDED);
    EXPECT_TRUE(seq->IsFinished());
}

TEST_F(GestureRecognizerTest, DragTimeLimitToStartMoving)
{
    // A tick after a second of holding still fails the drag.
    auto ticked = Make({GESTURE_DRAG});
    ticked->Feed(Began(1, 0, 0, 0));
    ticked->Tick(1000);
    EXPECT_EQ(State(*ticked, GESTURE_DRAG), GESTURE_STATE_POSSIBLE);
    // The limit is passed at 1001 ms, not at 1000. Once failed, the drag is not revived by the 50
    // px move that follows.
    ticked->Tick(1001);
    ticked->Feed(Moved(1, 50, 0, 1100));
    EXPECT_EQ(State(*ticked, GESTURE_DRAG), GESTURE_STATE_FAILED);

    // Without a tick, movement wins over the time limit within the same event.
    auto untimed = Make({GESTURE_DRAG});
    untimed->Feed(Began(1, 0, 0, 0));
    // The move comes after the limit, but its 50 px are enough to start the drag, and no tick has
    // failed it before.
    untimed->Feed(Moved(1, 50, 0, 1100));
    EXPECT_EQ(State(*untimed, GESTURE_DRAG), GESTURE_STATE_CHANGED);

    // A small move after the limit fails it.
    auto late = Make({GESTURE_DRAG});
    late->Feed(Began(1, 0, 0, 0));
    // One pixel does not start a drag, so in this event the time check decides.
    late->Feed(Moved(1, 1, 0, 1001));
    EXPECT_EQ(State(*late, GESTURE_DRAG), GESTURE_STATE_FAILED);
}

TEST_F(GestureRecognizerTest, DragCancelPaths)
{
    auto secondFinger = Make({GESTURE_DRAG});
    secondFinger->Feed(Began(1, 0, 0, 0));
    secondFinger->Feed(Moved(1, 20, 0, 10));
    listener->Clear();
    // The drag is already running, so its listener has seen a start and must be told of the
    // cancel. The report carries no movement.
    secondFinger->Feed(Began(2, 100, 0, 20));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"cancel 1"}));
    EXPECT_EQ(listener->reports[0].phase, GESTURE_CANCELLED);
    EXPECT_EQ(listener->reports[0].delta, (vec2{0, 0}));
    EXPECT_EQ(State(*secondFinger, GESTURE_DRAG), GESTURE_STATE_CANCELLED);

    listener->Clear();
    auto cancelled = Make({GESTURE_DRAG});
    cancelled->Feed(Began(1, 0, 0, 0));
    cancelled->Feed(Moved(1, 20, 0, 10));
    listener->Clear();
    cancelled->Feed(Cancelled(1, 20, 0, 20));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"cancel 1"}));

    // Before it runs, a second finger only fails it.
    listener->Clear();
    auto early = Make({GESTURE_DRAG});
    early->Feed(Began(1, 0, 0, 0));
    // The drag has not started, so there is nothing to take back: it goes to the failed state and
    // the listener hears nothing.
    early->Feed(Began(2, 100, 0, 5));
    EXPECT_EQ(State(*early, GESTURE_DRAG), GESTURE_STATE_FAILED);
    EXPECT_TRUE(listener->reports.empty());
}

TEST_F(GestureRecognizerTest, DragResetRestoresTheInitialRecord)
{
    // The recogniser is driven by hand here, without a sequence or a listener, so the test has to
    // call Accept itself where arbitration would.
    CDragGestureRecognizer drag(1, nullptr);
    EXPECT_EQ(drag.GetInfo().phase, GESTURE_CANCELLED);
    EXPECT_EQ(drag.GetInfo().renderLayer, 7);
    drag.OnTouch(Began(1, 0, 0, 0));
    drag.OnTouch(Moved(1, 20, 0, 10));
    drag.Accept();
    // Accept goes past the begun state straight to changed, because the 20 px moved before it are
    // caught up in the same call.
    EXPECT_EQ(drag.GetState(), GESTURE_STATE_CHANGED);
    drag.Reset();
    EXPECT_EQ(drag.GetState(), GESTURE_STATE_POSSIBLE);
    EXPECT_EQ(drag.GetInfo().phase, GESTURE_CANCELLED);
    EXPECT_EQ(drag.GetInfo().gestureId, GESTURE_DRAG);
    EXPECT_EQ(drag.GetInfo().position, (vec2{0, 0}));
    // Another touch id is taken again after the reset.
    drag.OnTouch(Began(5, 1, 1, 100));
    drag.OnTouch(Moved(5, 30, 1, 110));
    // The state stops at recognised because Accept is not called again after the reset.
    EXPECT_EQ(drag.GetState(), GESTURE_STATE_RECOGNIZED);
}

// ---- grab ----

class GrabTest : public GestureRecognizerTest {
protected:
    std::unique_ptr<CGestureSequence> seq;
    void SetUp() override
    {
        seq = Make({GESTURE_GRAB});
        seq->Feed(Began(1, 10, 10, 0));
        seq->Feed(Ended(1, 11, 10, 100));
    }
};

TEST_F(GrabTest, ATapPicksUpAndADragCarriesAndEnds)
{
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 2"}));
    EXPECT_EQ(listener->reports[0].phase, GESTURE_BEGAN);
    // The grab starts where the finger was lifted, (11, 10), unlike a tap, which is reported where
    // the touch began.
    EXPECT_EQ(listener->reports[0].position, (vec2{11, 10}));
    EXPECT_EQ(State(*seq, GESTURE_GRAB), GESTURE_STATE_BEGAN);

    listener->Clear();
    seq->Feed(Began(2, 50, 50, 1000));
    seq->Feed(Moved(2, 55, 50, 1010)); // drag recognised, tap still possible
    EXPECT_TRUE(listener->reports.empty());
    // The touch is now 18.9 px from where it began, past the tap's 15.1 px. While the tap was
    // possible the drag could not be taken, because the touch might still have been a put-down.
    seq->Feed(Moved(2, 50 + 0.5f * kCm, 50, 1020)); // the tap fails: the drag is taken
    seq->Feed(Moved(2, 80, 60, 1030));
    seq->Feed(Ended(2, 90, 60, 1040));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"update 2", "update 2", "end 2"}));
    // The first carry report uses the touch's down point (50, 50), not the place where the tap
    // failed. The next delta counts from there: (80, 60) - (50, 50) = (30, 10), so no movement is
    // lost.
    EXPECT_EQ(listener->reports[0].step, 3);
    EXPECT_EQ(listener->reports[0].position, (vec2{50, 50}));
    EXPECT_EQ(listener->reports[1].step, 4);
    EXPECT_EQ(listener->reports[1].position, (vec2{80, 60}));
    EXPECT_EQ(listener->reports[1].delta, (vec2{30, 10}));
    EXPECT_EQ(listener->reports[2].step, 5);
    EXPECT_EQ(listener->reports[2].phase, GESTURE_ENDED);
    EXPECT_EQ(listener->reports[2].delta, (vec2{10, 0}));
    EXPECT_EQ(State(*seq, GESTURE_GRAB), GESTURE_STATE_ENDED);
}

TEST_F(GrabTest, ASecondTapPutsDown)
{
    listener->Clear();
    seq->Feed(Began(7, 200, 100, 1000));
    seq->Feed(Ended(7, 201, 100, 1100));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"end 2"}));
    // Step 0 tells a put-down by tap from the end of a carrying drag, which reports step 5. The
    // delta is zero although the object's new place is far from where it was picked up.
    EXPECT_EQ(listener->reports[0].step, 0);
    EXPECT_EQ(listener->reports[0].delta, (vec2{0, 0}));
    EXPECT_EQ(listener->reports[0].position, (vec2{201, 100}));
    EXPECT_EQ(State(*seq, GESTURE_GRAB), GESTURE_STATE_ENDED);
}

TEST_F(GrabTest, KeepGrabOnEndKeepsTheObjectInHand)
{
    listener->keepGrabOnEnd = true;
    listener->Clear();
    seq->Feed(Began(2, 200, 100, 1000));
    seq->Feed(Ended(2, 200, 100, 1100));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"end 2"}));
    // The end is reported, but with the listener's flag set the gesture goes back to the changed
    // state, so the sequence stays alive and takes another touch.
    EXPECT_EQ(State(*seq, GESTURE_GRAB), GESTURE_STATE_CHANGED);
    EXPECT_FALSE(seq->IsFinished());

    listener->keepGrabOnEnd = false;
    seq->Feed(Began(3, 300, 100, 2000));
    seq->Feed(Ended(3, 300, 100, 2100));
    // The list was not cleared in between, so it holds both ends: the one the listener declined
    // and the one that finished the gesture.
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"end 2", "end 2"}));
    EXPECT_EQ(State(*seq, GESTURE_GRAB), GESTURE_STATE_ENDED);
}

TEST_F(GrabTest, ASecondFingerWhileHoldingCancels)
{
    listener->Clear();
    seq->Feed(Began(2, 200, 100, 1000));
    // The first carrying finger is still down, so this is a second finger at the same time and not
    // a new tap.
    seq->Feed(Began(3, 300, 100, 1010));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"cancel 2"}));
    EXPECT_EQ(listener->reports[0].phase, GESTURE_CANCELLED);
    EXPECT_EQ(State(*seq, GESTURE_GRAB), GESTURE_STATE_CANCELLED);
}

TEST_F(GestureRecognizerTest, GrabFailsWhenTheFirstTouchIsNoTap)
{
    auto moved = Make({GESTURE_GRAB});
    moved->Feed(Began(1, 0, 0, 0));
    // The grab's first touch has to be a tap. A whole centimetre is past the 0.4 cm limit, and
    // below 700 ms is past the 600 ms limit; both fail it before anything is picked up.
    moved->Feed(Moved(1, kCm, 0, 10));
    EXPECT_EQ(State(*moved, GESTURE_GRAB), GESTURE_STATE_FAILED);

    auto held = Make({GESTURE_GRAB});
    held->Feed(Began(1, 0, 0, 0));
    held->Tick(700);
    EXPECT_EQ(State(*held, GESTURE_GRAB), GESTURE_STATE_FAILED);
    EXPECT_TRUE(listener->reports.empty());
}

// ---- pinch and rotation ----

TEST_F(GestureRecognizerTest, PinchScalesByTheFingerDistance)
{
    auto seq = Make({GESTURE_PINCH});
    seq->Feed(Began(1, 100, 100, 0));
    // While one finger is down its starting point moves along, so finger 1 counts from (100, 102)
    // and this move does not help to start the pinch.
    seq->Feed(Moved(1, 100, 102, 5)); // one finger: its start follows
    seq->Feed(Began(2, 200, 102, 10));
    seq->Feed(Moved(2, 201, 102, 20)); // within 0.1 cm
    EXPECT_EQ(State(*seq, GESTURE_PINCH), GESTURE_STATE_POSSIBLE);
    seq->Feed(Moved(2, 210, 102, 30));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 3"}));
    // The distance at recognition, 110 px, is the base of the scale, not the 100 px at which the
    // second finger went down. That is why the start reads 1.0. The position is the middle of the
    // fingers: (100 + 210) / 2 = 155.
    EXPECT_FLOAT_EQ(listener->reports[0].value, 1.0f);
    EXPECT_EQ(listener->reports[0].position, (vec2{155, 102}));

    seq->Feed(Moved(2, 320, 102, 40)); // distance 110 -> 220
    seq->Feed(Ended(2, 430, 102, 50)); // 330
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 3", "update 3", "end 3"}));
    // The value is measured against the base and the change against the report before. At 220 px
    // both are 220 / 110 = 2; at 330 px the value is 330 / 110 = 3 but the change is 330 / 220 =
    // 1.5.
    EXPECT_FLOAT_EQ(listener->reports[1].value, 2.0f);
    EXPECT_FLOAT_EQ(listener->reports[1].change, 2.0f);
    EXPECT_EQ(listener->reports[1].position, (vec2{210, 102}));
    EXPECT_FLOAT_EQ(listener->reports[2].value, 3.0f);
    EXPECT_FLOAT_EQ(listener->reports[2].change, 1.5f);
    EXPECT_EQ(listener->reports[2].phase, GESTURE_ENDED);
}

TEST_F(GestureRecognizerTest, PinchCancelAndFailPaths)
{
    // Fingers that meet cancel the pinch.
    auto meet = Make({GESTURE_PINCH});
    meet->Feed(Began(1, 100, 100, 0));
    meet->Feed(Began(2, 200, 100, 10));
    meet->Feed(Moved(2, 180, 100, 20));
    listener->Clear();
    // The fingers are now 0.5 px apart, too close to give a usable distance, so the running pinch
    // is cancelled.
    meet->Feed(Moved(2, 100.5f, 100, 30));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"cancel 3"}));
    EXPECT_EQ(listener->reports[0].phase, GESTURE_CANCELLED);

    // A third finger cancels a running pinch.
    listener->Clear();
    auto third = Make({GESTURE_PINCH});
    third->Feed(Began(1, 100, 100, 0));
    third->Feed(Began(2, 200, 100, 10));
    third->Feed(Moved(2, 250, 100, 20));
    // Position plays no part here: a third finger going down is enough to end the pinch.
    third->Feed(Began(3, 300, 300, 30));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 3", "cancel 3"}));

    // One finger only: its end fails the pinch; fingers on one spot fail it.
    auto single = Make({GESTURE_PINCH});
    single->Feed(Began(1, 100, 100, 0));
    single->Feed(Ended(1, 100, 100, 50));
    EXPECT_EQ(State(*single, GESTURE_PINCH), GESTURE_STATE_FAILED);
    auto together = Make({GESTURE_PINCH});
    together->Feed(Began(1, 100, 100, 0));
    // The fingers go down 0.5 px apart, which fails the pinch. Spreading them to 50 px afterwards
    // does not bring it back.
    together->Feed(Began(2, 100.5f, 100, 10));
    together->Feed(Moved(2, 150, 100, 20));
    EXPECT_EQ(State(*together, GESTURE_PINCH), GESTURE_STATE_FAILED);

    // Two fingers held still for more than a second after the second went down.
    auto still = Make({GESTURE_PINCH});
    still->Feed(Began(1, 100, 100, 0));
    // The second finger goes down at 500, and the one-second limit counts from there: 1500 is
    // still allowed and 1501 is not. Counted from the first finger it would have run out at 1000.
    still->Feed(Began(2, 200, 100, 500));
    still->Tick(1500);
    EXPECT_EQ(State(*still, GESTURE_PINCH), GESTURE_STATE_POSSIBLE);
    still->Tick(1501);
    EXPECT_EQ(State(*still, GESTURE_PINCH), GESTURE_STATE_FAILED);
}

TEST_F(GestureRecognizerTest, RotationAngleFromTheFingerVector)
{
    auto seq = Make({GESTURE_ROTATION});
    seq->Feed(Began(1, 100, 100, 0));
    seq->Feed(Began(2, 200, 100, 10)); // vector angle 0
    // 5° is below the threshold.
    seq->Feed(Moved(2, 100 + 100 * std::cos(0.087f), 100 - 100 * std::sin(0.087f), 20));
    EXPECT_EQ(State(*seq, GESTURE_ROTATION), GESTURE_STATE_POSSIBLE);
    // 20° upwards on screen (y decreasing): angle of the vector is +20°.
    const float a = 20.0f * kPi / 180.0f;
    seq->Feed(Moved(2, 100 + 100 * std::cos(a), 100 - 100 * std::sin(a), 30));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 4"}));
    // The angle at recognition becomes the reference, so the start reports 0 although the fingers
    // have already turned by 20 degrees.
    EXPECT_FLOAT_EQ(listener->reports[0].value, 0.0f);

    // Another 30° upwards: angle = start - current = -30°.
    const float b = 50.0f * kPi / 180.0f;
    seq->Feed(Moved(2, 100 + 100 * std::cos(b), 100 - 100 * std::sin(b), 40));
    ASSERT_EQ(listener->reports.size(), 2u);
    // The reference is 20 degrees and the vector now stands at 50, so the value is 20 - 50 = -30:
    // turning upwards on the screen counts as negative. The change equals it because the previous
    // value was 0.
    EXPECT_NEAR(listener->reports[1].value, -30.0f * kPi / 180.0f, 1e-4f);
    EXPECT_NEAR(listener->reports[1].change, -30.0f * kPi / 180.0f, 1e-4f);
    seq->Feed(Ended(2, 100 + 100 * std::cos(b), 100 - 100 * std::sin(b), 50));
    EXPECT_EQ(listener->reports.back().call, "end");
    EXPECT_EQ(State(*seq, GESTURE_ROTATION), GESTURE_STATE_ENDED);
}

TEST_F(GestureRecognizerTest, RotationAcrossZeroJumpsByAFullTurn)
{
    // Gives the point 100 px from the first finger at an angle counted upwards on the screen, so
    // at(0) is (200, 100) and at(90) is (100, 0).
    auto at = [](float degrees) {
        const float r = degrees * kPi / 180.0f;
        return vec2{100 + 100 * std::cos(r), 100 - 100 * std::sin(r)};
    };
    auto seq = Make({GESTURE_ROTATION});
    seq->Feed(Began(1, 100, 100, 0));
    seq->Feed(Began(2, at(15).x, at(15).y, 10));
    // The turn from 15 to 30 degrees is enough to start, and 30 becomes the reference for the
    // values that follow.
    seq->Feed(Moved(2, at(30).x, at(30).y, 20));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 4"}));
    // From 30° to 5° below the axis (355°): a turn of 35° reads as 30° - 355°.
    seq->Feed(Moved(2, at(-5).x, at(-5).y, 30));
    ASSERT_EQ(listener->reports.size(), 2u);
    EXPECT_NEAR(listener->reports[1].value, (30.0f - 355.0f) * kPi / 180.0f, 1e-3f);
}

TEST_F(GestureRecognizerTest, PinchAndRotationShareTheFingerRules)
{
    auto seq = Make({GESTURE_ROTATION});
    seq->Feed(Began(1, 100, 100, 0));
    // Half a pixel between the fingers gives no direction to measure from, so the rotation fails
    // just as the pinch does.
    seq->Feed(Began(2, 100.5f, 100, 10));
    seq->Feed(Moved(2, 100, 150, 20));
    EXPECT_EQ(State(*seq, GESTURE_ROTATION), GESTURE_STATE_FAILED);

    auto third = Make({GESTURE_ROTATION});
    third->Feed(Began(1, 100, 100, 0));
    third->Feed(Began(2, 200, 100, 10));
    // The rotation has not started yet, so the third finger fails it silently; a running pinch is
    // cancelled with a report instead.
    third->Feed(Began(3, 300, 100, 20));
    EXPECT_EQ(State(*third, GESTURE_ROTATION), GESTURE_STATE_FAILED);
}

// ---- first touch ----

TEST_F(GestureRecognizerTest, FirstTouchFiresOnTheFirstDown)
{
    auto seq = Make({GESTURE_FIRST_TOUCH});
    // The touch id is 4 to show that the gesture goes by the order of touches and not by a fixed
    // id.
    seq->Feed(Began(4, 30, 40, 0));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"recognized 5"}));
    EXPECT_EQ(listener->reports[0].phase, GESTURE_RECOGNIZED);
    EXPECT_EQ(listener->reports[0].position, (vec2{30, 40}));
    seq->Feed(Began(5, 60, 40, 10));
    seq->Feed(Ended(4, 30, 40, 20));
    // The gesture fires once. Neither the second finger nor the release of the first adds a
    // report.
    EXPECT_EQ(listener->reports.size(), 1u);
    EXPECT_EQ(State(*seq, GESTURE_FIRST_TOUCH), GESTURE_STATE_FIRED);
}

// ---- flick ----

TEST_F(GestureRecognizerTest, FlickVelocityFromTheMovingStart)
{
    auto seq = Make({GESTURE_FLICK});
    seq->Feed(Began(1, 100, 100, 0));
    seq->Feed(Moved(1, 105, 100, 20)); // within 0.2 cm: not moving yet
    seq->Feed(Moved(1, 110, 100, 40)); // moving from here
    seq->Feed(Moved(1, 160, 105, 80));
    seq->Feed(Ended(1, 210, 100, 140)); // 100 px in 0.1 s after the moving start
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"recognized 6"}));
    EXPECT_EQ(listener->reports[0].position, (vec2{100, 100}));
    // Speed counts from the moving start at (110, 100) and 40 ms, not from the touch down: (210 -
    // 110) px / 0.1 s = 1000 px/s. The reported position is still the down point, (100, 100).
    EXPECT_NEAR(listener->reports[0].velocity.x, 1000.0f, 0.01f);
    EXPECT_NEAR(listener->reports[0].velocity.y, 0.0f, 0.01f);
}

TEST_F(GestureRecognizerTest, FlickFailsAndZeroVelocityCases)
{
    struct Case {
        const char* name;
        std::vector<STouchInfo> touches;
        bool recognised;
        vec2 velocity;
    };
    // The curve case bends by more than 30 degrees (0.5236 rad), whether taken from the down point
    // (45 degrees) or the moving start (about 72). A release in the same millisecond as the moving
    // start has no duration, so its velocity is zero instead of a division by zero. In the wobble
    // case the end lies (-0.5, -80) px from the moving start, 0.1 s later, which gives (-5, -800).
    const Case cases[] = {
        {"curve beyond 0.5236 rad",
         {Began(1, 0, 0, 0), Moved(1, 20, 0, 20), Moved(1, 30, 30, 40), Ended(1, 40, 40, 60)},
         false,
         {}},
        {"release within 1 ms of the moving start",
         {Began(1, 0, 0, 0), Moved(1, 20, 0, 20), Ended(1, 60, 0, 20)},
         true,
         {0, 0}},
        {"never moved", {Began(1, 0, 0, 0), Moved(1, 3, 0, 20), Ended(1, 3, 0, 40)}, false, {}},
        {"released after a second",
         {Began(1, 0, 0, 0), Moved(1, 20, 0, 20), Ended(1, 60, 0, 1001)},
         false,
         {}},
        {"moved after a second", {Began(1, 0, 0, 0), Moved(1, 20, 0, 1001)}, false, {}},
        // Straight up: atan2(x, y) is near ±π, and a wobble to the other side is no turn.
        {"straight up with a wobble",
         {Began(1, 100, 100, 0), Moved(1, 100.5f, 80, 20), Moved(1, 99.5f, 60, 40), Ended(1, 100, 0, 120)},
         true,
         {-5.0f, -800.0f}},
        {"cancelled", {Began(1, 0, 0, 0), Moved(1, 20, 0, 20), Cancelled(1, 40, 0, 40)}, false, {}},
    };
    for (const Case& c : cases) {
        listener->Clear();
        auto seq = Make({GESTURE_FLICK});
        for (const STouchInfo& t : c.touches)
            seq->Feed(t);
        // A recognised flick is checked by its velocity. For the others both the empty list and
        // the failed state are checked, since an undecided flick would report nothing either.
        if (c.recognised) {
            ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"recognized 6"})) << c.name;
            EXPECT_NEAR(listener->reports[0].velocity.x, c.velocity.x, 0.01f) << c.name;
            EXPECT_NEAR(listener->reports[0].velocity.y, c.velocity.y, 0.01f) << c.name;
        } else {
            EXPECT_TRUE(listener->reports.empty()) << c.name;
            EXPECT_EQ(State(*seq, GESTURE_FLICK), GESTURE_STATE_FAILED) << c.name;
        }
    }
}

TEST_F(GestureRecognizerTest, FlickTickAfterASecondFails)
{
    auto seq = Make({GESTURE_FLICK});
    seq->Feed(Began(1, 0, 0, 0));
    // The flick has the same one-second limit as the drag, with 1000 ms still allowed. The tick
    // enforces it while the finger lies still and sends no events.
    seq->Tick(1000);
    EXPECT_EQ(State(*seq, GESTURE_FLICK), GESTURE_STATE_POSSIBLE);
    seq->Tick(1001);
    EXPECT_EQ(State(*seq, GESTURE_FLICK), GESTURE_STATE_FAILED);
}

// ---- long press and press ----

TEST_F(GestureRecognizerTest, LongPressStartsAfter300MsAndEndsAtRelease)
{
    auto seq = Make({GESTURE_LONG_PRESS});
    seq->Feed(Began(1, 50, 60, 1000));
    seq->Tick(1300);
    // The test calls Arbitrate after a tick so that a recognised gesture can be accepted and
    // reported. At 1300 exactly 300 ms have passed, which is not yet enough.
    seq->Arbitrate();
    EXPECT_TRUE(listener->reports.empty());
    seq->Tick(1301);
    seq->Arbitrate();
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 7"}));
    EXPECT_EQ(listener->reports[0].position, (vec2{50, 60}));
    // The 5 px are within the distance a long press tolerates, and the gesture reports a start and
    // an end but nothing in between.
    seq->Feed(Moved(1, 55, 60, 1400)); // no update phase
    seq->Feed(Ended(1, 55, 60, 1500));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 7", "end 7"}));
    EXPECT_EQ(listener->reports[1].phase, GESTURE_ENDED);
}

TEST_F(GestureRecognizerTest, LongPressCancelAndFailPaths)
{
    // A move after the delay recognises it within the same event.
    auto moved = Make({GESTURE_LONG_PRESS});
    moved->Feed(Began(1, 0, 0, 0));
    // The event arrives 301 ms after the touch down, so it shows the delay is over without a tick.
    // Feed also settles the arbitration, as the start report is there without a call to Arbitrate.
    moved->Feed(Moved(1, 2, 0, 301));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 7"}));
    // 0.6 cm is about 22.7 px, too far for a long press. Since it is running, the listener gets a
    // cancel.
    moved->Feed(Moved(1, 0.6f * kCm, 0, 350));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 7", "cancel 7"}));

    listener->Clear();
    auto released = Make({GESTURE_LONG_PRESS});
    released->Feed(Began(1, 0, 0, 0));
    released->Feed(Ended(1, 0, 0, 200));
    EXPECT_EQ(State(*released, GESTURE_LONG_PRESS), GESTURE_STATE_FAILED);

    auto wandered = Make({GESTURE_LONG_PRESS});
    wandered->Feed(Began(1, 0, 0, 0));
    // The same distance before the delay is over fails the gesture, and as no start was sent, no
    // cancel is either.
    wandered->Feed(Moved(1, 0.6f * kCm, 0, 100));
    EXPECT_EQ(State(*wandered, GESTURE_LONG_PRESS), GESTURE_STATE_FAILED);
    EXPECT_TRUE(listener->reports.empty());
}

TEST_F(GestureRecognizerTest, LongPressBesideATapWaitsForTheTapToFail)
{
    auto seq = Make({GESTURE_TAP, GESTURE_LONG_PRESS});
    seq->Feed(Began(1, 0, 0, 0));
    // At 400 ms the long press has its 300 ms, but the tap can still succeed until 600. The long
    // press requires the tap's failure, so it is recognised and held without a report.
    seq->Tick(400);
    seq->Arbitrate();
    EXPECT_EQ(State(*seq, GESTURE_LONG_PRESS), GESTURE_STATE_RECOGNIZED);
    EXPECT_TRUE(listener->reports.empty());
    // The tap fails at 601 ms, and the arbitration that follows lets the waiting long press start.
    seq->Tick(601);
    seq->Arbitrate();
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 7"}));
}

TEST_F(GestureRecognizerTest, PressRunsFromTouchDownToRelease)
{
    auto seq = Make({GESTURE_PRESS});
    seq->Feed(Began(1, 5, 6, 0));
    // Press has no delay: touching down is enough to start it, at the down point.
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 8"}));
    EXPECT_EQ(listener->reports[0].position, (vec2{5, 6}));
    seq->Feed(Moved(1, 10, 6, 10));
    seq->Feed(Ended(1, 10, 6, 20));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 8", "end 8"}));

    listener->Clear();
    auto far = Make({GESTURE_PRESS});
    far->Feed(Began(1, 0, 0, 0));
    // The 22.7 px cancel the press. Because it runs from the touch down, leaving the spot gives a
    // cancel report and not a silent failure.
    far->Feed(Moved(1, 0.6f * kCm, 0, 10));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 8", "cancel 8"}));

    listener->Clear();
    auto cancelled = Make({GESTURE_PRESS});
    cancelled->Feed(Began(1, 0, 0, 0));
    cancelled->Feed(Cancelled(1, 0, 0, 10));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 8", "cancel 8"}));
}

TEST_F(GestureRecognizerTest, PressBesideADragHoldsTheDragUntilItIsCancelled)
{
    auto seq = Make({GESTURE_DRAG, GESTURE_PRESS});
    seq->Feed(Began(1, 0, 0, 0));
    // The 10 px are enough for the drag but within what the press tolerates. The drag requires the
    // press to fail, so it waits in the recognised state.
    seq->Feed(Moved(1, 10, 0, 10)); // drag recognised, press running
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 8"}));
    EXPECT_EQ(State(*seq, GESTURE_DRAG), GESTURE_STATE_RECOGNIZED);
    seq->Feed(Moved(1, 0.6f * kCm, 0, 20)); // the press is cancelled: a cancelled press lets the drag go
    // One event settles both gestures, and the order matters: the press is cancelled first, which
    // frees the drag. The drag then starts at the down point and catches up on the movement it had
    // to hold back.
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 8", "cancel 8", "start 1", "update 1"}));
}

// ---- simple touch ----

TEST_F(GestureRecognizerTest, SimpleTouchFollowsTheTouch)
{
    auto seq = Make({GESTURE_SIMPLE_TOUCH});
    seq->Feed(Began(1, 1, 2, 0));
    seq->Feed(Moved(1, 3, 4, 10));
    seq->Feed(Ended(1, 5, 6, 20));
    // Simple touch has no distance or time to pass: here a touch event gives one report, at the
    // position of that event.
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 9", "update 9", "end 9"}));
    EXPECT_EQ(listener->reports[0].position, (vec2{1, 2}));
    EXPECT_EQ(listener->reports[1].position, (vec2{3, 4}));
    EXPECT_EQ(listener->reports[2].position, (vec2{5, 6}));
    EXPECT_EQ(listener->reports[2].phase, GESTURE_ENDED);

    // Accepted late (after moving in state 1), it starts at the start and catches up.
    CSimpleTouchGestureRecognizer late(9, listener);
    listener->Clear();
    late.OnTouch(Began(1, 1, 1, 0));
    late.OnTouch(Moved(1, 8, 9, 10));
    late.Accept();
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 9", "update 9"}));
    EXPECT_EQ(listener->reports[0].position, (vec2{1, 1}));
    EXPECT_EQ(listener->reports[1].position, (vec2{8, 9}));

    listener->Clear();
    auto cancelled = Make({GESTURE_SIMPLE_TOUCH});
    cancelled->Feed(Began(1, 1, 2, 0));
    cancelled->Feed(Cancelled(1, 1, 2, 10));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 9", "cancel 9"}));
}

// ---- tap with four fingers ----

TEST_F(GestureRecognizerTest, FourFingerTap)
{
    auto seq = Make({GESTURE_FOUR_FINGER_TAP});
    // Fingers 0 to 3 go down at x = 100, 150, 200 and 250, 10 ms apart. With the fourth down the
    // gesture still waits for a release.
    for (int i = 0; i < 4; ++i)
        seq->Feed(Began(i, 100.0f + 50 * i, 100, 10 * i));
    seq->Feed(Ended(2, 200, 100, 100));
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"recognized 10"}));
    // One lifted finger is enough. The position is where the first finger went down, (100, 100),
    // not where finger 2 was lifted, (200, 100).
    EXPECT_EQ(listener->reports[0].position, (vec2{100, 100}));
    EXPECT_EQ(listener->reports[0].phase, GESTURE_RECOGNIZED);
}

TEST_F(GestureRecognizerTest, FourFingerTapFailures)
{
    struct Case {
        const char* name;
        std::vector<STouchInfo> touches;
        std::uint32_t tick;
    };
    // The limits are those of a tap, applied to the single fingers. In the tick case the first
    // finger has been down for 601 ms and the second for 501, so one finger past 600 ms fails the
    // gesture. The 0.5 cm move is past the 0.4 cm limit.
    const Case cases[] = {
        {"release before the fourth finger",
         {Began(0, 0, 0, 0), Began(1, 50, 0, 0), Began(2, 100, 0, 0), Ended(1, 50, 0, 50)},
         0},
        {"a fifth finger",
         {Began(0, 0, 0, 0), Began(1, 50, 0, 0), Began(2, 100, 0, 0), Began(3, 150, 0, 0),
          Began(4, 200, 0, 0)},
         0},
        {"a finger moves too far",
         {Began(0, 0, 0, 0), Began(1, 50, 0, 0), Moved(1, 50 + 0.5f * kCm, 0, 10)},
         0},
        {"a finger down too long", {Began(0, 0, 0, 0), Began(1, 50, 0, 100)}, 601},
        {"cancelled touch", {Began(0, 0, 0, 0), Cancelled(0, 0, 0, 10)}, 0},
    };
    for (const Case& c : cases) {
        listener->Clear();
        auto seq = Make({GESTURE_FOUR_FINGER_TAP});
        for (const STouchInfo& t : c.touches)
            seq->Feed(t);
        // A tick of 0 marks the cases that the touches decide alone.
        if (c.tick)
            seq->Tick(c.tick);
        // The state is checked as well as the empty list, because a gesture still waiting for
        // fingers would also have reported nothing.
        EXPECT_EQ(State(*seq, GESTURE_FOUR_FINGER_TAP), GESTURE_STATE_FAILED) << c.name;
        EXPECT_TRUE(listener->reports.empty()) << c.name;
    }
}

} // namespace
