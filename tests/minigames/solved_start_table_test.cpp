// Fields that could leave a game solved before its first move, of every collection: each row is a small
// board of the real game class with one such field, loaded and started through the kit as a player's map is
// and run some seconds of frames with no input. The game must then still be running, or have said that it
// starts solved, naming its map, the object and the field (and never have finished in silence); a game
// resumed from a save of the running game with the same field says the same.
#include "kit/minigame_kit.h"
#include "start_boards.h"

#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

// File-local names of their own: the unity batches join this file with the collections' tests.
namespace SolvedStartTable {

using StartBoards::JigsawMap;
using StartBoards::OneGame;

// A sickle lock of two sickles (final angles 120 and -90 degrees), its images drawn with the rotation given
// (radians, as the map writes it), the game object with its own.
std::string SickleLockMap(int number, const std::string& cls, const std::string& imageRotation,
                          const std::string& gameRotation = "", const std::string& gameFields = "")
{
    std::string images, handles;
    for (int k = 0; k < 2; ++k) {
        const int x = 300 + 400 * k;
        images +=
            Object("Image" + std::to_string(k), "CMinigameObject", Guid(number, 20 + k),
                   SquareAt(x, 384, 40) + Property("Texture Name", "sickle.png") + Property("No Input", "1") +
                       (imageRotation.empty() ? std::string() : Property("Rotation", imageRotation)));
        handles += Object("Handle" + std::to_string(k), "CMinigameObject", Guid(number, 40 + k),
                          SquareAt(x, 384, 230) + Property("Texture Name", "handle.png"));
    }
    return OneGame(
        number, cls,
        Property("Sickle MG objects", Guid(number, 11)) + Property("Sickle images", Guid(number, 10)) +
            Property("Sickle Final Angle 1", "120") + Property("Sickle Final Angle 2", "-90") +
            (gameRotation.empty() ? std::string() : Property("Rotation", gameRotation)) + gameFields,
        Object("Images", "CWidget", Guid(number, 10), Property("No Input", "1"), images) +
            Object("Handles", "CWidget", Guid(number, 11), Property("No Input", "1"), handles));
}

// Two dice of the values given (of six faces when faces is set) and one link of them asking for the sum.
std::string DiceMap(int number, int first, int second, int sum, bool faces = false)
{
    std::string pictures;
    for (int n = 0; faces && n < 6; ++n)
        pictures += (n ? "|" : "") + std::string("face_") + std::to_string(n) + ".png";
    const auto die = [&](const std::string& name, int id, int x, int value) {
        return Object(name, "CDiceObject", Guid(number, id),
                      SquareAt(x, 200) + Property("Dice value", std::to_string(value)) +
                          (faces ? Property("Dice Textures", pictures) : std::string()));
    };
    return OneGame(number, "CDiceMinigame", "",
                   die("A", 10, 100, first) + die("B", 11, 300, second) +
                       Object("Link", "CDiceLink", Guid(number, 20),
                              SquareAt(200, 400) + Property("First dice", Guid(number, 10)) +
                                  Property("Second dice", Guid(number, 11)) +
                                  Property("Dice sum", std::to_string(sum))));
}

// The ladle's game of one symbol of two pieces, to generate three, with its saved state and count given.
std::string LadleMap(int number, const std::string& state, const std::string& completed)
{
    std::string pieces;
    for (int n = 0; n < 2; ++n)
        pieces += Object("Piece" + std::to_string(n), "CGrogFocusObject", Guid(number, 21 + n),
                         SquareAt(300 + 100 * n, 300, 110) + Property("Type", "1") +
                             Property("Order number", std::to_string(n)));
    return OneGame(number, "CGrogMinigame",
                   Property("Symbols parent", Guid(number, 10)) + Property("Symbols to generate", "3") +
                       Property("Fade time", "0.2") + Property("Switch delay", "0.2") +
                       Property("state", state) + Property("completed", completed),
                   Object("Symbols", "CWidget", Guid(number, 10), "",
                          Object("A", "CWidget", Guid(number, 20), Property("Visible", "0"), pieces)));
}

std::string ReliefMap(int number, const std::string& across, const std::string& down)
{
    return OneGame(number, "CReliefMinigame",
                   Property("Position", "100:100") + Property("Width", "400") + Property("Height", "300") +
                       Property("Relief Image", "relief.png") + Property("Horizontal Pieces", across) +
                       Property("Vertical Pieces", down),
                   "");
}

// Three lamps, each with its glow, and one sequence of them that plays the count given, filed under the
// game's "Sequences" (or beside them, where the game finds no list).
std::string SequenceMap(int number, const std::string& usedCount, bool filed = true)
{
    std::string lamps, steps;
    for (int i = 0; i < 3; ++i) {
        lamps +=
            Object("Lamp" + std::to_string(i), "CWidget", Guid(number, 10 + i), SquareAt(200 + 300 * i, 300),
                   Object("Glow", "CScenario", Guid(number, 20 + i),
                          Property("Forced scenario time", "0.1") + Property("Force scenario time", "1")));
        steps += (i ? "|" : "") + Guid(number, 10 + i);
    }
    const std::string list = Object("Tune", "CSequenceList", Guid(number, 6),
                                    Property("Sequence", steps) + Property("Used Count", usedCount));
    return OneGame(number, "CSequenceMinigame", "",
                   Object("Lamps", "CHierarchyObject2D", Guid(number, 5), "", lamps) +
                       (filed ? Object("Sequences", "CHierarchyObject", Guid(number, 7), "", list) : list));
}

// One clock window starting on picture 0 that asks for the picture given, and the gear that rolls it.
std::string ClockWindowMap(int number, const std::string& correct)
{
    std::string pictures;
    for (int i = 0; i < 4; ++i)
        pictures += Property("Texture " + std::to_string(i), "window_" + std::to_string(i) + ".png");
    return OneGame(number, "CGearsAndStoryMinigame", "",
                   Object("Window", "CStoryPartGAS", Guid(number, 10),
                          SquareAt(300, 150, 120) + Property("Start texture number", "0") +
                              Property("Correct texture number", correct) + pictures) +
                       Object("Gear", "CGearGAS", Guid(number, 11),
                              SquareAt(300, 400, 100) + Property("Active Texture", "gear.png") +
                                  Property("Rotation angle", "120") + Property("Active State", "1") +
                                  Property("Connected Story Part", Guid(number, 10))));
}

// The bookcase turned as given.
std::string BookcaseMap(int number, const std::string& rotation)
{
    return StartBoards::BookcaseMap(number, Property("Rotation", rotation));
}

// The separate game's pieces drifting at the speed given.
std::string SeparateMap(int number, const std::string& speed)
{
    return StartBoards::SeparateMap(number, Property("Float Speed", speed));
}

// A gears game of the family ("CGears2" or "CGears3": its game, gear and pin classes) in a 2D scene: the
// motor Motor (locked, of the "Rotation Speed" given) and, on a pin 150 to its right, the locked finish gear
// Out (with more fields), of the radii given; with a radius for it, a third locked gear A on a pin 150 from
// both, the three meshing in a ring where the radii reach.
std::string GearsMap(int number, const std::string& family, const std::string& motorRadius,
                     const std::string& outRadius, const std::string& motorSpeed = "1",
                     const std::string& outFields = "", const std::string& ringRadius = "")
{
    const bool two = family == "CGears2";
    const std::string pinClass = two ? "CGear2Pin" : "CGears3Pin";
    const std::string gearClass = two ? "CGear2Object" : "CGears3Object";
    const auto gear = [&](const std::string& name, int id, int x, int y, const std::string& radius,
                          const std::string& fields) {
        return Object(name + "Pin", pinClass, Guid(number, 10 + id), SquareAt(x, y, 20)) +
               Object(name, gearClass, Guid(number, 20 + id),
                      SquareAt(x, y, 100) + Property("Radius", radius) + Property("Gear Locked", "1") +
                          fields);
    };
    const std::string gears =
        gear("Motor", 0, 300, 300, motorRadius, Property("Rotation Speed", motorSpeed)) +
        gear("Out", 1, 450, 300, outRadius, outFields) +
        (ringRadius.empty() ? std::string() : gear("A", 2, 375, 170, ringRadius, ""));
    return Map(Object("Board", "CHierarchyRoot", Guid(number, 1), "",
                      Object("Scene", "CScene2D", Guid(number, 4), "",
                             Object("Game", family + "Minigame", Guid(number, 2),
                                    Property("Finish Gears", Guid(number, 21)) + Property("Width", "1024") +
                                        Property("Height", "768"),
                                    gears + EventLogs(number, 3, {"OnFinished", "OnSkipped"})))));
}

struct SSolvedStart {
    const char* name;
    std::string map;
    // The field the game names when it starts solved; empty when the game plays right (still running).
    const char* warned;
    // The object that holds the field ("Game" when empty).
    const char* holder;
    // A save of the game while it ran, with the same field, gives the same warning when the game is resumed
    // from it; the fields of the game's running state the save holds beside "Active" and
    // "FirstTimeStarted".
    bool fromSave = false;
    std::string running = "";
    // Where the game lies in the map.
    const char* gamePath = "Board.Game";
};

// The map as a save of its game ("Game") while it ran writes it: "Active" 1, "FirstTimeStarted" 0 and the
// fields of its running state given.
std::string SavedRunning(const std::string& map, const std::string& running)
{
    const size_t at = map.find("NAME=\"Game\"");
    const size_t schema = at == std::string::npos ? at : map.find("<SCHEMA>", at);
    if (schema == std::string::npos) {
        ADD_FAILURE() << "no object named Game in the map";
        return map;
    }
    std::string saved = map;
    saved.insert(schema + std::string("<SCHEMA>").size(),
                 Property("Active", "1") + Property("FirstTimeStarted", "0") + running);
    return saved;
}

const std::vector<SSolvedStart>& SolvedStarts()
{
    static const std::vector<SSolvedStart> rows = {
        {"TrapDoorDrawnHalfATurn", SickleLockMap(720, "CTrapDoorMinigame", "3.14159"), "", ""},
        {"TrapDoorDrawnAWholeTurn", SickleLockMap(721, "CTrapDoorMinigame", "6.2831853"), "", ""},
        {"TrapDoorDrawnHugelyTurned", SickleLockMap(722, "CTrapDoorMinigame", "1e9"), "", ""},
        {"TrapDoorDrawnTurnedByNoNumber", SickleLockMap(723, "CTrapDoorMinigame", "nan"), "", ""},
        {"TrapDoorDockingAtAHugeFactor",
         SickleLockMap(760, "CTrapDoorMinigame", "", "", Property("Minimum Angle factor", "65536")),
         "Minimum Angle factor", ""},
        {"DoorLockDockingAtTheWidestFactor",
         SickleLockMap(761, "CDoorLockMinigame", "", "", Property("Minimum Angle factor", "3.4e38")),
         "Minimum Angle factor", ""},
        {"DoorLockOfNoFinalAngles",
         SickleLockMap(768, "CDoorLockMinigame", "", "",
                       Property("Sickle Final Angle 1", "0") + Property("Sickle Final Angle 2", "0")),
         "Sickle Final Angle 1", ""},
        {"RingsTurnedHugely", StartBoards::RingsMap(762, "5", Property("Rotation", "3.4e38")), "", ""},
        {"DiceShowingTheirSumAlready", DiceMap(763, 3, 4, 7), "Dice sum", "Link"},
        {"DiceShowingAValueOffTheirFaces", DiceMap(764, 9, 0, 9, true), "", ""},
        {"DiceAsMeant", DiceMap(765, 1, 2, 7, true), "", ""},
        {"LadleFadingOutPastItsCount", LadleMap(766, "2", "33"), "completed", ""},
        {"LadleTracingItsLastSymbol", LadleMap(767, "0", "2"), "", ""},
        // The symbol the map leaves traced, or fading out, completes the count by itself.
        {"LadleFadingOutItsLastSymbol", LadleMap(769, "2", "2"), "state", ""},
        {"LadleTracedItsLastSymbol", LadleMap(770, "1", "2"), "state", ""},
        {"LadleFadingOutASymbolShortOfItsCount", LadleMap(771, "2", "1"), "", ""},
        {"TrapDoorInAGameTurnedHalfATurn", SickleLockMap(724, "CTrapDoorMinigame", "", "3.14159"), "", ""},
        {"TrapDoorInAGameHugelyTurned", SickleLockMap(725, "CTrapDoorMinigame", "", "-3e9"), "", ""},
        {"DoorLockDrawnHalfATurn", SickleLockMap(726, "CDoorLockMinigame", "-3.14159"), "", ""},
        {"DoorLockDrawnTurnedByNoNumber", SickleLockMap(727, "CDoorLockMinigame", "nan"), "", ""},
        {"DoorLockInAGameTurnedByInfinity", SickleLockMap(728, "CDoorLockMinigame", "", "inf"), "", ""},
        {"ReliefOfNoPiecesAcross", ReliefMap(730, "0", "3"), "Horizontal Pieces", "", true},
        {"ReliefOfPiecesDownBelowZero", ReliefMap(731, "4", "-2"), "Vertical Pieces", "", true},
        {"ReliefOfTooManyPieces", ReliefMap(732, "300", "3"), "Horizontal Pieces", "", true},
        {"SequencePlayingNoStep", SequenceMap(733, "0"), "Used Count", "Tune", true,
         Property("Selected Sequence", Guid(733, 6))},
        {"SequencePlayingLessThanNoStep", SequenceMap(734, "-4"), "Used Count", "Tune", true,
         Property("Selected Sequence", Guid(734, 6))},
        {"SequenceFilingNoList", SequenceMap(743, "3", false), "Sequences", "", true},
        {"JigsawOfNoRealBlock", JigsawMap(735, "0"), "Not fake blocks count", "", true},
        {"ClockWindowAskingForAPictureBeyondIts", ClockWindowMap(736, "7"), "Correct texture number",
         "Window", true},
        {"ClockWindowAskingForAPictureBelowIts", ClockWindowMap(737, "-1"), "Correct texture number",
         "Window", true},
        {"BookcaseHugelyTurned", BookcaseMap(738, "1e9"), "Rotation", ""},
        {"BookcaseTurnedByNoNumber", BookcaseMap(739, "nan"), "Rotation", ""},
        {"SeparateDriftingInfinitelyFast", SeparateMap(740, "inf"), "", ""},
        {"SeparateDriftingAtNoNumber", SeparateMap(741, "nan"), "", ""},
        {"RingsOfNoNumberTolerance", StartBoards::RingsMap(742, "nan"), "", ""},
        {"RingsOfAHalfTurnTolerance", StartBoards::RingsMap(744, "180"), "Ring Angle Tolerance", "", true},
        // The gears: what turns the finish gear before any move is named, the motor's "Rotation Speed"
        // (with the radii that mesh its train) or the finish gear's own.
        {"Gears2AsMeant", GearsMap(745, "CGears2", "50", "40"), "", "", true, "", "Board.Scene.Game"},
        {"Gears3AsMeant", GearsMap(746, "CGears3", "50", "40"), "", "", true, "", "Board.Scene.Game"},
        {"Gears2MotorReachingTheFinishGear", GearsMap(747, "CGears2", "120", "40"), "Rotation Speed", "Motor",
         true, "", "Board.Scene.Game"},
        {"Gears3FinishGearReachingTheMotor", GearsMap(748, "CGears3", "50", "110"), "Rotation Speed", "Motor",
         true, "", "Board.Scene.Game"},
        {"Gears3FinishGearTurningItself",
         GearsMap(749, "CGears3", "50", "40", "1", Property("Rotation Speed", "2")), "Rotation Speed", "Out",
         true, "", "Board.Scene.Game"},
        // A ring of three gears jams where a frame's turns differ by a hundredth of a radian about it: a
        // slow motor's ring turns, frame by frame, and a fast one's stands.
        {"Gears2SlowMotorTurningARingOfGears", GearsMap(750, "CGears2", "80", "80", "0.2", "", "80"),
         "Rotation Speed", "Motor", true, "", "Board.Scene.Game"},
        {"Gears3FastMotorJammingARingOfGears", GearsMap(751, "CGears3", "80", "80", "1", "", "80"), "", "",
         true, "", "Board.Scene.Game"},
    };
    return rows;
}

} // namespace SolvedStartTable

