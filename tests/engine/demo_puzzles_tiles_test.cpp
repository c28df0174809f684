// The tiles collection on the demo's "Puzzles" page, played through the real shell with real clicks: the
// carved lid opens from its tab with its squares mixed, is put right by a drag and clicks that swap two
// squares at a time; the night sky and the lit lantern open mixed and are put right by exchanges of
// neighbouring tiles, by drags and clicks; each finishes by play and shows its tick on the page; the
// keeper's books are slid back by presses and the chapel's heads carried home by clicks; the lighthouse's
// pieces are dragged onto their places and turned there by clicks; the two lamps, in a map of their own, are
// dragged along the rails and carried round by clicks on the turntable; the fast-forward's solve finishes
// every game.
#include "demo_puzzles.h"

#include "../minigames/tiles/sliding_board.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/framework/pathpoint.h"
#include "minigames/tiles/blocks_minigame.h"
#include "minigames/tiles/bookcase_minigame.h"
#include "minigames/tiles/catch_prey_minigame.h"
#include "minigames/tiles/chapel_minigame.h"
#include "minigames/tiles/jigsaw_minigame.h"
#include "minigames/tiles/jumping_blocks_minigame.h"
#include "minigames/tiles/place_and_toggle_minigame.h"
#include "minigames/tiles/portal_minigame.h"
#include "minigames/tiles/positions_minigame.h"
#include "minigames/tiles/relief_minigame.h"
#include "minigames/tiles/separate_minigame.h"
#include "minigames/tiles/statue_minigame.h"
#include "minigames/tiles/swap_neighbours_minigame.h"
#include "minigames/tiles/swap_similar_minigame.h"
#include "minigames/tiles/switchable_mosaic_minigame.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

using namespace Tovik;
using namespace DemoTest;

namespace {

// The collection's games in the page's order.
const char* const kTilesGames[] = {"Relief",    "SwapSimilar",   "SwapNeighbours", "PlaceAndToggle",
                                   "Portal",    "JumpingBlocks", "Statue",         "Separate",
                                   "CatchPrey", "Positions",     "Mosaic",         "BookCase",
                                   "Chapel",    "Jigsaw",        "Blocks"};
// The blocks game, which takes the pieces of its whole map, stands in a map of its own.
const char* const kTilesNodes[] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "BlocksPuzzles"};

struct DemoTilesPuzzlesTest : DemoPuzzlesFixture {
    DemoTilesPuzzlesTest()
        : DemoPuzzlesFixture({8, "Tiles", "TilesPuzzles", "TilesScene",
                              std::vector<std::string>(std::begin(kTilesGames), std::end(kTilesGames)),
                              std::vector<std::string>(std::begin(kTilesNodes), std::end(kTilesNodes))})
    {
    }

    // The centre of a cell of the lid on the screen.
    static vec2 CellCentre(CReliefMinigame& relief, int column, int row)
    {
        const vec2 corner = relief.GetWorldPosition();
        return vec2{corner.x + (float(column) + 0.5f) * relief.GetCellWidth(),
                    corner.y + (float(row) + 0.5f) * relief.GetCellHeight()};
    }
    static std::pair<int, int> CellOf(const CHOReliefPiece& piece)
    {
        return {int(piece.m_position.x / piece.m_cellWidth), int(piece.m_position.y / piece.m_cellHeight)};
    }

