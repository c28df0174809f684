// Boards of the demo's "Puzzles" page changed so that they start solved or take no move: each row sets
// fields of objects of one board (by name, or every object of a class) in the map as it is read, loads it,
// starts its games and runs some seconds of frames with no input. The load must log one warning that the
// game starts solved (or that the board takes no move), naming the map, the object and the field it names;
// so must a game resumed from a save of the running board with the same sets (an edited save). Unchanged,
// none of the boards says either.
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/base_minigame.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace TitleTest {
namespace page_board_start_warnings {

using namespace Tovik;
using namespace TovikPuzzleBoards;
using TovikTest::ErrorLogCounter;

// A saved value the load puts right, so that the board is played as it was saved.
constexpr char kReadBackPlayable[] = "is used";

// A field set on the objects of the board of that name, or of that class; with no field, those objects are
// taken out of the board.
struct SSet {
    const char* target;
    const char* field;
    const char* value;
};

struct SStartWarning {
    const char* name;
    const char* map;
    const char* holder;
    std::vector<SSet> sets;
    // The object and the field the warning names, and what it says of the board.
    const char* object;
    const char* field;
    const char* kind;
    // The same sets in a save of the board while it ran (an edited save) give the same warning when the
    // game is resumed from it.
    bool fromSave = false;
    // False for values only a save holds (the running state a map's start sets anew).
    bool fromMap = true;
    // What the resumed board says where it differs from the start (a shuffled board that can no longer move
    // takes no move, where the same board at its start is left solved).
    const char* savedKind = nullptr;
    // The field it names then, where it differs.
    const char* savedField = nullptr;
    // What the warning says of the field, between its name and the kind, where the row checks the words: the
    // field the maker set and the objects that hold it.
    const char* said = nullptr;
};

// The warning's text from the field's name on: the field, and the words when the row gives them.
std::string NamedField(const char* field, const char* said)
{
    return std::string("\"") + field + "\"" + (said ? std::string(" ") + said : std::string());
}

const std::vector<SStartWarning>& Rows()
{
    const auto each = [](const char* cls, std::initializer_list<const char*> fields, const char* value) {
        std::vector<SSet> sets;
        for (const char* field : fields)
            sets.push_back({cls, field, value});
        return sets;
    };
    static const std::vector<SStartWarning> rows = {
        // Boards that started solved in silence.
        {"ClockworkFinishGearTurningItself",
         "puzzles_gears.zullmap",
         "ClockworkHolder",
         {{"BellWheel", "Rotation Speed", "1"}},
         "BellWheel",
         "Rotation Speed",
         kStartsSolved,
         true},
        {"MusicBoxFinishGearTurningItself",
         "puzzles_gears.zullmap",
         "MusicBoxHolder",
         {{"BellWheel", "Rotation Speed", "-2"}},
         "BellWheel",
         "Rotation Speed",
         kStartsSolved,
         true},
        {"ClockworkMotorReachingTheFinishGear",
         "puzzles_gears.zullmap",
         "ClockworkHolder",
         {{"Barrel", "Radius", "400"}},
         "Barrel",
         "Rotation Speed",
         kStartsSolved,
         true},
        // The adder names the plate's total, the circuit its connectors' turns: the fields the maker set.
        {"AdderAskingForTheTotalShown",
         "puzzles_dials.zullmap",
         "NumberAdderHolder",
         {{"Plate", "Solution number", "6"}},
         "Plate",
         "Solution number",
         kStartsSolved,
         true,
         true,
         nullptr,
         nullptr,
         "6 is the total its pieces show before any move"},
        {"CircuitOfWiresTurnedHome", "puzzles_mazes.zullmap", "CircuitHolder",
         each("CCircuitConnector", {"rotation_state"}, "0"), "Wire1", "rotation_state", kStartsSolved, true,
         true, nullptr, nullptr,
         "of the connectors 'Wire1', 'Wire2', 'Wire3' powers the three targets of 'Circuit' before any turn"},
        {"MagnetsSlottingInFromAnywhere",
         "puzzles_title.zullmap",
         "MagnetsHolder",
         {{"Magnets", "distanceToSlotIn", "inf"}},
         "Magnets",
         "distanceToSlotIn",
         kStartsSolved,
         true},
        {"NodesOfLampsReachedFromAnywhere", "puzzles_title.zullmap", "NodesHolder",
         each("CNodesMinigameOthers", {"radius"}, "inf"), "Lamp1", "radius", kStartsSolved, true},
        {"PicrossOneColumnWide",
         "puzzles_boards.zullmap",
         "PicrossHolder",
         {{"Picross", "Board Width", "1"}},
         "Picross",
         "Board Width",
         kStartsSolved,
         true},
        // The pieces' "Initial state" the maker set, which the padlock's start takes up.
        {"PadlockOfOpenShackles", "puzzles_locks.zullmap", "PadlockHolder",
         each("CPadlockPiece", {"Initial state"}, "1"), "Shackle1", "Initial state", kStartsSolved, false,
         true, nullptr, nullptr, "is 1, open, on every piece of 'Padlock'"},
        // The rows whose open cells let the balls fall, by name.
        {"BallDropOfOpenRows",
         "puzzles_boards.zullmap",
         "BallDropHolder",
         {{"CBDBlocksRow", "Blocks In Row", "0|0|0|0|0"}, {"CBDBall", "Proper Ball", "1"}},
         "Row1",
         "Blocks In Row",
         kStartsSolved,
         true,
         true,
         nullptr,
         nullptr,
         "of the rows 'Row1', 'Row2', 'Row3' of 'BallDrop' leave open the cells every proper ball falls "
         "through onto the bottom row before any move"},
        // The beams board turned as a whole (the game, its room, the widget that holds it): the start's trace
        // of its beams lights every target, and so does the trace of a board resumed from a save.
        {"BeamsGameTurnedAsAWhole",
         "puzzles_gears.zullmap",
         "BeamsHolder",
         {{"Beams", "Rotation", "343.18"}},
         "Beams",
         "Rotation",
         kStartsSolved,
         true},
        {"BeamsRoomTurnedAsAWhole",
         "puzzles_gears.zullmap",
         "BeamsHolder",
         {{"Room", "Rotation", "632.29"}},
         "Room",
         "Rotation",
         kStartsSolved,
         true},
        {"BeamsHolderTurnedAsAWhole",
         "puzzles_gears.zullmap",
         "BeamsHolder",
         {{"BeamsHolder", "Rotation", "-65536"}},
         "BeamsHolder",
         "Rotation",
         kStartsSolved,
         true},
        // Boards that took no move in silence.
        {"MemoOfMorePairsThanItDeals",
         "puzzles_memory.zullmap",
         "MemoHolder",
         {{"Memo", "Pairs", "5"}},
         "Memo",
         "Pairs",
         "is not the 0 pairs the board holds"},
        {"MemoGateOfNoGem",
         "puzzles_boards.zullmap",
         "MemoGateHolder",
         {{"MemoGate", "Num Of Gems", "0"}},
         "MemoGate",
         "Num Of Gems",
         kTakesNoMove},
        {"PlaceAndToggleTrayOfNoRow",
         "puzzles_tiles.zullmap",
         "PlaceAndToggleHolder",
         {{"Tray", "Rows", "0"}},
         "Tray",
         "Rows",
         kTakesNoMove},
        {"MapWalkStartingOffTheGrid",
         "puzzles_boards.zullmap",
         "MapWalkHolder",
         {{"CMapMinigame", "Fields Count Y", "4"}},
         "MapWalk",
         "Fields Count Y",
         kTakesNoMove,
         true},
        {"MapWalkOfCellsTooSmallToClick",
         "puzzles_boards.zullmap",
         "MapWalkHolder",
         {{"CMapMinigame", "Fields Count Y", "1000"}},
         "MapWalk",
         "Fields Count Y",
         kTakesNoMove,
         true},
        {"MapWalkOfTheLeastRowCount",
         "puzzles_boards.zullmap",
         "MapWalkHolder",
         {{"CMapMinigame", "Fields Count Y", "-2147483648"}},
         "MapWalk",
         "Fields Count Y",
         kTakesNoMove,
         true},
        {"MapWalkOfNoColumn",
         "puzzles_boards.zullmap",
         "MapWalkHolder",
         {{"CMapMinigame", "Fields Count X", "-1"}},
         "MapWalk",
         "Fields Count X",
         kTakesNoMove,
         true},
        {"SwapSimilarOfNoNeighbourNearEnough",
         "puzzles_tiles.zullmap",
         "SwapSimilarHolder",
         {{"SwapSimilar", "Max Dist to Neighbour", "-1"}},
         "SwapSimilar",
         "Max Dist to Neighbour",
         kTakesNoMove,
         true},
        {"BallDropOfRowsNoDragShifts",
         "puzzles_boards.zullmap",
         "BallDropHolder",
         {{"BallDrop", "Max Row Shift", "-1"}},
         "BallDrop",
         "Max Row Shift",
         kTakesNoMove,
         true},
        {"PlaceAndToggleTrayLargerThanASide",
         "puzzles_tiles.zullmap",
         "PlaceAndToggleHolder",
         {{"Tray", "Rows", "100"}},
         "Tray",
         "Rows",
         kTakesNoMove},
        {"MineSliderWithTheKeyOffTheBoard",
         "puzzles_title.zullmap",
         "MineSliderHolder",
         {{"Lantern", "current X", "7"}},
         "Lantern",
         "current X",
         kTakesNoMove,
         true},
        {"SortWithEveryChipInItsHalf",
         "puzzles_title.zullmap",
         "SortHolder",
         {{"Piece3", "Matrix_y", "0"},
          {"Piece7", "Matrix_y", "0"},
          {"Piece8", "Matrix_y", "1"},
          {"Piece9", "Matrix_y", "0"},
          {"Piece2", "Matrix_y", "4"},
          {"Piece5", "Matrix_y", "4"},
          {"Piece6", "Matrix_y", "5"}},
         "Piece10",
         "Matrix_y",
         kStartsSolved},
        // The older games' own checks, in the one form.
        {"StarfishOfOneGem", "puzzles_starfish.zullmap", "StarfishHolder",
         each("CStarfishObject", {"First gem", "Second gem", "Third gem", "Fourth gem", "Fifth gem"},
              "sfm_gem_ruby.png"),
         "A", "First gem", kStartsSolved, true},
        {"SnowdomeOfOnePartType",
         "puzzles_snowdome.zullmap",
         "SnowdomeHolder",
         {{"CSnowdomeElement", "Part type", "0"},
          {"CSnowdomeElement", "Texture Name", "sd_lighthouse_top.png"},
          {"CSnowdomeTextureSet", "Solution for", "0"}},
         "Part0",
         "Part type",
         kStartsSolved,
         true},
        {"PortalRequiringNothing",
         "puzzles_tiles.zullmap",
         "PortalHolder",
         {{"Portal", "Pieces Textures", "tiles_sky_00.png"},
          {"Portal", "Required Positions", "0:0:0"},
          {"Portal", "Horizontal Pieces", "2"}},
         "Portal",
         "Required Positions",
         kStartsSolved},
        {"MosaicOfOneTexture",
         "puzzles_tiles.zullmap",
         "MosaicHolder",
         {{"Mosaic", "Piece Textures", "tiles_lantern_00.png"},
          {"Mosaic", "One Type", "1"},
          {"Mosaic", "Pieces in row", "4"}},
         "Mosaic",
         "Piece Textures",
         kStartsSolved},
        {"CirclesOfOneColour",
         "puzzles_locks.zullmap",
         "CirclesHolder",
         {{"Circles", "Randomize On Start", "1"},
          {"CCirclesMinigameElement", "PieceType", "0"},
          {"CCirclesMinigameElement", "Starting Piece Types", "0|0|0|0|0|0"}},
         "Circles",
         "PieceType",
         kStartsSolved},
        {"ScrollablePartsOfAWideTolerance",
         "puzzles_rotating.zullmap",
         "ScrollablePartsHolder",
         {{"ScrollableParts", "Scroll offset tolerance", "1000"},
          {"ScrollableParts", "Randomize start offset", "1"}},
         "ScrollableParts",
         "Scroll offset tolerance",
         kStartsSolved,
         true},
        {"PipesOfFixedPiecesOnThePath",
         "puzzles_mazes.zullmap",
         "PipesHolder",
         {{"CPipesElement", "rotation_state", "0"}, {"CPipesElement", "Is fixed", "1"}},
         "Pipes",
         "Is fixed",
         kStartsSolved,
         true},
        // Heads, or tiles, all standing on one place: an exchange of any two leaves each where it belongs.
        {"ChapelOfHeadsOnOnePlace", "puzzles_tiles.zullmap", "ChapelHolder",
         each("CMinigameObject", {"Position"}, "182:220"), "Chapel", "Can Shuffle Key Element",
         kStartsSolved},
        {"SwapNeighboursOfTilesOnOnePlace", "puzzles_tiles.zullmap", "SwapNeighboursHolder",
         each("CSwapNeighboursMGElement", {"Position"}, "60:60"), "SwapNeighbours", "Correct location",
         kStartsSolved, true, true, kTakesNoMove},
        {"SwapSimilarOfTilesOnOnePlace", "puzzles_tiles.zullmap", "SwapSimilarHolder",
         each("CSwapSimilarMGElement", {"Position"}, "60:60"), "SwapSimilar", "Element features",
         kStartsSolved, true, true, kTakesNoMove, "Correct location"},
        // The hidden-object rounds of the match-many boards, their counters making them complete.
        {"BeadTrayRoundOfNothingToFind",
         "puzzles_beads.zullmap",
         "BeadTrayHolder",
         {{"Tray", "RealHoItemsToFound", "0"}},
         "Tray",
         "RealHoItemsToFound",
         kStartsSolved},
        {"TileBoxRoundAskingForNoItem",
         "puzzles_match.zullmap",
         "MahjongHolder",
         {{"TileBox", "HO Required Items count", "0"}},
         "TileBox",
         "HO Required Items count",
         kStartsSolved},
        {"RiddleOfOneRepeatedLetter",
         "puzzles_memory.zullmap",
         "RiddleHolder",
         {{"Lantern", "Riddle Answer", "OOOO"}},
         "Lantern",
         "Riddle Answer",
         kStartsSolved},
        // The other games whose start warned from its own shuffle, entry or creation.
        {"MagicSquareShuffledByNoStep",
         "puzzles_tokens.zullmap",
         "MagicSquareHolder",
         {{"MagicSquare", "Shuffle Steps", "0"}},
         "MagicSquare",
         "Shuffle Steps",
         kStartsSolved},
        {"LadleFadingOutPastItsCount",
         "puzzles_dials.zullmap",
         "LadleHolder",
         {{"Ladle", "state", "2"}, {"Ladle", "completed", "99"}},
         "Ladle",
         "completed",
         kStartsSolved,
         true},
        {"DiceShowingEverySumAlready",
         "puzzles_locks.zullmap",
         "DiceHolder",
         {{"CDiceObject", "Dice value", "0"}, {"CDiceLink", "Dice sum", "0"}},
         "Top",
         "Dice sum",
         kStartsSolved,
         true},
        {"TrapDoorOfNoFinalAngles",
         "puzzles_locks.zullmap",
         "TrapDoorHolder",
         {{"TrapDoor", "Sickle Final Angle 1", "0"}, {"TrapDoor", "Sickle Final Angle 2", "0"}},
         "TrapDoor",
         "Sickle Final Angle 1",
         kStartsSolved,
         true},
        {"DoorLockOfNoFinalAngles", "puzzles_locks.zullmap", "DoorLockHolder",
         each("DoorLock", {"Sickle Final Angle 1", "Sickle Final Angle 2", "Sickle Final Angle 3"}, "0"),
         "DoorLock", "Sickle Final Angle 1", kStartsSolved, true},
        {"GatherDealingNoTile", "puzzles_title.zullmap", "GatherHolder",
         each("Gather", {"redTilesCount", "greenTilesCount", "blueTilesCount"}, "0"), "Gather",
         "redTilesCount", kStartsSolved},
        // Boards a save left solved, moveless or stuck in silence, and the fields that leave them so at a
        // start as well.
        {"SeparateOfPiecesOfANegativeRadius",
         "puzzles_tiles.zullmap",
         "SeparateHolder",
         {{"CSeparateMGFloatingObject", "Radius", "-1000"}},
         "Lily0",
         "Radius",
         kStartsSolved,
         true},
        {"BookcaseTurnedHugely",
         "puzzles_tiles.zullmap",
         "BookCaseHolder",
         {{"BookCase", "Rotation", "1e9"}},
         "BookCase",
         "Rotation",
         kStartsSolved,
         true,
         true,
         kTakesNoMove},
        {"BookcaseTurnedByNoNumber",
         "puzzles_tiles.zullmap",
         "BookCaseHolder",
         {{"BookCase", "Rotation", "nan"}},
         "BookCase",
         "Rotation",
         kStartsSolved,
         true,
         true,
         kTakesNoMove},
        // Homes of no row kept to the case's first row: two books then share a home.
        {"BookcaseOfBooksSavedWithNoHomeRow",
         "puzzles_tiles.zullmap",
         "BookCaseHolder",
         {{"CMinigameObject", "Index saved X", "-1"}},
         "Book_blue",
         "Index saved X",
         kTakesNoMove,
         true,
         false},
        {"PicrossOfAWidthNoCountHolds",
         "puzzles_boards.zullmap",
         "PicrossHolder",
         {{"Picross", "Board Width", "1e39"}},
         "Picross",
         "Board Width",
         kStartsSolved,
         true,
         false},
        {"LanternOfPartsOffTheirStates",
         "puzzles_gears.zullmap",
         "LanternHolder",
         {{"CLanternPart", "Current position", "-1"}},
         "Top",
         "Current position",
         kReadBackPlayable,
         true,
         false},
        {"LanternOfPartsOfOneState",
         "puzzles_gears.zullmap",
         "LanternHolder",
         {{"CLanternPart", "States count", "1"}, {"CLanternPart", "Current rotate", "1"}},
         "Top",
         "States count",
         kStartsSolved,
         true},
        {"ClockworkFinishGearTurningItselfFast",
         "puzzles_gears.zullmap",
         "ClockworkHolder",
         {{"BellWheel", "Rotation Speed", "1e6"}},
         "BellWheel",
         "Rotation Speed",
         kStartsSolved,
         true},
        {"BallDropOfBlocksOfNoSize",
         "puzzles_boards.zullmap",
         "BallDropHolder",
         {{"BallDrop", "Block Size", "0"}},
         "BallDrop",
         "Block Size",
         kTakesNoMove,
         true},
        {"BallDropOfBlocksBelowNoSize",
         "puzzles_boards.zullmap",
         "BallDropHolder",
         {{"BallDrop", "Block Size", "-40"}},
         "BallDrop",
         "Block Size",
         kTakesNoMove,
         true},
        {"SwapSimilarOfNoFeature",
         "puzzles_tiles.zullmap",
         "SwapSimilarHolder",
         {{"SwapSimilar", "Element features", "0"}},
         "SwapSimilar",
         "Element features",
         kTakesNoMove,
         true},
        {"SwapSimilarOfNoNumberOfFeatures",
         "puzzles_tiles.zullmap",
         "SwapSimilarHolder",
         {{"SwapSimilar", "Element features", "nan"}},
         "SwapSimilar",
         "Element features",
         kTakesNoMove,
         true},
        {"SwapSimilarOfInfinitelyManyFeatures",
         "puzzles_tiles.zullmap",
         "SwapSimilarHolder",
         {{"SwapSimilar", "Element features", "inf"}},
         "SwapSimilar",
         "Element features",
         kTakesNoMove,
         true},
        {"MusicBoxOfAGearHugelyWide",
         "puzzles_gears.zullmap",
         "MusicBoxHolder",
         {{"CGears3Object", "Radius", "65536"}},
         "Wheel1",
         "Radius",
         kTakesNoMove,
         true},
        {"SokobanOfAPlayerOffTheGrid",
         "puzzles_mazes.zullmap",
         "SokobanHolder",
         {{"CSokobanPlayer", "Initial coordinate (X)", "99"}},
         "Gardener",
         "Initial coordinate (X)",
         kTakesNoMove,
         true},
        {"MosaicOfColumnsBelowNone",
         "puzzles_tiles.zullmap",
         "MosaicHolder",
         {{"Mosaic", "Columns", "-1"}},
         "Mosaic",
         "Columns",
         kTakesNoMove,
         true},
        {"StarfishSavedTurnedInfinitely",
         "puzzles_starfish.zullmap",
         "StarfishHolder",
         {{"CStarfishObject", "base_rotation", "inf"}},
         "A",
         "base_rotation",
         kReadBackPlayable,
         true,
         false},
        {"MagnetsPullingFromNoNumberOfPixels",
         "puzzles_title.zullmap",
         "MagnetsHolder",
         {{"Magnets", "distanceToPull", "inf"}, {"Magnets", "distanceToSlotIn", "100"}},
         "Magnets",
         "distanceToPull",
         kReadBackPlayable,
         true},
    };
    return rows;
}

class PageBoardStartWarningsTest : public TitleBoardTest {
protected:
    // Loads the board (with the sets applied) named after its map, starts its games and runs four seconds
    // of frames (or the frames given) with no input.
    void Run(const SStartWarning& row, bool changed, int frames = 250)
    {
        const std::string text = HolderBoardText(row.map, row.holder);
        ASSERT_FALSE(text.empty()) << row.map << " " << row.holder;
        std::shared_ptr<IXMLNode> document = ParseMap(text, row.map);
        ASSERT_TRUE(document);
        if (changed) {
            ASSERT_NO_FATAL_FAILURE(ApplySets(document, row.sets));
        }
        ASSERT_NO_FATAL_FAILURE(Open(document, row));
        StartGames(map->GetRoot());
        Frames(frames);
    }
    // The board unchanged, started and saved while it runs; the save changed by the sets, loaded again and
    // entered (a game resumed from a save runs no start), and four seconds of frames with no input.
    void RunFromEditedSave(const SStartWarning& row)
    {
        ASSERT_NO_FATAL_FAILURE(Run(row, false));
        std::shared_ptr<IXMLNode> document = ParseMap(Save(MinigameTest::SaveForm::Xml), row.map);
        ASSERT_TRUE(document);
        ASSERT_NO_FATAL_FAILURE(ApplySets(document, row.sets));
        ASSERT_NO_FATAL_FAILURE(Open(document, row));
        Frames(250);
    }
    static void ApplySets(const std::shared_ptr<IXMLNode>& document, const std::vector<SSet>& sets)
    {
        for (const SSet& set : sets) {
            if (!set.field) {
                ASSERT_GT(RemoveObjects(document, set.target), 0) << set.target;
                continue;
            }
            ASSERT_GT(SetOnObjectsNamedOrOfClass(document, set.target, set.field, set.value), 0)
                << set.target;
        }
    }
    // Takes the objects of that name or class out of the element's subtree; how many it took.
    static int RemoveObjects(const std::shared_ptr<IXMLNode>& element, const char* target)
    {
        int removed = 0;
        for (unsigned i = element->GetChildCount(); i-- > 0;) {
            std::shared_ptr<IXMLNode> child = element->GetChild(i);
            if (child->NameIs("OBJECT") && (std::string(child->GetAttribute("NAME")) == target ||
                                            std::string(child->GetAttribute("CLASSNAME")) == target)) {
                element->RemoveChild(i);
                ++removed;
            } else {
                removed += RemoveObjects(child, target);
            }
        }
        return removed;
    }
    // The map of the document in place of the one open, named after the row's map, and entered.
    void Open(const std::shared_ptr<IXMLNode>& document, const SStartWarning& row)
    {
        Close();
        map = CHierarchy::Create(false);
        map->SetName(MapName(row));
        map->LoadXmlDocument(document, true, row.map);
        ASSERT_TRUE(map->GetRoot());
        map->Activate();
    }
    static std::string MapName(const SStartWarning& row) { return MapStem(row.map); }
    // Every game of the board is running or finished after the frames: none is left neither (stranded by a
    // finish that ran before its start, or by a start that never ran). A board whose value was put right is
    // still running: played as it was saved.
    void ExpectGamesRunningOrFinished(const char* kind)
    {
        auto games = map->FindObjectsOfClass(CBaseMinigame::GetStaticClass());
        ASSERT_TRUE(games && games->Count() > 0);
        for (uint32_t i = 0; i < games->Count(); ++i) {
            auto game = CastByClassDescriptor<CBaseMinigame>(games->GetObjectAt(i));
            ASSERT_TRUE(game);
            EXPECT_TRUE(game->IsActive() || game->IsFinished()) << game->GetName();
            if (kind == kReadBackPlayable) {
                EXPECT_FALSE(game->IsFinished()) << game->GetName();
            }
        }
    }
};

class PageBoardStartWarningRowTest : public PageBoardStartWarningsTest,
                                     public ::testing::WithParamInterface<size_t> {};

// The rows a map may hold.
const std::vector<size_t>& StartRows()
{
    static const std::vector<size_t> rows = [] {
        std::vector<size_t> found;
        for (size_t i = 0; i < Rows().size(); ++i)
            if (Rows()[i].fromMap)
                found.push_back(i);
        return found;
    }();
    return rows;
}

TEST_P(PageBoardStartWarningRowTest, SaysOnceThatItStartsSolvedOrTakesNoMoveNamingTheField)
{
    const SStartWarning& row = Rows()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(Run(row, true));
    const std::string named =
        "map '" + MapName(row) + "', '" + row.object + "': " + NamedField(row.field, row.said);
    EXPECT_EQ(log.count({named, row.kind}), 1) << FieldWarnings(log);
    EXPECT_EQ(log.count({kStartsSolved}) + log.count({kTakesNoMove}),
              row.kind == kStartsSolved || row.kind == kTakesNoMove ? 1 : 0)
        << FieldWarnings(log);
    ExpectGamesRunningOrFinished(row.kind);
    Close();
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardStartWarningRowTest, ::testing::ValuesIn(StartRows()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(Rows()[info.param].name);
                         });

// The rows whose sets a save of the running board may hold as well, and the values only a save holds (a
// padlock's pieces saved open, which a map's start puts back on their initial state).
const std::vector<SStartWarning>& ResumeRows()
{
    static const std::vector<SStartWarning> rows = [] {
        std::vector<SStartWarning> found;
        for (const SStartWarning& row : Rows())
            if (row.fromSave)
                found.push_back(row);
        // A save holds the pieces' "Current state", which the warning then names.
        found.push_back({"PadlockSavedWithItsShacklesOpen",
                         "puzzles_locks.zullmap",
                         "PadlockHolder",
                         {{"CPadlockPiece", "Current state", "1"}},
                         "Shackle1",
                         "Current state",
                         kStartsSolved,
                         true,
                         true,
                         nullptr,
                         nullptr,
                         "is 1, open, on every piece of 'Padlock'"});
        return found;
    }();
    return rows;
}

class PageBoardResumeWarningRowTest : public PageBoardStartWarningsTest,
                                      public ::testing::WithParamInterface<size_t> {};

// The same sets in a save of the running board: the game resumed from it says the same, once.
TEST_P(PageBoardResumeWarningRowTest, SaysTheSameOnceWhenResumedFromAnEditedSave)
{
    const SStartWarning& row = ResumeRows()[GetParam()];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(RunFromEditedSave(row));
    const char* kind = row.savedKind ? row.savedKind : row.kind;
    const std::string named =
        "map '" + MapName(row) + "', '" + row.object +
        "': " + (row.savedField ? NamedField(row.savedField, nullptr) : NamedField(row.field, row.said));
    EXPECT_EQ(log.count({named, kind}), 1) << FieldWarnings(log);
    EXPECT_EQ(log.count({kStartsSolved}) + log.count({kTakesNoMove}),
              kind == kStartsSolved || kind == kTakesNoMove ? 1 : 0)
        << FieldWarnings(log);
    ExpectGamesRunningOrFinished(kind);
    Close();
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardResumeWarningRowTest,
                         ::testing::Range(size_t(0), ResumeRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(ResumeRows()[info.param].name);
                         });

// The games whose start warned from its own shuffle, entry or creation (rows of the table above), each with
// the field that leaves its start solved or moveless: the board's one start check warns once at a fresh
// start, and once again when the game is resumed from a save (entered, with no start) that leaves its board
// the same way, naming the map, the object and the field both times.
enum class EResumeFrom {
    // The save of the board started with the row's sets, written before its first frame.
    SaveAtTheStart,
    // The save of the running board as the demo has it, edited by the row's sets (or the sets given): for
    // a board that finishes at its start, or one whose save holds the deal of its start.
    EditedSave,
};

struct SStartCheck {
    const char* row;
    EResumeFrom resume;
    std::vector<SSet> savedSets = {};
};

const std::vector<SStartCheck>& StartChecks()
{
    static const std::vector<SStartCheck> checks = {
        {"ChapelOfHeadsOnOnePlace", EResumeFrom::SaveAtTheStart},
        {"CirclesOfOneColour", EResumeFrom::SaveAtTheStart},
        {"MagicSquareShuffledByNoStep", EResumeFrom::SaveAtTheStart},
        {"PortalRequiringNothing", EResumeFrom::SaveAtTheStart},
        {"MosaicOfOneTexture", EResumeFrom::SaveAtTheStart},
        {"MemoGateOfNoGem", EResumeFrom::SaveAtTheStart},
        {"BallDropOfOpenRows", EResumeFrom::EditedSave},
        {"LadleFadingOutPastItsCount", EResumeFrom::EditedSave},
        {"DiceShowingEverySumAlready", EResumeFrom::SaveAtTheStart},
        {"TrapDoorOfNoFinalAngles", EResumeFrom::EditedSave},
        {"DoorLockOfNoFinalAngles", EResumeFrom::EditedSave},
        {"RiddleOfOneRepeatedLetter", EResumeFrom::SaveAtTheStart},
        // Its start deals no tile and finishes; the save of a dealt board loses its tiles.
        {"GatherDealingNoTile", EResumeFrom::EditedSave, {{"CGatherMinigameElement", nullptr, nullptr}}},
        // Its start finishes: the chips of a running board are put in their halves.
        {"SortWithEveryChipInItsHalf", EResumeFrom::EditedSave},
    };
    return checks;
}

const SStartWarning& RowNamed(const char* name)
{
    for (const SStartWarning& row : Rows())
        if (std::string(row.name) == name)
            return row;
    ADD_FAILURE() << "no row " << name;
    return Rows().front();
}

class PageBoardStartCheckTest : public PageBoardStartWarningsTest,
                                public ::testing::WithParamInterface<size_t> {
protected:
    // One warning of the kind the row names, naming its map, object and field, and no other of either kind.
    static void ExpectWarnedOnce(const ErrorLogCounter& log, const SStartWarning& row, const char* when)
    {
        SCOPED_TRACE(when);
        const std::string named =
            "map '" + MapName(row) + "', '" + row.object + "': " + NamedField(row.field, row.said);
        EXPECT_EQ(log.count({named, row.kind}), 1) << FieldWarnings(log);
        EXPECT_EQ(log.count({kStartsSolved}) + log.count({kTakesNoMove}), 1) << FieldWarnings(log);
    }
};

TEST_P(PageBoardStartCheckTest, WarnsOnceAtAStartAndOnceAtAResumeOfTheSameBoard)
{
    const SStartCheck& check = StartChecks()[GetParam()];
    const SStartWarning& row = RowNamed(check.row);
    {
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(Run(row, true));
        ExpectWarnedOnce(log, row, "a fresh start");
        ExpectGamesRunningOrFinished(row.kind);
    }
    const bool atTheStart = check.resume == EResumeFrom::SaveAtTheStart;
    ASSERT_NO_FATAL_FAILURE(Run(row, atTheStart, atTheStart ? 0 : 250));
    std::shared_ptr<IXMLNode> saved = ParseMap(Save(MinigameTest::SaveForm::Xml), row.map);
    ASSERT_TRUE(saved);
    if (!atTheStart) {
        ASSERT_NO_FATAL_FAILURE(ApplySets(saved, check.savedSets.empty() ? row.sets : check.savedSets));
    }
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(Open(saved, row));
    Frames(250);
    ExpectWarnedOnce(log, row, "a resume from a save");
    ExpectGamesRunningOrFinished(row.kind);
    Close();
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardStartCheckTest,
                         ::testing::Range(size_t(0), StartChecks().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(StartChecks()[info.param].row);
                         });

// The magnets move each crystal by the magnets in reach before they slot it in: a crystal that lies within
// reach of its slot where it starts but is pulled away first does not start solved, and says nothing.
TEST_F(PageBoardStartWarningsTest, MagnetsPullingEveryCrystalAwayFromItsSlotDoNotStartSolved)
{
    const SStartWarning row{"MagnetsPullingFromAnywhere",
                            "puzzles_title.zullmap",
                            "MagnetsHolder",
                            {{"Magnets", "distanceToPull", "1e6"}, {"Magnets", "distanceToSlotIn", "699.24"}},
                            "Magnets",
                            "distanceToSlotIn",
                            kStartsSolved};
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(Run(row, true));
    EXPECT_EQ(log.count({kStartsSolved}), 0) << log.last();
    auto games = map->FindObjectsOfClass(CBaseMinigame::GetStaticClass());
    ASSERT_TRUE(games && games->Count() > 0);
    for (uint32_t i = 0; i < games->Count(); ++i) {
        auto game = CastByClassDescriptor<CBaseMinigame>(games->GetObjectAt(i));
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->IsActive()) << game->GetName();
        EXPECT_FALSE(game->IsFinished()) << game->GetName();
    }
    Close();
}

// The boards as the demo has them say neither.
TEST_F(PageBoardStartWarningsTest, TheBoardsAsTheDemoHasThemSayNeither)
{
    std::set<std::string> boards;
    for (const SStartWarning& row : Rows()) {
        if (!boards.insert(std::string(row.map) + row.holder).second)
            continue;
        SCOPED_TRACE(std::string(row.map) + " " + row.holder);
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(Run(row, false));
        EXPECT_EQ(
            log.count({kStartsSolved}) + log.count({kTakesNoMove}) + log.count({"pairs the board holds"}), 0)
            << log.last();
        Close();
    }
}

// Nor does any board of the page resumed from a save of it running, unedited: the resume's check finds the
// board the start left, in play.
TEST_F(PageBoardStartWarningsTest, TheBoardsResumedFromTheirOwnSavesSayNeither)
{
    int played = 0;
    for (const SPageBoard& board : ListPageBoards()) {
        const std::string map = PageMaps()[board.map].name;
        const std::string stem = MapStem(map) + "_";
        if (board.parts != 1 || board.name.rfind(stem, 0) != 0)
            continue; // a map that is one board has no holder to keep
        const std::string holder = board.name.substr(stem.size());
        SCOPED_TRACE(board.name);
        const SStartWarning unedited{"", map.c_str(), holder.c_str(), {}, "", "", ""};
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(RunFromEditedSave(unedited));
        EXPECT_EQ(log.count({kStartsSolved}) + log.count({kTakesNoMove}), 0) << FieldWarnings(log);
        ExpectGamesRunningOrFinished(kReadBackPlayable);
        Close();
        ++played;
    }
    EXPECT_GT(played, 0);
}

} // namespace page_board_start_warnings
} // namespace TitleTest
