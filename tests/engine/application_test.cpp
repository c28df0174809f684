// The application shell through its real window and message loop on SDL's offscreen driver, over the demo
// on the null renderer: the "no_packs" start-up failure, the clamped frame delta, suspension on focus loss
// and minimising, the sounds, music and cursor of the game in the background, the window-mode switch between
// frames, a second instance refused, closing, and an exit while the game runs.
#include "engine/game_services.h"

#include "file_events.h"

#include "audio/music_manager.h"
#include "audio/song.h"
#include "audio/sound.h"
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "platform/application.h"
#include "platform/folder_lock.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "support/log_counter.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <thread>

using namespace Tovik;
using namespace Tovik::Win32;

namespace {

std::int64_t g_clock = 1;
std::int64_t TestClock()
{
    return g_clock;
}
constexpr std::int64_t kTicksPerSecond = 1000;

struct ShellTest : ::testing::Test {
    std::string folder = GetExecutableDirectory() + "/../demo";
    std::string configPath = folder + "/tovik";
    std::string rootPaths = folder + "/Game";
    TovikTest::OffscreenVideo video;
    CGameServices game;
    std::unique_ptr<Application> app;
    Message message;

    void SetUp() override
    {
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        game.SetStartOverrides(params);
        game.SetTimerClock(&TestClock, kTicksPerSecond);
        app = std::make_unique<Application>(game);
    }
    void TearDown() override
    {
        app.reset();
        ShutdownWindowing();
    }
    void Start()
    {
        ASSERT_TRUE(app->Init(nullptr, u"")) << GetStartupError();
        game.ResetTimer();
    }
    // Starts the game and plays until its own first write (its players' list, loaded in the background,
    // writes the global profile) has landed in the player's folder, which it answers.
    void StartUntilTheFirstWrite(std::string& folder)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        folder = game.ProjectPlayerDataFolder();
        // The write runs on other threads, which a busy machine may keep waiting: the wait is bounded by
        // the wall clock, not by a count of frames that may all pass before those threads run at all.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(folder + "GlobalProfile.prf") &&
               std::chrono::steady_clock::now() < deadline) {
            Frame(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(std::filesystem::exists(folder + "GlobalProfile.prf"));
    }
    // The project's own hierarchy time, which every update advances by the delta it was given.
    float ProjectTime() const { return game.GetProject()->GetOwner()->GetTime(); }
    // One frame after the clock moved by the milliseconds (every queued message is handled first).
    void Frame(std::int64_t milliseconds)
    {
        g_clock += milliseconds;
        for (int guard = 0; guard < 1000; ++guard) {
            ASSERT_TRUE(app->RunTurn(message));
            const bool wasFrame = message.message == MSG_NULL;
            message = Message{};
            if (wasFrame)
                return;
        }
    }
    LResult Send(std::uint32_t msg, WParam wParam = 0, LParam lParam = 0)
    {
        return SendWindowMessage(app->GetWindow(), msg, wParam, lParam);
    }
};

} // namespace

TEST_F(ShellTest, AGameWithoutPacksStopsWithTheReinstallMessage)
{
    TovikTest::TempDir empty;
    static std::string noRoot;
    noRoot = empty.File("Game");
    SEngineStartParams params;
    params.configPath = configPath.c_str();
    params.rootPaths = noRoot.c_str();
    params.rendererType = "Null";
    game.SetStartOverrides(params);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->Init(nullptr, u""));
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetStartupError(), "no_packs");
    EXPECT_NE(shown.find("Data corrupted. Please reinstall the application."), std::string::npos) << shown;
    EXPECT_EQ(GetEngine(), nullptr);
    EXPECT_FALSE(game.HasProject());
}

