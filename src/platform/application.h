// The application shell: one window, the engine start through the entry's game services, the message
// loop with one frame per idle turn, suspend and resume, the deferred window-mode switch, the
// single-instance guard and the orderly end. The shell calls the engine and the project only through
// IApplicationGame, which the process entry gives it.
#pragma once

#include "platform/folder_lock.h"
#include "platform/host.h"
#include "platform/tovik_app.h"
#include "platform/win32/win32_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// One display mode of the device: size and scale.
struct SAppDisplayMode {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};

// What the shell needs of the engine, the input source, the frame timer and the project.
class IApplicationGame {
public:
    virtual ~IApplicationGame() = default;

    // The engine: created with the host (false when it cannot start, the reason in `error`), destroyed.
    virtual bool CreateEngine(IHost* host, std::string& error) = 0;
    virtual void DestroyEngine() = 0;
    virtual bool HasDevice() = 0;
    virtual std::vector<SAppDisplayMode> GetDisplayModes() = 0;
    // The platform input source for the window, handed to the input service.
    virtual void AttachInput(Win32::HWindow window) = 0;
    virtual void ReleaseInput() = 0;
    virtual bool HasInputSource() = 0;
    // True when the input source consumed the message.
    virtual bool OfferMessage(Win32::HWindow window, std::uint32_t message, Win32::WParam wParam,
                              Win32::LParam lParam) = 0;
    virtual void SetInputClientSize(int width, int height) = 0;
    virtual void InputFocusLost() = 0;
    virtual void InputFocusGained() = 0;
    virtual void RegisterObjectLibraries() = 0;
    // Configuration text and integer keys.
    virtual bool GetConfigString(const std::string& key, std::string& out) = 0;
    virtual void SetConfigString(const std::string& key, const std::string& value) = 0;
    virtual bool GetConfigInt(const std::string& key, int& out) = 0;
    virtual void SetConfigInt(const std::string& key, int value) = 0;
    // The localised text of a key, else the engine's own words for it (a game without the key is told so
    // once).
    virtual std::string Localize(const std::string& key, const std::string& engineWords) = 0;

    // The frame timer.
    virtual void ResetTimer() = 0;
    virtual void PauseTimer() = 0;
    virtual void ResumeTimer() = 0;
    virtual void SampleTimer(double& runningTime, double& absoluteTime, double& delta) = 0;

    // The project.
    virtual bool LoadProject(const std::string& name) = 0;
    virtual bool HasProject() = 0;
    virtual void ReleaseProject() = 0;
    virtual void ProjectUpdate(double dt) = 0;
    virtual void ProjectRender() = 0;
    virtual bool ProjectIsFullScreen() = 0;
    virtual bool ProjectIsFastForwarding() = 0;
    virtual bool ProjectIsCE() = 0;
    virtual std::string ProjectName() = 0;
    virtual void ProjectSetApplication(ITovikApp* application) = 0;
    // The folder of the player's files (an OS path), which one copy of the game at a time works on; empty
    // when it is not known.
    virtual std::string ProjectPlayerDataFolder() = 0;
    virtual float ProjectGetAspectRatio() = 0;
    virtual void ProjectSetScreenSize(float width, float height) = 0;
    virtual void ProjectStart() = 0;
    virtual void ProjectLoadStartup() = 0;
    virtual void ProjectShowInGameMenu(bool immediate) = 0;
    virtual void ProjectOnSuspend(bool active) = 0;
    virtual void ProjectOnPaint() = 0;
    virtual bool ProjectRequestScreenshot() = 0;
    virtual bool ProjectCanLeaveFullScreen() = 0;
    virtual void ProjectShowBadScreenSizeDialog() = 0;
    virtual bool ProjectSetRendererFullScreen() = 0;
    virtual void ProjectApplyWindowModeSwitch(bool ok) = 0;
    virtual int ProjectGetDisplayWidth() = 0;
    virtual int ProjectGetDisplayHeight() = 0;
    virtual void ProjectShutdown(bool openSurvey) = 0;
};

class Application : public ITovikApp, public IHost {
public:
    explicit Application(IApplicationGame& game);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool RequestWindowModeSwitch() override;

    WindowHandle GetWindowHandle() override { return m_window; }
    int GetWidth() const { return m_chosenWidth; }
    int GetHeight() const { return m_chosenHeight; }

