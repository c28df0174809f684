// Tests of the low-level event queue: record contents, merging of moves, touch emulation and the mode's
// drop and copy rules, suspend and resume, and the touch tracking of previous positions and velocities.
#include "input/input_event_queue.h"
#include "input/new_input.h"
#include "input_test_fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace Tovik;
using namespace InputTest;

// Drives the low-level input directly and looks at what lands in its queue. The service has no
// listener here, and most tests never run an update, so events stay queued for inspection.
class InputQueueTest : public ::testing::Test {
protected:
    std::shared_ptr<CNewInput> service = std::make_shared<CNewInput>();
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    std::shared_ptr<CLowLevelInput> input;

    void SetUp() override
    {
        // The emulation state is reached through a free function, not through the fixture's
        // objects, so it outlives them. Without a reset on both sides of a test, a second finger
        // left down could leak into the next one.
        ResetTouchEmulationState();
        service->Init(service, nullptr);
        service->SetInputSource(source);
        input = service->GetLowLevelInput();
        // Shows that the source would deliver to the very object the tests call. A failed ASSERT
        // in SetUp keeps the test body from running.
        ASSERT_EQ(source->listener, input);
    }
    void TearDown() override { ResetTouchEmulationState(); }

    // Returns the live queue by reference, so tests can clear it or overwrite a queued event's
    // time.
    std::list<SLowLevelInputEvent>& Queue() { return input->GetQueue(); }

    // One text per queued event: the type and what matters for it.
    std::vector<std::string> Describe()
    {
        // Times and modifier flags are left out of the text; tests that depend on them read the
        // event itself.
        std::vector<std::string> out;
        for (const auto& e : Queue()) {
            switch (e.type) {
            case LOW_LEVEL_EVENT_TOUCH:
                // Phase 1 is a begin, 2 a move and 3 an end in the expected texts below.
                out.push_back(Text("touch %d %g,%g phase %u", e.touch.id, e.touch.position.x,
                                   e.touch.position.y, e.touch.phase));
                break;
            case LOW_LEVEL_EVENT_MOUSE_MOVE:
                out.push_back(Text("move %g,%g", e.position.x, e.position.y));
                break;
            case LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN:
            case LOW_LEVEL_EVENT_MOUSE_BUTTON_UP:
                out.push_back(
                    Text("%s %u", e.type == LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN ? "down" : "up", e.button));
                break;
            case LOW_LEVEL_EVENT_KEY_DOWN:
            case LOW_LEVEL_EVENT_KEY_UP:
                out.push_back(Text("%s %u", e.type == LOW_LEVEL_EVENT_KEY_DOWN ? "keydown" : "keyup", e.key));
                break;
            default:
                // Events without a text of their own show their raw type number, such as the wheel
                // and pointer events further down.
                out.push_back(Text("type %u", e.type));
                break;
            }
        }
        return out;
    }
};

using Events = std::vector<std::string>;

TEST_F(InputQueueTest, RecordsCarryTheirCallsValues)
{
    // Five calls of different kinds leave five events, since nothing here can merge.
    input->OnKeyDown(40, INPUT_MODIFIER_SHIFT);
    // The code point needs more than 16 bits, so a character cut to 16 bits would be noticed.
    input->OnChar(0x1F600);
    input->OnMouseWheel(-144.0f, INPUT_MODIFIER_ALT);
    input->OnTouchBegin(7, {3.0f, 4.0f}, 1);
    input->OnPointerCaptured();
    ASSERT_EQ(Queue().size(), 5u);
    auto e = Queue().begin();
    EXPECT_EQ(e->type, LOW_LEVEL_EVENT_KEY_DOWN);
    EXPECT_EQ(e->key, 40u);
    EXPECT_EQ(e->flags, INPUT_MODIFIER_SHIFT);
    EXPECT_EQ(e->touch.time, 0u); // key events carry no time
    ++e;
    EXPECT_EQ(e->type, LOW_LEVEL_EVENT_CHAR);
    EXPECT_EQ(e->character, 0x1F600u);
    // 136 stands in the key field of events that have no key; the wheel event below carries it
    // too.
    EXPECT_EQ(e->key, 136u);
    ++e;
    EXPECT_EQ(e->type, LOW_LEVEL_EVENT_WHEEL);
    EXPECT_EQ(e->wheelAmount, -144.0f);
    EXPECT_EQ(e->key, 136u);
    ++e;
    EXPECT_EQ(e->type, LOW_LEVEL_EVENT_TOUCH);
    EXPECT_EQ(e->touch.id, 7);
    EXPECT_EQ(e->touch.position, (vec2{3.0f, 4.0f}));
    EXPECT_EQ(e->position, (vec2{0.0f, 0.0f})); // the touch position lives in the touch record only
    EXPECT_EQ(e->touch.phase, TOUCH_PHASE_BEGAN);
    // The flags are the last argument of OnTouchBegin, passed through unchanged.
    EXPECT_EQ(e->flags, 1u);
    ++e;
    EXPECT_EQ(e->type, LOW_LEVEL_EVENT_POINTER_CAPTURED);
}

