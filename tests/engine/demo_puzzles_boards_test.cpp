// The boards collection on the demo's "Puzzles" page, played through the real shell with real clicks and
// drags: each game opens from the page in the collection's map (loaded once for the whole test), plays
// through real input to its end (a finish that the skip did not make) and shows its tick on the page; the
// fast-forward's solve finishes each game. The ladder, whose board stands in a map of its own, is pressed
// nail by nail.
#include "demo_puzzles.h"

#include "minigames/boards/ball_drop_minigame.h"
#include "minigames/boards/claw_machine_minigame.h"
#include "minigames/boards/find_path_minigame.h"
#include "minigames/boards/harbour_minigame.h"
#include "minigames/boards/ladder_minigame.h"
#include "minigames/boards/map_walking_minigame.h"
#include "minigames/boards/memo_gate_minigame.h"
#include "minigames/boards/picross_minigame.h"
#include "minigames/boards/rolling_balls_minigame.h"
#include "minigames/boards/tableware_minigame.h"
#include "minigames/boards/untangle_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <algorithm>
#include <iterator>
#include <set>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kBoardsGames[] = {"Untangle", "FindPath",     "Ladder",      "MapWalk",
                                    "Harbour",  "RollingBalls", "ClawMachine", "BallDrop",
                                    "Picross",  "MemoGate",     "Tableware"};
// The ladder's board stands in a map of its own.
const char* const kBoardsNodes[] = {"", "", "LadderPuzzles", "", "", "", "", "", "", "", ""};

struct DemoBoardsPuzzlesTest : DemoPuzzlesFixture {
    DemoBoardsPuzzlesTest()
        : DemoPuzzlesFixture({13, "Boards", "BoardsPuzzles", "BoardsScene",
                              std::vector<std::string>(std::begin(kBoardsGames), std::end(kBoardsGames)),
                              std::vector<std::string>(std::begin(kBoardsNodes), std::end(kBoardsNodes))})
    {
    }

