// Sound decoders: the decoder interface, the base that keeps the live-decoder count, and the WAV decoder.
#pragma once

#include "platform/dsound/wave_format.h"

#include <cstdint>
#include <memory>

namespace Tovik {

class IAudioFile;
using DSound::WaveFormat;

class IDecoder {
public:
    virtual ~IDecoder() = default;
    // A new, unopened decoder of the same class.
    virtual std::shared_ptr<IDecoder> Clone() = 0;
    // Whether the file is of this format; the file's position is restored afterwards.
    virtual bool Probe(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual bool Open(const std::shared_ptr<IAudioFile>& file) = 0;
    virtual void Close() = 0;
    virtual bool Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered) = 0;
    // Moves to a byte position of the decoded data.
    virtual bool Seek(std::uint32_t position) = 0;
    virtual std::uint32_t GetSize() = 0;
    virtual const WaveFormat* GetFormat() = 0;
    virtual const char* GetName() = 0;
};

class cDecoderBase : public IDecoder {
public:
    cDecoderBase();
    ~cDecoderBase() override;
    cDecoderBase(const cDecoderBase&) = delete;
    cDecoderBase& operator=(const cDecoderBase&) = delete;
};

class cWaveDecoder : public cDecoderBase {
public:
    std::shared_ptr<IDecoder> Clone() override;
    bool Probe(const std::shared_ptr<IAudioFile>& file) override;
    bool Open(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered) override;
    bool Seek(std::uint32_t position) override;
    std::uint32_t GetSize() override { return m_dataSize; }
    const WaveFormat* GetFormat() override { return &m_format; }
    const char* GetName() override { return "Wave Decoder"; }

private:
    // Reads the headers up to the first data byte; false for anything but a PCM wave file.
    bool ParseHeaders(IAudioFile& file, WaveFormat& format, std::uint32_t& dataSize);

    std::shared_ptr<IAudioFile> m_file;
    WaveFormat m_format;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_dataStart = 0;
    std::uint32_t m_position = 0;
};

// Reads a big- or little-endian number from bytes.
inline std::uint32_t ReadLe32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline std::uint16_t ReadLe16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadBe32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline std::uint16_t ReadBe16(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint64_t ReadBe64(const unsigned char* p)
{
    return (std::uint64_t(ReadBe32(p)) << 32) | ReadBe32(p + 4);
}

} // namespace Tovik
