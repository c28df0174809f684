// Mixes 64 looping voices, each with its own volume, pan and frequency, for 60 s of output through the
// sound stand-in layer, through SDL_mixer (the peer; it cannot change a channel's frequency, so its sounds
// are resampled once to their pitch when they are made), and through a plain multiply-add loop over the
// same samples (the limit). Both mixers run behind SDL's disk driver writing to /dev/null with no delay,
// so the audio thread mixes as fast as it can; the CPU per second of audio is the process's CPU time over
// the run / 60 (the waiting main thread sleeps), which a loaded machine disturbs less than wall time. A
// further real-time run of the stand-in on SDL's dummy driver gives the worst period and the underruns.
#include "platform/dsound/dsound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

using namespace Tovik::DSound;
using Clock = std::chrono::steady_clock;

// Times three ways of mixing one shared set of voices. MakeVoices builds the sounds, then
// RunStandIn, RunPeer and RunLimit each return processor seconds for the requested length of
// audio, which main turns into milliseconds per second and ratios. In the two device runs the
// audio thread mixes while the main thread sleeps and polls a frame counter; the frames mixed
// beyond the target are scaled out of the result. The runs must follow one another, since clock()
// counts the whole process, and the SDL driver variables must be set before audio opens.
double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

namespace {

constexpr int kVoices = 64;
constexpr double kSeconds = 60.0;
constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kSoundFrames = kRate * 2; // two seconds each

// volume is a linear gain, pan runs from -1 (left) to 1 (right), and pitch multiplies the playback
// rate.
struct SVoice {
    std::vector<std::int16_t> samples; // stereo
    float volume, pan, pitch;
};

std::vector<SVoice> MakeVoices()
{
    std::srand(11);
    std::vector<SVoice> voices(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        SVoice& voice = voices[v];
        voice.samples.resize(std::size_t(kSoundFrames) * 2);
        // From 110 Hz for voice 0 to 1370 Hz for voice 63. Each is a multiple of 10 Hz, so two
        // seconds hold whole cycles (220 for voice 0) and the tone loops without a jump.
        const double f = 110.0 + 20.0 * v;
        for (std::uint32_t i = 0; i < kSoundFrames; ++i) {
            const double s =
                0.3 * std::sin(2 * M_PI * f * i / kRate) + 0.05 * ((std::rand() % 2001) / 1000.0 - 1.0);
            voice.samples[2 * i] = static_cast<std::int16_t>(s * 32767);
            voice.samples[2 * i + 1] = static_cast<std::int16_t>(s * 0.8 * 32767);
        }
        voice.volume = 0.3f + 0.01f * v;
        // Voice 0 lands at -1 and voice 63 at 1. Dividing by kVoices - 1 is what makes the last
        // voice reach the edge.
        voice.pan = -1.0f + 2.0f * v / (kVoices - 1);
        // Ten steps from 0.8 to 1.25, repeating every ten voices.
        voice.pitch = 0.8f + 0.45f * (v % 10) / 9.0f;
    }
    return voices;
}

// Turns a linear gain into DirectSound's hundredths of a decibel: 1 gives 0, 0.5 gives 2000 *
// log10(0.5) = -602. Zero and below have no logarithm and get the floor of -10000, which also
// bounds very small gains.
std::int32_t Hundredths(float v)
{
    return v <= 0 ? -10000 : std::max(-10000, static_cast<std::int32_t>(2000.0 * std::log10(v)));
}

// Ours: returns wall seconds for kSeconds of output and fills the stats.
double RunStandIn(const std::vector<SVoice>& voices, const char* driver, double seconds, SOutputStats& stats)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    SetOutputMode(EOutput::Device);
    auto create =
        reinterpret_cast<CreateFunction>(FindFunction(OpenModule("dsound.dll"), "DirectSoundCreate"));
    IDevice* device = nullptr;
    if (create(nullptr, &device, nullptr) != DS_OK)
        return -1;
    std::vector<IBuffer*> buffers;
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = 2;
    format.samplesPerSec = kRate;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.avgBytesPerSec = kRate * 4;
    for (const SVoice& voice : voices) {
        BufferDesc desc;
        desc.size = 36;
        desc.flags =
            DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
        desc.bufferBytes = static_cast<std::uint32_t>(voice.samples.size() * 2);
        desc.format = &format;
        IBuffer* buffer = nullptr;
        device->CreateSoundBuffer(&desc, &buffer, nullptr);
        void* memory;
        std::uint32_t bytes;
        // DSBLOCK_ENTIREBUFFER makes the offset and size irrelevant. Starting at 0, the locked
        // range does not wrap, so no second pointer is needed.
        buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        std::memcpy(memory, voice.samples.data(), bytes);
        buffer->Unlock(memory, bytes, nullptr, 0);
        buffer->SetVolume(Hundredths(voice.volume));
        // A negative pan quiets the right side and a positive one the left. -0.5 gives -602, 0.5
        // gives 602, and the centre gives 0.
        buffer->SetPan(voice.pan < 0 ? Hundredths(1 + voice.pan) : -Hundredths(1 - voice.pan));
        buffer->SetFrequency(static_cast<std::uint32_t>(voice.pitch * kRate));
        buffers.push_back(buffer);
    }
    // The counters start from zero before any voice plays, so framesMixed covers this run alone.
    ResetOutputStats();
    const double start = CpuSeconds();
    for (IBuffer* buffer : buffers)
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    const std::uint64_t target = static_cast<std::uint64_t>(seconds * kRate);
    while (GetOutputStats().framesMixed < target)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall = CpuSeconds() - start;
    stats = GetOutputStats();
    // The statistics are already copied, so the release cannot change them. The buffers go before
    // the device that made them.
    for (IBuffer* buffer : buffers)
        buffer->Release();
    device->Release();
    // Polling notices the target a little late. If 2,700,000 frames were mixed in 2 s for a target
    // of 2,646,000, this returns 1.96 s.
    return wall * seconds * kRate / static_cast<double>(stats.framesMixed);
}

