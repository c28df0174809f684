// Tests of the project's settings and developer side on a small fixture game: the resource nodes' rules,
// the tap settings and tap feedback with its miss count, the porting settings' bindings, the dashboard's
// callback, the dialogs lookup and the dialog keys, suspend and resume, the developer keys with the
// frame-timing chart, and the console's cheat words.
#include "core/platform_services.h"
#include "core/porting_manager.h"
#include "core/zull.h"
#include "filesystem/load_info.h"
#include "gfx/gfx_chart_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_developer.h"
#include "project/project_dialog.h"
#include "project/project_loader.h"
#include "project/project_resource_nodes.h"
#include "project/project_settings_nodes.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/tap_indicator.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

// A dialog as the project sees it: counts its shows and hides and answers the queries the test sets.
class CTestDialog : public CWidget, public IProjectDialog {
    TOVIK_CLASS(CTestDialog, CWidget)
public:
    void Show(const std::shared_ptr<CHierarchy>& map, float fadeSeconds) override
    {
        ++shows;
        lastFade = fadeSeconds;
        shown = true;
        if (map && pushOnShow)
            map->PushDialog(GetSelfObject(), fadeSeconds);
    }
    void Hide(bool cancel, float fadeSeconds) override
    {
        ++hides;
        lastCancel = cancel;
        lastFade = fadeSeconds;
        shown = false;
        if (auto map = GetOwner())
            map->RemoveDialog(GetSelfObject());
    }
    bool IsShown() const override { return shown; }
    bool ClosesOnEnter() const override { return closesOnEnter; }
    bool PausesGame() const override { return pauses; }
    void Count() { ++counted; }

    int shows = 0, hides = 0, counted = 0;
    float lastFade = -1.0f;
    bool lastCancel = false;
    bool shown = false, pushOnShow = true, closesOnEnter = false, pauses = false;
};
TOVIK_IMPLEMENT_CLASS(CTestDialog, 2)
{
    bind.Function(MakeFunctionDef("Count", &CTestDialog::Count));
}

namespace {

// The platform of a store build: a dashboard that keeps its callback, achievement services that count
// their clears.
struct TestDashboard : IDashboardService {
    void SetMenuCallback(std::function<void()> callback) override { stored = std::move(callback); }
    std::function<void()> stored;
};
struct TestAchievements : IPlatformAchievementService {
    void ClearAchievements() override { ++clears; }
    int clears = 0;
};
struct TestPlatform : IPlatformServices {
    std::shared_ptr<IPlatformAchievementService> GetAchievementService(int type) override
    {
        return type >= 0 && type < 3 ? achievements[type] : nullptr;
    }
    std::shared_ptr<IDashboardService> GetDashboardService() override { return dashboard; }
    std::shared_ptr<TestDashboard> dashboard = std::make_shared<TestDashboard>();
    std::shared_ptr<TestAchievements> achievements[3] = {std::make_shared<TestAchievements>(),
                                                         std::make_shared<TestAchievements>(),
                                                         std::make_shared<TestAchievements>()};
};

constexpr int kF6 = 87, kB = 37, kI = 44, kM = 48, kEnter = 19, kEscape = 23;

std::string Binding(int n, const std::string& name, const std::string& platform, const std::string& groups)
{
    return Object(name, "CPlatformGroupBinding", Guid(0, n),
                  Property("Platform", platform) + Property("Groups", groups));
}

// The developer commands' view of the profiles, set by the test (both off at first).
class CTestDeveloperProfile : public IDeveloperProfile {
public:
    bool cheat = false;
    bool hotkeysBlocked = false;
    bool IsCheatProfileActive() override { return cheat; }
    bool AreHotkeysBlocked() override { return hotkeysBlocked; }
};

struct ProjectSettingsTest : ::testing::Test {
    TovikTest::TestEngine engine;
    std::shared_ptr<CTestDeveloperProfile> developer = std::make_shared<CTestDeveloperProfile>();
    std::shared_ptr<IDeveloperProfile> savedDeveloper;
    bool developerInstalled = false;
    // Puts the test's view of the profiles in place of the one the engine's start installed.
    void UseTestDeveloperProfile()
    {
        savedDeveloper = InstallDeveloperProfile(developer);
        developerInstalled = true;
    }
    std::shared_ptr<CProject> project;
    std::shared_ptr<TestPlatform> platform;

