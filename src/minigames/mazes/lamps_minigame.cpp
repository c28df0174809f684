// The lamps: the board's rows of tiles, the cell mapping and the light cross with its solved test; the
// lanterns' scenarios, places and gestures; the minigame's one-time set-up, lifts and drops, the skip's
// flight, the finish, the restore after loading, and the binding blocks.
#include "minigames/mazes/lamps_minigame.h"

#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace LampsMinigame {

// Runs a puzzle in which lanterns light crosses of tiles, from set-up to finish. OnGameStarted
// either builds the board or restores it from the lists an earlier set-up filled. A gesture on a
// lantern goes to the minigame, which picks the lantern up, takes its light away, then puts it
// down and lights the new cross; the light step tests for the solution and finishes the game. A
// pick-up must come before its put-down, and m_held links the two. A skip flies the misplaced
// lanterns to free solution tiles, lands them, and lets Update finish once the timer has run out.
constexpr float kRowTolerance = 20.0f;

// Walks the subtree depth first, the root included, and also looks below a tile it has found. A
// null root adds nothing, which covers an unset parent as well as a null child.
void CollectTiles(const std::shared_ptr<CHierarchyObject>& root,
                  std::vector<std::shared_ptr<CLampsTile>>& out)
{
    if (!root)
        return;
    if (std::shared_ptr<CLampsTile> tile = CastByClassDescriptor<CLampsTile>(root))
        out.push_back(std::move(tile));
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        CollectTiles(root->GetChildObject(i), out);
}

// Rows are grouped and sorted in one space: either the tile's world position or its position
// within its parent.
vec2 PositionFor(const std::shared_ptr<CLampsTile>& tile, bool global)
{
    return global ? tile->GetWorldPosition() : tile->GetPosition();
}

} // namespace LampsMinigame

// ---- CLampsTile ---------------------------------------------------------------------------------------

CLampsTile::CLampsTile() = default;
CLampsTile::~CLampsTile() = default;

// ---- CLampsLantern ------------------------------------------------------------------------------------

CLampsLantern::CLampsLantern() = default;
CLampsLantern::~CLampsLantern() = default;