TEST_F(InputQueueTest, ConsecutiveMovesMergeKeepingTheFirstTime)
{
    input->OnMouseMove({1.0f, 1.0f}, 0);
    // The mouse calls take no time argument, so a known value is planted in the queued event.
    // Finding 5 again after two more moves proves that merging updates the event in place and
    // leaves its time alone.
    Queue().back().touch.time = 5;
    input->OnMouseMove({2.0f, 2.0f}, 0);
    input->OnMouseMove({3.0f, 3.0f}, INPUT_MODIFIER_CONTROL);
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue().front().position, (vec2{3.0f, 3.0f}));
    // Position and flags come from the newest move, unlike the time.
    EXPECT_EQ(Queue().front().flags, INPUT_MODIFIER_CONTROL);
    EXPECT_EQ(Queue().front().touch.time, 5u);

    // A button call queues its own move first, which merges with the move before it.
    input->OnMouseButtonDown({4.0f, 4.0f}, 0, 0);
    EXPECT_EQ(Describe(), (Events{"move 4,4", "down 0"}));
    // Moves separated by another event stay apart.
    input->OnMouseMove({5.0f, 5.0f}, 0);
    EXPECT_EQ(Describe(), (Events{"move 4,4", "down 0", "move 5,5"}));
}

TEST_F(InputQueueTest, TouchMovesMergePerTouchId)
{
    input->OnTouchMove(1, {1.0f, 0.0f}, 0);
    // The same trick as for mouse moves, with the opposite outcome: a merged touch move must
    // overwrite the planted 9.
    Queue().back().touch.time = 9;
    input->OnTouchMove(1, {2.0f, 0.0f}, 0);
    EXPECT_EQ(Describe(), (Events{"touch 1 2,0 phase 2"}));
    EXPECT_NE(Queue().front().touch.time, 9u); // the newer time is kept
    // A move of another finger gets its own event. After that finger's end, a further move is
    // queued separately too, because merging it into the earlier move would place it before the
    // end.
    input->OnTouchMove(2, {3.0f, 0.0f}, 0);
    input->OnTouchEnd(2, {3.0f, 0.0f}, 0);
    input->OnTouchMove(2, {4.0f, 0.0f}, 0);
    EXPECT_EQ(Describe(), (Events{"touch 1 2,0 phase 2", "touch 2 3,0 phase 2", "touch 2 3,0 phase 3",
                                  "touch 2 4,0 phase 2"}));
}

