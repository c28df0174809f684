// The sound stand-in layer: buffer creation and locking, the mixer's volume, pan, frequency, looping and
// stopping at the end on a manual clock, duplicates over shared memory, and the real-time clock of SDL's
// dummy driver.
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace Tovik::DSound;

namespace {

// Derives the dependent fields so that they agree: 2 channels of 16 bits give a 4-byte block and,
// at 44,100 Hz, 176,400 bytes a second. Tests of bad formats then spoil one field of the result.
WaveFormat Format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    WaveFormat f;
    f.formatTag = WAVE_FORMAT_PCM;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    f.extraSize = 20; // producers write this for PCM too; it is ignored
    return f;
}

// Time moves only when a test calls Render, so cursors and samples can be checked exactly, without
// sleeping.
class ManualOutput : public ::testing::Test {
protected:
    IDevice* device = nullptr;

    void SetUp() override
    {
        // The output mode is chosen before the device is created, so that the device starts on the
        // manual clock.
        SetOutputMode(EOutput::Manual);
        auto create =
            reinterpret_cast<CreateFunction>(FindFunction(OpenModule("dsound.dll"), "DirectSoundCreate"));
        ASSERT_NE(create, nullptr);
        ASSERT_EQ(create(nullptr, &device, nullptr), DS_OK);
    }
    void TearDown() override
    {
        if (device)
            device->Release();
        // Mode and capture are global, not part of the device, so they are put back for the tests
        // that follow. TakeCapture is called for its side effect of emptying what was captured.
        SetOutputMode(EOutput::Device);
        SetCapture(false);
        TakeCapture();
    }

    // A buffer of 16-bit samples (interleaved when stereo).
    IBuffer* Make(const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate)
    {
        const WaveFormat format = Format(channels, rate, 16);
        BufferDesc desc;
        desc.size = 36;
        // DirectSound lets a buffer change its volume, pan or frequency only if it was created
        // with the matching flag, and the tests use all three.
        desc.flags =
            DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
        desc.bufferBytes = static_cast<std::uint32_t>(samples.size() * 2);
        desc.format = &format;
        IBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer)
            return nullptr;
        void* memory = nullptr;
        std::uint32_t bytes = 0;
        // With DSBLOCK_ENTIREBUFFER the offset and size of 0 are ignored, and bytes comes back as
        // the whole buffer's length. It equals the samples' size, so the copy below fills the
        // buffer exactly.
        EXPECT_EQ(buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::memcpy(memory, samples.data(), bytes);
        buffer->Unlock(memory, bytes, nullptr, 0);
        return buffer;
    }

    // The output is interleaved stereo: out[2 * n] is the left sample of frame n and out[2 * n +
    // 1] the right one, even when the buffer is mono.
    std::vector<std::int16_t> Render(std::uint32_t frames)
    {
        std::vector<std::int16_t> out(std::size_t(frames) * 2);
        EXPECT_TRUE(RenderOutput(out.data(), frames));
        return out;
    }
};

// The cursor is in bytes, not frames, so a 16-bit mono buffer moves it by 2 for each frame played.
std::uint32_t PlayCursor(IBuffer* buffer)
{
    std::uint32_t play = 0, write = 0;
    buffer->GetCurrentPosition(&play, &write);
    return play;
}

// The playing bit is tested by mask, since a looping buffer can report further status bits beside
// it.
bool Playing(IBuffer* buffer)
{
    std::uint32_t status = 0;
    buffer->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) != 0;
}

} // namespace

// Module names match whatever their case, and an unknown module or function gives null. Hiding is
// global too, so it is undone before the test ends.
TEST(SoundModule, OpensByNameAndHides)
{
    EXPECT_NE(OpenModule("DSOUND.DLL"), nullptr);
    EXPECT_EQ(OpenModule("other.dll"), nullptr);
    EXPECT_EQ(FindFunction(OpenModule("dsound.dll"), "Other"), nullptr);
    SetModuleHidden(true);
    EXPECT_EQ(OpenModule("dsound.dll"), nullptr);
    SetModuleHidden(false);
    EXPECT_FALSE(IsLiveWindow(nullptr));
}

