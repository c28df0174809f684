// The demo game played through the real application shell on SDL's offscreen video driver with the
// Direct3D 9 backend over OpenGL: on the first run the splash leads to the screen that asks the player's
// name and from there to the menu, a later run finds the profile and goes straight to the menu; a click on
// the start button reaches its switcher through the input routing and the switch runs behind its fades
// across frames, the frame after the switch matches its reference picture, the arrow leads back, and the
// quit button ends the loop.
#include "audio/scene_sounds.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "logic/actions/sound_actions.h"
#include "logic/cutscene_invoker.h"
#include "platform/application.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "renderer/renderer.h"
#include "support/log_counter.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"

#include "support/frame_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>

using namespace Tovik;
using namespace Tovik::Win32;

namespace {

// The fixture plays the demo as its player does (DemoPlayer's clicks, typing and ways through the game).
struct DemoGameTest : ::testing::Test, TovikTest::DemoPlayer {
    // The player's files go to a fresh per-user folder, so every test starts as a first run.
    TovikTest::TempDir userData;
    std::string savedDataHome;
    bool hadDataHome = false;
    TovikTest::OffscreenVideo video;

    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        savedDataHome = old ? old : "";
        setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
        D3D9::ResetControls();
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        Make();
    }
    void TearDown() override
    {
        Close();
        if (hadDataHome)
            setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Quits, then starts the game again as the player does (the per-user folder stays).
    void Restart()
    {
        ASSERT_TRUE(Quit());
        Close();
        Make();
        Launch();
    }
    std::vector<std::uint32_t> Frame(int& width, int& height)
    {
        auto renderer = GetEngine()->GetRenderer();
        std::shared_ptr<IRenderTarget> window = renderer->GetBackend()->GetRenderWindow();
        width = int(window->GetWidth());
        height = int(window->GetHeight());
        std::vector<std::uint32_t> pixels(size_t(width) * size_t(height));
        window->ReadPixels(reinterpret_cast<std::uint8_t*>(pixels.data()), std::uint32_t(pixels.size() * 4));
        return pixels;
    }
};

} // namespace

// A screen rectangle left out of a comparison: x, y, width, height.
struct SIgnoredRect {
    int x, y, w, h;
};

// Pixels whose channels differ by more than 8 from the reference picture (which must have the same size),
// outside the ignored rectangles.
size_t CountDifferingPixels(const std::vector<unsigned char>& frame, int width, int height,
                            const std::string& path, const std::vector<SIgnoredRect>& ignored = {})
{
    std::ifstream in(path, std::ios::binary);
    const std::string reference(std::istreambuf_iterator<char>(in), {});
    int rw = 0, rh = 0, channels = 0;
    unsigned char* expected = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(reference.data()),
                                                    int(reference.size()), &rw, &rh, &channels, 4);
    if (!expected || rw != width || rh != height) {
        stbi_image_free(expected);
        return frame.size() / 4;
    }
    size_t off = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        const int x = int((i / 4) % size_t(width));
        const int y = int((i / 4) / size_t(width));
        if (std::any_of(ignored.begin(), ignored.end(), [&](const SIgnoredRect& r) {
                return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            }))
            continue;
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(frame[i + c]) - int(expected[i + c])));
        if (d > 8)
            ++off;
    }
    stbi_image_free(expected);
    return off;
}