    void SetUp() override { CTestDialog::GetStaticClass(); }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        if (developerInstalled)
            InstallDeveloperProfile(savedDeveloper);
        engine.Stop();
    }

    void StartGame(bool withPlatform = false, const std::string& startup = Guid(0, 2))
    {
        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", Guid(0, 2),
                   Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
            Object("Search", "CProject_HOGame", Guid(0, 3),
                   Property("Filename", "search.zullmap") + Property("Cheat", "gosearch")) +
            Object("Guide", "CProject_StrategyGuide", Guid(0, 11),
                   Property("Filename", "search.zullmap") + Property("Cheat", "goguide")) +
            Object("Templates", "CProject_Templates", Guid(0, 4), Property("Filename", "templates.zullmap")) +
            Object("Dialogs", "CProject_Dialogs", Guid(0, 5), Property("Filename", "dialogs.zullmap")) +
            Object("Taps", "CProject_TapSettings", Guid(0, 6),
                   Property("Tap In Menu", "1") + Property("Miss Tap In Menu", "1") +
                       Property("Miss Tap Count In Game", "3") +
                       Property("Enable Touch Effects On Switchers", "0")) +
            Object("LaterTaps", "CProject_TapSettings", Guid(0, 7), "") +
            Object("Settings", "CProject_Settings", Guid(0, 12), "") +
            Object("Blank", "CProject_Hierarchy", Guid(0, 13), "") +
            Object("Dash", "CProject_Dashboard", Guid(0, 8), "") +
            Object("Part", "CProject_GameContent", Guid(0, 9), Property("Content Type", "0"),
                   Object("Level", "CProject_Location", Guid(0, 10),
                          Property("Filename", "level.zullmap") + Property("Cheat", "golevel")));
        const std::string scene =
            [](int map, const std::string& children) {
                return Map(Object("Root", "CHierarchyRoot", Guid(map, 1), "",
                                  Object("Scene", "CScene2D", Guid(map, 2), "", children)));
            }(1, Object("Confirm", "CTestDialog", Guid(1, 3),
                        Property("Width", "10") + Property("Height", "10")));
        engine.Start(
            {{"fixture.zullproject",
              Map(Object("Fixture", "CProject", Guid(0, 1), Property("StartUp Hierarchy", startup), nodes))},
             {"menu.zullmap", scene},
             {"search.zullmap", Map(Object("Root", "CHierarchyRoot", Guid(2, 1), "",
                                           Object("Scene", "CScene2D", Guid(2, 2), "")))},
             {"templates.zullmap", Map(Object("Root", "CHierarchyRoot", Guid(3, 1), "",
                                              Object("OnTap", "CTapIndicator", Guid(3, 2), "") +
                                                  Object("OnMissTap", "CTapIndicator", Guid(3, 3), "")))},
             {"dialogs.zullmap", Map(Object("Root", "CHierarchyRoot", Guid(4, 1), "",
                                            Object("Quit", "CTestDialog", Guid(4, 2), "") +
                                                Object("Plain", "CTapIndicator", Guid(4, 3), "")))}});
        if (withPlatform) {
            platform = std::make_shared<TestPlatform>();
            GetEngine()->SetPlatformServices(platform);
        }
        project = LoadProject(*GetEngine(), "fixture.zullproject", 0, false);
        ASSERT_TRUE(project);
        project->Start();
        project->LoadStartup();
        ASSERT_EQ(Current(), project->FindChild(startup == Guid(0, 2) ? "Menu" : "Blank")->GetName());
        for (int i = 0; i < 100000 && project->HasStartupJob(); ++i)
            project->Update(0.0);
        ASSERT_FALSE(project->HasStartupJob());
    }

