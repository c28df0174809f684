// Tests of the engine core object on a fixture game folder whose packs are written with the engine's own
// pack writer: one engine per process, the managers it makes and releases, a failed start-up, the
// language, the startup project, and the decision tables and services of the core object.
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "engine/register_classes.h"
#include "engine/zull_engine.h"

#include "support/zull_pack.h"

#include "core/config.h"
#include "core/device_type_info.h"
#include "core/editor_mode.h"
#include "core/game_variables.h"
#include "core/guid.h"
#include "core/stream_memory.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "filesystem/locale_system.h"
#include "filesystem/package.h"
#include "game/hud/hud_hidden_objects.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/io_manager.h"
#include "input/input_service.h"
#include "logic/logic_game.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/platform_files.h"
#include "profiles/profile_manager.h"
#include "project/project_back_key.h"
#include "reflection/property_selection.h"
#include "renderer/atlas_manager.h"
#include "scenario/hierarchy_switcher.h"
#include "support/null_editor_listener.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace Tovik;

namespace {

// Builds the smallest spreadsheet the text loader is given here: one row for each text, the key in
// the first cell and the words in the second. Keys and words go in as they are, without XML
// escaping, so a caller must not pass characters such as an ampersand or an angle bracket.
std::string Workbook(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string text = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>";
    for (const auto& row : rows)
        text += "<Row><Cell><Data>" + row.first + "</Data></Cell><Cell><Data>" + row.second +
                "</Data></Cell></Row>";
    return text + "</Table></Worksheet></Workbook>\n";
}

// A host without a real window. The handle it gives is its own address, so it is not null, but
// nothing can be drawn or played through it.
class FixedHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return this; }
};

// Gives each test its own game folder, host and configuration. The engine is a single object for
// the whole process, so SetUp and TearDown also put the process-wide state back. The host is a
// member because the engine keeps its address; TearDown destroys the engine before the members go.
struct EngineFixture : ::testing::Test {
    TovikTest::TempDir dir;
    FixedHost host;
    // OPTION elements for the configuration file. Params() writes them to disk, so a test must set
    // this before it calls Params(); a later change has no effect on parameters already made.
    std::string configOptions;

    void SetUp() override
    {
        // An engine left by an earlier test would be handed out again by CreateEngine, and the
        // test would then check the wrong one. The ASSERT stops the test before its body runs.
        ASSERT_EQ(GetEngine(), nullptr);
        SetStartupError("");
        // Both languages need Game.zul and a pack of their own, and the device entry names the
        // text file. The project file in this pack is what the start-up finds when the
        // configuration names no project.
        Pack("Game",
             {{"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/>"
                               "<lang name=\"de\" packs=\"Game.zul, Game_de.zul\"/></languages>"
                               "<device name=\"windows\" packages=\"Game\" loc_packages=\"Game\" "
                               "texts=\"text.xml\"/></loadinfo>"},
              {"game.zullbinproj", "project"}});
        // The title refers to the text NAME of the same language, so "The $(NAME)" must come out
        // as "The Fixture", and the German one as "Die Vorlage". One look at the title thus checks
        // the chosen language, the loaded workbook and the filled-in reference.
        Pack("Game_en", {{"text.xml", Workbook({{"GAME_TITLE", "The $(NAME)"}, {"NAME", "Fixture"}})}});
        Pack("Game_de", {{"text.xml", Workbook({{"GAME_TITLE", "Die $(NAME)"}, {"NAME", "Vorlage"}})}});
    }

    void TearDown() override
    {
        // Runs also when an ASSERT ended the test body early, so a failed test does not pass its
        // engine on to the next one. After a test that destroyed its engine itself this is a
        // second destruction, which does nothing.
        DestroyEngine();
        SetStartupError("");
    }

    std::string Path(const std::string& relative) const { return dir.Path().string() + "/" + relative; }

    // Writes the pack base + ".zul" from files given as name and bytes (staged outside the game folders).
    void Pack(const std::string& base, const std::vector<std::pair<std::string, std::string>>& files)
    {
        TovikTest::WriteZullPack(dir.Path().string(), base, files);
    }

    // Writes the configuration file and returns parameters for a start that succeeds in English
    // without a graphics backend. Tests change single fields of the result to reach other cases.
    SEngineStartParams Params()
    {
        TovikTest::WriteFile(Path("engine.zull"), "<CONFIG>" + configOptions + "</CONFIG>");
        // The parameters hold bare character pointers, so the strings behind them must outlive
        // this function. Each call assigns the same two strings again; parameters from an earlier
        // call must therefore not be used after a later one.
        static std::string configPath, rootPaths;
        // The path goes in without its extension, while the file written above is engine.zull.
        configPath = Path("engine");
        rootPaths = Path("Game");
        SEngineStartParams params;
        params.host = &host;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        return params;
    }

    // Looks the text up through the living engine, so it may be called only between a successful
    // creation and the destruction.
    static std::string Text(const char* key) { return GetEngine()->GetLocaleSystem()->GetText(key); }
};

