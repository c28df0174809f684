// Fuzz target for the title's minigame boards: the first byte chooses the game, the rest are its pieces and
// cells, each made of field values drawn from the input (rows, columns, tags, direction and wall flags,
// counts), followed by moves (commands, pushes, drops, drags, frames). Whatever the map gives, building the
// board and playing on it must never read or write outside a board (the sanitizers watch every access).
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "title/cake_minigame.h"
#include "title/clock_minigame.h"
#include "title/gather_minigame.h"
#include "title/labyrinth_minigame.h"
#include "title/magnets_minigame.h"
#include "title/mine_slider_minigame.h"
#include "title/nodes_minigame.h"
#include "title/sort_minigame.h"
#include "title/spell_minigame.h"
#include "title/vampire_minigame.h"
#include "widgets/label_variants.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

// The input, with the readers of this target's values.
struct STitleBoardBytes : TovikFuzz::SFuzzBytes {
    // A coordinate a little beyond the largest board either way: -3 .. 12.
    int Coordinate() { return int(Next() % 16) - 3; }
    // Spends a whole byte on one bit, so an odd byte is true and an even one false.
    bool Flag() { return (Next() & 1) != 0; }
    // Gives multiples of four from 0 to 1020.
    float Place() { return float(Next()) * 4.0f; }
};

// The empty tag and "x" stand beside the direction and colour words, so a piece can also carry no
// tag or an odd one.
const char* const kTags[] = {"", "left", "right", "start", "red", "green", "blue", "up", "down", "x"};

// Creates one child named by its class and number, such as "CPanel100", and gives it a drawn
// place, size and tag. The result is null when the object can't be cast to T, and then no input is
// used up; callers test it before they set fields of their own.
template <class T>
std::shared_ptr<T> Make(const std::shared_ptr<CHierarchyObject>& parent, const char* cls, int n,
                        STitleBoardBytes& in)
{
    auto object = CastByClassDescriptor<T>(parent->CreateChild(std::string(cls) + std::to_string(n), cls));
    if (object) {
        // Values in a braced list are evaluated left to right, so the first byte is always x and
        // the same input replays the same board.
        object->SetPosition({in.Place(), in.Place()});
        // Sizes run from 0 to 63, so a piece may have no width or height at all.
        object->SetWidth(float(in.Next() % 64));
        object->SetHeight(float(in.Next() % 64));
        object->SetTag(kTags[in.Next() % (sizeof(kTags) / sizeof(kTags[0]))]);
    }
    return object;
}

// Plays one complete gesture: a start, one to four updates, then either a cancel or an end, never
// both. The same info object serves all the calls, with only its position changed.
void Drag(CWidget& piece, STitleBoardBytes& in)
{
    SDragGestureEventInfo info;
    info.position = {in.Place(), in.Place()};
    piece.DragStart(&info);
    // Counts down to zero inclusive, so a drawn 0 still gives one update and a drawn 3 gives four.
    for (int i = in.Next() % 4; i >= 0; --i) {
        info.position = {in.Place(), in.Place()};
        piece.DragUpdate(&info);
    }
    if (in.Flag())
        piece.DragCancel(&info);
    else
        piece.DragEnd(&info);
}

// Advances the map by one to four steps of 0.05 each, so at most 0.2 passes in one move.
void Frames(const std::shared_ptr<CHierarchy>& map, STitleBoardBytes& in)
{
    for (int i = in.Next() % 4; i >= 0; --i)
        map->Update(0.05f);
}

