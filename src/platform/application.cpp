// The application shell: start-up, the message loop and its frames, the window procedure with suspend,
// resume, activation, keys and the deferred window-mode switch, the single-instance guard and shutdown.
#include "platform/application.h"

#include "platform/d3d9/d3d9.h"
#include "platform/log.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace Tovik {

using namespace Win32;

namespace {

// The process owns one such window: the static procedure keeps the one application.
Application* g_application = nullptr;

// Turns UTF-8 into UTF-16: the lead byte tells how many continuation bytes follow, and each of
// those adds six bits. Text that ends inside a sequence yields the bits read so far, since the
// inner loop also stops at the end of the text.
std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
        // 0x0F, so code goes 0x2, 0x82, 0x20AC, the euro sign.
        if (extra)
            code = c & (0x3F >> extra);
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        // Values from 0x10000 up need a surrogate pair. For 0x1F600 the remainder is 0xF600, whose
        // upper bits give 0xD83D and whose lower ten give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
    }
    return out;
}

} // namespace

Application::Application(IApplicationGame& game) : m_game(game) {}

Application::~Application()
{
    // The handler holds a raw pointer to this object, so it is withdrawn before anything it would
    // use is torn down.
    SetDisplayLostHandler(nullptr, nullptr);
    // Only the application that started the engine owns the game it runs.
    if (m_engineStarted && m_game.HasProject()) {
        m_game.ProjectShutdown(false);
        m_game.ReleaseProject();
    }
    if (m_engineStarted)
        m_game.ReleaseInput();
    // The engine goes after the project and the input have been released, the reverse of the order
    // in which Init made them.
    if (m_engineStarted) {
        m_game.DestroyEngine();
        m_engineStarted = false;
    }
    if (m_instanceMutex) {
        ReleaseNamedMutex(m_instanceMutex);
        // The name is given up with the handle, so the game can start again within this process (tests,
        // benchmarks); at process exit the system would close it all the same.
        CloseNamedMutex(m_instanceMutex);
        m_instanceMutex = nullptr;
    }
    // The lock is kept until the project has shut down, because that shutdown writes the player's
    // files.
    m_playerFilesLock.Release();
    // The window may already be gone, through Alt+F4 or a close message. When it is still live,
    // destroying it sends messages through StaticWindowProc, so g_application is cleared after
    // this step.
    if (m_window && IsLiveWindow(m_window))
        DestroyAppWindow(m_window);
    m_window = nullptr;
    if (g_application == this)
        g_application = nullptr;
}

// The context is the pointer Init registered together with this handler. The guard skips the save
// when there is no started engine or no loaded project.
void Application::SaveOnLostDisplay(void* context)
{
    // The first step of the shutdown below: the project saves the player's place and its profiles. The
    // rest released the window and the graphics, which went with the display.
    auto* application = static_cast<Application*>(context);
    if (application->m_engineStarted && application->m_game.HasProject())
        application->m_game.ProjectShutdown(false);
}

// Records the request and accepts it. RunTurn does the switch after a complete Tick, so a call
// from inside the project's update or drawing does not change the window in the middle of a frame.
bool Application::RequestWindowModeSwitch()
{
    m_pendingModeSwitch = true;
    return true;
}

// ---- start-up
// -----------------------------------------------------------------------------------------------

