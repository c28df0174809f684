// Shell open checks and launch through an injected launcher, the real launcher over a stand-in xdg-open and
// the end of its wait, the host window hooks, identifiers and run-time libraries.
#include "platform/shell.h"

#include "platform/host.h"
#include "platform/platform_files.h"
#include "platform/thread.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tovik;

namespace {

class FakeHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return &window; }
    int window = 0;
};

std::vector<std::string> g_launched;
bool g_launchResult = true;
std::vector<WindowHandle> g_minimised;
std::vector<WindowHandle> g_closed;

bool RecordingLauncher(const std::string& target)
{
    g_launched.push_back(target);
    return g_launchResult;
}

void RecordMinimise(WindowHandle window)
{
    g_minimised.push_back(window);
}

void RecordClose(WindowHandle window)
{
    g_closed.push_back(window);
}

bool FakeDesktop(WindowHandle, HostDesktopInfo& info)
{
    info.screenWidth = 1920;
    info.screenHeight = 1080;
    info.workLeft = 0;
    info.workTop = 0;
    info.workRight = 1920;
    info.workBottom = 1040;
    // A frame that adds 16 pixels in width and 39 in height to a 1 x 1 client.
    info.frameLeft = -8;
    info.frameTop = -31;
    info.frameRight = 9;
    info.frameBottom = 9;
    return true;
}

// Installs the recording launcher and hooks, and a host, for one test.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_launched.clear();
        g_minimised.clear();
        g_closed.clear();
        g_launchResult = true;
        m_previous = SetShellLauncher(&RecordingLauncher);
        HostWindowHooks hooks;
        hooks.minimise = &RecordMinimise;
        hooks.requestClose = &RecordClose;
        hooks.queryDesktop = &FakeDesktop;
        SetHostWindowHooks(hooks);
        SetHost(&m_host);
    }
    void TearDown() override
    {
        SetHost(nullptr);
        SetHostWindowHooks(HostWindowHooks{});
        SetShellLauncher(m_previous);
    }

    FakeHost m_host;
    ShellLauncher m_previous = nullptr;
};

} // namespace

TEST_F(ShellFixture, RefusesUnsafeTexts)
{
    TovikTest::TempDir dir;
    const char* refused[] = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "smb://server/share",
        "http://",
        "https://",
        "mailto:",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "http://example.com\t",
        "-h",
        "--version",
        "; rm -rf /",
        "$(touch pwned)",
        "no_such_file_anywhere.txt",
        "/no/such/file.txt",
        "C:\\Windows\\notepad.exe",
    };
    std::string target = "unchanged";
    for (const char* text : refused) {
        EXPECT_FALSE(PrepareShellOpenTarget(text, target)) << text;
        EXPECT_TRUE(target.empty()) << text;
        EXPECT_FALSE(ShellOpen(text)) << text;
    }
    // A folder is not a file.
    EXPECT_FALSE(ShellOpen(dir.Path().string()));
    EXPECT_TRUE(g_launched.empty());
    EXPECT_TRUE(g_minimised.empty());
}

