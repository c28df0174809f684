// The tableware minigame played through the real input routing: a plate and a bowl carried from their
// piles onto the place setting, the wrong cutlery pressed into its good twin, the set's event and the win;
// a plate taken back, the sets no piece names, the texture names that mark a set, the skip, a carried
// plate put back on its pile when the game pauses or finishes, and a save in the middle.
#include "../kit/marked_running_table.h"

#include "minigames/boards/tableware_minigame.h"
#include "minigames/framework/minigame_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kTable = 246;

std::string TableGuid(int n)
{
    return Guid(kTable, n);
}

std::string Piece(const std::string& name, int id, int x, int y, const std::string& texture)
{
    return Object(name, "CMinigameObject", TableGuid(id),
                  SquareAt(x, y, 60) + Property("Texture Name", texture));
}

std::string Container(const std::string& name, int id, const std::string& pieces)
{
    return Object(name, "CPanel", TableGuid(id), Property("Width", "0") + Property("Height", "0"), pieces);
}

// One place setting of set 1 (a plate slot with its bowl slot over it, a fork and a knife, each told twice),
// and a pile of one plate and one bowl with their buttons.
std::string TableMap()
{
    const std::string body = Container("Plates", 10, Piece("Plate", 11, 300, 300, "plate1.png")) +
                             Container("Bowls", 12, Piece("Bowl", 13, 300, 300, "bowl1.png")) +
                             Container("Good", 14,
                                       Piece("ForkGood", 15, 200, 300, "fork_good1.png") +
                                           Piece("KnifeGood", 16, 400, 300, "knife_good1.png")) +
                             Container("Wrong", 17,
                                       Piece("ForkWrong", 18, 200, 300, "fork_wrong1.png") +
                                           Piece("KnifeWrong", 19, 400, 300, "knife_wrong1.png")) +
                             Container("PlatePile", 20, Piece("PilePlate", 21, 700, 500, "pile_plate.png")) +
                             Container("BowlPile", 22, Piece("PileBowl", 23, 850, 500, "pile_bowl.png")) +
                             Piece("PlatePileButton", 24, 700, 500, "") +
                             Piece("BowlPileButton", 25, 850, 500, "");
    const std::string game = Object(
        "Game", "CTableWareMinigame", TableGuid(2),
        Property("Wrong cutlery", TableGuid(17)) + Property("Good cutlery", TableGuid(14)) +
            Property("Plates", TableGuid(10)) + Property("Plates pile", TableGuid(20)) +
            Property("Plates pile button", TableGuid(24)) + Property("Bowls", TableGuid(12)) +
            Property("Bowls pile", TableGuid(22)) + Property("Bowls pile button", TableGuid(25)) +
            Property("Plate Cursor tex", "plate_cursor.png") + Property("Bowl Cursor tex", "bowl_cursor.png"),
        body + EventLogs(kTable, 3,
                         {"OnFinished", "OnSkipped", "OnSolvedSet_1", "OnSolvedSet_2", "OnPlateInserted"}));
    return Map(Object("Board", "CHierarchyRoot", TableGuid(1), "", game));
}

// ---- the set a texture name marks ----------------------------------------------------------------------

struct SSetCase {
    const char* texture;
    int index;
    bool member;
};

class TableWareSets : public ::testing::TestWithParam<SSetCase> {};

TEST_P(TableWareSets, TheDigitBeforeTheLastDotNamesTheSet)
{
    auto piece = std::make_shared<CMinigameObject>();
    piece->SetTextureName(GetParam().texture);
    EXPECT_EQ(CTableWareMinigame::BelongsToSet(uint8_t(GetParam().index), piece), GetParam().member);
}

INSTANTIATE_TEST_SUITE_P(Names, TableWareSets,
                         ::testing::Values(SSetCase{"fork_good3.png", 2, true},
                                           SSetCase{"fork_good3.png", 0, false},
                                           SSetCase{"plate1.png", 0, true}, SSetCase{"set5.x.png", 4, false},
                                           SSetCase{"set.5.png", 4, true}, SSetCase{"5.png", 4, true},
                                           SSetCase{".png", 0, false}, SSetCase{"plate1", 0, false},
                                           SSetCase{"", 0, false}));

} // namespace

