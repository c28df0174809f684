// CProject: construction, the reflected settings, start-up with the first map, the start-up job, the
// per-frame update and shutdown, and the class record of the project object.
#include "project/project.h"

#include "audio/music_manager.h"
#include "audio/sound_manager.h"

#include "core/async_task.h"
#include "core/config.h"
#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/io_manager.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "platform/log.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/mechanics_sounds.h"
#include "project/project_hints.h"
#include "project/project_nodes.h"
#include "project/project_zoom_scene.h"
#include "project/save.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "widgets/active_widgets_filter.h"

#include <atomic>
#include <cctype>
#include <chrono>

namespace Tovik {

namespace {

std::atomic<bool> g_resetInput{false};
std::weak_ptr<CProject> g_runningProject;

// Whether an object's class name, or that of one of its ancestors above it, is exactly the name.
bool HasAncestorNamed(const std::shared_ptr<CHierarchyObject>& node, const char* className)
{
    if (!node)
        return false;
    for (HierarchyObjectPtr o = node->GetParentObject(); o; o = o->GetParentObject())
        if (o->GetClassName() == className)
            return true;
    return false;
}

// The developer console, which the engine makes only when a renderer exists.
std::shared_ptr<CConsole> ExistingConsole()
{
    IZull* engine = GetEngine();
    return engine && engine->GetRenderer() ? CConsole::GetInstance() : nullptr;
}

std::shared_ptr<IInput> EngineInput()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

} // namespace

bool CProject::IsInputResetRequested()
{
    return g_resetInput.load();
}

void CProject::RequestInputReset()
{
    g_resetInput = true;
}

std::shared_ptr<CProject> CProject::GetProjectInstance()
{
    return g_runningProject.lock();
}

CProject::CProject() : m_save(std::make_unique<CSave>(*this)) {}
CProject::~CProject()
{
    // Its save's keeper is asked no more by the reads of the player's files once the project is gone.
    CProfileManager::ForgetOwnersKeeper(&m_save->GetFilesKeeper());
}

IPlayerFilesKeeper* CProject::GetPlayerFilesKeeper()
{
    return &m_save->GetFilesKeeper();
}

bool CProject::TakePlayerFilesWrite()
{
    return m_save->WritePlayerFiles();
}

void CProject::WaitForPlayerFilesWrites()
{
    m_save->WaitForPlayerFilesWrites();
}

std::shared_ptr<CProject_Hierarchy> CProject::GetStartupNode() const
{
    return const_cast<reference_ptr<CProject_Hierarchy>&>(m_startupHierarchy).Lock();
}

std::string CProject::GetProfileFolderName() const
{
    if (m_survey)
        return m_gameName + "/Survey";
    return m_gameName + (m_isCE ? "/CE" : "/SE");
}

// ---- hooks ------------------------------------------------------------------------------------------------

void CProject::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyRoot::SetHierarchy(hierarchy);
    if (!hierarchy)
        return;
    g_runningProject = std::static_pointer_cast<CProject>(GetSelfObject());
    if (IZull* engine = GetEngine())
        if (auto config = engine->GetConfig()) {
            int useSave = 1;
            if (config->GetInt("USE_SAVE", useSave) && useSave == 0)
                m_savesDisabled = true;
        }
    hierarchy->SetProject(std::static_pointer_cast<CProject>(GetSelfObject()));
    if (auto profiles = CProfileManager::GetInstance())
        profiles->SetOwner(std::static_pointer_cast<CProject>(GetSelfObject()));
}

void CProject::DetachAll()
{
    if (auto input = EngineInput())
        if (auto manager = input->GetWidgetsInputManager())
            manager->RemoveInputObserver(GetSelfObject());
    CHierarchyRoot::DetachAll();
}

void CProject::OnInputKeyDown(int key, uint32_t)
{
    // Enter while the developer console is open hands its line to the next frame's developer commands.
    if (key == 19)
        if (auto console = ExistingConsole(); console && console->IsOpen()) {
            m_consoleLineEntered = true;
            return;
        }
    HandleKey(key);
}

void CProject::OnInputChar(int code)
{
    if (code <= 0 || code >= 255 || code == '\t' || !std::isprint(code))
        return;
    if (auto console = ExistingConsole())
        console->SetInputLine(console->GetInputLine() + char(code));
}

// ---- start-up ---------------------------------------------------------------------------------------------

