// The stage minigame's run through its stages (autostart, waiting, skips with and without starting every
// stage, the ignored sixth stage and the error its map logs), the stage list of older maps, the multi
// minigame's side-by-side sub-minigames, and a board of two stages played through the real input, marked as
// running in its map.
#include "minigame_fixture.h"

#include "../kit/marked_running_table.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/hud/hud.h"
#include "minigames/framework/minigame_actions.h"
#include "minigames/framework/stage_minigame.h"
#include "platform/log.h"
#include "support/both_forms.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

std::string TakeLog()
{
    std::string out;
    for (const std::string& entry : EventLog())
        out += (out.empty() ? "" : " ") + entry;
    EventLog().clear();
    return out;
}

} // namespace

class StageMinigameTest : public MinigameFixture {
protected:
    std::shared_ptr<CStageMinigame> stages;
    std::vector<std::shared_ptr<CTestMinigame>> stage;

    // A stage minigame of n stages, each logging its start and end, the stage minigame logging its
    // numbered events and its own finish.
    void Build(size_t n)
    {
        stages = MakeAs<CStageMinigame>("CStageMinigame", "Stages");
        for (size_t i = 1; i <= n; ++i) {
            auto sub = MakeAs<CTestMinigame>("CTestMinigame", "S" + std::to_string(i));
            LogOn(sub, "OnSkipped", "S" + std::to_string(i));
            stages->m_Minigames.emplace_back(sub);
            stage.push_back(sub);
        }
        for (size_t i = 1; i <= 5; ++i) {
            LogOn(stages, "OnStageStarted_" + std::to_string(i), "x");
            LogOn(stages, "OnStageFinished_" + std::to_string(i), "x");
        }
        LogOn(stages, "OnFinished", "Stages");
        LogOn(stages, "OnShowHint", "x");
        LogOn(stages, "OnShowHintWhenMGIsntActive", "x");
    }
};

TEST_F(StageMinigameTest, StagesRunOneAfterAnotherAndTheLastOneFinishesTheStageMinigame)
{
    Build(3);
    auto hud = MakeAs<CHUD>("CHUD", "HUD");
    hud->PostLoad();
    stages->StartGame();
    for (const auto& sub : stage)
        EXPECT_TRUE(sub->GetDontTouchHUD());
    EXPECT_TRUE(stage[0]->IsActive());
    EXPECT_FALSE(stage[1]->IsActive());
    // Only the stage minigame holds the HUD.
    EXPECT_TRUE(stages->IsShownByHUD());
    EXPECT_EQ(TakeLog(), "OnStageStarted_1_x");

    stages->ShowHint();
    EXPECT_EQ(TakeLog(), "OnShowHint_x");
    stage[0]->FinishGame();
    EXPECT_EQ(TakeLog(), "OnStageFinished_1_x OnStageStarted_2_x");
    EXPECT_TRUE(stage[1]->IsActive());
    stage[1]->FinishGame();
    stage[2]->FinishGame();
    EXPECT_EQ(TakeLog(), "OnStageFinished_2_x OnStageStarted_3_x OnStageFinished_3_x OnFinished_Stages");
    EXPECT_TRUE(stages->IsFinished());
    EXPECT_FALSE(stages->WasSkipped());
}

TEST_F(StageMinigameTest, AStageMinigameLoadedInTheMiddleGoesOnWithTheNextStageAndHearsEachEndOnce)
{
    Build(2);
    stages->StartGame();
    EXPECT_EQ(TakeLog(), "OnStageStarted_1_x");
    const std::string saved = SaveMapXml(h);
    h->Shutdown();
    h = LoadMapXml(saved);
    ASSERT_TRUE(h);
    auto loaded = CastByClassDescriptor<CStageMinigame>(h->FindObjectByPath("Stages"));
    auto first = CastByClassDescriptor<CTestMinigame>(h->FindObjectByPath("S1"));
    auto second = CastByClassDescriptor<CTestMinigame>(h->FindObjectByPath("S2"));
    ASSERT_TRUE(loaded && first && second);
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_TRUE(first->IsActive());
    // Entering initialises the stage minigame again, which connects to its stages again.
    loaded->Enter();
    first->FinishGame();
    EXPECT_EQ(TakeLog(), "OnStageFinished_1_x OnStageStarted_2_x");
    second->FinishGame();
    EXPECT_EQ(TakeLog(), "OnStageFinished_2_x OnFinished_Stages");
    EXPECT_TRUE(loaded->IsFinished());
}

