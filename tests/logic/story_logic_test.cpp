// Actions that reach the engine's services: the cursor animation through the real cursor, input filter
// and pointer; the animation actions aimed at panels with an animated texture; the wallpaper composed and
// copied into the user's folders through the game's file system; and the web address handed to the
// desktop's handler, also when a "game.json" variable holds it.
#include "logic/logic_fixture.h"
#include "widgets/panel_test_support.h"

#include "core/editor_mode.h"
#include "core/game_variables.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "logic/actions/animation_actions.h"
#include "logic/actions/cursor_animation_action.h"
#include "logic/actions/export_actions.h"
#include "logic/logic_game.h"
#include "platform/shell.h"
#include "reflection/property.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "support/null_editor_listener.h"
#include "support/test_engine.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include "support/stb_image_static.h"
#define STB_IMAGE_WRITE_STATIC
#include "support/stb_image_write_impl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Tovik;
using namespace TovikTest;

namespace {

class EngineLogicTest : public LogicTest {
protected:
    TestEngine engine;

    void Start(TestEngine::Files files = {})
    {
        engine.Start(std::move(files));
        if (HasFatalFailure())
            return;
        LogicTest::SetUp();
    }
    void SetUp() override {}
    void TearDown() override
    {
        LogicTest::TearDown();
        engine.Stop();
    }
};

// ---- Cursor animation ----------------------------------------------------------------------------------

class CursorAnimationTest : public EngineLogicTest {
protected:
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CPlayCursorAnimationAction> action;

