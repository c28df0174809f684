// Songs, playlists and the music manager over streams whose clock the test moves: a timeline of two songs
// (the switch before the end, the delay and fade rules), forced playlists and the return, playlist
// switches, silences, pauses, volumes, the console words, the playlist's choice of songs and its rebuild
// on a resource reload.
#include "audio_classes.h"

#include "audio/music_manager.h"
#include "audio/song.h"
#include "audio/sound.h"
#include "hierarchy/hierarchy.h"
#include "reflection/property.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

// A music handle on the test's clock: its position moves while it plays, a looped one wraps, another stops
// at its end. Every start is noted with the test's time.
class ClockMusic : public IMusicLow {
public:
    explicit ClockMusic(const double& now) : m_now(now) {}

    bool Load(const std::string& name) override
    {
        loaded = name;
        return name.find("missing") == std::string::npos;
    }
    void Unload() override {}
    bool PlayFrom(float seconds) override
    {
        position = seconds;
        playing = true;
        paused = false;
        starts.push_back(m_now);
        return true;
    }
    bool Play() override
    {
        if (!paused)
            position = 0.0f;
        playing = true;
        paused = false;
        starts.push_back(m_now);
        return true;
    }
    void Stop() override
    {
        if (playing || paused)
            stops.push_back(m_now);
        playing = false;
        paused = false;
        position = 0.0f;
    }
    void Pause() override
    {
        if (playing) {
            playing = false;
            paused = true;
        }
    }
    void Unsettled(std::int32_t) override {}
    bool IsPlaying() override { return playing; }
    bool IsPaused() override { return paused; }
    bool IsLoaded() override { return true; }
    bool IsLooped() override { return looped; }
    float GetLength() override { return length; }
    float GetPosition() override { return position; }
    float GetPitch() override { return 1.0f; }
    float GetPan() override { return 0.0f; }
    float GetVolume() override { return volume; }
    void SetVolume(float v) override { volume = v; }
    void SetPitch(float) override {}
    void SetPan(float) override {}
    void SetLooped(bool l) override { looped = l; }

    void Advance(float dt)
    {
        if (!playing)
            return;
        position += dt;
        if (position >= length) {
            if (looped) {
                position = std::fmod(position, length);
            } else {
                playing = false;
                position = 0.0f;
            }
        }
    }

    std::string loaded;
    float length = 60.0f;
    float position = 0.0f;
    float volume = 1.0f;
    bool playing = false;
    bool paused = false;
    bool looped = false;
    std::vector<double> starts;
    std::vector<double> stops;

private:
    const double& m_now;
};

class MusicTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<CMusicManager> music;
    std::vector<std::shared_ptr<CProject_Song>> songs;
    std::vector<std::shared_ptr<ClockMusic>> streams;
    double now = 0.0;
    float songLength = 60.0f;

    void SetUp() override
    {
        ASSERT_TRUE(AudioTest::AudioClassesReady());
        std::srand(3);
        SetMusicHandleSource([this]() -> std::shared_ptr<IMusicLow> {
            auto stream = std::make_shared<ClockMusic>(now);
            stream->length = songLength;
            streams.push_back(stream);
            return stream;
        });
        CMusicManager::CreateInstance();
        music = CMusicManager::GetInstance();
        h = CHierarchy::Create(false);
    }
    void TearDown() override
    {
        music.reset();
        CMusicManager::DestroyInstance();
        SetMusicHandleSource(nullptr);
        if (h)
            h->Shutdown();
    }

    template <class T>
    std::shared_ptr<T> Make(const std::string& className, const std::string& name,
                            const HierarchyObjectPtr& parent = nullptr)
    {
        auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
        EXPECT_NE(object, nullptr) << className;
        return std::static_pointer_cast<T>(object);
    }
    std::shared_ptr<CProject_Song> Song(const std::string& file)
    {
        auto song = Make<CProject_Song>("CProject_Song", file);
        song->m_Filename = file;
        song->PostLoad();
        songs.push_back(song);
        return song;
    }
    // A playlist whose "Songs" group links the songs in order.
    std::shared_ptr<CProject_MusicPlaylist> Playlist(const std::string& name,
                                                     const std::vector<std::shared_ptr<CProject_Song>>& list,
                                                     bool looped = true)
    {
        auto playlist = Make<CProject_MusicPlaylist>("CProject_MusicPlaylist", name);
        playlist->m_Looped = looped;
        auto group = Make<CHierarchyObject>("CHierarchyObject", "Songs", playlist);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto link = Make<CProject_SongLink>("CProject_SongLink", "Link" + std::to_string(i), group);
            link->m_Song = reference_ptr<CProject_Song>(list[i]);
        }
        playlist->PostLoad();
        return playlist;
    }
    static std::shared_ptr<ClockMusic> Stream(const std::shared_ptr<CProject_Song>& song)
    {
        return std::static_pointer_cast<ClockMusic>(song->GetStream());
    }
    // One frame as the game runs it: the sound plays on, the project tree updates the songs, then the
    // music manager updates.
    void Frame(float dt)
    {
        now += dt;
        for (auto& stream : streams)
            stream->Advance(dt);
        for (auto& song : songs)
            song->Update(dt);
        music->Update(dt);
    }
    void RunFor(double seconds, float dt = 0.01f)
    {
        const double end = now + seconds;
        while (now < end - 1e-6)
            Frame(dt);
    }
    // Runs until the condition holds (or the time is up); answers the time it first held.
    double RunUntil(const std::function<bool()>& condition, double limit, float dt = 0.01f)
    {
        const double end = now + limit;
        while (now < end && !condition())
            Frame(dt);
        return now;
    }
};

