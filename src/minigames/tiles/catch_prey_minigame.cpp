// The catch prey minigame: the hexagonal board indexed from its blocks or dealt anew, the press that locks a
// block, the prey's breadth-first step towards the edge, the catch and the escape, the skip, and the
// binding blocks.
#include "minigames/tiles/catch_prey_minigame.h"

#include "core/string_utils.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/field_warnings.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

#include <cmath>
#include <deque>
#include <tuple>

namespace Tovik {

namespace CatchPrey {

// Shared by the three texture fields bound at the end, so their file choosers offer the same
// formats.
const char kImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image "
    "formats (*.dds *.jpg *.jpeg *.png)";
// Name of the child group that holds generated blocks. PlaceBlocks creates it when the lookup
// finds none and GenerateBoard looks it up by the same name, so both must keep using this
// constant.
const std::string kGroupName = "CatchElements";
// The six neighbours of a cell: (dx, dy) on an even row, then on an odd row.
const int kSteps[6][2][2] = {{{-1, -1}, {0, -1}}, {{0, -1}, {1, -1}}, {{1, 0}, {1, 0}},
                             {{0, 1}, {1, 1}},    {{-1, 1}, {0, 1}},  {{-1, 0}, {-1, 0}}};

} // namespace CatchPrey

// ---- CCatchPreyBlock --------------------------------------------------------------------------------------

CCatchPreyBlock::CCatchPreyBlock() = default;
CCatchPreyBlock::~CCatchPreyBlock() = default;

// The ancestor search runs once and its result is kept as a weak link, so a block does not keep
// its minigame alive. A kept link is used as long as that minigame exists, even if the block is
// later placed under another one.
std::shared_ptr<CCatchPreyMinigame> CCatchPreyBlock::GetMinigame()
{
    if (std::shared_ptr<CCatchPreyMinigame> kept = m_minigame.lock())
        return kept;
    std::shared_ptr<CCatchPreyMinigame> found = FindAncestorOfClass<CCatchPreyMinigame>(*this);
    m_minigame = found;
    return found;
}

void CCatchPreyBlock::HandleMouseClick(int32_t kind, const vec2* position)
{
    // The base panel handles every kind of click first; the filters below only decide whether the
    // press also counts as a move in the game.
    CPanel::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    std::shared_ptr<CCatchPreyMinigame> game = GetMinigame();
    // Only a normal block of an active game is passed on, so pressing a locked block or the prey
    // costs the player nothing.
    if (game && game->IsActive() && m_BlockType == kNormal)
        game->OnBlockPressed(CastByClassDescriptor<CCatchPreyBlock>(GetSelf()));
}

// ---- CCatchPreyMinigame: the board ------------------------------------------------------------------------

CCatchPreyMinigame::CCatchPreyMinigame() = default;
CCatchPreyMinigame::~CCatchPreyMinigame() = default;

// Returns 0 as soon as either side exceeds kMaxSide, and Rows does the same, so an oversized board
// becomes an empty grid instead of a huge allocation. Loops over cells should use these two, not
// the raw fields.
uint32_t CCatchPreyMinigame::Columns() const
{
    return m_BoardWidth <= kMaxSide && m_BoardHeight <= kMaxSide ? m_BoardWidth : 0;
}

uint32_t CCatchPreyMinigame::Rows() const
{
    return m_BoardWidth <= kMaxSide && m_BoardHeight <= kMaxSide ? m_BoardHeight : 0;
}

// The grid is indexed column first, m_grid[x][y]. Null means either a cell off the board or one
// whose block is missing or destroyed, as the grid holds weak links; callers treat both alike.
CCatchPreyMinigame::BlockPtr CCatchPreyMinigame::BlockAt(uint32_t x, uint32_t y) const
{
    if (x >= m_grid.size() || y >= m_grid[x].size())
        return nullptr;
    return m_grid[x][y].lock();
}

// With blocks of 10 x 10, a horizontal shift of 5 and a vertical shift of -2, cell (2, 1) lies at
// x = 2 * 10 + 5 = 25 and y = 1 * (10 - 2) = 8. A negative vertical shift lets the rows interlock.
vec2 CCatchPreyMinigame::CellPosition(uint32_t x, uint32_t y) const
{
    // Odd rows are shifted towards higher x whatever the sign of the shift.
    return vec2{float(x) * m_BlockSize.x + (y % 2 ? std::fabs(m_RowHorizontalShift) : 0.0f),
                float(y) * (m_BlockSize.y + m_RowVerticalShift)};
}

void CCatchPreyMinigame::CollectBlocks(std::vector<BlockPtr>& out)
{
    std::vector<std::weak_ptr<CCatchPreyBlock>> found;
    CollectInSubtreeOfClass(GetSelfObject(), found);
    for (const auto& entry : found)
        if (BlockPtr block = entry.lock())
            out.push_back(block);
}

// Rebuilds the grid from the blocks found in the subtree, using the cell each block stores. Blocks
// outside the current size are deleted from the hierarchy, which is how shrinking the board
// removes its surplus.
std::vector<CCatchPreyMinigame::BlockPtr> CCatchPreyMinigame::PlaceBlocks()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!FindChild(CatchPrey::kGroupName) && map)
        map->CreateObjectByClassName(CatchPrey::kGroupName, "CGroup", GetSelfObject());
    std::vector<BlockPtr> blocks;
    CollectBlocks(blocks);
    // The grid gets its new size and loses all old links before any block is entered, so the index
    // below is always within range.
    m_grid.assign(Columns(), std::vector<std::weak_ptr<CCatchPreyBlock>>(Rows()));
    std::vector<BlockPtr> kept;
    for (const BlockPtr& block : blocks) {
        if (block->m_BoardPositionX < Columns() && block->m_BoardPositionY < Rows()) {
            m_grid[block->m_BoardPositionX][block->m_BoardPositionY] = block;
            kept.push_back(block);
        } else if (map) {
            map->DeleteObject(block);
        }
    }
    return kept;
}

