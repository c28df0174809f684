// The telescope played through the real input routing: a tap on the moving panel starts the move, the view
// pans towards the pointer (a dead zone, a speed ramp, nothing beyond the active radius) and a control point
// steered into the control area fires its event, which the map wires to the finish; the stop panel stops the
// move; the border pushes the view back once; the zoom levels fade; a skip only marks the game skipped; a
// save in the middle loads at the same view; a panorama no larger than the view keeps its scales still.
#include "../kit/minigame_kit.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/memory/telescope_minigame.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kTelescope = 322;

std::string TelescopeGuid(int n)
{
    return Guid(kTelescope, n);
}

std::string Rect(int x, int y, int w, int h, bool noInput = true)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(w)) + Property("Height", std::to_string(h)) +
           (noInput ? Property("No Input", "1") : std::string());
}

// A view of 400 x 400 at (312, 184) over a panorama of the size given, centred on the eye at (512, 384);
// control point 1 lies 400 to the right of the centre and control point 3 300 to the left; the control area
// is the square of 100 round the centre. With border, the panorama's top 100 rows are the border. Control
// point 1 finishes the game.
std::string TelescopeMap(bool border = false, const std::string& panoramaSize = "1200:800")
{
    std::string levels;
    const char* names[] = {"Close", "Middle", "Far"};
    std::string refs;
    for (int i = 0; i < 3; ++i) {
        levels += Object(std::string(names[i]) + "View", "CWidget", TelescopeGuid(10 + i),
                         Rect(312, 184, 400, 400));
        levels += Object(std::string(names[i]) + "Clip", "CWidget", TelescopeGuid(13 + i),
                         Rect(312, 184, 400, 400));
        refs += Property(std::string(names[i]) + " view group", TelescopeGuid(10 + i)) +
                Property(std::string(names[i]) + " clip window", TelescopeGuid(13 + i));
    }
    const std::string panorama =
        Object("Panorama", "CWidget", TelescopeGuid(20), Property("No Input", "1"),
               Object("Point1", "CWidget", TelescopeGuid(21), Rect(1000, 400, 20, 20, false)) +
                   Object("Point3", "CWidget", TelescopeGuid(23), Rect(300, 400, 20, 20, false)) +
                   Object("Border", "CHierarchyObject2D", TelescopeGuid(24), Rect(0, 0, 1200, 100, false)));
    const std::string game =
        refs + Property("Panorama group", TelescopeGuid(20)) +
        Property("Center of Telescope", TelescopeGuid(30)) + Property("Panorama size", panoramaSize) +
        Property("Inclination scale", TelescopeGuid(31)) + Property("Direction scale", TelescopeGuid(32)) +
        Property("Control point 1", TelescopeGuid(21)) + Property("Control point 3", TelescopeGuid(23)) +
        Property("Control Area", TelescopeGuid(33)) +
        (border ? Property("Border widget", TelescopeGuid(24)) : std::string()) +
        Property("Back switcher", TelescopeGuid(34)) + Property("Telescope moving panel", TelescopeGuid(35)) +
        Property("Telescope stop moving panel", TelescopeGuid(36));
    return Map(Object(
        "Board", "CHierarchyRoot", TelescopeGuid(1), "",
        Object(
            "Game", "CTelescopeMinigame", TelescopeGuid(2), game,
            levels + panorama +
                Object("Eye", "CHierarchyObject2D", TelescopeGuid(30), Rect(512, 384, 0, 0, false)) +
                Object("Inclination", "CWidget", TelescopeGuid(31), Rect(900, 300, 20, 200)) +
                Object("Direction", "CWidget", TelescopeGuid(32), Rect(400, 650, 200, 20)) +
                Object("Area", "CWidget", TelescopeGuid(33), Rect(462, 334, 100, 100)) +
                Object("Back", "CHierarchySwitcher", TelescopeGuid(34), Rect(24, 680, 80, 80, false)) +
                Object("MovePanel", "CMinigameObject", TelescopeGuid(35), Rect(312, 184, 400, 400, false)) +
                Object("StopPanel", "CWidget", TelescopeGuid(36), Rect(900, 650, 80, 80, false)) +
                Object("OnFoundCtrlPoint_1_finish", "CFinishMinigameAction", TelescopeGuid(40),
                       Property("Target", TelescopeGuid(2))) +
                EventLogs(kTelescope, 50,
                          {"OnFinished", "OnSkipped", "OnFoundCtrlPoint_1", "OnFoundCtrlPoint_3",
                           "Move out of border"}))));
}

} // namespace

