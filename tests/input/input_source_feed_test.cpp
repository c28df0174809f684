// The desktop input source feeding the input service: window messages handed to the source reach the
// widgets input manager in order, with engine key codes, after the next frame's update.
#include "hierarchy/hierarchy.h"
#include "input/input_event_queue.h"
#include "input/new_input.h"
#include "input/win32_low_level_input_source.h"
#include "input_test_fakes.h"
#include "platform/win32/win32_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Tovik;
using namespace Tovik::Win32;
using namespace InputTest;

// Runs a real Win32LowLevelInputSource and a real CNewInput together, with a recording manager at
// the far end. HandleMessage gives a window message to the source, the service holds what comes of
// it, and service->Update passes it on to the manager, whose calls are compared as text. SetUp
// attaches the source and runs one Update, so a test begins with a frame already behind it. Frame
// clears the recording before its own Update and so returns that frame's calls alone.
class InputSourceFeedTest : public Win32Test::LayerFixture {
protected:
    std::shared_ptr<CNewInput> service = std::make_shared<CNewInput>();
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
    std::shared_ptr<CHierarchy> hierarchy = std::make_shared<CHierarchy>(false);
    std::shared_ptr<Win32LowLevelInputSource> source;

    void SetUp() override
    {
        LayerFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the source would be created on a window that may not exist.
        if (HasFatalFailure())
            return;
        ResetTouchEmulationState();
        service->Init(service, manager);
        source = Win32LowLevelInputSource::Create(window);
        service->SetInputSource(source);
        service->Update(hierarchy);
    }

    void TearDown() override
    {
        // The source was created on the fixture's window, so the test lets go of it before the
        // base class tears down.
        source.reset();
        LayerFixture::TearDown();
    }

    std::vector<std::string> Frame()
    {
        manager->calls.clear();
        service->Update(hierarchy);
        return manager->calls;
    }
};

TEST_F(InputSourceFeedTest, MessagesReachTheListenerAfterTheNextUpdate)
{
    EXPECT_EQ(service->GetCapabilities() & INPUT_CAPABILITY_MOUSE, INPUT_CAPABILITY_MOUSE);
    source->HandleMessage(window, MSG_KEYDOWN, 1, VKEY_A);
    source->HandleMessage(window, MSG_CHAR, 1, 'a');
    source->HandleMessage(window, MSG_MOUSEMOVE, MakeLParam(5, 6), 0);
    source->HandleMessage(window, MSG_MOUSEMOVE, MakeLParam(10, 20), 0);
    source->HandleMessage(window, MSG_RBUTTONDOWN, MakeLParam(10, 20), 0);
    source->HandleMessage(window, MSG_RBUTTONUP, MakeLParam(10, 20), 0);
    source->HandleMessage(window, MSG_KEYUP, 1, VKEY_A);
    EXPECT_TRUE(manager->calls.empty()); // nothing before the frame
    const std::vector<std::string> calls = Frame();
    // The move to 5,6 is missing because the later move to 10,20 replaces it within the frame. The
    // other moves at 10,20 accompany the press and the release, not messages of their own.
    const std::vector<std::string> expected = {"keydown 36 0", "char 97",        "move 10,20 0",
                                               "move 10,20 0", "down 10,20 1 0", "move 10,20 0",
                                               "move 10,20 0", "up 10,20 1 0",   "keyup 36 0"};
    EXPECT_EQ(calls, expected);
    // Right button index 1 is engine key 2. It went down and up within one frame and must still
    // count as pressed.
    EXPECT_TRUE(service->WasKeyPressed(2));
    EXPECT_TRUE(service->WasKeyReleased(36));
}

TEST_F(InputSourceFeedTest, AnotherSourceDetachesTheFirst)
{
    auto other = Win32LowLevelInputSource::Create(window);
    service->SetInputSource(other);
    source->HandleMessage(window, MSG_CHAR, 1, 'a');
    EXPECT_EQ(Frame(), std::vector<std::string>{});
    other->HandleMessage(window, MSG_CHAR, 1, 'b');
    EXPECT_EQ(Frame(), std::vector<std::string>{"char 98"});
}

TEST_F(InputSourceFeedTest, SuspendThroughTheSource)
{
    source->OnApplicationSuspend();
    source->HandleMessage(window, MSG_CHAR, 1, 'a');
    source->OnApplicationResume();
    source->HandleMessage(window, MSG_CHAR, 1, 'b');
    // 'a' came during the suspension and 'b' after the resume but before an Update; both are
    // dropped. Input counts again once this frame has run, so 'c' arrives as 99.
    EXPECT_EQ(Frame(), std::vector<std::string>{});
    source->HandleMessage(window, MSG_CHAR, 1, 'c');
    EXPECT_EQ(Frame(), std::vector<std::string>{"char 99"});
}

} // namespace
