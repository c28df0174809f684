// The audio system and its sound buffers through the real output layer on a manual clock: set-up and its
// failures, loading and the streaming decision, whole and streamed playback sample for sample (looped and
// not), the volume and pan laws, positions, duplicates, the buffer lists' housekeeping and the fades.
#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "audio/vorbis_decoder.h"
#include "audio_test_support.h"
#include "platform/dsound/dsound.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

using namespace Tovik;
using namespace AudioTest;

namespace {

// Loads small generated or fixture sounds into an audio system and compares what comes out with
// samples or gains worked out separately. In most fixture tests a sound is written with Put,
// loaded and played, and Pump then advances the output by a number of frames and collects
// interleaved 16-bit samples in output. The stream, crash log and output mode settings are shared
// beyond a single sound, so tests set them before the step that depends on them. The fade test
// runs the passes itself, and the last test lets the working thread do them.
std::vector<std::int16_t> Samples16(const Bytes& bytes, std::size_t from = 0)
{
    std::vector<std::int16_t> samples((bytes.size() - from) / 2);
    std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
    return samples;
}

// The PCM of a 16-bit stereo wave file made by MakeToneWave (44-byte header).
std::vector<std::int16_t> WaveSamples(const Bytes& wave)
{
    return Samples16(wave, 44);
}

// The cast is unchecked: the controler must be a non-null one made by the audio system, so the
// tests assert the load before calling this.
cSoundBuffer& BufferOf(const std::shared_ptr<ISoundControler>& controler)
{
    return *static_cast<cSoundControler*>(controler.get())->GetBuffer();
}

} // namespace

// Each refusal is set up so that just one condition is missing: a free place, a window, the sound
// library, or the system's own pointer.
TEST_F(AudioSystemFixture, InitializeOnceAndOnlyWithAWindowAndTheLibrary)
{
    EXPECT_TRUE(system->IsRunning());
    EXPECT_EQ(GetPublishedAudioSystem(), system);
    EXPECT_TRUE(system->Initialize(window)); // running already: nothing new is made
    auto second = NewSystem();
    EXPECT_FALSE(second->Initialize(window)); // another one is published
    // Gives up the published place; otherwise the next attempts would be refused for that reason
    // and never reach the window check.
    system->Deinitialize();
    EXPECT_FALSE(system->IsRunning());
    EXPECT_EQ(GetPublishedAudioSystem(), nullptr);
    EXPECT_EQ(system->LoadSound("x.wav", false), nullptr);
    {
        CaptureLog log;
        // The fixture's own address serves as a pointer that is not a window.
        EXPECT_FALSE(second->Initialize(this));
        EXPECT_TRUE(log.Has("Invalid handle passed to 'Initialize' function"));
        EXPECT_FALSE(second->IsRunning());
    }
    {
        // The library is hidden only while the system is made and is visible again by Initialize,
        // which must still fail and report it.
        DSound::SetModuleHidden(true);
        auto without = NewSystem();
        DSound::SetModuleHidden(false);
        CaptureLog log;
        EXPECT_FALSE(without->Initialize(window));
        EXPECT_TRUE(log.Has("Can't load direct sound dll"));
    }
    auto unbound = std::make_shared<cDSAudioSystem>(); // SetSelf never called
    EXPECT_FALSE(unbound->Initialize(window));
}

// Covers a file with no matching decoder, a missing file, a null name and an unplayable format.
// The owned count at the end shows that none of them left a buffer in the system's list.
TEST_F(AudioSystemFixture, LoadFailuresAreLoggedAndLeaveNoBuffer)
{
    CaptureLog log;
    const std::string junk = Put("junk.wav", Bytes(100, 'x'));
    EXPECT_EQ(system->LoadSound(junk.c_str(), false), nullptr);
    EXPECT_TRUE(log.Has("Can't find decoder for file '" + junk + "'"));
    EXPECT_TRUE(log.Has("Can't load audio file '" + junk + "'"));
    EXPECT_EQ(system->LoadSound(dir.File("missing.wav").c_str(), false), nullptr);
    EXPECT_EQ(system->LoadSound(nullptr, false), nullptr);
    // A format the output cannot play fails the load instead of giving a sound that never plays.
    WaveSpec twelveBit;
    twelveBit.bits = 12;
    twelveBit.data.assign(600, 1);
    EXPECT_EQ(system->LoadSound(Put("twelve.wav", MakeWave(twelveBit)).c_str(), false), nullptr);
    EXPECT_EQ(system->GetOwnedCount(), 0u);
}