TEST_F(MusicTest, TwoSongsSwitchBeforeTheEndWithTheDefaultTimes)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto playlist = Playlist("Main", {a, b});
    music->SetPlaylist(playlist, false, false);
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(a->IsWaiting());
    // The first song starts after the 4 s delay time and fades in over 4 s.
    const double aStart = RunUntil([&] { return Stream(a) && Stream(a)->playing; }, 10.0);
    EXPECT_NEAR(aStart, 4.0, 0.02);
    RunFor(2.0);
    EXPECT_NEAR(Stream(a)->volume, 0.7f * 0.5f, 0.01f);
    RunFor(2.5);
    EXPECT_NEAR(Stream(a)->volume, 0.7f, 1e-4f);
    // 56 s into it the first song fades out; the second waits the delay time, which is as long as the fade.
    const double fadeOut = RunUntil([&] { return a->IsFadingOut(); }, 70.0);
    EXPECT_NEAR(fadeOut - aStart, 56.0, 0.03);
    EXPECT_EQ(music->GetCurrentSong(), b);
    EXPECT_TRUE(b->IsWaiting());
    const double bStart = RunUntil([&] { return Stream(b) && Stream(b)->playing; }, 10.0);
    EXPECT_NEAR(bStart - fadeOut, 4.0, 0.03);
    ASSERT_EQ(Stream(a)->stops.size(), 1u);
    EXPECT_NEAR(Stream(a)->stops[0], bStart, 0.03);
    // The second plays once, and at its switch point the looped playlist comes back to the first.
    EXPECT_FALSE(Stream(b)->looped);
    const double back = RunUntil([&] { return b->IsFadingOut(); }, 70.0);
    EXPECT_NEAR(back - bStart, 56.0, 0.03);
    EXPECT_EQ(music->GetCurrentSong(), a);
}

TEST_F(MusicTest, AShortDelayTimeOverlapsTheSongs)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto playlist = Playlist("Main", {a, b});
    playlist->m_DelayTime = 1.0f;
    music->SetPlaylist(playlist, false, false);
    music->Play();
    const double aStart = RunUntil([&] { return Stream(a) && Stream(a)->playing; }, 10.0);
    EXPECT_NEAR(aStart, 1.0, 0.02);
    const double bStart = RunUntil([&] { return Stream(b) && Stream(b)->playing; }, 70.0);
    EXPECT_NEAR(bStart - aStart, 57.0, 0.03);
    // The cross-fade: the first still fades out (linearly, from full level) while the second fades in.
    RunFor(1.0);
    EXPECT_TRUE(Stream(a)->playing);
    EXPECT_NEAR(Stream(a)->volume, 0.7f * (1.0f - 2.0f / 4.0f), 0.01f);
    EXPECT_NEAR(Stream(b)->volume, 0.7f * (1.0f / 4.0f), 0.01f);
    RunFor(2.1);
    EXPECT_FALSE(Stream(a)->playing);
}

