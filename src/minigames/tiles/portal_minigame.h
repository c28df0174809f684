// The portal minigame: a grid of two-faced picture pieces whose rows and columns are shifted cyclically by
// one cell by text commands ("h:row:direction", "v:column:direction") sent to "ReceiveCustomValue"; the
// piece pushed over one edge comes back at the other. Every cell of "Required Positions" holding a piece
// of its type wins. The piece's faces, the command and required-cell readers and the line rotation are the
// grid games' (framework/grid_face_piece.h).
#pragma once

#include "minigames/framework/grid_line_game.h"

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

class CPortalMinigame : public TGridLineGame<CPortalPiece, SPortalMove> {
    TOVIK_CLASS(CPortalMinigame, CBaseMinigame)
public:
    CPortalMinigame();
    ~CPortalMinigame() override;

    // The game's own operations, in slot order.
    virtual void ShiftRow(int row, int direction);
    virtual void ShiftColumn(int column, int direction);
    virtual void ReceiveCustomValue(const std::string& text);
    virtual void LayoutPieces();
    virtual void CreatePieces();
    void CollectPieces() override;
    virtual std::string TextureName(int index) const;
    virtual PiecePtr PieceAtCell(int column, int row) const;
    virtual PiecePtr CreatePiece(int column, int row, float cellWidth, float cellHeight, int type);
    virtual PiecePtr CreateRandomPiece(int column, int row, float cellWidth, float cellHeight);
    void RunNextMove() override;

    // Overrides of the bases.
    void Update(float dt) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnGameStarted() override;
    // Every required cell held before any move: the game starts solved.
    void CheckStartingBoard() override;
    void Reset() override;

    PiecePtr AcquireFakePiece();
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

protected:
    bool& OwnFinished() override { return m_PortalFinished; }
    const std::vector<std::string>& PieceTextures() const override { return m_PiecesTextures; }
    const std::vector<std::string>& RequiredPositionsField() const override { return m_RequiredPositions; }

private:
    // The board's columns and rows, 0 when the fields ask for a board of no or too many pieces.
    int Columns() const;
    int Rows() const;
    void ShiftLine(int line, int direction, bool vertical);

    bool m_wasBusy = false;
};

} // namespace Tovik
