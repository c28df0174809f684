// The sound, music and ambient actions over the real sound manager and audio system: plays with their
// factors, unique groups, the end of an action's sound when its map is left, stops with and without fade,
// the ambient volume, the music actions and their answers without managers or targets.
#include "audio/sound_script_test_support.h"
#include "logic_fixture.h"

#include "audio/music_manager.h"
#include "audio/song.h"
#include "hierarchy/hierarchy.h"
#include "logic/actions/sound_actions.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using namespace AudioTest;

namespace {

class SoundActionsTest : public SoundScriptFixture {
protected:
    std::shared_ptr<CHierarchy> h;
    std::string loop; // a looped script of the 1 s tone
    std::string once; // the 0.1 s tone once

    void SetUp() override
    {
        SoundScriptFixture::SetUp();
        ASSERT_TRUE(TovikTest::LogicClassesReady());
        files->Put("loop.snd", "<s ForcedEndTime=\"0.5\"><CSample><f Looped=\"1\" FileName=\"" + tone +
                                   "\"/></CSample></s>");
        files->Put("once.snd", "<s><CSample><f FileName=\"" + shortTone + "\"/></CSample></s>");
        loop = "loop.snd";
        once = "once.snd";
        h = CHierarchy::Create(false);
    }
    void TearDown() override
    {
        if (h)
            h->Shutdown();
        h.reset();
        CMusicManager::DestroyInstance();
        SoundScriptFixture::TearDown();
    }
    template <class T> std::shared_ptr<T> Make(const std::string& className, const std::string& name = "A")
    {
        auto object = h->CreateObjectByClassName(name, className, h->GetRoot());
        EXPECT_NE(object, nullptr) << className;
        return std::static_pointer_cast<T>(object);
    }
    std::shared_ptr<CPlaySoundAction> Play(const std::string& script,
                                           const std::string& className = "CPlaySoundAction")
    {
        auto action = Make<CPlaySoundAction>(className);
        action->m_Sound = script;
        return action;
    }
    // Frames of the sound manager with the output mixed in between.
    void Run(int frames, float dt = 0.05f)
    {
        for (int i = 0; i < frames; ++i) {
            Pump(2205);
            manager->Update(dt);
        }
    }
};

TEST_F(SoundActionsTest, PlayKeepsItsFactorsInsideTheirRangesWhenEdited)
{
    auto action = Play(loop);
    struct Case {
        const char* field;
        float edit;
        float stored;
        float CPlaySoundAction::*member;
    };
    for (const Case& test : {Case{"Volume", 1.7f, 1.0f, &CPlaySoundAction::m_Volume},
                             Case{"Pitch", 0.1f, 0.5f, &CPlaySoundAction::m_Pitch},
                             Case{"Pan", -3.0f, -1.0f, &CPlaySoundAction::m_Pan},
                             Case{"Volume", NAN, 0.0f, &CPlaySoundAction::m_Volume}}) {
        SCOPED_TRACE(test.field);
        (*action).*test.member = test.edit;
        action->NotifyPropertyChanged(action->GetClass()->FindFieldByName(test.field, ""));
        EXPECT_EQ((*action).*test.member, test.stored);
    }
    // Values that came from a map are used as stored: the sound's own clamps take over.
    action->m_Volume = 0.5f;
    action->m_Pitch = 1.0f;
    action->m_Pan = 0.25f;
    ASSERT_TRUE(action->Fire());
    auto sound = action->GetKeptSound();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetOwnVolume(), 0.5f);
    EXPECT_EQ(sound->GetOwnPan(), 0.25f);
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(SoundActionsTest, PlayAnswersWithoutManagerScriptOrName)
{
    auto empty = Play("");
    EXPECT_TRUE(empty->Fire());
    EXPECT_FALSE(empty->GetKeptSound());
    auto unknown = Play("nothing.snd");
    EXPECT_TRUE(unknown->Fire());
    EXPECT_FALSE(unknown->GetKeptSound());
    EXPECT_EQ(manager->GetPlayingCount(), 0);

    manager.reset();
    ReleaseSoundManager();
    EXPECT_FALSE(Play(loop)->Fire());
    auto stop = Make<CStopSoundAction>("CStopSoundAction");
    EXPECT_FALSE(stop->Fire());
    EXPECT_FALSE(Make<CSetAmbientVolumeAction>("CSetAmbientVolumeAction")->Fire());
    CreateSoundManager();
    manager = CSoundManager::GetInstance();
    manager->SetFileSystem(files);
}

TEST_F(SoundActionsTest, UniqueSoundsCutOffTheirGroupsPreviousSound)
{
    auto first = Play(loop, "CPlayUniqueSoundAction");
    auto second = Play(loop, "CPlayUniqueSoundAction");
    auto other = std::static_pointer_cast<CPlayUniqueSoundAction>(Play(loop, "CPlayUniqueSoundAction"));
    other->m_GroupID = 4;
    ASSERT_TRUE(first->Fire());
    ASSERT_TRUE(other->Fire());
    auto firstSound = first->GetKeptSound();
    ASSERT_TRUE(firstSound);
    ASSERT_TRUE(second->Fire());
    // The first stops at once, without its fade; the other group plays on.
    EXPECT_FALSE(firstSound->IsPlaying());
    EXPECT_TRUE(second->GetKeptSound()->IsPlaying());
    EXPECT_TRUE(other->GetKeptSound()->IsPlaying());

    // An empty name plays nothing and still cuts the group off.
    second->m_Sound.clear();
    ASSERT_TRUE(second->Fire());
    EXPECT_FALSE(second->GetKeptSound());
    EXPECT_TRUE(other->GetKeptSound()->IsPlaying());
    Run(1);
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(SoundActionsTest, LeavingTheMapEndsTheLastSoundOfEachActionThroughItsFade)
{
    auto action = Play(loop);
    ASSERT_TRUE(action->Fire());
    auto earlier = action->GetKeptSound();
    ASSERT_TRUE(action->Fire());
    auto last = action->GetKeptSound();
    ASSERT_NE(earlier, last);
    h->Activate();
    Run(2);
    h->Deactivate();
    EXPECT_FALSE(action->GetKeptSound());
    // The last one fades out over its script's half second; the earlier one plays on.
    EXPECT_TRUE(last->IsPlaying());
    Run(20);
    EXPECT_FALSE(last->IsPlaying());
    EXPECT_TRUE(earlier->IsPlaying());
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(SoundActionsTest, StopEndsEveryInstanceOfTheScriptWithOrWithoutFade)
{
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade);
        auto play = Play(loop);
        ASSERT_TRUE(play->Fire());
        ASSERT_TRUE(play->Fire());
        ASSERT_TRUE(Play(once)->Fire());
        Run(1);
        auto stop = Make<CStopSoundAction>("CStopSoundAction");
        stop->m_Sound = loop;
        stop->m_UseFade = fade;
        ASSERT_TRUE(stop->Fire());
        EXPECT_EQ(manager->GetPlayingCount(), fade ? 3 : 1);
        Run(20);
        EXPECT_EQ(manager->GetPlayingCount(), 0);
    }
}

TEST_F(SoundActionsTest, AmbientVolumeAtOnceOrOverTheFadeTime)
{
    auto action = Make<CSetAmbientVolumeAction>("CSetAmbientVolumeAction");
    action->m_Volume = 0.5f;
    ASSERT_TRUE(action->Fire());
    EXPECT_EQ(manager->GetAmbientVolume(), 0.5f);
    action->m_Volume = 1.0f;
    action->Fire();
    // From 1 to 0.5 over 2 s: a quarter a second, the target answered while it runs.
    action->m_Volume = 0.5f;
    action->m_FadeTime = 2.0f;
    ASSERT_TRUE(action->Fire());
    manager->Update(1.0f);
    EXPECT_EQ(manager->GetAmbientVolume(), 0.5f);
    manager->SetAmbientVolume(manager->GetAmbientVolume());
    action->m_Volume = 1.0f;
    ASSERT_TRUE(action->Fire());
    manager->Update(1.0f);
    EXPECT_EQ(manager->GetAmbientVolume(), 1.0f);
    manager->Update(1.0f);
    EXPECT_EQ(manager->GetAmbientVolume(), 1.0f);
}

TEST_F(SoundActionsTest, MusicActionsNeedTheMusicManagerAndTheirTargets)
{
    auto stopSong = Make<CStopSongAction>("CStopSongAction");
    auto silence = Make<CStopSongForTimeAction>("CStopSongForTimeAction");
    auto multiplier = Make<CSetMusicVolumeMultiplerAction>("CSetMusicVolumeMultiplerAction");
    auto force = Make<CForcePlaylistAction>("CForcePlaylistAction");
    for (auto action : std::vector<std::shared_ptr<CActionLogic>>{stopSong, silence, multiplier, force})
        EXPECT_FALSE(action->Fire()) << action->GetClass()->GetName();

    CMusicManager::CreateInstance();
    auto music = CMusicManager::GetInstance();
    EXPECT_TRUE(stopSong->Fire());
    EXPECT_TRUE(silence->Fire());
    multiplier->m_Volume = 0.25f;
    EXPECT_TRUE(multiplier->Fire());
    EXPECT_EQ(music->GetVolumeMultiplier(), 0.25f);
    EXPECT_FALSE(force->Fire()); // no playlist

    auto song = Make<CProject_Song>("CProject_Song", "Song");
    song->m_Filename = "missing.ogg";
    auto playlist = Make<CProject_MusicPlaylist>("CProject_MusicPlaylist", "Playlist");
    force->m_Playlist = reference_ptr<CProject_MusicPlaylist>(playlist);
    force->m_StopOnLocationLeave = true;
    EXPECT_TRUE(force->Fire());
    EXPECT_TRUE(music->IsForced());
    EXPECT_EQ(music->GetPlaylist(), playlist);
}

} // namespace
