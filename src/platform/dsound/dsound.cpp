// The sound stand-in layer over SDL2 audio: sound buffers over shared sample memory, and the software
// mixer that the SDL callback (or a manual clock) runs. The callback takes only the mixer's own lock,
// which every buffer operation holds for a few field updates; it never waits on the engine.
#include "platform/dsound/dsound.h"

#include "platform/win32/win32_window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <strings.h>
#include <time.h>

namespace Tovik::DSound {
namespace {

constexpr std::uint32_t kDescSize = 36;
constexpr std::uint64_t kOne = 1ull << 32;
// A buffer stopped while it sounds fades out over these output frames, and one started again after such a
// stop, or in the middle of its data, fades in over as many (about 3 ms): a sound cut or resumed in the
// middle of its wave would otherwise click. A first start at the buffer's beginning keeps the sound's own
// attack.
constexpr std::uint32_t kFadeFrames = 128;

class CBuffer;

struct SMixer {
    std::mutex lock; // the mixer's own lock: the callback and the buffers' field updates
    std::vector<CBuffer*> buffers;
    int devices = 0;
    EOutput nextMode = EOutput::Device;
    EOutput mode = EOutput::Manual;
    SDL_AudioDeviceID sdl = 0;
    std::string driver;
    bool hidden = false;
    bool capture = false;
    std::vector<std::int16_t> captured;
    std::vector<float> accumulator;
    std::vector<float> fadeIn;   // a fading-in buffer's frames before they are added (interleaved stereo)
    std::vector<float> fadeOuts; // the fading tails of stopped buffers, from the next output frame on
    SOutputStats stats;
};

SMixer& Mixer()
{
    static SMixer* mixer = new SMixer; // the SDL thread may still run while statics are destroyed
    return *mixer;
}

float DecibelGain(std::int32_t hundredths)
{
    if (hundredths <= DSBVOLUME_MIN)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
}

// One secondary buffer. The fields after the memory are guarded by the mixer lock.
class CBuffer final : public IBuffer {
public:
    CBuffer(std::shared_ptr<std::vector<std::uint8_t>> memory, const WaveFormat& format, std::uint32_t bytes)
        : m_memory(std::move(memory)), m_format(format), m_bytes(bytes), m_frames(bytes / format.blockAlign),
          m_data(m_memory->data())
    {
        UpdateGains();
        UpdateStep();
    }

    Result Lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1, void** part2,
                std::uint32_t* bytes2, std::uint32_t flags) override
    {
        if (!part1 || !bytes1)
            return DSERR_INVALIDPARAM;
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = m_bytes;
        }
        if (offset >= m_bytes || bytes == 0 || bytes > m_bytes)
            return DSERR_INVALIDPARAM;
        const std::uint32_t first = std::min(bytes, m_bytes - offset);
        *part1 = m_data + offset;
        *bytes1 = first;
        if (part2)
            *part2 = first < bytes ? m_data : nullptr;
        if (bytes2)
            *bytes2 = bytes - first;
        if (!part2 && first < bytes)
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    Result Unlock(void*, std::uint32_t, void*, std::uint32_t) override { return DS_OK; }

    Result Play(std::uint32_t, std::uint32_t, std::uint32_t flags) override
    {
        std::lock_guard<std::mutex> guard(Mixer().lock);
        m_looping = (flags & DSBPLAY_LOOPING) != 0;
        if (!m_playing && (m_position != 0 || m_cutOff))
            m_fadeInDone = 0;
        if (!m_playing)
            m_sounded = false;
        m_cutOff = false;
        m_playing = m_frames > 0;
        return DS_OK;
    }

    Result Stop() override
    {
        std::lock_guard<std::mutex> guard(Mixer().lock);
        // Only a buffer heard since its start has a wave to cut; one stopped before the output took any of
        // it (a streaming owner stops and starts it again to refill it) stays silent.
        if (m_playing && m_sounded) {
            AddFadeOut(Mixer());
            m_cutOff = true;
        }
        m_playing = false;
        return DS_OK;
    }

