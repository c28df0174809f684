// The jumping blocks minigame: the board's grid indexed from the loaded blocks or generated from its fields,
// the press that slides or jumps a block into the empty field, the win test, the skip's solved picture, and
// the binding blocks.
#include "minigames/tiles/jumping_blocks_minigame.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace JumpingBlocks {

const char kImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image "
    "formats (*.dds *.jpg *.jpeg *.png)";
const std::string kBlockClass = "CJumpingBlock";

// A component rounded half up; a value too large for a cell gives one past every board.
int Rounded(float value)
{
    const float rounded = std::floor(value + 0.5f);
    return std::isfinite(rounded) && std::fabs(rounded) < 1e6f ? int(rounded) : 1000000;
}

} // namespace JumpingBlocks

// ---- CJumpingBlock ----------------------------------------------------------------------------------------

CJumpingBlock::CJumpingBlock() = default;
CJumpingBlock::~CJumpingBlock() = default;

std::shared_ptr<CJumpingBlocksBoard> CJumpingBlock::GetBoard()
{
    if (std::shared_ptr<CJumpingBlocksBoard> kept = m_board.lock())
        return kept;
    std::shared_ptr<CJumpingBlocksBoard> found = FindAncestorOfClass<CJumpingBlocksBoard>(*this);
    m_board = found;
    return found;
}

void CJumpingBlock::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    if (std::shared_ptr<CJumpingBlocksBoard> board = GetBoard())
        board->OnBlockPressed(CastByClassDescriptor<CJumpingBlock>(GetSelf()));
}

// ---- CJumpingBlocksBoard ----------------------------------------------------------------------------------

CJumpingBlocksBoard::CJumpingBlocksBoard() = default;
CJumpingBlocksBoard::~CJumpingBlocksBoard() = default;

int CJumpingBlocksBoard::Columns() const
{
    const int columns = JumpingBlocks::Rounded(m_BoardSize.x), rows = JumpingBlocks::Rounded(m_BoardSize.y);
    // A board of a negative or too large size has no cells.
    return columns < 0 || rows < 0 || columns > kMaxSide || rows > kMaxSide ? 0 : columns;
}

int CJumpingBlocksBoard::Rows() const
{
    return Columns() > 0 ? JumpingBlocks::Rounded(m_BoardSize.y) : 0;
}

bool CJumpingBlocksBoard::CellOf(const vec2& field, int& x, int& y) const
{
    x = JumpingBlocks::Rounded(field.x);
    y = JumpingBlocks::Rounded(field.y);
    return x >= 0 && y >= 0 && x < Columns() && y < Rows();
}

vec2 CJumpingBlocksBoard::PositionOf(float x, float y) const
{
    return vec2{x * (m_BlockSize + m_Padding), y * (m_BlockSize + m_Padding)};
}

CJumpingBlocksBoard::BlockPtr CJumpingBlocksBoard::BlockAt(int x, int y) const
{
    if (x < 0 || y < 0 || size_t(x) >= m_grid.size() || size_t(y) >= m_grid[size_t(x)].size())
        return nullptr;
    return m_grid[size_t(x)][size_t(y)].lock();
}

void CJumpingBlocksBoard::SizeGrid()
{
    m_grid.resize(size_t(Columns()));
    for (auto& column : m_grid)
        column.resize(size_t(Rows()));
}

void CJumpingBlocksBoard::CollectBlocks(std::vector<BlockPtr>& out)
{
    for (const BlockPtr& block : SubtreeObjectsOfClass<CJumpingBlock>(GetSelfObject()))
        out.push_back(block);
}

void CJumpingBlocksBoard::IndexBoard()
{
    std::vector<BlockPtr> blocks;
    CollectBlocks(blocks);
    m_grid.clear();
    SizeGrid();
    for (const BlockPtr& block : blocks) {
        // A cell and a kind read back from a save lie on the board, so that no block drops out of its grid
        // (a board of no cells holds none).
        if (Columns() > 0 && Rows() > 0)
            KeepSavedStateInRange(
                *block, "CJumpingBlocksBoard::IndexBoard",
                {{"Board position X", &block->m_BoardPositionX, 0, Columns() - 1},
                 {"Board position Y", &block->m_BoardPositionY, 0, Rows() - 1},
                 {"Block type", &block->m_BlockType, CJumpingBlock::kEmpty, CJumpingBlock::kSecondGroup}});
        const uint32_t x = block->m_BoardPositionX, y = block->m_BoardPositionY;
        if (x < uint32_t(Columns()) && y < uint32_t(Rows()) && !BlockAt(int(x), int(y)))
            m_grid[x][y] = block;
    }
}

