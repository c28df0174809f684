// Minigame pieces and the HUD's skip button played through the engine's real input routing in a small
// minigame map: a tap reaches the handler the minigame connected, a drag moves a piece and remembers what
// it ended on, a grab carries a piece with the cursor hidden, the over-cursor follows the pointer, and the
// skip button only skips once the recharge of the difficulty's time has run.
#include "minigame_fixture.h"

#include "core/zull.h"
#include "game/hud/hud.h"
#include "gfx/gfx_image_2d.h"
#include "input/cursor.h"
#include "input/cursor_types.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "minigames/framework/minigame_object.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPuzzle = 43;

std::string PuzzleGuid(int n)
{
    return Guid(kPuzzle, n);
}

// A square of 80 units centred on the point.
std::string PuzzleAt(int x, int y)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80") + Property("Pivot", "40:40");
}

const vec2 kTap{100.0f, 100.0f};
const vec2 kDrag{300.0f, 100.0f};
const vec2 kGrab{500.0f, 100.0f};
const vec2 kHover{700.0f, 100.0f};
const vec2 kTarget{300.0f, 400.0f};
const vec2 kSkip{900.0f, 700.0f};
const vec2 kNowhere{600.0f, 500.0f};

std::string PuzzleMap()
{
    const std::string pieces =
        Object("Tap", "CMinigameObject", PuzzleGuid(10), PuzzleAt(100, 100)) +
        Object("Drag", "CMinigameObject", PuzzleGuid(11),
               PuzzleAt(300, 100) + Property("Allow Drag", "1") + Property("Allow Tap", "0")) +
        Object("Grab", "CMinigameObject", PuzzleGuid(12),
               PuzzleAt(500, 100) + Property("Allow Grab", "1") + Property("Allow Tap", "0") +
                   Property("Hide cursor on grab", "1")) +
        Object("Hover", "CMinigameObject", PuzzleGuid(13),
               PuzzleAt(700, 100) + Property("Over cursor", "2") +
                   Property("Hide over cursor with empty texture", "0"));
    const std::string game = Object("Game", "CTestMinigame", PuzzleGuid(2),
                                    Property("Width", "800") + Property("Height", "600") +
                                        Property("No Input", "1") + Property("Minigame Time", "2"),
                                    pieces + Object("OnFinished_log", "CMgLogAction", PuzzleGuid(3), ""));
    return Map(Object("Puzzle", "CHierarchyRoot", PuzzleGuid(1), "",
                      game + Object("Target", "CWidget", PuzzleGuid(20), PuzzleAt(300, 400)) +
                          Object("HUD", "CHUD", PuzzleGuid(30), Property("MG Skip button", PuzzleGuid(31)),
                                 Object("Skip", "CWidget", PuzzleGuid(31), PuzzleAt(900, 700))) +
                          Object("Probe", "CMgTriggerProbe", PuzzleGuid(21), "")));
}

} // namespace

class MinigameInputTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CTestMinigame> game;
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CWidget> skip;
    std::shared_ptr<CScenario> bar;
    vec2 pointer{512.0f, 384.0f};

    void SetUp() override
    {
        ASSERT_TRUE(ClassesReady());
        engine.Start();
        EventLog().clear();
        CHUD::ResetInstance();
        map = LoadMapXml(PuzzleMap());
        ASSERT_TRUE(map);
        game = Find<CTestMinigame>("Puzzle.Game");
        ASSERT_TRUE(game);
        // The map's HUD with its skip button, given a recharge bar of one track.
        hud = Find<CHUD>("Puzzle.HUD");
        skip = Find<CWidget>("Puzzle.HUD.Skip");
        ASSERT_TRUE(hud && skip);
        bar = CastByClassDescriptor<CScenario>(map->CreateObjectByClassName("Bar", "CScenario", hud));
        auto animated = map->CreateObjectByClassName("Animated", "CKeyFloat", map->GetRoot());
        auto track = CastByClassDescriptor<CTrack>(map->CreateObjectByClassName("Track", "CTrack", bar));
        track->SetTargetGuid(*animated->GetGuid());
        track->m_PropertyName = "Position";
        for (float t : {0.0f, 1.0f}) {
            auto key =
                CastByClassDescriptor<CKeyFloat>(map->CreateObjectByClassName("Key", "CKeyFloat", track));
            key->SetTimeOffset(t);
            key->SetBlendMode(1);
        }
        hud->m_MGSkipButton = skip;
        hud->m_MGProgressBarScenario = bar;
        hud->PostLoad();
        map->Activate();
        Frame();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
        CHUD::ResetInstance();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::shared_ptr<CLowLevelInput> Low()
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        return input ? input->GetLowLevelInput() : nullptr;
    }
    void Frame(float dt = 0.016f)
    {
        auto input = std::dynamic_pointer_cast<CNewInput>(GetEngine()->GetInput());
        ASSERT_TRUE(input);
        input->Update(map);
        map->Update(dt);
    }
    // The pointer moved from where it is in ten steps, a frame each.
    void MoveTo(const vec2& to)
    {
        const vec2 from = pointer;
        for (int i = 1; i <= 10; ++i) {
            const float f = float(i) / 10.0f;
            Low()->OnMouseMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, 0);
            Frame();
        }
        pointer = to;
    }
    void Click(const vec2& at)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    std::shared_ptr<CCursor> Cursor() { return GetEngine()->GetCursor(); }
};