bool Application::Init(void* instance, const char16_t* commandLine)
{
    m_instance = instance;
    // DPI awareness has to be set before the process makes a window. The function is looked up at
    // run time, so a system without it skips the step.
    if (HModule user32 = OpenSystemModule("user32.dll")) {
        if (auto dpiAware =
                reinterpret_cast<SetDpiAwareProc>(FindSystemFunction(user32, "SetProcessDPIAware")))
            dpiAware();
        CloseSystemModule(user32);
    }
    // The user's own accessibility settings are read before the game changes them;
    // SetAccessibilityKeys restores from these copies.
    GetStickyKeys(m_stickyKeys);
    GetToggleKeys(m_toggleKeys);
    GetFilterKeys(m_filterKeys);
    BeginTimerPeriod(1);

    char16_t buffer[100] = {};
    m_title = LoadStringResource(103, buffer, 100) > 0 ? std::u16string(buffer) : u"ExtApp";
    m_className = LoadStringResource(109, buffer, 100) > 0 ? std::u16string(buffer) : u"EXTAPP";

    WindowClassDesc desc;
    desc.procedure = &Application::StaticWindowProc;
    desc.instance = instance;
    desc.icon = ExtractIconFromFile(nullptr, 0);
    desc.background = BRUSH_BLACK;
    desc.className = m_className.c_str();
    // A class that is already registered is accepted, which lets a second start within the same
    // process go on to create its window.
    if (!RegisterWindowClass(desc) && GetLastErrorCode() != ERROR_CODE_CLASS_EXISTS)
        return false;
    // Set before the window exists, because the system sends messages from within the creation
    // call and the static procedure needs an application to pass them to.
    g_application = this;
    // The renderer binds to the host's window handle; the window layer tells it which SDL window that is.
    D3D9::SetWindowResolver(&ResolveRendererWindow);
    // MSG_CREATE is handled inside this call, before the engine and the project exist. That is why
    // the handlers test for an input source, a project or a started engine before using them.
    m_window = CreateAppWindow(0, m_className.c_str(), m_title.c_str(), m_windowedStyle, USE_DEFAULT_POSITION,
                               USE_DEFAULT_POSITION, USE_DEFAULT_POSITION, USE_DEFAULT_POSITION, nullptr,
                               nullptr, instance, this);
    if (!m_window)
        return false;
    // The command line is split into words and otherwise ignored: the game has no options.
    if (commandLine)
        (void)SplitCommandLine(commandLine);

    std::string error;
    if (!m_game.CreateEngine(this, error)) {
        if (error == "no_packs")
            ShowMessageBoxUtf8(nullptr, "Data corrupted. Please reinstall the application.", "Error",
                               BOX_ICON_ERROR);
        return false;
    }
    // Set as soon as the engine exists, so that a later failure in Init still makes the destructor
    // release the project, the input and the engine.
    m_engineStarted = true;
    SetDisplayLostHandler(&Application::SaveOnLostDisplay, this);
    if (!m_game.HasDevice())
        return false;
    m_game.AttachInput(m_window);
    m_game.RegisterObjectLibraries();

    int useDdls = 0;
    // A missing entry is written with its default, so the configuration holds it from then on; an
    // existing value is left alone.
    if (!m_game.GetConfigInt("USE_DDLS", useDdls))
        m_game.SetConfigInt("USE_DDLS", 0);
    std::string projectName;
    // An empty name counts as missing, and the default project is then stored as well as used.
    if (!m_game.GetConfigString("STARTUP_PROJECT", projectName) || projectName.empty()) {
        projectName = "project_test.zullproject";
        m_game.SetConfigString("STARTUP_PROJECT", projectName);
    }
    if (!m_game.LoadProject(projectName))
        return false;

    m_game.ProjectSetApplication(this);
    const SAppDisplayMode mode = ChooseDisplayMode(m_game.GetDisplayModes(), m_game.ProjectGetAspectRatio());
    m_chosenWidth = mode.width;
    m_chosenHeight = mode.height;
    m_chosenScale = mode.scale;
    SetWindowSize(m_chosenWidth, m_chosenHeight, true);
    m_game.ProjectSetScreenSize(float(m_chosenWidth), float(m_chosenHeight));
    // Taken after the window has its final size and place. ApplyWindowStyle returns to this
    // rectangle when the game goes back to a window.
    GetWindowInformation(m_window, m_savedWindowInfo);
    SetWindowTitle(m_window, GetTitle().c_str());

    // The check needs the loaded project, which supplies the player's folder and the game's name.
    // It comes before ProjectStart, so a refused copy does not start the project.
    if (!CheckSingleInstance())
        return false;
    m_game.ProjectStart();
    m_game.ProjectLoadStartup();
    return true;
}

