// Boards of the demo read back from a save that the game would not have written: saved in the middle of a
// move (a sequence's show, a swap's glide, a safe's slide), or edited (a field alone, or out of range). Each
// row runs the board as the page starts it, does what the row's save catches (a move under way, or
// nothing), and saves it: in XML then changed by the row's sets, or in binary with the sets made on the
// running board. Loaded again, the board must land what was moving and keep its values in range, with a
// warning naming the map, the object and the field; then it takes a move (or says why it cannot), and its
// own skip finishes it within its show's cap. A board saved in play, unedited, reads back with no warning and
// goes on from where it was (the tiles gathered stay gathered, the beams are drawn as traced). Unedited, a
// save of the settled board loads with no warning, and a finished relief read back in either form shows its
// solution.
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/beams/beams_minigame.h"
#include "minigames/dials/cipher_rotate_field.h"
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
#include "title/gather_minigame.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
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
    // The object and the field the load's warning names, and a piece of what it says; no field for a save
    // that reads back with no warning of any field.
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
    using MinigameTest::MinigameKit::UntilIdle;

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

// The places of the named objects of the page map's board, as the map lays them out ("Position").
std::map<std::string, vec2> PlacesInTheMap(const char* map, const char* holder,
                                           std::vector<std::string> names)
{
    std::map<std::string, vec2> places;
    std::shared_ptr<IXMLNode> document = ParseMap(HolderBoardText(map, holder), map);
    std::vector<std::shared_ptr<IXMLNode>> objects;
    if (document)
        CollectObjects(document, objects);
    for (const std::shared_ptr<IXMLNode>& object : objects)
        if (std::find(names.begin(), names.end(), object->GetAttribute("NAME")) != names.end()) {
            vec2 at{0.0f, 0.0f};
            const std::string text = PropertyValue(PropertiesOf(*object), "Position");
            EXPECT_EQ(std::sscanf(text.c_str(), "%f:%f", &at.x, &at.y), 2) << object->GetAttribute("NAME");
            places[object->GetAttribute("NAME")] = at;
        }
    EXPECT_EQ(places.size(), names.size()) << map << " " << holder;
    return places;
}