    std::shared_ptr<CReliefMinigame> Lid() const
    {
        return CastByClassDescriptor<CReliefMinigame>(Game("Relief"));
    }
    // The cell each square of the lid lies in, in the squares' order.
    std::vector<std::pair<int, int>> LidCells() const
    {
        std::vector<std::pair<int, int>> cells;
        for (const auto& piece : Lid()->GetPieces())
            cells.push_back(CellOf(*piece));
        return cells;
    }
    void UntilTheSquaresRest()
    {
        std::shared_ptr<CReliefMinigame> relief = Lid();
        ASSERT_TRUE(relief);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] {
            const ReliefPieces& pieces = relief->GetPieces();
            return std::any_of(pieces.begin(), pieces.end(),
                               [](const auto& piece) { return piece->m_moving; });
        }));
    }
    // The first square not in its own cell is swapped into it, by a drag or by two clicks; nothing happens
    // when every square is home.
    void PutTheNextSquareHome(bool byDrag)
    {
        std::shared_ptr<CReliefMinigame> relief = Lid();
        ASSERT_TRUE(relief);
        const int columns = relief->m_HorizontalPieces, rows = relief->m_VerticalPieces;
        for (int i = 0; i < columns * rows; ++i) {
            const std::pair<int, int> home{i % columns, i / columns};
            const std::pair<int, int> at = CellOf(*relief->GetPieces()[size_t(i)]);
            if (at == home)
                continue;
            ASSERT_FALSE(relief->IsFinished());
            const vec2 from = CellCentre(*relief, at.first, at.second);
            const vec2 to = CellCentre(*relief, home.first, home.second);
            if (byDrag) {
                DragFromTo(from, to);
            } else {
                ClickAt(from);
                // (Two clicks on one spot within the double-click time are one double click.)
                Play(0.5);
                ClickAt(to);
            }
            ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
            Play(0.1);
            ASSERT_EQ(CellOf(*relief->GetPieces()[size_t(i)]), home);
            return;
        }
    }
    // Each cell in turn gets its own square: the first swap by a drag, the others by two clicks.
    void PutTheLidRight()
    {
        ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
        ASSERT_FALSE(Lid()->IsSolved()) << "the lid does not start solved";
        const size_t squares = Lid()->GetPieces().size();
        for (size_t swap = 0; swap < squares && !Lid()->IsSolved(); ++swap)
            ASSERT_NO_FATAL_FAILURE(PutTheNextSquareHome(swap == 0));
        ASSERT_TRUE(Lid()->IsSolved());
    }

    // The cell of a swap tile's resting place (its position is its centre).
    template <class T> static std::pair<int, int> TileCell(const T& tile, const vec2& position)
    {
        return {int(std::floor(position.x / tile.GetWidth())),
                int(std::floor(position.y / tile.GetHeight()))};
    }
    // A swap board put right cell by cell in reading order: each cell's own tile is carried there by
    // exchanges with its neighbours, along its row first, then up its column, so no tile already home moves
    // again; drags and clicks take turns.
    template <class G> void PutTheTilesRight(const std::string& name)
    {
        auto game = CastByClassDescriptor<G>(Game(name));
        ASSERT_TRUE(game);
        const auto& tiles = game->GetElements();
        ASSERT_EQ(tiles.size(), 9u);
        auto moving = [&] { return game->IsBusy(); };
        ASSERT_FALSE(game->IsSolved()) << "the board does not start solved";
        const vec2 origin = game->GetWorldPosition();
        auto centre = [&](std::pair<int, int> cell) {
            const float w = tiles[0]->GetWidth(), h = tiles[0]->GetHeight();
            return vec2{origin.x + (float(cell.first) + 0.5f) * w,
                        origin.y + (float(cell.second) + 0.5f) * h};
        };
        bool drag = true;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::pair<int, int> home{column, row};
                auto tile = *std::find_if(tiles.begin(), tiles.end(), [&](const auto& candidate) {
                    return TileCell(*candidate, candidate->m_CorrectLocation) == home;
                });
                for (int step = 0; TileCell(*tile, tile->GetPosition()) != home; ++step) {
                    ASSERT_LT(step, 6);
                    ASSERT_FALSE(game->IsFinished());
                    const std::pair<int, int> at = TileCell(*tile, tile->GetPosition());
                    std::pair<int, int> next = at;
                    if (at.first != column)
                        next.first += at.first < column ? 1 : -1;
                    else
                        next.second -= 1;
                    if (drag) {
                        DragFromTo(centre(at), centre(next));
                    } else {
                        ClickAt(centre(at));
                        Play(0.5); // two clicks on one spot soon after each other would be a double click
                        ClickAt(centre(next));
                    }
                    drag = !drag;
                    ASSERT_NO_FATAL_FAILURE(UntilIdle(moving));
                    Play(0.1);
                    ASSERT_EQ(TileCell(*tile, tile->GetPosition()), next);
                }
            }
    }

    // The flagstones filled by candles dragged from the tray, in an order the board is authored for.
    void LightEveryStone()
    {
        auto game = CastByClassDescriptor<CPlaceAndToggleMinigame>(Game("PlaceAndToggle"));
        ASSERT_TRUE(game);
        std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> candles = game->CollectPieces();
        ASSERT_EQ(candles.size(), 15u);
        const std::pair<int, int> order[] = {{0, 1}, {0, 2}, {1, 1}, {1, 0}, {1, 2}, {1, 3}, {0, 3}, {2, 0},
                                             {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 0}};
        const vec2 corner = game->GetWorldPosition();
        const vec2 field = game->GetFieldSize();
        size_t next = 0;
        for (const auto& [x, y] : order) {
            ASSERT_FALSE(game->IsFinished());
            ASSERT_EQ(game->GetFieldState(x, y), CPlaceAndToggleMinigame::kActive) << x << ":" << y;
            DragFromTo(candles[next++]->GetWorldPosition(),
                       vec2{corner.x + (float(x) + 0.5f) * field.x, corner.y + (float(y) + 0.5f) * field.y});
            Play(0.1);
            ASSERT_EQ(game->GetFieldState(x, y), CPlaceAndToggleMinigame::kOccupied) << x << ":" << y;
        }
    }

    // The sky through the portal put right by the arrows that undo its mix, each shift gliding.
    void ShiftTheSkyBack()
    {
        auto game = CastByClassDescriptor<CPortalMinigame>(Game("Portal"));
        ASSERT_TRUE(game);
        ASSERT_FALSE(game->CheckRequiredPositions()) << "the sky does not start right";
        for (const char* arrow : {"Column2Up", "Row2Right", "Column1Down", "Row0Left"}) {
            SCOPED_TRACE(arrow);
            ASSERT_FALSE(game->IsFinished());
            ClickOn(InGame<CWidget>("Portal", arrow));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
            Play(0.1);
        }
    }

    // The fireflies and the moths traded by the fifteen presses of the classic solution.
    void TradeThePerches()
    {
        auto board = InGame<CJumpingBlocksBoard>("JumpingBlocks", "Blocks");
        ASSERT_TRUE(board);
        for (int column : {2, 4, 5, 3, 1, 0, 2, 4, 6, 5, 3, 1, 2, 4, 3}) {
            ASSERT_FALSE(Game("JumpingBlocks")->IsFinished());
            auto block = board->BlockAt(column, 0);
            ASSERT_TRUE(block);
            const uint32_t from = block->m_BoardPositionX;
            ClickOn(block);
            Play(0.5); // two clicks on one spot soon after each other would be a double click
            ASSERT_NE(block->m_BoardPositionX, from) << column;
        }
    }

    // The figurines carried through the spare niche into their own: the lantern out first, then each in.
    void SetTheFigurines()
    {
        auto niche = [&](int i) { return InGame<CStatueObjectSlot>("Statue", "Niche" + std::to_string(i)); };
        auto figure = [&](const char* name) {
            return InGame<CStatueObject>("Statue", std::string("Figure_") + name);
        };
        struct Step {
            const char* figure;
            int niche;
        };
        for (const Step& step : {Step{"lantern", 3}, Step{"owl", 0}, Step{"cat", 1}, Step{"lantern", 2}}) {
            SCOPED_TRACE(step.figure);
            ASSERT_FALSE(Game("Statue")->IsFinished());
            ASSERT_TRUE(figure(step.figure) && niche(step.niche));
            DragFromTo(CentreOf(figure(step.figure)), niche(step.niche)->GetWorldPosition());
            Play(0.1);
            ASSERT_EQ(niche(step.niche)->m_CurObject.Lock(), figure(step.figure));
        }
    }

    // Three lilies pulled out of the clump to three sides, the fourth left in the middle; then the
    // flowers open and the game ends. The clump's lilies overlap, so each drag starts on a lily still in
    // the clump and carries whichever lily lies on top there.
    void PullTheLiliesApart()
    {
        auto game = Game("Separate");
        const vec2 centre{512.0f, 384.0f};
        const vec2 places[] = {
            {centre.x - 140.0f, centre.y}, {centre.x + 140.0f, centre.y}, {centre.x, centre.y - 140.0f}};
        auto inTheClump = [&] {
            for (int i = 0; i < 4; ++i) {
                auto lily = InGame<CSeparateMGFloatingObject>("Separate", "Lily" + std::to_string(i));
                const vec2 at = lily->GetWorldPosition();
                if (std::fabs(at.x - centre.x) < 60.0f && std::fabs(at.y - centre.y) < 60.0f)
                    return lily;
            }
            return std::shared_ptr<CSeparateMGFloatingObject>();
        };
        for (const vec2& place : places) {
            auto lily = inTheClump();
            ASSERT_TRUE(lily);
            DragFromTo(lily->GetWorldPosition(), place);
            Play(0.1);
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
    }

    // The glowworm fenced in by the three stones the board is authored for.
    void FenceInTheGlowworm()
    {
        auto game = CastByClassDescriptor<CCatchPreyMinigame>(Game("CatchPrey"));
        ASSERT_TRUE(game);
        for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{3, 4}, {2, 2}, {2, 3}}) {
            ASSERT_FALSE(game->IsFinished());
            auto bush = game->BlockAt(x, y);
            ASSERT_TRUE(bush);
            ASSERT_EQ(bush->m_BlockType, CCatchPreyBlock::kNormal) << x << ":" << y;
            ClickAt(bush->GetWorldPosition()); // its pivot is its centre
            Play(0.5); // two clicks on one spot soon after each other would be a double click
            ASSERT_EQ(bush->m_BlockType, CCatchPreyBlock::kLocked) << x << ":" << y;
        }
    }

    // Each bead slid one slot at a time to the mark under its wire, then the bell rung.
    void SlideTheBeadsHome()
    {
        auto game = CastByClassDescriptor<CPositionsMinigame>(Game("Positions"));
        ASSERT_TRUE(game);
        for (const auto& bead : game->ResolvedElements()) {
            SCOPED_TRACE(bead->GetName());
            while (bead->GetCurrentSlot() != bead->GetFinalSlot()) {
                const int from = bead->GetCurrentSlot();
                const int to = from + (bead->GetFinalSlot() > from ? 1 : -1);
                DragFromTo(bead->GetWorldPosition(),
                           bead->ParentToWorld(bead->GetSlotPosition(unsigned(to)), false));
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
                ASSERT_EQ(bead->GetCurrentSlot(), to);
            }
        }
        ASSERT_FALSE(game->IsFinished());
        ClickOn(InGame<CWidget>("Positions", "Bell"));
        Play(0.1);
    }

    // The lantern in the window put together by the drags that undo its mix, each line dragged past the
    // turn by a tile from the middle of the window.
    void TurnTheWindowsLinesBack()
    {
        auto game = CastByClassDescriptor<CSwitchableMosaicMinigame>(Game("Mosaic"));
        ASSERT_TRUE(game);
        ASSERT_FALSE(game->CheckRequiredPositions()) << "the lantern does not start whole";
        struct Turn {
            bool vertical;
            int line, by;
        };
        for (const Turn& turn : {Turn{false, 1, 1}, Turn{true, 1, 1}, Turn{false, 2, -1}}) {
            ASSERT_FALSE(game->IsFinished());
            const int column = turn.vertical ? turn.line : 2, row = turn.vertical ? 2 : turn.line;
            const vec2 from =
                game->GetWorldPosition() + game->CellPosition(column, row) + game->m_SizeOfBigPiece * 0.5f;
            const float along = 0.7f * (turn.vertical ? game->m_SizeOfBigPiece.y : game->m_SizeOfBigPiece.x);
            DragFromTo(from, from + (turn.vertical ? vec2{0.0f, along * float(turn.by)}
                                                   : vec2{along * float(turn.by), 0.0f}));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->IsBusy(); }));
            Play(0.1);
        }
    }

    // The books slid back by presses on the side each is to go, along the shortest run of moves.
    void PutTheBooksBack()
    {
        auto game = CastByClassDescriptor<CBookCaseMinigame>(Game("BookCase"));
        ASSERT_TRUE(game);
        SlidingBoard::Cells cells;
        for (const auto& row : game->GetGrid())
            for (const auto& block : row)
                cells.push_back(block->IsEmpty() ? "-" : block->GetWidget()->GetName().substr(5));
        const SlidingBoard::Cells goal{"red", "orange", "green", "blue", "-", "violet"};
        ASSERT_NE(cells, goal) << "the books do not start in order";
        const auto moves = SlidingBoard::Solve(cells, goal, 3);
        ASSERT_FALSE(moves.empty());
        for (const SlidingBoard::SSlide& move : moves) {
            ASSERT_FALSE(game->IsFinished());
            auto book = InGame<CMinigameObject>("BookCase", "Book_" + move.piece);
            ASSERT_TRUE(book);
            const vec2 centre = CentreOf(book);
            ClickAt(vec2{centre.x + float(move.dx) * book->GetWidth() / 4,
                         centre.y + float(move.dy) * book->GetHeight() / 4});
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->GetForwarderCount() > 0; }));
            Play(0.5); // two clicks on one spot soon after each other would be a double click
        }
    }

    // Each head carried home by clicks: one taken, each click puts the held head on its own saint and takes
    // the one that stood there, until the held head's saint is the place it was taken from.
    void SetTheHeadsRight()
    {
        auto game = CastByClassDescriptor<CChapelMinigame>(Game("Chapel"));
        ASSERT_TRUE(game);
        ASSERT_FALSE(game->CheckWin()) << "the heads do not start in place";
        auto click = [&](const std::shared_ptr<CMinigameObject>& head) {
            ClickAt(CentreOf(head));
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return game->GetForwarderCount() > 0; }));
            Play(0.5);
        };
        for (int round = 0; round < 4 && !game->IsFinished(); ++round) {
            std::shared_ptr<CHeadElement> out;
            for (const auto& head : game->GetHeads())
                if (!head->IsInPlace())
                    out = head;
            ASSERT_TRUE(out);
            ASSERT_NO_FATAL_FAILURE(click(out->GetWidget()));
            for (int step = 0; step < 5 && game->GetHeldHead(); ++step) {
                const vec2 home = game->GetHeldHead()->GetSavedPosition();
                std::shared_ptr<CMinigameObject> there;
                for (const auto& head : game->GetHeads()) {
                    const vec2 at = head->GetWidget()->GetWorldPosition();
                    if (std::fabs(at.x - home.x) < 0.5f && std::fabs(at.y - home.y) < 0.5f)
                        there = head->GetWidget();
                }
                ASSERT_TRUE(there);
                ASSERT_NO_FATAL_FAILURE(click(there));
            }
        }
    }

    // Each piece of the lighthouse dragged from the strip onto its place, then clicked until it stands the
    // right way up there, where it snaps and stays.
    void LayThePieces()
    {
        auto game = CastByClassDescriptor<CJigsawMinigame>(Game("Jigsaw"));
        ASSERT_TRUE(game);
        ASSERT_EQ(game->GetBlocks().size(), 6u);
        ASSERT_FALSE(game->IsSolved()) << "the pieces start off the board";
        for (const auto& piece : game->GetBlocks()) {
            SCOPED_TRACE(piece->GetName());
            ASSERT_FALSE(game->IsFinished());
            const vec2 place = piece->ParentToWorld(piece->GetSavedPosition(), false);
            DragFromTo(piece->GetWorldPosition(), place);
            Play(0.1);
            for (int clicks = 0; piece->GetAllowDrag() && clicks < 4; ++clicks) {
                ClickAt(place);
                Play(0.5); // two clicks on one spot soon after each other would be a double click
            }
            EXPECT_FALSE(piece->GetAllowDrag()) << "laid on its place";
            EXPECT_NEAR(piece->GetScale().x, 1.0f, 1e-3f) << "the hold swell wound back";
        }
        Play(0.1);
    }

    // The lamps brought home over the turntable: the red one dragged rail step by rail step onto it, turned
    // round to the right rail and dragged to its end; the empty turntable turned to face the top rail, the
    // green lamp dragged onto it, turned round to the left rail and dragged a step along it.
    void TurnTheLampsHome()
    {
        auto game = CastByClassDescriptor<CBlocksMinigame>(Game("Blocks"));
        ASSERT_TRUE(game);
        auto table = InGame<CBlocksRotator>("Blocks", "Turntable");
        auto red = InGame<CBlock>("Blocks", "LampRed");
        auto green = InGame<CBlock>("Blocks", "LampGreen");
        ASSERT_TRUE(table && red && green);
        ASSERT_EQ(game->GetBlocks().size(), 2u) << "the map holds the game's pieces only";
        auto at = [&](const char* name) { return InGame<CPathpoint>("Blocks", name)->GetWorldPosition(); };
        auto drag = [&](const std::shared_ptr<CBlock>& lamp, std::initializer_list<const char*> steps) {
            for (const char* step : steps) {
                SCOPED_TRACE(step);
                DragFromTo(lamp->GetWorldPosition(), at(step));
                Play(0.1);
                ASSERT_EQ(lamp->m_StartPathpoint.Lock(), InGame<CPathpoint>("Blocks", step));
            }
        };
        auto turn = [&](int times) {
            for (int i = 0; i < times; ++i) {
                ASSERT_FALSE(game->IsFinished());
                ClickAt(table->GetWorldPosition());
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return table->IsTurning(); }));
                Play(0.5); // two clicks on one spot soon after each other would be a double click
            }
        };
        ASSERT_NO_FATAL_FAILURE(drag(red, {"LeftRail1", "Left"}));
        ASSERT_NO_FATAL_FAILURE(turn(2));
        ASSERT_NO_FATAL_FAILURE(drag(red, {"RightRail1", "RightRail2"}));
        EXPECT_TRUE(red->IsCorrect());
        ASSERT_NO_FATAL_FAILURE(turn(3));
        ASSERT_NO_FATAL_FAILURE(drag(green, {"Top"}));
        ASSERT_NO_FATAL_FAILURE(turn(3));
        ASSERT_FALSE(game->IsFinished());
        ASSERT_NO_FATAL_FAILURE(drag(green, {"LeftRail1"}));
        Play(0.1);
    }
};

