// The grid games' shared pieces (the portal and the switchable mosaic): a two-faced picture piece on a grid
// cell (`CGridFacePiece`) with its glide and its fields' binding, the line commands ("h:index:n",
// "v:index:n") and required cells ("x:y:type") read from text, the dealt piece types, the line rotation, the
// required-cell win test, and the board's pieces made, found, collected, laid out, shown, landed and removed.
#pragma once

#include "game/board_kit/unsolved_start.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// The file filter of the grid games' picture fields.
extern const char kGridPieceImageFilter[];

// One queued move: the line's index, the direction (-1 .. 1 once played) and whether it is a column.
struct SPortalMove {
    int32_t index = 0;
    int32_t direction = 0;
    bool vertical = false;
};

// A cell the win needs and the piece type it needs there.
struct SRequiredPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
};

// A command "h:index:direction" or "v:index:direction" read into its move (parts after the third are
// ignored; numbers read as the engine's ParseInt reads them, hexadecimal after "0x"); false for fewer than
// three parts, another first part, or an empty or overflowing number.
bool ReadLineCommand(const std::string& text, SPortalMove& move);
// The "x:y:type" entries; an entry of another number of parts, or with an empty or overflowing number, is
// skipped.
std::vector<SRequiredPosition> ReadRequiredPositions(const std::vector<std::string>& entries);
// A line's direction kept to -1 .. 1.
int32_t ClampLineDirection(int32_t direction);
// The parts of a line command: "h" (a row) or "v" (a column), its index (read as ReadLineCommand reads it)
// and the third part's text unread; false for fewer than three parts, another first part or an unreadable
// index.
bool SplitLineCommand(const std::string& text, bool& vertical, int32_t& index, std::string& third);
// The types of a new board of count pieces: type k while k is below the number of textures, else a random
// one, then shuffled (each draw takes one of the types left and puts it at the end).
std::vector<int> DealPieceTypes(int count, int textureCount);
// A dealt board that its win test (solved()) already accepts is dealt again, then two pieces of different
// types trade them (the board kit's rule for random starts); setType(piece, type) gives a piece its type
// and picture. Answers whether the board is now unsolved.
template <class Piece, class Solved, class SetType>
bool KeepDealtBoardUnsolved(const std::vector<std::shared_ptr<Piece>>& pieces, int textureCount,
                            Solved&& solved, SetType&& setType)
{
    const auto redraw = [&] {
        const std::vector<int> types = DealPieceTypes(int(pieces.size()), textureCount);
        for (size_t i = 0; i < pieces.size(); ++i)
            setType(*pieces[i], types[i]);
    };
    const auto nudge = [&] {
        for (size_t a = 0; a < pieces.size(); ++a)
            for (size_t b = a + 1; b < pieces.size(); ++b) {
                const int first = pieces[a]->m_Type, second = pieces[b]->m_Type;
                if (first == second)
                    continue;
                setType(*pieces[a], second);
                setType(*pieces[b], first);
                if (!solved())
                    return;
                setType(*pieces[a], first);
                setType(*pieces[b], second);
            }
    };
    return KeepRandomStartUnsolved(redraw, solved, nudge);
}
// The index of the name in the list (exact), 0 when it is not there.
int TextureIndexIn(const std::vector<std::string>& textures, const std::string& name);
// The part of a piece's texture one face shows: with two faces side by side, side 0 the left half and side
// 1 the right half; the whole rectangle otherwise.
STextureRect PieceFaceRect(const STextureRect& whole, bool twoFaces, int side);