    bool Init(void* instance, const char16_t* commandLine);
    int Run();
    // One turn of the loop: a message is handled, or, when none waits, one frame runs and a pending
    // window-mode switch follows it. False once the quit message has come (its code is in message.wParam).
    bool RunTurn(Win32::Message& message);
    void Tick();
    void Update(double seconds);
    void Render();
    Win32::LResult WindowProc(Win32::HWindow window, std::uint32_t message, Win32::WParam wParam,
                              Win32::LParam lParam);
    void SetSuspended(bool suspend);
    void Activate(bool active);
    void SwitchWindowMode();
    void ApplyWindowStyle(bool fullScreen);
    void SetWindowSize(int width, int height, bool centre);
    // The display mode nearest the aspect ratio (first listed among equals), sized by its scale.
    static SAppDisplayMode ChooseDisplayMode(std::vector<SAppDisplayMode> modes, float aspect);
    std::u16string GetTitle();
    // Takes the one-copy lock of the player's files; false, the player told, when another copy has them.
    bool CheckSingleInstance();
    void SetAccessibilityKeys(bool allow);
    bool IsWindowed();
    bool IsFastForwarding();
    void TrackMouseLeave();

    // State read by tests.
    Win32::HWindow GetWindow() const { return m_window; }
    int GetSuspendCounter() const { return m_suspendCounter; }
    int GetRenderSuspendCounter() const { return m_renderSuspendCounter; }
    bool IsSuspended() const { return m_suspended; }
    bool IsActive() const { return m_active; }
    bool IsFocused() const { return m_focused; }
    bool IsMinimised() const { return m_minimised; }
    bool IsModeSwitchPending() const { return m_pendingModeSwitch; }
    bool IsRedrawRequested() const { return m_redrawRequested; }
    double GetLastDelta() const { return m_frameDelta; }

private:
    // The quit's save, run by the window layer when the connection to the display is lost for good.
    static void SaveOnLostDisplay(void* application);
    static Win32::LResult StaticWindowProc(Win32::HWindow window, std::uint32_t message, Win32::WParam wParam,
                                           Win32::LParam lParam);
    Win32::LResult HandleKeyMessage(Win32::HWindow window, std::uint32_t message, Win32::WParam wParam,
                                    Win32::LParam lParam, bool consumed);
    // The focus goes (the input source is told, the in-game menu opens outside a size or move loop and
    // the project is suspended) or comes back (the input source and the project are told).
    void LoseFocus();
    void GainFocus();

    IApplicationGame& m_game;
    Win32::HWindow m_window = nullptr;
    void* m_instance = nullptr;
    std::u16string m_title;
    std::u16string m_className;
    Win32::HNamedMutex m_instanceMutex = nullptr;
    // The one-copy lock of the player's files, held while the game runs.
    CFolderLock m_playerFilesLock;
    // When the lock, held by the folder's name alone, next tries to take its lock file (absolute time).
    double m_nextLockFileTry = 0;
    static constexpr double kLockFileRetrySeconds = 2.0;
    std::uint32_t m_windowedStyle = Win32::STYLE_WINDOWED_GAME;
    std::uint32_t m_fullScreenStyle = Win32::STYLE_FULLSCREEN_GAME;
    bool m_pendingModeSwitch = false;
    bool m_active = false;
    bool m_focused = false;
    bool m_minimised = false;
    bool m_extraSuspend = false;
    int m_ncActivationState = 0;
    bool m_inSizeMove = false;
    // Set while the loop switches the window mode: the focus the switch takes away is no reason to pause.
    bool m_inModeSwitch = false;
    bool m_redrawRequested = false;
    Win32::StickyKeys m_stickyKeys;
    Win32::ToggleKeys m_toggleKeys;
    Win32::FilterKeys m_filterKeys;
    bool m_engineStarted = false;
    double m_runningTime = 0, m_absoluteTime = 0, m_frameDelta = 0;
    bool m_suspended = false;
    bool m_renderSuspended = false;
    int m_suspendCounter = 0;
    int m_renderSuspendCounter = 0;
    int m_chosenWidth = 0, m_chosenHeight = 0;
    float m_chosenScale = 1.0f;
    std::array<std::uint8_t, 256> m_keyState{};
    bool m_mouseLeaveArmed = false;
    Win32::WindowInfo m_savedWindowInfo;
};

// The shell from construction to the end of the loop: -1 when start-up fails, else the loop's exit code.
int RunApplication(IApplicationGame& game, void* instance, const char16_t* commandLine);

} // namespace Tovik
