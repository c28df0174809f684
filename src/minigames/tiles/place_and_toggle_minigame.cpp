// The place and toggle minigame: the board's fields and their pictures, the toggling walks, placing and
// lifting pieces, the starting and solved layouts, the saved "GameState", the trays that make the pieces,
// the pieces' drags, and the binding blocks.
#include "minigames/tiles/place_and_toggle_minigame.h"

#include "core/string_utils.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <cmath>

namespace Tovik {

namespace PlaceAndToggle {

// The trays hand this name to the map's object factory, so it has to match the piece class bound
// at the end of the file.
const std::string kElementClass = "CPlaceAndToggleMinigameElement";

// A whole-number component of a field list's entry.
int Whole(float value)
{
    // The range is tested before the cast, because converting a float that int cannot hold is
    // undefined. The cast drops the fraction, so 3.9 gives 3. Infinity, NaN and anything from a
    // million up give -1, which the board size check and SetFieldState both turn away.
    return std::isfinite(value) && std::fabs(value) < 1e6f ? int(value) : -1;
}

} // namespace PlaceAndToggle

// ---- CPlaceAndToggleMinigameElement -----------------------------------------------------------------------

CPlaceAndToggleMinigameElement::CPlaceAndToggleMinigameElement() = default;
CPlaceAndToggleMinigameElement::~CPlaceAndToggleMinigameElement() = default;

// The first call fixes the answer: the position is copied once and the flag keeps later moves from
// changing it. It must therefore be asked before a piece is first moved, as DragStart does.
vec2 CPlaceAndToggleMinigameElement::GetStartingPosition()
{
    if (!m_IsPositionInitialized) {
        m_StartingPosition = GetPosition();
        m_IsPositionInitialized = true;
    }
    return m_StartingPosition;
}

// Null when the game is gone or not active, so the drag handlers need one test to ignore the
// pointer outside play. The piece holds its game weakly and does not keep it alive.
std::shared_ptr<CPlaceAndToggleMinigame> CPlaceAndToggleMinigameElement::ActiveMinigame() const
{
    std::shared_ptr<CPlaceAndToggleMinigame> game = m_minigame.lock();
    return game && game->IsActive() ? game : nullptr;
}

void CPlaceAndToggleMinigameElement::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

void CPlaceAndToggleMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CPlaceAndToggleMinigame> game = ActiveMinigame();
    if (!game)
        return;
    // Called for its side effect: the place to return to is taken while the piece still stands on
    // it, since DragEnd reads m_StartingPosition directly.
    GetStartingPosition();
    // Lifted from a field, the piece frees it (and undoes its toggles).
    game->RemoveElement(game->BoardPointOf(*this));
}

void CPlaceAndToggleMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    if (ActiveMinigame() && info)
        SetWorldPosition(info->position); // the piece follows the pointer without an offset
}

// Settles the drag: the piece either snaps to the centre of an active field or goes back to its
// starting position. Cancelled drags come here too, and without an info the piece is judged where
// it stands.
void CPlaceAndToggleMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CPlaceAndToggleMinigame> game = ActiveMinigame();
    if (!game)
        return;
    if (info)
        SetWorldPosition(info->position);
    const vec2 at = game->BoardPointOf(*this);
    // Asked first because PlaceElement answers a refusal with 0:0, which can also be a real place
    // on the board.
    if (!game->CanPlaceAt(at)) {
        SetPosition(m_StartingPosition);
        return;
    }
    // PlaceElement changes the fields and returns the field's centre; PutPieceAt then moves the
    // piece there. The win is tested after both, when the toggles are done.
    game->PutPieceAt(*this, game->PlaceElement(at));
    if (game->IsSolved())
        game->FinishGame();
}

// ---- CPlaceAndToggleMinigameElContainer -------------------------------------------------------------------

CPlaceAndToggleMinigameElContainer::CPlaceAndToggleMinigameElContainer() = default;
CPlaceAndToggleMinigameElContainer::~CPlaceAndToggleMinigameElContainer() = default;

