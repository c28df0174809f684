// The demo's story steps against a crash, in both map forms (its packs, and its source folders in XML):
// every step of the walkthrough is kept by a kill -9 a few seconds after it, without a switch, a win or a
// quit in between (the jar on the shed's hook and the candle in the lantern's holder among them, which go
// into item boxes); and what the player has been shown (an achievement's banner, a place's first-visit lines
// and highlight, the hint button's tutorial) is never shown again by the next start, whether the kill came
// while it showed or after it; a minute of play that changes nothing the save keeps writes no file; and a
// switch into a close-up straight after a step, whose save is still on its job, waits for nothing on the
// game's thread, and the two saves land one after the other.
#include "demo_fixture.h"
#include "file_events.h"

#include "game/hud/highlight.h"
#include "platform/durable_file.h"
#include "platform/platform_files.h"
#include "project/save.h"
#include "scenario/scenario.h"
#include "support/counting_durable_layer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace Tovik;

namespace DemoStepSaves {

// What a player sees within seconds after a step: the kill comes within this time.
constexpr double kSoon = 3.0;

struct DemoStepSaveTest : DemoTest::DemoFixture {
    // The demo played from its source folders, maps in XML (the build links them beside the test programs),
    // instead of its packs; its fonts from the packed demo's root folder.
    void UseTheDemoInXml()
    {
        const std::string here = GetExecutableDirectory();
        UseGameFolder(here + "/demo_xml", here + "/../demo/Game");
    }
    // The game killed (its files left as they are on disk), started again, and the menu's Start, which goes
    // on in the node.
    void KillAndGoOnAt(const std::string& node)
    {
        ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
        ASSERT_NO_FATAL_FAILURE(StartAt(node));
    }
    // The first object of the active map of that name, empty when there is none.
    HierarchyObjectPtr Named(const std::string& name) const
    {
        std::vector<HierarchyObjectPtr> all;
        if (std::shared_ptr<CHierarchy> map = Project()->GetActiveMap())
            map->CollectObjects(all);
        for (const HierarchyObjectPtr& object : all)
            if (object->GetName() == name)
                return object;
        return nullptr;
    }
    // The achievement banners under way: the copies of the presentation's scenario under its place in the
    // HUD (each deletes itself at its end).
    int BannersPlaying() const
    {
        HierarchyObjectPtr place = Named("AchievementPlace");
        int playing = 0;
        for (unsigned i = 0; place && i < place->GetChildCount(); ++i)
            if (auto banner = CastByClassDescriptor<CScenario>(place->GetChildObject(i)))
                playing += banner->IsPlaying();
        return playing;
    }
    // Frames for the seconds, with every remark's text key shown on some frame collected.
    std::vector<std::string> RemarksWhilePlaying(double seconds)
    {
        std::vector<std::string> keys;
        for (int frame = 0; frame < int(seconds * 30); ++frame) {
            Play(1.0 / 30);
            const std::string key = RemarkKey();
            if (!key.empty() && (keys.empty() || keys.back() != key))
                keys.push_back(key);
        }
        return keys;
    }
    std::shared_ptr<CHighLight> LanternHighlight() const { return InGarden<CHighLight>("LanternHighlight"); }
};

// ---- every step of the walkthrough, kept by a kill soon after it

struct SStepCase {
    const char* name;
    // Where the step is played from: a saved stage of the story, or a new game from the menu.
    bool fromStage;
    DemoTest::DemoFixture::Stage stage;
    void (*step)(DemoStepSaveTest&);
    // The node the player is in after the step, where the next start goes on.
    const char* node;
    void (*check)(DemoStepSaveTest&);
};

using Stage = DemoTest::DemoFixture::Stage;
using FileEvents::CHeldDisk;

void IntoTheGarden(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.EnterTheGarden());
    test.Play(6.0);
}

void OpenTheShedDoor(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.OpenTheShedDoorInANewGame());
}

