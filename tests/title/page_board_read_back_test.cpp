// Boards of the demo read back from a save that the game would not have written: saved in the middle of a
// move (a sequence's show, a swap's glide, a safe's slide), or edited (a field alone, or out of range). Each
// row runs the board as the page starts it, does what the row's save catches (a move under way, or
// nothing), and saves it: in XML then changed by the row's sets, or in binary with the sets made on the
// running board. Loaded again, the board must land what was moving and keep its values in range, with a
// warning naming the map, the object and the field; then it takes a move (or says why it cannot), and its
// own skip finishes it within its show's cap. Unedited, a save of the settled board loads with no warning,
// and a finished relief read back in either form shows its solution.
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/cipher_slide_field.h"
#include "minigames/locks/basement_safe_minigame.h"
#include "minigames/memory/sequence_minigame.h"
#include "minigames/tiles/relief_minigame.h"
#include "minigames/tiles/swap_neighbours_minigame.h"
#include "minigames/tiles/swap_similar_minigame.h"
#include "minigames/tiles/switchable_mosaic_minigame.h"
#include "reflection/class_field.h"
#include "support/log_counter.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace TitleTest {
namespace page_board_read_back {

using namespace Tovik;
using namespace TovikPuzzleBoards;
using TovikTest::ErrorLogCounter;

class PageBoardReadBackTest;

// A field set on the objects of the saved board of that name, or of that class.
struct SSet {
    const char* target;
    const char* field;
    const char* value;
};

// What the load says of the board, besides the warning of the row's field.
enum class ELoad {
    // The board plays on from its save: running, unfinished, and no warning that it takes no move.
    Plays,
    // The board cannot be played from it: the load says it starts solved (then it is finished).
    StartsSolved,
    // The board cannot be played from it: the load says it takes no move, and it stays running for its
    // skip.
    TakesNoMove,
};

struct SReadBack {
    const char* name;
    // The board: a holder of a page map, or a whole map of the demo (holder empty).
    const char* map;
    const char* holder;
    // The game of the board (the first object of the name).
    const char* game;
    // What the running board does before its save (a move caught under way), if anything.
    std::function<void(PageBoardReadBackTest&)> before;
    // The changes of the save.
    std::vector<SSet> sets;
    // The object and the field the load's warning names, and a piece of what it says.
    const char* object;
    const char* field;
    const char* said;
    ELoad load;
    // A move of the board read back, through the player's input or the function its buttons call: true
    // when the board took it.
    std::function<bool(PageBoardReadBackTest&)> move;
};

constexpr char kIsUsed[] = "is used";

// The field set on every object of the subtree of that name or class; how many.
int SetOnLiveObjects(const HierarchyObjectPtr& object, const SSet& set)
{
    if (!object)
        return 0;
    int found = 0;
    if (object->GetName() == set.target || object->GetClassName() == set.target)
        if (std::shared_ptr<CClassField> field = object->GetClass()->FindField(set.field))
            found += field->FromString(static_cast<CRttiClass*>(object.get()), set.value, 0) ? 1 : 0;
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        found += SetOnLiveObjects(object->GetChildObject(i), set);
    return found;
}

// Where the row's save comes from: the XML of the board running, changed by the sets; or the binary of the
// board running with the sets made on its objects.
enum class ERoute { EditedXml, Binary };

class PageBoardReadBackTest : public TitleBoardTest,
                              public ::testing::WithParamInterface<std::tuple<size_t, ERoute>> {
public:
    using MinigameTest::MinigameKit::Drag;
    using MinigameTest::MinigameKit::Frame;
    using MinigameTest::MinigameKit::Frames;
    using MinigameTest::MinigameKit::ScreenPositionOf;
    using MinigameTest::MinigameKit::Tap;

    template <class T> std::shared_ptr<T> Named(const std::string& name) const
    {
        return CastByClassDescriptor<T>(FindNamed(map->GetRoot(), name));
    }
    template <class T> std::shared_ptr<T> Game(const SReadBack& row) const { return Named<T>(row.game); }

    // The board as the page starts it: loaded (named after its map), entered, its games started, and two
    // seconds of frames with no input.
    void Run(const SReadBack& row)
    {
        const std::string text = *row.holder ? HolderBoardText(row.map, row.holder) : ReadDemoMap(row.map);
        ASSERT_FALSE(text.empty()) << row.map << " " << row.holder;
        std::shared_ptr<IXMLNode> document = ParseMap(text, row.map);
        ASSERT_TRUE(document);
        ASSERT_NO_FATAL_FAILURE(Open(document, row));
        StartGames(map->GetRoot());
        Frames(120);
    }
    // The board's save, changed by the sets, loaded and entered in place of the board, and a second of
    // frames with no input.
    void ReadBack(const SReadBack& row, const std::vector<SSet>& sets)
    {
        std::shared_ptr<IXMLNode> document = ParseMap(Save(MinigameTest::SaveForm::Xml), row.map);
        ASSERT_TRUE(document);
        for (const SSet& set : sets)
            ASSERT_GT(SetOnObjectsNamedOrOfClass(document, set.target, set.field, set.value), 0)
                << set.target;
        ASSERT_NO_FATAL_FAILURE(Open(document, row));
        Frames(60);
    }
    // The board running, with the sets made on its objects, saved in binary, loaded and entered in place of
    // the board, and a second of frames with no input.
    void ReadBackBinary(const SReadBack& row, const std::vector<SSet>& sets)
    {
        for (const SSet& set : sets)
            ASSERT_GT(SetOnLiveObjects(map->GetRoot(), set), 0) << set.target;
        ASSERT_NO_FATAL_FAILURE(Reopen(row, MinigameTest::SaveForm::Binary));
        Frames(60);
    }
    // The skip of the game, with the framework's last resort switched off: the seconds its own skip took
    // to finish it, or a negative number when it did not within twice the cap.
    float SecondsOfOwnSkip(const std::shared_ptr<CBaseMinigame>& game)
    {
        game->SetFinishesStrandedSkip(false);
        game->RequestSkip();
        const int cap = int(2.0f * CBaseMinigame::kSkipShowTime / kStep);
        for (int frame = 0; frame <= cap; ++frame) {
            if (game->IsFinished())
                return float(frame) * kStep;
            Frame();
        }
        return -1.0f;
    }

    // Frames until no game of the board is in flight (a show, a glide, a slide), as the game's own saves
    // find it.
    void Settle()
    {
        auto games = map->FindObjectsOfClass(CBaseMinigame::GetStaticClass());
        ASSERT_TRUE(games);
        for (uint32_t i = 0; i < games->Count(); ++i)
            if (auto game = CastByClassDescriptor<CBaseMinigame>(games->GetObjectAt(i))) {
                float remaining = 0.0f;
                for (int frame = 0; frame < kFrameCap && game->IsInFlight(remaining); ++frame)
                    Frame();
            }
    }

    // The board's save in the form given, loaded and entered in place of the board.
    void Reopen(const SReadBack& row, MinigameTest::SaveForm form)
    {
        const std::string saved = Save(form);
        if (form == MinigameTest::SaveForm::Xml) {
            std::shared_ptr<IXMLNode> document = ParseMap(saved, row.map);
            ASSERT_TRUE(document);
            ASSERT_NO_FATAL_FAILURE(Open(document, row));
            return;
        }
        Close();
        map = CHierarchy::Create(false);
        map->SetName(MapStem(row.map));
        map->LoadBinaryStream(
            std::make_shared<CMemoryStreamReader>(saved.data(), unsigned(saved.size()), row.map), true);
        ASSERT_TRUE(map->GetRoot());
        map->Activate();
    }

private:
    void Open(const std::shared_ptr<IXMLNode>& document, const SReadBack& row, bool enter = true)
    {
        Close();
        map = CHierarchy::Create(false);
        map->SetName(MapStem(row.map));
        map->LoadXmlDocument(document, true, row.map);
        ASSERT_TRUE(map->GetRoot());
        if (enter)
            map->Activate();
    }

protected:
    // The board's save, changed by the sets, loaded but not entered, and a second of its frames: a game
    // resumed from it runs before its entry.
    void ReadBackUnentered(const SReadBack& row)
    {
        std::shared_ptr<IXMLNode> document = ParseMap(Save(MinigameTest::SaveForm::Xml), row.map);
        ASSERT_TRUE(document);
        for (const SSet& set : row.sets)
            ASSERT_GT(SetOnObjectsNamedOrOfClass(document, set.target, set.field, set.value), 0)
                << set.target;
        ASSERT_NO_FATAL_FAILURE(Open(document, row, false));
        Frames(60);
    }
};

// ---- the rows' moves ------------------------------------------------------------------------------------

// Two tiles of a swap game that trade cells: two neighbours tapped one after the other through the player's
// input, or (swap similar) the first pair the game's exchange accepts; true when their glides started.
template <class G> bool ExchangeTwoTiles(PageBoardReadBackTest& test, const std::shared_ptr<G>& game)
{
    if (!game || game->IsBusy() || !game->IsActive())
        return false;
    const auto& tiles = game->GetElements();
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            if (!tiles[i] || !tiles[j])
                continue;
            if constexpr (std::is_same_v<G, CSwapNeighboursMinigame>) {
                if (!game->IsNeighbour(tiles[i], tiles[j]))
                    continue;
                test.Tap(tiles[i]);
                test.Tap(tiles[j]);
                return game->IsBusy();
            } else if (game->TrySwap(tiles[i], tiles[j])) {
                return game->IsBusy();
            }
        }
    return false;
}

