// The sound stand-in layer: a sound device with a cooperative level, secondary sound buffers with lock
// and unlock, play and write cursors, volume in hundredths of a decibel, pan, frequency, status and
// duplicates that share sample memory; a software mixer of the playing buffers feeds SDL2 audio. The
// module lookup mirrors loading the sound library at run time.
#pragma once

#include "platform/dsound/wave_format.h"

#include <cstdint>
#include <vector>

namespace Tovik::DSound {

using Result = std::int32_t;

constexpr Result DS_OK = 0;
constexpr Result DSERR_INVALIDPARAM = static_cast<Result>(0x80070057u);
constexpr Result DSERR_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
constexpr Result DSERR_BADFORMAT = static_cast<Result>(0x88780064u);
constexpr Result DSERR_INVALIDCALL = static_cast<Result>(0x88780032u);
constexpr Result DSERR_NODRIVER = static_cast<Result>(0x88780078u);
constexpr Result DSERR_UNSUPPORTED = static_cast<Result>(0x80004001u);

inline bool Failed(Result result)
{
    return result < 0;
}

// Cooperative levels.
constexpr std::uint32_t DSSCL_NORMAL = 1;
constexpr std::uint32_t DSSCL_PRIORITY = 2;

// Buffer description flags.
constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr std::uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr std::uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;
constexpr std::uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr std::uint32_t DSBSTATUS_LOOPING = 0x4;
constexpr std::uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr std::int32_t DSBVOLUME_MIN = -10000;
constexpr std::int32_t DSBVOLUME_MAX = 0;
constexpr std::int32_t DSBPAN_LEFT = -10000;
constexpr std::int32_t DSBPAN_RIGHT = 10000;
constexpr std::uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr std::uint32_t DSBFREQUENCY_MIN = 100;
constexpr std::uint32_t DSBFREQUENCY_MAX = 200000;

constexpr std::uint32_t DSBSIZE_MIN = 4;
constexpr std::uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct BufferDesc {
    std::uint32_t size = 0; // 36
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    std::uint32_t reserved = 0;
    const WaveFormat* format = nullptr;
    std::uint8_t algorithm3d[16] = {};
};

class IBuffer {
public:
    // Gives the caller the region of bytes from offset (wrapping at the end of the buffer into a second
    // part); DSBLOCK_ENTIREBUFFER locks it all. The memory is written while the buffer may play elsewhere.
    virtual Result Lock(std::uint32_t offset, std::uint32_t bytes, void** part1, std::uint32_t* bytes1,
                        void** part2, std::uint32_t* bytes2, std::uint32_t flags) = 0;
    virtual Result Unlock(void* part1, std::uint32_t bytes1, void* part2, std::uint32_t bytes2) = 0;
    virtual Result Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) = 0;
    virtual Result Stop() = 0;
    virtual Result SetCurrentPosition(std::uint32_t bytes) = 0;
    virtual Result GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;
    virtual Result GetStatus(std::uint32_t* status) = 0;
    virtual Result SetVolume(std::int32_t hundredthsOfDb) = 0;
    virtual Result SetPan(std::int32_t pan) = 0;
    virtual Result SetFrequency(std::uint32_t hertz) = 0;
    virtual Result GetVolume(std::int32_t* hundredthsOfDb) = 0;
    virtual Result GetPan(std::int32_t* pan) = 0;
    virtual Result GetFrequency(std::uint32_t* hertz) = 0;
    // Drops the caller's reference; the buffer goes with the last one.
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IBuffer() = default;
};

class IDevice {
public:
    virtual Result SetCooperativeLevel(void* window, std::uint32_t level) = 0;
    virtual Result CreateSoundBuffer(const BufferDesc* desc, IBuffer** buffer, void* outer) = 0;
    // A new buffer over the source's sample memory, with its own cursor, volume, pan and frequency.
    virtual Result DuplicateSoundBuffer(IBuffer* source, IBuffer** duplicate) = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IDevice() = default;
};

// The creation entry point found in the module; a null device identifier is the default output.
using CreateFunction = Result (*)(const void* deviceId, IDevice** device, void* outer);

// The sound library module: "dsound.dll" opens (names compared without ASCII case) while SDL can give
// an audio output; its one function is "DirectSoundCreate".
using Module = void*;
Module OpenModule(const char* name);
void* FindFunction(Module module, const char* name);
void CloseModule(Module module);

// Whether the window handle names a live window of the window layer.
bool IsLiveWindow(void* window);

// ---- Output control, for tests and benchmarks ----------------------------------------------------------

// The mixed output: 44,100 Hz, two channels of 16-bit samples, periods of 1,024 frames.
constexpr std::uint32_t kOutputRate = 44100;
constexpr std::uint32_t kOutputPeriodFrames = 1024;

enum class EOutput {
    // SDL2 audio: the system's output, or SDL's dummy driver where there is none (which keeps the clock).
    Device,
    // No output device: the mixer advances only when RenderOutput is called (a manual clock for tests).
    Manual,
};
// Takes effect for devices created afterwards.
void SetOutputMode(EOutput mode);
// Mixes the next frames of the output into out (interleaved left, right) as the output callback does,
// then hands them to the capture sink. Manual mode only; false otherwise.
bool RenderOutput(std::int16_t* out, std::uint32_t frames);
// Whether a device is open on the manual clock: whoever calls RenderOutput then also runs the audio
// system's passes, so that the sounds' ends and refills follow that clock and no other.
bool IsOutputManual();
// While on, every mixed period is appended to the capture (both modes).
void SetCapture(bool on);
std::vector<std::int16_t> TakeCapture();
// Hides the module (OpenModule answers null), as on a system without the library.
void SetModuleHidden(bool hidden);

struct SOutputStats {
    std::uint64_t periods = 0;
    std::uint64_t framesMixed = 0;
    // The most processor time one period took to mix, the longest wall time (which includes the time the
    // thread was not running), and the periods whose mixing took longer than the period lasts (the output
    // would have run dry).
    double worstPeriodSeconds = 0;
    double worstPeriodWallSeconds = 0;
    std::uint64_t underruns = 0;
    std::uint32_t voicesPlaying = 0;
};
SOutputStats GetOutputStats();
void ResetOutputStats();
// The name of the SDL driver in use ("" without an SDL device).
const char* GetOutputDriverName();

} // namespace Tovik::DSound