    Result SetCurrentPosition(std::uint32_t bytes) override
    {
        if (bytes >= m_bytes)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        m_position = std::uint64_t(bytes / m_format.blockAlign) << 32;
        return DS_OK;
    }

    Result GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) override
    {
        std::uint64_t position;
        {
            std::lock_guard<std::mutex> guard(Mixer().lock);
            position = m_position;
        }
        const std::uint32_t playByte = static_cast<std::uint32_t>(position >> 32) * m_format.blockAlign;
        if (play)
            *play = playByte;
        if (write) {
            // The output has taken one period ahead of the play cursor.
            const std::uint64_t ahead = std::uint64_t(kOutputPeriodFrames) * m_format.blockAlign;
            *write = static_cast<std::uint32_t>((playByte + ahead) %
                                                (std::uint64_t(m_frames) * m_format.blockAlign));
        }
        return DS_OK;
    }

    Result GetStatus(std::uint32_t* status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        *status = (m_playing ? DSBSTATUS_PLAYING : 0) | (m_playing && m_looping ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }

    Result SetVolume(std::int32_t hundredths) override
    {
        if (hundredths < DSBVOLUME_MIN || hundredths > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        m_volume = hundredths;
        UpdateGains();
        return DS_OK;
    }

    Result SetPan(std::int32_t pan) override
    {
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        m_pan = pan;
        UpdateGains();
        return DS_OK;
    }

    Result SetFrequency(std::uint32_t hertz) override
    {
        if (hertz != DSBFREQUENCY_ORIGINAL && (hertz < DSBFREQUENCY_MIN || hertz > DSBFREQUENCY_MAX))
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        m_frequency = hertz;
        UpdateStep();
        return DS_OK;
    }

    Result GetVolume(std::int32_t* hundredths) override
    {
        if (!hundredths)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        *hundredths = m_volume;
        return DS_OK;
    }

    Result GetPan(std::int32_t* pan) override
    {
        if (!pan)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        *pan = m_pan;
        return DS_OK;
    }

    Result GetFrequency(std::uint32_t* hertz) override
    {
        if (!hertz)
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(Mixer().lock);
        *hertz = m_frequency == 0 ? m_format.samplesPerSec : m_frequency;
        return DS_OK;
    }

    std::uint32_t Release() override;

    CBuffer* Duplicate() const { return new CBuffer(m_memory, m_format, m_bytes); }

    // Adds this buffer's next frames into the accumulator (interleaved stereo). Mixer lock held.
    void MixInto(float* out, std::uint32_t frames);

    bool IsPlaying() const { return m_playing; }
    std::atomic<std::uint32_t> m_references{1};

private:
    void UpdateGains()
    {
        const float gain = DecibelGain(m_volume);
        m_gainLeft = gain * (m_pan > 0 ? DecibelGain(-m_pan) : 1.0f);
        m_gainRight = gain * (m_pan < 0 ? DecibelGain(m_pan) : 1.0f);
    }
    void UpdateStep()
    {
        const std::uint32_t rate = m_frequency == 0 ? m_format.samplesPerSec : m_frequency;
        m_step = (std::uint64_t(rate) << 32) / kOutputRate;
    }

    template <int Bits, int Channels> void MixFormat(float* out, std::uint32_t frames);
    void MixAll(float* out, std::uint32_t frames);
    // Mixes what the buffer would play next into the mixer's fading tails, fading to silence; the buffer's
    // cursor and state stay as they are. Mixer lock held.
    void AddFadeOut(SMixer& mixer);

    std::shared_ptr<std::vector<std::uint8_t>> m_memory;
    WaveFormat m_format;
    std::uint32_t m_bytes;
    std::uint32_t m_frames;
    std::uint8_t* m_data;
    bool m_playing = false;
    bool m_looping = false;
    std::uint64_t m_position = 0; // frames, 32.32 fixed point
    std::int32_t m_volume = 0;
    std::int32_t m_pan = 0;
    std::uint32_t m_frequency = 0;
    float m_gainLeft = 1.0f;
    float m_gainRight = 1.0f;
    std::uint64_t m_step = kOne;
    std::uint32_t m_fadeInDone = kFadeFrames; // output frames of the current fade-in already mixed
    // Stopped while it sounded: the next start fades in even from the beginning, as a streaming owner
    // refills the buffer from its start to resume where the sound was paused.
    bool m_cutOff = false;
    bool m_sounded = false; // the output has mixed frames of it since its last start
};

// A sample as a float in its own integer units; the mixer folds the scale into the gains.
template <int Bits> inline float SampleAt(const std::uint8_t* p)
{
    if constexpr (Bits == 8) {
        return static_cast<float>(static_cast<int>(p[0]) - 128);
    } else if constexpr (Bits == 16) {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v);
    } else if constexpr (Bits == 24) {
        const std::int32_t v = static_cast<std::int32_t>(
            (std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 24));
        return static_cast<float>(v >> 8);
    } else {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
    }
}

template <int Bits>
constexpr float kSampleScale = Bits == 8    ? 1.0f / 128.0f
                               : Bits == 16 ? 1.0f / 32768.0f
                               : Bits == 24 ? 1.0f / 8388608.0f
                                            : 1.0f / 2147483648.0f;

// The interpolation fraction of a 32.32 position, from its top 24 fraction bits.
inline float Fraction(std::uint64_t position)
{
    return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(position) >> 8)) *
           (1.0f / 16777216.0f);
}

