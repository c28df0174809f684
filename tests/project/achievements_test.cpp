// Tests of the achievements node over a real engine and profile manager: the progress following the current
// profile (written for one, read for the other), saving switched off, deleting profiles, damaged progress
// files and files naming foreign classes, the event queue with its trace lines, and the monitor that holds
// its node weakly.
#include "profiles/profile_fixture.h"

#include "core/config.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"
#include "project/achievements.h"
#include "reflection/class_binder.h"
#include "reflection/type_info.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;
using TovikTest::ProfileEngineTest;

namespace TovikTest {

// An achievement as far as the node cares: an object with a progress field.
class CTestAchievement : public CHierarchyObject {
    TOVIK_CLASS(CTestAchievement, CHierarchyObject)
public:
    float m_Progress = 0.0f;
};

TOVIK_IMPLEMENT_CLASS(CTestAchievement, 0)
{
    bind.Field("Progress", &CTestAchievement::m_Progress);
}

} // namespace TovikTest

namespace {

using TovikTest::CTestAchievement;

std::string AchievementsMap()
{
    return "<?xml version=\"1.0\"?><HIERARCHY><OBJECT NAME=\"AchRoot\" CLASSNAME=\"CHierarchyRoot\" "
           "GUID=\"9100:1:1:0:0:0:0:0:0:0:1\">"
           "<OBJECT NAME=\"First\" CLASSNAME=\"CTestAchievement\" GUID=\"9100:1:1:0:0:0:0:0:0:0:2\"/>"
           "<OBJECT NAME=\"Second\" CLASSNAME=\"CTestAchievement\" GUID=\"9100:1:1:0:0:0:0:0:0:0:3\"/>"
           "</OBJECT></HIERARCHY>";
}

// A container that raises "First" by a quarter for each event of category 7.
class CountingContainer : public IAchievementContainer {
public:
    explicit CountingContainer(std::function<std::shared_ptr<CHierarchy>()> map) : m_map(std::move(map)) {}

    bool ProcessGameEvent(const SGameEvent& event) override
    {
        seen.push_back(event);
        if (event.category != 7)
            return false;
        auto first = CastByClassDescriptor<CTestAchievement>(m_map()->FindObjectByPath("First"));
        if (!first)
            return false;
        first->m_Progress += 0.25f;
        return true;
    }
    void Refresh() override { ++refreshed; }
    void ResetForNewGame() override { ++resets; }
    void GainAll() override {}

    std::vector<SGameEvent> seen;
    int refreshed = 0;
    int resets = 0;

private:
    std::function<std::shared_ptr<CHierarchy>()> m_map;
};

class AchievementsTest : public ProfileEngineTest {
protected:
    std::shared_ptr<CHierarchy> project, map;
    std::shared_ptr<CProject_Achievements> node;
    std::shared_ptr<CountingContainer> container;

    void Start(const Files& options = {})
    {
        CTestAchievement::GetStaticClass();
        ASSERT_TRUE(InitializeReflection());
        StartEngine(options, "{}", {{"ach.zullmap", AchievementsMap()}});
        project = GetEngine()->CreateHierarchy(false);
        node = CastByClassDescriptor<CProject_Achievements>(
            project->CreateObjectByClassName("Achievements", "CProject_Achievements", project->GetRoot()));
        ASSERT_TRUE(node);
        node->m_fileName = "ach.zullmap";
        map = GetEngine()->CreateHierarchy(false);
        map->Load("ach.zullmap", true);
        node->SetAchievementMap(map);
        container = std::make_shared<CountingContainer>([this] { return map; });
        node->SetContainer(container);
    }
    void TearDown() override
    {
        node.reset();
        if (map)
            map->Shutdown();
        if (project)
            project->Shutdown();
        map.reset();
        project.reset();
        ProfileEngineTest::TearDown();
    }
    float Progress(const char* name) const
    {
        auto object = CastByClassDescriptor<CTestAchievement>(map->FindObjectByPath(name));
        return object ? object->m_Progress : -1.0f;
    }
    void Collect(int times)
    {
        for (int i = 0; i < times; ++i)
            node->OnGameEvent(SGameEvent(SGameEvent(4, 7), 1.0f));
        node->ProcessGameEvents();
    }
};

} // namespace