// What the managers were while the shutdown callbacks ran.
struct SShutdownView {
    int calls = 0;
    std::weak_ptr<IConfig> config;
    std::weak_ptr<IFileSystem> fileSystem;
    std::weak_ptr<ILocaleSystem> localeSystem;
    std::weak_ptr<IJSONManager> variables;
    std::weak_ptr<CLoadInfo> loadInfo;
    std::weak_ptr<IZullAtlasManager> atlasManager;
    std::weak_ptr<CIOManager> ioManager;
    std::weak_ptr<CGfxRenderer> renderer;
    // A weak pointer is expired both when its manager was released and when there never was one.
    // This flag tells the two apart: it is true after a full start and false when the start-up
    // failed before the locale system.
    bool hadLocaleSystem = false;
};
// The callback takes no arguments, so its findings go through this global. A test that uses it
// clears it first, since it keeps what the previous test left.
SShutdownView g_view;

// Runs as a shutdown callback, when GetEngine() still answers and the managers made so far are in
// place. On a failed start-up some getters return null, which leaves the matching weak pointer
// empty.
void RecordManagers()
{
    IZull* engine = GetEngine();
    ++g_view.calls;
    g_view.config = engine->GetConfig();
    g_view.fileSystem = engine->GetFileSystem();
    g_view.localeSystem = engine->GetLocaleSystem();
    g_view.hadLocaleSystem = engine->GetLocaleSystem() != nullptr;
    g_view.variables = engine->GetJSONManager();
    g_view.loadInfo = engine->GetLoadInfo();
    g_view.atlasManager = engine->GetAtlasManager();
    g_view.ioManager = engine->GetIOManager();
    g_view.renderer = engine->GetRenderer();
}

std::vector<int> g_callbackOrder;

} // namespace

// Follows one engine through its whole life: the managers after the start, their release at the
// destruction, and a second engine in the same process.
TEST_F(EngineFixture, CreatesEveryBuiltManagerAndReleasesThemAll)
{
    IZull* engine = nullptr;
    // The entry function returns the engine and also stores it through its first argument. The
    // macro takes its operands by reference, so the comparison sees the variable after the call
    // has filled it.
    ASSERT_EQ(CreateEngineEntry(&engine, Params()), engine);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(GetEngine(), engine);
    EXPECT_EQ(engine->GetHost(), &host);
    EXPECT_EQ(GetHost(), &host);
    EXPECT_TRUE(engine->GetConfig());
    EXPECT_TRUE(engine->GetFileSystem());
    EXPECT_TRUE(engine->GetLocaleSystem());
    EXPECT_TRUE(engine->GetJSONManager());
    EXPECT_TRUE(engine->GetAtlasManager());
    EXPECT_TRUE(engine->GetIOManager());
    ASSERT_TRUE(engine->GetLoadInfo());
    EXPECT_TRUE(engine->GetLoadInfo()->HasLanguages());
    ASSERT_TRUE(engine->GetDevice());
    EXPECT_STREQ(engine->GetDevice()->GetName(), "windows");
    EXPECT_EQ(engine->GetPlatformType(), PLATFORM_WINDOWS);
    EXPECT_TRUE(engine->GetPortingManager());
    // Two calls must give the same manager; a getter that made a new one each time would pass the
    // line above and fail here.
    EXPECT_EQ(engine->GetPortingManager(), engine->GetPortingManager());
    EXPECT_TRUE(engine->GetCursor());
    ASSERT_TRUE(engine->GetInput());
    EXPECT_TRUE(engine->GetInput()->GetWidgetsInputManager());
    // Without a window there is no audio device, and the engine still runs; the sound and music managers
    // exist all the same (their sounds stay silent).
    EXPECT_FALSE(engine->GetAudioDevice());
    EXPECT_TRUE(engine->GetSoundManager());
    EXPECT_EQ(engine->GetSoundManager(), CSoundManager::GetInstance());
    EXPECT_TRUE(CMusicManager::GetInstance());
    // "Null" runs the graphics layer without a real backend.
    ASSERT_TRUE(engine->GetRenderer());
    // The code -1 is what the name "Null" maps to in the renderer table tested below.
    EXPECT_EQ(engine->GetRenderer()->GetRendererType(), -1);
    // The sizes start at -1, which is no valid answer. If the call claims success for the missing
    // picture, it must have written both as 0; if it reports failure, their values do not matter.
    int width = -1, height = -1;
    const bool sized = engine->GetImageSize("no_such_picture.png", width, height);
    EXPECT_TRUE(!sized || (width == 0 && height == 0));
    // The start options were written over the defaults.
    std::string text;
    EXPECT_TRUE(engine->GetConfig()->GetString("RendererType", text));
    EXPECT_EQ(text, "Null");
    // Neither the configuration file nor Params() names a font, so this value can only come from
    // the engine's defaults.
    EXPECT_TRUE(engine->GetConfig()->GetString("FONT_FILE", text));
    EXPECT_EQ(text, "fonts.zullfont");
    EXPECT_EQ(Text("GAME_TITLE"), "The Fixture");

    g_view = {};
    g_callbackOrder.clear();
    RegisterShutdownCallback(RecordManagers);
    // The second callback notes that it ran. With a single entry expected in the list afterwards,
    // a callback that was left out or called twice would show.
    RegisterShutdownCallback([] { g_callbackOrder.push_back(2); });
    DestroyEngine();
    // The callbacks ran first, with every manager still in place, then each manager went.
    EXPECT_EQ(g_view.calls, 1);
    EXPECT_EQ(g_callbackOrder, std::vector<int>{2});
    EXPECT_TRUE(g_view.hadLocaleSystem);
    EXPECT_TRUE(g_view.config.expired());
    EXPECT_TRUE(g_view.fileSystem.expired());
    EXPECT_TRUE(g_view.localeSystem.expired());
    EXPECT_TRUE(g_view.variables.expired());
    EXPECT_TRUE(g_view.loadInfo.expired());
    EXPECT_TRUE(g_view.atlasManager.expired());
    EXPECT_TRUE(g_view.ioManager.expired());
    EXPECT_TRUE(g_view.renderer.expired());
    // These two managers are reached through static accessors rather than through the engine, so
    // the weak pointers above do not cover them.
    EXPECT_FALSE(CSoundManager::GetInstance());
    EXPECT_FALSE(CMusicManager::GetInstance());
    EXPECT_EQ(GetEngine(), nullptr);
    EXPECT_EQ(GetHost(), nullptr);
    // The list was emptied: a second destruction calls nothing.
    DestroyEngine();
    // The count would be 2 if the callbacks had stayed registered after the first destruction.
    EXPECT_EQ(g_view.calls, 1);

    // A later creation builds a fresh engine.
    ASSERT_NE(CreateEngine(Params()), nullptr);
    EXPECT_EQ(Text("GAME_TITLE"), "The Fixture");
}