// Picks the mode whose shape is nearest to the wanted aspect. For 4:3, 1024x768 has distance 0 and
// 1920x1080 about 0.44, so the first wins whatever its place in the list. The list is taken by
// value because it is sorted here.
SAppDisplayMode Application::ChooseDisplayMode(std::vector<SAppDisplayMode> modes, float aspect)
{
    if (modes.empty())
        // No mode listed: the design size of a 4:3 game at scale 1.
        modes.push_back({1024, 768, 1.0f});
    auto distance = [aspect](const SAppDisplayMode& m) {
        // A mode without a height gets aspect 0, which avoids the division by zero and ranks it by
        // its distance from 0.
        const float modeAspect = m.height > 0 ? float(m.width) / float(m.height) : 0.0f;
        return std::fabs(modeAspect - aspect);
    };
    // The sort is stable, so among modes of equal distance the one listed first is chosen.
    std::stable_sort(modes.begin(), modes.end(), [&](const SAppDisplayMode& a, const SAppDisplayMode& b) {
        return distance(a) < distance(b);
    });
    const SAppDisplayMode& best = modes.front();
    // The result is the scaled size, with fractions cut off: 1024x768 at scale 1.25 becomes
    // 1280x960. The scale is returned beside it, already applied to width and height.
    return {int(float(best.width) * best.scale), int(float(best.height) * best.scale), best.scale};
}

std::u16string Application::GetTitle()
{
    // Without the game's title, the project's name.
    std::string name = m_game.ProjectName();
    // The test for an empty name protects the access to its first byte. The capitalised name
    // serves as the fallback text that Localize receives.
    if (!name.empty())
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return Utf8ToUtf16(m_game.Localize(m_game.ProjectIsCE() ? "GAME_TITLE" : "GAME_TITLE_SE", name));
}

// Returns false when this copy must stop, after telling the player why. The folder lock decides
// when the folder is known; otherwise a named mutex does.
bool Application::CheckSingleInstance()
{
    // Copies of the game meet at the player's files, so the lock guards the folder that holds them:
    // two copies with different runtime folders (two logins of one user) still find each other there.
    const std::string folder = m_game.ProjectPlayerDataFolder();
    bool another = false;
    if (!folder.empty()) {
        const CFolderLock::EResult taken = m_playerFilesLock.Take(folder);
        if (taken == CFolderLock::EResult::NotAFile || taken == CFolderLock::EResult::Unopenable) {
            // No copy could hold the lock: every one would run on the player's files at once.
            const std::string lock = CFolderLock::LockFilePath(folder);
            TOVIK_LOG(nullptr, LOG_WARNING, "Application::CheckSingleInstance",
                      "the lock file '%s' cannot serve as the lock of the player's files: this copy stops",
                      lock.c_str());
            std::string text =
                m_game.Localize("GAME_LOCK_UNUSABLE",
                                "The game cannot make sure that it alone uses the player's files: '%1' is "
                                "not a plain file it can open. Remove it and start the game again.");
            // A translated text may lack the placeholder; it is then shown without the path.
            const std::size_t at = text.find("%1");
            if (at != std::string::npos)
                text.replace(at, 2, lock);
            ShowMessageBox(nullptr, Utf8ToUtf16(text).c_str(), GetTitle().c_str(), BOX_ICON_ERROR);
            return false;
        }
        // HeldElsewhere alone marks another copy. Any other result that reaches this line lets the
        // start go on.
        another = taken == CFolderLock::EResult::HeldElsewhere;
    } else {
        // No folder of the player's files is known: the lock of the game's title in the session.
        const std::u16string name = u"TOVIK|" + GetTitle();
        m_instanceMutex = CreateNamedMutex(name.c_str(), true);
        // The error code is read straight after the creation call, since a later system call could
        // overwrite it. An existing mutex still yields a handle, so the code is what tells the two
        // cases apart.
        another = GetLastErrorCode() == ERROR_CODE_ALREADY_EXISTS;
    }
    if (another) {
        TOVIK_LOG(nullptr, LOG_WARNING, "Application::CheckSingleInstance",
                  "another copy of the game runs on the player's files in '%s': this one stops",
                  folder.c_str());
        const std::string text =
            m_game.Localize("GAME_ALREADY_RUN", "Another instance of application is running!");
        ShowMessageBox(nullptr, Utf8ToUtf16(text).c_str(), GetTitle().c_str(), BOX_ICON_INFORMATION);
        return false;
    }
    return true;
}