// Appends the pieces of the column and row (-1 for any) and answers whether there are any.
template <class Piece>
bool FindLinePieces(const std::vector<std::shared_ptr<Piece>>& pieces, int gridX, int gridY,
                    std::vector<std::shared_ptr<Piece>>& out)
{
    for (const auto& piece : pieces)
        if ((gridX == -1 || piece->m_GridX == gridX) && (gridY == -1 || piece->m_GridY == gridY))
            out.push_back(piece);
    return !out.empty();
}
// Rotates the list by steps single steps, each moving the last entry to the front (a negative count turns
// the other way).
template <class T> void RotateLine(std::vector<T>& list, int steps)
{
    const int n = int(list.size());
    if (n == 0)
        return;
    const int count = steps >= 0 ? steps % n : ((n + steps % n) % n);
    std::rotate(list.begin(), list.end() - count, list.end());
}
// Every required cell holds a piece of its type (false for no required cell); each piece on a required
// cell shows its second face.
template <class Piece>
bool RequiredCellsHold(const std::vector<SRequiredPosition>& required,
                       const std::vector<std::shared_ptr<Piece>>& pieces)
{
    if (required.empty())
        return false;
    bool all = true;
    for (const SRequiredPosition& cell : required) {
        std::vector<std::shared_ptr<Piece>> found;
        if (!FindLinePieces(pieces, cell.x, cell.y, found)) {
            all = false;
            continue;
        }
        found.front()->SetSide(1);
        all = all && found.front()->m_Type == cell.type;
    }
    return all;
}

// A picture piece of a grid game: its cell ("Grid X", "Grid Y"), its type, whether it is one of the fakes
// that stand in at the board's edges, and which face shows. With "Gfx Changes" its texture holds two faces
// side by side, face 0 the left half and face 1 the right half; otherwise the whole texture shows. A piece
// glides to its target at its speed, one step a frame. Each game derives its reflected piece class from it
// and binds the fields in its own binding block (BindGridFacePieceFields).
class CGridFacePiece : public CPanel {
public:
    // The glide's speed, units a second, unless a glide gives its own.
    static constexpr float kGlideSpeed = 200.0f;

    CGridFacePiece();
    ~CGridFacePiece() override;

    // The frame's step of the glide.
    void Update(float dt) override;
    // One step of the glide: toward the target by the speed times the seconds, landing on it at rest.
    void StepMove(float seconds);
    // Placed on the point at once, at rest.
    void PlaceAt(const vec2& point);
    // Glides to the point at the speed.
    void GlideTo(const vec2& point, float speed = kGlideSpeed);
    bool IsMoving() const { return m_moving; }
    // At rest on its target since its last glide ended (false from a glide's start until it lands).
    bool HasArrived() const { return m_arrived; }
    const vec2& GetTarget() const { return m_target; }

    // Which face shows: 0 the texture's left half, 1 its right half (with "Gfx Changes").
    virtual void SetSide(int side);
    int GetSide() const { return m_side; }
    // Hidden when it enters a map (the game shows its pieces).
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void PostLoad() override;
    // A new texture shows face 0.
    void SetTextureName(const std::string& name) override;
    STextureRect GetTextureRect() const override;

    bool m_Fake = false;
    int32_t m_GridX = 0;
    int32_t m_GridY = 0;
    int32_t m_Type = 0;
    float m_GridW = 0.0f;
    float m_GridH = 0.0f;
    bool m_GfxChanges = true;

private:
    int m_side = 0;
    bool m_moving = false;
    bool m_arrived = true;
    vec2 m_target{0.0f, 0.0f};
    float m_speed = kGlideSpeed;
};

// The fields of a grid piece class, in the grid games' order.
template <class Piece> void BindGridFacePieceFields(ClassBinder<Piece>& bind)
{
    bind.Field("Fake", &Piece::m_Fake, FIELD_EDITOR_1);
    bind.Field("Grid X", &Piece::m_GridX, FIELD_EDITOR_1);
    bind.Field("Grid Y", &Piece::m_GridY, FIELD_EDITOR_1);
    bind.Field("Type", &Piece::m_Type, FIELD_EDITOR_1);
    bind.Field("Grid W", &Piece::m_GridW, FIELD_EDITOR_1);
    bind.Field("Grid H", &Piece::m_GridH, FIELD_EDITOR_1);
    bind.Field("Gfx Changes", &Piece::m_GfxChanges, FIELD_EDITOR_1);
}