class TelescopeTest : public MinigameKit {
protected:
    std::shared_ptr<CTelescopeMinigame> game;
    std::shared_ptr<CWidget> panorama, stop, inclination, direction;
    std::shared_ptr<CMinigameObject> move;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(TelescopeMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CTelescopeMinigame>("Board.Game");
        panorama = Find<CWidget>("Board.Game.Panorama");
        stop = Find<CWidget>("Board.Game.StopPanel");
        move = Find<CMinigameObject>("Board.Game.MovePanel");
        inclination = Find<CWidget>("Board.Game.Inclination");
        direction = Find<CWidget>("Board.Game.Direction");
        ASSERT_TRUE(game && panorama && stop && move && inclination && direction);
        Start(game);
        // The pointer comes onto the screen (the kit's pointer starts on the telescope's centre).
        MoveTo({600.0f, 300.0f});
    }
    std::shared_ptr<CWidget> Level(const std::string& name) const
    {
        return Find<CWidget>("Board.Game." + name);
    }
    vec2 At() const { return panorama->GetWorldPosition(); }
    // The panorama's place, the level shown and the scales' rest positions.
    std::string Board() const
    {
        const vec2 p = At();
        char text[160];
        std::snprintf(text, sizeof(text), "%.1f:%.1f focus %u rest %.0f:%.0f %.0f:%.0f", p.x, p.y,
                      game->m_CurrentFocus, game->m_InclinationScalePos.x, game->m_InclinationScalePos.y,
                      game->m_DirectionScalePos.x, game->m_DirectionScalePos.y);
        return text;
    }
    // A tap on the moving panel, then the pointer held at the offset from the telescope's centre.
    void SteerTowards(float dx, float dy)
    {
        Tap(move);
        MoveTo({512.0f + dx, 384.0f + dy});
    }
};

TEST_F(TelescopeTest, AFreshGameShowsOnlyTheMiddleViewOverTheCentredPanorama)
{
    for (const char* name : {"MiddleView", "MiddleClip"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Level(name)->IsVisible());
        EXPECT_FLOAT_EQ(Level(name)->GetColor().a, 1.0f);
    }
    for (const char* name : {"CloseView", "CloseClip", "FarView", "FarClip"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Level(name)->IsVisible());
        EXPECT_FLOAT_EQ(Level(name)->GetColor().a, 0.0f);
    }
    EXPECT_FLOAT_EQ(At().x, -88.0f);
    EXPECT_FLOAT_EQ(At().y, -16.0f);
    EXPECT_FALSE(game->IsMoving());
    EXPECT_TRUE(stop->GetNoInput());
}

TEST_F(TelescopeTest, AControlPointSteeredIntoTheAreaFiresItsEventWhichFinishesTheGame)
{
    SteerTowards(300.0f, 0.0f);
    EXPECT_TRUE(game->IsMoving());
    EXPECT_TRUE(move->GetNoInput());
    EXPECT_FALSE(stop->GetNoInput());
    // The way back keeps its input while the view moves.
    EXPECT_FALSE(Find<CHierarchySwitcher>("Board.Game.Back")->GetNoInput());
    EXPECT_LT(At().x, -88.0f); // the view pans towards the pointer: the panorama goes the other way
    UntilIdle([this] { return Raised("OnFoundCtrlPoint_1") > 0; });
    EXPECT_EQ(Raised("OnFoundCtrlPoint_1"), 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->IsMoving());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_FALSE(Find<CHierarchySwitcher>("Board.Game.Back")->GetNoInput());
}

TEST_F(TelescopeTest, TheStopPanelStopsTheMoveAndSwapsThePanelsBack)
{
    SteerTowards(300.0f, 0.0f);
    Tap(stop);
    EXPECT_FALSE(game->IsMoving());
    EXPECT_FALSE(move->GetNoInput());
    EXPECT_TRUE(stop->GetNoInput());
    const vec2 before = At();
    MoveTo({812.0f, 384.0f});
    Frames(5);
    EXPECT_FLOAT_EQ(At().x, before.x);
}