TEST_F(MinigameInputTest, EachPieceExpectsTheGesturesItsFlagsAllow)
{
    struct Case {
        const char* piece;
        std::set<int> gestures;
    } cases[] = {{"Tap", {0}}, {"Drag", {1}}, {"Grab", {2}}, {"Hover", {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        std::set<int> gestures;
        Find<CMinigameObject>(std::string("Puzzle.Game.") + c.piece)->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, c.gestures);
    }
    // With every flag off the piece expects nothing, but still asks its trigger first.
    auto piece = Find<CMinigameObject>("Puzzle.Game.Tap");
    piece->SetAllowTap(false);
    piece->SetAllowRotate(true);
    piece->SetAllowFirstTouch(true);
    std::set<int> gestures;
    piece->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int>{4, 5}));
}

TEST_F(MinigameInputTest, ATapOnAPieceReachesTheHandlerTheMinigameConnected)
{
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    auto probe = Find<CMgTriggerProbe>("Puzzle.Probe");
    std::vector<std::string> tapped;
    probe->onNote = [&tapped](const std::string& what) { tapped.push_back(what); };
    CBaseMinigame::CollectMinigameObjects(game, pieces, probe, "Tapped");
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0]->GetName(), "Tap");
    Click(kTap);
    EXPECT_EQ(tapped, std::vector<std::string>{"tapped Tap"});
    Click(kNowhere);
    EXPECT_EQ(tapped.size(), 1u);
    // With input off the piece takes no more taps.
    CBaseMinigame::SetObjectsInputEnabled(pieces, false);
    Click(kTap);
    EXPECT_EQ(tapped.size(), 1u);
    CBaseMinigame::SetObjectsInputEnabled(pieces, true);
    Click(kTap);
    EXPECT_EQ(tapped.size(), 2u);
}

TEST_F(MinigameInputTest, ADragMovesThePieceAndRemembersWhereItEndedAndOnWhat)
{
    auto piece = Find<CMinigameObject>("Puzzle.Game.Drag");
    MoveTo(kDrag);
    Low()->OnMouseButtonDown(kDrag, 0, 0);
    Frame();
    MoveTo(kTarget);
    EXPECT_NEAR(piece->GetWorldPosition().x, kTarget.x, 1.0f);
    EXPECT_NEAR(piece->GetWorldPosition().y, kTarget.y, 1.0f);
    Low()->OnMouseButtonUp(kTarget, 0, 0);
    Frame();
    EXPECT_NEAR(piece->GetWorldPosition().x, kTarget.x, 1.0f);
    EXPECT_NEAR(piece->GetWorldPosition().y, kTarget.y, 1.0f);
    EXPECT_EQ(piece->GetStoredPosition(), kTarget);
    EXPECT_EQ(piece->GetDropTarget(), map->FindObjectByPath("Puzzle.Target"));

    // Without "Move with drag" the piece stays where it is.
    piece->SetMoveWithDrag(false);
    piece->SetWorldPosition(kDrag);
    MoveTo(kDrag);
    Low()->OnMouseButtonDown(kDrag, 0, 0);
    Frame();
    MoveTo(kNowhere);
    Low()->OnMouseButtonUp(kNowhere, 0, 0);
    Frame();
    EXPECT_EQ(piece->GetWorldPosition(), kDrag);
    EXPECT_EQ(piece->GetStoredPosition(), kNowhere);
}

