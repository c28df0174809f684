// The process entry of the game: the crash handler, the application shell over the game services, and
// the window layer's clean-up and the join of the game's threads at exit.
#include "engine/game_services.h"
#include "platform/application.h"
#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "platform/thread.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include <string>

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
    const int running = Tovik::JoinEngineThreads(2000);
    // Whatever else still runs (a library's thread as much as one of the game's) is named: the process's
    // end would tear it down while it works.
    std::string threads;
    if (const int others = Tovik::ListOtherThreads(threads); others > 0 || running > 0)
        TOVIK_LOG(nullptr, Tovik::LOG_WARNING, "main",
                  "%d threads still run as the game exits (%d of the game's past their 2 s to end): %s",
                  others, running, threads.c_str());
    return exitCode;
}
