// The shapes fit minigame: the grid and set list readers, the shelf layout, pick-up and drop of blocks
// (with the closed areas and the screen's bottom border), placing on the board, the designed-position sets
// and their events, the skip, and the binding block.
#include "minigames/tokens/shapes_fit_minigame.h"

#include "core/porting_manager.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/laid_blocks.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace ShapesFit {

// Matches character grids for a board and its blocks. The first InitGame records where the blocks
// were designed to stand and sends them home; the grids are parsed on every run. A pick-up clears
// the block's recorded cell, and a drop corrects its position, tests its shape against the board
// and the other placed shapes, and records the new cell. m_blocks, m_shapes and m_BlockPositions
// share one index, so their order must stay the same. Update polls IsSolved to end the game, while
// EvaluateSets fires events as groups of blocks reach or leave their designed places.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Narrows a half-open range from both ends; text that is all blanks ends with from equal to to and
// gives an empty string.
std::string Trimmed(const std::string& text)
{
    size_t from = 0;
    size_t to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// A float cell coordinate rounded to the nearest cell, halves up; kept within the grid bound so that no
// NaN, infinity or huge value becomes an int.
int NearestCell(float value)
{
    // This result puts even the widest shape wholly left of or above the board, so a shape with
    // any filled cell is refused there.
    if (!std::isfinite(value))
        return -kMaxShapeGridSide - 1;
    // Adding a half before the floor sends 2.5 to 3 and -0.5 to 0, where std::round would give -1.
    const float rounded = std::floor(value + 0.5f);
    return int(std::clamp(rounded, float(-kMaxShapeGridSide - 1), float(kMaxShapeGridSide + 1)));
}

std::shared_ptr<CMinigameObject> SenderBlock(const SEventCallInfo& info)
{
    return CastByClassDescriptor<CMinigameObject>(info.sender);
}

} // namespace ShapesFit

// Any cell outside the grid reads as empty. ShapeFits leans on this both ways: off the board means
// no support, and off another shape means no collision.
bool ShapeGrid::GetCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= columns || y >= rows)
        return false;
    const size_t bit = size_t(columns) * size_t(y) + size_t(x);
    // The bits end at the last cell written, so a short last row has none for its tail. After rows
    // "11" and "1" there are 3 bits, and cell (1, 1) asks for bit 3 and reads empty.
    return bit < cells.size() && cells[bit];
}

void ShapeGrid::SetCell(int x, int y, bool filled)
{
    if (x < 0 || y < 0)
        return;
    const size_t bit = size_t(columns) * size_t(y) + size_t(x);
    if (cells.size() < bit + 1)
        cells.resize(bit + 1, false);
    cells[bit] = filled;
    // Empty cells widen the grid too, so trailing '0' characters count towards the columns, and
    // with them towards the cell size on the board.
    columns = std::max(columns, x + 1);
    rows = std::max(rows, y + 1);
}

// Each character is one cell: space, '0' and '.' are empty, anything else is filled. On a refusal
// the grid is left empty and the error text is set, so a caller can go on with the grid either
// way.
bool ReadShapeGrid(const std::string& text, ShapeGrid& grid, std::string& error)
{
    grid = ShapeGrid();
    if (text.size() > kMaxShapeGridTextBytes) {
        error = "a text of " + std::to_string(text.size()) + " bytes (at most " +
                std::to_string(kMaxShapeGridTextBytes) + ")";
        return false;
    }
    int row = 0;
    int column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A row ends at the two characters backslash and n as typed in the property, not at a real
        // line break. The extra ++i steps over the n, which would otherwise become a filled cell
        // of the next row.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        if (c == '\r') {
            ++column;
            continue;
        }
        // Tested before the cell is stored, so the grid never grows past the bound that
        // NearestCell relies on.
        if (column >= kMaxShapeGridSide || row >= kMaxShapeGridSide) {
            error = "a grid beyond " + std::to_string(kMaxShapeGridSide) + " columns or rows";
            grid = ShapeGrid();
            return false;
        }
        grid.SetCell(column, row, !(c == ' ' || c == '0' || c == '.'));
        ++column;
    }
    return true;
}