// ---- the loop
// -------------------------------------------------------------------------------------------------

int Application::Run()
{
    ShowAppWindow(m_window, SHOW_NORMAL);
    m_game.ResetTimer();
    Message message;
    // Peeking leaves the message in the queue. The structure is then cleared, so RunTurn's first
    // test for a quit message starts from a blank one.
    PeekWindowMessage(message, nullptr, 0, 0, false);
    message = Message{};
    while (RunTurn(message)) {
    }
    // The exit code travels in the quit message; MSG_DESTROY posts 0.
    return int(message.wParam);
}

// One turn handles either one message or one frame. Messages go first, so a frame runs when the
// queue is empty. Returns false once the quit message has been seen.
bool Application::RunTurn(Message& message)
{
    if (message.message == MSG_QUIT)
        return false;
    bool got;
    // An inactive game sleeps until a message arrives and runs no frames, which saves processor
    // time. Fast-forwarding keeps polling, so its frames continue in the background.
    if (m_active || IsFastForwarding()) {
        got = PeekWindowMessage(message, nullptr, 0, 0, true);
    } else {
        WaitWindowMessage(message, nullptr, 0, 0);
        got = true;
    }
    if (got) {
        if (message.message == MSG_QUIT)
            return false;
        TranslateKeyMessage(message);
        DispatchWindowMessage(message);
        return true;
    }
    Tick();
    // The request is cleared before the switch, so one made during the switch is kept for a later
    // turn. The suspension pauses the timer meanwhile, and m_inModeSwitch keeps LoseFocus from
    // opening the in-game menu.
    if (m_pendingModeSwitch) {
        m_pendingModeSwitch = false;
        m_inModeSwitch = true;
        SetSuspended(true);
        SwitchWindowMode();
        SetSuspended(false);
        m_inModeSwitch = false;
    }
    return true;
}

void Application::Tick()
{
    // An exception ends the game rather than the frame alone: destroying the window leads to
    // MSG_DESTROY, which posts the quit message that stops the loop.
    try {
        // Read once, so the update and the drawing of this frame follow the same answer even if
        // the update ends the fast-forwarding.
        const bool fastForward = IsFastForwarding();
        m_game.SampleTimer(m_runningTime, m_absoluteTime, m_frameDelta);
        // The player's files locked by their folder's name alone (no room for the lock file at the start):
        // the lock file is taken once it can be made, for copies that the name does not reach.
        if (m_playerFilesLock.WantsItsLockFile() && m_absoluteTime >= m_nextLockFileTry) {
            m_nextLockFileTry = m_absoluteTime + kLockFileRetrySeconds;
            m_playerFilesLock.TakeLockFileOnceItCan();
        }
        if (m_frameDelta > 0.0 || m_redrawRequested || fastForward)
            Update(m_frameDelta);
        // While suspended, a frame is drawn if one was asked for, as LoseFocus does. The request
        // is cleared after drawing, so it is good for a single frame.
        if (m_renderSuspendCounter <= 0 || m_redrawRequested || fastForward) {
            Render();
            m_redrawRequested = false;
        }
    } catch (const std::exception& e) {
        WriteStackDump(e.what());
        if (m_window)
            DestroyAppWindow(m_window);
    } catch (...) {
        WriteStackDump("unknown exception in a frame");
        if (m_window)
            DestroyAppWindow(m_window);
    }
}

