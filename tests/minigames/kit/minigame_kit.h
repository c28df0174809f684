// The minigame test kit: a board map loaded over the running engine and played as a player plays it, by
// taps, drags and grabs at its objects' screen positions through the engine's real input routing, with
// frames of a fixed step until the board is idle (a frame cap fails the test instead of hanging), the
// names of the events the board raised, a skip that must leave it solved, a save and load in every form
// the maps have that must keep the board, and seeded random numbers.
#pragma once

#include "../framework/minigame_fixture.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "support/tick_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {
class CBaseMinigame;
class CProject;
class TovikMinigamesObjectsLibrary;
} // namespace Tovik

namespace MinigameTest {

// The map properties of a square of the size centred on the point.
std::string SquareAt(int x, int y, int size = 80);

// A logging action under the board's game for each event name ("OnFinished" becomes "OnFinished_log"),
// with the identifiers firstId, firstId + 1, ... of the fixture's map number (TovikTest::Guid's, with its
// base); the kit's Raised counts them.
std::string EventLogs(int mapNumber, int firstId, std::initializer_list<std::string> events, int base = 8000);

// A small project: a menu whose switcher "ToRoom" leads into the room (the node "Room", its scene "Scene"
// holding the room's objects), the board's map (the node "Board", a minigame's map) and the HUD with its hint
// system, in the file kSmallProjectFile; a switcher of the room names BoardNodeGuid() as its "Target", one
// of the board's map RoomNodeGuid().
extern const char* const kSmallProjectFile;
TovikTest::TestEngine::Files SmallProjectFiles(const std::string& roomObjects, const std::string& boardMap);
std::string RoomNodeGuid();
std::string BoardNodeGuid();

// The board's map with its game (the object of that class) marked as running, as a map that needs no start
// writes it: "Active" 1; its "Help Text" is kMarkedRunningHelp.
extern const char* const kMarkedRunningHelp;
std::string MarkedRunning(const std::string& boardMap, const std::string& gameClass);

// The two forms a map is saved in: the XML of the editor's maps and the binary of the game's saves.
enum class SaveForm { Xml, Binary };
const char* SaveFormName(SaveForm form);

class MinigameKit : public ::testing::Test {
protected:
    // The fixed step of a frame, and the frames UntilIdle runs at most.
    static constexpr float kStep = 0.016f;
    static constexpr int kFrameCap = 600;

    // The engine's millisecond clock, which stamps the input events a gesture is recognised by, stands still
    // but where a test advances it: a tap, a hold or a flick is the same on every machine, however long the
    // test's thread is kept waiting between two events.
    TovikTest::ScopedTickClock ticks;
    TovikTest::TestEngine engine;
    std::shared_ptr<Tovik::CHierarchy> map;
    std::shared_ptr<Tovik::TovikMinigamesObjectsLibrary> library;
    // Where the pointer is; every gesture starts by moving it from here.
    Tovik::vec2 pointer{512.0f, 384.0f};

    // The classes, the running engine, the minigames library over it, an empty event log and the random
    // numbers seeded with 1 (after the engine's start, which seeds them from the clock).
    void SetUp() override;
    void TearDown() override;
    // The files the engine's game folder holds (name, bytes), for boards that measure their pictures.
    virtual TovikTest::TestEngine::Files EngineFiles() const { return {}; }

    // Loads the board map from its text (XML) or bytes (binary) in place of the one loaded.
    void Load(const std::string& saved, SaveForm form = SaveForm::Xml);
    void Close();
    // The map in the form given.
    std::string Save(SaveForm form) const;
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    // Activates the map, starts the game and runs one frame.
    void Start(const std::shared_ptr<Tovik::CBaseMinigame>& game);

    // One frame as the game runs it: the input routed to the map, then the map's update.
    void Frame(float dt = kStep);
    void Frames(int count, float dt = kStep);
    // Frames until idle answers true (asked before each frame); a failure of the test, and false, when it
    // still answers false after maxFrames.
    bool UntilIdle(const std::function<bool()>& idle, int maxFrames = kFrameCap);
    // Frames until the game plays no move (IsBusy).
    bool UntilIdle(const std::shared_ptr<Tovik::CBaseMinigame>& game, int maxFrames = kFrameCap);

    // The centre of the object's rectangle on the screen, with its whole placement and its parents'.
    static Tovik::vec2 ScreenPositionOf(const std::shared_ptr<Tovik::CHierarchyObject2D>& object);
    // The pointer moved from where it is in steps, a frame each.
    void MoveTo(const Tovik::vec2& to, int steps = 4);
    // Moved there, then a left press and release.
    void Tap(const Tovik::vec2& at);
    void Tap(const std::shared_ptr<Tovik::CHierarchyObject2D>& object);
    // Pressed at from, moved to to with the button held in steps (a frame each), released there.
    void Drag(const Tovik::vec2& from, const Tovik::vec2& to, int steps = 10);
    void Drag(const std::shared_ptr<Tovik::CHierarchyObject2D>& object, const Tovik::vec2& to,
              int steps = 10);
    // A tap that picks the piece up, the pointer carried to to, and a tap that puts it down there.
    void Grab(const Tovik::vec2& at, const Tovik::vec2& to);
    void Grab(const std::shared_ptr<Tovik::CHierarchyObject2D>& object, const Tovik::vec2& to);

    // How often the board raised the event (its "<event>_log" action ran), and the events in order.
    static int Raised(const std::string& event);
    static std::vector<std::string> RaisedEvents();

    // ---- the board inside a small game
    // Stops the kit's engine and starts one over a small project around the board's map: a room whose
    // minigame switcher "Door" leads into the map, and the HUD with its hint system. The project stands in
    // the room and `map` is the room's; from now on a frame is the project's (its input routed to its
    // active map, its update), and `map` follows the project's active map.
    void StartProjectAround(const std::string& boardMap);
    // A tap on the room's door through the real input, then frames until the board's map is the active one.
    void WalkInThroughTheDoor();
    // The HUD holds the game in its minigame mode and shows its help line.
    static void ExpectHeldByTheHUD(const std::shared_ptr<Tovik::CBaseMinigame>& game);
    std::shared_ptr<Tovik::CProject> project;

    // Seeds the engine's random numbers.
    static void Seed(unsigned seed);
    // Gives the engine a pointer source with a mouse (until the case ends), so that pieces offer grabs as
    // on a desktop.
    void UseMouseInput();

    // Skips the game and runs it until it is finished: finished, inactive, solved as solved answers,
    // "OnSkipped" and "OnFinished" raised once each.
    void ExpectSolvedAfterSkip(const std::shared_ptr<Tovik::CBaseMinigame>& game,
                               const std::function<bool()>& solved);
    // Saves the map in every form, and for each form reopens the board from it (reopen loads, finds and
    // starts) and expects board() to describe it as before the save. The board of the last form stays
    // open for the test to play on.
    void ExpectBoardSurvivesSaveAndLoad(const std::function<std::string()>& board,
                                        const std::function<void(const std::string&, SaveForm)>& reopen);

    // The object libraries over the running engine that the boards' references and function calls need
    // (the minigames'); made at the start of a case and again over the engine of a project.
    virtual void MakeLibraries();
    virtual void DropLibraries();

private:
    bool m_mouseInput = false;
};

} // namespace MinigameTest