TEST_F(StageMinigameTest, WithoutAutostartTheNextStageWaitsForTheAction)
{
    Build(3);
    stages->m_AutostartNextStage = false;
    auto action = MakeAs<CStartNextMgStageAction>("CStartNextMgStageAction", "Next");
    action->m_StageMinigame = stages;
    stages->StartGame();
    // A stage is active: the action starts nothing and says so.
    EXPECT_FALSE(action->Execute());
    stage[0]->FinishGame();
    EXPECT_EQ(TakeLog(), "OnStageStarted_1_x OnStageFinished_1_x");
    EXPECT_FALSE(stage[1]->IsActive());
    stages->ShowHint();
    EXPECT_EQ(TakeLog(), "OnShowHintWhenMGIsntActive_x");
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(TakeLog(), "OnStageStarted_2_x");
    EXPECT_TRUE(stage[1]->IsActive());
    stage[1]->FinishGame();
    stage[2]->StartGame();
    stage[2]->FinishGame();
    EXPECT_TRUE(stages->IsFinished());
    // After the last stage nothing is left to start.
    EXPECT_FALSE(action->Execute());
}

TEST_F(StageMinigameTest, ASkipEndsTheStagesAsItsTwoSwitchesSay)
{
    struct Case {
        bool startAll, noSkipInActive;
        const char* log;
        const char* finished; // which of the three stages are finished afterwards
    } cases[] = {
        {false, false, "OnStageStarted_1_x OnSkipped_S1 OnStageFinished_1_x OnFinished_Stages", "100"},
        // The running stage is finished, not skipped.
        {false, true, "OnStageStarted_1_x OnStageFinished_1_x OnFinished_Stages", "100"},
        // Every stage is started and skipped in turn; the stage minigame ends with the last.
        {true, false,
         "OnStageStarted_1_x OnSkipped_S1 OnStageFinished_1_x OnSkipped_S2 OnStageFinished_2_x OnSkipped_S3 "
         "OnStageFinished_3_x OnFinished_Stages",
         "111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startAll << " " << c.noSkipInActive);
        stage.clear();
        Build(3);
        stages->m_StartAndFinishAllOnSkip = c.startAll;
        stages->m_NoSkipInActiveStage = c.noSkipInActive;
        stages->StartGame();
        GameEventRecorder recorder;
        stages->RequestSkip();
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_TRUE(stages->IsFinished());
        std::string finished;
        for (const auto& sub : stage)
            finished += sub->IsFinished() ? "1" : "0";
        EXPECT_EQ(finished, c.finished);
        h->DeleteObject(stages);
        for (const auto& sub : stage)
            h->DeleteObject(sub);
    }
}

TEST_F(StageMinigameTest, AStageMinigameWithAllStagesFinishedStartsNoneAndASkipStillEndsIt)
{
    Build(2);
    for (const auto& sub : stage) {
        sub->StartGame();
        sub->FinishGame();
    }
    stages->StartGame();
    EXPECT_TRUE(stages->IsActive());
    EXPECT_EQ(TakeLog(), "");
    stages->RequestSkip();
    EXPECT_TRUE(stages->IsFinished());
    EXPECT_EQ(TakeLog(), "OnFinished_Stages");
}

TEST_F(StageMinigameTest, ASixthStageFinishingFiresNothingAndTheMapThatListsItLogsAnError)
{
    Build(6);
    for (size_t i = 0; i < 5; ++i)
        stage[i]->m_Finished = true;
    stages->StartGame();
    // The sixth stage starts, but it has no numbered events.
    EXPECT_TRUE(stage[5]->IsActive());
    EXPECT_EQ(TakeLog(), "");
    stage[5]->FinishGame();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FALSE(stages->IsFinished());

    // The same list read from a map is reported once, when it loads; five stages are fine.
    for (size_t count : {5u, 6u}) {
        SCOPED_TRACE(count);
        std::string list, subs;
        for (size_t i = 1; i <= count; ++i) {
            list += (list.empty() ? "" : "|") + Guid(41, int(10 + i));
            subs += Object("S" + std::to_string(i), "CTestMinigame", Guid(41, int(10 + i)), "");
        }
        const std::string text =
            Map(Object("Root", "CHierarchyRoot", Guid(41, 1), "",
                       Object("Stages", "CStageMinigame", Guid(41, 2), Property("Minigames", list)) + subs));
        ErrorLogCounter errors("CStageMinigame::PostLoad");
        auto map = LoadMapXml(text);
        ASSERT_TRUE(map);
        auto loaded = CastByClassDescriptor<CStageMinigame>(map->FindObjectByPath("Root.Stages"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->m_Minigames.size(), count);
        EXPECT_EQ(errors.errors(), count > 5 ? 1 : 0);
        map->Shutdown();
    }
}

TEST_F(StageMinigameTest, AnOlderMapsNumberedStageFieldsFillTheStageList)
{
    const std::string text = Map(Object(
        "Root", "CHierarchyRoot", Guid(42, 1), "",
        Object("Stages", "CStageMinigame", Guid(42, 2),
               Property("Minigame 1", Guid(42, 11)) + Property("Minigame 2", Guid(42, 12)) +
                   Property("Minigame 9", Guid(42, 13))) +
            Object("A", "CTestMinigame", Guid(42, 11), "") + Object("B", "CTestMinigame", Guid(42, 12), "") +
            Object("C", "CTestMinigame", Guid(42, 13), "")));
    auto map = LoadMapXml(text);
    ASSERT_TRUE(map);
    auto loaded = CastByClassDescriptor<CStageMinigame>(map->FindObjectByPath("Root.Stages"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->m_Minigames.size(), 2u);
    EXPECT_EQ(loaded->m_Minigames[0].Lock()->GetName(), "A");
    EXPECT_EQ(loaded->m_Minigames[1].Lock()->GetName(), "B");
    map->Shutdown();
}

TEST_F(StageMinigameTest, AStageMinigameOfTwoPlainStagesFromAMapReportsEachStageAndItsEnd)
{
    auto log = [](const std::string& name, int n) { return Object(name, "CMgLogAction", Guid(43, n), ""); };
    const std::string text = Map(Object(
        "Root", "CHierarchyRoot", Guid(43, 1), "",
        Object("HUD", "CHUD", Guid(43, 3), "") + Object("Sign", "CPanel", Guid(43, 13), "") +
            Object("Stages", "CStageMinigame", Guid(43, 2),
                   Property("Minigames", Guid(43, 11) + "|" + Guid(43, 13) + "|" + Guid(43, 12)),
                   log("OnStageStarted_1_x", 21) + log("OnStageFinished_1_x", 22) +
                       log("OnStageStarted_3_x", 23) + log("OnStageFinished_3_x", 24) +
                       log("OnFinished_Stages", 25) + Object("First", "CBaseMinigame", Guid(43, 11), "") +
                       Object("Second", "CBaseMinigame", Guid(43, 12), ""))));
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        // The second listed stage is no minigame: the map says so once, and the run passes it over.
        ErrorLogCounter errors("CStageMinigame::PostLoad");
        auto map = LoadMapXml(text);
        ASSERT_TRUE(map);
        EXPECT_EQ(errors.errors(), 1);
        if (binary) {
            std::vector<unsigned char> bytes;
            map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
            map->Shutdown();
            map = CHierarchy::Create(false);
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "stages.zullbin"), true);
        }
        auto loaded = CastByClassDescriptor<CStageMinigame>(map->FindObjectByPath("Root.Stages"));
        auto first = CastByClassDescriptor<CBaseMinigame>(map->FindObjectByPath("Root.Stages.First"));
        auto second = CastByClassDescriptor<CBaseMinigame>(map->FindObjectByPath("Root.Stages.Second"));
        ASSERT_TRUE(loaded && first && second);
        ASSERT_EQ(loaded->m_Minigames.size(), 3u);
        map->Activate();
        EventLog().clear();
        loaded->StartGame();
        EXPECT_TRUE(first->IsActive());
        EXPECT_EQ(TakeLog(), "OnStageStarted_1_x");
        first->FinishGame();
        EXPECT_EQ(TakeLog(), "OnStageFinished_1_x OnStageStarted_3_x");
        EXPECT_TRUE(second->IsActive());
        second->FinishGame();
        EXPECT_EQ(TakeLog(), "OnStageFinished_3_x OnFinished_Stages");
        EXPECT_TRUE(loaded->IsFinished());
        map->Shutdown();
    }
}

