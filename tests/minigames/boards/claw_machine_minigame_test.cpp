// The claw machine minigame played through the real input routing: its buttons send the commands ("OnClick"
// sends a value to the game), the claw travels to each grid point, "release" over the prize grabs it and over
// the chute wins; the joystick's knob drag steps the claw; the commands while moving or animating, a
// missing scenario that ends its step at once, the grid that matches the editor's lines when the skew
// angles differ, no guide lines drawn in play, the skip, a pause and a save in the middle.
#include "../kit/minigame_kit.h"

#include "core/zull.h"
#include "game/game_fixture.h"
#include "gfx/gfx_renderer.h"
#include "gfx/renderer_diagnostics.h"
#include "input/input_event_queue.h"
#include "minigames/boards/claw_machine_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "widgets/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kClaw = 244;

std::string ClawGuid(int n)
{
    return Guid(kClaw, n);
}

std::string SendButton(const std::string& name, int id, int x, int y, const std::string& value)
{
    return Object(name, "CButton", ClawGuid(id), SquareAt(x, y, 60) + Property("Texture Name (up)", "up.png"),
                  Object("OnClick_send", "CSendValueAction", ClawGuid(id + 1),
                         Property("Value", value) + Property("Target", ClawGuid(2))));
}

// A grid of 3 columns by 3 rows (two steps each way) over 300 x 200 at (200, 100) with equal skews; the prize
// at (2, 0), the chute at (0, 2).
std::string ClawMap(const std::string& extra = "")
{
    const std::string buttons =
        SendButton("Up", 20, 700, 100, "moveup") + SendButton("Down", 22, 700, 300, "movedown") +
        SendButton("Left", 24, 600, 200, "moveleft") + SendButton("Right", 26, 800, 200, "moveright") +
        SendButton("Release", 28, 700, 200, "release");
    const std::string game = Object(
        "Game", "CAutomatMinigame", ClawGuid(2),
        Property("Position", "200:100") + Property("Width", "300") + Property("Height", "200") +
            Property("Horizontal Lines", "2") + Property("Vertical Lines", "2") +
            Property("Target Pos", "2:0") + Property("Drop Pos", "0:2") + Property("Far Scale", "0.5:0.5") +
            Property("Claw Reference", ClawGuid(10)) + Property("Joystick Reference", ClawGuid(11)) + extra,
        Object("Claw", "CPanel", ClawGuid(10), Property("Width", "40") + Property("Height", "40")) +
            Object("Joystick", "CAutomatJoystick", ClawGuid(11),
                   Property("Position", "150:600") + Property("Width", "160") + Property("Height", "160")) +
            buttons + EventLogs(kClaw, 3, {"OnFinished", "OnSkipped", "OnOverTarget", "OnGrab", "OnDrop"}));
    return Map(Object("Board", "CHierarchyRoot", ClawGuid(1), "",
                      Object("Scene", "CScene2D", ClawGuid(5), "", game)));
}

} // namespace

class ClawMachineTest : public MinigameKit {
protected:
    std::shared_ptr<CAutomatMinigame> game;
    std::shared_ptr<CPanel> claw;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(ClawMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CAutomatMinigame>("Board.Scene.Game");
        claw = Find<CPanel>("Board.Scene.Game.Claw");
        ASSERT_TRUE(game && claw);
        Start(game);
    }
    void Press(const char* button)
    {
        Tap(Find<CButton>(std::string("Board.Scene.Game.") + button));
        UntilIdle(game);
    }
    std::string Where() const
    {
        return std::to_string(game->m_ClawPosX) + ":" + std::to_string(game->m_ClawPosY);
    }
    vec2 PointOf(int column, int row) const
    {
        const vec2 offset = game->GetCellOffset(column, row);
        return vec2(200.0f + offset.x, 100.0f + offset.y);
    }
    static void ExpectNear(const vec2& a, const vec2& b)
    {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
    }
};