// Every tile of the swap game stands on a cell of the board (one of the tiles' homes).
template <class G> bool EveryTileOnACell(const std::shared_ptr<G>& game)
{
    const auto& tiles = game->GetElements();
    for (const auto& tile : tiles) {
        bool on = false;
        for (const auto& other : tiles)
            on = on || (other && tile && tile->GetPosition().x == other->m_CorrectLocation.x &&
                        tile->GetPosition().y == other->m_CorrectLocation.y);
        if (tile && !on)
            return false;
    }
    return !tiles.empty();
}

template <class G> std::function<void(PageBoardReadBackTest&)> SwapCaughtGliding(const char* name)
{
    return [name](PageBoardReadBackTest& test) {
        auto game = test.Named<G>(name);
        ASSERT_TRUE(game);
        ASSERT_TRUE(ExchangeTwoTiles(test, game));
        test.Frames(3); // the glides are under way
        ASSERT_TRUE(game->IsBusy());
    };
}

template <class G> std::function<bool(PageBoardReadBackTest&)> SwapPlaysOn(const char* name)
{
    return [name](PageBoardReadBackTest& test) {
        auto game = test.Named<G>(name);
        return game && EveryTileOnACell(game) && ExchangeTwoTiles(test, game);
    };
}

// The basement safe's wheel turned by two letters (the function its buttons call), and frames until the
// windows slide.
void TurnTheSafeWheel(PageBoardReadBackTest& test)
{
    auto safe = test.Named<CBasementSafeMinigame>("BasementSafe");
    ASSERT_TRUE(safe);
    safe->Rotate2Right();
    for (int i = 0; i < 120 && safe->IsWheelTurning(); ++i)
        test.Frame();
}

