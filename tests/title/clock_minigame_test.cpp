// The clock minigame played through the real input routing: the direction buttons move both chips one cell,
// each only where its own grid lets it, and the move that brings the left chip to (4, 3) and the right one to
// (4, 4) finishes it; commands given while a chip travels are dropped; a skip finishes with the chips where
// they are; a pause and a save in the middle keep the chips' cells; the spring follows its points; cells the
// map puts outside the grid or into a taken place are left out and logged; a "move_speed" at or below 0 (or
// left out) moves the chips at once.
#include "title_board.h"

#include "title/clock_minigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace TitleTest {

using namespace Tovik;
using namespace TovikTest;

namespace clock_board {

std::string ClockGuid(int n)
{
    return Guid(73, n);
}

struct SClockCell {
    const char* grid; // "left" for grid A, "right" for grid B
    int x, y;
    bool block;
};

vec2 CellPosition(const std::string& grid, int x, int y)
{
    return {(grid == "left" ? 100.0f : 600.0f) + float(y) * 40.0f, 100.0f + float(x) * 40.0f};
}

// Grid A: (3, 4) -> (3, 3) -> (4, 3). Grid B: (3, 3) -> (4, 3) -> (4, 4), with a block at (3, 2).
const std::vector<SClockCell> kCells = {
    {"left", 3, 4, false},  {"left", 3, 3, false},  {"left", 4, 3, false}, {"right", 3, 3, false},
    {"right", 4, 3, false}, {"right", 4, 4, false}, {"right", 3, 2, true},
};

// The game's "move_speed" is left out of the map when speed is empty.
std::string ClockMap(const std::vector<SClockCell>& cells, const std::string& extra = std::string(),
                     const std::string& speed = "400")
{
    std::string body;
    int id = 40;
    for (const SClockCell& cell : cells) {
        const vec2 at = CellPosition(cell.grid, cell.x, cell.y);
        body += Object("Cell" + std::to_string(id), "CClockMinigameOthers", ClockGuid(id),
                       SquareAt(int(at.x), int(at.y), 36) + Property("Tag", cell.grid) +
                           Property("X", std::to_string(cell.x)) + Property("Y", std::to_string(cell.y)) +
                           Property("isBlock", cell.block ? "1" : "0"));
        ++id;
    }
    auto button = [](const std::string& name, int n, float x) {
        return Object(name, "CButton", ClockGuid(n), SquareAt(x, 650),
                      Object("OnClick_call", "CCallFunctionAction", ClockGuid(n + 1),
                             Property("Object", ClockGuid(2)) + Property("Function", name)));
    };
    const std::string game = Object(
        "Game", "CClockMinigame", ClockGuid(2),
        (speed.empty() ? std::string() : Property("move_speed", speed)) + Property("spring", ClockGuid(30)) +
            Property("leftChipPoint", ClockGuid(31)) + Property("rightChipPoint", ClockGuid(32)),
        Object("LeftChip", "CClockMinigameElement", ClockGuid(10),
               SquareAt(0, 0, 30) + Property("Tag", "left")) +
            Object("RightChip", "CClockMinigameElement", ClockGuid(11),
                   SquareAt(0, 0, 30) + Property("Tag", "right")) +
            Object("Spring", "CPanel", ClockGuid(30), SquareAt(0, 0, 10)) +
            Object("LeftPoint", "CPanel", ClockGuid(31), SquareAt(100, 500, 10)) +
            Object("RightPoint", "CPanel", ClockGuid(32), SquareAt(130, 540, 10)) + body + extra +
            EndLogs(73, 3));
    return Map(Object("Board", "CHierarchyRoot", ClockGuid(1), "",
                      game + button("Up", 20, 100) + button("Down", 22, 200) + button("Left", 24, 300) +
                          button("Right", 26, 400)));
}

const vec2 kDown{200.0f, 650.0f};
const vec2 kLeft{300.0f, 650.0f};
const vec2 kRight{400.0f, 650.0f};

class ClockMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CClockMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(ClockMap(kCells));
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CClockMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    // The chips' cells as "x,y x,y" (left, right).
    std::string Chips() const
    {
        auto cell = [](const std::shared_ptr<CClockMinigameElement>& chip) {
            return chip ? std::to_string(chip->GetX()) + "," + std::to_string(chip->GetY())
                        : std::string("-");
        };
        return cell(game->GetLeftChip()) + " " + cell(game->GetRightChip());
    }
    // A command button tapped, then the frames a move takes.
    void Command(const vec2& button)
    {
        Tap(button);
        Frames(12);
    }
};