// The cases lie on both sides of two limits: a request to stream is ignored at 200 KiB and
// honoured at 300 KiB, while without a request 4 MiB is loaded whole and 6 MiB is streamed.
TEST_F(AudioSystemFixture, StreamingDecisionAndBufferSizes)
{
    struct Case {
        const char* name;
        std::uint32_t dataBytes;
        bool streamRequested;
        bool loads, streamed;
        std::uint32_t bufferBytes;
    };
    const Case cases[] = {
        {"200 KiB asked to stream", 200 * 1024, true, true, false, 200 * 1024},
        {"6 MiB not asked", 6 << 20, false, true, true, kStreamRingBytes},
        {"4 MiB not asked", 4 << 20, false, true, false, 4 << 20},
        {"300 KiB asked", 300 * 1024, true, true, true, kStreamRingBytes},
        {"one byte", 1, false, false, false, 0},
        {"odd size", 1001, false, true, false, 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveSpec spec;
        // One channel of 8 bits makes a frame one byte long, so the data sizes in the table can be
        // any number, odd ones included. 0x80 is silence in unsigned 8-bit samples.
        spec.channels = 1;
        spec.bits = 8;
        spec.data.assign(c.dataBytes, 0x80);
        auto controler = system->LoadSound(Put("size.wav", MakeWave(spec)).c_str(), c.streamRequested);
        // Compares with the expected outcome rather than with success, since the one-byte sound is
        // meant to fail.
        ASSERT_EQ(controler != nullptr, c.loads);
        if (!controler)
            continue;
        EXPECT_EQ(BufferOf(controler).IsStreamed(), c.streamed);
        EXPECT_EQ(BufferOf(controler).GetBufferBytes(), c.bufferBytes);
        // The total keeps the true data size even where the buffer is rounded: 1001 bytes of sound
        // lie in a buffer of 1002.
        EXPECT_EQ(BufferOf(controler).GetTotalBytes(), c.dataBytes);
    }
}

TEST_F(AudioSystemFixture, AWholeBufferPlaysItsSamplesAndEnds)
{
    const Bytes wave = MakeToneWave(5000, 2, 44100, 440.0);
    auto controler = system->LoadSound(Put("tone.wav", wave).c_str(), false);
    ASSERT_NE(controler, nullptr);
    EXPECT_NEAR(controler->GetLength(), 5000 / 44100.0, 1e-6);
    ASSERT_TRUE(controler->Play());
    EXPECT_EQ(system->GetActiveCount(), 1u);
    // Runs 1144 frames past the tone's 5000, so the output also shows that silence follows and
    // that a pass has noticed the end.
    Pump(6144);
    const auto source = WaveSamples(wave);
    ASSERT_GE(output.size(), source.size());
    EXPECT_TRUE(std::equal(source.begin(), source.end(), output.begin()));
    EXPECT_TRUE(std::all_of(output.begin() + static_cast<std::ptrdiff_t>(source.size()), output.end(),
                            [](std::int16_t s) { return s == 0; }));
    EXPECT_FALSE(controler->IsPlaying());
    EXPECT_EQ(system->GetActiveCount(), 0u); // the pass found it stopped
}

// Compares the whole output with the source, so a lost, repeated or late block at any refill shows
// as a mismatch. The four runs pair a kept or reopened decoder with looped or single playback.
TEST_F(AudioSystemFixture, AStreamedToneHasNoGapAtAnySeamLoopedOrNot)
{
    // 6 MiB of a tone whose period divides the length, so the loop seam is smooth in the signal itself.
    const std::uint32_t frames = (6u << 20) / 4;
    // 6 MiB at 4 bytes a frame is 1,572,864 frames, and a period of 512 frames fits in exactly
    // 3072 times.
    const Bytes wave = MakeToneWave(frames, 2, 44100, 44100.0 / 512.0);
    const std::string path = Put("long.wav", wave);
    const auto source = WaveSamples(wave);
    for (bool keep : {true, false}) {
        for (bool looped : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (looped ? "looped" : "once") << (keep ? ", decoder kept" : ""));
            SetKeepStreamDecoders(keep);
            // The output gathers across runs; without this the comparison would start in the
            // previous run's sound.
            output.clear();
            auto controler = system->LoadSound(path.c_str(), false);
            ASSERT_NE(controler, nullptr);
            ASSERT_TRUE(BufferOf(controler).IsStreamed());
            controler->SetLooped(looped);
            ASSERT_TRUE(controler->Play());
            // One second more than the sound, to hear what follows its end: the start again when
            // looped, silence otherwise. It is shorter than the source, so the looped comparison
            // stays inside it.
            Pump(frames + 44100);
            ASSERT_GE(output.size(), source.size());
            const auto mismatch = std::mismatch(source.begin(), source.end(), output.begin());
            // Written as a distance so that a failure prints the index of the first wrong sample.
            EXPECT_EQ(mismatch.first - source.begin(), static_cast<std::ptrdiff_t>(source.size()));
            const auto after = output.begin() + static_cast<std::ptrdiff_t>(source.size());
            if (looped) {
                EXPECT_TRUE(std::equal(after, output.end(), source.begin())); // on from the start
                EXPECT_TRUE(controler->IsPlaying());
            } else {
                const auto loud = std::find_if(after, output.end(), [](std::int16_t s) { return s != 0; });
                EXPECT_EQ(loud - after, output.end() - after)
                    << "sound again at frame " << (loud - output.begin()) / 2;
                EXPECT_FALSE(controler->IsPlaying());
            }
            controler->Stop();
            Pump(1024); // the stopped tone's short fade-out, before the next case listens from silence
        }
    }
    SetKeepStreamDecoders(true);
}

