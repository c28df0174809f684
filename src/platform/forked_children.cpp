// The descriptors kept from forked children, the child's start (pthread_atfork), the handler of the end
// signals and the box child's end. The box child's number passes through a page shared across the fork,
// the only memory parent and child both see.
#include "platform/forked_children.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace Tovik {
namespace {

constexpr int kKeptDescriptors = 16;
std::atomic<int> g_keptFromChildren[kKeptDescriptors] = {};

struct SBoxChildPage {
    // The box's child, once it has started (0: none).
    std::atomic<pid_t> child;
    // An end was asked: a box child starting now ends at once.
    std::atomic<int> ending;
};
SBoxChildPage* g_boxChildPage = nullptr;
// Set while a box is shown; the child sees its copy.
std::atomic<bool> g_boxUp{false};
std::atomic<pid_t> g_boxParent{0};
// The box's child is to run in C.UTF-8: the environment's locale does not draw UTF-8.
std::atomic<bool> g_boxNeedsUtf8{false};

std::atomic<int> g_endsAsked{0};
std::atomic<int> g_endsTaken{0};
constexpr int kEndSignals[] = {SIGTERM, SIGINT};

void OnEndSignal(int)
{
    const int saved = errno;
    g_endsAsked.fetch_add(1);
    if (SBoxChildPage* page = g_boxChildPage) {
        page->ending.store(1);
        const pid_t child = page->child.load();
        if (child > 0)
            kill(child, SIGKILL);
    }
    errno = saved;
}

void StartForkedChild()
{
    for (std::atomic<int>& slot : g_keptFromChildren) {
        const int descriptor = slot.exchange(-1);
        if (descriptor >= 0)
            close(descriptor);
    }
    for (int signal : kEndSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == &OnEndSignal)
            std::signal(signal, SIG_DFL);
    }
    SBoxChildPage* page = g_boxChildPage;
    if (!g_boxUp.load() || !page)
        return;
    // The box goes with the game, however the game ends (the parent here is the thread that showed it).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_boxParent.load())
        _exit(1);
    page->child.store(getpid());
    if (page->ending.load())
        _exit(1);
    // Read by SDL's setlocale(LC_ALL, "") in this child only; the game keeps its environment.
    if (g_boxNeedsUtf8.load())
        setenv("LC_ALL", "C.UTF-8", 1);
}

// Whether the locale the environment names (LC_ALL, LC_CTYPE, LANG) is one of UTF-8, asked without
// touching the game's own locale.
bool EnvironmentLocaleIsUtf8()
{
    const locale_t named = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (!named)
        return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, named), "UTF-8") == 0;
    freelocale(named);
    return utf8;
}

bool RegisterForkHandler()
{
    static const bool registered = [] {
        for (std::atomic<int>& slot : g_keptFromChildren)
            slot.store(-1);
        void* page =
            mmap(nullptr, sizeof(SBoxChildPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED)
            g_boxChildPage = new (page) SBoxChildPage{};
        return pthread_atfork(nullptr, nullptr, &StartForkedChild) == 0;
    }();
    return registered;
}

} // namespace

void KeepFromForkedChildren(int descriptor)
{
    RegisterForkHandler();
    if (descriptor < 0)
        return;
    for (std::atomic<int>& slot : g_keptFromChildren) {
        int free = -1;
        if (slot.compare_exchange_strong(free, descriptor))
            return;
    }
}

void ForgetForForkedChildren(int descriptor)
{
    if (descriptor < 0)
        return;
    for (std::atomic<int>& slot : g_keptFromChildren) {
        int kept = descriptor;
        slot.compare_exchange_strong(kept, -1);
    }
}

void InstallEndRequestHandler()
{
    static const bool installed = [] {
        RegisterForkHandler();
        for (int signal : kEndSignals) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
                continue;
            struct sigaction action {};
            action.sa_handler = &OnEndSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

bool IsEndRequested()
{
    return g_endsAsked.load() > 0;
}

bool TakeEndRequest()
{
    int taken = g_endsTaken.load();
    while (taken < g_endsAsked.load())
        if (g_endsTaken.compare_exchange_weak(taken, taken + 1))
            return true;
    return false;
}

void RequestEnd()
{
    OnEndSignal(SIGTERM);
}

bool BeginBoxInChild()
{
    RegisterForkHandler();
    if (IsEndRequested())
        return false;
    if (SBoxChildPage* page = g_boxChildPage)
        page->child.store(0);
    g_boxParent.store(getpid());
    g_boxNeedsUtf8.store(!EnvironmentLocaleIsUtf8());
    g_boxUp.store(true);
    return true;
}

void EndBoxInChild()
{
    g_boxUp.store(false);
    if (SBoxChildPage* page = g_boxChildPage)
        page->child.store(0);
}

} // namespace Tovik
