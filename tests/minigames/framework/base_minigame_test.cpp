// The minigame base's life cycle as a table of steps (start, pause, finish, skip, leave and enter) with its
// events and game events, the HUD link and its skip progress, the skip's refusals, save and load in the
// middle of a game, editor mode, the help text's fonts and the forwarders the base advances.
#include "minigame_fixture.h"

#include "game/hud/hud.h"
#include "game/hud/zoom_content.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "minigames/framework/forwarders.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;

namespace {

std::string JoinLog()
{
    std::string out;
    for (const std::string& entry : EventLog())
        out += (out.empty() ? "" : " ") + entry;
    EventLog().clear();
    return out;
}

} // namespace

class BaseMinigameTest : public MinigameFixture {
protected:
    std::shared_ptr<CHUD> hud;
    std::shared_ptr<CWidget> skipButton;
    std::shared_ptr<CScenario> progressBar;
    std::shared_ptr<CKeyFloat> animated;
    std::shared_ptr<CTestMinigame> game;

    void SetUp() override
    {
        MinigameFixture::SetUp();
        hud = MakeAs<CHUD>("CHUD", "HUD");
        animated = MakeAs<CKeyFloat>("CKeyFloat", "Animated");
        skipButton = MakeAs<CWidget>("CWidget", "Skip", hud);
        progressBar = Timed("ProgressBar", 10.0f);
        hud->m_MGSkipButton = skipButton;
        hud->m_MGProgressBarScenario = progressBar;
        hud->PostLoad();
        game = MakeGame("Game");
    }
    std::shared_ptr<CTestMinigame> MakeGame(const std::string& name,
                                            const HierarchyObjectPtr& parent = nullptr)
    {
        auto made = MakeAs<CTestMinigame>("CTestMinigame", name, parent);
        for (const char* event : {"OnStart", "OnPaused", "OnSkipped", "OnFinished"})
            LogOn(made, event, name);
        return made;
    }
    // A scenario whose one track runs from 0 to the seconds.
    std::shared_ptr<CScenario> Timed(const std::string& name, float seconds)
    {
        auto scenario = MakeAs<CScenario>("CScenario", name, hud);
        auto track = MakeAs<CTrack>("CTrack", "Track", scenario);
        track->SetTargetGuid(*animated->GetGuid());
        track->m_PropertyName = "Position";
        for (float t : {0.0f, seconds}) {
            auto key = MakeAs<CKeyFloat>("CKeyFloat", "Key", track);
            key->SetTimeOffset(t);
            key->SetBlendMode(1);
        }
        return scenario;
    }
    void Step(const std::string& op, const std::shared_ptr<CTestMinigame>& target)
    {
        if (op == "start")
            target->StartGame();
        else if (op == "pause")
            target->PauseGame();
        else if (op == "finish")
            target->FinishGame();
        else if (op == "skip")
            target->RequestSkip();
        else if (op == "leave")
            target->Leave();
        else if (op == "enter")
            target->Enter();
        else if (op == "mark") // "Active" 1 as its map writes it, before anything started it
            target->m_Active = true;
        else
            ADD_FAILURE() << "unknown step " << op;
    }
};