void CatchTheGlowwormsWithoutAHint(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.OpenTheFlowerbed());
    ASSERT_NO_FATAL_FAILURE(test.CatchTheGlowworms());
}

const SStepCase kStepCases[] = {
    {"TheKeyTaken", false, Stage::DoorOpen,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(IntoTheGarden(test));
         ASSERT_NO_FATAL_FAILURE(test.PickUpTheKey());
     },
     "Garden",
     [](DemoStepSaveTest& test) { EXPECT_EQ(test.Key()->GetObjectState(), CItem::kStateInInventory); }},
    // The found window left standing: the key is the player's all the same, in the bar after a restart.
    {"TheKeyTakenItsWindowLeftOpen", false, Stage::DoorOpen,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(IntoTheGarden(test));
         test.Click(250, 690);
         test.Play(0.6);
         ASSERT_TRUE(test.InHud<CNewObjectPanel>("NewObject")->IsShown());
     },
     "Garden",
     [](DemoStepSaveTest& test) {
         EXPECT_FALSE(test.InGarden<CActiveElement>("KeyInTheGrass")->IsVisibleInTree())
             << "the key lies in the grass again";
         if (!test.InHud<CNewObjectPanel>("NewObject")->IsShown()) {
             EXPECT_EQ(test.Key()->GetObjectState(), CItem::kStateInInventory);
         }
     }},
    {"TheDoorOpened", false, Stage::DoorOpen, &OpenTheShedDoor, "Garden",
     [](DemoStepSaveTest& test) {
         EXPECT_EQ(test.Door()->GetCurrentState(), "Open");
         EXPECT_EQ(test.Key()->GetObjectState(), CItem::kStateUsedUp);
     }},
    {"TheMatchesTaken", true, Stage::DoorOpen,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.PickUpTheMatches()); }, "Garden",
     [](DemoStepSaveTest& test) {
         EXPECT_EQ(test.Item("Matches")->GetObjectState(), CItem::kStateInInventory);
         EXPECT_TRUE(test.PadlockGame()->IsFinished());
     }},
    {"TheJarTakenItsWindowLeftOpen", true, Stage::MatchesInTheBar,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         test.Click(300, 266);
         test.Play(0.6);
         ASSERT_TRUE(test.InHud<CNewObjectPanel>("NewObject")->IsShown());
     },
     "Shed",
     [](DemoStepSaveTest& test) {
         EXPECT_FALSE(test.InShed<CActiveElement>("JarOnTheShelf")->IsVisibleInTree())
             << "the jar stands on the shelf again";
         if (!test.InHud<CNewObjectPanel>("NewObject")->IsShown()) {
             EXPECT_EQ(test.Item("EmptyJar")->GetObjectState(), CItem::kStateInInventory);
         }
     }},
    {"TheJarTaken", true, Stage::MatchesInTheBar,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         ASSERT_NO_FATAL_FAILURE(test.PickUpElement("EmptyJar", test.InShed<CActiveElement>("JarOnTheShelf"),
                                                    300, 266, "ITEM_JAR_EMPTY"));
     },
     "Shed",
     [](DemoStepSaveTest& test) {
         EXPECT_EQ(test.Item("EmptyJar")->GetObjectState(), CItem::kStateInInventory);
     }},
    {"TheGlowwormsCaught", true, Stage::JarInTheBar, &CatchTheGlowwormsWithoutAHint, "Garden",
     [](DemoStepSaveTest& test) {
         EXPECT_EQ(test.Item("GlowJar")->GetObjectState(), CItem::kStateInInventory);
     }},
    // An item put into a box: the jar hangs on the hook, which lights the shed.
    {"TheJarHungOnTheHook", true, Stage::GlowJarInTheBar,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
     },
     "Shed",
     [](DemoStepSaveTest& test) {
         EXPECT_FALSE(test.InShed<CWidget>("Darkness")->IsVisible()) << "the shed is lit";
         EXPECT_NE(test.Item("GlowJar")->GetObjectState(), CItem::kStateInInventory)
             << "the jar hangs on its hook";
     }},
    {"TheCandleWon", true, Stage::GlowJarInTheBar,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
         ASSERT_NO_FATAL_FAILURE(test.TakeTheCandleFromTheWorkbench());
     },
     "Shed",
     [](DemoStepSaveTest& test) {
         EXPECT_EQ(test.Item("Candle")->GetObjectState(), CItem::kStateInInventory);
     }},
    {"TheCagePutRight", true, Stage::CandleInTheBar,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.PutTheCageRight()); }, "Garden",
     [](DemoStepSaveTest& test) {
         EXPECT_TRUE(test.CageGame()->IsFinished());
         EXPECT_FALSE(test.Cage()->IsVisible());
     }},
    // An item put into a box: the candle stands in the lantern's holder.
    {"TheCandleInTheLantern", true, Stage::CageOpen,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.Use(test.Item("Candle"), 480, 495)); },
     "Garden",
     [](DemoStepSaveTest& test) {
         EXPECT_EQ(test.Item("Candle")->GetObjectState(), CItem::kStateInScene) << "the candle in its holder";
         EXPECT_TRUE(test.Holder()->GetInsertedItem());
     }},
};

