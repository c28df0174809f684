// Tests of gesture sequences: the recognisers a sequence makes, the arbitration between competing
// recognisers, and the input service's sequence set with its touch mapping and expiry.
#include "input/gesture_sequence.h"

#include "gesture_test_listener.h"

#include <gtest/gtest.h>

namespace {

using namespace Tovik;
using namespace GestureTest;

// A recogniser whose state and arbitration sets the test chooses; it logs Accept, Fail and Cancel.
class FakeRecognizer : public IGestureRecognizer {
public:
    // The log is held by reference, so the vector must outlive every fake. The gesture id and the
    // discrete flag are inherited members, so they are assigned in the body instead of the
    // initialiser list.
    FakeRecognizer(int gestureId, bool discrete, std::vector<std::string>& log)
        : IGestureRecognizer(1, nullptr), m_log(log)
    {
        m_gestureId = gestureId;
        m_discrete = discrete;
    }
    // Left empty, these put no restriction on arbitration. A test fills them in before it calls
    // Arbitrate.
    GestureIdSet required, excluding, excluded, simultaneous;

    // Puts the fake straight into a state without a touch and without a log entry.
    void SetState(int state) { m_state = state; }
    GestureIdSet GetRequiredFailures() const override { return required; }
    GestureIdSet GetExcludingGestures() const override { return excluding; }
    GestureIdSet GetExcludedGestures() const override { return excluded; }
    GestureIdSet GetSimultaneousGestures() const override { return simultaneous; }
    // Touches, ticks and resets do nothing, so after setup a state changes only through Accept,
    // Fail or Cancel, which are what arbitration is expected to call.
    void OnTouch(const STouchInfo&) override {}
    void Update(std::uint32_t) override {}
    void Reset() override {}
    void Accept() override
    {
        m_log.push_back("accept " + std::to_string(m_gestureId));
        // A discrete gesture is done in one step, while a continuous one starts running. Tests
        // therefore read acceptance as FIRED for discrete fakes and BEGAN for the others.
        m_state = m_discrete ? GESTURE_STATE_FIRED : GESTURE_STATE_BEGAN;
    }
    void Fail() override
    {
        m_log.push_back("fail " + std::to_string(m_gestureId));
        // The base class makes the state change here, and the tests rely on it leaving
        // GESTURE_STATE_FAILED behind.
        IGestureRecognizer::Fail();
    }
    void Cancel() override
    {
        m_log.push_back("cancel " + std::to_string(m_gestureId));
        m_state = GESTURE_STATE_CANCELLED;
    }

private:
    // Shared by all fakes of a test, so the order of calls across different recognisers can be
    // checked.
    std::vector<std::string>& m_log;
};

class ArbitrationTest : public ::testing::Test {
protected:
    std::vector<std::string> log;