TEST_F(AchievementsTest, SwitchingProfilesWritesTheOldProgressAndReadsTheNewOne)
{
    Start();
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    Collect(2);
    EXPECT_EQ(node->GetLoadedProfileName(), "Ann");
    EXPECT_FLOAT_EQ(Progress("First"), 0.5f);
    EXPECT_TRUE(Exists("416E6E.ach"));

    manager->SelectProfile(bob);
    node->ProcessGameEvents();
    EXPECT_EQ(node->GetLoadedProfileName(), "Bob");
    EXPECT_FLOAT_EQ(Progress("First"), 0.0f);
    EXPECT_FALSE(Exists("426F62.ach"));
    Collect(1);
    EXPECT_FLOAT_EQ(Progress("First"), 0.25f);

    manager->SelectProfile(ann);
    node->ProcessGameEvents();
    EXPECT_FLOAT_EQ(Progress("First"), 0.5f);
    EXPECT_FLOAT_EQ(Progress("Second"), 0.0f);
    EXPECT_TRUE(Exists("426F62.ach"));
    EXPECT_GE(container->refreshed, 3);
}

TEST_F(AchievementsTest, WithoutSavesOrWithoutAProfileNoProgressFileIsWritten)
{
    Start();
    // The engine's defaults replace the file's "USE_SAVE"; the store is set as a start option would.
    GetEngine()->GetConfig()->SetInt("USE_SAVE", 0);
    auto manager = Manager();
    manager->CreateProfile("Ann");
    Collect(1);
    manager->Save();
    EXPECT_FLOAT_EQ(Progress("First"), 0.25f);
    EXPECT_FALSE(Exists("416E6E.ach"));
    StopEngine();
}

TEST_F(AchievementsTest, NoCurrentProfileKeepsTheProgressUnderTheNoProfileKeyInMemoryOnly)
{
    Start();
    Collect(1);
    EXPECT_EQ(node->GetLoadedProfileName(), CProject_Achievements::kNoProfileKey);
    EXPECT_FLOAT_EQ(Progress("First"), 0.25f);
    node->SaveProgress();
    EXPECT_FALSE(std::filesystem::exists(Folder()));
    // A profile named like the key is treated like no profile.
    Manager()->CreateProfile(CProject_Achievements::kNoProfileKey);
    Collect(1);
    node->SaveProgress();
    EXPECT_FALSE(Exists(CProject_Achievements::GetProgressFileName(CProject_Achievements::kNoProfileKey)));
}

TEST_F(AchievementsTest, DeletingTheLoadedProfileDeletesItsFileAndLoadsTheNextOne)
{
    Start();
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    manager->SelectProfile(bob);
    Collect(3);
    manager->SelectProfile(ann);
    Collect(1);
    ASSERT_TRUE(Exists("426F62.ach"));
    ASSERT_TRUE(Exists("426F62_bak.ach"));
    // Deleting a profile that is not loaded removes its file (and its backup) and leaves the loaded progress.
    ASSERT_TRUE(manager->DeleteProfile(bob));
    EXPECT_FALSE(Exists("426F62.ach"));
    EXPECT_FALSE(Exists("426F62_bak.ach")) << "a new player of that name would be given the old progress";
    EXPECT_FLOAT_EQ(Progress("First"), 0.25f);
    manager->CreateProfile("Cid");
    // Deleting the loaded (current) profile: its file goes and is not written again by the save that
    // follows the deletion; the next frame loads the profile that is current then.
    ASSERT_TRUE(manager->DeleteProfile(ann));
    EXPECT_FALSE(Exists("416E6E.ach"));
    EXPECT_FALSE(Exists("416E6E_bak.ach"));
    node->ProcessGameEvents();
    EXPECT_EQ(node->GetLoadedProfileName(), "Cid");
    EXPECT_FLOAT_EQ(Progress("First"), 0.0f);
    manager->Save();
    EXPECT_FALSE(Exists("416E6E.ach"));
}

