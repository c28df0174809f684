// The CAF decoder: Core Audio Format files holding IMA4 (decoded here) or Apple Lossless (decoded by the
// ALAC decoder of the platform layer), delivered as little-endian PCM.
#pragma once

#include "audio/decoder.h"

#include <memory>
#include <vector>

namespace Tovik {

namespace Alac {
class CDecoder;
}

// One channel's IMA4 decoder state between packets.
struct SIma4State {
    int predictor = 0;
    int index = 0;
};

class cCaffDecoder : public cDecoderBase {
public:
    cCaffDecoder();
    ~cCaffDecoder() override;

    std::shared_ptr<IDecoder> Clone() override;
    bool Probe(const std::shared_ptr<IAudioFile>& file) override;
    bool Open(const std::shared_ptr<IAudioFile>& file) override;
    void Close() override;
    bool Read(void* destination, std::uint32_t bytes, std::uint32_t& delivered) override;
    bool Seek(std::uint32_t position) override;
    std::uint32_t GetSize() override { return m_totalBytes; }
    const WaveFormat* GetFormat() override { return &m_format; }
    const char* GetName() override { return "CAFF Decoder"; }

    // The chunks found by the walk over a file.
    struct SChunks {
        bool descFound = false, kukiFound = false, paktFound = false, dataFound = false;
        double sampleRate = 0;
        std::uint32_t formatCode = 0, formatFlags = 0, bytesPerPacket = 0, framesPerPacket = 0;
        std::uint32_t channelsPerFrame = 0, bitsPerChannel = 0;
        std::int64_t packetCount = 0, validFrames = 0;
        std::int32_t primingFrames = 0, remainderFrames = 0;
        std::uint32_t tableBytes = 0, tablePosition = 0;
        std::vector<std::uint32_t> packetSizes, packetOffsets;
        std::uint32_t cookiePosition = 0, cookieSize = 0;
        std::vector<unsigned char> cookie;
        std::uint32_t dataOffset = 0, dataSize = 0;
    };

private:
    bool WalkChunks(IAudioFile& file, bool tables);
    bool ReadIma4(unsigned char* destination, std::uint32_t bytes, std::uint32_t& delivered);
    bool ReadAlac(unsigned char* destination, std::uint32_t bytes, std::uint32_t& delivered);
    // After a read that ended inside a packet, the next one starts at that packet again.
    void ResumeInsidePacket();

    std::shared_ptr<IAudioFile> m_file;
    WaveFormat m_format;
    SChunks m_chunks;
    std::unique_ptr<Alac::CDecoder> m_alac;
    std::uint32_t m_totalBytes = 0;
    std::uint32_t m_frameOffset = 0;
    std::uint32_t m_currentPacket = 0;
    std::uint32_t m_packetBound = 0;
    // The IMA4 state after the packets decoded so far, and before the last of them (a read that ends
    // inside a packet decodes that packet again).
    SIma4State m_ima[2];
    SIma4State m_imaBeforeLast[2];
    bool m_open = false;
};

// Decodes IMA4 packets of one or two channels (34 bytes per channel, 64 samples) into interleaved 16-bit
// samples; answers the samples written per channel. state (one entry a channel) is the decoder state the
// packets go on from and is left as the last packet ends; without it the packets start afresh.
std::uint32_t DecodeIma4Packets(const unsigned char* packets, std::uint32_t packetCount,
                                std::uint32_t channels, std::int16_t* out, SIma4State* state = nullptr);

} // namespace Tovik
