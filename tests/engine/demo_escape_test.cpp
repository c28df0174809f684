// Escape in the demo, pressed as the player does through the real shell: with the diary open it closes the
// diary first, and only the next press opens the in-game menu; on "The End", once the game is finished and
// its save slot gone, it opens no pause menu, whose way to the menu would tell of a save there is not.
#include "demo_fixture.h"

#include "game/diary/diary.h"
#include "platform/win32/win32_types.h"

namespace DemoTest {

namespace {

using DemoEscapeTest = DemoFixture;

} // namespace

TEST_F(DemoEscapeTest, EscapeClosesTheOpenDiaryBeforeItOpensTheInGameMenu)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    auto diary = InHud<CDiary>("DiaryHolder.Diary");
    ASSERT_TRUE(diary);
    Click(832, 48); // the diary button
    Play(0.6);
    ASSERT_TRUE(diary->IsFullyShown());

    PressKey(Win32::VKEY_ESCAPE);
    Play(0.6);
    EXPECT_FALSE(diary->IsVisibleInTree()) << "Escape closes the diary";
    EXPECT_EQ(TopDialog(), "") << "and opens nothing over it";

    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "InGameMenu");
}

TEST_F(DemoEscapeTest, EscapeOnTheEndOpensNoPauseMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    auto plate = In<CWidget>("Garden", "Garden.GardenScene.EndPlate");
    ASSERT_TRUE(plate);
    // Before the end, Escape pauses the game as ever.
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "InGameMenu");
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    ASSERT_EQ(TopDialog(), "");

    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
    Play(6.5);
    ASSERT_TRUE(plate->IsVisibleInTree());
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "") << "the finished game has no pause menu";
    // The plate's own button still leads to the menu, and the new game Start begins pauses again.
    ASSERT_NO_FATAL_FAILURE(LeaveByTheClosingPlate());
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.5);
    EXPECT_EQ(TopDialog(), "InGameMenu");
}

} // namespace DemoTest
