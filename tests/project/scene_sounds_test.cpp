// Mechanics and ambient sounds over the real sound manager and the mixed output: a button that plays
// mechanics sounds clicks through the project's table on a left click, cues answer while the project
// fast-forwards and when they have no entry, the first published table wins, a cue replays copies of its
// first sound and retries a file that failed, and ambient sounds start once, stop through their fade, obey
// their conditions and the fast-forward, and end when detached.
#include "audio/sound_script_test_support.h"
#include "project_classes.h"

#include "audio/scene_sounds.h"
#include "hierarchy/hierarchy.h"
#include "project/mechanics_sounds.h"
#include "project/project.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "support/map_xml.h"
#include "widgets/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace Tovik;
using namespace AudioTest;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

class SceneSoundsTest : public SoundScriptFixture {
protected:
    std::shared_ptr<CHierarchy> projectMap;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        SoundScriptFixture::SetUp();
        ASSERT_TRUE(TovikTest::ProjectClassesReady());
        files->Put("click.snd", "<s><CSample><f FileName=\"" + shortTone + "\"/></CSample></s>");
        files->Put("night.snd", "<s Ambient=\"1\" FadeOutTime=\"0.2\" ForcedEndTime=\"0.2\"><CSample><f "
                                "Looped=\"1\" FileName=\"" +
                                    tone + "\"/></CSample></s>");
        // The project with its table: one cue with its sound, one declared but without a file yet.
        const std::string cues =
            Object("Button_Click", "CMechanicsSound", Guid(0, 4), Property("Sound File", "click.snd")) +
            Object("Button_Over", "CMechanicsSound", Guid(0, 5), "");
        projectMap = Load(Map(Object("Game", "CProject", Guid(0, 1), "",
                                     Object("Table", "CProject_MechanicsSounds", Guid(0, 2), "",
                                            Object("Mechanics Sounds", "CGroup", Guid(0, 3), "", cues)))));
        project = CastByClassDescriptor<CProject>(projectMap->GetRoot());
        ASSERT_TRUE(project);
        ASSERT_EQ(CProject_MechanicsSounds::GetInstance(), Table());
        map = CHierarchy::Create(false);
        map->SetProject(project);
        const std::string button = Property("Width", "100") + Property("Height", "40");
        map->LoadXmlDocument(
            Xml(Map(Object(
                "Room", "CHierarchyRoot", Guid(1, 1), "",
                Object("Clicks", "CButton", Guid(1, 2), button + Property("Plays mechanics sounds", "1")) +
                    Object("Silent", "CButton", Guid(1, 3), button) +
                    Object("Night", "CAmbientSound", Guid(1, 4), Property("Sound", "night.snd"))))),
            true);
    }
    void TearDown() override
    {
        for (auto* h : {&map, &projectMap})
            if (*h)
                (*h)->Shutdown();
        map.reset();
        project.reset();
        projectMap.reset();
        SoundScriptFixture::TearDown();
    }
    static std::shared_ptr<CHierarchy> Load(const std::string& text)
    {
        auto h = CHierarchy::Create(false);
        h->LoadXmlDocument(Xml(text), true);
        return h;
    }
    std::shared_ptr<CProject_MechanicsSounds> Table() const
    {
        return CastByClassDescriptor<CProject_MechanicsSounds>(projectMap->FindObjectByPath("Game.Table"));
    }
    template <class T> std::shared_ptr<T> Find(const std::string& name) const
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath("Room." + name));
    }
    // Frames of the manager with the output mixed in between; the loudest sample mixed.
    int Run(int frames, float dt = 0.05f)
    {
        const size_t from = output.size();
        for (int i = 0; i < frames; ++i) {
            Pump(2205);
            manager->Update(dt);
        }
        int peak = 0;
        for (size_t i = from; i < output.size(); ++i)
            peak = std::max(peak, std::abs(int(output[i])));
        return peak;
    }
};

