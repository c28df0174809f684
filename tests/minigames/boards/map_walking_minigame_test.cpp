// The map walking minigame played through the real input routing: a figure walked by taps on the cells
// beside it to each destination in turn, the walk back when a leg's steps run out (its "OnReturn" fired
// once), the footprints' turns, the clicks that are no step, the finish by play and by the skip (also
// without a figure), a pause, a save in the middle and the alpha mode edited in the editor.
#include "../kit/minigame_kit.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/boards/map_walking_minigame.h"
#include "reflection/class_field.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMapWalk = 254;
constexpr float kMapPi = 3.1415927f;

// A grid of 10 x 10 on a 500 x 400 game at (100, 100): cells of 50 x 40. The walk starts on (0, 0); the
// destinations are (2, 0), then (2, 2).
std::string MapWalkMap(bool withFigure = true)
{
    const std::string destinations =
        Object("Destinations", "CHierarchyObject", Guid(kMapWalk, 20), "",
               Object("First", "CMapMGDestination", Guid(kMapWalk, 21),
                      Property("X", "2") + Property("Y", "0"), EventLogs(kMapWalk, 30, {"OnReachedPoint"})) +
                   Object("Second", "CMapMGDestination", Guid(kMapWalk, 22),
                          Property("X", "2") + Property("Y", "2")));
    const std::string figure = Object("Walker", "CPanel", Guid(kMapWalk, 10),
                                      Property("Width", "20") + Property("Height", "20") +
                                          Property("Pivot", "10:10") + Property("No Input", "1"));
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kMapWalk, 1), "",
               Object("Game", "CMapMinigame", Guid(kMapWalk, 2),
                      Property("Position", "100:100") + Property("Width", "500") + Property("Height", "400") +
                          (withFigure ? Property("Player Panel", Guid(kMapWalk, 10)) : std::string()) +
                          Property("Move Tile Tex", "_whitetex.png") + Property("Trail Tex", "_blacktex.png"),
                      figure + destinations +
                          EventLogs(kMapWalk, 3,
                                    {"OnFinished", "OnSkipped", "OnMove", "OnReturn", "OnReachedPoint"}))));
}

} // namespace

class MapWalkingTest : public MinigameKit {
protected:
    std::shared_ptr<CMapMinigame> game;
    std::shared_ptr<CPanel> walker;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MapWalkMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMapMinigame>("Board.Game");
        walker = Find<CPanel>("Board.Game.Walker");
        ASSERT_TRUE(game && walker);
        Start(game);
    }
    // A tap on the middle of the cell, and frames until the figure stands.
    void Step(int x, int y)
    {
        Tap(vec2{100.0f + (float(x) + 0.5f) * 50.0f, 100.0f + (float(y) + 0.5f) * 40.0f});
        UntilIdle([this] { return !game->m_Moving; });
    }
    // "1:0 2 | 0:0 | 1": where the figure stands, the steps left, the cells walked from on the leg, the
    // destination next.
    std::string Board() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f:%.0f %d |", double(game->m_CurPos.x), double(game->m_CurPos.y),
                      game->m_StepsLeft);
        std::string board = text;
        for (const vec2& cell : game->m_LastSteps) {
            std::snprintf(text, sizeof text, " %.0f:%.0f", double(cell.x), double(cell.y));
            board += text;
        }
        return board + " | " + std::to_string(game->m_DestNum);
    }
    bool TileShown(int index) const { return game->GetMoveTile(index)->IsVisible(); }
};

TEST_F(MapWalkingTest, TapsBesideTheFigureWalkItToEachDestinationInTurn)
{
    EXPECT_FLOAT_EQ(game->GetCellWidth(), 50.0f);
    EXPECT_FLOAT_EQ(game->GetCellHeight(), 40.0f);
    EXPECT_EQ(Board(), "0:0 2 | | 0");
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().x, 125.0f);
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().y, 120.0f);
    // The tiles on the grid beside the figure: right and below; left and above lie outside.
    EXPECT_FALSE(TileShown(0));
    EXPECT_FALSE(TileShown(1));
    EXPECT_TRUE(TileShown(2));
    EXPECT_TRUE(TileShown(3));

    Tap(vec2{100.0f + 75.0f, 100.0f + 30.0f}); // local (75, 30): cell (1, 0)
    EXPECT_TRUE(game->m_Moving);
    EXPECT_FALSE(TileShown(2)); // hidden during the step
    UntilIdle([this] { return !game->m_Moving; });
    EXPECT_EQ(Board(), "1:0 1 | 0:0 | 0");
    EXPECT_FLOAT_EQ(game->m_FootRot[0], kMapPi / 2); // a step right
    Step(2, 0);
    EXPECT_EQ(Raised("OnReachedPoint"), 2); // on the game, then on the destination
    EXPECT_EQ(Board(), "2:0 2 | | 1");
    EXPECT_EQ(game->m_GoodSteps.size(), 2u);
    Step(2, 1);
    EXPECT_FLOAT_EQ(game->m_FootRot[2], kMapPi); // a step down
    EXPECT_FALSE(game->IsFinished());
    Step(2, 2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnReachedPoint"), 3);
    EXPECT_EQ(Raised("OnMove"), 4);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(TileShown(i)) << i;
    game->PrepareRender(); // the render pass (the kit's frames only update)
    EXPECT_TRUE(game->GetFootprints()[3]->IsVisible());
    EXPECT_FALSE(game->GetFootprints()[4]->IsVisible());
}