class TableWareTest : public MinigameKit {
protected:
    std::shared_ptr<CTableWareMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(TableMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CTableWareMinigame>("Board.Game");
        ASSERT_TRUE(game);
    }
    // The marked-running table's row: a plate and a bowl laid, then the right cutlery.
    std::string MarkedRunningMap() { return MarkedRunning(TableMap(), "CTableWareMinigame"); }
    void SolveByHand()
    {
        for (const char* path : {"PlatePileButton", "Plates.Plate", "BowlPileButton", "Plates.Plate"})
            Press(path);
        PutRightTheCutlery();
        Frame();
    }
    std::shared_ptr<CMinigameObject> Piece(const std::string& path)
    {
        return Find<CMinigameObject>("Board.Game." + path);
    }
    void Press(const std::string& path)
    {
        Tap(Piece(path));
        Frame();
    }
    // What the table shows: plate and bowl textures, then each cutlery spot's piece shown.
    std::string Table()
    {
        std::string out = Piece("Plates.Plate")->CPanel::GetTextureName() + " " +
                          Piece("Bowls.Bowl")->CPanel::GetTextureName();
        for (const char* spot : {"Fork", "Knife"})
            out += std::string(" ") +
                   (Piece(std::string("Good.") + spot + "Good")->IsVisibleInTree() ? "good" : "wrong");
        return out;
    }
    void PutRightTheCutlery()
    {
        for (const char* spot : {"Fork", "Knife"})
            if (Piece(std::string("Wrong.") + spot + "Wrong")->IsVisibleInTree())
                Press(std::string("Wrong.") + spot + "Wrong");
    }
};

TEST_F(TableWareTest, APlateABowlAndTheRightCutleryFinishTheGame)
{
    EXPECT_EQ(Piece("Plates.Plate")->CPanel::GetTextureName(), ""); // the settings start empty
    EXPECT_EQ(Raised("OnSolvedSet_2"), 1);                          // no piece names set 2: complete at once
    Press("PlatePileButton");
    EXPECT_TRUE(game->IsCarryingPlate());
    EXPECT_FALSE(Piece("PlatePile.PilePlate")->IsVisibleInTree());
    Press("BowlPileButton"); // nothing while a plate is carried
    EXPECT_FALSE(game->IsCarryingBowl());
    Press("Plates.Plate");
    EXPECT_FALSE(game->IsCarryingPlate());
    EXPECT_EQ(Piece("Plates.Plate")->CPanel::GetTextureName(), "plate1.png");
    EXPECT_FALSE(Piece("Bowls.Bowl")->IsInputEnabled()); // the bowl goes down by pressing the plate
    Press("BowlPileButton");
    ASSERT_TRUE(game->IsCarryingBowl());
    Press("Plates.Plate");
    EXPECT_FALSE(game->IsCarryingBowl());
    EXPECT_EQ(Piece("Bowls.Bowl")->CPanel::GetTextureName(), "bowl1.png");
    EXPECT_EQ(Raised("OnPlateInserted"), 2);
    EXPECT_EQ(Raised("OnSolvedSet_1"), 0);
    PutRightTheCutlery();
    Frame();
    EXPECT_EQ(Table(), "plate1.png bowl1.png good good");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSolvedSet_1"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(TableWareTest, APlatePutDownAloneCanBeTakenAgain)
{
    Press("PlatePileButton");
    Press("Plates.Plate");
    Press("Plates.Plate"); // nothing carried: the plate is taken back up
    EXPECT_TRUE(game->IsCarryingPlate());
    EXPECT_EQ(Piece("Plates.Plate")->CPanel::GetTextureName(), "");
    Press("PlatePileButton"); // and back onto the pile
    EXPECT_FALSE(game->IsCarryingPlate());
    EXPECT_TRUE(Piece("PlatePile.PilePlate")->IsVisibleInTree());
}

TEST_F(TableWareTest, ASkipShowsEveryGoodPieceAndFinishesInTheNextUpdate)
{
    ExpectSolvedAfterSkip(game, [this] {
        return Table() == "plate1.png bowl1.png good good" && !Piece("Wrong.ForkWrong")->IsVisibleInTree();
    });
}

// A carried plate goes back onto its pile when the game stops, whatever its state then.
class TableWareRelease : public TableWareTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TableWareRelease, PutsTheCarriedPlateBackOnItsPile)
{
    Press("PlatePileButton");
    ASSERT_TRUE(game->IsCarryingPlate());
    if (GetParam())
        game->PauseGame();
    else
        game->FinishGame();
    EXPECT_FALSE(game->IsActive());
    EXPECT_FALSE(game->IsCarryingPlate());
    EXPECT_TRUE(Piece("PlatePile.PilePlate")->IsVisibleInTree());
    EXPECT_FALSE(game->HasGrabCursor());
}

INSTANTIATE_TEST_SUITE_P(Stops, TableWareRelease, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pause" : "Finish";
                         });

TEST_F(TableWareTest, APausedGameIgnoresPressesAndResumes)
{
    game->PauseGame();
    Press("PlatePileButton");
    EXPECT_FALSE(game->IsCarryingPlate());
    game->StartGame();
    Press("PlatePileButton");
    EXPECT_TRUE(game->IsCarryingPlate());
}

TEST_F(TableWareTest, ASaveInTheMiddleLoadsIntoTheSameTable)
{
    Press("PlatePileButton");
    Press("Plates.Plate");
    ExpectBoardSurvivesSaveAndLoad([this] { return Table(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Press("BowlPileButton");
    Press("Plates.Plate");
    PutRightTheCutlery();
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TYPED_TEST_SUITE_P(TableWare, MarkedRunningTable, TableWareTest);

} // namespace MinigameTest