// The link is weak, so a lantern does not keep its game alive. When it is unset or has expired,
// only the direct parent is tried; a lantern under a separate container therefore depends on
// SetMinigame, and gets null without it.
std::shared_ptr<CLampsMinigame> CLampsLantern::GetMinigame()
{
    if (std::shared_ptr<CLampsMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CLampsMinigame> parent = CastByClassDescriptor<CLampsMinigame>(GetParentObject());
    m_minigame = parent;
    return parent;
}

// True plays m_LightOn and false m_LightOff. Nothing plays while the game is inactive or
// restoring, so rebuilding a board does not replay its lanterns' scenarios. A lantern that finds
// no game is not held back by this test.
void CLampsLantern::PlayLightScenario(bool on)
{
    std::shared_ptr<CLampsMinigame> game = GetMinigame();
    if (game && (!game->IsActive() || game->IsRestoring()))
        return;
    if (std::shared_ptr<CScenario> scenario = on ? m_LightOn.Lock() : m_LightOff.Lock())
        scenario->Play();
}

// Makes the tile's position the new home and returns the cell held before. Only the lantern
// changes here; the caller marks the tile occupied and lights the cross.
std::pair<int32_t, int32_t> CLampsLantern::PlaceOnTile(const vec2& position, int32_t column, int32_t row)
{
    const std::pair<int32_t, int32_t> old{m_ArrX, m_ArrY};
    m_home = position;
    m_ArrX = column;
    m_ArrY = row;
    SetPosition(m_home);
    PlayLightScenario(true);
    m_OnMap = true;
    return old;
}

// Sends the lantern back to the home that PickUpLantern recorded. It turns transparent through
// alpha 0, while the caller shows the compartment's widget again.
void CLampsLantern::ReturnHome()
{
    PlayLightScenario(false);
    SetPosition(m_home);
    SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    m_OnMap = false;
}

void CLampsLantern::DragStart(SDragGestureEventInfo* info)
{
    // The offset is written before the base handler runs, so that the handler receives it. A
    // missing event record, core or porting manager leaves it as it was.
    if (info) {
        IZull* core = TovikMinigamesObjectsLibrary::GetCore();
        if (std::shared_ptr<CPortingManager> porting = core ? core->GetPortingManager() : nullptr)
            info->offset = porting->GetDragOffset();
    }
    CMinigameObject::DragStart(info);
    if (std::shared_ptr<CLampsMinigame> game = GetMinigame())
        game->OnLanternDragStart(CastByClassDescriptor<CLampsLantern>(GetSelf()));
}

// The base handler finishes its own part of the gesture before the board reads the lantern's
// position to choose a cell.
void CLampsLantern::DragEnd(SDragGestureEventInfo* info)
{
    CMinigameObject::DragEnd(info);
    if (std::shared_ptr<CLampsMinigame> game = GetMinigame())
        game->OnLanternDragEnd();
}

// A cancelled drag never takes a new tile: the board puts the lantern back on its last cell or
// into its compartment.
void CLampsLantern::DragCancel(SDragGestureEventInfo* info)
{
    CMinigameObject::DragCancel(info);
    if (std::shared_ptr<CLampsMinigame> game = GetMinigame())
        game->OnLanternDragCancel();
}

void CLampsLantern::GrabStart(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabStart(info);
    if (std::shared_ptr<CLampsMinigame> game = GetMinigame())
        game->OnLanternGrabStart(CastByClassDescriptor<CLampsLantern>(GetSelf()));
}

void CLampsLantern::GrabEnd(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabEnd(info);
    if (std::shared_ptr<CLampsMinigame> game = GetMinigame())
        game->OnLanternGrabEnd();
}

void CLampsLantern::GrabCancel(SGrabGestureEventInfo* info)
{
    CMinigameObject::GrabCancel(info);
    if (std::shared_ptr<CLampsMinigame> game = GetMinigame())
        game->OnLanternGrabCancel();
}

// ---- the board ----------------------------------------------------------------------------------------

CLampsMinigame::CLampsMinigame() = default;
CLampsMinigame::~CLampsMinigame() = default;

// Adds to the rows it is given, so callers clear them first. A tile's column is its rank in the
// row, not its measured x, while CellOf and PositionOf count in whole tile sizes; the tiles
// therefore need to stand side by side from the parent's origin for the two to agree.
void CLampsMinigame::BuildRows(Rows& rows, const std::shared_ptr<CHierarchyObject>& root, bool global)
{
    std::vector<std::shared_ptr<CLampsTile>> tiles;
    LampsMinigame::CollectTiles(root, tiles);
    for (const std::shared_ptr<CLampsTile>& tile : tiles) {
        const float y = LampsMinigame::PositionFor(tile, global).y;
        // The distance is measured to the row's first tile, not its nearest one. With tiles found
        // at y 0, 15 and 25, the second joins the first (15 is under 20), but the third starts a
        // new row, being 25 from the first.
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return !r.empty() && std::fabs(LampsMinigame::PositionFor(r.front(), global).y - y) <
                                     LampsMinigame::kRowTolerance;
        });
        if (row == rows.end())
            row = rows.insert(rows.end(), std::vector<std::shared_ptr<CLampsTile>>());
        row->push_back(tile);
    }
    SortRows(rows, global);
}

// Orders the rows by the y of their first tile, then each row by x. It runs after the grouping is
// complete, because sorting a row can change which tile is its first.
void CLampsMinigame::SortRows(Rows& rows, bool global)
{
    auto firstY = [global](const std::vector<std::shared_ptr<CLampsTile>>& row) {
        return row.empty() ? 0.0f : LampsMinigame::PositionFor(row.front(), global).y;
    };
    std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return firstY(a) < firstY(b); });
    for (auto& row : rows)
        std::sort(row.begin(), row.end(), [global](const auto& a, const auto& b) {
            return LampsMinigame::PositionFor(a, global).x < LampsMinigame::PositionFor(b, global).x;
        });
}

// The one bounds check for the grid: any cell outside it gives null, including one past the end of
// a short row. Negative values are refused before the casts to size_t, which would turn them into
// huge indices.
std::shared_ptr<CLampsTile> CLampsMinigame::TileAt(int column, int row) const
{
    if (row < 0 || column < 0 || size_t(row) >= m_rows.size() || size_t(column) >= m_rows[size_t(row)].size())
        return nullptr;
    return m_rows[size_t(row)][size_t(column)];
}