TEST_F(SceneSoundsTest, ALeftClickOnAButtonThatPlaysMechanicsSoundsClicksThroughTheTable)
{
    auto clicks = Find<CButton>("Clicks");
    auto silent = Find<CButton>("Silent");
    ASSERT_TRUE(clicks && silent);
    EXPECT_EQ(Run(2), 0);

    // Other kinds of click and a button without the flag play nothing.
    clicks->HandleMouseClick(CWidget::kClickRight, nullptr);
    silent->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_EQ(Run(2), 0);

    clicks->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(manager->GetPlayingCount(), 1);
    EXPECT_GT(Run(2), 1000) << "the click is not in the output";
    // The tenth of a second of the click is over.
    Run(4);
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_EQ(Run(2), 0);
}

TEST_F(SceneSoundsTest, CuesAnswerWhetherTheyHaveAnEntryAndPlayNothingWhileTheProjectFastForwards)
{
    auto clicks = Find<CButton>("Clicks");
    struct Case {
        const char* cue;
        bool answer;
        int playing;
    };
    // Names match exactly; an entry without a file answers true and plays nothing.
    for (const Case& test :
         {Case{"Door_Creak", false, 0}, Case{"button_click", false, 0}, Case{"Button_Click ", false, 0},
          Case{"Button_Over", true, 0}, Case{"Button_Click", true, 1}}) {
        SCOPED_TRACE(test.cue);
        EXPECT_EQ(clicks->PlayMechanicsSound(test.cue), test.answer);
        EXPECT_EQ(manager->GetPlayingCount(), test.playing);
    }
    Run(6);
    ASSERT_EQ(manager->GetPlayingCount(), 0);

    project->StartFastForward();
    EXPECT_TRUE(clicks->PlayMechanicsSound("Button_Click"));
    EXPECT_TRUE(clicks->PlayMechanicsSound("Door_Creak"));
    clicks->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_EQ(Run(2), 0);
}

TEST_F(SceneSoundsTest, ObjectsDeclareTheirCuesOnceInTheTablesHiddenGroup)
{
    // A table of its own: the fixture's is released first, so this one is published when attached.
    map->Shutdown();
    projectMap->Shutdown();
    map.reset();
    projectMap.reset();
    project.reset();
    EXPECT_FALSE(CProject_MechanicsSounds::GetInstance());
    projectMap = Load(Map(Object("Game", "CProject", Guid(0, 1), "",
                                 Object("Table", "CProject_MechanicsSounds", Guid(0, 2), ""))));
    auto table = Table();
    ASSERT_EQ(CProject_MechanicsSounds::GetInstance(), table);
    EXPECT_FALSE(table->FindChild("Mechanics Sounds"));

    // Every button declares its click and its hover when it joins a map; the second one adds nothing.
    map = Load(
        Map(Object("Room", "CHierarchyRoot", Guid(1, 1), "",
                   Object("One", "CButton", Guid(1, 2), "") + Object("Two", "CButton", Guid(1, 3), ""))));
    HierarchyObjectPtr group = table->FindChild("Mechanics Sounds");
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->IsHidden());
    ASSERT_EQ(group->GetChildCount(), 2u);
    EXPECT_EQ(group->GetChildObject(0)->GetName(), "Button_Click");
    EXPECT_EQ(group->GetChildObject(1)->GetName(), "Button_Over");
    auto entry = CastByClassDescriptor<CMechanicsSound>(group->GetChildObject(0));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->m_SoundFile, "");
    table->RegisterSound("Button_Click");
    table->RegisterSound("Close_up");
    EXPECT_EQ(group->GetChildCount(), 3u);

    // Entries filed beside the group under the list's prefix count too, after the group's.
    auto extra = projectMap->CreateObjectByClassName("Mechanics Sounds_Door", "CMechanicsSound", table);
    ASSERT_TRUE(extra);
    std::static_pointer_cast<CMechanicsSound>(extra)->m_SoundFile = "click.snd";
    EXPECT_FALSE(PlayMechanicsSound("Door"));
    EXPECT_TRUE(PlayMechanicsSound("Mechanics Sounds_Door"));
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(SceneSoundsTest, CuesDeclaredOnAnotherThreadJoinTheTableOnTheThreadThatPublishedIt)
{
    map->Shutdown();
    projectMap->Shutdown();
    map.reset();
    projectMap.reset();
    project.reset();
    projectMap = Load(Map(Object("Game", "CProject", Guid(0, 1), "",
                                 Object("Table", "CProject_MechanicsSounds", Guid(0, 2), ""))));
    auto table = Table();
    ASSERT_EQ(CProject_MechanicsSounds::GetInstance(), table);

    // A map loaded on a worker, as the loader thread does: its button's cues wait, the table is untouched.
    std::thread worker([this] {
        map = Load(
            Map(Object("Room", "CHierarchyRoot", Guid(1, 1), "", Object("One", "CButton", Guid(1, 2), ""))));
        EXPECT_FALSE(PlayMechanicsSound("Button_Click"));
    });
    worker.join();
    ASSERT_TRUE(map);
    EXPECT_FALSE(table->FindChild("Mechanics Sounds"));

    FilePendingMechanicsSounds();
    HierarchyObjectPtr group = table->FindChild("Mechanics Sounds");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildCount(), 2u);
    EXPECT_EQ(group->GetChildObject(0)->GetName(), "Button_Click");
    EXPECT_EQ(group->GetChildObject(1)->GetName(), "Button_Over");
    FilePendingMechanicsSounds();
    EXPECT_EQ(group->GetChildCount(), 2u);
}

