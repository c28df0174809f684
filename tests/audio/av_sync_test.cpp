// A movie following the music through the audio-video sync timer: a Theora movie whose frames carry their
// number in their brightness plays in a movie panel whose clock is the current song, streamed by the audio
// system on its manual clock; every game frame the picture shown is compared with the audio mixed so far,
// which must stay within 15 ms ahead of and 45 ms behind the picture over the whole movie.
#include "gfx/gfx_animated_test_support.h"

#include "audio_classes.h"

#include "audio/audio_system.h"
#include "audio/audio_test_support.h"
#include "audio/music_manager.h"
#include "audio/song.h"
#include "audio/sound.h"
#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_movie_panel.h"
#include "hierarchy/hierarchy.h"
#include "platform/dsound/dsound.h"
#include "platform/thread.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kFps = 10;
constexpr int kMovieFrames = 40;
constexpr int kRate = 44100;

int FrameLuma(int frame)
{
    return 20 + 5 * frame;
}

class AVSyncTest : public AnimatedFixture {
protected:
    AudioTest::ManualAudio audio;
    std::shared_ptr<cDSAudioSystem> system;
    TempDir dir;
    std::shared_ptr<CHierarchy> h;
    std::uint64_t mixedFrames = 0;
    std::uint64_t firstSound = 0; // the first output frame the song sounded in (0: not yet)

    void SetUp() override
    {
        AnimatedFixture::SetUp();
        ASSERT_TRUE(AudioTest::AudioClassesReady());
        audio = AudioTest::StartManualAudio(u"TovikAVSyncTest");
        system = audio.system;
        ASSERT_TRUE(system);
        std::weak_ptr<IAudioSystem> weak(system);
        SetMusicHandleSource([weak]() -> std::shared_ptr<IMusicLow> {
            auto sound = std::make_shared<CAudio2Sound>(weak);
            sound->SetStreamed(true);
            return sound;
        });
        CMusicManager::CreateInstance();
        h = CHierarchy::Create(false);
    }
    void TearDown() override
    {
        if (h)
            h->Shutdown();
        h.reset();
        CMusicManager::DestroyInstance();
        SetMusicHandleSource(nullptr);
        system.reset();
        AudioTest::StopManualAudio(audio);
        AnimatedFixture::TearDown();
    }
    // Mixes the frames of output, noting the first one in which the song sounds.
    void Mix(std::uint32_t frames)
    {
        std::vector<std::int16_t> period(DSound::kOutputPeriodFrames * 2);
        while (frames > 0) {
            const std::uint32_t n = std::min(frames, DSound::kOutputPeriodFrames);
            ASSERT_TRUE(DSound::RenderOutput(period.data(), n));
            for (std::uint32_t i = 0; i < n && firstSound == 0; ++i)
                if (period[2 * i] != 0)
                    firstSound = mixedFrames + i + 1;
            mixedFrames += n;
            frames -= n;
            CScopedLock lock(GetAudioLock());
            system->Update();
        }
    }
    static int Luma(const CGfxMoviePanel& panel)
    {
        auto* texture = dynamic_cast<MemoryTexture*>(panel.GetTexture().get());
        return texture ? texture->At(5, 5)[0] : -1;
    }
};

TEST_F(AVSyncTest, PictureAndSoundStayTogetherOverTheWholeMovie)
{
    // The soundtrack: a tone that sounds from its first sample, long enough to be streamed.
    const AudioTest::Bytes wave = AudioTest::MakeToneWave(kRate * 6, 2, kRate, 440.0, 0.5);
    const std::string path = dir.File("track.wav");
    TovikTest::WriteFile(path, std::string(wave.begin(), wave.end()));
    auto song = std::static_pointer_cast<CProject_Song>(
        h->CreateObjectByClassName("Track", "CProject_Song", h->GetRoot()));
    song->m_Filename = path;
    song->PostLoad();
    auto playlist = std::static_pointer_cast<CProject_MusicPlaylist>(
        h->CreateObjectByClassName("Cutscene", "CProject_MusicPlaylist", h->GetRoot()));
    playlist->m_FadeInTime = 0.0f;
    playlist->m_DelayTime = 0.0f;
    auto links = h->CreateObjectByClassName("Songs", "CHierarchyObject", playlist);
    auto link = std::static_pointer_cast<CProject_SongLink>(
        h->CreateObjectByClassName("Link", "CProject_SongLink", links));
    link->m_Song = reference_ptr<CProject_Song>(song);
    playlist->PostLoad();

    // The movie: frame i has the brightness 20 + 5 i.
    std::vector<FlatFrame> frames;
    for (int i = 0; i < kMovieFrames; ++i)
        frames.push_back({uint8_t(FrameLuma(i))});
    files->Put("cutscene.ogv", MakeOgg(frames, 32, 24, kFps));
    auto panel = std::dynamic_pointer_cast<CGfxMoviePanel>(CreateMoviePanel("cutscene.ogv"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->Open());
    auto timer = std::make_shared<CAVSyncTimer>(0.0f);
    ASSERT_TRUE(timer->IsActive());
    ASSERT_TRUE(panel->SetSyncTimer(timer));

    auto music = CMusicManager::GetInstance();
    music->SetPlaylist(playlist, false, false);
    music->Play();
    panel->Play(false);

    // Game frames at 60 a second, the sound mixed in between.
    const float dt = 1.0f / 60.0f;
    double worstLead = -1.0, worstLag = -1.0;
    int compared = 0;
    for (int frame = 0; frame < 60 * (kMovieFrames / kFps) && panel->IsPlaying(); ++frame) {
        Mix(kRate / 60);
        song->Update(dt);
        music->Update(dt);
        panel->Tick(dt);
        panel->Prepare();
        if (firstSound == 0)
            continue;
        const int luma = Luma(*panel);
        ASSERT_GE(luma, 0);
        const int shown = int(std::lround((luma - 20) / 5.0));
        ASSERT_GE(shown, 0);
        ASSERT_LT(shown, kMovieFrames);
        // The picture is on screen from its time to the next frame's; the audio is what has been mixed.
        const double audio = double(mixedFrames - (firstSound - 1)) / kRate;
        const double pictureFrom = double(shown) / kFps;
        const double pictureTo = double(shown + 1) / kFps;
        const double lead = audio - pictureTo;  // the sound ahead of the picture
        const double lag = pictureFrom - audio; // the sound behind the picture
        worstLead = std::max(worstLead, lead);
        worstLag = std::max(worstLag, lag);
        ++compared;
        if (lead > 0.015 || lag > 0.045)
            ADD_FAILURE() << "at " << audio << " s of sound the picture shows frame " << shown;
    }
    EXPECT_GT(compared, 60 * (kMovieFrames / kFps) - 30) << "the movie ended early";
    std::printf("sound ahead of the picture at most %.1f ms, behind it at most %.1f ms\n", worstLead * 1000.0,
                worstLag * 1000.0);
    EXPECT_LE(worstLead, 0.015);
    EXPECT_LE(worstLag, 0.045);
}

} // namespace