TEST_F(MusicTest, ForcedPlaylistPlaysThroughAndReturns)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto c = Song("c.ogg");
    auto d = Song("d.ogg");
    auto main = Playlist("Main", {a, b});
    auto forced = Playlist("Forced", {c, d}, false);
    music->SetPlaylist(main, false, false);
    music->Play();
    RunFor(10.0);
    music->ForcePlaylist(forced, false);
    EXPECT_TRUE(music->IsForced());
    EXPECT_TRUE(a->IsFadingOut());
    EXPECT_EQ(music->GetCurrentSong(), c);
    // A playlist set meanwhile only replaces the one to return to.
    auto other = Playlist("Other", {b});
    music->SetPlaylist(other, true, true);
    EXPECT_EQ(music->GetCurrentSong(), c);
    music->SetPlaylist(main, false, false);
    const double cStart = RunUntil([&] { return Stream(c) && Stream(c)->playing; }, 10.0);
    EXPECT_TRUE(Stream(c)->looped);
    // The first forced song plays to its switch point, the second once, then the main playlist returns.
    const double dStart = RunUntil([&] { return Stream(d) && Stream(d)->playing; }, 70.0);
    EXPECT_NEAR(dStart - cStart, 60.0, 0.05);
    EXPECT_FALSE(Stream(d)->looped);
    RunUntil([&] { return !music->IsForced(); }, 70.0);
    EXPECT_EQ(music->GetPlaylist(), main);
    EXPECT_TRUE(music->IsPlaying());
    RunFor(0.05);
    std::shared_ptr<CProject_Song> back = music->GetCurrentSong();
    ASSERT_TRUE(back == a || back == b);
    RunUntil([&] { return Stream(back) && Stream(back)->playing; }, 10.0);
    EXPECT_FALSE(Stream(d)->playing);
}

TEST_F(MusicTest, ForcedPlaylistEndsWhenTheLocationIsLeft)
{
    auto a = Song("a.ogg");
    auto c = Song("c.ogg");
    auto main = Playlist("Main", {a});
    auto forced = Playlist("Forced", {c});
    music->SetPlaylist(main, false, false);
    music->Play();
    RunFor(6.0);
    music->ForcePlaylist(forced, true);
    RunFor(10.0);
    music->RestorePlaylistOnLeave();
    EXPECT_FALSE(music->IsForced());
    EXPECT_EQ(music->GetPlaylist(), main);
    // The forced song is not in the main playlist: it fades out at once and the main one follows.
    EXPECT_TRUE(c->IsFadingOut());
    EXPECT_EQ(music->GetCurrentSong(), a);
}

TEST_F(MusicTest, PlaylistSwitchesKeepOrReplaceTheSong)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto x = Song("x.ogg");
    auto first = Playlist("A", {a, b});
    auto listsA = Playlist("B", {x, a});
    auto withoutA = Playlist("C", {x});
    music->SetPlaylist(first, false, false);
    music->Play();
    RunFor(8.0);

    // The same playlist again: nothing audible changes, only its times are read again.
    first->m_FadeOutTime = 2.0f;
    music->SetPlaylist(first, false, false);
    EXPECT_EQ(music->GetCurrentSong(), a);
    EXPECT_FALSE(a->IsFadingOut());

    // A playlist that lists the playing song: it plays on and that playlist's current song follows it.
    music->SetPlaylist(listsA, true, false);
    EXPECT_EQ(music->GetCurrentSong(), a);
    EXPECT_FALSE(a->IsFadingOut());
    EXPECT_EQ(music->GetNextSongQueued(), x);

    // One that does not list it replaces it at once, with the old playlist's fade-out.
    music->SetPlaylist(withoutA, true, false);
    EXPECT_TRUE(a->IsFadingOut());
    EXPECT_EQ(music->GetCurrentSong(), x);
    EXPECT_NEAR(music->GetFadeOutRemaining(), listsA->m_FadeOutTime, 1e-5f);
}

