// Samples and sample files over real sound handles: which file plays, the ".caf" twin, fade-in, the end
// fade-out while the sound plays, forced ends, categories during fades, clamping, and fades of no length.
#include "sound_script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using namespace AudioTest;

namespace {

// The extra text is pasted into the tag as it stands, so it must hold complete attributes with
// their own quotes. A CSample takes a child of any tag name as a file, which is why the short "f"
// is enough.
std::string File(const std::string& path, const std::string& extra = "")
{
    return "<f FileName=\"" + path + "\" " + extra + "/>";
}

} // namespace

// Files after the first belong to the sample but stay silent when it plays. The first one is
// looped so that the forced end has a loop to clear. No Update runs between ForceEnd and Stop, so
// the fade is still under way when Stop ends the sample at once.
TEST_F(SoundScriptFixture, ASamplePlaysAndStopsOnlyItsFirstFileButForceEndsAll)
{
    auto root =
        Read("<s><CSample>" + File(tone, "Looped=\"1\"") + File(tone) + File(tone) + "</CSample></s>");
    ASSERT_TRUE(root);
    root->LoadData();
    auto sample = std::dynamic_pointer_cast<CSample>(root->GetChild(0));
    sample->Play();
    auto files = sample->GetFiles();
    EXPECT_TRUE(files[0]->IsPlaying());
    EXPECT_FALSE(files[1]->IsPlaying());
    EXPECT_FALSE(files[2]->IsPlaying());
    sample->ForceEnd();
    EXPECT_TRUE(files[0]->IsFading());
    EXPECT_FALSE(files[0]->IsLooped());
    sample->Stop();
    EXPECT_FALSE(sample->IsPlaying());
}

TEST_F(SoundScriptFixture, TheCafTwinIsPreferredWhenItExists)
{
    files->Put("sfx/door.caf", std::string("x"));
    struct Case {
        const char* given;
        const char* used;
    };
    // Only the ".wav" text is swapped, and whatever follows it stays: "sfx/door.wave" becomes
    // "sfx/door.cafe". The window has no twin and keeps its name, and "sfx/door" has no ".wav" to
    // swap although "sfx/door.caf" exists.
    const Case cases[] = {{"sfx/door.wav", "sfx/door.caf"},
                          {"sfx/window.wav", "sfx/window.wav"},
                          {"sfx/door", "sfx/door"},
                          {"sfx/door.wave", "sfx/door.cafe"}};
    // The last case needs its twin in place before the loop, because a name whose twin is absent
    // is left as given.
    files->Put("sfx/door.cafe", std::string("x"));
    for (const Case& c : cases) {
        CSampleFile file;
        file.SetFileName(c.given);
        EXPECT_EQ(file.GetFileName(), c.used) << c.given;
    }
}

// The target level is 0.8 × 0.7 = 0.56. Half of the 0.5 s fade gives 0.28, and the second quarter
// second lands on 0.56 and ends the fade.
TEST_F(SoundScriptFixture, FadeInReachesTheFullLevelTimesTheCategory)
{
    auto root = Read("<s><CSample>" + File(tone, "Volume=\"0.8\" FadeInTime=\"0.5\"") + "</CSample></s>");
    ASSERT_TRUE(root);
    root->LoadData();
    root->SetCategoryVolume(0.7f);
    auto file = Files(root)[0];
    root->Play();
    root->Update(0.0f); // the play step starts the file
    EXPECT_FLOAT_EQ(HandleVolume(file), 0.0f);
    root->Update(0.25f);
    EXPECT_NEAR(HandleVolume(file), 0.28f, 1e-5);
    root->Update(0.25f);
    EXPECT_NEAR(HandleVolume(file), 0.56f, 1e-5);
    EXPECT_FALSE(file->IsFading());
}

