// Minigame pieces and the HUD's skip button played through the engine's real input routing in a small
// minigame map: a tap reaches the handler the minigame connected, a drag moves a piece and remembers what
// it ended on, a grab carries a piece with the cursor hidden, the over-cursor follows the pointer, and the
// skip button only skips once the recharge of the difficulty's time has run, and, pressed while a piece is
// dragged, puts the piece back first; a finished game lets no click below it through, whatever the
// widget's class, but its map's way back.
#include "../kit/minigame_kit.h"

#include "core/zull.h"
#include "game/game_fixture.h"
#include "game/hud/hud.h"
#include "gfx/gfx_image_2d.h"
#include "input/cursor.h"
#include "input/cursor_types.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "minigames/framework/minigame_object.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/map_xml.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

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
        Object("Tap", "CMinigameObject", PuzzleGuid(10), SquareAt(100, 100)) +
        Object("Drag", "CMinigameObject", PuzzleGuid(11),
               SquareAt(300, 100) + Property("Allow Drag", "1") + Property("Allow Tap", "0")) +
        Object("Grab", "CMinigameObject", PuzzleGuid(12),
               SquareAt(500, 100) + Property("Allow Grab", "1") + Property("Allow Tap", "0") +
                   Property("Hide cursor on grab", "1")) +
        Object("Hover", "CMinigameObject", PuzzleGuid(13),
               SquareAt(700, 100) + Property("Over cursor", "2") +
                   Property("Hide over cursor with empty texture", "0"));
    const std::string game = Object("Game", "CTestMinigame", PuzzleGuid(2),
                                    Property("Width", "800") + Property("Height", "600") +
                                        Property("No Input", "1") + Property("Minigame Time", "2"),
                                    pieces + Object("OnFinished_log", "CMgLogAction", PuzzleGuid(3), ""));
    return Map(Object("Puzzle", "CHierarchyRoot", PuzzleGuid(1), "",
                      game + Object("Target", "CWidget", PuzzleGuid(20), SquareAt(300, 400)) +
                          Object("HUD", "CHUD", PuzzleGuid(30), Property("MG Skip button", PuzzleGuid(31)),
                                 Object("Skip", "CWidget", PuzzleGuid(31), SquareAt(900, 700))) +
                          Object("Probe", "CMgTriggerProbe", PuzzleGuid(21), "")));
}

} // namespace

class MinigameInputTest : public MinigameKit {
protected:
    std::shared_ptr<CTestMinigame> game;
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CWidget> skip;
    std::shared_ptr<CScenario> bar;

    void SetUp() override
    {
        MinigameKit::SetUp();
        CHUD::ResetInstance();
        Load(PuzzleMap());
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
        MinigameKit::TearDown();
        CHUD::ResetInstance();
    }
    std::shared_ptr<CLowLevelInput> Low() { return GameTest::LowLevelInput(); }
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
    Tap(kTap);
    EXPECT_EQ(tapped, std::vector<std::string>{"tapped Tap"});
    Tap(kNowhere);
    EXPECT_EQ(tapped.size(), 1u);
    // With input off the piece takes no more taps.
    CBaseMinigame::SetObjectsInputEnabled(pieces, false);
    Tap(kTap);
    EXPECT_EQ(tapped.size(), 1u);
    CBaseMinigame::SetObjectsInputEnabled(pieces, true);
    Tap(kTap);
    EXPECT_EQ(tapped.size(), 2u);
}

TEST_F(MinigameInputTest, ADragMovesThePieceAndRemembersWhereItEndedAndOnWhat)
{
    auto piece = Find<CMinigameObject>("Puzzle.Game.Drag");
    MoveTo(kDrag, 10);
    Low()->OnMouseButtonDown(kDrag, 0, 0);
    Frame();
    MoveTo(kTarget, 10);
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
    MoveTo(kDrag, 10);
    Low()->OnMouseButtonDown(kDrag, 0, 0);
    Frame();
    MoveTo(kNowhere, 10);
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
    Tap(kGrab);
    EXPECT_FALSE(cursor->IsEntryVisible(CMinigameObject::kGrabCursorLayer));
    MoveTo(kNowhere, 10);
    EXPECT_NEAR(piece->GetWorldPosition().x, kNowhere.x, 1.0f);
    EXPECT_NEAR(piece->GetWorldPosition().y, kNowhere.y, 1.0f);
    Tap(kNowhere);
    EXPECT_TRUE(cursor->IsEntryVisible(CMinigameObject::kGrabCursorLayer));
}