// A case of a table, in one map form of the demo ("bin": its packs, "xml": its source folders).
template <class Case>
struct DemoInBothFormsTest : DemoStepSaveTest, ::testing::WithParamInterface<std::tuple<Case, const char*>> {
    void SetUp() override
    {
        if (std::string(std::get<1>(this->GetParam())) == "xml")
            UseTheDemoInXml();
        DemoStepSaveTest::SetUp();
    }
    // The case's own start: its saved stage of the story, or the new game the fixture began.
    const Case& BeginTheCase()
    {
        const Case& c = std::get<0>(this->GetParam());
        if (c.fromStage)
            StartFrom(c.stage);
        return c;
    }
    static std::string Name(const ::testing::TestParamInfo<std::tuple<Case, const char*>>& info)
    {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    }
};

struct DemoStepSaveCaseTest : DemoInBothFormsTest<SStepCase> {};

TEST_P(DemoStepSaveCaseTest, AStepIsKeptByAKillSecondsAfterIt)
{
    const SStepCase& c = BeginTheCase();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(c.step(*this));
    ASSERT_EQ(CurrentNode(), c.node);
    ASSERT_NO_FATAL_FAILURE(c.check(*this)) << "as played";
    Play(kSoon);
    ASSERT_NO_FATAL_FAILURE(KillAndGoOnAt(c.node));
    ASSERT_NO_FATAL_FAILURE(c.check(*this));
}

INSTANTIATE_TEST_SUITE_P(Steps, DemoStepSaveCaseTest,
                         ::testing::Combine(::testing::ValuesIn(kStepCases), ::testing::Values("bin", "xml")),
                         &DemoStepSaveCaseTest::Name);

// ---- what the player has been shown, killed while it shows and after it

struct SShownCase {
    const char* name;
    bool fromStage;
    Stage stage;
    // Up to the moment the presentation starts.
    void (*start)(DemoStepSaveTest&);
    // Seconds played from there to the kill: while it shows, or well after it ended.
    double untilTheKill;
    const char* node;
    // Asserted before the kill (that it shows, or has ended), then after the next start (that it does not
    // show again).
    void (*before)(DemoStepSaveTest&);
    void (*after)(DemoStepSaveTest&);
};

void ExpectABanner(DemoStepSaveTest& test)
{
    EXPECT_EQ(test.BannersPlaying(), 1) << "the banner shows";
}

void ExpectNoBanner(DemoStepSaveTest& test)
{
    EXPECT_EQ(test.BannersPlaying(), 0) << "the banner shows";
    test.Play(1.0);
    EXPECT_EQ(test.BannersPlaying(), 0) << "the banner shows";
}

void ExpectNoBannerAgain(DemoStepSaveTest& test)
{
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_EQ(test.BannersPlaying(), 0) << "the banner plays again, frame " << frame;
        test.Play(1.0 / 30);
    }
}