// The second set of parameters asks for another language and for a root that has no packs. Had the
// engine tried to start with it, the creation would have failed, so getting the first engine back
// in English shows that the parameters were not used.
TEST_F(EngineFixture, ASecondCreationReturnsTheSameEngineAndMakesNothing)
{
    IZull* first = CreateEngine(Params());
    ASSERT_NE(first, nullptr);
    // Holding this pointer keeps the first file system alive, so its address cannot be reused by
    // another one and the comparison below is conclusive.
    auto fileSystem = first->GetFileSystem();
    SEngineStartParams other = Params();
    other.language = "de";
    other.rootPaths = "/no/such/root";
    IZull* field = nullptr;
    EXPECT_EQ(CreateEngineEntry(&field, other), first);
    EXPECT_EQ(field, first);
    EXPECT_EQ(first->GetFileSystem(), fileSystem);
    EXPECT_EQ(first->GetCurrentLanguage(), "en");
}

// Which thread makes the engine is left open; the other must wait and receive the same one.
// Without the lock each could find no engine and build its own.
TEST_F(EngineFixture, TwoThreadsCreatingAtOnceGetOneEngine)
{
    // Made once, before the threads start, because Params() writes a file and assigns shared
    // strings. The threads only read it.
    const SEngineStartParams params = Params();
    IZull* results[2] = {nullptr, nullptr};
    std::thread first([&] { results[0] = CreateEngine(params); });
    std::thread second([&] { results[1] = CreateEngine(params); });
    // Each thread writes its own element, and the results are read only after both joins, so the
    // test itself has no data race.
    first.join();
    second.join();
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(GetEngine(), results[0]);
}

TEST_F(EngineFixture, HierarchiesReachTheEngineWhileItLives)
{
    IZull* engine = CreateEngine(Params());
    ASSERT_NE(engine, nullptr);
    auto hierarchy = engine->CreateHierarchy(false);
    ASSERT_TRUE(hierarchy);
    EXPECT_EQ(hierarchy->GetSelf(), hierarchy);
    // This must be a reference to the process-wide services, not a copy. The same variable is
    // looked at again after the destruction, where a copy would still hold the old pointers.
    const SHierarchyServices& services = GetHierarchyServices();
    // The listener in the services is the engine's own dispatcher, so the addresses are compared.
    // The cast is valid because the engine behind the interface is a CZull.
    EXPECT_EQ(services.editorListener.get(), &static_cast<CZull*>(engine)->GetEditorDispatcher());
    EXPECT_EQ(services.fileSystem, engine->GetFileSystem());
    ASSERT_NE(HierarchyTexts(), nullptr);
    EXPECT_TRUE(HierarchyTexts()->HasTextKey("GAME_TITLE"));
    EXPECT_FALSE(HierarchyTexts()->HasTextKey("NO_SUCH_TEXT"));
    // A frame of the hierarchy goes through the engine's renderer, whose draw order starts again at 1.
    engine->GetRenderer()->SetDrawOrderCounter(5);
    hierarchy->Render();
    EXPECT_EQ(engine->GetRenderer()->NextDrawOrder(), 1);
    // The hierarchy is still held here and is released only when the test ends, so it outlives the
    // engine. What it reached through the services must be gone by then, not left pointing at
    // destroyed managers.
    DestroyEngine();
    EXPECT_EQ(GetGfxRenderer(), nullptr);
    EXPECT_FALSE(services.editorListener);
    EXPECT_FALSE(services.fileSystem);
    EXPECT_EQ(HierarchyTexts(), nullptr);
}

