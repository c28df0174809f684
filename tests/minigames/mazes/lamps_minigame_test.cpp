// The lamps played through the real input routing: the start makes one lantern a compartment, a drag
// carries a lantern onto the nearest tile, where its light runs along the row and the column until a
// disabled tile or the edge, and the drop that lights every enabled tile finishes the game. A drop beside
// the board sends the lantern back; a pause and a resume make no second set of lanterns; a skip flies the
// lanterns onto the solution tiles; a save in the middle restores the lights, also from an edited save.
#include "../kit/minigame_kit.h"

#include "minigames/mazes/lamps_minigame.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kLamps = 176;

std::string LampGuid(int n)
{
    return Guid(kLamps, n);
}

// A board of 3 x 3 tiles of 64 at (400, 200), its middle disabled, the solution tiles at the two corners
// top left and bottom right; two compartments left of it.
std::string LampsMap()
{
    std::string tiles;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            std::string props = SquareAt(c * 64, r * 64, 64) + Property("Texture Name", "light.png");
            if (c == 1 && r == 1)
                props += Property("Is disabled", "1");
            if ((c == 0 && r == 0) || (c == 2 && r == 2))
                props += Property("Is solution", "1");
            tiles += Object("Tile" + std::to_string(c) + std::to_string(r), "CLampsTile",
                            LampGuid(20 + r * 3 + c), props);
        }
    const std::string slots =
        Object("Slot0", "CWidget", LampGuid(41), SquareAt(0, 0, 64) + Property("No Input", "1")) +
        Object("Slot1", "CWidget", LampGuid(42), SquareAt(0, 100, 64) + Property("No Input", "1"));
    return Map(
        Object("Board", "CHierarchyRoot", LampGuid(1), "",
               Object("Game", "CLampsMinigame", LampGuid(2),
                      Property("Tiles Parent", LampGuid(10)) + Property("Lanterns Parent", LampGuid(11)) +
                          Property("Lanterns Template", LampGuid(12)) +
                          Property("Lantern Compartment", LampGuid(13)) +
                          Property("Solve animation duration", "0.6"),
                      Object("Tiles", "CWidget", LampGuid(10),
                             Property("Position", "400:200") + Property("No Input", "1"), tiles) +
                          Object("Lanterns", "CWidget", LampGuid(11),
                                 Property("Position", "400:200") + Property("No Input", "1")) +
                          Object("Lantern", "CLampsLantern", LampGuid(12),
                                 SquareAt(-300, -300, 56) + Property("Visible", "0") +
                                     Property("Texture Name", "lamp.png")) +
                          Object("Compartments", "CHierarchyObject2D", LampGuid(13),
                                 Property("Position", "150:200"), slots) +
                          EventLogs(kLamps, 50, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class LampsTest : public MinigameKit {
protected:
    std::shared_ptr<CLampsMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(LampsMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CLampsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CLampsTile> Tile(int c, int r) const
    {
        return Find<CLampsTile>("Board.Game.Tiles.Tile" + std::to_string(c) + std::to_string(r));
    }
    std::shared_ptr<CLampsLantern> Lantern(int i) const
    {
        return Find<CLampsLantern>("Board.Game.Lanterns.LanternA" + std::to_string(i));
    }
    std::shared_ptr<CWidget> Slot(int i) const
    {
        return Find<CWidget>("Board.Game.Compartments.Slot" + std::to_string(i));
    }
    void Carry(int lantern, int c, int r) { Drag(Lantern(lantern), ScreenPositionOf(Tile(c, r))); }
    // The tiles' lit counts row by row, and where the lanterns stand.
    std::string Board() const
    {
        std::string board;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                board += std::to_string(Tile(c, r)->m_litCount);
        for (int i = 0; i < 2; ++i)
            board += Lantern(i)->m_OnMap
                         ? " " + std::to_string(Lantern(i)->m_ArrX) + std::to_string(Lantern(i)->m_ArrY)
                         : " home";
        return board;
    }
};

TEST_F(LampsTest, TheStartMakesALanternACompartmentInItsCompartment)
{
    ASSERT_EQ(game->GetLanterns().size(), 2u);
    ASSERT_TRUE(Lantern(0) && Lantern(1));
    EXPECT_EQ(game->m_Temp1.size(), 2u);
    EXPECT_EQ(game->m_Temp2.size(), 2u);
    EXPECT_EQ(Lantern(1)->GetWorldPosition().x, Slot(1)->GetWorldPosition().x);
    EXPECT_EQ(Lantern(1)->GetWorldPosition().y, Slot(1)->GetWorldPosition().y);
    EXPECT_FALSE(Tile(0, 0)->IsVisible()); // every light off
    EXPECT_EQ(Board(), "000000000 home home");
}

TEST_F(LampsTest, LanternsCarriedOntoTheCornersLightEveryEnabledTileAndFinish)
{
    Carry(0, 0, 0);
    // The top row and the left column; the disabled middle stays dark.
    EXPECT_EQ(Board(), "111100100 00 home");
    EXPECT_TRUE(Tile(2, 0)->IsVisible());
    EXPECT_FALSE(game->IsFinished());
    Carry(1, 2, 2);
    EXPECT_EQ(Board(), "112101211 00 22");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(LampsTest, TheFirstCompartmentIsPutAwayWhileItsLanternIsOnTheBoard)
{
    Carry(0, 0, 0);
    EXPECT_FALSE(Slot(0)->IsVisible());
    Carry(1, 1, 1); // the disabled tile takes no lantern: back to its compartment
    EXPECT_FALSE(Lantern(1)->m_OnMap);
    EXPECT_TRUE(Slot(1)->IsVisible());
    EXPECT_EQ(Lantern(1)->GetColor().a, 0.0f);
}

TEST_F(LampsTest, ALanternDroppedBesideTheBoardGoesBackAndOneOnAnOccupiedTileToItsOwn)
{
    Drag(Lantern(1), vec2{800.0f, 600.0f});
    EXPECT_EQ(Board(), "000000000 home home");
    Carry(0, 2, 0);
    Drag(Lantern(0), ScreenPositionOf(Tile(2, 1)));
    EXPECT_EQ(Board(), "001001001 21 home"); // moved down the column; the middle shields its row
    Carry(1, 2, 1);                          // taken
    EXPECT_FALSE(Lantern(1)->m_OnMap);
}

TEST_F(LampsTest, APauseAndAResumeMakeNoSecondSetOfLanterns)
{
    Carry(0, 0, 0);
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(game->GetLanterns().size(), 2u);
    EXPECT_EQ(game->m_Temp2.size(), 2u);
    EXPECT_EQ(Find<CHierarchyObject>("Board.Game.Lanterns")->GetChildCount(), 2u);
    EXPECT_EQ(Board(), "111100100 00 home");
    Carry(1, 2, 2);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LampsTest, ASkipFliesTheLanternsOntoTheSolutionTilesAndFinishes)
{
    Carry(0, 2, 0);
    ExpectSolvedAfterSkip(
        game, [this] { return game->IsSolved() && Tile(0, 0)->m_IsOccupied && Tile(2, 2)->m_IsOccupied; });
}

TEST_F(LampsTest, ASaveInTheMiddleRestoresTheLights)
{
    Carry(0, 0, 0);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(Tile(2, 0)->IsVisible());
    EXPECT_FALSE(Slot(0)->IsVisible());
    Carry(1, 2, 2);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LampsTest, AnEditedSaveWithListsOfUnequalLengthLoadsWhatFits)
{
    Carry(0, 0, 0);
    game->m_Temp2.pop_back();
    game->m_Temp1.emplace_back(Slot(1));
    Open(Save(SaveForm::Xml));
    EXPECT_EQ(Board(), "111100100 00 home");
    Carry(1, 2, 2);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LampsTest, ARestoredGameWithMoreSolutionTilesThanLanternsSkipsWithTheLanternsItHas)
{
    // After a restore the count of lanterns the skip flies is the count of solution tiles: here one more
    // than there are lanterns.
    Tile(1, 0)->m_IsSolution = true;
    Carry(0, 2, 0);
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    ASSERT_EQ(game->GetLanterns().size(), 2u);
    ExpectSolvedAfterSkip(game, [this] { return Tile(0, 0)->m_IsOccupied && Tile(1, 0)->m_IsOccupied; });
}

} // namespace MinigameTest