void SafeCaughtSliding(PageBoardReadBackTest& test)
{
    ASSERT_NO_FATAL_FAILURE(TurnTheSafeWheel(test));
    auto safe = test.Named<CBasementSafeMinigame>("BasementSafe");
    ASSERT_TRUE(safe && !safe->GetFields().empty());
    test.Frame();
    ASSERT_TRUE(safe->GetFields().back()->IsSliding());
}

bool SafeSlidesOn(PageBoardReadBackTest& test)
{
    auto safe = test.Named<CBasementSafeMinigame>("BasementSafe");
    if (!safe || safe->GetFields().empty())
        return false;
    for (const auto& field : safe->GetFields())
        if (field->m_Current != field->m_Target)
            return false;
    const int before = safe->GetFields().back()->m_Current;
    TurnTheSafeWheel(test);
    test.Frames(90);
    return safe->GetFields().back()->m_Current != before;
}

// The sequence's lamps take taps: the first of the sequence tapped moves it a step on.
bool SequenceTakesTheFirstLamp(PageBoardReadBackTest& test)
{
    auto game = test.Named<CSequenceMinigame>("Sequence");
    std::shared_ptr<CSequenceList> sequence = game ? game->m_SelectedSequence.Lock() : nullptr;
    if (!sequence || sequence->m_Sequence.empty())
        return false;
    for (reference_ptr<CWidget>& entry : sequence->m_Sequence)
        if (std::shared_ptr<CWidget> lamp = entry.Lock(); !lamp || lamp->GetNoInput())
            return false;
    const int32_t step = game->m_SequenceStep;
    test.Tap(sequence->m_Sequence.front().Lock());
    return game->m_SequenceStep == step + 1;
}

