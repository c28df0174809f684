// The sickle locks (the trap door, driven by drags, and the door lock, driven by the mouse buttons) played
// through the real input routing: a sickle held and turned far enough in its direction docks and glides to
// its final angle, and the game finishes when every sickle stands there; let go early it springs back;
// turned the wrong way it stays at its start; the trap door fires its insert and drop events; a lock of
// more than six sickles is refused and a skip still opens it; a skip glides every sickle home; a save in
// the middle loads into the same board; a lock drawn turned (the shed's trap door among them) plays as one
// drawn straight.
#include "../kit/minigame_kit.h"

#include "game/game_fixture.h"
#include "input/input_event_queue.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/sickle_locks_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSickles = 123;
constexpr float kPi = 3.14159265f;

// The centre of sickle k: a row across the screen.
vec2 Centre(int k)
{
    return vec2{160.0f + 240.0f * float(k), 384.0f};
}

// A lock of the class with the sickles' final angles (degrees); each handle is a square wide enough to
// hold the pointer's circle about its sickle. The images are drawn with the rotation given (as the map
// writes it, in radians), or straight.
std::string SickleMap(const std::string& cls, const std::vector<int>& finals,
                      const std::string& drawnTurned = "")
{
    std::string handles, images, angles;
    for (size_t k = 0; k < finals.size(); ++k) {
        const vec2 c = Centre(int(k));
        images += Object("Image" + std::to_string(k), "CMinigameObject", Guid(kSickles, 20 + int(k)),
                         SquareAt(int(c.x), int(c.y), 40) + Property("Texture Name", "sickle.png") +
                             Property("No Input", "1") +
                             (drawnTurned.empty() ? std::string() : Property("Rotation", drawnTurned)));
        handles += Object("Handle" + std::to_string(k), "CMinigameObject", Guid(kSickles, 40 + int(k)),
                          SquareAt(int(c.x), int(c.y), 230) + Property("Texture Name", "handle.png"));
        if (k < 6)
            angles += Property("Sickle Final Angle " + std::to_string(k + 1), std::to_string(finals[k]));
    }
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kSickles, 1), "",
        Object("Game", cls, Guid(kSickles, 2),
               Property("Sickle MG objects", Guid(kSickles, 11)) +
                   Property("Sickle images", Guid(kSickles, 10)) + angles,
               Object("Images", "CWidget", Guid(kSickles, 10), Property("No Input", "1"), images) +
                   Object("Handles", "CWidget", Guid(kSickles, 11), Property("No Input", "1"), handles) +
                   EventLogs(kSickles, 3, {"OnFinished", "OnSkipped", "OnSickleInserted", "OnSickleDrop"}))));
}

// The pointer's place at an angle (degrees, counter-clockwise on the screen) about sickle k.
vec2 At(int k, float degrees)
{
    const vec2 c = Centre(k);
    const float a = degrees * kPi / 180.0f;
    return vec2{c.x + 90.0f * std::cos(a), c.y - 90.0f * std::sin(a)};
}

} // namespace

class SickleLocksTest : public MinigameKit, public ::testing::WithParamInterface<const char*> {
protected:
    std::shared_ptr<CBaseMinigame> game;

