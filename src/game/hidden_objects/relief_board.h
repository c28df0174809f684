// The relief board, one implementation for every host of the relief puzzle (the hidden-object relief and
// the tiles collection's relief game): its piece record CHOReliefPiece, the board helpers (the fit of a
// piece, the search by cell, the solved test, the shuffle, the saved arrangement, the draw list, the drag and
// the drop) and CReliefBoard, the board of pieces a host widget holds with its checks of the fields, its
// build, its saved arrangement, its slides and its taps and drags, and TReliefGame, the overrides its hosts
// share.
#pragma once

#include "core/math_types.h"
#include "input/gesture_records.h"
#include "reflection/class_field.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CHierarchyObject;
class CWidget;
class IGfxImage2D;
class IGfxRenderer;
struct SDragGestureEventInfo;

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

// The file filters of the relief's picture and sound fields, and the events its hosts declare.
extern const char kReliefImageFilter[];
extern const char kReliefSoundFilter[];
extern const char kReliefOnSelect[];
extern const char kReliefOnDeselect[];
extern const char kReliefOnSwap[];

// ---- the board helpers -----------------------------------------------------------------------------------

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
// The cell (column or row) a piece's corner at that coordinate stands in, on cells of that size: exact for
// every count and space, a corner on a cell's edge (no space) included; 0 for no cell size.
int ReliefCellOf(float corner, float cellSize);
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

// ---- the board a host holds ------------------------------------------------------------------------------

// The host's fields the board reads and writes, by reference (each host binds its own under the same
// names).
struct SReliefFields {
    int32_t& horizontalPieces; // "Horizontal Pieces"
    int32_t& verticalPieces;   // "Vertical Pieces"
    int32_t& space;            // "Space"
    bool& randomizeOnCreate;   // "Randomize On Create"
    bool& finished;            // the puzzle's own "Finished"
    std::string& reliefImage;  // "Relief Image"
    std::string& saveString;   // "Save String"
};

// The look and feel of a board, which a host keeps in its own fields or in its configuration.
struct SReliefLook {
    // The object whose fields these are, for the warnings.
    const CHierarchyObject* holder = nullptr;
    std::string selectImage;
    bool additiveSelectImage = false;
    float* pieceMoveSpeed = nullptr;
    float* maxMoveTime = nullptr;
    std::string swapSound;
    color selectColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// What the board asks of its host.
class IReliefHost {
public:
    virtual ~IReliefHost() = default;
    virtual SReliefFields ReliefFields() = 0;
    virtual SReliefLook ReliefLook() = 0;
    // The host's game runs and its picture is not completed.
    virtual bool ReliefTakesInput() const = 0;
};

class CReliefBoard {
public:
    // Grids beyond this many pieces a side are refused: the saved arrangement holds a byte per axis.
    static constexpr int kMaxPiecesPerSide = 256;
    static constexpr float kDefaultMoveSpeed = 200.0f;
    static constexpr float kDefaultMaxMoveTime = 1.5f;

    // What a tap did.
    enum class Tap { None, Selected, Deselected, Swapped };

    // className names the host in the logs ("Class::Method").
    CReliefBoard(CWidget& owner, IReliefHost& host, const char* className);
    CReliefBoard(const CReliefBoard&) = delete;
    CReliefBoard& operator=(const CReliefBoard&) = delete;

    float GetCellWidth() const;
    float GetCellHeight() const;
    // The corner a piece of the cell stands at: half the space in.
    vec2 HomeCorner(int column, int row) const;
    // The host's size is a room of some width and height (a number above 0 each).
    bool HasRoomForPieces() const;

    // The fields of a map that would leave the board unplayable, kept playable (each warned of): the move
    // time and speed, and a space no narrower than none and narrower than a cell.
    void KeepFieldsPlayable(const char* where);
    // A board that builds no piece has every piece home, so its game starts solved: says which field makes
    // it so. Nothing for a board with pieces, a completed one or one in the editor.
    void WarnOfNoPieces(const char* where);

    // The selection overlay made from the look's select image (once), set up and hidden; false when the look
    // names a select image that could not be drawn (the board then builds no piece).
    bool SetUpOverlay();
    // Builds the pieces home, a completed board's too, which so shows its solution (nothing for a board
    // with pieces, no cells or no room; a board too large is logged).
    void CreatePieces();
    void RemovePieces();
    // Every piece fitted to the board as it stands and put home.
    void LayoutPieces();
    void ApplyReliefImage();
    void ApplySelectImage();
    // The field the editor changed: the board relaid, its picture set or rebuilt.
    void OnFieldChanged(const std::string& name);