// A piece of the mosaic's window dragged onto the next cell of its row, through the player's input: the row
// turns by a cell.
bool MosaicTakesADrag(PageBoardReadBackTest& test)
{
    auto game = test.Named<CSwitchableMosaicMinigame>("Mosaic");
    if (!game || !game->IsActive() || game->IsBusy())
        return false;
    for (const auto& piece : game->GetPieces()) {
        if (!game->IsInActiveWindow(piece->m_GridX, piece->m_GridY))
            continue;
        std::shared_ptr<CMosaicMGPiece> next = game->FindPiece(piece->m_GridX + 1, piece->m_GridY);
        if (!next)
            continue;
        const auto row = [&] {
            std::string types;
            for (int column = 0; column < game->m_PiecesInRow; ++column)
                if (auto at = game->FindPiece(column, piece->m_GridY))
                    types += std::to_string(at->m_Type) + " ";
            return types;
        };
        const std::string before = row();
        test.Drag(test.ScreenPositionOf(piece), test.ScreenPositionOf(next));
        for (int i = 0; i < 120 && game->IsBusy(); ++i)
            test.Frame();
        return row() != before;
    }
    return false;
}

// ---- the rows -----------------------------------------------------------------------------------------

const std::vector<SReadBack>& Rows()
{
    static const std::vector<SReadBack> rows = [] {
        std::vector<SReadBack> found = {
            {"SequenceSavedDuringItsShow",
             "puzzles_memory.zullmap",
             "SequenceHolder",
             "Sequence",
             [](PageBoardReadBackTest& test) {
                 // The page's start shows the sequence; the save catches the show with its lamps locked.
                 auto game = test.Named<CSequenceMinigame>("Sequence");
                 ASSERT_TRUE(game);
                 std::shared_ptr<CSequenceList> sequence = game->m_SelectedSequence.Lock();
                 ASSERT_TRUE(sequence && !sequence->m_Sequence.empty());
                 std::shared_ptr<CWidget> first = sequence->m_Sequence.front().Lock();
                 ASSERT_TRUE(first && first->GetNoInput());
             },
             {},
             "",
             "No Input",
             "the show is not saved",
             ELoad::Plays,
             SequenceTakesTheFirstLamp},
            {"SwapNeighboursSavedMidSwap",
             "puzzles_tiles.zullmap",
             "SwapNeighboursHolder",
             "SwapNeighbours",
             SwapCaughtGliding<CSwapNeighboursMinigame>("SwapNeighbours"),
             {},
             "",
             "Position",
             "landed on the free cell",
             ELoad::Plays,
             SwapPlaysOn<CSwapNeighboursMinigame>("SwapNeighbours")},
            {"SwapSimilarSavedMidSwap",
             "puzzles_tiles.zullmap",
             "SwapSimilarHolder",
             "SwapSimilar",
             SwapCaughtGliding<CSwapSimilarMinigame>("SwapSimilar"),
             {},
             "",
             "Position",
             "landed on the free cell",
             ELoad::Plays,
             SwapPlaysOn<CSwapSimilarMinigame>("SwapSimilar")},
            {"GatePanelSavedMidSwap",
             "garden_gatepanel.zullmap",
             "",
             "GatePanel",
             SwapCaughtGliding<CSwapNeighboursMinigame>("GatePanel"),
             {},
             "",
             "Position",
             "landed on the free cell",
             ELoad::Plays,
             SwapPlaysOn<CSwapNeighboursMinigame>("GatePanel")},
            {"BasementSafeSavedMidSlide",
             "puzzles_dials.zullmap",
             "BasementSafeHolder",
             "BasementSafe",
             SafeCaughtSliding,
             {},
             "",
             "current",
             "the slide is landed on its target",
             ELoad::Plays,
             SafeSlidesOn},
            {"MosaicOfRowsOfTooManyPieces",
             "puzzles_tiles.zullmap",
             "MosaicHolder",
             "Mosaic",
             nullptr,
             {{"Mosaic", "Pieces in row", "65536"}},
             "Mosaic",
             "Pieces in row",
             kIsUsed,
             ELoad::Plays,
             MosaicTakesADrag},
            {"MosaicOfRowsOfNoPiece",
             "puzzles_tiles.zullmap",
             "MosaicHolder",
             "Mosaic",
             nullptr,
             {{"Mosaic", "Pieces in row", "-1"}},
             "Mosaic",
             "Pieces in row",
             kIsUsed,
             ELoad::Plays,
             MosaicTakesADrag},
            {"MosaicOfColumnsOfTooManyPieces",
             "puzzles_tiles.zullmap",
             "MosaicHolder",
             "Mosaic",
             nullptr,
             {{"Mosaic", "Pieces in column", "65536"}},
             "Mosaic",
             "Pieces in column",
             kIsUsed,
             ELoad::Plays,
             MosaicTakesADrag},
            // Tiles all saved on one cell: no exchange brings them home, and the board says so.
            {"SwapNeighboursOfTilesOnOneCell",
             "puzzles_tiles.zullmap",
             "SwapNeighboursHolder",
             "SwapNeighbours",
             nullptr,
             {{"CSwapNeighboursMGElement", "Position", "60:60"}},
             "SwapNeighbours",
             "Correct location",
             kTakesNoMove,
             ELoad::TakesNoMove,
             nullptr},
            {"ClockworkFinishGearTurnedAMillionTimesFaster",
             "puzzles_gears.zullmap",
             "ClockworkHolder",
             "Clockwork",
             nullptr,
             {{"BellWheel", "Rotation Speed", "1e6"}},
             "BellWheel",
             "Rotation Speed",
             kStartsSolved,
             ELoad::StartsSolved,
             nullptr},
        };
        // A window of the safe whose "current" or "target" was edited alone, to every other symbol.
        static const char* const kSymbols[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
        for (const char* field : {"current", "target"})
            for (const char* window : {"Window1", "Window3"})
                for (const char* value : {kSymbols[3], kSymbols[7], kSymbols[11]})
                    found.push_back({nullptr,
                                     "puzzles_dials.zullmap",
                                     "BasementSafeHolder",
                                     "BasementSafe",
                                     nullptr,
                                     {{window, field, value}},
                                     window,
                                     "current",
                                     "the slide is landed on its target",
                                     ELoad::Plays,
                                     SafeSlidesOn});
        for (const char* radius : {"1e39", "inf", "-inf", "nan"})
            found.push_back({nullptr,
                             "puzzles_tiles.zullmap",
                             "SeparateHolder",
                             "Separate",
                             nullptr,
                             {{"CSeparateMGFloatingObject", "Radius", radius}},
                             "Lily0",
                             "Radius",
                             kIsUsed,
                             ELoad::Plays,
                             nullptr});
        return found;
    }();
    return rows;
}

std::string RowName(size_t index)
{
    const SReadBack& row = Rows()[index];
    if (row.name)
        return row.name;
    std::string name = std::string(row.holder) + "_" + row.sets.front().target + "_" +
                       row.sets.front().field + "_" + row.sets.front().value;
    return PageBoardCaseName(name);
}

TEST_P(PageBoardReadBackTest, LandsWhatMovedKeepsItsFieldsInRangeAndPlaysOnToItsOwnSkip)
{
    const SReadBack& row = Rows()[std::get<0>(GetParam())];
    ASSERT_NO_FATAL_FAILURE(Run(row));
    if (row.before) {
        ASSERT_NO_FATAL_FAILURE(row.before(*this));
    }
    ErrorLogCounter log(nullptr, LOG_WARNING);
    if (std::get<1>(GetParam()) == ERoute::EditedXml) {
        ASSERT_NO_FATAL_FAILURE(ReadBack(row, row.sets));
    } else {
        ASSERT_NO_FATAL_FAILURE(ReadBackBinary(row, row.sets));
    }

    // The warning names the map, the object (when the row knows it) and the field.
    const std::string named = "map '" + MapStem(row.map) + "', '" + row.object + "'";
    const std::string field = std::string(": \"") + row.field + "\"";
    const std::string where = *row.object ? named + field : "map '" + MapStem(row.map) + "'";
    EXPECT_GE(log.count({where, field, row.said ? row.said : ""}), 1) << FieldWarnings(log);

    auto game = Game<CBaseMinigame>(row);
    ASSERT_TRUE(game);
    if (row.load == ELoad::StartsSolved) {
        EXPECT_TRUE(game->IsFinished());
        Close();
        return;
    }
    EXPECT_EQ(log.count({kTakesNoMove}) + log.count({kStartsSolved}), row.load == ELoad::TakesNoMove ? 1 : 0)
        << FieldWarnings(log);
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->IsFinished());
    if (row.move) {
        EXPECT_TRUE(row.move(*this)) << "the board read back takes no move";
        Frames(120);
    }
    if (!game->IsFinished()) {
        const float took = SecondsOfOwnSkip(game);
        EXPECT_GE(took, 0.0f) << "its own skip did not finish it";
        // The show's cap, and the frames the finish lands after it.
        EXPECT_LE(took, CBaseMinigame::kSkipShowTime + 0.5f);
    }
    Close();
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardReadBackTest,
                         ::testing::Combine(::testing::Range(size_t(0), Rows().size()),
                                            ::testing::Values(ERoute::EditedXml, ERoute::Binary)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, ERoute>>& info) {
                             return RowName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == ERoute::EditedXml ? "_EditedXml" : "_Binary");
                         });