// Turns block numbers counted from 1 into indices counted from 0. With three blocks, the typed
// text 1,3\n2 gives the sets {0, 2} and {1}.
bool ReadBlockSets(const std::string& text, size_t blockCount, std::vector<std::vector<size_t>>& sets,
                   std::string& error)
{
    sets.clear();
    if (text.size() > kMaxBlockSetsTextBytes) {
        error = "a text of " + std::to_string(text.size()) + " bytes (at most " +
                std::to_string(kMaxBlockSetsTextBytes) + ")";
        return false;
    }
    size_t start = 0;
    while (start <= text.size()) {
        // Either character, backslash or n, ends a piece. The typed pair therefore leaves an empty
        // piece between its two halves, which the test below skips, so it makes no set of its own.
        size_t end = text.find_first_of("\\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = ShapesFit::Trimmed(text.substr(start, end - start));
        if (!piece.empty()) {
            std::vector<size_t> set;
            size_t from = 0;
            while (from <= piece.size()) {
                size_t comma = piece.find(',', from);
                if (comma == std::string::npos)
                    comma = piece.size();
                // atol gives 0 for text that is no number, and the range test drops it together
                // with numbers beyond the block count. A trailing comma is harmless for the same
                // reason.
                const long number = std::atol(ShapesFit::Trimmed(piece.substr(from, comma - from)).c_str());
                if (number >= 1 && size_t(number) <= blockCount)
                    set.push_back(size_t(number - 1));
                from = comma + 1;
            }
            // The set is kept even when all its numbers were dropped, so that the sets after it
            // keep their place and with it their event number.
            sets.push_back(std::move(set));
        }
        start = end + 1;
    }
    return true;
}

CShapesFitMinigame::CShapesFitMinigame() = default;
CShapesFitMinigame::~CShapesFitMinigame() = default;

bool CShapesFitMinigame::IsUnset(const vec2& position)
{
    // The saved text form of a float keeps six digits, so a loaded unset value is only near the sentinel;
    // no board cell lies anywhere near it.
    return position.x <= kShapesFitUnsetBelow && position.y <= kShapesFitUnsetBelow;
}

// The null test matters because m_blocks keeps null entries for references that did not resolve;
// without it a null argument would match the first of them.
size_t CShapesFitMinigame::FindBlockIndex(const std::shared_ptr<CMinigameObject>& block) const
{
    if (!block)
        return kShapesFitNoBlock;
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i] == block)
            return i;
    return kShapesFitNoBlock;
}