TEST_F(InputQueueTest, ShiftPressEmulatesAnOffsetSecondFinger)
{
    service->SetInputMode(0x22);
    // The second finger starts 180 right of and 80 below the first: (10,10) gives (190,90). It
    // keeps that offset while moving, so (20,10) gives (200,90).
    input->OnMouseButtonDown({10.0f, 10.0f}, 0, INPUT_MODIFIER_SHIFT);
    input->OnMouseMove({20.0f, 10.0f}, INPUT_MODIFIER_SHIFT);
    input->OnMouseButtonUp({20.0f, 10.0f}, 0, INPUT_MODIFIER_SHIFT);
    // The press yields no phase 2 pair, because no finger is down when its own move comes. The
    // release does: its move arrives while both fingers are down, so a second phase 2 pair at the
    // same place precedes the two ends.
    EXPECT_EQ(Describe(), (Events{"touch 0 10,10 phase 1", "touch 1 190,90 phase 1", "touch 0 20,10 phase 2",
                                  "touch 1 200,90 phase 2", "touch 0 20,10 phase 2", "touch 1 200,90 phase 2",
                                  "touch 0 20,10 phase 3", "touch 1 200,90 phase 3"}));
    // The second finger is gone after the release.
    Queue().clear();
    // Pressing without Shift now gives one finger, which shows that the release cleared the
    // emulated one and that the modifier is looked at anew for each press.
    input->OnMouseButtonDown({10.0f, 10.0f}, 0, 0);
    input->OnMouseButtonUp({10.0f, 10.0f}, 0, 0);
    EXPECT_EQ(Describe(),
              (Events{"touch 0 10,10 phase 1", "touch 0 10,10 phase 2", "touch 0 10,10 phase 3"}));
}

TEST_F(InputQueueTest, CtrlPressEmulatesAMirroredSecondFinger)
{
    service->SetInputMode(0x22);
    input->OnMouseButtonDown({10.0f, 10.0f}, 0, INPUT_MODIFIER_CONTROL);
    // Removes the events of the press, so the next check sees the move alone.
    Queue().clear();
    input->OnMouseMove({20.0f, 10.0f}, INPUT_MODIFIER_CONTROL);
    // The second finger moves against the first. The two positions add up to (200,100), as 20 +
    // 180 and 10 + 90, so they mirror each other about (100,50).
    EXPECT_EQ(Describe(), (Events{"touch 0 20,10 phase 2", "touch 1 180,90 phase 2"}));
    // Ctrl with Shift is neither mode: no second finger.
    Queue().clear();
    // Lifts the held button and throws its events away, so the last check sees a fresh press.
    input->OnMouseButtonUp({20.0f, 10.0f}, 0, 0);
    Queue().clear();
    input->OnMouseButtonDown({10.0f, 10.0f}, 0, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_SHIFT);
    EXPECT_EQ(Describe(), (Events{"touch 0 10,10 phase 1"}));
}

TEST_F(InputQueueTest, EmulationDropsOrKeepsThePlainMouseEvents)
{
    // Feeds the same calls under each mode, starting from an empty queue. Button 1 is used because
    // button 0 would be turned into touches and blur the comparison.
    const auto feed = [this] {
        Queue().clear();
        input->OnMouseButtonDown({5.0f, 6.0f}, 1, 0);
        input->OnMouseButtonUp({5.0f, 6.0f}, 1, 0);
        input->OnMouseWheel(72.0f, 0);
        input->OnPointerReleased();
        input->OnMouseMove({7.0f, 8.0f}, 0);
        return Describe();
    };
    service->SetInputMode(0x22);
    // In mode 0x22 none of these events survives, and none of them becomes a touch.
    EXPECT_EQ(feed(), Events{});
    service->SetInputMode(0x42);
    // 0x42 has the same low nibble as 0x22, so only the high nibble makes the difference:
    // everything is kept. Each button call brings its own move, and the last move stays apart
    // because other events lie between.
    EXPECT_EQ(feed(), (Events{"move 5,6", "down 1", "move 5,6", "up 1", "type 4", "type 6", "move 7,8"}));
}