    std::shared_ptr<FakeRecognizer> Fake(int gestureId, int state, bool discrete = false)
    {
        auto fake = std::make_shared<FakeRecognizer>(gestureId, discrete, log);
        // Set after construction and not logged, so the log holds nothing but the calls that
        // follow.
        fake->SetState(state);
        return fake;
    }
};

TEST_F(ArbitrationTest, RequiredFailuresDecideByTheOtherState)
{
    struct Case {
        int otherState;
        const char* outcome; // what happens to the candidate
    };
    // A required recogniser that succeeded (FIRED, ENDED) fails the candidate, and one that came
    // to nothing (CANCELLED, FAILED) frees it. In the other four states the matter is still open,
    // so the candidate has to wait, even when the other is already running.
    const Case cases[] = {
        {GESTURE_STATE_POSSIBLE, "waits"},     {GESTURE_STATE_RECOGNIZED, "waits"},
        {GESTURE_STATE_FIRED, "fails"},        {GESTURE_STATE_BEGAN, "waits"},
        {GESTURE_STATE_CHANGED, "waits"},      {GESTURE_STATE_ENDED, "fails"},
        {GESTURE_STATE_CANCELLED, "accepted"}, {GESTURE_STATE_FAILED, "accepted"},
    };
    for (const Case& c : cases) {
        log.clear();
        auto required = Fake(0, c.otherState, true);
        auto candidate = Fake(1, GESTURE_STATE_RECOGNIZED);
        candidate->required = {0};
        // A required recogniser that is itself a candidate is decided after this one.
        CGestureSequence sequence(1, {candidate, required});
        // In the RECOGNIZED row the candidate is looked at first and must still be waiting after
        // the call. Looking at it again in the same pass, once the required one has fired, would
        // turn "waits" into "fails".
        sequence.Arbitrate();
        // The candidate is continuous, so acceptance shows as BEGAN. Any state other than BEGAN or
        // FAILED counts as waiting.
        const std::string outcome = candidate->GetState() == GESTURE_STATE_BEGAN    ? "accepted"
                                    : candidate->GetState() == GESTURE_STATE_FAILED ? "fails"
                                                                                    : "waits";
        EXPECT_EQ(outcome, c.outcome) << "other state " << c.otherState;
    }
}

TEST_F(ArbitrationTest, AMissingRequiredRecogniserDoesNotHold)
{
    auto candidate = Fake(1, GESTURE_STATE_RECOGNIZED);
    // None of these ids is in the sequence, which holds recogniser 1 alone. If an absent id held
    // the candidate back, a listener that expects a drag but no tap would never get its drag.
    candidate->required = {0, 7, 8};
    CGestureSequence sequence(1, {candidate});
    sequence.Arbitrate();
    EXPECT_EQ(log, (std::vector<std::string>{"accept 1"}));
}

TEST_F(ArbitrationTest, ExcludingAndExcludedGesturesFailTheCandidate)
{
    // State values in which the excluder is recognised, running or successfully finished. The
    // second loop takes the other three, 0, 6 and 7.
    for (int state : {1, 2, 3, 4, 5}) {
        log.clear();
        auto excluder = Fake(2, state);
        auto candidate = Fake(0, GESTURE_STATE_RECOGNIZED, true);
        // Here the exclusion is declared by the excluder and the candidate's own sets stay empty.
        // The last part of the test declares it from the candidate's side.
        excluder->excluded = {0};
        if (state == GESTURE_STATE_RECOGNIZED)
            excluder->required = {9}; // kept waiting
        // The candidate stands before its excluder, so the check has to look at the whole list and
        // not just at recognisers already decided. Recogniser 9 matters only in the RECOGNIZED
        // round, where its POSSIBLE state keeps the excluder from being accepted.
        CGestureSequence sequence(1, {candidate, excluder, Fake(9, GESTURE_STATE_POSSIBLE)});
        sequence.Arbitrate();
        EXPECT_EQ(candidate->GetState(), GESTURE_STATE_FAILED) << state;
    }
    // An idle or finished-unhappily excluder lets it through.
    for (int state : {0, 6, 7}) {
        log.clear();
        auto excluder = Fake(2, state);
        auto candidate = Fake(0, GESTURE_STATE_RECOGNIZED, true);
        excluder->excluded = {0};
        CGestureSequence sequence(1, {candidate, excluder});
        sequence.Arbitrate();
        EXPECT_EQ(candidate->GetState(), GESTURE_STATE_FIRED) << state;
    }

    log.clear();
    auto running = Fake(3, GESTURE_STATE_CHANGED);
    auto candidate = Fake(6, GESTURE_STATE_RECOGNIZED, true);
    candidate->excluding = {3};
    CGestureSequence sequence(1, {running, candidate});
    sequence.Arbitrate();
    // The full log is compared, which also shows that the running gesture 3 is neither cancelled
    // nor failed.
    EXPECT_EQ(log, (std::vector<std::string>{"fail 6"}));
}

TEST_F(ArbitrationTest, CandidatesThatDoNotExcludeEachOtherAreAcceptedInListOrder)
{
    // Recogniser 8 is not a candidate and must get no call. Accepting 5 must not cancel 9 either,
    // because 9 is recognised but not yet running.
    CGestureSequence sequence(1, {Fake(5, GESTURE_STATE_RECOGNIZED, true), Fake(8, GESTURE_STATE_POSSIBLE),
                                  Fake(9, GESTURE_STATE_RECOGNIZED)});
    sequence.Arbitrate();
    EXPECT_EQ(log, (std::vector<std::string>{"accept 5", "accept 9"}));
}

TEST_F(ArbitrationTest, AcceptingCancelsRunningContinuousGesturesUnlessSimultaneous)
{
    // A drag accepted while a pinch runs cancels it; a running discrete one is left alone.
    auto pinch = Fake(3, GESTURE_STATE_CHANGED);
    // Names gesture 4 and not the drag, so a non-empty set alone does not protect the pinch.
    pinch->simultaneous = {4};
    auto drag = Fake(1, GESTURE_STATE_RECOGNIZED);
    // BEGAN is a running state, so it is the discrete flag that spares this one.
    auto discrete = Fake(6, GESTURE_STATE_BEGAN, true);
    CGestureSequence withDrag(1, {drag, pinch, discrete});
    withDrag.Arbitrate();
    // The order counts: the running gesture is cancelled before the new one is accepted.
    EXPECT_EQ(log, (std::vector<std::string>{"cancel 3", "accept 1"}));

    // Either side naming the other keeps it running.
    for (bool fromAccepted : {true, false}) {
        log.clear();
        auto rotation = Fake(4, GESTURE_STATE_CHANGED);
        auto accepted = Fake(3, GESTURE_STATE_RECOGNIZED);
        if (fromAccepted)
            accepted->simultaneous = {4};
        else
            rotation->simultaneous = {3};
        CGestureSequence sequence(1, {accepted, rotation});
        sequence.Arbitrate();
        EXPECT_EQ(log, (std::vector<std::string>{"accept 3"})) << fromAccepted;
    }
}

// ---- real recognisers in one sequence ----

class GestureSequenceTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();

