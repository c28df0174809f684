// Names that only the platform layer may use. Every source file of src/ outside src/platform/ is compiled
// with this header included before its first line (cmake/TovikTargets.cmake), so using one of them there
// is a compile error that names the engine service to call instead. The C library's headers come first, so
// their own declarations (and the standard headers that repeat them) stay as they are; the declarations
// below only mark the same functions.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

extern "C" {

// Files: FileHandle (platform/platform_files.h), or the engine's streams and file system
// (core/stream_file.h, filesystem/file_system.h).
FILE* fopen(const char*, const char*)
    __attribute__((unavailable("open files through FileHandle or the engine's streams")));

// Messages: the engine log, TOVIK_LOG (platform/log.h); text is formatted by StringPrintf
// (core/string_utils.h).
int printf(const char*, ...) __attribute__((unavailable("log through TOVIK_LOG; format with StringPrintf")));
int fprintf(FILE*, const char*, ...)
    __attribute__((unavailable("log through TOVIK_LOG; format with StringPrintf")));

// The environment: the configuration store (core/config.h) for settings, the per-user folders of
// platform/platform_files.h for places.
char* getenv(const char*) noexcept
    __attribute__((unavailable("read settings from the configuration; folders from platform_files.h")));

// Ending the process: the application shell ends its message loop (platform/application.h); start-up
// failures are reported to the caller.
void exit(int) noexcept
    __attribute__((unavailable("return a failure; the application shell ends the process")));

// The calendar clock: GetWallClockSeconds (platform/wall_clock.h); timing uses the frame timer.
time_t time(time_t*) noexcept
    __attribute__((unavailable("call GetWallClockSeconds (platform/wall_clock.h)")));

// Random numbers: the engine's one source over the C library's generator, RandomNumber, RandomNumber15 and
// SeedRandomNumbers (platform/random.h). Marked deprecated rather than unavailable, because a standard
// header (<algorithm>'s random_shuffle) names rand in its own code; the build turns the warning into an
// error in ours.
int rand() noexcept __attribute__((deprecated("draw through RandomNumber (platform/random.h)")));
void srand(unsigned) noexcept
    __attribute__((deprecated("seed through SeedRandomNumbers (platform/random.h)")));
}

// Locks: CCriticalSection with CScopedLock, CConditionVariable and CEvent (platform/thread.h). Declared
// here, before the standard headers define them, so the mark reaches every use in our code while the
// standard headers' own uses stay silent; the build turns the warning into an error. (The condition
// variable of any lock sits in an inline namespace of GCC's library.)
#if defined(__GLIBCXX__)
namespace std {
class [[deprecated("lock a CCriticalSection (platform/thread.h)")]] mutex;
class [[deprecated("lock a CCriticalSection (platform/thread.h)")]] recursive_mutex;
class [[deprecated("lock a CCriticalSection (platform/thread.h)")]] timed_mutex;
class [[deprecated("lock a CCriticalSection (platform/thread.h)")]] recursive_timed_mutex;
class [[deprecated("lock a CCriticalSection (platform/thread.h)")]] shared_mutex;
class [[deprecated("lock a CCriticalSection (platform/thread.h)")]] shared_timed_mutex;
class [[deprecated("wait on a CConditionVariable or a CEvent (platform/thread.h)")]] condition_variable;
inline namespace _V2 {
class [[deprecated("wait on a CConditionVariable or a CEvent (platform/thread.h)")]] condition_variable_any;
}
} // namespace std
#endif

// Folders and paths: the folder services of platform/platform_files.h and platform/folder_walk.h, or the
// engine's file system. (A namespace cannot be made unavailable; the build turns this warning into an
// error.)
namespace std {
namespace [[deprecated(
    "use the folder services of platform/platform_files.h and platform/folder_walk.h")]] filesystem {
}
} // namespace std