void CShapesFitMinigame::InitGame()
{
    const bool first = GetFirstTimeInitialized();
    m_homeWidgets.clear();
    if (std::shared_ptr<CHierarchyObject> home = m_BlocksHomeParent.Lock())
        CollectWidgetsInSubtree(home, m_homeWidgets);

    // Blocks are gathered only on the first initialization. Later runs use m_BlockObjects as it
    // stands, which keeps the block order that shapes, positions and set numbers depend on.
    if (first) {
        std::vector<std::weak_ptr<CMinigameObject>> found;
        CollectInSubtreeOfClass(m_Blocks.Lock(), found);
        CollectInSubtreeOfClass(std::shared_ptr<CHierarchyObject>(m_UnmatchedPiecesBoardRect.Lock()), found);
        for (const std::weak_ptr<CMinigameObject>& block : found)
            if (std::shared_ptr<CMinigameObject> locked = block.lock())
                m_BlockObjects.push_back(reference_ptr<CMinigameObject>(locked));
    }
    m_blocks.clear();
    // A reference that does not resolve still takes its place as null, so the indices of the
    // blocks after it do not shift.
    for (reference_ptr<CMinigameObject>& block : m_BlockObjects)
        m_blocks.push_back(block.Lock());

    if (first) {
        std::shared_ptr<CRttiClass> self = GetSelf();
        const bool desktop = IsDesktopPlatform();
        for (const std::shared_ptr<CMinigameObject>& block : m_blocks) {
            if (!block)
                continue;
            // The names given here must match the functions bound at the end of the file. A
            // cancelled drag or grab is handled as a drop.
            block->ConnectTrigger("OnDragStart", self, "OnBlockPickUp");
            block->ConnectTrigger("OnDragEnd", self, "OnBlockDrop");
            block->ConnectTrigger("OnDragCancel", self, "OnBlockDrop");
            if (desktop) {
                block->ConnectTrigger("OnGrabStart", self, "OnBlockPickUp");
                block->ConnectTrigger("OnGrabEnd", self, "OnBlockDrop");
                block->ConnectTrigger("OnGrabCancel", self, "OnBlockDrop");
            }
            // The saved position is the designed place, the target of the skip and of the set
            // tests. It must be taken before SendBlocksHome moves the block away.
            block->SetSavedPosition(WorldToLocal(block->GetWorldPosition(), false));
        }
        SetBlocksInteractive(true);
        SendBlocksHome();
    }

    std::string error;
    if (!ReadShapeGrid(m_BoardDesc, m_board, error))
        TOVIK_LOG(this, LOG_ERROR, "InitGame", "'%s': \"Board Desc\" refused: %s", GetName().c_str(),
                  error.c_str());
    m_shapes.clear();
    for (size_t i = 0; i < m_BlocksDesc.size(); ++i) {
        ShapeGrid shape;
        if (!ReadShapeGrid(m_BlocksDesc[i], shape, error))
            TOVIK_LOG(this, LOG_ERROR, "InitGame", "'%s': \"Blocks Desc\" entry %zu refused: %s",
                      GetName().c_str(), i + 1, error.c_str());
        // A refused description still adds its empty shape, so that entry i keeps belonging to
        // block i.
        m_shapes.push_back(shape);
    }
    // A shape for no block could never be placed and would keep the game from ending: it is dropped.
    if (m_shapes.size() > m_blocks.size()) {
        TOVIK_LOG(this, LOG_ERROR, "InitGame",
                  "'%s': \"Blocks Desc\" has %zu entries for %zu blocks; the extra "
                  "ones are dropped",
                  GetName().c_str(), m_shapes.size(), m_blocks.size());
        m_shapes.resize(m_blocks.size());
        m_BlocksDesc.resize(m_blocks.size());
        // The minimum only ever shortens the list. A position left over for a dropped shape would
        // stay unset, and IsSolved would never pass.
        m_BlockPositions.resize(std::min(m_BlockPositions.size(), m_blocks.size()));
    }
    if (first)
        m_BlockPositions.assign(m_shapes.size(), vec2{kShapesFitUnset, kShapesFitUnset});
    // Snaps values that a load brought back only near the sentinel to the exact sentinel again.
    for (vec2& position : m_BlockPositions)
        if (IsUnset(position))
            position = vec2{kShapesFitUnset, kShapesFitUnset};

    std::vector<std::vector<size_t>> sets;
    if (!ReadBlockSets(m_SetsOfBlocksWithEvents, m_blocks.size(), sets, error))
        TOVIK_LOG(this, LOG_ERROR, "InitGame", "'%s': \"Sets of blocks with events\" refused: %s",
                  GetName().c_str(), error.c_str());
    for (const std::vector<size_t>& indices : sets) {
        BlockSet set;
        // ReadBlockSets has already checked the indices against m_blocks.size(), so this access
        // stays in range.
        for (size_t index : indices)
            set.blocks.push_back(m_blocks[index]);
        m_sets.push_back(std::move(set));
    }
    // Sets that already hold, as they may with positions from a load, fire their valid event here.
    EvaluateSets();
}

void CShapesFitMinigame::SetBlocksInteractive(bool on)
{
    const bool desktop = IsDesktopPlatform();
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks) {
        if (!block)
            continue;
        // Tapping is off whichever way the switch goes; only drag and, on desktop, grab follow it.
        block->SetAllowTap(false);
        block->SetAllowDrag(on);
        block->SetMoveWithDrag(on);
        if (desktop) {
            block->SetAllowGrab(on);
            block->SetMoveWithGrab(on);
            block->SetHideCursorOnGrab(on);
        }
    }
}

vec2 CShapesFitMinigame::GetHomePosition(size_t index)
{
    // The count includes null blocks, so the strip is divided the same way whether or not each
    // reference resolved.
    return HomeStripPoint(index, m_blocks.size(), m_homeWidgets, false);
}

void CShapesFitMinigame::SendBlocksHome()
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i])
            m_blocks[i]->SetWorldPosition(GetHomePosition(i));
}