bool CLampsMinigame::CellOf(const vec2& position, int& column, int& row) const
{
    // A board of no tile size has no cell (and makes no quotient of it).
    if (m_TileWidth == 0 || m_TileHeight == 0)
        return false;
    // Adding a half makes the truncation below round to the nearest cell. With a width of 64, x =
    // 95 gives 1.98 and column 1, while x = 96 gives 2.0 and column 2.
    const float x = position.x / float(m_TileWidth) + 0.5f, y = position.y / float(m_TileHeight) + 0.5f;
    // Written as negated ranges so that NaN fails too, and so that the casts to int stay within
    // range. Values between -1 and 0 truncate to index 0.
    if (!(x > -1.0f && x < 1.0e6f) || !(y > -1.0f && y < 1.0e6f))
        return false;
    column = int(x);
    row = int(y);
    return bool(TileAt(column, row));
}

// The inverse of CellOf for cells on the board, in the local space of the lanterns' parent. The
// product is unsigned, so the column and row must not be negative.
vec2 CLampsMinigame::PositionOf(int column, int row) const
{
    return {float(uint32_t(column) * m_TileWidth), float(uint32_t(row) * m_TileHeight)};
}

// Adds or removes one lantern's light. Tiles count the crosses over them, so where two crosses
// meet, lifting one lantern takes the count from 2 to 1 and the tile stays lit; it is hidden only
// when the count comes to 0. The centre is counted once, outside the four walks.
void CLampsMinigame::LightCross(int column, int row, bool on)
{
    std::shared_ptr<CLampsTile> centre = TileAt(column, row);
    if (!centre)
        return;
    auto light = [on](CLampsTile& tile) {
        if (on) {
            ++tile.m_litCount;
            tile.SetVisible(true);
        } else if (--tile.m_litCount == 0) {
            tile.SetVisible(false);
        }
    };
    light(*centre);
    const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& step : steps)
        // A row shorter than the others ends the walk as the edge does.
        for (int c = column + step[0], r = row + step[1];; c += step[0], r += step[1]) {
            std::shared_ptr<CLampsTile> tile = TileAt(c, r);
            // The stopping tile is not lit itself. An occupied tile does not stop the light, so
            // lanterns shine past one another.
            if (!tile || tile->m_IsDisabled)
                break;
            light(*tile);
        }
    // Only added light can solve the board. During a skip the finish is left to Update or
    // FinishFlight, so that the landed lanterns stay lit for a while first.
    if (on && IsSolved() && !m_solving)
        FinishGame();
}

// Disabled tiles need no light. The test looks at light alone: lanterns away from the marked
// solution tiles also win if their crosses cover the board.
bool CLampsMinigame::IsSolved()
{
    for (const auto& row : m_rows)
        for (const std::shared_ptr<CLampsTile>& tile : row)
            if (!tile->m_IsDisabled && tile->m_litCount == 0)
                return false;
    return true;
}

// ---- the set-up and the restore ------------------------------------------------------------------------

bool CLampsMinigame::ResolveParts()
{
    // All four references must resolve before a set-up or a restore touches the board. On failure
    // m_built stays false, so a later start tries again.
    return m_LanternCompartment.Lock() && m_LanternsParent.Lock() && m_TilesParent.Lock() &&
           m_LanternsTemplate.Lock();
}

void CLampsMinigame::CollectLanterns()
{
    m_lanterns.clear();
    std::vector<std::weak_ptr<CLampsLantern>> found;
    CollectInSubtreeOfClass(m_LanternsParent.Lock(), found);
    for (const std::weak_ptr<CLampsLantern>& entry : found)
        if (std::shared_ptr<CLampsLantern> lantern = entry.lock())
            m_lanterns.push_back(std::move(lantern));
}

void CLampsMinigame::OnGameStarted()
{
    // The set-up runs once a game: a start after a pause, or of a game restored from a save, resumes.
    if (m_built)
        return;
    if (!m_Temp2.empty()) {
        Restore();
        return;
    }
    SetUp();
}