TEST_F(ShellTest, StartsTheEngineThenTheProjectInAWindowOfTheChosenSize)
{
    Start();
    ASSERT_NE(GetEngine(), nullptr);
    ASSERT_TRUE(game.HasProject());
    // Start and the first map ran: the splash is entered.
    ASSERT_TRUE(game.GetProject()->GetCurrentNode());
    EXPECT_EQ(game.GetProject()->GetCurrentNode()->GetName(), "Splash");
    Rect client;
    ASSERT_TRUE(GetClientRectangle(app->GetWindow(), client));
    EXPECT_EQ(client.Width(), app->GetWidth());
    EXPECT_EQ(client.Height(), app->GetHeight());
    EXPECT_TRUE(app->IsActive());
    EXPECT_TRUE(app->IsFocused());
}

TEST_F(ShellTest, TheFrameDeltaIsClampedToATenthOfASecond)
{
    Start();
    struct Case {
        double seconds;
        float expected;
    };
    for (const Case& c : {Case{0.25, 0.1f}, Case{-1.0, 0.0f}, Case{0.05, 0.05f}}) {
        SCOPED_TRACE(c.seconds);
        const float before = ProjectTime();
        app->Update(c.seconds);
        EXPECT_NEAR(ProjectTime() - before, c.expected, 1e-6f);
    }
    // Through the timer: a stall of half a second advances the game by a tenth.
    Frame(16);
    const float before = ProjectTime();
    Frame(500);
    EXPECT_NEAR(ProjectTime() - before, 0.1f, 1e-6f);
}

TEST_F(ShellTest, LosingActivationSuspendsUntilItComesBackAndRedrawsOnce)
{
    Start();
    Frame(16);
    Send(MSG_ACTIVATEAPP, 0);
    EXPECT_EQ(app->GetSuspendCounter(), 1);
    EXPECT_FALSE(app->IsFocused());
    EXPECT_TRUE(app->IsRedrawRequested());
    // The timer is paused: the next frame sees no time, but the redraw updates and renders once.
    g_clock += 300;
    app->Tick();
    EXPECT_DOUBLE_EQ(app->GetLastDelta(), 0.0);
    EXPECT_FALSE(app->IsRedrawRequested());
    Send(MSG_ACTIVATEAPP, 1);
    EXPECT_EQ(app->GetSuspendCounter(), 0);
    EXPECT_TRUE(app->IsFocused());
    // The suspended time never shows up as a delta.
    const float before = ProjectTime();
    Frame(20);
    EXPECT_NEAR(ProjectTime() - before, 0.02f, 1e-5f);
}

TEST_F(ShellTest, InTheBackgroundTheSoundsAndTheMusicPauseAndTheCursorIsTheSystemArrow)
{
    // SDL's dummy output gives the engine its audio device without a sound card.
    TovikTest::ScopedEnvironmentVariable output("SDL_AUDIODRIVER", "dummy");
    Start();
    ASSERT_TRUE(GetEngine()->GetAudioDevice());
    std::shared_ptr<CSoundInstance> night = CSoundManager::GetInstance()->PlaySound("ambient_night.snd");
    ASSERT_TRUE(night);
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    HierarchyObjectPtr songs = game.GetProject()->FindChild("Music");
    auto playlist =
        CastByClassDescriptor<CProject_MusicPlaylist>(songs ? songs->FindChild("MenuMusic") : nullptr);
    ASSERT_TRUE(playlist);
    music->SetPlaylist(playlist, true, true);
    music->Play();
    for (int i = 0; i < 10; ++i)
        Frame(16);
    std::shared_ptr<CProject_Song> song = music->GetCurrentSong();
    ASSERT_TRUE(song && song->GetStream());
    SoundHandleList handles;
    night->CollectPlayingHandles(handles);
    ASSERT_FALSE(handles.empty());
    std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
    ASSERT_TRUE(cursor);
    // Played: whether the ambience and the song sound, and the name of the background cursor request.
    auto state = [&] {
        bool sounding = song->GetStream()->IsPlaying() && !song->GetStream()->IsPaused();
        for (auto& handle : handles)
            sounding = sounding && handle->IsPlaying() && !handle->IsPaused();
        return std::pair{sounding, cursor->GetEntry(650000).name};
    };
    EXPECT_EQ(state(), std::pair(true, std::string()));

    Send(MSG_ACTIVATEAPP, 0);
    EXPECT_EQ(state(), std::pair(false, std::string("system")));
    EXPECT_TRUE(song->GetStream()->IsPaused());
    for (auto& handle : handles)
        EXPECT_TRUE(handle->IsPaused());
    Send(MSG_ACTIVATEAPP, 1);
    EXPECT_EQ(state(), std::pair(true, std::string()));

    // Minimised and restored: the same.
    Send(MSG_SIZE, SIZE_TYPE_MINIMIZED);
    EXPECT_EQ(state(), std::pair(false, std::string("system")));
    Send(MSG_SIZE, SIZE_TYPE_RESTORED, LParam((768u << 16) | 1024u));
    EXPECT_EQ(state(), std::pair(true, std::string()));

    music->Stop();
    night->Stop();
}

