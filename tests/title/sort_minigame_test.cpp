// The sort minigame played through the real input routing: a pusher clicked sends its panel across the
// board and shoves the run of chips nearest to it one cell, two pushes in a row each shove once, a push
// clicked while another plays waits for it, a run against the far wall stays, the lights follow the chips'
// halves and the push that lights the last finishes the game; a skip, a resume and a save in the middle
// keep the board; chips outside the board or in a taken cell and pushers off the board are left out.
#include "title_board.h"

#include "title/sort_minigame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TitleTest {
namespace sort_board {

using namespace Tovik;
using namespace TovikTest;

constexpr int kSortMap = 78;

std::string SortGuid(int n)
{
    return Guid(kSortMap, n);
}

struct SSortChip {
    const char* name;
    int row, column;
    bool green;
};

// Row 0: a green chip in column 3 (its light off); row 1: a plain one in column 5; row 3: a plain one in
// column 0, at home.
const std::vector<SSortChip> kChips = {{"G", 0, 3, true}, {"P", 1, 5, false}, {"Q", 3, 0, false}};

// Pushers: "R0" pushes row 0 to the right from the left end, "L1" row 1 to the left from the right end.
// The game's "move_speed" is left out of the map when speed is empty.
std::string SortMap(const std::vector<SSortChip>& chips, const std::string& extra = std::string(),
                    const std::string& speed = "2000")
{
    std::string body;
    int id = 10;
    for (const SSortChip& chip : chips) {
        body += Object(
            chip.name, "CSortMinigameElement", SortGuid(id),
            SquareAt(0, 0, 80) + Property("Tag", chip.green ? "green" : "plain") +
                Property("Matrix_x", std::to_string(chip.row)) +
                Property("Matrix_y", std::to_string(chip.column)) +
                Property("Active panel", SortGuid(id + 1)),
            Object("Light", "CPanel", SortGuid(id + 1), SquareAt(0, 0, 10) + Property("Visible", "0")));
        id += 2;
    }
    // The pusher's button beside the board, its panel at the end of the line it pushes from.
    auto pusher = [](const std::string& name, int n, const char* line, const char* flag, int y, int panelX) {
        return Object(name, "CSortMinigameOthers", SortGuid(n),
                      SquareAt(900, y, 60) + Property("Tag", line) + Property(flag, "1") +
                          Property("pusher panel", SortGuid(n + 1))) +
               Object(name + "Panel", "CPanel", SortGuid(n + 1), SquareAt(panelX, y, 20));
    };
    const std::string game =
        Object("Game", "CSortMinigame", SortGuid(2),
               Property("cell_size", "80") + Property("border_size", "10") +
                   (speed.empty() ? std::string() : Property("move_speed", speed)),
               body + pusher("R0", 40, "0", "goes right?", 50, 0) +
                   pusher("L1", 42, "1", "goes left?", 140, 730) + extra + EndLogs(kSortMap, 3));
    return Map(Object("Board", "CHierarchyRoot", SortGuid(1), "", game));
}

const vec2 kR0{900.0f, 50.0f};
const vec2 kL1{900.0f, 140.0f};

vec2 Cell(int row, int column)
{
    return {90.0f * float(column) + 10.0f, 90.0f * float(row) + 10.0f};
}

class SortMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CSortMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(SortMap(kChips));
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CSortMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CSortMinigameElement> Chip(const std::string& name)
    {
        return Find<CSortMinigameElement>("Board.Game." + name);
    }
    std::shared_ptr<CSortMinigameOthers> Pusher(const std::string& name)
    {
        return Find<CSortMinigameOthers>("Board.Game." + name);
    }
    // Each chip's "row,column", and "*" when its light is on.
    std::string Board()
    {
        std::string board;
        for (const SSortChip& chip : kChips) {
            auto piece = Chip(chip.name);
            board += std::to_string(piece->m_Matrix_x) + "," + std::to_string(piece->m_Matrix_y) +
                     (piece->m_ActivePanel.Lock()->IsVisible() ? "*" : "") + " ";
        }
        return board;
    }
    // Taps the pusher and runs until every pusher is back at rest.
    void PushWith(const vec2& pusher)
    {
        Tap(pusher);
        AtRest();
    }
    void AtRest()
    {
        UntilIdle([this] { return !Pusher("R0")->IsBusy() && !Pusher("L1")->IsBusy(); });
    }
};