// Each subsystem of src/subsystems.txt with its state (landed or waiting), read from the copy the build puts
// beside the test programs.
std::map<std::string, std::string> SubsystemLedger()
{
    std::map<std::string, std::string> ledger;
    std::ifstream list(GetExecutableDirectory() + "/subsystems.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name, state;
        // A line needs at least two words to count, and further words are ignored. Blank lines
        // fail the read and comment lines are dropped by their first character. Because the read
        // succeeded, the name is not empty and its first character may be looked at.
        if (fields >> name >> state && name[0] != '#')
            ledger[name] = state;
    }
    return ledger;
}

TEST_F(EngineFixture, AfterStartUpOnlyHooksOfSubsystemsNotBuiltWait)
{
    IZull* engine = CreateEngine(Params());
    ASSERT_NE(engine, nullptr);
    // Every built folder installs its answers at its registration, so what still waits is answered by a
    // subsystem that the ledger marks waiting.
    const std::map<std::string, std::string> ledger = SubsystemLedger();
    // Proves that the file was found and read before its content is used below.
    ASSERT_EQ(ledger.count("engine"), 1u) << "the ledger beside the test programs is read";
    // Only the exact state "waiting" puts a subsystem in this set. A hook whose subsystem is
    // marked otherwise, or is not listed, fails the check in the loop.
    std::set<std::string> notBuilt;
    for (const auto& [name, state] : ledger)
        if (state == "waiting")
            notBuilt.insert(name);
    const std::vector<std::string> waiting = ListWaitingServices();
    for (const std::string& entry : waiting) {
        SCOPED_TRACE(entry);
        // An entry ends in its subsystem in brackets. The last " (" is searched for, so brackets
        // earlier in the text do no harm.
        const size_t open = entry.rfind(" (");
        ASSERT_NE(open, std::string::npos);
        ASSERT_EQ(entry.back(), ')');
        // Cuts the subsystem out of the entry. For "Hook (hud)" the size is 10 and open is 4, so
        // the cut starts at 6 and is 10 - 4 - 3 = 3 long, which gives "hud". The 3 stands for the
        // blank and the two brackets.
        EXPECT_EQ(notBuilt.count(entry.substr(open + 2, entry.size() - open - 3)), 1u);
    }
    // The game's rooms and the minigames answer the actions and conditions through their interfaces.
    EXPECT_NE(LogicScene(), nullptr);
    EXPECT_NE(LogicHud(), nullptr);
    EXPECT_NE(LogicItems(), nullptr);
    EXPECT_NE(LogicHiddenObjects(), nullptr);
    EXPECT_NE(LogicMinigames(), nullptr);
    // The engine's folders answer what a map asks of them; the dialogs their own accept or cancel, the
    // scene and the HUD what a map asks of them.
    EXPECT_NE(HierarchyInput(), nullptr);
    EXPECT_NE(HierarchyWidgets(), nullptr);
    EXPECT_NE(HierarchyProject(), nullptr);
    EXPECT_NE(HierarchyScenario(), nullptr);
    EXPECT_NE(HierarchyAudio(), nullptr);
    EXPECT_NE(HierarchyTexts(), nullptr);
    EXPECT_NE(HierarchyDialogs(), nullptr);
    EXPECT_NE(HierarchyScene(), nullptr);
    EXPECT_NE(HierarchyHud(), nullptr);
    // The switchers' item in hand, comments and HUD, the back key's new-item window and zoom, the
    // profiles' voice-over switch and the HUD room's view of the hidden-object scenes.
    EXPECT_NE(SwitcherItems(), nullptr);
    EXPECT_NE(SwitcherScene(), nullptr);
    EXPECT_NE(SwitcherHud(), nullptr);
    EXPECT_NE(ProjectItems(), nullptr);
    EXPECT_NE(ProjectHud(), nullptr);
    EXPECT_NE(ProfilesHud(), nullptr);
    EXPECT_NE(GetHudHiddenObjects(), nullptr);
    DestroyEngine();
}

// The root names a folder that is never made, so no pack is found and the file system refuses to
// start. Creation must then return null and undo what was already built.
TEST_F(EngineFixture, AFailedStartUpLeavesNothingHalfMade)
{
    g_view = {};
    // Registered before any engine exists: the list of callbacks does not belong to an engine, and
    // a start-up that fails runs it too.
    RegisterShutdownCallback(RecordManagers);
    SEngineStartParams params = Params();
    // Kept in a named variable because the parameters store only the pointer to its characters.
    const std::string emptyRoot = Path("empty/Game");
    params.rootPaths = emptyRoot.c_str();
    EXPECT_EQ(CreateEngine(params), nullptr);
    EXPECT_EQ(GetStartupError(), "no_packs");
    EXPECT_EQ(GetEngine(), nullptr);
    EXPECT_EQ(GetHost(), nullptr);
    // It was taken down as a normal shutdown is: callbacks first, while the managers made so far existed;
    // the managers after the file system were never made.
    EXPECT_EQ(g_view.calls, 1);
    // False here means that the locale system had not been made when the callback ran; the file
    // system comes before it in the start-up.
    EXPECT_FALSE(g_view.hadLocaleSystem);
    EXPECT_TRUE(g_view.config.expired());
    EXPECT_TRUE(g_view.fileSystem.expired());
    EXPECT_TRUE(g_view.variables.expired());
    EXPECT_TRUE(g_view.loadInfo.expired());
    EXPECT_TRUE(g_view.ioManager.expired());

    // The process may try again and start.
    IZull* engine = CreateEngine(Params());
    ASSERT_NE(engine, nullptr);
    // The reason from the failed try is not cleared by the test, so the successful start must have
    // done it.
    EXPECT_EQ(GetStartupError(), "");
    EXPECT_EQ(Text("GAME_TITLE"), "The Fixture");
}

