// The relief's fields that once left a board unplayable, over both hosts of the relief board: the tiles
// collection's relief game and the hidden-object relief (the workbench's lid), whose round has no skip. Each
// row is loaded and started as a player's map is; a board that builds no piece starts solved and says so,
// any other is brought home by the class's own solve and finishes; a wrong field is warned of once, naming
// the map, the object that holds it and the field.
#include "../kit/minigame_kit.h"
#include "../start_boards.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_relief_hall.h"
#include "game/hidden_objects/ho_relief_minigame.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/tiles/relief_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

// File-local names of their own: the unity batches join this file with the collections' tests.
namespace ReliefFieldsTable {

enum class Host { Tiles, HiddenObject };

struct SReliefRow {
    const char* name;
    // Fields of the game, and fields of its look (the hidden-object relief keeps those in its
    // configuration).
    std::string fields;
    std::string lookFields;
    // The field warned of ("" for none), and whether the board builds no piece.
    const char* warned;
    bool startsSolved = false;
};

const std::vector<SReliefRow>& Rows()
{
    static const std::vector<SReliefRow> rows = {
        {"AsMeant", "", "", ""},
        {"SpaceWiderThanAPiece", Property("Space", "500"), "", "Space"},
        {"SpaceBelowNone", Property("Space", "-300"), "", "Space"},
        {"SpaceJustBelowNone", Property("Space", "-40"), "", "Space"},
        {"OfNoHeight", Property("Height", "0"), "", "Height", true},
        {"OfNegativeWidth", Property("Width", "-400"), "", "Width", true},
        {"OfNoPiecesAcross", Property("Horizontal Pieces", "0"), "", "Horizontal Pieces", true},
        {"OfPiecesDownBelowZero", Property("Vertical Pieces", "-2"), "", "Vertical Pieces", true},
        {"OfTooManyPieces", Property("Horizontal Pieces", "300"), "", "Horizontal Pieces", true},
        {"MoveTimeOfNoNumber", "", Property("Max Move Time", "nan"), "Max Move Time"},
        {"MoveSpeedInfinite", "", Property("Piece Move Speed", "inf"), "Piece Move Speed"},
    };
    return rows;
}

// The board's fields: 4 x 3 pieces of relief.png in 400 x 300, with the row's fields after them.
std::string BoardFields(const std::string& fields)
{
    return Property("Width", "400") + Property("Height", "300") + Property("Relief Image", "relief.png") +
           fields;
}

// The tiles game "Board.Game" at (100, 100), its look on itself.
std::string TilesMap(int number, const SReliefRow& row)
{
    return StartBoards::OneGame(number, "CReliefMinigame",
                                Property("Position", "100:100") + BoardFields(row.fields + row.lookFields),
                                "");
}

// A hall whose hidden-object game of one item plays the relief "Hall.Stage.Game" in a frame at (100, 100),
// with its configuration "Hall.Stage.Config".
std::string HallMap(int number, const SReliefRow& row)
{
    return HoReliefHall::ReliefHallMap(
        number, "Round", "Game",
        Property("Relief Image", "relief.png") + row.fields + Property("Config Object", Guid(number, 61)), "",
        Object("Config", "CHOReliefMinigameConfig", Guid(number, 61), row.lookFields));
}

} // namespace ReliefFieldsTable

using ReliefFieldsTable::Host;
using ReliefFieldsTable::SReliefRow;