// A slide field drawn at rest: on its symbol's "target", standing where the map places it, and each symbol
// image on its own slot (none shifted by a slide).
bool SlideFieldDrawnAtRest(const CCipherSlideField& field, const vec2& place)
{
    bool rest = field.m_Current == field.m_Target && !field.IsSliding();
    EXPECT_TRUE(rest) << field.GetName() << " " << field.m_Current << " -> " << field.m_Target;
    EXPECT_FLOAT_EQ(field.GetPosition().x, place.x) << field.GetName();
    EXPECT_FLOAT_EQ(field.GetPosition().y, place.y) << field.GetName() << " is drawn off its rest";
    rest = rest && field.GetPosition() == place;
    const float quarter = field.GetHeight() / 4.0f;
    for (int slot = 0; slot < CCipherSlideField::kSlots; ++slot)
        if (const std::shared_ptr<IGfxImage2D>& image = field.GetSymbolImage(slot)) {
            const vec2 at = TransformPoint(image->GetMatrix(), {0.0f, 0.0f});
            const bool onItsSlot = std::fabs(at.x) < 1e-3f && std::fabs(at.y - float(slot) * quarter) < 1e-3f;
            EXPECT_TRUE(onItsSlot) << field.GetName() << " slot " << slot << " drawn at " << at.x << ":"
                                   << at.y;
            rest = rest && onItsSlot;
        }
    return rest;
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

// Every window of the safe drawn at rest where the map places it, and a turn of the wheel slides them on.
bool SafeSlidesOn(PageBoardReadBackTest& test)
{
    auto safe = test.Named<CBasementSafeMinigame>("BasementSafe");
    if (!safe || safe->GetFields().empty())
        return false;
    std::vector<std::string> names;
    for (const auto& field : safe->GetFields())
        names.push_back(field->GetName());
    std::map<std::string, vec2> places = PlacesInTheMap("puzzles_dials.zullmap", "BasementSafeHolder", names);
    for (const auto& field : safe->GetFields())
        if (!SlideFieldDrawnAtRest(*field, places[field->GetName()]))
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

// ---- the gather ---------------------------------------------------------------------------------------

// The gather's tiles in play: shown and not gathered.
std::vector<std::shared_ptr<CGatherMinigameElement>> TilesInPlay(const CGatherMinigame& game)
{
    std::vector<std::shared_ptr<CGatherMinigameElement>> found;
    for (const std::shared_ptr<CGatherMinigameElement>& tile : game.GetTiles())
        if (tile->IsVisible() && !tile->m_gathered)
            found.push_back(tile);
    return found;
}

// The tiles off the board (hidden), each held as gathered as the board's win counts them: how many, or -1
// when one of them is not.
int GatheredOffTheBoard(const CGatherMinigame& game)
{
    int off = 0;
    for (const std::shared_ptr<CGatherMinigameElement>& tile : game.GetTiles())
        if (!tile->IsVisible()) {
            if (!tile->m_gathered)
                return -1;
            ++off;
        }
    return off;
}

// One drag through the player's input of the tile in play with the most room from the others in play, a
// short way towards the cloth's middle, so that it stays on the cloth and no other colour spoils it: the
// tile leaves the board with what it gathered. True when tiles left the board.
bool GatherOnce(PageBoardReadBackTest& test, const std::shared_ptr<CGatherMinigame>& game)
{
    std::shared_ptr<CPanel> cloth = game ? game->m_Pole.Lock() : nullptr;
    if (!cloth || !game->IsActive())
        return false;
    const std::vector<std::shared_ptr<CGatherMinigameElement>> inPlay = TilesInPlay(*game);
    std::shared_ptr<CGatherMinigameElement> best;
    float room = -1.0f;
    for (const std::shared_ptr<CGatherMinigameElement>& tile : inPlay) {
        float nearest = 1e9f;
        for (const std::shared_ptr<CGatherMinigameElement>& other : inPlay)
            if (other != tile)
                nearest = std::min(nearest, (other->GetWorldPosition() - tile->GetWorldPosition()).Length());
        if (nearest > room) {
            room = nearest;
            best = tile;
        }
    }
    if (!best)
        return false;
    const vec2 from = test.ScreenPositionOf(best);
    const vec2 towards = test.ScreenPositionOf(cloth) - from;
    test.Drag(from, from + towards * (30.0f / std::max(1.0f, towards.Length())));
    return TilesInPlay(*game).size() < inPlay.size();
}

void GatherSome(PageBoardReadBackTest& test)
{
    auto game = test.Named<CGatherMinigame>("Gather");
    ASSERT_TRUE(game);
    ASSERT_TRUE(GatherOnce(test, game));
    ASSERT_GT(GatheredOffTheBoard(*game), 0);
    ASSERT_GE(TilesInPlay(*game).size(), 3u);
    ASSERT_FALSE(game->IsFinished());
}

// The board read back goes on from where it was: the tiles gathered before the save stay off the board,
// held as gathered, and the tiles left are gathered by drags until the last one wins it, not before.
bool GatherPlaysToItsWin(PageBoardReadBackTest& test)
{
    auto game = test.Named<CGatherMinigame>("Gather");
    if (!game)
        return false;
    EXPECT_GT(GatheredOffTheBoard(*game), 0) << "the tiles the save holds gathered are not held as gathered";
    for (int drags = 0; drags < 24 && !game->IsFinished() && GatherOnce(test, game); ++drags)
        EXPECT_EQ(game->IsFinished(), TilesInPlay(*game).empty()) << "the board is won with its last tile";
    return game->IsFinished();
}

// The same, one drag on, the board left for its skip.
bool GatherGathersOn(PageBoardReadBackTest& test)
{
    auto game = test.Named<CGatherMinigame>("Gather");
    if (!game)
        return false;
    EXPECT_GT(GatheredOffTheBoard(*game), 0) << "the tiles the save holds gathered are not held as gathered";
    return GatherOnce(test, game) && !game->IsFinished();
}

// ---- the beams ----------------------------------------------------------------------------------------

// The beams the room draws: every beam of its subtree shown.
size_t BeamsDrawn(const std::shared_ptr<CBeamsMGBoundingBox>& room)
{
    size_t drawn = 0;
    for (CHierarchyIterator it(room); HierarchyObjectPtr object = it.Current(); it.Next())
        if (auto beam = CastByClassDescriptor<CBeamsMGBeam>(object); beam && beam->IsVisibleInTree())
            ++drawn;
    return drawn;
}

// The room draws the beams its pieces send as they stand, each once, and no other.
bool DrawsItsTrace(const std::shared_ptr<CBeamsMGBoundingBox>& room, const char* when)
{
    const auto& traced = room->GetActiveBeams();
    bool shown = !traced.empty();
    for (const std::shared_ptr<CBeamsMGBeam>& beam : traced)
        shown = shown && beam->IsVisibleInTree();
    EXPECT_TRUE(shown && BeamsDrawn(room) == traced.size())
        << when << ": " << traced.size() << " beams traced, " << BeamsDrawn(room) << " drawn";
    return shown && BeamsDrawn(room) == traced.size();
}

// The beams read back are drawn as the pieces send them before any click, and a click through the player's
// input turns the mirror it lands on and draws its trace anew.
bool BeamsShowTheirTraceAndTakeAClick(PageBoardReadBackTest& test)
{
    auto room = test.Named<CBeamsMGBoundingBox>("Room");
    auto mirror = test.Named<CBeamsMGMirror>("Mirror1");
    if (!room || !mirror)
        return false;
    DrawsItsTrace(room, "before the first click");
    const float before = mirror->GetRotation();
    test.Tap(mirror);
    DrawsItsTrace(room, "after a click");
    return mirror->GetRotation() != before;
}

// ---- the cipher's reels and drum -------------------------------------------------------------------------

void CipherReelCaughtSliding(PageBoardReadBackTest& test)
{
    auto reel = test.Named<CCipherSlideField>("ReelA");
    ASSERT_TRUE(reel);
    // Below the middle symbol's centre: a slide up, whose "current" moves on when its step ends.
    test.Tap(reel->GetWorldPosition() + vec2{0.0f, reel->GetHeight() / 8.0f});
    test.Frame();
    ASSERT_TRUE(reel->IsSliding());
}

// Both reels drawn at rest where the map places them, and a click below a reel's middle slides it on.
bool CipherReelsRestAndSlideOn(PageBoardReadBackTest& test)
{
    auto reel = test.Named<CCipherSlideField>("ReelA");
    auto other = test.Named<CCipherSlideField>("ReelB");
    if (!reel || !other)
        return false;
    std::map<std::string, vec2> places =
        PlacesInTheMap("puzzles_dials.zullmap", "CipherHolder", {"ReelA", "ReelB"});
    if (!SlideFieldDrawnAtRest(*reel, places["ReelA"]) || !SlideFieldDrawnAtRest(*other, places["ReelB"]))
        return false;
    const int before = reel->m_Current;
    test.Tap(reel->GetWorldPosition() + vec2{0.0f, reel->GetHeight() / 8.0f});
    test.UntilIdle([&] { return !reel->IsSliding(); });
    return reel->m_Current != before && SlideFieldDrawnAtRest(*reel, places["ReelA"]);
}

void CipherDrumCaughtTurning(PageBoardReadBackTest& test)
{
    auto drum = test.Named<CCipherRotateField>("Drum");
    ASSERT_TRUE(drum);
    test.Tap(drum);
    test.Frame();
    ASSERT_TRUE(drum->IsTurning());
}

// The drum at rest on its "target", its face whole and the next one folded away, and a click turns it on.
bool CipherDrumRestsAndTurnsOn(PageBoardReadBackTest& test)
{
    auto drum = test.Named<CCipherRotateField>("Drum");
    if (!drum)
        return false;
    EXPECT_EQ(drum->m_Current, drum->m_Target);
    EXPECT_FALSE(drum->IsTurning());
    const std::shared_ptr<IGfxImage2D>& face = drum->GetFace(0);
    const std::shared_ptr<IGfxImage2D>& next = drum->GetFace(1);
    const bool rests = drum->m_Current == drum->m_Target && face && next &&
                       face->GetHeight() == drum->GetHeight() && next->GetHeight() == 0.0f;
    EXPECT_TRUE(rests) << "the drum is drawn in the middle of a turn";
    const int before = drum->m_Current;
    test.Tap(drum);
    test.UntilIdle([&] { return !drum->IsTurning(); });
    return rests && drum->m_Current == drum->Wrap(before + 1);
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
            {"CipherReelSavedMidSlide",
             "puzzles_dials.zullmap",
             "CipherHolder",
             "Cipher",
             CipherReelCaughtSliding,
             {},
             "",
             "current",
             "the slide is landed on its target",
             ELoad::Plays,
             CipherReelsRestAndSlideOn},
            {"CipherDrumSavedMidTurn",
             "puzzles_dials.zullmap",
             "CipherHolder",
             "Cipher",
             CipherDrumCaughtTurning,
             {},
             "",
             "current",
             "the slide is landed on its target",
             ELoad::Plays,
             CipherDrumRestsAndTurnsOn},
            // A board saved in play, unedited: nothing to warn of, and the board goes on from where it was.
            {"BeamsSavedInPlay",
             "puzzles_gears.zullmap",
             "BeamsHolder",
             "Beams",
             nullptr,
             {},
             "",
             nullptr,
             nullptr,
             ELoad::Plays,
             BeamsShowTheirTraceAndTakeAClick},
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
        // The gather saved with some tiles gathered, unedited: nothing to warn of, and it is won by play, or
        // by its skip after a drag.
        using Move = std::function<bool(PageBoardReadBackTest&)>;
        for (const auto& [name, move] :
             {std::pair<const char*, Move>{"GatherSavedWithSomeGatheredIsWonByPlay", GatherPlaysToItsWin},
              std::pair<const char*, Move>{"GatherSavedWithSomeGatheredIsWonBySkip", GatherGathersOn}})
            found.push_back({name,
                             "puzzles_title.zullmap",
                             "GatherHolder",
                             "Gather",
                             GatherSome,
                             {},
                             "",
                             nullptr,
                             nullptr,
                             ELoad::Plays,
                             move});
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
    if (row.field) {
        const std::string named = "map '" + MapStem(row.map) + "', '" + row.object + "'";
        const std::string field = std::string(": \"") + row.field + "\"";
        const std::string where = *row.object ? named + field : "map '" + MapStem(row.map) + "'";
        EXPECT_GE(log.count({where, field, row.said ? row.said : ""}), 1) << FieldWarnings(log);
    } else {
        EXPECT_EQ(FieldWarnings(log), "");
    }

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
