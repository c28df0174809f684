// The swap similar minigame played through the real input routing: the first start takes the solution,
// makes the markers and mixes the board once; exchanges of similar neighbours by drags and taps put it right
// to "OnFinished" (once); a skip finishes it; pause and resume and a save in the middle keep the board and
// its solution without new markers; similarity by features and distance; an exchange without a glide wins
// at once; and the editor's builder, collecting twice, keeps the board when its rows are lowered.
#include "swap_board.h"

#include "hierarchy/hierarchy.h"
#include "minigames/tiles/swap_similar_minigame.h"

#include <gtest/gtest.h>

#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSimilar = 292;

} // namespace

class SwapSimilarTest : public SwapBoardTest<CSwapSimilarMinigame, CSwapSimilarMGElement> {
protected:
    std::string BoardMap(const std::string& fields) const override
    {
        return SwapBoardMap(kSimilar, "CSwapSimilarMinigame", "CSwapSimilarMGElement",
                            Property("Element Tile Size", "80:80") + Property("Move Speed", "400") +
                                Property("Is Similar FX", Guid(kSimilar, 4)) + fields);
    }
    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(BoardMap(""));
    }
    // The tile standing in the cell.
    std::shared_ptr<CSwapSimilarMGElement> TileAt(std::pair<int, int> cell) const
    {
        for (const auto& tile : game->GetElements())
            if (SwapCellOf(tile->GetPosition()) == cell)
                return tile;
        return nullptr;
    }
};

TEST_F(SwapSimilarTest, TheFirstStartMixesTheBoardAndSimilarExchangesPutItRightToOneFinish)
{
    ASSERT_EQ(game->GetElements().size(), 9u);
    EXPECT_FALSE(game->IsSolved());
    EXPECT_EQ(SwapCellOf(Tile(1, 2)->m_CorrectLocation), std::make_pair(1, 2));
    EXPECT_EQ(MarkerCount("IsSimilarFX"), 9u);
    // New tiles carry feature 0 each, so every two neighbours are similar.
    SolveByHand();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SwapSimilarTest, ASkipPutsEveryTileHomeAndFinishes)
{
    Tap(SwapScreenCentre({2, 2}));
    ExpectSolvedAfterSkip(game, [this] { return game->IsSolved(); });
}

TEST_F(SwapSimilarTest, TheFastForwardsSolveFinishesAtOnce)
{
    ExpectTheFastForwardFinishesAtOnce();
}

TEST_F(SwapSimilarTest, PauseAndResumeKeepTheBoardAndItsSolutionWithoutNewMarkers)
{
    Exchange({2, 0}, {2, 1}, true);
    ExpectTheBoardResumed(false, {"IsSimilarFX"});
}

TEST_F(SwapSimilarTest, ASaveInTheMiddleLoadsIntoTheSameBoardAndSolution)
{
    Exchange({0, 2}, {1, 2}, false);
    ExpectTheBoardResumed(true, {"IsSimilarFX"});
}

struct SimilarCase {
    const char* what;
    const char* fields;
    std::vector<int32_t> a, b;
    std::pair<int, int> second; // the cell of the second tile; the first stands at (1, 1)
    bool exchanges;
};

class SwapSimilarityTest : public SwapSimilarTest, public ::testing::WithParamInterface<SimilarCase> {};

TEST_P(SwapSimilarityTest, TwoTilesExchangeOnlyWhenNearAndAlikeAtOneIndex)
{
    const SimilarCase& c = GetParam();
    Open(BoardMap(c.fields));
    const auto first = TileAt({1, 1}), second = TileAt(c.second);
    ASSERT_TRUE(first && second);
    first->m_Features = c.a;
    second->m_Features = c.b;
    Tap(SwapScreenCentre({1, 1}));
    Tap(SwapScreenCentre(c.second));
    ASSERT_TRUE(UntilIdle(game));
    EXPECT_EQ(SwapCellOf(first->GetPosition()), c.exchanges ? c.second : std::make_pair(1, 1));
    EXPECT_EQ(SwapCellOf(second->GetPosition()), c.exchanges ? std::make_pair(1, 1) : c.second);
    // Without an exchange the second tap selected the second tile.
    EXPECT_EQ(game->GetSelected(), c.exchanges ? nullptr : second);
}