TEST_F(InputQueueTest, EmulatedKeys)
{
    service->SetInputMode(0x22);
    input->OnKeyDown(62, 0); // digit 0: a tap of a third finger
    // The tap begins and ends within the one key press, so no finger stays down waiting for the
    // key's release.
    EXPECT_EQ(Describe(), (Events{"touch 2 100,100 phase 1", "touch 2 100,100 phase 3"}));
    Queue().clear();
    input->OnKeyUp(62, 0);   // the release is an ordinary key
    input->OnKeyDown(71, 0); // digit 9: four fingers
    // All four fingers begin before the first one ends, so they are down together. Each lies 10
    // further along both axes than the one before, from (100,100) to (130,130).
    EXPECT_EQ(Describe(),
              (Events{"keyup 62", "touch 0 100,100 phase 1", "touch 1 110,110 phase 1",
                      "touch 2 120,120 phase 1", "touch 3 130,130 phase 1", "touch 0 100,100 phase 3",
                      "touch 1 110,110 phase 3", "touch 2 120,120 phase 3", "touch 3 130,130 phase 3"}));
    Queue().clear();
    // Keys 24 to 27 are translated to device keys: 26 to 131, 24 to 132, 25 to 133 and 27 to 134.
    // The direction is kept, so a release stays a release.
    input->OnKeyDown(26, 0);
    input->OnKeyUp(24, 0);
    input->OnKeyDown(25, 0);
    input->OnKeyUp(27, 0);
    EXPECT_EQ(Describe(), (Events{"keydown 131", "keyup 132", "keydown 133", "keyup 134"}));
    // With the originals kept, the device key is followed by the key as it came.
    service->SetInputMode(0x42);
    Queue().clear();
    input->OnKeyDown(26, 0);
    // One press thus gives two events, the translated key first.
    EXPECT_EQ(Describe(), (Events{"keydown 131", "keydown 26"}));
}

