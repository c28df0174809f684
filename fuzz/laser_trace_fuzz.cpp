// Fuzz target for the moving mirrors' laser tracing: the input gives the board's sides (now and then far
// beyond the largest board), a list of boxes at any cells (off the board, twice at one cell, holding one
// piece, two, or a mirror another box holds too), the mirrors' open sides, the emitters' and targets'
// colours and the proper mirrors, then a run of plays: drags and grabs of mirrors onto boxes and mirrors,
// cancels, the skip, a pause and start, new board sides, boxes and pieces deleted from the map. After each
// play every beam ends within its bound, runs from cell to cell along a row or a column, and a lit target is
// the end of a beam of its own colour (the sanitizers watch every access; a trace that never ends is a hang).
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "widgets/panel.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

// The input, with the readers of this target's values.
struct SLaserBytes : TovikFuzz::SFuzzBytes {
    // A board side: mostly 0 .. 11, now and then any 32-bit value.
    uint32_t Side()
    {
        const uint8_t b = Next();
        return b >= 0xF0 ? Word() : b % 12;
    }
    // A cell coordinate: mostly a little beyond the board either way, now and then any 32-bit value.
    int32_t Coordinate()
    {
        const uint8_t b = Next();
        return b >= 0xF8 ? int32_t(Word()) : int32_t(b % 16) - 2;
    }
    // One of three colours, so that colours meet now and then; rarely one off in its alpha.
    color Colour()
    {
        switch (Next() % 4) {
        case 0:
            return {0.0f, 0.0f, 1.0f, 1.0f};
        case 1:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        case 2:
            return {0.0f, 1.0f, 0.0f, 1.0f};
        default:
            return {0.0f, 0.0f, 1.0f, 0.999f};
        }
    }
};

template <class T> std::shared_ptr<T> Pick(const std::vector<std::weak_ptr<T>>& list, uint8_t b)
{
    return list.empty() ? nullptr : list[b % list.size()].lock();
}

// A beam walks at most once from each (cell, direction) before it ends, and once more after its stop went
// away; the cells are the boxes' cells and the emitter's.
void CheckTrace(const CMoveMirrorsMinigame& game, size_t boxCount)
{
    const size_t bound = 2 * (4 * (boxCount + 1) + 2);
    for (const std::vector<MirrorsCell>& beam : game.GetBeams()) {
        if (beam.empty() || beam.size() > bound)
            __builtin_trap();
        for (size_t k = 1; k < beam.size(); ++k)
            if (beam[k - 1].first != beam[k].first && beam[k - 1].second != beam[k].second)
                __builtin_trap();
    }
}

struct SBoard {
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CMoveMirrorsMinigame> game;
    std::vector<std::weak_ptr<CMoveMirrorsMGBox>> boxes;
    std::vector<std::weak_ptr<CMoveMirrorsMGMirror>> mirrors;
    std::vector<std::weak_ptr<CHierarchyObject>> pieces;
};

bool Build(SLaserBytes& in, SBoard& board)
{
    board.map = CHierarchy::Create(false);
    HierarchyObjectPtr root = board.map->GetRoot();
    if (!root)
        return false;
    board.game =
        CastByClassDescriptor<CMoveMirrorsMinigame>(root->CreateChild("Game", "CMoveMirrorsMinigame"));
    if (!board.game)
        return false;
    CMoveMirrorsMinigame& game = *board.game;
    game.m_BoardWidth = in.Side();
    game.m_BoardHeight = in.Side();
    const uint8_t looks = in.Next();
    if (!(looks & 1)) {
        auto laser = CastByClassDescriptor<CPanel>(game.CreateChild("Laser", "CPanel"));
        if (laser) {
            laser->SetWidth(80.0f);
            laser->SetHeight(10.0f);
            game.m_Laser = laser;
        }
    }
    game.m_LaserMarginEdge = float(looks >> 4);
    HierarchyObjectPtr group = game.CreateChild("Boxes", "CGroup");
    if (!group)
        return false;
    const size_t count = in.Next() % 97;
    for (size_t i = 0; i < count; ++i) {
        auto box = CastByClassDescriptor<CMoveMirrorsMGBox>(
            group->CreateChild("Box" + std::to_string(i), "CMoveMirrorsMGBox"));
        if (!box)
            return false;
        box->m_BoardPositionX = in.Coordinate();
        box->m_BoardPositionY = in.Coordinate();
        box->SetPosition(
            vec2{80.0f * float(box->m_BoardPositionX % 64), 80.0f * float(box->m_BoardPositionY % 64)});
        const uint8_t content = in.Next();
        const std::string name = std::to_string(i);
        if (content & 1) {
            auto emiter = CastByClassDescriptor<CMoveMirrorsMGEmiter>(
                game.CreateChild("E" + name, "CMoveMirrorsMGEmiter"));
            if (emiter) {
                emiter->m_EmiterColor = in.Colour();
                box->m_EmiterInBox = emiter;
                board.pieces.push_back(emiter);
            }
        }
        if (content & 2) {
            auto target = CastByClassDescriptor<CMoveMirrorsMGTarget>(
                game.CreateChild("T" + name, "CMoveMirrorsMGTarget"));
            if (target) {
                target->m_ProperColor = in.Colour();
                box->m_TargetInBox = target;
                board.pieces.push_back(target);
            }
        }
        if (content & 4) {
            std::shared_ptr<CMoveMirrorsMGMirror> mirror;
            if ((content & 8) && !board.mirrors.empty()) {
                mirror = Pick(board.mirrors, in.Next());
            } else {
                mirror = CastByClassDescriptor<CMoveMirrorsMGMirror>(
                    game.CreateChild("M" + name, "CMoveMirrorsMGMirror"));
                if (mirror) {
                    const uint8_t sides = in.Next();
                    mirror->m_ReflectTop = sides & 1;
                    mirror->m_ReflectBottom = sides & 2;
                    mirror->m_ReflectLeft = sides & 4;
                    mirror->m_ReflectRight = sides & 8;
                    mirror->SetWidth(60.0f);
                    mirror->SetHeight(60.0f);
                    board.mirrors.push_back(mirror);
                    board.pieces.push_back(mirror);
                }
            }
            if (mirror)
                box->m_MirrorInBox = mirror;
        }
        if (content & 16)
            if (std::shared_ptr<CMoveMirrorsMGMirror> proper = Pick(board.mirrors, in.Next()))
                box->m_ProperMirror = proper;
        board.boxes.push_back(box);
        board.pieces.push_back(box);
    }
    for (const auto& entry : board.boxes)
        if (auto box = entry.lock())
            box->PostLoad();
    game.PostLoad();
    if (game.m_BoardWidth > CMoveMirrorsMinigame::kMaxBoardSide ||
        game.m_BoardHeight > CMoveMirrorsMinigame::kMaxBoardSide)
        __builtin_trap();
    return true;
}