TEST_F(DemoGameTest, PlaysFromTheSplashThroughTheMenuIntoTheGardenAndBackAndQuits)
{
    DrawFrames();
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(CurrentNode(), "Splash");
    EXPECT_EQ(App().GetWidth(), 1024);
    EXPECT_EQ(App().GetHeight(), 768);

    // The splash's timer asks its switcher to lead on; on the first run the name screen comes first.
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    EXPECT_TRUE(Project()->IsInMainMenu());
    Play(1.0);

    // A click on the start button reaches its switcher through the input routing; the fade-out runs over
    // the following frames while the menu stays, and the garden comes on a later frame.
    Click(712 + 120, 300 + 40);
    int framesUntilSwitch = 0;
    bool sawFadeOut = false;
    while (CurrentNode() == "MainMenu" && framesUntilSwitch < 120) {
        Play(1.0 / 60);
        sawFadeOut = sawFadeOut || Project()->IsSwitching();
        ++framesUntilSwitch;
    }
    EXPECT_TRUE(sawFadeOut);
    EXPECT_GT(framesUntilSwitch, 10) << "the switch did not wait for the fade-out";
    ASSERT_EQ(CurrentNode(), "Garden");
    EXPECT_FALSE(Project()->IsInMainMenu());

    // Once the fade-in is over the garden's frame matches its reference.
    Play(1.0);
    int width = 0, height = 0;
    const std::vector<unsigned char> frame = TovikTest::ToRgba(Frame(width, height));
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    // What the map says, independently of the reference: the arrow back, the cold lantern's grey glass.
    for (auto [x, y, rgb] : {std::tuple{60, 712, 0xF0DCAAu}, std::tuple{470, 476, 0x6E7C91u}}) {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        const std::uint32_t got =
            (std::uint32_t(frame[i]) << 16) | (std::uint32_t(frame[i + 1]) << 8) | frame[i + 2];
        EXPECT_TRUE(TovikTest::NearRgb(got, rgb, 40)) << x << "," << y << ": " << TovikTest::Hex(got);
    }
    const std::string framePath = GetExecutableDirectory() + "/demo_garden_frame.png";
    {
        const std::vector<unsigned char> png = TovikTest::EncodePng(frame, width, height);
        std::ofstream file(framePath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // The tufts of grass sway on their own phases, so the squares they sway in are left out.
    std::vector<SIgnoredRect> swaying;
    for (int tuft = 1; tuft <= 5; ++tuft) {
        auto object =
            CastByClassDescriptor<CHierarchyObject2D>(Project()->GetActiveMap()->FindObjectByPathNoCase(
                "Garden.GardenScene.Garden.Tuft" + std::to_string(tuft)));
        ASSERT_TRUE(object);
        const vec2 foot = object->GetWorldPosition();
        swaying.push_back({int(foot.x) - 40, int(foot.y) - 84, 80, 92});
    }
    // So are the band of the sky where the stars twinkle at random points and the waving banner's box.
    swaying.push_back({20, 25, 800, 210});
    swaying.push_back({356, 392, 68, 88});
    EXPECT_LE(CountDifferingPixels(frame, width, height, TovikTest::DataPath("engine/demo_garden_frame.png"),
                                   swaying),
              size_t(100))
        << "the frame is in " << framePath;

    // The arrow leads back to the menu.
    Click(24 + 48, 680 + 32);
    Play(1.5);
    EXPECT_EQ(CurrentNode(), "MainMenu");

    // The quit button's switch closes the window; the loop then ends with exit code 0.
    EXPECT_TRUE(Quit());
    EXPECT_EQ(LastMessage().message, std::uint32_t(MSG_QUIT));
    EXPECT_EQ(int(LastMessage().wParam), 0);
    EXPECT_FALSE(IsLiveWindow(App().GetWindow()));
}

namespace {

// The garden's story wiring played with real clicks: the lantern's first click starts its cutscene, which
// blocks the rest of the garden and shows its skip button; the skip (or the cutscene's own end) starts the
// timer whose list sends the firefly along its wavy path to the lantern; a later click plays it no more.
TEST_F(DemoGameTest, TheGardenLanternPlaysASkippableCutsceneThenTheFireflyFlies)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());

    std::shared_ptr<CHierarchy> garden = Project()->GetActiveMap();
    ASSERT_NE(garden, nullptr);
    auto find = [&](const char* name) {
        return garden->FindObjectByPathNoCase(std::string("Garden.GardenScene.") + name);
    };
    auto cutscene = CastByClassDescriptor<CCutsceneInvoker>(find("LanternCutscene"));
    auto skip = CastByClassDescriptor<CWidget>(find("SkipButton"));
    auto firefly = CastByClassDescriptor<CHierarchyObject2D>(find("Firefly"));
    auto perch = CastByClassDescriptor<CHierarchyObject2D>(find("FireflyPerch"));
    ASSERT_TRUE(cutscene && skip && firefly && perch);
    const vec2 start = firefly->GetWorldPosition();
    EXPECT_FALSE(skip->IsVisible());

    Click(480, 470);
    Play(0.2);
    ASSERT_TRUE(cutscene->IsPlaying());
    EXPECT_TRUE(skip->IsVisible());
    // The arrow back is blocked while the cutscene plays.
    Click(24 + 48, 680 + 32);
    Play(0.6);
    EXPECT_EQ(CurrentNode(), "Garden");
    EXPECT_TRUE(cutscene->IsPlaying());

    Click(820 + 90, 690 + 28);
    Play(0.1);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(skip->IsVisible());
    EXPECT_FLOAT_EQ(firefly->GetWorldPosition().x, start.x) << "the firefly waits for the timer";
    Play(1.0);
    EXPECT_TRUE(firefly->HasActiveFlight());
    Play(3.0);
    EXPECT_FALSE(firefly->HasActiveFlight());
    EXPECT_NEAR(firefly->GetWorldPosition().x, perch->GetWorldPosition().x, 0.01f);
    EXPECT_NEAR(firefly->GetWorldPosition().y, perch->GetWorldPosition().y, 0.01f);

    // The cutscene is the lantern's first look only: looked at again, it just says that it is cold.
    Click(480, 470);
    Play(0.2);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(skip->IsVisible());
    EXPECT_TRUE(cutscene->IsAlreadyPlayed());
}

} // namespace