    bool IsTrapDoor() const { return std::string(GetParam()) == "CTrapDoorMinigame"; }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    const SSickleLockBoard& Sickles() const
    {
        if (IsTrapDoor())
            return std::static_pointer_cast<CTrapDoorMinigame>(game)->GetBoard();
        return std::static_pointer_cast<CDoorLockMinigame>(game)->GetBoard();
    }
    std::shared_ptr<CMinigameObject> Image(int k) const
    {
        return Find<CMinigameObject>("Board.Game.Images.Image" + std::to_string(k));
    }
    std::shared_ptr<CMinigameObject> Handle(int k) const
    {
        return Find<CMinigameObject>("Board.Game.Handles.Handle" + std::to_string(k));
    }
    void Down(const vec2& at) { GameTest::LowLevelInput()->OnMouseButtonDown(at, 0, 0); }
    void Up(const vec2& at) { GameTest::LowLevelInput()->OnMouseButtonUp(at, 0, 0); }
    float Degrees(int k) const { return Image(k)->GetWorldRotation() * 180.0f / kPi; }
    // Sickle k's turn from its drawn rotation, in degrees.
    float TurnDegrees(int k) const { return Sickles().TurnOf(size_t(k)) * 180.0f / kPi; }
    // The pointer held on sickle k and carried from one angle about it to another, in steps of about
    // ten degrees.
    void Turn(int k, float fromDegrees, float toDegrees)
    {
        const int steps = std::max(2, int(std::fabs(toDegrees - fromDegrees) / 10.0f));
        MoveTo(At(k, fromDegrees));
        Down(At(k, fromDegrees));
        Frame();
        for (int i = 1; i <= steps; ++i) {
            MoveTo(At(k, fromDegrees + (toDegrees - fromDegrees) * float(i) / float(steps)), 1);
        }
        Up(At(k, toDegrees));
        Frame();
    }
    // "120:1,-37:0": each sickle's angle in whole degrees and whether its handle still takes input.
    std::string Board() const
    {
        std::string board;
        for (size_t k = 0; k < Sickles().images.size(); ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%d:%d", k ? "," : "", int(std::lround(Degrees(int(k)))),
                          Handle(int(k))->GetNoInput() ? 0 : 1);
            board += text;
        }
        return board;
    }
};

TEST_P(SickleLocksTest, SicklesTurnedFarEnoughDockAndTheLastOneFinishes)
{
    Open(SickleMap(GetParam(), {120, -90}));
    EXPECT_EQ(Board(), "0:1,0:1");
    // Clockwise on the screen turns sickle 0 towards +120 degrees; past 96 it docks and glides home.
    Turn(0, 0.0f, -110.0f);
    UntilIdle([this] { return game->IsIdle(); });
    EXPECT_EQ(Board(), "120:0,0:1");
    EXPECT_FALSE(game->IsFinished());
    Turn(1, 0.0f, 80.0f);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Board(), "120:0,-90:0");
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(Raised("OnSickleInserted"), IsTrapDoor() ? 2 : 0);
}

TEST_P(SickleLocksTest, ASickleLetGoEarlySpringsBackAndOneTurnedTheWrongWayStaysAtItsStart)
{
    Open(SickleMap(GetParam(), {120, -90}));
    Turn(0, 0.0f, -60.0f);
    UntilIdle([this] { return game->IsIdle(); });
    EXPECT_EQ(Board(), "0:1,0:1");
    EXPECT_EQ(Raised("OnSickleDrop"), IsTrapDoor() ? 1 : 0);
    // The wrong way keeps the image at 0, and turning back counts from the turning point.
    MoveTo(At(0, 0.0f));
    Down(At(0, 0.0f));
    Frame();
    for (float a = 10.0f; a <= 60.0f; a += 10.0f)
        MoveTo(At(0, a), 1);
    EXPECT_NEAR(Degrees(0), 0.0f, 0.5f);
    for (float a = 50.0f; a >= 10.0f; a -= 10.0f)
        MoveTo(At(0, a), 1);
    EXPECT_NEAR(Degrees(0), 50.0f, 1.0f);
    Up(At(0, 10.0f));
    Frame();
}

// The docking test compares sizes: a "Minimum Angle factor" far below 0 puts every dock beyond the half turn
// a hand gives, as one far above 0 does, and the load says so of each final angle it brings within reach.
TEST_P(SickleLocksTest, ADockingFactorFarBelowZeroIsTakenByItsSize)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    std::string text = SickleMap(GetParam(), {120, -90});
    const std::string schema = "<SCHEMA>";
    text.insert(text.find(schema, text.find("NAME=\"Game\"")) + schema.size(),
                Property("Minimum Angle factor", "-65536"));
    Open(text);
    for (const char* field : {"Sickle Final Angle 1", "Sickle Final Angle 2"})
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', 'Game': \"" + field + "\"",
                             "degrees a sickle turns to"}),
                  1)
            << field << ": " << log.last();
}

