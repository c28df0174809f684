// The gears and ball path minigame played through the real input routing: a ball pulled along a network of
// pathpoints towards the pointer, a fork whose branch the pointer chooses, a gate held shut until the gear
// beside it is turned onto its solution, and an end pathpoint that finishes the game. The turning gear's
// steps, wraps, events and blocked pathpoint; the skip; a pause and a save in the middle; a segment of no
// length and a link that has no segment.
#include "../kit/minigame_kit.h"

#include "minigames/beams/gears_minigame.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kGears = 134;
constexpr float kQuarterTurn = 1.5707964f;

std::string Point(const std::string& name, int id, int x, int y, const std::string& next, float progress,
                  const std::string& extra = "", const std::string& children = "")
{
    return Object(name, "CPathpoint", Guid(kGears, id),
                  Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
                      Property("Next pathpoints", next) + Property("Progress", std::to_string(progress)) +
                      extra,
                  children);
}

// The passing events of the fork, each logged under its own name.
std::string ForkLogs()
{
    std::string logs;
    int id = 40;
    for (const char* event : {"OnPathpointPassed", "OnPathpointPassedForward", "OnPathpointPassedBackward"}) {
        logs += Object(event, "CHierarchyObject", Guid(kGears, id), "",
                       Object(std::string("J ") + event + "_log", "CMgLogAction", Guid(kGears, id + 1), ""));
        id += 2;
    }
    return logs;
}

std::string Call(const std::string& event, int id, int target, const std::string& function)
{
    return Object(event, "CHierarchyObject", Guid(kGears, id), "",
                  Object("Call", "CCallFunctionAction", Guid(kGears, id + 1),
                         Property("Object", Guid(kGears, target)) + Property("Function", function)) +
                      Object(event + "_log", "CMgLogAction", Guid(kGears, id + 2), ""));
}

