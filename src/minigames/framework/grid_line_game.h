// The game both grid games (the portal and the switchable mosaic) stand on: their pieces and fakes, the queue
// of line moves, the required cells and their win test, the start's types, the textures' indices, the finish
// and the skip, the finished flight landed, and the overrides they share. Each game keeps its own reflected
// class (its binding block names CBaseMinigame), its fields and its own board geometry and moves.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/grid_face_piece.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

template <class Piece, class LineMove> class TGridLineGame : public CBaseMinigame {
public:
    using PiecePtr = std::shared_ptr<Piece>;
    // Boards beyond this many cells a side are refused.
    static constexpr int32_t kMaxSide = 32;
    // Moves waiting beyond this many are dropped (a flood of commands cannot grow the queue without end).
    static constexpr size_t kMaxQueuedMoves = 64;

    // A move is queued or a piece glides.
    bool IsBusy() const override { return !m_queue.empty() || AnyGridPieceMoving(m_pieces); }
    bool IsInFlight(float& remaining) const override
    {
        return IsBusy() || CBaseMinigame::IsInFlight(remaining);
    }
    void FinishFlight() override
    {
        CBaseMinigame::FinishFlight();
        LandGridMoves(
            m_pieces, int(kMaxQueuedMoves), [this] { return IsBusy(); }, [this] { return m_queue.empty(); },
            [this] { RunNextMove(); });
    }
    void DetachAll() override
    {
        m_pieces.clear();
        m_fakes.clear();
        CBaseMinigame::DetachAll();
    }
    void SolveOnSkip() override { FinishOnSkip(); }

    // The game's own operations that both grid games have.
    virtual void RotatePieces(std::vector<PiecePtr>& pieces, int steps) { RotateLine(pieces, steps); }
    virtual void CompleteGame()
    {
        OwnFinished() = true;
        CBaseMinigame::FinishGame();
    }
    virtual void FinishOnSkip()
    {
        if (!OwnFinished())
            FinishGame();
    }
    virtual void ParseRequiredPositions() { m_required = ReadRequiredPositions(RequiredPositionsField()); }
    // Every required cell is visited, so each piece on one shows its second face.
    virtual bool CheckRequiredPositions() { return RequiredCellsHold(m_required, m_pieces); }
    virtual int RandomTextureIndex() const { return RandomTextureIndexIn(PieceTextures()); }
    virtual int TextureIndexOf(const std::string& name) const
    {
        return TextureIndexIn(PieceTextures(), name);
    }
    virtual void RemovePieces() { RemoveGridPieces(GetOwner().get(), m_pieces); }
    virtual bool FindPieces(int gridX, int gridY, std::vector<PiecePtr>& out) const
    {
        return FindLinePieces(m_pieces, gridX, gridY, out);
    }
    virtual PiecePtr FindPiece(int gridX, int gridY) const { return FirstLinePiece(m_pieces, gridX, gridY); }
    virtual void RunNextMove() = 0;

    const std::vector<PiecePtr>& GetPieces() const { return m_pieces; }
    const std::vector<PiecePtr>& GetFakePieces() const { return m_fakes; }
    const std::vector<SRequiredPosition>& GetRequired() const { return m_required; }
    size_t GetQueuedMoves() const { return m_queue.size(); }

protected:
    // The game's own "Finished", its piece textures and its "Required Positions".
    virtual bool& OwnFinished() = 0;
    virtual const std::vector<std::string>& PieceTextures() const = 0;
    virtual const std::vector<std::string>& RequiredPositionsField() const = 0;

    void QueueMove(const LineMove& move)
    {
        if (m_queue.size() < kMaxQueuedMoves)
            m_queue.push_back(move);
    }
    // Every piece on its first face, then the required cells' pieces on their second.
    void ShowStartFaces()
    {
        ShowFirstFaces(m_pieces);
        CheckRequiredPositions();
    }
    // The loaded board: the game's own "Finished" read and cleared (the framework's holds it), the required
    // cells read and the pieces of the map or the save collected.
    void LoadGridBoard()
    {
        // A stored "Finished" is read into the game's own flag; the framework's takes it from there.
        TakeStoredFinished(OwnFinished());
        CBaseMinigame::PostLoad();
        OwnFinished() = false;
        ParseRequiredPositions();
        CollectPieces();
    }
    virtual void CollectPieces() = 0;

    std::deque<LineMove> m_queue;
    std::vector<SRequiredPosition> m_required;
    // The type of each cell at the start (row by row).
    std::vector<int32_t> m_startTypes;
    std::vector<PiecePtr> m_pieces;
    std::vector<PiecePtr> m_fakes;
    bool m_busy = false;
};

} // namespace Tovik
