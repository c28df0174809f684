// The hidden-object minigame base in a running hidden-object hall: the game starts, pauses, resumes and wins
// as the hall's game drives it, the inventory's panel fades out while the board runs and in while it is
// paused, left or finished, the scenario pairs, the start scenario and the win scenario play as set, and
// the HUD never holds the game.
#include "../kit/ho_hall.h"
#include "../kit/minigame_kit.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hud/hud.h"
#include "minigames/framework/hidden_object_minigame.h"
#include "scenario/scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kHOBase = 361;

std::string HOScenario(const std::string& name, int id, const std::string& time = "0.2")
{
    return Object(name, "CScenario", Guid(kHOBase, id),
                  Property("Forced scenario time", time) + Property("Force scenario time", "1"));
}

// The scenarios the board's fields name, by their letters: A(ctivate), D(eactivate), W(in), S(tart).
std::string HOBoardMap(const std::string& scenarios)
{
    std::string fields = SquareAt(500, 300, 200);
    std::string objects;
    const struct {
        char letter;
        const char* field;
        const char* name;
        int id;
    } kinds[] = {{'A', "Activate scenario", "Activate", 60},
                 {'D', "Deactivate scenario", "Deactivate", 61},
                 {'W', "Win game scenario", "Win", 62},
                 {'S', "Start game scenario", "Start", 63}};
    for (const auto& kind : kinds)
        if (scenarios.find(kind.letter) != std::string::npos) {
            fields += Property(kind.field, Guid(kHOBase, kind.id));
            objects += HOScenario(kind.name, kind.id);
        }
    fields += Property("Hint screen", Guid(kHOBase, 64));
    objects += Object("HintScreen", "CWidget", Guid(kHOBase, 64),
                      SquareAt(500, 300, 100) + Property("Visible", "0"));
    return HOHallMap(kHOBase, Object("Board", "CHOMinigame", Guid(kHOBase, 50), fields, objects), 1);
}

} // namespace

class HOMinigameTest : public MinigameKit {
protected:
    std::shared_ptr<CHOMinigame> game;

    void Open(const std::string& scenarios)
    {
        Load(HOBoardMap(scenarios));
        game = Find<CHOMinigame>("Hall.Node.Puzzle.Board");
        ASSERT_TRUE(game);
        map->Activate();
        Frames(2);
        ASSERT_TRUE(Instance() && Instance()->IsRunning());
    }
    std::shared_ptr<CHOInstance> Instance() const { return Find<CHOInstance>("Hall.Scene.Game"); }
    std::shared_ptr<CHOInventory> Inventory() const { return Find<CHOInventory>("Hall.Inventory"); }
    std::shared_ptr<CScenario> Scenario(const std::string& name) const
    {
        return Find<CScenario>("Hall.Node.Puzzle.Board." + name);
    }
    // The hall's game sets its minigame running or stops it, as its launch button asks.
    void Activate(bool on)
    {
        Instance()->SetLoadedMinigameActive(on);
        Frame();
    }
    void FramesUntilScenariosEnd() { Frames(20); }
};

TEST_F(HOMinigameTest, TheHallsGameStartsPausesAndResumesItWithThePanelHandedOver)
{
    Open("");
    // The first load marks the game loaded and paused.
    EXPECT_TRUE(game->m_LoadedFromSave);
    EXPECT_TRUE(game->m_IsPaused);
    EXPECT_FALSE(game->IsActive());
    ASSERT_TRUE(CHOInventory::GetActiveInventory() == Inventory());

    Activate(true);
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->m_IsPaused);
    EXPECT_TRUE(game->IsVisibleInTree());
    EXPECT_TRUE(game->m_StartScenarioPlayed) << "no start scenario: marked played at the first start";
    EXPECT_TRUE(game->IsEntryReported());
    EXPECT_FALSE(Inventory()->GetShowVisualsOnHoItemFound());
    Frames(40);
    EXPECT_FLOAT_EQ(Inventory()->GetPanelFade(), 0.0f) << "the panel fades out while the board runs";
    // The HUD never holds it.
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    EXPECT_FALSE(hud && hud->GetMinigame());
    EXPECT_FALSE(game->IsRunning());
    EXPECT_TRUE(game->IsHOMinigame());

    Activate(false);
    EXPECT_TRUE(game->m_IsPaused);
    EXPECT_TRUE(game->IsHOBusy());
    EXPECT_FALSE(game->IsVisibleInTree()) << "no scenario pair: a pause hides the game";
    EXPECT_FALSE(game->IsEntryReported());
    EXPECT_TRUE(Inventory()->GetShowVisualsOnHoItemFound());
    Frames(40);
    EXPECT_FLOAT_EQ(Inventory()->GetPanelFade(), 1.0f) << "the panel fades in while the board is paused";

    Activate(true);
    EXPECT_TRUE(game->IsVisibleInTree());
    EXPECT_FALSE(game->IsHOBusy());
    EXPECT_TRUE(game->IsEntryReported());
}

TEST_F(HOMinigameTest, WithoutAWinScenarioTheWinLetsTheHallFinishItsGame)
{
    Open("");
    Activate(true);
    EXPECT_FALSE(game->IsHOPausedOrWon());
    Instance()->FindAllItems();
    Frames(60);
    EXPECT_TRUE(game->IsWon());
    EXPECT_FALSE(Instance()->IsRunning()) << "the hall finished its game in the normal way";
}

