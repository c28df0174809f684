// The gears on pins (two-pin family) played through the real input routing: a loose gear carried from the
// tray onto the pin between the motor and the finish gear closes the train and finishes the game; drops on
// a pin of another mask, too near a meshing gear or off every pin are refused; a drop on a taken pin swaps
// the gears; a right click lays a carried gear into the tray; a skip sets the gears on their skip pins; a
// restart gives each gear one highlight only; a save in the middle keeps the gears on their pins.
#include "../kit/minigame_kit.h"

#include "effects/particle_effect.h"
#include "game/game_fixture.h"
#include "input/cursor.h"
#include "input/cursor_types.h"
#include "input/gesture_records.h"
#include "input/input_event_queue.h"
#include "input/input_service.h"
#include "minigames/beams/gears2_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/swap_board.h"
#include "support/test_engine.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kGears2 = 187;

std::string Pin2(const std::string& name, int id, int x, int y, int mask = 1)
{
    return Object(name, "CGear2Pin", Guid(kGears2, id),
                  SquareAt(x, y, 20) + Property("Allowed Gears Mask", std::to_string(mask)));
}

std::string Gear2(const std::string& name, int id, int x, int y, int radius, const std::string& more = "")
{
    return Object(name, "CGear2Object", Guid(kGears2, id),
                  SquareAt(x, y, 2 * radius) + Property("Radius", std::to_string(radius)) + more);
}

// The motor (radius 50) on Drive at (300, 300) and the finish gear Out (40, locked) on End at (450, 300);
// the pin Middle between them at (380, 300) takes a gear of radius 40 that meshes with both. Pin Odd
// takes only gears of mask 2; pin Spare stands apart. The tray below holds the loose gears Idler (40,
// its skip pin Middle), Other (40) and Big (60, too big beside the motor).
std::string Gears2Map()
{
    const std::string pins = Pin2("Drive", 10, 300, 300) + Pin2("Middle", 11, 380, 300) +
                             Pin2("End", 12, 450, 300) + Pin2("Odd", 13, 380, 450, 2) +
                             Pin2("Spare", 14, 700, 300);
    const std::string gears =
        Gear2("Motor", 20, 300, 300, 50, Property("Gear Locked", "1") + Property("Rotation Speed", "1")) +
        Gear2("Out", 21, 450, 300, 40, Property("Gear Locked", "1")) +
        Gear2("Idler", 22, 150, 620, 40, Property("Skip Attach Pin", Guid(kGears2, 11))) +
        Gear2("Other", 23, 300, 620, 40) + Gear2("Big", 24, 480, 620, 60);
    const std::string tray =
        Object("Tray", "CGear2PutDownArea", Guid(kGears2, 30),
               Property("Position", "320:620") + Property("Width", "500") + Property("Height", "160"));
    const std::string extras = Object("Glow", "CParticleEffect2D", Guid(kGears2, 40), "") +
                               Object("Ring", "CPanel", Guid(kGears2, 41), SquareAt(0, 0, 50));
    const std::string game = Property("Finish Gears", Guid(kGears2, 21)) +
                             Property("Selected Gear Highlight", Guid(kGears2, 40)) +
                             Property("Selection", Guid(kGears2, 41));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kGears2, 1), "",
        Object("Scene", "CScene2D", Guid(kGears2, 2), "",
               extras + Object("Game", "CGears2Minigame", Guid(kGears2, 3), game,
                               tray + pins + gears + EventLogs(kGears2, 4, {"OnFinished", "OnSkipped"})))));
}

} // namespace

