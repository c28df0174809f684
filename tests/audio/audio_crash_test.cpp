// A crash on the audio working thread: its call stack goes to the first free "./Out/AudioCrash%03d.txt",
// then the process-wide crash handling reports it and ends the process by the signal.
#include "audio/audio_file.h"
#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "audio_test_support.h"
#include "platform/dsound/dsound.h"
#include "platform/thread.h"
#include "platform/win32/win32_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace Tovik;
using namespace AudioTest;

namespace {

// File access whose every open crashes, as a damaged decoder might.
class CrashingFiles : public IAudioFileSystem {
public:
    std::shared_ptr<IAudioFile> Open(const std::string&) override
    {
        std::raise(SIGSEGV);
        return nullptr;
    }
};

} // namespace

TEST_F(AudioSystemFixture, ACrashOnTheWorkingThreadWritesItsStackFileFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying child runs this test again from the start, with a temporary folder of its own: it finds
    // the parent's through the environment.
    const char* inherited = std::getenv("TOVIK_AUDIO_CRASH_DIR");
    const std::filesystem::path folder = inherited ? std::filesystem::path(inherited) : dir.Path();
    if (!inherited) {
        setenv("TOVIK_AUDIO_CRASH_DIR", dir.Path().c_str(), 1);
        std::filesystem::create_directories(folder / "Out");
        TovikTest::WriteFile((folder / "Out/AudioCrash000.txt").string(), "earlier");
    }
    // The sound lies in the parent's folder too: the child dies, so its own folder would stay behind, and
    // it is removed at once.
    const std::string path = (folder / "long.wav").string();
    if (inherited)
        std::filesystem::remove_all(dir.Path());
    else
        TovikTest::WriteFile(path, [] {
            const auto wave = MakeToneWave(200000, 2, 44100, 300.0);
            return std::string(wave.begin(), wave.end());
        }());
    EXPECT_EXIT(
        {
            Win32::InstallCrashHandler();
            std::filesystem::current_path(folder);
            system->Deinitialize();
            DSound::SetOutputMode(DSound::EOutput::Device); // the dummy driver's clock moves the cursor
            system = NewSystem();
            if (!system->Initialize(window))
                std::exit(3);
            SetKeepStreamDecoders(false); // every refill opens the file again, on the working thread
            auto controler = system->LoadSound(path.c_str(), true);
            if (!controler)
                std::exit(4);
            controler->Play(); // starting reads the file on this thread; the refills then go on the other
            {
                CScopedLock lock(GetAudioLock());
                system->SetFileSystem(std::make_shared<CrashingFiles>());
            }
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::exit(5);
        },
        ::testing::KilledBySignal(SIGSEGV), "Call stack:");
    unsetenv("TOVIK_AUDIO_CRASH_DIR");
    const std::string written = TovikTest::ReadFile((folder / "Out/AudioCrash001.txt").string());
    EXPECT_EQ(written.substr(0, 2), "\n\n");
    EXPECT_NE(written.find("#00"), std::string::npos);
}
