// The switchable mosaic: a picture puzzle on the cross of a board of "Pieces in row" x "Pieces in column"
// cells, the rows and columns through its active window. The window's pieces are drawn big in the middle,
// the rest of the cross small round it. The player drags a row or a column of the window (or a command
// "h:row:amount" / "v:column:amount" moves one): the whole line follows, wrapping at the board's ends
// through six fake pieces, pieces growing as they enter the window. The required cells holding their types,
// or with "One Type" every window piece of one type, win. Its pieces' faces, the command reader, the line
// rotation and the required-cell test are the grid games' (framework/grid_face_piece.h).
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/grid_face_piece.h"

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

class CSwitchableMosaicMinigame : public CBaseMinigame {
    TOVIK_CLASS(CSwitchableMosaicMinigame, CBaseMinigame)
public:
    using PiecePtr = std::shared_ptr<CMosaicMGPiece>;
    // Boards beyond this many cells a side are refused.
    static constexpr int32_t kMaxSide = 32;
    static constexpr size_t kMaxQueuedMoves = 64;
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
    virtual void RotatePieces(std::vector<PiecePtr>& pieces, int steps);
    virtual void ReceiveCustomValue(const std::string& text);
    virtual void LayoutPieces();
    virtual void CompleteGame();
    virtual void FinishOnSkip();
    virtual void ParseRequiredPositions();
    virtual bool CheckRequiredPositions();
    virtual bool AllWindowPiecesOneType();
    virtual void CreatePieces();
    virtual void CollectPieces();
    virtual int RandomTextureIndex() const;
    virtual int TextureIndexOf(const std::string& name) const;
    virtual std::string TextureName(int type, bool big) const;
    virtual void RemovePieces();
    virtual bool IsCellShown(int column, int row) const;
    virtual bool IsInActiveWindow(int column, int row) const;
    virtual PiecePtr PieceAtPoint(const vec2& point) const;
    virtual bool FindPieces(int gridX, int gridY, std::vector<PiecePtr>& out) const;
    virtual void BuildDragStrip(int index, bool vertical);
    virtual void RelayoutStrip();
    virtual void PlaceFakePieces(const std::vector<PiecePtr>& picks, bool vertical);
    virtual void ShowFakePieces(float offset);
    virtual PiecePtr FindPiece(int gridX, int gridY) const;
    virtual vec2 CellPosition(int column, int row) const;
    virtual PiecePtr CreatePiece(int column, int row, bool big, int type);
    virtual void RunNextMove();

    // Overrides of the bases.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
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
    void SolveOnSkip() override;
    void Reset() override;
    // A move is queued or a piece glides.
    bool IsBusy() const override;

    // The number of cells of the cross, 0 for a board of no or too many cells.
    int CrossCount() const;
    // The cell lies on the board and is shown (on the window's rows or columns).
    bool IsCellOfCross(int column, int row) const;
    const std::vector<PiecePtr>& GetPieces() const { return m_pieces; }
    const std::vector<PiecePtr>& GetFakePieces() const { return m_fakes; }
    const std::vector<PiecePtr>& GetStrip() const { return m_strip; }
    float GetDragOffset() const { return m_dragOffset; }
    size_t GetQueuedMoves() const { return m_queue.size(); }

    vec2 m_SizeOfBigPiece{60.0f, 60.0f};
    vec2 m_SizeOfSmallPiece{40.0f, 40.0f};
    std::vector<std::string> m_PieceTextures;
    std::vector<std::string> m_SmallPieceTextures;
    std::vector<std::string> m_RequiredPositions;
    bool m_OneType = true;
    int32_t m_Rows = 3;
    int32_t m_Columns = 3;
    int32_t m_PiecesInRow = 9;
    int32_t m_PiecesInColumn = 9;
    vec2 m_FirstActiveCell{3.0f, 3.0f};
    int32_t m_Space = 0;
    int32_t m_MarginTop = 60;
    int32_t m_MarginLeft = 60;
    int32_t m_MarginBottom = 60;
    int32_t m_MarginRight = 60;
    // The game's own "Finished", beside the framework's.
    bool m_MosaicFinished = false;
    std::string m_SaveString;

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
    // The minigame sized to its board, taking input.
    void FitToBoard();
    // The six fake pieces, those the board has reused and the missing ones made.
    void EnsureFakePieces();
    // A line moved by a fraction of a cell through the strip; turned by a cell past the share.
    void DragLineBy(float amount, bool vertical);
    // The drag's pointer in the coordinates of the pieces' positions.
    vec2 PointerInBoard(const SDragGestureEventInfo& info);
    void QueueMove(const SStripCommand& command);
    // The cell index of a board cell (row by row).
    size_t CellIndex(int column, int row) const
    {
        return size_t(row) * size_t(BoardColumns()) + size_t(column);
    }

    std::deque<SStripCommand> m_queue;
    std::vector<SRequiredPosition> m_required;
    // The type of each cell at the start (row by row, -1 for a cell off the cross).
    std::vector<int32_t> m_startTypes;
    std::vector<PiecePtr> m_pieces;
    std::vector<PiecePtr> m_fakes;
    std::vector<PiecePtr> m_strip;
    float m_dragOffset = 0.0f;
    vec2 m_lastDragPoint{0.0f, 0.0f};
    bool m_dragging = false;
    bool m_axisChosen = false;
    bool m_vertical = false;
    bool m_busy = false;
};

} // namespace Tovik
