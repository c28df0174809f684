// The demo's step kept after its save failed on a full disk, met again: the player's files are read from the
// save that keeps them before the disk, so that every way back to her (another player chosen or made and
// her chosen again, a board of the Puzzles page won, Start, a restart), before or after room is made, finds
// what she did, and no later write takes it back. The shed's door opened: "DoorOpened" is hers in the menu,
// after a board won once room is made, and after a kill and a restart, with the door open. The story's end:
// "LanternLit" stays hers and her slot goes, so that Start begins a new game, also before room is made.
#include "demo_puzzles.h"
#include "file_events.h"

#include "platform/win32/win32_system.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/save.h"

#include <string>

namespace DemoTest {

namespace {

constexpr double kSoon = 3.0;
// Two collections of the Puzzles page of a board each: one won on the way back to the player, one after.
const PuzzlesCollection kStarfish{10, "Starfish", "StarfishPuzzles", "StarfishScene", {"Starfish"}};
const PuzzlesCollection kSnowdome{7, "Snowdome", "SnowdomePuzzles", "SnowdomeScene", {"Snowdome"}};

struct KeptSaveTest : DemoPuzzlesFixture {
    KeptSaveTest() : DemoPuzzlesFixture(kStarfish) {}
    // The player of that name chosen in the players' list, which sorts by name; the failure's box a full
    // disk brings up with the choice is answered.
    void Choose(const std::string& name)
    {
        for (int slot = 0; slot < 3 && CurrentPlayer() != name; ++slot) {
            ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
            ASSERT_NO_FATAL_FAILURE(ChoosePlayer(slot, true));
        }
        ASSERT_EQ(CurrentPlayer(), name);
        Play(0.5);
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    }
    // From the menu: the Puzzles page, the collection's first board won, and back to the menu.
    void WinABoardOfThePuzzlesPage(const PuzzlesCollection& played)
    {
        collection = played;
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
        std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
        ASSERT_TRUE(query);
        ASSERT_TRUE(query->SolveMinigame(Game(collection.games[0])));
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
        Play(1.0);
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    }
    // The game quit and started again to the menu: on a full disk the quit's box is answered "Try again"
    // once room is made.
    void QuitAndStartAgain(FileEvents::CFailingDisk& failing)
    {
        Win32::SetMessageBoxAnswererForTests(
            [&](const std::string&, const std::string&, const std::vector<std::string>&) {
                failing.failing = false;
                return 0; // "Try again"
            });
        ASSERT_TRUE(Quit());
        Close();
        Win32::SetMessageBoxAnswererForTests(nullptr);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    }
};

// ---- the shed's door opened on a full disk

// A way back to the player whose step is kept, from the menu to the menu, with her chosen at its end.
struct SWayBack {
    const char* name;
    void (*meet)(KeptSaveTest&, FileEvents::CFailingDisk&);
    // Room is made before the way (its try written first), or after it.
    bool afterRoom;
};

void AnotherPlayerChosen(KeptSaveTest& test, FileEvents::CFailingDisk&)
{
    ASSERT_NO_FATAL_FAILURE(test.Choose("Ada"));
    EXPECT_FALSE(test.Earned("DoorOpened")) << "the other player's own achievements";
    ASSERT_NO_FATAL_FAILURE(test.Choose("Mira"));
}

void AnotherPlayerMade(KeptSaveTest& test, FileEvents::CFailingDisk&)
{
    ASSERT_NO_FATAL_FAILURE(test.MakePlayer("Bea"));
    test.Play(1.0);
    ASSERT_NO_FATAL_FAILURE(test.AnswerTheBox());
    EXPECT_FALSE(test.Earned("DoorOpened")) << "the new player's own achievements";
    ASSERT_NO_FATAL_FAILURE(test.Choose("Mira"));
}

void ABoardWon(KeptSaveTest& test, FileEvents::CFailingDisk&)
{
    ASSERT_NO_FATAL_FAILURE(test.WinABoardOfThePuzzlesPage(kStarfish));
}

void Start(KeptSaveTest& test, FileEvents::CFailingDisk&)
{
    ASSERT_NO_FATAL_FAILURE(test.StartAt("Garden"));
    EXPECT_EQ(test.Door()->GetCurrentState(), "Open") << "the game goes on from the step kept";
    EXPECT_TRUE(test.Earned("DoorOpened"));
    ASSERT_NO_FATAL_FAILURE(test.AnswerTheBox());
    ASSERT_NO_FATAL_FAILURE(test.LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(test.WaitFor("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(test.AnswerTheBox());
}

void ARestart(KeptSaveTest& test, FileEvents::CFailingDisk& failing)
{
    ASSERT_NO_FATAL_FAILURE(test.QuitAndStartAgain(failing));
}

const SWayBack kWaysBack[] = {
    {"AnotherPlayerChosen", &AnotherPlayerChosen, false},
    {"AnotherPlayerChosenAfterRoom", &AnotherPlayerChosen, true},
    {"AnotherPlayerMade", &AnotherPlayerMade, false},
    {"AnotherPlayerMadeAfterRoom", &AnotherPlayerMade, true},
    {"ABoardWon", &ABoardWon, false},
    {"ABoardWonAfterRoom", &ABoardWon, true},
    {"Start", &Start, false},
    {"StartAfterRoom", &Start, true},
    {"ARestart", &ARestart, false},
    {"ARestartAfterRoom", &ARestart, true},
};

struct ADoorOpenedOnAFullDisk : KeptSaveTest, ::testing::WithParamInterface<SWayBack> {};

// Mira, with a second player listed and the rusty key in her bar, opens the shed's door on a full disk:
// "DoorOpened" is earned, the save fails, is kept, and she is told; she goes back to the menu. Met again the
// way the case says, before or after room is made, "DoorOpened" is hers in the menu. Once room is made she
// wins a board of the Puzzles page (whose save writes her progress file a save later): after a kill and a
// restart the menu shows her achievement, and Start goes on with the door open and the achievement earned.
TEST_P(ADoorOpenedOnAFullDisk, IsMetAgainWithItsAchievement)
{
    const SWayBack& way = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    Play(kSoon);
    Project()->WaitForSaveJob();
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
    ASSERT_EQ(Door()->GetCurrentState(), "Open");
    ASSERT_TRUE(Earned("DoorOpened"));
    Play(kSoon);
    EXPECT_GT(failing.refused, 0);
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    ASSERT_TRUE(Project()->GetSave().HasKeptSave());

    if (way.afterRoom) {
        ASSERT_NO_FATAL_FAILURE(MakeRoom(failing));
    }
    ASSERT_NO_FATAL_FAILURE(way.meet(*this, failing));
    ASSERT_EQ(CurrentPlayer(), "Mira");
    EXPECT_TRUE(Earned("DoorOpened")) << "her achievement in the menu";
    if (!way.afterRoom) {
        ASSERT_NO_FATAL_FAILURE(MakeRoom(failing));
    }
    ASSERT_NO_FATAL_FAILURE(WinABoardOfThePuzzlesPage(kSnowdome));
    Project()->WaitForSaveJob();
    EXPECT_TRUE(Earned("DoorOpened"));
    SetDurableFileLayer(nullptr);

    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    EXPECT_TRUE(Earned("DoorOpened")) << "her achievement in the menu after a restart";
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    EXPECT_EQ(Door()->GetCurrentState(), "Open");
    EXPECT_TRUE(Earned("DoorOpened")) << "the achievement with its step";
}

INSTANTIATE_TEST_SUITE_P(Ways, ADoorOpenedOnAFullDisk, ::testing::ValuesIn(kWaysBack),
                         [](const ::testing::TestParamInfo<SWayBack>& info) {
                             return std::string(info.param.name);
                         });

// ---- the story's end on a full disk

struct SEndMetAgain {
    const char* name;
    // The other player is made in the menu after the end, not chosen (made before the disk filled).
    bool made;
    // Start is pressed before room is made.
    bool startBeforeRoom;
};

struct TheEndOnAFullDisk : KeptSaveTest, ::testing::WithParamInterface<SEndMetAgain> {};

// Mira lights the lantern on a full disk: "LanternLit" is earned and the end's save fails and is kept. In
// the menu Bea is chosen (or made), then Mira again: "LanternLit" is hers. Start before room is made begins
// a new game, not the garden before the lighting. Room made, the end is written for her: after a kill and a
// restart she has "LanternLit", and Start begins a new game.
TEST_P(TheEndOnAFullDisk, IsMetAgainAsItsEnd)
{
    const SEndMetAgain& end = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    if (!end.made) {
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Bea"));
        ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
        ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    }
    Project()->WaitForSaveJob();
    FileEvents::CFailingDisk failing(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(failing);
    ASSERT_NO_FATAL_FAILURE(EndTheStoryOn(failing));

    if (end.made) {
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Bea"));
        Play(1.0);
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    } else {
        ASSERT_NO_FATAL_FAILURE(Choose("Bea"));
    }
    EXPECT_FALSE(Earned("LanternLit")) << "the other player's own achievements";
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    EXPECT_TRUE(Earned("LanternLit")) << "her end's achievement in the menu";
    if (end.startBeforeRoom) {
        ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
        ASSERT_TRUE(Key() && Lantern());
        EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInScene) << "Start begins a new game";
        EXPECT_NE(Lantern()->GetCurrentState(), "Lit");
        EXPECT_TRUE(Earned("LanternLit"));
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(AnswerTheBox());
    }
    ASSERT_NO_FATAL_FAILURE(MakeRoom(failing));
    SetDurableFileLayer(nullptr);
    EXPECT_TRUE(Earned("LanternLit"));

    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(Choose("Mira"));
    EXPECT_TRUE(Earned("LanternLit")) << "the end's achievement after a restart";
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_TRUE(Key() && Lantern());
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInScene) << "Start begins a new game";
    EXPECT_NE(Lantern()->GetCurrentState(), "Lit");
}

INSTANTIATE_TEST_SUITE_P(Ways, TheEndOnAFullDisk,
                         ::testing::Values(SEndMetAgain{"AnotherPlayerChosen", false, false},
                                           SEndMetAgain{"AnotherPlayerChosenThenStart", false, true},
                                           SEndMetAgain{"AnotherPlayerMade", true, false},
                                           SEndMetAgain{"AnotherPlayerMadeThenStart", true, true}),
                         [](const ::testing::TestParamInfo<SEndMetAgain>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace DemoTest