TEST_F(MusicTest, SilencesPausesAndVolumes)
{
    auto a = Song("a.ogg");
    auto playlist = Playlist("Main", {a});
    playlist->m_DelayTime = 0.0f;
    music->SetPlaylist(playlist, false, false);
    music->Play();
    RunFor(10.0);

    // Silence for 10 s: fade out over 4 s, 10 s of nothing, then the song again from its start, once.
    const double silenced = now;
    music->StopForTime(10.0f);
    EXPECT_TRUE(music->IsPlaying());
    RunUntil([&] { return !Stream(a)->playing; }, 10.0);
    EXPECT_NEAR(now - silenced, 4.0, 0.03);
    RunUntil([&] { return Stream(a)->playing; }, 20.0);
    EXPECT_NEAR(now - silenced, 14.0, 0.03);
    EXPECT_NEAR(Stream(a)->position, 0.0f, 0.02f);
    EXPECT_FALSE(Stream(a)->looped);
    EXPECT_NEAR(Stream(a)->volume, 0.0f, 0.01f);

    // Pause, then play: the song starts again from its beginning without fade or delay.
    RunFor(5.0);
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(Stream(a)->paused);
    music->Play();
    EXPECT_TRUE(Stream(a)->playing);
    EXPECT_NEAR(Stream(a)->position, 0.0f, 1e-5f);
    EXPECT_NEAR(Stream(a)->volume, 0.7f, 1e-5f);

    // Volumes are clamped; a multiplier of 0 silences the current song.
    music->SetVolume(1.5f);
    EXPECT_EQ(music->GetVolume(), 1.0f);
    EXPECT_NEAR(Stream(a)->volume, 1.0f, 1e-5f);
    music->SetVolumeMultiplier(-1.0f);
    EXPECT_EQ(music->GetVolumeMultiplier(), 0.0f);
    EXPECT_EQ(Stream(a)->volume, 0.0f);
    music->SetVolumeMultiplier(NAN);
    EXPECT_EQ(music->GetVolumeMultiplier(), 0.0f);
}

TEST_F(MusicTest, ConsoleWordsAndTheDisabledManager)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto playlist = Playlist("Main", {a, b});
    music->SetPlaylist(playlist, false, false);
    music->Play();
    music->ExecuteConsoleCommand("nextx");
    EXPECT_EQ(music->GetCurrentSong(), a);
    music->ExecuteConsoleCommand("%% !!");
    EXPECT_EQ(music->GetCurrentSong(), a);
    music->ExecuteConsoleCommand("next please");
    EXPECT_EQ(music->GetCurrentSong(), b);
    music->ExecuteConsoleCommand("disable");
    EXPECT_TRUE(music->IsDisabled());
    music->Stop();
    music->Play();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(MusicTest, AMissingFileIsSkippedOneUpdateAfterItsStart)
{
    auto a = Song("a.ogg");
    auto missing = Song("missing.ogg");
    auto playlist = Playlist("Main", {a, missing});
    playlist->m_DelayTime = 0.0f;
    music->SetPlaylist(playlist, false, false);
    music->Play();
    RunUntil([&] { return music->GetCurrentSong() == missing; }, 70.0);
    EXPECT_FALSE(missing->GetStream());
    Frame(0.01f);
    EXPECT_EQ(music->GetCurrentSong(), a);
}