// The language given at the start comes before the configured one, and with neither the choice is
// "en". The row with "de" configured and "en" given shows which of the two wins.
TEST_F(EngineFixture, ChoosesTheConfiguredLanguageAndReloadsTextsOnASwitch)
{
    struct Case {
        const char* configLanguage;
        const char* startLanguage;
        const char* language;
        const char* title;
    } cases[] = {
        {nullptr, nullptr, "en", "The Fixture"},
        {"de", nullptr, "de", "Die Vorlage"},
        {"de", "en", "en", "The Fixture"},
        {nullptr, "de", "de", "Die Vorlage"},
    };
    for (const Case& c : cases) {
        // Set before Params(), which writes it into the configuration file. A row without a
        // configured language leaves the option out altogether.
        configOptions = c.configLanguage ? std::string("<OPTION NAME=\"CURRENT_LANGUAGE\">") +
                                               c.configLanguage + "</OPTION>"
                                         : "";
        SEngineStartParams params = Params();
        params.language = c.startLanguage;
        IZull* engine = CreateEngine(params);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->GetCurrentLanguage(), c.language);
        EXPECT_EQ(Text("GAME_TITLE"), c.title);
        // Needed in each round, because CreateEngine would otherwise return the engine of the
        // previous row with its language.
        DestroyEngine();
    }

    IZull* engine = CreateEngine(Params());
    ASSERT_NE(engine, nullptr);
    // The order matters: the switch brings in the German packs, and only then can loading the
    // dictionaries find the German text file.
    engine->GetFileSystem()->SetLanguage("de");
    engine->GetLocaleSystem()->LoadDictionaries("");
    EXPECT_EQ(engine->GetCurrentLanguage(), "de");
    EXPECT_EQ(Text("GAME_TITLE"), "Die Vorlage");
}

TEST_F(EngineFixture, KeepsAConfiguredStartupProjectAndFillsAnEmptyOne)
{
    // An absent option and one that is present but empty end alike, with the project found in the
    // pack. A name that was configured stays, even though no such project file is in the fixture.
    for (const auto& [option, expected] : std::vector<std::pair<std::string, std::string>>{
             {"", "game.zullbinproj"},
             {"<OPTION NAME=\"STARTUP_PROJECT\"></OPTION>", "game.zullbinproj"},
             {"<OPTION NAME=\"STARTUP_PROJECT\">mine.zullproject"
              "</OPTION>",
              "mine.zullproject"}}) {
        configOptions = option;
        IZull* engine = CreateEngine(Params());
        ASSERT_NE(engine, nullptr);
        std::string project;
        EXPECT_TRUE(engine->GetConfig()->GetString("STARTUP_PROJECT", project));
        EXPECT_EQ(project, expected) << option;
        DestroyEngine();
    }
}

