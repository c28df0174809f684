// Locations against the real sound and music managers: entering fades the ambient volume and sets the
// music multiplier, hands over the playlist when its conditions hold and starts the ambient sounds;
// leaving puts the volumes back and stops the sounds; the playlist swap, the logic services that reach a
// location, and the editor default.
#include "scene_fixture.h"

#include "audio/music_manager.h"
#include "audio/scene_sounds.h"
#include "audio/song.h"
#include "audio/sound_script_test_support.h"
#include "game/scene/location.h"
#include "game/scene/location_actions.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace AudioTest;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// Puts a location into a map read from generated XML and checks what activating and deactivating
// that map does to the ambient volume, the music multiplier, the playlist and the ambient sounds.
// SetUp starts the base sound fixture first, then the music manager and two looped sound scripts.
// A test calls LoadGarden before it touches the map, garden or playlist, and sets the manager
// volumes before activation, because entering reads the values that leaving writes back. Run
// advances only the sound manager, and TearDown takes everything down in the opposite order.
class LocationTest : public SoundScriptFixture {
protected:
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CMusicManager> music;

    void SetUp() override
    {
        SoundScriptFixture::SetUp();
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        CMusicManager::CreateInstance();
        music = CMusicManager::GetInstance();
        // Looped, so the sound does not run out by itself during a test. Its end times of 0.2
        // seconds are well within the 1.1 seconds a test waits after leaving.
        files->Put("night.snd", "<s Ambient=\"1\" FadeOutTime=\"0.2\" ForcedEndTime=\"0.2\"><CSample><f "
                                "Looped=\"1\" FileName=\"" +
                                    tone + "\"/></CSample></s>");
        files->Put("crickets.snd",
                   "<s Ambient=\"1\"><CSample><f Looped=\"1\" FileName=\"" + tone + "\"/></CSample></s>");
    }
    void TearDown() override
    {
        // The map is null when SetUp stopped early. It is shut down first, while the music manager
        // and the sound fixture it works with still exist.
        if (map)
            map->Shutdown();
        map.reset();
        // The fixture's own reference goes before DestroyInstance, so that it does not keep the
        // manager alive past that call.
        music.reset();
        CMusicManager::DestroyInstance();
        SoundScriptFixture::TearDown();
    }
    // A garden location with two ambient sounds (one whose condition fails when asked), a playlist and
    // a playlist condition.
    void LoadGarden(const std::string& locationProperties, const std::string& playlistCondition = "1",
                    const std::string& cricketCondition = "1")
    {
        // Night has no condition and Crickets has one whose value the test picks. Stray is a plain
        // group placed among the sounds, to show that collecting them skips other classes.
        const std::string sounds =
            Object("Night", "CAmbientSound", Guid(3, 4),
                   Property("Sound", "night.snd") + Property("Volume", "0.5")) +
            Object("Crickets", "CAmbientSound", Guid(3, 5), Property("Sound", "crickets.snd"),
                   Object("Conditions", "CGroup", Guid(3, 6), "",
                          Object("Always", "CSceneFixedCondition", Guid(3, 7),
                                 Property("Value", cricketCondition)))) +
            Object("Stray", "CGroup", Guid(3, 8), "");
        // The playlist is named by its Guid(3, 20), which must stay equal to that of "Night Music"
        // below, a sibling of the garden that comes later in the XML.
        const std::string location =
            Object("Garden", "CLocation", Guid(3, 2),
                   locationProperties + Property("Music.Location Playlist", Guid(3, 20)),
                   Object("Ambient Sounds", "CGroup", Guid(3, 3), "", sounds) +
                       Object("Playlist Condition", "CGroup", Guid(3, 9), "",
                              Object("Gate", "CSceneFixedCondition", Guid(3, 10),
                                     Property("Value", playlistCondition))));
        map = SceneTest::LoadMapXml(
            Map(Object("Root", "CHierarchyRoot", Guid(3, 1), "",
                       location + Object("Night Music", "CProject_MusicPlaylist", Guid(3, 20), ""))));
        ASSERT_TRUE(map);
        // Paths start below the root, so it is "Garden" and not "Root.Garden".
        garden = CastByClassDescriptor<CLocation>(map->FindObjectByPath("Garden"));
        playlist = CastByClassDescriptor<CProject_MusicPlaylist>(map->FindObjectByPath("Night Music"));
        ASSERT_TRUE(garden && playlist);
    }
    // An action of the class made in the garden's map, under its root.
    template <class T> std::shared_ptr<T> MakeAction(const std::string& className)
    {
        // The class name also serves as the object's name.
        return CastByClassDescriptor<T>(map->CreateObjectByClassName(className, className, map->GetRoot()));
    }
    std::shared_ptr<CAmbientSound> Sound(const std::string& name)
    {
        return CastByClassDescriptor<CAmbientSound>(map->FindObjectByPath("Garden.Ambient Sounds." + name));
    }
    void Run(float seconds)
    {
        // Small steps let fades and end times pass as they would over frames: Run(1.1f) makes
        // about 22 updates of 0.05 seconds. The map is not updated.
        for (float t = 0; t < seconds; t += 0.05f)
            manager->Update(0.05f);
    }
    std::shared_ptr<CLocation> garden;
    std::shared_ptr<CProject_MusicPlaylist> playlist;
};

