// Achievement progress through the running game: kept per profile across profile switches and restarts of
// the program in the real profile folder, values of a damaged progress file put back in range with the
// rest kept (a non-finite progress refused), the developer's "gain achievements", and the presentation queue
// with its cloned scenario.
#include "game/diary/achievement_fixture.h"

#include "game/diary/achievement_container.h"
#include "game/diary/achievement_finish.h"
#include "game/diary/achievement_kinds.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/project.h"
#include "project/save.h"
#include "scenario/scenario.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "widgets/label_variants.h"

#include <functional>
#include <limits>

namespace AchievementTest {

using namespace Tovik;

class AchievementProgressTest : public AchievementFixture {
protected:
    void CollectItem(float t) { Report(kCollect, 0, kItem, "", t); }
    void CollectDeed()
    {
        Ach<CEventAchievement>("Deed")->Collect();
        Process();
    }
    float Progress(const std::string& name) const { return Ach<CAchievement>(name)->GetProgress(); }
    // The titles shown by the copies of the presentation scenario playing under the target, oldest first.
    std::vector<std::string> Presented() const
    {
        std::vector<std::string> titles;
        auto target = RoomObject("Target");
        for (unsigned i = 0; target && i < target->GetChildCount(); ++i)
            if (auto scenario = CastByClassDescriptor<CScenario>(target->GetChildObject(i))) {
                auto title = CastByClassDescriptor<CLabel>(scenario->FindChild("Title"));
                titles.push_back(title ? title->GetText() : std::string("<no title>"));
            }
        return titles;
    }
    std::string PresentedTitle() const
    {
        const std::vector<std::string> titles = Presented();
        return titles.empty() ? std::string("<none>") : titles.back();
    }
};

TEST_F(AchievementProgressTest, EachProfileKeepsItsOwnProgressAcrossSwitchesAndRestarts)
{
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    manager->SelectProfile(ann);
    Process();
    ASSERT_EQ(Node()->GetLoadedProfileName(), "Ann");
    CollectItem(1);
    EXPECT_FLOAT_EQ(Progress("Items"), 0.5f);

    manager->SelectProfile(bob);
    Process();
    EXPECT_FLOAT_EQ(Progress("Items"), 0.0f);
    CollectDeed();
    EXPECT_TRUE(Ach<CAchievement>("Deed")->IsCompleted());

    manager->SelectProfile(ann);
    Process();
    // Ann's attempt goes on where it stood: one more item completes it.
    EXPECT_FLOAT_EQ(Progress("Items"), 0.5f);
    EXPECT_EQ(Ach<CBasicAchievement>("Items")->m_RepetitionCount, 1);
    EXPECT_FALSE(Ach<CAchievement>("Deed")->IsCompleted());
    CollectItem(2);
    EXPECT_TRUE(Ach<CAchievement>("Items")->IsCompleted());
    ASSERT_TRUE(manager->Save());

    StopGame();
    StartGame();
    manager = Manager();
    ASSERT_TRUE(manager->GetCurrentProfile());
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), "Ann");
    Process();
    EXPECT_TRUE(Ach<CAchievement>("Items")->IsCompleted());
    EXPECT_FALSE(Ach<CAchievement>("Deed")->IsCompleted());
    manager->SelectProfile(manager->FindProfileByName("Bob"));
    Process();
    EXPECT_TRUE(Ach<CAchievement>("Deed")->IsCompleted());
    EXPECT_FLOAT_EQ(Progress("Items"), 0.0f);
    // A new game resets what is not completed, and keeps what is.
    CollectItem(3);
    Container()->ResetForNewGame();
    EXPECT_FLOAT_EQ(Progress("Items"), 0.0f);
    EXPECT_EQ(Ach<CBasicAchievement>("Items")->m_RepetitionCount, 0);
    EXPECT_TRUE(Ach<CAchievement>("Deed")->IsCompleted());
}