// The game's boxes by cell as the game sees them: the first living box of the list at the cell.
void CheckLit(const CMoveMirrorsMinigame& game)
{
    for (const auto& entry : game.GetBoxes()) {
        std::shared_ptr<CMoveMirrorsMGBox> box = entry.lock();
        std::shared_ptr<CMoveMirrorsMGTarget> target = box ? box->GetTarget() : nullptr;
        if (!target || !target->IsLit())
            continue;
        bool ends = false;
        for (const std::vector<MirrorsCell>& beam : game.GetBeams())
            if (std::shared_ptr<CMoveMirrorsMGBox> end = game.FindBoxAt(beam.back()))
                ends = ends || end->GetTarget() == target;
        if (!ends)
            __builtin_trap();
    }
}

void PlayMirrors(SLaserBytes& in)
{
    SBoard board;
    if (!Build(in, board))
        return;
    CMoveMirrorsMinigame& game = *board.game;
    game.StartGame();
    CheckTrace(game, board.boxes.size());
    CheckLit(game);
    while (in.at < in.size) {
        const uint8_t op = in.Next();
        std::shared_ptr<CMoveMirrorsMGMirror> mirror = Pick(board.mirrors, in.Next());
        std::shared_ptr<CMoveMirrorsMGBox> box = Pick(board.boxes, in.Next());
        switch (op % 9) {
        case 0:
        case 1:
            if (mirror) {
                SDragGestureEventInfo drag;
                mirror->DragStart(&drag);
                CheckTrace(game, board.boxes.size());
                drag.dropObject = (op & 0x10)
                                      ? std::shared_ptr<CHierarchyObject>(Pick(board.mirrors, in.Next()))
                                      : std::shared_ptr<CHierarchyObject>(box);
                if (op & 0x20)
                    mirror->DragCancel(&drag);
                else
                    mirror->DragEnd(&drag);
            }
            break;
        case 2:
        case 3:
            if (mirror) {
                SGrabGestureEventInfo grab;
                mirror->GrabStart(&grab);
                CheckTrace(game, board.boxes.size());
                grab.step = in.Next() % 5;
                grab.dropObject = (op & 0x10)
                                      ? std::shared_ptr<CHierarchyObject>(Pick(board.mirrors, in.Next()))
                                      : std::shared_ptr<CHierarchyObject>(box);
                if (op & 0x20)
                    mirror->GrabCancel(&grab);
                else
                    mirror->GrabEnd(&grab);
            }
            break;
        case 4:
            game.TraceLasers((op & 0x10) != 0);
            break;
        case 5:
            if (op & 0x10) {
                game.PauseGame();
                game.StartGame();
            } else {
                game.SkipGame();
            }
            break;
        case 6:
            // New sides as an edited save brings them: the load cuts them down before any tracing.
            game.m_BoardWidth = in.Side();
            game.m_BoardHeight = in.Side();
            game.PostLoad();
            game.TraceLasers();
            if (game.m_BoardWidth > CMoveMirrorsMinigame::kMaxBoardSide ||
                game.m_BoardHeight > CMoveMirrorsMinigame::kMaxBoardSide)
                __builtin_trap();
            break;
        case 7:
            // A piece or a box goes away; the references to it are left dangling.
            if (!board.pieces.empty()) {
                const size_t i = in.Next() % board.pieces.size();
                if (std::shared_ptr<CHierarchyObject> piece = board.pieces[i].lock())
                    board.map->DeleteObject(piece);
                game.TraceLasers();
            }
            break;
        default:
            if (box) {
                box->m_BoardPositionX = in.Coordinate();
                box->m_BoardPositionY = in.Coordinate();
            }
            game.TraceLasers();
            break;
        }
        CheckTrace(game, board.boxes.size());
        CheckLit(game);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovikFuzz::QuietLog();
    if (!TovikFuzz::RegisterMapClasses())
        return 0;
    SLaserBytes in{{data, size}};
    PlayMirrors(in);
    return 0;
}