// The reference comes from a separate decoder that reads the file in one go, so the streamed
// output must equal it whether the stream's decoder is kept or opened again for the refills.
TEST_F(AudioSystemFixture, StreamedVorbisMusicMatchesItsWholeDecode)
{
    const Bytes ogg = FixtureBytes("music_stereo.ogg");
    cVorbisDecoder decoder;
    Bytes decoded;
    ASSERT_TRUE(DecodeAll(decoder, MemoryFile(ogg), decoded));
    const auto reference = Samples16(decoded);
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "decoder kept" : "decoder reopened");
        SetKeepStreamDecoders(keep);
        output.clear();
        auto controler = system->LoadSound(Put("music.ogg", ogg).c_str(), true);
        ASSERT_NE(controler, nullptr);
        ASSERT_TRUE(BufferOf(controler).IsStreamed());
        ASSERT_TRUE(controler->Play());
        // The reference holds two samples a frame, hence the halving; the extra 4096 frames let
        // the stream run out and stop.
        Pump(static_cast<std::uint32_t>(reference.size() / 2) + 4096);
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), output.begin()));
        EXPECT_FALSE(controler->IsPlaying());
    }
    SetKeepStreamDecoders(true);
}

TEST(SoundUnits, VolumeAndPanConversions)
{
    // The expected values follow 1000 times the natural logarithm, cut towards zero: ln 0.5 =
    // -0.6931 gives -693 and ln 0.1 = -2.3026 gives -2302. Zero and negative volumes get the floor
    // of -10000.
    const std::pair<float, std::int32_t> volumes[] = {
        {1.0f, 0}, {0.5f, -693}, {0.0f, -10000}, {0.1f, -2302}, {-1.0f, -10000}};
    for (const auto& [v, expected] : volumes)
        EXPECT_EQ(VolumeToHundredthsDb(v), expected) << v;
    // The sign chooses the side and the size is the loss on the opposite one, so half way to the
    // right gives 693, the same amount as half volume.
    const std::pair<float, std::int32_t> pans[] = {
        {-1.0f, -10000}, {1.0f, 10000}, {0.5f, 693}, {-0.5f, -693}, {0.0f, 0}};
    for (const auto& [p, expected] : pans)
        EXPECT_EQ(PanToOutputUnits(p), expected) << p;
}

