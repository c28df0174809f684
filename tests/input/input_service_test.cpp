// Tests of the input service: the dispatch of queued events to the listener in order, the key table and
// its modifier synchronisation, mouse buttons and their touch, idle frames, resets, modes, capabilities,
// and the positions transformer.
#include "hierarchy/hierarchy.h"
#include "input/input_event_queue.h"
#include "input/new_input.h"
#include "input_test_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tovik;
using namespace InputTest;

using Calls = std::vector<std::string>;

// Runs the whole path: a call on the low-level input queues an event, Frame dispatches the queue,
// and the recording manager notes each listener call as text.
class InputServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<CNewInput> service = std::make_shared<CNewInput>();
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    std::shared_ptr<CHierarchy> hierarchy = std::make_shared<CHierarchy>(false);
    std::shared_ptr<CLowLevelInput> input;

    void SetUp() override
    {
        // The emulated second finger lives outside the fixture's objects, so it is reset before
        // and after every test.
        ResetTouchEmulationState();
        service->Init(service, manager);
        service->SetInputSource(source);
        input = service->GetLowLevelInput();
        // A newly bound hierarchy resets the input, so it is done here to keep that reset out of
        // the first frame of a test.
        Frame(); // binds the hierarchy
    }
    void TearDown() override { ResetTouchEmulationState(); }

    // One frame: the calls the listener saw.
    Calls Frame()
    {
        // Emptying the list first limits the result to this update; calls made between two frames,
        // such as by a reset, are not reported.
        manager->calls.clear();
        service->Update(hierarchy);
        return manager->calls;
    }
};

TEST_F(InputServiceTest, ButtonEventsArriveAsMoveThenButtonInOrder)
{
    // The expected texts give the kind, the position, the button if there is one, and the modifier
    // bits last: "down 3,4 1 2" is button 1 with Shift, whose bit is 2.
    input->OnMouseMove({1.0f, 2.0f}, 0);
    input->OnMouseButtonDown({3.0f, 4.0f}, 1, INPUT_MODIFIER_SHIFT);
    input->OnChar('x');
    input->OnMouseButtonUp({5.0f, 6.0f}, 1, 0);
    // The move queued before the button merged with the button's own move; the button event then
    // repeats the move before the press. Only key events synchronise the modifier keys.
    EXPECT_EQ(Frame(), (Calls{"move 3,4 2", "move 3,4 2", "down 3,4 1 2", "char 120", "move 5,6 0",
                              "move 5,6 0", "up 5,6 1 0"}));
    EXPECT_FALSE(service->IsShiftDown());
    EXPECT_EQ(service->GetPointerPosition(), (vec2{5.0f, 6.0f}));
    EXPECT_EQ(service->GetLastInputPosition(), (vec2{5.0f, 6.0f}));
}

TEST_F(InputServiceTest, ModifierBitsGoDownBeforeTheKeyThatCarriesThem)
{
    // Control is key 13 with bit 4, Shift is key 14 with bit 2. They go down one by one, and each
    // call carries the bits held so far: 4, then 4 + 2 = 6, and key 40 arrives with the full 6.
    input->OnKeyDown(40, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_SHIFT);
    EXPECT_EQ(Frame(), (Calls{"keydown 13 4", "keydown 14 6", "keydown 40 6"}));
    EXPECT_TRUE(service->IsCtrlDown());
    EXPECT_TRUE(service->IsShiftDown());
    EXPECT_FALSE(service->IsAltDown());
    EXPECT_EQ(service->GetModifiers(), 6u);
    // The release without the bits lets the modifiers go first.
    input->OnKeyUp(40, 0);
    // The bits fall the same way, from 6 to 2 to 0, before the release of key 40 is reported.
    EXPECT_EQ(Frame(), (Calls{"keyup 13 2", "keyup 14 0", "keyup 40 0"}));
}

TEST_F(InputServiceTest, AutoRepeatAndUnknownKeys)
{
    input->OnKeyDown(40, 0);
    EXPECT_EQ(Frame(), (Calls{"keydown 40 0"}));
    EXPECT_TRUE(service->WasKeyPressed(40));
    // A repeated press of a held key reaches no listener. The pressed flag belongs to the frame of
    // the first press, so it is false now, while the key still counts as down.
    input->OnKeyDown(40, 0);
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_FALSE(service->WasKeyPressed(40));
    EXPECT_TRUE(service->IsKeyDown(40));
    // A release of a key that is not down, and keys without a code, do nothing.
    input->OnKeyUp(41, 0);
    input->OnKeyDown(136, 0);
    input->OnKeyDown(-1, 0);
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_FALSE(service->IsKeyDown(136));
    EXPECT_FALSE(service->WasKeyPressed(136));
    // The repeat did not disturb the table: one release is enough to let the key go.
    input->OnKeyUp(40, 0);
    EXPECT_EQ(Frame(), (Calls{"keyup 40 0"}));
    EXPECT_TRUE(service->WasKeyReleased(40));
    EXPECT_FALSE(service->IsKeyDown(40));
}

