// The process entry of the game: the crash handler, the application shell over the game services, and
// the window layer's clean-up at exit.
#include "engine/game_services.h"
#include "platform/application.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

int main(int, char**)
{
    Tovik::Win32::InstallCrashHandler();
    int exitCode = 0;
    {
        Tovik::CGameServices game;
        exitCode = Tovik::RunApplication(game, nullptr, u"");
    }
    Tovik::Win32::ShutdownWindowing();
    return exitCode;
}