// Two clocks run here: Pump moves the audio on and Update moves the fade on. The fade is triggered
// by the position in the sound, so the loop needs both.
TEST_F(SoundScriptFixture, TheEndFadeOutStartsNearTheEndAndStopsTheSound)
{
    auto root = Read("<s><CSample>" + File(tone, "FadeOutTime=\"0.25\"") + "</CSample></s>");
    ASSERT_TRUE(root);
    root->LoadData();
    root->Play();
    root->Update(0.0f);
    auto file = Files(root)[0];
    int frames = 0;
    // The cap of 44100 frames is one second of audio. If no fade ever begins, the loop still ends
    // and the assertion after it reports the failure.
    while (!file->IsFading() && frames < 44100) {
        Pump(1024);
        frames += 1024;
        root->Update(1024.0f / 44100.0f);
    }
    ASSERT_TRUE(file->IsFading());
    // The position is seen only once per block of 1024 frames, about 0.023 s, so the allowance of
    // 0.03 s covers one block.
    EXPECT_GT(frames / 44100.0, 0.75 - 0.03);
    // Five updates of 0.05 s cover the 0.25 s fade, while five pumps play only about 0.12 s of
    // sound. The fade therefore finishes ahead of the audio, and twenty rounds leave slack.
    for (int i = 0; i < 20 && root->IsPlaying(); ++i) {
        Pump(1024);
        root->Update(0.05f);
        EXPECT_TRUE(std::isfinite(HandleVolume(file)));
    }
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_FLOAT_EQ(HandleVolume(file), 0.0f);
}

TEST_F(SoundScriptFixture, ForcedEndsFollowTheRunningFade)
{
    // A looping file never fades out at its end; a forced end stops its looping and fades it out.
    auto looped = Read("<s><CSample>" + File(tone, "Looped=\"1\" FadeOutTime=\"2\"") + "</CSample></s>");
    looped->LoadData();
    looped->Play();
    looped->Update(0.0f);
    auto loopFile = Files(looped)[0];
    EXPECT_FALSE(loopFile->IsFading());
    looped->ForceEnd();
    EXPECT_TRUE(loopFile->IsFading());
    EXPECT_FALSE(loopFile->IsLooped());
    looped->Update(1.0f);
    // One second into a fade of two seconds from full level leaves 1 - 1/2 = 0.5.
    EXPECT_NEAR(HandleVolume(loopFile), 0.5f, 1e-5);

    // During a fade-in the forced end restarts from the level reached.
    auto fadingIn =
        Read("<s><CSample>" + File(tone, "FadeInTime=\"1\" ForcedEndTime=\"1\"") + "</CSample></s>");
    fadingIn->LoadData();
    fadingIn->Play();
    fadingIn->Update(0.0f);
    fadingIn->Update(0.5f);
    fadingIn->ForceEnd();
    fadingIn->Update(0.5f);
    EXPECT_NEAR(HandleVolume(Files(fadingIn)[0]), 0.25f, 1e-5);

    // A paused file stops at once.
    auto paused = Read("<s><CSample>" + File(tone) + "</CSample></s>");
    paused->LoadData();
    paused->Play();
    paused->Update(0.0f);
    // Pausing does not count as stopping, so the file still reports that it plays. No Update
    // follows the forced end, so both the file and its handle have to stop inside that call.
    paused->SetPaused(true);
    auto pausedFile = Files(paused)[0];
    EXPECT_TRUE(pausedFile->IsPlaying());
    paused->ForceEnd();
    EXPECT_FALSE(pausedFile->IsPlaying());
    EXPECT_FALSE(pausedFile->GetHandle()->IsPlaying());
}

TEST_F(SoundScriptFixture, FadesOfNoLengthAndStillFramesGiveNoNaN)
{
    struct Case {
        const char* attributes;
        float dt;
    };
    // A zero length with a zero step would be 0/0 if divided, and with a step of 0.1 it would be
    // infinite. The others put NaN in the length or the volume, or make no progress in a fade of
    // normal length.
    const Case cases[] = {{"ForcedEndTime=\"0\"", 0.0f},
                          {"ForcedEndTime=\"0\"", 0.1f},
                          {"ForcedEndTime=\"nan\"", 0.0f},
                          {"ForcedEndTime=\"1\"", 0.0f},
                          {"Volume=\"nan\" ForcedEndTime=\"0\"", 0.0f}};
    for (const Case& c : cases) {
        auto root = Read(std::string("<s><CSample>") + File(tone, c.attributes) + "</CSample></s>");
        ASSERT_TRUE(root) << c.attributes;
        root->LoadData();
        root->Play();
        root->Update(0.0f);
        auto file = Files(root)[0];
        root->ForceEnd();
        // The repeated updates also reach a file whose fade may already have finished in the first
        // one.
        for (int i = 0; i < 3; ++i) {
            root->Update(c.dt);
            EXPECT_TRUE(std::isfinite(HandleVolume(file))) << c.attributes;
        }
        EXPECT_GE(HandleVolume(file), 0.0f) << c.attributes;
        Pump(1024);
        // The sample is widened to int before std::abs, so -32768 becomes 32768 and fails the
        // check instead of overflowing.
        for (std::int16_t s : output)
            ASSERT_TRUE(std::abs(s) <= 32767) << c.attributes;
    }
}

