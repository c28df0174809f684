// Boards of the demo's "Puzzles" page entered, left for the page, the game quit and started again, entered
// once more and skipped by the HUD's button, through the real shell: every piece ends where the same skip
// puts it for a player who never left the board (a second player, made on the same machine, who enters the
// board fresh and skips it). The HUD read back from the save calls the board's skip once a click, as the
// HUD of a fresh start does.
#include "demo_puzzles.h"

#include "support/piece_places.h"

#include <string>

using namespace Tovik;
using namespace DemoTest;

namespace {

struct SRestartedSkip {
    const char* name;
    PuzzlesCollection collection;
    int game;
};

const SRestartedSkip kRestartedSkips[] = {
    {"ShapesFit",
     {2,
      "Tokens",
      "TokensPuzzles",
      "TokensScene",
      {"MoveTokens", "LinkedSliders", "VisitOnce", "MagicSquare", "ShapesFit", "Letters"}},
     4},
    {"Invitation",
     {9,
      "Gears",
      "GearsPuzzles",
      "GearsScene",
      {"Lantern", "Rings", "BallPath", "Beams", "Clockwork", "MusicBox", "Invitation"}},
     6},
    {"Lamps",
     {5,
      "Mazes",
      "MazesPuzzles",
      "MazesScene",
      {"Maze", "SlidingBlocks", "Pipes", "Circuit", "Lamps", "Sokoban"}},
     4},
};

struct DemoRestartedSkipTest : DemoPuzzlesFixture, ::testing::WithParamInterface<SRestartedSkip> {
    DemoRestartedSkipTest() : DemoPuzzlesFixture(GetParam().collection) {}

    const std::string& Name() const { return collection.games[size_t(GetParam().game)]; }
    // The HUD's skip button in the top left corner, once its ten seconds have charged; frames until the board
    // is finished and its pieces have come to rest.
    void SkipByTheHUD()
    {
        Play(10.5);
        Click(80, 40);
        Play(1.0 / 30);
        std::shared_ptr<CBaseMinigame> game = Game(Name());
        ASSERT_TRUE(game);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy() || game->FindAnimatedPart(); }));
    }
    TovikTest::PiecePlaces BoardPlaces() const
    {
        TovikTest::PiecePlaces places;
        std::shared_ptr<CBaseMinigame> game = Game(Name());
        TovikTest::CollectPlaces(game ? game->GetParentObject() : nullptr, places);
        return places;
    }
};

TEST_P(DemoRestartedSkipTest, ABoardLeftThenSkippedAfterARestartEndsWithEveryPieceOnItsSolvedPlace)
{
    const int index = GetParam().game;
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    Play(0.5);
    ASSERT_NO_FATAL_FAILURE(QuitAndEnterAgain(index));
    ASSERT_NO_FATAL_FAILURE(SkipByTheHUD());
    const TovikTest::PiecePlaces restarted = BoardPlaces();
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());

    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ann"));
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    ASSERT_NO_FATAL_FAILURE(SkipByTheHUD());
    EXPECT_EQ(TovikTest::UnlikePlaces(restarted, BoardPlaces()), "")
        << Name() << ": pieces off their solved places";
}

INSTANTIATE_TEST_SUITE_P(Boards, DemoRestartedSkipTest, ::testing::ValuesIn(kRestartedSkips),
                         [](const ::testing::TestParamInfo<SRestartedSkip>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
