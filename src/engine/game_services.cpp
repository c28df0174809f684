// The game services behind the application shell: engine creation with the shell's start options, the
// desktop input source, the frame timer, the localised texts and the startup project's operations.
#include "engine/game_services.h"

#include "core/config.h"
#include "core/device_type_info.h"
#include "core/zull.h"
#include "filesystem/locale_system.h"
#include "input/input_service.h"
#include "input/win32_low_level_input_source.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/register_minigames.h"
#include "platform/log.h"
#include "platform/platform_files.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_loader.h"
#include "title/title_library.h"

namespace Tovik {

CGameServices::CGameServices() = default;
CGameServices::~CGameServices() = default;

// Keeps a private copy, so changes the caller later makes to its own struct have no effect here.
// CreateEngine is the reader, so the call must come before it; a second call replaces the first
// copy whole rather than merging with it.
void CGameServices::SetStartOverrides(const SEngineStartParams& params)
{
    m_overrides = std::make_unique<SEngineStartParams>(params);
}

// Success is judged by the engine pointer the entry call fills in. The error text is written only
// on failure; on success the caller's string keeps whatever it held.
bool CGameServices::CreateEngine(IHost* host, std::string& error)
{
    // Works on a copy, so the host and the default platform name set below never reach the stored
    // overrides, and a later CreateEngine starts from the same values again.
    SEngineStartParams params = m_overrides ? *m_overrides : SEngineStartParams{};
    // The host argument wins over any host in the overrides, while the platform name is a default
    // that gives way to one already set.
    params.host = host;
    if (!params.platformName)
        params.platformName = "windows";
    IZull* engine = nullptr;
    CreateEngineEntry(&engine, params);
    if (!engine) {
        error = GetStartupError();
        return false;
    }
    return true;
}

void CGameServices::DestroyEngine()
{
    // The namespace must be spelled out: the bare name would find this method itself and recurse
    // without end.
    Tovik::DestroyEngine();
}

bool CGameServices::HasDevice()
{
    IZull* engine = GetEngine();
    return engine && engine->GetDevice();
}

// Without an engine or a device the list comes back empty, so a caller must be ready for no modes
// at all.
std::vector<SAppDisplayMode> CGameServices::GetDisplayModes()
{
    std::vector<SAppDisplayMode> modes;
    IZull* engine = GetEngine();
    if (auto device = engine ? engine->GetDevice() : nullptr)
        for (const SDisplayMode& mode : device->GetDisplayModes())
            modes.push_back({mode.width, mode.height, mode.scale});
    return modes;
}

// The new source replaces any earlier one and is kept even when there is no engine or input
// service to hand it to. In that case OfferMessage still reaches it, but nothing here connects it
// to an engine created later; that takes another call.
void CGameServices::AttachInput(Win32::HWindow window)
{
    m_input = Win32LowLevelInputSource::Create(window);
    IZull* engine = GetEngine();
    if (m_input && engine)
        if (auto input = engine->GetInput())
            input->SetInputSource(m_input);
}

void CGameServices::ReleaseInput()
{
    // The engine lets go of the source first and the member is dropped after, so the input service
    // is not left set to a source this object has already given up.
    if (IZull* engine = GetEngine())
        if (auto input = engine->GetInput())
            input->SetInputSource(nullptr);
    m_input.reset();
}

bool CGameServices::OfferMessage(Win32::HWindow window, std::uint32_t message, Win32::WParam wParam,
                                 Win32::LParam lParam)
{
    return m_input && m_input->HandleMessage(window, message, lParam, wParam);
}

// A size given while no source is attached is not remembered, so it has to be given again after
// AttachInput.
void CGameServices::SetInputClientSize(int width, int height)
{
    if (m_input)
        m_input->SetClientSize(width, height);
}

void CGameServices::InputFocusLost()
{
    if (m_input)
        m_input->OnFocusLost();
}

void CGameServices::InputFocusGained()
{
    if (m_input)
        m_input->OnFocusGained();
}

// Needs a live engine: called before CreateEngine it registers nothing and reports nothing. A
// minigames library that cannot be created is skipped, and the external libraries are still
// registered.
void CGameServices::RegisterObjectLibraries()
{
    IZull* engine = GetEngine();
    if (!engine)
        return;
    if (std::shared_ptr<TovikMinigamesObjectsLibrary> minigames =
            TovikMinigamesObjectsLibrary::Create(engine, MinigameCollections()))
        engine->AddObjectLibrary(minigames);
    ExternalObjectsLibrary::Register(engine);
}

// False covers both a missing engine or config and a failed lookup. In the first case out is left
// untouched, so a caller can preload it with a default.
bool CGameServices::GetConfigString(const std::string& key, std::string& out)
{
    IZull* engine = GetEngine();
    auto config = engine ? engine->GetConfig() : nullptr;
    return config && config->GetString(key, out);
}

// With no engine or config the value is dropped silently.
void CGameServices::SetConfigString(const std::string& key, const std::string& value)
{
    IZull* engine = GetEngine();
    if (auto config = engine ? engine->GetConfig() : nullptr)
        config->SetString(key, value);
}

bool CGameServices::GetConfigInt(const std::string& key, int& out)
{
    IZull* engine = GetEngine();
    auto config = engine ? engine->GetConfig() : nullptr;
    return config && config->GetInt(key, out);
}

void CGameServices::SetConfigInt(const std::string& key, int value)
{
    IZull* engine = GetEngine();
    if (auto config = engine ? engine->GetConfig() : nullptr)
        config->SetInt(key, value);
}

// engineWords is the fallback text: it is returned unchanged when there is no locale system, and
// passed along as the alternative when there is one.
std::string CGameServices::Localize(const std::string& key, const std::string& engineWords)
{
    IZull* engine = GetEngine();
    auto locale = engine ? engine->GetLocaleSystem() : nullptr;
    return locale ? locale->GetTextOr(key.c_str(), engineWords) : engineWords;
}

void CGameServices::SampleTimer(double& runningTime, double& absoluteTime, double& delta)
{
    m_timer.Sample(runningTime, absoluteTime, delta);
}

// Replaces the timer as a whole, so nothing the old one gathered from earlier samples carries over
// to the next SampleTimer.
void CGameServices::SetTimerClock(CFrameTimer::CounterSource counter, std::int64_t frequency)
{
    m_timer = CFrameTimer(counter, frequency);
}

bool CGameServices::LoadProject(const std::string& name)
{
    IZull* engine = GetEngine();
    // The old project is still held while the new one loads, and is let go by the assignment. A
    // failed load therefore leaves no project, not the previous one.
    m_project = engine ? Tovik::LoadProject(*engine, name, 0, false) : nullptr;
    if (!m_project)
        TOVIK_LOG(nullptr, LOG_ERROR, "CGameServices::LoadProject", "the project '%s' cannot be loaded",
                  name.c_str());
    return m_project != nullptr;
}

void CGameServices::ReleaseProject()
{
    m_project.reset();
}

// This and the other Project calls below use m_project without a test, so they are valid only
// between a successful LoadProject and ReleaseProject. ProjectPlayerDataFolder is the exception:
// it checks and answers with an empty string.
void CGameServices::ProjectUpdate(double dt)
{
    m_project->Update(dt);
}

void CGameServices::ProjectRender()
{
    m_project->Render();
}

bool CGameServices::ProjectIsFullScreen()
{
    return m_project->IsFullScreen();
}

bool CGameServices::ProjectIsFastForwarding()
{
    return m_project->IsFastForwarding();
}

bool CGameServices::ProjectIsCE()
{
    return m_project->IsCE();
}

std::string CGameServices::ProjectName()
{
    return m_project->GetName();
}

void CGameServices::ProjectSetApplication(ITovikApp* application)
{
    m_project->SetApplication(application);
}

std::string CGameServices::ProjectPlayerDataFolder()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    if (!m_project || !profiles)
        return std::string();
    // The names the project's start gives the profiles, given now: the folder is locked before anything
    // in it is read or written.
    profiles->SetGameFolderName(m_project->GetProfileFolderName());
    profiles->SetCompanyName(m_project->GetCompanyName());
    // The folder is asked for only after both names are set, then mapped to its program data
    // location and last turned into an operating system path.
    return ToOsPath(MapProgramDataPath(profiles->GetProfileFolder()));
}

