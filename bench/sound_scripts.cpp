// Starts 1,000 sounds from sound scripts through the sound manager (every script parsed once beforehand,
// so each start clones a cached template, loads its sample file and plays it) beside the raw start of the
// same sound files through device handles (load and play, the limit), and prints the cost per start of
// each with the ratio; then the manager's per-frame update with 64 sounds playing. The mixer runs on its
// manual clock, so only the starts and updates are measured. Times are the best of five runs.
#include "audio/audio_system.h"
#include "audio/sample.h"
#include "audio/sound.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "platform/dsound/dsound.h"
#include "platform/win32/win32_window.h"

#include "../tests/support/memory_file_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Tovik;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kScripts = 125;
constexpr int kCopies = 8; // below the live limit of ten per script, its template included
constexpr int kStarts = kScripts * kCopies;
constexpr int kPlayingForUpdate = 64;
constexpr int kFrames = 2000;

Win32::LResult Procedure(Win32::HWindow w, std::uint32_t message, Win32::WParam wParam, Win32::LParam lParam)
{
    return Win32::DefaultWindowProc(w, message, wParam, lParam);
}

void PutLe(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// A 16-bit stereo wave file of a 0.2 s tone.
std::string ToneWave(double frequency)
{
    const std::uint32_t frames = 8820;
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s =
            std::int16_t(std::lround(0.4 * 32767.0 * std::sin(2.0 * M_PI * frequency * i / 44100.0)));
        PutLe(data, std::uint16_t(s), 2);
        PutLe(data, std::uint16_t(s), 2);
    }
    std::string out = "RIFF";
    PutLe(out, std::uint32_t(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, 44100, 4);
    PutLe(out, 44100 * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, std::uint32_t(data.size()), 4);
    return out + data;
}

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

} // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Win32::WindowClassDesc desc;
    desc.procedure = &Procedure;
    desc.className = u"TovikSoundBench";
    if (!Win32::RegisterWindowClass(desc))
        return 1;
    void* window = Win32::CreateAppWindow(0, u"TovikSoundBench", u"Sound", Win32::STYLE_WINDOWED_GAME, 0, 0,
                                          320, 240, nullptr, nullptr, nullptr, nullptr);
    DSound::SetOutputMode(DSound::EOutput::Manual);
    auto system = std::make_shared<cDSAudioSystem>();
    system->SetSelf(system.get(), system);
    if (!window || !system->Initialize(window)) {
        std::fprintf(stderr, "no audio system\n");
        return 1;
    }
    std::weak_ptr<IAudioSystem> weak(system);
    SetSoundHandleSource([weak] { return std::make_shared<CAudio2Sound>(weak); });

    // The sample files on disk; the scripts in memory, each a random container over two of them inside a
    // plain container, with its own fades.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tovik_sound_bench_" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(folder);
    std::vector<std::string> waves;
    for (int i = 0; i < 8; ++i) {
        waves.push_back(folder + "/tone" + std::to_string(i) + ".wav");
        std::ofstream(waves.back(), std::ios::binary) << ToneWave(220.0 + 55.0 * i);
    }
    auto files = std::make_shared<TovikTest::MemoryFileSystem>();
    std::vector<std::string> names;
    for (int s = 0; s < kScripts; ++s) {
        names.push_back("click" + std::to_string(s) + ".snd");
        const std::string& a = waves[std::size_t(s) % waves.size()];
        const std::string& b = waves[std::size_t(s + 3) % waves.size()];
        files->Put(names.back(),
                   "<Sound FadeInTime=\"0.01\" FadeOutTime=\"0.05\"><CSoundContainer Volume=\"0.9\">"
                   "<CRandomContainer><CSample Weight=\"2\"><f FileName=\"" +
                       a + "\"/></CSample><CSample><f FileName=\"" + b +
                       "\"/></CSample></CRandomContainer></CSoundContainer></Sound>");
    }
    CreateSoundManager();
    std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance();
    manager->SetFileSystem(files);
    for (const auto& name : names)
        manager->GetOrLoadScript(name);
    std::srand(5);

    double bestScript = 1e9, bestRaw = 1e9, bestUpdate = 1e9;
    int started = 0;
    for (int run = 0; run < 5; ++run) {
        // Through the scripts.
        auto t0 = Clock::now();
        started = 0;
        for (int copy = 0; copy < kCopies; ++copy)
            for (const auto& name : names)
                started += manager->PlaySound(name) ? 1 : 0;
        bestScript = std::min(bestScript, Seconds(t0) / kStarts);
        manager->StopAllSounds();

        // The raw start of the same files: a device handle each, loaded and played.
        std::vector<std::shared_ptr<CAudio2Sound>> handles;
        handles.reserve(kStarts);
        t0 = Clock::now();
        for (int copy = 0; copy < kCopies; ++copy)
            for (int s = 0; s < kScripts; ++s) {
                auto handle = std::make_shared<CAudio2Sound>(weak);
                if (handle->Load(waves[std::size_t(s) % waves.size()]))
                    handle->Play();
                handles.push_back(std::move(handle));
            }
        bestRaw = std::min(bestRaw, Seconds(t0) / kStarts);
        for (auto& handle : handles)
            handle->Stop();
        handles.clear();

        // The per-frame update with 64 playing (looped so that none ends during the frames).
        for (int i = 0; i < kPlayingForUpdate; ++i) {
            auto sound = manager->PlaySound(names[std::size_t(i)]);
            if (sound)
                sound->StopLooping();
        }
        const int playing = manager->GetPlayingCount();
        t0 = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            manager->Update(0.0f);
        if (playing == kPlayingForUpdate)
            bestUpdate = std::min(bestUpdate, Seconds(t0) / kFrames);
        manager->StopAllSounds();
    }

    std::printf("sound starts: %d of %d started\n", started, kStarts);
    std::printf("start from a script (parse cached): %8.2f us per start\n", bestScript * 1e6);
    std::printf("raw device start of the same file:  %8.2f us per start (the limit)\n", bestRaw * 1e6);
    std::printf("ratio script / raw: %.2fx (goal: within 3x)\n", bestScript / bestRaw);
    std::printf("manager update with %d playing: %8.2f us per frame\n", kPlayingForUpdate, bestUpdate * 1e6);

    manager.reset();
    ReleaseSoundManager();
    SetSoundHandleSource(nullptr);
    system->Deinitialize();
    std::filesystem::remove_all(folder);
    Win32::ShutdownWindowing();
    return 0;
}
