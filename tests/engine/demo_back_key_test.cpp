// The platform back key in the demo, given to the project as the input dispatch gives it: over the
// new-item window it sends the item into the bar, over an open close-up it closes the zoom, and Escape
// takes neither of these steps. With the diary shown, the back key queued as a device key press in the
// engine's own input closes the diary, unless the diary button is still playing its opening.
#include "demo_fixture.h"

#include "game/diary/diary.h"
#include "game/items/new_object_panel.h"
#include "input/input_event_queue.h"
#include "input/key_codes.h"
#include "input/new_input.h"

using namespace Tovik;

namespace {

struct DemoBackKeyTest : DemoTest::DemoFixture {
    // A key pressed and let go as a device's key source reports it: queued in the engine's low-level
    // input, dispatched by the next frames' input update to the project.
    void PressDeviceKey(int key)
    {
        IZull* engine = GetEngine();
        auto input = engine ? std::dynamic_pointer_cast<CNewInput>(engine->GetInput()) : nullptr;
        std::shared_ptr<CLowLevelInput> low = input ? input->GetLowLevelInput() : nullptr;
        ASSERT_TRUE(low);
        low->OnKeyDown(key, 0);
        Play(1.0 / 60);
        low->OnKeyUp(key, 0);
        Play(1.0 / 60);
    }
};

constexpr int kBackKey = 132;
constexpr int kEscapeKey = 23;

TEST_F(DemoBackKeyTest, TheBackKeySendsAPresentedItemIntoTheBarAndClosesAnOpenZoom)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto window = InHud<CNewObjectPanel>("NewObject");
    ASSERT_TRUE(window && Key());
    Click(250, 690);
    Play(0.6);
    ASSERT_TRUE(window->IsShown());
    Project()->HandleKey(kBackKey);
    Play(2.5);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(KeySlot());
    // The first key in the bar brings up the hint button's tutorial, which takes every key while shown.
    ASSERT_NO_FATAL_FAILURE(AnswerTheHintTutorial());

    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    // Escape leaves the close-up open (it is the in-game menu's key); back closes it.
    Project()->HandleKey(kEscapeKey);
    Play(0.6);
    EXPECT_EQ(ZoomScene()->GetContent(), ToolboxZoom());
    Project()->HandleKey(kEscapeKey);
    Play(0.6);
    Project()->HandleKey(kBackKey);
    Play(0.6);
    EXPECT_FALSE(ZoomScene()->GetContent());
    EXPECT_FALSE(ZoomScene()->IsVisibleInTree());
}

TEST_F(DemoBackKeyTest, TheBackKeyClosesTheShownDiaryButNotWhileItsButtonPlaysTheOpening)
{
    static_assert(kBackKey == KEY_DEVICE_2);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto diary = InHud<CDiary>("DiaryHolder.Diary");
    auto button = InHud<CDiaryButton>("DiaryButton");
    ASSERT_TRUE(diary && button);

    // Opened and settled, the diary closes on the back key.
    Click(832, 48);
    Play(0.6);
    ASSERT_TRUE(diary->IsFullyShown());
    ASSERT_TRUE(button->IsDiaryOpen());
    ASSERT_NO_FATAL_FAILURE(PressDeviceKey(kBackKey));
    Play(0.6);
    EXPECT_FALSE(diary->IsVisibleInTree());
    EXPECT_FALSE(button->IsDiaryOpen());

    // Pressed while the button still plays the opening, the key does nothing: the diary opens fully and
    // stays open.
    Click(832, 48);
    for (int frames = 0; !button->IsOpenOrCloseScenarioPlaying() && frames < 30; ++frames)
        Play(1.0 / 60);
    ASSERT_TRUE(button->IsOpenOrCloseScenarioPlaying());
    ASSERT_NO_FATAL_FAILURE(PressDeviceKey(kBackKey));
    Play(0.6);
    EXPECT_TRUE(diary->IsFullyShown());
    EXPECT_TRUE(button->IsDiaryOpen());
    // Once it has settled, the key closes it again.
    ASSERT_NO_FATAL_FAILURE(PressDeviceKey(kBackKey));
    Play(0.6);
    EXPECT_FALSE(diary->IsVisibleInTree());
}

} // namespace