TEST_F(TelescopeTest, ThePanoramaMovesNotInTheDeadZoneAtHalfSpeedAt130AndNotBeyondTheRadius)
{
    struct Case {
        float distance;
        float speed; // of "Max speed telescope"
    };
    const Case cases[] = {{20.0f, 0.0f}, {130.0f, 0.5f}, {300.0f, 1.0f}, {400.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Open(TelescopeMap());
        SteerTowards(c.distance, 0.0f);
        const float before = At().x;
        Frame();
        EXPECT_NEAR(before - At().x, 500.0f * kStep * c.speed, 0.01f);
    }
}

TEST_F(TelescopeTest, TheBorderPushesTheViewBackOnceAndBlocksDuringItsCooldown)
{
    Open(TelescopeMap(true));
    SteerTowards(0.0f, -284.0f); // the pointer above the centre: the view travels up towards the border
    UntilIdle([this] { return Raised("Move out of border") > 0; });
    EXPECT_FLOAT_EQ(game->GetBorderCooldown(), 5.0f);
    Tap(stop);
    UntilIdle(game); // the glide back over 0.2 s
    const float border =
        Find<CHierarchyObject2D>("Board.Game.Panorama.Border")->GetWorldPosition().y + 100.0f;
    EXPECT_LT(border - 184.0f, 20.0f); // the view overlaps the border by less than the threshold again
    EXPECT_EQ(Raised("Move out of border"), 1);
    // Steering up again during the cooldown: every downward step that finds an overlap is undone.
    const float y = At().y;
    SteerTowards(0.0f, -284.0f);
    Frames(10);
    EXPECT_LE(At().y, y + 0.5f);
    EXPECT_EQ(Raised("Move out of border"), 1);
}

TEST_F(TelescopeTest, WithoutItsBorderTheViewTravelsUpUnhindered)
{
    Open(TelescopeMap(true));
    game->RemoveTelescopeBorder();
    SteerTowards(0.0f, -284.0f);
    UntilIdle([this] { return At().y >= 184.0f - 0.5f; }); // up to the panorama's top edge
    EXPECT_EQ(Raised("Move out of border"), 0);
}

TEST_F(TelescopeTest, InTouchModeADragMovesTheViewAndStartStopDoesNothing)
{
    game->m_DragTelMov = true;
    game->StartStopMove();
    EXPECT_FALSE(game->IsMoving());
    game->ViewDragStart();
    EXPECT_TRUE(game->IsMoving());
    EXPECT_FALSE(stop->GetNoInput());
    game->ViewDragEnd();
    EXPECT_FALSE(game->IsMoving());
    EXPECT_TRUE(stop->GetNoInput());
}

// A save whose level in focus is none of the three: kept on the farthest, warned of once, that level shown,
// and a switch to another level works from there.
TEST_F(TelescopeTest, ASavedFocusBeyondTheLevelsIsKeptOnTheFarthestAndSwitchesOn)
{
    std::string saved = TelescopeMap();
    const std::string schema = "CLASSNAME=\"CTelescopeMinigame\" GUID=\"" + TelescopeGuid(2) + "\"><SCHEMA>";
    ASSERT_NE(saved.find(schema), std::string::npos);
    saved.insert(saved.find(schema) + schema.size(), Property("Current focus", "4294967295"));
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Open(saved);
    EXPECT_EQ(log.count({"'Game': \"Current focus\""}), 1) << log.last();
    EXPECT_EQ(game->m_CurrentFocus, 2u);
    EXPECT_TRUE(Level("FarView")->IsVisible());
    game->SwitchToCloseView();
    EXPECT_EQ(game->m_CurrentFocus, 0u);
    Frames(60);
    EXPECT_TRUE(Level("CloseView")->IsVisible());
    EXPECT_FALSE(Level("FarView")->IsVisible());
}

TEST_F(TelescopeTest, SwitchingToTheFarViewFadesItInAndTheMiddleOneOut)
{
    game->SwitchToFarView();
    EXPECT_TRUE(Level("FarView")->IsVisible());
    EXPECT_EQ(game->m_CurrentFocus, 2u);
    Frames(60); // past 0.3 s + 0.5 s
    EXPECT_FLOAT_EQ(Level("FarView")->GetColor().a, 1.0f);
    EXPECT_FALSE(Level("MiddleView")->IsVisible());
    EXPECT_FALSE(Level("MiddleClip")->IsVisible());
    EXPECT_FALSE(Level("CloseView")->IsVisible());
    game->SwitchToFarView(); // again: nothing changes
    EXPECT_EQ(game->GetForwarderCount(), 0u);
}

TEST_F(TelescopeTest, ASkipMarksTheGameSkippedButLeavesItUnfinishedWithItsView)
{
    SteerTowards(300.0f, 0.0f);
    Tap(stop);
    const vec2 before = At();
    game->SkipGame();
    Frames(3);
    EXPECT_TRUE(game->WasSkipped());
    EXPECT_EQ(Raised("OnSkipped"), 1);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(game->IsActive());
    EXPECT_FLOAT_EQ(At().x, before.x);
}

TEST_F(TelescopeTest, ASaveInTheMiddleLoadsAtTheSameViewAndPlaysOn)
{
    SteerTowards(200.0f, 0.0f);
    Frames(5);
    Tap(stop);
    game->SwitchToCloseView();
    UntilIdle(game);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(Level("CloseView")->IsVisible());
    SteerTowards(300.0f, 0.0f); // a loaded game, active already, still answers its moving panel
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(TelescopeTest, APanoramaAsLargeAsTheViewLeavesTheScalesAtRest)
{
    Open(TelescopeMap(false, "400:400"));
    SteerTowards(300.0f, -200.0f);
    Frames(5);
    for (const auto& scale : {inclination, direction}) {
        const vec2 p = scale->GetWorldPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_FLOAT_EQ(inclination->GetWorldPosition().y, 300.0f);
    EXPECT_FLOAT_EQ(direction->GetWorldPosition().x, 400.0f);
}

TEST_F(TelescopeTest, TheScalesShowWhereTheViewStandsOverThePanorama)
{
    // At the panorama's right edge the view's centre is 400 right of the panorama's: the direction scale
    // slides 0.485 of its width to the left.
    game->SetPanoramaPosition({-488.0f, -16.0f});
    EXPECT_NEAR(direction->GetWorldPosition().x, 400.0f - 200.0f * 0.485f, 0.01f);
    EXPECT_NEAR(inclination->GetWorldPosition().y, 300.0f, 0.01f);
}

TEST_F(TelescopeTest, AJumpToAControlPointCentresItInTheAreaAndItsEventFires)
{
    game->SkipToCtrlPoint3();
    const vec2 point = Find<CWidget>("Board.Game.Panorama.Point3")->GetWorldPosition();
    EXPECT_FLOAT_EQ(point.x, 512.0f);
    EXPECT_FLOAT_EQ(point.y, 384.0f);
    Frame();
    EXPECT_EQ(Raised("OnFoundCtrlPoint_3"), 1);
    Frames(3); // not again while it stays inside
    EXPECT_EQ(Raised("OnFoundCtrlPoint_3"), 1);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(TelescopeTest, APanoramaLeavingAGapIsPulledBackToTheViewsEdge)
{
    game->SetPanoramaPosition({400.0f, -16.0f});
    game->ClampToView();
    EXPECT_FLOAT_EQ(At().x, 312.0f);
    game->SetPanoramaPosition({-600.0f, -16.0f});
    game->ClampToView();
    EXPECT_FLOAT_EQ(At().x, -488.0f);
}

TEST_F(TelescopeTest, TheControlPointsStandEachBesideItsEvent)
{
    std::vector<std::string> names;
    const auto cls = CTelescopeMinigame::GetStaticClass();
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i)
        names.push_back(cls->GetField(i)->GetName());
    const auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const std::string number = std::to_string(n);
        EXPECT_EQ(at("OnFoundCtrlPoint_" + number), at("Control point " + number) + 1);
    }
    EXPECT_EQ(at("Control Area"), at("OnFoundCtrlPoint_6") + 1);
    EXPECT_EQ(at("Middle view group"), at("Close view group") + 1);
    EXPECT_EQ(at("Close clip window"), at("Far view group") + 1);
}

} // namespace MinigameTest