    std::shared_ptr<CLowLevelInput> LowLevel() const
    {
        return std::static_pointer_cast<CNewInput>(GetEngine()->GetInput())->GetLowLevelInput();
    }
    // One frame in which the key went down and up with the modifiers held; they are let go afterwards.
    void Press(int key, uint32_t modifiers = 0)
    {
        LowLevel()->OnKeyDown(key, modifiers);
        LowLevel()->OnKeyUp(key, modifiers);
        project->Update(1.0 / 60);
        GetEngine()->GetInput()->Reset(false);
    }
    std::shared_ptr<CTestDialog> MenuDialog() const
    {
        return CastByClassDescriptor<CTestDialog>(project->GetActiveMap()->FindObjectByPath("Scene.Confirm"));
    }
    // The console's cheat word, then frames until the switch it asks for has happened.
    void SwitchByCheat(const std::string& word, const std::string& node)
    {
        project->ExecuteConsoleLine(word);
        for (int frame = 0; frame < 10 && Current() != node; ++frame)
            project->Update(1.0 / 60);
        ASSERT_EQ(Current(), node);
    }
    std::string Current() const
    {
        auto node = project->GetCurrentNode();
        return node ? node->GetName() : std::string();
    }
};

} // namespace

TEST_F(ProjectSettingsTest, ResourceNodesKeepTheirFieldsConsistent)
{
    engine.Start(
        {{"resources.zullmap",
          Map(Object(
              "resources", "CProject_ResourcesRoot", Guid(1, 1), "",
              Object("Shrunk", "CProject_TextureResource", Guid(1, 2),
                     Property("Atlas downscale factor", "2") + Property("Sharpen if scaled", "1")) +
                  Object("Kept", "CProject_TextureResource", Guid(1, 3),
                         Property("Atlas downscale factor", "4") + Property("Sharpen if scaled", "1")) +
                  Object("Intro", "CProject_VideoResource", Guid(1, 4),
                         Property("Size scale", "0.01") + Property("Bitrate scale", "7.5"))))}});
    auto map = GetEngine()->CreateHierarchy(false);
    map->Load("resources.zullmap", true);
    auto shrunk = CastByClassDescriptor<CProject_TextureResource>(map->FindObjectByPath("Shrunk"));
    auto kept = CastByClassDescriptor<CProject_TextureResource>(map->FindObjectByPath("Kept"));
    auto video = CastByClassDescriptor<CProject_VideoResource>(map->FindObjectByPath("Intro"));
    ASSERT_TRUE(shrunk && kept && video);
    // Loading applies the sharpening rule: a texture shrunk by 4 is not sharpened, one enlarged keeps it.
    EXPECT_FALSE(shrunk->IsSharpenIfScaled());
    EXPECT_TRUE(kept->IsSharpenIfScaled());
    EXPECT_TRUE(CProject_TextureResource().IsSharpenIfScaled());

    struct Case {
        int factor;
        float divisor;
        bool sharpenStays;
    };
    for (const Case& c : {Case{0, 1.0f, true}, Case{1, 2.0f, false}, Case{2, 4.0f, false},
                          Case{3, 8.0f, false}, Case{4, 0.5f, true}, Case{5, 0.25f, true},
                          Case{6, 0.125f, true}, Case{9, 1.0f, true}, Case{-1, 1.0f, true}}) {
        SCOPED_TRACE(c.factor);
        kept->FindProperty("Atlas downscale factor", "")->SetInt(c.factor);
        kept->FindProperty("Sharpen if scaled", "")->SetBool(true);
        EXPECT_FLOAT_EQ(kept->GetDownscaleFactor(), c.divisor);
        EXPECT_EQ(kept->IsSharpenIfScaled(), c.sharpenStays);
    }
    kept->FindProperty("Atlas category", "")->SetInt(2);
    EXPECT_EQ(kept->GetAtlasCategoryIndex(), 3);

    // The scales are clamped when read; the fields keep what was stored.
    EXPECT_FLOAT_EQ(video->GetSizeScale(), 0.05f);
    EXPECT_FLOAT_EQ(video->GetBitrateScale(), 3.0f);
    EXPECT_FLOAT_EQ(video->m_sizeScale, 0.01f);
    video->FindProperty("Size scale", "")->SetFloat(0.5f);
    video->FindProperty("Bitrate scale", "")->SetFloat(2.0f);
    video->FindProperty("Force source format", "")->SetBool(true);
    EXPECT_TRUE(video->IsForceSourceFormat());
    EXPECT_FLOAT_EQ(video->m_sizeScale, 1.0f);
    EXPECT_FLOAT_EQ(video->m_bitrateScale, 1.0f);
    video->FindProperty("Bitrate scale", "")->SetFloat(1.0f);
    EXPECT_TRUE(video->IsForceSourceFormat());
    video->FindProperty("Bitrate scale", "")->SetFloat(1.25f);
    EXPECT_FALSE(video->IsForceSourceFormat());
    map->Shutdown();
}

