// Engine creation and destruction: the process-wide engine state, CreateEngine building every manager in
// its fixed order under the engine lock, DestroyEngine releasing them in theirs, and the manager getters.
#include "engine/zull_engine.h"

#include "audio/audio_device.h"
#include "audio/music_manager.h"
#include "audio/sound_manager.h"
#include "core/config.h"
#include "core/engine_instance.h"
#include "core/game_variables.h"
#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "editor/build_system.h"
#include "editor/resource_info_manager.h"
#include "editor/texture_info_manager.h"
#include "effects/effect_manager.h"
#include "engine/register_classes.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "filesystem/locale_system.h"
#include "filesystem/lookup.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/io_manager.h"
#include "input/cursor.h"
#include "input/new_input.h"
#include "logic/logic_services.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/thread.h"
#include "platform/wall_clock.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "reflection/type_info.h"
#include "renderer/atlas_manager.h"
#include "scenario/curve_manager.h"
#include "widgets/hitmap_image.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

namespace {

// The engine and the managers it made; the getters read these without a lock, since they change only
// during creation and destruction.
struct SEngineState {
    CZull* engine = nullptr;
    IHost* host = nullptr;
    std::shared_ptr<CFileSystem> fileSystem;
    std::shared_ptr<CLocaleSystem> localeSystem;
    std::shared_ptr<CConfig> config;
    std::shared_ptr<CZullAtlasManager> atlasManager;
    std::shared_ptr<CJSONManager> variables;
    std::shared_ptr<CIOManager> ioManager;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CNewInput> input;
    std::shared_ptr<CCursor> cursor;
    std::shared_ptr<CCurveManager> curves;
    std::shared_ptr<CTextureInformationManager> textureInformation;
    std::shared_ptr<CResourceInformationManager> resourceInformation;
    std::shared_ptr<IAudioDevice> audioDevice;
    std::shared_ptr<ISoundManager> soundManager;
};

// Never destroyed: the engine is taken down by DestroyEngine alone, in its order. A process that ends
// while the engine runs (an exit() inside a library) leaves it to the system, so no static destructor
// tears down the renderer after the statics its drawables use are gone.
SEngineState& State()
{
    static SEngineState* state = new SEngineState;
    return *state;
}

// Made before main by a static initialiser, so two threads can never race to create it.
CCriticalSection g_engineLock;

void ApplyStartOverrides(IConfig& config, const SEngineStartParams& params)
{
    if (params.language)
        config.SetString("CURRENT_LANGUAGE", params.language);
    if (params.rendererType)
        config.SetString("RendererType", params.rendererType);
    if (params.rootPaths)
        config.SetString("FileSystem.RootPaths", params.rootPaths);
    if (params.useSave >= 0)
        config.SetInt("USE_SAVE", params.useSave);
    if (params.noMusic >= 0)
        config.SetInt("NO_MUSIC", params.noMusic);
    if (params.noSound >= 0)
        config.SetInt("NO_SOUND", params.noSound);
    if (params.useAtlas >= 0)
        config.SetInt("UseAtlas", params.useAtlas);
}

// Releases the managers in the fixed order and destroys the core object. The engine lock is held.
void ReleaseEngine()
{
    SEngineState& state = State();
    if (!state.engine)
        return;
    // Callbacks run on a copy, so one that registers another does not disturb the walk.
    const auto callbacks = TakeShutdownCallbacks();
    for (auto callback : callbacks) {
        if (callback)
            callback();
    }
    CProfileManager::ReleaseInstance();
    // The sound and music managers go first, then the audio system stops; the engine's copy of the device
    // goes after the console.
    state.soundManager.reset();
    ReleaseSoundManager();
    CMusicManager::DestroyInstance();
    DestroyAudioDevice();
    state.engine->DisconnectServices();
    state.config.reset();
    // The background checks of the mounted packs ask the engine's device: they end before it goes, even
    // when something still holds the file system.
    if (state.fileSystem)
        state.fileSystem->WaitForPackChecks();
    state.fileSystem.reset();
    state.localeSystem.reset();
    ReleaseEffectManager();
    state.input.reset();
    state.curves.reset();
    state.resourceInformation.reset();
    state.textureInformation.reset();
    state.cursor.reset();
    // The console's drawables go before the renderer that made them.
    CConsole::ReleaseInstance();
    state.audioDevice.reset();
    ReleaseHitmapCache();
    if (state.renderer)
        state.renderer->Shutdown();
    state.renderer.reset();
    state.ioManager.reset();
    if (state.atlasManager)
        state.atlasManager->Clear();
    state.atlasManager.reset();
    state.variables.reset();
    state.host = nullptr;
    SetEngineInstance(nullptr);
    delete state.engine;
    state.engine = nullptr;
    SetEngineDevice(nullptr);
    ReleaseRetiredXmlNodes();
}

// One line at start-up naming every hook that nothing has installed, with the folder or subsystem that
// answers it.
void LogWaitingServices()
{
    const std::vector<std::string> waiting = ListWaitingServices();
    if (waiting.empty())
        return;
    std::string text;
    for (const std::string& name : waiting)
        text += (text.empty() ? "" : ", ") + name;
    TOVIK_LOG(nullptr, LOG_INFO, "CreateEngine", "services waiting for a subsystem: %s", text.c_str());
}

// A start with a build name: the build of the project's build file (a "default..." build is made when
// missing) fills the load info, and its multivalue groups become the device's dictionaries.
void StartFromBuild(CZull& engine, const SEngineStartParams& params)
{
    // The build file is a map: the map reader needs the file system before the engine's services are all
    // connected.
    GetHierarchyServices().fileSystem = engine.GetFileSystem();
    CBuildSystem builds;
    auto build = builds.GetBuild(params.buildName);
    if (!build) {
        TOVIK_LOG(nullptr, LOG_WARNING, "CreateEngine", "build '%s' is not in the build file '%s'",
                  params.buildName, builds.GetFileName().c_str());
        return;
    }
    auto loadInfo = engine.GetLoadInfo();
    if (!loadInfo->LoadFromBuild(build, params.platformName, params.language)) {
        TOVIK_LOG(nullptr, LOG_WARNING, "CreateEngine", "build '%s' of '%s' has no resource set",
                  params.buildName, builds.GetFileName().c_str());
        return;
    }
    engine.GetPortingManager()->SetDictionaries(loadInfo->GetMultivalueGroups());
}

} // namespace