TEST_F(SortMinigameTest, PushesShoveTheRunsIntoTheirHalvesAndTheLastLightFinishes)
{
    EXPECT_EQ(Board(), "0,3 1,5 3,0* ");
    PushWith(kR0);
    EXPECT_EQ(Board(), "0,4* 1,5 3,0* ");
    EXPECT_EQ(Chip("G")->GetPosition(), Cell(0, 4));
    EXPECT_TRUE(Pusher("R0")->IsVisible());
    PushWith(kL1); // two pushes in a row each shove once
    EXPECT_EQ(Board(), "0,4* 1,4 3,0* ");
    EXPECT_FALSE(game->IsFinished());
    PushWith(kL1);
    EXPECT_EQ(Board(), "0,4* 1,3* 3,0* ");
    EXPECT_EQ(Chip("P")->GetPosition(), Cell(1, 3));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SortMinigameTest, APushClickedWhileAnotherPlaysWaitsForIt)
{
    Tap(kL1);
    ASSERT_TRUE(Pusher("L1")->IsPushing());
    Tap(kR0); // refused: the first push plays
    EXPECT_FALSE(Pusher("R0")->IsBusy());
    EXPECT_TRUE(Pusher("R0")->IsVisible());
    AtRest();
    EXPECT_EQ(Board(), "0,3 1,4 3,0* ");
    EXPECT_EQ(Chip("P")->GetPosition(), Cell(1, 4)); // the first push's chip is on its cell
    PushWith(kR0);
    EXPECT_EQ(Board(), "0,4* 1,4 3,0* ");
}

TEST_F(SortMinigameTest, ARunAgainstTheFarWallStaysAndARightClickDoesNothing)
{
    Open(SortMap({{"G", 0, 3, true}, {"P", 1, 0, false}, {"Q", 3, 0, false}}));
    PushWith(kL1); // row 1's run is the chip in column 0: blocked
    EXPECT_EQ(Chip("P")->m_Matrix_y, 0);
    EXPECT_EQ(Chip("P")->GetPosition(), Cell(1, 0));
    MoveTo(kR0);
    auto low = GameTest::LowLevelInput();
    low->OnMouseButtonDown(kR0, 1, 0);
    Frame();
    low->OnMouseButtonUp(kR0, 1, 0);
    Frame();
    EXPECT_FALSE(Pusher("R0")->IsBusy());
    EXPECT_TRUE(Pusher("R0")->IsVisible());
}

TEST_F(SortMinigameTest, APusherShowsTheHandAndItsOverTexture)
{
    MoveTo(kR0);
    EXPECT_EQ(CursorLayer(), "Hand");
    EXPECT_EQ(Pusher("R0")->GetTextureName(), "Minigame_sort_button_over.png");
    MoveTo({500.0f, 700.0f});
    EXPECT_EQ(CursorLayer(), "");
    EXPECT_EQ(Pusher("R0")->GetTextureName(), "");
}

TEST_F(SortMinigameTest, ASkipFinishesWithTheBoardAsItIs)
{
    PushWith(kR0);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "0,4* 1,5 3,0* "; });
}

TEST_F(SortMinigameTest, AResumeAndASaveInTheMiddleKeepTheBoard)
{
    PushWith(kL1);
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Board(), "0,3 1,4 3,0* ");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Chip("P")->GetPosition(), Cell(1, 4));
    PushWith(kR0);
    PushWith(kL1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SortMinigameTest, ABoardAlreadySortedFinishesAtTheStart)
{
    Open(SortMap({{"G", 0, 4, true}, {"P", 1, 2, false}, {"Q", 3, 0, false}}));
    EXPECT_TRUE(game->IsFinished());
}

// Every chip's place off the board leaves no chip to sort: the game finishes at its start, and says why,
// naming the map, the first chip left out and its field.
TEST_F(SortMinigameTest, ABoardWithEveryChipOffItSaysItStartsSolved)
{
    ErrorLogCounter warnings(nullptr, LOG_WARNING);
    Open(SortMap({{"G", 7, 3, true}, {"P", 1, 9, false}}));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->GetChips().empty());
    EXPECT_EQ(warnings.count({"map '" + map->GetName() + "', 'G': \"Matrix_x\" 7 lies off the board",
                              "the game starts solved"}),
              1)
        << warnings.last();
}

// A board with no chip to sort, or with every chip in its half already, finishes at its start and says
// so once, naming the map, the object and the field.
struct SSortedStart {
    const char* name;
    std::vector<SSortChip> chips;
    const char* named;
};