TEST_F(DemoTilesPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int index) {
        // The other games' boards are put away with their holders, every picture of them too.
        ASSERT_NO_FATAL_FAILURE(ExpectNoOtherBoardDrawn(index));
        if (index == 0)
            PutTheLidRight();
        else if (index == 1)
            PutTheTilesRight<CSwapSimilarMinigame>("SwapSimilar");
        else if (index == 2)
            PutTheTilesRight<CSwapNeighboursMinigame>("SwapNeighbours");
        else if (index == 3)
            LightEveryStone();
        else if (index == 4)
            ShiftTheSkyBack();
        else if (index == 5)
            TradeThePerches();
        else if (index == 6)
            SetTheFigurines();
        else if (index == 7)
            PullTheLiliesApart();
        else if (index == 8)
            FenceInTheGlowworm();
        else if (index == 9)
            SlideTheBeadsHome();
        else if (index == 10)
            TurnTheWindowsLinesBack();
        else if (index == 11)
            PutTheBooksBack();
        else if (index == 12)
            SetTheHeadsRight();
        else if (index == 13)
            LayThePieces();
        else
            TurnTheLampsHome();
    });
}

TEST_F(DemoTilesPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame();
}

// The lid left in the middle goes on as it was left over a closed window, and then over a SIGTERM: the
// menu's Puzzles button leads back into the game, running under the HUD, its squares where they were.
TEST_F(DemoTilesPuzzlesTest, ALidLeftInTheMiddleGoesOnAsItWasOverAClosedWindowAndASignal)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
    for (GameEnd end : {GameEnd::TheWindowClosed, GameEnd::ASignal}) {
        SCOPED_TRACE(GameEndName(end));
        const std::vector<std::pair<int, int>> before = LidCells();
        ASSERT_NO_FATAL_FAILURE(PutTheNextSquareHome(false));
        const std::vector<std::pair<int, int>> left = LidCells();
        ASSERT_NE(left, before);
        ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(end));
        ASSERT_NO_FATAL_FAILURE(OpenThePage("TilesPuzzles"));
        ASSERT_NO_FATAL_FAILURE(UntilTheSquaresRest());
        EXPECT_EQ(LidCells(), left);
        EXPECT_TRUE(Lid()->IsRunning());
        EXPECT_TRUE(Lid()->IsShownByHUD());
        EXPECT_FALSE(Lid()->IsSolved());
    }
}

