// The crossed wires minigame played through the real input routing: taps on the switches connect and
// disconnect their elements with cross-fades, the switches take no input while a fade runs, a winning click
// finishes when its fades end (at once when it starts none), an element over its maximum plays its
// scenario and then the board resets, a skip sets exactly the solution's switches and finishes once (an
// element of maximum 0 stays at 0), and a save in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/crossed_wires_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kWires = 63;

// State pictures "<name>_0.png" .. "<name>_<count - 1>.png".
std::string WiresPictures(const std::string& name, int count)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "|" : "") + name + "_" + std::to_string(i) + ".png";
    return list;
}

std::string WiresElement(const std::string& name, int id, int x, int max, int pictures, int scenario = 0)
{
    std::string properties = SquareAt(x, 150) + Property("Texture Name", pictures ? name + "_0.png" : "") +
                             Property("Max Active Connections", std::to_string(max)) +
                             Property("Fade Time", "0.1");
    if (pictures)
        properties += Property("State Textures", WiresPictures(name, pictures));
    if (scenario)
        properties += Property("Max Exceeded Scenario", Guid(kWires, scenario));
    return Object(name, "CCrossedWiresMGElement", Guid(kWires, id), properties);
}

std::string WiresSwitch(const std::string& name, int id, int x, const std::string& wired, bool required)
{
    return Object(name, "CCrossedWiresMGButton", Guid(kWires, id),
                  SquareAt(x, 400) + Property("ConnectedElements", wired) +
                      Property("Required for solution", required ? "1" : "0"));
}

// Lamps A (max 1, a 0.2 s scenario when over it), B (max 2) and C (max 0), with pictures for 0 to 3
// connections; switch S1 feeds A and B, S2 feeds B, S3 feeds A, B and C. The solution is S1 and S2.
std::string WiresMap()
{
    const std::string a = Guid(kWires, 10), b = Guid(kWires, 11), c = Guid(kWires, 12);
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kWires, 1), "",
        Object("Game", "CCrossedWiresMinigame", Guid(kWires, 2), "",
               WiresElement("A", 10, 100, 1, 4, 30) + WiresElement("B", 11, 300, 2, 4) +
                   WiresElement("C", 12, 500, 0, 4) + WiresSwitch("S1", 20, 100, a + "|" + b, true) +
                   WiresSwitch("S2", 21, 300, b, true) +
                   WiresSwitch("S3", 22, 500, a + "|" + b + "|" + c, false) +
                   Object("TooMany", "CScenario", Guid(kWires, 30),
                          Property("Forced scenario time", "0.2") + Property("Force scenario time", "1")) +
                   EventLogs(kWires, 3, {"OnFinished", "OnSkipped"}))));
}