    // The ladder entered from the page, its first nail driven in with a click, and the page again; index:
    // the ladder's place among the collection's games, nail: the nail driven.
    void DriveTheLaddersFirstNailAndLeave(int& index, std::shared_ptr<CPanel>& nail)
    {
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        index = int(std::find(collection.games.begin(), collection.games.end(), "Ladder") -
                    collection.games.begin());
        ASSERT_LT(index, GameCount());
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
        nail = InGame<CPanel>("Ladder", "Nail0");
        ASSERT_TRUE(nail);
        ClickAt(nail->GetWorldPosition());
        Play(0.5);
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
    }
    // The two pins that start on the wrong side of a cord dragged to their places; the second drag frees
    // every cord.
    void SolveTheCords()
    {
        auto game = std::dynamic_pointer_cast<CUntangleMinigame>(Game("Untangle"));
        ASSERT_TRUE(game);
        EXPECT_FALSE(game->IsUntangled());
        const struct {
            const char* pin;
            vec2 to;
        } moves[] = {{"Pin2", {700, 600}}, {"Pin4", {850, 400}}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.pin);
            auto pin = InGame<CUntangledKnot>("Untangle", move.pin);
            ASSERT_TRUE(pin);
            DragFromTo(pin->GetWorldPosition(), move.to);
            EXPECT_NEAR(pin->GetWorldPosition().x, move.to.x, 2.0f);
            EXPECT_NEAR(pin->GetWorldPosition().y, move.to.y, 2.0f);
        }
        EXPECT_TRUE(game->IsUntangled());
    }
    // Two strokes along the road: from the village to the bridge (the checkpoint), then on to the
    // lighthouse.
    void DrawTheWay()
    {
        auto game = std::dynamic_pointer_cast<CFindPathMinigame>(Game("FindPath"));
        ASSERT_TRUE(game);
        DragFromTo({150, 620}, {462, 412});
        EXPECT_EQ(game->GetLastCheckpoint(), InGame<CPathpoint>("FindPath", "Bridge"));
        EXPECT_EQ(game->GetCommittedLinks().size(), 2u);
        DragFromTo({450, 420}, {862, 235});
        // The route is drawn by the game itself, over its picture of the map: the map panel that takes the
        // strokes lies over it unseen, so it hides none of it.
        auto map = InGame<CWidget>("FindPath", "Map");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->GetColor().a, 0.0f);
        EXPECT_FALSE(game->GetTextureName().empty());
    }
    // Every nail pressed in, one click each.
    void PressEveryNail()
    {
        auto game = std::dynamic_pointer_cast<CLadderMinigame>(Game("Ladder"));
        ASSERT_TRUE(game);
        ASSERT_EQ(game->GetNails().size(), 8u) << "the ladder's map holds its nails and nothing else";
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            auto nail = InGame<CPanel>("Ladder", "Nail" + std::to_string(i));
            ASSERT_TRUE(nail);
            EXPECT_EQ(nail->GetScale().x, 1.0f) << "the nail stands out";
            ClickAt(nail->GetWorldPosition());
            Play(0.5);   // two clicks on one spot within the double-click time are one double click
            if (i < 7) { // the last one finishes the ladder, which leads back to the page at once
                EXPECT_LT(nail->GetScale().x, 0.8f) << "the nail is seen driven in";
            }
        }
    }
    // The keeper walked a cell a click to the well and on to the lighthouse, each leg in its fewest steps.
    void WalkTheRounds()
    {
        auto game = std::dynamic_pointer_cast<CMapMinigame>(Game("MapWalk"));
        ASSERT_TRUE(game);
        const int cells[][2] = {{2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 1}};
        for (const auto& cell : cells) {
            SCOPED_TRACE(std::to_string(cell[0]) + ":" + std::to_string(cell[1]));
            ClickAt(vec2{float(cell[0] * 128 + 64), float(cell[1] * 128 + 64)});
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->m_Moving; }));
            EXPECT_FLOAT_EQ(game->m_CurPos.x, float(cell[0]));
            EXPECT_FLOAT_EQ(game->m_CurPos.y, float(cell[1]));
        }
    }
    // The boat dragged past halfway to the cove, then sent on to the lighthouse's quay by a click.
    void SailTheBoat()
    {
        auto game = std::dynamic_pointer_cast<CHarborMinigame>(Game("Harbour"));
        auto boat = InGame<CHarborMGShip>("Harbour", "Boat");
        ASSERT_TRUE(game && boat);
        DragFromTo(boat->GetWorldPosition(), {420, 440});
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return boat->IsMoving(); }));
        EXPECT_EQ(boat->m_CurrentHarbor.Lock(), InGame<CHarbor>("Harbour", "Cove"));
        ClickAt(boat->GetWorldPosition());
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return boat->IsMoving(); }));
    }
    // The ball selected by one click, then rolled right, down, right and down onto its mark, a click on the
    // arrow shown each time.
    void RollTheBall()
    {
        auto game = std::dynamic_pointer_cast<CRollingBallsMinigame>(Game("RollingBalls"));
        ASSERT_TRUE(game);
        ClickOn(InGame<CRBBall>("RollingBalls", "Balls.Ball9"));
        ASSERT_TRUE(game->GetSelectedBall());
        for (const char* arrow : {"Right", "Down", "Right", "Down"}) {
            SCOPED_TRACE(arrow);
            auto button =
                InGame<CRBMoveButton>("RollingBalls", std::string("MoveButtons.MoveButton_") + arrow);
            ASSERT_TRUE(button && button->IsVisibleInTree());
            ClickOn(button);
            UntilIdle([&] { return game->IsBusy(); });
            Play(0.5); // two clicks on one spot within the double-click time are one double click
        }
    }
    // The claw steered right twice to the prize, released, brought back left twice and to the front row,
    // and released over the chute.
    void FetchThePrize()
    {
        auto game = std::dynamic_pointer_cast<CAutomatMinigame>(Game("ClawMachine"));
        ASSERT_TRUE(game);
        for (const char* button : {"Right", "Right", "Release", "Left", "Left", "Down"}) {
            SCOPED_TRACE(button);
            ClickOn(InGame<CWidget>("ClawMachine", button));
            UntilIdle([&] { return game->IsBusy(); });
            Play(0.5);
        }
        EXPECT_TRUE(game->m_Picked);
        // The player sees the prize in the claw, gone from where it lay.
        auto carried = InGame<CWidget>("ClawMachine", "Claw.Carried");
        auto lying = InGame<CWidget>("ClawMachine", "Prize");
        ASSERT_TRUE(carried && lying);
        EXPECT_TRUE(carried->IsVisibleInTree());
        EXPECT_FALSE(lying->IsVisibleInTree());
        ClickOn(InGame<CWidget>("ClawMachine", "Release"));
    }
    // The middle shelf slid left under the left marble and then right under the right one by its buttons,
    // the lower shelf dragged two blocks right under the right marble: both drop into the tray.
    void DropTheMarbles()
    {
        auto game = std::dynamic_pointer_cast<CBallDropMinigame>(Game("BallDrop"));
        ASSERT_TRUE(game);
        auto where = [&](int ball) {
            auto marble = InGame<CBDBall>("BallDrop", "Balls.Ball" + std::to_string(ball));
            return marble
                       ? std::to_string(marble->m_CurrentRow) + ":" + std::to_string(marble->m_PositionInRow)
                       : std::string("none");
        };
        EXPECT_EQ(where(0) + " " + where(1), "0:1 0:3");
        for (const char* button : {"ControllButtonL1", "ControllButtonR1", "ControllButtonR1"}) {
            SCOPED_TRACE(button);
            ClickOn(InGame<CWidget>("BallDrop", std::string("Buttons.") + button));
            UntilIdle([&] { return game->IsBusy(); });
            Play(0.5); // two clicks on one spot within the double-click time are one double click
        }
        EXPECT_EQ(where(0) + " " + where(1), "3:1 1:2")
            << "the left marble in the tray, the right on the lower shelf";
        EXPECT_FALSE(game->IsFinished());
        auto shelf = InGame<CBDBlocksRow>("BallDrop", "Rows.Row2");
        ASSERT_TRUE(shelf);
        const vec2 from = shelf->GetWorldPosition() + vec2{200, 40};
        DragFromTo(from, from + vec2{160, 0});
        UntilIdle([&] { return game->IsBusy(); });
        EXPECT_EQ(shelf->m_CurrentShift, 2);
        EXPECT_EQ(where(1), "3:3");
    }
    // Every square of the stage's picture inked by a click; the clues of the first row name its runs.
    void InkThePicture()
    {
        auto game = std::dynamic_pointer_cast<CPicrossMinigame>(Game("Picross"));
        ASSERT_TRUE(game);
        ASSERT_EQ(game->RowCount(), 7u);
        ASSERT_EQ(game->ColumnCount(), 7u);
        // Each row's clue labels show its runs, the last run nearest the grid.
        for (int r = 0; r < 7; ++r) {
            std::vector<int> runs;
            for (int c = 0, run = 0; c <= 7; ++c) {
                if (c < 7 && game->GetTile(r, c)->expected) {
                    ++run;
                } else if (run > 0) {
                    runs.push_back(run);
                    run = 0;
                }
            }
            std::string clues, shown;
            for (int run : runs)
                clues += std::to_string(run) + " ";
            for (int j = 0; j < 4; ++j) {
                auto label =
                    InGame<CLabel>("Picross", "Grid.RowClue" + std::to_string(r) + "_" + std::to_string(j));
                ASSERT_TRUE(label);
                if (!label->GetText().empty())
                    shown += label->GetText() + " ";
            }
            EXPECT_EQ(shown, clues) << "row " << r;
        }
        int inked = 0;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c) {
                SCOPED_TRACE(std::to_string(r) + ":" + std::to_string(c));
                auto tile = game->GetTile(r, c);
                ASSERT_TRUE(tile);
                EXPECT_FALSE(tile->IsFilled()) << "the notebook starts blank";
                if (!tile->expected)
                    continue;
                ClickOn(
                    InGame<CWidget>("Picross", "Grid.Tile" + std::to_string(r) + "_" + std::to_string(c)));
                Play(0.2);
                EXPECT_TRUE(tile->IsFilled());
                ++inked;
            }
        EXPECT_GT(inked, 10);
    }
    std::shared_ptr<CMemoGateMinigame> MemoGate() const
    {
        return std::dynamic_pointer_cast<CMemoGateMinigame>(Game("MemoGate"));
    }
    // The gems shown glowing in their sockets, one a socket, then let go by the button: they fall to the
    // cobbles and come to rest there.
    void LetTheGemsGo()
    {
        auto game = MemoGate();
        ASSERT_TRUE(game);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->QueuedSteps() > 0; }));
        const auto gems = game->GetGems();
        ASSERT_EQ(gems.size(), 4u);
        std::set<std::shared_ptr<CWidget>> sockets;
        for (const auto& gem : gems) {
            ASSERT_TRUE(gem->GetHomeSlot());
            sockets.insert(gem->GetHomeSlot());
            EXPECT_EQ(gem->GetWorldPosition(), gem->GetHomeSlot()->GetWorldPosition());
            EXPECT_TRUE(gem->IsVisibleInTree());
        }
        EXPECT_EQ(sockets.size(), 4u) << "one gem a socket";
        ClickOn(InGame<CWidget>("MemoGate", "LetGo"));
        auto moving = [&] {
            for (const auto& gem : game->GetGems())
                if (gem->IsMoving())
                    return true;
            return false;
        };
        ASSERT_NO_FATAL_FAILURE(UntilIdle(moving));
        for (const auto& gem : game->GetGems())
            EXPECT_GT(gem->GetWorldPosition().y, 560.0f) << "fallen to the cobbles";
    }
    // A gem dragged from the cobbles into the socket it glowed in.
    void CarryHome(const std::shared_ptr<CMemoGem>& gem)
    {
        ASSERT_TRUE(gem && gem->GetHomeSlot());
        DragFromTo(gem->GetWorldPosition(), gem->GetHomeSlot()->GetWorldPosition());
        EXPECT_TRUE(gem->IsInOwnSlot());
    }
    // Every gem let go and carried back to its socket; the last one finishes the game.
    void BringTheGemsHome()
    {
        ASSERT_NO_FATAL_FAILURE(LetTheGemsGo());
        auto game = MemoGate();
        // Gems may come to rest on one another: the one made last lies on top, so it is taken first.
        const auto gems = game->GetGems();
        for (auto gem = gems.rbegin(); gem != gems.rend(); ++gem)
            if (!(*gem)->IsInOwnSlot()) {
                ASSERT_NO_FATAL_FAILURE(CarryHome(*gem));
            }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
    }
    // Both places laid from the piles, a click on the pile and one on the place for each plate, then each
    // bowl, and every piece of cutlery that lies head down turned by a click.
    void LayTheTable()
    {
        auto game = std::dynamic_pointer_cast<CTableWareMinigame>(Game("Tableware"));
        ASSERT_TRUE(game);
        // The pieces stand on their middles.
        auto press = [&](const std::string& path) {
            auto piece = InGame<CWidget>("Tableware", path);
            ASSERT_TRUE(piece) << path;
            ClickAt(piece->GetWorldPosition());
            Play(0.3);
        };
        for (int n : {1, 2})
            EXPECT_TRUE(
                InGame<CMinigameObject>("Tableware", "Plates.Plate" + std::to_string(n))->IsTextureEmpty())
                << "the places start bare";
        for (const char* kind : {"Plate", "Bowl"})
            for (int n : {1, 2}) {
                SCOPED_TRACE(std::string(kind) + std::to_string(n));
                ASSERT_NO_FATAL_FAILURE(press(std::string(kind) + "PileButton"));
                EXPECT_TRUE(std::string(kind) == "Plate" ? game->IsCarryingPlate() : game->IsCarryingBowl());
                ASSERT_NO_FATAL_FAILURE(press("Plates.Plate" + std::to_string(n)));
                EXPECT_FALSE(game->IsCarryingPlate() || game->IsCarryingBowl());
                auto put =
                    InGame<CMinigameObject>("Tableware", std::string(kind) + "s." + kind + std::to_string(n));
                ASSERT_TRUE(put);
                EXPECT_FALSE(put->IsTextureEmpty());
            }
        for (const char* piece : {"Fork", "Knife", "Spoon"})
            for (int n : {1, 2}) {
                const std::string path = std::string("WrongCutlery.") + piece + "Wrong" + std::to_string(n);
                auto wrong = InGame<CWidget>("Tableware", path);
                ASSERT_TRUE(wrong);
                if (!wrong->IsVisibleInTree())
                    continue;
                ASSERT_NO_FATAL_FAILURE(press(path));
                EXPECT_FALSE(wrong->IsVisibleInTree());
            }
    }
    void Solve(int index)
    {
        if (index == 0)
            SolveTheCords();
        else if (index == 1)
            DrawTheWay();
        else if (index == 2)
            PressEveryNail();
        else if (index == 3)
            WalkTheRounds();
        else if (index == 4)
            SailTheBoat();
        else if (index == 5)
            RollTheBall();
        else if (index == 6)
            FetchThePrize();
        else if (index == 7)
            DropTheMarbles();
        else if (index == 8)
            InkThePicture();
        else if (index == 9)
            BringTheGemsHome();
        else
            LayTheTable();
    }
};