class ReliefFieldsTableTest : public MinigameKit,
                              public ::testing::WithParamInterface<std::tuple<Host, size_t>> {
protected:
    // Loads and starts the row's board on its host; answers whether the picture is completed.
    void LoadAndStart(Host host, const SReliefRow& row, int number)
    {
        if (host == Host::Tiles) {
            Load(ReliefFieldsTable::TilesMap(number, row));
            tiles = Find<CReliefMinigame>("Board.Game");
            ASSERT_TRUE(tiles);
            Start(tiles);
            holder = "Game";
            return;
        }
        Load(ReliefFieldsTable::HallMap(number, row));
        map->Activate();
        map->CreateGraphics();
        Frame();
        std::shared_ptr<CHOInstance> round = Find<CHOInstance>("Hall.Scene.Round");
        ho = Find<CHOReliefMinigame>("Hall.Stage.Game");
        ASSERT_TRUE(round && ho);
        ASSERT_TRUE(ho->AttachToInstance(round));
        round->StartHoMinigame();
        Frame();
        holder = row.lookFields.empty() ? "Game" : "Config";
    }
    bool Completed() const { return tiles ? tiles->m_ReliefFinished : ho->IsPuzzleFinished(); }
    // The class's own solve: the tiles game's skip, the hidden-object relief's solve (its round has no skip).
    void Solve()
    {
        if (tiles)
            tiles->SkipGame();
        else
            ho->SolvePuzzle();
    }

    std::shared_ptr<CReliefMinigame> tiles;
    std::shared_ptr<CHOReliefMinigame> ho;
    std::string holder;
};

TEST_P(ReliefFieldsTableTest, ABoardIsSolvedByItsOwnSolveOrStartsSolvedAndAWrongFieldIsWarnedOfOnce)
{
    const auto [host, index] = GetParam();
    const SReliefRow& row = ReliefFieldsTable::Rows()[index];
    ErrorLogCounter log(nullptr, LOG_WARNING);
    LoadAndStart(host, row, 890 + int(index));
    if (HasFatalFailure())
        return;
    Frames(5);
    if (row.startsSolved) {
        EXPECT_TRUE(Completed()) << "a board with nothing to play";
        EXPECT_EQ(log.count({"the game starts solved"}), 1) << log.last();
    } else {
        ASSERT_FALSE(Completed()) << log.last();
        if (tiles) {
            EXPECT_EQ(tiles->GetPieces().size(), 12u);
            EXPECT_FALSE(tiles->IsSolved());
        } else {
            EXPECT_EQ(ho->GetPieces().size(), 12u);
            EXPECT_FALSE(ho->IsSolved());
        }
        Solve();
        // The solve's slides end well inside the longest a skip may wait.
        UntilIdle([&] { return Completed(); }, int((CBaseMinigame::kSkipSettleTime - 2.0f) / kStep));
        EXPECT_TRUE(Completed());
    }
    if (*row.warned)
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', '" + holder + "': \"" + row.warned + "\""}), 1)
            << log.last();
    else
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', '"}), 0) << log.last();
}

// The same fields in a save of the hidden-object round while it ran ("Minigame Active" set): the round
// resumed from it (entered, with no start) says that it starts solved as its start does, once.
TEST_F(ReliefFieldsTableTest, AHiddenObjectRoundResumedWithNoPiecesSaysItStartsSolvedOnce)
{
    for (size_t index = 0; index < ReliefFieldsTable::Rows().size(); ++index) {
        SReliefRow row = ReliefFieldsTable::Rows()[index];
        if (!row.startsSolved)
            continue;
        SCOPED_TRACE(row.name);
        row.fields += Property("Minigame Active", "1");
        ErrorLogCounter log(nullptr, LOG_WARNING);
        Load(ReliefFieldsTable::HallMap(930 + int(index), row));
        map->Activate();
        Frames(5);
        EXPECT_EQ(log.count({"map '" + map->GetName() + "', 'Game': \"" + row.warned + "\"",
                             "the game starts solved"}),
                  1)
            << log.last();
        EXPECT_EQ(log.count({"the game starts solved"}), 1) << log.last();
    }
}

INSTANTIATE_TEST_SUITE_P(BothHosts, ReliefFieldsTableTest,
                         ::testing::Combine(::testing::Values(Host::Tiles, Host::HiddenObject),
                                            ::testing::Range(size_t(0), ReliefFieldsTable::Rows().size())),
                         [](const ::testing::TestParamInfo<std::tuple<Host, size_t>>& info) {
                             return std::string(std::get<0>(info.param) == Host::Tiles ? "Relief"
                                                                                       : "HOrelief") +
                                    ReliefFieldsTable::Rows()[std::get<1>(info.param)].name;
                         });

} // namespace MinigameTest
