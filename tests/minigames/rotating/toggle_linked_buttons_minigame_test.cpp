// The toggled linked buttons minigame played through the real input routing: a tap turns a button over with
// the buttons on its own list (one way, one level deep) and the move that leaves every button on finishes
// it; a skip turns every button on and finishes; a paused game ignores taps; a save in the middle loads
// into the same board with its connections.
#include "rotating_board.h"

#include "../kit/marked_running_table.h"

#include "gfx/gfx_image_2d.h"
#include "minigames/rotating/toggle_linked_buttons_minigame.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kToggles = 57;

std::string ToggleGuid(int n)
{
    return Guid(kToggles, n);
}

std::string ToggleAt(const std::string& name, int id, int x)
{
    return Object(name, "CLinkedToggleButton", ToggleGuid(id),
                  SquareAt(x, 200) + Property("Texture Name (up)", "up.png") +
                      Property("Texture Name (down)", "down.png"));
}

// Three buttons: A turns B over too, B turns C over too, C only itself.
std::string TogglesMap()
{
    return Map(Object("Board", "CHierarchyRoot", ToggleGuid(1), "",
                      Object("Game", "CToggleLinkedButtonsMinigame", ToggleGuid(2), "",
                             ToggleAt("A", 10, 100) + ToggleAt("B", 11, 300) + ToggleAt("C", 12, 500) +
                                 EventLogs(kToggles, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class ToggleLinkedButtonsTest : public MinigameKit {
protected:
    std::shared_ptr<CToggleLinkedButtonsMinigame> game;
    std::shared_ptr<CLinkedToggleButton> a, b, c;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(TogglesMap());
    }
    // Loads the map, links the buttons when the map does not and starts the game.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CToggleLinkedButtonsMinigame>("Board.Game");
        a = Find<CLinkedToggleButton>("Board.Game.A");
        b = Find<CLinkedToggleButton>("Board.Game.B");
        c = Find<CLinkedToggleButton>("Board.Game.C");
        ASSERT_TRUE(game && a && b && c);
        if (a->m_ConnectedButtons.empty()) {
            a->m_ConnectedButtons.emplace_back(b);
            b->m_ConnectedButtons.emplace_back(c);
        }
    }
    // The marked-running table's row: the four taps that light every button.
    std::string MarkedRunningMap() { return MarkedRunning(TogglesMap(), "CToggleLinkedButtonsMinigame"); }
    void SolveByHand()
    {
        for (const auto& button : {b, c, a, b})
            Tap(button);
    }
    std::string Board() const
    {
        std::string board;
        for (const auto& button : {a, b, c})
            board += button->m_Toggled ? '1' : '0';
        return board;
    }
};

TEST_F(ToggleLinkedButtonsTest, TapsTurnTheLinkedButtonsOverAndTheMoveThatLightsAllFinishes)
{
    Tap(b);
    EXPECT_EQ(Board(), "011"); // B and the one on its list
    Tap(c);
    EXPECT_EQ(Board(), "010"); // C lists nobody: one way only
    Tap(a);
    EXPECT_EQ(Board(), "100");
    EXPECT_FALSE(game->IsFinished());
    Tap(b);
    EXPECT_EQ(Board(), "111");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    ASSERT_TRUE(a->GetSkinImage(CButton::SKIN_DOWN));
    EXPECT_TRUE(a->GetSkinImage(CButton::SKIN_DOWN)->IsVisible());
    Tap(a); // a finished game changes nothing
    EXPECT_EQ(Board(), "111");
}

TEST_F(ToggleLinkedButtonsTest, ASkipTurnsEveryButtonOnAndFinishes)
{
    Tap(c);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "111"; });
}

TEST_F(ToggleLinkedButtonsTest, APausedGameIgnoresTapsAndResumesOnTheSameBoard)
{
    Tap(a);
    game->PauseGame();
    Tap(c);
    EXPECT_EQ(Board(), "110");
    game->StartGame();
    EXPECT_EQ(Board(), "110");
    Tap(c);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(ToggleLinkedButtonsTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithItsLinks)
{
    Tap(a);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Board(), "110");
    ASSERT_EQ(a->m_ConnectedButtons.size(), 1u);
    EXPECT_EQ(a->m_ConnectedButtons[0].Lock(), b);
    Tap(b);
    EXPECT_EQ(Board(), "101");
    Tap(b);
    Tap(c);
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TYPED_TEST_SUITE_P(ToggleLinkedButtons, MarkedRunningTable, ToggleLinkedButtonsTest);

} // namespace MinigameTest