TEST_F(ShellTest, MinimisingSuspendsOnceAndRestoringNeverGoesBelowZero)
{
    Start();
    Send(MSG_SIZE, SIZE_TYPE_MINIMIZED);
    EXPECT_EQ(app->GetSuspendCounter(), 1);
    EXPECT_TRUE(app->IsMinimised());
    EXPECT_TRUE(app->IsSuspended());
    const LParam size = LParam((768u << 16) | 1024u);
    Send(MSG_SIZE, SIZE_TYPE_RESTORED, size);
    EXPECT_EQ(app->GetSuspendCounter(), 0);
    EXPECT_FALSE(app->IsMinimised());
    // Resumptions that no suspension matched leave the counters at 0.
    app->SetSuspended(false);
    app->SetSuspended(false);
    EXPECT_EQ(app->GetSuspendCounter(), 0);
    EXPECT_EQ(app->GetRenderSuspendCounter(), 0);
    // A size or move loop suspends too.
    Send(MSG_ENTERSIZEMOVE);
    EXPECT_EQ(app->GetSuspendCounter(), 1);
    Send(MSG_EXITSIZEMOVE);
    EXPECT_EQ(app->GetSuspendCounter(), 0);
}

TEST_F(ShellTest, AltEnterSwitchesTheWindowModeBetweenFramesInsideOneSuspension)
{
    Start();
    EXPECT_EQ(Send(MSG_SYSKEYDOWN, VKEY_RETURN, LParam(KEY_BIT_ALT)), 0);
    EXPECT_TRUE(app->IsModeSwitchPending());
    // Enter without Alt is left to the default handling and asks for nothing.
    Send(MSG_SYSKEYDOWN, VKEY_RETURN, 0);
    const bool fullScreenBefore = game.GetProject()->IsFullScreen();
    Frame(16);
    EXPECT_FALSE(app->IsModeSwitchPending());
    EXPECT_EQ(app->GetSuspendCounter(), 0);
    // The null renderer has no full-screen mode: the switch fails and the window keeps its style.
    EXPECT_EQ(game.GetProject()->IsFullScreen(), fullScreenBefore);
    EXPECT_EQ(GetWindowStyle(app->GetWindow()) & STYLE_POPUP, 0u);
}

// In the game's own words ("GAME_ALREADY_RUN"), the refusal logged.
TEST_F(ShellTest, ASecondInstanceWithTheSameTitleIsRefused)
{
    Start();
    Application second(game);
    TovikTest::ErrorLogCounter warnings(nullptr, LOG_WARNING);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(second.CheckSingleInstance());
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("The Lantern Keeper is already running."), std::string::npos) << shown;
    // The refusal itself is in the log, and nothing else to warn of (the game has the words).
    EXPECT_EQ(warnings.errors(), 1) << warnings.last();
    EXPECT_NE(warnings.last().find("another copy of the game runs"), std::string::npos) << warnings.last();
}