TEST_P(SickleLocksTest, ASkipGlidesEverySickleToItsFinalAngleAndFinishes)
{
    Open(SickleMap(GetParam(), {120, -90}));
    Turn(0, 0.0f, -110.0f);
    ExpectSolvedAfterSkip(game,
                          [this] { return Board() == "120:0,-90:" + std::string(IsTrapDoor() ? "0" : "1"); });
}

TEST_P(SickleLocksTest, ASkipWhoseGlidesAreEndedAtOnceFinishesAtOnce)
{
    // As the fast-forward solves a game: the skip, then every animation ended.
    Open(SickleMap(GetParam(), {120, -90}));
    game->SkipGame();
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_NEAR(Degrees(1), -90.0f, 0.01f);
}

TEST_P(SickleLocksTest, ALockOfMoreThanSixSicklesIsRefusedAndASkipStillOpensIt)
{
    Open(SickleMap(GetParam(), {120, 120, 120, 120, 120, 120, 120}));
    Turn(0, 0.0f, -110.0f);
    UntilIdle([this] { return game->IsIdle(); });
    EXPECT_NEAR(Degrees(0), 0.0f, 0.5f);
    EXPECT_FALSE(game->IsFinished());
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_P(SickleLocksTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(SickleMap(GetParam(), {120, -90}));
    Turn(0, 0.0f, -110.0f);
    UntilIdle([this] { return game->IsIdle(); });
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Turn(1, 0.0f, 80.0f);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Board(), "120:0,-90:0");
}

// A lock whose sickles are drawn turned (half a turn either way, a whole turn, by a huge angle, by no number)
// plays as one drawn straight: it waits for the player, each sickle turns from where it is drawn, docks at
// its final angle from there, and the game finishes when both stand there, also after a save in between;
// a rotation of no number is logged, naming the map, the image and the field, and drawn straight.
TEST_P(SickleLocksTest, ALockDrawnTurnedPlaysAsOneDrawnStraight)
{
    const struct {
        const char* rotation;
        float drawnDegrees; // where the image stands at the start, within one turn
        bool logged;
    } cases[] = {{"3.14159", 180.0f, false},
                 {"-3.14159", -180.0f, false},
                 {"6.2831853", 0.0f, false},
                 {"1e9", float(std::remainder(1e9, 2.0 * 3.14159265358979)) * 180.0f / kPi, false},
                 {"nan", 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("drawn turned by ") + c.rotation);
        EventLog().clear();
        ErrorLogCounter warnings(nullptr, LOG_WARNING);
        Open(SickleMap(GetParam(), {120, -90}, c.rotation));
        Frames(30);
        EXPECT_FALSE(game->IsFinished()) << "finished with no move";
        EXPECT_NEAR(Degrees(0), c.drawnDegrees, 0.01f);
        EXPECT_NEAR(TurnDegrees(0), 0.0f, 0.01f);
        EXPECT_EQ(warnings.count({"map '" + map->GetName() + "', 'Image0': \"Rotation\" nan is no number"}),
                  c.logged ? 1 : 0)
            << warnings.last();
        Turn(0, 0.0f, -110.0f);
        UntilIdle([this] { return game->IsIdle(); });
        EXPECT_NEAR(TurnDegrees(0), 120.0f, 0.01f);
        EXPECT_NEAR(Degrees(0), c.drawnDegrees + 120.0f, 0.01f) << "the sickle turns from where it is drawn";
        EXPECT_FALSE(game->IsFinished());
        ExpectBoardSurvivesSaveAndLoad(
            [this] {
                return std::to_string(std::lround(TurnDegrees(0))) + "," +
                       std::to_string(std::lround(TurnDegrees(1))) + (game->IsFinished() ? " finished" : "");
            },
            [this](const std::string& saved, SaveForm form) { Open(saved, form); });
        Frames(10);
        EXPECT_FALSE(game->IsFinished());
        Turn(1, 0.0f, 80.0f);
        UntilIdle([this] { return game->IsFinished(); });
        EXPECT_NEAR(TurnDegrees(1), -90.0f, 0.01f);
        EXPECT_EQ(Raised("OnFinished"), 1);
        EXPECT_EQ(Raised("OnSkipped"), 0);
    }
}