TEST_F(ClockMinigameTest, TheChipsStartOnTheirCellsAndTheButtonsWalkThemToTheGoal)
{
    EXPECT_EQ(Chips(), "3,4 3,3");
    EXPECT_EQ(game->GetLeftChip()->GetPosition(), CellPosition("left", 3, 4));
    EXPECT_EQ(game->GetRightChip()->GetPosition(), CellPosition("right", 3, 3));
    Command(kLeft); // the right chip's (3, 2) is a block
    EXPECT_EQ(Chips(), "3,3 3,3");
    EXPECT_EQ(game->GetLeftChip()->GetPosition(), CellPosition("left", 3, 3));
    Command(kDown);
    EXPECT_EQ(Chips(), "4,3 4,3");
    EXPECT_FALSE(game->IsFinished());
    Command(kRight); // grid A has no (4, 4): only the right chip moves
    EXPECT_EQ(Chips(), "4,3 4,4");
    EXPECT_EQ(game->GetRightChip()->GetPosition(), CellPosition("right", 4, 4));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(ClockMinigameTest, ACommandWhileAChipTravelsIsDropped)
{
    game->Left();
    EXPECT_TRUE(game->GetLeftChip()->IsMoving());
    game->Down();
    EXPECT_EQ(Chips(), "3,3 3,3");
    Frames(12);
    EXPECT_FALSE(game->GetLeftChip()->IsMoving());
    EXPECT_EQ(game->GetLeftChip()->GetPosition(), CellPosition("left", 3, 3));
}

TEST_F(ClockMinigameTest, ASkipFinishesWithTheChipsWhereTheyAre)
{
    Command(kLeft);
    ExpectSolvedAfterSkip(game, [this] { return Chips() == "3,3 3,3"; });
}

TEST_F(ClockMinigameTest, APauseAndResumeKeepTheChipsAndAResetPutsThemBack)
{
    Command(kLeft);
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Chips(), "3,3 3,3");
    game->Reset();
    EXPECT_EQ(Chips(), "3,4 3,3");
    EXPECT_EQ(game->GetLeftChip()->GetPosition(), CellPosition("left", 3, 4));
}

TEST_F(ClockMinigameTest, ASaveInTheMiddleLoadsIntoTheSameCells)
{
    Command(kLeft);
    Command(kDown);
    ExpectBoardSurvivesSaveAndLoad([this] { return Chips(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(game->GetRightChip()->GetPosition(), CellPosition("right", 4, 3));
    Command(kRight);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ClockMinigameTest, SavedCellsThatDoNotFitTheBoardStartTheChipsAfreshWithALoggedLine)
{
    Command(kLeft);
    game->m_ChipCells = "0x0909:0x0303"; // a row past the grid's last
    const std::string saved = Save(SaveForm::Xml);
    ErrorLogCounter errors("CClockMinigame::RestoreChipCells");
    Open(saved);
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(Chips(), "3,4 3,3");
}

TEST_F(ClockMinigameTest, TheSpringSpansItsPointsAndTheChipsTurnAlongTheirLine)
{
    Frame();
    auto spring = Find<CPanel>("Board.Game.Spring");
    EXPECT_EQ(spring->GetPosition(), (vec2{100.0f, 500.0f}));
    EXPECT_FLOAT_EQ(spring->GetWidth(), 50.0f + 30.0f);
    EXPECT_FLOAT_EQ(spring->GetRotation(), std::atan2(-40.0f, -30.0f) + 3.1415927f);
    const vec2 l = game->GetLeftChip()->GetPosition();
    const vec2 r = game->GetRightChip()->GetPosition();
    EXPECT_FLOAT_EQ(game->GetLeftChip()->GetRotation(), std::atan2(l.y - r.y, l.x - r.x) + 3.1415927f);
}

struct SClockFault {
    const char* name;
    std::vector<SClockCell> extra;
    const char* logged;
};

class ClockBoardDataTest : public ClockMinigameTest, public ::testing::WithParamInterface<SClockFault> {
protected:
    void SetUp() override { TitleBoardTest::SetUp(); }
};

TEST_P(ClockBoardDataTest, ACellOutsideTheGridOrInATakenPlaceIsLeftOutWithALoggedLine)
{
    std::vector<SClockCell> cells = kCells;
    cells.insert(cells.end(), GetParam().extra.begin(), GetParam().extra.end());
    ErrorLogCounter errors("CTitleMinigame::PlaceOnBoard");
    Open(ClockMap(cells));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(errors.count({GetParam().logged}), 1) << errors.last();
    // The board plays on as without the cell.
    Command(kLeft);
    Command(kDown);
    Command(kRight);
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(Faults, ClockBoardDataTest,
                         ::testing::Values(SClockFault{"RowPastTheEnd", {{"left", 8, 0, false}}, "outside"},
                                           SClockFault{
                                               "NegativeColumn", {{"right", 2, -1, false}}, "outside"},
                                           SClockFault{"SecondInACell", {{"right", 4, 4, true}}, "shares"}),
                         [](const ::testing::TestParamInfo<SClockFault>& info) { return info.param.name; });

TEST_F(ClockMinigameTest, WithoutAChipTheCommandsMoveNothingAndItIsLogged)
{
    ErrorLogCounter errors("CClockMinigame::OnGameStarted");
    std::string text = ClockMap(kCells);
    const std::string tag = Property("Tag", "right");
    std::string::size_type at = text.find(tag);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, tag.size(), Property("Tag", "other"));
    Open(text);
    EXPECT_EQ(errors.errors(), 1);
    Command(kLeft);
    EXPECT_EQ(Chips(), "3,4 -");
}

TEST_F(ClockMinigameTest, AMoveSpeedAtOrBelowZeroOrLeftOutMovesTheChipsAtOnce)
{
    for (const char* speed : {"", "0", "-40"}) {
        SCOPED_TRACE(std::string("move_speed \"") + speed + "\"");
        LogLineCapture lines;
        Open(ClockMap(kCells, "", speed));
        MinigameTest::EventLog().clear();
        EXPECT_TRUE(lines.Has({"move_speed", "at once"}));
        Command(kLeft);
        EXPECT_FALSE(game->GetLeftChip()->IsMoving());
        EXPECT_EQ(game->GetLeftChip()->GetPosition(), CellPosition("left", 3, 3));
        Command(kDown);
        Command(kRight);
        EXPECT_EQ(Chips(), "4,3 4,4");
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
}

} // namespace clock_board

} // namespace TitleTest