TEST_F(MinigameInputTest, TheOverCursorShowsWhileThePointerIsOverThePieceAndGoesWithIt)
{
    std::shared_ptr<CCursor> cursor = Cursor();
    ASSERT_TRUE(cursor);
    auto hover = Find<CMinigameObject>("Puzzle.Game.Hover");
    MoveTo(kHover, 10);
    EXPECT_TRUE(hover->IsHovered());
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, GetCursorTypeName(2));
    MoveTo(kNowhere, 10);
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, "");

    // The minigame switches the over-cursor off for its pieces: hovering shows nothing then.
    std::vector<std::shared_ptr<CMinigameObject>> pieces{hover};
    CBaseMinigame::SetObjectsOverCursor(pieces, false);
    EXPECT_EQ(hover->GetOverCursor(), 0);
    MoveTo(kHover, 10);
    EXPECT_EQ(cursor->GetEntry(CMinigameObject::kOverCursorLayer).name, "");
    MoveTo(kNowhere, 10);
    // A piece that hides its over-cursor without a texture shows none while it has no texture.
    CBaseMinigame::SetObjectsOverCursor(pieces, true);
    hover->m_hideOverCursorWithoutTexture = true;
    MoveTo(kHover, 10);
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
    Tap(kSkip);
    EXPECT_TRUE(game->IsActive());
    EXPECT_EQ(game->solves, 0);
    for (int i = 0; i < 20; ++i)
        Frame(0.018f);
    EXPECT_FALSE(skip->GetNoInput());
    Tap(kSkip);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->solves, 1);
    EXPECT_EQ(hud->GetMode(), 0);
    EXPECT_EQ(recorder.Take(), "1 3 4/512 2");
    EXPECT_EQ(EventLog(), std::vector<std::string>{"OnFinished_log"});
}

// The skip pressed by another pointer while a piece is dragged (the press reaches the HUD while the input is
// being dispatched): the drag is undone at the end of that dispatch, the piece put back where it was taken,
// and the skip runs on the next frame, so that the rest of the drag moves nothing.
TEST_F(MinigameInputTest, ASkipPressedWhileAPieceIsDraggedPutsThePieceBackAndThenSkips)
{
    game->StartGame();
    ASSERT_TRUE(game->IsShownByHUD());
    auto piece = Find<CMinigameObject>("Puzzle.Game.Drag");
    MoveTo(kDrag, 10);
    Low()->OnMouseButtonDown(kDrag, 0, 0);
    Frame();
    MoveTo(kNowhere, 10);
    ASSERT_NEAR(piece->GetWorldPosition().x, kNowhere.x, 1.0f);
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    ASSERT_TRUE(manager && manager->IsCarryingUnder(*game));
    manager->BeginDispatch();
    game->RequestSkip();
    EXPECT_TRUE(game->IsActive()) << "the skip waits for the end of the dispatch";
    manager->EndDispatch();
    EXPECT_FALSE(manager->IsCarryingUnder(*game));
    EXPECT_EQ(piece->GetWorldPosition(), kDrag);
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->solves, 1);
    MoveTo(kTarget, 10);
    Low()->OnMouseButtonUp(kTarget, 0, 0);
    Frame();
    EXPECT_EQ(piece->GetWorldPosition(), kDrag);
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