void ExpectTheTutorialOpen(DemoStepSaveTest& test)
{
    EXPECT_TRUE(test.HintTutorial()->IsShown());
}

void ExpectTheTutorialNotShown(DemoStepSaveTest& test)
{
    test.Play(1.0);
    EXPECT_FALSE(test.HintTutorial()->IsShown()) << "the tutorial is shown again";
    EXPECT_FALSE(CTutorialObject::GetInstance()) << "a tutorial holds the clicks";
    EXPECT_EQ(test.Key()->GetObjectState(), CItem::kStateInInventory);
}

// The remarks of the first visits of the garden and of the shed.
constexpr char kGardenWelcome[] = "GARDEN_WELCOME";
constexpr char kShedWelcome[] = "SHED_WELCOME";

template <const char* Key> void ExpectTheLinesShown(DemoStepSaveTest& test)
{
    EXPECT_EQ(test.RemarkKey(), Key);
}

template <const char* Key> void ExpectTheLinesNotAgain(DemoStepSaveTest& test)
{
    const std::vector<std::string> shown = test.RemarksWhilePlaying(4.0);
    for (const std::string& key : shown)
        EXPECT_NE(key, Key) << "the first visit's lines play again";
}

void ExpectTheLanternHighlighted(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheLinesShown<kGardenWelcome>(test));
    EXPECT_TRUE(test.LanternHighlight()->IsActive()) << "the lantern is highlighted";
}

void ExpectNoFirstVisitInTheGarden(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheLinesNotAgain<kGardenWelcome>(test));
    EXPECT_FALSE(test.LanternHighlight()->IsActive()) << "the lantern is highlighted again";
}

void Nothing(DemoStepSaveTest&) {}

// The hidden-object round on the workbench, whose first visit's lines come at its first entry; the round
// is saved as it stands, with its finds.
constexpr char kWorkbenchWelcome[] = "HO_WELCOME";

void IntoTheLitWorkbench(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
    ASSERT_NO_FATAL_FAILURE(test.EnterTheWorkbench());
}

void ExpectTheHammerFound(DemoStepSaveTest& test)
{
    EXPECT_TRUE(test.Thing("Hammer")->IsFound());
}

// The round goes on as it began, with nothing found, and without the first visit's lines.
void ExpectTheRoundAsItBeganWithoutItsLines(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheLinesNotAgain<kWorkbenchWelcome>(test));
    for (const std::string& name : DemoStepSaveTest::ThingNames())
        EXPECT_FALSE(test.Thing(name)->IsFound()) << name << " was found in a round saved half-done";
    EXPECT_TRUE(test.WorkbenchRound()) << "the round is played on";
}

// The round goes on with the hammer found and nothing else, and without the first visit's lines.
void ExpectTheRoundWithTheHammerWithoutItsLines(DemoStepSaveTest& test)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTheLinesNotAgain<kWorkbenchWelcome>(test));
    for (const std::string& name : DemoStepSaveTest::ThingNames())
        EXPECT_EQ(test.Thing(name)->IsFound(), name == "Hammer") << name;
    EXPECT_TRUE(test.WorkbenchRound()) << "the round is played on";
}