using SolvedStartTable::SolvedStarts;
using SolvedStartTable::SSolvedStart;

class SolvedStartTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(SolvedStartTableTest, AGameStillRunsAfterFramesWithNoInputOrSaysItStartsSolved)
{
    const SSolvedStart& row = SolvedStarts()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(row.map);
    std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>(row.gamePath);
    ASSERT_TRUE(game);
    Start(game);
    ASSERT_TRUE(game->IsActive() || game->IsFinished());
    // Some four seconds: a fade or a glide that ends in a finish runs its course.
    Frames(250);
    const std::string holder = *row.holder ? row.holder : "Game";
    const int warned = log.count({"map '" + map->GetName() + "', '" + holder + "': \"" +
                                      std::string(*row.warned ? row.warned : "") + "\"",
                                  "the game starts solved"});
    if (*row.warned) {
        EXPECT_EQ(warned, 1) << log.last();
    } else {
        EXPECT_FALSE(game->IsFinished()) << "finished with no move";
        EXPECT_TRUE(game->IsActive());
        EXPECT_EQ(log.count({"the game starts solved"}), 0) << log.last();
    }
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

// The same field in a save of the running game: the game resumed from the save (entered, with no start)
// says the same, once; a game that plays right says nothing.
// The rows a save may hold as well: those whose field a resumed game reads, and the boards that play right.
const std::vector<size_t>& SolvedStartSavedRows()
{
    static const std::vector<size_t> rows = [] {
        std::vector<size_t> found;
        for (size_t i = 0; i < SolvedStarts().size(); ++i)
            if (SolvedStarts()[i].fromSave || !*SolvedStarts()[i].warned)
                found.push_back(i);
        return found;
    }();
    return rows;
}

class SolvedStartFromSaveTableTest : public MinigameKit, public ::testing::WithParamInterface<size_t> {};

TEST_P(SolvedStartFromSaveTableTest, AGameResumedFromASaveOfTheSameFieldSaysTheSame)
{
    const SSolvedStart& row = SolvedStarts()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Load(SolvedStartTable::SavedRunning(row.map, row.running));
    std::shared_ptr<CBaseMinigame> game = Find<CBaseMinigame>(row.gamePath);
    ASSERT_TRUE(game);
    Start(game);
    Frames(250);
    const std::string holder = *row.holder ? row.holder : "Game";
    EXPECT_EQ(log.count({"map '" + map->GetName() + "', '" + holder + "': \"" +
                             std::string(*row.warned ? row.warned : "") + "\"",
                         "the game starts solved"}),
              *row.warned ? 1 : 0)
        << log.last();
    EXPECT_EQ(log.count({"the game starts solved"}), *row.warned ? 1 : 0) << log.last();
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCollection, SolvedStartTableTest,
                         ::testing::Range(size_t(0), SolvedStarts().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(SolvedStarts()[info.param].name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryCollection, SolvedStartFromSaveTableTest,
                         ::testing::ValuesIn(SolvedStartSavedRows()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(SolvedStarts()[info.param].name);
                         });

} // namespace MinigameTest
