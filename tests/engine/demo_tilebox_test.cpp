// The keeper's tile box on the demo shed's shelf, a hidden-object round beside the story whose board is a
// small mahjong, played through the real shell: seen once the jar lights the shed, never the hint's answer
// while it is closed; a click leads to its round, whose list and running game are its own and not the
// workbench's; the launch button opens the board, the hint sparkles on a free pair, pairs go away by clicks;
// a board left in the middle is found again after a restart; cleared, the way leads back into the shed,
// where the box stands closed and the hero remarks on it once, and the workbench's round is as it was.
#include "demo_fixture.h"

#include "effects/particle_effect.h"
#include "game/hud/hud.h"
#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"

#include <set>
#include <string>
#include <tuple>

using namespace Tovik;

namespace {

struct DemoTileBoxTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> TileBox() const { return InShed<CWidget>("TileBox"); }
    std::shared_ptr<CWidget> ClosedBox() const { return InShed<CWidget>("TileBoxClosed"); }
    template <class T> std::shared_ptr<T> InBox(const std::string& path) const
    {
        return In<T>("TileBox", "Shed_TileBox.TileBoxScene.TileBoxGame." + path);
    }
    std::shared_ptr<CBaseMinigame> Game() const
    {
        return In<CBaseMinigame>("TileBox", "Shed_TileBox.TileBoxScene.TileBoxGame");
    }
    std::shared_ptr<CHOInstance> Instance() const { return InBox<CHOInstance>("Shelf.TileBox"); }
    std::shared_ptr<CHOInventory> List() const { return InBox<CHOInventory>("Inventory"); }
    std::shared_ptr<CMahjongMinigame> Tiles() const { return InBox<CMahjongMinigame>("Node.Frame.Tiles"); }
    std::shared_ptr<CLabel> Remark() const { return InHud<CLabel>("HUD.HeroRemark.RemarkText"); }

    // From the lit shed: a click on the box on the shelf, and its round's map with the tiles' own map read
    // into it.
    void OpenTheTileBox()
    {
        Click(352 + 32, 262 + 19);
        ASSERT_NO_FATAL_FAILURE(WaitFor("TileBox"));
        ASSERT_TRUE(Game() && Instance() && List());
        std::shared_ptr<CHierarchy> map = Game()->GetOwner();
        for (int frames = 0; map->IsBackgroundJobRunning() && frames < 300; ++frames)
            Play(1.0 / 60);
        ASSERT_FALSE(map->IsBackgroundJobRunning());
        Play(0.3);
        ASSERT_TRUE(Tiles());
    }
    // The launch button, which opens the board when it is not open yet.
    void OpenTheBoard()
    {
        if (!Tiles()->IsActive()) {
            MovePointer(948, 572);
            Play(0.3);
            Click(948, 572);
            Play(0.3);
        }
        ASSERT_TRUE(Tiles()->IsActive()) << "the launch button opened the board";
        ASSERT_TRUE(Tiles()->IsVisibleInTree());
    }
    // One free pair alike, as the board's hint finds it, clicked away.
    void TakeAPair()
    {
        std::shared_ptr<CMahjongMinigame> tiles = Tiles();
        CMahjongMinigame::SPair pair = tiles->FindHintPair();
        for (int tries = 0; (!pair.first || !pair.second) && tries < 20; ++tries) {
            // The tiles move after a shuffle.
            Play(0.5);
            pair = tiles->FindHintPair();
        }
        ASSERT_TRUE(pair.first && pair.second);
        const vec2 a = pair.first->GetWorldPosition(), b = pair.second->GetWorldPosition();
        Click(int(a.x), int(a.y));
        Play(1.0 / 30);
        EXPECT_EQ(tiles->GetSelectedPiece(), pair.first);
        Click(int(b.x), int(b.y));
        Play(1.0 / 30);
        EXPECT_TRUE(pair.first->IsRemoving() && pair.second->IsRemoving());
        // Apart, so that two clicks on one spot are never one double click.
        Play(0.6);
    }
    // Each piece left on the board: its cell and its picture.
    std::set<std::tuple<int, int, int, std::string>> Board() const
    {
        std::set<std::tuple<int, int, int, std::string>> board;
        for (const auto& piece : Tiles()->PiecesByRows())
            board.insert({piece->m_MahjongLayer, piece->m_MahjongRow, piece->m_MahjongColumn,
                          piece->GetTextureName()});
        return board;
    }
    void LeaveTheBox()
    {
        Click(24 + 48, 680 + 32);
        ASSERT_NO_FATAL_FAILURE(WaitFor("Shed"));
    }
};