// The variable that hands the second copy below the player's data folder of the first; the ones that give it
// its language and the lock file's open it is refused (CFolderLock::ERefusedForTests, as a number).
constexpr char kSecondCopyData[] = "TOVIK_TEST_SECOND_COPY_DATA";
constexpr char kSecondCopyLanguage[] = "TOVIK_TEST_SECOND_COPY_LANGUAGE";
constexpr char kSecondCopyLockRefused[] = "TOVIK_TEST_SECOND_COPY_LOCK_REFUSED";

// The second copy of the game, run by the test after it in a process of its own: every test process has a
// runtime folder of its own, as two logins of one user have, and this one takes the first copy's data
// folder. It starts the game as the shell does and says whether it was let run.
TEST_F(ShellTest, DISABLED_SecondCopy)
{
    const char* data = std::getenv(kSecondCopyData);
    ASSERT_TRUE(data);
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", data};
    const char* language = std::getenv(kSecondCopyLanguage);
    if (language) {
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        params.language = language;
        game.SetStartOverrides(params);
    }
    if (const char* refused = std::getenv(kSecondCopyLockRefused))
        CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests(std::atoi(refused)));
    testing::internal::CaptureStderr();
    const bool started = app->Init(nullptr, u"");
    const std::string shown = testing::internal::GetCapturedStderr();
    std::printf("second copy %s; %s\n", started ? "started" : "refused", shown.c_str());
}

// Runs the second copy above on the data folder; its exit status and what it printed.
std::pair<int, std::string> RunASecondCopy(const std::string& data, const std::string& output,
                                           std::vector<std::string> environment = {})
{
    environment.push_back(std::string(kSecondCopyData) + "=" + data);
    const int child = TovikTest::StartTestInAProcess("ShellTest.DISABLED_SecondCopy", environment, output);
    return {TovikTest::WaitForTheProcess(child), TovikTest::ReadFile(output)};
}

// Two copies of the game with runtime folders of their own (two logins of one user) on one player's data
// folder: the lock lies beside the player's files, so the second copy is told and stops before it reads or
// writes any of them; once the first has ended, a copy starts there again.
TEST_F(ShellTest, ASecondCopyOnThePlayersFilesIsRefusedWhateverItsRuntimeFolder)
{
    TovikTest::TempDir data, scratch;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", data.Path().string()};
    // The first copy's own first write is let land first: nothing of the first copy runs while the second
    // one tries.
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(StartUntilTheFirstWrite(folder));
    ASSERT_EQ(folder.rfind(data.Path().string(), 0), 0u) << folder;
    EXPECT_TRUE(std::filesystem::exists(CFolderLock::LockFilePath(folder)));
    // A player of the first copy's, whom a write of the second copy's players' list would lose.
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    std::shared_ptr<IProfile> mira = profiles->CreateProfile("Mira");
    ASSERT_TRUE(mira);
    profiles->SelectProfile(mira);
    ASSERT_TRUE(profiles->Save());
    // The write goes on the save's job, as every write of the player files does: it lands first.
    game.GetProject()->WaitForSaveJob();
    const auto before = TovikTest::ReadFolderFiles(folder);

    const auto [refused, told] = RunASecondCopy(data.Path().string(), scratch.File("refused.txt"));
    EXPECT_EQ(refused, 0) << told;
    EXPECT_NE(told.find("second copy refused"), std::string::npos) << told;
    EXPECT_NE(told.find("The Lantern Keeper is already running."), std::string::npos) << told;
    EXPECT_EQ(TovikTest::ReadFolderFiles(folder), before) << "the refused copy changed the player's files";

    app.reset();
    const auto [ran, said] = RunASecondCopy(data.Path().string(), scratch.File("started.txt"));
    EXPECT_EQ(ran, 0) << said;
    EXPECT_NE(said.find("second copy started"), std::string::npos) << said;
}