TEST_F(InputServiceTest, MouseKeysReadTheButtonFlagsForOneFrame)
{
    input->OnMouseButtonDown({1.0f, 1.0f}, 0, 0);
    input->OnMouseButtonDown({1.0f, 1.0f}, 2, 0);
    Frame();
    // Mouse buttons are read through the key functions as button number plus one, so button 0 is
    // key 1 and button 2 is key 3. Key 2 belongs to button 1, which was not pressed.
    EXPECT_TRUE(service->WasKeyPressed(1));
    EXPECT_TRUE(service->WasKeyPressed(3));
    EXPECT_FALSE(service->WasKeyPressed(2));
    input->OnMouseButtonUp({1.0f, 1.0f}, 2, 0);
    Frame();
    // The left button is still held, but its pressed flag lasted for one frame only.
    EXPECT_FALSE(service->WasKeyPressed(1));
    EXPECT_TRUE(service->WasKeyReleased(3));
    // A frame without events is enough to clear the released flag.
    Frame();
    EXPECT_FALSE(service->WasKeyReleased(3));
    // A fourth button reaches the listener but sets no flag.
    input->OnMouseButtonDown({1.0f, 1.0f}, 3, 0);
    EXPECT_EQ(Frame(), (Calls{"move 1,1 0", "move 1,1 0", "down 1,1 3 0"}));
}

TEST_F(InputServiceTest, LeftButtonBecomesTheMouseTouch)
{
    input->OnMouseButtonDown({7.0f, 8.0f}, 0, 0);
    // The last value of a sequence call tells whether the mouse began it: 1 here, 0 for a real
    // touch. The sequence is asked for after the listener has seen the button itself.
    EXPECT_EQ(Frame(), (Calls{"move 7,8 0", "move 7,8 0", "down 7,8 0 0", "sequence 7,8 1"}));
    EXPECT_TRUE(service->HasTrackedTouches());
    input->OnMouseMove({9.0f, 8.0f}, 0);
    // A drag moves the existing touch and must not ask for a second sequence.
    EXPECT_EQ(Frame(), (Calls{"move 9,8 0"}));
    EXPECT_TRUE(service->HasTrackedTouches());
    input->OnMouseButtonUp({9.0f, 8.0f}, 0, 0);
    Frame();
    EXPECT_FALSE(service->HasTrackedTouches());
    // The right button makes no touch.
    input->OnMouseButtonDown({7.0f, 8.0f}, 1, 0);
    EXPECT_EQ(Frame(), (Calls{"move 7,8 0", "move 7,8 0", "down 7,8 1 0"}));
    EXPECT_FALSE(service->HasTrackedTouches());
}

TEST_F(InputServiceTest, TouchesAreTrackedInSceneCoordinates)
{
    service->GetPositionsTransformer().SetOffset({100.0f, 50.0f});
    service->GetPositionsTransformer().SetScale({0.5f, 0.5f});
    input->OnTouchBegin(4, {120.0f, 70.0f}, 1);
    // The offset is subtracted before scaling: (120 - 100) * 0.5 = 10 and (70 - 50) * 0.5 = 10.
    EXPECT_EQ(Frame(), (Calls{"sequence 10,10 0"}));
    EXPECT_EQ(service->GetLastInputPosition(), (vec2{10.0f, 10.0f}));
    EXPECT_TRUE(service->HasTrackedTouches());
    // The tracking map holds transformed positions too, so the previous positions and velocities
    // derived from it are in scene units.
    EXPECT_EQ(service->GetState().touchTracking.at(4).position, (vec2{10.0f, 10.0f}));
    input->OnTouchEnd(4, {140.0f, 70.0f}, 1);
    Frame();
    EXPECT_FALSE(service->HasTrackedTouches());
    // The end's own position counts as the last input: (140 - 100) * 0.5 = 20.
    EXPECT_EQ(service->GetLastInputPosition(), (vec2{20.0f, 10.0f}));
    EXPECT_EQ(service->GetPointerPosition(), (vec2{0.0f, 0.0f})); // touches do not move the pointer
}