TEST_F(ProjectSettingsTest, SettingsNodesStartWithTheirDefaultsAndTheFirstTapSettingsStay)
{
    const CProject_TapSettings fresh;
    EXPECT_FALSE(fresh.m_tapInMenu);
    EXPECT_TRUE(fresh.m_tapInGame);
    EXPECT_FALSE(fresh.m_missTapInMenu);
    EXPECT_TRUE(fresh.m_missTapInGame);
    EXPECT_TRUE(fresh.m_missTapInHO);
    EXPECT_EQ(fresh.m_missTapCountInGame, 10);
    EXPECT_TRUE(fresh.m_touchEffectsOnSwitchers);
    EXPECT_FLOAT_EQ(fresh.m_minimalHOItemSizeCm, 1.0f);

    StartGame();
    // The plain settings node hides itself, loaded or created.
    EXPECT_TRUE(project->FindChild("Settings")->IsHidden());
    EXPECT_TRUE(
        project->GetOwner()->CreateObjectByClassName("Made", "CProject_Settings", project)->IsHidden());
    auto settings = project->GetTapSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetName(), "Taps");
    // The switchers read "Enable Touch Effects On Switchers" through the project's answers.
    EXPECT_FALSE(SwitcherProject().AreTouchEffectsOnSwitchers(*project->GetActiveMap()->GetRoot()));
    // A later node is refused while the first lives, taken once it is gone.
    auto later = CastByClassDescriptor<CProject_TapSettings>(project->FindChild("LaterTaps"));
    project->RegisterTapSettings(later);
    EXPECT_EQ(project->GetTapSettings(), settings);
    project->RemoveChild(settings);
    settings.reset();
    project->RegisterTapSettings(later);
    EXPECT_EQ(project->GetTapSettings(), later);
}

