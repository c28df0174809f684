// Boards of the demo's "Puzzles" page resumed by a restart, through the real shell: the game ended (its
// window closed, a SIGTERM) while the player is on a board, the menu's Puzzles button leads straight back
// into it, and the board takes its own input as one entered from the page: the twin clock hands' direction
// buttons move them, over a second restart too, and a click on the tarts' plate does not win the cake. And
// boards finished before a restart draw nothing over the other boards of their tab after it: the
// lamplighter's round and the way to the lighthouse.
#include "demo_puzzles.h"

#include "title/cake_minigame.h"
#include "title/clock_minigame.h"

#include <string>
#include <utility>

using namespace Tovik;
using namespace DemoTest;

namespace {

constexpr DemoPuzzlesFixture::GameEnd kEnds[] = {DemoPuzzlesFixture::GameEnd::TheWindowClosed,
                                                 DemoPuzzlesFixture::GameEnd::ASignal};

struct DemoResumedTitleTest : DemoPuzzlesFixture {
    DemoResumedTitleTest()
        : DemoPuzzlesFixture({1,
                              "Title",
                              "TitlePuzzles",
                              "TitleScene",
                              {"Cake", "Clock", "Labyrinth", "MineSlider", "Sort", "Magnets", "Gather",
                               "Nodes", "Vampire", "Spell"}})
    {
    }
};

// "Down" moves the hands from their start, as the shortest way the page's play test takes starts, and "Up"
// takes them back.
TEST_F(DemoResumedTitleTest, TheClockResumedByARestartMovesByItsButtonsOverEachRestart)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    const char* const commands[] = {"Down", "Up"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(GameEndName(kEnds[i]));
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(kEnds[i]));
        ASSERT_NO_FATAL_FAILURE(BackIntoTheGameLeft("Clock"));
        auto game = std::dynamic_pointer_cast<CClockMinigame>(Game("Clock"));
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->IsRunning());
        EXPECT_TRUE(game->IsShownByHUD());
        auto left = InGame<CClockMinigameElement>("Clock", "Chip_left");
        auto right = InGame<CClockMinigameElement>("Clock", "Chip_right");
        ASSERT_TRUE(left && right);
        const auto cells = [&] {
            return std::make_pair(std::make_pair(left->GetX(), left->GetY()),
                                  std::make_pair(right->GetX(), right->GetY()));
        };
        const auto before = cells();
        ClickOn(InGame<CWidget>("Clock", commands[i]));
        EXPECT_TRUE(left->IsMoving() || right->IsMoving()) << commands[i] << " moves the hands";
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return left->IsMoving() || right->IsMoving(); }));
        EXPECT_NE(cells(), before) << "the hands took " << commands[i];
        EXPECT_FALSE(game->IsFinished());
    }
}

TEST_F(DemoResumedTitleTest, TheCakeResumedByARestartIsNotWonByAClickOnItsPlate)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    for (GameEnd end : kEnds) {
        SCOPED_TRACE(GameEndName(end));
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(end));
        ASSERT_NO_FATAL_FAILURE(BackIntoTheGameLeft("Cake"));
        std::shared_ptr<CBaseMinigame> game = Game("Cake");
        ASSERT_TRUE(game);
        FinishRecorder recorder;
        ClickOn(InGame<CWidget>("Cake", "Plate"));
        Play(0.5);
        EXPECT_FALSE(game->IsFinished()) << "a click on the plate wins nothing";
        EXPECT_TRUE(recorder.finishes.empty());
        // A tart still takes its click: it moves on to the next colour.
        auto tart = InGame<CCakeMinigameElement>("Cake", "Tart_a");
        ASSERT_TRUE(tart);
        const int colour = tart->m_CurrentState;
        ClickAt(tart->GetWorldPosition());
        EXPECT_EQ(tart->m_CurrentState, (colour + 1) % CCakeMinigameElement::kColours);
    }
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    EXPECT_FALSE(Tick("Cake")->IsVisibleInTree()) << "the cake is not ticked";
}

// A board finished by the fast-forward's solve, the game ended and started again, and every other board of
// its tab entered from the page: none draws anything of the finished one.
struct FinishedBeforeARestart {
    const char* name;
    PuzzlesCollection collection;
    int finished;
};

const FinishedBeforeARestart kFinishedBoards[] = {
    {"TheLamplightersRound",
     {2,
      "Tokens",
      "TokensPuzzles",
      "TokensScene",
      {"MoveTokens", "LinkedSliders", "VisitOnce", "MagicSquare", "ShapesFit", "Letters"}},
     2},
    {"TheWayToTheLighthouse",
     {13,
      "Boards",
      "BoardsPuzzles",
      "BoardsScene",
      {"Untangle", "FindPath", "Ladder", "MapWalk", "Harbour", "RollingBalls", "ClawMachine", "BallDrop",
       "Picross", "MemoGate", "Tableware"},
      {"", "", "LadderPuzzles", "", "", "", "", "", "", "", ""}},
     1},
};

struct DemoFinishedBeforeARestartTest : DemoPuzzlesFixture,
                                        ::testing::WithParamInterface<FinishedBeforeARestart> {
    DemoFinishedBeforeARestartTest() : DemoPuzzlesFixture(GetParam().collection) {}
};

TEST_P(DemoFinishedBeforeARestartTest, ABoardFinishedBeforeARestartDrawsNothingOverTheOthersOfItsTab)
{
    const int finished = GetParam().finished;
    const std::string& name = collection.games[size_t(finished)];
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(finished));
    std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
    ASSERT_TRUE(query);
    query->SolveMinigame(Game(name));
    ASSERT_TRUE(Game(name)->IsFinished());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::TheWindowClosed));
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_TRUE(Tick(name)->IsVisibleInTree());
    for (int i = 0; i < GameCount(); ++i) {
        if (i == finished)
            continue;
        SCOPED_TRACE(collection.games[size_t(i)]);
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(i));
        Play(0.5);
        EXPECT_FALSE(Game(collection.games[size_t(i)])->IsFinished());
        ASSERT_NO_FATAL_FAILURE(ExpectNoOtherBoardDrawn(i));
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
    }
}

INSTANTIATE_TEST_SUITE_P(Finished, DemoFinishedBeforeARestartTest, ::testing::ValuesIn(kFinishedBoards),
                         [](const ::testing::TestParamInfo<FinishedBeforeARestart>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