// Start S, a fork J (on to the gate G or down to the dead end D), the end E behind the gate. The gate is
// shut until the gear, right of the end, stands on 0; a click on the gear turns it left by 90 degrees,
// and J is blocked while it turns. X stands apart, linked to nothing. With jSplit, J is two linked
// pathpoints at one place.
std::string GearsMap(int setting = 180, bool jSplit = false)
{
    const std::string onFromJ = Guid(kGears, 12) + "|" + Guid(kGears, 14);
    std::string points =
        Point("S", 10, 100, 300, Guid(kGears, 11), 0.0f, Property("Start pathpoint", "1")) +
        Point("J", 11, 300, 300, jSplit ? Guid(kGears, 19) : onFromJ, 1.0f, "", ForkLogs()) +
        Point("G", 12, 450, 300, Guid(kGears, 13), 2.0f, Property("Blocked", setting == 0 ? "0" : "1")) +
        Point("E", 13, 600, 300, "", 3.0f, Property("End pathpoint", "1")) +
        Point("D", 14, 300, 500, "", 0.5f) + Point("X", 15, 300, 100, "", 1.0f);
    if (jSplit)
        points += Point("J2", 19, 300, 300, onFromJ, 1.0f);
    const std::string gear =
        Object("Gear", "CGear", Guid(kGears, 20),
               SquareAt(700, 300, 100) + Property("Solution 1", "0") + Property("Solution 2", "0") +
                   Property("gear_current_setting", std::to_string(setting)) +
                   Property("Pathpoint to block", Guid(kGears, 11)),
               Call("OnClick", 21, 20, "RotateLeft90") + Call("On solved", 24, 12, "Unblock") +
                   Call("On not solved", 27, 12, "Block"));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kGears, 1), "",
        Object("Game", "CGearsMinigame", Guid(kGears, 2), Property("Ball", Guid(kGears, 3)),
               Object("Ball", "CPanel", Guid(kGears, 3), SquareAt(50, 50, 30) + Property("No Input", "1")) +
                   points + gear + EventLogs(kGears, 4, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class GearsTest : public MinigameKit {
protected:
    std::shared_ptr<CGearsMinigame> game;
    std::shared_ptr<CGear> gear;
    std::shared_ptr<CWidget> ball;
    std::shared_ptr<CPathpoint> j, g, e;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(GearsMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CGearsMinigame>("Board.Game");
        gear = Find<CGear>("Board.Game.Gear");
        ball = Find<CWidget>("Board.Game.Ball");
        j = Find<CPathpoint>("Board.Game.J");
        g = Find<CPathpoint>("Board.Game.G");
        e = Find<CPathpoint>("Board.Game.E");
        ASSERT_TRUE(game && gear && ball && j && g && e);
        Start(game);
    }
    vec2 Ball() const { return ball->GetWorldPosition(); }
    bool BallAt(const std::shared_ptr<CPathpoint>& point) const
    {
        const vec2 at = point->GetWorldPosition(), b = Ball();
        return std::hypot(at.x - b.x, at.y - b.y) < 1.0f;
    }
    // The gear clicked and its turn run out.
    void TurnTheGear()
    {
        Tap(gear);
        UntilIdle([this] { return !gear->IsTurning(); });
    }
    std::string Board() const
    {
        return std::to_string(gear->m_GearCurrentSetting) + (g->IsBlocked() ? " shut" : " open");
    }
};

TEST_F(GearsTest, TheBallFollowsThePointerToTheShutGateAndThroughItOnceTheGearIsTurnedToTheEnd)
{
    EXPECT_TRUE(game->IsSetUp());
    EXPECT_TRUE(BallAt(Find<CPathpoint>("Board.Game.S")));
    EXPECT_EQ(game->GetSegments().size(), 4u);

    // Towards the gear: along S..J, on at the fork towards the pointer, up to the shut gate.
    MoveTo({520.0f, 300.0f});
    UntilIdle([this] { return BallAt(g); });
    Frames(10);
    EXPECT_TRUE(BallAt(g)) << "the shut gate holds the ball";
    EXPECT_FALSE(game->IsFinished());

    // Two clicks bring the gear from 180 onto 0: the gate opens and the ball runs on to the end.
    TurnTheGear();
    EXPECT_TRUE(g->IsBlocked());
    TurnTheGear();
    EXPECT_EQ(gear->m_GearCurrentSetting, 0);
    EXPECT_FALSE(g->IsBlocked());
    MoveTo({620.0f, 300.0f});
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_NEAR(Ball().x, 600.0f, 600.0f * CGearsMinigame::kEndReach);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(GearsTest, AtTheForkTheBranchNearestThePointerIsTakenAndItsWayTold)
{
    const std::shared_ptr<CPathpoint> d = Find<CPathpoint>("Board.Game.D");
    // The pointer below the fork: down to the dead end, which lies back (a smaller "Progress").
    MoveTo({300.0f, 560.0f});
    UntilIdle([&] { return BallAt(d); });
    const std::vector<std::string> events = RaisedEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "J OnPathpointPassedBackward");
    EXPECT_EQ(events[1], "J OnPathpointPassed");
    // A dead end stops the ball there.
    Frames(5);
    EXPECT_TRUE(BallAt(d));
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(GearsTest, APauseAndASaveInTheMiddleKeepTheGearAndTheGateAndPutTheBallBackOnTheStart)
{
    MoveTo({520.0f, 300.0f});
    UntilIdle([this] { return BallAt(j) || Ball().x > 300.0f; });
    TurnTheGear();
    EXPECT_EQ(Board(), "270 shut");
    game->PauseGame();
    game->StartGame();
    EXPECT_TRUE(BallAt(Find<CPathpoint>("Board.Game.S"))) << "a restart puts the ball back on the start";
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_NEAR(gear->GetRotation(), -kQuarterTurn, 1e-4f) << "the gear's picture stays turned";
    TurnTheGear();
    EXPECT_EQ(Board(), "0 open");
    MoveTo({620.0f, 300.0f});
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(GearsTest, ASkipPutsTheGearOnItsSolutionAndTheBallOnTheEnd)
{
    Tap(gear); // caught in mid-turn: the turn is ended before the gear snaps
    ASSERT_TRUE(gear->IsTurning());
    ExpectSolvedAfterSkip(game, [this] { return gear->m_GearCurrentSetting == 0 && BallAt(e); });
    EXPECT_FALSE(gear->IsTurning());
    EXPECT_FALSE(g->IsBlocked());
    EXPECT_FALSE(j->IsBlocked()) << "the turn's blocked pathpoint is let go";
    // The turn from 180 to 270 ended (a quarter back), then the snap from 270 to 0 turns three quarters on.
    EXPECT_NEAR(gear->GetRotation(), 2 * kQuarterTurn, 1e-4f);
    Frames(40);
    EXPECT_NEAR(gear->GetRotation(), 2 * kQuarterTurn, 1e-4f) << "no turn runs on";
}

struct GearTurnCase {
    const char* name;
    int setting;
    void (CGear::*turn)();
    int expected;
    float angle; // the picture's turn
};

class GearTurnTest : public GearsTest, public ::testing::WithParamInterface<GearTurnCase> {};

TEST_P(GearTurnTest, ATurnStepsTheSettingWithOneWrapAndTurnsThePictureTheOtherWay)
{
    const GearTurnCase& turn = GetParam();
    gear->m_GearCurrentSetting = turn.setting;
    const float before = gear->GetRotation();
    const size_t already = RaisedEvents().size();
    ((*gear).*turn.turn)();
    EXPECT_EQ(gear->m_GearCurrentSetting, turn.expected);
    EXPECT_TRUE(gear->IsTurning());
    EXPECT_TRUE(j->IsBlocked()) << "its pathpoint is blocked while it turns";
    float remaining = 0.0f;
    EXPECT_TRUE(gear->IsInFlight(remaining));
    // A second request during the turn is dropped.
    ((*gear).*turn.turn)();
    EXPECT_EQ(gear->m_GearCurrentSetting, turn.expected);
    // A frame longer than the turn ends it on exactly its angle.
    Frame(0.7f);
    EXPECT_FALSE(gear->IsTurning());
    EXPECT_FALSE(j->IsBlocked());
    EXPECT_FLOAT_EQ(gear->GetRotation(), before + turn.angle);
    std::vector<std::string> events = RaisedEvents();
    events.erase(events.begin(), events.begin() + long(already));
    const std::string end = turn.expected == 0 ? "On solved" : "On not solved";
    ASSERT_EQ(events.size(), 2u) << "one event at the start, exactly one at the end";
    EXPECT_EQ(events[0], "On not solved");
    EXPECT_EQ(events[1], end);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, GearTurnTest,
    ::testing::Values(GearTurnCase{"Left45From315", 315, &CGear::RotateLeft45, 0, -kQuarterTurn / 2},
                      GearTurnCase{"Right45From0", 0, &CGear::RotateRight45, 315, kQuarterTurn / 2},
                      GearTurnCase{"Left90From270", 270, &CGear::RotateLeft90, 0, -kQuarterTurn},
                      GearTurnCase{"Left90From400", 400, &CGear::RotateLeft90, 130, -kQuarterTurn},
                      GearTurnCase{"Right90From400", 400, &CGear::RotateRight90, 310, kQuarterTurn}),
    [](const ::testing::TestParamInfo<GearTurnCase>& info) { return std::string(info.param.name); });

TEST_F(GearsTest, FinishingTheFlightsEndsATurnAtOnceWithItsEventBeforeTheUnblock)
{
    gear->RotateRight90();
    Frame();
    gear->FinishFlight();
    EXPECT_FALSE(gear->IsTurning());
    EXPECT_FALSE(j->IsBlocked());
    EXPECT_FLOAT_EQ(gear->GetRotation(), kQuarterTurn);
    EXPECT_EQ(gear->m_GearCurrentSetting, 90);
    // A snap raises "On solved" even on a gear already there.
    gear->SnapToSolution();
    gear->SnapToSolution();
    EXPECT_EQ(Raised("On solved"), 2);
    EXPECT_NEAR(gear->GetRotation(), kQuarterTurn * 2, 1e-4f);
}

TEST_F(GearsTest, TwoLinkedPathpointsAtOnePlaceArePassedAtOnce)
{
    Open(GearsMap(0, true));
    MoveTo({620.0f, 300.0f});
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_TRUE(std::isfinite(Ball().x) && std::isfinite(Ball().y));
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(GearsTest, ALinkWithoutASegmentLeadsNowhereAndTheBallStaysOnTheNetwork)
{
    // A pathpoint linked to the fork after the network was built: it has no segment.
    auto stray = Find<CPathpoint>("Board.Game.X");
    ASSERT_TRUE(stray);
    j->AddLinkedPathpoint(stray);
    MoveTo({300.0f, 40.0f});
    Frames(120);
    const std::shared_ptr<CGearsMinigame::SSegment> current = game->GetCurrentSegment();
    ASSERT_TRUE(current);
    EXPECT_NE(current->first.lock(), stray);
    EXPECT_NE(current->second.lock(), stray);
    EXPECT_TRUE(BallAt(j)) << "the ball waits at the fork";
    EXPECT_GT(Ball().y, 299.0f);
}

} // namespace MinigameTest