void CShapesFitMinigame::OnBlockPickUp(const SEventCallInfo& info)
{
    if (!IsActive() || WasSkipped())
        return;
    std::shared_ptr<CMinigameObject> block = ShapesFit::SenderBlock(info);
    const size_t index = FindBlockIndex(block);
    // This return also covers a sender that is no block: FindBlockIndex answers kShapesFitNoBlock
    // for null, so the block is valid from here on.
    if (index == kShapesFitNoBlock)
        return; // not one of this game's blocks
    // Kept in local coordinates; OnBlockDrop turns it back into a world point as the start of the
    // block's move.
    m_grabPoint = WorldToLocal(block->GetWorldPosition(), true);
    if (m_heldBlock) {
        if (m_heldBlock == block)
            return;
        // Another block is still held: letting it go first stops its hold scenario and plays the
        // drop sound before the new block takes over.
        ReleaseGrabbedObject();
    }
    m_heldBlock = block;
    while (block->MoveDown()) {
    }
    SetHoldScenarioPlaying(true);
    // Unsetting the cell frees the place for other blocks and must come before EvaluateSets, which
    // then sees the block as gone from its designed place.
    if (index < m_BlockPositions.size())
        m_BlockPositions[index] = vec2{kShapesFitUnset, kShapesFitUnset};
    HideBlockChildren(block);
    EvaluateSets();
    PlaySound(m_SoundOnBlockPickUp);
}

void CShapesFitMinigame::OnBlockDrop(const SEventCallInfo& info)
{
    if (!IsActive() || WasSkipped())
        return;
    std::shared_ptr<CMinigameObject> block = ShapesFit::SenderBlock(info);
    if (FindBlockIndex(block) == kShapesFitNoBlock)
        return;
    std::vector<std::shared_ptr<CWidget>> areas;
    for (reference_ptr<CWidget>* area : {&m_ClosedArea1, &m_ClosedArea2, &m_ClosedArea3, &m_ClosedArea4})
        areas.push_back(area->Lock());
    // The correction has to precede TryPlaceBlock, which works out the cell from the block's
    // position.
    block->SetWorldPosition(ReleasePointClearOfAreas(LocalToWorld(m_grabPoint, false),
                                                     block->GetWorldPosition(), areas,
                                                     MinigameScreenSize(*this), m_BottomBorder));
    if (!TryPlaceBlock(block))
        return;
    HideBlockChildren(block);
    ReleaseGrabbedObject();
    EvaluateSets();
}

// Snaps the block to the nearest cell if its shape fits there. With a board 300 wide and 6 columns
// a cell is 50 wide; a corner at 130 gives 2.6, so column 3, and the block moves to 150.
bool CShapesFitMinigame::TryPlaceBlock(const std::shared_ptr<CMinigameObject>& block)
{
    std::shared_ptr<CWidget> board = m_BoardRect.Lock();
    if (!board)
        return false;
    std::shared_ptr<CWidget> fallback = m_UnmatchedPiecesBoardRect.Lock();
    if (!fallback)
        fallback = board;
    const size_t index = FindBlockIndex(block);
    // A board of no columns or rows has no cell size.
    if (index == kShapesFitNoBlock || m_board.columns <= 0 || m_board.rows <= 0)
        return false;
    const float cw = board->GetWidth() / float(m_board.columns);
    const float ch = board->GetHeight() / float(m_board.rows);
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(cw > 0) || !(ch > 0))
        return false;
    const vec2 corner = block->GetPosition() - block->GetPivot();
    const int cx = ShapesFit::NearestCell(corner.x / cw);
    const int cy = ShapesFit::NearestCell(corner.y / ch);
    // A block without a "Blocks Desc" entry counts as one without a shape.
    static const ShapeGrid noShape;
    const ShapeGrid& shape = index < m_shapes.size() ? m_shapes[index] : noShape;
    bool fits = ShapeFits(shape, m_board, cx, cy, true);
    for (size_t j = 0; fits && j < m_shapes.size() && j < m_BlockPositions.size(); ++j) {
        if (j == index || IsUnset(m_BlockPositions[j]))
            continue;
        // The clamp keeps a huge value out of the conversion to int, which would be undefined.
        const int px = int(std::clamp(m_BlockPositions[j].x, -1.0e6f, 1.0e6f));
        const int py = int(std::clamp(m_BlockPositions[j].y, -1.0e6f, 1.0e6f));
        // The offset is taken relative to the other shape's own corner. With this block at column
        // 4 and the other at column 2, this shape's column 0 is tested against the other's column
        // 2.
        fits = ShapeFits(shape, m_shapes[j], cx - px, cy - py, false);
    }
    if (!fits) {
        block->Reparent(fallback, true);
        return false;
    }
    // Must be stored before IsBlockAtSavedPosition below, which answers false for a block whose
    // cell is unset.
    if (index < m_BlockPositions.size())
        m_BlockPositions[index] = vec2{float(cx), float(cy)};
    block->SetPosition(vec2{float(cx) * cw, float(cy) * ch} + block->GetPivot());
    // A block that fits but stands away from its designed place goes under the fallback parent.
    // Its cell is recorded all the same, so it still counts as placed.
    block->Reparent(IsBlockAtSavedPosition(block) ? board : fallback, true);
    return true;
}