TEST_F(MusicTest, SongPlayStopAndFadeRules)
{
    auto song = Song("s.ogg");
    song->SetManagerVolume(1.0f);
    song->m_Volume = 0.8f;
    // A fade-in of 2 s starts at level 0, is at half after 1 s and ends at full level.
    ASSERT_TRUE(song->Play(true, 2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Stream(song)->volume, 0.0f);
    RunFor(1.0);
    EXPECT_NEAR(Stream(song)->volume, 0.4f, 0.01f);
    RunFor(1.05);
    EXPECT_NEAR(Stream(song)->volume, 0.8f, 1e-5f);
    // A stop during a fade-in starts the fade-out from full level.
    song->Play(true, 10.0f, 0.0f, 0.0f);
    RunFor(3.0);
    song->Stop(4.0f);
    EXPECT_NEAR(song->GetFadeLevel(), 1.0f, 1e-6f);
    // A play during the fade-out waits for its end and then starts once with the given values.
    EXPECT_TRUE(song->Play(true, 0.0f, 0.0f, 7.0f));
    EXPECT_TRUE(Stream(song)->playing);
    RunUntil([&] { return !song->IsFadingOut(); }, 5.0);
    EXPECT_TRUE(Stream(song)->playing);
    EXPECT_FALSE(Stream(song)->looped);
    EXPECT_NEAR(Stream(song)->position, 7.0f, 0.02f);
    // A delayed start counts in the time left and is cancelled by a stop.
    song->m_MinDelay = 3.0f;
    song->m_MaxDelay = 5.0f;
    song->Stop(0.0f);
    ASSERT_TRUE(song->Play(false, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(song->IsWaiting());
    EXPECT_GE(song->GetTimeLeft(), songLength + 3.0f);
    EXPECT_LE(song->GetTimeLeft(), songLength + 5.0f);
    song->Stop(0.0f);
    RunFor(6.0);
    EXPECT_FALSE(Stream(song)->playing);
    // "Volume" edits are kept inside [0, 1].
    const auto field = song->GetClass()->FindFieldByName("Volume", "");
    ASSERT_TRUE(field);
    for (const auto& [edit, stored] : std::vector<std::pair<float, float>>{{1.7f, 1.0f}, {-0.2f, 0.0f}}) {
        song->m_Volume = edit;
        song->NotifyPropertyChanged(field);
        EXPECT_EQ(song->m_Volume, stored);
    }
}

TEST_F(MusicTest, AStreamUnloadedMidSongResumesAtItsFraction)
{
    songLength = 120.0f;
    auto song = Song("s.ogg");
    song->Play(false, 0.0f, 0.0f, 30.0f);
    song->UnloadStream();
    EXPECT_FALSE(song->GetStream());
    song->LoadStream();
    ASSERT_TRUE(Stream(song));
    EXPECT_NEAR(Stream(song)->position, 30.0f, 1e-4f);
}

TEST_F(MusicTest, PlaylistOrderAndWeightedDraws)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto c = Song("c.ogg");
    struct Case {
        bool looped;
        std::vector<int> indices;
    };
    for (const Case& test : {Case{true, {1, 2, 0, 1}}, Case{false, {1, 2, 3, 3}}}) {
        SCOPED_TRACE(test.looped);
        auto playlist = Playlist("P", {a, b, c}, test.looped);
        for (int expected : test.indices) {
            auto next = playlist->GetNextSong();
            EXPECT_EQ(playlist->GetCurrentIndex(), expected);
            EXPECT_EQ(next, expected < 3 ? songs[std::size_t(expected)] : nullptr);
        }
    }

    // Weights 1 and 3 with a dead entry of weight 5 between them: the dead one is never drawn and the
    // live ones come about one to three.
    auto dead = Song("dead.ogg");
    auto random = Playlist("R", {a, dead, b});
    auto links = random->FindChild("Songs");
    std::static_pointer_cast<CProject_SongLink>(links->FindChild("Link1"))->m_Weight = 5.0f;
    std::static_pointer_cast<CProject_SongLink>(links->FindChild("Link2"))->m_Weight = 3.0f;
    random->m_Random = true;
    random->PostLoad();
    songs.pop_back();
    h->DeleteObject(dead);
    dead.reset();
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        random->GetNextSong();
        ++counts[random->GetCurrentIndex()];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(double(counts[2]) / double(counts[0]), 3.0, 0.4);
    EXPECT_EQ(random->IndexOfSong(b), 2);
    EXPECT_EQ(random->IndexOfSong(c), -1);
}

TEST_F(MusicTest, AReloadRebuildsTheEntriesInsteadOfAppendingThem)
{
    auto a = Song("a.ogg");
    auto b = Song("b.ogg");
    auto playlist = Playlist("P", {a, b});
    ASSERT_EQ(playlist->GetEntries().size(), 2u);
    playlist->PostLoad();
    EXPECT_EQ(playlist->GetEntries().size(), 2u);
    // A link whose song does not resolve is not part of the playlist.
    auto link = Make<CProject_SongLink>("CProject_SongLink", "Link9", playlist->FindChild("Songs"));
    playlist->PostLoad();
    EXPECT_EQ(playlist->GetEntries().size(), 2u);
}

TEST_F(MusicTest, TheSyncTimerFollowsTheCurrentSongPlusItsOffset)
{
    auto a = Song("a.ogg");
    auto playlist = Playlist("Main", {a});
    playlist->m_DelayTime = 0.0f;
    CAVSyncTimer late(-2.0f);
    CAVSyncTimer early(0.5f);
    // No song yet: the offset when it is positive, else 0.
    EXPECT_EQ(late.GetTime(), 0.0f);
    EXPECT_EQ(early.GetTime(), 0.5f);
    music->SetPlaylist(playlist, false, false);
    music->Play();
    RunFor(1.5);
    EXPECT_EQ(late.GetTime(), 0.0f);
    RunFor(1.5);
    EXPECT_NEAR(late.GetTime(), 1.0f, 0.02f);
    music->Pause();
    EXPECT_EQ(late.GetTime(), 0.0f);
    music.reset();
    CMusicManager::DestroyInstance();
    EXPECT_EQ(early.GetTime(), 0.0f);
}

} // namespace