// No null test is needed here, as BuildContents stores a preview only once it has been created.
void CPlaceAndToggleMinigameElContainer::RemovePreviews()
{
    for (const std::shared_ptr<IGfxImage2D>& preview : m_previews)
        RemoveGfxObject(preview);
    m_previews.clear();
}

// Only the previews are taken down. The pieces belong to the map and are merely forgotten, being
// held here by weak pointers.
void CPlaceAndToggleMinigameElContainer::DetachAll()
{
    RemovePreviews();
    m_pieces.clear();
    CPanel::DetachAll();
}

// Each call starts from empty lists, so a change in the editor replaces the previews instead of
// adding to them. In play the pieces are new map objects, and a second call would create more
// beside the first ones; OnGameStarted therefore calls it on the first start only.
void CPlaceAndToggleMinigameElContainer::BuildContents(const std::weak_ptr<CPlaceAndToggleMinigame>& minigame)
{
    RemovePreviews();
    m_pieces.clear();
    std::shared_ptr<CHierarchy> map = GetOwner();
    std::shared_ptr<CPlaceAndToggleMinigame> game = minigame.lock();
    if (!game && map)
        if (auto found = map->FindObjectsOfClass(CPlaceAndToggleMinigame::GetStaticClass()))
            if (found->Count() > 0)
                game = CastByClassDescriptor<CPlaceAndToggleMinigame>(found->GetObjectAt(0));
    if (!game || !map)
        return;
    const vec2 size = game->GetFieldSize();
    const bool inPlay = !map->IsEditorMode();
    // A tray larger than the side's limit makes none; in play the game's start check says so, naming the
    // field.
    if (m_Rows > CPlaceAndToggleMinigame::kMaxSide || m_Columns > CPlaceAndToggleMinigame::kMaxSide) {
        if (!inPlay)
            TOVIK_LOG(this, LOG_ERROR, "CPlaceAndToggleMinigameElContainer::BuildContents",
                      "'%s': a tray of %d x %d pieces is larger than %d a side; it makes none",
                      GetName().c_str(), m_Rows, m_Columns, CPlaceAndToggleMinigame::kMaxSide);
        return;
    }
    // The number advances in the loop header, so it counts cells and not successes: a piece that
    // could not be created leaves a gap in the names. A tray of 2 x 2 names its pieces 0 to 3, row
    // by row.
    int number = 0;
    for (int row = 0; row < m_Rows; ++row)
        for (int column = 0; column < m_Columns; ++column, ++number) {
            // The cell's corner measured from the tray's own corner. With fields of 50 x 50, row 1
            // and column 0 give 0:50.
            const vec2 corner{float(column) * size.x, float(row) * size.y};
            if (!inPlay) {
                std::shared_ptr<IGfxImage2D> preview = CreateGfxImage();
                if (!preview)
                    continue;
                preview->SetTextureName(game->GetElementTexture());
                preview->SetSize(size.x, size.y);
                // A preview is drawn in the tray's own frame, so the corner is used as it is; a
                // piece, being the tray's sibling, needs the tray's position added and its pivot
                // taken off.
                preview->SetMatrix(TranslationMatrix(corner.x, corner.y, 0.0f));
                preview->SetVisible(true);
                m_previews.push_back(preview);
                continue;
            }
            auto piece = CastByClassDescriptor<CPlaceAndToggleMinigameElement>(
                map->CreateObjectByClassName("Minigame_Element_" + std::to_string(number),
                                             PlaceAndToggle::kElementClass, GetParentObject()));
            if (!piece)
                continue;
            piece->SetMinigame(game);
            piece->SetTextureName(game->GetElementTexture());
            piece->SetAlphaBlendMode(2);
            piece->SetWidth(size.x);
            piece->SetHeight(size.y);
            piece->SetPosition(
                vec2{corner.x + GetPosition().x - GetPivot().x, corner.y + GetPosition().y - GetPivot().y});
            piece->SetPivotInCenter(true);
            m_pieces.push_back(piece);
        }
}