void Application::Update(double seconds)
{
    if (!m_game.HasProject())
        return;
    // The step is held between 0 and a tenth of a second. After a stall of 0.75 seconds the
    // project advances by about 0.1, not by the whole gap.
    if (seconds < 0.0)
        seconds = 0.0;
    else if (seconds > double(0.1f))
        seconds = double(0.1f);
    m_game.ProjectUpdate(seconds);
}

void Application::Render()
{
    if (m_game.HasProject())
        m_game.ProjectRender();
}

// ---- the window procedure ---------------------------------------------------------------------------------

LResult Application::StaticWindowProc(HWindow window, std::uint32_t message, WParam wParam, LParam lParam)
{
    // Init passes its own pointer as the creation parameter, and this message hands it over before
    // MSG_CREATE arrives.
    if (message == MSG_NCCREATE && lParam)
        g_application = static_cast<Application*>(reinterpret_cast<CreateInfo*>(lParam)->createParam);
    Application* application = g_application;
    if (!application)
        return DefaultWindowProc(window, message, wParam, lParam);
    LResult result = 0;
    // The caller is system code, through which a C++ exception must not pass. It is stopped here
    // and the window is destroyed, which ends the loop.
    try {
        result = application->WindowProc(window, message, wParam, lParam);
    } catch (...) {
        WriteStackDump("exception in message handling");
        DestroyAppWindow(window);
        result = DefaultWindowProc(window, message, wParam, lParam);
    }
    // This is the last message a window receives. Forgetting the handle here keeps the destructor
    // and Tick from using a window that no longer exists.
    if (message == MSG_NCDESTROY && g_application == application)
        application->m_window = nullptr;
    return result;
}

