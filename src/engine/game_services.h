// The game services behind the application shell: the engine, the desktop input source, the frame timer
// and the startup project, as the shell's IApplicationGame interface asks for them.
#pragma once

#include "input/frame_timer.h"
#include "platform/application.h"

#include <memory>

class Win32LowLevelInputSource;

namespace Tovik {

class CProject;
struct SEngineStartParams;

class CGameServices : public IApplicationGame {
public:
    CGameServices();
    ~CGameServices() override;

    // Start parameters for CreateEngine beyond the shell's fixed ones (tests and benchmarks point the
    // engine at their own files); the host is always the shell's.
    void SetStartOverrides(const SEngineStartParams& params);

    bool CreateEngine(IHost* host, std::string& error) override;
    void DestroyEngine() override;
    bool HasDevice() override;
    std::vector<SAppDisplayMode> GetDisplayModes() override;
    void AttachInput(Win32::HWindow window) override;
    void ReleaseInput() override;
    bool HasInputSource() override { return m_input != nullptr; }
    bool OfferMessage(Win32::HWindow window, std::uint32_t message, Win32::WParam wParam,
                      Win32::LParam lParam) override;
    void SetInputClientSize(int width, int height) override;
    void InputFocusLost() override;
    void InputFocusGained() override;
    void RegisterObjectLibraries() override;
    bool GetConfigString(const std::string& key, std::string& out) override;
    void SetConfigString(const std::string& key, const std::string& value) override;
    bool GetConfigInt(const std::string& key, int& out) override;
    void SetConfigInt(const std::string& key, int value) override;
    std::string Localize(const std::string& key, const std::string& engineWords) override;
    void ResetTimer() override { m_timer.Reset(); }
    void PauseTimer() override { m_timer.Pause(); }
    void ResumeTimer() override { m_timer.Resume(); }
    void SampleTimer(double& runningTime, double& absoluteTime, double& delta) override;
    bool LoadProject(const std::string& name) override;
    bool HasProject() override { return m_project != nullptr; }
    void ReleaseProject() override;
    void ProjectUpdate(double dt) override;
    void ProjectRender() override;
    bool ProjectIsFullScreen() override;
    bool ProjectIsFastForwarding() override;
    bool ProjectIsCE() override;
    std::string ProjectName() override;
    void ProjectSetApplication(ITovikApp* application) override;
    std::string ProjectPlayerDataFolder() override;
    float ProjectGetAspectRatio() override;
    void ProjectSetScreenSize(float width, float height) override;
    void ProjectStart() override;
    void ProjectLoadStartup() override;
    void ProjectShowInGameMenu(bool immediate) override;
    void ProjectOnSuspend(bool active) override;
    void ProjectOnPaint() override;
    bool ProjectRequestScreenshot() override;
    bool ProjectCanLeaveFullScreen() override;
    void ProjectShowBadScreenSizeDialog() override;
    bool ProjectSetRendererFullScreen() override;
    void ProjectApplyWindowModeSwitch(bool ok) override;
    int ProjectGetDisplayWidth() override;
    int ProjectGetDisplayHeight() override;
    void ProjectShutdown(bool openSurvey) override;

    const std::shared_ptr<CProject>& GetProject() const { return m_project; }
    // Replaces the frame timer's clock (tests drive the frame delta).
    void SetTimerClock(CFrameTimer::CounterSource counter, std::int64_t frequency);

private:
    std::unique_ptr<SEngineStartParams> m_overrides;
    std::shared_ptr<CProject> m_project;
    std::shared_ptr<Win32LowLevelInputSource> m_input;
    CFrameTimer m_timer;
};

} // namespace Tovik
