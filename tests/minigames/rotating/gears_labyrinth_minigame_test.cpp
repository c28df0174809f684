// The gears labyrinth played through the real input routing: the handle dragged from the start along the
// segments of the path point graph, on at a fork along the segment nearest to the dragged point, turning
// the gear whose points it passes, until it reaches the goal, whose "OnPathpointPassed" finishes the game
// (as a board's content does). A handle let go between two path points goes to the nearer one when its
// coast ends, and a save lands a coast the same way. A skip puts the handle on its skip point and the gear at
// its skip angle; a paused game keeps the board; a save in the middle loads into the same board. Path points
// linked twice keep one set of links, and the travel copes with two path points at one place and with a
// neighbour that has no segment.
#include "rotating_board.h"

#include "game/game_fixture.h"
#include "input/input_event_queue.h"
#include "logic/actions/action_logic.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/rotating/gears_labyrinth_minigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace MinigameTest {

// What a board's content does at its goal: finishes the minigame above the action.
class CGlFinishAction : public Tovik::CActionLogic {
    TOVIK_CLASS(CGlFinishAction, Tovik::CActionLogic)
public:
    bool Execute() override
    {
        if (auto game = Tovik::FindAncestorOfClass<Tovik::CBaseMinigame>(*this))
            game->FinishGame();
        return true;
    }
};

TOVIK_IMPLEMENT_CLASS(CGlFinishAction, 0) {}

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kGearsLabyrinth = 61;

std::string GearsGuid(int n)
{
    return Guid(kGearsLabyrinth, n, 9100);
}

std::string PointAt(const std::string& name, int id, int x, int y, const std::string& children = "")
{
    return Object(name, "CGLPathpoint", GearsGuid(id),
                  Property("Position", std::to_string(x) + ":" + std::to_string(y)), children);
}

// A (the start) - B - C (the goal) to the right, and a branch B - D upwards. The gear turns when the
// handle goes from A into B and frees B again once the handle goes on to C.
std::string GearsLabyrinthMap()
{
    const std::string points =
        PointAt("A", 10, 200, 300) +
        PointAt("B", 11, 400, 300, EventLogs(kGearsLabyrinth, 40, {"OnPathpointPassed"}, 9100)) +
        PointAt("C", 12, 600, 300, Object("OnPathpointPassed_finish", "CGlFinishAction", GearsGuid(20), "")) +
        PointAt("D", 13, 400, 100);
    const std::string gear =
        Object("Gear", "CGearsLabyrinthGear", GearsGuid(14),
               SquareAt(400, 500) + Property("Pathpoint 1", GearsGuid(10)) +
                   Property("Pathpoint 2", GearsGuid(11)) + Property("Pathpoint 3", GearsGuid(12)) +
                   Property("Set skip rotation", "1") + Property("Skip rotation", "180"),
               EventLogs(kGearsLabyrinth, 30, {"On Angle 90", "On RotateRight90 Start"}, 9100));
    const std::string handle = Object("Handle", "CGearsLabyrinthHandle", GearsGuid(15),
                                      SquareAt(200, 300, 40) + Property("Texture Name", "handle.png") +
                                          Property("Skip pathpoint", GearsGuid(12)));
    const std::string game =
        Object("Game", "CGearsLabyrinthMinigame", GearsGuid(2),
               Property("Handle 1", GearsGuid(15)) + Property("Start Pathpoint 1", GearsGuid(10)),
               points + gear + handle + EventLogs(kGearsLabyrinth, 3, {"OnFinished", "OnSkipped"}, 9100));
    return Map(Object("Board", "CHierarchyRoot", GearsGuid(1), "",
                      Object("Scene", "CScene2D", GearsGuid(5), "", game)));
}

const vec2 kA{200.0f, 300.0f};
const vec2 kB{400.0f, 300.0f};
const vec2 kC{600.0f, 300.0f};
// Past the goal: the handle slows down as it nears the dragged point, so a pull that is to arrive at C
// aims beyond it.
const vec2 kPastC{680.0f, 300.0f};

} // namespace

