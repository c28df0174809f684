// The engine's audio device: made at start-up on the host's window, answered by IZull::GetAudioDevice,
// loading sounds through the engine's file system (data packs included), and gone after shutdown; without
// a live window the engine runs without one.
#include "audio/audio_device.h"
#include "audio/audio_test_support.h"
#include "audio/sound.h"

#include "support/zull_pack.h"

#include "core/zull.h"
#include "platform/dsound/dsound.h"
#include "platform/host.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

// The window class needs a procedure; this one handles no message itself and passes each on to the
// default handling.
Win32::LResult Procedure(Win32::HWindow w, std::uint32_t message, Win32::WParam wParam, Win32::LParam lParam)
{
    return Win32::DefaultWindowProc(w, message, wParam, lParam);
}

class WindowHost : public IHost {
public:
    // Null until a test assigns a window, which is how the second test gets a host without one.
    WindowHandle GetWindowHandle() override { return window; }
    void* window = nullptr;
};

// Writes a small game into dir and starts the engine on it with the "Null" renderer. The result
// can be null, so callers check it and print GetStartupError().
IZull* StartEngine(TovikTest::TempDir& dir, IHost& host)
{
    TovikTest::WriteZullPack(
        dir.Path().string(), "Game",
        {{"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/>"
                          "</languages><device name=\"windows\" packages=\"Game\" loc_packages=\"Game\" "
                          "texts=\"text.xml\"/></loadinfo>"},
         {"click.wav", [] {
              // 4410 frames at 44100 Hz make 4410 / 44100 = 0.1 s, the length the first test
              // expects back from the loaded sound.
              const AudioTest::Bytes wave = AudioTest::MakeToneWave(4410, 2, 44100, 880.0);
              return std::string(wave.begin(), wave.end());
          }()}});
    // The language entry in loadinfo.xml lists this second pack, and its texts attribute names
    // text.xml; an empty table is enough here.
    TovikTest::WriteZullPack(dir.Path().string(), "Game_en",
                             {{"text.xml", "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>"
                                           "</Table></Worksheet></Workbook>\n"}});
    TovikTest::WriteFile(dir.File("engine.zull"), "<CONFIG></CONFIG>");
    // params takes bare char pointers, so the strings are static: their text stays in place after
    // the return, until the next call assigns new paths.
    static std::string configPath, rootPaths;
    configPath = dir.File("engine");
    rootPaths = dir.File("Game");
    SEngineStartParams params;
    params.host = &host;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.rendererType = "Null";
    return CreateEngine(params);
}

} // namespace

TEST(EngineAudio, TheEngineMakesTheDeviceOnItsHostsWindow)
{
    ASSERT_EQ(GetEngine(), nullptr);
    // Set before any window or engine exists, because SDL reads these variables when it
    // initialises video and audio. The dummy drivers need neither a display nor a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Win32::WindowClassDesc desc;
    desc.procedure = &Procedure;
    desc.className = u"TovikEngineAudio";
    ASSERT_TRUE(Win32::RegisterWindowClass(desc));
    WindowHost host;
    host.window = Win32::CreateAppWindow(0, u"TovikEngineAudio", u"Audio", Win32::STYLE_WINDOWED_GAME, 0, 0,
                                         320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host.window, nullptr);
    TovikTest::TempDir dir;
    IZull* engine = StartEngine(dir, host);
    ASSERT_NE(engine, nullptr) << GetStartupError();
    std::shared_ptr<IAudioDevice> device = engine->GetAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device, GetAudioDevice());
    EXPECT_FALSE(CreateAudioDevice(engine->GetFileSystem(), engine, 0)); // one device at a time
    EXPECT_STREQ(DSound::GetOutputDriverName(), "dummy");

    auto sound = device->CreateSound();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Load("click.wav")); // read from the data pack
    EXPECT_NEAR(sound->GetLength(), 0.1f, 1e-5);
    EXPECT_TRUE(sound->Play());
    auto music = device->CreateMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->Load("missing.ogg"));
    device->SetMasterVolume(0.5f);
    EXPECT_EQ(device->GetMasterVolume(), 0.5f);
    // Drops the test's own reference so that it does not hold the device through DestroyEngine;
    // sound stays held on purpose for the checks after it.
    device.reset();

    DestroyEngine();
    EXPECT_EQ(GetAudioDevice(), nullptr);
    EXPECT_FALSE(sound->Load("click.wav")); // the handle outlives its audio system harmlessly
    // The result is left unchecked: the call only has to return.
    sound->Play();
    Win32::ShutdownWindowing();
}

TEST(EngineAudio, WithoutAWindowTheEngineRunsWithoutADevice)
{
    ASSERT_EQ(GetEngine(), nullptr);
    WindowHost host; // no window
    TovikTest::TempDir dir;
    IZull* engine = StartEngine(dir, host);
    ASSERT_NE(engine, nullptr) << GetStartupError();
    // A missing device is no start-up failure: the engine pointer above is valid while this one is
    // null.
    EXPECT_EQ(engine->GetAudioDevice(), nullptr);
    DestroyEngine();
}
