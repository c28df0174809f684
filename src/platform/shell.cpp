// Shell open through xdg-open (started directly, no shell in between, and one still running after its verdict
// waited for on an engine thread), identifiers from getrandom, and run-time libraries through dlopen.
#include "platform/shell.h"

#include "platform/host.h"
#include "platform/platform_files.h"
#include "platform/thread.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Tovik {
namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool HasControlCharacter(const std::string& text)
{
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

// How long the default launcher waits for xdg-open's verdict before it takes the launch as accepted.
constexpr unsigned kLauncherVerdictMs = 3000;
// The stack of a wait for xdg-open, which only sleeps and reaps.
constexpr unsigned kLauncherWaitStack = 64 * 1024;

// The waits for an xdg-open that outlived its verdict, each on an engine thread (joined with the others at
// the process's end): a wait looks at its child every few milliseconds until the child ends and is reaped,
// or EndShellOpenWaits tells the waits started before it to stop.
struct SLauncherWaits {
    std::mutex mutex;
    std::condition_variable stop;
    unsigned generation = 0;
};

SLauncherWaits& LauncherWaits()
{
    // Never destroyed: a wait may still look at it while static objects are destroyed.
    static SLauncherWaits* waits = new SLauncherWaits();
    return *waits;
}

struct SLauncherWait {
    pid_t child;
    unsigned generation;
};

int WaitForLauncher(void* argument, CThread*)
{
    const std::unique_ptr<SLauncherWait> wait(static_cast<SLauncherWait*>(argument));
    SLauncherWaits& waits = LauncherWaits();
    std::unique_lock<std::mutex> lock(waits.mutex);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(wait->child, &status, WNOHANG);
        if (done == wait->child || (done < 0 && errno != EINTR) || waits.generation != wait->generation)
            return 0;
        waits.stop.wait_for(lock, std::chrono::milliseconds(50));
    }
}

bool LaunchWithXdgOpen(const std::string& target)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    // xdg-open normally hands the target over and ends at once; its exit code tells whether a handler
    // took it. When it keeps running, the launch counts as accepted and an engine thread waits to reap it.
    for (unsigned waited = 0; waited < kLauncherVerdictMs; waited += 10) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        SleepMs(10);
    }
    unsigned generation = 0;
    {
        SLauncherWaits& waits = LauncherWaits();
        std::lock_guard<std::mutex> lock(waits.mutex);
        generation = waits.generation;
    }
    auto* wait = new SLauncherWait{child, generation};
    CThread waiter;
    if (!waiter.Start(&WaitForLauncher, kLauncherWaitStack, wait))
        delete wait; // no thread: the child is left to be reaped by the system when the process ends
    waiter.Close();
    return true;
}

std::atomic<ShellLauncher> g_launcher{&LaunchWithXdgOpen};

} // namespace

void EndShellOpenWaits()
{
    SLauncherWaits& waits = LauncherWaits();
    {
        std::lock_guard<std::mutex> lock(waits.mutex);
        ++waits.generation;
    }
    waits.stop.notify_all();
}

bool PrepareShellOpenTarget(const std::string& text, std::string& target)
{
    target.clear();
    if (text.empty() || HasControlCharacter(text))
        return false;

    const bool web = StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
    const bool mail = StartsWithNoCase(text, "mailto:");
    if (web || mail) {
        const std::size_t schemeLength = StartsWithNoCase(text, "https://") ? 8 : 7; // "http://", "mailto:"
        if (text.size() <= schemeLength || text.find(' ') != std::string::npos)
            return false;
        target = text;
        return true;
    }

    // Anything else must name an existing regular file; its absolute path begins with '/', so the handler
    // never mistakes it for an option or an address.
    const std::string path = ToOsPath(ToAbsolutePath(text));
    struct stat st;
    if (path.empty() || path[0] != '/' || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    target = path;
    return true;
}

ShellLauncher SetShellLauncher(ShellLauncher launcher)
{
    return g_launcher.exchange(launcher ? launcher : &LaunchWithXdgOpen);
}

bool ShellOpen(const std::string& text)
{
    std::string target;
    if (!PrepareShellOpenTarget(text, target))
        return false;
    const ShellLauncher launcher = g_launcher.load();
    if (!launcher(target))
        return false;
    MinimiseHostWindow(GetHost());
    return true;
}

namespace {

// Fills count bytes from the kernel's generator; answers how many it gave.
std::size_t FillFromKernel(unsigned char* bytes, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    return filled;
}

// Random bytes taken from the kernel a block at a time: a map load asks for one identifier per object, and
// one system call for each cost more than the rest of creating the object. The block belongs to one thread
// and to one process: a fork counts a new generation in the child, whose pool then draws a block of its own,
// so parent and child never hand out the same bytes.
struct GuidBytePool {
    static constexpr std::size_t kBlock = 4096;
    unsigned char bytes[kBlock];
    std::size_t next = kBlock;
    unsigned generation = 0;
};

std::atomic<unsigned> g_forkGeneration{1};

void CountForkInChild()
{
    g_forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

unsigned ForkGeneration()
{
    static const bool registered = pthread_atfork(nullptr, nullptr, &CountForkInChild) == 0;
    (void)registered;
    return g_forkGeneration.load(std::memory_order_relaxed);
}

} // namespace

void* CreateSystemGuid(void* bytes16)
{
    auto* bytes = static_cast<unsigned char*>(bytes16);
    thread_local GuidBytePool pool;
    const unsigned generation = ForkGeneration();
    if (pool.generation != generation) {
        pool.generation = generation;
        pool.next = GuidBytePool::kBlock;
    }
    if (pool.next + 16 > GuidBytePool::kBlock) {
        if (FillFromKernel(pool.bytes, GuidBytePool::kBlock) == GuidBytePool::kBlock)
            pool.next = 0;
    }
    if (pool.next + 16 <= GuidBytePool::kBlock) {
        std::memcpy(bytes, pool.bytes + pool.next, 16);
        // Bytes once handed out are not kept where a later reader of the pool could see them.
        std::memset(pool.bytes + pool.next, 0, 16);
        pool.next += 16;
        return bytes16;
    }
    std::size_t filled = FillFromKernel(bytes, 16);
    if (filled < 16) {
        // No kernel generator: the standard library's device source is the next best.
        std::random_device device;
        for (; filled < 16; ++filled)
            bytes[filled] = static_cast<unsigned char>(device() & 0xFF);
    }
    return bytes16;
}

LibraryHandle LoadRuntimeLibrary(const char* path)
{
    if (!path || !*path)
        return nullptr;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

int UnloadLibrary(LibraryHandle library)
{
    if (!library)
        return 0;
    return dlclose(library) == 0 ? 1 : 0;
}

} // namespace Tovik