TEST_F(DemoBoardsPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

TEST_F(DemoBoardsPuzzlesTest, TheMemoGateLeftMidGameIsDealtAnewOnTheWayInAndSolvedThen)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    const int index = int(std::find(collection.games.begin(), collection.games.end(), "MemoGate") -
                          collection.games.begin());
    ASSERT_LT(index, GameCount());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    ASSERT_NO_FATAL_FAILURE(LetTheGemsGo());
    const auto gems = MemoGate()->GetGems();
    ASSERT_NO_FATAL_FAILURE(CarryHome(gems.back())); // the one on top
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    EXPECT_FALSE(Tick("MemoGate")->IsVisible());
    // On the way in again the same gems glow in their sockets once more, to be marked and let go anew.
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    EXPECT_EQ(MemoGate()->GetGems(), gems);
    EXPECT_FALSE(MemoGate()->IsFinished());
    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(BringTheGemsHome());
    ASSERT_EQ(recorder.finishes.size(), 1u);
    EXPECT_NE(recorder.finishes.back(), CBaseMinigame::kResultSkip);
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick("MemoGate")->IsVisibleInTree());
}

TEST_F(DemoBoardsPuzzlesTest, TheLaddersArrowLeadsBackMidGameAndItsNailsStayDriven)
{
    int index = 0;
    std::shared_ptr<CPanel> nail;
    ASSERT_NO_FATAL_FAILURE(DriveTheLaddersFirstNailAndLeave(index, nail));
    EXPECT_FALSE(Game("Ladder")->IsFinished());
    EXPECT_FALSE(Tick("Ladder")->IsVisible());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    auto game = std::dynamic_pointer_cast<CLadderMinigame>(Game("Ladder"));
    ASSERT_TRUE(game);
    int driven = 0;
    for (const auto& holder : game->GetNails())
        driven += holder->state == 0 ? 1 : 0;
    EXPECT_EQ(driven, 1) << "the nail driven before stays in";
    EXPECT_LT(nail->GetScale().x, 0.8f);
}