TEST_F(ManualOutput, CreationChecksTheDescription)
{
    const WaveFormat good = Format(2, 44100, 16);
    WaveFormat floating = good;
    floating.formatTag = 3;
    WaveFormat sixChannels = Format(6, 44100, 16);
    WaveFormat badBlock = good;
    badBlock.blockAlign = 3;
    struct Case {
        const char* name;
        std::uint32_t flags, bytes;
        const WaveFormat* format;
        Result result;
    };
    // Each refused row differs from the plain one in what its name says: the bad block alignment
    // is 3 where two 16-bit channels need 4, and the 2 bytes of the last row hold only half a
    // frame.
    const Case cases[] = {
        {"plain", 0, 4096, &good, DS_OK},
        {"primary buffer", DSBCAPS_PRIMARYBUFFER, 0, nullptr, DSERR_UNSUPPORTED},
        {"no format", 0, 4096, nullptr, DSERR_BADFORMAT},
        {"floating point", 0, 4096, &floating, DSERR_BADFORMAT},
        {"six channels", 0, 4096, &sixChannels, DSERR_BADFORMAT},
        {"block alignment not the frame size", 0, 4096, &badBlock, DSERR_BADFORMAT},
        {"too small", 0, 2, &good, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BufferDesc desc;
        desc.size = 36;
        desc.flags = c.flags;
        desc.bufferBytes = c.bytes;
        desc.format = c.format;
        IBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), c.result);
        // The out parameter is checked along with the result: a refused description must leave the
        // pointer null.
        EXPECT_EQ(buffer != nullptr, c.result == DS_OK);
        if (buffer)
            buffer->Release();
    }
}

TEST_F(ManualOutput, LockWrapsAtTheEndAndControlsCheckTheirRanges)
{
    // 2000 mono samples make 4000 bytes. A lock of 2000 bytes at 3000 therefore splits into 1000
    // up to the end and 1000 from the start, and the pointers' distance of 3000 shows that the
    // second part begins at byte 0.
    IBuffer* buffer = Make(std::vector<std::int16_t>(2000, 0), 1, 44100);
    void *a = nullptr, *b = nullptr;
    std::uint32_t na = 0, nb = 0;
    ASSERT_EQ(buffer->Lock(3000, 2000, &a, &na, &b, &nb, 0), DS_OK);
    EXPECT_EQ(na, 1000u);
    EXPECT_EQ(nb, 1000u);
    EXPECT_EQ(static_cast<char*>(a) - static_cast<char*>(b), 3000);
    // Offset 4000 is one past the last byte and is refused, not wrapped to 0; SetCurrentPosition
    // below keeps the same limit.
    EXPECT_EQ(buffer->Lock(4000, 10, &a, &na, &b, &nb, 0), DSERR_INVALIDPARAM);
    // Volume is attenuation only, from -10000 to 0, so even 1 is out of range. Pan runs from
    // -10000 to 10000.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(50), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(4000), DSERR_INVALIDPARAM);
    std::uint32_t hertz = 0;
    buffer->SetFrequency(0);
    buffer->GetFrequency(&hertz);
    EXPECT_EQ(hertz, 44100u); // 0 stands for the buffer's own rate
    buffer->Release();
}