template <int Bits, int Channels> void CBuffer::MixFormat(float* out, std::uint32_t frames)
{
    constexpr std::uint32_t kSampleBytes = Bits / 8;
    constexpr std::uint32_t kBlock = kSampleBytes * Channels;
    const std::uint8_t* data = m_data;
    const float gainLeft = m_gainLeft * kSampleScale<Bits>;
    const float gainRight = m_gainRight * kSampleScale<Bits>;
    const std::uint64_t step = m_step;
    const std::uint64_t end = std::uint64_t(m_frames) << 32;
    const std::uint64_t lastSafe = std::uint64_t(m_frames - 1) << 32; // positions below it have a next frame
    std::uint64_t position = m_position;
    std::uint32_t done = 0;
    while (done < frames) {
        // The stretch in which both interpolation frames lie inside the buffer.
        std::uint32_t run = 0;
        if (position < lastSafe) {
            const std::uint64_t steps = (lastSafe - position + step - 1) / step;
            run = static_cast<std::uint32_t>(std::min<std::uint64_t>(steps, frames - done));
        }
        float* target = out + 2 * done;
        for (std::uint32_t i = 0; i < run; ++i) {
            const std::uint8_t* frame = data + static_cast<std::size_t>(position >> 32) * kBlock;
            const float fraction = Fraction(position);
            const float left0 = SampleAt<Bits>(frame);
            const float left = left0 + (SampleAt<Bits>(frame + kBlock) - left0) * fraction;
            float right = left;
            if constexpr (Channels == 2) {
                const float right0 = SampleAt<Bits>(frame + kSampleBytes);
                right = right0 + (SampleAt<Bits>(frame + kBlock + kSampleBytes) - right0) * fraction;
            }
            target[2 * i] += left * gainLeft;
            target[2 * i + 1] += right * gainRight;
            position += step;
        }
        done += run;
        if (done >= frames)
            break;
        if (position >= end) {
            if (!m_looping) {
                // A buffer played once stops by itself at its end, its cursor back at the start.
                m_playing = false;
                position = 0;
                break;
            }
            position %= end;
            continue;
        }
        // The last frame: it blends into the first when looping, and holds otherwise.
        const std::uint32_t index = static_cast<std::uint32_t>(position >> 32);
        const std::uint32_t nextIndex = m_looping ? 0 : index;
        const std::uint8_t* frame = data + std::size_t(index) * kBlock;
        const std::uint8_t* next = data + std::size_t(nextIndex) * kBlock;
        const float fraction = Fraction(position);
        const float left0 = SampleAt<Bits>(frame);
        const float left = left0 + (SampleAt<Bits>(next) - left0) * fraction;
        float right = left;
        if constexpr (Channels == 2) {
            const float right0 = SampleAt<Bits>(frame + kSampleBytes);
            right = right0 + (SampleAt<Bits>(next + kSampleBytes) - right0) * fraction;
        }
        out[2 * done] += left * gainLeft;
        out[2 * done + 1] += right * gainRight;
        ++done;
        position += step;
    }
    if (done >= frames && position >= end) {
        if (m_looping) {
            position %= end;
        } else {
            m_playing = false;
            position = 0;
        }
    }
    m_position = position;
}