TEST_F(LocationTest, EnteringSetsTheMoodAndLeavingPutsItBack)
{
    LoadGarden(Property("Ambient Sounds Volume", "0.5") + Property("Music Volume", "0.25"));
    // These are the values the leave has to bring back, chosen to differ from the location's 0.5
    // and 0.25.
    manager->SetAmbientVolume(1.0f);
    music->SetVolumeMultiplier(0.8f);
    map->Activate();
    // Read before any update, so the manager already reports the new volume at once; the check
    // after Run shows that it stays there.
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 0.5f);
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.25f);
    EXPECT_EQ(music->GetPlaylist(), playlist);
    // Held in its own pointer so that it can still be asked after the leave, when the ambient
    // sound no longer returns it.
    auto night = Sound("Night")->GetPlayingSound();
    ASSERT_TRUE(night);
    EXPECT_TRUE(night->IsPlaying());
    EXPECT_TRUE(Sound("Crickets")->GetPlayingSound());
    Run(1.1f);
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 0.5f);

    map->Deactivate();
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 1.0f);
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.8f);
    // The sound is looped, so it can only have ended because the leave stopped it.
    Run(1.1f);
    EXPECT_FALSE(night->IsPlaying());
    EXPECT_FALSE(Sound("Night")->GetPlayingSound());
}

TEST_F(LocationTest, ZeroVolumesChangeNothingOnEnterButLeaveStillWritesTheRememberedValues)
{
    // No volume properties are given, so entering has to keep the 0.6 and 0.7 set below.
    LoadGarden("");
    manager->SetAmbientVolume(0.6f);
    music->SetVolumeMultiplier(0.7f);
    map->Activate();
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 0.6f);
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.7f);
    // Changed by someone else while the player is in the location: the leave puts back what it read.
    manager->SetAmbientVolume(0.2f);
    music->SetVolumeMultiplier(0.1f);
    map->Deactivate();
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 0.6f);
    EXPECT_FLOAT_EQ(music->GetVolumeMultiplier(), 0.7f);
}

TEST_F(LocationTest, FailingConditionsHoldBackThePlaylistOrOneSoundButNotTheRest)
{
    // The second argument closes the playlist's gate and the third fails the condition of Crickets
    // only.
    LoadGarden("", "0", "0");
    map->Activate();
    EXPECT_NE(music->GetPlaylist(), playlist);
    EXPECT_TRUE(Sound("Night")->GetPlayingSound());
    EXPECT_FALSE(Sound("Crickets")->GetPlayingSound());
    std::vector<std::shared_ptr<CAmbientSound>> collected;
    // Collecting does not ask the conditions: Crickets is counted although it is not playing,
    // which gives two with Night.
    EXPECT_TRUE(garden->CollectAmbientSounds(collected));
    EXPECT_EQ(collected.size(), 2u); // the group among them is no ambient sound
}