    std::unique_ptr<CGestureSequence> Make(std::set<int> expected)
    {
        // The constructor below is given only an id and the listener, so the expected set must be
        // in place before it runs.
        listener->expected = std::move(expected);
        return std::make_unique<CGestureSequence>(123, listener);
    }
};

TEST_F(GestureSequenceTest, MakesOneRecogniserPerExpectedIdInAscendingOrder)
{
    // Five ids give three recognisers, since 15 and 42 have none. They are written out of order on
    // purpose.
    auto seq = Make({GESTURE_PRESS, 15, GESTURE_TAP, GESTURE_DRAG, 42});
    ASSERT_EQ(seq->GetRecognizers().size(), 3u);
    EXPECT_EQ(seq->GetRecognizers()[0]->GetGestureId(), GESTURE_TAP);
    EXPECT_EQ(seq->GetRecognizers()[1]->GetGestureId(), GESTURE_DRAG);
    EXPECT_EQ(seq->GetRecognizers()[2]->GetGestureId(), GESTURE_PRESS);
    EXPECT_EQ(seq->GetSequenceId(), 123);
    EXPECT_EQ(seq->FindRecognizer(GESTURE_PINCH), nullptr);

    auto empty = Make({});
    EXPECT_TRUE(empty->GetRecognizers().empty());
    // With nothing left to recognise, such a sequence counts as finished from the start, which is
    // what lets the sequence set expire it.
    EXPECT_TRUE(empty->IsFinished());
}

TEST_F(GestureSequenceTest, AQuickTouchOnTapAndDragIsATap)
{
    auto seq = Make({GESTURE_TAP, GESTURE_DRAG});
    seq->Feed(Began(1, 0, 0, 0));
    // This distance is enough for the drag to be recognised but too small to fail the tap.
    seq->Feed(Moved(1, 0.2f * kCm, 0, 30));
    // The drag is recognised but waits for the tap.
    EXPECT_EQ(seq->FindRecognizer(GESTURE_DRAG)->GetState(), GESTURE_STATE_RECOGNIZED);
    seq->Feed(Ended(1, 0.2f * kCm, 0, 60));
    // The drag never reports a start: the tap fires on the release, and that fails the drag
    // waiting for it.
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"tap 0"}));
    EXPECT_EQ(seq->FindRecognizer(GESTURE_DRAG)->GetState(), GESTURE_STATE_FAILED);
    EXPECT_TRUE(seq->IsFinished());
}

