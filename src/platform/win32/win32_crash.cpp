// The crash handler standing for the stack walker: on a fatal signal the faulting thread's call stack,
// with module and symbol names from dladdr, goes to standard error; then the process ends by the signal.
// A thread may install a writer of its own that runs first (the audio thread's numbered dump file).
#include "platform/win32/win32_system.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace Tovik::Win32 {
namespace {

constexpr int kMaxFrames = 64;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
alignas(16) char g_alternateStack[64 * 1024];
thread_local ThreadCrashWriter t_crashWriter = nullptr;

void WriteTextTo(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void WriteText(const char* text)
{
    WriteTextTo(STDERR_FILENO, text);
}

// Each line goes to standard error and, when fd is open, into that file too.
void WriteFramesTo(int fd, void* const* frames, int count)
{
    char line[512];
    for (int i = 0; i < count; ++i) {
        Dl_info info;
        std::memset(&info, 0, sizeof(info));
        if (dladdr(frames[i], &info) != 0 && info.dli_fname) {
            const char* symbol = info.dli_sname ? info.dli_sname : "?";
            const char* base = static_cast<const char*>(info.dli_saddr ? info.dli_saddr : info.dli_fbase);
            // Without a symbol the offset is from the module's base, which addr2line takes as it is.
            std::snprintf(line, sizeof(line), "  #%02d %p %s (%s+0x%lx)\n", i, frames[i], info.dli_fname,
                          symbol, static_cast<unsigned long>(static_cast<const char*>(frames[i]) - base));
        } else {
            std::snprintf(line, sizeof(line), "  #%02d %p ?\n", i, frames[i]);
        }
        WriteText(line);
        if (fd >= 0)
            WriteTextTo(fd, line);
    }
}

void WriteFrames(void* const* frames, int count)
{
    WriteFramesTo(-1, frames, count);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    if (ThreadCrashWriter writer = t_crashWriter) {
        t_crashWriter = nullptr;
        writer(context);
    }
    char head[160];
    std::snprintf(head, sizeof(head), "Fatal signal %d (%s) at address %p\nCall stack:\n", signal,
                  strsignal(signal), info ? info->si_addr : nullptr);
    WriteText(head);
    void* frames[kMaxFrames];
    WriteFrames(frames, backtrace(frames, kMaxFrames));
    // End by the same signal with its default action, so the exit status tells what happened.
    std::signal(signal, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}

} // namespace

void InstallCrashHandler()
{
    // backtrace loads its unwinder on first use; doing that now keeps it out of the signal handler.
    void* warmUp[2];
    backtrace(warmUp, 2);
    stack_t stack;
    std::memset(&stack, 0, sizeof(stack));
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    sigaltstack(&stack, nullptr);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

void WriteStackDump(const char* reason)
{
    char head[256];
    std::snprintf(head, sizeof(head), "%s\nCall stack:\n", reason ? reason : "Stack dump");
    WriteText(head);
    void* frames[kMaxFrames];
    WriteFrames(frames, backtrace(frames, kMaxFrames));
}

void SetThreadCrashWriter(ThreadCrashWriter writer)
{
    t_crashWriter = writer;
}

bool WriteNumberedStackDump(const char* pattern)
{
    int fd = -1;
    char name[512];
    for (int index = 0; index < 1000 && fd < 0; ++index) {
        std::snprintf(name, sizeof(name), pattern, index);
        const int existing = open(name, O_RDONLY | O_CLOEXEC);
        if (existing >= 0) {
            close(existing);
            continue;
        }
        fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            break; // the folder is missing or cannot be written: standard error only
    }
    if (fd >= 0)
        WriteTextTo(fd, "\n\n");
    void* frames[kMaxFrames];
    WriteFramesTo(fd, frames, backtrace(frames, kMaxFrames));
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

} // namespace Tovik::Win32