TEST_F(LocationTest, SwappingThePlaylistOutsideTheActiveMapOnlyStoresIt)
{
    LoadGarden("");
    auto other = CastByClassDescriptor<CProject_MusicPlaylist>(
        map->CreateObjectByClassName("Day Music", "CProject_MusicPlaylist", map->GetRoot()));
    // The map is not active yet, so the location keeps the new playlist and the music manager only
    // receives it at the activation below.
    garden->SwapPlaylist(other, true, true);
    EXPECT_EQ(garden->m_LocationPlaylist.Lock(), other);
    EXPECT_NE(music->GetPlaylist(), other);
    map->Activate();
    EXPECT_EQ(music->GetPlaylist(), other);
    // A null playlist is a valid swap and clears the stored one, here while the map is active.
    garden->SwapPlaylist(nullptr, true, true);
    EXPECT_FALSE(garden->m_LocationPlaylist.Lock());
}

TEST_F(LocationTest, TheLocationActionsStartStopAndRemoveTheAmbientSoundsAndSwapThePlaylist)
{
    LoadGarden("");
    auto start = MakeAction<CStartLocationAmbientsAction>("CStartLocationAmbientsAction");
    auto stop = MakeAction<CStopLocationAmbientsAction>("CStopLocationAmbientsAction");
    auto swap = MakeAction<CSwapLocationPlaylistAction>("CSwapLocationPlaylistAction");
    // Without their location the ambient actions fail and the swap does nothing.
    EXPECT_FALSE(start->Fire());
    EXPECT_FALSE(stop->Fire());
    // Unlike the ambient actions, the swap reports success even with no location set.
    EXPECT_TRUE(swap->Fire());
    start->m_Target = reference_ptr<CLocation>(garden);
    stop->m_Target = reference_ptr<CLocation>(garden);
    // The map is never activated in this test, so the sound can only be playing because of the
    // action.
    EXPECT_TRUE(start->Fire());
    ASSERT_TRUE(Sound("Night")->GetPlayingSound());
    EXPECT_TRUE(stop->Fire());
    EXPECT_FALSE(Sound("Night")->GetPlayingSound());
    // A plain stop ends the playing and keeps the objects in the map.
    EXPECT_TRUE(map->FindObjectByPath("Garden.Ambient Sounds.Night"));
    stop->m_DestroySounds = true;
    // The sounds are already silent here, yet the stop still succeeds and removes both objects.
    EXPECT_TRUE(stop->Fire());
    EXPECT_FALSE(map->FindObjectByPath("Garden.Ambient Sounds.Night"));
    EXPECT_FALSE(map->FindObjectByPath("Garden.Ambient Sounds.Crickets"));

    // The swap stores the playlist in the location; outside the active map the music stays.
    auto other = CastByClassDescriptor<CProject_MusicPlaylist>(
        map->CreateObjectByClassName("Day Music", "CProject_MusicPlaylist", map->GetRoot()));
    swap->m_Location = reference_ptr<CLocation>(garden);
    swap->m_Playlist = reference_ptr<CProject_MusicPlaylist>(other);
    swap->m_ForceNewTrack = true;
    EXPECT_TRUE(swap->Fire());
    EXPECT_EQ(garden->m_LocationPlaylist.Lock(), other);
    EXPECT_NE(music->GetPlaylist(), other);
    // An empty playlist reference is not ignored: the action stores null in the location.
    swap->m_Playlist.Reset();
    EXPECT_TRUE(swap->Fire());
    EXPECT_FALSE(garden->m_LocationPlaylist.Lock());
}

TEST_F(LocationTest, ALocationMadeInTheEditorTakesNoInput)
{
    LoadGarden("");
    garden->ApplyClassDefaults();
    EXPECT_TRUE(garden->GetNoInput());
}

} // namespace