TEST_F(InputQueueTest, HighNibbleDropsUnconvertedEvents)
{
    // The low nibble 2 still converts, while the high nibble 1 drops what was not converted.
    service->SetInputMode(0x12);
    input->OnKeyDown(40, 0);
    input->OnChar('a');
    EXPECT_TRUE(Queue().empty());
    input->OnKeyDown(26, 0); // converted, so it stays
    EXPECT_EQ(Describe(), (Events{"keydown 131"}));

    service->SetInputMode(0x22);
    Queue().clear();
    // With 2 in the high nibble an ordinary key passes, although the same mode drops plain mouse
    // events.
    input->OnKeyDown(40, 0);
    EXPECT_EQ(Describe(), (Events{"keydown 40"}));

    service->SetInputMode(0x11);
    Queue().clear();
    input->OnKeyDown(40, 0);
    input->OnMouseButtonDown({1.0f, 1.0f}, 0, 0);
    // Even a real touch is dropped in mode 0x11, along with the key and the button.
    input->OnTouchBegin(1, {1.0f, 1.0f}, 0);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(InputQueueTest, LowNibbleFourOrEightNeitherConvertsNorMerges)
{
    service->SetInputMode(0x14);
    input->OnMouseMove({1.0f, 1.0f}, 0);
    input->OnMouseMove({2.0f, 2.0f}, 0);
    input->OnMouseButtonDown({2.0f, 2.0f}, 0, 0);
    // With merging, the three moves would collapse into a single "move 2,2" before the button.
    // Here each one stays, including the button's own move, and the press is not turned into a
    // touch.
    EXPECT_EQ(Describe(), (Events{"move 1,1", "move 2,2", "move 2,2", "down 0"}));
}

TEST_F(InputQueueTest, SuspendDropsEventsUntilTheFirstUpdateAfterResume)
{
    input->OnApplicationSuspend();
    input->OnKeyDown(40, 0);
    input->OnApplicationResume();
    // Resuming alone is not enough: it marks the resume as pending, and events are still dropped
    // until an update has run.
    input->OnKeyDown(41, 0);
    EXPECT_TRUE(Queue().empty());
    EXPECT_TRUE(input->IsResumePending());
    // This update completes the resume. A null hierarchy is enough for that.
    service->Update(nullptr);
    EXPECT_FALSE(input->IsResumePending());
    input->OnKeyDown(42, 0);
    EXPECT_EQ(Describe(), (Events{"keydown 42"}));

    // An update without a resume does not enable queueing.
    input->OnApplicationSuspend();
    // The update finds no pending resume, so the input stays suspended and key 43 is lost.
    service->Update(nullptr);
    input->OnKeyDown(43, 0);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(InputQueueTest, SourceChangeRefreshesTheCapabilities)
{
    // This value was read from the fake source when SetUp attached it.
    EXPECT_EQ(service->GetCapabilities(), 0x1u);
    source->capabilities = 0x9;
    // The source announces its change through the low-level input, which has to pass it on to the
    // service.
    input->OnSourceChanged();
    EXPECT_EQ(service->GetCapabilities(), 0x9u);
}

TEST(TouchTrackingTest, VelocityAndPreviousPosition)
{
    TouchTrackingMap tracking;
    // The two empty braces are the previous position and the velocity. TrackTouch fills them in
    // the caller's record and remembers the touch in the map under its id.
    STouchInfo begin{5, {0.0f, 0.0f}, {}, {}, TOUCH_PHASE_BEGAN, 100};
    TrackTouch(tracking, begin);
    EXPECT_EQ(begin.previousPosition, begin.position);
    EXPECT_EQ(begin.velocity, (vec2{0.0f, 0.0f}));
    ASSERT_EQ(tracking.count(5), 1u);

    STouchInfo move{5, {10.0f, -4.0f}, {}, {}, TOUCH_PHASE_MOVED, 120};
    TrackTouch(tracking, move);
    EXPECT_EQ(move.previousPosition, (vec2{0.0f, 0.0f}));
    // Velocity is in pixels per second with times in milliseconds: 10 pixels in 20 ms give 500,
    // and -4 pixels give -200.
    EXPECT_FLOAT_EQ(move.velocity.x, 500.0f);
    EXPECT_FLOAT_EQ(move.velocity.y, -200.0f);

    // Same time as the move before, so no time has passed. The velocity must come out as zero
    // instead of a division by zero, while the position is still remembered for the next event.
    STouchInfo same{5, {20.0f, 0.0f}, {}, {}, TOUCH_PHASE_MOVED, 120};
    TrackTouch(tracking, same);
    EXPECT_EQ(same.velocity, (vec2{0.0f, 0.0f}));
    EXPECT_EQ(same.previousPosition, (vec2{10.0f, -4.0f}));

    STouchInfo end{5, {20.0f, 0.0f}, {}, {}, TOUCH_PHASE_ENDED, 130};
    TrackTouch(tracking, end);
    // The end still gets its previous position, from the move just before, and only then does the
    // entry leave the map.
    EXPECT_EQ(end.previousPosition, (vec2{20.0f, 0.0f}));
    EXPECT_TRUE(tracking.empty());

    // Beginning again starts afresh.
    STouchInfo again{5, {50.0f, 50.0f}, {}, {}, TOUCH_PHASE_BEGAN, 200};
    TrackTouch(tracking, again);
    EXPECT_EQ(again.previousPosition, again.position);
    EXPECT_EQ(again.velocity, (vec2{0.0f, 0.0f}));
}

TEST(TouchTrackingTest, ClockWrapAndUntrackedEnds)
{
    TouchTrackingMap tracking;
    // This start lies 10 ms before the 32-bit clock wraps to 0. The move comes at 10, and unsigned
    // subtraction gives 20 ms, so 10 pixels again make 500 per second.
    STouchInfo begin{1, {0.0f, 0.0f}, {}, {}, TOUCH_PHASE_BEGAN, 0xFFFFFFF6u};
    TrackTouch(tracking, begin);
    STouchInfo move{1, {10.0f, 0.0f}, {}, {}, TOUCH_PHASE_MOVED, 10};
    TrackTouch(tracking, move);
    EXPECT_FLOAT_EQ(move.velocity.x, 500.0f); // 20 ms across the wrap of the clock
    // An end or a cancel of a touch that is not tracked adds nothing.
    STouchInfo stray{2, {1.0f, 1.0f}, {}, {}, TOUCH_PHASE_CANCELLED, 5};
    // Looking the id up in a way that inserts it would leave an entry that no later event removes.
    TrackTouch(tracking, stray);
    EXPECT_EQ(tracking.count(2), 0u);
}

} // namespace