void CCatchPreyMinigame::IndexBoard()
{
    // The blocks read back from a save: each kind kept on one of the three, and a block whose cell lies off
    // the board (which PlaceBlocks leaves out) warned of.
    constexpr const char* kWhere = "CCatchPreyMinigame::IndexBoard";
    std::vector<BlockPtr> blocks;
    CollectBlocks(blocks);
    for (const BlockPtr& block : blocks) {
        KeepSavedStateInRange(
            *block, kWhere,
            {{"BlockType", &block->m_BlockType, CCatchPreyBlock::kNormal, CCatchPreyBlock::kRunaway}});
        // Each coordinate is checked by itself, so a block that is off the board both ways gives
        // two warnings.
        for (auto [field, value, side] : {std::tuple{"BoardPositionX", block->m_BoardPositionX, Columns()},
                                          std::tuple{"BoardPositionY", block->m_BoardPositionY, Rows()}})
            if (value >= side)
                WarnOfField(*block, kWhere, field,
                            StringPrintf("%u is off the board of %u x %u cells; the block is left out",
                                         unsigned(value), unsigned(Columns()), unsigned(Rows())));
    }
    // Comes after the warnings because it deletes the blocks they name.
    PlaceBlocks();
    // The prey link itself is not among the bound fields, so it is found again from the block
    // kinds. If several blocks are marked as runaway, the last one in column order becomes the
    // prey.
    for (uint32_t x = 0; x < Columns(); ++x)
        for (uint32_t y = 0; y < Rows(); ++y)
            if (BlockPtr block = BlockAt(x, y))
                if (block->m_BlockType == CCatchPreyBlock::kRunaway)
                    m_prey = block;
}

// Kind and texture change together here, so the board shows what the search sees. A null block is
// ignored, which lets callers pass the result of BlockAt or GetNeighbour unchecked.
void CCatchPreyMinigame::SetType(const BlockPtr& block, int32_t type)
{
    if (!block)
        return;
    block->m_BlockType = type;
    block->SetTextureName(type == CCatchPreyBlock::kLocked    ? m_LockedBlockTexture
                          : type == CCatchPreyBlock::kRunaway ? m_RunawayBlockTexture
                                                              : m_NormalBlockTexture);
}

