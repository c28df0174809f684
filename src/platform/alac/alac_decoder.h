// An Apple Lossless (ALAC) packet decoder: the codec configuration ("magic cookie") parser and the decoder
// of one packet into interleaved little-endian PCM at the stream's bit depth.
#pragma once

#include <cstdint>

namespace Tovik::Alac {

enum : int {
    ALAC_OK = 0,
    ALAC_PARAM_ERROR = -50,
};

// The codec configuration carried by the magic cookie (big-endian on disk).
struct SConfig {
    std::uint32_t frameLength = 0;
    std::uint8_t compatibleVersion = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t pb = 0; // rice history multiplier
    std::uint8_t mb = 0; // rice initial history
    std::uint8_t kb = 0; // rice parameter limit
    std::uint8_t numChannels = 0;
    std::uint16_t maxRun = 0;
    std::uint32_t maxFrameBytes = 0;
    std::uint32_t avgBitRate = 0;
    std::uint32_t sampleRate = 0;
};

// The largest frame length accepted (Apple's encoders use 4096).
constexpr std::uint32_t kMaxFrameLength = 1u << 16;

// Parses a cookie: the bare 24-byte configuration, or one wrapped in "frma" and "alac" atoms. ALAC_OK only
// for compatible version 0 with a bit depth of 16, 20, 24 or 32, 1 to 8 channels and a usable frame length.
int ParseCookie(const void* cookie, std::uint32_t size, SConfig& config);

// The bytes of the work block Decode needs for a frame length.
inline std::uint32_t WorkBytes(std::uint32_t frameLength)
{
    return frameLength * 12u + 1024u;
}

class CDecoder {
public:
    // ALAC_OK when the cookie parses; ALAC_PARAM_ERROR otherwise.
    int Init(const void* cookie, std::uint32_t size);
    const SConfig& GetConfig() const { return m_config; }

    // Decodes one packet into out (numChannels interleaved channels of (bit depth + 7) / 8 little-endian
    // bytes, 20-bit samples left-aligned in 3 bytes), at most numSamples frames; frames receives the frames
    // produced. work is a block of at least WorkBytes(frame length) bytes. Channels the packet does not
    // carry are silent. ALAC_OK, or ALAC_PARAM_ERROR for a damaged packet.
    int Decode(const std::uint8_t* packet, std::uint32_t packetBytes, std::uint8_t* out,
               std::uint32_t numSamples, std::uint32_t numChannels, std::uint32_t& frames, void* work,
               std::uint32_t workBytes) const;

private:
    SConfig m_config;
    bool m_ready = false;
};

} // namespace Tovik::Alac