void CBuffer::MixInto(float* out, std::uint32_t frames)
{
    if (!m_playing || m_frames == 0)
        return;
    m_sounded = true;
    if (m_fadeInDone >= kFadeFrames) {
        MixAll(out, frames);
        return;
    }
    std::vector<float>& fade = Mixer().fadeIn;
    fade.assign(std::size_t(frames) * 2, 0.0f);
    MixAll(fade.data(), frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const float gain =
            m_fadeInDone < kFadeFrames ? static_cast<float>(m_fadeInDone++) / kFadeFrames : 1.0f;
        out[2 * i] += fade[2 * i] * gain;
        out[2 * i + 1] += fade[2 * i + 1] * gain;
    }
}

void CBuffer::AddFadeOut(SMixer& mixer)
{
    std::vector<float> tail(std::size_t(kFadeFrames) * 2, 0.0f);
    const std::uint64_t position = m_position;
    const std::uint32_t fadeInDone = m_fadeInDone;
    MixInto(tail.data(), kFadeFrames);
    m_position = position;
    m_fadeInDone = fadeInDone;
    if (mixer.fadeOuts.size() < tail.size())
        mixer.fadeOuts.resize(tail.size(), 0.0f);
    for (std::uint32_t i = 0; i < kFadeFrames; ++i) {
        const float gain = static_cast<float>(kFadeFrames - i) / kFadeFrames;
        mixer.fadeOuts[2 * i] += tail[2 * i] * gain;
        mixer.fadeOuts[2 * i + 1] += tail[2 * i + 1] * gain;
    }
}

void CBuffer::MixAll(float* out, std::uint32_t frames)
{
    const int channels = m_format.channels;
    switch (m_format.bitsPerSample) {
    case 8:
        channels == 1 ? MixFormat<8, 1>(out, frames) : MixFormat<8, 2>(out, frames);
        break;
    case 16:
        channels == 1 ? MixFormat<16, 1>(out, frames) : MixFormat<16, 2>(out, frames);
        break;
    case 24:
        channels == 1 ? MixFormat<24, 1>(out, frames) : MixFormat<24, 2>(out, frames);
        break;
    default:
        channels == 1 ? MixFormat<32, 1>(out, frames) : MixFormat<32, 2>(out, frames);
        break;
    }
}