// Builds a new game: rows, compartments, one lantern for each compartment, then one for each
// initially occupied tile, and last the two lists from which Restore rebuilds the table.
void CLampsMinigame::SetUp()
{
    if (!ResolveParts())
        return;
    m_rows.clear();
    BuildRows(m_rows, m_TilesParent.Lock(), false);
    std::vector<std::pair<int, int>> initial;
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (size_t c = 0; c < m_rows[r].size(); ++c) {
            CLampsTile& tile = *m_rows[r][c];
            // A tile that takes no input keeps its visibility and gets no initial lantern, but it
            // stays in the rows and keeps its column.
            if (!tile.AcceptsInput())
                continue;
            // Visibility is the light itself: a tile is hidden until a cross covers it.
            tile.SetVisible(false);
            if (tile.m_IsInitiallyOccupied)
                initial.emplace_back(int(c), int(r));
        }
    m_flightTimer = -1.0f;
    m_compartments.clear();
    CollectWidgetsInSubtree(m_LanternCompartment.Lock(), m_compartments);
    m_lanternCount = uint32_t(m_compartments.size());
    m_built = true;
    if (m_lanternCount == 0)
        return;
    // Compartment lanterns take the first table indices, so a table index is also the
    // compartment's index. With 3 compartments and 2 initial lanterns, the entries 0 to 2 have
    // compartments, while 3 and 4 carry a null guid in that place.
    for (unsigned i = 0; i < m_compartments.size(); ++i)
        if (std::shared_ptr<CLampsLantern> lantern = CreateLantern(i, -1, -1))
            m_table[unsigned(m_table.size())] = {*m_compartments[i]->GetGuid(), *lantern->GetGuid()};
    for (size_t k = 0; k < initial.size(); ++k)
        if (std::shared_ptr<CLampsLantern> lantern =
                CreateLantern(unsigned(k), initial[k].first, initial[k].second))
            m_table[unsigned(m_table.size())] = {GetNullGuid(), *lantern->GetGuid()};
    // Raised only after the initial lanterns are made. While they are dropped, the table search
    // stops at the compartment count, which gives them no compartment to hide.
    m_lanternCount += uint32_t(initial.size());
    CollectLanterns();
    // The map runs in index order, so position i in both lists is table entry i, as Restore reads
    // it back.
    for (const auto& entry : m_table)
        m_Temp1.emplace_back(entry.second.first);
    for (const auto& entry : m_table)
        m_Temp2.emplace_back(entry.second.second);
}

// The light counts are not among the bound fields, so they are built again here from each
// lantern's stored cell. The restoring flag keeps the light scenarios silent meanwhile.
void CLampsMinigame::Restore()
{
    if (!ResolveParts())
        return;
    m_restoring = true;
    m_rows.clear();
    BuildRows(m_rows, m_TilesParent.Lock(), false);
    m_compartments.clear();
    CollectWidgetsInSubtree(m_LanternCompartment.Lock(), m_compartments);
    CollectLanterns();
    // The two lists are written together; an edited save may hold more of one: only the indices both
    // hold are used.
    const size_t entries = std::min(m_Temp1.size(), m_Temp2.size());
    if (m_Temp1.size() != m_Temp2.size())
        TOVIK_LOG(this, LOG_WARNING, "CLampsMinigame::Restore",
                  "'%s': \"temp1\" holds %zu entries and \"temp2\" %zu; the %zu both hold are used",
                  GetName().c_str(), m_Temp1.size(), m_Temp2.size(), entries);
    m_table.clear();
    for (size_t i = 0; i < entries; ++i)
        m_table[unsigned(i)] = {m_Temp1[i].GetKey(), m_Temp2[i].GetKey()};
    uint32_t solutions = 0;
    for (const auto& row : m_rows)
        for (const std::shared_ptr<CLampsTile>& tile : row)
            if (tile->AcceptsInput()) {
                tile->SetVisible(false);
                solutions += tile->m_IsSolution ? 1 : 0;
            }
    // The count comes from the solution tiles here. It bounds the table search and the loops over
    // lanterns in the skip.
    m_lanternCount = solutions;
    std::shared_ptr<CLampsMinigame> self = CastByClassDescriptor<CLampsMinigame>(GetSelf());
    for (const std::shared_ptr<CLampsLantern>& lantern : m_lanterns) {
        if (!lantern->m_OnMap)
            continue;
        if (!TileAt(lantern->m_ArrX, lantern->m_ArrY)) {
            TOVIK_LOG(this, LOG_WARNING, "CLampsMinigame::Restore",
                      "'%s': lantern '%s' stands on the cell %d,%d, which the board does not have",
                      GetName().c_str(), lantern->GetName().c_str(), lantern->m_ArrX, lantern->m_ArrY);
            continue;
        }
        // Linked before the pick-up, so that PlayLightScenario can find the game and see that it
        // is restoring.
        lantern->SetMinigame(self);
        PickUpLantern(lantern);
        DropLantern(lantern);
        // The second lighting makes up for the pick-up, which removed light that had not been
        // counted yet. A tile goes from 0 to -1 at the pick-up, to 0 at the drop and to 1 here;
        // without this step it would be shown with a count of 0 and IsSolved would take it for
        // dark.
        LightCross(lantern->m_ArrX, lantern->m_ArrY, true);
    }
    for (const std::shared_ptr<CLampsLantern>& lantern : m_lanterns)
        lantern->SetMinigame(self);
    m_built = true;
    m_restoring = false;
}

