// The portal minigame: a grid of two-faced picture pieces whose rows and columns are shifted cyclically by
// one cell by text commands ("h:row:direction", "v:column:direction") sent to "ReceiveCustomValue"; the
// piece pushed over one edge comes back at the other. Every cell of "Required Positions" holding a piece
// of its type wins. The command and required-cell readers and the line rotation are shared with the
// switchable mosaic.
#pragma once

#include "game/board_kit/unsolved_start.h"
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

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

// What the portal and the mosaic do alike with their real pieces ("Grid X", "Grid Y", "Type", SetSide).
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

class CPortalPiece : public CPanel {
    TOVIK_CLASS(CPortalPiece, CPanel)
public:
    // The glide's speed, units a second.
    static constexpr float kGlideSpeed = 200.0f;

    CPortalPiece();
    ~CPortalPiece() override;

    // Which face shows: 0 the texture's left half, 1 its right half (with "Gfx Changes").
    virtual void SetSide(int side);
    void Update(float dt) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void PostLoad() override;
    void SetTextureName(const std::string& name) override;
    STextureRect GetTextureRect() const override;

    // Glides to the point (shows face 0 while it moves); at once when already there.
    void MoveTo(const vec2& point);
    void StepMove(float seconds);
    // Placed on the point at once, at rest.
    void PlaceAt(const vec2& point);
    bool IsMoving() const { return m_moving; }
    int GetSide() const { return m_side; }

    bool m_Fake = false;
    int32_t m_GridX = 0;
    int32_t m_GridY = 0;
    int32_t m_Type = 0;
    float m_GridW = 0.0f;
    float m_GridH = 0.0f;
    bool m_GfxChanges = true;

private:
    bool m_moving = false;
    int m_side = 0;
    vec2 m_target{0.0f, 0.0f};
};

class CPortalMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPortalMinigame, CBaseMinigame)
public:
    using PiecePtr = std::shared_ptr<CPortalPiece>;
    // Boards beyond this many pieces a side are refused.
    static constexpr int32_t kMaxSide = 32;
    // Moves waiting beyond this many are dropped (a flood of commands cannot grow the queue without end).
    static constexpr size_t kMaxQueuedMoves = 64;

    CPortalMinigame();
    ~CPortalMinigame() override;

    // The game's own operations, in slot order.
    virtual void ShiftRow(int row, int direction);
    virtual void ShiftColumn(int column, int direction);
    virtual void RotatePieces(std::vector<PiecePtr>& pieces, int steps);
    virtual void ReceiveCustomValue(const std::string& text);
    virtual void LayoutPieces();
    virtual void CompleteGame();
    virtual void FinishOnSkip();
    virtual void ParseRequiredPositions();
    virtual bool CheckRequiredPositions();
    virtual void CreatePieces();
    virtual void CollectPieces();
    virtual int RandomTextureIndex() const;
    virtual int TextureIndexOf(const std::string& name) const;
    virtual std::string TextureName(int index) const;
    virtual void RemovePieces();
    virtual PiecePtr PieceAtCell(int column, int row) const;
    virtual bool FindPieces(int gridX, int gridY, std::vector<PiecePtr>& out) const;
    virtual PiecePtr FindPiece(int gridX, int gridY) const;
    virtual PiecePtr CreatePiece(int column, int row, float cellWidth, float cellHeight, int type);
    virtual PiecePtr CreateRandomPiece(int column, int row, float cellWidth, float cellHeight);
    virtual void RunNextMove();

    // Overrides of the bases.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnGameStarted() override;
    void SolveOnSkip() override;
    void Reset() override;
    // A move is queued or a piece glides.
    bool IsBusy() const override;

    PiecePtr AcquireFakePiece();
    const std::vector<PiecePtr>& GetPieces() const { return m_pieces; }
    const std::vector<PiecePtr>& GetFakePieces() const { return m_fakes; }
    const std::vector<SRequiredPosition>& GetRequired() const { return m_required; }
    size_t GetQueuedMoves() const { return m_queue.size(); }
    float CellWidth() const;
    float CellHeight() const;
    vec2 CellPosition(int column, int row) const;

    std::vector<std::string> m_PiecesTextures;
    std::vector<std::string> m_RequiredPositions;
    bool m_TwoSidedPieces = true;
    std::string m_ReliefImage;
    int32_t m_HorizontalPieces = 4;
    int32_t m_VerticalPieces = 3;
    int32_t m_Space = 2;
    bool m_MoveAnimation = false;
    bool m_AutoFeedback = true;
    // The game's own "Finished", beside the framework's.
    bool m_PortalFinished = false;
    std::string m_SaveString;

private:
    // The board's columns and rows, 0 when the fields ask for a board of no or too many pieces.
    int Columns() const;
    int Rows() const;
    void ShiftLine(int line, int direction, bool vertical);
    void QueueMove(const SPortalMove& move);

    std::deque<SPortalMove> m_queue;
    std::vector<SRequiredPosition> m_required;
    std::vector<int32_t> m_startTypes;
    std::vector<PiecePtr> m_pieces;
    std::vector<PiecePtr> m_fakes;
    bool m_busy = false;
    bool m_wasBusy = false;
};

} // namespace Tovik