TEST_F(BaseMinigameTest, TheLifeCycleFollowsItsStatesWithItsEventsAndPairedGameEvents)
{
    struct Case {
        const char* steps;
        bool active, finished, shownByHud;
        int inits, starts, solves;
        const char* events;     // the event lists that ran
        const char* gameEvents; // Enter 1, Leave 2, Start 3, Finish 4 (with 512 skipped, 768 cancelled)
    } cases[] = {
        {"start", true, false, true, 1, 1, 0, "OnStart_Game", "1 3"},
        {"start start", true, false, true, 1, 1, 0, "OnStart_Game", "1 3"},
        {"start pause", false, false, false, 1, 1, 0, "OnStart_Game OnPaused_Game", "1 3 4/768 2"},
        {"start pause start", true, false, true, 1, 2, 0, "OnStart_Game OnPaused_Game OnStart_Game",
         "1 3 4/768 2 1 3"},
        {"start finish", false, true, false, 1, 1, 0, "OnStart_Game OnFinished_Game", "1 3 4 2"},
        {"start skip", false, true, false, 1, 1, 1, "OnStart_Game OnSkipped_Game OnFinished_Game",
         "1 3 4/512 2"},
        // Finished is final: nothing starts, pauses, finishes or skips it again.
        {"start finish start skip pause finish", false, true, false, 1, 1, 0, "OnStart_Game OnFinished_Game",
         "1 3 4 2"},
        // An idle game neither skips, pauses nor finishes.
        {"skip pause finish", false, false, false, 0, 0, 0, "", ""},
        // A running game stays active across leaving and entering its scene.
        {"start leave enter", true, false, true, 1, 1, 0, "OnStart_Game", "1 3 4/768 2 1 3"},
        {"start leave finish", false, true, false, 1, 1, 0, "OnStart_Game OnFinished_Game", "1 3 4/768 2"},
        // Entering first initialises the game without starting it.
        {"enter", false, false, false, 1, 0, 0, "", ""},
        {"enter start pause enter", false, false, false, 1, 1, 0, "OnStart_Game OnPaused_Game",
         "1 3 4/768 2"},
        // A game its map marks as running goes through the whole start on its first entry, once.
        {"mark enter", true, false, true, 1, 1, 0, "OnStart_Game", "1 3"},
        {"mark start enter start", true, false, true, 1, 1, 0, "OnStart_Game", "1 3"},
        {"mark enter leave enter", true, false, true, 1, 1, 0, "OnStart_Game", "1 3 4/768 2 1 3"},
        {"mark enter skip", false, true, false, 1, 1, 1, "OnStart_Game OnSkipped_Game OnFinished_Game",
         "1 3 4/512 2"},
        {"mark enter pause enter", false, false, false, 1, 1, 0, "OnStart_Game OnPaused_Game", "1 3 4/768 2"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        auto target = MakeGame("Game");
        target->SetName("Game");
        EventLog().clear();
        GameEventRecorder recorder;
        std::istringstream steps(c.steps);
        for (std::string op; steps >> op;)
            Step(op, target);
        EXPECT_EQ(target->IsActive(), c.active);
        EXPECT_EQ(target->IsFinished(), c.finished);
        EXPECT_EQ(target->IsShownByHUD(), c.shownByHud);
        EXPECT_EQ(hud->GetMode(), c.shownByHud ? 1 : 0);
        EXPECT_EQ(target->inits, c.inits);
        EXPECT_EQ(target->starts, c.starts);
        EXPECT_EQ(target->solves, c.solves);
        EXPECT_EQ(JoinLog(), c.events);
        EXPECT_EQ(recorder.Take(), c.gameEvents);
        EXPECT_EQ(target->GetFirstTimeInitialized(), c.inits == 0);
        EXPECT_EQ(target->GetFirstTimeStarted(), c.starts == 0);
        if (target->IsActive())
            target->PauseGame();
        h->DeleteObject(target);
        ++round;
    }
    EXPECT_EQ(round, int(std::size(cases)));
}

TEST_F(BaseMinigameTest, TheTriggersFireInTheirOrder)
{
    struct Case {
        const char* steps;
        const char* triggers;
    } cases[] = {
        {"start pause", "started stopped"},
        {"start finish", "started finished"},
        {"start skip", "started skipped finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        auto target = MakeGame("Triggers");
        std::string fired;
        auto probe = MakeAs<CMgTriggerProbe>("CMgTriggerProbe", "Probe");
        probe->onNote = [&fired](const std::string& what) { fired += (fired.empty() ? "" : " ") + what; };
        target->ConnectTrigger("Minigame started", probe, "Started");
        target->ConnectTrigger("Minigame stopped", probe, "Stopped");
        target->ConnectTrigger("Minigame finished", probe, "Finished");
        target->ConnectTrigger("Minigame skipped", probe, "Skipped");
        std::istringstream steps(c.steps);
        for (std::string op; steps >> op;)
            Step(op, target);
        EXPECT_EQ(fired, c.triggers);
        h->DeleteObject(target);
        h->DeleteObject(probe);
    }
}

TEST_F(BaseMinigameTest, PausingKeepsTheSkipProgressAndTheNextAttachHandsItBack)
{
    game->m_MinigameTime = 10.0f;
    game->StartGame();
    EXPECT_EQ(hud->GetSkipTime(), 10.0f);
    EXPECT_EQ(hud->GetRestoredSkipTime(), 0.0f);
    progressBar->Update(4.0f);
    game->PauseGame();
    EXPECT_NEAR(game->GetSkipProgress(), 4.0f, 1e-4f);
    EXPECT_EQ(hud->GetMinigame(), nullptr);
    game->StartGame();
    EXPECT_NEAR(hud->GetRestoredSkipTime(), 4.0f, 1e-4f);
    // The skip button stays off until the recharge ends; then the HUD's button skips the game.
    EXPECT_TRUE(skipButton->GetNoInput());
    progressBar->Update(9.9f);
    EXPECT_TRUE(skipButton->GetNoInput());
    progressBar->Update(0.2f);
    EXPECT_FALSE(skipButton->GetNoInput());
    GameEventRecorder recorder;
    hud->PlayerPushedSkipButton();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());
    EXPECT_EQ(recorder.Take(), "4/512 2");
    EXPECT_TRUE(skipButton->GetNoInput());
}

TEST_F(BaseMinigameTest, ASkipIsRefusedWhileAPieceIsHeldAnItemIsInHandOrTheHudBelongsToAnotherMap)
{
    struct Case {
        const char* name;
        std::function<void()> arrange, undo;
    };
    auto otherMap = CHierarchy::Create(false);
    std::shared_ptr<CHUD> otherHud;
    auto inventory = MakeAs<CInventory>("CInventory", "Inventory");
    auto item = MakeAs<CItem>("CItem", "Key");
    const Case cases[] = {
        {"a grabbed piece", [&] { game->SetGrabCursor("hand.png"); }, [&] { game->SetGrabCursor(""); }},
        {"an item in hand", [&] { inventory->SetSelectedItem(item); },
         [&] { inventory->SetSelectedItem(nullptr); }},
        {"the HUD of another map",
         [&] {
             otherHud = std::static_pointer_cast<CHUD>(
                 otherMap->CreateObjectByClassName("HUD", "CHUD", otherMap->GetRoot()));
             otherHud->PostLoad();
         },
         [&] {
             otherMap->GetRoot()->RemoveChild(otherHud);
             otherHud.reset();
             CHUD::ResetInstance();
             hud->PostLoad();
         }},
    };
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    game->StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        game->RequestSkip();
        EXPECT_TRUE(game->IsActive());
        EXPECT_EQ(game->solves, 0);
        c.undo();
    }
    game->RequestSkip();
    EXPECT_TRUE(game->IsFinished());
    otherMap->Shutdown();
}

