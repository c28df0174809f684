// The vampire minigame played through the real input routing: pieces dragged onto free cells cover their
// cell and reach out until a block stops them, each completed cover advances the round ("Start_round_2",
// "Start_round_3") and the third finishes the game; a drop on a covered cell, a block or beside the grid
// sends the piece home; the markers show the cell under a dragged piece; a skip, a resume and a save in the
// middle keep the board and the round; cells off the grid or sharing a place are left out; the cells' idle
// animations run on the game's clock from their defaults.
#include "title_board.h"

#include "title/vampire_minigame.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {
namespace vampire_board {

using namespace Tovik;
using namespace TovikTest;

constexpr int kVampireMap = 79;

std::string VampireGuid(int n)
{
    return Guid(kVampireMap, n);
}

vec2 CellAt(int row, int column)
{
    return {100.0f + 100.0f * float(column), 100.0f + 100.0f * float(row)};
}

const vec2 kHomeA{700.0f, 100.0f};
const vec2 kHomeB{700.0f, 300.0f};

std::string CellObject(const std::string& name, int id, int row, int column, bool block,
                       const std::string& extra = "", const std::string& children = "")
{
    const vec2 at = CellAt(row, column);
    return Object(name, "CVampireMinigameOthers", VampireGuid(id),
                  SquareAt(int(at.x), int(at.y), 90) + Property("Matrix_x", std::to_string(row)) +
                      Property("Matrix_y", std::to_string(column)) +
                      Property("is it block?", block ? "1" : "0") + extra,
                  children);
}

// Row 0: three cells, the first with its faces; row 1: a block, then two cells. Piece A reaches right,
// piece B left.
std::string VampireMap(const std::string& extraCells = std::string(), const std::string& idle = "0.5")
{
    const std::string faces =
        Property("human_face", VampireGuid(40)) + Property("mage_face", VampireGuid(41));
    const std::string faceObjects =
        Object("Human", "CPanel", VampireGuid(40), SquareAt(0, 0, 10) + Property("Visible", "0")) +
        Object("Mage", "CPanel", VampireGuid(41), SquareAt(0, 0, 10));
    const std::string cells = CellObject("C00", 10, 0, 0, false, faces, faceObjects) +
                              CellObject("C01", 11, 0, 1, false) + CellObject("C02", 12, 0, 2, false) +
                              CellObject("C10", 13, 1, 0, true) + CellObject("C11", 14, 1, 1, false) +
                              CellObject("C12", 15, 1, 2, false, "",
                                         MinigameTest::EventLogs(kVampireMap, 50, {"FireIdleAnimation"}));
    const std::string game =
        Object("Game", "CVampireMinigame", VampireGuid(2),
               Property("green", VampireGuid(30)) + Property("red", VampireGuid(31)) +
                   Property("MinAnimPlayTime", idle) + Property("MaxAnimPlayTime", idle),
               cells + extraCells +
                   Object("A", "CVampireMinigameElement", VampireGuid(20),
                          SquareAt(int(kHomeA.x), int(kHomeA.y), 60) + Property("goes right?", "1")) +
                   Object("B", "CVampireMinigameElement", VampireGuid(21),
                          SquareAt(int(kHomeB.x), int(kHomeB.y), 60) + Property("goes left?", "1")) +
                   Object("Green", "CPanel", VampireGuid(30), SquareAt(0, 0, 10) + Property("Visible", "0")) +
                   Object("Red", "CPanel", VampireGuid(31), SquareAt(0, 0, 10) + Property("Visible", "0")) +
                   MinigameTest::EventLogs(kVampireMap, 3,
                                           {"OnFinished", "OnSkipped", "Start_round_2", "Start_round_3"}));
    return Map(Object("Board", "CHierarchyRoot", VampireGuid(1), "", game));
}

class VampireMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CVampireMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(VampireMap());
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CVampireMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CVampireMinigameElement> Piece(const std::string& name)
    {
        return Find<CVampireMinigameElement>("Board.Game." + name);
    }
    // The cells covered, row by row ("#" a block), and the round.
    std::string Board()
    {
        std::string board;
        for (const char* name : {"C00", "C01", "C02", "C10", "C11", "C12"}) {
            auto cell = Find<CVampireMinigameOthers>(std::string("Board.Game.") + name);
            board += cell->m_isItBlock ? '#' : cell->m_covered ? 'x' : '.';
        }
        return board + " round " + std::to_string(game->m_Round);
    }
};