const SShownCase kShownCases[] = {
    {"TheShedIsOpenBannerWhileItShows", false, Stage::DoorOpen, &OpenTheShedDoor, kSoon, "Garden",
     &ExpectABanner, &ExpectNoBannerAgain},
    {"TheShedIsOpenBannerWellAfter", false, Stage::DoorOpen, &OpenTheShedDoor, 12.0, "Garden",
     &ExpectNoBanner, &ExpectNoBannerAgain},
    {"SharpEyesBannerWhileItShows", true, Stage::JarInTheBar, &CatchTheGlowwormsWithoutAHint, 0.0, "Garden",
     &ExpectABanner, &ExpectNoBannerAgain},
    {"SharpEyesBannerWellAfter", true, Stage::JarInTheBar, &CatchTheGlowwormsWithoutAHint, 13.0, "Garden",
     &ExpectNoBanner, &ExpectNoBannerAgain},
    {"TheGardensFirstLinesWhileTheyShow", false, Stage::DoorOpen,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.EnterTheGarden()); }, kSoon, "Garden",
     &ExpectTheLanternHighlighted, &ExpectNoFirstVisitInTheGarden},
    {"TheGardensFirstLinesWellAfter", false, Stage::DoorOpen,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.EnterTheGarden()); }, 12.0, "Garden", &Nothing,
     &ExpectNoFirstVisitInTheGarden},
    {"TheShedsFirstLinesWhileTheyShow", true, Stage::DoorOpen,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.EnterTheShed()); }, kSoon - 1.0, "Shed",
     &ExpectTheLinesShown<kShedWelcome>, &ExpectTheLinesNotAgain<kShedWelcome>},
    {"TheShedsFirstLinesWellAfter", true, Stage::DoorOpen,
     [](DemoStepSaveTest& test) { ASSERT_NO_FATAL_FAILURE(test.EnterTheShed()); }, 10.0, "Shed", &Nothing,
     &ExpectTheLinesNotAgain<kShedWelcome>},
    // The key taken brings the hint button's tutorial up; it is left standing open.
    {"TheHintTutorialWhileItStandsOpen", false, Stage::DoorOpen,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(IntoTheGarden(test));
         ASSERT_NO_FATAL_FAILURE(test.PickUp("RustyKey", "KeyInTheGrass", 250, 690, "ITEM_KEY_RUSTY"));
     },
     kSoon, "Garden", &ExpectTheTutorialOpen, &ExpectTheTutorialNotShown},
    {"TheHintTutorialAfterItsAnswer", false, Stage::DoorOpen,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(IntoTheGarden(test));
         ASSERT_NO_FATAL_FAILURE(test.PickUpTheKey());
     },
     kSoon, "Garden", &Nothing, &ExpectTheTutorialNotShown},
    {"TheWorkbenchsFirstLinesWhileTheyShow", true, Stage::GlowJarInTheBar, &IntoTheLitWorkbench, kSoon - 1.0,
     "Workbench", &ExpectTheLinesShown<kWorkbenchWelcome>, &ExpectTheRoundAsItBeganWithoutItsLines},
    // A thing found after the lines is a step: the round is saved as it stands, with the find.
    {"TheWorkbenchsFirstLinesWellAfterAThingFound", true, Stage::GlowJarInTheBar,
     [](DemoStepSaveTest& test) {
         ASSERT_NO_FATAL_FAILURE(IntoTheLitWorkbench(test));
         test.Play(5.0);
         ASSERT_NO_FATAL_FAILURE(test.FindTheThing("Hammer"));
     },
     10.0, "Workbench", &ExpectTheHammerFound, &ExpectTheRoundWithTheHammerWithoutItsLines},
};

struct DemoShownOnceTest : DemoInBothFormsTest<SShownCase> {};

TEST_P(DemoShownOnceTest, WhatThePlayerWasShownIsNotShownAgainAfterAKill)
{
    const SShownCase& c = BeginTheCase();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(c.start(*this));
    Play(c.untilTheKill);
    ASSERT_EQ(CurrentNode(), c.node);
    ASSERT_NO_FATAL_FAILURE(c.before(*this)) << "before the kill";
    ASSERT_NO_FATAL_FAILURE(KillAndGoOnAt(c.node));
    ASSERT_NO_FATAL_FAILURE(c.after(*this));
}

INSTANTIATE_TEST_SUITE_P(Presentations, DemoShownOnceTest,
                         ::testing::Combine(::testing::ValuesIn(kShownCases),
                                            ::testing::Values("bin", "xml")),
                         &DemoShownOnceTest::Name);

// ---- play that changes nothing the save keeps