TEST_F(StageMinigameTest, AMultiMinigameFinishesWhenItsFilledSlotsHaveFinished)
{
    auto multi = MakeAs<CMultiMinigame>("CMultiMinigame", "Multi");
    auto a = MakeAs<CTestMinigame>("CTestMinigame", "A");
    auto b = MakeAs<CTestMinigame>("CTestMinigame", "B");
    multi->m_Minigame2 = a;
    multi->m_Minigame4 = b;
    for (int i = 1; i <= 5; ++i)
        LogOn(multi, "OnMGFinished_" + std::to_string(i), "x");
    LogOn(multi, "OnFinished", "Multi");
    multi->StartGame();
    EXPECT_TRUE(a->IsActive() && b->IsActive());
    EXPECT_TRUE(a->GetDontTouchHUD() && b->GetDontTouchHUD());
    b->FinishGame();
    EXPECT_EQ(TakeLog(), "OnMGFinished_4_x");
    EXPECT_FALSE(multi->IsFinished());
    a->FinishGame();
    EXPECT_EQ(TakeLog(), "OnMGFinished_2_x OnFinished_Multi");
    EXPECT_TRUE(multi->IsFinished());
}

TEST_F(StageMinigameTest, SkippingAMultiMinigameSkipsEveryUnfinishedSlotAndAnEmptyOneStillEnds)
{
    auto multi = MakeAs<CMultiMinigame>("CMultiMinigame", "Multi");
    auto a = MakeAs<CTestMinigame>("CTestMinigame", "A");
    auto b = MakeAs<CTestMinigame>("CTestMinigame", "B");
    multi->m_Minigame1 = a;
    multi->m_Minigame5 = b;
    multi->StartGame();
    b->PauseGame();
    multi->RequestSkip();
    EXPECT_TRUE(a->IsFinished() && b->IsFinished());
    EXPECT_EQ(a->solves + b->solves, 2);
    EXPECT_TRUE(multi->IsFinished());

    // No sub-minigame to report its end: the skip finishes the multi minigame itself.
    auto empty = MakeAs<CMultiMinigame>("CMultiMinigame", "Empty");
    empty->StartGame();
    empty->RequestSkip();
    EXPECT_TRUE(empty->IsFinished());
}

// A stage minigame its map marks as running ("Active" 1) is running once its map is entered: its first stage
// begins, in both map forms, with no word of warning. One saved while its first stage ran keeps that stage
// running and begins none again; one not marked begins nothing until it is started.
TEST_F(StageMinigameTest, AStageMinigameMarkedActiveInItsMapBeginsItsFirstStageOnEntryInBothForms)
{
    const struct {
        const char* what;
        const char* active;           // the stage minigame's "Active"
        const char* firstTimeStarted; // its "FirstTimeStarted"
        const char* stageActive;      // its first stage's "Active"
        bool begun;                   // the stage minigame begins its first stage on entry
    } cases[] = {
        {"marked active", "1", "1", "0", true},
        {"saved while its first stage ran", "1", "0", "1", false},
        {"not marked", "0", "1", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Map(Object(
            "Root", "CHierarchyRoot", Guid(42, 1), "",
            Object("Stages", "CStageMinigame", Guid(42, 2),
                   Property("Minigames", Guid(42, 3) + "|" + Guid(42, 4)) + Property("Active", c.active) +
                       Property("FirstTimeStarted", c.firstTimeStarted),
                   Object("OnStageStarted_1_log", "CMgLogAction", Guid(42, 5), "")) +
                Object("S1", "CTestMinigame", Guid(42, 3),
                       Property("Active", c.stageActive) + Property("FirstTimeStarted", c.firstTimeStarted) +
                           Property("No Input", "1")) +
                Object("S2", "CTestMinigame", Guid(42, 4), Property("No Input", "1"))));
        LoadInBothForms(
            text, "rooms/stages", "CStageMinigame::PostLoad",
            [&](const std::string&, const ErrorLogCounter& log, const std::shared_ptr<CHierarchy>& map) {
                EXPECT_EQ(log.errors(), 0) << log.last();
                EventLog().clear();
                map->Activate();
                auto s1 = CastByClassDescriptor<CTestMinigame>(map->FindObjectByPath("Root.S1"));
                auto s2 = CastByClassDescriptor<CTestMinigame>(map->FindObjectByPath("Root.S2"));
                ASSERT_TRUE(s1 && s2);
                EXPECT_EQ(TakeLog(), c.begun ? "OnStageStarted_1_log" : "");
                EXPECT_EQ(s1->starts, c.begun ? 1 : 0);
                EXPECT_EQ(s1->IsActive(), c.stageActive[0] == '1' || c.begun);
                EXPECT_FALSE(s2->IsActive());
                map->Deactivate();
            });
    }
}

// A stage is a widget: one that can take input while an earlier stage runs, lying over it, takes the clicks
// meant for its objects. The load warns of such a stage in both map forms, naming it, the earlier stage and
// the way out; a stage with "No Input" 1, one beside the earlier stage, one of no size, one hidden in its
// map until its turn comes (also inside a hidden holder), one placed before the earlier stage among the
// objects (which lies under it), and one that lies over the earlier stage but beside its bell (the click
// target of that stage) give no word.
TEST_F(StageMinigameTest, AStageThatTakesClicksOverAnEarlierStageIsWarnedOfInBothForms)
{
    const std::string full = Property("Width", "1024") + Property("Height", "768");
    enum class Place { InOrder, SecondFirst, SecondInHiddenHolder };
    const struct {
        const char* what;
        std::string first, second; // the two stages' fields
        bool warned;
        Place place = Place::InOrder;
    } cases[] = {
        {"the second over the first", full, full, true},
        {"the second takes no input", full, full + Property("No Input", "1"), false},
        {"side by side", Property("Width", "400") + Property("Height", "300"),
         Property("Position", "500:0") + Property("Width", "400") + Property("Height", "300"), false},
        {"the second of size 0", full, Property("Width", "0") + Property("Height", "0"), false},
        {"the second of the default size", full, "", true},
        {"the second hidden until its turn", full, full + Property("Visible", "0"), false},
        {"the second in a holder hidden until its turn", full, full, false, Place::SecondInHiddenHolder},
        {"the second placed before the first", full, full, false, Place::SecondFirst},
        {"the second over the first but beside its bell", full,
         Property("Position", "300:300") + Property("Width", "400") + Property("Height", "300"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier stage's click target, in its top left corner.
        const std::string low = Object("Low", "CBaseMinigame", Guid(43, 3), c.first,
                                       Object("Bell", "CMinigameObject", Guid(43, 6), SquareAt(60, 60, 80)));
        std::string high = Object("High", "CBaseMinigame", Guid(43, 4), c.second);
        if (c.place == Place::SecondInHiddenHolder)
            high = Object("Holder", "CWidget", Guid(43, 5), Property("Visible", "0"), high);
        const std::string text = Map(Object(
            "Root", "CHierarchyRoot", Guid(43, 1), "",
            Object("Stages", "CStageMinigame", Guid(43, 2),
                   full + Property("No Input", "1") + Property("Minigames", Guid(43, 3) + "|" + Guid(43, 4)),
                   c.place == Place::SecondFirst ? high + low : low + high)));
        LoadInBothForms(
            text, "rooms/chimes", "CStageMinigame::PostLoad",
            [&](const std::string& file, const ErrorLogCounter& log, const std::shared_ptr<CHierarchy>&) {
                EXPECT_EQ(log.errors(), c.warned ? 1 : 0) << log.last();
                if (c.warned) {
                    EXPECT_EQ(
                        log.count({file + ": object 'High' (CBaseMinigame), field \"No Input\": this stage "
                                          "of 'Stages' (CStageMinigame) takes clicks over the earlier stage "
                                          "'Low' (CBaseMinigame)",
                                   "give the stage \"No Input\" 1",
                                   "see docs/making-a-game.md, 'A minigame'"}),
                        1)
                        << log.last();
                }
            });
    }
}

namespace {

constexpr int kChimes = 44;

std::string ChimesGuid(int n)
{
    return Guid(kChimes, n);
}

// A stage of the chimes: a plain minigame as large as the screen that takes no input itself, solved by a
// click on its bell (its "OnClick" finishes the stage).
std::string Chime(const std::string& name, int id, int x)
{
    const std::string full =
        Property("Width", "1024") + Property("Height", "768") + Property("No Input", "1");
    return Object(name, "CBaseMinigame", ChimesGuid(id), full,
                  Object(name + "Bell", "CMinigameObject", ChimesGuid(id + 1),
                         SquareAt(x, 300, 160) + Property("Texture Name", "bell.png"),
                         Object("OnClick", "CHierarchyObject", ChimesGuid(id + 2), "",
                                Object("Struck", "CFinishMinigameAction", ChimesGuid(id + 3),
                                       Property("Target", ChimesGuid(id))))));
}

// Two stages, struck low first, then high; the stage minigame logs its stages' starts and its own end.
std::string ChimesMap(const std::string& extra = "")
{
    return Map(
        Object("Board", "CHierarchyRoot", ChimesGuid(1), "",
               Object("Game", "CStageMinigame", ChimesGuid(2),
                      Property("Width", "1024") + Property("Height", "768") + Property("No Input", "1") +
                          Property("Minigames", ChimesGuid(10) + "|" + ChimesGuid(20)) + extra,
                      Chime("Low", 10, 250) + Chime("High", 20, 700) +
                          EventLogs(kChimes, 30,
                                    {"OnStageStarted_1", "OnStageStarted_2", "OnFinished", "OnSkipped"}))));
}

} // namespace

class StageBoardTest : public MinigameKit {
protected:
    std::shared_ptr<CStageMinigame> game;
    std::shared_ptr<CBaseMinigame> low, high;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CStageMinigame>("Board.Game");
        low = Find<CBaseMinigame>("Board.Game.Low");
        high = Find<CBaseMinigame>("Board.Game.High");
        ASSERT_TRUE(game && low && high);
    }
    void Strike(const std::shared_ptr<CBaseMinigame>& stage)
    {
        Tap(Find<CHierarchyObject2D>("Board.Game." + stage->GetName() + "." + stage->GetName() + "Bell"));
    }
    // The marked-running table's row: the low bell, then the high one.
    std::string MarkedRunningMap() { return MarkedRunning(ChimesMap(), "CStageMinigame"); }
    void SolveByHand()
    {
        Strike(low);
        Strike(high);
    }
};

// Marked as running in its map, the stage minigame begins its first stage when its map is entered; saved
// with its second stage running and loaded (in both forms), it begins no stage again and plays on there.
TEST_F(StageBoardTest, MarkedRunningItBeginsItsFirstStageOnEntryAndASaveInTheMiddlePlaysOn)
{
    Open(MarkedRunningMap());
    EXPECT_EQ(RaisedEvents(), std::vector<std::string>({"OnStageStarted_1"}));
    EXPECT_TRUE(low->IsActive());
    Strike(high); // not its turn: the high stage has not begun
    EXPECT_FALSE(high->IsFinished());
    Strike(low);
    EXPECT_TRUE(low->IsFinished());
    EXPECT_TRUE(high->IsActive());
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            return std::to_string(low->IsFinished()) + std::to_string(high->IsActive()) +
                   std::to_string(game->IsActive());
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(Raised("OnStageStarted_1"), 1);
    EXPECT_EQ(Raised("OnStageStarted_2"), 1);
    Strike(high);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

INSTANTIATE_TYPED_TEST_SUITE_P(StageMinigame, MarkedRunningTable, StageBoardTest);

} // namespace MinigameTest