// Deals a fresh board: blocks already on it are reused, empty cells get new ones, all are reset to
// normal, some are locked at random and the prey is set in the middle. Any position in play is
// lost.
void CCatchPreyMinigame::GenerateBoard()
{
    PlaceBlocks();
    std::shared_ptr<CHierarchy> map = GetOwner();
    HierarchyObjectPtr group = FindChild(CatchPrey::kGroupName);
    for (uint32_t x = 0; x < Columns(); ++x)
        for (uint32_t y = 0; y < Rows(); ++y)
            if (!BlockAt(x, y) && map && group)
                m_grid[x][y] = CastByClassDescriptor<CCatchPreyBlock>(map->CreateObjectByClassName(
                    "Element_" + std::to_string(x) + "_" + std::to_string(y), "CCatchPreyBlock", group));
    for (uint32_t x = 0; x < Columns(); ++x)
        for (uint32_t y = 0; y < Rows(); ++y)
            if (BlockPtr block = BlockAt(x, y)) {
                // Reused and new blocks get the same treatment. The stored cell must be written
                // for new ones, since GetNeighbour and IsOnBorder read it from the block and not
                // from the grid.
                block->m_BoardPositionX = x;
                block->m_BoardPositionY = y;
                block->SetWidth(m_BlockSize.x);
                block->SetHeight(m_BlockSize.y);
                block->SetPivotInCenter(true);
                block->SetPosition(CellPosition(x, y));
                SetType(block, CCatchPreyBlock::kNormal);
            }
    // Without cells there is no range to draw random positions from and no centre.
    if (Columns() == 0 || Rows() == 0)
        return;
    const auto lockAtRandom = [this] {
        // Cells are drawn with repetition, so five draws may lock only four blocks. The second
        // limit bounds the loop when the field holds a very large number.
        for (uint32_t i = 0; i < m_BlocksLockedAtStart && i < 100000; ++i) {
            const int x = BoardRandomRemainder(int(Columns()));
            const int y = BoardRandomRemainder(int(Rows()));
            SetType(BlockAt(uint32_t(x), uint32_t(y)), CCatchPreyBlock::kLocked);
        }
    };
    // Integer division picks the middle: a board of 9 x 7 gives cell (4, 3).
    BlockPtr centre = BlockAt(Columns() / 2, Rows() / 2);
    // A prey dealt with every neighbour locked is caught before the player locks anything: the locked
    // blocks are dealt again, then one of its neighbours is freed.
    const auto caught = [&] {
        if (!centre)
            return false;
        for (int direction = 0; direction < 6; ++direction) {
            // A neighbour that is off the board counts as open here, so only a full ring of six
            // locked blocks makes the prey caught from the start.
            const BlockPtr next = GetNeighbour(centre, direction);
            if (!next || (next->m_BlockType != CCatchPreyBlock::kLocked && next != centre))
                return false;
        }
        return true;
    };
    const auto redeal = [&] {
        // Everything returns to normal first; otherwise each new deal would add its locked blocks
        // to those of the last one.
        for (uint32_t x = 0; x < Columns(); ++x)
            for (uint32_t y = 0; y < Rows(); ++y)
                SetType(BlockAt(x, y), CCatchPreyBlock::kNormal);
        lockAtRandom();
    };
    lockAtRandom();
    KeepRandomStartUnsolved(redeal, caught,
                            [&] { SetType(GetNeighbour(centre, 0), CCatchPreyBlock::kNormal); });
    // The prey is set last, so a centre that was locked by the random draw is simply overwritten.
    SetType(centre, CCatchPreyBlock::kRunaway);
    if (centre)
        m_prey = centre;
}

