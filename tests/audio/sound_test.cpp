// Sound handles over a started audio system: clamping, settings sent at play, pause and resume at the
// remembered position, pitch and length, clones; the null handle and the null device.
#include "audio/audio_device.h"
#include "audio/sound.h"
#include "audio/sound_buffer.h"
#include "audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tovik;
using namespace AudioTest;

// Drives CAudio2Sound handles through the fixture's audio system: Put supplies a tone file, Load
// and Play start it, and Pump moves playback on by a number of frames, whose samples land in
// output. Position and level are then compared with values worked out from the frame count and the
// tone's formula. The handles get a weak reference to the system, so stopping it makes later loads
// fail. The last two tests run without the fixture and cover the null device and a device that has
// no engine.
TEST_F(AudioSystemFixture, HandleClampsAndSendsItsSettingsAtPlay)
{
    auto sound = std::make_shared<CAudio2Sound>(std::weak_ptr<IAudioSystem>(system));
    sound->SetPitch(3.0f);
    EXPECT_EQ(sound->GetPitch(), 2.0f);
    sound->SetPitch(0.1f);
    EXPECT_EQ(sound->GetPitch(), 0.5f);
    sound->SetPan(-4.0f);
    EXPECT_EQ(sound->GetPan(), -1.0f);
    sound->SetVolume(-1.0f);
    EXPECT_EQ(sound->GetVolume(), 0.0f);
    EXPECT_FALSE(sound->Play()); // nothing loaded: every call is safe
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetPosition(), 0.0f);

    // These settings are made before anything is loaded, so the handle has to keep them and apply
    // them when Play starts the sound.
    sound->SetVolume(0.5f);
    sound->SetPitch(1.0f);
    sound->SetPan(0.0f);
    sound->SetLooped(true);
    ASSERT_TRUE(sound->Load(Put("tone.wav", MakeToneWave(44100, 2, 44100, 200.0))));
    EXPECT_NEAR(sound->GetLength(), 1.0f, 1e-5);
    ASSERT_TRUE(sound->Play());
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->IsLooped());
    Pump(1024);
    // The level is in hundredths of a decibel, hence 2000 in place of the usual 20 for amplitude:
    // -600 would give 10^-0.3, about 0.501.
    const double gain = std::pow(10.0, VolumeToHundredthsDb(0.5f) / 2000.0);
    // Output is interleaved stereo, so index 2 * 1000 is the first channel of frame 1000, which
    // the 1024 pumped frames cover. At 200 Hz that frame is 4.535 cycles in, where the sine is
    // about -0.219; abs on both sides removes the sign.
    EXPECT_NEAR(std::abs(output[2 * 1000]),
                std::abs(std::lround(0.5 * 32767 * std::sin(2 * M_PI * 200.0 * 1000 / 44100)) * gain), 2.0);
    sound->SetPitch(2.0f);
    EXPECT_NEAR(sound->GetLength(), 0.5f, 1e-5); // twice the pitch, half the length
}

TEST_F(AudioSystemFixture, PauseRemembersThePositionAndPlayResumesThere)
{
    auto sound = std::make_shared<CAudio2Sound>(std::weak_ptr<IAudioSystem>(system));
    sound->Pause(); // nothing to pause
    EXPECT_FALSE(sound->IsPaused());
    ASSERT_TRUE(sound->Load(Put("tone.wav", MakeToneWave(88200, 2, 44100, 200.0))));
    sound->Pause(); // stopped: still nothing
    EXPECT_FALSE(sound->IsPaused());
    ASSERT_TRUE(sound->Play());
    // 17640 frames at 44100 Hz make 0.4 s, well inside the 2 s file, so the sound can't end during
    // the test.
    Pump(4410 * 4);
    const float at = sound->GetPosition();
    EXPECT_NEAR(at, 0.4f, 1e-4);
    sound->Pause();
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_FALSE(sound->IsPlaying());
    // Time passes for the system while the sound is paused; the position must not move with it.
    Pump(2048);
    ASSERT_TRUE(sound->Play());
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_NEAR(sound->GetPosition(), at, 1e-4);
    Pump(1024);
    EXPECT_NEAR(sound->GetPosition(), at + 1024 / 44100.0f, 1e-4);
    sound->Pause();
    sound->Stop(); // stop clears the pause: the next play starts at the beginning
    EXPECT_FALSE(sound->IsPaused());
    sound->Play();
    EXPECT_NEAR(sound->GetPosition(), 0.0f, 1e-6);
}

TEST_F(AudioSystemFixture, ClonesShareTheDataButStartFresh)
{
    auto sound = std::make_shared<CAudio2Sound>(std::weak_ptr<IAudioSystem>(system));
    // With nothing loaded there is no data to share, so Clone gives null.
    EXPECT_EQ(sound->Clone(), nullptr);
    ASSERT_TRUE(sound->Load(Put("tone.wav", MakeToneWave(22050, 2, 44100, 200.0))));
    sound->SetVolume(0.3f);
    auto clone = sound->Clone();
    ASSERT_NE(clone, nullptr);
    // The clone has the default volume, not the 0.3 set on its source; the length of 22050 / 44100
    // = 0.5 s shows that the data did come along.
    EXPECT_EQ(clone->GetVolume(), 1.0f);
    EXPECT_NEAR(clone->GetLength(), 0.5f, 1e-5);
    EXPECT_TRUE(clone->Play());
    EXPECT_TRUE(clone->IsPlaying());
    EXPECT_FALSE(sound->IsPlaying());
    // The same file loaded a moment ago, so the failure below comes from the stopped system and
    // not from the file.
    system->Deinitialize();
    EXPECT_FALSE(sound->Load("tone.wav")); // the audio system has stopped
}

TEST(NullSound, AnswersLikeASilentSound)
{
    CNullDevice device;
    EXPECT_TRUE(device.Initialize(nullptr));
    device.SetMasterVolume(1.5f);
    EXPECT_EQ(device.GetMasterVolume(), 1.5f); // stored as given
    auto sound = device.CreateSound();
    auto music = device.CreateMusic();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    // The null sound accepts any name and reports success, so callers need no special path, yet it
    // never counts as playing and has zero length.
    EXPECT_TRUE(sound->Load("anything.wav"));
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_TRUE(sound->Play());
    EXPECT_TRUE(music->PlayFrom(3.0f));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetLength(), 0.0f);
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_EQ(sound->Clone(), nullptr);
    EXPECT_TRUE(device.Shutdown());
}

TEST(AudioDevice, WithoutAnEngineOrFileSystemNothingIsMade)
{
    // Even the null device type is refused when both pointers are null, and no global device is
    // left behind.
    EXPECT_FALSE(CreateAudioDevice(nullptr, nullptr, AUDIO_DEVICE_NULL));
    EXPECT_EQ(GetAudioDevice(), nullptr);
    CAudio2Device device;
    EXPECT_EQ(device.GetMasterVolume(), 1.0f); // no audio system
    EXPECT_FALSE(device.Initialize(nullptr));  // no engine
    EXPECT_EQ(device.CreateSound(), nullptr);
    EXPECT_EQ(device.CreateMusic(), nullptr);
}