TEST_F(DemoTileBoxTest, TheTileBoxIsNoStepOfTheStoryItsOwnRoundIsAMahjongAndClearedItCloses)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_TRUE(TileBox() && ClosedBox());
    EXPECT_FALSE(TileBox()->IsVisibleInTree()) << "the dark shed hides the box";
    ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
    EXPECT_TRUE(TileBox()->IsVisibleInTree()) << "the lit shed shows the box on the shelf";
    EXPECT_FALSE(ClosedBox()->IsVisibleInTree());

    // The hint leads on with the story (the workbench), never to the closed box.
    ASSERT_NO_FATAL_FAILURE(ExpectTheHintNotToLeadThrough(TileBox()));

    // The box leads to its round, set going on the way in, with the HUD's help line; the round's list and
    // running game are the box's own, and the workbench's round is left as it is.
    std::shared_ptr<CHOInstance> workbench = WorkbenchRound();
    ASSERT_TRUE(workbench);
    EXPECT_EQ(workbench->GetFoundItems(), 0);
    ASSERT_NO_FATAL_FAILURE(OpenTheTileBox());
    EXPECT_TRUE(Game()->IsRunning());
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud && hud->m_HelpLabel.Lock());
    EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "TILEBOX_HELP");
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    std::shared_ptr<CMahjongMinigame> tiles = Tiles();
    EXPECT_EQ(tiles->CountRemainingPieces(), 36);
    EXPECT_EQ(tiles->GetLayers(), 3);
    EXPECT_EQ(CHOInventory::GetActiveInventory(), List());
    EXPECT_EQ(List()->GetCurrentInstance(), Instance());
    EXPECT_EQ(Instance()->GetRequiredItemsCount(), 1);

    // While the board is open the hint sparkles on two free tiles alike.
    PressTheHint();
    auto one = InBox<CParticleEffect2D>("Node.Frame.Tiles.Hint1");
    auto two = InBox<CParticleEffect2D>("Node.Frame.Tiles.Hint2");
    ASSERT_TRUE(one && two);
    CMahjongMinigame::PiecePtr first, second;
    for (const auto& piece : tiles->PiecesByRows()) {
        if (piece->GetWorldPosition() == one->GetWorldPosition())
            first = piece;
        if (piece->GetWorldPosition() == two->GetWorldPosition())
            second = piece;
    }
    ASSERT_TRUE(first && second) << "each sparkle stands on a tile";
    EXPECT_TRUE(tiles->IsPieceSelectable(first) && tiles->IsPieceSelectable(second));
    EXPECT_TRUE(tiles->PiecesMatch(first, second)) << "the hint names a pair";
    Play(4.0);

    // Two pairs taken, then the shed, the garden and a restart: the board is found again as it was left.
    ASSERT_NO_FATAL_FAILURE(TakeAPair());
    ASSERT_NO_FATAL_FAILURE(TakeAPair());
    ASSERT_EQ(Tiles()->CountRemainingPieces(), 32);
    const auto left = Board();
    ASSERT_NO_FATAL_FAILURE(LeaveTheBox());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(OpenTheTileBox());
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    EXPECT_EQ(Tiles()->CountRemainingPieces(), 32);
    EXPECT_EQ(Board(), left) << "the tiles lie as they were left";

    // Cleared by play: the full moon's pair comes out from behind its clouds last, and only its taking ends
    // the round.
    for (int pairs = 0; pairs < 15; ++pairs) {
        ASSERT_FALSE(Game()->IsFinished()) << "tiles are left";
        ASSERT_NO_FATAL_FAILURE(TakeAPair());
    }
    ASSERT_EQ(Tiles()->CountRemainingPieces(), 2);
    for (const auto& piece : Tiles()->PiecesByRows())
        EXPECT_EQ(piece->GetTextureName(), "mj_fullmoon.png");
    EXPECT_FALSE(Instance()->IsCompleted(false));
    ASSERT_NO_FATAL_FAILURE(TakeAPair());
    for (int frames = 0; !Game()->IsFinished() && frames < 300; ++frames)
        Play(1.0 / 30);
    ASSERT_TRUE(Game()->IsFinished());
    EXPECT_FALSE(Game()->WasSkipped());
    EXPECT_TRUE(Instance()->IsCompleted(false)) << "the last pair found the charm";

    // Back in the shed the box stands closed, and the hero remarks on it; the workbench's round is as it
    // was, and its own list is the running one there.
    ASSERT_NO_FATAL_FAILURE(WaitFor("Shed"));
    EXPECT_FALSE(TileBox()->IsVisibleInTree());
    EXPECT_TRUE(ClosedBox()->IsVisibleInTree());
    std::shared_ptr<CLabel> remark = Remark();
    ASSERT_TRUE(remark);
    EXPECT_TRUE(remark->IsVisibleInTree());
    EXPECT_EQ(remark->GetText(), "TILEBOX_DONE");
    Play(7.0);
    workbench = WorkbenchRound();
    ASSERT_TRUE(workbench);
    EXPECT_EQ(workbench->GetFoundItems(), 0);
    EXPECT_FALSE(workbench->IsCompleted(false));
    ASSERT_NO_FATAL_FAILURE(EnterTheWorkbench());
    EXPECT_EQ(CHOInventory::GetActiveInventory(), WorkbenchList());
    EXPECT_EQ(WorkbenchList()->GetCurrentInstance(), WorkbenchRound());
    ASSERT_NO_FATAL_FAILURE(FindTheThing("Hammer"));
    EXPECT_EQ(WorkbenchRound()->GetFoundItems(), 1);
    EXPECT_TRUE(Instance()->IsCompleted(false)) << "the box's round stays done";
    ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());

    // After a restart the box is still closed, and the hero does not say it again.
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    EXPECT_FALSE(TileBox()->IsVisibleInTree());
    EXPECT_TRUE(ClosedBox()->IsVisibleInTree());
    remark = Remark();
    ASSERT_TRUE(remark);
    EXPECT_FALSE(remark->IsVisibleInTree() && remark->GetText() == "TILEBOX_DONE");
}

} // namespace