TEST_F(InputServiceTest, MouseEventsReachTheListenerInSceneCoordinates)
{
    service->GetPositionsTransformer().SetOffset({100.0f, 50.0f});
    service->GetPositionsTransformer().SetScale({0.5f, 2.0f});
    input->OnMouseMove({110.0f, 60.0f}, 0);
    input->OnMouseWheel(72.0f, 0);
    // The move becomes (110 - 100) * 0.5 = 5 and (60 - 50) * 2 = 20. The wheel reuses that stored
    // point without transforming it again, which would give (-47.5,-60), and its amount is not
    // scaled.
    EXPECT_EQ(Frame(), (Calls{"move 5,20 0", "wheel 5,20 72 0"}));
}

TEST_F(InputServiceTest, EventsWithoutAPositionKeepTheLastInsideAnswer)
{
    IInputPositionsTransformer& transformer = service->GetPositionsTransformer();
    transformer.SetOffset({100.0f, 100.0f});
    transformer.SetInsideRect({0.0f, 0.0f}, {50.0f, 50.0f});
    // Lands at (10,10), inside the rectangle. The four events after it have no position of their
    // own; sending a default (0,0) through the transformer would give (-100,-100) and turn the
    // answer to outside.
    input->OnMouseMove({110.0f, 110.0f}, 0);
    input->OnKeyDown(40, 0);
    input->OnChar('a');
    input->OnMouseWheel(72.0f, 0);
    input->OnPointerCaptured();
    Frame();
    EXPECT_TRUE(transformer.WasLastInside());
    // Lands at (-10,10), left of the rectangle, so an event with a position does change the
    // answer.
    input->OnMouseMove({90.0f, 110.0f}, 0);
    Frame();
    EXPECT_FALSE(transformer.WasLastInside());
}

TEST_F(InputServiceTest, WheelUsesTheStoredPointerPosition)
{
    // Dispatched in a frame of its own, so the wheel below can get its position only from what the
    // service remembered.
    input->OnMouseMove({10.0f, 20.0f}, 0);
    Frame();
    input->OnMouseWheel(-144.0f, INPUT_MODIFIER_ALT);
    EXPECT_EQ(Frame(), (Calls{"wheel 10,20 -144 1"}));
}

TEST_F(InputServiceTest, IdleOnlyInFramesWithoutEventsAndWithThePointerInside)
{
    // The pointer starts outside the window, so even an empty frame brings no idle call.
    EXPECT_EQ(Frame(), Calls{});
    input->OnPointerCaptured();
    // The capture puts the pointer inside but is itself an event, so idle waits for the next
    // frame.
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_EQ(Frame(), (Calls{"idle"}));
    input->OnChar('a');
    EXPECT_EQ(Frame(), (Calls{"char 97"}));
    input->OnPointerReleased();
    // The release takes the pointer outside again, which is why the following empty frame stays
    // silent.
    Frame();
    EXPECT_EQ(Frame(), Calls{});
    // Seven is the frame from SetUp plus the six frames of this test, with or without events.
    EXPECT_EQ(source->pointerChecks, 7); // the source is asked for the pointer in every frame
}

TEST_F(InputServiceTest, AnotherHierarchyClearsEveryKeyBeforeTheFramesEvents)
{
    input->OnKeyDown(40, INPUT_MODIFIER_CONTROL);
    Frame();
    ASSERT_TRUE(service->IsCtrlDown());
    // Makes the manager note the frame calls and the hierarchy change as well, so their order can
    // be checked.
    manager->recordFrames = true;
    hierarchy = std::make_shared<CHierarchy>(false);
    input->OnKeyDown(41, 0);
    // The new hierarchy and the reset come before dispatch begins, and the key queued earlier
    // survives them. The keys held before are cleared silently: there is no "keyup 13" or "keyup
    // 40", and key 41 arrives with no modifier bits.
    EXPECT_EQ(Frame(), (Calls{"sethierarchy", "reset", "begin", "keydown 41 0", "end"}));
    EXPECT_FALSE(service->IsCtrlDown());
    EXPECT_FALSE(service->IsKeyDown(40));
    EXPECT_EQ(manager->hierarchy, hierarchy);
}