CJumpingBlocksBoard::BlockPtr CJumpingBlocksBoard::MakeBlock(int& number, int x, int y, int32_t type,
                                                             const std::string& texture)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!map)
        return nullptr;
    BlockPtr block = CastByClassDescriptor<CJumpingBlock>(map->CreateObjectByClassName(
        "JumpingBlock" + std::to_string(number), JumpingBlocks::kBlockClass, GetSelfObject()));
    if (!block)
        return nullptr;
    ++number;
    if (!texture.empty())
        block->SetTextureName(texture);
    block->SetWidth(m_BlockSize);
    block->SetHeight(m_BlockSize);
    block->SetPosition(PositionOf(float(x), float(y)));
    block->m_BlockType = type;
    block->m_BoardPositionX = uint32_t(x);
    block->m_BoardPositionY = uint32_t(y);
    m_grid[size_t(x)][size_t(y)] = block;
    return block;
}

void CJumpingBlocksBoard::GenerateBoard()
{
    std::vector<BlockPtr> blocks;
    CollectBlocks(blocks);
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        for (const BlockPtr& block : blocks)
            map->DeleteObject(block);
    m_grid.clear();
    SizeGrid();
    int number = 0, x = 0, y = 0;
    for (const vec2& field : m_FirstGroupFields)
        if (CellOf(field, x, y))
            MakeBlock(number, x, y, CJumpingBlock::kFirstGroup, m_FirstGroupTexture);
    for (const vec2& field : m_SecondGroupFields)
        if (CellOf(field, x, y))
            MakeBlock(number, x, y, CJumpingBlock::kSecondGroup, m_SecondGroupTexture);
    if (CellOf(m_EmptyField, x, y))
        if (BlockPtr empty = MakeBlock(number, x, y, CJumpingBlock::kEmpty, std::string()))
            empty->SetVisible(false);
}

CJumpingBlocksBoard::BlockPtr CJumpingBlocksBoard::GetEmptyBlock()
{
    if (BlockPtr kept = m_empty.lock())
        return kept;
    BlockPtr found;
    for (const auto& column : m_grid)
        for (const auto& cell : column)
            if (BlockPtr block = cell.lock())
                if (block->m_BlockType == CJumpingBlock::kEmpty)
                    found = block;
    m_empty = found;
    return found;
}

std::shared_ptr<CJumpingBlocksMinigame> CJumpingBlocksBoard::GetMinigame()
{
    if (std::shared_ptr<CJumpingBlocksMinigame> kept = m_minigame.lock())
        return kept;
    std::shared_ptr<CJumpingBlocksMinigame> found = FindAncestorOfClass<CJumpingBlocksMinigame>(*this);
    m_minigame = found;
    return found;
}

void CJumpingBlocksBoard::OnBlockPressed(const BlockPtr& block)
{
    std::shared_ptr<CJumpingBlocksMinigame> game = GetMinigame();
    if (!block || !game || !game->IsActive())
        return;
    BlockPtr empty = GetEmptyBlock();
    if (!empty || empty == block)
        return;
    const int ex = int(empty->m_BoardPositionX), ey = int(empty->m_BoardPositionY);
    const int bx = int(block->m_BoardPositionX), by = int(block->m_BoardPositionY);
    const bool inRow = ey == by && std::abs(ex - bx) <= 2;
    const bool inColumn = ex == bx && std::abs(ey - by) <= 2;
    // Both blocks must stand on the board's cells (a board made smaller after its blocks leaves some off).
    if (!(inRow || inColumn) || ex >= Columns() || ey >= Rows() || bx >= Columns() || by >= Rows())
        return;
    const vec2 emptyAt = empty->GetPosition();
    empty->SetPosition(block->GetPosition());
    empty->m_BoardPositionX = uint32_t(bx);
    empty->m_BoardPositionY = uint32_t(by);
    block->SetPosition(emptyAt);
    block->m_BoardPositionX = uint32_t(ex);
    block->m_BoardPositionY = uint32_t(ey);
    m_grid[size_t(ex)][size_t(ey)] = block;
    m_grid[size_t(bx)][size_t(by)] = empty;
    if (IsSolved())
        game->FinishGame();
}