// One lamp without pictures (max 1) fed by one switch.
std::string DarkLampMap()
{
    return Map(
        Object("Board", "CHierarchyRoot", Guid(kWires, 1), "",
               Object("Game", "CCrossedWiresMinigame", Guid(kWires, 2), "",
                      WiresElement("A", 10, 100, 1, 0) + WiresSwitch("S1", 20, 100, Guid(kWires, 10), true) +
                          EventLogs(kWires, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CrossedWiresTest : public MinigameKit {
protected:
    std::shared_ptr<CCrossedWiresMinigame> game;
    std::shared_ptr<CCrossedWiresMGElement> a, b, c;
    std::shared_ptr<CCrossedWiresMGButton> s1, s2, s3;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CCrossedWiresMinigame>("Board.Game");
        a = Find<CCrossedWiresMGElement>("Board.Game.A");
        b = Find<CCrossedWiresMGElement>("Board.Game.B");
        c = Find<CCrossedWiresMGElement>("Board.Game.C");
        s1 = Find<CCrossedWiresMGButton>("Board.Game.S1");
        s2 = Find<CCrossedWiresMGButton>("Board.Game.S2");
        s3 = Find<CCrossedWiresMGButton>("Board.Game.S3");
        ASSERT_TRUE(game && a && s1);
        Start(game);
    }
    void TapAndSettle(const std::shared_ptr<CCrossedWiresMGButton>& button)
    {
        Tap(button);
        UntilIdle([this] { return game->GetRunningFades() == 0 && game->GetRunningScenarios() == 0; });
    }
    // "110|120": the switches' states, then the lamps' counts.
    std::string Board() const
    {
        std::string board;
        for (const auto& button : {s1, s2, s3})
            board += button->IsChecked() ? "1" : "0";
        board += "|";
        for (const auto& element : {a, b, c})
            board += std::to_string(element->m_ActiveConnections);
        return board;
    }
};

TEST_F(CrossedWiresTest, TheSolutionsSwitchesFinishWhenTheirFadesEnd)
{
    Open(WiresMap());
    ASSERT_EQ(a->m_StateTextures.size(), 4u);
    ASSERT_TRUE(a->GetFadePanel());
    EXPECT_EQ(a->GetTextureName(), "A_0.png");
    Tap(s1);
    EXPECT_EQ(Board(), "100|110");
    EXPECT_EQ(game->GetRunningFades(), 2);
    EXPECT_EQ(a->GetTextureName(), "A_1.png");
    EXPECT_EQ(a->GetFadePanel()->GetTextureName(), "A_0.png");
    Tap(s2); // a fade runs: no input
    EXPECT_EQ(Board(), "100|110");
    UntilIdle([this] { return game->GetRunningFades() == 0; });
    Tap(s2);
    EXPECT_EQ(Board(), "110|120");
    EXPECT_FALSE(game->IsFinished()); // the winning click's fade still runs
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(b->GetTextureName(), "B_2.png");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CrossedWiresTest, ASwitchTurnedOffAndOnAgainCountsDownAndUp)
{
    Open(WiresMap());
    TapAndSettle(s1);
    TapAndSettle(s1);
    EXPECT_EQ(Board(), "000|000");
    EXPECT_EQ(b->GetTextureName(), "B_0.png");
    TapAndSettle(s1);
    EXPECT_EQ(Board(), "100|110");
    EXPECT_EQ(b->GetTextureName(), "B_1.png");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(CrossedWiresTest, ALampOverItsMaximumPlaysItsScenarioThenTheBoardResets)
{
    Open(WiresMap());
    TapAndSettle(s1);
    Tap(s3); // A at 2 of 1, B at 2 of 2, C at 1 of 0
    EXPECT_EQ(Board(), "101|221");
    UntilIdle([this] { return game->GetRunningFades() == 0; });
    EXPECT_EQ(game->GetRunningScenarios(), 1); // A's scenario; C has none
    EXPECT_EQ(Board(), "101|221");
    EXPECT_EQ(a->GetTextureName(), "A_2.png");
    Tap(s2); // no input while it plays
    UntilIdle([this] { return game->GetRunningScenarios() == 0; });
    EXPECT_EQ(Board(), "000|000");
    EXPECT_EQ(a->GetTextureName(), "A_0.png");
    EXPECT_EQ(c->GetTextureName(), "C_0.png");
    EXPECT_FALSE(game->IsFinished());
    TapAndSettle(s1); // plays on
    EXPECT_EQ(Board(), "100|110");
}

TEST_F(CrossedWiresTest, AWinningClickThatStartsNoFadeFinishesAtOnce)
{
    Open(DarkLampMap());
    Tap(s1);
    EXPECT_EQ(a->m_ActiveConnections, 1u);
    EXPECT_EQ(game->GetRunningFades(), 0);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(CrossedWiresTest, ASkipSetsTheSolutionsSwitchesAndFinishesOnce)
{
    Open(WiresMap());
    TapAndSettle(s3);
    Tap(s1); // a move still fading
    ExpectSolvedAfterSkip(game, [this] { return Board() == "110|120"; });
    UntilIdle([this] { return game->GetRunningFades() == 0; });
    EXPECT_EQ(Board(), "110|120");
    EXPECT_EQ(a->GetTextureName(), "A_1.png");
    EXPECT_EQ(b->GetTextureName(), "B_2.png");
    EXPECT_EQ(c->GetTextureName(), "C_0.png"); // maximum 0: no count below it to fade from
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(CrossedWiresTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(WiresMap());
    TapAndSettle(s1);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(a->GetChildCount(), 1u); // the saved fade panel is taken again
    EXPECT_EQ(a->GetTextureName(), "A_1.png");
    TapAndSettle(s2);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