TEST_F(AchievementProgressTest, OutOfRangeValuesOfAProgressFileAreRepairedAndTheRestIsKept)
{
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    Process();
    // Values no play can give, written into Ann's progress file when the profile changes.
    auto items = Ach<CBasicAchievement>("Items");
    items->m_Progress = std::numeric_limits<float>::quiet_NaN();
    items->m_LastState = 7;
    items->m_RepetitionCount = 1;
    Ach<CAchievement>("Deed")->m_Progress = 1.5f;
    auto clean = Ach<CFinishHiddenObjectAchievement>("Clean");
    clean->m_Progress = 0.25f;
    clean->m_LastState = kAchievementInProgress;
    clean->m_StartTime = std::numeric_limits<float>::infinity();
    manager->SelectProfile(manager->CreateProfile("Bob"));
    Process();
    manager->SelectProfile(ann);
    TovikTest::ErrorLogCounter errors;
    Process();
    ASSERT_EQ(Node()->GetLoadedProfileName(), "Ann");
    EXPECT_GE(errors.errors(), 4);
    items = Ach<CBasicAchievement>("Items");
    ASSERT_TRUE(items);
    EXPECT_FLOAT_EQ(items->GetProgress(), 0.0f);
    EXPECT_EQ(items->m_LastState, kAchievementIdle);
    EXPECT_EQ(items->m_RepetitionCount, 0);
    EXPECT_TRUE(Ach<CAchievement>("Deed")->IsCompleted());
    clean = Ach<CFinishHiddenObjectAchievement>("Clean");
    EXPECT_FLOAT_EQ(clean->GetProgress(), 0.25f);
    EXPECT_EQ(clean->m_LastState, kAchievementIdle);
    EXPECT_FLOAT_EQ(clean->m_StartTime, 0.0f);
    // The repaired achievements count again.
    CollectItem(1);
    CollectItem(2);
    EXPECT_TRUE(items->IsCompleted());
}

TEST_F(AchievementProgressTest, ANonFiniteProgressInAProgressFileIsRefusedAndNeverCompletesTheAchievement)
{
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    manager->SelectProfile(ann);
    Process();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float written;
        float loaded;
    } cases[] = {
        {"+inf", kInf, 0.0f},
        {"-inf", -kInf, 0.0f},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"negative", -0.5f, 0.0f},
        {"above 1", 1.5f, 1.0f},
        {"in range", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written into Ann's progress file when the profile changes, and read back when she comes back.
        Ach<CAchievement>("Deed")->m_Progress = c.written;
        manager->SelectProfile(bob);
        Process();
        // Her file is on disk before she comes back: read from it, not united with a later one of hers (a
        // case writes less than the one before it, which play never does).
        project->GetSave().WaitForJob();
        manager->SelectProfile(ann);
        TovikTest::ErrorLogCounter errors;
        Process();
        ASSERT_EQ(Node()->GetLoadedProfileName(), "Ann");
        auto deed = Ach<CAchievement>("Deed");
        ASSERT_TRUE(deed);
        EXPECT_FLOAT_EQ(deed->GetProgress(), c.loaded);
        EXPECT_EQ(deed->IsCompleted(), c.loaded == 1.0f);
        EXPECT_EQ(errors.errors(), c.loaded == c.written ? 0 : 1);
        // Loading presents nothing: no damaged value is announced as earned.
        EXPECT_TRUE(Presented().empty());
        EXPECT_TRUE(Container()->GetPresentationQueue().empty());
    }
    // A refused value leaves the achievement to be earned by play.
    manager->SelectProfile(bob);
    Process();
    manager->SelectProfile(ann);
    Process();
    EXPECT_FALSE(Ach<CAchievement>("Deed")->IsCompleted());
    CollectDeed();
    EXPECT_TRUE(Ach<CAchievement>("Deed")->IsCompleted());
}

TEST_F(AchievementProgressTest, GainAchievementsCompletesEveryAchievement)
{
    Manager()->CreateProfile("Ann");
    Process();
    project->ExecuteConsoleLine("gain achievements");
    for (const char* name : {"Items", "Deed", "Clean"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Ach<CAchievement>(name)->IsCompleted());
    }
    // Each reported itself collected; the progress is written with the profiles.
    EXPECT_EQ(Node()->GetQueuedEventCount(), 3u);
    Process();
    ASSERT_TRUE(Manager()->Save());
    // (On the save's job, as every write of the player files.)
    project->WaitForSaveJob();
    EXPECT_TRUE(IsFileListed(ProfileFolder() + CProject_Achievements::GetProgressFileName("Ann")));
}