// What stands at the name of the lock file of the player's files instead of a plain file a copy can open, the
// language of the copy refused and the words its box says after the file's name.
struct SUnusableLock {
    const char* what;
    void (*make)(const std::string& lock, const std::string& elsewhere);
    const char* language;
    // The game's title in that language, the box's caption, and the words after the file's name.
    const char* title;
    const char* words;
    // The open of a plain file there is refused (for root, who may open any file, the lock's stand-in).
    CFolderLock::ERefusedForTests refused = CFolderLock::ERefusedForTests::kNothing;
};

// The text without its spaces and line breaks: the box's lines are wrapped wherever they fit.
std::string Squashed(const std::string& text)
{
    std::string squashed;
    for (char c : text)
        if (c != ' ' && c != '\n')
            squashed += c;
    return squashed;
}

// The characters of a line of UTF-8.
std::size_t CharactersOf(const std::string& line)
{
    return std::size_t(std::count_if(line.begin(), line.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class AnUnusableLockFile : public ShellTest, public ::testing::WithParamInterface<SUnusableLock> {};

// A lock file that no copy can hold (a folder, or a symbolic link, in its place, or a plain file no copy may
// open) would let every copy run on one player's files: a copy started then is refused with a message that
// names the file, in the game's language and in lines a box shows whole, before it reads or writes any of the
// player's files.
TEST_P(AnUnusableLockFile, RefusesTheCopyWithAClearMessage)
{
    TovikTest::TempDir data, scratch;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", data.Path().string()};
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(StartUntilTheFirstWrite(folder));
    app.reset();
    const std::string lock = CFolderLock::LockFilePath(folder);
    std::filesystem::remove(lock);
    GetParam().make(lock, scratch.File("elsewhere"));
    const auto before = TovikTest::ReadFolderFiles(folder);

    const auto [status, told] =
        RunASecondCopy(data.Path().string(), scratch.File("told.txt"),
                       {std::string(kSecondCopyLanguage) + "=" + GetParam().language,
                        std::string(kSecondCopyLockRefused) + "=" + std::to_string(int(GetParam().refused))});
    EXPECT_EQ(status, 0) << told;
    EXPECT_NE(told.find("second copy refused"), std::string::npos) << told;
    EXPECT_NE(Squashed(told).find(Squashed(lock + GetParam().words)), std::string::npos) << told;
    // The box's text follows its caption, the game's title, on standard error.
    const std::size_t caption = told.find(std::string(GetParam().title) + ", ");
    ASSERT_NE(caption, std::string::npos) << told;
    std::istringstream lines(told.substr(told.find(": ", caption) + 2));
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(CharactersOf(line), 72u) << "cut off in the box: " << line;
    EXPECT_EQ(TovikTest::ReadFolderFiles(folder), before) << "the refused copy changed the player's files";
}

void MakeAFolder(const std::string& lock, const std::string&)
{
    std::filesystem::create_directory(lock);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnUnusableLockFile,
    ::testing::Values(SUnusableLock{"AFolder", &MakeAFolder, "en", "The Lantern Keeper",
                                    "' is not a plain file it can open."},
                      SUnusableLock{"ASymbolicLink",
                                    [](const std::string& lock, const std::string& elsewhere) {
                                        TovikTest::WriteFile(elsewhere, "");
                                        std::filesystem::create_symlink(elsewhere, lock);
                                    },
                                    "en", "The Lantern Keeper", "' is not a plain file it can open."},
                      SUnusableLock{"AFolderInGerman", &MakeAFolder, "de", "Der Laternenhüter",
                                    "' ist keine einfache Datei, die es öffnen kann."},
                      SUnusableLock{"APlainFileNoCopyMayOpen",
                                    [](const std::string& lock, const std::string&) {
                                        TovikTest::WriteFile(lock, "");
                                        std::filesystem::permissions(lock, std::filesystem::perms::none);
                                    },
                                    "en", "The Lantern Keeper", "' is not a plain file it can open.",
                                    CFolderLock::ERefusedForTests::kWritingAndReading}),
    [](const testing::TestParamInfo<SUnusableLock>& info) { return std::string(info.param.what); });

// A lock file that may not be written, and how the test makes it so; both copies take the lock's stand-in for
// it too, since root may write anywhere.
struct SUnwritableLock {
    const char* what;
    // The lock file goes (none can be made in its folder), or it stays and is made read-only.
    bool removed;
    CFolderLock::ERefusedForTests refused;
    // Room is made once the first copy runs: the copies after it may make the lock file.
    bool roomMadeSince = false;
};

class AnUnwritableLock : public ShellTest, public ::testing::WithParamInterface<SUnwritableLock> {};

// A plain lock file no copy may write (a read-only mount, an immutable file, no right to it) is locked for
// reading; a folder that holds no lock file yet where none can be made (read-only, or on a full disk) is
// locked itself. Either way the first copy runs, a second one on the same player's files is refused as when
// the lock is held, before it reads or writes any of them, even where room has been made since; once the
// first has ended a copy runs there again.
TEST_P(AnUnwritableLock, StillRefusesTheSecondCopy)
{
    TovikTest::TempDir data, scratch;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", data.Path().string()};
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(StartUntilTheFirstWrite(folder));
    app.reset();
    const std::string lock = CFolderLock::LockFilePath(folder);
    if (GetParam().removed)
        std::filesystem::remove(lock);
    else
        std::filesystem::permissions(lock, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    CFolderLock::SetRefusedForTests(GetParam().refused);
    struct SBack {
        ~SBack() { CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests::kNothing); }
    } back;
    // The first copy's lock, taken as its shell takes it.
    CFolderLock first;
    ASSERT_EQ(first.Take(folder), CFolderLock::EResult::Taken) << "the first copy runs";
    EXPECT_EQ(std::filesystem::exists(lock), !GetParam().removed);
    const CFolderLock::ERefusedForTests after =
        GetParam().roomMadeSince ? CFolderLock::ERefusedForTests::kNothing : GetParam().refused;
    const std::string refusal = std::string(kSecondCopyLockRefused) + "=" + std::to_string(int(after));
    const auto before = TovikTest::ReadFolderFiles(folder);

    const auto [refused, told] = RunASecondCopy(data.Path().string(), scratch.File("refused.txt"), {refusal});
    EXPECT_EQ(refused, 0) << told;
    EXPECT_NE(told.find("second copy refused"), std::string::npos) << told;
    EXPECT_NE(told.find("The Lantern Keeper is already running."), std::string::npos) << told;
    EXPECT_EQ(TovikTest::ReadFolderFiles(folder), before) << "the refused copy changed the player's files";
    EXPECT_TRUE(first.IsHeld());

    first.Release();
    const auto [ran, said] = RunASecondCopy(data.Path().string(), scratch.File("started.txt"), {refusal});
    EXPECT_EQ(ran, 0) << said;
    EXPECT_NE(said.find("second copy started"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnUnwritableLock,
    ::testing::Values(
        SUnwritableLock{"ALockFileNoCopyMayWrite", false, CFolderLock::ERefusedForTests::kWriting},
        SUnwritableLock{"AReadOnlyFolderWithoutALockFile", true, CFolderLock::ERefusedForTests::kCreating},
        SUnwritableLock{"AFullDiskWithoutALockFile", true,
                        CFolderLock::ERefusedForTests::kCreatingWithoutRoom},
        SUnwritableLock{"AFullDiskWithRoomMadeSince", true,
                        CFolderLock::ERefusedForTests::kCreatingWithoutRoom, true}),
    [](const testing::TestParamInfo<SUnwritableLock>& info) { return std::string(info.param.what); });

// The very first start on a full disk: neither the game's folder nor its lock file can be made, and the game
// runs; a copy of another game beside it runs too. Room is made: a second copy started then, which could make
// them, is still refused before it reads or writes any of the player's files; the first takes its lock file
// within a few seconds of play.
TEST_F(ShellTest, AFirstStartOnAFullDiskKeepsASecondCopyOutOnceRoomIsMade)
{
    TovikTest::TempDir data, scratch;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", data.Path().string()};
    CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests::kCreatingWithoutRoom);
    struct SBack {
        ~SBack() { CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests::kNothing); }
    } back;
    FileEvents::CFailingDisk full(GetDurableFileLayer(), ENOSPC);
    FileEvents::CLayerInUse layerInUse(full);
    ASSERT_NO_FATAL_FAILURE(Start());
    // The start-up's first write is refused (the players' list, loaded in the background, writes the global
    // profile): bounded by the wall clock, as other threads may be kept waiting on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (full.refused == 0 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_NO_FATAL_FAILURE(Frame(16));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(full.refused, 0);
    game.GetProject()->WaitForSaveJob();
    const std::string folder = game.ProjectPlayerDataFolder();
    const std::string lock = CFolderLock::LockFilePath(folder);
    ASSERT_EQ(folder.rfind(data.Path().string(), 0), 0u) << folder;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(lock).parent_path()))
        << "the game's folder was made on a full disk";
    // A copy of another game of the same maker, started meanwhile, whose folder lies beside this one's, runs.
    const std::filesystem::path makers = std::filesystem::path(lock).parent_path().parent_path();
    CFolderLock anotherGame;
    EXPECT_EQ(anotherGame.Take((makers / "Another Game" / "profile").string() + "/"),
              CFolderLock::EResult::Taken)
        << "refused for this game's copy";
    anotherGame.Release();

    // Room is made; the first copy tries its writes again only after a while of play.
    CFolderLock::SetRefusedForTests(CFolderLock::ERefusedForTests::kNothing);
    full.failing = false;
    const auto [refused, told] = RunASecondCopy(data.Path().string(), scratch.File("refused.txt"));
    EXPECT_EQ(refused, 0) << told;
    EXPECT_NE(told.find("second copy refused"), std::string::npos) << told;
    EXPECT_NE(told.find("The Lantern Keeper is already running."), std::string::npos) << told;
    EXPECT_TRUE(TovikTest::ReadFolderFiles(folder).empty()) << "the refused copy wrote the player's files";

    for (int frame = 0; frame < 200 && !TovikTest::IsFileLockedExclusively(lock); ++frame)
        ASSERT_NO_FATAL_FAILURE(Frame(16));
    EXPECT_TRUE(TovikTest::IsFileLockedExclusively(lock))
        << "the first copy took its lock file once it could";
    app.reset();
    EXPECT_FALSE(TovikTest::IsFileLockedExclusively(lock));
    const auto [ran, said] = RunASecondCopy(data.Path().string(), scratch.File("started.txt"));
    EXPECT_EQ(ran, 0) << said;
    EXPECT_NE(said.find("second copy started"), std::string::npos) << said;
}

TEST_F(ShellTest, ClosingTheWindowEndsTheLoopWithExitCodeZero)
{
    Start();
    Frame(16);
    PostWindowMessage(app->GetWindow(), MSG_CLOSE, 0, 0);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(IsLiveWindow(app->GetWindow()));
}

// A process that ends while the game still runs (an exit() called from a library, as Xlib's own error
// handlers did) runs the static destructors with the engine, its renderer and its drawables alive: none
// of them may take the renderer down, since the statics its drawables use may be gone before. A witness
// made before the engine sees the destructors of every static made after it run first; it then finds
// the renderer still there and ends the process with 0, or with 3 where it is gone. The child process
// starts afresh, so its statics come in the game's own order.
struct SRendererWitness {
    std::weak_ptr<CGfxRenderer> renderer;
    ~SRendererWitness() { std::_Exit(renderer.expired() ? 3 : 0); }
};

using ShellDeathTest = ShellTest;

TEST_F(ShellDeathTest, ExitingWhileTheGameRunsLeavesTheRendererToTheSystem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static SRendererWitness witness;
            Start();
            Frame(16);
            witness.renderer = GetGfxRendererInstance();
            ASSERT_FALSE(witness.renderer.expired());
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}