// A nail driven in and the ladder left for the page: the switch back writes the page's save, so that a kill
// there (before any quit) and a restart find the nail still in.
TEST_F(DemoBoardsPuzzlesTest, ANailDrivenInIsKeptByAKillAfterTheLadderIsLeft)
{
    int index = 0;
    std::shared_ptr<CPanel> nail;
    ASSERT_NO_FATAL_FAILURE(DriveTheLaddersFirstNailAndLeave(index, nail));
    Project()->WaitForSaveJob();

    ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::AKill));
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    auto game = std::dynamic_pointer_cast<CLadderMinigame>(Game("Ladder"));
    ASSERT_TRUE(game);
    int driven = 0;
    for (const auto& holder : game->GetNails())
        driven += holder->state == 0 ? 1 : 0;
    EXPECT_EQ(driven, 1) << "the nail driven before the kill stays in";
    nail = InGame<CPanel>("Ladder", "Nail0");
    ASSERT_TRUE(nail);
    EXPECT_LT(nail->GetScale().x, 0.8f);
}

TEST_F(DemoBoardsPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    // The notebook's skip inks the picture square by square, the gate's lays its gems home and plays its
    // success, and the table's lays every piece: each game finishes once they have run, at its next update.
    FastForwardEveryGame({}, {}, [](int i) {
        const std::string name = kBoardsGames[i];
        return name == "Picross" || name == "MemoGate" || name == "Tableware" ? FastForwardEnd::OnTheNextFrame
                                                                              : FastForwardEnd::BySolve;
    });
}

} // namespace