// A won game is kept at once: killed right after the game led back to the page, the game starts again
// with the tick beside it.
TEST_F(DemoTilesPuzzlesTest, AWonGamesTickIsKeptOverAKillRightAfterTheWin)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    ASSERT_NO_FATAL_FAILURE(PutTheLidRight());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    ASSERT_TRUE(Tick("Relief")->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::AKill));
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_TRUE(Tick("Relief")->IsVisibleInTree()) << "the tick is kept";
    EXPECT_FALSE(Tick("SwapSimilar")->IsVisibleInTree());
}

} // namespace

// The water lilies as the player sees them once the current has drawn them together: every lily shows, none
// wholly under the lilies drawn over it. Each lily's picture is its own size, so the clump shows a rim of
// each round the one on top; points just inside each lily's rim, all round it, are tried against the
// lilies drawn after it.
TEST_F(DemoTilesPuzzlesTest, EveryWaterLilyShowsWhenTheCurrentHasDrawnThemTogether)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(7));
    Play(6.0);
    std::vector<std::shared_ptr<CSeparateMGFloatingObject>> lilies;
    for (int i = 0; i < 4; ++i) {
        auto lily = InGame<CSeparateMGFloatingObject>("Separate", "Lily" + std::to_string(i));
        ASSERT_TRUE(lily) << i;
        ASSERT_TRUE(lily->IsVisibleInTree()) << i;
        ASSERT_TRUE(lily->GetGroupedFader() && lily->GetGroupedFader()->GetColor().a > 0.9f)
            << "lily " << i << " shows its closed picture";
        lilies.push_back(lily);
    }
    const vec2 centre = lilies[0]->GetWorldPosition();
    for (const auto& lily : lilies) {
        const vec2 at = lily->GetWorldPosition();
        EXPECT_LT(std::hypot(at.x - centre.x, at.y - centre.y), 3.0f)
            << lily->GetName() << " is in the clump";
    }
    for (size_t i = 0; i < lilies.size(); ++i) {
        const vec2 at = lilies[i]->GetWorldPosition();
        const float rim = lilies[i]->GetWidth() / 2.0f - 4.0f;
        int shown = 0;
        for (int step = 0; step < 36; ++step) {
            const float angle = float(step) * 3.14159265f / 18.0f;
            const vec2 point{at.x + rim * std::cos(angle), at.y + rim * std::sin(angle)};
            bool covered = false;
            for (size_t j = 0; j < lilies.size(); ++j) {
                if (lilies[j]->GetDrawOrder() <= lilies[i]->GetDrawOrder())
                    continue;
                const vec2 over = lilies[j]->GetWorldPosition();
                covered =
                    covered || std::hypot(point.x - over.x, point.y - over.y) < lilies[j]->GetWidth() / 2.0f;
            }
            shown += covered ? 0 : 1;
        }
        EXPECT_GE(shown, 30) << lilies[i]->GetName() << " shows its rim all round";
    }
}