void CProject::LoadNow(SProjectHierarchyEntry& entry)
{
    if (entry.map)
        entry.map->Load(entry.fileName, true);
    entry.loadPending = false;
}

void CProject::Start()
{
    SetupDisplaySizes();
    UpdateInputTransform();
    if (auto profiles = CProfileManager::GetInstance()) {
        profiles->SetGameFolderName(GetProfileFolderName());
        profiles->SetCompanyName(m_companyName);
        profiles->Load();
        SetAspectCorrection(profiles->IsAspectCorrection());
        // "FULLSCREEN" 0 in the configuration starts the game in its window whatever the player chose last.
        int fullScreenSetting = 1;
        if (IZull* engine = GetEngine())
            if (auto config = engine->GetConfig())
                config->GetInt("FULLSCREEN", fullScreenSetting);
        // The player's choice is kept for the profile even where the configuration starts in a window or
        // the switch is still to be made when the profile is next written.
        m_fullScreenChosen = profiles->IsFullscreen();
        SetFullScreen(profiles->IsFullscreen() && fullScreenSetting != 0);
    } else {
        SetAspectCorrection(false);
        SetFullScreen(false);
    }

    IZull* engine = GetEngine();
    std::shared_ptr<CHierarchy> own = GetOwner();
    std::shared_ptr<CProject_Hierarchy> startup = GetStartupNode();
    if (own && engine) {
        auto nodes = own->FindObjectsOfClass(CProject_Hierarchy::GetStaticClass());
        for (uint32_t i = 0; nodes && i < nodes->Count(); ++i) {
            auto node = std::static_pointer_cast<CProject_Hierarchy>(nodes->GetObjectAt(i));
            if (node->IsKindOf(CProject_Zoom::GetStaticClass()))
                continue;
            const std::string& fileName = node->GetFileName();
            if (fileName.empty() || HasAncestorNamed(node, "CProject_GameContent"))
                continue;
            std::shared_ptr<CHierarchy> map = engine->CreateHierarchy(false);
            if (!map)
                continue;
            map->SetProject(std::static_pointer_cast<CProject>(GetSelfObject()));
            map->SetGuidScope(m_hierarchyScope);
            SProjectHierarchyEntry& entry = m_hierarchyTable[node.get()];
            entry.contentEntry = false;
            entry.map = map;
            entry.fileName = fileName;
            entry.loadPending = true;
            if (node == startup)
                LoadNow(entry);
            if (node->GetName().find("MainMenu") != std::string::npos || node->IsMainMenu())
                LoadNow(entry);
            if (node->IsMainMenu())
                m_mainMenuNode = node;
            if (node->IsKindOf(CProject_Templates::GetStaticClass())) {
                LoadNow(entry);
                if (!m_templatesMap) {
                    m_templatesMap = map;
                    SetTemplatesNode(map->GetRoot());
                }
            }
        }
    }
    // The table's nodes are kept alive by the project's own hierarchy; the keys are their addresses.

    std::shared_ptr<CIOManager> io = engine ? engine->GetIOManager() : nullptr;
    m_startupTask = io ? io->CreateTask() : nullptr;
    bool started = false;
    if (m_startupTask) {
        std::weak_ptr<CProject> self = std::static_pointer_cast<CProject>(GetSelfObject());
        m_startupTask->SetWork(
            [self](const std::shared_ptr<IAsyncTask>&) {
                if (auto project = self.lock())
                    project->RunStartupJob();
            },
            false);
        started = m_startupTask->Start(0);
    }
    if (!started) {
        m_startupTask.reset();
        RunStartupJob();
    }

    if (auto input = EngineInput())
        if (auto manager = input->GetWidgetsInputManager())
            manager->AddInputObserver(GetSelfObject(), {});
}

void CProject::RunStartupJob()
{
    std::string dialogFiles;
    for (auto& [node, entry] : m_hierarchyTable) {
        if (!entry.loadPending)
            continue;
        LoadNow(entry);
        if (entry.map && node->IsKindOf(CProject_Dialogs::GetStaticClass())) {
            RegisterDialogs(static_cast<CProject_Dialogs*>(node)->m_contentType, entry.map);
            dialogFiles += (dialogFiles.empty() ? "" : ", ") + entry.fileName;
        }
        if (node->IsKindOf(CProject_Achievements::GetStaticClass()))
            m_achievements = node->GetSelfObject();
    }
    // A name screen kept in any map of the project (the menu's, a splash's) makes a game that asks its
    // players' names, not only one in a dialogs map.
    for (auto& [node, entry] : m_hierarchyTable)
        if (entry.map)
            NoteNameScreen(entry.map);
    if (std::shared_ptr<CHierarchy> own = GetOwner()) {
        auto contents = own->FindObjectsOfClass(CProject_GameContent::GetStaticClass());
        for (uint32_t i = 0; contents && i < contents->Count(); ++i) {
            auto content = std::static_pointer_cast<CProject_GameContent>(contents->GetObjectAt(i));
            content->PrepareHierarchyTable();
            int type = content->GetContentType();
            if (type >= 0 && type < 3)
                m_contentParts[size_t(type)] = content;
        }
    }
    WarnOfNoInGameMenu(dialogFiles);
}