// Odd rows sit half a step aside, so the column offset depends on the row. Direction 0 leads from
// (2, 2) to (1, 1), but from (2, 3) to (2, 2).
CCatchPreyMinigame::BlockPtr CCatchPreyMinigame::GetNeighbour(const BlockPtr& block, int direction) const
{
    if (!block || direction < 0 || direction > 5)
        return nullptr;
    const int odd = block->m_BoardPositionY % 2 ? 1 : 0;
    const int x = int(block->m_BoardPositionX) + CatchPrey::kSteps[direction][odd][0];
    const int y = int(block->m_BoardPositionY) + CatchPrey::kSteps[direction][odd][1];
    // Cells beyond the left or top edge are refused before the conversion to unsigned; those
    // beyond the right or bottom edge are refused by BlockAt.
    if (x < 0 || y < 0)
        return nullptr;
    return BlockAt(uint32_t(x), uint32_t(y));
}

// One is added to the position rather than taken from the size, because an unsigned size of 0
// would wrap around.
bool CCatchPreyMinigame::IsOnBorder(const BlockPtr& block) const
{
    return block &&
           (block->m_BoardPositionX == 0 || block->m_BoardPositionY == 0 ||
            block->m_BoardPositionX + 1 >= m_BoardWidth || block->m_BoardPositionY + 1 >= m_BoardHeight);
}

// Returns the neighbour the prey moves to, or the prey itself when it has no free neighbour, which
// the caller takes as caught. The marks and parent links of the search live in the blocks.
CCatchPreyMinigame::BlockPtr CCatchPreyMinigame::FindPreyStep(const BlockPtr& prey)
{
    if (!prey)
        return nullptr;
    // Marks left by the previous search would make blocks look visited and hide open paths.
    for (auto& column : m_grid)
        for (auto& cell : column)
            if (BlockPtr block = cell.lock()) {
                block->m_visited = false;
                block->m_parent.reset();
            }
    prey->m_visited = true;
    std::deque<BlockPtr> queue{prey};
    BlockPtr target;
    while (!queue.empty() && !target) {
        BlockPtr front = queue.front();
        queue.pop_front();
        for (int direction = 0; direction < 6; ++direction) {
            BlockPtr next = GetNeighbour(front, direction);
            if (!next || next->m_BlockType != CCatchPreyBlock::kNormal || next->m_visited)
                continue;
            next->m_visited = true;
            next->m_parent = front;
            queue.push_back(next);
            // Blocks are discovered in order of distance, so the first border block found ends a
            // shortest path. Between equally short paths, the order of the directions decides.
            if (IsOnBorder(next)) {
                target = next;
                break;
            }
        }
    }
    // Walks the parent links back to the first step. For a path prey, B, C with C on the border,
    // it starts at C, moves to B, sees that B's parent is the prey and returns B.
    if (target) {
        BlockPtr step = target;
        for (BlockPtr parent = step->m_parent.lock(); parent && parent != prey;
             parent = step->m_parent.lock())
            step = parent;
        return step;
    }
    // Fenced off from every edge: a random free neighbour, else caught.
    bool anyFree = false;
    for (int direction = 0; direction < 6; ++direction) {
        BlockPtr next = GetNeighbour(prey, direction);
        anyFree = anyFree || (next && next->m_BlockType == CCatchPreyBlock::kNormal);
    }
    if (!anyFree)
        return prey;
    // The scan starts at a random direction and wraps around: with r = 4 it tries 4, 5, 0, 1, 2,
    // 3. Since a free neighbour exists, it finds one.
    const int r = BoardRandomRemainder(6);
    for (int i = 0; i < 6; ++i) {
        BlockPtr next = GetNeighbour(prey, (r + i) % 6);
        if (next && next->m_BlockType == CCatchPreyBlock::kNormal)
            return next;
    }
    return prey;
}

// ---- CCatchPreyMinigame: play -----------------------------------------------------------------------------

void CCatchPreyMinigame::InitGame()
{
    IndexBoard();
}

void CCatchPreyMinigame::OnBlockPressed(const BlockPtr& block)
{
    // One press at a time: until the pending block is locked and the prey has answered, further
    // presses are dropped.
    if (m_pending.lock())
        return;
    std::shared_ptr<CScenario> gameOver = m_GameOverScenario.Lock();
    if (gameOver && gameOver->IsPlaying())
        return;
    m_pending = block;
    std::shared_ptr<CWidget> group = m_SelectObjectGroup.Lock();
    std::shared_ptr<CScenario> select = m_SelectObjectScenario.Lock();
    if (group && select) {
        group->SetPosition(block->GetPosition());
        select->Play();
        // Play may leave the scenario not playing; the lock then happens at once below instead of
        // waiting for an end that Update would never see.
        m_selectPlaying = select->IsPlaying();
        if (m_selectPlaying)
            return;
    }
    OnSelectObjectScenarioEnd();
}

// The player's turn and the prey's answer. It can be reached from a press, from Update, from the
// skip and by its bound name, so it does nothing unless a block is pending.
void CCatchPreyMinigame::OnSelectObjectScenarioEnd()
{
    BlockPtr pending = m_pending.lock();
    if (!pending)
        return;
    // The lock must come before the search, or the prey could still step onto the pressed block.
    SetType(pending, CCatchPreyBlock::kLocked);
    m_pending.reset();
    if (std::shared_ptr<CWidget> group = m_SelectObjectGroup.Lock())
        group->SetVisible(false);
    BlockPtr prey = m_prey.lock();
    if (!prey)
        return;
    BlockPtr step = FindPreyStep(prey);
    if (!step)
        return;
    if (step == prey) {
        FinishGame();
        return;
    }
    // The cell the prey leaves becomes normal again, so the player can lock it later.
    SetType(prey, CCatchPreyBlock::kNormal);
    SetType(step, CCatchPreyBlock::kRunaway);
    m_prey = step;
    if (!IsOnBorder(step))
        return;
    // Escaped: the game-over scenario, then a new board; without one a new board at once.
    if (std::shared_ptr<CScenario> gameOver = m_GameOverScenario.Lock()) {
        gameOver->Play();
        m_gameOverPlaying = gameOver->IsPlaying();
        if (m_gameOverPlaying)
            return;
    }
    GenerateBoard();
}

void CCatchPreyMinigame::OnGameOverScenarioEnd()
{
    GenerateBoard();
}

void CCatchPreyMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // The end of a scenario is found by polling. The flag is cleared before the handler runs, so
    // the end is handled once, and a scenario that no longer exists counts as ended.
    if (m_selectPlaying) {
        std::shared_ptr<CScenario> select = m_SelectObjectScenario.Lock();
        if (!select || !select->IsPlaying()) {
            m_selectPlaying = false;
            OnSelectObjectScenarioEnd();
        }
    }
    if (m_gameOverPlaying) {
        std::shared_ptr<CScenario> gameOver = m_GameOverScenario.Lock();
        if (!gameOver || !gameOver->IsPlaying()) {
            m_gameOverPlaying = false;
            OnGameOverScenarioEnd();
        }
    }
}

void CCatchPreyMinigame::SolveOnSkip()
{
    // The selection is finished first because its handler can let the prey escape and start the
    // game-over scenario, which the next block then finishes as well.
    if (std::shared_ptr<CScenario> select = m_SelectObjectScenario.Lock(); select && select->IsPlaying()) {
        select->FinishFlight();
        m_selectPlaying = false;
        OnSelectObjectScenarioEnd();
    }
    if (std::shared_ptr<CScenario> gameOver = m_GameOverScenario.Lock(); gameOver && gameOver->IsPlaying()) {
        gameOver->FinishFlight();
        m_gameOverPlaying = false;
        OnGameOverScenarioEnd();
    }
    // The prey is read only now, since the steps above may have moved it or dealt a new board.
    // Only the textures of its neighbours change; their kinds stay as they were.
    if (BlockPtr prey = m_prey.lock())
        for (int direction = 0; direction < 6; ++direction)
            if (BlockPtr next = GetNeighbour(prey, direction))
                next->SetTextureName(m_LockedBlockTexture);
    CBaseMinigame::SolveOnSkip();
}

void CCatchPreyMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These strings must match the names bound at the end. Only fields that shape the board deal
    // it again; a changed texture or number of locked blocks shows from the next deal.
    if (name == "Board Width" || name == "Board Height" || name == "Block size" ||
        name == "Row Horizontal Shift" || name == "Row Vertical Shift")
        GenerateBoard();
}

void CCatchPreyMinigame::DetachAll()
{
    // With the grid empty, BlockAt and GetNeighbour return null for every cell.
    m_grid.clear();
    CBaseMinigame::DetachAll();
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCatchPreyBlock, 0)
{
    // These three fields are all IndexBoard needs to restore a board: where each block belongs and
    // what kind it is.
    bind.Field("BoardPositionX", &CCatchPreyBlock::m_BoardPositionX, FIELD_EDITOR_1);
    bind.Field("BoardPositionY", &CCatchPreyBlock::m_BoardPositionY, FIELD_EDITOR_1);
    bind.Field("BlockType", &CCatchPreyBlock::m_BlockType, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CCatchPreyMinigame, 0)
{
    bind.Field("Block size", &CCatchPreyMinigame::m_BlockSize).Description("Size of a single block.");
    bind.Group("Row Shift");
    bind.Field("Row Horizontal Shift", &CCatchPreyMinigame::m_RowHorizontalShift)
        .Description("Horizontal shift between first and second row.");
    bind.Field("Row Vertical Shift", &CCatchPreyMinigame::m_RowVerticalShift)
        .Description("Additional vertical shift between rows.");
    bind.Group(std::string());
    bind.Field("Board Width", &CCatchPreyMinigame::m_BoardWidth).Description("Number of blocks in a row.");
    bind.Field("Board Height", &CCatchPreyMinigame::m_BoardHeight).Description("Number of rows on board.");
    bind.Group("Textures");
    bind.Field("Normal Block Texture", &CCatchPreyMinigame::m_NormalBlockTexture, FIELD_FILE_NAME)
        .Description("Name of the image file to be used as a texture for normal blocks.")
        .FileFilter(CatchPrey::kImageFilter);
    bind.Field("Locked Block Texture", &CCatchPreyMinigame::m_LockedBlockTexture, FIELD_FILE_NAME)
        .Description("Name of the image file to be used as a texture for locked blocks.")
        .FileFilter(CatchPrey::kImageFilter);
    bind.Field("Runaway Block Texture", &CCatchPreyMinigame::m_RunawayBlockTexture, FIELD_FILE_NAME)
        .Description("Name of the image file to be used as a texture for runaway block.")
        .FileFilter(CatchPrey::kImageFilter);
    bind.Group(std::string());
    bind.Field("Blocks Locked At Start", &CCatchPreyMinigame::m_BlocksLockedAtStart)
        .Description("Number of random blocks that should be locked at start.");
    bind.Field("Select Object Scenario", &CCatchPreyMinigame::m_SelectObjectScenario)
        .Description("Scenario that should be played when player presses a normal block");
    bind.Field("Select Object Group", &CCatchPreyMinigame::m_SelectObjectGroup)
        .Description(
            "A widget which should be moved to the position of block pressed by player before playing "
            "the Select Object Scenario.");
    bind.Field("Game Over Scenario", &CCatchPreyMinigame::m_GameOverScenario)
        .Description("Scenario that should be played when player fails to catch the prey");
    // Binding both handlers by name lets them be called from outside the class, besides the
    // polling in Update.
    bind.Function(
        MakeFunctionDef("OnSelectObjectScenarioEnd", &CCatchPreyMinigame::OnSelectObjectScenarioEnd));
    bind.Function(MakeFunctionDef("OnGameOverScenarioEnd", &CCatchPreyMinigame::OnGameOverScenarioEnd));
}

} // namespace Tovik