bool DecideLowResourceMode(int mode, const IDeviceTypeInfo* device, float startWidth, float startHeight)
{
    if (mode != 0)
        return mode == 1;
    const char* setting = device ? device->GetSetting("LowResourcesResolution") : nullptr;
    if (!setting)
        return false;
    const vec2 threshold = ParseVec2Text(setting);
    float width = 9999.0f;
    float height = 9999.0f;
    if (startWidth > 0.0f && startHeight > 0.0f) {
        width = startWidth;
        height = startHeight;
    } else if (!device->GetDisplayModes().empty()) {
        width = static_cast<float>(device->GetDisplayModes().front().width);
        height = static_cast<float>(device->GetDisplayModes().front().height);
    }
    return width <= threshold.x + 0.5f && height <= threshold.y + 0.5f;
}

int GetRendererTypeCode(const std::string* rendererType)
{
    if (!rendererType)
        return 3;
    static const struct {
        const char* name;
        int code;
    } kTypes[] = {{"Direct3D11", 7}, {"Direct3D10", 6}, {"Direct3D9", 0}, {"Direct3D8", 2},
                  {"OpenGL", 1},     {"OpenGLSL", 5},   {"Null", -1}};
    for (const auto& type : kTypes) {
        if (CompareNoCase(*rendererType, type.name) == 0)
            return type.code;
    }
    return 3;
}