std::shared_ptr<CHierarchy> CProject::LoadStartup()
{
    m_startupCountdown = 2.0f;
    std::shared_ptr<CProject_Hierarchy> node = GetStartupNode();
    if (!node)
        return nullptr;
    if (auto content = FindGameContentAncestor(node)) {
        if (m_startupTask) {
            m_startupTask->Wait();
            m_startupTask.reset();
        }
        m_currentContent = content;
        content->Load(false);
        m_contentLoaded = true;
    } else {
        // The main menu's round of set-up and release draws nothing, so it waits for the first frame: the
        // update of the frame after it runs it.
        for (auto& [key, entry] : m_hierarchyTable) {
            if (key->GetName().find("MainMenu") == std::string::npos)
                continue;
            m_menuWarmUp = entry.map;
            m_menuWarmUpDue = false;
            break;
        }
    }
    m_currentNode = node;
    m_inMainMenu = node->IsMainMenu();
    if (node->GetFileName().empty())
        return m_activeMap;
    m_activeMap = GetMapFor(node);
    if (!m_activeMap)
        return m_activeMap;
    // Plain, cut-scene and start-up maps show no HUD; every other node takes the content part's HUD scene.
    const std::string& nodeClass = node->GetClassName();
    if (nodeClass != "CProject_Hierarchy" && nodeClass != "CProject_CutScene" &&
        nodeClass != "CProject_StartupMap")
        AttachHud(false, true);
    AttachCursorObject(m_activeMap);
    m_activeMap->CreateGraphics();
    // The graphics layer's per-map drawing state starts afresh with a new map; it keeps none today.
    SuspendSwitchers();
    RefreshWidgetOverlay(true);
    if (auto input = EngineInput())
        if (auto manager = input->GetWidgetsInputManager())
            manager->GetActiveWidgetsFilter().ClearAll();
    m_activeMap->Activate();
    if (auto console = ExistingConsole())
        console->SetHierarchy(m_activeMap);
    return m_activeMap;
}

bool CProject::SelectStartupHierarchy(const std::string& text)
{
    std::shared_ptr<CHierarchy> own = GetOwner();
    if (!own)
        return false;
    auto nodes = FindObjectsOfClass(CProject_Hierarchy::GetStaticClass());
    for (uint32_t i = 0; nodes && i < nodes->Count(); ++i) {
        auto node = std::static_pointer_cast<CProject_Hierarchy>(nodes->GetObjectAt(i));
        if (node->GetCheat() == text || node->GetName() == text || node->GetFullName() == text) {
            m_startupHierarchy = node;
            return true;
        }
    }
    return false;
}

// ---- the frame --------------------------------------------------------------------------------------------

void CProject::WarmUpMainMenu()
{
    std::shared_ptr<CHierarchy> menu = m_menuWarmUp.lock();
    m_menuWarmUp.reset();
    m_menuWarmUpDue = false;
    // A menu shown by now (the start-up map itself, or one switched to) keeps the graphics it has.
    if (!menu || menu->AreGraphicsCreated())
        return;
    menu->CreateGraphics();
    menu->ReleaseGraphics();
}