// A first start as the player meets it: no error logged on the way to the menu, aspect correction on from
// the start (full screen on a screen of another aspect letterboxes the 4:3 scene), and the splash's emblem
// drawn at its own size in the middle of the scene rather than stretched over it.
TEST_F(DemoGameTest, AFirstStartLogsNoErrorLetterboxesAndShowsTheSplashEmblemAtItsSize)
{
    DrawFrames();
    // The frame read back below logs the memory surface it makes: the errors are counted around it.
    auto errors = std::make_unique<TovikTest::ErrorLogCounter>();
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_TRUE(Project()->IsAspectCorrectionOn());
    EXPECT_TRUE(GetEngine()->GetRenderer()->GetKeepAspect());
    // Within the splash's hold (after its 0.5 s fade-in).
    Play(1.0);
    ASSERT_EQ(CurrentNode(), "Splash");
    EXPECT_EQ(errors->errors(), 0) << "on the way to the splash";
    errors.reset();
    int width = 0, height = 0;
    const std::vector<std::uint32_t> frame = Frame(width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    struct Probe {
        int x, y;
        std::uint32_t rgb;
        const char* what;
    };
    const Probe probes[] = {
        {592, 384, 0xE6B446u, "the emblem's ring, 80 pixels right of the centre"},
        {512, 390, 0xFFC83Cu, "the flame in the middle"},
        {700, 384, 0x000000u, "the black beside the emblem"},
        {932, 384, 0x000000u, "where the ring of a stretched emblem would lie"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const std::uint32_t got = frame[size_t(p.y) * size_t(width) + size_t(p.x)];
        EXPECT_TRUE(TovikTest::NearRgb(got, p.rgb, 40)) << TovikTest::Hex(got);
    }
    errors = std::make_unique<TovikTest::ErrorLogCounter>();
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    EXPECT_EQ(errors->errors(), 0) << "on the way to the menu";
}

TEST_F(DemoGameTest, TheFirstRunAsksForANameThatTheNextRunFinds)
{
    // Neither run has anything to warn of: the profile written and read back is whole.
    TovikTest::ErrorLogCounter warnings(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(Launch());
    // A name made only of blanks is refused with a box, and the screen stays once the box is closed.
    Play(2.5);
    ASSERT_EQ(CurrentNode(), "NewProfile");
    Type("  ");
    Click(392 + 120, 430 + 40);
    Play(1.0);
    EXPECT_EQ(CurrentNode(), "NewProfile");
    EXPECT_EQ(CProfileManager::GetInstance()->GetProfileCount(), 0);
    HierarchyObjectPtr box = Project()->GetActiveMap()->GetTopDialog();
    EXPECT_EQ(box ? box->GetName() : std::string(), "BadName");
    Click(392 + 120, 390 + 40);
    Play(0.5);
    // Backspace takes the blanks away again.
    HWindow w = App().GetWindow();
    for (int i = 0; i < 2; ++i) {
        PostWindowMessage(w, MSG_KEYDOWN, 0x08, 0);
        PostWindowMessage(w, MSG_KEYUP, 0x08, 0);
    }
    Play(0.1);
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Ann"));
    ASSERT_TRUE(CProfileManager::GetInstance()->GetCurrentProfile());
    EXPECT_EQ(CProfileManager::GetInstance()->GetCurrentProfile()->GetName(), "Ann");
    const std::string folder = std::string(userData.Path()) + "/Tovik demo team/LanternKeeper/CE/profile/";
    EXPECT_NE(TovikTest::ReadFile(folder + "Profile_01.prf").find("<Player_name>Ann</Player_name>"),
              std::string::npos);
    // The next run finds the profile: the splash leads straight to the menu.
    ASSERT_NO_FATAL_FAILURE(Restart());
    Play(2.5);
    EXPECT_EQ(CurrentNode(), "MainMenu");
    ASSERT_TRUE(CProfileManager::GetInstance()->GetCurrentProfile());
    EXPECT_EQ(CProfileManager::GetInstance()->GetCurrentProfile()->GetName(), "Ann");
    EXPECT_TRUE(Quit());
    EXPECT_EQ(warnings.errors(), 0) << warnings.last();
}

// With a sound output: the start and back buttons click through the project's mechanics sounds, and the
// garden's night ambience, one of the location's ambient sounds, plays on every visit, also when the
// garden is resumed from the save of an earlier run, and ends on every leave.
TEST_F(DemoGameTest, TheButtonsClickAndTheGardenNightPlaysOnEveryVisitAlsoFromTheSave)
{
    TovikTest::ScopedEnvironmentVariable output("SDL_AUDIODRIVER", "dummy");
    auto visitTheGarden = [&](int visit) {
        SCOPED_TRACE(visit);
        HierarchyObjectPtr group = Project()->FindChild("MechanicsSounds");
        group = group ? group->FindChild("Mechanics Sounds") : nullptr;
        auto click =
            CastByClassDescriptor<CMechanicsSound>(group ? group->FindChild("Button_Click") : nullptr);
        ASSERT_TRUE(click);
        std::shared_ptr<CSoundInstance> before = click->GetLastSound();
        Click(712 + 120, 300 + 40);
        Play(1.0 / 60);
        EXPECT_NE(click->GetLastSound(), before) << "the start button did not click";
        EXPECT_TRUE(click->GetLastSound() && click->GetLastSound()->IsPlaying());
        for (int frames = 0; CurrentNode() != "Garden" && frames < 200; ++frames)
            Play(1.0 / 60);
        ASSERT_EQ(CurrentNode(), "Garden");
        Play(1.0);
        auto ambience =
            CastByClassDescriptor<CAmbientSound>(Project()->GetActiveMap()->FindObjectByPathNoCase(
                "Garden.GardenScene.Garden.Ambient Sounds.Night"));
        ASSERT_TRUE(ambience);
        std::shared_ptr<CSoundInstance> night = ambience->GetPlayingSound();
        ASSERT_TRUE(night) << "the night ambience did not start";
        EXPECT_TRUE(night->IsPlaying());
        EXPECT_EQ(night->GetScriptName(), "ambient_night.snd");
        EXPECT_EQ(CSoundManager::GetInstance()->GetPlayingCount(), 1);

        before = click->GetLastSound();
        Click(24 + 48, 680 + 32);
        Play(1.0 / 60);
        EXPECT_NE(click->GetLastSound(), before) << "the back arrow did not click";
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
        // The ambience fades out over its second.
        Play(1.5);
        EXPECT_FALSE(night->IsPlaying());
        EXPECT_EQ(CSoundManager::GetInstance()->GetPlayingCount(), 0);
    };
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(GetEngine()->GetAudioDevice());
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    Play(1.0);
    visitTheGarden(1);
    visitTheGarden(2);
    // The next run resumes the garden from the player's save.
    ASSERT_NO_FATAL_FAILURE(Restart());
    Play(2.5);
    ASSERT_EQ(CurrentNode(), "MainMenu");
    visitTheGarden(3);
    EXPECT_TRUE(Quit());
}

// Leaving the garden saves it into the save slot of the player's profile, and the next run resumes it from
// there: the firefly sent to the lantern is still at the lantern.
TEST_F(DemoGameTest, TheGardenIsSavedInThePlayersSlotAndResumedAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstName("Mira"));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    auto firefly = [&] {
        return CastByClassDescriptor<CHierarchyObject2D>(
            Project()->GetActiveMap()->FindObjectByPathNoCase("Garden.GardenScene.Firefly"));
    };
    ASSERT_TRUE(firefly());
    const vec2 start = firefly()->GetWorldPosition();
    Click(480, 470);
    Play(0.2);
    Click(820 + 90, 690 + 28);
    Play(4.5);
    const vec2 perched = firefly()->GetWorldPosition();
    ASSERT_GT(std::abs(perched.x - start.x) + std::abs(perched.y - start.y), 10.0f);

    Click(24 + 48, 680 + 32);
    Play(1.5);
    ASSERT_EQ(CurrentNode(), "MainMenu");
    const std::string folder = std::string(userData.Path()) + "/Tovik demo team/LanternKeeper/CE/profile/";
    EXPECT_TRUE(std::filesystem::exists(folder + "Save_01.zul"));
    ASSERT_NO_FATAL_FAILURE(Restart());
    Play(2.5);
    ASSERT_EQ(CurrentNode(), "MainMenu");
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_TRUE(firefly());
    EXPECT_NEAR(firefly()->GetWorldPosition().x, perched.x, 0.01f);
    EXPECT_NEAR(firefly()->GetWorldPosition().y, perched.y, 0.01f);
    Click(24 + 48, 680 + 32);
    Play(1.5);
    EXPECT_TRUE(Quit());
}