class SortSortedStartTest : public SortMinigameTest, public ::testing::WithParamInterface<SSortedStart> {};

TEST_P(SortSortedStartTest, FinishesAtItsStartAndSaysItStartsSolved)
{
    ErrorLogCounter warnings(nullptr, LOG_WARNING);
    Open(SortMap(GetParam().chips));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(warnings.count({"map '" + map->GetName() + "', " + GetParam().named, "the game starts solved"}),
              1)
        << warnings.last();
    EXPECT_EQ(warnings.count({"the game starts solved"}), 1) << warnings.last();
}

INSTANTIATE_TEST_SUITE_P(
    Sort, SortSortedStartTest,
    ::testing::Values(SSortedStart{"NoChip", {}, "'Game': \"Matrix_x\" and \"Matrix_y\" of no chip"},
                      SSortedStart{"EveryChipInItsHalf",
                                   {{"G", 0, 4, true}, {"P", 1, 2, false}, {"Q", 3, 0, false}},
                                   "'Q': \"Matrix_y\" 0 puts the last chip in its half"}),
    [](const ::testing::TestParamInfo<SSortedStart>& info) { return std::string(info.param.name); });

struct SSortFault {
    const char* name;
    std::string extra;
    const char* logged;
    const char* function;
};

class SortBoardDataTest : public SortMinigameTest, public ::testing::WithParamInterface<SSortFault> {
protected:
    void SetUp() override { TitleBoardTest::SetUp(); }
};

TEST_P(SortBoardDataTest, APieceOffTheBoardIsLeftOutWithALoggedLine)
{
    ErrorLogCounter errors(GetParam().function);
    Open(SortMap(kChips, GetParam().extra));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_EQ(errors.count({"Odd", GetParam().logged}), 1) << errors.last();
    EXPECT_EQ(game->GetChips().size(), kChips.size());
    PushWith(kR0);
    PushWith(kL1);
    PushWith(kL1);
    EXPECT_TRUE(game->IsFinished());
}

std::string OddChip(const char* row, const char* column)
{
    return Object("Odd", "CSortMinigameElement", SortGuid(60),
                  SquareAt(0, 0, 80) + Property("Matrix_x", row) + Property("Matrix_y", column));
}

std::string OddPusher(const char* line)
{
    return Object("Odd", "CSortMinigameOthers", SortGuid(62),
                  SquareAt(900, 500, 60) + Property("Tag", line) + Property("goes left?", "1") +
                      Property("pusher panel", SortGuid(63))) +
           Object("OddPanel", "CPanel", SortGuid(63), SquareAt(730, 500, 20));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SortBoardDataTest,
    ::testing::Values(
        SSortFault{"ChipBelowTheBoard", OddChip("5", "0"), "outside", "CTitleMinigame::PlaceOnBoard"},
        SSortFault{"ChipPastTheLastColumn", OddChip("4", "8"), "outside", "CTitleMinigame::PlaceOnBoard"},
        SSortFault{"ChipInATakenCell", OddChip("3", "0"), "shares", "CTitleMinigame::PlaceOnBoard"},
        SSortFault{"PusherOffTheRows", OddPusher("5"), "not on the board", "CSortMinigame::CheckBoard"},
        SSortFault{"PusherOnNoLine", OddPusher("-2"), "not on the board", "CSortMinigame::CheckBoard"}),
    [](const ::testing::TestParamInfo<SSortFault>& info) { return info.param.name; });

TEST_F(SortMinigameTest, AMoveSpeedAtOrBelowZeroOrLeftOutPushesAtOnceAndTheOtherPushersStayFree)
{
    for (const char* speed : {"", "0", "-10"}) {
        SCOPED_TRACE(std::string("move_speed \"") + speed + "\"");
        LogLineCapture lines;
        Open(SortMap(kChips, "", speed));
        MinigameTest::EventLog().clear();
        EXPECT_TRUE(lines.Has({"move_speed", "at once"}));
        PushWith(kR0); // a push of no speed once never ended, and every other pusher was refused
        EXPECT_EQ(Board(), "0,4* 1,5 3,0* ");
        EXPECT_EQ(Chip("G")->GetPosition(), Cell(0, 4));
        PushWith(kL1);
        PushWith(kL1);
        EXPECT_EQ(Board(), "0,4* 1,3* 3,0* ");
        EXPECT_TRUE(game->IsFinished());
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
}

} // namespace sort_board

} // namespace TitleTest