std::uint32_t CBuffer::Release()
{
    const std::uint32_t left = --m_references;
    if (left == 0) {
        {
            std::lock_guard<std::mutex> guard(Mixer().lock);
            auto& list = Mixer().buffers;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
        delete this;
    }
    return left;
}

// Mixes one period for the output; the mixer lock is held.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void MixPeriod(SMixer& mixer, std::int16_t* out, std::uint32_t frames)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    if (mixer.accumulator.size() < std::size_t(frames) * 2)
        mixer.accumulator.resize(std::size_t(frames) * 2);
    float* mix = mixer.accumulator.data();
    std::fill(mix, mix + std::size_t(frames) * 2, 0.0f);
    std::uint32_t playing = 0;
    for (CBuffer* buffer : mixer.buffers) {
        if (buffer->IsPlaying()) {
            ++playing;
            buffer->MixInto(mix, frames);
        }
    }
    if (!mixer.fadeOuts.empty()) {
        const std::size_t taken = std::min(mixer.fadeOuts.size(), std::size_t(frames) * 2);
        for (std::size_t i = 0; i < taken; ++i)
            mix[i] += mixer.fadeOuts[i];
        mixer.fadeOuts.erase(mixer.fadeOuts.begin(),
                             mixer.fadeOuts.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    for (std::size_t i = 0; i < std::size_t(frames) * 2; ++i) {
        const float value = std::clamp(mix[i] * 32768.0f, -32768.0f, 32767.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(value));
    }
    if (mixer.capture)
        mixer.captured.insert(mixer.captured.end(), out, out + std::size_t(frames) * 2);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SOutputStats& stats = mixer.stats;
    ++stats.periods;
    stats.framesMixed += frames;
    stats.worstPeriodSeconds = std::max(stats.worstPeriodSeconds, ThreadCpuSeconds() - cpuStart);
    stats.worstPeriodWallSeconds = std::max(stats.worstPeriodWallSeconds, seconds);
    if (seconds > static_cast<double>(frames) / kOutputRate)
        ++stats.underruns;
    stats.voicesPlaying = playing;
}

void OutputCallback(void* user, Uint8* stream, int length)
{
    auto* mixer = static_cast<SMixer*>(user);
    std::lock_guard<std::mutex> guard(mixer->lock);
    MixPeriod(*mixer, reinterpret_cast<std::int16_t*>(stream), static_cast<std::uint32_t>(length) / 4);
}

bool OpenSdlDevice(SMixer& mixer)
{
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(kOutputPeriodFrames);
    want.callback = &OutputCallback;
    want.userdata = &mixer;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            // No usable output: SDL's dummy driver keeps the clock running without a sound card.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec have{};
            mixer.sdl = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (mixer.sdl != 0) {
                const char* driver = SDL_GetCurrentAudioDriver();
                mixer.driver = driver ? driver : "";
                if (attempt == 1)
                    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
                SDL_PauseAudioDevice(mixer.sdl, 0);
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return false;
}

bool IsSupportedFormat(const WaveFormat* format)
{
    if (!format || format->formatTag != WAVE_FORMAT_PCM)
        return false;
    if (format->channels < 1 || format->channels > 2)
        return false;
    const int bits = format->bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    return format->blockAlign == format->channels * bits / 8 && format->samplesPerSec >= DSBFREQUENCY_MIN &&
           format->samplesPerSec <= DSBFREQUENCY_MAX;
}

class CDevice final : public IDevice {
public:
    Result SetCooperativeLevel(void* window, std::uint32_t level) override
    {
        if (!IsLiveWindow(window) || level < DSSCL_NORMAL || level > 3)
            return DSERR_INVALIDPARAM;
        m_level = level;
        return DS_OK;
    }

    Result CreateSoundBuffer(const BufferDesc* desc, IBuffer** buffer, void* outer) override
    {
        if (!buffer || outer || !desc || (desc->size != kDescSize && desc->size != sizeof(BufferDesc)))
            return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        // The primary buffer is the mixer's own output, which nothing here sets up.
        if (desc->flags & DSBCAPS_PRIMARYBUFFER)
            return DSERR_UNSUPPORTED;
        if (!IsSupportedFormat(desc->format))
            return DSERR_BADFORMAT;
        if (desc->bufferBytes < DSBSIZE_MIN || desc->bufferBytes > DSBSIZE_MAX ||
            desc->bufferBytes < desc->format->blockAlign)
            return DSERR_INVALIDPARAM;
        CBuffer* created = nullptr;
        try {
            auto memory = std::make_shared<std::vector<std::uint8_t>>(desc->bufferBytes, 0);
            created = new CBuffer(std::move(memory), *desc->format, desc->bufferBytes);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        Register(created);
        *buffer = created;
        return DS_OK;
    }

    Result DuplicateSoundBuffer(IBuffer* source, IBuffer** duplicate) override
    {
        if (!source || !duplicate)
            return DSERR_INVALIDPARAM;
        CBuffer* created = static_cast<CBuffer*>(source)->Duplicate();
        Register(created);
        *duplicate = created;
        return DS_OK;
    }

    std::uint32_t Release() override;

private:
    static void Register(CBuffer* buffer)
    {
        std::lock_guard<std::mutex> guard(Mixer().lock);
        Mixer().buffers.push_back(buffer);
    }

    std::atomic<std::uint32_t> m_references{1};
    std::uint32_t m_level = 0;
};

std::uint32_t CDevice::Release()
{
    const std::uint32_t left = --m_references;
    if (left != 0)
        return left;
    SMixer& mixer = Mixer();
    bool close = false;
    {
        std::lock_guard<std::mutex> guard(mixer.lock);
        close = --mixer.devices == 0;
        if (close)
            mixer.fadeOuts.clear(); // the tails of the closed output's sounds end with it
    }
    if (close && mixer.sdl != 0) {
        // Closing waits for a running callback, so it happens outside the mixer lock.
        SDL_CloseAudioDevice(mixer.sdl);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer.sdl = 0;
        mixer.driver.clear();
    }
    delete this;
    return 0;
}

Result DirectSoundCreate(const void* deviceId, IDevice** device, void* outer)
{
    if (!device || outer || deviceId)
        return DSERR_INVALIDPARAM;
    *device = nullptr;
    SMixer& mixer = Mixer();
    if (mixer.devices == 0) {
        mixer.mode = mixer.nextMode;
        if (mixer.mode == EOutput::Device && !OpenSdlDevice(mixer))
            return DSERR_NODRIVER;
    }
    {
        std::lock_guard<std::mutex> guard(mixer.lock);
        ++mixer.devices;
    }
    *device = new CDevice;
    return DS_OK;
}

int g_moduleToken = 0;

} // namespace

Module OpenModule(const char* name)
{
    if (!name || strcasecmp(name, "dsound.dll") != 0 || Mixer().hidden)
        return nullptr;
    return &g_moduleToken;
}

void* FindFunction(Module module, const char* name)
{
    if (module != &g_moduleToken || !name || std::strcmp(name, "DirectSoundCreate") != 0)
        return nullptr;
    return reinterpret_cast<void*>(&DirectSoundCreate);
}

void CloseModule(Module) {}

bool IsLiveWindow(void* window)
{
    return window && Win32::IsLiveWindow(static_cast<Win32::HWindow>(window));
}

void SetOutputMode(EOutput mode)
{
    Mixer().nextMode = mode;
}

bool RenderOutput(std::int16_t* out, std::uint32_t frames)
{
    SMixer& mixer = Mixer();
    if (!out || mixer.devices == 0 || mixer.mode != EOutput::Manual)
        return false;
    std::lock_guard<std::mutex> guard(mixer.lock);
    MixPeriod(mixer, out, frames);
    return true;
}

bool IsOutputManual()
{
    SMixer& mixer = Mixer();
    std::lock_guard<std::mutex> guard(mixer.lock);
    return mixer.devices > 0 && mixer.mode == EOutput::Manual;
}

void SetCapture(bool on)
{
    std::lock_guard<std::mutex> guard(Mixer().lock);
    Mixer().capture = on;
}

std::vector<std::int16_t> TakeCapture()
{
    std::lock_guard<std::mutex> guard(Mixer().lock);
    std::vector<std::int16_t> taken;
    taken.swap(Mixer().captured);
    return taken;
}

void SetModuleHidden(bool hidden)
{
    Mixer().hidden = hidden;
}

SOutputStats GetOutputStats()
{
    std::lock_guard<std::mutex> guard(Mixer().lock);
    return Mixer().stats;
}

void ResetOutputStats()
{
    std::lock_guard<std::mutex> guard(Mixer().lock);
    Mixer().stats = SOutputStats{};
}

const char* GetOutputDriverName()
{
    return Mixer().driver.c_str();
}

} // namespace Tovik::DSound