// The story's trap door in the shed (the demo's own map), its game object drawn turned: half a turn leaves
// its bolts where no pointer reaches, yet it waits for the player and a skip opens it; a whole turn leaves
// them in place, and the two drags the player makes in the shed open it.
class SickleLocksDemoMapTest : public MinigameKit {};

// The shed's trap door with an angle factor so large that every bolt's final angle comes down to no turn:
// it opens before any move, and says so once, naming its map, the lock and the field.
TEST_F(SickleLocksDemoMapTest, TheShedsTrapDoorOfAHugeAngleFactorSaysItStartsSolved)
{
    std::string text = ReadFile(DataPath("../../demo/Game/maps/shed_trapdoor.zullmap"));
    const std::string factor = "<PROPERTY NAME=\"Minimum Angle factor\">0.8";
    ASSERT_NE(text.find(factor), std::string::npos);
    text.replace(text.find(factor), factor.size(), "<PROPERTY NAME=\"Minimum Angle factor\">65536");
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(text);
    auto lock = Find<CTrapDoorMinigame>("TrapDoor.TrapDoorScene.TrapDoorLock");
    ASSERT_TRUE(lock);
    Start(lock);
    Frames(5);
    EXPECT_TRUE(lock->IsFinished());
    EXPECT_EQ(log.count({"map '" + map->GetName() + "', 'TrapDoorLock': \"Minimum Angle factor\" 65536",
                         "the game starts solved"}),
              1)
        << log.last();
}

TEST_F(SickleLocksDemoMapTest, TheShedsTrapDoorDrawnTurnedWaitsForThePlayer)
{
    const std::string original = ReadFile(DataPath("../../demo/Game/maps/shed_trapdoor.zullmap"));
    const std::string anchor = "<PROPERTY NAME=\"Minigame Time\">";
    ASSERT_NE(original.find(anchor), std::string::npos);
    for (const char* rotation : {"3.14159", "6.2831853"}) {
        SCOPED_TRACE(std::string("the lock drawn turned by ") + rotation);
        std::string text = original;
        text.insert(text.find(anchor), Property("Rotation", rotation));
        Load(text);
        auto lock = Find<CTrapDoorMinigame>("TrapDoor.TrapDoorScene.TrapDoorLock");
        ASSERT_TRUE(lock);
        Start(lock);
        Frames(60);
        EXPECT_FALSE(lock->IsFinished()) << "opened on entry with no move";
        ASSERT_EQ(lock->GetBoard().images.size(), 2u);
        if (std::string(rotation) == "3.14159") {
            lock->SkipGame();
            UntilIdle([&] { return lock->IsFinished(); });
            continue;
        }
        // As in the shed: the left bolt dragged down round its pin, the right one up round its own.
        Drag(vec2{480.0f, 400.0f}, vec2{320.0f, 470.0f});
        Frames(60);
        EXPECT_NEAR(lock->GetBoard().TurnOf(0), 120.0f * kPi / 180.0f, 1e-3f);
        EXPECT_FALSE(lock->IsFinished());
        Drag(vec2{704.0f, 400.0f}, vec2{544.0f, 330.0f});
        UntilIdle([&] { return lock->IsFinished(); });
        EXPECT_NEAR(lock->GetBoard().TurnOf(1), -120.0f * kPi / 180.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, SickleLocksTest, ::testing::Values("CTrapDoorMinigame", "CDoorLockMinigame"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace MinigameTest