TEST_F(InputServiceTest, ResetKeepsTheModifiersOnlyWhenAsked)
{
    input->OnKeyDown(40, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_SHIFT | INPUT_MODIFIER_ALT);
    // 7 is all three modifier bits, 4 + 2 + 1. The left press also starts a tracked touch, so the
    // reset has one to clear.
    input->OnMouseButtonDown({1.0f, 1.0f}, 0, 7);
    Frame();
    // Keeps the three modifiers, while the ordinary key and the touch go.
    service->Reset(true);
    EXPECT_TRUE(service->IsCtrlDown());
    EXPECT_TRUE(service->IsShiftDown());
    EXPECT_TRUE(service->IsAltDown());
    EXPECT_FALSE(service->IsKeyDown(40));
    EXPECT_FALSE(service->HasTrackedTouches());
    // Without the argument the modifiers are cleared too.
    service->Reset();
    EXPECT_EQ(service->GetModifiers(), 0u);
}

TEST_F(InputServiceTest, ResetReadsThePointerFromTheSource)
{
    service->GetPositionsTransformer().SetOffset({10.0f, 0.0f});
    source->cursor = {30.0f, 40.0f};
    source->overWindow = true;
    service->Reset();
    // The source reports window coordinates, and they go through the transformer: (30 - 10, 40 -
    // 0) is (20,40).
    EXPECT_EQ(service->GetPointerPosition(), (vec2{20.0f, 40.0f}));
    EXPECT_TRUE(service->GetState().pointerInside);
    // The reset took over that the pointer is over the window, so the first empty frame is already
    // idle.
    EXPECT_EQ(Frame(), (Calls{"idle"}));
    // In the developer's touch mode the pointer sits at (0, 0) and counts as inside.
    source->overWindow = false;
    service->SetInputMode(0x22);
    service->Reset();
    EXPECT_EQ(service->GetPointerPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_TRUE(service->GetState().pointerInside);
    // Mode 0x42 emulates touches as well but keeps the mouse events, so the reset asks the source
    // again for both the position and the inside state.
    service->SetInputMode(0x42);
    service->Reset();
    EXPECT_EQ(service->GetPointerPosition(), (vec2{20.0f, 40.0f}));
    EXPECT_FALSE(service->GetState().pointerInside);
}

TEST_F(InputServiceTest, InputModes)
{
    // The modes accepted in these tests have one bit set in each nibble. These break that: 0x33
    // has two in both, 0x1 and 0x20 leave a nibble empty, and 0x122 reaches past the lowest byte.
    // The mode stays 0 for all of them.
    for (std::uint32_t invalid : {0x3u, 0x30u, 0x1u, 0x20u, 0x33u, 0x122u}) {
        service->SetInputMode(invalid);
        EXPECT_EQ(service->GetInputMode(), 0u) << invalid;
    }
    EXPECT_TRUE(service->IsMouseAvailable());
    EXPECT_FALSE(service->IsTouchAvailable());
    input->OnKeyDown(40, 0);
    Frame();
    service->SetInputMode(0x22);
    EXPECT_EQ(service->GetInputMode(), 0x22u);
    // The answers follow the mode here: the source still reports the same capabilities as it did a
    // few lines above.
    EXPECT_FALSE(service->IsMouseAvailable());
    EXPECT_TRUE(service->IsTouchAvailable());
    EXPECT_FALSE(service->IsKeyDown(40)); // a change resets
    service->SetInputMode(0x81);
    EXPECT_EQ(service->GetInputMode(), 0x81u);
}

TEST_F(InputServiceTest, EmulatedTouchesReachTheGestureSequences)
{
    service->SetInputMode(0x22);
    input->OnMouseButtonDown({10.0f, 10.0f}, 0, INPUT_MODIFIER_SHIFT);
    // Both fingers ask for the touch sequence; the mouse listener calls are not made.
    EXPECT_EQ(Frame(), (Calls{"sequence 10,10 0", "sequence 190,90 0"}));
    EXPECT_EQ(service->GetState().touchTracking.size(), 2u);
    // Shift is still held, and one release has to end both fingers, or the tracking map would not
    // become empty.
    input->OnMouseButtonUp({10.0f, 10.0f}, 0, INPUT_MODIFIER_SHIFT);
    Frame();
    EXPECT_FALSE(service->HasTrackedTouches());
}

TEST_F(InputServiceTest, SourceCapabilitiesAndKeyboard)
{
    source->capabilities = 0x1 | 0x4 | 0x8;
    // The fake's value was changed directly, so the service is told to read it again.
    service->RefreshSource();
    EXPECT_TRUE(service->HasOnScreenKeyboard());
    EXPECT_TRUE(service->HasKeyboardCapability());
    // Bits 2 and 16 are not among the ones set, so these two answers stay false.
    EXPECT_FALSE(service->HasCapability2());
    EXPECT_FALSE(service->HasCapability16());
    EXPECT_TRUE(service->IsTouchAvailable());
    source->keyboardAnswer = true;
    // The result is the source's own answer, and the service reports the keyboard as shown after a
    // successful call.
    EXPECT_TRUE(service->ShowOnScreenKeyboard());
    EXPECT_TRUE(service->IsOnScreenKeyboardShown());
    service->HideOnScreenKeyboard();
    EXPECT_FALSE(service->IsOnScreenKeyboardShown());
    EXPECT_EQ(source->hides, 1);
    source->overWindow = true;
    EXPECT_TRUE(service->IsPointerOverWindow());

    // A new source takes the listener from the old one.
    auto other = std::make_shared<FakeSource>();
    other->capabilities = 0x1;
    service->SetInputSource(other);
    // The old source must lose its listener, or two sources could feed the same queue. The new one
    // gets the same low-level input object, so pointers to it remain valid.
    EXPECT_EQ(source->listener, nullptr);
    EXPECT_EQ(other->listener, input);
    EXPECT_EQ(service->GetCapabilities(), 0x1u);

    // Without a source the source-dependent answers are false and the capabilities 0.
    other.reset();
    source.reset();
    EXPECT_EQ(service->GetInputSource(), nullptr);
    service->RefreshSource();
    EXPECT_EQ(service->GetCapabilities(), 0u);
    EXPECT_FALSE(service->IsPointerOverWindow());
    EXPECT_FALSE(service->ShowOnScreenKeyboard());
    Frame(); // an update without a source still dispatches
}

TEST(InputServiceCreationTest, AnswersBeforeAnySourceIsSet)
{
    auto service = std::make_shared<CNewInput>();
    // A null manager is accepted, and Init still reports success.
    ASSERT_TRUE(service->Init(service, nullptr));
    EXPECT_EQ(service->GetWidgetsInputManager(), nullptr);
    EXPECT_EQ(service->GetCapabilities(), 0u);
    EXPECT_FALSE(service->IsMouseAvailable());
    EXPECT_FALSE(service->IsKeyDown(40));
    EXPECT_EQ(service->GetPointerPosition(), (vec2{0.0f, 0.0f}));
    // Key 52 gives the lower-case letter, while the way back accepts the capital and finds the
    // same key.
    EXPECT_EQ(service->KeyToChar(52), 'q');
    EXPECT_EQ(service->CharToKey('Q'), 52u);
    // Key 3 has no name and yields the fallback text, although it is known as the key of mouse
    // button 2 just below.
    EXPECT_EQ(service->GetKeyName(3), "Unknown input key code");
    int button = 0;
    EXPECT_TRUE(service->KeyToMouseButton(3, button));
    EXPECT_EQ(button, 2);
    // A button without a key of its own gives 136, the value that the key table ignores.
    EXPECT_EQ(service->MouseButtonToKey(5), 136u);
}

TEST(InputPositionsTransformerTest, InsideTestUsesTheUnclampedPoint)
{
    CInputPositionsTransformer transformer;
    // Before anything is set, points pass unchanged and count as inside.
    EXPECT_EQ(transformer.Transform({3.0f, 4.0f}), (vec2{3.0f, 4.0f}));
    EXPECT_TRUE(transformer.WasLastInside());
    transformer.SetOffset({100.0f, 50.0f});
    transformer.SetScale({0.5f, 0.5f});
    transformer.SetInsideRect({0.0f, 0.0f}, {400.0f, 300.0f});
    transformer.SetClampRect({0.0f, 0.0f}, {400.0f, 300.0f});
    // (900 - 100) * 0.5 = 400 and (650 - 50) * 0.5 = 300, exactly the far corner. Clamping leaves
    // the point alone, but the far edges do not belong to the inside.
    EXPECT_EQ(transformer.Transform({900.0f, 650.0f}), (vec2{400.0f, 300.0f}));
    EXPECT_FALSE(transformer.WasLastInside());
    // One pixel less on both axes gives (399.5,299.5), which is inside again.
    EXPECT_EQ(transformer.Transform({899.0f, 649.0f}), (vec2{399.5f, 299.5f}));
    EXPECT_TRUE(transformer.WasLastInside());
    // Clamped to the rectangle, but outside.
    EXPECT_EQ(transformer.Transform({0.0f, 2000.0f}), (vec2{0.0f, 300.0f}));
    EXPECT_FALSE(transformer.WasLastInside());
    // Comparisons with NaN are false, so the test must be written to treat such a point as
    // outside. The returned position is not checked here.
    transformer.Transform({NAN, 100.0f});
    EXPECT_FALSE(transformer.WasLastInside());
}

} // namespace