TEST_F(BaseMinigameTest, AGameLoadedInTheMiddleKeepsItsStateAndInitialisesAgainOnEntry)
{
    game->m_HelpText = "HELP_KEY";
    game->StartGame();
    ASSERT_EQ(game->inits, 1);
    const std::string saved = SaveMapXml(h);
    h->Shutdown();
    CHUD::ResetInstance();

    h = LoadMapXml(saved);
    ASSERT_TRUE(h);
    auto loaded = CastByClassDescriptor<CTestMinigame>(h->FindObjectByPath("Game"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_FALSE(loaded->IsFinished());
    EXPECT_FALSE(loaded->GetFirstTimeInitialized());
    EXPECT_FALSE(loaded->GetFirstTimeStarted());
    EXPECT_EQ(loaded->m_HelpText, "HELP_KEY");
    // Run-time state is not saved: nothing initialised, nothing reported, no skip progress.
    EXPECT_EQ(loaded->inits, 0);
    EXPECT_FALSE(loaded->IsInitialized());
    EXPECT_FALSE(loaded->IsEntryReported());

    GameEventRecorder recorder;
    loaded->Enter();
    EXPECT_EQ(loaded->inits, 1);
    EXPECT_TRUE(loaded->IsShownByHUD());
    EXPECT_EQ(recorder.Take(), "1 3");
    loaded->RequestSkip();
    EXPECT_TRUE(loaded->IsFinished());
    EXPECT_EQ(recorder.Take(), "4/512 2");

    // A finished game saved and loaded stays finished and is never initialised again.
    const std::string done = SaveMapXml(h);
    h->Shutdown();
    h = LoadMapXml(done);
    ASSERT_TRUE(h);
    auto again = CastByClassDescriptor<CTestMinigame>(h->FindObjectByPath("Game"));
    ASSERT_TRUE(again);
    again->Enter();
    again->StartGame();
    EXPECT_TRUE(again->IsFinished());
    EXPECT_EQ(again->inits, 0);
    EXPECT_EQ(again->starts, 0);
}

// Marked as running in its map, a game starts on its first entry; saved then and loaded, it comes back
// running with the HUD and is not started again, on its entry nor by a start.
TEST_F(BaseMinigameTest, AGameItsMapMarksAsRunningIsStartedOnceAndNotAgainAfterALoadOfItsSave)
{
    game->m_HelpText = "HELP_KEY";
    game->m_Active = true;
    std::shared_ptr<CTestMinigame> loaded = game;
    for (bool asItsMapWritesIt : {true, false}) {
        SCOPED_TRACE(asItsMapWritesIt ? "as its map writes it" : "saved after its start");
        const std::string saved = SaveMapXml(h);
        h->Shutdown();
        CHUD::ResetInstance();
        h = LoadMapXml(saved);
        ASSERT_TRUE(h);
        loaded = CastByClassDescriptor<CTestMinigame>(h->FindObjectByPath("Game"));
        auto shown = CastByClassDescriptor<CHUD>(h->FindObjectByPath("HUD"));
        ASSERT_TRUE(loaded && shown);
        EventLog().clear();
        GameEventRecorder recorder;
        loaded->Enter();
        loaded->StartGame();
        EXPECT_EQ(loaded->starts, asItsMapWritesIt ? 1 : 0);
        EXPECT_EQ(JoinLog(), asItsMapWritesIt ? "OnStart_Game" : "");
        EXPECT_EQ(recorder.Take(), "1 3");
        EXPECT_TRUE(loaded->IsActive());
        EXPECT_FALSE(loaded->GetFirstTimeStarted());
        EXPECT_TRUE(loaded->IsShownByHUD());
        EXPECT_EQ(shown->GetMode(), 1);
    }
    loaded->RequestSkip();
    EXPECT_TRUE(loaded->IsFinished());
}

TEST(BaseMinigameEditorTest, InTheEditorStartDoesNothingNotEvenTheInitialisation)
{
    ASSERT_TRUE(ClassesReady());
    auto editor = CHierarchy::Create(true);
    auto target = std::static_pointer_cast<CTestMinigame>(
        editor->CreateObjectByClassName("Game", "CTestMinigame", editor->GetRoot()));
    ASSERT_TRUE(target);
    target->StartGame();
    EXPECT_FALSE(target->IsActive());
    EXPECT_EQ(target->inits, 0);
    editor->Shutdown();
}

// A map that holds several games shows one at a time: on entry a running game that is put away (hidden)
// keeps running but leaves the HUD to the shown one, whichever of them enters last.
TEST_F(BaseMinigameTest, OnEntryOnlyTheShownRunningGameTakesTheHud)
{
    auto shown = MakeGame("Shown");
    for (bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst);
        game->StartGame();
        shown->StartGame();
        game->Leave();
        shown->Leave();
        ASSERT_FALSE(hud->GetMinigame());
        game->SetVisible(false);
        if (shownFirst) {
            shown->Enter();
            game->Enter();
        } else {
            game->Enter();
            shown->Enter();
        }
        EXPECT_TRUE(shown->IsShownByHUD());
        EXPECT_FALSE(game->IsShownByHUD());
        EXPECT_TRUE(game->IsActive()) << "the game put away keeps running";
        // Shown again, it takes the HUD at its next entry.
        shown->Leave();
        game->SetVisible(true);
        shown->SetVisible(false);
        game->Enter();
        EXPECT_TRUE(game->IsShownByHUD());
        game->Leave();
        shown->SetVisible(true);
    }
}

// Two games its map marks as running, one put away: both start on entry, and the shown one holds the HUD
// whichever enters last.
TEST_F(BaseMinigameTest, OnEntryTwoGamesMarkedAsRunningStartAndOnlyTheShownOneTakesTheHud)
{
    for (bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst);
        auto shown = MakeGame("Shown"), away = MakeGame("Away");
        shown->m_Active = away->m_Active = true;
        away->SetVisible(false);
        for (const auto& entering : shownFirst ? std::vector{shown, away} : std::vector{away, shown})
            entering->Enter();
        EXPECT_EQ(shown->starts, 1);
        EXPECT_EQ(away->starts, 1);
        EXPECT_TRUE(away->IsActive());
        EXPECT_TRUE(shown->IsShownByHUD());
        EXPECT_FALSE(away->IsShownByHUD());
        shown->Leave();
        away->Leave();
        h->DeleteObject(shown);
        h->DeleteObject(away);
    }
}