// Compares only the filled cells of the shape. With wanted true each must lie on a filled board
// cell; with wanted false none may touch a filled cell of the other shape.
bool CShapesFitMinigame::ShapeFits(const ShapeGrid& shape, const ShapeGrid& grid, int x, int y, bool wanted)
{
    if (shape.columns == 0)
        return true;
    for (int j = 0; j < shape.rows; ++j)
        for (int i = 0; i < shape.columns; ++i)
            if (shape.GetCell(i, j) && grid.GetCell(x + i, y + j) != wanted)
                return false;
    return true;
}

bool CShapesFitMinigame::IsBlockAtSavedPosition(const std::shared_ptr<CMinigameObject>& block)
{
    const size_t index = FindBlockIndex(block);
    // The bound test also catches kShapesFitNoBlock, so null and foreign blocks answer false.
    if (index >= m_BlockPositions.size() || IsUnset(m_BlockPositions[index]))
        return false;
    const vec2 d = block->GetSavedPosition() - WorldToLocal(block->GetWorldPosition(), true);
    // The tolerance is a distance, not a limit per axis: an offset of (3, 2) is about 3.6 and
    // passes, while (3, 3) is about 4.2 and fails.
    return d.Length() <= 4.0f;
}

// One misplaced or null block fails the whole set; an empty set passes.
bool CShapesFitMinigame::AreBlocksAtSavedPositions(
    const std::vector<std::shared_ptr<CMinigameObject>>& blocks)
{
    for (const std::shared_ptr<CMinigameObject>& block : blocks)
        if (!IsBlockAtSavedPosition(block))
            return false;
    return true;
}

void CShapesFitMinigame::EvaluateSets()
{
    // Sets beyond kEventSets have no event slot and are not tracked.
    for (size_t n = 0; n < m_sets.size() && n < size_t(kEventSets); ++n) {
        BlockSet& set = m_sets[n];
        const bool ok = AreBlocksAtSavedPositions(set.blocks);
        // Events fire only on a change, since this runs after each pick-up and placement. A set
        // that stays in place is silent until a block leaves it, which fires the invalid event
        // once.
        if (ok && !set.valid)
            FireEvent("OnValidSet_" + std::to_string(n + 1));
        else if (!ok && set.valid)
            FireEvent("OnInvalidSet_" + std::to_string(n + 1));
        set.valid = ok;
    }
}

void CShapesFitMinigame::SetHoldScenarioPlaying(bool on)
{
    PlayHoldScenario(m_HoldBlockScenario.Lock(), m_heldBlock, on);
}

void CShapesFitMinigame::HideBlockChildren(const std::shared_ptr<CMinigameObject>& block)
{
    if (!block)
        return;
    for (unsigned i = 0; i < block->GetChildCount(); ++i)
        if (std::shared_ptr<CWidget> child = CastByClassDescriptor<CWidget>(block->GetChildObject(i)))
            child->Hide();
}

void CShapesFitMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CHierarchy> map = GetOwner();
    // The test for a finished game comes before IsSolved, because the solved state lasts and
    // FinishGame would otherwise run on every update.
    if (IsActive() && !(map && map->IsEditorMode()) && !IsFinished() && IsSolved())
        FinishGame();
}

// A normal win needs every shape placed somewhere that fits, not at its designed place. The
// designed places matter only to the set events.
bool CShapesFitMinigame::IsSolved() const
{
    if (m_heldBlock)
        return false;
    // The skip does not fill in m_BlockPositions, so after it the positions say nothing and IsIdle
    // alone decides.
    if (WasSkipped())
        return IsIdle();
    for (const vec2& position : m_BlockPositions)
        if (!(position.x >= 0))
            return false;
    return true;
}

void CShapesFitMinigame::ReleaseGrabbedObject()
{
    CBaseMinigame::ReleaseGrabbedObject();
    // With no block held there is no scenario to stop, and a skip or a repeated release stays
    // without a drop sound.
    if (!m_heldBlock)
        return;
    // Must run before the reset, since the scenario call is given m_heldBlock.
    SetHoldScenarioPlaying(false);
    m_heldBlock.reset();
    PlaySound(m_SoundOnBlockDrop);
}