TEST_F(GestureSequenceTest, AMoveBeyondTheTapToleranceStartsTheWaitingDrag)
{
    auto seq = Make({GESTURE_TAP, GESTURE_DRAG});
    seq->Feed(Began(1, 0, 0, 0));
    seq->Feed(Moved(1, 0.2f * kCm, 0, 30));
    EXPECT_TRUE(listener->reports.empty());
    seq->Feed(Moved(1, 0.5f * kCm, 0, 60));
    // One move fails the tap, starts the drag and reports its first update. The start carries the
    // touch-down point (0, 0), and the update carries the current position.
    ASSERT_EQ(listener->Calls(), (std::vector<std::string>{"start 1", "update 1"}));
    EXPECT_EQ(listener->reports[0].position, (vec2{0, 0}));
    EXPECT_NEAR(listener->reports[1].position.x, 0.5f * kCm, 1e-4f);
}

TEST_F(GestureSequenceTest, ATickLetsAWaitingDragGo)
{
    // The drag waits on the tap; the tap fails on the tick after 600 ms and the drag starts there.
    auto seq = Make({GESTURE_TAP, GESTURE_DRAG});
    seq->Feed(Began(1, 0, 0, 0));
    seq->Feed(Moved(1, 0.2f * kCm, 0, 30));
    seq->Tick(601);
    // Feed needs no such call, but here the test arbitrates by hand after the tick. The sequence
    // set does both in its own Tick.
    seq->Arbitrate();
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 1", "update 1"}));
}

TEST_F(GestureSequenceTest, ATapCandidateFailsWhileTheGrabIsActive)
{
    auto seq = Make({GESTURE_TAP, GESTURE_GRAB});
    seq->Feed(Began(1, 0, 0, 0));
    seq->Feed(Ended(1, 0, 0, 50));
    // Tap and grab are recognised by the same release: the grab excludes the tap.
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 2"}));
    EXPECT_EQ(seq->FindRecognizer(GESTURE_TAP)->GetState(), GESTURE_STATE_FAILED);
}

TEST_F(GestureSequenceTest, FirstTouchAndSimpleTouchRunTogether)
{
    auto seq = Make({GESTURE_TAP, GESTURE_FIRST_TOUCH, GESTURE_SIMPLE_TOUCH});
    seq->Feed(Began(1, 3, 4, 0));
    seq->Feed(Ended(1, 3, 4, 50));
    // The tap comes last although its id is the lowest.
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"recognized 5", "start 9", "end 9", "tap 0"}));
}

TEST_F(GestureSequenceTest, APinchAcceptedBesideARunningRotationLeavesItRunning)
{
    auto seq = Make({GESTURE_PINCH, GESTURE_ROTATION});
    seq->Feed(Began(1, 100, 100, 0));
    // The fingers start 100 apart. The first move puts the second one at about (94, -34) from the
    // first, still 100 away, so the pinch sees no change. The second move goes to about (141,
    // -51), which is 150 away at the same angle.
    seq->Feed(Began(2, 200, 100, 10));
    // Turn by 20° at the same distance: rotation only.
    seq->Feed(Moved(2, 100 + 100 * 0.9396926f, 100 - 100 * 0.3420201f, 20));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 4"}));
    // Now spread: the pinch starts, the rotation keeps running.
    seq->Feed(Moved(2, 100 + 150 * 0.9396926f, 100 - 150 * 0.3420201f, 30));
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 4", "update 4", "start 3"}));
    EXPECT_EQ(seq->FindRecognizer(GESTURE_ROTATION)->GetState(), GESTURE_STATE_CHANGED);
    EXPECT_EQ(seq->FindRecognizer(GESTURE_PINCH)->GetState(), GESTURE_STATE_BEGAN);
}

// ---- the input service's sequence set ----

class GestureSequenceSetTest : public GestureSequenceTest {
protected:
    CGestureSequenceSet set;
};