    void SetUp() override
    {
        Start();
        if (HasFatalFailure())
            return;
        scenario = MakeAs<CScenario>("CScenario", "Hand");
        auto animated = Make("CKeyFloat", "Animated");
        auto track = MakeAs<CTrack>("CTrack", "Track", scenario);
        track->SetTargetGuid(*animated->GetGuid());
        track->m_PropertyName = "Position";
        for (float t : {0.0f, 1.0f}) {
            auto key = MakeAs<CKeyFloat>("CKeyFloat", "Key", track);
            key->SetTimeOffset(t);
        }
        action = MakeAs<CPlayCursorAnimationAction>("CPlayCursorAnimationAction", "Animation");
        action->m_Target = scenario;
    }
    CCursor& Cursor() { return *GetEngine()->GetCursor(); }
    const CActiveWidgetsFilter::SEntry* FilterLayer()
    {
        for (const auto& entry : GetEngineActiveWidgetsFilter()->GetEntries())
            if (entry.key == CPlayCursorAnimationAction::kFilterLayer)
                return &entry;
        return nullptr;
    }
    // The filter layer holds no rule (it may stay as an empty layer).
    bool FilterLayerEmpty()
    {
        const auto* layer = FilterLayer();
        return !layer || (layer->deniedClasses.empty() && layer->allowedClasses.empty() &&
                          layer->allowedWidgets.empty());
    }
    bool ScreenBlocked()
    {
        const auto* layer = FilterLayer();
        return layer && layer->deniedClasses == std::vector<std::string>{"CWidget"};
    }
    bool CursorHidden() { return !Cursor().IsEntryVisible(CPlayCursorAnimationAction::kCursorLayer); }
    bool CursorLayerExists()
    {
        return Cursor().GetEntry(CPlayCursorAnimationAction::kCursorLayer).priority >= 0;
    }
    void MovePointer(const vec2& position)
    {
        auto input = std::static_pointer_cast<CNewInput>(GetEngine()->GetInput());
        input->GetLowLevelInput()->OnMouseMove(position, 0);
        input->Update(h);
    }
};

TEST_F(CursorAnimationTest, DefaultsHideTheCursorAndBlockTheScreenUntilTheEnd)
{
    EXPECT_TRUE(action->m_BlockScreen);
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(action->IsPlaying());
    EXPECT_TRUE(CursorHidden());
    EXPECT_TRUE(ScreenBlocked());
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_TRUE(scenario->IsForwardDirection());
    // Firing again keeps one connection: the end calls "ShowCursor" once.
    EXPECT_TRUE(action->Fire());

    scenario->Update(0.6f);
    EXPECT_TRUE(action->IsPlaying());
    scenario->Update(0.6f);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FALSE(action->IsPlaying());
    EXPECT_FALSE(CursorLayerExists());
    EXPECT_FALSE(CursorHidden());
    EXPECT_TRUE(FilterLayerEmpty());
}

TEST_F(CursorAnimationTest, ReverseAnimationPlaysBackward)
{
    action->SetObjectWord(action->GetObjectWord() | CPlayCursorAnimationAction::kReverseAnimation);
    action->m_BlockScreen = false;
    EXPECT_TRUE(action->Fire());
    EXPECT_FALSE(scenario->IsForwardDirection());
    EXPECT_FALSE(ScreenBlocked());
    scenario->Update(1.5f);
    EXPECT_FALSE(action->IsPlaying());
}

TEST_F(CursorAnimationTest, FollowerTracksThePointerWhileThePlayLasts)
{
    auto follower = MakeAs<CWidget>("CWidget", "Follower");
    follower->Hide();
    action->m_CursorFollowingWidget = follower;
    action->m_FollowTheCursor = true;
    MovePointer({30.0f, 40.0f});
    const vec2 first = GetEngine()->GetInput()->GetPointerPosition();
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(follower->IsVisibleInTree());
    EXPECT_EQ(follower->GetWorldPosition(), first);
    MovePointer({50.0f, 70.0f});
    const vec2 second = GetEngine()->GetInput()->GetPointerPosition();
    ASSERT_NE(first, second);
    action->Update(0.1f);
    EXPECT_EQ(follower->GetWorldPosition(), second);

    // The item in hand decides once an inventory exists: attached or dragged, the follower stays.
    struct SHand : ILogicItems {
        bool free = false;
        bool HandAllowsFollower() override { return free; }
    };
    auto hand = std::make_shared<SHand>();
    InstallLogicItems(hand);
    bool& handFree = hand->free;
    MovePointer({10.0f, 10.0f});
    action->Update(0.1f);
    EXPECT_EQ(follower->GetWorldPosition(), second);
    handFree = true;
    action->Update(0.1f);
    EXPECT_EQ(follower->GetWorldPosition(), GetEngine()->GetInput()->GetPointerPosition());
    InstallLogicItems(nullptr);

    action->ShowCursor();
    EXPECT_FALSE(follower->IsVisibleInTree());
    const vec2 last = follower->GetWorldPosition();
    MovePointer({90.0f, 90.0f});
    action->Update(0.1f);
    EXPECT_EQ(follower->GetWorldPosition(), last);
}

TEST_F(CursorAnimationTest, AffectedObjectsDrawOnTheHighLayerDuringThePlay)
{
    auto low = MakeAs<CWidget>("CWidget", "Low");
    auto high = MakeAs<CWidget>("CWidget", "High");
    auto gone = MakeAs<CWidget>("CWidget", "Gone");
    low->SetRenderLayer(3);
    high->SetRenderLayer(9);
    action->m_AffectedObjects.emplace_back(low);
    action->m_AffectedObjects.emplace_back(gone);
    action->m_AffectedObjects.emplace_back(high);
    h->DeleteObject(gone);
    EXPECT_TRUE(action->Fire());
    EXPECT_EQ(low->GetRenderLayer(), 12);
    EXPECT_EQ(high->GetRenderLayer(), 12);
    EXPECT_EQ(action->GetSavedLayers(), (std::vector<int>{3, 7, 9}));
    action->ShowCursor();
    EXPECT_EQ(low->GetRenderLayer(), 3);
    EXPECT_EQ(high->GetRenderLayer(), 9);
}

TEST_F(CursorAnimationTest, ItemDropIsBlockedOnlyWithAnInventory)
{
    action->m_BlockItemDrop = true;
    // No inventory bar: the rest runs.
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(CursorHidden());
    action->ShowCursor();
    struct SDrops : ILogicItems {
        std::vector<bool> drops;
        void SetRightClickDrop(bool allowed) override { drops.push_back(allowed); }
    };
    auto items = std::make_shared<SDrops>();
    InstallLogicItems(items);
    EXPECT_TRUE(action->Fire());
    action->ShowCursor();
    EXPECT_EQ(items->drops, (std::vector<bool>{false, true}));
    InstallLogicItems(nullptr);
}

TEST_F(CursorAnimationTest, ShowCursorWithoutAPlayStillClearsTheSharedLayers)
{
    auto low = MakeAs<CWidget>("CWidget", "Low");
    low->SetRenderLayer(3);
    action->m_AffectedObjects.emplace_back(low);
    Cursor().SetEntryVisible(CPlayCursorAnimationAction::kCursorLayer, false);
    GetEngineActiveWidgetsFilter()->AddDeniedClass("CWidget", CPlayCursorAnimationAction::kFilterLayer);
    action->ShowCursor();
    EXPECT_FALSE(CursorLayerExists());
    EXPECT_TRUE(FilterLayerEmpty());
    EXPECT_EQ(low->GetRenderLayer(), 3);
    EXPECT_FALSE(scenario->IsPlaying());
}

TEST_F(CursorAnimationTest, LoopingScenarioEndsTheStateOnlyWhenStoppedAtItsEnd)
{
    scenario->SetAutoLoop(true);
    EXPECT_TRUE(action->Fire());
    scenario->Update(2.5f);
    EXPECT_TRUE(action->IsPlaying());
    auto stop = MakeAs<CStopAnimAction>("CStopAnimAction", "Stop");
    stop->m_Scenario = scenario;
    EXPECT_TRUE(stop->Fire());
    EXPECT_TRUE(action->IsPlaying());
    EXPECT_TRUE(CursorHidden());
    EXPECT_TRUE(action->Fire());
    stop->m_JumpToEnd = true;
    EXPECT_TRUE(stop->Fire());
    EXPECT_FALSE(action->IsPlaying());
    EXPECT_FALSE(CursorHidden());
}

TEST_F(CursorAnimationTest, ProbeOnlyRunsTheScenarioLists)
{
    auto onPlay = Action("OnPlay_hand", scenario);
    auto onEnd = Action("OnEnd_hand", scenario);
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(action->Fire());
    SetHintProbeMode(false);
    EXPECT_EQ(onPlay->probed, 1);
    EXPECT_EQ(onEnd->probed, 1);
    EXPECT_FALSE(action->IsPlaying());
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FALSE(CursorHidden());
    EXPECT_FALSE(ScreenBlocked());

    action->m_Target.Reset();
    EXPECT_FALSE(action->Fire());
    SetHintProbeMode(true);
    EXPECT_FALSE(action->Fire());
}

// ---- Wallpaper -----------------------------------------------------------------------------------------

void AppendBytes(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgba)
{
    std::string bytes;
    stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

struct SPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

SPicture Decode(const std::string& bytes)
{
    SPicture picture;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                              &picture.width, &picture.height, &channels, 3);
    if (pixels) {
        picture.rgb.assign(pixels, pixels + size_t(picture.width) * size_t(picture.height) * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

// The background: a left half of one colour and a right half of another, 800 x 600 (4:3).
const unsigned char kLeft[3] = {200, 40, 40};
const unsigned char kRight[3] = {40, 40, 200};
// The logo: 100 x 50, green, its left half at half alpha.
const unsigned char kLogo[3] = {30, 220, 30};
constexpr int kLogoWidth = 100;
constexpr int kLogoHeight = 50;

std::string BackgroundPng()
{
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const unsigned char* c = x < 400 ? kLeft : kRight;
            rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
        }
    return EncodePng(800, 600, rgba);
}

std::string LogoPng()
{
    std::vector<unsigned char> rgba;
    for (int y = 0; y < kLogoHeight; ++y)
        for (int x = 0; x < kLogoWidth; ++x)
            rgba.insert(rgba.end(),
                        {kLogo[0], kLogo[1], kLogo[2], (unsigned char)(x < kLogoWidth / 2 ? 128 : 255)});
    return EncodePng(kLogoWidth, kLogoHeight, rgba);
}

// The expected wallpaper at 1024 x 768 with the logo in the bottom right corner, made independently of the
// engine's composition.
SPicture ReferenceWallpaper()
{
    SPicture reference;
    reference.width = 1024;
    reference.height = 768;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const unsigned char* base = x < 512 ? kLeft : kRight;
            const int lx = x - (1024 - kLogoWidth);
            const int ly = y - (768 - kLogoHeight);
            for (int ch = 0; ch < 3; ++ch) {
                float value = base[ch];
                if (lx >= 0 && ly >= 0) {
                    const float alpha = lx < kLogoWidth / 2 ? 128.0f / 255.0f : 1.0f;
                    value = alpha * kLogo[ch] + (1.0f - alpha) * base[ch];
                }
                reference.rgb.push_back((unsigned char)(value + 0.5f));
            }
        }
    return reference;
}

class WallpaperTest : public EngineLogicTest {
protected:
    TempDir home;
    std::string savedHome;
    std::string savedConfig;
    bool hadHome = false;
    bool hadConfig = false;

    void SetUp() override
    {
        // The user's folders lie in a scratch home: documents in Docs, the desktop in Desk.
        if (const char* value = std::getenv("HOME")) {
            hadHome = true;
            savedHome = value;
        }
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) {
            hadConfig = true;
            savedConfig = value;
        }
        std::filesystem::create_directories(home.Path() / "config");
        std::filesystem::create_directories(home.Path() / "Docs");
        std::filesystem::create_directories(home.Path() / "Desk");
        WriteFile(home.File("config/user-dirs.dirs"),
                  "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n");
        setenv("HOME", home.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
        Start({{"forest.png", BackgroundPng()}, {"logo.png", LogoPng()}, {"notes.txt", "hello"}});
    }
    void TearDown() override
    {
        EngineLogicTest::TearDown();
        hadHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
        hadConfig ? setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    }
    std::shared_ptr<CSaveWallpaperAction> Wallpaper(const std::string& file)
    {
        auto action = MakeAs<CSaveWallpaperAction>("CSaveWallpaperAction", "Wallpaper");
        action->m_WallpaperFile = file;
        return action;
    }
    // Every file below the scratch home, as paths relative to it.
    std::vector<std::string> FilesWritten()
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "config")
                files.push_back(std::filesystem::relative(entry.path(), home.Path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(WallpaperTest, ComposedAt1024x768WithACornerLogoMatchesTheReference)
{
    auto action = Wallpaper("forest.png");
    action->m_BottomRight = "logo.png";
    action->m_Resolution = 3;
    EXPECT_TRUE(action->Fire());
    ASSERT_EQ(FilesWritten(), (std::vector<std::string>{"Docs/VT_forest_1024x768.jpg"}));
    const std::string bytes = ReadFile(home.File("Docs/VT_forest_1024x768.jpg"));
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF"));

    const SPicture picture = Decode(bytes);
    const SPicture reference = ReferenceWallpaper();
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    // JPEG at quality 85 rings near the edges: the mean error stays small, and away from the edges
    // every pixel is close.
    double total = 0.0;
    int far = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const size_t i = (size_t(y) * 1024 + size_t(x)) * 3 + size_t(ch);
                const int error = std::abs(int(picture.rgb[i]) - int(reference.rgb[i]));
                total += error;
                // Within two JPEG blocks of a colour edge: the middle line and the logo's sides.
                const bool nearLogo =
                    x >= 924 - 16 && y >= 718 - 16 &&
                    (std::abs(x - 924) < 16 || std::abs(x - 974) < 16 || std::abs(y - 718) < 16);
                const bool nearEdge = std::abs(x - 512) < 16 || nearLogo;
                if (!nearEdge && error > 12)
                    ++far;
            }
    EXPECT_LT(total / (1024.0 * 768.0 * 3.0), 2.0);
    EXPECT_EQ(far, 0);
}

TEST_F(WallpaperTest, ResolutionsAndDestinations)
{
    struct Case {
        int resolution;
        bool desktop;
        const char* written;
    } cases[] = {
        {0, false, "Docs/VT_forest_1920x1080.jpg"}, {1, true, "Desk/VT_forest_1400x1050.jpg"},
        {2, false, "Docs/VT_forest_1366x768.jpg"},  {4, false, "Docs/VT_forest_1024x600.jpg"},
        {7, false, "Docs/VT_forest_1920x1080.jpg"}, {-1, true, "Desk/VT_forest_1920x1080.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        auto action = Wallpaper("forest.png");
        action->m_TopLeft = "logo.png";
        action->m_Resolution = c.resolution;
        action->m_SaveToDesktop = c.desktop;
        EXPECT_TRUE(action->Fire());
        EXPECT_EQ(FilesWritten(), (std::vector<std::string>{c.written}));
        std::filesystem::remove(home.File(c.written));
        h->DeleteObject(action);
    }
}

TEST_F(WallpaperTest, WithoutLogosTheFileIsCopiedUnderItsOwnNameOnly)
{
    struct Case {
        const char* file;
        bool desktop;
        bool result;
        const char* written;
    } cases[] = {
        {"forest.png", false, true, "Docs/forest.png"},
        {"notes.txt", true, true, "Desk/notes.txt"},
        // Folder parts, "..", and absolute paths in content never lead the copy anywhere else: the game's
        // files are found by name, and paths outside the game folders are not read.
        {"../forest.png", false, false, nullptr},
        {"../../notes.txt", true, false, nullptr},
        {"/forest.png", false, false, nullptr},
        {"..", false, false, nullptr},
        {"Wallpapers/", false, false, nullptr},
        {"", false, false, nullptr},
        {"missing.png", false, false, nullptr},
    };
    const std::string original = BackgroundPng();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto action = Wallpaper(c.file);
        action->m_SaveToDesktop = c.desktop;
        EXPECT_EQ(action->Fire(), c.result);
        const std::vector<std::string> written = FilesWritten();
        if (c.written) {
            EXPECT_EQ(written, (std::vector<std::string>{c.written}));
            if (std::string(c.written).find("forest") != std::string::npos) {
                EXPECT_TRUE(ReadFile(home.File(c.written)) == original);
            }
            std::filesystem::remove(home.File(c.written));
        } else {
            EXPECT_TRUE(written.empty());
        }
        h->DeleteObject(action);
    }
    EXPECT_FALSE(std::filesystem::exists(home.Path().parent_path() / "forest.png"));
    EXPECT_FALSE(std::filesystem::exists(home.Path().parent_path() / "notes.txt"));
}

TEST_F(WallpaperTest, OnlyJpegAndPngAreComposed)
{
    auto action = Wallpaper("forest.dds");
    action->m_BottomRight = "logo.png";
    EXPECT_FALSE(action->Fire());
    EXPECT_TRUE(FilesWritten().empty());
}

// ---- Animation actions aimed at panels -------------------------------------------------------------------

// Panels whose animated texture is a scripted drawable of 10 frames (0.1 s each), with their triggers and
// their "OnEnd" list recorded, driven by the real action wiring.
class PanelAnimationActionsTest : public EngineLogicTest {
protected:
    std::shared_ptr<CScriptedPanel> panel;

    void SetUp() override
    {
        Start();
        if (HasFatalFailure())
            return;
        static const bool ready = [] {
            CScriptedPanel::GetStaticClass();
            return InitializeReflection();
        }();
        ASSERT_TRUE(ready);
        ScriptedFrameCount() = 10;
        panel = MakeAs<CScriptedPanel>("CScriptedPanel", "Movie");
        ASSERT_EQ(panel->GetFrameCount(), 10u);
        Action("OnEnd_list", panel);
        RecordTriggersOf(panel);
    }
    // The panel's "OnEnd" and "OnStop" triggers land in the recorder's hooks.
    void RecordTriggersOf(const std::shared_ptr<CPanel>& source)
    {
        ASSERT_TRUE(source->ConnectTrigger(std::string_view("OnEnd"), panel, "RecordEnd"));
        ASSERT_TRUE(source->ConnectTrigger(std::string_view("OnStop"), panel, "RecordStop"));
    }
    // What the panel raised: its hooks and triggers, then the actions of its lists that ran.
    std::vector<std::string> Raised() const
    {
        std::vector<std::string> raised = panel->hooks;
        raised.insert(raised.end(), ExecutionLog().begin(), ExecutionLog().end());
        return raised;
    }
    void ClearRecords()
    {
        panel->hooks.clear();
        panel->animation->calls.clear();
        ExecutionLog().clear();
    }
};

TEST_F(PanelAnimationActionsTest, PlayStartsTheAnimationFromItsFirstFrameOnce)
{
    auto play = MakeAs<CPlayAnimationAction>("CPlayAnimationAction", "Play");
    play->m_Target = panel;
    panel->animation->frame = 4;
    ClearRecords();
    EXPECT_TRUE(play->Fire());
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(panel->animation->frame, 0);
    EXPECT_EQ(panel->animation->calls, (std::vector<std::string>{"SetFrame(0)", "Play(0)"}));
    EXPECT_EQ(panel->hooks, std::vector<std::string>{"started"});

    // Already playing: not restarted, still a success.
    panel->Update(0.1f);
    ClearRecords();
    EXPECT_TRUE(play->Fire());
    EXPECT_TRUE(panel->animation->calls.empty());
    EXPECT_EQ(panel->animation->frame, 1);
}

TEST_F(PanelAnimationActionsTest, ProbeOfAPlayAimedAtAPanelPlaysNothing)
{
    auto play = MakeAs<CPlayAnimationAction>("CPlayAnimationAction", "Play");
    play->m_Target = panel;
    ClearRecords();
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(play->Fire());
    EXPECT_FALSE(IsHintProbeHit());
    SetHintProbeMode(false);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_TRUE(panel->animation->calls.empty());
    EXPECT_TRUE(Raised().empty());
}

TEST_F(PanelAnimationActionsTest, StopShowsTheLastFrameAndRaisesTheEndOnlyWithJumpToEnd)
{
    struct Case {
        bool jumpToEnd;
        int frameAfter;
        std::vector<std::string> raised;
    } cases[] = {
        {false, 3, {}},
        {true, 9, {"ended", "OnEnd", "OnStop", "OnEnd_list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpToEnd ? "jump to end" : "plain stop");
        panel->Play();
        for (int i = 0; i < 3; ++i)
            panel->Update(0.1f);
        ASSERT_EQ(panel->animation->frame, 3);
        ClearRecords();
        auto stop = MakeAs<CStopAnimAction>("CStopAnimAction", "Stop");
        stop->m_Scenario = panel;
        stop->m_JumpToEnd = c.jumpToEnd;
        EXPECT_TRUE(stop->Fire());
        EXPECT_FALSE(panel->IsPlaying());
        EXPECT_EQ(panel->animation->frame, c.frameAfter);
        EXPECT_EQ(Raised(), c.raised);
        h->DeleteObject(stop);
    }
}

TEST_F(PanelAnimationActionsTest, StopWithJumpToEndOnAPanelWithoutAnAnimatedTextureStillRaisesTheEnd)
{
    auto still = MakeAs<CPanel>("CPanel", "Still");
    ASSERT_EQ(still->GetFrameCount(), 0u);
    Action("OnEnd_still", still);
    RecordTriggersOf(still);
    ClearRecords();
    auto stop = MakeAs<CStopAnimAction>("CStopAnimAction", "Stop");
    stop->m_Scenario = still;
    stop->m_JumpToEnd = true;
    EXPECT_TRUE(stop->Fire());
    EXPECT_EQ(Raised(), (std::vector<std::string>{"OnEnd", "OnStop", "OnEnd_still"}));
}

TEST_F(PanelAnimationActionsTest, JumpToAnimationTimeShowsTheFrameOfThatTimeAndAlwaysSucceeds)
{
    struct Case {
        float time;
        int frameAfter;
    } cases[] = {
        {0.0f, 0},
        {0.35f, 3},
        {0.95f, 9},
        // Past the last frame: nothing changes.
        {5.0f, 9},
    };
    auto jump = MakeAs<CJumpToAnimationTimeAction>("CJumpToAnimationTimeAction", "Jump");
    jump->m_Target = panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        jump->m_TimeToSet = c.time;
        EXPECT_TRUE(jump->Fire());
        EXPECT_EQ(panel->animation->frame, c.frameAfter);
        EXPECT_FALSE(panel->IsPlaying());
    }
    // A panel without an animated texture: nothing to show, still a success.
    jump->m_Target = CastByClassDescriptor<CPanel>(Make("CPanel", "Still"));
    EXPECT_TRUE(jump->Fire());
}

// ---- Web addresses -------------------------------------------------------------------------------------

std::vector<std::string>& Opened()
{
    static std::vector<std::string> opened;
    return opened;
}

bool RecordOpen(const std::string& target)
{
    Opened().push_back(target);
    return true;
}

class OpenURLTest : public EngineLogicTest {
protected:
    ShellLauncher saved = nullptr;

    void SetUp() override
    {
        Start();
        Opened().clear();
        saved = SetShellLauncher(&RecordOpen);
    }
    void TearDown() override
    {
        SetShellLauncher(saved);
        EngineLogicTest::TearDown();
    }
    // What a URL action with that "URL" opened when fired (it always reports success).
    std::vector<std::string> OpenedBy(const std::string& url)
    {
        Opened().clear();
        auto action = MakeAs<COpenURLAction>("COpenURLAction", "Open");
        action->m_URL = url;
        EXPECT_TRUE(action->Fire());
        h->DeleteObject(action);
        return Opened();
    }
};

TEST_F(OpenURLTest, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"tovik.zull", false},
        {"javascript:alert(1)", false},
        {"http:example.com", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(OpenedBy(c.url), c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

// "URL" naming a "game.json" variable: the variable's text decides, and only a web address is opened; a
// name that no variable holds is taken as the address itself.
class OpenURLFromVariableTest : public OpenURLTest {
protected:
    void SetUp() override
    {
        engine.SetGameVariables(
            R"json({"store": "https://example.com/store", "secure": "HTTP://example.com/a",
                                    "local": "file:///etc/passwd", "script": "javascript:alert(1)",
                                    "mail": "mailto:someone@example.com", "program": "/usr/bin/xterm",
                                    "blank": ""})json");
        OpenURLTest::SetUp();
    }
};

TEST_F(OpenURLFromVariableTest, OnlyAWebAddressHeldByTheVariableIsOpened)
{
    ASSERT_EQ(GetEngine()->GetJSONManager()->GetVariable("store"), "https://example.com/store");
    struct Case {
        const char* url;
        std::vector<std::string> opened;
    } cases[] = {
        {"store", {"https://example.com/store"}},
        {"secure", {"HTTP://example.com/a"}},
        {"local", {}},
        {"script", {}},
        {"mail", {}},
        {"program", {}},
        // No variable (or an empty one) of that name: the field itself is the address.
        {"blank", {}},
        {"https://example.com/direct", {"https://example.com/direct"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(OpenedBy(c.url), c.opened);
    }
}

TEST_F(OpenURLTest, NeverAProbeHitAndOpensNothingInProbeMode)
{
    auto action = MakeAs<COpenURLAction>("COpenURLAction", "Open");
    action->m_URL = "https://example.com";
    Condition("Conditions_c", action, true)->probe = true;
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(action->Fire());
    EXPECT_FALSE(IsHintProbeHit());
    EXPECT_TRUE(Opened().empty());
}

} // namespace

namespace {

// ---- Editor notice of the active-element condition -------------------------------------------------------

class PropertyNoticeListener : public TovikTest::NullEditorListener {
public:
    void NotifyPropertyChanged(HierarchyObjectPtr object, const std::string& property) override
    {
        notices.emplace_back(object, property);
    }
    std::vector<std::pair<HierarchyObjectPtr, std::string>> notices;
};

class EditorNoticeTest : public EngineLogicTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(EditorNoticeTest, ChangingTheActiveElementAsksTheEditorToRebuildTheStateChoice)
{
    auto listener = std::make_shared<PropertyNoticeListener>();
    GetEngine()->AddEditorModeListener(listener);
    auto condition = MakeAs<CCondition>("CIsAEInStateCondition", "InState");
    auto element = Make("CHierarchyObject", "Door");
    condition->FindProperty("Active Element", "")->SetGuid(*element->GetGuid());
    using Notices = std::vector<std::pair<HierarchyObjectPtr, std::string>>;
    EXPECT_EQ(listener->notices, (Notices{{condition, "State name"}}));
    condition->FindProperty("State name", "")->SetString("Open");
    EXPECT_EQ(listener->notices.size(), 1u);
    // A load asks as well.
    condition->PostLoad();
    EXPECT_EQ(listener->notices.size(), 2u);
    // Suspended notifications reach nobody.
    GetEngine()->SetEditorNotificationsSuspended(true);
    condition->FindProperty("Active Element", "")->SetGuid(GetNullGuid());
    GetEngine()->SetEditorNotificationsSuspended(false);
    EXPECT_EQ(listener->notices.size(), 2u);
    GetEngine()->RemoveEditorModeListener(listener);
}

} // namespace