void CPlaceAndToggleMinigameElContainer::PostLoad()
{
    CPanel::PostLoad();
    // Previews are for the editor alone; in play the tray waits for the game to call BuildContents
    // when it first starts.
    if (IsInEditorMap())
        BuildContents({});
}

void CPlaceAndToggleMinigameElContainer::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (field && IsInEditorMap() && (field->GetName() == "Rows" || field->GetName() == "Columns"))
        BuildContents({});
}

// ---- CPlaceAndToggleMinigame: the board -------------------------------------------------------------------

CPlaceAndToggleMinigame::CPlaceAndToggleMinigame() = default;
CPlaceAndToggleMinigame::~CPlaceAndToggleMinigame() = default;

// Both sides are accepted or neither: one bad side leaves a board of 0 x 0, on which the loops do
// nothing and every point is refused. A side of 0 is allowed and logs nothing.
void CPlaceAndToggleMinigame::ReadBoardSize()
{
    // Truncated once: the same whole numbers size the lists and drive every loop over them.
    const int columns = PlaceAndToggle::Whole(m_BoardSize.x), rows = PlaceAndToggle::Whole(m_BoardSize.y);
    if (columns < 0 || rows < 0 || columns > kMaxSide || rows > kMaxSide) {
        TOVIK_LOG(this, LOG_ERROR, "CPlaceAndToggleMinigame::ReadBoardSize",
                  "'%s': \"Board Size\" %g:%g is not a board of 0 to %d fields a side; the board is empty",
                  GetName().c_str(), double(m_BoardSize.x), double(m_BoardSize.y), kMaxSide);
        m_columns = m_rows = 0;
        return;
    }
    m_columns = columns;
    m_rows = rows;
}

void CPlaceAndToggleMinigame::RemoveFieldImages()
{
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            RemoveGfxObject(image);
    m_images.clear();
}

void CPlaceAndToggleMinigame::DetachAll()
{
    RemoveFieldImages();
    CBaseMinigame::DetachAll();
}

// Leaves a board of holes with fresh pictures and clears m_GameState as well, so the caller must
// fill the fields afterwards, with ResetFields or from a saved copy taken beforehand.
void CPlaceAndToggleMinigame::BuildBoard()
{
    ReadBoardSize();
    const size_t count = size_t(m_columns) * size_t(m_rows);
    m_states.assign(count, kHole);
    m_GameState.assign(count, kHole);
    RemoveFieldImages();
    // The stones are drawn only while the board is shown: the holder of a game put away hides its pictures
    // once, so a picture made visible behind it would show over the other games.
    const bool shown = IsVisibleInTree();
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y) {
            std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
            if (image) {
                image->SetSize(m_FieldSize.x, m_FieldSize.y);
                image->SetMatrix(TranslationMatrix(float(x) * m_FieldSize.x, float(y) * m_FieldSize.y, 0.0f));
                image->SetVisible(shown);
            }
            // Pushed even when null, so that a picture's index stays equal to its field's. The
            // order, column by column, matches the index x * rows + y used for the states.
            m_images.push_back(image);
        }
}

// Anything off the board reads as a hole, so callers need no range test of their own.
int32_t CPlaceAndToggleMinigame::GetFieldState(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
        return kHole;
    // Fields are stored column by column: on a board of 4 columns and 3 rows, field 2:1 has index
    // 2 * 3 + 1 = 7. The size test below covers the time when the columns and rows have been read
    // anew but the lists not yet rebuilt.
    const size_t index = size_t(x) * size_t(m_rows) + size_t(y);
    return index < m_states.size() ? m_states[index] : kHole;
}