LResult Application::WindowProc(HWindow window, std::uint32_t message, WParam wParam, LParam lParam)
{
    // The input sees the message first, but consuming it does not skip the cases below. It merely
    // makes byDefault return 0 instead of calling the system's default procedure.
    const bool consumed = m_game.HasInputSource() && m_game.OfferMessage(window, message, wParam, lParam);
    auto byDefault = [&] {
        return consumed ? LResult(0) : DefaultWindowProc(window, message, wParam, lParam);
    };
    switch (message) {
    case MSG_CREATE:
        // The creation call has not returned yet, so the handle is stored here for TrackMouseLeave
        // and whatever else needs it.
        m_window = window;
        TrackMouseLeave();
        Activate(true);
        return 0;
    case MSG_DESTROY:
        PostQuit(0);
        return 0;
    case MSG_SIZE:
        // Minimising adds one suspension, and m_minimised makes sure that restoring takes away
        // that one and no other.
        if (wParam == SIZE_TYPE_MINIMIZED) {
            SetSuspended(true);
            m_minimised = true;
            return 0;
        } else {
            Rect client;
            GetClientRectangle(window, client);
            if (client.Width() != 0 && client.Height() != 0)
                m_game.SetInputClientSize(client.Width(), client.Height());
            if (client.Height() != 0 && wParam == SIZE_TYPE_RESTORED) {
                if (m_minimised) {
                    SetSuspended(false);
                    m_minimised = false;
                }
                // A restore that follows a first deactivation moves the state from 1 to 2, which
                // makes MSG_NCACTIVATE refuse the next deactivation.
                if (m_ncActivationState == 1)
                    m_ncActivationState = 2;
            }
        }
        return 0;
    case MSG_PAINT:
        if (m_game.HasProject()) {
            m_game.ProjectOnPaint();
            // An inactive game normally runs no frames, so a window that has to be repainted gets
            // its picture here.
            if (!m_active)
                m_game.ProjectRender();
        }
        return byDefault();
    case MSG_CLOSE:
        // The window is destroyed before its class is unregistered, because a class with a live
        // window cannot be removed.
        DestroyAppWindow(window);
        UnregisterWindowClass(m_className.c_str(), nullptr);
        m_window = nullptr;
        return 0;
    // Testing m_active makes repeated notices harmless to the counter. Leaving full screen can
    // count three suspensions: one from the minimising inside Activate, one here and one marked by
    // m_extraSuspend. Coming back removes two here and the third when the window is restored.
    case MSG_ACTIVATEAPP:
        if (wParam && !m_active) {
            Activate(true);
            SetSuspended(false);
            if (m_extraSuspend) {
                SetSuspended(false);
                m_extraSuspend = false;
            }
            SetAccessibilityKeys(IsWindowed());
            m_ncActivationState = 0;
        } else if (!wParam && m_active) {
            Activate(false);
            SetSuspended(true);
            if (!IsWindowed()) {
                SetSuspended(true);
                m_extraSuspend = true;
            }
            SetAccessibilityKeys(true);
        }
        return 0;
    case MSG_NCACTIVATE:
        // State 0 lets the first deactivation through and becomes 1. State 2 answers 0 once, which
        // tells the system not to draw the frame as inactive, and returns to 0.
        if (!wParam) {
            if (m_ncActivationState == 0)
                m_ncActivationState = 1;
            else if (m_ncActivationState == 2) {
                m_ncActivationState = 0;
                return 0;
            }
        }
        return byDefault();
    case MSG_KEYDOWN:
    case MSG_KEYUP:
    case MSG_SYSKEYDOWN:
    case MSG_SYSKEYUP:
        return HandleKeyMessage(window, message, wParam, lParam, consumed);
    case MSG_SYSCOMMAND: {
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing.
        const WParam command = wParam & 0xFFF0;
        if (command == SYSCMD_MOVE || command == SYSCMD_SIZE || command == SYSCMD_MAXIMIZE)
            return m_game.HasProject() && m_game.ProjectIsFullScreen() ? 0 : byDefault();
        // Swallowed so that the Alt key does not open the window menu, whose own message loop
        // would hold up the game.
        if (command == SYSCMD_KEYMENU)
            return 0;
        return byDefault();
    }
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
    case MSG_MBUTTONDOWN:
    case MSG_XBUTTONDOWN:
        SetKeyboardFocus(window);
        return 0;
    case MSG_MOUSELEAVE:
        m_mouseLeaveArmed = false;
        return 0;
    case MSG_ENTERSIZEMOVE:
        // Set before suspending, because LoseFocus reads it: dragging the window pauses the game
        // without opening the in-game menu.
        m_inSizeMove = true;
        m_mouseLeaveArmed = false;
        SetSuspended(true);
        return 0;
    case MSG_EXITSIZEMOVE:
        m_inSizeMove = false;
        SetSuspended(false);
        return 0;
    case MSG_POWERBROADCAST:
        if (wParam == POWER_QUERY_SUSPEND)
            return 1;
        if (wParam == POWER_RESUME_SUSPEND) {
            // The clock starts afresh after sleep, so the time the machine was suspended is not
            // taken for a frame.
            m_game.ResetTimer();
            return 1;
        }
        return byDefault();
    default:
        return byDefault();
    }
}

LResult Application::HandleKeyMessage(HWindow window, std::uint32_t message, WParam wParam, LParam lParam,
                                      bool consumed)
{
    const bool down = message == MSG_KEYDOWN || message == MSG_SYSKEYDOWN;
    const bool alt = (std::uint32_t(lParam) & KEY_BIT_ALT) != 0;
    const bool ctrl = (AsyncKeyState(VKEY_RCONTROL) & 0x8000) || (AsyncKeyState(VKEY_LCONTROL) & 0x8000);
    m_keyState[wParam & 0xFF] = down ? 1 : 0;
    auto byDefault = [&] {
        return consumed ? LResult(0) : DefaultWindowProc(window, message, wParam, lParam);
    };
    // Alt+Enter asks for a mode switch, while Ctrl with it leaves the key to the default handling.
    // The switch waits for RunTurn. Going to full screen needs no permission here; leaving it
    // does, and a refusal shows a dialog.
    if (message == MSG_SYSKEYDOWN && wParam == VKEY_RETURN) {
        if (!alt || ctrl)
            return byDefault();
        if (IsWindowed() || !m_game.HasProject() || m_game.ProjectCanLeaveFullScreen())
            m_pendingModeSwitch = true;
        else
            m_game.ProjectShowBadScreenSizeDialog();
        return 0;
    }
    // Windows reports Print Screen on release, with no key-down message, so the screenshot hangs
    // on the key-up.
    if (message == MSG_KEYUP && wParam == VKEY_SNAPSHOT) {
        if (!m_game.HasProject())
            return byDefault();
        m_game.ProjectRequestScreenshot();
        return 0;
    }
    if (wParam == VKEY_F4 && alt && !ctrl && down) {
        DestroyAppWindow(window);
        return 0;
    }
    return byDefault();
}

