// A skip always finishes, over the fields of every collection that once left a skipped game running for good:
// each row is a small board of the real game class with one such field (and a row with the field as a game
// maker means it), loaded and started through the kit as a player's map is, then skipped. The game's own
// solve must finish it, as skipped, before the base's wait for a stranded skip would; a wrong field is
// warned of, naming the map, the object that holds it and the field.
#include "kit/minigame_kit.h"
#include "start_boards.h"

#include "game/hidden_objects/relief_board.h"
#include "minigames/beams/concentric_rings_minigame.h"
#include "minigames/beams/lantern_minigame.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/locks/basement_safe_minigame.h"
#include "minigames/locks/symbols_minigame.h"
#include "minigames/mazes/pipes_minigame.h"
#include "minigames/tiles/relief_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

// File-local names of their own: the unity batches join this file with the collections' tests.
namespace SkipFinishTable {

using StartBoards::JigsawMap;
using StartBoards::OneGame;

// A trap door or door lock of two sickles, the first's final angle as given, the second's -90 degrees.
std::string SickleMap(int number, const std::string& cls, const std::string& firstAngle,
                      const std::string& gameFields = "", const std::string& imageFields = "")
{
    std::string images, handles;
    for (int k = 0; k < 2; ++k) {
        const int x = 300 + 400 * k;
        images += Object("Image" + std::to_string(k), "CMinigameObject", Guid(number, 20 + k),
                         SquareAt(x, 384, 40) + Property("Texture Name", "sickle.png") +
                             Property("No Input", "1") + (k ? std::string() : imageFields));
        handles += Object("Handle" + std::to_string(k), "CMinigameObject", Guid(number, 40 + k),
                          SquareAt(x, 384, 230) + Property("Texture Name", "handle.png"));
    }
    return OneGame(number, cls,
                   Property("Sickle MG objects", Guid(number, 11)) +
                       Property("Sickle images", Guid(number, 10)) +
                       Property("Sickle Final Angle 1", firstAngle) +
                       Property("Sickle Final Angle 2", "-90") + gameFields,
                   Object("Images", "CWidget", Guid(number, 10), Property("No Input", "1"), images) +
                       Object("Handles", "CWidget", Guid(number, 11), Property("No Input", "1"), handles));
}

// A picross board of 2 x 2 tiles asking for a diagonal, of the width and height given.
std::string PicrossMap(int number, const std::string& width, const std::string& height,
                       const std::string& showTimeOffset = "")
{
    std::string tiles;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            tiles += Object(
                "Tile" + std::to_string(r) + std::to_string(c), "CMinigameObject",
                Guid(number, 20 + r * 2 + c),
                Property("Position", std::to_string(100 + 60 * c) + ":" + std::to_string(100 + 60 * r)) +
                    Property("Width", "60") + Property("Height", "60"));
    std::string stages;
    for (const char* field : {"Stage definition", "Stage definition 1", "Stage definition 2"})
        stages += Property(field, "X.\\n.X");
    // The scenario a filled tile plays: a fade whose one key lies at the time offset given.
    std::string show;
    if (!showTimeOffset.empty()) {
        stages += Property("Show tile scenario", Guid(number, 40));
        show = Object("ShowTile", "CScenario", Guid(number, 40), "",
                      Object("Fade", "CTrack", Guid(number, 41), Property("Property", "Color"),
                             Object("Key", "CKeyColor", Guid(number, 42),
                                    Property("Time Offset", showTimeOffset) + Property("Color", "1:1:1:1"))));
    }
    return OneGame(number, "CPicrossMinigame",
                   Property("Width", "1024") + Property("Height", "768") + Property("Board Width", width) +
                       Property("Board Height", height) + stages,
                   tiles + show);
}

// A lantern of two pieces of the state counts given.
std::string LanternMap(int number, const std::string& first, const std::string& second,
                       const std::string& speed = "360", const std::string& firstFields = "",
                       const std::string& gameFields = "")
{
    std::string parts;
    for (int k = 0; k < 2; ++k)
        parts += Object("Part" + std::to_string(k), "CLanternPart", Guid(number, 20 + k),
                        SquareAt(300 + 300 * k, 300, 120) + Property("States count", k ? second : first) +
                            Property("Rotate speed", k ? "360" : speed) + (k ? std::string() : firstFields));
    return OneGame(number, "CLanternMinigame", gameFields, parts);
}

// The source S, a connector C (conducting left to right, drawn across its way) and the target T right of
// it, named three times; the skip turns C to the state given.
std::string CircuitMap(int number, const std::string& solution, const std::string& state = "1")
{
    const std::string fragments = Object("S", "CCircuitFragment", Guid(number, 10),
                                         SquareAt(100, 200, 60) + Property("Is Power Source", "1")) +
                                  Object("T", "CCircuitFragment", Guid(number, 11), SquareAt(300, 200, 60));
    const std::string connector =
        Object("C", "CCircuitConnector", Guid(number, 20),
               SquareAt(200, 200, 60) + Property("rotation_state", state) +
                   Property("Texture Name", "wire.png") + Property("Left Side", Guid(number, 10)) +
                   Property("Right Side", Guid(number, 11)) + Property("Flow left", "1") +
                   Property("Flow right", "1") + Property("Rotations to solve", solution));
    const std::string target = Guid(number, 11);
    return OneGame(number, "CCircuitMinigame",
                   Property("Target 1", target) + Property("Target 2", target) + Property("Target 3", target),
                   fragments + connector);
}

// A relief of 4 x 3 pieces in 400 x 300, with more fields of the game.
std::string ReliefMap(int number, const std::string& fields)
{
    return OneGame(number, "CReliefMinigame",
                   Property("Position", "100:100") + Property("Width", "400") + Property("Height", "300") +
                       Property("Relief Image", "relief.png") + fields,
                   "");
}

// A basement safe of one code field of the symbol count and solution given; its good code finishes it; more
// fields of the game.
std::string SafeMap(int number, const std::string& symbols, const std::string& solution,
                    const std::string& fields = "")
{
    std::string field = SquareAt(300, 350, 100) + Property("Symbol count", symbols) +
                        Property("Switch time", "0.2") + Property("Solution position", solution);
    for (int n = 1; n <= 12; ++n)
        field += Property("Texture " + std::to_string(n), "letter.png");
    return OneGame(number, "CBasementSafeMinigame",
                   Property("Wheel", Guid(number, 20)) + Property("Cipher parent", Guid(number, 21)) +
                       Property("Wheel Speed", "360") + fields,
                   Object("Wheel", "CPanel", Guid(number, 20), SquareAt(400, 150, 160)) +
                       Object("Code", "CWidget", Guid(number, 21), "",
                              Object("Field", "CCipherSlideField", Guid(number, 30), field)) +
                       Object("OnGoodCode_finish", "CFinishMinigameAction", Guid(number, 22),
                              Property("Target", Guid(number, 2))));
}

// Pipes round a square of four, the three that turn being of the solution; more fields of the game.
std::string PipesMap(int number, const std::string& fields, const std::string& bendFields = "")
{
    const auto pipe = [number](const std::string& name, int id, int x, int y, const std::string& more) {
        return Object(name, "CPipesElement", Guid(number, id),
                      SquareAt(x, y, 80) + Property("Texture Name", "pipe.png") + more);
    };
    const std::string solution = Property("Part of solution", "1");
    return OneGame(
        number, "CPipesMinigame", Property("Width", "400") + Property("Height", "400") + fields,
        pipe("Origin", 10, 100, 100,
             Property("Origin", "1") + Property("Is fixed", "1") + Property("Flow right", "1")) +
            pipe("Bend", 11, 200, 100,
                 solution + Property("Flow left", "1") + Property("Flow down", "1") + bendFields) +
            pipe("Corner", 12, 200, 200, solution + Property("Flow up", "1") + Property("Flow left", "1")) +
            pipe("Out", 13, 100, 200, solution + Property("Outflow", "1") + Property("Flow right", "1")));
}

// One left pin whose gear waits in a slot of the left box, and one right pin whose gear waits in the right
// box; more fields of the game.
std::string InvitationMap(int number, const std::string& fields)
{
    const auto pin = [number](const std::string& name, int id, int x, int y, int valid,
                              const std::string& gear) {
        return Object(name, "CInvitationPin", Guid(number, id),
                      Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
                          Property("Width", "40") + Property("Height", "40") +
                          Property("Item Pattern Name", "Gear") +
                          (valid ? Property("Valid gear", Guid(number, valid)) : std::string()),
                      gear);
    };
    const auto gear = [number](const std::string& name, int id) {
        return Object(name, "CInvitationGear", Guid(number, id),
                      Property("Width", "80") + Property("Height", "80"));
    };
    const auto group = [number](const std::string& name, int id, const std::string& children) {
        return Object(name, "CWidget", Guid(number, id), Property("Width", "0") + Property("Height", "0"),
                      children);
    };
    return OneGame(number, "CInvitationMinigame",
                   Property("Left pin Group", Guid(number, 10)) +
                       Property("Right pin Group", Guid(number, 13)) +
                       Property("Left container", Guid(number, 20)) +
                       Property("Right container", Guid(number, 24)) + fields,
                   group("LeftPins", 10, pin("A", 11, 200, 300, 40, "")) +
                       group("RightPins", 13, pin("C", 14, 700, 300, 42, "")) +
                       group("LeftBox", 20, pin("Slot1", 21, 100, 600, 0, gear("GearA", 40))) +
                       group("RightBox", 24, pin("Slot4", 25, 600, 600, 0, gear("GearC", 42))));
}

// A device of two letter keys and two digits, asking for "AB"; more fields of the game.
std::string SymbolsMap(int number, const std::string& fields)
{
    const auto row = [number](const std::string& name, int id, const std::string& prefix,
                              const std::string& symbols, int y) {
        std::string keys;
        const int n = int(symbols.size());
        for (int i = 0; i < n; ++i) {
            const int p = n - 1 - i;
            keys +=
                Object(name + std::to_string(p), "CMinigameObject", Guid(number, id + 1 + i),
                       SquareAt(100 + 100 * p, y, 80) +
                           Property("Texture Name", prefix + std::string(1, symbols[size_t(p)]) + ".png"));
        }
        return Object(name, "CWidget", Guid(number, id), Property("No Input", "1"), keys);
    };
    std::string labels;
    for (int i = 0; i < 2; ++i)
        labels +=
            Object("T" + std::to_string(1 - i), "CLabel", Guid(number, 61 + i),
                   SquareAt(200 - 100 * i, 80, 60) + Property("No Input", "1") + Property("Visible", "0"));
    return OneGame(number, "CSymbolsMinigame",
                   Property("Letters", Guid(number, 10)) + Property("Numbers", Guid(number, 30)) +
                       Property("Labels", Guid(number, 60)) + Property("Expected word", "AB") + fields,
                   row("Letter", 10, "key_", "ba", 200) + row("Number", 30, "num_", "21", 340) +
                       Object("Labels", "CWidget", Guid(number, 60), Property("No Input", "1"), labels));
}

// Three slots over a box of gems; more fields of the game.
std::string MemoGateMap(int number, const std::string& fields)
{
    std::string slots;
    for (int i = 0; i < 3; ++i)
        slots += Object("Slot" + std::to_string(i), "CPanel", Guid(number, 10 + i),
                        SquareAt(300 + 200 * i, 250, 80));
    return OneGame(
        number, "CMemoGateMinigame",
        Property("Objects Root", Guid(number, 5)) + Property("Reference Gem", Guid(number, 7)) +
            Property("Gem Radius", "25") + Property("Gem Boundry Widget", Guid(number, 6)) +
            Property("Num Of Gems", "3") + fields,
        Object("Box", "CPanel", Guid(number, 6),
               Property("Position", "100:100") + Property("Width", "800") + Property("Height", "600")) +
            Object("ReferenceGem", "CMemoGem", Guid(number, 7),
                   Property("Speed Hit Multipler", "0.3") + Property("Visible", "0")) +
            Object("Slots", "CPanel", Guid(number, 5), Property("Width", "0") + Property("Height", "0"),
                   slots));
}

// A lamps board of 2 x 1 tiles, both of the solution, and two compartments; more fields of the game.
std::string LampsMap(int number, const std::string& fields)
{
    std::string tiles;
    for (int c = 0; c < 2; ++c)
        tiles += Object("Tile" + std::to_string(c), "CLampsTile", Guid(number, 20 + c),
                        SquareAt(c * 64, 0, 64) + Property("Texture Name", "light.png") +
                            Property("Is solution", "1"));
    std::string slots;
    for (int i = 0; i < 2; ++i)
        slots += Object("Slot" + std::to_string(i), "CWidget", Guid(number, 41 + i),
                        SquareAt(0, 100 * i, 64) + Property("No Input", "1"));
    return OneGame(number, "CLampsMinigame",
                   Property("Tiles Parent", Guid(number, 10)) +
                       Property("Lanterns Parent", Guid(number, 11)) +
                       Property("Lanterns Template", Guid(number, 12)) +
                       Property("Lantern Compartment", Guid(number, 13)) + fields,
                   Object("Tiles", "CWidget", Guid(number, 10),
                          Property("Position", "400:200") + Property("No Input", "1"), tiles) +
                       Object("Lanterns", "CWidget", Guid(number, 11),
                              Property("Position", "400:200") + Property("No Input", "1")) +
                       Object("Lantern", "CLampsLantern", Guid(number, 12),
                              SquareAt(-300, -300, 56) + Property("Visible", "0") +
                                  Property("Texture Name", "lamp.png")) +
                       Object("Compartments", "CHierarchyObject2D", Guid(number, 13),
                              Property("Position", "150:200"), slots));
}

// The basement safe of SafeMap (ten symbols, solution 3) whose code field switches in the time given.
std::string SlowSafeMap(int number, const std::string& switchTime)
{
    std::string map = SafeMap(number, "10", "3");
    const std::string quick = Property("Switch time", "0.2");
    map.replace(map.find(quick), quick.size(), Property("Switch time", switchTime));
    return map;
}

// One ring of the rings game under a holder, the game, the holder and the ring turned as given (radians).
std::string RingsMap(int number, const std::string& gameRotation, const std::string& holderRotation,
                     const std::string& ringRotation)
{
    const auto turned = [](const std::string& rotation) {
        return rotation.empty() ? std::string() : Property("Rotation", rotation);
    };
    return OneGame(
        number, "CRingsMinigame",
        Property("Rings Parent", Guid(number, 9)) + Property("Ring Angle Tolerance", "5") +
            turned(gameRotation),
        Object("Holder", "CWidget", Guid(number, 9), SquareAt(512, 384, 10) + turned(holderRotation),
               Object("Ring", "CMinigameObject", Guid(number, 10),
                      SquareAt(0, 0, 300) + Property("Texture Name", "ring.png") + turned(ringRotation))));
}

// The concentric rings with their outmost ring only (8 steps), turned as given, at the speed given.
std::string FishMap(int number, const std::string& speed, const std::string& ringRotation = "")
{
    return OneGame(number, "CFishMinigame",
                   Property("Outmost Ring.Outmost Ring", Guid(number, 10)) +
                       Property("Rotation speed", speed),
                   Object("Ring", "CPanel", Guid(number, 10),
                          SquareAt(500, 300, 120) +
                              (ringRotation.empty() ? std::string() : Property("Rotation", ringRotation))));
}

// A chapel of two heads under a game turned as given (radians).
std::string ChapelMap(int number, const std::string& gameRotation)
{
    std::string heads;
    for (int i = 0; i < 2; ++i)
        heads += Object("Head" + std::to_string(i), "CMinigameObject", Guid(number, 20 + i),
                        SquareAt(100 + 100 * i, 100, 60) +
                            Property("Texture Name", "head_" + std::to_string(i) + ".png"));
    return OneGame(number, "CChapelMinigame",
                   Property("Position", "100:60") + Property("Width", "400") + Property("Height", "300") +
                       Property("Rotation", gameRotation),
                   Object("Statue", "CWidget", Guid(number, 10), Property("No Input", "1"), heads));
}

// A shooting range of one row of one cowboy, its counter and one bullet; more fields of the game and of
// the row (a save's state).
std::string ShootingRangeMap(int number, const std::string& gameFields, const std::string& rowFields)
{
    return OneGame(number, "CShootingRangeMinigame",
                   Property("First row reference", Guid(number, 10)) +
                       Property("Shooting area reference", Guid(number, 12)) +
                       Property("Counter Panel", Guid(number, 13)) +
                       Property("Bullets Panels", Guid(number, 14)) + Property("Scroll distance", "400") +
                       SquareAt(512, 384, 1000) + gameFields,
                   Object("Row", "CCowboyRow", Guid(number, 10), SquareAt(500, 200, 120) + rowFields,
                          Object("Cowboy", "CCowboy", Guid(number, 11), SquareAt(0, 0, 100))) +
                       Object("Window", "CShootingArea", Guid(number, 12), SquareAt(500, 300, 400)) +
                       Object("Counter", "CPanel", Guid(number, 13), SquareAt(900, 700, 60)) +
                       Object("Bullet", "CPanel", Guid(number, 14), SquareAt(800, 40, 20)) +
                       Object("Scroll", "CPanel", Guid(number, 15), SquareAt(60, 700, 60),
                              Object("OnClick", "CHierarchyObject", Guid(number, 16), "",
                                     Object("Call", "CCallFunctionAction", Guid(number, 17),
                                            Property("Object", Guid(number, 2)) +
                                                Property("Function", "ScrollFirstRow")))));
}

// A map walk of 4 x 4 fields to one destination; more fields of the game (a save's state).
std::string MapWalkMap(int number, const std::string& gameFields)
{
    return OneGame(
        number, "CMapMinigame",
        SquareAt(300, 300, 400) + Property("Fields Count X", "4") + Property("Fields Count Y", "4") +
            Property("Start Position", "0:0") + Property("Player Panel", Guid(number, 11)) +
            Property("Move Speed", "400") + gameFields,
        Object("Goal", "CMapMGDestination", Guid(number, 10), Property("X", "3") + Property("Y", "2")) +
            Object("Player", "CPanel", Guid(number, 11), SquareAt(0, 0, 40)));
}

// The fields of a game saved while it ran: it takes no new start on its load.
std::string SavedRunning()
{
    return Property("Active", "1") + Property("FirstTimeStarted", "0") +
           Property("FirstTimeInitialized", "0");
}

struct SSkipRow {
    const char* name;
    std::string map;
    // The field warned of at load; empty for a board whose fields are right (no field warned of).
    const char* warned;
    // The object that holds the field ("Game" when empty).
    const char* holder = "";
    // The field leaves the board with nothing to play: it finishes at its start, saying so.
    bool startsSolved = false;
};

const std::vector<SSkipRow>& SkipRows()
{
    static const std::vector<SSkipRow> rows = {
        {"TrapDoorAsMeant", SickleMap(850, "CTrapDoorMinigame", "120"), ""},
        {"TrapDoorFinalAngleOfNoNumber", SickleMap(851, "CTrapDoorMinigame", "nan"), "Sickle Final Angle 1"},
        {"TrapDoorFinalAngleInfinite", SickleMap(852, "CTrapDoorMinigame", "inf"), "Sickle Final Angle 1"},
        {"TrapDoorFinalAngleHuge", SickleMap(853, "CTrapDoorMinigame", "1e9"), "Sickle Final Angle 1"},
        {"TrapDoorFinalAngleBeyondTheHand", SickleMap(854, "CTrapDoorMinigame", "-300"),
         "Sickle Final Angle 1"},
        {"DoorLockFinalAngleOfNoNumber", SickleMap(855, "CDoorLockMinigame", "nan"), "Sickle Final Angle 1"},
        {"DoorLockFinalAngleHuge", SickleMap(856, "CDoorLockMinigame", "-3e30"), "Sickle Final Angle 1"},
        {"PicrossAsMeant", PicrossMap(857, "2", "2"), ""},
        {"PicrossOfNoColumns", PicrossMap(858, "0", "2"), "Board Width"},
        {"PicrossOfNoRows", PicrossMap(859, "2", "0"), "Board Height"},
        {"LanternAsMeant", LanternMap(860, "4", "6"), ""},
        {"LanternWithEveryPieceLeftOut", LanternMap(861, "0", "-3"), "States count"},
        {"JigsawAsMeant", JigsawMap(862, "2"), ""},
        {"JigsawOfRealBlocksBelowNone", JigsawMap(863, "-1"), "Not fake blocks count"},
        {"CircuitAsMeant", CircuitMap(864, "0"), ""},
        {"CircuitSolvedUnpowered", CircuitMap(865, "1"), "Rotations to solve"},
        {"ReliefAsMeant", ReliefMap(866, ""), ""},
        {"ReliefSpaceWiderThanAPiece", ReliefMap(867, Property("Space", "500")), "Space"},
        {"ReliefSpaceBelowNone", ReliefMap(868, Property("Space", "-300")), "Space"},
        {"ReliefOfNoHeight", ReliefMap(869, Property("Height", "0")), "Height", "", true},
        {"ReliefMoveTimeOfNoNumber", ReliefMap(870, Property("Max Move Time", "nan")), "Max Move Time"},
        {"BasementSafeAsMeant", SafeMap(871, "10", "3"), ""},
        {"BasementSafeSolutionOffTheStrip", SafeMap(872, "10", "15"), "Solution position", "Field"},
        {"BasementSafeOfTooManySymbols", SafeMap(873, "20", "3"), "Symbol count", "Field"},
        // A safe of no letters still starts, so that its skip finishes it.
        {"BasementSafeOfNoLetters", SafeMap(888, "10", "3", Property("Letter count", "0")), "Letter count"},
        {"PipesAsMeant", PipesMap(874, Property("Rotation time", "0.5")), ""},
        {"PipesTurnTimeOfNoNumber", PipesMap(875, Property("Rotation time", "nan")), "Rotation time"},
        {"PipesTurnTimeHuge", PipesMap(876, Property("Rotation time", "1e30")), "Rotation time"},
        {"InvitationAsMeant", InvitationMap(877, Property("Rotation time", "1")), ""},
        {"InvitationSpinTimeOfNoNumber", InvitationMap(878, Property("Rotation time", "nan")),
         "Rotation time"},
        {"InvitationFlightTimeInfinite", InvitationMap(879, Property("Skip flight time", "inf")),
         "Skip flight time"},
        {"SymbolsAsMeant", SymbolsMap(880, Property("Letter Print Time", "0.05")), ""},
        {"SymbolsPrintTimeOfNoNumber", SymbolsMap(881, Property("Letter Print Time", "nan")),
         "Letter Print Time"},
        {"SymbolsPrintTimeHuge", SymbolsMap(882, Property("Letter Print Time", "1e20")), "Letter Print Time"},
        {"MemoGateAsMeant", MemoGateMap(883, Property("Appear Effect Time", "0.25")), ""},
        {"MemoGateAppearTimeOfNoNumber", MemoGateMap(884, Property("Appear Effect Time", "nan")),
         "Appear Effect Time"},
        {"LampsAsMeant", LampsMap(885, Property("Solve animation duration", "0.6")), ""},
        {"LampsSolveTimeOfNoNumber", LampsMap(886, Property("Solve animation duration", "nan")),
         "Solve animation duration"},
        {"LampsSolveTimeHuge", LampsMap(887, Property("Solve animation duration", "5e9")),
         "Solve animation duration"},
        // Rotations too wide for a float angle to be turned onto the solution, and speeds and times that
        // would make a solve take longer than an animation may.
        {"RingsAsMeant", RingsMap(940, "", "", "1"), ""},
        {"RingsTurnedHugely", RingsMap(941, "", "", "3.4e38"), "Rotation", "Ring"},
        {"RingsTurnedByNoNumber", RingsMap(942, "", "", "nan"), "Rotation", "Ring"},
        {"RingsHolderTurnedHugely", RingsMap(943, "", "1e10", "1"), "Rotation", "Holder"},
        {"RingsInAGameTurnedInfinitely", RingsMap(944, "-inf", "", "1"), "Rotation"},
        {"RingsInAGameTurnedBy65536", RingsMap(945, "65536", "", "1"), "Rotation"},
        {"ConcentricRingsAsMeant", FishMap(946, "2"), ""},
        {"ConcentricRingsCrawling", FishMap(947, "1e-7"), "Rotation speed"},
        {"ConcentricRingsAtTheLeastSpeed", FishMap(948, "1e-45"), "Rotation speed"},
        {"ConcentricRingsRacing", FishMap(949, "1e6"), ""},
        {"ConcentricRingsRingTurnedHugely", FishMap(950, "2", "2e9"), "Rotation", "Ring"},
        {"TrapDoorInAGameTurnedHugely",
         SickleMap(951, "CTrapDoorMinigame", "120", Property("Rotation", "1e10")), "Rotation"},
        {"DoorLockInAGameTurnedByNoNumber",
         SickleMap(952, "CDoorLockMinigame", "120", Property("Rotation", "nan")), "Rotation"},
        {"TrapDoorImageTurnedBy65536",
         SickleMap(953, "CTrapDoorMinigame", "120", "", Property("Rotation", "65536")), "Rotation", "Image0"},
        {"ChapelAsMeant", ChapelMap(954, "0"), ""},
        {"ChapelInAGameTurnedHugely", ChapelMap(955, "2e9"), "Rotation"},
        {"ChapelInAGameTurnedInfinitely", ChapelMap(956, "inf"), "Rotation"},
        {"PicrossTileScenarioAsMeant", PicrossMap(957, "2", "2", "0.3"), ""},
        {"PicrossTileScenarioOfSixMinutes", PicrossMap(958, "2", "2", "360"), "Show tile scenario"},
        {"LanternTurningAtHalfADegree", LanternMap(959, "4", "6", "0.5"), "Rotate speed", "Part0"},
        {"LanternTurnLeftHuge", LanternMap(960, "4", "6", "360", Property("Current rotate", "1e6")),
         "Current rotate", "Part0"},
        {"LanternTurnLeftOfNoNumber", LanternMap(961, "4", "6", "360", Property("Current rotate", "nan")),
         "Current rotate", "Part0"},
        {"BasementSafeSwitchingForMinutes", SlowSafeMap(962, "440"), "Switch time", "Field"},
        {"BasementSafeSwitchingForEver", SlowSafeMap(963, "inf"), "Switch time", "Field"},
    };
    return rows;
}

} // namespace SkipFinishTable