// The one place where a single field changes: it writes the live state, the bound copy and the
// picture together, so "GameState" is current after every move. Fields off the board are ignored.
void CPlaceAndToggleMinigame::SetFieldState(int x, int y, int32_t state)
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
        return;
    const size_t index = size_t(x) * size_t(m_rows) + size_t(y);
    if (index >= m_states.size() || index >= m_GameState.size())
        return;
    m_states[index] = state;
    m_GameState[index] = state;
    std::shared_ptr<IGfxImage2D> image = index < m_images.size() ? m_images[index] : nullptr;
    // Without a picture the field still plays, since both states are already written.
    if (!image)
        return;
    if (state == kHole) {
        image->SetTextureName(std::string());
        image->SetSize(0.0f, 0.0f);
        image->SetVisible(false);
        return;
    }
    // An occupied field gets the active texture, like an active one. The size is set again because
    // a hole shrinks its picture to nothing.
    image->SetTextureName(state == kInactive ? m_InactiveFieldTexture : m_ActiveFieldTexture);
    image->SetSize(m_FieldSize.x, m_FieldSize.y);
    image->SetVisible(IsVisibleInTree());
}

// Takes the row first, while the other field methods take x and then y, so callers pass y, x.
// Walking right from an occupied field over inactive, occupied, active, hole, active, it makes the
// first active, passes the second, makes the third inactive and stops at the hole; the last stays
// as it was.
void CPlaceAndToggleMinigame::ToggleLines(int row, int column)
{
    static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // All four walks begin on the field itself. Its callers have it occupied at that moment, so it
    // is passed over each time and only the fields around it change.
    for (const auto& step : kSteps)
        for (int x = column, y = row; x >= 0 && y >= 0 && x < m_columns && y < m_rows;
             x += step[0], y += step[1]) {
            const int32_t state = GetFieldState(x, y);
            if (state == kHole)
                break;
            if (state == kInactive)
                SetFieldState(x, y, kActive);
            else if (state == kActive)
                SetFieldState(x, y, kInactive);
        }
}

// Works on the board as last built and does not resize it. The order decides overlaps: a field
// listed as both excluded and starting ends up active. Entries outside the board have no effect,
// and repeated ones change nothing more.
void CPlaceAndToggleMinigame::ResetFields()
{
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y)
            SetFieldState(x, y, kInactive);
    for (const vec2& field : m_ExcludedFields)
        SetFieldState(PlaceAndToggle::Whole(field.x), PlaceAndToggle::Whole(field.y), kHole);
    for (const vec2& field : m_StartFields)
        SetFieldState(PlaceAndToggle::Whole(field.x), PlaceAndToggle::Whole(field.y), kActive);
}

// A board without fields, or with holes alone, counts as solved. DragEnd asks only after a piece
// has been placed.
bool CPlaceAndToggleMinigame::IsSolved() const
{
    for (int32_t state : m_states)
        if (state == kInactive || state == kActive)
            return false;
    return true;
}

// The point is relative to the game's pivot, so adding the pivot measures it from the board's
// corner. With a pivot of 125:125 and fields of 50, the point 0:0 gives 2.5 and so field 2:2. On
// false, x and y are left untouched.
bool CPlaceAndToggleMinigame::FieldAt(const vec2& point, int& x, int& y) const
{
    if (m_FieldSize.x <= 0.0f || m_FieldSize.y <= 0.0f)
        return false;
    // Floor and not a cast: a point just left of the board gives -1, where truncation would give 0
    // and accept it.
    const float fx = std::floor((GetPivot().x + point.x) / m_FieldSize.x);
    const float fy = std::floor((GetPivot().y + point.y) / m_FieldSize.y);
    // Written as a negated test so that NaN fails it as well. The far edge is outside: 250 over
    // fields of 50 gives 5, which a board of 5 columns refuses.
    if (!(fx >= 0.0f && fy >= 0.0f && fx < float(m_columns) && fy < float(m_rows)))
        return false;
    x = int(fx);
    y = int(fy);
    return true;
}