TEST_F(GestureSequenceSetTest, TouchesJoinTheSequenceTheListenerNames)
{
    listener->expected = {GESTURE_TAP, GESTURE_PINCH};
    set.Feed(Began(1, 10, 10, 0), listener);
    set.Feed(Began(2, 50, 10, 5), listener);
    set.Feed(Began(MOUSE_TOUCH_ID, 0, 0, 5), listener);
    // The listener names a sequence for each beginning touch: both fingers get 123 and the mouse
    // gets 999, so three touches make two sequences.
    EXPECT_EQ(listener->begun, (std::vector<int>{123, 123, 999}));
    EXPECT_EQ(set.GetSequences().size(), 2u);
    EXPECT_EQ(set.FindSequenceOfTouch(1), 123);
    EXPECT_EQ(set.FindSequenceOfTouch(2), 123);
    EXPECT_EQ(set.FindSequenceOfTouch(MOUSE_TOUCH_ID), 999);
    // The second finger reached the first's sequence: its tap failed.
    EXPECT_EQ(set.FindSequence(123)->FindRecognizer(GESTURE_TAP)->GetState(), GESTURE_STATE_FAILED);

    // A touch that does not begin and belongs to no sequence is dropped.
    set.Feed(Moved(7, 0, 0, 10), listener);
    EXPECT_EQ(set.FindSequenceOfTouch(7), -1);
    // The count stays at three, so the listener was not even asked about touch 7.
    EXPECT_EQ(listener->begun.size(), 3u);
}

TEST_F(GestureSequenceSetTest, FinishedAndInactiveSequencesExpire)
{
    listener->expected = {GESTURE_TAP};
    set.Feed(Began(1, 0, 0, 0), listener);
    set.Expire(listener);
    // The tap is still possible, so the sequence must outlive this call.
    EXPECT_EQ(set.GetSequences().size(), 1u);
    set.Feed(Ended(1, 0, 0, 50), listener);
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"tap 0"}));
    set.Expire(listener);
    EXPECT_TRUE(set.GetSequences().empty());
    // The touch mapping goes with the sequence, so touch id 1 can begin afresh below.
    EXPECT_EQ(set.FindSequenceOfTouch(1), -1);

    // Inactive in the listener: removed although its recognisers still run.
    set.Feed(Began(1, 0, 0, 100), listener);
    listener->sequenceActive = false;
    set.Expire(listener);
    EXPECT_TRUE(set.GetSequences().empty());

    // No expected gestures: the sequence goes at the end of the same dispatch.
    listener->sequenceActive = true;
    listener->expected = {};
    set.Feed(Began(1, 0, 0, 200), listener);
    // Feed leaves even a finished sequence in place; removal waits for Expire.
    EXPECT_EQ(set.GetSequences().size(), 1u);
    set.Expire(listener);
    EXPECT_TRUE(set.GetSequences().empty());
}

TEST_F(GestureSequenceSetTest, AGrabInHandSurvivesItsTouchAndTakesTheNext)
{
    listener->expected = {GESTURE_GRAB};
    set.Feed(Began(1, 0, 0, 0), listener);
    set.Feed(Ended(1, 0, 0, 50), listener);
    set.Expire(listener);
    // The grab is still running after the release, so the sequence is not finished and keeps its
    // touch mapping too.
    ASSERT_EQ(set.GetSequences().size(), 1u);
    EXPECT_EQ(set.FindSequenceOfTouch(1), 123);

    set.Feed(Began(2, 40, 40, 1000), listener);
    set.Feed(Ended(2, 40, 40, 1050), listener);
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 2", "end 2"}));
    // The one sequence: the listener named it again, no second one was made.
    EXPECT_EQ(listener->begun, (std::vector<int>{123, 123}));
    set.Expire(listener);
    EXPECT_TRUE(set.GetSequences().empty());
}

TEST_F(GestureSequenceSetTest, TicksReachEverySequenceAndArbitrate)
{
    listener->expected = {GESTURE_LONG_PRESS};
    set.Feed(Began(1, 0, 0, 0), listener);
    set.Feed(Began(MOUSE_TOUCH_ID, 9, 9, 100), listener);
    // The first touch has been held for 350 ms and the mouse for 250 ms, so only the first long
    // press starts. At 401 the mouse has reached 301 ms and starts as well, while the first one
    // reports nothing more.
    set.Tick(350);
    EXPECT_EQ(listener->Calls(), (std::vector<std::string>{"start 7"}));
    EXPECT_EQ(listener->reports[0].sequenceId, 123);
    set.Tick(401);
    ASSERT_EQ(listener->reports.size(), 2u);
    EXPECT_EQ(listener->reports[1].sequenceId, 999);

    // Both long presses are still running, yet Clear drops the sequences and the touch mapping
    // without an Expire.
    set.Clear();
    EXPECT_TRUE(set.GetSequences().empty());
    EXPECT_EQ(set.FindSequenceOfTouch(1), -1);
}

} // namespace