TEST_F(ShellFixture, AcceptsAddressesAndExistingFiles)
{
    TovikTest::TempDir dir;
    const std::string file = dir.File("readme.txt");
    TovikTest::WriteFile(file, "r");
    const std::string backslashed = dir.Path().string() + "\\readme.txt";

    struct Case {
        std::string text, target;
    } accepted[] = {
        {"http://example.com", "http://example.com"},
        {"https://example.com/a?b=c&d=e#f", "https://example.com/a?b=c&d=e#f"},
        {"HTTPS://Example.com/", "HTTPS://Example.com/"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {file, file},
        {backslashed, file},
    };
    for (const Case& c : accepted) {
        std::string target;
        EXPECT_TRUE(PrepareShellOpenTarget(c.text, target)) << c.text;
        EXPECT_EQ(target, c.target) << c.text;
    }
}

TEST_F(ShellFixture, ProgramDataFileIsOpenedByItsAbsolutePath)
{
    TovikTest::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    TovikTest::WriteFile(dir.File("wallpaper.jpg"), "j");
    std::string target;
    EXPECT_TRUE(PrepareShellOpenTarget("program_data:wallpaper.jpg", target));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(target, dir.File("wallpaper.jpg"));
}

TEST_F(ShellFixture, SuccessMinimisesTheHostWindowFailureDoesNot)
{
    EXPECT_TRUE(ShellOpen("https://example.com"));
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_EQ(g_launched[0], "https://example.com");
    ASSERT_EQ(g_minimised.size(), 1u);
    EXPECT_EQ(g_minimised[0], m_host.GetWindowHandle());

    g_launchResult = false;
    EXPECT_FALSE(ShellOpen("https://example.com/missing-handler"));
    EXPECT_EQ(g_launched.size(), 2u);
    EXPECT_EQ(g_minimised.size(), 1u);
}

namespace {

// The threads of this process now.
size_t CountThreads()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// An xdg-open of a test's own first on PATH, started by the real launcher: it writes its process number and
// runs, as a handler that stays in the foreground does, until the test lets it end (or its folder goes, or
// half a minute passes).
class ShellOpenThroughXdgOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string program = m_dir.File("xdg-open");
        const std::string pid = "'" + m_dir.File("pid") + "'", end = "'" + m_dir.File("end") + "'";
        TovikTest::WriteFile(program, "#!/bin/sh\necho $$ > " + pid + "\nn=0\nwhile [ -e " + pid +
                                          " ] && [ ! -e " + end + " ] && [ $n -lt 600 ]; do\n" +
                                          "    sleep 0.05; n=$((n + 1))\ndone\n");
        chmod(program.c_str(), 0755);
        m_previous = SetShellLauncher(nullptr);
    }
    void TearDown() override { SetShellLauncher(m_previous); }

    // The stand-in opened through the real call, still running after the launcher's verdict.
    void Launch()
    {
        m_threads = CountThreads();
        ASSERT_TRUE(ShellOpen("https://example.com/"));
        std::ifstream in(m_dir.File("pid"));
        long pid = 0;
        in >> pid;
        m_child = pid_t(pid);
        ASSERT_GT(m_child, 0);
        ASSERT_EQ(kill(m_child, 0), 0) << "the stand-in ended before the verdict";
    }
    void LetItEnd() const { TovikTest::WriteFile(m_dir.File("end"), ""); }

    size_t m_threads = 0;
    pid_t m_child = 0;

private:
    TovikTest::TempDir m_dir;
    TovikTest::ScopedEnvironmentVariable m_path{"PATH", m_dir.Path().string() + ":" + std::getenv("PATH")};
    ShellLauncher m_previous = nullptr;
};

} // namespace

// A handler still running past the launcher's verdict counts as accepted and is waited for on an engine
// thread: once it ends, the join of the engine's threads at the process's end waits for that thread, which
// has reaped it, so neither a thread nor a child is left behind.
TEST_F(ShellOpenThroughXdgOpen, TheWaitForAHandlerThatOutlivesTheVerdictIsJoinedWithTheEnginesThreads)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(CountThreads(), m_threads + 1) << "no thread waits for the handler";
    LetItEnd();
    EXPECT_EQ(JoinEngineThreads(5000), 0);
    EXPECT_EQ(CountThreads(), m_threads) << "the wait is still running";
    int status = 0;
    EXPECT_EQ(waitpid(m_child, &status, WNOHANG), -1) << "the handler is left unreaped";
    EXPECT_EQ(errno, ECHILD);
}