bool CPlaceAndToggleMinigame::CanPlaceAt(const vec2& point) const
{
    int x = 0, y = 0;
    return FieldAt(point, x, y) && GetFieldState(x, y) == kActive;
}

vec2 CPlaceAndToggleMinigame::PlaceElement(const vec2& point)
{
    int x = 0, y = 0;
    if (!FieldAt(point, x, y) || GetFieldState(x, y) != kActive)
        return vec2{0.0f, 0.0f};
    // Occupied before the walks, so that they pass over the field under the piece.
    SetFieldState(x, y, kOccupied);
    ToggleLines(y, x);
    // The field's centre back in the pivot's frame, the reverse of FieldAt: field 2 of width 50
    // with a pivot of 125 gives 2.5 * 50 - 125 = 0.
    return vec2{(float(x) + 0.5f) * m_FieldSize.x - GetPivot().x,
                (float(y) + 0.5f) * m_FieldSize.y - GetPivot().y};
}

// Returns the state found before any change, a hole for a point off the board. Only an occupied
// field is altered, so picking up a piece that lies on no occupied field toggles nothing.
int32_t CPlaceAndToggleMinigame::RemoveElement(const vec2& point)
{
    int x = 0, y = 0;
    if (!FieldAt(point, x, y))
        return kHole;
    const int32_t state = GetFieldState(x, y);
    if (state == kOccupied) {
        // The same walks as in placing, run while the field is still occupied: a second flip turns
        // inactive and active back as long as the holes and occupied fields on the lines are the
        // same.
        ToggleLines(y, x);
        SetFieldState(x, y, kActive);
    }
    return state;
}

vec2 CPlaceAndToggleMinigame::BoardPointOf(CHierarchyObject2D& piece)
{
    // Through the scene, so that a piece under another parent (a tray's) is placed on the same board.
    const vec2 world = piece.GetWorldPosition(), origin = GetWorldPosition();
    return WorldVectorToLocal(vec2{world.x - origin.x, world.y - origin.y});
}

// The inverse of BoardPointOf: the offset is turned into world directions and added to the game's
// world position.
void CPlaceAndToggleMinigame::PutPieceAt(CHierarchyObject2D& piece, const vec2& boardPoint)
{
    const vec2 origin = GetWorldPosition(), offset = LocalVectorToWorld(boardPoint);
    piece.SetWorldPosition(vec2{origin.x + offset.x, origin.y + offset.y});
}

std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> CPlaceAndToggleMinigame::CollectPieces()
{
    // The pieces a tray made stand beside the tray, in the game's subtree too.
    std::vector<std::weak_ptr<CPlaceAndToggleMinigameElement>> found;
    CollectInSubtreeOfClass(GetSelfObject(), found);
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> pieces;
    for (const auto& entry : found)
        if (auto piece = entry.lock())
            pieces.push_back(piece);
    return pieces;
}

// Occupies every field that is not a hole and deals out the pieces column by column, in the order
// they were collected. With too few pieces the remaining fields are occupied without one; spare
// pieces stay at their starting positions. It does not finish the game, which SolveOnSkip does
// next.
void CPlaceAndToggleMinigame::SolveBoard()
{
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> pieces = CollectPieces();
    for (const auto& piece : pieces)
        piece->SetPosition(piece->GetStartingPosition());
    size_t next = 0;
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y) {
            if (GetFieldState(x, y) == kHole)
                continue;
            SetFieldState(x, y, kOccupied);
            if (next >= pieces.size())
                continue;
            // The piece's rectangle on the field's: its pivot as far in from the field's corner.
            CPlaceAndToggleMinigameElement& piece = *pieces[next++];
            // For a piece of 50 x 50 with its pivot in the centre this equals PlaceElement's
            // result: 100 - 125 + 25 = 0 for field 2.
            PutPieceAt(piece, vec2{float(x) * m_FieldSize.x - GetPivot().x + piece.GetPivot().x,
                                   float(y) * m_FieldSize.y - GetPivot().y + piece.GetPivot().y});
        }
}