using SkipFinishTable::SkipRows;
using SkipFinishTable::SSkipRow;

class SkipFinishTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(SkipFinishTableTest, ASkippedBoardFinishesByItsOwnSolveAndAWrongFieldIsWarnedOf)
{
    const SSkipRow& row = SkipRows()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(row.map);
    std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>("Board.Game");
    ASSERT_TRUE(game);
    Start(game);
    Frames(5);
    if (row.startsSolved) {
        EXPECT_TRUE(game->IsFinished()) << "a board with nothing to play";
        EXPECT_EQ(log.count({"the game starts solved"}), 1) << log.last();
    } else {
        ASSERT_FALSE(game->IsFinished()) << log.last();
        game->SkipGame();
        // Its own solve finishes it, some time before the base would finish a stranded skip.
        const int frames = int((CBaseMinigame::kSkipSettleTime - 2.0f) / kStep);
        UntilIdle([&] { return game->IsFinished(); }, frames);
        EXPECT_TRUE(game->IsFinished());
        EXPECT_FALSE(game->IsActive());
        EXPECT_EQ(Raised("OnSkipped"), 1);
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
    EXPECT_EQ(log.count({"the skip left the game unfinished"}), 0) << log.last();
    if (*row.warned) {
        const std::string holder = *row.holder ? row.holder : "Game";
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', '" + holder + "': \"" + row.warned + "\""}), 1)
            << log.last();
    } else {
        // No field of the map's objects is warned of (a picture missing from the test's folders may be).
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', '"}), 0) << log.last();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCollection, SkipFinishTableTest, ::testing::Range(size_t(0), SkipRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return SkipRows()[info.param].name;
                         });

// The game's own skip alone, the base's finish of a stranded skip switched off: designer's durations that
// would stretch the show past the wait (a lamps solve of 10.5 to 11.5 s, a symbols print of 28.7 s a
// letter, and the long turns, flights, slides and fades of the other games whose skip shows a move), and
// reliefs of no space whose piece counts put a piece's corner a rounding error short of its
// cell's edge, which a skip sends home and must then judge solved.
namespace OwnSkipTable {

using SkipFinishTable::FishMap;
using SkipFinishTable::InvitationMap;
using SkipFinishTable::LampsMap;
using SkipFinishTable::LanternMap;
using SkipFinishTable::MemoGateMap;
using SkipFinishTable::PipesMap;
using SkipFinishTable::ReliefMap;
using SkipFinishTable::SlowSafeMap;
using SkipFinishTable::SymbolsMap;

// A relief of 400 x 300 with no space between the pieces, cut into the counts given.
std::string TightReliefMap(int number, int across, int down, const std::string& fields = "")
{
    return ReliefMap(number, Property("Space", "0") + Property("Horizontal Pieces", std::to_string(across)) +
                                 Property("Vertical Pieces", std::to_string(down)) + fields);
}

// The basement safe of SafeMap (ten symbols, solution 3) whose wheel turns at the speed given (degrees a
// second).
std::string SlowWheelSafeMap(int number, const std::string& speed)
{
    std::string map = SkipFinishTable::SafeMap(number, "10", "3");
    const std::string quick = Property("Wheel Speed", "360");
    map.replace(map.find(quick), quick.size(), Property("Wheel Speed", speed));
    return map;
}

struct SOwnSkipRow {
    const char* name;
    std::string map;
    // A player's move the skip comes half a second into, if any.
    std::function<void(CBaseMinigame&)> before = nullptr;
};

const std::vector<SOwnSkipRow>& OwnSkipRows()
{
    static const std::vector<SOwnSkipRow> rows = {
        {"LampsSolvingFor10_5s", LampsMap(1300, Property("Solve animation duration", "10.5"))},
        {"LampsSolvingFor11s", LampsMap(1301, Property("Solve animation duration", "11"))},
        {"LampsSolvingFor11_5s", LampsMap(1302, Property("Solve animation duration", "11.5"))},
        {"SymbolsPrintingALetterIn28_7s", SymbolsMap(1303, Property("Letter Print Time", "28.7"))},
        {"ReliefOfNoSpace15Across", TightReliefMap(1304, 15, 1)},
        {"ReliefOfNoSpace17Across", TightReliefMap(1305, 17, 1)},
        {"ReliefOfNoSpace19Across", TightReliefMap(1306, 19, 1)},
        {"ReliefOfNoSpace11Down", TightReliefMap(1307, 1, 11)},
        {"ReliefOfNoSpace17By11", TightReliefMap(1308, 17, 11)},
        // Designer's durations of nearly a minute a step: the turns, flights, slides and fades of the
        // skip are shortened to fit its show together with the waits that follow them.
        {"PipesTurningIn30s", PipesMap(1350, Property("Rotation time", "30"))},
        {"InvitationFlyingAndSpinningIn30sEach",
         InvitationMap(1351, Property("Rotation time", "30") + Property("Skip flight time", "30"))},
        {"ReliefPiecesSlidingFor50s",
         ReliefMap(1352, Property("Max Move Time", "50") + Property("Piece Move Speed", "1") +
                             Property("Randomize On Create", "1"))},
        {"BasementSafeSwitchingIn55s", SlowSafeMap(1353, "55")},
        {"BasementSafeSkippedAsAPlayersSlowWheelTurns", SlowWheelSafeMap(1359, "1"),
         [](CBaseMinigame& game) { static_cast<CBasementSafeMinigame&>(game).RotateWheelBy(3, true); }},
        {"LanternTurningAt7DegreesASecond", LanternMap(1354, "4", "6", "7")},
        {"LanternSkippedAsAPlayersSlowTurnRuns", LanternMap(1364, "4", "6", "7"),
         [](CBaseMinigame& game) {
             std::shared_ptr<CLanternPart> part =
                 CastByClassDescriptor<CLanternPart>(game.GetOwner()->FindObjectByPath("Board.Game.Part0"));
             ASSERT_TRUE(part);
             part->HandleMouseClick(CWidget::kClickLeft, nullptr);
             EXPECT_TRUE(part->IsTurning());
         }},
        {"ConcentricRingsTurningAFiftiethTurnASecond", FishMap(1355, "0.02")},
        {"ConcentricRingsSkippedAsAPlayersSlowTurnRuns", FishMap(1357, "0.02"),
         [](CBaseMinigame& game) { static_cast<CFishMinigame&>(game).RotateOutmost(); }},
        {"PicrossTileShownIn30s", SkipFinishTable::PicrossMap(1363, "2", "2", "30")},
        {"MemoGateFadingIn30s", MemoGateMap(1356, Property("Appear Effect Time", "30"))},
        {"MemoGateSkippedAsAPlayersResetFades", MemoGateMap(1358, Property("Appear Effect Time", "30")),
         [](CBaseMinigame& game) { game.Reset(); }},
    };
    return rows;
}

} // namespace OwnSkipTable

using OwnSkipTable::OwnSkipRows;

class OwnSkipFinishTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(OwnSkipFinishTableTest, TheGamesOwnSkipShowsItsSolutionAndFinishesWithinTheSkipsShow)
{
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(OwnSkipRows()[GetParam()].map);
    std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>("Board.Game");
    ASSERT_TRUE(game);
    game->SetFinishesStrandedSkip(false);
    Start(game);
    Frames(5);
    ASSERT_FALSE(game->IsFinished()) << log.last();
    if (OwnSkipRows()[GetParam()].before) {
        OwnSkipRows()[GetParam()].before(*game);
        Frames(int(0.5f / kStep));
        ASSERT_FALSE(game->IsFinished());
    }
    game->SkipGame();
    // The show and the finish after it last no longer than the skip's longest show.
    int frames = 0;
    for (; !game->IsFinished() && frames < int(2.0f * CBaseMinigame::kSkipShowTime / kStep); ++frames)
        Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_LE(float(frames) * kStep, CBaseMinigame::kSkipShowTime)
        << "finished after " << float(frames) * kStep << " s";
    EXPECT_EQ(Raised("OnSkipped"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    // The designer's durations are kept as given: only the skip's show is shortened.
    EXPECT_EQ(log.count({"map '" + map->GetName() + "', '"}), 0) << log.last();
}

INSTANTIATE_TEST_SUITE_P(LongShowsAndTightReliefs, OwnSkipFinishTableTest,
                         ::testing::Range(size_t(0), OwnSkipRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return OwnSkipRows()[info.param].name;
                         });

// Outside a skip the designer's durations stand: a player's own move on a board of long durations is still
// under way once a skip's whole show would have ended.
namespace OwnMoveTable {

struct SOwnMoveRow {
    const char* name;
    std::string map;
    // The game's object a tap plays the move on, or else the points tapped one after the other.
    const char* piece;
    std::vector<vec2> taps;
    // Whether the move still runs, on the map loaded.
    std::function<bool(const std::shared_ptr<CHierarchy>&, CBaseMinigame&)> moving;
};

// The game's object of the name given, on the map loaded.
template <class T>
std::shared_ptr<T> GamePiece(const std::shared_ptr<CHierarchy>& map, const std::string& name)
{
    return CastByClassDescriptor<T>(map->FindObjectByPath("Board.Game." + name));
}

const std::vector<SOwnMoveRow>& OwnMoveRows()
{
    static const std::vector<SOwnMoveRow> rows = {
        {"PipesTurnOf30s",
         SkipFinishTable::PipesMap(1360, Property("Rotation time", "30")),
         "Bend",
         {},
         [](const std::shared_ptr<CHierarchy>& map, CBaseMinigame&) {
             std::shared_ptr<CPipesElement> bend = GamePiece<CPipesElement>(map, "Bend");
             return bend && bend->IsTurning();
         }},
        {"LanternTurnAt7DegreesASecond",
         SkipFinishTable::LanternMap(1361, "4", "6", "7"),
         "Part0",
         {},
         [](const std::shared_ptr<CHierarchy>& map, CBaseMinigame&) {
             std::shared_ptr<CLanternPart> part = GamePiece<CLanternPart>(map, "Part0");
             return part && part->IsTurning();
         }},
        // Two neighbour cells of the 4 x 3 board at 100, 100: the swap slides each piece a cell.
        {"ReliefSwapOf50s",
         SkipFinishTable::ReliefMap(1362, Property("Max Move Time", "50") +
                                              Property("Piece Move Speed", "1") +
                                              Property("Randomize On Create", "1")),
         "",
         {vec2{150.0f, 150.0f}, vec2{250.0f, 150.0f}},
         [](const std::shared_ptr<CHierarchy>&, CBaseMinigame& game) {
             auto& relief = static_cast<CReliefMinigame&>(game);
             for (const std::shared_ptr<CHOReliefPiece>& piece : relief.GetPieces())
                 if (piece->m_moving)
                     return true;
             return false;
         }},
    };
    return rows;
}

} // namespace OwnMoveTable

using OwnMoveTable::OwnMoveRows;

class OwnMoveDurationTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(OwnMoveDurationTableTest, APlayersOwnMoveKeepsTheDesignersDuration)
{
    const OwnMoveTable::SOwnMoveRow& row = OwnMoveRows()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(row.map);
    std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>("Board.Game");
    ASSERT_TRUE(game);
    Start(game);
    Frames(5);
    ASSERT_FALSE(game->IsFinished()) << log.last();
    if (*row.piece) {
        std::shared_ptr<CHierarchyObject2D> piece =
            Find<CHierarchyObject2D>(std::string("Board.Game.") + row.piece);
        ASSERT_TRUE(piece);
        Tap(piece);
    }
    for (const vec2& at : row.taps)
        Tap(at);
    ASSERT_TRUE(row.moving(map, *game)) << "the tap played no move";
    Frames(int((CBaseMinigame::kSkipShowTime + 0.5f) / kStep));
    EXPECT_TRUE(row.moving(map, *game)) << "the move ended as fast as a skip's show";
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(log.count({"map '" + map->GetName() + "', '"}), 0) << log.last();
}

INSTANTIATE_TEST_SUITE_P(LongDurations, OwnMoveDurationTableTest,
                         ::testing::Range(size_t(0), OwnMoveRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(OwnMoveRows()[info.param].name);
                         });

// A relief of no space played by hand: the arrangement a save gave is taken as it stands, the one a swap
// leaves is written cell for cell (and read back by a load unchanged), and the swaps that put every piece
// home finish it, with no skip.
struct STightRelief {
    const char* name;
    int across;
    int down;
};

class TightReliefPlayTest : public MinigameKit, public ::testing::WithParamInterface<STightRelief> {
protected:
    // The arrangement with the pieces of the home positions given exchanged pair by pair.
    std::string Arrangement(const std::vector<std::pair<int, int>>& swaps) const
    {
        const STightRelief& board = GetParam();
        std::vector<int> cells;
        for (int row = 0; row < board.down; ++row)
            for (int column = 0; column < board.across; ++column)
                cells.push_back(column + 256 * row);
        for (const auto& [a, b] : swaps)
            std::swap(cells[size_t(a)], cells[size_t(b)]);
        std::string text;
        for (int cell : cells)
            text += (text.empty() ? "" : ":") + std::to_string(cell);
        return text;
    }
    // The centre of the cell of a home position on the screen (the board's corner at 100, 100).
    vec2 CentreOf(int position) const
    {
        const STightRelief& board = GetParam();
        const float width = 400.0f / float(board.across), height = 300.0f / float(board.down);
        return vec2{100.0f + width * (float(position % board.across) + 0.5f),
                    100.0f + height * (float(position / board.across) + 0.5f)};
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CReliefMinigame>("Board.Game");
        ASSERT_TRUE(game);
        game->SetFinishesStrandedSkip(false);
        Start(game);
        Frames(2);
    }
    void Swap(int a, int b)
    {
        Tap(CentreOf(a));
        Tap(CentreOf(b));
        UntilIdle([this] { return !game->IsSolving() && !AnyMoving(); });
        Frames(2);
    }
    bool AnyMoving() const
    {
        for (const std::shared_ptr<CHOReliefPiece>& piece : game->GetPieces())
            if (piece->m_moving)
                return true;
        return false;
    }
    // The cell each piece stands in, as a saved arrangement would give it.
    std::string Cells() const
    {
        std::string text;
        for (const std::shared_ptr<CHOReliefPiece>& piece : game->GetPieces())
            text += (text.empty() ? "" : ":") +
                    std::to_string(ReliefCellOf(piece->m_position.x, piece->m_cellWidth) +
                                   256 * ReliefCellOf(piece->m_position.y, piece->m_cellHeight));
        return text;
    }

    std::shared_ptr<CReliefMinigame> game;
};

TEST_P(TightReliefPlayTest, ItsArrangementIsSavedAndJudgedExactlyAndTheRightSwapsFinishIt)
{
    const STightRelief& board = GetParam();
    const int last = board.across * board.down - 1;
    ErrorLogCounter log(nullptr, LOG_WARNING);
    const std::string saved = Arrangement({{0, last}});
    Open(SkipFinishTable::ReliefMap(
        1320, Property("Space", "0") + Property("Horizontal Pieces", std::to_string(board.across)) +
                  Property("Vertical Pieces", std::to_string(board.down)) +
                  Property("Randomize On Create", "1") + Property("Save String", saved)));
    EXPECT_EQ(Cells(), saved) << "the saved arrangement as it stands";
    EXPECT_EQ(log.count({"Save String"}), 0) << log.last();
    // A swap of two pieces inside the board is written cell for cell, and a load reads it back unchanged.
    Swap(1, last - 1);
    const std::string played = Arrangement({{0, last}, {1, last - 1}});
    EXPECT_EQ(game->m_SaveString, played);
    EXPECT_FALSE(game->IsFinished());
    Open(Save(SaveForm::Binary), SaveForm::Binary);
    EXPECT_EQ(Cells(), played);
    EXPECT_EQ(game->m_SaveString, played);
    EXPECT_EQ(log.count({"Save String"}), 0) << log.last();
    // The two swaps back put every piece home: the player's own finish.
    Swap(0, last);
    EXPECT_FALSE(game->IsFinished());
    Swap(1, last - 1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->m_SaveString, Arrangement({}));
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

INSTANTIATE_TEST_SUITE_P(NoSpace, TightReliefPlayTest,
                         ::testing::Values(STightRelief{"FifteenAcross", 15, 1},
                                           STightRelief{"SeventeenAcross", 17, 1},
                                           STightRelief{"NineteenAcross", 19, 1},
                                           STightRelief{"ElevenDown", 1, 11},
                                           STightRelief{"SeventeenBy11", 17, 11}),
                         [](const ::testing::TestParamInfo<STightRelief>& info) { return info.param.name; });

// Every count of pieces a side up to 40 and every narrow space: a board read back home from its saved
// arrangement is judged solved and writes the same arrangement again.
TEST_F(MinigameKit, AReliefHomeIsJudgedSolvedAndSavedAlikeForEveryCountAndSpace)
{
    int number = 1340;
    for (const int space : {0, 1, 3})
        for (int count = 1; count <= 40; ++count)
            for (const bool across : {true, false}) {
                const int columns = across ? count : 1, rows = across ? 1 : count;
                SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) + ", space " +
                             std::to_string(space));
                std::string home;
                for (int row = 0; row < rows; ++row)
                    for (int column = 0; column < columns; ++column)
                        home += (home.empty() ? "" : ":") + std::to_string(column + 256 * row);
                Load(SkipFinishTable::ReliefMap(number++ % 100 + 1340,
                                                Property("Space", std::to_string(space)) +
                                                    Property("Horizontal Pieces", std::to_string(columns)) +
                                                    Property("Vertical Pieces", std::to_string(rows)) +
                                                    Property("Randomize On Create", "1") +
                                                    Property("Save String", home)));
                std::shared_ptr<CReliefMinigame> game = Find<CReliefMinigame>("Board.Game");
                ASSERT_TRUE(game);
                EXPECT_TRUE(game->IsSolved());
                game->m_SaveString.clear();
                game->BuildSaveString();
                EXPECT_EQ(game->m_SaveString, home);
            }
}

// A symbols device whose "OnFinished" slot holds a delay of 3 s before its own log (beside the event
// logs), and whose letters print in the time given.
std::string SymbolsWithFinishDelayMap(int number, const std::string& printTime)
{
    std::string map = SkipFinishTable::SymbolsMap(number, Property("Letter Print Time", printTime));
    const size_t at = map.find("<OBJECT NAME=\"OnFinished_log\"");
    if (at != std::string::npos)
        map.insert(at, Object("OnFinished_delay", "CDelayAction", Guid(number, 90), Property("Delay", "3"),
                              Object("Actions_later_log", "CMgLogAction", Guid(number, 91), "")));
    return map;
}

// The rest the base's finish of a stranded skip (the last resort) brings the board to leaves what the
// game's finish starts to run its own time: a symbols game finished by the end of its printing's flight
// fires the map's "OnFinished" delay when its delay is over, not at the finish.
TEST_F(MinigameKit, TheRestOfAForcedFinishRunsNoOnFinishedDelayEarly)
{
    Load(SymbolsWithFinishDelayMap(1330, "28.7"));
    std::shared_ptr<CSymbolsMinigame> game = Find<CSymbolsMinigame>("Board.Game");
    ASSERT_TRUE(game);
    game->SetFinishesStrandedSkip(false);
    Start(game);
    Frames(3);
    game->SkipGame();
    Frames(3);
    ASSERT_FALSE(game->IsFinished()) << "still printing";
    game->BringBoardToRest();
    ASSERT_TRUE(game->IsFinished());
    EXPECT_EQ(game->PrintedWord().size(), 2u) << "every position printed";
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("Actions_later"), 0) << "the delay runs from the finish on";
    Frames(int(2.5f / kStep));
    EXPECT_EQ(Raised("Actions_later"), 0);
    Frames(int(1.0f / kStep));
    EXPECT_EQ(Raised("Actions_later"), 1);
}

// A skip that comes while a key is in the hand (by the cheat keys, which the hand does not shut out) puts
// the key back and prints the solution: the game's own finish, with nothing left for the base to force.
TEST_F(MinigameKit, ASymbolsSkipWithAKeyInTheHandPutsItBackAndPrintsTheSolution)
{
    Load(SymbolsWithFinishDelayMap(1331, "0.05"));
    std::shared_ptr<CSymbolsMinigame> game = Find<CSymbolsMinigame>("Board.Game");
    ASSERT_TRUE(game);
    game->SetFinishesStrandedSkip(false);
    Start(game);
    Frames(3);
    // A number key taken by a grab and dropped on the other stays in the hand.
    Grab(Find<CMinigameObject>("Board.Game.Number.Number0"),
         ScreenPositionOf(Find<CMinigameObject>("Board.Game.Number.Number1")));
    ASSERT_TRUE(game->GetNumberHand() || game->GetLetterHand());
    game->SkipGame();
    UntilIdle([&] { return game->IsFinished(); }, int((CBaseMinigame::kSkipShowTime + 0.25f) / kStep));
    ASSERT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->GetNumberHand() || game->GetLetterHand());
    EXPECT_EQ(game->PrintedWord().size(), 2u) << "every position printed";
    EXPECT_EQ(Raised("OnSkipped"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    // Its delay waits its own time after the finish.
    EXPECT_EQ(Raised("Actions_later"), 0);
    Frames(int(3.2f / kStep));
    EXPECT_EQ(Raised("Actions_later"), 1);
}

// State fields an edited save gives out of their range, of the games that count on them (a step taken from
// a count, a state turned on): each is brought into its range at load (or at the start that reads it back),
// warned of once naming the map, the object and the field, and the board still plays to its skip's finish
// (under the sanitizers, with no overflow where the value is counted on).
namespace SavedStateTable {

using SkipFinishTable::CircuitMap;
using SkipFinishTable::LanternMap;
using SkipFinishTable::MapWalkMap;
using SkipFinishTable::PipesMap;
using SkipFinishTable::SavedRunning;
using SkipFinishTable::ShootingRangeMap;
using StartBoards::OneGame;

// A call of the game's function, the click action of a button.
std::string CallsGame(int number, int id, const std::string& function)
{
    return Object("OnClick_call", "CCallFunctionAction", Guid(number, id),
                  Property("Object", Guid(number, 2)) + Property("Function", function));
}

// Three locks with their picklocks and covers, and the tray whose click takes the current picklock.
std::string PicklockMap(int number, const std::string& gameFields)
{
    std::string pieces, fields = gameFields;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const int x = 250 + 250 * i;
        pieces += Object("L" + n, "CMinigameObject", Guid(number, 10 + i), SquareAt(x, 300, 120)) +
                  Object("K" + n, "CMinigameObject", Guid(number, 20 + i), SquareAt(x, 300, 60)) +
                  Object("M" + n, "CPanel", Guid(number, 30 + i),
                         SquareAt(x, 300, 120) + Property("No Input", "1"));
        fields += Property("Picklock " + n, Guid(number, 20 + i)) +
                  Property("Lock " + n, Guid(number, 10 + i)) +
                  Property("Lock Mask " + n, Guid(number, 30 + i));
    }
    return OneGame(number, "CPicklockMinigame", fields,
                   pieces + Object("Tray", "CButton", Guid(number, 40), SquareAt(500, 620, 100),
                                   CallsGame(number, 41, "TakePicklockInHand")));
}

// The two groups of turning parts (a piece each) and the button that turns the left pieces.
std::string TwoPartsMap(int number, const std::string& gameFields)
{
    std::string parts;
    int id = 10;
    for (const char* name : {"LeftYellow", "RightYellow", "LeftBlue", "RightBlue"}) {
        parts += Object(name, "CRotatingPart", Guid(number, id),
                        SquareAt(100 + 200 * (id % 2), 100 + 200 * ((id - 10) / 2)));
        ++id;
    }
    return OneGame(number, "CRotateTwoPartsMinigame",
                   Property("Right Yellow Correct Rotation", "90") +
                       Property("Left Blue Correct Rotation", "45") + gameFields,
                   parts + Object("Left", "CButton", Guid(number, 20), SquareAt(100, 500),
                                  CallsGame(number, 21, "RotateLeftPart")));
}

// A case of two shelves of two books, resumed from a save (its books' homes read back): the first book's
// saved home as given.
std::string BookcaseMap(int number, const std::string& firstBookFields)
{
    std::string shelves;
    for (int s = 0; s < 2; ++s) {
        std::string books;
        for (int b = 0; b < 2; ++b)
            books += Object("Book" + std::to_string(s) + std::to_string(b), "CMinigameObject",
                            Guid(number, 20 + 2 * s + b),
                            Property("Position", std::to_string(100 * b) + ":0") + Property("Width", "80") +
                                Property("Height", "100") + (s + b == 0 ? firstBookFields : std::string()));
        shelves +=
            Object("Shelf" + std::to_string(s), "CWidget", Guid(number, 10 + s),
                   Property("Position", "0:" + std::to_string(150 * s)) + Property("No Input", "1"), books);
    }
    return OneGame(number, "CBookCaseMinigame",
                   Property("Position", "100:60") + Property("Width", "400") + Property("Height", "300") +
                       Property("FirstTimeInitialized", "0"),
                   shelves);
}

// A row of seven cells: three blocks of each group either side of the empty cell; the third block's fields
// as given.
std::string JumpingBlocksMap(int number, const std::string& thirdBlockFields)
{
    std::string blocks;
    const int types[] = {1, 1, 1, 0, 2, 2, 2};
    for (int x = 0; x < 7; ++x)
        blocks += Object("Block" + std::to_string(x), "CJumpingBlock", Guid(number, 20 + x),
                         Property("Position", std::to_string(64 * x) + ":0") + Property("Width", "60") +
                             Property("Height", "60") + Property("Block type", std::to_string(types[x])) +
                             Property("Board position X", std::to_string(x)) +
                             (x == 2 ? thirdBlockFields : std::string()));
    return OneGame(number, "CJumpingBlocksMinigame",
                   Property("Position", "100:60") + Property("Width", "600") + Property("Height", "300"),
                   Object("Blocks", "CJumpingBlocksBoard", Guid(number, 10),
                          Property("Board Size", "7:1") + Property("Block Size", "60") +
                              Property("Padding", "4") + Property("First Group Fields", "0:0|1:0|2:0") +
                              Property("Second Group Fields", "4:0|5:0|6:0") + Property("Empty Field", "3:0"),
                          blocks));
}

// An open board of 5 x 5 blocks, the prey in the middle; the first block's fields as given.
std::string CatchPreyMap(int number, const std::string& firstBlockFields)
{
    std::string blocks;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            blocks += Object("Element_" + std::to_string(x) + "_" + std::to_string(y), "CCatchPreyBlock",
                             Guid(number, 20 + y * 5 + x),
                             SquareAt(60 * x + (y % 2 ? 30 : 0), 64 * y, 60) +
                                 Property("BoardPositionX", std::to_string(x)) +
                                 Property("BoardPositionY", std::to_string(y)) +
                                 Property("BlockType", x == 2 && y == 2 ? "2" : "0") +
                                 (x + y == 0 ? firstBlockFields : std::string()));
    return OneGame(number, "CCatchPreyMinigame",
                   Property("Position", "100:60") + Property("Width", "400") + Property("Height", "400") +
                       Property("Board Width", "5") + Property("Board Height", "5") +
                       Property("Block size", "60:60") + Property("Row Horizontal Shift", "30") +
                       Property("Row Vertical Shift", "4") + Property("Blocks Locked At Start", "0"),
                   blocks);
}

// A board of 2 x 2 cells (its pieces as the board text "@.\n._" generates them): a ball on the first cell,
// a finish point on the last and the four arrows; the ball's fields as given.
std::string RollingBallsMap(int number, const std::string& ballFields)
{
    const auto piece = [number](const char* name, const char* cls, int id, int column, int row,
                                const std::string& fields) {
        return Object(name, cls, Guid(number, id),
                      SquareAt(60 * column, 60 * row, 60) +
                          Property("Board position X", std::to_string(column)) +
                          Property("Board position Y", std::to_string(row)) + fields);
    };
    std::string buttons;
    const char* const names[] = {"MoveButton_Up", "MoveButton_Down", "MoveButton_Left", "MoveButton_Right"};
    for (int i = 0; i < 4; ++i)
        buttons += Object(names[i], "CRBMoveButton", Guid(number, 40 + i),
                          SquareAt(0, 60 * i, 60) + Property("Button Type", std::to_string(i)) +
                              Property("Visible", "0"));
    return OneGame(number, "CRollingBallsMinigame",
                   Property("Position", "100:100") + Property("Object size", "60") +
                       Property("Board Width", "2") + Property("Board Height", "2"),
                   Object("Balls", "CGroup", Guid(number, 10), "",
                          piece("Ball1", "CRBBall", 20, 0, 0,
                                Property("Board start position X", "0") +
                                    Property("Board start position Y", "0") + ballFields)) +
                       Object("FinishPoints", "CGroup", Guid(number, 11), "",
                              piece("FinishPoint4", "CRBFinishPoint", 21, 1, 1, "")) +
                       Object("MoveButtons", "CGroup", Guid(number, 12), "", buttons));
}

// Two strips 20 short of their targets, the second saved gliding onto its target with the fields given.
std::string ScrollStripsMap(int number, const std::string& glideFields)
{
    std::string strips;
    for (int k = 0; k < 2; ++k)
        strips += Object(k ? "C" : "A", "CScrollablePart", Guid(number, 10 + k),
                         SquareAt(200 + 400 * k, 300) + Property("Texture Name", "strip.png") +
                             Property("Total height", "100") + Property("Start offset", "30") +
                             Property("End offset", "50") + (k ? glideFields : std::string()));
    return OneGame(number, "CMatchScrollablePartsMinigame", Property("Randomize start offset", "0"), strips);
}

// A meter of 20 steps of 5 (Scroll Position 0 to 100) that wants 10, with one slider of 4 steps of 5 meter
// steps and its button that slides it right; the meter's fields as given.
std::string MeterMap(int number, const std::string& meterFields)
{
    return OneGame(
        number, "CMeterMinigame", "",
        Object("Meter", "CMeter", Guid(number, 10),
               SquareAt(500, 100) + Property("Texture Name", "strip.png") +
                   Property("Number of Steps", "20") + Property("Proper Steps Values", "10") + meterFields) +
            Object("A", "CMeterSlider", Guid(number, 11),
                   SquareAt(300, 300, 40) + Property("Number of Steps", "4") +
                       Property("Connected Meter", Guid(number, 10)) +
                       Property("Connected Meter Steps", "5")) +
            Object("ARight", "CButton", Guid(number, 12), SquareAt(900, 300, 60),
                   Object("OnClick_call", "CCallFunctionAction", Guid(number, 13),
                          Property("Object", Guid(number, 11)) + Property("Function", "SlideRight"))));
}

struct SSavedStateRow {
    const char* name;
    std::string map;
    const char* field;
    const char* holder;
    // The move that counts on the field after the load: a tap on this object of the game ("Board.Game."
    // and the name), else at this point of the screen (none when it is off the screen).
    const char* tap = "";
    vec2 tapAt{-1.0f, -1.0f};
    // Saved while it ran (SavedRunning): loaded as a resumed game, with no start of its own.
    bool resumed = false;
};

const std::vector<SSavedStateRow>& SavedStateRows()
{
    static const std::vector<SSavedStateRow> rows = {
        {"LanternPositionFarAbove",
         LanternMap(970, "4", "6", "360", Property("Current position", "2147483647"),
                    Property("Is loaded", "1")),
         "Current position", "Part0", "Part0"},
        {"LanternPositionFarBelow",
         LanternMap(971, "4", "6", "360", Property("Current position", "-2147483647"),
                    Property("Is loaded", "1")),
         "Current position", "Part0", "Part0"},
        {"ShootingRangeBulletsBelowNone",
         ShootingRangeMap(972, SavedRunning() + Property("Bullets left", "-2147483648"), ""),
         "Bullets left",
         "Game",
         "Window",
         {-1.0f, -1.0f},
         true},
        {"ShootingRangeCowboysBelowNone",
         ShootingRangeMap(
             933, SavedRunning() + Property("Bullets left", "4") + Property("Cowboys left", "-2147483648"),
             ""),
         "Cowboys left",
         "Game",
         "Row.Cowboy",
         {-1.0f, -1.0f},
         true},
        {"ShootingRangeRowShiftFarAbove",
         ShootingRangeMap(974, SavedRunning() + Property("Bullets left", "4"),
                          Property("Current Shift", "2147483647")),
         "Current Shift",
         "Row",
         "Scroll",
         {-1.0f, -1.0f},
         true},
        {"MapWalkStepsLeftBelowNone", MapWalkMap(975, SavedRunning() + Property("Steps Left", "-2147483648")),
         "Steps Left", "Game", "", vec2{150.0f, 250.0f}, true},
        {"MapWalkDestinationFarAbove",
         MapWalkMap(976, SavedRunning() + Property("Steps Left", "3") + Property("Cur Dest", "0:1") +
                             Property("Dest Num", "2147483647")),
         "Dest Num", "Game", "", vec2{150.0f, 250.0f}, true},
        {"CircuitTurnFarAbove", CircuitMap(977, "0", "2147483647"), "rotation_state", "C", "C"},
        {"PipesTurnFarAbove",
         PipesMap(978, "", Property("rotation_state", "2147483647") + Property("loaded_from_save", "1")),
         "rotation_state", "Bend", "Bend"},
        {"PicklockLockFarAbove", PicklockMap(1280, Property("Picklock index", "2147483647")),
         "Picklock index", "Game", "Tray"},
        {"PicklockStateBelowNone", PicklockMap(1281, Property("Picklock state", "-2147483648")),
         "Picklock state", "Game", "Tray"},
        {"TwoPartsColourFarAbove", TwoPartsMap(1282, Property("Current State", "2147483647")),
         "Current State", "Game", "Left"},
        {"BookcaseHomeFarAbove", BookcaseMap(1283, Property("Index saved X", "2147483647")), "Index saved X",
         "Book00", "Shelf0.Book00"},
        {"JumpingBlockRowFarBelow", JumpingBlocksMap(1284, Property("Board position Y", "4294967295")),
         "Board position Y", "Block2", "Blocks.Block2"},
        {"CatchPreyBlockKindBelowNone", CatchPreyMap(1285, Property("BlockType", "-2147483648")), "BlockType",
         "Element_0_0", "Element_0_0"},
        {"CatchPreyBlockOffTheBoard", CatchPreyMap(1286, Property("BoardPositionX", "4294967295")),
         "BoardPositionX", "Element_0_0", "Element_1_0"},
        // A selected ball shows the arrows onto its neighbour cells.
        {"RollingBallsBallRowFarBelow", RollingBallsMap(1287, Property("Board position Y", "-2147483648")),
         "Board position Y", "Ball1", "Balls.Ball1"},
        {"RollingBallsBallColumnFarAbove", RollingBallsMap(1288, Property("Board position X", "2147483647")),
         "Board position X", "Ball1", "Balls.Ball1"},
        // A glide read back under way runs on from the time it had run.
        {"ScrollStripGlideTimeFarBelow",
         ScrollStripsMap(1289, Property("h ScrollToCorrectOffset", "1") +
                                   Property("h TimeOfScrollToCorrectOffset", "-1e30")),
         "h TimeOfScrollToCorrectOffset", "C", "A"},
        {"ScrollStripGlideTimeOfNoNumber",
         ScrollStripsMap(1290, Property("h ScrollToCorrectOffset", "1") +
                                   Property("h TimeOfScrollToCorrectOffset", "nan")),
         "h TimeOfScrollToCorrectOffset", "C", "A"},
        // A scroll read back under way that would never end: the slider's move waits for it.
        {"MeterScrollLeftWithNoWhole",
         MeterMap(1291,
                  Property("To Scroll", "5") + Property("To Scroll Total", "0") + Property("Next Step", "5")),
         "To Scroll", "Meter", "ARight"},
    };
    return rows;
}

} // namespace SavedStateTable

using SavedStateTable::SavedStateRows;
using SavedStateTable::SSavedStateRow;

class SavedStateRangeTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(SavedStateRangeTableTest, AStateOutOfItsRangeIsBroughtIntoItWithOneWarningAndTheBoardPlaysOn)
{
    const SSavedStateRow& row = SavedStateRows()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(row.map);
    std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>("Board.Game");
    ASSERT_TRUE(game);
    if (!row.resumed)
        Start(game);
    Frames(5);
    // Warned once, by the load or by the start that reads it back (a bookcase's homes), not by both.
    EXPECT_EQ(log.count({"map '" + map->GetName() + "', '" + row.holder + "': \"" + row.field + "\""}), 1)
        << log.last();
    // The move that counts on the field, played to its end.
    if (*row.tap) {
        std::shared_ptr<CHierarchyObject2D> piece =
            Find<CHierarchyObject2D>(std::string("Board.Game.") + row.tap);
        ASSERT_TRUE(piece);
        Tap(piece);
    } else if (row.tapAt.x >= 0.0f) {
        Tap(row.tapAt);
    }
    Frames(90);
    if (!game->IsFinished()) {
        game->SkipGame();
        UntilIdle([&] { return game->IsFinished(); }, int(CBaseMinigame::kSkipLongestWait / kStep));
    }
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TEST_SUITE_P(EveryCollection, SavedStateRangeTableTest,
                         ::testing::Range(size_t(0), SavedStateRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(SavedStateRows()[info.param].name);
                         });

} // namespace MinigameTest
