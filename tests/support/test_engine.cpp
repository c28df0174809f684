// The running engine for tests over the real composition root: TestEngine's start and stop, the bare engine
// object, the game's services behind the application shell, and the demo game's player over them.
#include "support/test_engine.h"
#include "support/test_game_services.h"

#include "audio/audio_device.h"
#include "audio/audio_system.h"
#include "core/async_task.h"
#include "core/string_utils.h"
#include "engine/game_services.h"
#include "engine/zull_engine.h"
#include "game/hud/hint_data.h"
#include "game/hud/hint_steps.h"
#include "game/hud/zoom_switcher.h"
#include "game/scene/logic_object.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/io_manager.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dsound/dsound.h"
#include "platform/platform_files.h"
#include "platform/thread.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_hints.h"
#include "project/project_loader.h"
#include "project/project_nodes.h"
#include "scenario/hierarchy_switcher.h"
#include "support/zull_pack.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <iterator>
#include <thread>

namespace TovikTest {

// A fatal assertion here returns from Start only, so the calling test goes on unless it checks for
// the failure. The files come by value because a default index may be added to the list below.
void TestEngine::Start(Files files)
{
    // GetEngine answers one engine for the whole process, so a start while another engine is alive
    // is refused before anything is written.
    ASSERT_EQ(Tovik::GetEngine(), nullptr);
    bool hasLoadInfo = false;
    // The match is on the exact name "loadinfo.xml"; the same name under a folder does not count,
    // and the default index is then added beside it.
    for (const auto& file : files)
        hasLoadInfo = hasLoadInfo || file.first == "loadinfo.xml";
    if (!hasLoadInfo)
        files.emplace_back("loadinfo.xml",
                           "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul\"/></languages>"
                           "<device name=\"windows\" packages=\"Game\"/></loadinfo>");
    WriteZullPack(m_dir.Path().string(), "Game", files);
    // Names and values go into the markup as they are, without escaping, so an option has to be
    // valid XML text already.
    std::string config = "<CONFIG>";
    for (const auto& [name, value] : m_options)
        config += "<OPTION NAME=\"" + name + "\">" + value + "</OPTION>";
    WriteFile(m_dir.File("engine.zull"), config + "</CONFIG>");
    // The path is given without the ".zull" extension of the file just written, and the root path
    // below likewise names "Game" without one.
    m_configPath = m_dir.File("engine");
    m_rootPaths = m_dir.File("Game");
    Tovik::SEngineStartParams params;
    // The parameters hold bare pointers, so the texts they point to are members of the fixture,
    // not locals that would end with this call.
    params.host = m_hostUsed;
    params.configPath = m_configPath.c_str();
    params.rootPaths = m_rootPaths.c_str();
    params.rendererType = "Null";
    if (!m_build.empty())
        params.buildName = m_build.c_str();
    m_variablesPath = m_dir.File("game.json");
    // With no variables text, neither the file nor the parameter is set, and the engine starts
    // with the parameter's default.
    if (!m_variablesJson.empty()) {
        WriteFile(m_variablesPath, m_variablesJson);
        params.variablesPath = m_variablesPath.c_str();
    }
    ASSERT_NE(Tovik::CreateEngine(params), nullptr) << Tovik::GetStartupError();
    // Reached only when the engine was created. After a failed start the flag stays false, so Stop
    // and the destructor leave any engine alone.
    m_started = true;
}

void TestEngine::Stop()
{
    // Makes Stop harmless when called twice, or by the destructor after an explicit call; it also
    // keeps this object from destroying an engine that something else started.
    if (!m_started)
        return;
    Tovik::DestroyEngine();
    // The start-up error is kept outside the engine, so it is cleared here; otherwise its text
    // could turn up in the message of a later test's failed start.
    Tovik::SetStartupError("");
    m_started = false;
}

std::shared_ptr<Tovik::CProject> StartTestProject(const TestEngine& engine, const std::string& projectFile)
{
    // The profile folder is set before the project loads, and the text ends with a slash. It lies
    // in the engine's scratch folder, so the TestEngine has to outlive the project's use of it.
    Tovik::UseFixedTestProfile().SetFolder(engine.Dir().File("profile") + "/");
    Tovik::IZull* zull = Tovik::GetEngine();
    // Without a running engine the project stays null, and the expectation below reports it as a
    // project that did not load.
    std::shared_ptr<Tovik::CProject> project =
        zull ? Tovik::LoadProject(*zull, projectFile, 0, false) : nullptr;
    EXPECT_TRUE(project) << projectFile << " did not load";
    if (!project)
        return nullptr;
    project->Start();
    EXPECT_TRUE(project->LoadStartup()) << projectFile << " did not start";
    // Updates of zero seconds let the start-up job move on without advancing the project's time.
    // The bound turns a job that never ends into a test failure instead of a hang.
    for (int i = 0; i < 100000 && project->HasStartupJob(); ++i)
        project->Update(0.0);
    EXPECT_FALSE(project->HasStartupJob()) << projectFile << " kept its start-up job";
    return project->HasStartupJob() ? nullptr : project;
}

std::unique_ptr<Tovik::IZull> MakeEngineObject()
{
    return std::make_unique<Tovik::CZull>();
}

GameServices::GameServices() : m_game(std::make_unique<Tovik::CGameServices>()) {}

// Defined here, where CGameServices is a complete type: the header only declares that class, and
// the unique_ptr needs the whole of it to delete it.
GameServices::~GameServices() = default;

Tovik::IApplicationGame& GameServices::Game()
{
    return *m_game;
}

void GameServices::SetStartOverrides(const Tovik::SEngineStartParams& params)
{
    m_game->SetStartOverrides(params);
}

void GameServices::SetTimerClock(std::int64_t (*counter)(), std::int64_t frequency)
{
    m_game->SetTimerClock(counter, frequency);
}

void GameServices::ResetTimer()
{
    m_game->ResetTimer();
}

std::shared_ptr<Tovik::CProject> GameServices::GetProject() const
{
    return m_game->GetProject();
}

namespace {

// The frame clock of the demo's player: each turn of the loop advances it by one sixtieth of a second.
std::int64_t g_demoNow = 1;
// 600 ticks a second make a sixtieth of a second exactly 10 ticks, so the clock gathers no
// rounding error. Keep it a multiple of 60.
constexpr std::int64_t kDemoFrequency = 600;
// The timer takes a plain function pointer, which can carry no object; that is why the clock is a
// global of this file, shared by the players one after another and not set back by Close.
std::int64_t DemoCounter()
{
    return g_demoNow;
}
// The engine's millisecond clock, which stamps the input, on the same clock: a drag's or a flick's timing is
// the frames', however long the machine keeps the test's thread waiting between them.
std::uint32_t DemoTickMs()
{
    // The product is taken in 64 bits before the division. From 1 to 11 ticks, one frame, the
    // answer goes from 1 to 18 ms; over many frames it averages 16.67 ms a frame, as the total is
    // divided anew each time.
    return std::uint32_t(g_demoNow * 1000 / kDemoFrequency);
}

// The work of the loader, the saver and the other background tasks takes no time on the player's clock: a
// frame waits for the work under way, as on a machine that loads a map between two frames. Otherwise how
// many frames a load spans would depend on how busy the machine is, now that a frame that is not drawn takes
// next to no time. Work still under way after a generous wall-clock bound fails the test, saying so.
void WaitForTheBackgroundWork()
{
    Tovik::IZull* zull = Tovik::GetEngine();
    // Without an engine there is no loader to ask, and only the running tasks are waited for.
    std::shared_ptr<Tovik::CIOManager> io = zull ? zull->GetIOManager() : nullptr;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(45);
    for (;;) {
        // Both states are read once a round, so the failure message below names the same work that
        // kept the wait going.
        const bool loading = io && io->IsBusy();
        const int tasks = Tovik::CAsyncTask::CountRunning();
        if (!loading && tasks == 0)
            return;
        if (std::chrono::steady_clock::now() > give_up) {
            // A non-fatal failure: the test is marked as failed, but the caller goes on playing
            // its frames.
            ADD_FAILURE() << "the background work was still under way after 45 s: "
                          << (loading ? "a load of the loader, " : "") << tasks << " task(s) running";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The game's sound is mixed by the player's clock: the output is on the mixer's manual clock while the player
// plays, and each frame mixes one sixtieth of a second of it, the audio system's pass after every quarter of
// it (a pass every four milliseconds or so, as its own thread runs them), so that a sound lasts as many
// frames on every machine, however fast or slow the frames go on the wall clock.
void PlayTheSoundOfAFrame()
{
    auto device = std::dynamic_pointer_cast<Tovik::CAudio2Device>(Tovik::GetAudioDevice());
    std::shared_ptr<Tovik::cDSAudioSystem> system = device ? device->GetAudioSystem() : nullptr;
    // Does nothing without an audio system or when the output is not on the manual clock, where
    // rendering by hand has no place.
    if (!system || !Tovik::DSound::IsOutputManual())
        return;
    constexpr std::uint32_t kFrame = Tovik::DSound::kOutputRate / 60;
    // Two 16-bit samples for each output frame, one per channel. The buffer is kept between calls,
    // and each pass overwrites it from the start, as the mixed sound itself is not looked at.
    static std::vector<std::int16_t> period(std::size_t(kFrame) * 2);
    std::uint32_t mixed = 0;
    for (int pass = 1; pass <= 4; ++pass) {
        // The end of each quarter is worked out from the whole, so the rounding never adds up. If
        // kFrame were 735, the passes would end at 183, 367, 551 and 735, mixing 183, 184, 184 and
        // 184.
        const std::uint32_t upTo = kFrame * pass / 4;
        Tovik::DSound::RenderOutput(period.data(), upTo - mixed);
        mixed = upTo;
        // Held for the update alone and released at the end of each pass, before the next stretch
        // is rendered.
        Tovik::CScopedLock lock(Tovik::GetAudioLock());
        system->Update();
    }
}

Tovik::Win32::LParam DemoPoint(int x, int y)
{
    // The y goes into the high word and the x into the low one: (832, 640) gives 640 * 65536 + 832
    // = 41943872. The mask keeps the sign bits of a negative x from overwriting the y.
    return Tovik::Win32::LParam((std::uint32_t(y) << 16) | std::uint32_t(x & 0xFFFF));
}

} // namespace

DemoPlayer::DemoPlayer()
    : m_folder(Tovik::GetExecutableDirectory() + "/../demo"), m_configPath(m_folder + "/tovik"),
      m_rootPaths(m_folder + "/Game")
{
}

// To be called before Make, which hands out pointers into these strings.
void DemoPlayer::UseGameFolder(const std::string& folder, const std::string& moreRootFolders)
{
    m_folder = folder;
    m_configPath = folder + "/tovik";
    // A folder "/g" with more roots "a;b" gives "/g/Game;a;b"; with none there is no trailing
    // separator.
    m_rootPaths = folder + "/Game" + (moreRootFolders.empty() ? "" : ";" + moreRootFolders);
}

// Covers a test that stopped at a failed assertion before closing the game: the process-wide
// clock, sound and drawing settings must not reach the next test.
DemoPlayer::~DemoPlayer()
{
    if (m_app || m_game)
        Close();
}

void DemoPlayer::Make()
{
    // The services come first because the shell is built over a reference to them; Close takes the
    // two down in the opposite order.
    m_game = std::make_unique<GameServices>();
    Tovik::SEngineStartParams params;
    params.configPath = m_configPath.c_str();
    params.rootPaths = m_rootPaths.c_str();
    m_game->SetStartOverrides(params);
    m_game->SetTimerClock(&DemoCounter, kDemoFrequency);
    // The sound output and the millisecond clock are settings of the whole process, replaced
    // before the shell exists so that its start already runs on them. Close puts them back.
    Tovik::DSound::SetOutputMode(Tovik::DSound::EOutput::Manual);
    Tovik::SetTickMsSource(&DemoTickMs);
    m_app = std::make_unique<Tovik::Application>(m_game->Game());
    // A new run must not begin with the message that ended the previous one, such as its MSG_QUIT.
    m_message = Tovik::Win32::Message{};
    // The frames follow the player's clock, not the display's refresh.
    Tovik::D3D9::Controls().waitForRefresh = false;
    // Applied again on each start, since Close resets the controls while m_drawFrames keeps the
    // test's choice.
    Tovik::D3D9::Controls().skipDraws = !m_drawFrames;
}

void DemoPlayer::DrawFrames(bool draw)
{
    m_drawFrames = draw;
    Tovik::D3D9::Controls().skipDraws = !draw;
}

void DemoPlayer::Launch()
{
    // A test may call Make itself and prepare the services before the start; the shell made then
    // is used here.
    if (!m_app)
        Make();
    ASSERT_TRUE(m_app->Init(nullptr, u"")) << Tovik::GetStartupError();
    Tovik::Win32::ShowAppWindow(m_app->GetWindow(), Tovik::Win32::SHOW_NORMAL);
    m_game->ResetTimer();
    ASSERT_TRUE(Project());
}

void DemoPlayer::Close()
{
    // The shell refers to the services, so it goes first; the windowing is shut down once nothing
    // uses the window any more.
    m_app.reset();
    m_game.reset();
    Tovik::Win32::ShutdownWindowing();
    Tovik::D3D9::ResetControls();
    Tovik::DSound::SetOutputMode(Tovik::DSound::EOutput::Device);
    Tovik::SetTickMsSource(nullptr);
}

// The message is only queued here; the turns of RunToTheEnd handle it.
void DemoPlayer::CloseTheWindow()
{
    Tovik::Win32::PostWindowMessage(m_app->GetWindow(), Tovik::Win32::MSG_CLOSE, 0, 0);
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
}

// Unlike PlayUntilTheLoopEnds, this neither advances the frame clock nor mixes sound, and it uses
// a message of its own, so LastMessage keeps its earlier value.
void DemoPlayer::RunToTheEnd()
{
    Tovik::Win32::Message message{};
    bool running = true;
    for (int turn = 0; turn < 2000 && running; ++turn) {
        running = m_app->RunTurn(message);
        message = Tovik::Win32::Message{};
    }
    // When the loop has not ended after 2,000 turns, this returns before Close, which is then left
    // to the destructor.
    ASSERT_FALSE(running) << "the game goes on";
    Close();
}

// Expects the main menu to be current. Each Click leaves the button's release in the queue: the
// half second played handles the first, and the loop that runs to the end handles the second.
bool DemoPlayer::Quit()
{
    using namespace Tovik::Win32;
    // The main menu's quit button asks first; "Yes" ends the game.
    Click(712 + 120, 600 + 40);
    Play(0.5);
    Click(292 + 100, 390 + 40);
    return PlayUntilTheLoopEnds();
}

bool DemoPlayer::PlayUntilTheLoopEnds()
{
    using namespace Tovik::Win32;
    bool running = true;
    for (int turn = 0; turn < 2000 && running; ++turn) {
        // Every turn moves the clock, also one that handles a message, whereas Play handles all
        // waiting messages within one step. 2,000 turns are at most 33.3 seconds.
        g_demoNow += kDemoFrequency / 60;
        running = m_app->RunTurn(m_message);
        if (running)
            PlayTheSoundOfAFrame();
        // Cleared only while the loop goes on, so the message that ended it stays for LastMessage.
        if (running && m_message.message != MSG_NULL)
            m_message = Message{};
    }
    return !running;
}

void DemoPlayer::Play(double seconds)
{
    using namespace Tovik::Win32;
    // The length is rounded up to whole frames: Play(0.05) is 30 ticks, three frames, and
    // Play(0.02) is 12 ticks, which takes two. Play(0) runs no frame but still waits for the
    // background work.
    const std::int64_t end = g_demoNow + std::int64_t(seconds * double(kDemoFrequency));
    while (g_demoNow < end) {
        if (m_waitForWork)
            WaitForTheBackgroundWork();
        g_demoNow += kDemoFrequency / 60;
        // The clock stands still while the queue is emptied, so messages cost no game time. A turn
        // that leaves MSG_NULL found no message and ends the step; the guard stops a queue that
        // keeps refilling itself.
        for (int guard = 0; guard < 1000; ++guard) {
            // If the loop ends while playing, the test fails here and Play returns at once; use
            // PlayUntilTheLoopEnds where an end is expected.
            ASSERT_TRUE(m_app->RunTurn(m_message));
            if (m_message.message == MSG_NULL)
                break;
            m_message = Message{};
        }
        m_message = Message{};
        PlayTheSoundOfAFrame();
    }
    // The work the last frame started (a save's job) ends before the test looks, as it ends before the
    // next frame.
    if (m_waitForWork)
        WaitForTheBackgroundWork();
}

double DemoPlayer::PlayedSeconds() const
{
    return double(g_demoNow) / double(kDemoFrequency);
}

// The press is held for three frames so that the game sees the button down. The release is only
// queued: it takes effect in the next Play, so a test has to play on before it looks at the
// click's result.
void DemoPlayer::Click(int x, int y)
{
    using namespace Tovik::Win32;
    HWindow w = m_app->GetWindow();
    PostWindowMessage(w, MSG_MOUSEMOVE, 0, DemoPoint(x, y));
    PostWindowMessage(w, MSG_LBUTTONDOWN, MOUSE_KEY_LBUTTON, DemoPoint(x, y));
    Play(0.05);
    PostWindowMessage(w, MSG_LBUTTONUP, 0, DemoPoint(x, y));
}

namespace {

void PushFinger(DemoPlayer& player, std::uint32_t type, int finger, int x, int y)
{
    Tovik::Win32::HWindow window = player.App().GetWindow();
    ASSERT_TRUE(window);
    // SDL gives touch positions as fractions of the window: x = 256 in a client area 1024 wide
    // becomes 0.25. The lower bound of 1 avoids a division by zero for an empty client area.
    const float width = float(std::max(window->client.Width(), 1));
    const float height = float(std::max(window->client.Height(), 1));
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = float(x) / width;
    e.tfinger.y = float(y) / height;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = window->sdlId;
    e.tfinger.timestamp = SDL_GetTicks();
    // SDL answers 1 for a queued event, 0 for one that a filter dropped and a negative number for
    // an error, so a dropped event fails the test as well.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    player.Play(0.05);
}

} // namespace

void DemoPlayer::PutFingerDown(int finger, int x, int y)
{
    PushFinger(*this, SDL_FINGERDOWN, finger, x, y);
}

void DemoPlayer::MoveFinger(int finger, int x, int y)
{
    PushFinger(*this, SDL_FINGERMOTION, finger, x, y);
}

void DemoPlayer::LiftFinger(int finger, int x, int y)
{
    PushFinger(*this, SDL_FINGERUP, finger, x, y);
}

void DemoPlayer::MovePointer(int x, int y)
{
    Tovik::Win32::PostWindowMessage(m_app->GetWindow(), Tovik::Win32::MSG_MOUSEMOVE, 0, DemoPoint(x, y));
    Play(0.05);
}

void DemoPlayer::Drag(int fromX, int fromY, int toX, int toY)
{
    DragThrough({{fromX, fromY}, {toX, toY}});
}

// A single point gives a press and a release in place. With the defaults each step plays two
// frames, as 0.02 s is rounded up, so a leg of twenty steps takes 40 frames, or 0.67 s, not 0.4 s.
void DemoPlayer::DragThrough(const std::vector<std::pair<int, int>>& points, int stepsPerLeg, double pause)
{
    using namespace Tovik::Win32;
    if (points.empty())
        return;
    HWindow w = m_app->GetWindow();
    const auto [fromX, fromY] = points.front();
    PostWindowMessage(w, MSG_MOUSEMOVE, 0, DemoPoint(fromX, fromY));
    Play(0.05);
    PostWindowMessage(w, MSG_LBUTTONDOWN, MOUSE_KEY_LBUTTON, DemoPoint(fromX, fromY));
    Play(0.05);
    const int steps = std::max(stepsPerLeg, 1);
    for (size_t leg = 1; leg < points.size(); ++leg) {
        const auto [ax, ay] = points[leg - 1];
        const auto [bx, by] = points[leg];
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing keeps the path even in whole pixels: from 100 to 200 in
            // twenty steps gives 105, 110 and so on. The last step, i == steps, lands exactly on
            // the leg's end.
            const int x = ax + (bx - ax) * i / steps;
            const int y = ay + (by - ay) * i / steps;
            PostWindowMessage(w, MSG_MOUSEMOVE, MOUSE_KEY_LBUTTON, DemoPoint(x, y));
            // Without a pause the moves just gather in the queue, and the next Play handles them
            // all before one frame.
            if (pause > 0.0)
                Play(pause);
        }
    }
    // Queued like the release of Click; the caller has to play on for the drag to end.
    PostWindowMessage(w, MSG_LBUTTONUP, 0, DemoPoint(points.back().first, points.back().second));
}

void DemoPlayer::Type(const std::string& text)
{
    using namespace Tovik::Win32;
    HWindow w = m_app->GetWindow();
    // The cast keeps a byte above 127 in the range 128 to 255; a signed char would otherwise be
    // widened to a huge value.
    for (char c : text)
        PostWindowMessage(w, MSG_CHAR, WParam(static_cast<unsigned char>(c)), 0);
    Play(0.1);
}

void DemoPlayer::PressKey(unsigned key)
{
    using namespace Tovik::Win32;
    HWindow w = m_app->GetWindow();
    PostWindowMessage(w, MSG_KEYDOWN, WParam(key), 0);
    PostWindowMessage(w, MSG_KEYUP, WParam(key), 0);
    Play(0.05);
}

namespace {

// Key events as the system gives them, the keys pressed in order and released in the reverse order.
void PressChord(DemoPlayer& player, std::initializer_list<std::pair<SDL_Scancode, SDL_Keycode>> keys)
{
    Tovik::Win32::HWindow window = player.App().GetWindow();
    ASSERT_TRUE(window);
    auto push = [window](const std::pair<SDL_Scancode, SDL_Keycode>& key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window->sdlId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key.first;
        e.key.keysym.sym = key.second;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    for (const auto& key : keys) {
        // An assertion inside the lambda leaves only the lambda; this wrapper passes the failure
        // on and ends the chord.
        ASSERT_NO_FATAL_FAILURE(push(key, true));
        player.Play(0.05);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        ASSERT_NO_FATAL_FAILURE(push(*key, false));
        player.Play(0.05);
    }
}

} // namespace

void DemoPlayer::PressCtrlM()
{
    PressChord(*this, {{SDL_SCANCODE_LCTRL, SDLK_LCTRL}, {SDL_SCANCODE_M, SDLK_m}});
}

void DemoPlayer::PressCtrlAltB()
{
    PressChord(*this,
               {{SDL_SCANCODE_LCTRL, SDLK_LCTRL}, {SDL_SCANCODE_LALT, SDLK_LALT}, {SDL_SCANCODE_B, SDLK_b}});
}

// Nothing is played here, because the game's loop stops making frames once it handles the message;
// the message waits for the next turn.
void DemoPlayer::LoseTheFocus()
{
    Tovik::Win32::PostWindowMessage(m_app->GetWindow(), Tovik::Win32::MSG_ACTIVATEAPP, 0, 0);
}

void DemoPlayer::GiveName(const std::string& name)
{
    ASSERT_EQ(CurrentNode(), "NewProfile");
    Type(name);
    // The click lands on (512, 470), and the time played after it handles the release and lets the
    // dialog close.
    Click(392 + 120, 430 + 40);
    Play(1.5);
}

void DemoPlayer::EnterTheFirstName(const std::string& name)
{
    // Gives the splash time to pass; GiveName then checks that the name screen is really there.
    Play(2.5);
    ASSERT_NO_FATAL_FAILURE(GiveName(name));
    ASSERT_EQ(CurrentNode(), "MainMenu");
}

void DemoPlayer::EnterTheGarden()
{
    Click(712 + 120, 300 + 40);
    // Looks after every single frame, so it goes on as soon as the garden is current, and gives up
    // after 200 frames, about 3.3 s of the frame clock.
    for (int frames = 0; CurrentNode() != "Garden" && frames < 200; ++frames)
        Play(1.0 / 60);
    ASSERT_EQ(CurrentNode(), "Garden");
    Play(1.0);
}

// Expects the garden to be current. A fixed time is played, not a search for the change, so a
// slower way back to the menu needs a longer Play.
void DemoPlayer::LeaveTheGarden()
{
    Click(24 + 48, 680 + 32);
    Play(1.5);
    ASSERT_EQ(CurrentNode(), "MainMenu");
}

void DemoPlayer::LeaveByTheClosingPlate()
{
    Click(232 + 130 + 150, 132 + 160 + 36);
    for (int frames = 0; CurrentNode() != "MainMenu" && frames < 200; ++frames)
        Play(1.0 / 60);
    ASSERT_EQ(CurrentNode(), "MainMenu");
}

// Needs a loaded project, so it is for use after a successful Launch and before Close.
std::string DemoPlayer::CurrentNode() const
{
    auto node = Project()->GetCurrentNode();
    return node ? node->GetName() : std::string();
}

std::string DemoPlayer::CurrentPlayer() const
{
    auto manager = Tovik::CProfileManager::GetInstance();
    auto profile = manager ? manager->GetCurrentProfile() : nullptr;
    return profile ? profile->GetName() : std::string();
}

std::filesystem::path DemoProfileFolder(const std::filesystem::path& dataFolder)
{
    return dataFolder / "Tovik demo team" / "LanternKeeper" / "CE" / "profile";
}

// Folders inside are not entered. The map orders the names, so two readings of a folder can be
// compared directly to see whether a file changed.
std::map<std::string, std::string> ReadFolderFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
}

std::string CurrentNodeName(const Tovik::CProject& project)
{
    auto node = project.GetCurrentNode();
    return node ? node->GetName() : std::string();
}

std::shared_ptr<Tovik::CProject> StartTestProjectAt(const TestEngine& engine, const std::string& projectFile,
                                                    const std::string& switcher, const std::string& node)
{
    std::shared_ptr<Tovik::CProject> project = StartTestProject(engine, projectFile);
    if (!project)
        return nullptr;
    SwitchThrough(*project, switcher);
    // A fatal failure in SwitchThrough returns only from that function, so the node reached is
    // checked again here before the project is handed out.
    EXPECT_EQ(CurrentNodeName(*project), node);
    if (CurrentNodeName(*project) == node)
        return project;
    // A project that started but reached the wrong node is shut down before it is let go.
    project->Shutdown(false);
    return nullptr;
}

std::vector<std::string> RecordFastForwardRun(Tovik::CProject& project,
                                              const std::function<std::string()>& describe,
                                              std::vector<int>* frames)
{
    std::vector<std::string> steps;
    project.FastForwardUntil({}, false);
    // The count before the first frame is the baseline; a step is noticed by the count having
    // changed after an update.
    int taken = project.GetFastForwardStepCount();
    for (int frame = 0; frame < 600 && project.IsFastForwarding(); ++frame) {
        project.Update(1.0 / 60);
        if (project.GetFastForwardStepCount() == taken)
            continue;
        taken = project.GetFastForwardStepCount();
        // Described right after the update that took the step, before another frame can change
        // what it refers to. Steps taken within one update would give a single entry.
        steps.push_back(project.GetFastForwardFailureCount() > 0 ? "nothing" : describe());
        // Filled together with the steps, so both lists have the same length when the given one
        // was empty; frames count from 0.
        if (frames)
            frames->push_back(frame);
    }
    return steps;
}

std::string LastFastForwardStep()
{
    auto hints = std::dynamic_pointer_cast<Tovik::CGameProjectHints>(Tovik::FindProjectHints());
    std::shared_ptr<Tovik::SHintData> last = hints ? hints->GetLastPerformed() : nullptr;
    if (!last)
        return "-";
    std::string text = std::to_string(last->kind);
    // Converted to one base type so that a single loop can go over them. Empty ones are skipped: a
    // kind of 3 with a target "Key" and a zoom switcher "Box" gives "3 Key Box".
    for (const std::shared_ptr<Tovik::CHierarchyObject>& object :
         {std::shared_ptr<Tovik::CHierarchyObject>(last->target),
          std::shared_ptr<Tovik::CHierarchyObject>(last->minigame),
          std::shared_ptr<Tovik::CHierarchyObject>(last->hierarchySwitcher),
          std::shared_ptr<Tovik::CHierarchyObject>(last->zoomSwitcher)})
        if (object)
            text += " " + object->GetName();
    return text;
}

void SwitchThrough(Tovik::CProject& project, const std::string& switcher)
{
    auto map = project.GetActiveMap();
    // With no active map, or an object of another class at the path, this is null and the
    // assertion below names the switcher.
    auto object = map ? Tovik::CastByClassDescriptor<Tovik::CHierarchySwitcher>(
                            map->FindObjectByPath("Scene." + switcher))
                      : nullptr;
    ASSERT_TRUE(object) << switcher;
    // Read before the switch, since leaving is recognised by the name changing; a switch between
    // two nodes of the same name would count as a failure.
    const std::string before = CurrentNodeName(project);
    object->DoSwitchTarget();
    for (int frame = 0; frame < 10 && CurrentNodeName(project) == before; ++frame)
        project.Update(1.0 / 60);
    ASSERT_NE(CurrentNodeName(project), before);
}

} // namespace TovikTest