std::uint64_t g_peerFrames = 0;
void CountPeerFrames(void*, Uint8*, int length)
{
    // SDL passes a length in bytes, and a 16-bit stereo frame takes 4: 4096 bytes count as 1024
    // frames.
    g_peerFrames += static_cast<std::uint64_t>(length) / 4;
}

// Resamples a stereo sound linearly to a pitch, as SDL_mixer needs its chunks at the output rate.
std::vector<std::int16_t> Resampled(const SVoice& voice)
{
    // A higher pitch makes a shorter sound: at 1.25 the 88200 frames become about 70560.
    const std::size_t frames = static_cast<std::size_t>(kSoundFrames / voice.pitch);
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = i * voice.pitch;
        // Frame 3 at pitch 1.25 reads position 3.75: a quarter of frame 3 and three quarters of
        // frame 4. After the last frame, b wraps to the first, so the loop point is blended too.
        const std::size_t a = static_cast<std::size_t>(at) % kSoundFrames, b = (a + 1) % kSoundFrames;
        const double t = at - std::floor(at);
        for (int c = 0; c < 2; ++c)
            out[2 * i + c] =
                static_cast<std::int16_t>(voice.samples[2 * a + c] * (1 - t) + voice.samples[2 * b + c] * t);
    }
    return out;
}

double RunPeer(const std::vector<SVoice>& voices)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
        return -1;
    // SDL_mixer opens with 8 channels, too few for the voices.
    Mix_AllocateChannels(kVoices);
    std::vector<std::vector<std::int16_t>> data;
    std::vector<Mix_Chunk*> chunks;
    for (const SVoice& voice : voices) {
        data.push_back(Resampled(voice));
        // The chunk points at these samples without copying them, so data must outlive it. When
        // data grows, the inner vectors are moved and their storage stays where it is.
        chunks.push_back(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data.back().data()),
                                           static_cast<Uint32>(data.back().size() * 2)));
    }
    for (int v = 0; v < kVoices; ++v) {
        Mix_Volume(v, static_cast<int>(voices[v].volume * MIX_MAX_VOLUME));
        const float pan = voices[v].pan;
        // The side panned towards stays at 255 and the other falls linearly: a pan of -0.5 gives
        // 255 left and 127 right.
        Mix_SetPanning(v, static_cast<Uint8>(255 * std::min(1.0f, 1 - pan)),
                       static_cast<Uint8>(255 * std::min(1.0f, 1 + pan)));
    }
    Mix_SetPostMix(&CountPeerFrames, nullptr);
    // Holds off the audio callback, so the counter is cleared and all the voices start within the
    // same period.
    SDL_LockAudio();
    g_peerFrames = 0;
    for (int v = 0; v < kVoices; ++v)
        Mix_PlayChannel(v, chunks[v], -1);
    SDL_UnlockAudio();
    const double start = CpuSeconds();
    const std::uint64_t target = static_cast<std::uint64_t>(kSeconds * kRate);
    while (__atomic_load_n(&g_peerFrames, __ATOMIC_RELAXED) < target)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall = CpuSeconds() - start;
    const std::uint64_t frames = __atomic_load_n(&g_peerFrames, __ATOMIC_RELAXED);
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    // Playback is halted and the device closed before the chunks are freed, so no callback can
    // still be reading them.
    Mix_CloseAudio();
    for (Mix_Chunk* chunk : chunks)
        Mix_FreeChunk(chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return wall * kSeconds * kRate / static_cast<double>(frames);
}