TEST_F(MinigameInputTest, WhileInputIsRestrictedToTheMinigameOnlyItsPiecesAndItsWayOutTakeInput)
{
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    auto probe = Find<CMgTriggerProbe>("Puzzle.Probe");
    int taps = 0;
    probe->onNote = [&taps](const std::string&) { ++taps; };
    CBaseMinigame::CollectMinigameObjects(game, pieces, probe, "Tapped");
    game->StartGame();
    hud->EnableSkipMinigameButton();
    game->RestrictInputToMinigame(true);
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->IsAllowed(Find<CWidget>("Puzzle.Target"))) << "a plain widget is shut out";
    Tap(kTap);
    EXPECT_EQ(taps, 1);
    // Holding a piece blocks buttons and switchers; a plain widget still takes input.
    game->RestrictInputToMinigame(false);
    game->SetGrabCursor("hand.png");
    EXPECT_TRUE(game->HasGrabCursor());
    EXPECT_TRUE(filter->IsAllowed(Find<CWidget>("Puzzle.Target")));
    game->SetGrabCursor("");
    // Neither shuts out the HUD's skip: restricted again, the skip still goes through.
    game->RestrictInputToMinigame(true);
    Tap(kSkip);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest

namespace MinigameTest {

namespace {

// A game over the left of the screen holding a piece, a plain panel and a plain button wired to it, and a
// button with the back cursor, each logging its click; a button of the story beside the game.
std::string FinishedBoardMap()
{
    const auto clickLog = [](const std::string& name, int n) {
        return Object("OnClick", "CHierarchyObject", PuzzleGuid(n), "",
                      Object(name + "_clicked", "CMgLogAction", PuzzleGuid(n + 1), ""));
    };
    const std::string below =
        Object("Piece", "CMinigameObject", PuzzleGuid(60), SquareAt(100, 100)) +
        Object("Lever", "CButton", PuzzleGuid(61), SquareAt(300, 100), clickLog("Lever", 70)) +
        Object("Back", "CButton", PuzzleGuid(62), SquareAt(100, 300) + Property("Cursor", "Nav Back"),
               clickLog("Back", 72));
    const std::string game =
        Object("Game", "CTestMinigame", PuzzleGuid(50),
               Property("Width", "500") + Property("Height", "500") + Property("No Input", "1"), below);
    return Map(
        Object("Puzzle", "CHierarchyRoot", PuzzleGuid(1), "",
               game + Object("Story", "CButton", PuzzleGuid(63), SquareAt(700, 100), clickLog("Story", 74)) +
                   Object("Probe", "CMgTriggerProbe", PuzzleGuid(21), "")));
}

} // namespace

class FinishedBoardInputTest : public MinigameKit {};

// Before and after the game's finish, a click on each: once finished, nothing below the game takes it,
// whatever its class, but its map's way back; what stands beside the game keeps its input.
TEST_F(FinishedBoardInputTest, AFinishedGameLetsNoClickBelowItThroughButTheWayBack)
{
    Load(FinishedBoardMap());
    auto game = Find<CTestMinigame>("Puzzle.Game");
    ASSERT_TRUE(game);
    map->Activate();
    auto probe = Find<CMgTriggerProbe>("Puzzle.Probe");
    int taps = 0;
    probe->onNote = [&taps](const std::string&) { ++taps; };
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    CBaseMinigame::CollectMinigameObjects(game, pieces, probe, "Tapped");
    game->StartGame();
    Frame();
    struct Row {
        const char* widget;
        vec2 at;
        bool takenWhenFinished;
    } rows[] = {
        {"Lever", {300.0f, 100.0f}, false},
        {"Back", {100.0f, 300.0f}, true},
        {"Story", {700.0f, 100.0f}, true},
    };
    for (bool finished : {false, true}) {
        if (finished) {
            game->FinishGame();
            Frame();
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.widget) + (finished ? ", finished" : ", running"));
            EventLog().clear();
            Tap(row.at);
            const bool clicked =
                std::count(EventLog().begin(), EventLog().end(), std::string(row.widget) + "_clicked") == 1;
            EXPECT_EQ(clicked, !finished || row.takenWhenFinished);
        }
        taps = 0;
        Tap(vec2{100.0f, 100.0f});
        EXPECT_EQ(taps, finished ? 0 : 1) << "the piece, " << (finished ? "finished" : "running");
    }
}

} // namespace MinigameTest
