// The keeper's tile box on the demo's "Puzzles" page, played through the real shell with real clicks: it
// opens from its tab, the launch button opens the mahjong of its hidden-object game, free pairs alike are
// clicked away until the jar pairs have found both things on the list, which ends the hidden-object game
// and with it the page's entry (its tick shows); the fast-forward's solve finishes the entry.
#include "demo_puzzles.h"

#include "game/hidden_objects/ho_instance.h"
#include "hierarchy/hierarchy.h"
#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"

using namespace Tovik;
using namespace DemoTest;

namespace {

struct DemoMatchPuzzlesTest : DemoPuzzlesFixture {
    DemoMatchPuzzlesTest() : DemoPuzzlesFixture({11, "Match", "MatchPuzzles", "MatchScene", {"Mahjong"}}) {}

    std::shared_ptr<CMahjongMinigame> Tiles() const
    {
        return InGame<CMahjongMinigame>("Mahjong", "Node.Frame.Tiles");
    }

    // The map takes no clicks while the board's own map is still being read into it.
    void WaitForTheBoardsMap(const std::string& game)
    {
        std::shared_ptr<CHierarchy> map = Game(game)->GetOwner();
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return map->IsBackgroundJobRunning(); }));
        // The pointer rests on the launch button before it is clicked.
        MovePointer(948, 572);
        Play(0.3);
    }

    // The launch button opens the board; then free pairs alike, as the board's hint finds them, until the
    // hidden-object game is done (the jars found its things).
    void ClearTheTiles()
    {
        std::shared_ptr<CMahjongMinigame> tiles = Tiles();
        ASSERT_TRUE(tiles);
        EXPECT_EQ(tiles->CountRemainingPieces(), 36);
        EXPECT_FALSE(tiles->IsActive());
        // The launch button shows while the tile box's hidden-object game has its board to open.
        ASSERT_TRUE(InGame<CWidget>("Mahjong", "Launch")->IsVisibleInTree());
        ASSERT_NO_FATAL_FAILURE(WaitForTheBoardsMap("Mahjong"));
        ClickAt({900.0f + 48.0f, 540.0f + 32.0f});
        Play(0.2);
        ASSERT_TRUE(tiles->IsActive()) << "the launch button opened the board";
        ASSERT_TRUE(tiles->IsVisibleInTree());
        for (int tries = 0; tries < 120 && !Game("Mahjong")->IsFinished(); ++tries) {
            const CMahjongMinigame::SPair pair = tiles->FindHintPair();
            if (!pair.first || !pair.second) {
                // The tiles move after a shuffle.
                Play(0.5);
                continue;
            }
            ClickAt(pair.first->GetWorldPosition());
            EXPECT_EQ(tiles->GetSelectedPiece(), pair.first);
            ClickAt(pair.second->GetWorldPosition());
            EXPECT_TRUE(pair.first->IsRemoving() && pair.second->IsRemoving());
            // Apart, so that two clicks on one spot are never one double click.
            Play(0.6);
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([this] { return !Game("Mahjong")->IsFinished(); }));
        EXPECT_EQ(tiles->CountRemainingPieces() % 2, 0);
    }
};

TEST_F(DemoMatchPuzzlesTest, TheTileBoxClearedByClicksEndsItsHiddenObjectGameAndShowsTheTick)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_TRUE(Tick("Mahjong"));
    EXPECT_FALSE(Tick("Mahjong")->IsVisible()) << "not solved yet";
    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    ASSERT_NO_FATAL_FAILURE(ClearTheTiles());
    EXPECT_TRUE(InGame<CHOInstance>("Mahjong", "Shelf.TileBox")->IsCompleted(false));
    EXPECT_TRUE(Game("Mahjong")->IsFinished());
    // The board's win, then the entry's finish by play, neither of them a skip.
    ASSERT_EQ(recorder.finishes.size(), 2u);
    for (int finish : recorder.finishes)
        EXPECT_NE(finish, CBaseMinigame::kResultSkip);
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick("Mahjong")->IsVisibleInTree());
}

TEST_F(DemoMatchPuzzlesTest, TheFastForwardsSolveFinishesTheEntry)
{
    FastForwardEveryGame();
}

} // namespace