TEST_F(ManualOutput, VolumeAndPanFollowTheDecibelLaw)
{
    struct Case {
        std::int32_t volume, pan;
        double left, right; // gains
    };
    // Volume and pan count hundredths of a decibel, so the gain is 10^(v / 2000): -600 gives about
    // 0.501. A positive pan quietens the left side and a negative one the right, on top of the
    // volume: volume -600 with pan 600 leaves the left at -1200, about 0.251, and the right at
    // -600.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},      {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
        {-10000, 0, 0.0, 0.0}, {0, 10000, 0.0, 1.0},
        {0, -2000, 1.0, 0.1},  {-600, 600, std::pow(10.0, -0.6), std::pow(10.0, -0.3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // A constant level makes each output sample the gain times 16000, whichever frame is read.
        IBuffer* buffer = Make(std::vector<std::int16_t>(4096, 16000), 1, 44100);
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        const auto out = Render(256);
        // Samples 200 and 201 are the two sides of frame 100; the tolerance leaves room for
        // rounding to whole samples.
        EXPECT_NEAR(out[200], 16000 * c.left, 1.5);
        EXPECT_NEAR(out[201], 16000 * c.right, 1.5);
        buffer->Release();
    }
}

TEST_F(ManualOutput, OnceStopsAtTheEndLoopedWraps)
{
    IBuffer* once = Make(std::vector<std::int16_t>(1000, 1000), 1, 44100);
    IBuffer* looped = Make(std::vector<std::int16_t>(1000, 2000), 1, 44100);
    once->Play(0, 0, 0);
    looped->Play(0, 0, DSBPLAY_LOOPING);
    // Both buffers run at the output's rate, one buffer frame per output frame. Frame 999 is the
    // last where both sound, 1000 + 2000. A natural end has no fade, so frame 1000 is exactly
    // 2000.
    const auto out = Render(1500);
    EXPECT_EQ(out[2 * 999], 3000);
    EXPECT_EQ(out[2 * 1000], 2000); // the single-shot buffer ended, the looped one goes on
    EXPECT_FALSE(Playing(once));
    // A buffer that ends by itself goes back to the beginning, while the looped one has wrapped:
    // 1500 - 1000 = 500 frames, 1000 bytes.
    EXPECT_EQ(PlayCursor(once), 0u);
    EXPECT_TRUE(Playing(looped));
    EXPECT_EQ(PlayCursor(looped), 500u * 2);
    looped->Stop();
    EXPECT_EQ(PlayCursor(looped), 500u * 2); // stop keeps the cursor
    once->Release();
    looped->Release();
}

// A buffer stopped while it sounds, or started again where it stopped, does not jump between silence and
// its level: the output ramps over a few milliseconds. The stop itself takes effect at once (status and
// cursor), and a start at the beginning keeps the sound's own first sample.
TEST_F(ManualOutput, StoppingAndResumingMidwayRampInsteadOfJumping)
{
    constexpr std::int16_t kLevel = 20000;
    Render(400); // the fading tails of buffers stopped before
    IBuffer* buffer = Make(std::vector<std::int16_t>(4096, kLevel), 1, 44100);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Render(300)[0], kLevel) << "a start at the beginning is not faded";
    buffer->Stop();
    EXPECT_FALSE(Playing(buffer));
    EXPECT_EQ(PlayCursor(buffer), 300u * 2);
    // The largest step between neighbouring output samples, starting from the level before.
    auto steepest = [](const std::vector<std::int16_t>& out, int before) {
        // Only left samples are compared, hence the step of 2. The caller's starting level makes a
        // jump at the very first sample count as well.
        int largest = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            largest = std::max(largest, std::abs(out[i] - before));
            before = out[i];
        }
        return largest;
    };
    const auto stopped = Render(400);
    // At most 400 per frame means the fall from 20000 takes 50 frames or more. At frame 10, eleven
    // steps in, the tail is still at 15600 or above.
    EXPECT_LE(steepest(stopped, kLevel), kLevel / 50);
    EXPECT_GT(stopped[2 * 10], kLevel / 2) << "the tail follows on from the level";
    EXPECT_EQ(stopped[2 * 300], 0) << "silent after the fade";
    EXPECT_EQ(PlayCursor(buffer), 300u * 2) << "the fading tail does not move the cursor";

    buffer->Play(0, 0, DSBPLAY_LOOPING);
    const auto resumed = Render(400);
    EXPECT_LE(steepest(resumed, 0), kLevel / 50);
    EXPECT_LT(resumed[2 * 10], kLevel / 2) << "the resumption rises from silence";
    EXPECT_EQ(resumed[2 * 300], kLevel);

    // A streaming owner resumes by refilling the buffer from its beginning: that start fades in too.
    buffer->Stop();
    // The tail has to die away before the next start, since the steps below are measured from
    // silence.
    Render(400);
    // Position 0 alone does not decide the fade: the first start of this buffer was at 0 too and
    // began at full level, but this one follows a stop midway.
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    const auto refilled = Render(400);
    EXPECT_LE(steepest(refilled, 0), kLevel / 50);
    EXPECT_EQ(refilled[2 * 300], kLevel);
    buffer->Release();
}