TEST_F(ProjectSettingsTest, MissTapsAreCountedUntilAHitAndHiddenObjectScenesLeaveThemAlone)
{
    StartGame();
    HierarchyObjectPtr scene = project->GetActiveMap()->FindObjectByPath("Scene");
    auto indicators = [&] {
        int count = 0;
        for (unsigned i = 0; i < scene->GetChildCount(); ++i)
            count += scene->GetChildObject(i)->IsKindOf(CTapIndicator::GetStaticClass());
        return count;
    };
    // In the menu the fixture shows both indicators; each miss counts, a hit resets the count.
    for (int miss = 1; miss <= 4; ++miss) {
        project->OnTap(nullptr, {12.0f, 34.0f});
        EXPECT_EQ(project->GetMissTapCount(), miss);
    }
    EXPECT_EQ(indicators(), 4);
    auto last = CastByClassDescriptor<CTapIndicator>(scene->GetChildObject(scene->GetChildCount() - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetPosition(), (vec2{12.0f, 34.0f}));
    project->OnTap(MenuDialog(), {1.0f, 1.0f});
    EXPECT_EQ(project->GetMissTapCount(), 0);
    EXPECT_EQ(indicators(), 5);

    // The cheat word of the hidden-object node switches there; its taps show nothing and count nothing.
    SwitchByCheat("gosearch", "Search");
    project->OnTap(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(project->GetMissTapCount(), 0);
    scene = project->GetActiveMap()->FindObjectByPath("Scene");
    ASSERT_TRUE(scene);
    EXPECT_EQ(indicators(), 0);
}

TEST_F(ProjectSettingsTest, CheatWordsMatchExactlyAndReachIntoContentParts)
{
    StartGame();
    struct Case {
        const char* word;
        const char* node;
    };
    for (const Case& c : {Case{"gosearch", "Search"}, Case{"golevel", "Level"}, Case{"GoSearch", ""},
                          Case{"gosearc", ""}, Case{"gosearch2", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.word);
        auto node = project->FindNodeByCheat(c.word);
        EXPECT_EQ(node ? node->GetName() : std::string(), c.node);
    }
    // An unknown word typed into the console clears an earlier jump target.
    project->ExecuteConsoleLine("golevel");
    ASSERT_TRUE(project->GetJumpTarget());
    project->ExecuteConsoleLine("nothing");
    EXPECT_FALSE(project->GetJumpTarget());
}

TEST_F(ProjectSettingsTest, TheStrategyGuideOpensOnItsFirstEntry)
{
    StartGame();
    CProject_StrategyGuide loose;
    loose.OnEnter(nullptr);
    EXPECT_FALSE(loose.m_opened);
    auto guide = CastByClassDescriptor<CProject_StrategyGuide>(project->FindChild("Guide"));
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->m_opened);
    // Its map holds no zoom scene: it counts as opened all the same.
    SwitchByCheat("goguide", "Guide");
    EXPECT_TRUE(guide->m_opened);
}

TEST_F(ProjectSettingsTest, DialogsAreFoundByClassInTheDialogsMaps)
{
    StartGame();
    auto quit = project->FindDialog("CTestDialog");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->GetName(), "Quit");
    // An object of the class that is no dialog, and a class no map holds, give nothing.
    EXPECT_FALSE(project->FindDialog("CTapIndicator"));
    EXPECT_FALSE(project->FindDialog("CNoSuchDialog"));
    // The first map registered for a content type stays.
    project->RegisterDialogs(0, project->GetActiveMap());
    EXPECT_EQ(project->FindDialog("CTestDialog"), quit);
    // Outside a content part no in-game menu opens.
    project->m_inGameMenuClassName = "CTestDialog";
    project->ShowInGameMenu(true);
    EXPECT_EQ(CastByClassDescriptor<CTestDialog>(quit)->shows, 0);
}

TEST_F(ProjectSettingsTest, EnterAndEscapeAnswerTheTopDialog)
{
    StartGame();
    auto dialog = MenuDialog();
    ASSERT_TRUE(dialog);
    // Outside a content part the first dialog a map opens fires "OnShowDialog"; its closing "OnHideDialog".
    project->ConnectTrigger("OnShowDialog", dialog, "Count");
    project->ConnectTrigger("OnHideDialog", dialog, "Count");
    dialog->Show(project->GetActiveMap(), 0.0f);
    ASSERT_EQ(project->GetActiveMap()->GetTopDialog(), dialog);
    EXPECT_EQ(dialog->counted, 1);
    // Enter closes only a dialog that asks for it.
    Press(kEnter);
    EXPECT_EQ(dialog->hides, 0);
    dialog->closesOnEnter = true;
    Press(kEnter);
    EXPECT_EQ(dialog->hides, 1);
    EXPECT_EQ(dialog->counted, 2);
    EXPECT_FALSE(dialog->lastCancel);
    EXPECT_FLOAT_EQ(dialog->lastFade, 0.125f);
    dialog->Show(project->GetActiveMap(), 0.0f);
    Press(kEscape);
    EXPECT_EQ(dialog->hides, 2);
    EXPECT_TRUE(dialog->lastCancel);
    EXPECT_FALSE(project->GetActiveMap()->GetTopDialog());
}

TEST_F(ProjectSettingsTest, SuspendAndResumeShowTheRecordedDialogsAgain)
{
    StartGame();
    auto dialog = MenuDialog();
    // Shown but not on the map's stack: the suspension records it and the resumption shows it at once.
    dialog->shown = true;
    dialog->pushOnShow = false;
    Press(kB, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_ALT);
    EXPECT_EQ(dialog->shows, 1);
    EXPECT_FLOAT_EQ(dialog->lastFade, 0.0f);
    EXPECT_EQ(project->GetRecordedDialogCount(), 0u);
    // The platform's suspend key does the same; with a dialog on the stack the record is dropped.
    Press(131);
    EXPECT_EQ(dialog->shows, 2);
    dialog->pushOnShow = true;
    project->GetActiveMap()->PushDialog(dialog, 0.0f);
    Press(131);
    EXPECT_EQ(dialog->shows, 2);
}

TEST_F(ProjectSettingsTest, TheSuspendKeyWithoutAMapDoesNotSuspendAgainInsideItsOwnFrames)
{
    StartGame(false, Guid(0, 13));
    ASSERT_FALSE(project->GetActiveMap());
    // The key is dispatched once elsewhere; without a map of its own the project reads it as released in
    // every frame, and suspending runs frames of its own.
    LowLevel()->OnKeyDown(131, 0);
    LowLevel()->OnKeyUp(131, 0);
    auto elsewhere = GetEngine()->CreateHierarchy(false);
    GetEngine()->GetInput()->Update(elsewhere);
    ASSERT_TRUE(GetEngine()->GetInput()->WasKeyReleased(131));
    project->Update(1.0 / 60);
    project->Update(1.0 / 60);
    SUCCEED();
}

TEST_F(ProjectSettingsTest, DeveloperHotkeysActOnReleaseUnlessTheProfileBlocksThem)
{
    StartGame();
    auto input = GetEngine()->GetInput();
    // Ctrl+Alt+I switches between touch emulation and the normal mode.
    ASSERT_EQ(input->GetInputMode(), 0u);
    Press(kI, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_ALT);
    EXPECT_EQ(input->GetInputMode(), 0x22u);
    Press(kI, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_ALT);
    EXPECT_EQ(input->GetInputMode(), 0u);
    // Ctrl+M sends the game to the main menu, which here re-enters the menu: the switch restarts the
    // start-up countdown. M without Ctrl, or with the blocked profile, does nothing.
    auto countdownAfter = [&](int key, uint32_t modifiers) {
        project->Update(0.5);
        Press(key, modifiers);
        return project->GetStartupCountdown();
    };
    EXPECT_LT(countdownAfter(kM, 0), 2.0f);
    UseTestDeveloperProfile();
    developer->hotkeysBlocked = true;
    EXPECT_LT(countdownAfter(kM, INPUT_MODIFIER_CONTROL), 2.0f);
    Press(kI, INPUT_MODIFIER_CONTROL | INPUT_MODIFIER_ALT);
    EXPECT_EQ(input->GetInputMode(), 0u);
    developer->hotkeysBlocked = false;
    EXPECT_FLOAT_EQ(countdownAfter(kM, INPUT_MODIFIER_CONTROL), 2.0f);
    EXPECT_FALSE(project->IsMainMenuRequested());
    EXPECT_EQ(Current(), "Menu");
}

TEST_F(ProjectSettingsTest, F6TogglesTheFrameTimingChartForACheatProfile)
{
    StartGame();
    Press(kF6);
    EXPECT_FALSE(project->GetFrameTimingChart());
    UseTestDeveloperProfile();
    developer->cheat = true;
    // The blocked profile still gets the chart: only the hotkeys are off for it.
    developer->hotkeysBlocked = true;
    Press(kF6);
    auto chart = std::dynamic_pointer_cast<CGfxChart2D>(project->GetFrameTimingChart());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->GetLayer(), 15u);
    EXPECT_EQ(chart->GetOrder(), 168000u);
    EXPECT_TRUE(chart->IsVisible());
    EXPECT_TRUE(chart->IsLoaded());
    EXPECT_FLOAT_EQ(chart->GetWidth(), 300.0f);
    EXPECT_FLOAT_EQ(chart->GetHeight(), 200.0f);
    EXPECT_EQ(chart->GetStacked(), 1u);
    EXPECT_EQ(chart->GetMinValue(), 0);
    EXPECT_EQ(chart->GetMaxValue(), 100);
    EXPECT_EQ(chart->GetBandCount(), 10u);
    const color series3 = chart->GetSeriesColor(3);
    EXPECT_FLOAT_EQ(series3.r, 1.0f);
    EXPECT_FLOAT_EQ(series3.g, 0.270588f);
    EXPECT_FLOAT_EQ(series3.a, 0.6f);
    // Every frame plots one sample of the five phases.
    const uint32_t head = chart->GetHead();
    project->Update(1.0 / 60);
    project->Update(1.0 / 60);
    EXPECT_EQ(chart->GetHead(), (head + 2) % 301);
    Press(kF6);
    EXPECT_FALSE(project->GetFrameTimingChart());
}