// At the process's end the wait for a handler still running is told to stop: the join of the engine's
// threads takes its thread at once, and the handler runs on (the system takes it over once the process has
// ended).
TEST_F(ShellOpenThroughXdgOpen, AtTheEndTheWaitForAHandlerStillRunningStopsAndLeavesItRunning)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    EndShellOpenWaits();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(JoinEngineThreads(2000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << "the end waited";
    EXPECT_EQ(CountThreads(), m_threads);
    EXPECT_EQ(kill(m_child, 0), 0) << "the handler was ended";
    LetItEnd();
    int status = 0;
    EXPECT_EQ(waitpid(m_child, &status, 0), m_child);
}

TEST_F(ShellFixture, CloseRequestAndDesktopMetricsGoThroughTheHooks)
{
    RequestHostClose(&m_host);
    ASSERT_EQ(g_closed.size(), 1u);
    EXPECT_EQ(g_closed[0], m_host.GetWindowHandle());
    RequestHostClose(nullptr);
    EXPECT_EQ(g_closed.size(), 1u);

    int screenWidth = -1, screenHeight = -1, clientWidth = -1, clientHeight = -1;
    GetDesktopMetrics(&m_host, screenWidth, screenHeight, clientWidth, clientHeight);
    EXPECT_EQ(screenWidth, 1920);
    EXPECT_EQ(screenHeight, 1080);
    EXPECT_EQ(clientWidth, 1903);
    EXPECT_EQ(clientHeight, 1000);

    SetHostWindowHooks(HostWindowHooks{});
    GetDesktopMetrics(&m_host, screenWidth, screenHeight, clientWidth, clientHeight);
    EXPECT_EQ(screenWidth, 0);
    EXPECT_EQ(clientHeight, 0);
    RequestHostClose(&m_host); // no window layer: nothing happens
    EXPECT_EQ(g_closed.size(), 1u);
}

TEST(Host, PointerIsStoredAndCleared)
{
    FakeHost host;
    EXPECT_EQ(GetHost(), nullptr);
    SetHost(&host);
    EXPECT_EQ(GetHost(), &host);
    SetHost(nullptr);
    EXPECT_EQ(GetHost(), nullptr);
}

TEST(SystemGuid, FillsSixteenFreshBytes)
{
    unsigned char a[17], b[17];
    std::memset(a, 0xAB, sizeof(a));
    std::memset(b, 0xAB, sizeof(b));
    EXPECT_EQ(CreateSystemGuid(a), a);
    CreateSystemGuid(b);
    EXPECT_NE(std::memcmp(a, b, 16), 0);
    EXPECT_EQ(a[16], 0xAB); // nothing written past the 16 bytes
}

// Identifiers come from a block of kernel bytes drawn ahead: across several blocks none repeats, and a
// forked child, which starts with a copy of the parent's block, draws bytes of its own.
TEST(SystemGuid, StaysUniqueAcrossBlocksAndForks)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        unsigned char g[16];
        CreateSystemGuid(g);
        EXPECT_TRUE(seen.insert(std::string(reinterpret_cast<char*>(g), 16)).second) << "repeat at " << i;
    }
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsigned char g[16];
        CreateSystemGuid(g);
        _exit(write(channel[1], g, 16) == 16 ? 0 : 1);
    }
    unsigned char fromChild[16] = {}, own[16];
    CreateSystemGuid(own);
    EXPECT_EQ(read(channel[0], fromChild, 16), 16);
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    close(channel[1]);
    EXPECT_NE(std::memcmp(fromChild, own, 16), 0);
    EXPECT_EQ(seen.count(std::string(reinterpret_cast<char*>(fromChild), 16)), 0u);
}

TEST(RuntimeLibrary, LoadAndUnload)
{
    LibraryHandle library = LoadRuntimeLibrary("libm.so.6");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(UnloadLibrary(library), 0);
    EXPECT_EQ(LoadRuntimeLibrary("libno-such-library-here.so"), nullptr);
    EXPECT_EQ(LoadRuntimeLibrary(""), nullptr);
    EXPECT_EQ(UnloadLibrary(nullptr), 0);
}