// ---- CPlaceAndToggleMinigame: the life cycle --------------------------------------------------------------

bool CPlaceAndToggleMinigame::RestoreGameState()
{
    // Copied first, because BuildBoard overwrites m_GameState with holes.
    const std::vector<int32_t> saved = m_GameState;
    BuildBoard();
    // An empty list is simply no saved board and passes without a log entry. On false the board is
    // left as holes, and OnGameStarted lays out the start.
    if (saved.size() != m_states.size() || saved.empty()) {
        if (!saved.empty())
            TOVIK_LOG(this, LOG_ERROR, "CPlaceAndToggleMinigame::RestoreGameState",
                      "'%s': \"GameState\" holds %zu fields, the board %d x %d; it is ignored",
                      GetName().c_str(), saved.size(), m_columns, m_rows);
        return false;
    }
    // A field's state outside the four is read as a hole, the whole list warned of once.
    size_t outside = 0;
    int32_t firstOutside = 0;
    for (int x = 0; x < m_columns; ++x)
        for (int y = 0; y < m_rows; ++y) {
            const int32_t state = saved[size_t(x) * size_t(m_rows) + size_t(y)];
            const bool known = state >= kHole && state <= kOccupied;
            // The counter moves only for unknown states, and the first of them is kept for the
            // warning.
            if (!known && outside++ == 0)
                firstOutside = state;
            SetFieldState(x, y, known ? state : kHole);
        }
    if (outside > 0)
        WarnOfField(*this, "CPlaceAndToggleMinigame::RestoreGameState", "GameState",
                    StringPrintf("%zu fields hold a state outside %d .. %d (the first %d); they are holes",
                                 outside, int(kHole), int(kOccupied), int(firstOutside)));
    return true;
}

void CPlaceAndToggleMinigame::PostLoad()
{
    if (IsInEditorMap()) {
        // The editor shows the starting board.
        BuildBoard();
        ResetFields();
        return;
    }
    CBaseMinigame::PostLoad();
    m_boardReady = RestoreGameState();
    std::shared_ptr<CPlaceAndToggleMinigame> self = CastByClassDescriptor<CPlaceAndToggleMinigame>(GetSelf());
    // The link to the game is not a bound field, so pieces that came with the map are given it
    // here.
    for (const auto& piece : CollectPieces())
        piece->SetMinigame(self);
}

// Reports one tray at most, and its rows before its columns: 0 rows and 70 columns warn of "Rows"
// alone. If any piece exists, nothing is reported.
void CPlaceAndToggleMinigame::CheckStartingBoard()
{
    // No tray made a piece: nothing can be placed, and only a skip finishes the board.
    if (!CollectPieces().empty())
        return;
    std::vector<std::weak_ptr<CPlaceAndToggleMinigameElContainer>> trays;
    CollectInSubtreeOfClass(GetSelfObject(), trays);
    const auto makesNone = [](int32_t count) { return count < 1 || count > kMaxSide; };
    for (const auto& entry : trays)
        if (auto tray = entry.lock(); tray && (makesNone(tray->m_Rows) || makesNone(tray->m_Columns))) {
            const bool rows = makesNone(tray->m_Rows);
            WarnTakesNoMove(*tray, "CPlaceAndToggleMinigame::CheckStartingBoard", rows ? "Rows" : "Columns",
                            StringPrintf("%d makes no piece (a tray holds 1 .. %d a side)",
                                         int(rows ? tray->m_Rows : tray->m_Columns), int(kMaxSide)));
            return;
        }
}

