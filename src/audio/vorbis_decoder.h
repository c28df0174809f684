// The Ogg Vorbis decoder: vorbisfile over the audio file interface, decoding to 16-bit little-endian PCM.
#pragma once

#include "audio/decoder.h"

#include <memory>

namespace Tovik {

class cVorbisDecoder : public cDecoderBase {
public:
    cVorbisDecoder();
    ~cVorbisDecoder() override;

    std::shared_ptr<IDecoder> Clone() override;
    bool Probe(const std::shared_ptr<IAudioFile>& file) override;
    bool Open(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered) override;
    bool Seek(std::uint32_t position) override;
    std::uint32_t GetSize() override { return m_totalBytes; }
    const WaveFormat* GetFormat() override { return &m_format; }
    const char* GetName() override { return "OGG Vorbis Decoder"; }

private:
    struct SState; // the vorbisfile stream state, kept out of this header
    std::shared_ptr<IAudioFile> m_file;
    std::unique_ptr<SState> m_state;
    WaveFormat m_format;
    std::uint32_t m_totalBytes = 0;
    int m_bigEndian = 0;
    bool m_open = false;
    // A read that ends inside a frame decodes the whole frame here and keeps the bytes it did not hand
    // out for the next read.
    unsigned char m_split[16] = {};
    std::uint32_t m_splitSize = 0;
    std::uint32_t m_splitUsed = 0;
};

} // namespace Tovik