void CShapesFitMinigame::SolveOnSkip()
{
    // IsSolved refuses while a block is held, so the skip could not end the game without this
    // release.
    ReleaseGrabbedObject();
    SetBlocksInteractive(false);
    std::shared_ptr<CWidget> board = m_BoardRect.Lock();
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks) {
        if (!block)
            continue;
        if (board)
            block->Reparent(board, true);
        const vec2 target = LocalToWorld(block->GetSavedPosition(), false);
        HideBlockChildren(block);
        // The block is walked to its designed place instead of being set there at once.
        AddPathWalker(block, target, 1.0f);
    }
}

void CShapesFitMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    SetBlocksInteractive(false);
    std::vector<std::shared_ptr<CMinigameObject>> blocks;
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks)
        if (block)
            blocks.push_back(block);
    SetObjectsOverCursor(blocks, false);
    // Marks every position as set, so that EvaluateSets judges the blocks by their distance from
    // the designed places alone. After a skip this is what lets the sets turn valid.
    for (vec2& position : m_BlockPositions)
        position = vec2{0, 0};
    EvaluateSets();
}

void CShapesFitMinigame::OnGameStarted()
{
    std::vector<std::shared_ptr<CMinigameObject>> blocks;
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks)
        if (block)
            blocks.push_back(block);
    SetObjectsOverCursor(blocks, true);
}

// Lets go of the shared pointers to blocks and widgets. InitGame appends to m_sets, so emptying it
// here keeps set numbers starting at one if InitGame runs again.
void CShapesFitMinigame::DetachAll()
{
    m_blocks.clear();
    m_heldBlock.reset();
    m_homeWidgets.clear();
    m_sets.clear();
    CHierarchyObject2D::DetachAll();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CShapesFitMinigame, 0)
{
    bind.Field("Blocks", &CShapesFitMinigame::m_Blocks);
    bind.Field("Hold block scenario", &CShapesFitMinigame::m_HoldBlockScenario);
    bind.Field("Blocks home parent", &CShapesFitMinigame::m_BlocksHomeParent);
    bind.Field("Bottom border", &CShapesFitMinigame::m_BottomBorder);
    bind.Field("Board Desc", &CShapesFitMinigame::m_BoardDesc);
    bind.Field("Blocks Desc", &CShapesFitMinigame::m_BlocksDesc);
    bind.Field("Board Rect", &CShapesFitMinigame::m_BoardRect);
    bind.Field("Unmatched Pieces Board Rect", &CShapesFitMinigame::m_UnmatchedPiecesBoardRect);
    bind.Field("Sound on block pick up", &CShapesFitMinigame::m_SoundOnBlockPickUp);
    bind.Field("Sound on block drop", &CShapesFitMinigame::m_SoundOnBlockDrop);
    bind.Field("Sets of blocks with events", &CShapesFitMinigame::m_SetsOfBlocksWithEvents);
    bind.Field("Closed area 1", &CShapesFitMinigame::m_ClosedArea1);
    bind.Field("Closed area 2", &CShapesFitMinigame::m_ClosedArea2);
    bind.Field("Closed area 3", &CShapesFitMinigame::m_ClosedArea3);
    bind.Field("Closed area 4", &CShapesFitMinigame::m_ClosedArea4);
    // These two fields carry the block order and the recorded cells that InitGame reuses when it
    // is not the first run.
    bind.Field("Block objects", &CShapesFitMinigame::m_BlockObjects, FIELD_EDITOR_1);
    bind.Field("Block positions", &CShapesFitMinigame::m_BlockPositions, FIELD_EDITOR_1);
    bind.Group("Events");
    // The names must be built just as EvaluateSets builds them, counted from 1 up to kEventSets.
    for (int n = 1; n <= kEventSets; ++n)
        bind.EventSlot("OnValidSet_" + std::to_string(n)).Values(&MakeActionClassList);
    for (int n = 1; n <= kEventSets; ++n)
        bind.EventSlot("OnInvalidSet_" + std::to_string(n)).Values(&MakeActionClassList);
    bind.Group(std::string());
    bind.Function(MakeFunctionDef("OnBlockPickUp", &CShapesFitMinigame::OnBlockPickUp));
    bind.Function(MakeFunctionDef("OnBlockDrop", &CShapesFitMinigame::OnBlockDrop));
}

} // namespace Tovik
