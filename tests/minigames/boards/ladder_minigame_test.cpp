// The ladder played through the real input routing: every panel of its map is a nail, a press pushes a
// nail in, and the ladder finishes once no nail stands out; a skip, a pause and a save in the middle.
#include "../kit/minigame_kit.h"

#include "minigames/boards/ladder_minigame.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kLadder = 251;

std::string LadderNail(const std::string& name, int id, int x, int y)
{
    return Object(name, "CPanel", Guid(kLadder, id), SquareAt(x, y, 60));
}

// Three nails: two beside the game, one on a rung group elsewhere in the map.
std::string LadderMap(bool withNails = true)
{
    const std::string nails =
        withNails ? LadderNail("Left", 10, 300, 200) + LadderNail("Right", 11, 700, 200) : std::string();
    const std::string rung = withNails ? Object("Rung", "CHierarchyObject2D", Guid(kLadder, 20), "",
                                                LadderNail("Low", 12, 500, 600))
                                       : std::string();
    return Map(Object("Board", "CHierarchyRoot", Guid(kLadder, 1), "",
                      Object("Game", "CLadderMinigame", Guid(kLadder, 2), "",
                             EventLogs(kLadder, 3, {"OnFinished", "OnSkipped"})) +
                          nails + rung));
}

} // namespace

class LadderTest : public MinigameKit {
protected:
    std::shared_ptr<CLadderMinigame> game;
    std::shared_ptr<CPanel> left, right, low;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(LadderMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CLadderMinigame>("Board.Game");
        left = Find<CPanel>("Board.Left");
        right = Find<CPanel>("Board.Right");
        low = Find<CPanel>("Board.Rung.Low");
        ASSERT_TRUE(game && left && right && low);
        Start(game);
    }
    // "101": a 1 for each nail that still stands out, in the map's order.
    std::string Board() const
    {
        std::string text;
        for (const auto& holder : game->GetNails())
            text += std::to_string(holder->state);
        return text;
    }
};

TEST_F(LadderTest, PressingEveryNailFinishesTheLadder)
{
    ASSERT_EQ(game->GetNails().size(), 3u);
    EXPECT_EQ(Board(), "111");
    Tap(right);
    EXPECT_EQ(Board(), "101");
    Tap(right); // a nail pushed in stays in
    EXPECT_EQ(Board(), "101");
    Tap(left);
    EXPECT_FALSE(game->IsFinished());
    Tap(low);
    EXPECT_EQ(Board(), "000");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(LadderTest, ASkipFinishesTheLadderAtOnce)
{
    Tap(left);
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(LadderTest, APauseAndAResumeKeepThePushedNailsAndListEachNailOnce)
{
    Tap(low);
    game->PauseGame();
    Tap(left); // not running: the press is dropped
    game->StartGame();
    Frame();
    EXPECT_EQ(game->GetNails().size(), 3u);
    EXPECT_EQ(Board(), "110");
    Tap(left);
    Tap(right);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(LadderTest, ASaveInTheMiddleLoadsWithTheSameNailsPushed)
{
    Tap(left);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Tap(right);
    Tap(low);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(LadderTest, AMapWithoutPanelsHasNoNails)
{
    Load(LadderMap(false));
    game = Find<CLadderMinigame>("Board.Game");
    ASSERT_TRUE(game);
    Start(game);
    EXPECT_TRUE(game->GetNails().empty());
    EXPECT_FALSE(game->IsFinished());
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

} // namespace MinigameTest