TEST_F(EngineFixture, StartOptionsOverrideTheConfiguration)
{
    // The 7 is a value that the defaults are expected to overwrite with 1. This differs from the
    // language and the startup project, whose configured values survive the start.
    configOptions = "<OPTION NAME=\"USE_SAVE\">7</OPTION>";
    SEngineStartParams params = Params();
    params.noMusic = 1;
    params.useAtlas = 0;
    params.moduleBaseName = "Demo";
    params.lowResourceMode = 1;
    IZull* engine = CreateEngine(params);
    ASSERT_NE(engine, nullptr);
    // Starts at a value that none of the checks expects, so a call that reports success without
    // writing would be noticed.
    int value = -5;
    // The defaults replace what the file said; only given options replace the defaults.
    EXPECT_TRUE(engine->GetConfig()->GetInt("USE_SAVE", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(engine->GetConfig()->GetInt("NO_MUSIC", value));
    EXPECT_EQ(value, 1);
    // Only music was switched off by the parameters. Sound stays at its default of 0, so the two
    // options are independent.
    EXPECT_TRUE(engine->GetConfig()->GetInt("NO_SOUND", value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(engine->UseAtlas());
    auto* core = static_cast<CZull*>(engine);
    EXPECT_EQ(core->GetModuleBaseName(), "Demo");
    EXPECT_TRUE(core->IsLowResourceMode());
    // The low-resource choice is made in the core object and must be passed on, since it is the
    // file system that picks the files.
    EXPECT_TRUE(engine->GetFileSystem()->IsLowResolution());
}

// The rows in other letter cases show that case does not matter. The last two rows and the null
// pointer all give 3, the answer for a name that is not matched.
TEST(EngineTables, RendererTypeCodes)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {{"Direct3D11", 7}, {"Direct3D10", 6}, {"Direct3D9", 0}, {"direct3d9", 0},
                 {"DIRECT3D9", 0},  {"Direct3D8", 2},  {"OpenGL", 1},    {"OpenGLSL", 5},
                 {"Null", -1},      {"null", -1},      {"Vulkan", 3},    {"", 3}};
    for (const auto& c : cases) {
        // The function takes a pointer to a string, so the literal needs a named string whose
        // address can be passed.
        const std::string text = c.text;
        EXPECT_EQ(GetRendererTypeCode(&text), c.code) << c.text;
    }
    EXPECT_EQ(GetRendererTypeCode(nullptr), 3);
}

TEST(EngineTables, LowResourceDecision)
{
    // Makes a device with the given display modes. The setting is a width and a height joined by a
    // colon; with a null pointer it is not set at all, which is a case of its own.
    auto device = [](std::vector<SDisplayMode> modes, const char* setting) {
        auto info = CreateDeviceTypeInfo(90, "test", "Test", modes, PLATFORM_WINDOWS);
        if (setting)
            info->SetSetting("LowResourcesResolution", setting);
        return info;
    };
    const auto small = device({{1024, 768, 1.0f}}, "1024:768");
    const auto large = device({{1280, 800, 1.0f}}, "1024:768");
    const auto noModes = device({}, "1024:768");
    const auto noSetting = device({{800, 600, 1.0f}}, nullptr);
    // Mode 1 is always on, and 2 and 5 are off even for the small device. Mode 0 compares a size
    // with the device's limit, where equal still counts as low: 1024 by 768 is on, 1025 by 768 is
    // off. A full given size replaces the device's own mode; a width without a height does not
    // switch it on. With no device, no display mode or no limit the answer is off.
    const struct {
        int mode;
        const IDeviceTypeInfo* device;
        float width, height;
        bool on;
    } cases[] = {
        {0, small.get(), -1, -1, true},     {0, large.get(), -1, -1, false},
        {0, noModes.get(), -1, -1, false},  {0, noSetting.get(), -1, -1, false},
        {0, nullptr, 640, 480, false},      {0, large.get(), 1024, 768, true},
        {0, small.get(), 1025, 768, false}, {0, large.get(), 1024, -1, false},
        {1, nullptr, -1, -1, true},         {2, small.get(), -1, -1, false},
        {5, small.get(), -1, -1, false},
    };
    int index = 0;
    for (const auto& c : cases)
        EXPECT_EQ(DecideLowResourceMode(c.mode, c.device, c.width, c.height), c.on) << "case " << index++;
}

TEST(EngineTables, ModulesAreSortedWithoutDuplicates)
{
    // The whole list is compared, so a changed order fails as well as a name that appears twice.
    EXPECT_EQ(GetStartupModuleNames(), (std::vector<std::string>{"FeaturePack", "Game", "TovikMinigames"}));
}

namespace {

// Writes each call into a log that several handlers share, so the order of calls between handlers
// can be checked and not just their number. The log is held by reference and must exist as long as
// the handlers are called.
class RecordingHandler : public IEngineHandler {
public:
    RecordingHandler(std::vector<std::string>& log, std::string name, bool takes)
        : m_log(log), m_name(std::move(name)), m_takes(takes)
    {
    }
    void OnNotify(int code) override { m_log.push_back(m_name + " notified " + std::to_string(code)); }
    bool TryHandle(int code) override
    {
        m_log.push_back(m_name + " asked " + std::to_string(code));
        // Runs after the call was logged and before the answer is given, which lets a test change
        // the engine's handler list in the middle of a dispatch.
        if (onTry)
            onTry();
        return m_takes;
    }
    std::function<void()> onTry;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_takes;
};

// Keeps the captions of the messages that reach it, in order of arrival, and drops the other two
// arguments.
class NullListener : public TovikTest::NullEditorListener {
public:
    void OnMessage(int, const std::string& caption, const std::string&) override
    {
        captions.push_back(caption);
    }
    std::vector<std::string> captions;
};

} // namespace

TEST(EngineServices, HandlersAreNotifiedThenAskedUntilOneTakesTheCode)
{
    CZull engine;
    std::vector<std::string> log;
    auto a = std::make_shared<RecordingHandler>(log, "a", false);
    auto b = std::make_shared<RecordingHandler>(log, "b", true);
    auto c = std::make_shared<RecordingHandler>(log, "c", false);
    engine.AddHandler(a);
    engine.AddHandler(b);
    engine.AddHandler(c);
    // Adding the same handler again makes a second entry, so it is told twice in each dispatch.
    engine.AddHandler(a);
    // All entries are notified first, then they are asked in order until one says yes. Here b
    // takes the code, so neither c nor the second entry of a is asked.
    EXPECT_TRUE(engine.DispatchToHandlers(4));
    EXPECT_EQ(log, (std::vector<std::string>{"a notified 4", "b notified 4", "c notified 4", "a notified 4",
                                             "a asked 4", "b asked 4"}));

    // Every entry of a removed handler goes; one that removes another while it is asked does not disturb
    // the call in progress.
    log.clear();
    engine.RemoveHandler(b);
    // While a is asked, c is taken out of the list. The dispatch in progress still asks c, and the
    // second entry of a then removes c again, which must do no harm.
    a->onTry = [&] { engine.RemoveHandler(c); };
    EXPECT_FALSE(engine.DispatchToHandlers(1));
    EXPECT_EQ(log, (std::vector<std::string>{"a notified 1", "c notified 1", "a notified 1", "a asked 1",
                                             "c asked 1", "a asked 1"}));
    a->onTry = nullptr;
    // One call removes both entries of a. The list is then empty, and a dispatch has nobody to
    // take the code and returns false.
    engine.RemoveHandler(a);
    log.clear();
    EXPECT_FALSE(engine.DispatchToHandlers(2));
    EXPECT_TRUE(log.empty());
}

// Editor mode starts off, is switched on by the first listener and is not switched off by removing
// it.
TEST(EngineServices, EditorModeStaysOnOnceAListenerWasAdded)
{
    CZull engine;
    EXPECT_FALSE(engine.IsEditorMode());
    auto listener = std::make_shared<NullListener>();
    engine.AddEditorModeListener(listener);
    EXPECT_TRUE(engine.IsEditorMode());
    engine.SetEditorNotificationsSuspended(true);
    EXPECT_TRUE(engine.AreEditorNotificationsSuspended());
    // The suspension set above is only a state to ask for: this message still arrives at the
    // listener.
    engine.GetEditorModeListener()->OnMessage(1, "reached", "");
    engine.RemoveEditorModeListener(listener);
    // The getter still gives an object to call after the last listener went, so callers need no
    // null check here; the message simply reaches nobody.
    engine.GetEditorModeListener()->OnMessage(1, "not reached", "");
    EXPECT_EQ(listener->captions, std::vector<std::string>{"reached"});
    EXPECT_TRUE(engine.IsEditorMode());
}

// Uses a core object that was never started, so these services must work without managers, packs
// or a device.
TEST(EngineServices, SmallServices)
{
    CZull engine;
    // The calls take both sides of each border: 4 and 12 give nothing, while 5 and 11 give a list.
    EXPECT_FALSE(engine.CreateDropDownList(4));
    EXPECT_FALSE(engine.CreateDropDownList(12));
    ASSERT_TRUE(engine.CreateDropDownList(5));
    EXPECT_EQ(engine.CreateDropDownList(11)->GetType(), 11);
    EXPECT_TRUE(engine.CreateSchemaSelection());
    EXPECT_FALSE(engine.CreateObjectByClassName("NoSuchClass"));
    EXPECT_FALSE(engine.FindObjectByGuid(ZULL_GUID::Generate()));
    // The pattern comes first, then the text, then the replacement. The three letters match as one
    // run, so a single "o" replaces them and "caaat" becomes "cot".
    EXPECT_EQ(engine.RegexReplace("a+", "caaat", "o"), "cot");
    EXPECT_TRUE(engine.RegexMatch("[0-9]+", "123"));
    // The search returns every match, not only the first: the digits 1 and 2.
    EXPECT_EQ(engine.RegexSearch("[0-9]", "a1b2").size(), 2u);
    auto object = std::make_shared<int>(3);
    engine.SetUserObject(object);
    EXPECT_EQ(engine.GetUserObject(), object);
    // Without a device there is no platform, which is reported as -1 and not as an error. The
    // language is empty in the same way.
    EXPECT_EQ(engine.GetPlatformType(), -1);
    EXPECT_EQ(engine.GetCurrentLanguage(), "");
    EXPECT_TRUE(engine.CreateImageParser());
}

// Writes a particle system with one child into memory, reads it back and then tries damaged and
// missing input.
TEST_F(EngineFixture, ParticleSystemsRoundTripThroughTheirFiles)
{
    // The hierarchy's own classes (its root among them) must be registered for a hierarchy to have a root.
    RegisterHierarchyObjectClasses();
    IZull* engine = CreateEngine(Params());
    ASSERT_NE(engine, nullptr);
    auto made = engine->CreateParticleSystem("", "sparks.tovikps", 1);
    ASSERT_TRUE(made);
    // The engine hands out the interface; adding an object to the system needs the concrete
    // hierarchy behind it.
    auto concrete = std::dynamic_pointer_cast<CHierarchy>(made);
    ASSERT_TRUE(concrete);
    ASSERT_TRUE(concrete->GetRoot());
    ASSERT_TRUE(concrete->CreateObjectByClassName("Spark", "CHierarchyObject", concrete->GetRoot()));

    auto writer = std::make_shared<CMemoryStreamWriter>();
    engine->WriteParticleSystem(made, writer);
    // Writing no system must add no bytes. The length check below covers this, because anything
    // written after the first system would make the stream longer than its prefix says.
    engine->WriteParticleSystem(nullptr, writer);
    const std::vector<unsigned char> bytes = writer->GetData();
    ASSERT_GT(bytes.size(), 4u);
    uint32_t length = 0;
    // The data starts with a four-byte length that counts the bytes after it, not itself. It is
    // copied out byte by byte because a byte buffer need not be aligned for a 32-bit number.
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, bytes.size() - 4);

    // The system's name is taken from the stream's name without folder and extension, so
    // "fx/sparks.tovikps" gives "sparks". The 3 must come back as the scope of its identifiers.
    auto loaded = engine->LoadParticleSystem(
        std::make_shared<CMemoryStreamReader>(bytes, "fx/sparks.tovikps"), 3, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "sparks");
    EXPECT_EQ(loaded->GetGuidScope(), 3);
    ASSERT_TRUE(loaded->GetRoot());
    ASSERT_EQ(loaded->GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(loaded->GetRoot()->GetChild(0)->GetName(), "Spark");

    // A damaged length gives an empty system, not a read past the data.
    std::vector<unsigned char> damaged = bytes;
    // On a little-endian machine this is the highest byte of the length, which becomes at least
    // 0x7F000000, or 2130706432 bytes, far more than the buffer holds.
    damaged[3] = 0x7F;
    auto fromDamaged = engine->LoadParticleSystem(
        std::make_shared<CMemoryStreamReader>(damaged, "damaged.tovikps"), 0, false);
    ASSERT_TRUE(fromDamaged);
    EXPECT_EQ(fromDamaged->GetRoot()->GetChildCount(), 0u);
    // No stream, no name and no file each give a null pointer, whereas a stream with damaged
    // content gives a system without children. Callers can tell the two apart.
    EXPECT_FALSE(engine->LoadParticleSystem(nullptr, 0, false));
    EXPECT_FALSE(engine->LoadParticleSystemFile("", 0, false));
    EXPECT_FALSE(engine->LoadParticleSystemFile("missing.tovikps", 0, false));
}

// The load info of the fixture describes only a "windows" device, yet the engine must start on
// other names too. No name means Windows, and a name that is not known leaves the platform type at
// -1 without failing the start.
TEST_F(EngineFixture, ThePlatformNamesTheDevice)
{
    const struct {
        const char* platform;
        float width, height;
        int platformType;
        bool lowResources;
    } cases[] = {
        {"macosx", -1, -1, PLATFORM_MACOSX, false},
        {nullptr, -1, -1, PLATFORM_WINDOWS, false},
        {"no_such_device", -1, -1, -1, false},
    };
    for (const auto& c : cases) {
        SEngineStartParams params = Params();
        params.platformName = c.platform;
        params.startWidth = c.width;
        params.startHeight = c.height;
        IZull* engine = CreateEngine(params);
        // The name is null in one row, so the message puts a word in its place rather than
        // streaming a null pointer.
        ASSERT_NE(engine, nullptr) << (c.platform ? c.platform : "default") << ": " << GetStartupError();
        EXPECT_EQ(engine->GetPlatformType(), c.platformType);
        EXPECT_EQ(static_cast<CZull*>(engine)->IsLowResourceMode(), c.lowResources);
        EXPECT_EQ(engine->GetFileSystem()->IsLowResolution(), c.lowResources);
        DestroyEngine();
    }
}

namespace {

// A log sink used to raise an exception in the middle of the start-up: it throws as soon as the
// index build logs something, which it does when packs are missing. Messages from other functions
// are dropped.
void ThrowOnMissingPack(const void*, int, const char*, int, const char* function, const char*)
{
    if (std::string(function) == "CFileSystem::BuildIndex")
        throw std::runtime_error("refused");
}

} // namespace

TEST_F(EngineFixture, AnExceptionDuringCreationTakesTheEngineDownAndReleasesTheLock)
{
    g_view = {};
    RegisterShutdownCallback(RecordManagers);
    SEngineStartParams params = Params();
    const std::string emptyRoot = Path("empty/Game");
    params.rootPaths = emptyRoot.c_str();
    // The sink is global, so the former one is kept and put back below. Were it left in place, the
    // later start in this test could be hit as well.
    const LogSinkFn previous = SetLogSink(ThrowOnMissingPack);
    // The exception must come out of CreateEngine itself. The macro catches it, so the lines that
    // restore the sink are reached in either case.
    EXPECT_THROW(CreateEngine(params), std::runtime_error);
    SetLogSink(previous);
    EXPECT_EQ(GetEngine(), nullptr);
    // The way out through an exception runs the shutdown callbacks once, just as an ordinary
    // failed start-up does.
    EXPECT_EQ(g_view.calls, 1);
    EXPECT_TRUE(g_view.config.expired());
    EXPECT_TRUE(g_view.fileSystem.expired());

    // Another thread can take the lock and start the engine.
    IZull* engine = nullptr;
    // Made anew because the first parameters point to the empty root.
    const SEngineStartParams good = Params();
    // Started from a second thread on purpose: a lock still held by this thread would block it,
    // whereas a lock that its owner may take twice would let this thread through and hide the
    // mistake.
    std::thread other([&] { engine = CreateEngine(good); });
    other.join();
    EXPECT_NE(engine, nullptr);
}