class Gears2Test : public MinigameKit {
protected:
    std::shared_ptr<CGears2Minigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(Gears2Map());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CGears2Minigame>("Board.Scene.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CGear2Object> GearNamed(const std::string& name) const
    {
        return Find<CGear2Object>("Board.Scene.Game." + name);
    }
    std::shared_ptr<CGear2Pin> PinNamed(const std::string& name) const
    {
        return Find<CGear2Pin>("Board.Scene.Game." + name);
    }
    vec2 At(const std::string& object) const
    {
        return Find<CHierarchyObject2D>("Board.Scene.Game." + object)->GetWorldPosition();
    }
    // "Idler:Middle Other:- ...": the pin each loose gear sits on.
    std::string Board() const
    {
        std::string board;
        for (const char* name : {"Idler", "Other", "Big"}) {
            std::shared_ptr<CGear2Pin> pin = GearNamed(name)->GetAttachedPin();
            board += std::string(board.empty() ? "" : " ") + name + ":" + (pin ? pin->GetName() : "-");
        }
        return board;
    }
    // Carried by a click, moved, and put down by a click (as a mouse player does).
    void Carry(const std::string& gear, const vec2& to) { Grab(At(gear), to); }
};

TEST_F(Gears2Test, TheIdlerCarriedBetweenTheMotorAndTheFinishGearTurnsTheTrainAndFinishes)
{
    EXPECT_EQ(GearNamed("Motor")->GetAttachedPin(), PinNamed("Drive")) << "gears lying on pins start on them";
    EXPECT_EQ(GearNamed("Out")->GetAttachedPin(), PinNamed("End"));
    const float outBefore = GearNamed("Out")->GetRotation();
    Frames(5);
    EXPECT_EQ(GearNamed("Out")->GetRotation(), outBefore) << "the finish gear turns only in the train";
    Carry("Idler", At("Middle") + vec2{10.0f, 5.0f});
    EXPECT_EQ(Board(), "Idler:Middle Other:- Big:-");
    EXPECT_NEAR(At("Idler").x, At("Middle").x, 1e-3f) << "the gear sits on its pin";
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_TRUE(GearNamed("Idler")->m_GearLocked) << "the finish locks every gear";
    const float idler = GearNamed("Idler")->GetRotation(), out = GearNamed("Out")->GetRotation();
    Frames(3);
    // The finished board rests: the motor's train turns no gear after the finish.
    EXPECT_EQ(GearNamed("Idler")->GetRotation(), idler);
    EXPECT_EQ(GearNamed("Out")->GetRotation(), out);
}

TEST_F(Gears2Test, RefusedDropsFireOnAttachFailedAndLeaveTheGearInHandOrInTheTray)
{
    struct Case {
        const char* gear;
        const char* near;
        vec2 offset;
        const char* why;
    } cases[] = {
        {"Idler", "Odd", {0.0f, 0.0f}, "a pin of another mask"},
        {"Big", "Middle", {0.0f, 0.0f}, "overlapping the motor by more than a quarter"},
        {"Idler", "Spare", {40.0f, 0.0f}, "as far from the pin as the gear's radius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::shared_ptr<CGear2Object> gear = GearNamed(c.gear);
        const vec2 to = At(c.near) + c.offset;
        EXPECT_FALSE(game->TryAttachGear(gear, to, true));
        EXPECT_EQ(gear->GetAttachedPin(), nullptr);
    }
    // Through the real input: a gear dropped where no pin takes it stays in the hand (a click-grab), and a
    // right click lays it into the tray.
    std::shared_ptr<CGear2Object> idler = GearNamed("Idler");
    Carry("Idler", At("Odd"));
    EXPECT_TRUE(idler->IsHeld()) << "nothing takes it, so the player keeps carrying it";
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    MoveTo({600.0f, 100.0f});
    low->OnMouseButtonDown({600.0f, 100.0f}, 1, 0);
    Frame();
    low->OnMouseButtonUp({600.0f, 100.0f}, 1, 0);
    Frames(2);
    EXPECT_FALSE(idler->IsHeld());
    const vec2 tray = At("Tray");
    EXPECT_NEAR(At("Idler").y, tray.y - 80.0f + 40.0f, 1e-3f) << "laid inside the tray's top edge";
    EXPECT_EQ(Board(), "Idler:- Other:- Big:-");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(Gears2Test, ADropOnATakenPinSwapsAndHandsTheOtherGearToThePointer)
{
    Carry("Other", At("Spare"));
    ASSERT_EQ(Board(), "Idler:- Other:Spare Big:-");
    Carry("Idler", At("Spare"));
    EXPECT_EQ(Board(), "Idler:Spare Other:- Big:-");
    EXPECT_TRUE(GearNamed("Other")->IsHeld()) << "the displaced gear is in the player's hand";
    MoveTo(At("Middle"), 6);
    EXPECT_NEAR(At("Other").x, At("Middle").x, 1e-3f) << "it follows the pointer";
    Tap(At("Middle"));
    EXPECT_EQ(Board(), "Idler:Spare Other:Middle Big:-");
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(Gears2Test, WithoutPinsAGearStandsWhereItIsDroppedUnlessItOverlapsAGearOnAPin)
{
    game->m_UsePins = false;
    std::shared_ptr<CGear2Object> idler = GearNamed("Idler");
    EXPECT_FALSE(game->TryAttachGear(idler, At("Drive") + vec2{60.0f, 0.0f}, false)) << "over the motor";
    ASSERT_TRUE(game->TryAttachGear(idler, {700.0f, 150.0f}, false));
    EXPECT_EQ(idler->GetAttachedPin(), nullptr);
    EXPECT_NEAR(At("Idler").x, 700.0f, 1e-3f);
    EXPECT_NEAR(At("Idler").y, 150.0f, 1e-3f);
}

TEST_F(Gears2Test, LockedGearsAndTheGearsOfAStoppedGameCannotBeLifted)
{
    std::set<int> gestures;
    GearNamed("Motor")->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
    GearNamed("Idler")->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, std::set<int>{GESTURE_GRAB}) << "a mouse grabs";
    game->PauseGame();
    gestures.clear();
    GearNamed("Idler")->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST_F(Gears2Test, TheHandShowsOverAGearThatCanBeLiftedOnly)
{
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    ASSERT_TRUE(cursor);
    MoveTo(At("Idler"));
    EXPECT_EQ(cursor->GetEntry(kGearCursorState).name, GetCursorTypeName(2));
    MoveTo({900.0f, 100.0f});
    EXPECT_EQ(cursor->GetEntry(kGearCursorState).name, "");
    MoveTo(At("Motor"));
    EXPECT_EQ(cursor->GetEntry(kGearCursorState).name, "") << "a locked gear";
}

TEST_F(Gears2Test, TheLockActionUnlocksTheMotorAndTheTrainStops)
{
    auto action = std::dynamic_pointer_cast<CGears2MGChangeGearLockedAction>(
        map->CreateObjectByClassName("Unlock", "CGears2MGChangeGearLockedAction", game));
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->Execute()) << "no target";
    action->m_Target = reference_ptr<CGear2Object>(GearNamed("Motor"));
    EXPECT_TRUE(action->Execute());
    EXPECT_FALSE(GearNamed("Motor")->m_GearLocked);
    const float motor = GearNamed("Motor")->GetRotation();
    Frames(3);
    EXPECT_EQ(GearNamed("Motor")->GetRotation(), motor) << "an unlocked motor drives nothing";
    ASSERT_TRUE(game->TryAttachGear(GearNamed("Idler"), At("Middle"), false));
    const float out = GearNamed("Out")->GetRotation();
    Frame();
    // The train is numbered though nothing turns, so the finish gear counts.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(GearNamed("Out")->GetRotation(), out);
}

TEST_F(Gears2Test, ASkipSetsEveryGearOnItsSkipPinAndFinishes)
{
    Carry("Other", At("Spare"));
    ExpectSolvedAfterSkip(game, [this] { return Board() == "Idler:Middle Other:Spare Big:-"; });
}

TEST_F(Gears2Test, ARestartGivesEachGearOneHighlightOnly)
{
    game->PauseGame();
    Frame();
    game->StartGame();
    Frame();
    game->PauseGame();
    game->StartGame();
    Frame();
    for (const char* name : {"Motor", "Idler", "Big"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindNamedEffects(GearNamed(name), kSelectedGearFx).size(), 1u);
    }
}

TEST_F(Gears2Test, ATouchDragCarriesAGearOntoAPinOrBackHome)
{
    GetEngine()->GetInput()->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    std::set<int> gestures;
    GearNamed("Idler")->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_DRAG, GESTURE_GRAB}));
    const vec2 home = At("Idler");
    Drag(home, {900.0f, 100.0f});
    EXPECT_NEAR(At("Idler").x, home.x, 1e-3f) << "dropped where nothing takes it, it goes back";
    EXPECT_NEAR(At("Idler").y, home.y, 1e-3f);
    Drag(home, At("Middle"));
    EXPECT_EQ(Board(), "Idler:Middle Other:- Big:-");
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(Gears2Test, ATouchTapPicksAGearUpWithItsSelectionAndADragCarriesItOn)
{
    GetEngine()->GetInput()->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    std::shared_ptr<CWidget> ring = Find<CWidget>("Board.Scene.Ring");
    Tap(At("Other"));
    ASSERT_EQ(game->GetSelectedGear(), GearNamed("Other"));
    EXPECT_TRUE(GearNamed("Other")->IsHeld());
    EXPECT_TRUE(ring->IsVisible());
    EXPECT_NEAR(ring->GetWorldPosition().x, At("Other").x, 1e-3f) << "the selection stands over the gear";
    Drag(At("Other"), At("Middle"));
    EXPECT_EQ(game->GetSelectedGear(), nullptr);
    EXPECT_FALSE(ring->IsVisible());
    EXPECT_FALSE(GearNamed("Other")->IsHeld());
    EXPECT_EQ(Board(), "Idler:- Other:Middle Big:-");
    UntilIdle([this] { return game->IsFinished(); });
}

TEST_F(Gears2Test, ASaveInTheMiddleKeepsTheGearsOnTheirPins)
{
    Carry("Other", At("Spare"));
    ASSERT_EQ(Board(), "Idler:- Other:Spare Big:-");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Carry("Idler", At("Middle"));
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(Gears2Test, AGearsRadiusFollowsTheSmallerSideOfItsSize)
{
    std::shared_ptr<CGear2Object> gear = GearNamed("Big");
    gear->SetWidth(80.0f);
    gear->SetHeight(120.0f);
    EXPECT_FLOAT_EQ(gear->m_Radius, 40.0f);
    gear->m_Radius = 33.0f;
    gear->SetRotation(1.0f);
    EXPECT_FLOAT_EQ(gear->m_Radius, 33.0f) << "an unrelated change keeps a typed radius";
}

} // namespace MinigameTest