TEST_F(MapWalkingTest, AFigureOutOfStepsWalksBackToTheLegsStartFiringOnReturnOnce)
{
    Step(0, 1);
    Step(1, 1); // no step left, and the destination not reached
    EXPECT_EQ(Board(), "0:0 2 | | 0");
    EXPECT_EQ(Raised("OnReturn"), 1);
    EXPECT_FALSE(game->m_Returning);
    EXPECT_TRUE(TileShown(2));
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().x, 125.0f);
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().y, 120.0f);
}

TEST_F(MapWalkingTest, ClicksOnTheFiguresCellOrFurtherAwayAreNoStep)
{
    Step(1, 0);
    for (auto [x, y] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 0}, std::pair{1, 2}}) {
        SCOPED_TRACE(std::to_string(x) + ":" + std::to_string(y));
        Step(x, y);
        EXPECT_EQ(Board(), "1:0 1 | 0:0 | 0");
    }
}

TEST_F(MapWalkingTest, AClickOnTheRightEdgeChoosesTheLastColumn)
{
    Open(MapWalkMap());
    game->m_CurPos = vec2{8.0f, 0.0f};
    game->m_StepsLeft = 5;
    Tap(vec2{100.0f + 499.9f, 100.0f + 20.0f});
    UntilIdle([this] { return !game->m_Moving; });
    EXPECT_FLOAT_EQ(game->m_CurPos.x, 9.0f);
}

TEST_F(MapWalkingTest, ASkipPutsTheFigureOnTheLastDestinationAndFinishes)
{
    Step(1, 0);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "2:2 0 | 0:0 | 2"; });
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().x, 225.0f);
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().y, 200.0f);
    EXPECT_EQ(Raised("OnReachedPoint"), 0);
}

TEST_F(MapWalkingTest, WithoutAFigureTheSkipStillFinishesTheGame)
{
    Open(MapWalkMap(false));
    Tap(vec2{175.0f, 120.0f});
    EXPECT_FALSE(game->m_Moving);
    ExpectSolvedAfterSkip(game, [this] { return game->m_DestNum == 2; });
}

TEST_F(MapWalkingTest, ForcingTheTransitionsToEndCompletesAStepAndAWalkBack)
{
    Step(0, 1);
    Tap(vec2{175.0f, 140.0f + 20.0f}); // (1, 1): the last step, then the walk back
    float remaining = 0.0f;
    EXPECT_TRUE(game->IsInFlight(remaining));
    game->FinishFlight();
    EXPECT_FALSE(game->IsInFlight(remaining));
    EXPECT_EQ(Board(), "0:0 2 | | 0");
}

TEST_F(MapWalkingTest, APauseAndAResumeKeepTheWalk)
{
    Step(1, 0);
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "1:0 1 | 0:0 | 0");
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().x, 175.0f);
    Step(2, 0);
    EXPECT_EQ(game->m_DestNum, 1);
}

TEST_F(MapWalkingTest, ASaveInTheMiddleLoadsIntoTheSameWalk)
{
    Step(1, 0);
    Step(2, 0);
    Step(2, 1);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_FLOAT_EQ(walker->GetWorldPosition().y, 160.0f);
    Step(2, 2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MapWalkingTest, AnEditedAlphaModeReachesTheTilesAndTheFootprintsAtOnce)
{
    game->m_MoveAlphaMode = 3;
    game->NotifyPropertyChanged(CMapMinigame::GetStaticClass()->FindFieldByName("Move Alpha Mode", ""));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game->GetMoveTile(i)->GetBlendMode(), 3);
    game->m_TrailAlphaMode = 2;
    game->NotifyPropertyChanged(CMapMinigame::GetStaticClass()->FindFieldByName("Trail Alpha Mode", ""));
    ASSERT_EQ(game->GetFootprints().size(), size_t(CMapMinigame::kFootprints));
    EXPECT_EQ(game->GetFootprints().back()->GetBlendMode(), 2);
}

} // namespace MinigameTest

namespace MinigameTest {

// A map that holds several games shows one at a time: the walk's tiles and footprints are put away with
// the game and come back as they were, not one more.
TEST_F(MapWalkingTest, TilesAndFootprintsArePutAwayWithTheGameAndComeBackAsTheyWere)
{
    Step(1, 0);
    game->PrepareRender();
    ASSERT_TRUE(game->GetFootprints()[0]->IsVisible());
    ASSERT_TRUE(TileShown(2));
    game->Hide();
    game->PrepareRender(); // the render pass of a put-away game still runs
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(TileShown(i)) << i;
    for (const auto& footprint : game->GetFootprints())
        EXPECT_FALSE(footprint->IsVisible());
    game->MakeVisible();
    game->PrepareRender();
    EXPECT_TRUE(game->GetFootprints()[0]->IsVisible());
    EXPECT_FALSE(game->GetFootprints()[1]->IsVisible());
    EXPECT_TRUE(TileShown(0));  // left of (1, 0), back on the grid
    EXPECT_FALSE(TileShown(1)); // above lies outside
    EXPECT_TRUE(TileShown(2));
    EXPECT_TRUE(TileShown(3));
}

// A destination farther off than any grid (a whole number's most negative, in the map) counts its steps
// from the farthest cell a walk reaches, never from a whole number that overflowed; the walk still steps.
TEST_F(MapWalkingTest, ADestinationFarOffTheGridCountsItsStepsFromTheFarthestCell)
{
    std::string text = MapWalkMap();
    const std::string first = Property("X", "2") + Property("Y", "0");
    ASSERT_NE(text.find(first), std::string::npos);
    text.replace(text.find(first), first.size(), Property("X", "-2147483648") + Property("Y", "0"));
    Open(text);
    EXPECT_EQ(game->m_StepsLeft, 1048576);
    Step(1, 0);
    EXPECT_EQ(Board(), "1:0 1048575 | 0:0 | 0");
}

} // namespace MinigameTest