class PageBoardSettledReadBackTest : public PageBoardReadBackTest {};

// A save of the settled board, unedited, loads as before: no warning of any field, and the board running.
TEST_F(PageBoardSettledReadBackTest, ASaveOfTheSettledBoardLoadsWithNoWarning)
{
    std::vector<std::string> boards;
    for (const SReadBack& row : Rows()) {
        const std::string board = std::string(row.map) + row.holder;
        if (std::find(boards.begin(), boards.end(), board) != boards.end())
            continue;
        boards.push_back(board);
        SCOPED_TRACE(board);
        ASSERT_NO_FATAL_FAILURE(Run(row));
        ASSERT_NO_FATAL_FAILURE(Settle());
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(ReadBack(row, {}));
        EXPECT_EQ(FieldWarnings(log), "");
        auto game = Game<CBaseMinigame>(row);
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->IsActive());
        Close();
    }
}

// The carved lid of the page, finished, read back in both map forms (twice over, a load's own save too):
// finished, not running, and showing its solution, every piece of the picture home.
TEST_F(PageBoardSettledReadBackTest, AFinishedReliefReadBackShowsItsSolutionInBothForms)
{
    const SReadBack row{
        "Relief", "puzzles_tiles.zullmap", "ReliefHolder", "Relief", nullptr, {}, "", "", "", ELoad::Plays,
        nullptr};
    for (MinigameTest::SaveForm form : {MinigameTest::SaveForm::Xml, MinigameTest::SaveForm::Binary}) {
        SCOPED_TRACE(MinigameTest::SaveFormName(form));
        ASSERT_NO_FATAL_FAILURE(Run(row));
        auto relief = Game<CReliefMinigame>(row);
        ASSERT_TRUE(relief);
        ASSERT_GE(SecondsOfOwnSkip(relief), 0.0f);
        const size_t pieces = relief->GetPieces().size();
        ASSERT_GT(pieces, 0u);
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE("load " + std::to_string(load));
            ASSERT_NO_FATAL_FAILURE(Reopen(row, form));
            Frames(2);
            relief = Game<CReliefMinigame>(row);
            ASSERT_TRUE(relief);
            EXPECT_TRUE(relief->IsFinished());
            EXPECT_FALSE(relief->IsActive());
            EXPECT_EQ(relief->GetPieces().size(), pieces) << "the finished lid shows no picture";
            EXPECT_TRUE(relief->IsSolved());
            relief->StartGame();
            Frames(2);
            EXPECT_TRUE(relief->IsFinished());
            EXPECT_FALSE(relief->IsActive());
        }
        Close();
    }
}

// A game resumed from a save that wins in its frames before its map is entered (the clockwork whose finish
// gear a save makes a motor turns it at once) is checked before it finishes: the load says it starts solved.
TEST_F(PageBoardSettledReadBackTest, AGameThatWinsBeforeItsEntryIsCheckedFirst)
{
    const SReadBack row{"Clockwork",
                        "puzzles_gears.zullmap",
                        "ClockworkHolder",
                        "Clockwork",
                        nullptr,
                        {{"BellWheel", "Rotation Speed", "1e6"}},
                        "",
                        "",
                        "",
                        ELoad::StartsSolved,
                        nullptr};
    ASSERT_NO_FATAL_FAILURE(Run(row));
    ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(ReadBackUnentered(row));
    auto game = Game<CBaseMinigame>(row);
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->IsFinished()) << "the clockwork resumed from the save ran before its entry";
    EXPECT_EQ(log.count({"map 'puzzles_gears', 'BellWheel': \"Rotation Speed\"", kStartsSolved}), 1)
        << FieldWarnings(log);
    Close();
}

} // namespace page_board_read_back
} // namespace TitleTest
