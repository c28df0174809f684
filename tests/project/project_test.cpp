// Tests of the project object on a small fixture game: a project file with a main menu, a location, a
// zoom, a templates map and a content part, loaded by the engine from a pack; start-up and the first map,
// the switch pipeline across frames behind fades, the switchers' requests, the main-menu request, the
// faders' table, and the queries and lookups.
#include "core/config.h"
#include "core/zull.h"

#include "support/map_xml.h"
#include "support/zull_pack.h"

#include "hierarchy/hierarchy.h"
#include "logic/cutscene_invoker.h"
#include "platform/host.h"
#include "platform/tovik_app.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// A curtain panel with a fader scenario of the direction and type whose one track takes 0.4 seconds.
std::string Curtain(int map, int direction, int type)
{
    const std::string track = Object("Track", "CTrack", Guid(map, 42),
                                     Property("Object", Guid(map, 40)) + Property("Property", "Color"),
                                     Object("Key", "CKeyColor", Guid(map, 43),
                                            Property("Time Offset", "0") + Property("Blend Mode", "1")) +
                                         Object("Key", "CKeyColor", Guid(map, 44),
                                                Property("Time Offset", "0.4") + Property("Blend Mode", "1") +
                                                    Property("Color", "0:0:0:1")));
    const std::string fader = Object(
        "Fade", "CFaderScenario", Guid(map, 41),
        Property("Direction", std::to_string(direction)) + Property("Type", std::to_string(type)), track);
    return Object("Curtain", "CPanel", Guid(map, 40),
                  Property("Width", "1024") + Property("Height", "768") + Property("No Input", "1"), fader);
}

std::string Switcher(int map, int n, const std::string& name, const std::string& target,
                     const std::string& extra = "")
{
    return Object(name, "CHierarchySwitcher", Guid(map, n),
                  Property("Width", "100") + Property("Height", "50") + Property("Target", target) + extra);
}

// The host the fixture's engine runs under, with the cutscene notices it was sent.
class CRecordingHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return this; }
    void OnCutsceneStart() override { notices.push_back("start"); }
    void OnCutsceneEnd() override { notices.push_back("end"); }
    std::vector<std::string> notices;
};

struct ProjectFixture : ::testing::Test {
    TovikTest::TempDir dir;
    CRecordingHost host;
    std::shared_ptr<CProject> project;
    const std::string menu = Guid(0, 2), room = Guid(0, 3), level = Guid(0, 7);