    void Shuffle(bool instant);
    bool IsSolved() const;
    bool IsMoving() const;
    void BuildSaveString();
    // Places the pieces as "Save String" says; false, leaving them, when it does not fit the board (logged at
    // where unless the string is empty).
    bool ApplySaveString(const char* where);

    // The picture completed: the flag set, the arrangement saved, the selected piece drawn plain.
    void Complete();
    // Every piece slides home; input is refused from then on. A longest time above 0 is the longest a
    // slide may take (a skip's show), whatever the "Max Move Time".
    void SolvePieces(float longest = 0.0f);
    // The slides of a frame.
    void Advance(float dt);
    // Lands every sliding piece at its target and saves the arrangement; false when none slid.
    bool LandPieces();
    void AssignDrawOrders();

    std::shared_ptr<CHOReliefPiece> FindPieceAt(int column, int row,
                                                const std::shared_ptr<CHOReliefPiece>& excluded) const;
    // The piece of a local point of the board; none off the board (left of or above it too).
    std::shared_ptr<CHOReliefPiece> PieceAtLocal(const vec2& local) const;

    // ---- input -----------------------------------------------------------------------------------------

    void GetExpectedGestures(std::set<int>& gestures) const;
    void DragStart(SDragGestureEventInfo& info);
    void DragUpdate(const SDragGestureEventInfo& info);
    void DragEnd(const SDragGestureEventInfo& info);
    // A left or touch click at a point of the world: selects, deselects or swaps.
    Tap Click(int32_t kind, const vec2* position);

    const ReliefPieces& GetPieces() const { return m_pieces; }
    const std::shared_ptr<CHOReliefPiece>& GetSelectedPiece() const { return m_selected; }
    bool IsSolving() const { return m_solving; }

private:
    std::string Where(const char* method) const;
    // The pointer of a drag with the platform's drag offset, in local coordinates.
    vec2 DragPoint(const SDragGestureEventInfo& info) const;
    void SetPieceColor(const std::shared_ptr<CHOReliefPiece>& piece, const color& value);
    void PlaySwapSound();
    void Deselect();

    CWidget& m_owner;
    IReliefHost& m_host;
    const char* m_className;
    std::shared_ptr<CHOReliefPiece> m_selected;
    vec2 m_dragStart;
    int32_t m_firstDrawOrder = 0;
    bool m_solving = false;
    ReliefPieces m_pieces;
    SReliefDrawList m_draw;
};

// The overrides every host of the board shares, over the host's base (the hidden-object minigame base or the
// minigame base): the slides in flight, the draw orders, the editor's field changes and the input routed to
// the board. The host answers the board's questions and keeps its own life cycle.
template <class Base> class TReliefGame : public Base, public IReliefHost {
public:
    bool IsInFlight(float& remaining) const override
    {
        return m_board.IsMoving() || Base::IsInFlight(remaining);
    }
    void PrepareRender() override
    {
        Base::PrepareRender();
        m_board.AssignDrawOrders();
    }
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override
    {
        Base::OnPropertyChanged(field);
        if (field)
            m_board.OnFieldChanged(field->GetName());
    }
    void DragStart(SDragGestureEventInfo* info) override
    {
        if (!info)
            return;
        info->renderLayer = this->GetRenderLayer();
        Base::DragStart(info);
        m_board.DragStart(*info);
    }
    void DragUpdate(SDragGestureEventInfo* info) override
    {
        if (info)
            m_board.DragUpdate(*info);
    }
    void DragEnd(SDragGestureEventInfo* info) override
    {
        if (info)
            m_board.DragEnd(*info);
    }
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void HandleMouseClick(int32_t kind, const vec2* position) override
    {
        Base::HandleMouseClick(kind, position);
        OnReliefTap(m_board.Click(kind, position));
    }
    void GetExpectedGestures(std::set<int>& gestures) override { m_board.GetExpectedGestures(gestures); }

    const ReliefPieces& GetPieces() const { return m_board.GetPieces(); }
    std::shared_ptr<CHOReliefPiece> GetSelectedPiece() const { return m_board.GetSelectedPiece(); }
    bool IsSolving() const { return m_board.IsSolving(); }
    float GetCellWidth() const { return m_board.GetCellWidth(); }
    float GetCellHeight() const { return m_board.GetCellHeight(); }

protected:
    explicit TReliefGame(const char* className) : m_board(*this, *this, className) {}
    // What a tap on the board did.
    virtual void OnReliefTap(CReliefBoard::Tap) {}

    CReliefBoard m_board;
};

} // namespace Tovik
