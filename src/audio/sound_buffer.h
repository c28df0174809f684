// Sound buffers (a file decoded whole, or a ring of two halves refilled from the decoder while the other
// half plays), their sound-output back end with the volume, pan and pitch conversions, and the sound
// controller, the locked handle that sound handles drive.
#pragma once

#include "platform/dsound/wave_format.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class IDecoder;
class cAudioSystem;

namespace DSound {
class IBuffer;
}
using DSound::WaveFormat;

// Volume in [0, 1] to hundredths of a decibel (-1000 x ln(1 / v); -10000 for silence), pan in [-1, 1] to
// the output's pan units; both truncated towards zero.
std::int32_t VolumeToHundredthsDb(float volume);
std::int32_t PanToOutputUnits(float pan);

// Streaming thresholds: a ring of two halves, used above 256 KiB when asked for and above 5 MiB always.
constexpr std::uint32_t kStreamRingBytes = 0x40000;
constexpr std::uint32_t kStreamHalfBytes = 0x20000;
constexpr std::uint32_t kStreamAlwaysAbove = 0x500000;

// Whether refills keep the decoder of the last refill open when they read on where it stopped (they
// deliver the same samples either way); on by default.
void SetKeepStreamDecoders(bool keep);

class cSoundBuffer : public std::enable_shared_from_this<cSoundBuffer> {
public:
    enum : std::uint8_t {
        FLAG_STREAMED = 1 << 0,
        FLAG_RING_LOOPING = 1 << 1,
        FLAG_LOOPED = 1 << 2,
        FLAG_PLAYING = 1 << 3,
        FLAG_ACTIVE = 1 << 4,
    };

    virtual ~cSoundBuffer();
    virtual std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem& system) = 0;
    virtual void Release();
    virtual bool Refill() = 0;
    virtual bool Unsettled(int, int) { return false; }
    virtual bool CreateBuffer(std::uint32_t bytes, cAudioSystem* system, const WaveFormat* format) = 0;
    virtual std::uint32_t Fill(std::uint32_t start, const std::shared_ptr<IDecoder>& decoder) = 0;
    virtual std::uint32_t RefillFrom(std::uint32_t position);
    virtual void SetCursor(std::uint32_t bytes) = 0;
    virtual void ApplyPan() = 0;
    virtual void ApplyVolume() = 0;
    virtual void ApplyPitch() = 0;
    virtual bool StartPlayback(bool looping) = 0;
    virtual void StopAndRewind() = 0;
    virtual bool IsValid() = 0;
    virtual bool QueryPlaying() = 0;
    virtual std::uint32_t GetPlayCursor() = 0;
    virtual std::uint32_t GetStreamPosition() = 0;

    bool Load(const std::string& name, bool streamed);
    bool Start();
    void Stop();
    bool SetPosition(std::uint32_t bytes);
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPan(float pan);
    void SetLooped(bool looped);
    void SetRingLooping(bool ringLooping);
    bool IsPlaying();
    float GetPitch() const { return m_pitch; }
    float GetVolume() const { return m_volume; }
    float GetPan() const { return m_pan; }
    bool IsLooped() const { return (m_flags & FLAG_LOOPED) != 0; }
    bool IsStreamed() const { return (m_flags & FLAG_STREAMED) != 0; }
    bool HasFlag(std::uint8_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(std::uint8_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    std::uint32_t GetTotalBytes() const { return m_totalBytes; }
    std::uint32_t GetBytesPerSecond() const { return m_bytesPerSecond; }
    std::uint32_t GetBufferBytes() const { return m_bufferBytes; }
    std::uint32_t GetDecodePosition() const { return m_decodePosition; }

protected:
    std::shared_ptr<IDecoder> CreateDecoderAt(std::uint32_t position);
    // Writes the next n bytes of the data (wrapping to its start when looped) into destination.
    bool FillFromDecoder(unsigned char* destination, std::uint32_t n, bool& ended);
    void ResetState();
    // Bytes of one ring half: 128 KiB, cut to whole frames.
    std::uint32_t HalfBytes() const;

    std::string m_name;
    std::shared_ptr<IDecoder> m_decoder;
    std::uint32_t m_totalBytes = 0;
    std::uint32_t m_decodePosition = 0;
    std::uint32_t m_bufferBytes = 0;
    std::uint32_t m_bytesPerSecond = 0;
    std::uint32_t m_sampleRate = 0;
    std::uint16_t m_blockAlign = 0;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    std::uint8_t m_flags = 0;
    // The decoder of the last refill and the decode position it stands at.
    std::shared_ptr<IDecoder> m_streamDecoder;
    std::uint32_t m_streamDecoderPosition = 0;
    // Set once a stream that is not looped has written its last data: it stops when it plays past it.
    bool m_finishing = false;
};

class cDSSoundBuffer : public cSoundBuffer {
public:
    ~cDSSoundBuffer() override;
    std::shared_ptr<cSoundBuffer> Duplicate(cAudioSystem& system) override;
    void Release() override;
    bool Refill() override;
    bool CreateBuffer(std::uint32_t bytes, cAudioSystem* system, const WaveFormat* format) override;
    std::uint32_t Fill(std::uint32_t start, const std::shared_ptr<IDecoder>& decoder) override;
    void SetCursor(std::uint32_t bytes) override;
    void ApplyPan() override;
    void ApplyVolume() override;
    void ApplyPitch() override;
    bool StartPlayback(bool looping) override;
    void StopAndRewind() override;
    bool IsValid() override { return m_buffer != nullptr; }
    bool QueryPlaying() override;
    std::uint32_t GetPlayCursor() override;
    std::uint32_t GetStreamPosition() override;

private:
    DSound::IBuffer* m_buffer = nullptr;
    std::uint8_t m_nextHalf = 0;
    std::uint32_t m_halfPosition[2] = {0, 0};
};

class ISoundControler {
public:
    virtual ~ISoundControler() = default;
    virtual bool PlayFrom(float seconds) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetLooped(bool looped) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsLooped() = 0;
    virtual float GetLength() = 0;
    virtual float GetPosition() = 0;
    virtual std::uint32_t GetStreamPosition() = 0;
    virtual float GetPitch() = 0;
    virtual float GetPan() = 0;
    virtual float GetVolume() = 0;
    virtual bool Unsettled(int, int) = 0;
};

class cSoundControler : public ISoundControler {
public:
    explicit cSoundControler(std::shared_ptr<cSoundBuffer> buffer) : m_buffer(std::move(buffer)) {}
    // Lets go of the buffer under the audio lock: the working thread releases a buffer once it is the last
    // holder, and the lock orders that after everything done through this controller.
    ~cSoundControler() override;
    cSoundControler(const cSoundControler&) = delete;
    cSoundControler& operator=(const cSoundControler&) = delete;
    bool PlayFrom(float seconds) override;
    bool Play() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void SetLooped(bool looped) override;
    bool IsPlaying() override;
    bool IsLooped() override;
    float GetLength() override;
    float GetPosition() override;
    std::uint32_t GetStreamPosition() override;
    float GetPitch() override;
    float GetPan() override;
    float GetVolume() override;
    bool Unsettled(int a, int b) override;

    const std::shared_ptr<cSoundBuffer>& GetBuffer() const { return m_buffer; }

private:
    std::shared_ptr<cSoundBuffer> m_buffer;
};

} // namespace Tovik