TEST_F(SoundScriptFixture, CategoryChangesDuringAFadeWaitForTheNextStep)
{
    auto root = Read("<s><CSample>" + File(tone, "FadeInTime=\"1\"") + "</CSample></s>");
    root->LoadData();
    root->Play();
    root->Update(0.0f);
    root->Update(0.5f);
    auto file = Files(root)[0];
    EXPECT_NEAR(HandleVolume(file), 0.5f, 1e-5);
    root->SetCategoryVolume(0.5f);
    // The new category leaves the handle untouched until the fade steps again; applying it at once
    // would give 0.25 here. The next step reaches 0.75 of the fade, and 0.75 × 0.5 = 0.375.
    EXPECT_NEAR(HandleVolume(file), 0.5f, 1e-5);
    root->Update(0.25f);
    EXPECT_NEAR(HandleVolume(file), 0.375f, 1e-5);
}

// The clamp works twice. The file's own 4 is cut to 2 before the sample's 0.5 is applied, since
// clamping only the product would give 2. The second file's product, 0.25, is then raised to 0.5.
TEST_F(SoundScriptFixture, PitchIsClampedAtTheFile)
{
    auto root = Read("<s><CSample Pitch=\"0.5\">" + File(tone, "Pitch=\"4\"") + File(tone, "Pitch=\"0.5\"") +
                     "</CSample></s>");
    auto files = Files(root);
    EXPECT_FLOAT_EQ(files[0]->GetHandle()->GetPitch(), 1.0f); // 2 × 0.5
    EXPECT_FLOAT_EQ(files[1]->GetHandle()->GetPitch(), 0.5f); // 0.25 clamped
}

TEST_F(SoundScriptFixture, AFileThatCannotLoadLogsAndLetsThePlayStepEnd)
{
    auto root = Read("<s><CSample><f FileName=\"missing.wav\"/></CSample></s>");
    root->LoadData();
    EXPECT_TRUE(Logged("E:[-1,2]     Can't load sample file 'missing.wav'\r\n"));
    root->Play();
    // Two steps of no length are enough for the root to end, so a missing file cannot keep a sound
    // in the playing state.
    root->Update(0.0f);
    root->Update(0.0f);
    EXPECT_FALSE(root->IsPlaying());
}

// A Ogg Vorbis file whose setup cannot be decoded is refused by name as a sound effect and as a song's
// streamed music, and neither plays; a seek into it (a song resumed mid-way) is never tried.
TEST_F(SoundScriptFixture, AVorbisFileWhoseSetupCannotBeDecodedIsRefusedByNameAsSoundAndAsMusic)
{
    const std::string damaged = Put("damaged.ogg", FixtureBytes("vorbis_damaged_setup.ogg"));
    // This captures the general log, which is separate from the script log that Logged searches.
    // It has to exist before the loads whose messages it collects.
    CaptureLog log;
    auto root = Read("<s><CSample>" + File(damaged) + "</CSample></s>");
    ASSERT_TRUE(root);
    root->LoadData();
    EXPECT_TRUE(Logged("Can't load sample file '" + damaged + "'"));
    root->Play();
    root->Update(0.0f);
    root->Update(0.0f);
    EXPECT_FALSE(root->IsPlaying());

    CAudio2Sound music{std::weak_ptr<IAudioSystem>(system)};
    // Streaming is chosen before Load, so the refusal below is that of the streamed path.
    music.SetStreamed(true);
    EXPECT_FALSE(music.Load(damaged));
    EXPECT_FALSE(music.PlayFrom(0.5f));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(log.Has("Can't load audio file '" + damaged + "'"));
}