// Through the profile manager: the hidden names come from "CHEAT_PROFILE_NAMES" (by default "zoqwunt" and
// "k7plux", in any letter case).
TEST_F(ProjectSettingsTest, TheChartFollowsTheCurrentProfilesName)
{
    TovikTest::TempDir data;
    TovikTest::ScopedDataHome home(data.Path().string());
    StartGame();
    auto manager = CProfileManager::GetInstance();
    ASSERT_TRUE(manager);
    struct Case {
        const char* name;
        bool chart;
    };
    for (const Case& c :
         {Case{"Ann", false}, Case{"K7PLUX", true}, Case{"zoqwunt", true}, Case{"zoqwun", false}}) {
        SCOPED_TRACE(c.name);
        manager->SelectProfile(manager->CreateProfile(c.name));
        Press(kF6);
        EXPECT_EQ(project->GetFrameTimingChart() != nullptr, c.chart);
        if (project->GetFrameTimingChart())
            Press(kF6);
        EXPECT_FALSE(project->GetFrameTimingChart());
    }
    project->Shutdown(false);
    project.reset();
}

TEST_F(ProjectSettingsTest, TheDashboardHoldsItsCallbackWhileLoaded)
{
    StartGame(true);
    ASSERT_TRUE(platform->dashboard->stored);
    platform->dashboard->stored();
    EXPECT_TRUE(project->IsMainMenuRequested());
    // The console clears the platform's achievements by the argument's primary types.
    struct Case {
        const char* line;
        int cleared[3];
    };
    for (const Case& c :
         {Case{"clear achievements", {1, 1, 1}}, Case{"clear achievements all", {1, 1, 1}},
          Case{"clear achievements none", {1, 0, 0}}, Case{"clear achievements facebook", {0, 0, 1}},
          Case{"clear achievements gamecenter", {0, 1, 0}}, Case{"clear achievements steam", {0, 0, 0}}}) {
        SCOPED_TRACE(c.line);
        for (auto& service : platform->achievements)
            service->clears = 0;
        project->ExecuteConsoleLine(c.line);
        for (int type = 0; type < 3; ++type)
            EXPECT_EQ(platform->achievements[type]->clears, c.cleared[type]);
    }
    // Detaching the node empties the platform's callback.
    project->FindChild("Dash")->DetachAll();
    EXPECT_FALSE(platform->dashboard->stored);
}