TEST_F(AchievementsTest, ADamagedOrForeignProgressFileIsKeptAsideAndNeverReplacesTheProgress)
{
    Start();
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    Collect(2);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not XML", "\x01\x02 <HIERARCHY"},
        {"empty", ""},
        {"no objects", "<HIERARCHY/>"},
        {"a foreign class",
         "<HIERARCHY><OBJECT NAME=\"AchRoot\" CLASSNAME=\"CHierarchyRoot\" GUID=\"9200:1:1:0:0:0:0:0:0:0:1\">"
         "<OBJECT NAME=\"Evil\" CLASSNAME=\"CProject\" "
         "GUID=\"9200:1:1:0:0:0:0:0:0:0:2\"/></OBJECT></HIERARCHY>"},
        {"larger than a progress file may be", "<HIERARCHY>" + std::string(100u << 20, ' ')},
    };
    // Each damaged file is kept under a name of its own, beside those set aside before it.
    std::vector<std::string> aside;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TovikTest::WriteFile(Folder() + "426F62.ach", c.bytes);
        manager->SelectProfile(bob);
        TovikTest::ErrorLogCounter errors;
        node->ProcessGameEvents();
        EXPECT_GE(errors.errors(), 1);
        aside.push_back(aside.empty() ? "426F62.ach.damaged"
                                      : "426F62.ach.damaged-" + std::to_string(aside.size() + 1));
        for (size_t i = 0; i < aside.size(); ++i)
            EXPECT_TRUE(Exists(aside[i])) << aside[i];
        EXPECT_EQ(TovikTest::ReadFile(Folder() + aside.back()), c.bytes);
        // Bob starts from the node's own map, not from an empty one, and nothing foreign was made.
        EXPECT_FLOAT_EQ(Progress("First"), 0.0f);
        EXPECT_FLOAT_EQ(Progress("Second"), 0.0f);
        EXPECT_FALSE(map->FindObjectByPath("Evil"));
        // Ann's progress is untouched by all this.
        manager->SelectProfile(ann);
        node->ProcessGameEvents();
        EXPECT_FLOAT_EQ(Progress("First"), 0.5f);
    }
}