// A cue loaded ahead is in the sound manager before its first play, and nothing plays; one asked for on
// another thread is loaded on the thread that published the table, at its next use.
TEST_F(SceneSoundsTest, ACuePreloadedAheadIsLoadedWithoutPlaying)
{
    EXPECT_FALSE(manager->FindScript("click.snd"));
    std::thread worker([] { PreloadMechanicsSound("Button_Click"); });
    worker.join();
    EXPECT_FALSE(manager->FindScript("click.snd"));
    FilePendingMechanicsSounds();
    EXPECT_TRUE(manager->FindScript("click.snd"));
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_EQ(Run(2), 0);
    // Cues without an entry or without a file load nothing.
    PreloadMechanicsSound("Door_Creak");
    PreloadMechanicsSound("Button_Over");
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_TRUE(PlayMechanicsSound("Button_Click"));
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(SceneSoundsTest, TheFirstPublishedTableWinsWhileItLives)
{
    auto first = Table();
    auto second = Load(Map(Object(
        "Other", "CProject_MechanicsSounds", Guid(2, 1), "",
        Object("Mechanics Sounds", "CGroup", Guid(2, 2), "",
               Object("Other_Cue", "CMechanicsSound", Guid(2, 3), Property("Sound File", "click.snd"))))));
    EXPECT_EQ(CProject_MechanicsSounds::GetInstance(), first);
    EXPECT_FALSE(PlayMechanicsSound("Other_Cue"));
    EXPECT_TRUE(PlayMechanicsSound("Button_Click"));

    // Once the first has gone the pointer lapses; a table published later is the one then.
    map->Shutdown();
    projectMap->Shutdown();
    map.reset();
    projectMap.reset();
    project.reset();
    first.reset();
    EXPECT_FALSE(CProject_MechanicsSounds::GetInstance());
    EXPECT_FALSE(PlayMechanicsSound("Other_Cue"));
    auto third = Load(Map(Object("Third", "CProject_MechanicsSounds", Guid(3, 1), "")));
    EXPECT_EQ(CProject_MechanicsSounds::GetInstance(), third->FindObjectByPath("Third"));
    second->Shutdown();
    third->Shutdown();
}

TEST_F(SceneSoundsTest, ACueReplaysCopiesOfItsFirstSoundAndRetriesAFileThatFailed)
{
    auto group = Table()->FindChild("Mechanics Sounds");
    auto cue = std::static_pointer_cast<CMechanicsSound>(
        projectMap->CreateObjectByClassName("Latch", "CMechanicsSound", group));
    cue->m_SoundFile = "latch.snd";
    EXPECT_FALSE(cue->Play());
    EXPECT_FALSE(cue->GetLastSound());

    files->Put("latch.snd", "<s><CSample><f FileName=\"" + shortTone + "\"/></CSample></s>");
    ASSERT_TRUE(cue->Play());
    auto first = cue->GetLastSound();
    ASSERT_TRUE(first);
    ASSERT_TRUE(cue->Play());
    EXPECT_NE(cue->GetLastSound(), first);
    EXPECT_EQ(manager->GetPlayingCount(), 2);
    EXPECT_GT(Run(2), 1000);
    // A copy of a sound that has ended sounds again.
    Run(6);
    ASSERT_EQ(manager->GetPlayingCount(), 0);
    ASSERT_TRUE(cue->Play());
    EXPECT_GT(Run(2), 1000);
}

TEST_F(SceneSoundsTest, AnAmbientSoundStartsOnceAndEndsThroughItsFadeOnStopOrDetach)
{
    auto night = Find<CAmbientSound>("Night");
    ASSERT_TRUE(night);
    EXPECT_FALSE(night->Stop());
    night->m_Volume = 0.5f;
    night->m_Pitch = 1.25f;
    night->m_Pan = -0.5f;
    ASSERT_TRUE(night->Start());
    auto sound = night->GetPlayingSound();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetOwnVolume(), 0.5f);
    EXPECT_EQ(sound->GetOwnPan(), -0.5f);
    EXPECT_TRUE(night->Start());
    EXPECT_EQ(night->GetPlayingSound(), sound);
    EXPECT_EQ(manager->GetPlayingCount(), 1);
    EXPECT_GT(Run(2), 1000);

    EXPECT_TRUE(night->Stop());
    EXPECT_FALSE(night->GetPlayingSound());
    EXPECT_FALSE(night->Stop());
    Run(8);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(Run(2), 0);

    // Started again, then its object leaves the map: the sound ends with it.
    ASSERT_TRUE(night->Start());
    sound = night->GetPlayingSound();
    map->Shutdown();
    Run(8);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(manager->GetPlayingCount(), 0);
}