TEST_F(ManualOutput, FrequencySetsTheRateOfTheCursorAndInterpolates)
{
    // A ramp at 22,050 Hz plays at half speed: two output frames per buffer frame.
    std::vector<std::int16_t> ramp(4000);
    // Each sample is its frame number times 8, so an output value tells the position it was read
    // from. The last, 3999 * 8 = 31992, still fits in 16 bits.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::int16_t>(i * 8);
    IBuffer* buffer = Make(ramp, 1, 22050);
    buffer->Play(0, 0, 0);
    const auto out = Render(1000);
    EXPECT_EQ(PlayCursor(buffer), 500u * 2);
    EXPECT_EQ(out[2 * 100], 50 * 8); // frame 50
    EXPECT_EQ(out[2 * 101], 404);    // half way between frames 50 and 51
    // The new rate applies to a playing buffer from where its cursor is: at 88,200 Hz, 100 output
    // frames consume 200 buffer frames, taking it from 500 to 700.
    buffer->SetFrequency(88200);
    Render(100);
    EXPECT_EQ(PlayCursor(buffer), 700u * 2);
    buffer->Release();
}

TEST_F(ManualOutput, DuplicatesShareMemoryButNotControls)
{
    IBuffer* source = Make(std::vector<std::int16_t>(2048, 0), 2, 44100);
    IBuffer* copy = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(source, &copy), DS_OK);
    void* memory = nullptr;
    std::uint32_t bytes = 0;
    // The source is filled only after the duplication, so sound from the copy proves shared memory
    // and not a copy made at that moment.
    source->Lock(0, 0, &memory, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    std::vector<std::int16_t> fill(2048, 10000);
    std::memcpy(memory, fill.data(), bytes);
    source->Unlock(memory, bytes, nullptr, 0);
    source->Release(); // the duplicate keeps the memory
    copy->SetVolume(-10000);
    copy->Play(0, 0, 0);
    // Index 10 is the left sample of frame 5. The copy is silent at its lowest volume, then at
    // full level by the sixth frame of the next render, so a volume change is not held up by a
    // long ramp.
    EXPECT_EQ(Render(64)[10], 0);
    copy->SetVolume(0);
    EXPECT_EQ(Render(64)[10], 10000);
    copy->Release();
}

TEST_F(ManualOutput, CaptureKeepsWhatWasMixed)
{
    IBuffer* buffer = Make(std::vector<std::int16_t>(512, 321), 1, 44100);
    SetCapture(true);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Render(100);
    Render(28);
    const auto captured = TakeCapture();
    // Capture joins successive renders: 100 + 28 = 128 stereo frames, 256 samples, of which index
    // 255 is the right side of the last frame.
    ASSERT_EQ(captured.size(), 256u);
    EXPECT_EQ(captured[255], 321);
    EXPECT_GE(GetOutputStats().periods, 2u);
    buffer->Release();
}

TEST(SoundDevice, DummyDriverRunsTheClockInRealTime)
{
    // SDL reads this variable when its audio starts, so it is set before the device is created.
    // The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetOutputMode(EOutput::Device);
    auto create =
        reinterpret_cast<CreateFunction>(FindFunction(OpenModule("dsound.dll"), "DirectSoundCreate"));
    IDevice* device = nullptr;
    ASSERT_EQ(create(nullptr, &device, nullptr), DS_OK);
    EXPECT_STREQ(GetOutputDriverName(), "dummy");
    const WaveFormat format = Format(2, 44100, 16);
    BufferDesc desc;
    desc.size = 36;
    // 44,100 frames of 4 bytes for 4 seconds is 705,600 bytes. The buffer plays once, so it must
    // be much longer than the sleep: at its end the cursor would return to 0 and look as if it had
    // never moved.
    desc.bufferBytes = 44100 * 4 * 4; // four seconds
    desc.format = &format;
    IBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    buffer->Play(0, 0, 0);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The cursor moves in periods of 1,024 frames, as the driver's thread runs: it is waited for (a busy
    // machine may keep that thread waiting), and is never far ahead of the wall clock.
    std::uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    while (play == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetCurrentPosition(&play, nullptr);
    }
    // Elapsed time is taken after the last cursor reading, so a delay between the two can only
    // loosen the upper bound.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(play, 0u) << "the play cursor stood still for 30 s";
    // Bytes become seconds through 4 bytes a frame and 44,100 frames a second: one period of 1,024
    // frames is 4096 bytes, about 0.023 s. The extra 0.1 s leaves room for about four periods
    // mixed ahead.
    EXPECT_LE(play / 4.0 / 44100.0, elapsed + 0.1);
    buffer->Release();
    device->Release();
}
