// The process entry of the game: the crash handler, the application shell over the game services, and
// the window layer's clean-up and the join of the game's threads at exit.
#include "engine/game_services.h"
#include "platform/application.h"
#include "platform/durable_file.h"
#include "platform/shell.h"
#include "platform/thread.h"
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
    // Nothing of the game may still run, or be ending, as the process exits: its threads are joined.
    Tovik::FinishDurableFileWork();
    Tovik::EndShellOpenWaits();
    Tovik::JoinEngineThreads(2000);
    return exitCode;
}
