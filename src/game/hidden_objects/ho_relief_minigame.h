// The relief minigame: one picture cut into a grid of pieces that are shuffled and put back by dragging a
// piece onto another cell or by tapping two pieces; CHOReliefMinigame with its configuration
// CHOReliefMinigameConfig and its pieces CHOReliefPiece, and the board helpers every host of the relief
// puzzle shares (the fit of a piece, the search by cell, the solved test, the shuffle, the saved
// arrangement).
#pragma once

#include "game/hidden_objects/ho_minigame.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CLabel;
class IGfxImage2D;
class IGfxRenderer;

// One piece of the board: its home cell, the cell size, its picture and its slide.
class CHOReliefPiece {
public:
    CHOReliefPiece(int column, int row, float cellWidth, float cellHeight,
                   std::shared_ptr<IGfxImage2D> image);

    // Stands at once at (x, y): no slide, scale 1.
    void PlaceAt(float x, float y);
    // Starts a slide to the target: at least the piece move speed, at most the maximum move time long.
    void MoveTo(const vec2& target);
    void MoveToIfElsewhere(const vec2& target);
    // The two pieces slide into each other's places, when they differ and neither moves.
    void SwapWith(CHOReliefPiece& other);
    // One frame of the slide; the piece swells by a quarter in the middle of it.
    void Advance(float dt);
    // The picture's transform at the current position and the scale, about the cell's centre.
    void ApplyTransform(float scale);
    void SetCellSize(float width, float height);

    int32_t m_reserved = 0;
    int32_t m_homeColumn = 0;
    int32_t m_homeRow = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    std::shared_ptr<IGfxImage2D> m_image;
    bool m_moving = false;
    float m_moveDistance = 0.0f;
    float m_moveSpeed = 0.0f;
    vec2 m_position;
    vec2 m_target;
};

// ---- the relief board, shared by every host of the puzzle -------------------------------------------------

using ReliefPieces = std::vector<std::shared_ptr<CHOReliefPiece>>;

// The slide limits of every relief board: at least speed units a second (1 or more), at most maxTime
// seconds long (0.1 or more); the board built last sets them.
void SetReliefMoveLimits(float speed, float maxTime);
// Fits a piece of a board of width x height cut into columns x rows with the gap: its cell size, its
// picture's sub-rectangle (cropped by half the gap on each side) and its drawn size (the cell less the gap).
void FitReliefPiece(CHOReliefPiece& piece, float width, float height, int columns, int rows, float space);
// The first resting piece, in home order, whose position lies in the cell, other than excluded.
std::shared_ptr<CHOReliefPiece> FindReliefPiece(const ReliefPieces& pieces, int column, int row,
                                                float cellWidth, float cellHeight,
                                                const std::shared_ptr<CHOReliefPiece>& excluded);
// No piece moves and each rests in its home cell.
bool AreReliefPiecesHome(const ReliefPieces& pieces);
// Pairs the pieces off at random and exchanges each pair: at once, or with slides.
void ShuffleReliefPieces(const ReliefPieces& pieces, bool instant);
// The saved arrangement: one part a piece in home order, the cell of its target.
std::string ReliefSaveString(const ReliefPieces& pieces);
// The cells a saved arrangement gives the pieces of a board of columns x rows; false, with the reason in
// error, when it does not fit (another piece count, a part that is no cell of the board, two pieces in one
// cell).
bool ParseReliefSaveString(const std::string& text, int columns, int rows, size_t pieces,
                           std::vector<std::pair<int, int>>& cells, std::string& error);

// The drawables of a relief board in drawing order (later entries on top) with its selection overlay.
struct SReliefDrawList {
    std::vector<std::shared_ptr<IGfxImage2D>> images;
    std::shared_ptr<IGfxImage2D> overlay;

    // Moves the drawable to the end of the list (drawn on top); nothing for none.
    void MoveToEnd(const std::shared_ptr<IGfxImage2D>& image);
    // Puts the overlay directly after the drawable (at the end when the drawable is not listed).
    void PutOverlayAfter(const std::shared_ptr<IGfxImage2D>& image);
    void MoveOverlay(const vec2& at) const;
    // The overlay's all-zero transform.
    void HideOverlay() const;
    // Takes one draw order of the renderer an entry and numbers the entries from the first; returns it.
    int AssignOrders(IGfxRenderer& renderer);
};

