// The nodes minigame played through the real input routing: a dragged node stretches its line over the
// lamps, and each round completes when all its lamps are lit ("Start_round_2", "Start_round_3"), the third
// finishing the game; a drop beside the borders or in a corner triangle goes back to where the drag
// started; a skip, a resume and a save in the middle keep the board and the round; "radius" and "round"
// start at 0.
#include "title_board.h"

#include "title/nodes_minigame.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {
namespace nodes_board {

using namespace Tovik;
using namespace TovikTest;

constexpr int kNodesMap = 81;

std::string NodesGuid(int n)
{
    return Guid(kNodesMap, n);
}

const vec2 kFixed{500.0f, 300.0f};
const vec2 kFree{700.0f, 300.0f};

std::string Lamp(const std::string& name, int id, int x, int y, const char* round)
{
    return Object(name, "CNodesMinigameOthers", NodesGuid(id),
                  SquareAt(x, y, 20) + Property("radius", "10") + Property("round", round) +
                      Property("on_panel", NodesGuid(id + 1)) + Property("off_panel", NodesGuid(id + 2)),
                  Object("On", "CPanel", NodesGuid(id + 1), SquareAt(0, 0, 4) + Property("Visible", "0")) +
                      Object("Off", "CPanel", NodesGuid(id + 2), SquareAt(0, 0, 4)));
}

// One line from the fixed node to the free one; lamps of round 1 at (600, 400), round 2 at (500, 400) and
// round 3 at (600, 300), each lit by one place of the free node.
std::string NodesMap()
{
    const std::string line =
        Object("Line", "CNodesMinigameLines", NodesGuid(12),
               Property("Position", "500:300") + Property("Width", "200") + Property("Height", "10") +
                   Property("Pivot", "0:0") + Property("connector_1", NodesGuid(10)) +
                   Property("connector_2", NodesGuid(11)) + Property("runner", NodesGuid(13)),
               Object("Runner", "CPanel", NodesGuid(13), Property("Width", "2") + Property("Height", "2")));
    const std::string game = Object(
        "Game", "CNodesMinigame", NodesGuid(2),
        Property("Left Border X", "50") + Property("Right Border X", "900") + Property("Top Border Y", "50") +
            Property("Bot Border y", "700"),
        Object("Fixed", "CNodesMinigameElement", NodesGuid(10), SquareAt(int(kFixed.x), int(kFixed.y), 40)) +
            Object("Free", "CNodesMinigameElement", NodesGuid(11), SquareAt(int(kFree.x), int(kFree.y), 40)) +
            line + Lamp("Lamp1", 20, 600, 400, "1") + Lamp("Lamp2", 30, 500, 400, "2") +
            Lamp("Lamp3", 40, 600, 300, "3") +
            MinigameTest::EventLogs(kNodesMap, 3,
                                    {"OnFinished", "OnSkipped", "Start_round_2", "Start_round_3"}));
    return Map(Object("Board", "CHierarchyRoot", NodesGuid(1), "", game));
}

class NodesMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CNodesMinigame> game;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(NodesMap());
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml)
    {
        Load(text, form);
        game = Find<CNodesMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
        Frame();
    }
    std::shared_ptr<CPanel> Free() { return Find<CPanel>("Board.Game.Free"); }
    std::string Lamps()
    {
        std::string lamps;
        for (const char* name : {"Lamp1", "Lamp2", "Lamp3"})
            lamps += Find<CNodesMinigameOthers>(std::string("Board.Game.") + name)->m_lit ? '*' : '.';
        return lamps + " round " + std::to_string(game->m_Round);
    }
};

TEST_F(NodesMinigameTest, TheLineLightsEachRoundsLampsAndTheThirdFinishes)
{
    EXPECT_EQ(Lamps(), "..* round 1");
    Drag(kFree, {700.0f, 500.0f});
    Frame();
    EXPECT_EQ(Lamps(), "*.. round 2");
    EXPECT_TRUE(Find<CPanel>("Board.Game.Lamp1.On")->IsVisible());
    EXPECT_FALSE(Find<CPanel>("Board.Game.Lamp1.Off")->IsVisible());
    EXPECT_EQ(Raised("Start_round_2"), 1);
    Drag({700.0f, 500.0f}, {500.0f, 500.0f});
    Frame();
    EXPECT_EQ(Lamps(), ".*. round 3");
    EXPECT_FALSE(Find<CPanel>("Board.Game.Lamp1.On")->IsVisible());
    Drag({500.0f, 500.0f}, kFree);
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(NodesMinigameTest, ADropBesideTheBordersOrInACornerGoesBackToWhereTheDragStarted)
{
    Drag(kFree, {700.0f, 500.0f});
    for (const vec2& to :
         {vec2{950.0f, 500.0f}, vec2{700.0f, 700.0f}, vec2{200.0f, 100.0f}, vec2{1000.0f, 100.0f}}) {
        Drag({700.0f, 500.0f}, to);
        EXPECT_EQ(Free()->GetPosition(), (vec2{700.0f, 500.0f}));
    }
    EXPECT_EQ(Free()->GetRenderLayer(), 7);
}

TEST_F(NodesMinigameTest, TheCornerTrianglesAreStrict)
{
    EXPECT_TRUE(PointInTriangle({200.0f, 100.0f}, {568.0f, 0.0f}, {162.0f, 252.0f}, {161.0f, 0.0f}));
    EXPECT_FALSE(
        PointInTriangle({300.0f, 0.0f}, {568.0f, 0.0f}, {162.0f, 252.0f}, {161.0f, 0.0f})); // on an edge
    EXPECT_TRUE(game->AcceptsDrop({600.0f, 400.0f}));
    EXPECT_FALSE(game->AcceptsDrop({50.0f, 400.0f})); // on the border
}

TEST_F(NodesMinigameTest, ASkipFinishesWithTheBoardAsItIs)
{
    Drag(kFree, {700.0f, 500.0f});
    ExpectSolvedAfterSkip(game, [this] { return Free()->GetPosition() == vec2{700.0f, 500.0f}; });
}

TEST_F(NodesMinigameTest, AResumeAndASaveInTheMiddleKeepTheBoardAndTheRound)
{
    Drag(kFree, {700.0f, 500.0f});
    Frame();
    game->PauseGame();
    game->StartGame();
    EXPECT_EQ(Lamps(), "*.. round 2");
    ExpectBoardSurvivesSaveAndLoad([this] { return Lamps(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag({700.0f, 500.0f}, {500.0f, 500.0f});
    Frame();
    Drag({500.0f, 500.0f}, kFree);
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(NodesMinigameTest, ALampsRadiusAndRoundStartAtNought)
{
    CNodesMinigameOthers lamp;
    EXPECT_EQ(lamp.m_radius, 0.0f);
    EXPECT_EQ(lamp.m_round, 0);
}

} // namespace nodes_board
} // namespace TitleTest