TEST_F(AchievementProgressTest, CompletedAchievementsArePresentedByCopiesOfTheScenario)
{
    Manager()->CreateProfile("Ann");
    Process();
    auto title = CastByClassDescriptor<CLabel>(RoomObject("Show.Title"));
    ASSERT_TRUE(title);
    CollectDeed();
    EXPECT_EQ(Presented(), std::vector<std::string>{"ach_deed"});
    EXPECT_TRUE(Container()->IsPresenting());
    // Only the copy keeps the achievement's texts.
    EXPECT_EQ(title->GetText(), "");
    // "Items" completing meanwhile is presented at once, beside the deed's presentation still playing.
    CollectItem(1);
    CollectItem(2);
    EXPECT_EQ(Presented(), (std::vector<std::string>{"ach_deed", "ach_items"}));
    EXPECT_TRUE(Container()->GetPresentationQueue().empty());
    // Each copy deletes itself when it has played.
    Frames(10);
    EXPECT_TRUE(Presented().empty());
    EXPECT_FALSE(Container()->IsPresenting());
}

TEST_F(AchievementProgressTest, AnAchievementWaitingForAnEnterIsPresentedAtTheNextEnter)
{
    Manager()->CreateProfile("Ann");
    Process();
    auto waiting = MakeAchievement<CBasicAchievement>("CBasicAchievement", "Waiting");
    waiting->m_Type = kUse;
    waiting->m_Category = kItem;
    waiting->m_PresentOnNextEnterEvent = true;
    waiting->m_Title = "ach_waiting";
    Report(kUse, 0, kItem, "", 1);
    Frames(3);
    EXPECT_TRUE(waiting->IsCompleted());
    EXPECT_TRUE(Presented().empty());
    EXPECT_EQ(Container()->GetPresentationQueue().size(), 1u);
    Report(kEnter, 0, kLevel, "A", 2);
    EXPECT_EQ(PresentedTitle(), "ach_waiting");
}

TEST_F(AchievementProgressTest, AMissingScenarioOrTargetLosesOnlyOnePresentation)
{
    Manager()->CreateProfile("Ann");
    Process();
    auto container = Container();
    struct Case {
        const char* missing;
        std::function<void()> take;
        int second;
    };
    const reference_ptr<CScenario> scenario = container->m_Scenario;
    const reference_ptr<CWidget> target = container->m_ScenarioTarget;
    const reference_ptr<CWidget> secondary = container->m_SecondaryScenarioTarget;
    const auto restore = [&] {
        container->m_Scenario = scenario;
        container->m_ScenarioTarget = target;
        container->m_SecondaryScenarioTarget = secondary;
    };
    for (const Case& c : {Case{"scenario", [&] { container->m_Scenario.Reset(); }, 2},
                          Case{"both targets",
                               [&] {
                                   container->m_ScenarioTarget.Reset();
                                   container->m_SecondaryScenarioTarget.Reset();
                               },
                               4}}) {
        SCOPED_TRACE(c.missing);
        // Two achievements completed by the same event, so the second waits behind the first.
        for (const char* name : {"First", "Second"}) {
            auto a = MakeAchievement<CBasicAchievement>("CBasicAchievement", std::string(name) + c.missing);
            a->m_Type = kUse;
            a->m_Category = kItem;
            a->m_Title = std::string("ach_") + name;
        }
        c.take();
        Report(kUse, 0, kItem, "", c.second - 1);
        // The first is dropped, and the container does not stay stuck presenting it.
        EXPECT_FALSE(container->IsPresenting());
        ASSERT_EQ(container->GetPresentationQueue().size(), 1u);
        restore();
        Report(kUse, 0, kLevel, "", c.second);
        EXPECT_EQ(PresentedTitle(), "ach_Second");
    }
}

TEST_F(AchievementProgressTest, TheDebugPresentationShowsTheFirstAchievementEvenWhenNotCompleted)
{
    Manager()->CreateProfile("Ann");
    Process();
    ASSERT_FALSE(Ach<CAchievement>("Items")->IsCompleted());
    Container()->DebugPresentFirstAchievement();
    EXPECT_EQ(PresentedTitle(), "ach_items");
}

} // namespace AchievementTest
