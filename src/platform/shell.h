// Shell and process services: opening an address or a file with the desktop's handler, GUID creation and
// run-time library loading.
#pragma once

#include <string>

namespace Tovik {

// Checks a text for ShellOpen. Allowed are http, https and mailto addresses without spaces or control
// characters, and existing regular files named by an engine path (made absolute first). On success
// `target` receives what is handed to the handler: the address as it stands, or the file's absolute path.
bool PrepareShellOpenTarget(const std::string& text, std::string& target);

// Starts the desktop's handler on a checked target; true when it accepted the target.
using ShellLauncher = bool (*)(const std::string& target);
// Replaces the launcher (null restores the default, which runs xdg-open); returns the previous one.
ShellLauncher SetShellLauncher(ShellLauncher launcher);

// Opens an address or a file with the desktop's handler. Any other text is refused. On success the host
// window is minimised and the result is true.
bool ShellOpen(const std::string& text);
// Tells the waits for a handler still running after it accepted its target (each on an engine thread, which
// reaps it when it ends) to stop now, before the engine's threads are joined at the process's end: the
// handler runs on, the process's end hands it to the system. A later ShellOpen waits again.
void EndShellOpenWaits();

// Fills 16 bytes with a new random identifier from the operating system; returns the pointer.
void* CreateSystemGuid(void* bytes16);

using LibraryHandle = void*;
// Loads a shared library at run time; null on failure.
LibraryHandle LoadRuntimeLibrary(const char* path);
// Frees a library loaded at run time; nonzero on success.
int UnloadLibrary(LibraryHandle library);

} // namespace Tovik