// The limit: every voice's samples multiplied by its two gains and added, then clipped to 16 bits.
double RunLimit(const std::vector<SVoice>& voices)
{
    std::vector<float> mix(2048);
    std::vector<std::int16_t> out(2048);
    std::vector<std::size_t> positions(kVoices, 0);
    const double start = CpuSeconds();
    std::int64_t checksum = 0;
    // 2,646,000 frames take 2584 blocks of 1024, which is 16 frames over the target.
    for (std::uint64_t done = 0; done < static_cast<std::uint64_t>(kSeconds * kRate); done += 1024) {
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const std::int16_t* s = voices[v].samples.data();
            const float left = voices[v].volume, right = voices[v].volume * 0.8f;
            // Each voice's place is kept between blocks, so it loops over its own 88200 frames
            // independently of the block size.
            std::size_t p = positions[v];
            for (int i = 0; i < 1024; ++i) {
                mix[2 * i] += s[2 * p] * left;
                mix[2 * i + 1] += s[2 * p + 1] * right;
                if (++p == kSoundFrames)
                    p = 0;
            }
            positions[v] = p;
        }
        // The sum of 64 voices can exceed 16 bits, so it is held in floats and clamped once at the
        // end.
        for (int i = 0; i < 2048; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(mix[i], -32768.0f, 32767.0f));
        // Reading one sample per block, and testing the total after the clock has stopped, keeps
        // the optimizer from dropping the loop as unused work.
        checksum += out[done % 2048];
    }
    const double wall = CpuSeconds() - start;
    if (checksum == 42)
        std::printf(" ");
    return wall;
}

} // namespace

int main()
{
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const std::vector<SVoice> voices = MakeVoices();
    SOutputStats ours{};
    const double oursWall = RunStandIn(voices, "disk", kSeconds, ours);
    const double peerWall = RunPeer(voices);
    const double limitWall = RunLimit(voices);
    std::printf("64 voices (volume, pan, frequency each), 60 s of 44.1 kHz stereo output:\n");
    std::printf("  stand-in mixer : %7.2f ms CPU per second of audio\n", oursWall / kSeconds * 1000);
    std::printf(
        "  SDL_mixer      : %7.2f ms CPU per second of audio (sounds resampled to pitch beforehand)\n",
        peerWall / kSeconds * 1000);
    std::printf("  multiply-add   : %7.2f ms CPU per second of audio (the limit: no resampling)\n",
                limitWall / kSeconds * 1000);
    std::printf("  ratio stand-in / SDL_mixer: %.2fx (goal: at most 1x)\n", oursWall / peerWall);
    std::printf("  ratio stand-in / limit    : %.2fx (goal: within 3x)\n", oursWall / limitWall);
    SOutputStats live{};
    // Only the statistics of this run are used. A period is 1024 / 44100 = 23.2 ms, so a worst
    // case of 1 ms would print as 4.3%.
    RunStandIn(voices, "dummy", 5.0, live);
    const double period = 1024.0 / kRate;
    std::printf("real time on SDL's dummy driver, 5 s: worst period %.3f ms of processor time of %.1f ms "
                "(%.1f%%, goal "
                "under 10%%), %.3f ms of wall time; underruns %llu (goal 0)\n",
                live.worstPeriodSeconds * 1000, period * 1000, 100 * live.worstPeriodSeconds / period,
                live.worstPeriodWallSeconds * 1000, static_cast<unsigned long long>(live.underruns));
    return 0;
}
