// The game's services behind the application shell as the executable makes them (the engine, the desktop
// input source, the frame timer and the startup project), for tests that play the game through the real
// shell (Application), and a player of the demo game over them. Part of tovik_test_engine; names no header
// of src/engine/.
#pragma once

#include "platform/application.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {
class CGameServices;
class CProject;
struct SEngineStartParams;
} // namespace Tovik

namespace TovikTest {

class GameServices {
public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The interface the shell is made over: Application(services.Game()).
    Tovik::IApplicationGame& Game();
    // Start parameters beyond the shell's fixed ones; the host is always the shell's.
    void SetStartOverrides(const Tovik::SEngineStartParams& params);
    // Replaces the frame timer's clock (the test drives the frame delta).
    void SetTimerClock(std::int64_t (*counter)(), std::int64_t frequency);
    void ResetTimer();
    // The project the shell loaded; empty before that.
    std::shared_ptr<Tovik::CProject> GetProject() const;

private:
    std::unique_ptr<Tovik::CGameServices> m_game;
};

// The demo game (the "demo" folder beside the test binaries) played through the real shell as a player
// does: a fake frame clock that each turn of the loop advances by one sixtieth of a second, clicks and
// typing posted to the window, and the way through the name screen, the menu and the garden.
class DemoPlayer {
public:
    DemoPlayer();
    ~DemoPlayer();
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    // Plays another game than the demo from now on: the folder holds its configuration "tovik.zull" and
    // its root folder "Game" (with its packs beside it, or its loose files under it); more root folders
    // (";" between them) are searched after it.
    void UseGameFolder(const std::string& folder, const std::string& moreRootFolders = "");
    // The game's services and its shell over the game's folder (the demo's unless told otherwise), not
    // started yet.
    void Make();
    // Has the frames drawn from now on (or no longer), also after a restart. By default the game runs every
    // frame as ever but its draw calls reach no rasteriser, which makes up most of a frame's time on a
    // software OpenGL: a test that reads a picture back turns the drawing on before it plays the frames it
    // reads.
    void DrawFrames(bool draw = true);
    // Has each frame from now on wait (or no longer) for the background work under way before it is played,
    // as it does by default: a test of what the game's frames do while a save's job is still writing turns
    // the wait off.
    void WaitForBackgroundWork(bool wait = true) { m_waitForWork = wait; }
    // Starts the game in its window (made first when it is not), as the player does.
    void Launch();
    // Destroys the shell and the services and shuts the windowing down.
    void Close();
    // Closes the game through the menu's quit button and the "Yes" of its question; true when the loop
    // ended. The shell stays.
    bool Quit();
    // Turns of the loop with the frame clock running, at most 2,000, until the loop ends (a quit under way
    // plays its fade first); true when it ended. The shell stays.
    bool PlayUntilTheLoopEnds();
    // Closes the game's window as the player does (the game saves on its way out), then runs to the end.
    void CloseTheWindow();
    // Turns of the loop until it ends, then the shell and the services closed.
    void RunToTheEnd();

    // Turns of the loop, each handling every waiting message and then one frame and one sixtieth of a second
    // of the game's sound (mixed by this clock, not the wall clock), until the frames have advanced by the
    // seconds. Each frame first waits for the background work under way (a map's load, a
    // save), which so takes no time on the frame clock, and so does the return for the last frame's
    // (unless WaitForBackgroundWork(false)).
    void Play(double seconds);
    // The time on the frame clock, in seconds: how long the game has been played, counted over restarts.
    double PlayedSeconds() const;
    void Click(int x, int y);
    // Moves the pointer there without a button, then one short turn.
    void MovePointer(int x, int y);
    // Presses the left button at the first point, moves there in twenty steps with it held, and lets go.
    void Drag(int fromX, int fromY, int toX, int toY);
    // Presses the left button at the first point, moves through the others in turn (twenty steps each) with
    // it held, and lets go at the last: a drag along a path, such as round a dial. Given a number of steps a
    // leg and the seconds played after each step, a drag as quick as that (no frame between the steps for
    // no seconds, the button let go in the frame of the last one).
    void DragThrough(const std::vector<std::pair<int, int>>& points, int stepsPerLeg = 20,
                     double pause = 0.02);
    // A finger of a touch screen as the system gives it (an SDL finger event of the window, which the
    // platform layer turns into the window's touch message): put down, moved (a step), lifted at the point
    // of the window, then one short turn. The game's input source takes touches only where the system
    // names a touch screen (the digitizer's metric, which a test overrides before the launch).
    void PutFingerDown(int finger, int x, int y);
    void MoveFinger(int finger, int x, int y);
    void LiftFinger(int finger, int x, int y);
    // Types the text into the window as key presses with their characters.
    void Type(const std::string& text);
    // Presses and releases a key (a virtual-key code), then one short turn.
    void PressKey(unsigned key);
    // Ctrl+M, the developer's way to the main menu, and Ctrl+Alt+B, its suspend and resume, as the keyboard
    // gives them (the modifiers are read from the keyboard's state, which only the system's key events set),
    // each with short turns between the presses.
    void PressCtrlM();
    void PressCtrlAltB();
    // Posts the loss of the window's activation, as when another window takes the focus; the loop then waits
    // for messages, and the frame clock stands still, until it comes back.
    void LoseTheFocus();
    // On the name screen (the new-profile dialog): types the name and accepts it.
    void GiveName(const std::string& name);
    // On a first run: the splash leads to the name screen; the name given leads to the menu.
    void EnterTheFirstName(const std::string& name);
    // The menu's start button, then frames until the garden is current and its fade-in is over.
    void EnterTheGarden();
    // The garden's arrow back to the menu, which saves the garden into the player's slot.
    void LeaveTheGarden();
    // The closing plate's button, which leads to the menu once the game is finished (the garden's arrow
    // back is put away behind the plate).
    void LeaveByTheClosingPlate();

    Tovik::Application& App() const { return *m_app; }
    GameServices& Services() const { return *m_game; }
    std::shared_ptr<Tovik::CProject> Project() const { return m_game->GetProject(); }
    std::string CurrentNode() const;
    // The name of the current profile; empty when there is none.
    std::string CurrentPlayer() const;
    // The message the loop last ended a turn with (MSG_QUIT after Quit).
    const Tovik::Win32::Message& LastMessage() const { return m_message; }

private:
    std::string m_folder, m_configPath, m_rootPaths;
    std::unique_ptr<GameServices> m_game;
    std::unique_ptr<Tovik::Application> m_app;
    Tovik::Win32::Message m_message{};
    bool m_drawFrames = false;
    bool m_waitForWork = true;
};

// The folder the demo game keeps its players' files in, under the per-user data folder.
std::filesystem::path DemoProfileFolder(const std::filesystem::path& dataFolder);

// The regular files of a folder by name, with their bytes; empty when there is no such folder.
std::map<std::string, std::string> ReadFolderFiles(const std::filesystem::path& folder);

} // namespace TovikTest