// ---- suspension and activation
// ------------------------------------------------------------------------------

void Application::SetSuspended(bool suspend)
{
    // Suspensions nest. Minimised and then deactivated, the counter goes 1, 2; the first resume
    // leaves 1 and the timer paused, and the second reaches 0 and resumes it. A resume without a
    // matching suspension stays at 0.
    const bool wasSuspended = m_suspendCounter > 0;
    m_suspendCounter = std::max(0, m_suspendCounter + (suspend ? 1 : -1));
    m_renderSuspendCounter = std::max(0, m_renderSuspendCounter + (suspend ? 1 : -1));
    if (m_suspendCounter > 0)
        m_game.PauseTimer();
    else
        m_game.ResumeTimer();
    // Focus changes happen on the step into or out of suspension. Testing m_focused avoids a
    // second notice when Activate has already given one.
    if (!wasSuspended && m_suspendCounter > 0 && m_focused) {
        LoseFocus();
    }
    if (wasSuspended && m_suspendCounter == 0 && !m_focused) {
        GainFocus();
    }
    m_suspended = m_suspendCounter > 0;
    m_renderSuspended = m_renderSuspendCounter > 0;
}

void Application::LoseFocus()
{
    // The flag changes before the callbacks, so a nested suspension does not report the loss
    // again.
    m_focused = false;
    // Asks for one more frame, which Tick draws even though rendering is suspended.
    m_redrawRequested = true;
    if (m_engineStarted && m_game.HasInputSource())
        m_game.InputFocusLost();
    if (m_game.HasProject()) {
        if (!m_inSizeMove && !m_inModeSwitch)
            m_game.ProjectShowInGameMenu(true);
        m_game.ProjectOnSuspend(false);
    }
}

void Application::GainFocus()
{
    m_focused = true;
    if (m_game.HasInputSource())
        m_game.InputFocusGained();
    // The argument is true for focus regained and false for focus lost. The menu that LoseFocus
    // may have opened is not closed here.
    if (m_game.HasProject())
        m_game.ProjectOnSuspend(true);
}

void Application::Activate(bool active)
{
    if (active) {
        if (m_active)
            return;
        m_active = true;
        if (!m_focused) {
            GainFocus();
        }
        return;
    }
    if (!m_active)
        return;
    m_active = false;
    if (m_focused) {
        LoseFocus();
    }
    // A full-screen game the player leaves is minimised; not when the focus goes to the box of a second copy
    // this one's lock refused (a double launch): the game stays as it was, to come back to once it is
    // answered.
    if (m_game.HasProject() && m_game.ProjectIsFullScreen() && !m_playerFilesLock.IsACopyRefused())
        ShowAppWindow(m_window, SHOW_MINIMIZE);
}

// ---- window modes -----------------------------------------------------------------------------------------

void Application::SwitchWindowMode()
{
    if (!m_game.HasProject())
        return;
    const bool toFullScreen = !m_game.ProjectIsFullScreen();
    // The window changes before the renderer does. If the renderer refuses, the former style is
    // put back, and the project is told the outcome in either case.
    ApplyWindowStyle(toFullScreen);
    const bool ok = m_game.ProjectSetRendererFullScreen();
    if (!ok)
        ApplyWindowStyle(!toFullScreen);
    m_game.ProjectApplyWindowModeSwitch(ok);
    for (int i = 0; i < 2; ++i) {
        TrackMouseLeave();
        m_mouseLeaveArmed = true;
    }
}