INSTANTIATE_TEST_SUITE_P(
    Similar, SwapSimilarityTest,
    ::testing::Values(SimilarCase{"alike at the second index",
                                  "<PROPERTY NAME=\"Element features\">2</PROPERTY>",
                                  {1, 2},
                                  {3, 2},
                                  {2, 1},
                                  true},
                      SimilarCase{"the same values at other indices",
                                  "<PROPERTY NAME=\"Element features\">2</PROPERTY>",
                                  {1, 2},
                                  {2, 1},
                                  {1, 0},
                                  false},
                      SimilarCase{"a short list reads -1 beyond its end",
                                  "<PROPERTY NAME=\"Element features\">2</PROPERTY>",
                                  {5},
                                  {6, -1},
                                  {0, 1},
                                  true},
                      SimilarCase{"no features are never alike",
                                  "<PROPERTY NAME=\"Element features\">0</PROPERTY>",
                                  {},
                                  {},
                                  {1, 2},
                                  false},
                      SimilarCase{"a diagonal is out of reach", "", {0}, {0}, {2, 2}, false},
                      SimilarCase{"a diagonal within a reach of 1.5",
                                  "<PROPERTY NAME=\"Max Dist to Neighbour\">1.5</PROPERTY>",
                                  {0},
                                  {0},
                                  {2, 2},
                                  true}),
    [](const ::testing::TestParamInfo<SimilarCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(SwapSimilarTest, AnExchangeWithoutAGlideThatCompletesTheBoardFinishesAtOnce)
{
    Open(BoardMap(Property("Shuffle steps", "0") + Property("Animate Move", "0")));
    EXPECT_TRUE(game->IsSolved());
    Frames(3);
    EXPECT_FALSE(game->IsFinished());
    Tap(SwapScreenCentre({0, 0}));
    Tap(SwapScreenCentre({1, 0}));
    EXPECT_FALSE(game->IsBusy());
    EXPECT_FALSE(game->IsFinished());
    Tap(SwapScreenCentre({1, 0}));
    Tap(SwapScreenCentre({0, 0}));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(SwapSimilarTest, CollectingTwiceInTheEditorKeepsTheBoardWhenItsRowsAreLowered)
{
    std::shared_ptr<CHierarchy> editor = CHierarchy::Create(true);
    auto built = CastByClassDescriptor<CSwapSimilarMinigame>(
        editor->CreateObjectByClassName("Game", "CSwapSimilarMinigame", editor->GetRoot()));
    ASSERT_TRUE(built);
    ASSERT_EQ(built->GetElements().size(), 9u);
    EXPECT_EQ(built->GetElements()[2]->GetName(), "SwapSimilarElement_2 0");
    EXPECT_EQ(built->GetElements()[2]->m_Features, std::vector<int32_t>{0});
    // The editor's collecting after a load, and the framework's at the first start.
    built->InitGame();
    built->InitGame();
    ASSERT_EQ(built->GetElements().size(), 9u);
    built->m_BoardRows = 2;
    built->OnPropertyChanged(CSwapSimilarMinigame::GetStaticClass()->FindField("Board Rows"));
    ASSERT_EQ(built->GetElements().size(), 6u);
    EXPECT_EQ(built->GetChildCount(), 6u);
    EXPECT_EQ(built->GetElements()[5]->GetName(), "SwapSimilarElement_2 1");
    built->m_ElementFeatures = 3;
    built->OnPropertyChanged(CSwapSimilarMinigame::GetStaticClass()->FindField("Element features"));
    EXPECT_EQ(built->GetElements()[0]->m_Features, (std::vector<int32_t>{0, 0, 0}));
    editor->Shutdown();
}

} // namespace MinigameTest
