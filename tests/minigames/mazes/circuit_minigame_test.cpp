// The electric circuit played through the real input routing: a click turns a connector a quarter, every
// end of a turn spreads the power from the sources through connectors whose open sides face fragments on
// both ends, fragments announce the change of their power, and the circuit whose three targets carry power
// finishes a second later, its connectors taking no more clicks. A skip turns every connector to its
// solved state; a save in the middle keeps the states.
#include "../kit/marked_running_table.h"

#include "minigames/mazes/circuit_minigame.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kCircuit = 175;

std::string CircuitGuid(int n)
{
    return Guid(kCircuit, n);
}

std::string Fragment(const std::string& name, int id, int x, int y, const std::string& extra = "")
{
    return Object(name, "CCircuitFragment", CircuitGuid(id), SquareAt(x, y, 60) + extra,
                  Object("OnPowerTurnedOn_log", "CMgLogAction", CircuitGuid(id + 50), "") +
                      Object("OnPowerTurnedOff_log", "CMgLogAction", CircuitGuid(id + 70), ""));
}

// sides: the fragments up, right, down and left of the connector by id (0 none); flows: "ud", "lr".
std::string Connector(const std::string& name, int id, int x, int y, const int (&sides)[4],
                      const std::string& flows, int state)
{
    std::string properties = SquareAt(x, y, 60) + Property("rotation_state", std::to_string(state)) +
                             Property("Texture Name", "wire.png");
    const char* names[4] = {"Up Side", "Right Side", "Down Side", "Left Side"};
    for (int s = 0; s < 4; ++s)
        if (sides[s])
            properties += Property(names[s], CircuitGuid(sides[s]));
    for (char flow : flows)
        properties += Property(flow == 'u'   ? "Flow up"
                               : flow == 'd' ? "Flow down"
                               : flow == 'l' ? "Flow left"
                                             : "Flow right",
                               "1");
    return Object(name, "CCircuitConnector", CircuitGuid(id), properties);
}

// The source S, then A right of it through C1, B right of A through C2, and D below A through C3. C1 and C3
// start turned across their way, C2 along it; every connector is solved in state 0.
std::string CircuitMap(const std::string& extraA = "")
{
    const std::string parts = Fragment("S", 10, 100, 200, Property("Is Power Source", "1")) +
                              Fragment("A", 11, 300, 200, extraA) + Fragment("B", 12, 500, 200) +
                              Fragment("D", 13, 300, 400) +
                              Connector("C1", 20, 200, 200, {0, 11, 0, 10}, "lr", 1) +
                              Connector("C2", 21, 400, 200, {0, 12, 0, 11}, "lr", 0) +
                              Connector("C3", 22, 300, 300, {11, 0, 13, 0}, "ud", 3);
    return Map(Object("Board", "CHierarchyRoot", CircuitGuid(1), "",
                      Object("Game", "CCircuitMinigame", CircuitGuid(2),
                             Property("Target 1", CircuitGuid(11)) + Property("Target 2", CircuitGuid(12)) +
                                 Property("Target 3", CircuitGuid(13)),
                             parts + EventLogs(kCircuit, 30, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CircuitTest : public MinigameKit {
protected:
    std::shared_ptr<CCircuitMinigame> game;
    std::shared_ptr<CCircuitConnector> c1, c2, c3;
    std::shared_ptr<CCircuitFragment> s, a, b, d;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(CircuitMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CCircuitMinigame>("Board.Game");
        c1 = Find<CCircuitConnector>("Board.Game.C1");
        c2 = Find<CCircuitConnector>("Board.Game.C2");
        c3 = Find<CCircuitConnector>("Board.Game.C3");
        s = Find<CCircuitFragment>("Board.Game.S");
        a = Find<CCircuitFragment>("Board.Game.A");
        b = Find<CCircuitFragment>("Board.Game.B");
        d = Find<CCircuitFragment>("Board.Game.D");
        ASSERT_TRUE(game && c1 && c2 && c3 && s && a && b && d);
    }
    // The marked-running table's row: two turns carry the power to every target, which finishes a second
    // later.
    std::string MarkedRunningMap() { return MarkedRunning(CircuitMap(), "CCircuitMinigame"); }
    void SolveByHand()
    {
        Turn(c1);
        Turn(c3);
        Frames(int(1.0f / kStep) + 2);
    }
    void Turn(const std::shared_ptr<CCircuitConnector>& connector)
    {
        Tap(connector);
        UntilIdle([this] { return !c1->IsTurning() && !c2->IsTurning() && !c3->IsTurning(); });
    }
    // The connectors' states and the fragments A, B, D powered.
    std::string Board() const
    {
        std::string board;
        for (const auto& connector : {c1, c2, c3})
            board += std::to_string(connector->m_RotationState);
        board += ' ';
        for (const auto& fragment : {a, b, d})
            board += fragment->m_IsPowered ? '1' : '0';
        return board;
    }
};

TEST_F(CircuitTest, ClicksTurnTheConnectorsUntilTheTargetsCarryPowerAndTheGameFinishesASecondLater)
{
    EXPECT_EQ(Board(), "103 000");
    EXPECT_TRUE(s->m_IsPowered); // a source is powered from its load, and never announces it
    Turn(c1);
    EXPECT_EQ(Board(), "203 110"); // along C1 to A, and on along C2 to B
    EXPECT_EQ(Raised("OnPowerTurnedOn"), 2);
    Turn(c3);
    EXPECT_EQ(Board(), "200 111");
    EXPECT_EQ(Raised("OnPowerTurnedOn"), 3);
    EXPECT_TRUE(game->IsWaitingToFinish());
    EXPECT_TRUE(c1->GetNoInput()); // the connectors take no more clicks
    EXPECT_FALSE(game->IsFinished());
    Frames(int(1.0f / kStep) + 2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CircuitTest, ATurnAwayFromAFragmentTakesItsPowerAndAClickDuringATurnIsLost)
{
    Turn(c1);
    ASSERT_EQ(Board(), "203 110");
    Tap(c2);
    Tap(c2); // while the first turn runs
    UntilIdle([this] { return !c2->IsTurning(); });
    EXPECT_EQ(Board(), "213 100");
    EXPECT_EQ(Raised("OnPowerTurnedOff"), 1);
}

TEST_F(CircuitTest, AFragmentStoredPoweredThatThePowerDoesNotReachTurnsOffAtTheStart)
{
    Open(CircuitMap(Property("Is Powered", "1")));
    EXPECT_FALSE(a->m_IsPowered);
    EXPECT_EQ(Raised("OnPowerTurnedOff"), 1);
    EXPECT_EQ(Raised("OnPowerTurnedOn"), 0);
}

TEST_F(CircuitTest, ASkipTurnsEveryConnectorToItsSolvedState)
{
    Turn(c2);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "000 111"; });
}

TEST_F(CircuitTest, ASaveInTheMiddleKeepsTheStates)
{
    Turn(c1);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Turn(c3);
    Frames(int(1.0f / kStep) + 2);
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TYPED_TEST_SUITE_P(Circuit, MarkedRunningTable, CircuitTest);

} // namespace MinigameTest