void CPlaceAndToggleMinigame::OnGameStarted()
{
    std::shared_ptr<CPlaceAndToggleMinigame> self = CastByClassDescriptor<CPlaceAndToggleMinigame>(GetSelf());
    // True after a restored save or an earlier start, so resuming keeps the fields as they were
    // played.
    if (!m_boardReady) {
        BuildBoard();
        ResetFields();
        m_boardReady = true;
    }
    // The trays make their pieces on the game's first start only: later the pieces come with the map.
    if (GetFirstTimeStarted()) {
        std::vector<std::weak_ptr<CPlaceAndToggleMinigameElContainer>> trays;
        CollectInSubtreeOfClass(GetSelfObject(), trays);
        for (const auto& entry : trays)
            if (auto tray = entry.lock())
                tray->BuildContents(self);
    }
    // Runs on every start and over all pieces, including those from the map, so their picture and
    // size follow the game's current settings.
    for (const auto& piece : CollectPieces()) {
        piece->SetMinigame(self);
        piece->SetAlphaBlendMode(2);
        piece->SetTextureName(m_ElementTexture);
        piece->SetWidth(m_FieldSize.x);
        piece->SetHeight(m_FieldSize.y);
    }
}

// Both a winning drop and a skip end here; when the game is not active the call does nothing.
void CPlaceAndToggleMinigame::FinishGame()
{
    if (IsActive())
        CBaseMinigame::FinishGame();
}

void CPlaceAndToggleMinigame::SolveOnSkip()
{
    SolveBoard();
    FinishGame();
}

void CPlaceAndToggleMinigame::Reset()
{
    ResetFields();
}

void CPlaceAndToggleMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field || !IsInEditorMap())
        return;
    const std::string& name = field->GetName();
    if (name == "Board Size" || name == "Field Size") {
        // The columns and rows are needed before the width and height: 5 columns of 40 make the
        // game 200 wide.
        ReadBoardSize();
        SetWidth(m_FieldSize.x * float(m_columns));
        SetHeight(m_FieldSize.y * float(m_rows));
        BuildBoard();
        ResetFields();
    } else if (name == "Excluded Fields" || name == "Start Fields" || name == "Active Field Texture" ||
               name == "Inactive Field Texture" || name == "Element Texture") {
        // The grid keeps its size here; laying the fields out again passes each through
        // SetFieldState, which also picks up changed field textures.
        ResetFields();
    }
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPlaceAndToggleMinigameElement, 0)
{
    bind.Field("Starting position", &CPlaceAndToggleMinigameElement::m_StartingPosition, FIELD_EDITOR_1);
    bind.Field("Is Position Initialized", &CPlaceAndToggleMinigameElement::m_IsPositionInitialized,
               FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CPlaceAndToggleMinigameElContainer, 0)
{
    // OnPropertyChanged compares these names as text, so a renamed binding needs the same change
    // there.
    bind.Field("Rows", &CPlaceAndToggleMinigameElContainer::m_Rows);
    bind.Field("Columns", &CPlaceAndToggleMinigameElContainer::m_Columns);
}

TOVIK_IMPLEMENT_CLASS(CPlaceAndToggleMinigame, 0)
{
    bind.Field("Board Size", &CPlaceAndToggleMinigame::m_BoardSize);
    bind.Field("Field Size", &CPlaceAndToggleMinigame::m_FieldSize);
    bind.Field("Excluded Fields", &CPlaceAndToggleMinigame::m_ExcludedFields);
    bind.Field("Start Fields", &CPlaceAndToggleMinigame::m_StartFields);
    bind.Field("Active Field Texture", &CPlaceAndToggleMinigame::m_ActiveFieldTexture, FIELD_FILE_NAME);
    bind.Field("Inactive Field Texture", &CPlaceAndToggleMinigame::m_InactiveFieldTexture, FIELD_FILE_NAME);
    bind.Field("Element Texture", &CPlaceAndToggleMinigame::m_ElementTexture, FIELD_FILE_NAME);
    // The copy that SetFieldState keeps equal to m_states, which is not bound itself;
    // RestoreGameState reads it back at load.
    bind.Field("GameState", &CPlaceAndToggleMinigame::m_GameState, FIELD_EDITOR_1);
}

} // namespace Tovik