void CProject::Update(double dt)
{
    using Clock = std::chrono::steady_clock;
    const auto updateStart = Clock::now();
    if (m_menuWarmUpDue)
        WarmUpMainMenu();
    PlotFrameTimings();
    const double scaled = dt * double(m_timeScale);
    const float scaledF = float(scaled);
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;

    if (g_resetInput && !m_fastForward && input) {
        input->Reset(true);
        g_resetInput = false;
    }
    if (m_activeMap && input)
        input->Update(m_activeMap);
    UpdateInputCursor();
    HandleDeveloperCommands();
    UpdatePointerCursor();

    if (m_startupCountdown > 0.0f) {
        m_startupCountdown -= scaledF;
        if (m_startupCountdown <= 0.0f)
            QueryRenderToBitmap();
    }
    if (std::shared_ptr<CHierarchy> own = GetOwner())
        own->Update(scaledF);
    m_paused = m_fastForward ? false : ComputePaused(scaledF);
    FireTrigger("UpdateWorkingThread");
    // Cues declared by objects of maps loaded on the loader thread join the table here.
    FilePendingMechanicsSounds();
    // Sound stands still while paused; music keeps running.
    if (std::shared_ptr<CHierarchy> own = GetOwner(); !own || !own->IsEditorMode()) {
        UpdateSoundManager(m_paused ? 0.0f : scaledF);
        CMusicManager::UpdateInstance(scaledF);
    }

    // The start-up job ends on its worker; the task is dropped here once it has finished.
    if (m_startupTask && !m_startupTask->IsRunning()) {
        m_startupTask->Wait();
        m_startupTask.reset();
    }
    bool ready = false;
    if (!m_startupTask)
        TakeSwitchRequest(ready);
    if (m_currentNode && IsInsideGameContent(m_currentNode) && ready)
        CloseZoomForSwitch(m_switchRequest.target);
    if (ready && !m_switching) {
        PrefetchMapPictures(m_switchRequest.target);
        std::shared_ptr<CHierarchySwitcher> requester = m_switchRequest.requester.lock();
        if (!requester || !requester->IsNoFade())
            PlayTransition(1, m_currentNode);
        else
            NotifyOnFadeOutEnd(SEventCallInfo{});
    }
    FireTrigger("SwitchMap");
    if (auto trigger = GetTrigger(std::string_view("SwitchMap")))
        while (trigger->GetConnectionCount() > 0)
            trigger->RemoveConnection(0);

    if (m_activeMap) {
        const auto mapStart = Clock::now();
        RefreshWidgetOverlay(true);
        m_activeMap->Update(m_paused ? 0.0f : scaledF);
        if (engine)
            if (auto cursor = engine->GetCursor())
                cursor->Update(m_paused ? 0.0f : scaledF);
        m_mapUpdateTime =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mapStart).count();
    }
    // After a fast-forward step every flight of the active map completes at once.
    if (m_fastForward && FastForwardStep() && m_activeMap)
        m_activeMap->FinishAllFlights(kFastForwardFlightsPass);
    // The achievements node is the start-up job's until the job has ended.
    if (!m_startupTask) {
        ConnectAchievements();
        if (auto achievements = GetAchievements())
            achievements->ProcessGameEvents();
    }
    while (!m_deferredRemovals.empty()) {
        std::weak_ptr<CHierarchyObject> last = m_deferredRemovals.back();
        m_deferredRemovals.pop_back();
        if (auto object = last.lock())
            if (auto owner = object->GetOwner())
                owner->DeleteObject(object);
    }
    // The save comes last in the frame, once the work of every action list run in it is whole: the
    // achievements they earned are taken and the objects they removed are gone.
    m_save->Update(float(dt));
    m_updateTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - updateStart).count();
}

void CProject::TakeSwitchRequest(bool& ready)
{
    ready = false;
    if (auto jump = m_jumpTarget.Lock()) {
        m_switchRequest.target = jump;
        m_switchRequest.first.reset();
        m_jumpTarget.Reset();
        m_switchRequest.requester.reset();
        ready = true;
    } else if (m_mainMenuRequested) {
        // The request stays set until the switch takes it (the switch reads it as "menu asked"); once its
        // fade-out has begun, or has ended and the switch waits for "SwitchMap", it is not started again:
        // a second start would run a second switch after the first had cleared the target.
        std::shared_ptr<CTrigger> switchMap = GetTrigger(std::string_view("SwitchMap"));
        if (m_switching || (switchMap && switchMap->IsConnected(GetSelf(), "DoSwitchMap")))
            return;
        m_switchRequest.target = m_mainMenuNode.lock();
        m_switchRequest.first.reset();
        m_jumpTarget.Reset();
        m_switchRequest.requester.reset();
        ready = true;
        if (!m_switchRequest.target) {
            ready = false;
            m_mainMenuRequested = false;
        }
    } else if (m_activeMap && !m_switchRequest.requester.lock()) {
        ready = PickActivatedSwitcher(m_switchRequest, false);
    }
}

