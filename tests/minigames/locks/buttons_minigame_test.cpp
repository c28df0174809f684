// The buttons minigame played through the real input routing: a 3 x 3 lights-out board where a tap flips the
// button and the game its orthogonal neighbours; the tap that lights every button finishes it and leaves the
// buttons without input; a skip lights them all; the start states are recorded once however often the game
// is paused; a missing row leaves empty cells as a missing column does; a save in the middle loads into the
// same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/buttons_minigame.h"
#include "support/map_xml.h"
#include "widgets/toggle_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kButtons = 61;

struct SPlace {
    int x, y;
};

// Buttons named B0, B1, ... at the places, all off.
std::string ButtonsMap(const std::vector<SPlace>& places)
{
    std::string buttons;
    for (size_t i = 0; i < places.size(); ++i)
        buttons += Object("B" + std::to_string(i), "CToggleButton", Guid(kButtons, 10 + int(i)),
                          SquareAt(places[i].x, places[i].y, 60));
    return Map(Object("Board", "CHierarchyRoot", Guid(kButtons, 1), "",
                      Object("Game", "CButtonsMinigame", Guid(kButtons, 2), "",
                             buttons + EventLogs(kButtons, 3, {"OnFinished", "OnSkipped"}))));
}

std::vector<SPlace> Square3()
{
    std::vector<SPlace> places;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            places.push_back({200 + 100 * column, 150 + 100 * row});
    return places;
}

} // namespace

class ButtonsTest : public MinigameKit {
protected:
    std::shared_ptr<CButtonsMinigame> game;
    size_t count = 0;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CButtonsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        count = 0;
        while (Button(count))
            ++count;
        Start(game);
    }
    std::shared_ptr<CToggleButton> Button(size_t i)
    {
        return Find<CToggleButton>("Board.Game.B" + std::to_string(i));
    }
    // "000000000": each button's state in name order.
    std::string Board()
    {
        std::string board;
        for (size_t i = 0; i < count; ++i)
            board += Button(i)->IsToggled() ? '1' : '0';
        return board;
    }
};

TEST_F(ButtonsTest, TapsFlipTheirNeighboursAndTheTapThatLightsAllFinishes)
{
    Open(ButtonsMap(Square3()));
    ASSERT_EQ(game->GetGrid().GetRowCount(), 3u);
    ASSERT_EQ(game->GetGrid().GetColumnCount(), 3u);
    Tap(Button(4)); // the centre: itself and its four neighbours
    EXPECT_EQ(Board(), "010111010");
    Tap(Button(0)); // a corner: itself and its two neighbours
    EXPECT_EQ(Board(), "100011010");
    Tap(Button(0)); // the same again restores the board
    EXPECT_EQ(Board(), "010111010");
    // Corners pressed in turn light the rest.
    for (size_t corner : {0u, 2u, 6u})
        Tap(Button(corner));
    EXPECT_FALSE(game->IsFinished());
    Tap(Button(8));
    EXPECT_EQ(Board(), "111111111");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Tap(Button(4)); // no more input
    EXPECT_EQ(Board(), "111111111");
}

TEST_F(ButtonsTest, ASkipLightsEveryButtonAndFinishes)
{
    Open(ButtonsMap(Square3()));
    Tap(Button(4));
    ExpectSolvedAfterSkip(game, [this] { return Board() == "111111111"; });
    Tap(Button(0));
    EXPECT_EQ(Board(), "111111111");
}

TEST_F(ButtonsTest, TheStartStatesAreRecordedOnceAndAResetRestoresThem)
{
    Open(ButtonsMap(Square3()));
    Tap(Button(4));
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(game->m_ResetState, std::vector<uint32_t>(9, 0u)); // not grown by the second start
    Tap(Button(0));
    game->Reset();
    EXPECT_EQ(Board(), "000000000");
}

TEST_F(ButtonsTest, AMissingColumnOrRowLeavesEmptyCellsBetweenItsNeighbours)
{
    // Columns at 200, 300, 500 and rows at 150, 250, 450: one column and one row missing.
    std::vector<SPlace> places;
    for (int y : {150, 250, 450})
        for (int x : {200, 300, 500})
            places.push_back({x, y});
    Open(ButtonsMap(places));
    EXPECT_EQ(game->GetGrid().GetColumnCount(), 4u);
    EXPECT_EQ(game->GetGrid().GetRowCount(), 4u);
    Tap(Button(4)); // the middle button: no neighbour to the right, none below
    EXPECT_EQ(Board(), "010110000");
}

TEST_F(ButtonsTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(ButtonsMap(Square3()));
    Tap(Button(4));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(game->m_ResetState, std::vector<uint32_t>(9, 0u));
    EXPECT_FALSE(game->IsFinished());
    Tap(Button(0));
    EXPECT_EQ(Board(), "100011010");
}

} // namespace MinigameTest