TEST_F(SceneSoundsTest, AnAmbientSoundObeysItsConditionsTheFastForwardAndAMissingScript)
{
    auto night = Find<CAmbientSound>("Night");
    // The project is the collector's edition: this reversed condition fails, and the plain one holds.
    auto condition = map->CreateObjectByClassName("Conditions_NotCE", "CIsCECondition", night);
    ASSERT_TRUE(condition);
    condition->FindProperty("Reverse", "")->SetString("1");
    EXPECT_FALSE(night->Start());
    EXPECT_EQ(manager->GetPlayingCount(), 0);

    condition->FindProperty("Reverse", "")->SetString("0");
    ASSERT_TRUE(night->Start());
    auto sound = night->GetPlayingSound();
    // Failing conditions answer false and leave a sound that already plays alone.
    condition->FindProperty("Reverse", "")->SetString("1");
    EXPECT_FALSE(night->Start());
    EXPECT_EQ(night->GetPlayingSound(), sound);
    EXPECT_TRUE(sound->IsPlaying());
    // Any one condition is enough once the flag is clear.
    map->CreateObjectByClassName("Conditions_CE", "CIsCECondition", night);
    EXPECT_FALSE(night->Start());
    night->FindProperty("All conditions must be true", "")->SetString("0");
    EXPECT_TRUE(night->Start());
    EXPECT_TRUE(night->Stop());
    Run(8);

    auto lost = std::static_pointer_cast<CAmbientSound>(
        map->CreateObjectByClassName("Lost", "CAmbientSound", map->GetRoot()));
    lost->m_Sound = "missing.snd";
    EXPECT_FALSE(lost->Start());

    project->StartFastForward();
    EXPECT_TRUE(night->Start());
    EXPECT_FALSE(night->GetPlayingSound());
    EXPECT_EQ(manager->GetPlayingCount(), 0);
}

} // namespace