TEST_F(AudioSystemFixture, VolumePanAndMasterVolumeReachTheOutput)
{
    WaveSpec spec;
    spec.channels = 1;
    spec.data.clear();
    // A constant level makes a sample of the output a direct reading of the gain, wherever in the
    // loop it falls.
    for (int i = 0; i < 4096; ++i)
        PutLe16(spec.data, 16000);
    auto controler = system->LoadSound(Put("flat.wav", MakeWave(spec)).c_str(), false);
    ASSERT_NE(controler, nullptr);
    controler->SetLooped(true);
    controler->Play();
    struct Case {
        float master, volume, pan;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{1, 0.5f, 0}, Case{0.5f, 1, 0.5f}, Case{1, 0.8f, -1}}) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.volume << " " << c.pan);
        system->SetMasterVolume(c.master);
        controler->SetVolume(c.volume);
        controler->SetPan(c.pan);
        output.clear();
        Pump(1024);
        // Master and sound volume are multiplied before the conversion. For master 0.5, volume 1
        // and pan 0.5, the gain is 10^(-693/2000), about 0.450; the pan takes the same factor
        // again from the left, giving about 3244 left and 7205 right.
        const double gain = std::pow(10.0, VolumeToHundredthsDb(c.master * c.volume) / 2000.0);
        const std::int32_t pan = PanToOutputUnits(c.pan);
        const double left = gain * (pan > 0 ? std::pow(10.0, -pan / 2000.0) : 1.0);
        const double right = gain * (pan < 0 ? std::pow(10.0, pan / 2000.0) : 1.0);
        // The samples are interleaved, so 1000 and 1001 are the left and right of frame 500, well
        // inside the pumped stretch.
        EXPECT_NEAR(output[1000], 16000 * left, 2.0);
        EXPECT_NEAR(output[1001], 16000 * right, 2.0);
    }
}

TEST_F(AudioSystemFixture, PositionsDuplicatesAndHousekeeping)
{
    const Bytes wave = MakeToneWave(200000, 2, 44100, 300.0);
    auto controler = system->LoadSound(Put("tone.wav", wave).c_str(), true); // 800,000 bytes: streamed
    ASSERT_NE(controler, nullptr);
    cSoundBuffer& buffer = BufferOf(controler);
    // One byte past the end is refused.
    EXPECT_FALSE(buffer.SetPosition(buffer.GetTotalBytes() + 1));
    {
        CScopedLock lock(GetAudioLock());
        ASSERT_TRUE(buffer.SetPosition(100003));
    }
    // The seek also fills the ring at once, so decoding stands a full buffer ahead of the new play
    // position.
    EXPECT_EQ(buffer.GetDecodePosition(), 100000u + buffer.GetBufferBytes()); // cut to a whole frame
    // A duplicate shares the data and plays at its own pitch.
    auto copy = system->DuplicateControler(controler);
    ASSERT_NE(copy, nullptr);
    auto whole = system->LoadSound(Put("short.wav", MakeToneWave(40000, 2, 44100, 300.0)).c_str(), false);
    auto fast = system->DuplicateControler(whole);
    ASSERT_NE(fast, nullptr);
    fast->SetPitch(2.0f);
    fast->Play();
    Pump(1024);
    // At double pitch 1024 output frames use up 2048 source frames of 4 bytes each, which is 8192
    // bytes.
    EXPECT_EQ(fast->GetStreamPosition(), 2048u * 4);
    // Two loaded sounds and one duplicate of each.
    EXPECT_EQ(system->GetOwnedCount(), 4u);
    // A handle dropped while playing plays on until the next pass releases its buffer. The audio lock keeps
    // the working thread's passes out while the test counts.
    CScopedLock lock(GetAudioLock());
    fast.reset();
    copy.reset();
    EXPECT_EQ(system->GetOwnedCount(), 4u);
    Pump(1);
    // Only the two sounds whose handles are still held remain.
    EXPECT_EQ(system->GetOwnedCount(), 2u);
    EXPECT_EQ(system->GetActiveCount(), 1u); // the next pass finds the entry's buffer gone
    Pump(1);
    EXPECT_EQ(system->GetActiveCount(), 0u);
}