TEST_F(HOMinigameTest, TheWinScenarioPlaysAndTheHallsGameEndsOneUpdateAfterIt)
{
    Open("W");
    Activate(true);
    game->PlayHOWin();
    EXPECT_TRUE(Scenario("Win")->IsPlaying());
    EXPECT_TRUE(game->IsWinRequested());
    EXPECT_TRUE(game->IsHOBusy()) << "busy while the win scenario plays";
    EXPECT_FALSE(game->IsHOPausedOrWon());
    EXPECT_FALSE(game->IsEntryReported());
    FramesUntilScenariosEnd();
    EXPECT_TRUE(game->IsWon());
    EXPECT_FALSE(game->IsWinRequested());
    EXPECT_FALSE(Instance()->IsRunning()) << "the game ended the hall's game itself";
}

TEST_F(HOMinigameTest, ScenarioPairsPlayOnlyWhenBothAreSet)
{
    struct Case {
        const char* scenarios;
        bool pairPlays;
    };
    for (const Case& c : {Case{"AD", true}, Case{"A", false}, Case{"D", false}}) {
        SCOPED_TRACE(c.scenarios);
        Open(c.scenarios);
        Activate(true);
        // The first resume with no start scenario already counts as the start.
        Activate(false);
        std::shared_ptr<CScenario> deactivate = Scenario("Deactivate");
        std::shared_ptr<CScenario> activate = Scenario("Activate");
        EXPECT_EQ(deactivate && deactivate->IsPlaying(), c.pairPlays);
        EXPECT_EQ(game->IsVisibleInTree(), c.pairPlays) << "without the pair a pause hides the game";
        FramesUntilScenariosEnd();
        Activate(true);
        EXPECT_EQ(activate && activate->IsPlaying(), c.pairPlays);
        EXPECT_TRUE(game->IsVisibleInTree());
    }
}

TEST_F(HOMinigameTest, AStartScenarioPlaysOnEveryResumeUntilTheStoryMarksItPlayed)
{
    Open("ADS");
    Activate(true);
    EXPECT_TRUE(Scenario("Start")->IsPlaying());
    EXPECT_FALSE(game->m_StartScenarioPlayed);
    FramesUntilScenariosEnd();
    Activate(false);
    FramesUntilScenariosEnd();
    Activate(true);
    EXPECT_TRUE(Scenario("Start")->IsPlaying()) << "played again";
    EXPECT_FALSE(Scenario("Activate")->IsPlaying());
    FramesUntilScenariosEnd();
    Activate(false);
    FramesUntilScenariosEnd();
    game->m_StartScenarioPlayed = true;
    Activate(true);
    EXPECT_FALSE(Scenario("Start")->IsPlaying());
    EXPECT_TRUE(Scenario("Activate")->IsPlaying());
}

TEST_F(HOMinigameTest, HintSkipAndFinishLeaveTheBoardToTheHall)
{
    Open("");
    Activate(true);
    std::shared_ptr<CWidget> screen = Find<CWidget>("Hall.Node.Puzzle.Board.HintScreen");
    game->ShowHint();
    EXPECT_TRUE(game->IsHintScreenVisible());
    game->ShowHint();
    EXPECT_FALSE(game->IsHintScreenVisible());
    EXPECT_FALSE(screen->IsVisibleInTree());

    // The skip hands the screen back and changes nothing else.
    game->SolveOnSkip();
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->m_IsPaused);
    EXPECT_FLOAT_EQ(Inventory()->GetPanelFadeTarget(), 1.0f);

    game->FinishGame();
    EXPECT_FALSE(game->IsActive());
    EXPECT_FALSE(game->IsFinished()) << "the base's finish does not run";
    EXPECT_FLOAT_EQ(Inventory()->GetPanelFadeTarget(), 1.0f);
}

TEST_F(HOMinigameTest, ALoadedSaveKeepsItsPauseStateAndTheFieldsRoundTrip)
{
    Open("");
    Activate(true);
    const std::string saved = Save(SaveForm::Xml);
    Load(saved);
    game = Find<CHOMinigame>("Hall.Node.Puzzle.Board");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->m_LoadedFromSave);
    EXPECT_FALSE(game->m_IsPaused) << "a restored game is not forced to paused";
    EXPECT_TRUE(game->m_StartScenarioPlayed);
    EXPECT_TRUE(game->m_IsMgActive);
}

// A hidden-object game made anew (as the editor places one) is marked "Dont touch HUD", the base and the
// derived boards alike, and keeps the mark over a save; one loaded from a map is marked when its resources
// load, whatever the map says.
TEST_F(HOMinigameTest, AGameMadeAnewKeepsOffTheHUDAndALoadedOneOnceItsResourcesLoad)
{
    Open("");
    EXPECT_FALSE(game->GetDontTouchHUD()) << "the hall's map leaves the field out";
    const HierarchyObjectPtr parent = game->GetParentObject();
    for (const char* className : {"CHOMinigame", "CMahjongMinigame", "CMatchManyMinigame"}) {
        SCOPED_TRACE(className);
        const std::string name = std::string("Fresh") + className;
        auto made =
            CastByClassDescriptor<CBaseMinigame>(map->CreateObjectByClassName(name, className, parent));
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->GetDontTouchHUD());
    }
    Load(Save(SaveForm::Xml));
    for (const char* className : {"CHOMinigame", "CMahjongMinigame", "CMatchManyMinigame"}) {
        SCOPED_TRACE(className);
        auto loaded = Find<CBaseMinigame>(std::string("Hall.Node.Puzzle.Fresh") + className);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->GetDontTouchHUD());
    }
    // The hall's own board, loaded from its map without the field: off the HUD once its resources load.
    map->CreateGraphics();
    EXPECT_TRUE(Find<CHOMinigame>("Hall.Node.Puzzle.Board")->GetDontTouchHUD());
}

} // namespace MinigameTest