// A random index of the list of textures (0 for an empty list).
int RandomTextureIndexIn(const std::vector<std::string>& textures);
// The texture of the index, empty outside the list.
std::string TextureAtIndex(const std::vector<std::string>& textures, int index);
// The piece of a new cell set up as the grid games make it: its cell, faces, size, type and texture, no input
// of its own, and the game's colour and visibility.
void SetUpGridPiece(CGridFacePiece& piece, int column, int row, bool gfxChanges, const vec2& size, int type,
                    const std::string& texture, const color& tint, bool visible);
// The pieces of the game's subtree (the game first, then depth-first in child order), each given the type of
// its texture in the list and the faces asked for, the fakes apart from the others.
template <class Piece>
void CollectGridPieces(const std::shared_ptr<CHierarchyObject>& game,
                       const std::vector<std::string>& textures, bool gfxChanges,
                       std::vector<std::shared_ptr<Piece>>& pieces,
                       std::vector<std::shared_ptr<Piece>>& fakes)
{
    pieces.clear();
    fakes.clear();
    for (const std::shared_ptr<Piece>& piece : SubtreeObjectsOfClass<Piece>(game)) {
        piece->m_Type = TextureIndexIn(textures, piece->GetTextureName());
        piece->m_GfxChanges = gfxChanges;
        (piece->m_Fake ? fakes : pieces).push_back(piece);
    }
}
// Every piece of the list leaves the map (when there is one); the list is emptied.
template <class Piece> void RemoveGridPieces(CHierarchy* map, std::vector<std::shared_ptr<Piece>>& pieces)
{
    if (map)
        for (const std::shared_ptr<Piece>& piece : pieces)
            map->DeleteObject(piece);
    pieces.clear();
}
// A new piece of the class made in the game's map under the game; empty outside a map.
template <class Piece>
std::shared_ptr<Piece> MakeGridPiece(CHierarchyObject& game, const std::string& name, const std::string& cls)
{
    std::shared_ptr<CHierarchy> map = game.GetOwner();
    return map ? CastByClassDescriptor<Piece>(map->CreateObjectByClassName(name, cls, game.GetSelfObject()))
               : nullptr;
}
// The piece laid on its cell: drawn at the size, its cell of grid width and height, placed at rest on the
// point.
void LayGridPiece(CGridFacePiece& piece, const vec2& size, const vec2& grid, const vec2& at);
// A piece of the list glides.
template <class Piece> bool AnyGridPieceMoving(const std::vector<std::shared_ptr<Piece>>& pieces)
{
    return std::any_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece->IsMoving(); });
}
// Every piece of the list shows its first face.
template <class Piece> void ShowFirstFaces(const std::vector<std::shared_ptr<Piece>>& pieces)
{
    for (const std::shared_ptr<Piece>& piece : pieces)
        piece->SetSide(0);
}
// A finished flight of a grid game: every glide landed and the queued moves played one after another (each
// landed at once), at most maxMoves of them; busy() answers whether a move is queued or a piece glides.
template <class Piece, class Busy, class QueueEmpty, class RunNext>
void LandGridMoves(const std::vector<std::shared_ptr<Piece>>& pieces, int maxMoves, Busy&& busy,
                   QueueEmpty&& queueEmpty, RunNext&& runNext)
{
    for (int guard = 0; busy() && guard <= maxMoves; ++guard) {
        for (const std::shared_ptr<Piece>& piece : pieces)
            if (piece->IsMoving())
                piece->StepMove(1e9f);
        if (queueEmpty())
            break;
        runNext();
    }
}
// The first piece of the cell (-1 for any column or row), empty when there is none.
template <class Piece>
std::shared_ptr<Piece> FirstLinePiece(const std::vector<std::shared_ptr<Piece>>& pieces, int gridX, int gridY)
{
    std::vector<std::shared_ptr<Piece>> found;
    return FindLinePieces(pieces, gridX, gridY, found) ? found.front() : nullptr;
}

} // namespace Tovik