std::vector<std::string> GetStartupModuleNames()
{
    std::vector<std::string> names{"TovikMinigames", "FeaturePack", "Game"};
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

IZull* CreateEngineEntry(IZull** engine, const SEngineStartParams& params)
{
    IZull* created = CreateEngine(params);
    if (engine)
        *engine = created;
    return created;
}

IZull* CreateEngine(const SEngineStartParams& params)
{
    // The class tables are built under the engine lock too: two threads starting the engine at once
    // would otherwise set up the same class records side by side.
    CScopedLock lock(g_engineLock);
    SetHost(params.host);
    // Every class record is made before the class tables are built; no object exists yet.
    RegisterEngineClasses();
    InitializeReflection();

    SEngineState& state = State();
    if (state.engine)
        return state.engine;
    // A reason left by an earlier failed attempt does not describe this one.
    SetStartupError("");

    try {
        SeedRandomNumbers(static_cast<unsigned>(GetWallClockSeconds()));
        CZull* engine = new CZull();
        state.engine = engine;
        SetEngineInstance(engine);
        state.host = params.host;
        engine->m_host = params.host;
        engine->m_emulatedDevice = params.emulatedDevice;

        const char* platform = params.platformName ? params.platformName : "windows";
        if (auto device = engine->GetPortingManager()->GetDeviceTypeByName(platform))
            engine->SetDevice(device);
        engine->m_lowResourceMode = DecideLowResourceMode(params.lowResourceMode, engine->m_device.get(),
                                                          params.startWidth, params.startHeight);

        state.config = std::make_shared<CConfig>(params.configPath);
        ApplyConfigDefaults(*state.config);
        ApplyStartOverrides(*state.config, params);

        state.ioManager = CIOManager::GetInstance();
        engine->m_loadInfo = std::make_shared<CLoadInfo>();
        engine->m_loadInfo->SetBuildReader(std::make_shared<CBuildResourceSetsReader>());
        state.variables = std::make_shared<CJSONManager>(
            [] { return GetEngine() ? GetEngine()->GetCurrentLanguage() : std::string(); },
            params.variablesPath ? params.variablesPath : "game.json");

        SFileSystemServices fileServices;
        fileServices.config = state.config;
        fileServices.loadInfo = engine->m_loadInfo;
        fileServices.variables = state.variables;
        fileServices.regexMatch = [](const std::string& text, const std::string& pattern) {
            return RegexMatch(pattern, text);
        };
        fileServices.setStartupError = [](const char* reason) { SetStartupError(reason ? reason : ""); };
        fileServices.lowResourcesMode = engine->m_lowResourceMode;
        fileServices.resourceState = [](const std::string& name) {
            const auto& manager = State().resourceInformation;
            return manager ? manager->GetUsageState(name) : 2;
        };
        state.fileSystem = std::make_shared<CFileSystem>(fileServices);
        if (!state.fileSystem->Init(true, engine->m_lowResourceMode)) {
            TOVIK_LOG(nullptr, LOG_ERROR, "CreateEngine", "the file system did not start: %s",
                      GetStartupError().c_str());
            // Nothing stays half-made: the managers made so far go in the order of a normal shutdown.
            ReleaseEngine();
            SetHost(nullptr);
            return nullptr;
        }

        std::string startupProject;
        if (!state.config->GetString("STARTUP_PROJECT", startupProject) || startupProject.empty())
            state.config->SetString("STARTUP_PROJECT", state.fileSystem->GetProjectPath());

        if (params.buildName)
            StartFromBuild(*engine, params);

        // The platform input source is attached by the application once the window exists.
        state.input = std::make_shared<CNewInput>();
        state.input->Init(state.input, CreateWidgetsInputManager());

        // The cursor service comes right after the input service.
        state.cursor = std::make_shared<CCursor>();

        // The curve manager loads every curve pack once, through the file system and the configuration.
        state.curves = CCurveManager::GetInstance();
        SCurveManagerServices curveServices;
        curveServices.openFile = [files =
                                      std::weak_ptr<CFileSystem>(state.fileSystem)](const std::string& name) {
            auto fileSystem = files.lock();
            return fileSystem ? fileSystem->OpenFile(name, true) : nullptr;
        };
        curveServices.openForWrite = [files = std::weak_ptr<CFileSystem>(state.fileSystem)](
                                         const std::string& name, const std::string& folder) {
            auto fileSystem = files.lock();
            return fileSystem ? fileSystem->OpenForWrite(name, folder, 0) : nullptr;
        };
        curveServices.getConfigString =
            [config = std::weak_ptr<CConfig>(state.config)](const std::string& key, std::string& out) {
                auto store = config.lock();
                return store && store->GetString(key, out);
            };
        state.curves->SetServices(std::move(curveServices));
        state.curves->LoadAll();

        // The resource tools' managers: nothing in the game runs them; the pack builder asks the resource
        // information manager which files are used.
        state.textureInformation = CTextureInformationManager::Create();
        state.resourceInformation = CResourceInformationManager::Create();

        SLocaleServices localeServices;
        localeServices.fileSystem = state.fileSystem;
        localeServices.loadInfo = engine->m_loadInfo;
        localeServices.variables = state.variables;
        localeServices.deviceDictionaries = [] {
            auto* engine = State().engine;
            return engine ? engine->GetPortingManager()->GetDeviceDictionariesText() : std::string();
        };
        state.localeSystem = CLocaleSystem::Create(localeServices);

        // The effect cache reads effect files through the file system, and hands a name without one to
        // the engine's loader of the editor form.
        CEffectManager::SServices effectServices;
        effectServices.openRead =
            [files = std::weak_ptr<CFileSystem>(state.fileSystem)](const std::string& name) {
                auto fileSystem = files.lock();
                return fileSystem ? fileSystem->OpenFile(name, true) : nullptr;
            };
        effectServices.loadEditorForm = [](const std::string& name) {
            if (IZull* engine = GetEngine())
                engine->LoadParticleSystemFile(name, 0, false);
        };
        CreateEffectManager(std::move(effectServices));

        state.atlasManager = std::make_shared<CZullAtlasManager>();
        state.atlasManager->SetServices({state.config, state.fileSystem, engine->m_loadInfo});
        state.atlasManager->Init();

        RegisterEngineClasses();

        if (params.moduleBaseName)
            engine->m_moduleBaseName = params.moduleBaseName;
        for (const std::string& module : GetStartupModuleNames())
            engine->LoadModule(module);

        engine->ConnectServices();
        if (engine->m_loadInfo && engine->m_loadInfo->HasLanguages())
            engine->LoadFonts(engine->m_loadInfo->GetFontDescription(), state.fileSystem->GetLanguage(),
                              1.0f);
        else
            engine->LoadFonts("", "", 1.0f);

        std::string rendererType;
        const bool hasRendererType = state.config->GetString("RendererType", rendererType);
        std::shared_ptr<IGfxRenderer> renderer;
        CreateGfxRenderer(renderer, params.host, engine,
                          GetRendererTypeCode(hasRendererType ? &rendererType : nullptr));
        state.renderer = std::dynamic_pointer_cast<CGfxRenderer>(renderer);

        // The console draws through the renderer; without one it is not made. Its own result is not used:
        // a console without drawables simply shows nothing.
        if (state.renderer) {
            std::shared_ptr<CConsole> console = CConsole::GetInstance();
            console->SetServices({state.fileSystem, state.localeSystem, state.atlasManager});
            console->Init(state.renderer);
        }

        // The real device (type 0); without a window or a sound output the engine runs without one. The
        // sound manager follows ("NO_SOUND" 1 mutes it; the device stays), then the music manager, which
        // "NO_MUSIC" 1 disables.
        CreateAudioDevice(state.fileSystem, engine, 0);
        state.audioDevice = Tovik::GetAudioDevice();
        CreateSoundManager();
        state.soundManager = CSoundManager::GetInstance();
        int noSound = 0;
        if (state.config->GetInt("NO_SOUND", noSound) && noSound == 1)
            CSoundManager::GetInstance()->DisableSound();
        CMusicManager::CreateInstance();
        int noMusic = 0;
        if (state.config->GetInt("NO_MUSIC", noMusic) && noMusic == 1)
            CMusicManager::GetInstance()->Disable();
        // The profile manager comes after the sound and music managers, whose volumes a selected profile
        // sets; the project's save slots, played time and started flags are answered by it from now on.
        CProfileManager::CreateInstance();
        UseProfileManager();
        LogWaitingServices();
        return engine;
    } catch (...) {
        ReleaseEngine();
        SetHost(nullptr);
        throw;
    }
}

std::shared_ptr<IInput> CZull::GetInput()
{
    return State().input;
}

std::shared_ptr<CCursor> CZull::GetCursor()
{
    return State().cursor;
}

std::shared_ptr<IAudioDevice> CZull::GetAudioDevice()
{
    return State().audioDevice;
}

std::shared_ptr<ISoundManager> CZull::GetSoundManager()
{
    return State().soundManager;
}

std::shared_ptr<ICurveManager> CZull::GetCurveManager()
{
    return State().curves;
}

void DestroyEngine()
{
    CScopedLock lock(g_engineLock);
    ReleaseEngine();
    SetHost(nullptr);
}

// ---- Manager getters --------------------------------------------------------------------------------

std::shared_ptr<IFileSystem> CZull::GetFileSystem()
{
    return State().fileSystem;
}

std::shared_ptr<CTextureInformationManager> CZull::GetTextureInformationManager()
{
    return State().textureInformation;
}

std::shared_ptr<CResourceInformationManager> CZull::GetResourceInformationManager()
{
    return State().resourceInformation;
}

std::shared_ptr<ILocaleSystem> CZull::GetLocaleSystem()
{
    return State().localeSystem;
}

std::shared_ptr<IConfig> CZull::GetConfig()
{
    return State().config;
}

std::shared_ptr<IZullAtlasManager> CZull::GetAtlasManager()
{
    return State().atlasManager;
}

std::shared_ptr<IJSONManager> CZull::GetJSONManager()
{
    return State().variables;
}

std::shared_ptr<CIOManager> CZull::GetIOManager()
{
    return State().ioManager;
}

std::shared_ptr<CGfxRenderer> CZull::GetRenderer()
{
    return State().renderer;
}

} // namespace Tovik