TEST_F(MinigameInputTest, AGrabCarriesThePieceWithTheCursorHiddenUntilItIsPutDown)
{
    auto piece = Find<CMinigameObject>("Puzzle.Game.Grab");
    std::shared_ptr<CCursor> cursor = Cursor();
    ASSERT_TRUE(cursor);
    Click(kGrab);
    EXPECT_FALSE(cursor->IsEntryVisible(CMinigameObject::kGrabCursorLayer));
    MoveTo(kNowhere);
    EXPECT_NEAR(piece->GetWorldPosition().x, kNowhere.x, 1.0f);
    EXPECT_NEAR(piece->GetWorldPosition().y, kNowhere.y, 1.0f);
    Click(kNowhere);
    EXPECT_TRUE(cursor->IsEntryVisible(CMinigameObject::kGrabCursorLayer));
}

TEST_F(MinigameInputTest, TheOverCursorShowsWhileThePointerIsOverThePieceAndGoesWithIt)
{
    std::shared_ptr<CCursor> cursor = Cursor();
    ASSERT_TRUE(cursor);
    auto hover = Find<CMinigameObject>("Puzzle.Game.Hover");
    MoveTo(kHover);
    EXPECT_TRUE(hover->IsHovered());
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, GetCursorTypeName(2));
    MoveTo(kNowhere);
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, "");

    // The minigame switches the over-cursor off for its pieces: hovering shows nothing then.
    std::vector<std::shared_ptr<CMinigameObject>> pieces{hover};
    CBaseMinigame::SetObjectsOverCursor(pieces, false);
    EXPECT_EQ(hover->GetOverCursor(), 0);
    MoveTo(kHover);
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, "");
    MoveTo(kNowhere);
    // A piece that hides its over-cursor without a texture shows none while it has no texture.
    CBaseMinigame::SetObjectsOverCursor(pieces, true);
    hover->m_hideOverCursorWithoutTexture = true;
    MoveTo(kHover);
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, "");
}

TEST_F(MinigameInputTest, TheHudsSkipButtonSkipsOnlyOnceTheRechargeOfTheSkipTimeHasRun)
{
    GameEventRecorder recorder;
    game->StartGame();
    ASSERT_TRUE(game->IsShownByHUD());
    EXPECT_EQ(hud->GetMode(), 1);
    EXPECT_EQ(hud->GetSkipTime(), 2.0f);
    // Before the skip time the button takes no input: a click on it skips nothing.
    for (int i = 0; i < 100; ++i)
        Frame(0.018f);
    Click(kSkip);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(game->solves, 0);
    for (int i = 0; i < 20; ++i)
        Frame(0.018f);
    EXPECT_FALSE(skip->GetNoInput());
    Click(kSkip);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->solves, 1);
    EXPECT_EQ(hud->GetMode(), 0);
    EXPECT_EQ(recorder.Take(), "1 3 4/512 2");
    EXPECT_EQ(EventLog(), std::vector<std::string>{"OnFinished_log"});
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(MinigameInputTest, APulsingPieceDrawsAHighlightThatNeverFallsBelowHalfItsStrength)
{
    auto piece = Find<CMinigameObject>("Puzzle.Game.Tap");
    piece->SetColor(color{1.0f, 1.0f, 1.0f, 0.8f});
    piece->SetTextureName("piece.png");
    piece->SetPulsing(true);
    ASSERT_TRUE(piece->IsPulsing());
    ASSERT_TRUE(piece->GetHighlight());
    EXPECT_EQ(piece->GetHighlight()->GetBlendMode(), 2);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        piece->Update(0.05f);
        const float alpha = piece->GetHighlight()->GetColor().a;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    // Over a second and a half the factor runs from half to full and back, times the piece's alpha.
    EXPECT_GE(lowest, 0.4f - 1e-5f);
    EXPECT_NEAR(highest, 0.8f, 1e-3f);
    EXPECT_NEAR(piece->GetPulsePhase(), 0.5f, 1e-3f);
    piece->SetPulsing(false);
    EXPECT_FALSE(piece->GetHighlight()->IsVisible());
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(MinigameInputTest, WhileInputIsRestrictedToTheMinigameOnlyItsPiecesTakeInput)
{
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    auto probe = Find<CMgTriggerProbe>("Puzzle.Probe");
    int taps = 0;
    probe->onNote = [&taps](const std::string&) { ++taps; };
    CBaseMinigame::CollectMinigameObjects(game, pieces, probe, "Tapped");
    game->StartGame();
    hud->EnableSkipMinigameButton();
    game->RestrictInputToMinigame(true);
    Click(kSkip);
    EXPECT_TRUE(game->IsActive());
    Click(kTap);
    EXPECT_EQ(taps, 1);
    // Holding a piece blocks only buttons and switchers; a plain widget still takes input.
    game->RestrictInputToMinigame(false);
    game->SetGrabCursor("hand.png");
    EXPECT_TRUE(game->HasGrabCursor());
    game->SetGrabCursor("");
    Click(kSkip);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