void CProject::CloseZoomForSwitch(const std::shared_ptr<CProject_Hierarchy>& target)
{
    // The current node's zoom scene closes its open zoom before the fade; when the target has a zoom scene
    // of its own only a pop-up closes, since the zoom stays in this node's scene.
    const bool targetHasZoom = target && target->GetCustomZoomScene();
    if (IProjectZoomScene* scene = AsProjectZoomScene(GetZoomSceneFor(m_currentNode)))
        scene->CloseForSwitch(targetHasZoom);
}

void CProject::ForceMainMenu()
{
    // (A save on its job is not waited for: the switch to the menu hands its own behind it.)
    if (m_currentContent)
        m_currentContent->WaitForLoadJob();
    if (m_activeMap)
        m_activeMap->DismissDialogs(); // nobody answered them
    m_mainMenuRequested = true;
}

std::shared_ptr<CProject_Achievements> CProject::GetAchievements() const
{
    if (!m_achievementsConnected)
        return nullptr;
    return CastByClassDescriptor<CProject_Achievements>(m_achievements);
}

void CProject::ConnectAchievements()
{
    if (m_achievementsConnected)
        return;
    m_achievementsConnected = true;
    auto node = CastByClassDescriptor<CProject_Achievements>(m_achievements);
    if (!node)
        return;
    auto entry = m_hierarchyTable.find(node.get());
    if (entry != m_hierarchyTable.end())
        node->SetAchievementMap(entry->second.map);
}

void CProject::OnSuspend(bool active)
{
    if (active)
        g_resetInput = true;
    if (m_currentContent)
        m_currentContent->SetClockStopped(!active);
}

bool CProject::RequestScreenshot()
{
    if (IZull* engine = GetEngine())
        if (auto renderer = engine->GetRenderer())
            renderer->RequestFrameCapture();
    return true;
}

// ---- class record -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CProject, CLASS_FLAG_FIELDS | CLASS_MARK_8 | CLASS_MARK_10)
{
    bind.Field("StartUp Hierarchy", &CProject::m_startupHierarchy)
        .Description("Select a hierarchy to load as the first one when the game is launched.");
    bind.Field("Common ZoomScene", &CProject::m_commonZoomScene)
        .Description("Default zoom scene to be used if a custom one is not set for a location.");
    bind.Field("SurveyUrl", &CProject::m_surveyUrl);
    bind.Field("Game ID CE", &CProject::m_gameIdCE);
    bind.Field("Game ID SE", &CProject::m_gameIdSE);
    bind.Field("is_ce", &CProject::m_isCE, FIELD_EDITOR_1);
    bind.Field("Survey", &CProject::m_survey);
    bind.Field("Widescreen Project", &CProject::m_widescreenProject);
    bind.Field("Native Resolution", &CProject::m_nativeResolution).Flags(64);
    bind.Field("Game name", &CProject::m_gameName);
    bind.Field("Company name", &CProject::m_companyName);
    bind.Field("Version", &CProject::m_version);
    bind.Field("Override Scene Deformation", &CProject::m_overrideSceneDeformation);
    bind.Field("Default Credentials", &CProject::m_defaultCredentials).Flags(64);
    bind.Field("In Game Menu Class Name", &CProject::m_inGameMenuClassName).Flags(64);
    bind.Function(MakeFunctionDef("QueryRenderToBitmap", &CProject::QueryRenderToBitmap));
    bind.Function(MakeFunctionDef("NotifyOnFadeOutEnd", &CProject::NotifyOnFadeOutEnd));
    bind.Function(MakeFunctionDef("OnInGameMenuDialogHide", &CProject::OnInGameMenuDialogHide));
    bind.Function(MakeFunctionDef("DoSwitchMap", &CProject::DoSwitchMap));
    bind.Event(MakeTriggerDef<void()>("OnFocusLost"));
    bind.Event(MakeTriggerDef<void()>("OnShowInGameMenu"));
    bind.Event(MakeTriggerDef<void()>("OnLoadingThreadDone"));
    bind.Event(MakeTriggerDef<void()>("OnSavingThreadDone"));
    bind.Event(MakeTriggerDef<void()>("OnOpenDialog"));
    bind.Event(MakeTriggerDef<void()>("SwitchMap"));
    bind.Event(MakeTriggerDef<void()>("OnShowDialog"));
    bind.Event(MakeTriggerDef<void()>("OnHideDialog"));
    bind.Event(MakeTriggerDef<void()>("UpdateWorkingThread"));
}

} // namespace Tovik