// The progress file written with its backup; the file damaged (set aside) or deleted, the progress is read
// from the backup and the log names both; with the backup damaged too, the damage of each is logged and the
// player starts from the node's own map.
TEST_F(AchievementsTest, ADamagedOrDeletedProgressFileIsReadFromItsBackupAndLogged)
{
    Start();
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    auto bob = manager->CreateProfile("Bob");
    Collect(2);
    node->SaveProgress();
    ASSERT_TRUE(Exists("416E6E.ach"));
    ASSERT_TRUE(Exists("416E6E_bak.ach"));
    const std::string whole = TovikTest::ReadFile(Folder() + "416E6E.ach");
    EXPECT_EQ(TovikTest::ReadFile(Folder() + "416E6E_bak.ach"), whole);
    struct Case {
        const char* what;
        const char* bytes; // null: the file deleted
        bool backupDamaged;
        const char* logged;
    };
    const Case cases[] = {
        {"damaged", "garbage", false, "read from its backup"},
        {"deleted", nullptr, false, "read from its backup"},
        {"damaged with its backup", "garbage", true, "backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->SelectProfile(bob);
        node->ProcessGameEvents();
        TovikTest::WriteFile(Folder() + "416E6E_bak.ach", c.backupDamaged ? "garbage" : whole);
        if (c.bytes)
            TovikTest::WriteFile(Folder() + "416E6E.ach", c.bytes);
        else
            std::filesystem::remove(Folder() + "416E6E.ach");
        TovikTest::LogLineCapture log;
        manager->SelectProfile(ann);
        node->ProcessGameEvents();
        EXPECT_TRUE(log.Has({"416E6E", c.logged})) << "the log names the file and what was done";
        EXPECT_FLOAT_EQ(Progress("First"), c.backupDamaged ? 0.0f : 0.5f);
        if (c.bytes) {
            EXPECT_TRUE(Exists("416E6E.ach.damaged")) << "the damaged file is kept aside";
        }
        std::filesystem::remove(Folder() + "416E6E.ach.damaged");
        std::filesystem::remove(Folder() + "416E6E_bak.ach.damaged");
    }
}

TEST_F(AchievementsTest, AReReadThatFailsKeepsTheProgressInMemory)
{
    Start();
    auto manager = Manager();
    manager->CreateProfile("Ann");
    Collect(2);
    // A damaged file under the loaded profile: reading it again for another primary type keeps what the
    // map holds, after writing it anew.
    node->SaveProgress();
    TovikTest::WriteFile(Folder() + "416E6E.ach", "garbage");
    node->LoadProgress();
    EXPECT_FLOAT_EQ(Progress("First"), 0.5f);
    EXPECT_TRUE(Exists("416E6E.ach.damaged"));
}

TEST_F(AchievementsTest, EventsAreProcessedInOrderAndAnEventWithoutAValueTakesThePlayedTime)
{
    Start();
    Manager()->CreateProfile("Ann");
    node->OnGameEvent(SGameEvent(1, 8));
    node->OnGameEvent(SGameEvent(SGameEvent(2, 8), 125.0f));
    EXPECT_EQ(node->GetQueuedEventCount(), 2u);
    node->ProcessGameEvents();
    EXPECT_EQ(node->GetQueuedEventCount(), 0u);
    ASSERT_EQ(container->seen.size(), 2u);
    EXPECT_EQ(container->seen[0].action, 1);
    EXPECT_TRUE(container->seen[0].hasValue);
    EXPECT_FLOAT_EQ(container->seen[0].value, 0.0f);
    EXPECT_EQ(container->seen[1].action, 2);
    EXPECT_FLOAT_EQ(container->seen[1].value, 125.0f);
    // A difficulty change is reported as a change of the difficulty.
    Manager()->GetCurrentProfile()->SetDifficulty(3);
    node->ProcessGameEvents();
    ASSERT_EQ(container->seen.size(), 3u);
    EXPECT_EQ(container->seen[2].action, 16);
    EXPECT_EQ(container->seen[2].category, 10);
    // A new game of the current profile resets the container; another profile's does not.
    Manager()->GetCurrentProfile()->SetGameStarted(0);
    Manager()->CreateProfile("Bob")->SetGameStarted(0);
    EXPECT_EQ(container->resets, 1);
}

TEST_F(AchievementsTest, TraceLinesShowTheTimeAndAreCutAtTheBufferEnd)
{
    Start();
    SGameEvent timed(SGameEvent(4, 9), 125.0f);
    const std::string line = CProject_Achievements::FormatTraceLine(timed);
    EXPECT_EQ(line.rfind("Game event   2:05:00: ", 0), 0u) << line;
    auto object =
        project->CreateObjectByClassName(std::string(3000, 'n'), "CHierarchyObject", project->GetRoot());
    ASSERT_TRUE(object);
    const std::string cut = CProject_Achievements::FormatTraceLine(SGameEvent(4, 0, 9, object));
    EXPECT_EQ(cut.size(), CProject_Achievements::kTraceBufferSize - 1);
}

TEST_F(AchievementsTest, TheMonitorHoldsItsNodeWeakly)
{
    Start();
    auto manager = Manager();
    auto ann = manager->CreateProfile("Ann");
    node->ProcessGameEvents();
    std::weak_ptr<CProject_Achievements> watch = node;
    project->DeleteObject(node);
    node.reset();
    EXPECT_TRUE(watch.expired());
    // Notifications after the node went reach nobody and change nothing.
    manager->Save();
    EXPECT_TRUE(manager->DeleteProfile(ann));
}

namespace {

// A progress file of the test map: each achievement's progress, its save stamp, and the end of a story it
// records (none when empty).
std::string ProgressFile(float first, float second, unsigned stamp, const std::string& end = "")
{
    auto achievement = [](const char* name, int key, float progress) {
        return std::string("<OBJECT NAME=\"") + name +
               "\" CLASSNAME=\"CTestAchievement\" GUID=\"9100:1:1:0:0:0:0:0:0:0:" + std::to_string(key) +
               "\"><SCHEMA><PROPERTY NAME=\"Progress\">" + std::to_string(progress) +
               "</PROPERTY></SCHEMA></OBJECT>";
    };
    const std::string ended = end.empty()
                                  ? ""
                                  : " " + std::string(CProject_Achievements::kStoryEndStampAttribute) +
                                        "=\"" + std::to_string(stamp) + "\" " +
                                        CProject_Achievements::kStoryEndSavesAttribute + "=\"" + end + "\"";
    return "<?xml version=\"1.0\"?><HIERARCHY " + std::string(CProject_Achievements::kSaveStampAttribute) +
           "=\"" + std::to_string(stamp) + "\"" + ended +
           "><OBJECT NAME=\"AchRoot\" CLASSNAME=\"CHierarchyRoot\" GUID=\"9100:1:1:0:0:0:0:0:0:0:1\">" +
           achievement("First", 2, first) + achievement("Second", 3, second) + "</OBJECT></HIERARCHY>";
}

struct SUnited {
    const char* what;
    std::string earlier, later;
    // What the united file holds.
    float first, second;
    unsigned stamp;
    std::string end;
};

} // namespace

// Two progress files of one player united (a kept save's and a later one's of the same path): an achievement
// completed in either is completed, one only in progress in the earlier one keeps the later one's progress (a
// new game reset it), the stamp is the greater, and an end the earlier one records stays recorded; an earlier
// file that does not read leaves the later one as it is.
TEST_F(AchievementsTest, TwoProgressFilesUnitedHoldWhatEitherEarnedStampedLater)
{
    Start();
    const SUnited cases[] = {
        {"CompletedEarlier", ProgressFile(1.0f, 0.0f, 5), ProgressFile(0.0f, 1.0f, 4), 1.0f, 1.0f, 5, ""},
        {"InProgressEarlier", ProgressFile(0.5f, 0.0f, 3), ProgressFile(0.0f, 0.25f, 4), 0.0f, 0.25f, 4, ""},
        {"AnEndEarlier", ProgressFile(1.0f, 0.0f, 6, "Save_01;Save_01_bak"), ProgressFile(0.0f, 0.0f, 6),
         1.0f, 0.0f, 6, "Save_01;Save_01_bak"},
        {"UnreadableEarlier", "not a progress file", ProgressFile(0.0f, 0.5f, 2), 0.0f, 0.5f, 2, ""},
    };
    for (const SUnited& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string united = CProject_Achievements::UniteProgress(c.earlier, c.later);
        std::shared_ptr<IXMLNode> document = ParseXmlBytes(united, "united");
        ASSERT_TRUE(document);
        const char* stamp = document->GetAttribute(CProject_Achievements::kSaveStampAttribute);
        EXPECT_EQ(stamp ? std::stoul(stamp) : 0ul, c.stamp);
        const char* end = document->GetAttribute(CProject_Achievements::kStoryEndSavesAttribute);
        EXPECT_EQ(end ? std::string(end) : std::string(), c.end);
        // Read back as a progress file is, into the map.
        map->LoadXmlDocument(document, true);
        EXPECT_FLOAT_EQ(Progress("First"), c.first);
        EXPECT_FLOAT_EQ(Progress("Second"), c.second);
    }
}