bool CJumpingBlocksBoard::IsSolved() const
{
    int x = 0, y = 0;
    for (const vec2& field : m_FirstGroupFields)
        if (CellOf(field, x, y)) {
            BlockPtr block = BlockAt(x, y);
            if (!block || block->m_BlockType != CJumpingBlock::kSecondGroup)
                return false;
        }
    for (const vec2& field : m_SecondGroupFields)
        if (CellOf(field, x, y)) {
            BlockPtr block = BlockAt(x, y);
            if (!block || block->m_BlockType != CJumpingBlock::kFirstGroup)
                return false;
        }
    return true;
}

void CJumpingBlocksBoard::PlaceSolved()
{
    std::vector<BlockPtr> blocks;
    CollectBlocks(blocks);
    auto place = [&](const std::vector<vec2>& fields, int32_t type) {
        size_t cursor = 0;
        for (const vec2& field : fields) {
            while (cursor < blocks.size() && blocks[cursor]->m_BlockType != type)
                ++cursor;
            if (cursor >= blocks.size())
                return;
            blocks[cursor++]->SetPosition(PositionOf(field.x, field.y));
        }
    };
    place(m_FirstGroupFields, CJumpingBlock::kSecondGroup);
    place(m_SecondGroupFields, CJumpingBlock::kFirstGroup);
}

void CJumpingBlocksBoard::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field || field->GetName() != "Generate Board" || !m_GenerateBoard)
        return;
    GenerateBoard();
    m_GenerateBoard = false;
    CWidget::OnPropertyChanged(field);
}

void CJumpingBlocksBoard::DetachAll()
{
    m_grid.clear();
    m_FirstGroupFields.clear();
    m_SecondGroupFields.clear();
    CWidget::DetachAll();
}

// ---- CJumpingBlocksMinigame -------------------------------------------------------------------------------

CJumpingBlocksMinigame::CJumpingBlocksMinigame() = default;
CJumpingBlocksMinigame::~CJumpingBlocksMinigame() = default;

void CJumpingBlocksMinigame::CollectBoards(std::vector<std::shared_ptr<CJumpingBlocksBoard>>& out)
{
    for (const auto& board : SubtreeObjectsOfClass<CJumpingBlocksBoard>(GetSelfObject()))
        out.push_back(board);
}

void CJumpingBlocksMinigame::InitGame()
{
    std::vector<std::shared_ptr<CJumpingBlocksBoard>> boards;
    CollectBoards(boards);
    for (const auto& board : boards)
        board->IndexBoard();
}

void CJumpingBlocksMinigame::SolveOnSkip()
{
    CBaseMinigame::SolveOnSkip();
    std::vector<std::shared_ptr<CJumpingBlocksBoard>> boards;
    CollectBoards(boards);
    for (const auto& board : boards)
        board->PlaceSolved();
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CJumpingBlock, 0)
{
    bind.Field("Block type", &CJumpingBlock::m_BlockType, FIELD_EDITOR_1);
    bind.Field("Board position X", &CJumpingBlock::m_BoardPositionX, FIELD_EDITOR_1);
    bind.Field("Board position Y", &CJumpingBlock::m_BoardPositionY, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CJumpingBlocksBoard, 0)
{
    bind.Field("Board Size", &CJumpingBlocksBoard::m_BoardSize).Description("Size of the board");
    bind.Field("Block Size", &CJumpingBlocksBoard::m_BlockSize).Description("Size of a single block");
    bind.Field("First Group Fields", &CJumpingBlocksBoard::m_FirstGroupFields)
        .Description("Positions of blocks from the first group");
    bind.Field("Second Group Fields", &CJumpingBlocksBoard::m_SecondGroupFields)
        .Description("Positions of blocks from the second group");
    bind.Field("Empty Field", &CJumpingBlocksBoard::m_EmptyField).Description("Positions of excluded Fields");
    bind.Field("Padding", &CJumpingBlocksBoard::m_Padding).Description("Free space between blocks");
    bind.Field("First Group Texture", &CJumpingBlocksBoard::m_FirstGroupTexture, FIELD_FILE_NAME)
        .Description("Name of the image files to be used as a textures for elements in first group.")
        .FileFilter(JumpingBlocks::kImageFilter);
    bind.Field("Second Group Texture", &CJumpingBlocksBoard::m_SecondGroupTexture, FIELD_FILE_NAME)
        .Description("Name of the image files to be used as a textures for elements in second group.")
        .FileFilter(JumpingBlocks::kImageFilter);
    bind.Field("Generate Board", &CJumpingBlocksBoard::m_GenerateBoard)
        .Description("Change this value to regenerate board.");
}

TOVIK_IMPLEMENT_CLASS(CJumpingBlocksMinigame, 0) {}

} // namespace Tovik