    void SetUp() override
    {
        ASSERT_EQ(GetEngine(), nullptr);
        const std::string nodes =
            Object("Menu", "CProject_Hierarchy", menu,
                   Property("Filename", "menu.zullmap") + Property("Is Main Menu", "1")) +
            Object("Room", "CProject_Location", room, Property("Filename", "room.zullmap")) +
            Object("CloseUp", "CProject_Zoom", Guid(0, 4), Property("Filename", "closeup.zullmap")) +
            Object("Templates", "CProject_Templates", Guid(0, 5), Property("Filename", "templates.zullmap")) +
            Object("Part", "CProject_GameContent", Guid(0, 6), Property("Content Type", "0"),
                   Object("Level", "CProject_Location", level, Property("Filename", "level.zullmap")));
        const std::string projectFile =
            Map(Object("Fixture", "CProject", Guid(0, 1), Property("StartUp Hierarchy", menu), nodes));
        const std::string menuMap =
            Map(Object("MenuRoot", "CHierarchyRoot", Guid(1, 1), "",
                       Object("Scene", "CScene2D", Guid(1, 2), "",
                              Switcher(1, 3, "ToRoom", room, Property("Position", "100:100")) +
                                  Switcher(1, 4, "ToRoomAtOnce", room, Property("NoFade", "1")) +
                                  Switcher(1, 5, "ToLevel", level) + Curtain(1, 1, 0))));
        const std::string roomMap = Map(Object(
            "RoomRoot", "CHierarchyRoot", Guid(2, 1), "",
            Object("Scene", "CScene2D", Guid(2, 2), "", Switcher(2, 3, "Back", menu) + Curtain(2, 0, 0))));
        const std::string templatesMap =
            Map(Object("TemplatesRoot", "CHierarchyRoot", Guid(3, 1), "",
                       Object("Box", "CHierarchyObject", Guid(3, 2), "") +
                           Object("Box_SE", "CHierarchyObject", Guid(3, 3), "")));
        TovikTest::WriteZullPack(
            dir.Path().string(), "Game",
            {{"loadinfo.xml",
              "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/></languages><device "
              "name=\"windows\" packages=\"Game\" loc_packages=\"Game\"/></loadinfo>"},
             {"fixture.zullproject", projectFile},
             {"menu.zullmap", menuMap},
             {"room.zullmap", roomMap},
             {"closeup.zullmap", Map("")},
             {"templates.zullmap", templatesMap}});
        TovikTest::WriteZullPack(dir.Path().string(), "Game_en", {{"text.xml", "<Workbook/>"}});
        TovikTest::WriteFile(dir.File("engine.zull"), "<CONFIG/>");
        static std::string configPath, rootPaths;
        configPath = dir.File("engine");
        rootPaths = dir.File("Game");
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        params.host = &host;
        IZull* engine = CreateEngine(params);
        ASSERT_NE(engine, nullptr) << GetStartupError();
        // Saves of the content part go to the test's folder.
        UseFixedTestProfile().SetFolder(dir.File("profile") + "/");
        project = LoadProject(*engine, "fixture.zullproject", 0, false);
        ASSERT_TRUE(project);
    }
    void TearDown() override
    {
        if (project)
            project->Shutdown(false);
        project.reset();
        DestroyEngine();
        UseFixedTestProfile();
    }

    // Start-up and the first map; then frames without time until the start-up job has read the other maps.
    void StartAndEnter()
    {
        project->Start();
        ASSERT_TRUE(project->LoadStartup());
        for (int i = 0; i < 100000 && project->HasStartupJob(); ++i)
            project->Update(0.0);
        ASSERT_FALSE(project->HasStartupJob());
    }
    std::string Current() const
    {
        auto node = project->GetCurrentNode();
        return node ? node->GetName() : std::string();
    }
    std::shared_ptr<CHierarchySwitcher> SwitcherOfActiveMap(const std::string& name) const
    {
        return CastByClassDescriptor<CHierarchySwitcher>(
            project->GetActiveMap()->FindObjectByPath("Scene." + name));
    }
    // Frames of 1/60 s until the current node changes (at most the limit); the number of frames taken.
    int FramesUntilSwitch(int limit)
    {
        const std::string before = Current();
        for (int frame = 1; frame <= limit; ++frame) {
            project->Update(1.0 / 60);
            if (Current() != before)
                return frame;
        }
        return -1;
    }
    std::shared_ptr<CProject_Hierarchy> Node(const std::string& path) const
    {
        return CastByClassDescriptor<CProject_Hierarchy>(project->FindChild(path));
    }
};

} // namespace

TEST_F(ProjectFixture, SettingsKeepTheirDefaultsAndNameTheProfileFolder)
{
    EXPECT_EQ(project->m_companyName, "Vantora");
    EXPECT_EQ(project->m_gameName, "UNKNOWN_GAME_NAME");
    EXPECT_TRUE(project->IsCE());
    EXPECT_EQ(project->m_nativeResolution, 1u);
    EXPECT_EQ(project->m_inGameMenuClassName, "CInGameMenuDialog");
    struct Case {
        bool survey, ce;
        const char* folder;
    };
    for (const Case& c :
         {Case{true, true, "UNKNOWN_GAME_NAME/Survey"}, Case{false, true, "UNKNOWN_GAME_NAME/CE"},
          Case{false, false, "UNKNOWN_GAME_NAME/SE"}}) {
        project->m_survey = c.survey;
        project->m_isCE = c.ce;
        EXPECT_EQ(project->GetProfileFolderName(), c.folder);
    }
}