class GearsLabyrinthTest : public MinigameKit {
protected:
    std::shared_ptr<CGearsLabyrinthMinigame> game;
    std::shared_ptr<CGearsLabyrinthHandle> handle;
    std::shared_ptr<CGearsLabyrinthGear> gear;

    void SetUp() override
    {
        MinigameKit::SetUp();
        static const bool ready = [] {
            CGlFinishAction::GetStaticClass();
            return InitializeReflection();
        }();
        ASSERT_TRUE(ready);
        Open(Authored());
    }
    // The map as a designer saves it, with the links A - B, B - C and D - B.
    std::string Authored()
    {
        Load(GearsLabyrinthMap());
        auto link = [&](const char* from, const char* to) {
            Point(from)->m_NextPathpoints.emplace_back(Point(to));
        };
        link("A", "B");
        link("B", "C");
        link("D", "B");
        const std::string text = Save(SaveForm::Xml);
        Close();
        return text;
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CGearsLabyrinthMinigame>("Board.Scene.Game");
        handle = Find<CGearsLabyrinthHandle>("Board.Scene.Game.Handle");
        gear = Find<CGearsLabyrinthGear>("Board.Scene.Game.Gear");
        ASSERT_TRUE(game && handle && gear);
        Start(game);
    }
    std::shared_ptr<CGLPathpoint> Point(const std::string& name)
    {
        return Find<CGLPathpoint>("Board.Scene.Game." + name);
    }
    // Presses the handle, carries the pointer to the point and holds it there for the frames, releases.
    void Pull(const vec2& to, int holdFrames)
    {
        const vec2 from = handle->GetWorldPosition();
        MoveTo(from);
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnMouseButtonDown(from, 0, 0);
        Frame();
        MoveTo(to, 10);
        Frames(holdFrames);
        low->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    // Frames until the handle has coasted to a stop.
    void Settle() { Frames(int(CGearsLabyrinthMinigame::kCoastSeconds / kStep) + 2); }
    std::string Board()
    {
        auto current = game->m_CurrentPathpoint1.Lock();
        const vec2 at = handle->GetWorldPosition();
        return (current ? current->GetName() : std::string("-")) + " " +
               std::to_string(int(std::lround(at.x))) + ":" + std::to_string(int(std::lround(at.y)));
    }
    static void ExpectAt(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& at,
                         float slack = 0.5f)
    {
        EXPECT_NEAR(object->GetWorldPosition().x, at.x, slack);
        EXPECT_NEAR(object->GetWorldPosition().y, at.y, slack);
    }
};

TEST_F(GearsLabyrinthTest, ADraggedHandleTravelsTheSegmentsTurningTheGearAndTheGoalFinishesTheGame)
{
    ExpectAt(handle, kA);
    EXPECT_EQ(game->GetSegments().size(), 3u);
    // Towards C: through the fork at B along B - C (nearer to the dragged point than B - D).
    Pull(kPastC, 300);
    EXPECT_EQ(game->m_CurrentPathpoint1.Lock(), Point("C"));
    EXPECT_EQ(game->m_PreviousPathpoint1.Lock(), Point("B"));
    ExpectAt(handle, kC);
    // From A into B turned the gear right, to 90 degrees.
    EXPECT_EQ(Raised("On RotateRight90 Start"), 1);
    EXPECT_EQ(gear->m_GearCurrentSetting, 90);
    EXPECT_EQ(Raised("On Angle 90"), 1);
    EXPECT_FALSE(Point("B")->IsBlocked()); // freed when the handle went on to C
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(GearsLabyrinthTest, ASkipPutsTheHandleOnItsSkipPointAndTheGearAtItsSkipAngle)
{
    Pull({300.0f, 300.0f}, 20);
    ExpectSolvedAfterSkip(game, [this] {
        return std::fabs(handle->GetWorldPosition().x - kC.x) < 0.5f &&
               std::fabs(gear->GetRotation() - 3.1415927f) < 1e-5f && gear->m_GearCurrentSetting == 0;
    });
}

// A handle let go between two path points coasts on towards the dragged point; where its coast ends it goes
// to the nearer end of its segment: back to its path point without a pass, or on to the next one as a run
// off the segment's end arrives there, its "OnPathpointPassed" raised once and the gear told.
TEST_F(GearsLabyrinthTest, AHandleLetGoBetweenTwoPathpointsGoesToTheNearerOneWhenItsCoastEnds)
{
    struct Case {
        const char* name;
        float draggedTo; // along A - B, a step of 200 px
        const char* current;
        const char* previous;
        vec2 at;
        int passes;
        int gearSetting;
    } cases[] = {
        {"less than half a step", 260.0f, "A", "A", kA, 0, 0},
        {"more than half a step", 340.0f, "B", "A", kB, 1, 90},
    };
    const std::string authored = Authored();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Open(authored);
        const int before = Raised("OnPathpointPassed");
        Pull({test.draggedTo, 300.0f}, 60);
        // Let go, the handle still between the two.
        EXPECT_GT(handle->GetWorldPosition().x, kA.x + 20.0f);
        EXPECT_LT(handle->GetWorldPosition().x, kB.x - 20.0f);
        Settle();
        ExpectAt(handle, test.at);
        EXPECT_EQ(game->m_CurrentPathpoint1.Lock(), Point(test.current));
        EXPECT_EQ(game->m_PreviousPathpoint1.Lock(), Point(test.previous));
        EXPECT_EQ(Raised("OnPathpointPassed") - before, test.passes);
        EXPECT_EQ(gear->m_GearCurrentSetting, test.gearSetting);
        // At rest on its step: more frames move it no more, and nothing of the board is in flight.
        Frames(30);
        ExpectAt(handle, test.at);
        EXPECT_EQ(Raised("OnPathpointPassed") - before, test.passes);
        float remaining = 0.0f;
        EXPECT_FALSE(game->IsInFlight(remaining));
    }
}

// A save lands a coast: the board asked mid-coast lands its handle on a step at once, as the coast's end
// would, and a load of that save shows the handle on the same step.
TEST_F(GearsLabyrinthTest, ACoastLandedByASaveLoadsOnTheSameStep)
{
    Pull({340.0f, 300.0f}, 60);
    float remaining = 0.0f;
    ASSERT_TRUE(game->IsInFlight(remaining));
    EXPECT_GT(remaining, 0.0f);
    EXPECT_LE(remaining, CGearsLabyrinthMinigame::kCoastSeconds);
    map->FinishAllFlights(3);
    EXPECT_FALSE(game->IsInFlight(remaining));
    ExpectAt(handle, kB);
    EXPECT_EQ(game->m_CurrentPathpoint1.Lock(), Point("B"));
    EXPECT_EQ(Raised("OnPathpointPassed"), 1);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ExpectAt(handle, kB);
}

TEST_F(GearsLabyrinthTest, PauseAndResumeKeepTheBoard)
{
    Pull({300.0f, 300.0f}, 20);
    Settle();
    const std::string before = Board();
    game->PauseGame();
    Settle();
    game->StartGame();
    Settle();
    EXPECT_EQ(Board(), before);
    Pull(kPastC, 300);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(GearsLabyrinthTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Pull({450.0f, 300.0f}, 150); // through B, a little way along B - C
    Settle();
    ASSERT_EQ(game->m_CurrentPathpoint1.Lock(), Point("B"));
    // After the load the handle stands on the path point it last passed.
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            auto current = game->m_CurrentPathpoint1.Lock();
            return current ? current->GetName() : std::string("-");
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ExpectAt(handle, kB);
    EXPECT_EQ(gear->m_GearCurrentSetting, 90);
    Pull(kPastC, 300);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(GearsLabyrinthTest, PathpointsLinkedAgainKeepOneSetOfLinks)
{
    // B lists C and is listed by A and D: its links are A, C and D once each however often it is linked.
    auto names = [](const std::shared_ptr<CGLPathpoint>& p) {
        std::vector<std::string> out;
        for (int i = 0; i < p->GetNextPathpointCount(); ++i)
            out.push_back(p->GetNextPathpoint(i) ? p->GetNextPathpoint(i)->GetName() : "?");
        return out;
    };
    const std::vector<std::string> before = names(Point("B"));
    EXPECT_EQ(before.size(), 3u);
    Point("B")->PostLoad();
    Point("B")->PostLoad();
    Point("A")->PostLoad();
    EXPECT_EQ(names(Point("B")).size(), 3u);
    EXPECT_EQ(names(Point("A")), (std::vector<std::string>{"B"}));
}

TEST_F(GearsLabyrinthTest, TheTravelCopesWithASegmentOfNoLengthAndANeighbourWithoutASegment)
{
    auto segment = game->FindSegment(Point("A"), Point("B"));
    ASSERT_TRUE(segment);
    // Two path points at one place: the projection is the segment's start, no division by nothing.
    Point("B")->SetWorldPosition(kA);
    EXPECT_EQ(game->ProjectOnSegment({250.0f, 300.0f}, *segment), 0.0f);
    Frames(5);
    EXPECT_TRUE(std::isfinite(handle->GetWorldPosition().x) && std::isfinite(handle->GetWorldPosition().y));
    Point("B")->SetWorldPosition(kB);

    // A step of nothing (no time) leaves the handle where it is, even beyond the segment's end.
    handle->SetWorldPosition({450.0f, 320.0f});
    EXPECT_EQ(game->MoveHandle(*segment, 0.0f, 1), 0.0f);
    ExpectAt(handle, {450.0f, 320.0f});

    // A neighbour linked after the segments were built has none: the fork at B passes it by.
    auto extra = std::static_pointer_cast<CGLPathpoint>(
        CGLPathpoint::GetStaticClass()->CreateInstance(ZULL_GUID::Generate(), "E"));
    ASSERT_TRUE(extra);
    Point("B")->AddLinkedPathpoint(extra);
    handle->SetWorldPosition(kA);
    Pull(kPastC, 300);
    EXPECT_EQ(game->m_CurrentPathpoint1.Lock(), Point("C"));
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(GearsLabyrinthTest, AGearTurnWrapsItsAngleOnceAndAChangeOfDirectionTurnsTheOtherWayOnce)
{
    struct Case {
        const char* name;
        int start;
        bool changeDirection;
        void (CGearsLabyrinthGear::*turn)();
        int end;
        float delta; // radians
    } cases[] = {
        {"left 90 from 0", 0, false, &CGearsLabyrinthGear::RotateLeft90, 270, -1.5707964f},
        {"right 45 from 315", 315, false, &CGearsLabyrinthGear::RotateRight45, 0, 0.7853982f},
        {"right 90 from 400 wraps once", 400, false, &CGearsLabyrinthGear::RotateRight90, 130, 1.5707964f},
        {"left 45 after a change of direction", 0, true, &CGearsLabyrinthGear::RotateLeft45, 45, 0.7853982f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        gear->m_GearCurrentSetting = test.start;
        gear->SetRotation(0.0f);
        if (test.changeDirection)
            gear->ChangeDirectionOfNextRotation();
        ((*gear).*test.turn)();
        EXPECT_TRUE(gear->IsRotating());
        EXPECT_FALSE(gear->m_ChangeRotationDirection);
        ((*gear).*test.turn)(); // refused while turning
        EXPECT_EQ(gear->m_GearCurrentSetting, test.end);
        Frames(40); // more than the half second of a turn
        EXPECT_FALSE(gear->IsRotating());
        EXPECT_NEAR(gear->GetRotation(), test.delta, 1e-5f);
    }
    EXPECT_EQ(Raised("On Angle 90"), 0); // none of these ends at 90
}

} // namespace MinigameTest
