// Tone generation, the audio system fixture and the log capture of the audio tests.
#include "audio_test_support.h"

#include "platform/dsound/dsound.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "platform/win32/win32_window.h"

#include <cmath>
#include <cstdlib>

namespace AudioTest {

using namespace Tovik;

Bytes MakeToneWave(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, double frequency,
                   double amplitude)
{
    WaveSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    // Two bytes per sample; widening to size_t first keeps the product from wrapping at 32 bits.
    spec.data.reserve(std::size_t(frames) * channels * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        // Full scale is 32767, so an amplitude up to 1.0 fits the 16-bit sample; at 0.5 the peak
        // is 16383.5, rounded to 16384.
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
        for (std::uint16_t c = 0; c < channels; ++c)
            PutLe16(spec.data, static_cast<std::uint16_t>(sample));
    }
    return MakeWave(spec);
}

namespace {

Win32::LResult Procedure(Win32::HWindow w, std::uint32_t message, Win32::WParam wParam, Win32::LParam lParam)
{
    return Win32::DefaultWindowProc(w, message, wParam, lParam);
}

} // namespace

ManualAudio StartManualAudio(const char16_t* className)
{
    // SDL reads these when it starts its subsystems, so they are set before the window is created;
    // the 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ManualAudio audio;
    Win32::WindowClassDesc desc;
    desc.procedure = &Procedure;
    desc.className = className;
    // Each failure returns what exists so far: a null window means that the class or the window
    // failed, a window without a system that Initialize failed.
    if (!Win32::RegisterWindowClass(desc))
        return audio;
    audio.window = Win32::CreateAppWindow(0, className, u"Audio", Win32::STYLE_WINDOWED_GAME, 0, 0, 320, 240,
                                          nullptr, nullptr, nullptr, nullptr);
    if (!audio.window)
        return audio;
    DSound::SetOutputMode(DSound::EOutput::Manual);
    auto system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system.get(), system);
    if (system->Initialize(audio.window))
        audio.system = system;
    return audio;
}

void StopManualAudio(ManualAudio& audio)
{
    // The system is null after a failed start. Deinitialize comes before the reset because another
    // holder of the pointer could keep the object alive.
    if (audio.system)
        audio.system->Deinitialize();
    audio.system.reset();
    DSound::SetOutputMode(DSound::EOutput::Device);
    Win32::ShutdownWindowing();
}

void AudioSystemFixture::SetUp()
{
    ManualAudio audio = StartManualAudio(u"TovikAudioTest");
    // Stored before the assertions, since gtest runs TearDown even after a fatal failure here and
    // it needs whatever was started.
    window = audio.window;
    ASSERT_NE(window, nullptr);
    system = audio.system;
    ASSERT_TRUE(system);
}

void AudioSystemFixture::TearDown()
{
    ManualAudio audio{window, system};
    // Drops the fixture's own reference, leaving the one in audio for StopManualAudio to release.
    system.reset();
    StopManualAudio(audio);
}

std::shared_ptr<cDSAudioSystem> AudioSystemFixture::NewSystem()
{
    auto created = std::make_shared<cDSAudioSystem>();
    created->SetSelf(created.get(), created);
    return created;
}

std::string AudioSystemFixture::Put(const std::string& name, const Bytes& bytes)
{
    TovikTest::WriteFile(dir.File(name), std::string(bytes.begin(), bytes.end()));
    return dir.File(name);
}

void AudioSystemFixture::Pump(std::uint32_t frames)
{
    std::vector<std::int16_t> period(DSound::kOutputPeriodFrames * 2);
    while (frames > 0) {
        // With periods of 1024, a request for 2500 frames runs as 1024, 1024 and 452, so Update
        // runs three times.
        const std::uint32_t n = std::min(frames, DSound::kOutputPeriodFrames);
        ASSERT_TRUE(DSound::RenderOutput(period.data(), n));
        output.insert(output.end(), period.begin(), period.begin() + 2 * n);
        frames -= n;
        // Taken after the mixing and released at the end of each turn, so the lock covers Update
        // alone.
        CScopedLock lock(GetAudioLock());
        system->Update();
    }
}

namespace {

void Sink(const void*, int, const char*, int, const char*, const char* message)
{
    CaptureLog::Lines().push_back(message);
}

} // namespace

std::vector<std::string>& CaptureLog::Lines()
{
    // Shared by all captures, because the sink is a plain function with no object to write to.
    static std::vector<std::string> lines;
    return lines;
}

CaptureLog::CaptureLog()
{
    // Lines stay readable after a capture ends, until the next one starts; captures therefore must
    // not overlap.
    Lines().clear();
    SetLogSink(&Sink);
}

CaptureLog::~CaptureLog()
{
    SetLogSink(nullptr);
}

bool CaptureLog::Has(const std::string& text) const
{
    // The text must lie within one message; a match across two is not found.
    for (const auto& line : Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace AudioTest