TEST_F(ClawMachineTest, TheButtonsStepTheClawToThePrizeAndCarryItToTheChute)
{
    ExpectNear(claw->GetWorldPosition(), PointOf(0, 0));
    Press("Right");
    EXPECT_EQ(Where(), "1:0");
    ExpectNear(claw->GetWorldPosition(), PointOf(1, 0));
    EXPECT_NEAR(claw->GetScale().x, 0.5f, 0.001f); // the back row
    Press("Right");
    Press("Right"); // the edge: nothing moves
    EXPECT_EQ(Where(), "2:0");
    Press("Release");
    EXPECT_EQ(Raised("OnOverTarget"), 1);
    EXPECT_EQ(Raised("OnGrab"), 1);
    EXPECT_TRUE(game->m_Picked);
    EXPECT_FALSE(game->m_Animating); // no scenarios: each step ends at once
    Press("Left");
    Press("Down");
    Press("Down");
    Press("Left");
    EXPECT_EQ(Where(), "0:2");
    EXPECT_NEAR(claw->GetScale().x, 1.0f, 0.001f); // the front row
    EXPECT_FALSE(game->IsFinished());
    Press("Release");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnDrop"), 0);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(ClawMachineTest, ThePrizeDroppedAwayFromTheChuteMustBeFetchedAgain)
{
    game->ReceiveCustomValue("moveright");
    game->ReceiveCustomValue("moveright"); // ignored: the claw still moves
    UntilIdle(game);
    game->ReceiveCustomValue("moveright");
    UntilIdle(game);
    game->ReceiveCustomValue("release");
    ASSERT_TRUE(game->m_Picked);
    game->ReceiveCustomValue("movedown");
    UntilIdle(game);
    game->ReceiveCustomValue("release");
    EXPECT_FALSE(game->m_Picked);
    EXPECT_EQ(Raised("OnDrop"), 1);
    EXPECT_FALSE(game->IsFinished());
    game->ReceiveCustomValue("release"); // an empty claw away from the prize grabs nothing
    EXPECT_FALSE(game->m_Picked);
    EXPECT_EQ(Raised("OnGrab"), 1);
}

// Each command from the middle of the grid, and texts that are no command.
struct SCommandCase {
    const char* value;
    const char* where;
};

class ClawMachineCommands : public ClawMachineTest, public ::testing::WithParamInterface<SCommandCase> {};

TEST_P(ClawMachineCommands, StepTheClawOrAreIgnored)
{
    game->ReceiveCustomValue("moveright");
    UntilIdle(game);
    game->ReceiveCustomValue("movedown");
    UntilIdle(game);
    ASSERT_EQ(Where(), "1:1");
    game->ReceiveCustomValue(GetParam().value);
    EXPECT_EQ(Where(), GetParam().where);
    UntilIdle(game);
    EXPECT_FALSE(game->m_Animating);
}

INSTANTIATE_TEST_SUITE_P(Values, ClawMachineCommands,
                         ::testing::Values(SCommandCase{"moveup", "1:0"}, SCommandCase{"movedown", "1:2"},
                                           SCommandCase{"moveleft", "0:1"}, SCommandCase{"moveright", "2:1"},
                                           SCommandCase{"release", "1:1"}, SCommandCase{"MoveUp", "1:1"},
                                           SCommandCase{"move up", "1:1"}, SCommandCase{"", "1:1"}));

TEST_F(ClawMachineTest, ADraggedKnobStepsTheClawAndSpringsBack)
{
    std::shared_ptr<CAutomatJoystick> joystick = Find<CAutomatJoystick>("Board.Scene.Game.Joystick");
    ASSERT_TRUE(joystick);
    const vec2 centre = ScreenPositionOf(joystick);
    // Pushed past the rim, the knob stays on the circle of its travel (80 - 20) and points right.
    const vec2 far(centre.x + 200.0f, centre.y);
    MoveTo(centre);
    auto low = GameTest::LowLevelInput();
    low->OnMouseButtonDown(centre, 0, 0);
    Frame();
    MoveTo(far, 8);
    Frame();
    EXPECT_NEAR(joystick->GetKnob().x, 80.0f + 60.0f, 0.01f);
    EXPECT_EQ(joystick->GetDirection().x, 1.0f);
    UntilIdle([this] { return game->m_ClawPosX == 2; });
    low->OnMouseButtonUp(far, 0, 0);
    Frame();
    UntilIdle([&] { return joystick->GetKnob().x == 80.0f; });
    EXPECT_EQ(joystick->GetDirection().x, 0.0f);
    UntilIdle(game);
    EXPECT_EQ(Where(), "2:0");
}

TEST_F(ClawMachineTest, AScenarioThatIsSetHoldsTheClawUntilItEnds)
{
    Open(ClawMap(Property("Claw Release Scenario", ClawGuid(40))));
    // The map names a scenario that is not there: the release ends at once, as without one.
    game->ReceiveCustomValue("release");
    EXPECT_FALSE(game->m_Animating);
    game->ReceiveCustomValue("moveright");
    EXPECT_TRUE(game->m_Moving);
}

TEST_F(ClawMachineTest, UnequalSkewsShareTheShiftOutOverTheColumnsAsTheEditorGridDoes)
{
    game->m_SkewAngle1 = 0.0f;
    game->m_SkewAngle2 = 0.4f;
    const float h = 200.0f, t2 = h * std::tan(0.4f);
    // Row 0, the last column: the editor's vertical line ends at x = W + T2.
    ExpectNear(game->GetCellOffset(2, 0), vec2(300.0f + t2, 0.0f));
    ExpectNear(game->GetCellOffset(1, 0), vec2(150.0f + t2 / 2.0f, 0.0f));
    ExpectNear(game->GetCellOffset(2, 2), vec2(300.0f, 200.0f));
}

TEST_F(ClawMachineTest, NoGuideLinesAreDrawnInPlay)
{
    std::shared_ptr<CAutomatJoystick> joystick = Find<CAutomatJoystick>("Board.Scene.Game.Joystick");
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    ASSERT_TRUE(renderer);
    renderer->ClearDebugLines();
    joystick->PrepareRender();
    game->PrepareRender();
    Frame();
    EXPECT_EQ(renderer->GetDiagnostics().GetLines().size(), 0u);
}

TEST_F(ClawMachineTest, ASkipFinishesWhereTheClawStands)
{
    Press("Right");
    ExpectSolvedAfterSkip(game, [this] { return Where() == "1:0"; });
}

TEST_F(ClawMachineTest, APausedGameIgnoresCommandsAndResetReturnsTheClaw)
{
    Press("Down");
    game->PauseGame();
    Press("Right");
    EXPECT_EQ(Where(), "0:1");
    game->StartGame();
    Press("Right");
    EXPECT_EQ(Where(), "1:1");
    game->Reset();
    EXPECT_EQ(Where(), "0:0");
    ExpectNear(claw->GetWorldPosition(), PointOf(0, 0));
}

TEST_F(ClawMachineTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Press("Right");
    Press("Right");
    Press("Release");
    ASSERT_TRUE(game->m_Picked);
    ExpectBoardSurvivesSaveAndLoad([this] { return Where() + (game->m_Picked ? " picked" : " empty"); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ExpectNear(claw->GetWorldPosition(), PointOf(2, 0));
    Press("Down");
    Press("Down");
    Press("Left");
    Press("Left");
    Press("Release");
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