void CLampsMinigame::PostLoad()
{
    // Raised around the base class's load so that a lantern reacting during it starts no light
    // scenario.
    m_restoring = true;
    CBaseMinigame::PostLoad();
    m_restoring = false;
    m_SolveAnimationDuration =
        KeepAnimationTime(*this, "CLampsMinigame::PostLoad", "Solve animation duration",
                          m_SolveAnimationDuration, kDefaultSolveAnimationDuration);
    // An active game is restored at once, and m_built then makes a later start return early. An
    // inactive one waits for OnGameStarted.
    if (IsActive() && !m_Temp2.empty())
        Restore();
}

// Drops the shared pointers to tiles, lanterns and compartments, which would otherwise keep those
// objects alive after the detach.
void CLampsMinigame::DetachAll()
{
    m_rows.clear();
    m_lanterns.clear();
    m_compartments.clear();
    m_held.reset();
    CBaseMinigame::DetachAll();
}

// Clones the template under the lanterns' parent. Column and row both -1 ask for a lantern waiting
// in compartment number index; any other pair places it on that cell at once. Returns null when
// the clone is not a lantern, and callers then add no table entry.
std::shared_ptr<CLampsLantern> CLampsMinigame::CreateLantern(unsigned index, int column, int row)
{
    std::shared_ptr<CHierarchyObject> source = m_LanternsTemplate.Lock();
    std::shared_ptr<CHierarchyObject> parent = m_LanternsParent.Lock();
    std::shared_ptr<CHierarchy> map = source ? source->GetOwner() : nullptr;
    std::shared_ptr<CLampsLantern> lantern =
        map ? CastByClassDescriptor<CLampsLantern>(map->Clone(source, parent)) : nullptr;
    if (!lantern) {
        TOVIK_LOG(this, LOG_ERROR, "CLampsMinigame::CreateLantern",
                  "'%s': \"Lanterns Template\" gives no lantern", GetName().c_str());
        return nullptr;
    }
    if (column == -1 && row == -1) {
        lantern->SetName(lantern->GetName() + "A" + UIntToString(index));
        lantern->PlayLightScenario(false);
        lantern->SetPosition(lantern->GetHomePosition());
        // A waiting lantern is transparent rather than hidden, and the compartment's widget is
        // seen in its place. PickUpLantern brings the alpha back to 1.
        lantern->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        lantern->m_OnMap = false;
        if (index < m_compartments.size())
            lantern->SetWorldPosition(m_compartments[index]->GetWorldPosition());
        // The compartment's place was set in world space; home is kept in local space, so it is
        // read back after the move.
        lantern->SetHomePosition(lantern->GetPosition().x, lantern->GetPosition().y);
    } else {
        lantern->SetName(lantern->GetName() + "I" + UIntToString(index));
        lantern->SetPosition(PositionOf(column, row));
        // The drop below plays a light scenario, which asks the game for its state, so the link
        // has to be there first.
        lantern->SetMinigame(CastByClassDescriptor<CLampsMinigame>(GetSelf()));
        DropLantern(lantern);
        if (std::shared_ptr<CLampsTile> tile = TileAt(column, row))
            tile->m_IsOccupied = true;
    }
    lantern->SetVisible(true);
    lantern->SetForceColor(true);
    // Just one of the two gestures is enabled, matching the m_UseGrab tests in the start handlers.
    lantern->SetAllowDrag(!m_UseGrab);
    lantern->SetAllowGrab(m_UseGrab);
    lantern->SetOverCursor(CMinigameObject::kCursorHand);
    lantern->SetHideCursorOnGrab(true);
    lantern->SetMinigame(CastByClassDescriptor<CLampsMinigame>(GetSelf()));
    return lantern;
}

// ---- moves --------------------------------------------------------------------------------------------

size_t CLampsMinigame::TableIndexOf(const CLampsLantern& lantern)
{
    // Compares lanterns by guid, which also works for a table read from a save. Without a match
    // the result is m_lanternCount, one past the last index searched.
    for (uint32_t i = 0; i < m_lanternCount; ++i) {
        auto it = m_table.find(i);
        if (it != m_table.end() && it->second.second == *lantern.GetGuid())
            return i;
    }
    return m_lanternCount;
}