float CGameServices::ProjectGetAspectRatio()
{
    return m_project->GetAspectRatio();
}

void CGameServices::ProjectSetScreenSize(float width, float height)
{
    m_project->SetScreenSize({width, height});
}

void CGameServices::ProjectStart()
{
    m_project->Start();
}

void CGameServices::ProjectLoadStartup()
{
    m_project->LoadStartup();
}

void CGameServices::ProjectShowInGameMenu(bool immediate)
{
    m_project->ShowInGameMenu(immediate);
}

void CGameServices::ProjectOnSuspend(bool active)
{
    m_project->OnSuspend(active);
}

void CGameServices::ProjectOnPaint()
{
    m_project->OnPaint();
}

bool CGameServices::ProjectRequestScreenshot()
{
    return m_project->RequestScreenshot();
}

bool CGameServices::ProjectCanLeaveFullScreen()
{
    return m_project->CanLeaveFullScreen();
}

void CGameServices::ProjectShowBadScreenSizeDialog()
{
    m_project->ShowBadScreenSizeDialog();
}

bool CGameServices::ProjectSetRendererFullScreen()
{
    return m_project->SetRendererFullScreen();
}

void CGameServices::ProjectApplyWindowModeSwitch(bool ok)
{
    m_project->ApplyWindowModeSwitch(ok);
}

int CGameServices::ProjectGetDisplayWidth()
{
    return m_project->GetDisplayWidth();
}

int CGameServices::ProjectGetDisplayHeight()
{
    return m_project->GetDisplayHeight();
}

// Shuts the project down but keeps holding it; the reference goes with ReleaseProject, or when
// another LoadProject replaces it.
void CGameServices::ProjectShutdown(bool openSurvey)
{
    m_project->Shutdown(openSurvey);
}

} // namespace Tovik
