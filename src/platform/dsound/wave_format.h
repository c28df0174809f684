// The PCM format record of the sound stand-in layer: the fields of a wave file's "fmt " chunk followed by
// the size of extra format bytes, as decoders describe their output and sound buffers are created with.
#pragma once

#include <cstdint>

namespace Tovik::DSound {

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // Extra format bytes after the record; PCM has none, whatever a producer writes here.
    std::uint16_t extraSize = 0;
};

} // namespace Tovik::DSound