// Gives -1 for null and for an index past the compartments, as an initially placed lantern has.
// Callers must test for it before indexing.
int CLampsMinigame::FindCompartmentIndex(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (!lantern)
        return -1;
    const size_t index = TableIndexOf(*lantern);
    return index < m_compartments.size() ? int(index) : -1;
}

void CLampsMinigame::OnLanternDragStart(const std::shared_ptr<CLampsLantern>& lantern)
{
    // One lantern is carried at a time: a second start is ignored until an end or a cancel clears
    // m_dragging.
    if (m_dragging || m_UseGrab || !lantern)
        return;
    m_dragging = true;
    LiftLantern(lantern);
}

void CLampsMinigame::OnLanternGrabStart(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (m_dragging || !m_UseGrab || !lantern)
        return;
    m_dragging = true;
    LiftLantern(lantern);
}

void CLampsMinigame::OnLanternDragEnd()
{
    m_dragging = false;
    // An end can arrive for a start that was ignored; with nothing held, there is nothing to put
    // down.
    if (m_held)
        DropLantern(m_held);
}

void CLampsMinigame::OnLanternGrabEnd()
{
    OnLanternDragEnd();
}

void CLampsMinigame::OnLanternDragCancel()
{
    m_dragging = false;
    if (m_held)
        PutDownLantern(m_held, true);
}

void CLampsMinigame::OnLanternGrabCancel()
{
    OnLanternDragCancel();
}

// The player's way of picking up: it first hides the compartment of a waiting lantern and moves
// the lantern among its siblings, then does the common pick-up. Restore and the skip call
// PickUpLantern directly.
void CLampsMinigame::LiftLantern(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (!lantern)
        return;
    if (!lantern->m_OnMap) {
        const int g = FindCompartmentIndex(lantern);
        if (g >= 0)
            m_compartments[size_t(g)]->SetVisible(false);
    }
    // The call in the condition does the work; the loop ends when no further step is possible.
    while (lantern->MoveDown()) {
    }
    PickUpLantern(lantern);
}

// Frees the tile and removes the light, but leaves m_OnMap and the cell unchanged. A cancelled or
// failed drop needs them to find the way back.
void CLampsMinigame::PickUpLantern(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (!lantern)
        return;
    if (lantern->m_OnMap) {
        lantern->PlayLightScenario(false);
        if (std::shared_ptr<CLampsTile> tile = TileAt(lantern->m_ArrX, lantern->m_ArrY))
            tile->m_IsOccupied = false;
        LightCross(lantern->m_ArrX, lantern->m_ArrY, false);
    } else {
        const size_t i = TableIndexOf(*lantern);
        if (i < m_compartments.size())
            lantern->SetWorldPosition(m_compartments[i]->GetWorldPosition());
    }
    // For a waiting lantern this follows the move to its compartment, so ReturnHome leads there.
    lantern->SetHomePosition(lantern->GetPosition().x, lantern->GetPosition().y);
    lantern->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    m_held = lantern;
}

// Tries the cell under the lantern, then its last cell, then its compartment. Once on the board a
// lantern never goes back to a compartment: a drop outside returns it to its last cell. Dropping
// on the cell it came from works as a normal placing, because the pick-up cleared that tile's
// occupied mark.
void CLampsMinigame::PutDownLantern(const std::shared_ptr<CLampsLantern>& lantern, bool cancel)
{
    if (!lantern)
        return;
    int c = -1, r = -1;
    const bool onBoard = CellOf(lantern->GetPosition(), c, r);
    std::shared_ptr<CLampsTile> tile = onBoard ? TileAt(c, r) : nullptr;
    if (!cancel && tile && !tile->m_IsDisabled && !tile->m_IsOccupied) {
        tile->m_IsOccupied = true;
        lantern->PlaceOnTile(PositionOf(c, r), c, r);
        LightCross(c, r, true);
        // Every compartment, the first one included, is put away while its lantern is on the board.
        const int g = FindCompartmentIndex(lantern);
        if (g >= 0) {
            m_compartments[size_t(g)]->SetNoInput(true);
            m_compartments[size_t(g)]->SetVisible(false);
        }
    } else if (lantern->m_OnMap) {
        if (std::shared_ptr<CLampsTile> home = TileAt(lantern->m_ArrX, lantern->m_ArrY))
            home->m_IsOccupied = true;
        lantern->PlaceOnTile(PositionOf(lantern->m_ArrX, lantern->m_ArrY), lantern->m_ArrX, lantern->m_ArrY);
        LightCross(lantern->m_ArrX, lantern->m_ArrY, true);
    } else {
        const int g = FindCompartmentIndex(lantern);
        if (g >= 0) {
            lantern->ReturnHome();
            m_compartments[size_t(g)]->SetVisible(true);
        }
    }
    // Must stay last: callers pass m_held itself by reference, so the parameter is null from here
    // on.
    m_held.reset();
}