struct DemoQuietPlayTest : DemoStepSaveTest, ::testing::WithParamInterface<const char*> {
    void SetUp() override
    {
        if (std::string(GetParam()) == "xml")
            UseTheDemoInXml();
        DemoStepSaveTest::SetUp();
    }
};

// A minute in the garden of a new game doing what keeps nothing new: the inventory bar brought up under the
// pointer and left, the tree's remark clicked, idle among the garden's own animations. No file is written.
// The next step, the rusty key picked up, is written within its delay.
TEST_P(DemoQuietPlayTest, AMinuteOfHoversRemarksAndIdleWritesNothingAndTheNextStepIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(IntoTheGarden(*this));
    Project()->WaitForSaveJob();

    TovikTest::CountingDurableLayer counting(GetDurableFileLayer());
    SetDurableFileLayer(&counting);
    const double start = PlayedSeconds();
    while (PlayedSeconds() - start < 60.0) {
        MovePointer(480, 740); // the bar comes up
        Play(1.5);
        EXPECT_FLOAT_EQ(CInventory::GetInstance()->GetOpenProgress(), 1.0f);
        MovePointer(500, 300);
        Play(1.5);
        Click(200, 380); // the tree
        Play(0.3);
        EXPECT_EQ(RemarkKey(), "GARDEN_TREE_REMARK");
        Play(6.7);
    }
    Project()->WaitForSaveJob();
    EXPECT_EQ(counting.files, 0) << counting.bytes << " bytes written";

    ASSERT_NO_FATAL_FAILURE(PickUp("RustyKey", "KeyInTheGrass", 250, 690, "ITEM_KEY_RUSTY"));
    Play(kSoon);
    Project()->WaitForSaveJob();
    SetDurableFileLayer(nullptr);
    EXPECT_GE(counting.Renamed("Save_01.zul"), 1) << "the step is written within its delay";
    ASSERT_NO_FATAL_FAILURE(KillAndGoOnAt("Garden"));
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, DemoQuietPlayTest, ::testing::Values("bin", "xml"));

// ---- a switch straight after a step, its save still written

// However the block that holds it ends, the held disk's job is let go and has written everything before
// the layer goes.
struct SLetTheJobGo {
    DemoStepSaveTest& test;
    CHeldDisk& disk;
    ~SLetTheJobGo()
    {
        disk.LetTheJobGo();
        test.WaitForBackgroundWork();
        test.Project()->WaitForSaveJob();
    }
};

struct SSwitchAfterAStepCase {
    const char* name;
    // The disk refuses the step's save as a full disk does, and takes the switch's.
    bool stepRefused;
    // The node a kill between the two saves goes on in, and whether the step is kept there.
    const char* nodeBetween;
    bool stepKeptBetween;
    // The switch is the garden's arrow back to the main menu (the story's part unloaded), not the toolbox
    // into the padlock's close-up; and the node a kill after both saves goes on in.
    bool intoTheMenu;
    const char* nodeAfter;
};

const SSwitchAfterAStepCase kSwitchAfterAStepCases[] = {
    {"BothWritten", false, "Garden", true, false, "Padlock"},
    {"TheStepsSaveRefused", true, "Garden", false, false, "Padlock"},
    {"IntoTheMenu_BothWritten", false, "Garden", true, true, "Garden"},
    {"IntoTheMenu_TheStepsSaveRefused", true, "Garden", false, true, "Garden"},
};

struct DemoSwitchAfterAStepTest : DemoStepSaveTest, ::testing::WithParamInterface<SSwitchAfterAStepCase> {};

