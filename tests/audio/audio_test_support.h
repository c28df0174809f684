// Helpers of the audio tests: fixture bytes, audio files over memory, whole-file decoding, and small
// builders of WAV and CAF files for damaged-input cases.
#pragma once

#include "audio/audio_file.h"
#include "audio/audio_system.h"
#include "audio/decoder.h"
#include "core/stream_memory.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace AudioTest {

using Bytes = std::vector<unsigned char>;

inline Bytes FixtureBytes(const std::string& name)
{
    const std::string text = TovikTest::ReadFile(TovikTest::DataPath("audio/" + name));
    return Bytes(text.begin(), text.end());
}

inline std::shared_ptr<Tovik::IAudioFile> MemoryFile(const Bytes& bytes, const char* name = "memory")
{
    auto stream =
        std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), static_cast<unsigned>(bytes.size()), name);
    return std::make_shared<Tovik::CAudio2File>(stream);
}

// Opens and reads the whole decoded data in reads of chunk bytes (0: one read of everything).
inline bool DecodeAll(Tovik::IDecoder& decoder, const std::shared_ptr<Tovik::IAudioFile>& file, Bytes& out,
                      std::uint32_t chunk = 0)
{
    if (!decoder.Open(file))
        return false;
    const std::uint32_t total = decoder.GetSize();
    out.assign(total, 0);
    std::uint32_t done = 0;
    while (done < total) {
        const std::uint32_t ask = chunk == 0 ? total - done : std::min(chunk, total - done);
        std::uint32_t got = 0;
        const bool ok = decoder.Read(out.data() + done, ask, got);
        done += got;
        if (!ok || got == 0)
            break;
    }
    out.resize(done);
    return true;
}

inline void PutLe16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
inline void PutLe32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void PutBe(Bytes& b, std::uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void PutTag(Bytes& b, const char* tag)
{
    // Byte by byte: GCC 12 at -O2 takes a range insert right after a vector's growth for an overflow.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(tag[i]));
}

// A PCM wave file: "RIFF", "WAVE", "fmt " and "data" with the given fields.
struct WaveSpec {
    std::uint16_t tag = 1, channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint32_t fmtSize = 16;
    Bytes data;
    std::uint32_t dataSizeField = 0xFFFFFFFF; // the data chunk's size field; all ones: the data's size
};

inline Bytes MakeWave(const WaveSpec& spec)
{
    Bytes b;
    PutTag(b, "RIFF");
    PutLe32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutLe32(b, spec.fmtSize);
    const std::uint16_t block = static_cast<std::uint16_t>(spec.channels * spec.bits / 8);
    PutLe16(b, spec.tag);
    PutLe16(b, spec.channels);
    PutLe32(b, spec.rate);
    PutLe32(b, spec.rate * block);
    PutLe16(b, block);
    PutLe16(b, spec.bits);
    for (std::uint32_t i = 16; i < spec.fmtSize; ++i)
        b.push_back(0);
    PutTag(b, "data");
    PutLe32(b, spec.dataSizeField == 0xFFFFFFFF ? static_cast<std::uint32_t>(spec.data.size())
                                                : spec.dataSizeField);
    b.insert(b.end(), spec.data.begin(), spec.data.end());
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

// A 16-bit PCM wave file holding frames of a sine tone on every channel.
Bytes MakeToneWave(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, double frequency,
                   double amplitude = 0.5);

} // namespace AudioTest

namespace AudioTest {

// A live window on SDL's dummy video driver (its class registered under the name), the sound output on
// the manual clock, and a started audio system on that window; empty when one of them fails.
struct ManualAudio {
    void* window = nullptr;
    std::shared_ptr<Tovik::cDSAudioSystem> system;
};
ManualAudio StartManualAudio(const char16_t* className);
// Shuts down what StartManualAudio started.
void StopManualAudio(ManualAudio& audio);

// A live window on SDL's dummy video driver, the mixer on a manual clock, and a started audio system
// whose file access reads plain files; Pump mixes periods and runs the working thread's pass after each.
class AudioSystemFixture : public ::testing::Test {
protected:
    void* window = nullptr;
    std::shared_ptr<Tovik::cDSAudioSystem> system;
    TovikTest::TempDir dir;
    std::vector<std::int16_t> output;

    void SetUp() override;
    void TearDown() override;
    // A fresh system (its Initialize not yet called).
    std::shared_ptr<Tovik::cDSAudioSystem> NewSystem();
    // Writes bytes to a temporary file and answers its path.
    std::string Put(const std::string& name, const Bytes& bytes);
    // Mixes frames of output (appended to output) in periods of 1,024, with one pass after each period.
    void Pump(std::uint32_t frames);
};

// Log lines seen while a CaptureLog lives.
class CaptureLog {
public:
    CaptureLog();
    ~CaptureLog();
    bool Has(const std::string& text) const;
    static std::vector<std::string>& Lines();
};

} // namespace AudioTest