// ---- the finish, the skip and the frame ---------------------------------------------------------------

void CLampsMinigame::FinishGame()
{
    // A finish can be asked for by the last light, the skip's timer or FinishFlight; this test
    // lets only an active, unfinished game through.
    if (!IsActive() || IsFinished())
        return;
    // Locks the lanterns before the base class finishes, so that no new gesture can change the
    // solved board.
    for (const std::shared_ptr<CLampsLantern>& lantern : m_lanterns) {
        lantern->SetOverCursor(CMinigameObject::kCursorDefault);
        lantern->SetAllowDrag(false);
        lantern->SetAllowGrab(false);
        lantern->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

void CLampsMinigame::SolveOnSkip()
{
    StartSolveFlight();
    m_solving = true;
}

// Locks the lanterns, leaves those already on solution tiles, and picks up the rest. These are
// then matched in list order with the free solution tiles, row by row from the left. If tiles run
// out, the remaining lanterns do not fly and the landing treats them as ordinary drops.
void CLampsMinigame::StartSolveFlight()
{
    for (const std::shared_ptr<CWidget>& compartment : m_compartments)
        compartment->SetVisible(false);
    std::vector<std::shared_ptr<CLampsLantern>> queue;
    for (uint32_t i = 0; i < m_lanternCount && i < m_lanterns.size(); ++i) {
        const std::shared_ptr<CLampsLantern>& lantern = m_lanterns[i];
        lantern->SetVisible(true);
        lantern->SetOverCursor(CMinigameObject::kCursorDefault);
        lantern->SetAllowDrag(false);
        lantern->SetAllowGrab(false);
        lantern->SetNoInput(true);
        std::shared_ptr<CLampsTile> tile = TileAt(lantern->m_ArrX, lantern->m_ArrY);
        if (lantern->m_OnMap && tile && tile->m_IsSolution)
            continue;
        PickUpLantern(lantern);
        queue.push_back(lantern);
    }
    std::shared_ptr<CHierarchyObject2D> parent =
        CastByClassDescriptor<CHierarchyObject2D>(m_LanternsParent.Lock());
    // The walkers take world targets, so cells are counted from the world position of the
    // lanterns' parent; without one of the right class, from zero.
    const vec2 origin = parent ? parent->GetWorldPosition() : vec2{0.0f, 0.0f};
    // The show is the designer's duration, shortened to the skip's longest show: a third for the flight,
    // the rest lit before the finish.
    m_showDuration = SkipShowStep(m_SolveAnimationDuration);
    const float flight = m_showDuration / 3.0f;
    m_flightTimer = flight;
    size_t next = 0;
    for (size_t r = 0; r < m_rows.size() && next < queue.size(); ++r)
        for (size_t c = 0; c < m_rows[r].size() && next < queue.size(); ++c) {
            const CLampsTile& tile = *m_rows[r][c];
            if (!tile.m_IsSolution || tile.m_IsOccupied)
                continue;
            const std::shared_ptr<CLampsLantern>& lantern = queue[next++];
            AddPathWalker(
                lantern, vec2{origin.x + float(c * m_TileWidth), origin.y + float(r * m_TileHeight)}, flight);
            lantern->SetOverCursor(CMinigameObject::kCursorDefault);
        }
    // Each pick-up above set m_held; clearing it keeps a late gesture end from dropping the last
    // one in mid-flight.
    m_held.reset();
}

// Each drop reads the cell from where the lantern stands, so the flights must have reached their
// targets.
void CLampsMinigame::LandLanterns()
{
    for (uint32_t i = 0; i < m_lanternCount && i < m_lanterns.size(); ++i)
        DropLantern(m_lanterns[i]);
    // With a show of 0.9 seconds the flight takes 0.3, and the lit board then stays for 0.6.
    m_finishTimer = m_showDuration * 2.0f / 3.0f;
}

bool CLampsMinigame::IsInFlight(float& remaining) const
{
    // The skip's show runs on the game's own timers until its finish.
    if (m_solving && !IsFinished()) {
        // Both timers run below zero once spent, so each is clamped before they are added.
        remaining = std::max(m_flightTimer, 0.0f) + std::max(m_finishTimer, 0.0f);
        return true;
    }
    return CBaseMinigame::IsInFlight(remaining);
}

void CLampsMinigame::FinishFlight()
{
    // The flights end at once, the lanterns land, and a skip in progress finishes the game.
    CBaseMinigame::FinishFlight();
    if (m_flightTimer > 0.0f) {
        // Cleared before the landing so that the next Update does not land the lanterns a second
        // time.
        m_flightTimer = 0.0f;
        LandLanterns();
    }
    if (m_solving && !IsFinished())
        FinishGame();
}

void CLampsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (m_flightTimer > 0.0f) {
        m_flightTimer -= dt;
        if (m_flightTimer < 0.0f)
            LandLanterns();
    }
    // The finish timer is set only at the landing and may be below zero before it, so until then
    // IsIdle is what can hold back a normal finish. Fast-forwarding skips the timer but not the
    // IsIdle test.
    if (m_solving && IsIdle() && !IsFinished()) {
        IHierarchyProject* project = HierarchyProject();
        const bool fastForward = project && project->IsFastForwarding(GetOwner());
        if (m_finishTimer < 0.0f || fastForward) {
            FinishGame();
            return;
        }
    }
    // Runs down on every frame, skip or not; its value counts only while m_solving is set.
    m_finishTimer -= dt;
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLampsTile, 0)
{
    bind.Field("Is solution", &CLampsTile::m_IsSolution).Description("Mark the tile as solution");
    bind.Field("Is initially occupied", &CLampsTile::m_IsInitiallyOccupied)
        .Description("Mark the tile as occupied on start");
    bind.Field("Is disabled", &CLampsTile::m_IsDisabled)
        .Description("Select this field to disallow placing Lanterns on the tile");
    // Bound along with the lantern's cell fields, while m_litCount is left out and counted anew by
    // Restore.
    bind.Field("Is occupied", &CLampsTile::m_IsOccupied, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CLampsLantern, 0)
{
    bind.Field("Light On", &CLampsLantern::m_LightOn).Description("Select Scenario that dims the Lantern");
    bind.Field("Light Off", &CLampsLantern::m_LightOff)
        .Description("Select Scenario that lights the Lantern");
    // Restore reads these three fields to decide which lanterns stand on the board and where; the
    // position alone would not tell it.
    bind.Field("on_map", &CLampsLantern::m_OnMap, FIELD_EDITOR_1);
    bind.Field("arrx", &CLampsLantern::m_ArrX, FIELD_EDITOR_1);
    bind.Field("arry", &CLampsLantern::m_ArrY, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CLampsMinigame, 0)
{
    bind.Field("Tiles Parent", &CLampsMinigame::m_TilesParent)
        .Description("Select Parent Container for Light Tiles");
    bind.Field("Lanterns Parent", &CLampsMinigame::m_LanternsParent)
        .Description("Select Parent Container for Lanterns on map (for layout)");
    bind.Field("Lanterns Template", &CLampsMinigame::m_LanternsTemplate)
        .Description("Select Template for Lanterns on map");
    bind.Field("Lantern Compartment", &CLampsMinigame::m_LanternCompartment)
        .Description("Select Parent Container for Lanterns Compartment(s)");
    bind.Field("Tile Width", &CLampsMinigame::m_TileWidth).Description("Width of Tiles / Lanterns");
    bind.Field("Tile Height", &CLampsMinigame::m_TileHeight).Description("Height of Tiles / Lanterns");
    bind.Field("Solve animation duration", &CLampsMinigame::m_SolveAnimationDuration)
        .Description("Duration of solve animation. Defaults to 1.");
    bind.Field("Use grab", &CLampsMinigame::m_UseGrab)
        .Description("When selected, the lamps will be controlled by the grab gesture instead of drag.");
    // The compartment and lantern lists are read index by index as pairs. A non-empty second list
    // is also the sign that the game was set up before.
    bind.Field("temp1", &CLampsMinigame::m_Temp1, FIELD_EDITOR_1);
    bind.Field("temp2", &CLampsMinigame::m_Temp2, FIELD_EDITOR_1);
}

} // namespace Tovik