// The steps show a fixed pass length: 250 passes cover half of a two-second fade, so a pass counts
// as 4 ms however quickly the test runs them.
TEST(AudioFades, StepByTheNominalPassAndApplyAtOnceWithoutTime)
{
    auto system = std::make_shared<cDSAudioSystem>(); // not started: the test runs the passes
    auto passes = [&](int n) {
        for (int i = 0; i < n; ++i)
            system->Update();
    };
    system->SetMasterVolume(1.5f);
    // A master volume above 1 is held at 1.
    EXPECT_EQ(system->GetMasterVolume(), 1.0f);
    system->FadeOut(2.0f);
    passes(250);
    EXPECT_NEAR(system->GetFadeGain(), 0.5f, 1e-3);
    EXPECT_NEAR(GetOutputFactor(), 0.5f, 1e-3);
    system->FadeIn(2.0f);
    passes(125);
    // A fade starts from the gain reached so far, not from an end: 125 passes add 0.25 to the 0.5
    // left by the fade out.
    EXPECT_NEAR(system->GetFadeGain(), 0.75f, 1e-3);
    // These would add 0.4 to 0.75; the gain has to stop at exactly 1.
    passes(200);
    EXPECT_EQ(system->GetFadeGain(), 1.0f);
    // With no duration the factor changes inside the call, before any pass runs.
    system->FadeOut(0.0f);
    EXPECT_EQ(GetOutputFactor(), 0.0f);
    system->FadeIn(0.0f);
    EXPECT_EQ(GetOutputFactor(), 1.0f);
}

TEST(AudioCrashLog, TakesTheFirstFreeNumber)
{
    TovikTest::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::create_directories(dir.Path() / "Out");
    TovikTest::WriteFile(dir.File("Out/AudioCrash000.txt"), "old");
    TovikTest::WriteFile(dir.File("Out/AudioCrash001.txt"), "old");
    // The log is written to a path relative to the current folder, so the test moves into its own
    // and returns before that folder is removed.
    std::filesystem::current_path(dir.Path());
    // With numbers 000 and 001 taken, the log must go to 002 and leave the earlier files as they
    // were.
    EXPECT_EQ(WriteAudioCrashLog(nullptr), 1);
    std::filesystem::current_path(previous);
    const std::string written = TovikTest::ReadFile(dir.File("Out/AudioCrash002.txt"));
    EXPECT_EQ(written.substr(0, 2), "\n\n");
    EXPECT_GT(written.size(), 10u);
    EXPECT_EQ(TovikTest::ReadFile(dir.File("Out/AudioCrash001.txt")), "old");
}

TEST_F(AudioSystemFixture, TheWorkingThreadStreamsVorbisInRealTime)
{
    // The refills run on the working thread's 64 KiB stack, reopening and seeking the decoder each time.
    system->Deinitialize();
    DSound::SetOutputMode(DSound::EOutput::Device);
    system = NewSystem();
    ASSERT_TRUE(system->Initialize(window));
    SetKeepStreamDecoders(false);
    auto controler = system->LoadSound(Put("music.ogg", FixtureBytes("music_stereo.ogg")).c_str(), true);
    ASSERT_NE(controler, nullptr);
    ASSERT_TRUE(controler->Play());
    const auto start = std::chrono::steady_clock::now();
    // The time limit turns a stalled stream into a failed check below instead of a test that never
    // ends.
    while (controler->IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(controler->IsPlaying());
    EXPECT_GE(controler->GetStreamPosition(), 0u);
    SetKeepStreamDecoders(true);
}
