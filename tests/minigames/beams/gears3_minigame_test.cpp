// The gears on pins (three-pin family) played through the real input routing: the loose gears wait on
// storage pins in the tray; one carried (mouse) or tapped and then placed by a tap on the board (touch)
// onto the pin between the motor and the finish gear closes the train and finishes the game; a pin holding
// a locked gear is never chosen; a storage pin takes a gear without the board's overlap tests; a drop on a
// taken pin hands the other gear to the pointer; a tap on the selected gear puts it back; a skip, a
// restart and a save in the middle.
#include "../kit/minigame_kit.h"

#include "effects/particle_effect.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "minigames/beams/gears3_minigame.h"
#include "minigames/framework/swap_board.h"
#include "support/test_engine.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kGears3 = 188;

std::string Pin3(const std::string& name, int id, int x, int y)
{
    return Object(name, "CGears3Pin", Guid(kGears3, id), SquareAt(x, y, 20));
}

std::string Gear3(const std::string& name, int id, int x, int y, int radius, const std::string& more = "")
{
    return Object(name, "CGears3Object", Guid(kGears3, id),
                  SquareAt(x, y, 2 * radius) + Property("Radius", std::to_string(radius)) + more);
}

// The motor (radius 50) on Drive at (300, 300), the locked finish gear Out (40) on End at (450, 300), the
// free pins Middle (380, 300) between them and Spare (700, 300). The tray (centre (320, 620)) holds the
// storage pins Slot1 .. Slot3 at x 150, 300 and 330 (Slot3 so near Slot2 that a gear there overlaps the
// gear on Slot2), with Idler (40, its skip pin Middle) on Slot1 and Other (40) on Slot2.
std::string Gears3Map()
{
    const std::string tray =
        Object("Tray", "CGears3PutDownArea", Guid(kGears3, 30),
               SquareAt(320, 620, 0) + Property("Width", "500") + Property("Height", "160") +
                   Property("Pivot", "250:80"),
               Pin3("Slot1", 31, -170, 0) + Pin3("Slot2", 32, -20, 0) + Pin3("Slot3", 33, 10, 0));
    const std::string pins = Pin3("Drive", 10, 300, 300) + Pin3("Middle", 11, 380, 300) +
                             Pin3("End", 12, 450, 300) + Pin3("Spare", 14, 700, 300);
    const std::string gears =
        Gear3("Motor", 20, 300, 300, 50, Property("Gear Locked", "1") + Property("Rotation Speed", "1")) +
        Gear3("Out", 21, 450, 300, 40, Property("Gear Locked", "1")) +
        Gear3("Idler", 22, 150, 620, 40, Property("Skip Attach Pin", Guid(kGears3, 11))) +
        Gear3("Other", 23, 300, 620, 40);
    const std::string extras = Object("Glow", "CParticleEffect2D", Guid(kGears3, 40), "") +
                               Object("Ring", "CPanel", Guid(kGears3, 41), SquareAt(0, 0, 50));
    const std::string game =
        Property("Finish Gears", Guid(kGears3, 21)) + Property("Selected Gear Highlight", Guid(kGears3, 40)) +
        Property("Selection", Guid(kGears3, 41)) + Property("Width", "1024") + Property("Height", "768");
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kGears3, 1), "",
        Object("Scene", "CScene2D", Guid(kGears3, 2), "",
               extras + Object("Game", "CGears3Minigame", Guid(kGears3, 3), game,
                               tray + pins + gears + EventLogs(kGears3, 4, {"OnFinished", "OnSkipped"})))));
}

} // namespace