TEST_F(ProjectSettingsTest, WithoutPlatformServicesTheDashboardDoesNothing)
{
    StartGame();
    auto dash = CastByClassDescriptor<CProject_Dashboard>(project->FindChild("Dash"));
    ASSERT_TRUE(dash);
    dash->RegisterMenuCallback();
    dash->DetachAll();
    project->ExecuteConsoleLine("clear achievements");
    EXPECT_FALSE(project->IsMainMenuRequested());
}

TEST(PortingSettingsTest, BindingsGiveTheirDevicesTheirGroupsUnlessTheLoadInfoIsLoaded)
{
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        TovikTest::TestEngine engine;
        const std::string settings =
            Map(Object("Root", "CHierarchyRoot", Guid(0, 5), "",
                       Object("Porting", "CProject_PortingSettings", Guid(0, 1), "",
                              Binding(2, "Platform Groups Map_pc", "windows", "hd,pc") +
                                  Binding(3, "Platform Groups Map_caps", "Windows", "wrong") +
                                  Binding(4, "Platform Groups Map_pad", "ipad", ""))));
        engine.Start({{"porting.zullmap", settings}});
        // A game always starts with its load info; the state before any was read is made by hand.
        if (!loaded)
            *GetEngine()->GetLoadInfo() = CLoadInfo();
        auto porting = GetEngine()->GetPortingManager();
        auto windows = porting->GetDeviceTypeByName("windows");
        ASSERT_TRUE(windows);
        porting->SetDevice(windows);
        auto map = GetEngine()->CreateHierarchy(false);
        map->Load("porting.zullmap", true);
        auto node = CastByClassDescriptor<CProject_PortingSettings>(map->FindObjectByPath("Porting"));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetDeviceNames()[0], porting->GetDeviceTypes()[0]->GetDisplayName());
        using Groups = std::vector<std::string>;
        // The display spelling "Windows" matches no device; "windows" does.
        EXPECT_EQ(porting->GetDictionaries(), loaded ? Groups{} : (Groups{"hd", "pc"}));
        // Editing one binding applies every binding again.
        auto pc = CastByClassDescriptor<CPlatformGroupBinding>(
            map->FindObjectByPath("Porting.Platform Groups Map_pc"));
        pc->FindProperty("Groups", "")->SetString("sd");
        EXPECT_EQ(porting->GetDictionaries(), loaded ? Groups{} : Groups{"sd"});
        map->Shutdown();
    }
}
