// The switchable mosaic: a picture puzzle on the cross of a board of "Pieces in row" x "Pieces in column"
// cells, the rows and columns through its active window. The window's pieces are drawn big in the middle,
// the rest of the cross small round it. The player drags a row or a column of the window (or a command
// "h:row:amount" / "v:column:amount" moves one): the whole line follows, wrapping at the board's ends
// through six fake pieces, pieces growing as they enter the window. The required cells holding their types,
// or with "One Type" every window piece of one type, win. Its pieces' faces, the command reader, the line
// rotation and the required-cell test are the grid games' (framework/grid_face_piece.h).
#pragma once

#include "minigames/framework/grid_line_game.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

// One queued line move: the line, the amount in cells (a fraction allowed) and whether it is a column.
struct SStripCommand {
    int32_t index = 0;
    float amount = 0.0f;
    bool vertical = false;
};

// A command "h:index:amount" or "v:index:amount" read into its move; false as ReadLineCommand is, or for
// an amount that does not read as a number.
bool ReadStripCommand(const std::string& text, SStripCommand& command);

// The mosaic's pieces never split their texture, "Gfx Changes" being off.
class CMosaicMGPiece : public CGridFacePiece {
    TOVIK_CLASS(CMosaicMGPiece, CPanel)
public:
    CMosaicMGPiece();
    ~CMosaicMGPiece() override;

    // Its target moved by the offset, gliding there at the speed.
    void GlideBy(const vec2& offset, float speed);
};

class CSwitchableMosaicMinigame : public TGridLineGame<CMosaicMGPiece, SStripCommand> {
    TOVIK_CLASS(CSwitchableMosaicMinigame, CBaseMinigame)
public:
    static constexpr size_t kFakeCount = 6;
    // How far the pointer moves before a drag takes its axis, and how far a line moves before it turns by
    // a cell.
    static constexpr float kAxisDistance = 5.0f;
    static constexpr float kTurnShare = 0.6f;
    // The speed of the jump after a line turned.
    static constexpr float kJumpSpeed = 10000000.0f;

    CSwitchableMosaicMinigame();
    ~CSwitchableMosaicMinigame() override;

    // The game's own operations, in slot order.
    virtual void DragRowBy(float amount);
    virtual void DragColumnBy(float amount);
    virtual void ReceiveCustomValue(const std::string& text);
    virtual void LayoutPieces();
    virtual bool AllWindowPiecesOneType();
    virtual void CreatePieces();
    void CollectPieces() override;
    virtual std::string TextureName(int type, bool big) const;
    void RemovePieces() override;
    virtual bool IsCellShown(int column, int row) const;
    virtual bool IsInActiveWindow(int column, int row) const;
    virtual PiecePtr PieceAtPoint(const vec2& point) const;
    virtual void BuildDragStrip(int index, bool vertical);
    virtual void RelayoutStrip();
    virtual void PlaceFakePieces(const std::vector<PiecePtr>& picks, bool vertical);
    virtual void ShowFakePieces(float offset);
    virtual vec2 CellPosition(int column, int row) const;
    virtual PiecePtr CreatePiece(int column, int row, bool big, int type);
    void RunNextMove() override;

    // Overrides of the bases.
    void Update(float dt) override;
    void DetachAll() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;
    void OnGameStarted() override;
    void CheckStartingBoard() override;
    void Reset() override;

    // The number of cells of the cross, 0 for a board of no or too many cells.
    int CrossCount() const;
    // The cell lies on the board and is shown (on the window's rows or columns).
    bool IsCellOfCross(int column, int row) const;
    const std::vector<PiecePtr>& GetStrip() const { return m_strip; }
    float GetDragOffset() const { return m_dragOffset; }

    vec2 m_SizeOfBigPiece{60.0f, 60.0f};
    vec2 m_SizeOfSmallPiece{40.0f, 40.0f};
    std::vector<std::string> m_PieceTextures;
    std::vector<std::string> m_SmallPieceTextures;
    std::vector<std::string> m_RequiredPositions;
    bool m_OneType = true;
    int32_t m_Rows = 3;
    int32_t m_Columns = 3;
    // The board's side in pieces a class starts with.
    static constexpr int32_t kDefaultSide = 9;
    int32_t m_PiecesInRow = kDefaultSide;
    int32_t m_PiecesInColumn = kDefaultSide;
    vec2 m_FirstActiveCell{3.0f, 3.0f};
    int32_t m_Space = 0;
    int32_t m_MarginTop = 60;
    int32_t m_MarginLeft = 60;
    int32_t m_MarginBottom = 60;
    int32_t m_MarginRight = 60;
    // The game's own "Finished", beside the framework's.
    bool m_MosaicFinished = false;
    std::string m_SaveString;

protected:
    bool& OwnFinished() override { return m_MosaicFinished; }
    const std::vector<std::string>& PieceTextures() const override { return m_PieceTextures; }
    const std::vector<std::string>& RequiredPositionsField() const override { return m_RequiredPositions; }

private:
    // The board's width and height in cells, 0 when the fields ask for none or too many.
    int BoardColumns() const;
    int BoardRows() const;
    // The window's first column and row as whole numbers.
    int WindowX() const;
    int WindowY() const;
    // The window's rows and columns, on the board (0 .. kMaxSide) whatever the editor gave.
    int WindowRows() const { return m_Rows < 0 ? 0 : m_Rows > kMaxSide ? kMaxSide : m_Rows; }
    int WindowColumns() const { return m_Columns < 0 ? 0 : m_Columns > kMaxSide ? kMaxSide : m_Columns; }
    // "Pieces in row" and "Pieces in column" outside 1 .. kMaxSide, as a map or a save may give them, read
    // from the pieces' cells (else the class's), with the warning naming the field.
    void KeepBoardSidesOnTheBoard();
    // The minigame sized to its board, taking input.
    void FitToBoard();
    // The six fake pieces, those the board has reused and the missing ones made.
    void EnsureFakePieces();
    // A line moved by a fraction of a cell through the strip; turned by a cell past the share.
    void DragLineBy(float amount, bool vertical);
    // The drag's pointer in the coordinates of the pieces' positions.
    vec2 PointerInBoard(const SDragGestureEventInfo& info);
    // The cell index of a board cell (row by row).
    size_t CellIndex(int column, int row) const
    {
        return size_t(row) * size_t(BoardColumns()) + size_t(column);
    }

    // m_startTypes holds -1 for a cell off the cross.
    std::vector<PiecePtr> m_strip;
    float m_dragOffset = 0.0f;
    vec2 m_lastDragPoint{0.0f, 0.0f};
    bool m_dragging = false;
    bool m_axisChosen = false;
    bool m_vertical = false;
};

} // namespace Tovik