void Application::ApplyWindowStyle(bool fullScreen)
{
    if (!fullScreen) {
        SetWindowStyle(m_window, m_windowedStyle);
        const Rect& r = m_savedWindowInfo.window;
        PlaceWindow(m_window, INSERT_NOTOPMOST, r.left, r.top, r.Width(), r.Height(), PLACE_SHOWWINDOW);
        return;
    }
    // Must come before the style and place change, or the full-screen rectangle would be saved as
    // the one to return to.
    GetWindowInformation(m_window, m_savedWindowInfo);
    SetWindowStyle(m_window, m_fullScreenStyle);
    PlaceWindow(m_window, INSERT_NOTOPMOST, 0, 0, m_game.ProjectGetDisplayWidth(),
                m_game.ProjectGetDisplayHeight(), PLACE_SHOWWINDOW);
}

void Application::SetWindowSize(int width, int height, bool centre)
{
    Rect rect{0, 0, width, height};
    // The given size is that of the client area; the borders are added here. A 1024x768 client
    // with borders of 16 and 39 makes a window of 1040x807.
    AdjustRectForStyle(rect, IsWindowed() ? m_windowedStyle : m_fullScreenStyle, false);
    const int outerWidth = rect.Width(), outerHeight = rect.Height();
    int x = 0, y = 0;
    MonitorInfo monitor;
    HMonitor handle = centre ? MonitorOfWindow(m_window, MONITOR_DEFAULT_TO_NULL) : 0;
    if (handle && GetMonitorInformation(handle, monitor)) {
        x = (monitor.work.Width() - outerWidth) / 2;
        y = (monitor.work.Height() - outerHeight) / 2;
    } else {
        // Without centring, or when no monitor is found, the window keeps its top left corner.
        Rect current;
        GetWindowRectangle(m_window, current);
        x = current.left;
        y = current.top;
    }
    MoveAppWindow(m_window, x, y, outerWidth, outerHeight, true);
}

void Application::SetAccessibilityKeys(bool allow)
{
    if (allow) {
        SetStickyKeys(m_stickyKeys);
        SetToggleKeys(m_toggleKeys);
        SetFilterKeys(m_filterKeys);
        return;
    }
    // Just the shortcuts are disabled, and just for features the user has not switched on; a
    // feature in use stays untouched. The changes go into copies, so the saved settings remain
    // what they were.
    const std::uint32_t hotKeys = ACCESS_HOTKEY_ACTIVE | ACCESS_CONFIRM_HOTKEY;
    if (!(m_stickyKeys.flags & ACCESS_ON)) {
        StickyKeys copy = m_stickyKeys;
        copy.flags &= ~hotKeys;
        SetStickyKeys(copy);
    }
    if (!(m_toggleKeys.flags & ACCESS_ON)) {
        ToggleKeys copy = m_toggleKeys;
        copy.flags &= ~hotKeys;
        SetToggleKeys(copy);
    }
    if (!(m_filterKeys.flags & ACCESS_ON)) {
        FilterKeys copy = m_filterKeys;
        copy.flags &= ~hotKeys;
        SetFilterKeys(copy);
    }
}

bool Application::IsWindowed()
{
    // Without a project the game counts as windowed, which also covers the time before one is
    // loaded.
    return !m_game.HasProject() || !m_game.ProjectIsFullScreen();
}

bool Application::IsFastForwarding()
{
    return m_game.HasProject() && m_game.ProjectIsFastForwarding();
}

void Application::TrackMouseLeave()
{
    if (m_window)
        Win32::TrackMouseLeave(m_window);
}

int RunApplication(IApplicationGame& game, void* instance, const char16_t* commandLine)
{
    auto application = std::make_shared<Application>(game);
    // A failed start returns -1. The application is destroyed on both ways out, and its destructor
    // releases what Init had set up by then.
    if (!application->Init(instance, commandLine))
        return -1;
    return application->Run();
}

} // namespace Tovik