// The dragged piece centred on the local point and kept on the board of columns x rows; returns the cell
// under the point, limited to 0 .. the counts (one past the last cell when the point is beyond it).
std::pair<int, int> DragReliefPiece(CHOReliefPiece& piece, vec2 point, int columns, int rows);
// The dropped piece swaps with the resting piece of the cell, which goes to the drag start, or glides back
// to the drag start when the cell holds none; returns the other piece.
std::shared_ptr<CHOReliefPiece> DropReliefPiece(const ReliefPieces& pieces,
                                                const std::shared_ptr<CHOReliefPiece>& dropped, int column,
                                                int row, const vec2& dragStart);

class CHOReliefMinigameConfig : public CHoMinigameConfig {
    TOVIK_CLASS(CHOReliefMinigameConfig, CHoMinigameConfig)
public:
    CHOReliefMinigameConfig();
    ~CHOReliefMinigameConfig() override;

    std::string m_SelectImage;
    bool m_AdditiveSelectImage = false;
    float m_PieceMoveSpeed = 200.0f;
    float m_MaxMoveTime = 1.5f;
    std::string m_SwapSound;
    color m_SelectColor{1.0f, 1.0f, 1.0f, 1.0f};
    reference_ptr<CLabel> m_DebugLabel;
};

class CHOReliefMinigame : public CHoMinigameBase {
    TOVIK_CLASS(CHOReliefMinigame, CHoMinigameBase)
public:
    // Grids beyond this many pieces a side are refused: the saved arrangement holds a byte per axis.
    static constexpr int kMaxPiecesPerSide = 256;

    CHOReliefMinigame();
    ~CHOReliefMinigame() override;

    // Overrides of the bases.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void Update(float dt) override;
    void PrepareRender() override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;
    // Shuffles with slides unless the board was shuffled at load; always true.
    bool CanStartMinigame() override;

    // The puzzle's own operations, in slot order.
    virtual void SolvePuzzle();
    virtual void RelayoutPieces();
    virtual void ApplyReliefImage();
    virtual void ApplySelectImage();
    virtual void Shuffle();
    virtual void FinishPuzzle();
    // Every piece slides home; input is refused from then on.
    virtual void MovePiecesHome();
    virtual bool IsSolved() const;
    virtual void BuildPieces();
    virtual void DestroyPieces();
    virtual std::shared_ptr<CHOReliefPiece>
    FindPieceAtCell(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const;
    virtual std::shared_ptr<CHOReliefPiece> FindPieceAtCell(int column, int row) const;
    // The piece in the cell under a point of the world, none off the board.
    std::shared_ptr<CHOReliefPiece> FindPieceAt(const vec2& world);
    virtual void UpdateSaveString();
    // Places the pieces as "Save String" says; false, leaving them, when it does not fit the board.
    virtual bool LoadSaveString();

    const std::vector<std::shared_ptr<CHOReliefPiece>>& GetPieces() const { return m_pieces; }
    std::shared_ptr<CHOReliefPiece> GetSelectedPiece() const { return m_selected; }
    bool IsSolving() const { return m_solving; }
    bool IsPuzzleFinished() const { return m_ReliefFinished; }
    float GetCellWidth() const;
    float GetCellHeight() const;

    int32_t m_HorizontalPieces = 4;
    int32_t m_VerticalPieces = 3;
    int32_t m_Space = 2;
    bool m_RandomizeOnCreate = false;
    // The puzzle's own "Finished": the picture was completed.
    bool m_ReliefFinished = false;
    std::string m_ReliefImage;
    std::string m_SaveString;

private:
    std::shared_ptr<CHOReliefMinigameConfig> ReliefConfig();
    vec2 HomeCorner(int column, int row) const;
    void SetPieceRect(CHOReliefPiece& piece) const;
    // The pointer of a drag with the platform's drag offset, in local coordinates.
    vec2 DragPoint(const SDragGestureEventInfo& info);
    void SetPieceColor(const std::shared_ptr<CHOReliefPiece>& piece, const color& value);
    void PlaySwapSound();
    bool TakesInput() const;

    std::shared_ptr<CHOReliefPiece> m_selected;
    vec2 m_dragStart;
    int32_t m_firstDrawOrder = 0;
    bool m_solving = false;
    std::vector<std::shared_ptr<CHOReliefPiece>> m_pieces;
    SReliefDrawList m_draw;
    std::shared_ptr<CHOReliefMinigameConfig> m_defaultConfig;
};

} // namespace Tovik
