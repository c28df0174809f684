// The portal minigame: a grid of two-faced picture pieces whose rows and columns are shifted cyclically by
// one cell by text commands ("h:row:direction", "v:column:direction") sent to "ReceiveCustomValue"; the
// piece pushed over one edge comes back at the other. Every cell of "Required Positions" holding a piece
// of its type wins. The piece's faces, the command and required-cell readers and the line rotation are the
// grid games' (framework/grid_face_piece.h).
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/grid_face_piece.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CPortalPiece : public CGridFacePiece {
    TOVIK_CLASS(CPortalPiece, CPanel)
public:
    CPortalPiece();
    ~CPortalPiece() override;

    // Glides to the point (shows face 0 while it moves); at once when already there.
    void MoveTo(const vec2& point);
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