class Gears3Test : public MinigameKit {
protected:
    std::shared_ptr<CGears3Minigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(Gears3Map());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CGears3Minigame>("Board.Scene.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CGears3Object> GearNamed(const std::string& name) const
    {
        return Find<CGears3Object>("Board.Scene.Game." + name);
    }
    vec2 At(const std::string& object) const
    {
        return Find<CHierarchyObject2D>("Board.Scene.Game." + object)->GetWorldPosition();
    }
    // "Idler:Slot1 Other:Slot2": the pin each loose gear sits on; every pin holds the gear that names it.
    std::string Board() const
    {
        std::string board;
        for (const char* name : {"Idler", "Other"}) {
            std::shared_ptr<CGears3Pin> pin = GearNamed(name)->GetAttachedPin();
            board += std::string(board.empty() ? "" : " ") + name + ":" + (pin ? pin->GetName() : "-");
            if (pin && pin->GetHeldGear() != GearNamed(name))
                board += "(not held)";
        }
        return board;
    }
    void Carry(const std::string& gear, const vec2& to) { Grab(At(gear), to); }
};

TEST_F(Gears3Test, TheIdlerCarriedOffItsStoragePinBetweenTheMotorAndTheFinishGearFinishes)
{
    EXPECT_EQ(Board(), "Idler:Slot1 Other:Slot2") << "gears lying on storage pins start on them";
    Carry("Idler", At("Middle") + vec2{12.0f, -6.0f});
    EXPECT_EQ(Board(), "Idler:Middle Other:Slot2");
    EXPECT_EQ(Find<CGears3Pin>("Board.Scene.Game.Tray.Slot1")->GetHeldGear(), nullptr);
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_TRUE(GearNamed("Idler")->GetNoInput()) << "the finish takes the gears out of input";
}

TEST_F(Gears3Test, ATouchTapLiftsAGearAndATapOnTheBoardPlacesIt)
{
    GetEngine()->GetInput()->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    std::set<int> gestures;
    GearNamed("Idler")->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{GESTURE_DRAG, GESTURE_TAP}));
    std::shared_ptr<CWidget> ring = Find<CWidget>("Board.Scene.Ring");
    // The same gear tapped twice goes back on its pin.
    Tap(At("Idler"));
    EXPECT_EQ(game->GetSelectedGear(), GearNamed("Idler"));
    EXPECT_TRUE(ring->IsVisible()) << "the selection shows over the gear";
    EXPECT_EQ(Board(), "Idler:- Other:Slot2");
    Tap(At("Idler"));
    EXPECT_EQ(game->GetSelectedGear(), nullptr);
    EXPECT_FALSE(ring->IsVisible());
    EXPECT_EQ(Board(), "Idler:Slot1 Other:Slot2");
    // Tapped, then a tap on the board where the pin is: the pins take no input, so the board places it.
    Tap(At("Idler"));
    Tap(At("Middle"));
    EXPECT_EQ(Board(), "Idler:Middle Other:Slot2");
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(Gears3Test, ATouchDragCarriesAGearAndPutsBackTheGearATapHadLifted)
{
    GetEngine()->GetInput()->SetInputMode(INPUT_MODE_DEVELOPER_TOUCH);
    Tap(At("Other"));
    ASSERT_EQ(game->GetSelectedGear(), GearNamed("Other"));
    ASSERT_EQ(Board(), "Idler:Slot1 Other:-");
    // A drag of another gear clears the selection and sets the lifted gear down where it stands.
    const vec2 from = At("Idler");
    Drag(from, {900.0f, 120.0f});
    EXPECT_EQ(game->GetSelectedGear(), nullptr);
    EXPECT_FALSE(GearNamed("Other")->IsHeld());
    EXPECT_EQ(Board(), "Idler:Slot1 Other:Slot2")
        << "the dragged gear, taken by nothing, goes back to its peg";
    Drag(from, At("Middle"));
    EXPECT_EQ(Board(), "Idler:Middle Other:Slot2");
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(Gears3Test, APinHoldingALockedGearIsNeverChosenAndAStoragePinSkipsTheOverlapTests)
{
    std::shared_ptr<CGears3Object> idler = GearNamed("Idler");
    EXPECT_FALSE(game->TryAttachGear(idler, At("End"), false)) << "the finish gear is locked on its pin";
    EXPECT_EQ(Board(), "Idler:Slot1 Other:Slot2");
    // Slot3 is so near Slot2 that the gear overlaps the one there by far more than a quarter.
    EXPECT_TRUE(game->TryAttachGear(idler, At("Tray.Slot3"), false));
    EXPECT_EQ(Board(), "Idler:Slot3 Other:Slot2");
}

TEST_F(Gears3Test, ADropOnATakenPinHandsTheOtherGearToThePointer)
{
    Carry("Other", At("Spare"));
    ASSERT_EQ(Board(), "Idler:Slot1 Other:Spare");
    Carry("Idler", At("Spare"));
    EXPECT_EQ(Board(), "Idler:Spare Other:-");
    MoveTo(At("Middle"), 6);
    EXPECT_NEAR(At("Other").x, At("Middle").x, 1e-3f) << "the displaced gear follows the pointer";
    Tap(At("Middle"));
    EXPECT_EQ(Board(), "Idler:Spare Other:Middle");
    UntilIdle([this] { return game->IsFinished(); });
}

TEST_F(Gears3Test, ASkipSetsEveryGearOnItsSkipPinAndFinishes)
{
    ExpectSolvedAfterSkip(game, [this] { return Board() == "Idler:Middle Other:Slot2"; });
}

TEST_F(Gears3Test, APauseAndRestartKeepTheBoardAndAddNoHighlight)
{
    Carry("Other", At("Spare"));
    game->PauseGame();
    Frame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "Idler:Slot1 Other:Spare");
    for (const char* name : {"Idler", "Other", "Motor"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindNamedEffects(GearNamed(name), kSelectedGearFx).size(), 1u);
    }
}

TEST_F(Gears3Test, ASaveInTheMiddleKeepsTheGearsOnTheirPins)
{
    Carry("Other", At("Spare"));
    ASSERT_EQ(Board(), "Idler:Slot1 Other:Spare");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Carry("Idler", At("Middle"));
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
}

} // namespace MinigameTest