// Builds a map holding a single game, fills it with drawn pieces, starts it and plays a bounded
// list of moves. Every case must set the game pointer or return, because the code after the switch
// uses it unchecked.
void BuildAndPlay(uint8_t which, STitleBoardBytes& in)
{
    auto map = CHierarchy::Create(false);
    HierarchyObjectPtr root = map->GetRoot();
    if (!root)
        return;
    // Between 1 and 12 rounds of piece making; a round may add several objects, or none where a
    // flag decides.
    const int pieces = 1 + in.Next() % 12;
    // Shared pointers keep these pieces alive while moves are played, even if the game drops one
    // from the map, so a later drag never meets a destroyed object.
    std::vector<std::shared_ptr<CWidget>> draggable;
    std::shared_ptr<CBaseMinigame> game;
    // Remainders 0 to 8 have their own cases and 9 falls to the default. A first byte of 23, for
    // example, gives 3, the clock game.
    switch (which % 10) {
    case 0: {
        auto g = CastByClassDescriptor<CMineSliderMinigame>(root->CreateChild("Game", "CMineSliderMinigame"));
        if (!g)
            return;
        for (int i = 0; i < pieces; ++i) {
            if (auto cell = Make<CMineSliderMinigameOthers>(g, "CMineSliderMinigameOthers", i, in)) {
                // Coordinates are drawn separately for each cell, so two cells can claim the same
                // place, and gaps or places off the board are possible.
                cell->m_X = in.Coordinate();
                cell->m_Y = in.Coordinate();
                cell->m_isRightBlocked = in.Flag();
                cell->m_isTopBlocked = in.Flag();
            }
            if (auto piece = Make<CMineSliderMinigameElement>(g, "CMineSliderMinigameElement", i, in)) {
                piece->m_currentX = in.Coordinate();
                piece->m_currentY = in.Coordinate();
                piece->m_isKey = in.Flag();
                draggable.push_back(piece);
            }
        }
        game = g;
        break;
    }
    case 1: {
        auto g = CastByClassDescriptor<CLabirinthMinigame>(root->CreateChild("Game", "CLabirinthMinigame"));
        if (!g)
            return;
        auto hook = CastByClassDescriptor<CPanel>(g->CreateChild("Hook", "CPanel"));
        g->m_hook.SetObject(hook);
        // Ranges from 0 to 5100, so a speed of zero is tried as well.
        g->m_move_speed = float(in.Next()) * 20.0f;
        for (int i = 0; i < pieces; ++i) {
            if (auto cell = Make<CLabirinthMinigameOthers>(g, "CLabirinthMinigameOthers", i, in)) {
                cell->m_X = in.Coordinate();
                cell->m_Y = in.Coordinate();
                cell->m_isBotBlocked = in.Flag();
                cell->m_isLeftBlocked = in.Flag();
            }
            // The flag byte is read in every round, but the moving piece is made only when it is
            // set, so a board may have none or several.
            if (in.Flag())
                Make<CLabirinthMinigameElement>(g, "CLabirinthMinigameElement", i, in);
        }
        game = g;
        break;
    }
    case 2: {
        auto g = CastByClassDescriptor<CCakeMinigame>(root->CreateChild("Game", "CCakeMinigame"));
        if (!g)
            return;
        std::vector<std::shared_ptr<CCakeMinigameElement>> made;
        for (int i = 0; i < pieces; ++i)
            if (auto piece = Make<CCakeMinigameElement>(g, "CCakeMinigameElement", i, in)) {
                // States run from -2 to 5, negative ones included.
                piece->m_CurrentState = int(in.Next() % 8) - 2;
                // A piece is linked to at most one made before it, and joins the list only
                // afterwards. The first therefore has no link, none links to itself, and the links
                // form no ring.
                if (!made.empty())
                    piece->m_ConnectedPanels.emplace_back(made[in.Next() % made.size()]);
                made.push_back(piece);
            }
        game = g;
        break;
    }
    case 3: {
        auto g = CastByClassDescriptor<CClockMinigame>(root->CreateChild("Game", "CClockMinigame"));
        if (!g)
            return;
        g->m_move_speed = float(in.Next()) * 10.0f;
        // Either a fixed pair of values or a single decimal digit before the second part: a byte
        // of 27 gives "7:0xffff".
        g->m_ChipCells =
            in.Flag() ? "0x0304:0x030b" : std::string(1, char('0' + in.Next() % 10)) + ":" + "0xffff";
        for (int i = 0; i < pieces; ++i) {
            if (auto cell = Make<CClockMinigameOthers>(g, "CClockMinigameOthers", i, in)) {
                cell->m_X = in.Coordinate();
                cell->m_Y = in.Coordinate();
                cell->m_isBlock = in.Flag();
            }
            if (in.Flag())
                Make<CClockMinigameElement>(g, "CClockMinigameElement", i, in);
        }
        game = g;
        break;
    }
    case 4: {
        auto g = CastByClassDescriptor<CGatherMinigame>(root->CreateChild("Game", "CGatherMinigame"));
        if (!g)
            return;
        // The three counts each run from -1 to 4, so negative and zero counts reach the game.
        g->m_redTilesCount = int(in.Next() % 6) - 1;
        g->m_greenTilesCount = int(in.Next() % 6) - 1;
        g->m_blueTilesCount = int(in.Next() % 6) - 1;
        g->m_startingRange = float(in.Next() % 4);
        g->m_increaseRangeOnPick = float(in.Next() % 4) * 0.5f;
        g->m_decreaseRangeByTime = float(in.Next() % 4) * 0.1f;
        // The tile, its range panel, the pole and the label are each made only on a flag, so the
        // game also has to start with any of these references left unset.
        if (in.Flag())
            if (auto tile = Make<CGatherMinigameElement>(g, "CGatherMinigameElement", 0, in)) {
                if (in.Flag())
                    tile->m_RangePanel.SetObject(
                        CastByClassDescriptor<CPanel>(tile->CreateChild("Range", "CPanel")));
            }
        if (in.Flag())
            g->m_Pole.SetObject(Make<CPanel>(g, "CPanel", 0, in));
        if (in.Flag())
            g->m_Label_1.SetObject(CastByClassDescriptor<CLabel>(g->CreateChild("Label", "CLabel")));
        game = g;
        break;
    }
    case 5: {
        auto g = CastByClassDescriptor<CMagnetsMinigame>(root->CreateChild("Game", "CMagnetsMinigame"));
        if (!g)
            return;
        g->m_distanceToPull = float(in.Next());
        // Drawn apart from the pull distance, so the slot distance, up to 31, may be the larger of
        // the two.
        g->m_distanceToSlotIn = float(in.Next() % 32);
        for (int i = 0; i < pieces; ++i) {
            if (auto magnet = Make<CMagnetsMinigameElement>(g, "CMagnetsMinigameElement", i, in)) {
                magnet->m_isPull = in.Flag();
                draggable.push_back(magnet);
            }
            // Without the flag the crystal keeps an unset slot reference.
            if (auto crystal = Make<CMagnetsMinigameOthers>(g, "CMagnetsMinigameOthers", i, in))
                if (in.Flag())
                    crystal->m_Slot.SetObject(Make<CPanel>(g, "CPanel", 100 + i, in));
        }
        game = g;
        break;
    }
    case 6: {
        auto g = CastByClassDescriptor<CNodesMinigame>(root->CreateChild("Game", "CNodesMinigame"));
        if (!g)
            return;
        // The borders are fixed while drawn places reach 1020 on both axes, so some nodes start
        // beyond them.
        g->m_RightBorderX = 1000;
        g->m_BotBorderY = 800;
        std::vector<std::shared_ptr<CNodesMinigameElement>> nodes;
        for (int i = 0; i < pieces; ++i) {
            if (auto node = Make<CNodesMinigameElement>(g, "CNodesMinigameElement", i, in)) {
                nodes.push_back(node);
                draggable.push_back(node);
            }
            if (auto lamp = Make<CNodesMinigameOthers>(g, "CNodesMinigameOthers", i, in)) {
                lamp->m_round = int(in.Next() % 5) - 1;
                lamp->m_radius = float(in.Next() % 16);
            }
            // A line needs two nodes to exist, but its ends are drawn independently from the nodes
            // made so far, so both may be the same node.
            if (nodes.size() >= 2 && in.Flag())
                if (auto line = Make<CNodesMinigameLines>(g, "CNodesMinigameLines", i, in)) {
                    line->m_connector_1.SetObject(nodes[in.Next() % nodes.size()]);
                    line->m_connector_2.SetObject(nodes[in.Next() % nodes.size()]);
                    line->m_runner.SetObject(
                        CastByClassDescriptor<CPanel>(line->CreateChild("Runner", "CPanel")));
                }
        }
        game = g;
        break;
    }
    case 7: {
        auto g = CastByClassDescriptor<CSpellMinigame>(root->CreateChild("Game", "CSpellMinigame"));
        if (!g)
            return;
        g->m_move_speed = float(in.Next());
        for (int i = 0; i < pieces; ++i) {
            if (in.Flag())
                if (auto handle = Make<CSpellMinigameElement>(g, "CSpellMinigameElement", i, in))
                    draggable.push_back(handle);
            if (in.Flag())
                Make<CSpellMinigameOthers>(g, "CSpellMinigameOthers", i, in);
        }
        game = g;
        break;
    }
    case 8: {
        auto g = CastByClassDescriptor<CSortMinigame>(root->CreateChild("Game", "CSortMinigame"));
        if (!g)
            return;
        // The cell size may be 0, which matters to any code that divides by it; the border runs
        // from 0 to 19 and can be wider than the cell.
        g->m_cell_size = float(in.Next() % 100);
        g->m_border_size = float(in.Next() % 20);
        g->m_move_speed = float(in.Next()) * 20.0f;
        for (int i = 0; i < pieces; ++i) {
            if (auto chip = Make<CSortMinigameElement>(g, "CSortMinigameElement", i, in)) {
                chip->m_Matrix_x = in.Coordinate();
                chip->m_Matrix_y = in.Coordinate();
            }
            if (auto pusher = Make<CSortMinigameOthers>(g, "CSortMinigameOthers", i, in)) {
                // Replaces the word tag given by Make with a number in text form, from "-3" to
                // "12".
                pusher->SetTag(std::to_string(in.Coordinate()));
                // The four directions are independent, so a pusher may go every way or none.
                pusher->m_goesLeft = in.Flag();
                pusher->m_goesRight = in.Flag();
                pusher->m_goesUp = in.Flag();
                pusher->m_goesDown = in.Flag();
                if (in.Flag())
                    pusher->m_pusherPanel.SetObject(Make<CPanel>(g, "CPanel", 100 + i, in));
                draggable.push_back(pusher);
            }
        }
        game = g;
        break;
    }
    default: {
        auto g = CastByClassDescriptor<CVampireMinigame>(root->CreateChild("Game", "CVampireMinigame"));
        if (!g)
            return;
        // Minimum and maximum are drawn separately, each from 0 to 0.3, so the minimum can exceed
        // the maximum.
        g->m_MinAnimPlayTime = float(in.Next() % 4) * 0.1f;
        g->m_MaxAnimPlayTime = float(in.Next() % 4) * 0.1f;
        g->m_Round = int(in.Next() % 6) - 1;
        for (int i = 0; i < pieces; ++i) {
            if (auto cell = Make<CVampireMinigameOthers>(g, "CVampireMinigameOthers", i, in)) {
                cell->m_Matrix_x = in.Coordinate();
                cell->m_Matrix_y = in.Coordinate();
                cell->m_isItBlock = in.Flag();
            }
            if (auto piece = Make<CVampireMinigameElement>(g, "CVampireMinigameElement", i, in)) {
                piece->m_goesDown = in.Flag();
                piece->m_goesRight = in.Flag();
                piece->m_goesLeft = in.Flag();
                piece->m_goesUp = in.Flag();
                draggable.push_back(piece);
            }
        }
        game = g;
        break;
    }
    }
    // Pieces, fields and references are all in place before activation, and the map is active
    // before the game starts.
    map->Activate();
    game->StartGame();
    // The moves: drags of the pieces, clicks (pushes, colours), the games' commands, resets and frames.
    for (int move = 0; move < 24 && in.Left(); ++move) {
        const uint8_t kind = in.Next();
        // With nothing to drag, this kind falls through the chain and runs frames instead. So does
        // a kind of remainder 3 whose flag is clear, and remainder 4 always does.
        if (kind % 5 == 0 && !draggable.empty()) {
            Drag(*draggable[in.Next() % draggable.size()], in);
        } else if (kind % 5 == 1) {
            // Only the clock and the labyrinth take commands; for the other games this move does
            // nothing and reads no further byte.
            if (auto clock = CastByClassDescriptor<CClockMinigame>(game)) {
                const uint8_t c = in.Next() % 4;
                c == 0 ? clock->Up() : c == 1 ? clock->Down() : c == 2 ? clock->Left() : clock->Right();
            } else if (auto maze = CastByClassDescriptor<CLabirinthMinigame>(game)) {
                const uint8_t c = in.Next() % 6;
                // Values 4 and 5 both lead to GO, so it comes up twice as often as each direction.
                c == 0   ? maze->Up()
                : c == 1 ? maze->Down()
                : c == 2 ? maze->Left()
                : c == 3 ? maze->Right()
                         : maze->GO();
            }
        } else if (kind % 5 == 2) {
            // The count is asked for again on each pass, because a click may change the game's
            // children. A flag is read for each widget found, and children that aren't widgets are
            // passed over.
            for (unsigned i = 0; i < game->GetChildCount(); ++i)
                if (auto widget = CastByClassDescriptor<CWidget>(game->GetChildObject(i)))
                    if (in.Flag())
                        widget->HandleMouseClick(int(in.Next() % 4), nullptr);
        } else if (kind % 5 == 3 && in.Flag()) {
            game->Reset();
        } else {
            Frames(map, in);
        }
    }
    // Skipping is tried after the moves, from whatever state they left the game in.
    if (in.Flag())
        game->SkipGame();
    // The game and the draggable pieces are still held here, so they outlive the map's shutdown
    // and are released when the function returns.
    map->Shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once per process, so the classes are registered before the first
    // input and not again for later ones.
    static const bool ready = [] {
        TovikFuzz::QuietLog();
        return TovikFuzz::RegisterMapClasses();
    }();
    (void)ready;
    if (size < 1 || size > 4096)
        return 0;
    // The inner braces fill the base reader with the data and its size; the derived struct adds no
    // fields of its own.
    STitleBoardBytes in{{data, size}};
    const uint8_t which = in.Next();
    BuildAndPlay(which, in);
    return 0;
}