// The shell's side of a window-mode switch: the requests the project made.
struct SRecordingShell : ITovikApp {
    bool RequestWindowModeSwitch() override
    {
        ++switches;
        return true;
    }
    int switches = 0;
};

// "FULLSCREEN" 0 in the configuration starts the game in its window, whatever the player chose last; with
// 1 the player's choice stands (full screen asks the shell for a switch at the start).
TEST_F(ProjectFixture, TheConfigurationsWindowModeDecidesTheStart)
{
    SRecordingShell shell;
    GetEngine()->GetConfig()->SetInt("FULLSCREEN", 0);
    project->SetApplication(&shell);
    project->Start();
    project->SetApplication(nullptr);
    auto profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    EXPECT_EQ(shell.switches, 0);
    EXPECT_FALSE(project->IsFullScreen());
}

TEST_F(ProjectFixture, WithoutTheWindowSettingThePlayersChoiceStands)
{
    SRecordingShell shell;
    project->SetApplication(&shell);
    project->Start();
    project->SetApplication(nullptr);
    auto profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    EXPECT_EQ(shell.switches, profiles->IsFullscreen() ? 1 : 0);
}

// The global profile keeps the player's window mode whenever it is written: before the shell has made the
// switch asked for at the start (a crash in the first seconds), with the configuration's window start, and
// after a switch the player made.
struct SWindowModeCase {
    const char* name;
    int configSetting;
    int switchesMade;
    bool expectedInProfile;
};

class ProjectWindowModeTest : public ProjectFixture, public ::testing::WithParamInterface<SWindowModeCase> {};