// The shed door opened with the rusty key, and the locked toolbox clicked into the padlock's close-up (or
// the garden's arrow back to the main menu) while the step's save is still on its job, whose writes the disk
// holds: the switch is played through without a call of the durable writes on the game's thread nor a wait
// for the job (which the disk holds until the switch is over). Let go, the step's save lands whole, then the
// switch's, each file once, and a kill between them goes on in the garden with the door open; or, the step's
// refused, the switch's save carries it and lands, and nothing is told. A kill after them goes on in the
// padlock's close-up (or, by the menu's Start, in the garden) with the step kept.
TEST_P(DemoSwitchAfterAStepTest, WaitsNotForTheStepsSaveAndBothLandInOrder)
{
    const SSwitchAfterAStepCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(IntoTheGarden(*this));
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    Play(kSoon);
    Project()->WaitForSaveJob();

    CHeldDisk disk(GetDurableFileLayer(), userData.Path(), "Save_01.zul", c.stepRefused);
    {
        FileEvents::CLayerInUse inUse(disk);
        SLetTheJobGo letGo{*this, disk};
        disk.HoldTheJob();
        // The frames go on while the save's job is held, as the game's do.
        WaitForBackgroundWork(false);
        ASSERT_NO_FATAL_FAILURE(UseTheKeyOn(400, 520));
        ASSERT_EQ(Door()->GetCurrentState(), "Open");
        for (int frames = 0; Project()->IsStorySaveDue() && frames < 600; ++frames)
            Play(1.0 / 60);
        ASSERT_FALSE(Project()->IsStorySaveDue()) << "the step's save is taken";
        ASSERT_TRUE(Project()->IsSaveJobRunning());
        if (c.intoTheMenu) {
            ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
            ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        } else {
            ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
        }
        EXPECT_TRUE(disk.IsJobWaiting()) << "the step's save is still held after the switch";
        EXPECT_FALSE(disk.boundReached) << "the game's thread waited for the held job";
        EXPECT_EQ(disk.onGameThread, 0) << "the game's thread wrote a file";
    }
    Play(0.5);
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    EXPECT_FALSE(Project()->GetSave().IsFailureTold());
    const FileEvents::FolderState whole = FileEvents::ReadTree(userData.Path());
    // Whole saves, one after the other: the same files in the same order, each once in each.
    const size_t saves = c.stepRefused ? 1 : 2;
    ASSERT_EQ(disk.placed.size() % saves, 0u);
    const size_t each = disk.placed.size() / saves;
    const std::vector<std::string> first(disk.placed.begin(), disk.placed.begin() + each);
    EXPECT_EQ(std::vector<std::string>(disk.placed.end() - each, disk.placed.end()), first);
    EXPECT_EQ(std::count(first.begin(), first.end(), "Save_01.zul"), 1);
    EXPECT_GE(first.size(), 3u) << "the pack, the progress file and the player files";
    ASSERT_FALSE(disk.between.empty());

    struct SKill {
        const FileEvents::FolderState* folder;
        const char* node;
        bool stepKept;
    };
    for (const SKill& kill :
         {SKill{&disk.between, c.nodeBetween, c.stepKeptBetween}, SKill{&whole, c.nodeAfter, true}}) {
        SCOPED_TRACE(std::string("a kill that goes on in ") + kill.node);
        Close();
        FileEvents::WriteTree(userData.Path(), *kill.folder);
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ASSERT_NO_FATAL_FAILURE(StartAt(kill.node));
        EXPECT_EQ(Key()->GetObjectState(), kill.stepKept ? CItem::kStateUsedUp : CItem::kStateInInventory);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, DemoSwitchAfterAStepTest, ::testing::ValuesIn(kSwitchAfterAStepCases),
                         [](const ::testing::TestParamInfo<SSwitchAfterAStepCase>& info) {
                             return std::string(info.param.name);
                         });

// The first player opens the shed door with the rusty key and goes back to the menu, where a second player
// is made and the first chosen again. Then, with the disk holding every write of the save's job, the second
// player is chosen in the players' list and a third one made: the leaving players' progress files and the
// player files go to the job, one after the other, and each arriving player's files are read at once, with
// no call of the durable writes on the game's thread and no wait for the job. Let go, every file lands and
// each player's files are her own: the step and its achievement are the first player's, after a kill too,
// and the others have neither.
TEST_F(DemoStepSaveTest, APlayerChosenWhileTheSaveWritesWaitsNotForIt)
{
    auto doorEarned = [this] { return Earned("DoorOpened"); };
    // The players' list sorts by name: the player is chosen by hers.
    auto choose = [this](const std::string& name) {
        for (int slot = 0; slot < 3 && CurrentPlayer() != name; ++slot) {
            ASSERT_NO_FATAL_FAILURE(ChoosePlayer(slot));
        }
        ASSERT_EQ(CurrentPlayer(), name);
    };
    ASSERT_NO_FATAL_FAILURE(OpenTheShedDoorInANewGame());
    ASSERT_TRUE(doorEarned());
    Play(kSoon);
    const std::string first = CurrentPlayer();
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(MakePlayer("Ada"));
    ASSERT_NO_FATAL_FAILURE(choose(first));
    ASSERT_TRUE(doorEarned());
    Project()->WaitForSaveJob();

    CHeldDisk disk(GetDurableFileLayer(), userData.Path(), "Save_01.zul", false);
    {
        FileEvents::CLayerInUse inUse(disk);
        SLetTheJobGo letGo{*this, disk};
        disk.HoldTheJob();
        WaitForBackgroundWork(false);
        ASSERT_NO_FATAL_FAILURE(choose("Ada"));
        EXPECT_FALSE(doorEarned()) << "the second player's own achievements";
        ASSERT_NO_FATAL_FAILURE(MakePlayer("Bo"));
        EXPECT_FALSE(doorEarned()) << "the new player's own achievements";
        EXPECT_TRUE(Project()->IsSaveJobRunning());
        EXPECT_TRUE(disk.IsJobWaiting()) << "the first player's progress file is still held after the switch";
        EXPECT_FALSE(disk.boundReached) << "the game's thread waited for the held job";
        EXPECT_EQ(disk.onGameThread, 0) << "the game's thread wrote a file";
    }
    Play(0.5);
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    EXPECT_EQ(
        std::count(disk.placed.begin(), disk.placed.end(), CProject_Achievements::GetProgressFileName(first)),
        1)
        << "the first player's progress file, written once";
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_EQ(CurrentPlayer(), "Bo") << "the player files written after the switches";
    EXPECT_FALSE(doorEarned());
    ASSERT_NO_FATAL_FAILURE(choose("Ada"));
    EXPECT_FALSE(doorEarned());
    ASSERT_NO_FATAL_FAILURE(choose(first));
    EXPECT_TRUE(doorEarned()) << "the first player's achievement";
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    EXPECT_EQ(Door()->GetCurrentState(), "Open");
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateUsedUp);
}

// The candle put in while the disk holds the save's job and its step's save taken and held, then the forced
// way to the menu (the developer's key, the dashboard's menu): the game arrives at the menu without a wait
// for the held job nor a write on the game's thread (the switch's unit goes behind the step's). Let go, the
// step lands: after a restart the candle is in the lantern.
TEST_F(DemoStepSaveTest, TheForcedWayToTheMenuWaitsNotForAStepsSaveStillOnItsJob)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    // (No story pack ends the holding: the held disk's pack is none of the folder's.)
    CHeldDisk held(GetDurableFileLayer(), userData.Path(), "none", false);
    {
        FileEvents::CLayerInUse inUse(held);
        SLetTheJobGo letGo{*this, held};
        held.HoldTheJob();
        ASSERT_NO_FATAL_FAILURE(PutTheCandleInWhileTheJobIsHeld());
        Project()->ForceMainMenu();
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        EXPECT_TRUE(Project()->IsSaveJobRunning()) << "the candle's save is still held";
        EXPECT_TRUE(held.AwaitJobWaiting(std::chrono::seconds(10)));
        EXPECT_FALSE(held.boundReached) << "the game's thread waited for the held job";
        EXPECT_EQ(held.onGameThread, 0) << "the game's thread wrote a file";
    }
    Play(0.5);
    EXPECT_FALSE(Project()->GetSave().HasFailed());
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(StartAt("Garden"));
    EXPECT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInScene)
        << "the candle in its holder, after a restart";
}

} // namespace DemoStepSaves
