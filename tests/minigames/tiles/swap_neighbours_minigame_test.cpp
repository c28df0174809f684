// The swap neighbours minigame played through the real input routing: the first start takes the solution,
// makes the markers and mixes the board once; exchanges of orthogonal neighbours by drags and taps put it
// right to "OnFinished" (once); a skip finishes it; pause and resume and a save in the middle keep the board
// and its solution without new markers; diagonal and distant tiles do not exchange; and the editor's builder
// keeps the tiles that stay inside new dimensions.
#include "swap_board.h"

#include "effects/particle_effect.h"
#include "hierarchy/hierarchy.h"
#include "minigames/tiles/swap_neighbours_minigame.h"

#include <gtest/gtest.h>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kNeighbours = 293;

} // namespace

class SwapNeighboursTest : public SwapBoardTest<CSwapNeighboursMinigame, CSwapNeighboursMGElement> {
protected:
    std::string BoardMap(const std::string& fields) const override
    {
        return SwapBoardMap(kNeighbours, "CSwapNeighboursMinigame", "CSwapNeighboursMGElement",
                            Property("Element Size", "80:80") + Property("Move Speed", "400") +
                                Property("Neighbour Particle Effect", Guid(kNeighbours, 4)) +
                                Property("Selected Element Particle Effect", Guid(kNeighbours, 4)) + fields);
    }
    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(BoardMap(""));
    }
};

TEST_F(SwapNeighboursTest, TheFirstStartMixesTheBoardAndNeighbourExchangesPutItRightToOneFinish)
{
    ASSERT_EQ(game->GetElements().size(), 9u);
    EXPECT_FALSE(game->IsSolved());
    // The solution is where the tiles stood before the mix.
    EXPECT_EQ(SwapCellOf(Tile(2, 1)->m_CorrectLocation), std::make_pair(2, 1));
    EXPECT_EQ(MarkerCount("NeighbourhoodElementEffect"), 9u);
    EXPECT_EQ(MarkerCount("SelectedElementEffect"), 9u);
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SwapNeighboursTest, ASkipPutsEveryTileHomeAndFinishes)
{
    Tap(SwapScreenCentre({0, 0}));
    ExpectSolvedAfterSkip(game,
                          [this] { return game->IsSolved() && Board().find("00>00") != std::string::npos; });
    for (const auto& tile : game->GetElements())
        EXPECT_TRUE(AtHome(tile));
}

TEST_F(SwapNeighboursTest, ASkipDuringAGlideLeavesEveryTileHome)
{
    Tap(SwapScreenCentre({0, 0}));
    Tap(SwapScreenCentre({1, 0}));
    Frame();
    ASSERT_TRUE(game->IsBusy());
    ExpectSolvedAfterSkip(game, [this] { return game->IsSolved(); });
    Frames(20);
    for (const auto& tile : game->GetElements())
        EXPECT_TRUE(AtHome(tile)) << tile->GetName();
}

TEST_F(SwapNeighboursTest, TheFastForwardsSolveFinishesAtOnce)
{
    ExpectTheFastForwardFinishesAtOnce();
}

TEST_F(SwapNeighboursTest, PauseAndResumeKeepTheBoardAndItsSolutionWithoutNewMarkers)
{
    Exchange({0, 0}, {1, 0}, false);
    ExpectTheBoardResumed(false, {"NeighbourhoodElementEffect", "SelectedElementEffect"});
}

TEST_F(SwapNeighboursTest, ASaveInTheMiddleLoadsIntoTheSameBoardAndSolution)
{
    Exchange({1, 1}, {1, 2}, true);
    ExpectTheBoardResumed(true, {"NeighbourhoodElementEffect", "SelectedElementEffect"});
}

TEST_F(SwapNeighboursTest, DiagonalAndDistantTilesDoNotExchangeAndTheSelectionMoves)
{
    const std::string before = Board();
    struct Case {
        std::pair<int, int> from, to;
    };
    for (const Case& c :
         {Case{{0, 0}, {1, 1}}, Case{{0, 0}, {2, 0}}, Case{{2, 2}, {0, 2}}, Case{{1, 0}, {0, 1}}}) {
        SCOPED_TRACE(std::to_string(c.to.first) + std::to_string(c.to.second));
        Tap(SwapScreenCentre(c.from));
        Tap(SwapScreenCentre(c.to));
        Frames(3);
        EXPECT_FALSE(game->IsBusy());
        EXPECT_EQ(Board(), before);
        // The tap on the far tile made it the selected one.
        ASSERT_TRUE(game->GetSelected());
        EXPECT_EQ(SwapCellOf(game->GetSelected()->GetPosition()), c.to);
        Tap(SwapScreenCentre(c.to)); // and a second tap lets it go
        EXPECT_FALSE(game->GetSelected());
    }
    // A drag onto a diagonal neighbour snaps back.
    Drag(SwapScreenCentre({1, 1}), SwapScreenCentre({2, 2}));
    Frames(3);
    EXPECT_EQ(Board(), before);
}

TEST_F(SwapNeighboursTest, AShuffleOfNoStepsOrOneStartsSolvedAndUnfinished)
{
    for (const char* steps : {"0", "1"}) {
        SCOPED_TRACE(steps);
        Open(BoardMap(Property("Number of shuffle steps", steps)));
        EXPECT_TRUE(game->IsSolved());
        Frames(3);
        EXPECT_FALSE(game->IsFinished());
        // Away and back: the win test runs when an exchange completes.
        Exchange({0, 0}, {0, 1}, false);
        EXPECT_FALSE(game->IsFinished());
        Exchange({0, 0}, {0, 1}, true);
        EXPECT_TRUE(game->IsFinished());
    }
    EXPECT_EQ(Raised("OnFinished"), 2);
}

TEST_F(SwapNeighboursTest, TheEditorsBuilderKeepsTheTilesInsideNewDimensions)
{
    std::shared_ptr<CHierarchy> editor = CHierarchy::Create(true);
    auto built = CastByClassDescriptor<CSwapNeighboursMinigame>(
        editor->CreateObjectByClassName("Game", "CSwapNeighboursMinigame", editor->GetRoot()));
    ASSERT_TRUE(built);
    ASSERT_EQ(built->GetElements().size(), 9u);
    EXPECT_EQ(built->GetElements()[5]->GetName(), "SwapNeighboursElement_2 1");
    // Its rectangle covers its cell: the pivot, in its centre, half a cell in.
    EXPECT_EQ(built->GetElements()[5]->GetPosition(), (vec2{125.0f, 75.0f}));
    // The editor collects after loading and the framework again: the grid holds each tile once.
    built->InitGame();
    built->InitGame();
    ASSERT_EQ(built->GetElements().size(), 9u);
    const auto columns = CSwapNeighboursMinigame::GetStaticClass()->FindField("Board Columns");
    const auto rows = CSwapNeighboursMinigame::GetStaticClass()->FindField("Board Rows");
    built->m_BoardColumns = 4;
    built->OnPropertyChanged(columns);
    ASSERT_EQ(built->GetElements().size(), 12u);
    EXPECT_EQ(built->GetElements()[3]->GetName(), "SwapNeighboursElement_3 0");
    EXPECT_EQ(built->GetElements()[4]->GetName(), "SwapNeighboursElement_0 1");
    built->m_BoardRows = 2;
    built->OnPropertyChanged(rows);
    ASSERT_EQ(built->GetElements().size(), 8u);
    EXPECT_EQ(built->GetChildCount(), 8u);
    EXPECT_EQ(built->GetElements()[7]->GetName(), "SwapNeighboursElement_3 1");
    editor->Shutdown();
}

} // namespace MinigameTest