// Marked as running inside a zoom, a game starts when the zoom opens, not when the location around it is
// entered.
TEST_F(BaseMinigameTest, AGameMarkedAsRunningInAZoomStartsWhenTheZoomOpens)
{
    auto zoom = MakeAs<CZoomContent>("CZoomContent", "Zoom");
    auto inZoom = MakeGame("InZoom", zoom);
    inZoom->m_Active = true;
    inZoom->Enter();
    EXPECT_EQ(inZoom->starts, 0);
    EXPECT_TRUE(inZoom->GetFirstTimeStarted());
    inZoom->EnterZoom();
    EXPECT_EQ(inZoom->starts, 1);
    EXPECT_TRUE(inZoom->IsActive());
    inZoom->LeaveZoom();
    inZoom->EnterZoom();
    EXPECT_EQ(inZoom->starts, 1);
}

TEST_F(BaseMinigameTest, TheHelpTextAsksForTheHelpFontOfTheContentPart)
{
    struct Case {
        int content;
        const char* font;
    } cases[] = {{0, "HelpText_MG_SE"}, {1, "HelpText_MG_CE"}, {2, "HelpText_MG_Extras"}, {5, "HelpText_MG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::vector<std::string> fonts;
        std::string extra;
        EXPECT_TRUE(game->CollectFontNames("Help Text", c.content, fonts, extra));
        EXPECT_EQ(fonts, std::vector<std::string>{c.font});
        EXPECT_TRUE(extra.empty());
    }
}

TEST_F(BaseMinigameTest, ForwardersWaitForTheirDelayLeaveWhenFinishedAndFinishFlightEndsThemNewestFirst)
{
    auto piece = MakeAs<CWidget>("CWidget", "Piece", game);
    piece->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    // A fade-in of one second that waits half a second, and a rotator without delay.
    auto fader = game->AddFader(piece, true, 1.0f, 0.5f);
    auto rotator = game->AddRotator(piece, 90.0f, 1.0f, 0.0f);
    EXPECT_EQ(game->GetForwarderCount(), 2u);
    float remaining = -1.0f;
    EXPECT_TRUE(game->IsInFlight(remaining));
    EXPECT_EQ(remaining, 0.0f);

    game->Update(0.75f);
    // The delay ran out a quarter second into the frame: the fader got the rest.
    EXPECT_NEAR(piece->GetColor().a, 0.25f, 1e-5f);
    EXPECT_NEAR(piece->GetWorldRotation(), 67.5f, 1e-3f);
    game->Update(0.5f);
    // The rotator ended this frame and left the list at once; the fader is still running.
    EXPECT_NEAR(piece->GetWorldRotation(), 90.0f, 1e-5f);
    EXPECT_EQ(game->GetForwarderCount(), 1u);
    game->Update(0.5f);
    EXPECT_TRUE(game->IsIdle());
    EXPECT_FALSE(game->IsInFlight(remaining));

    // FinishFlight: the newest (a fade-out) ends first, then the older fade-in, which wins.
    game->AddFader(piece, true, 2.0f, 0.0f);
    game->AddFader(piece, false, 2.0f, 0.0f);
    game->FinishFlight();
    EXPECT_TRUE(game->IsIdle());
    EXPECT_EQ(piece->GetColor().a, 1.0f);
}

TEST_F(BaseMinigameTest, AForwarderWhoseTargetWasDeletedLeavesTheListAtTheNextUpdate)
{
    auto piece = MakeAs<CWidget>("CWidget", "Piece", game);
    game->AddRotator(piece, 45.0f, 10.0f, 0.0f);
    game->AddPathWalker(piece, vec2{100.0f, 0.0f}, 10.0f);
    game->RemoveChild(piece);
    piece.reset();
    EXPECT_EQ(game->GetForwarderCount(), 2u);
    game->Update(0.01f);
    // The rotator is finished without its target; the walker runs out its segment without moving anything.
    EXPECT_EQ(game->GetForwarderCount(), 1u);
    game->Update(10.0f);
    EXPECT_TRUE(game->IsIdle());
}

TEST_F(BaseMinigameTest, APathWalkerWithNoTimeMovesAtOnceAndOtherwiseReachesItsPointInTheMinigamesFrame)
{
    game->SetPosition(vec2{50.0f, 20.0f});
    auto piece = MakeAs<CWidget>("CWidget", "Piece", game);
    piece->SetPosition(vec2{10.0f, 10.0f});
    EXPECT_EQ(game->AddPathWalker(piece, vec2{200.0f, 200.0f}, 0.0f), nullptr);
    EXPECT_EQ(piece->GetWorldPosition(), (vec2{200.0f, 200.0f}));
    EXPECT_TRUE(game->IsIdle());
    EXPECT_EQ(game->AddPathWalker(nullptr, vec2{0.0f, 0.0f}, 1.0f), nullptr);

    auto walker = game->AddPathWalker(piece, vec2{300.0f, 100.0f}, 2.0f);
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->GetEndPosition(), (vec2{300.0f, 100.0f}));
    game->Update(1.0f);
    EXPECT_NEAR(piece->GetWorldPosition().x, 250.0f, 1e-3f);
    EXPECT_NEAR(piece->GetWorldPosition().y, 150.0f, 1e-3f);
    game->Update(5.0f);
    EXPECT_NEAR(piece->GetWorldPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(piece->GetWorldPosition().y, 100.0f, 1e-3f);
    EXPECT_TRUE(game->IsIdle());
}

} // namespace MinigameTest
