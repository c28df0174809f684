// Tone generation for the audio tests.
#include "audio_test_support.h"

#include <cmath>

namespace AudioTest {

Bytes MakeToneWave(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, double frequency,
                   double amplitude)
{
    WaveSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.data.reserve(std::size_t(frames) * channels * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
        for (std::uint16_t c = 0; c < channels; ++c)
            PutLe16(spec.data, static_cast<std::uint16_t>(sample));
    }
    return MakeWave(spec);
}

} // namespace AudioTest