TEST_F(VampireMinigameTest, CoveringTheGridThreeTimesPlaysTheRoundsAndFinishes)
{
    EXPECT_EQ(Board(), "...#.. round 1");
    Drag(kHomeA, CellAt(0, 0));
    EXPECT_EQ(Piece("A")->GetPosition(), CellAt(0, 0));
    EXPECT_EQ(Board(), "xxx#.. round 1");
    EXPECT_FALSE(Find<CPanel>("Board.Game.C00.Mage")->IsVisible());
    EXPECT_TRUE(Find<CPanel>("Board.Game.C00.Human")->IsVisible());
    Drag(kHomeB, CellAt(1, 2)); // its reach stops at the block
    EXPECT_EQ(Board(), "xxx#xx round 2");
    EXPECT_EQ(Raised("Start_round_2"), 1);
    Drag(CellAt(1, 2),
         CellAt(1, 2) + vec2{20.0f, 0.0f}); // picked up and put back: the cover is complete again
    EXPECT_EQ(Board(), "xxx#xx round 3");
    EXPECT_EQ(Raised("Start_round_3"), 1);
    EXPECT_FALSE(game->IsFinished());
    Drag(CellAt(1, 2), CellAt(1, 2) + vec2{20.0f, 0.0f});
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(VampireMinigameTest, ADropOnACoveredCellABlockOrBesideTheGridSendsThePieceHome)
{
    Drag(kHomeA, CellAt(0, 0));
    for (const vec2& to : {CellAt(0, 2), CellAt(1, 0), vec2{400.0f, 600.0f}}) {
        Drag(kHomeB, to);
        EXPECT_EQ(Piece("B")->GetPosition(), kHomeB);
        EXPECT_FALSE(Piece("B")->m_placed);
    }
    EXPECT_EQ(Board(), "xxx#.. round 1");
}

TEST_F(VampireMinigameTest, TheMarkersShowTheCellUnderADraggedPiece)
{
    Drag(kHomeA, CellAt(0, 0));
    auto green = Find<CPanel>("Board.Game.Green");
    auto red = Find<CPanel>("Board.Game.Red");
    MoveTo(kHomeB);
    auto low = GameTest::LowLevelInput();
    low->OnMouseButtonDown(kHomeB, 0, 0);
    Frame();
    MoveTo(CellAt(1, 1), 8);
    EXPECT_TRUE(green->IsVisible());
    EXPECT_FALSE(red->IsVisible());
    EXPECT_EQ(green->GetPosition(), CellAt(1, 1));
    MoveTo(CellAt(0, 1), 8); // covered by A
    EXPECT_TRUE(red->IsVisible());
    EXPECT_FALSE(green->IsVisible());
    EXPECT_EQ(red->GetPosition(), CellAt(0, 1));
    low->OnMouseButtonUp(CellAt(0, 1), 0, 0);
    Frame();
    EXPECT_FALSE(red->IsVisible());
    EXPECT_FALSE(green->IsVisible());
}

TEST_F(VampireMinigameTest, PickingAPieceUpUncoversItsReach)
{
    Drag(kHomeA, CellAt(0, 1));
    EXPECT_EQ(Board(), ".xx#.. round 1");
    Drag(CellAt(0, 1), CellAt(0, 0)); // its own cell counts as free once it is lifted
    EXPECT_EQ(Board(), "xxx#.. round 1");
}

TEST_F(VampireMinigameTest, ASkipFinishesWithTheBoardAsItIs)
{
    Drag(kHomeA, CellAt(0, 0));
    ExpectSolvedAfterSkip(game, [this] { return Board() == "xxx#.. round 1"; });
}

TEST_F(VampireMinigameTest, AResumeAndASaveInTheMiddleKeepTheBoardAndTheRound)
{
    Drag(kHomeA, CellAt(0, 0));
    Drag(kHomeB, CellAt(1, 2));
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Board(), "xxx#xx round 2");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Raised("Start_round_3"), 0);
    Drag(CellAt(1, 2), CellAt(1, 2) + vec2{20.0f, 0.0f});
    EXPECT_EQ(Board(), "xxx#xx round 3");
    Drag(CellAt(1, 2), CellAt(1, 2) + vec2{20.0f, 0.0f});
    EXPECT_TRUE(game->IsFinished());
    Drag(CellAt(0, 0), kHomeA); // a finished game takes no drags
    EXPECT_EQ(Piece("A")->GetPosition(), CellAt(0, 0));
}

TEST_F(VampireMinigameTest, CellsPlayTheirIdleAnimationsOnTheGamesClock)
{
    EXPECT_EQ(Raised("FireIdleAnimation"), 0);
    Frames(40); // 0.64 seconds: past the first half second
    EXPECT_EQ(Raised("FireIdleAnimation"), 1);
    Frames(32);
    EXPECT_EQ(Raised("FireIdleAnimation"), 2);
}

TEST_F(VampireMinigameTest, ABoardThatIsNotStartedYetRunsItsCellsFromTheirDefaults)
{
    Load(VampireMap("", "0"));
    game = Find<CVampireMinigame>("Board.Game");
    map->Activate();
    Frames(3); // no start: the times are the defaults, and nothing reads an unset value
    EXPECT_FALSE(game->IsActive());
    EXPECT_EQ(game->m_Round, 0);
    CVampireMinigame fresh;
    EXPECT_EQ(fresh.m_MinAnimPlayTime, 0.0f);
    EXPECT_EQ(fresh.m_MaxAnimPlayTime, 0.0f);
    EXPECT_EQ(fresh.GetElapsedTime(), 0.0f);
}

struct SVampireFault {
    const char* name;
    int row, column;
    const char* logged;
};

class VampireBoardDataTest : public VampireMinigameTest, public ::testing::WithParamInterface<SVampireFault> {
protected:
    void SetUp() override { TitleBoardTest::SetUp(); }
};

TEST_P(VampireBoardDataTest, ACellOffTheGridOrSharingAPlaceIsLeftOutWithALoggedLine)
{
    ErrorLogCounter errors("CTitleMinigame::PlaceOnBoard");
    Open(VampireMap(CellObject("Odd", 60, GetParam().row, GetParam().column, false)));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(errors.count({"Odd", GetParam().logged}), 1) << errors.last();
    EXPECT_EQ(game->GetCells().size(), 6u);
    Drag(kHomeA, CellAt(0, 0));
    Drag(kHomeB, CellAt(1, 2));
    EXPECT_EQ(game->m_Round, 2); // the cell left out does not count
}

INSTANTIATE_TEST_SUITE_P(Faults, VampireBoardDataTest,
                         ::testing::Values(SVampireFault{"RowPastTheGrid", 11, 0, "outside"},
                                           SVampireFault{"NegativeColumn", 0, -1, "outside"},
                                           SVampireFault{"SecondInAPlace", 1, 1, "shares"}),
                         [](const ::testing::TestParamInfo<SVampireFault>& info) { return info.param.name; });

} // namespace vampire_board
} // namespace TitleTest