TEST_P(ProjectWindowModeTest, TheProfileKeepsTheChosenModeWhenItIsWritten)
{
    const SWindowModeCase& c = GetParam();
    auto profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    SRecordingShell shell;
    GetEngine()->GetConfig()->SetInt("FULLSCREEN", c.configSetting);
    project->SetApplication(&shell);
    project->Start();
    ASSERT_TRUE(profiles->IsFullscreen());
    for (int i = 0; i < c.switchesMade; ++i)
        project->ApplyWindowModeSwitch(true);
    project->SetApplication(nullptr);
    EXPECT_EQ(project->IsFullScreen(), c.switchesMade == 1);
    ASSERT_TRUE(profiles->Save());
    ASSERT_TRUE(profiles->Load());
    EXPECT_EQ(profiles->IsFullscreen(), c.expectedInProfile);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectWindowModeTest,
                         ::testing::Values(SWindowModeCase{"SwitchStillPending", 1, 0, true},
                                           SWindowModeCase{"ConfigurationStartsWindowed", 0, 0, true},
                                           SWindowModeCase{"SwitchMade", 1, 1, true},
                                           SWindowModeCase{"PlayerWentBackToTheWindow", 1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFixture, StartMakesOneMapPerNodeOutsideZoomsAndContentPartsAndEntersTheStartUpMap)
{
    StartAndEnter();
    std::set<std::string> names;
    for (const auto& [node, entry] : project->GetHierarchyTable())
        names.insert(node->GetName());
    EXPECT_EQ(names, (std::set<std::string>{"Menu", "Room", "Templates"}));
    EXPECT_EQ(project->GetMainMenuNode(), Node("Menu"));
    EXPECT_EQ(Current(), "Menu");
    ASSERT_TRUE(project->GetActiveMap());
    EXPECT_TRUE(project->GetActiveMap()->IsActive());
    EXPECT_TRUE(project->IsInMainMenu());
    EXPECT_FLOAT_EQ(project->GetStartupCountdown(), 2.0f);
    // The switchers of the entered map are collected with their requests off.
    EXPECT_EQ(project->GetActiveMapSwitchers().size(), 3u);
    EXPECT_FALSE(SwitcherOfActiveMap("ToRoom")->IsActive());
    // The start-up job has read the other maps.
    EXPECT_TRUE(project->GetNodeHierarchy(Node("Room"))->HasRoot());
    EXPECT_FALSE(project->GetNodeHierarchy(Node("CloseUp")));
}

TEST_F(ProjectFixture, ASwitchRunsBehindItsFadeOutAndPlaysTheTargetsFadeIn)
{
    StartAndEnter();
    auto menuMap = project->GetActiveMap();
    auto menuFader = project->GetFader(1, 0);
    ASSERT_TRUE(menuFader);
    EXPECT_EQ(menuFader->GetOwner(), menuMap);

    SwitcherOfActiveMap("ToRoom")->DoSwitchTarget();
    project->Update(1.0 / 60);
    // The request was taken: the fade-out plays over the menu, which stays active.
    EXPECT_TRUE(project->IsSwitching());
    EXPECT_TRUE(menuFader->IsPlaying());
    EXPECT_EQ(Current(), "Menu");
    EXPECT_FALSE(SwitcherOfActiveMap("ToRoom")->IsActive());

    const int frames = FramesUntilSwitch(60);
    // The fade takes 0.4 s; "DoSwitchMap" runs in the frame after its end.
    EXPECT_GE(frames, 22);
    EXPECT_LE(frames, 26);
    EXPECT_EQ(Current(), "Room");
    EXPECT_FALSE(project->IsSwitching());
    EXPECT_FALSE(menuMap->IsActive());
    ASSERT_TRUE(project->GetActiveMap());
    EXPECT_TRUE(project->GetActiveMap()->IsActive());
    auto fadeIn = project->GetFader(0, 0);
    ASSERT_TRUE(fadeIn);
    EXPECT_TRUE(fadeIn->IsPlaying());
    EXPECT_FLOAT_EQ(project->GetStartupCountdown(), 2.0f);
    EXPECT_FALSE(project->IsInMainMenu());
    EXPECT_TRUE(project->IsOpenedFromMainMenu());
    // One switch per fade: "SwitchMap" keeps no connection.
    EXPECT_EQ(project->GetTrigger(std::string_view("SwitchMap"))->GetConnectionCount(), 0u);
}

TEST_F(ProjectFixture, ANoFadeSwitchHappensInTheFrameItIsTaken)
{
    StartAndEnter();
    SwitcherOfActiveMap("ToRoomAtOnce")->DoSwitchTarget();
    EXPECT_EQ(FramesUntilSwitch(5), 1);
    EXPECT_EQ(Current(), "Room");
    EXPECT_FALSE(project->GetFader(0, 0)->IsPlaying());
}

TEST_F(ProjectFixture, TheMainMenuRequestLeadsBackAndClearsItself)
{
    StartAndEnter();
    SwitcherOfActiveMap("ToRoomAtOnce")->DoSwitchTarget();
    ASSERT_EQ(FramesUntilSwitch(5), 1);
    project->ForceMainMenu();
    EXPECT_TRUE(project->IsMainMenuRequested());
    // The room has no fade-out of its own: the switch follows in the same frame.
    EXPECT_EQ(FramesUntilSwitch(5), 1);
    EXPECT_EQ(Current(), "Menu");
    EXPECT_FALSE(project->IsMainMenuRequested());
    EXPECT_TRUE(project->IsInMainMenu());
}

// The request stays set while its fade-out plays; the switch it starts runs once, and the frames after the
// fade neither start it again nor run a second switch without a target.
TEST_F(ProjectFixture, AMainMenuRequestBehindAFadeOutSwitchesOnce)
{
    StartAndEnter();
    ASSERT_TRUE(project->GetFader(1, 0));
    project->ForceMainMenu();
    project->Update(1.0 / 60);
    EXPECT_TRUE(project->IsSwitching());
    int switched = -1;
    for (int frame = 0; frame < 120; ++frame) {
        project->Update(1.0 / 60);
        if (switched < 0 && !project->IsMainMenuRequested())
            switched = frame;
        ASSERT_EQ(Current(), "Menu") << "frame " << frame;
        ASSERT_TRUE(project->GetActiveMap()) << "frame " << frame;
    }
    EXPECT_GE(switched, 20) << "the switch waits for the 0.4 s fade";
    EXPECT_FALSE(project->IsSwitching());
    EXPECT_TRUE(project->GetActiveMap()->IsActive());
    EXPECT_EQ(project->GetTrigger(std::string_view("SwitchMap"))->GetConnectionCount(), 0u);
}

TEST_F(ProjectFixture, SwitchersThatAreNotPickedKeepTheirRequests)
{
    StartAndEnter();
    auto toRoom = SwitcherOfActiveMap("ToRoom");
    auto toLevel = SwitcherOfActiveMap("ToLevel");
    toRoom->SetActiveProperty(true);
    toLevel->SetActiveProperty(true);

    // With the content check the room (outside every content part) is refused, the level is picked.
    SSwitchRequest request;
    ASSERT_TRUE(project->PickActivatedSwitcher(request, true));
    EXPECT_EQ(request.requester.lock(), toLevel);
    ASSERT_TRUE(request.target);
    EXPECT_EQ(request.target->GetName(), "Level");
    EXPECT_FALSE(toLevel->IsActive());
    EXPECT_TRUE(toRoom->IsActive());

    // Without it the kept request is the next one taken.
    SSwitchRequest next;
    ASSERT_TRUE(project->PickActivatedSwitcher(next, false));
    EXPECT_EQ(next.requester.lock(), toRoom);
    EXPECT_FALSE(toRoom->IsActive());
    EXPECT_FALSE(project->PickActivatedSwitcher(next, false));

    // While a background job is wired to the frame, no request is taken.
    toRoom->SetActiveProperty(true);
    project->ConnectTrigger("UpdateWorkingThread", project, "QueryRenderToBitmap");
    EXPECT_FALSE(project->PickActivatedSwitcher(next, false));
    EXPECT_TRUE(toRoom->IsActive());
}

TEST_F(ProjectFixture, FadersFillTheirCellAndALaterOneWins)
{
    auto map = GetEngine()->CreateHierarchy(false);
    map->SetProject(project);
    auto make = [&](const std::string& name) {
        auto fader = CastByClassDescriptor<CFaderScenario>(
            map->CreateObjectByClassName(name, "CFaderScenario", nullptr));
        fader->FindProperty("Direction", "")->SetInt(1);
        fader->FindProperty("Type", "")->SetInt(2);
        return fader;
    };
    auto first = make("First");
    auto second = make("Second");
    EXPECT_FLOAT_EQ(project->GetFadeDuration(1, 2), 0.5f);
    project->RegisterFader(first);
    project->RegisterFader(second);
    EXPECT_EQ(project->GetFader(1, 2), second);
    project->UnregisterFader(first);
    EXPECT_EQ(project->GetFader(1, 2), second);
    project->UnregisterFader(second);
    EXPECT_FALSE(project->GetFader(1, 2));
    EXPECT_FALSE(project->GetFader(2, 0));
    EXPECT_FALSE(project->GetFader(0, 3));
    map->Shutdown();
}

TEST_F(ProjectFixture, BinaryMapNamesChangeOnlyATrailingMapExtension)
{
    struct Case {
        const char* name;
        const char* binary;
    };
    for (const Case& c : {Case{"room.zullmap", "room.zullbin"}, Case{"old.zullmap.bak1", "old.zullmap.bak1"},
                          Case{"notes.txt", "notes.txt"}, Case{".zullmap", ".zullbin"}, Case{"", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CProject::GetBinaryMapName(c.name), c.binary);
    }
}

TEST_F(ProjectFixture, TemplatesAreLookedUpFromTheContentsSuffixDown)
{
    StartAndEnter();
    struct Case {
        int contentType;
        const char* found;
    };
    for (const Case& c : {Case{1, "Box_SE"}, Case{0, "Box_SE"}, Case{2, "Box_SE"}, Case{4, "Box"}}) {
        SCOPED_TRACE(c.contentType);
        auto found = project->FindTemplate("Box", c.contentType);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->GetName(), c.found);
    }
    EXPECT_FALSE(project->FindTemplate("Crate", 0));

    // A map of the project copies the project's template through the hierarchy, by the same lookup.
    std::shared_ptr<CHierarchy> map = project->GetActiveMap();
    ASSERT_TRUE(map);
    auto copy = map->CreateFromTemplate("MadeBox", "Box", map->GetRoot(), 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "MadeBox");
    EXPECT_EQ(copy->GetOwner(), map);
    EXPECT_FALSE(map->CreateFromTemplate("MadeCrate", "Crate", map->GetRoot(), 0));
    // A hierarchy without a project has no templates.
    auto alone = CHierarchy::Create(false);
    auto parent = alone->CreateObjectByClassName("Parent", "CHierarchyObject", nullptr);
    ASSERT_TRUE(parent);
    EXPECT_FALSE(alone->CreateFromTemplate("MadeBox", "Box", parent, 1));
    alone->Shutdown();
}

TEST_F(ProjectFixture, ContentPartsAreFoundAboveANodeButNotAtIt)
{
    auto part = CastByClassDescriptor<CProject_GameContent>(project->FindChild("Part"));
    ASSERT_TRUE(part);
    auto levelNode = CastByClassDescriptor<CHierarchyObject>(part->FindChild("Level"));
    EXPECT_EQ(CProject::FindGameContentAncestor(levelNode), part);
    EXPECT_FALSE(CProject::FindGameContentAncestor(part));
    EXPECT_EQ(CProject::GetContentTypeOf(levelNode), 0);
    EXPECT_EQ(CProject::GetContentTypeOf(Node("Room")), 4);
    EXPECT_EQ(Node("Room")->GetProject(), project);
}

TEST_F(ProjectFixture, SceneKindsFollowTheCurrentNodesClass)
{
    StartAndEnter();
    EXPECT_EQ(project->GetCurrentSceneType(), 6);
    auto map = GetEngine()->CreateHierarchy(false);
    struct Case {
        const char* cls;
        int kind;
    };
    for (const Case& c :
         {Case{"CProject_Location", 0}, Case{"CProject_HOGame", 1}, Case{"CProject_CutSceneWorkingThread", 2},
          Case{"CProject_StrategyGuide", 2}, Case{"CProject_MiniGame", 3}, Case{"CProject_Diary", 4},
          Case{"CProject_Zoom", 5}, Case{"CProject_Dialogs", 7}, Case{"CProject_HUD", 8}}) {
        SCOPED_TRACE(c.cls);
        auto node =
            CastByClassDescriptor<CProject_Hierarchy>(map->CreateObjectByClassName("N", c.cls, nullptr));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetProject(), nullptr);
        // A node without a map file becomes current without a map.
        project->m_startupHierarchy = node;
        project->LoadStartup();
        EXPECT_EQ(project->GetCurrentSceneType(), c.kind);
    }
    map->Shutdown();
}

// The save asks its host whether the player is in the middle of a round: a minigame's or a played
// cut-scene's holds it until its win or the way out, a hidden-object round is kept as it stands, and the
// cut-scene kinds that play nothing of the player's (the loading screen, the guide) hold nothing.
TEST_F(ProjectFixture, ARoundUnderWayHoldsTheProgressSaveOnlyInAMinigameOrAPlayedCutScene)
{
    StartAndEnter();
    auto map = GetEngine()->CreateHierarchy(false);
    struct Case {
        const char* cls;
        bool holds;
    };
    for (const Case& c :
         {Case{"CProject_Location", false}, Case{"CProject_HOGame", false}, Case{"CProject_CutScene", true},
          Case{"CProject_CutSceneWorkingThread", false}, Case{"CProject_StrategyGuide", false},
          Case{"CProject_MiniGame", true}, Case{"CProject_Zoom", false}}) {
        SCOPED_TRACE(c.cls);
        auto node =
            CastByClassDescriptor<CProject_Hierarchy>(map->CreateObjectByClassName("N", c.cls, nullptr));
        ASSERT_TRUE(node);
        project->m_startupHierarchy = node;
        project->LoadStartup();
        ASSERT_EQ(project->GetCurrentNode(), node);
        const ISaveHost& host = *project;
        EXPECT_EQ(host.IsProgressSaveHeld(), c.holds);
    }
    map->Shutdown();
}

TEST_F(ProjectFixture, TheStartUpNodeIsChosenByCheatNameOrPathFirstInTreeOrder)
{
    Node("Room")->m_cheat = "go";
    EXPECT_TRUE(project->SelectStartupHierarchy("go"));
    EXPECT_EQ(project->GetStartupNode(), Node("Room"));
    EXPECT_TRUE(project->SelectStartupHierarchy("Level"));
    EXPECT_EQ(project->GetStartupNode()->GetName(), "Level");
    EXPECT_FALSE(project->SelectStartupHierarchy("level"));
    EXPECT_EQ(project->GetStartupNode()->GetName(), "Level");
}

TEST_F(ProjectFixture, NativeResolutionsOutsideTheTableTakeItsLastEntry)
{
    for (auto [value, width] : {std::pair{0u, 1024.0f}, std::pair{1u, 1280.0f}, std::pair{2u, 1366.0f},
                                std::pair{3u, 1366.0f}, std::pair{4000000000u, 1366.0f}}) {
        project->m_nativeResolution = value;
        EXPECT_FLOAT_EQ(project->GetNativeResolution().x, width) << value;
        EXPECT_FLOAT_EQ(project->GetNativeResolution().y, 768.0f);
    }
}

TEST_F(ProjectFixture, ACutsceneOfTheProjectsMapTellsTheHostWhenItStartsAndWhenItEnds)
{
    StartAndEnter();
    std::shared_ptr<CHierarchy> map = project->GetActiveMap();
    auto invoker = CastByClassDescriptor<CCutsceneInvoker>(
        map->CreateObjectByClassName("Cutscene", "CCutsceneInvoker", map->FindObjectByPath("Scene")));
    ASSERT_TRUE(invoker);
    invoker->m_SkipAutoSave = true;
    host.notices.clear();
    invoker->Play();
    EXPECT_EQ(host.notices, std::vector<std::string>{"start"});
    invoker->SkipCutscene();
    EXPECT_FALSE(invoker->IsPlaying());
    EXPECT_EQ(host.notices, (std::vector<std::string>{"start", "end"}));

    // An invoker outside the project's maps has no host to tell.
    auto loose = CHierarchy::Create(false);
    auto alone = CastByClassDescriptor<CCutsceneInvoker>(
        loose->CreateObjectByClassName("Cutscene", "CCutsceneInvoker", loose->GetRoot()));
    alone->Play();
    alone->SkipCutscene();
    EXPECT_EQ(host.notices.size(), 2u);
    loose->Shutdown();
}

namespace Tovik {

// An object that counts the rounds of graphics set-up and release of the maps it lies in.
class CGfxRoundProbe : public CHierarchyObject {
    TOVIK_CLASS(CGfxRoundProbe, CHierarchyObject)
public:
    static inline int loads = 0, releases = 0;
    void LoadGfxResources() override { ++loads; }
    void ReleaseGfxResources() override { ++releases; }
};

TOVIK_IMPLEMENT_CLASS(CGfxRoundProbe, 0) {}

} // namespace Tovik

namespace {

struct SMenuRoundCase {
    const char* name;
    bool startOnMenu; // the start-up node is the main menu itself
    int loads, releases;
    bool menuDrawn;
};

class ProjectMenuRoundTest : public ::testing::TestWithParam<SMenuRoundCase> {};

} // namespace

// The main menu's objects are set up and put away once before it is first shown, on the frame after the
// first one; a menu entered at start-up keeps its graphics.
TEST_P(ProjectMenuRoundTest, TheMainMenuIsSetUpOnceAfterTheFirstFrame)
{
    const SMenuRoundCase& c = GetParam();
    CGfxRoundProbe::GetStaticClass();
    CGfxRoundProbe::loads = CGfxRoundProbe::releases = 0;
    ASSERT_EQ(GetEngine(), nullptr);
    TovikTest::TempDir dir;
    const std::string menu = Guid(0, 2), room = Guid(0, 3);
    const std::string projectFile = Map(
        Object("Fixture", "CProject", Guid(0, 1), Property("StartUp Hierarchy", c.startOnMenu ? menu : room),
               Object("MainMenu", "CProject_Hierarchy", menu, Property("Filename", "menu.zullmap")) +
                   Object("Room", "CProject_Hierarchy", room, Property("Filename", "room.zullmap"))));
    const std::string menuMap = Map(Object(
        "MenuRoot", "CHierarchyRoot", Guid(1, 1), "",
        Object("Scene", "CScene2D", Guid(1, 2), "", Object("Probe", "CGfxRoundProbe", Guid(1, 3), ""))));
    const std::string roomMap = Map(
        Object("RoomRoot", "CHierarchyRoot", Guid(2, 1), "", Object("Scene", "CScene2D", Guid(2, 2), "")));
    TovikTest::WriteZullPack(
        dir.Path().string(), "Game",
        {{"loadinfo.xml",
          "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/></languages>"
          "<device name=\"windows\" packages=\"Game\" loc_packages=\"Game\"/></loadinfo>"},
         {"fixture.zullproject", projectFile},
         {"menu.zullmap", menuMap},
         {"room.zullmap", roomMap}});
    TovikTest::WriteZullPack(dir.Path().string(), "Game_en", {{"text.xml", "<Workbook/>"}});
    TovikTest::WriteFile(dir.File("engine.zull"), "<CONFIG/>");
    const std::string configPath = dir.File("engine"), rootPaths = dir.File("Game");
    SEngineStartParams params;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.rendererType = "Null";
    IZull* engine = CreateEngine(params);
    ASSERT_NE(engine, nullptr) << GetStartupError();
    UseFixedTestProfile().SetFolder(dir.File("profile") + "/");
    std::shared_ptr<CProject> project = LoadProject(*engine, "fixture.zullproject", 0, false);
    ASSERT_TRUE(project);
    project->Start();
    ASSERT_TRUE(project->LoadStartup());
    const int enteredLoads = c.startOnMenu ? 1 : 0;
    // Nothing of the round runs before the first frame, nor in the update before it.
    EXPECT_EQ(CGfxRoundProbe::loads, enteredLoads);
    project->Update(0.0);
    EXPECT_EQ(CGfxRoundProbe::loads, enteredLoads);
    for (int frame = 0; frame < 5; ++frame) {
        project->Render();
        project->Update(1.0 / 60);
    }
    EXPECT_EQ(CGfxRoundProbe::loads, c.loads);
    EXPECT_EQ(CGfxRoundProbe::releases, c.releases);
    std::shared_ptr<CHierarchy> menuMap2 =
        project->GetNodeHierarchy(CastByClassDescriptor<CProject_Hierarchy>(project->FindChild("MainMenu")));
    ASSERT_TRUE(menuMap2);
    EXPECT_EQ(menuMap2->AreGraphicsCreated(), c.menuDrawn);
    project->Shutdown(false);
    project.reset();
    DestroyEngine();
    UseFixedTestProfile();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectMenuRoundTest,
                         ::testing::Values(SMenuRoundCase{"StartUpMapElsewhere", false, 1, 1, false},
                                           SMenuRoundCase{"StartUpOnTheMenu", true, 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });
