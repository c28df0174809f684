// The jumping blocks minigame: two groups of blocks and one empty field on a grid; a block in the empty
// field's row or column, at most two cells away, trades places with it (a slide, or a jump over one cell).
// The groups traded onto each other's fields win. A board widget holds the settings, builds the blocks in
// the editor and plays the moves; the minigame above it finishes.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CJumpingBlocksBoard;
class CJumpingBlocksMinigame;

class CJumpingBlock : public CPanel {
    TOVIK_CLASS(CJumpingBlock, CPanel)
public:
    // Block types.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kFirstGroup = 1;
    static constexpr int32_t kSecondGroup = 2;

    CJumpingBlock();
    ~CJumpingBlock() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // The board above the block (found once, then kept).
    std::shared_ptr<CJumpingBlocksBoard> GetBoard();

    int32_t m_BlockType = 0;
    uint32_t m_BoardPositionX = 0;
    uint32_t m_BoardPositionY = 0;

private:
    std::weak_ptr<CJumpingBlocksBoard> m_board;
};

class CJumpingBlocksBoard : public CWidget {
    TOVIK_CLASS(CJumpingBlocksBoard, CWidget)
public:
    using BlockPtr = std::shared_ptr<CJumpingBlock>;
    // Boards beyond this many cells a side are refused.
    static constexpr int kMaxSide = 64;

    CJumpingBlocksBoard();
    ~CJumpingBlocksBoard() override;

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DetachAll() override;

    void CollectBlocks(std::vector<BlockPtr>& out);
    // The grid sized to the board and the blocks as loaded put in their cells (the first for a cell wins).
    void IndexBoard();
    // Every block replaced by new ones built from the fields (the editor's button).
    void GenerateBoard();
    // A move attempt: the block trades places with the empty field when it is in its row or column, at most
    // two cells away; a solved board finishes the game.
    void OnBlockPressed(const BlockPtr& block);
    bool IsSolved() const;
    BlockPtr GetEmptyBlock();
    std::shared_ptr<CJumpingBlocksMinigame> GetMinigame();
    // Shows each group on the other's fields (the skip).
    void PlaceSolved();

    int Columns() const;
    int Rows() const;
    BlockPtr BlockAt(int x, int y) const;

    vec2 m_BoardSize{0.0f, 0.0f};
    float m_BlockSize = 50.0f;
    std::vector<vec2> m_FirstGroupFields;
    std::vector<vec2> m_SecondGroupFields;
    vec2 m_EmptyField{0.0f, 0.0f};
    float m_Padding = 0.0f;
    std::string m_FirstGroupTexture;
    std::string m_SecondGroupTexture;
    bool m_GenerateBoard = false;

private:
    // The cell of a field entry, rounded half up; false when it lies outside the board.
    bool CellOf(const vec2& field, int& x, int& y) const;
    vec2 PositionOf(float x, float y) const;
    void SizeGrid();
    BlockPtr MakeBlock(int& number, int x, int y, int32_t type, const std::string& texture);

    std::vector<std::vector<std::weak_ptr<CJumpingBlock>>> m_grid;
    std::weak_ptr<CJumpingBlock> m_empty;
    std::weak_ptr<CJumpingBlocksMinigame> m_minigame;
};

class CJumpingBlocksMinigame : public CBaseMinigame {
    TOVIK_CLASS(CJumpingBlocksMinigame, CBaseMinigame)
public:
    CJumpingBlocksMinigame();
    ~CJumpingBlocksMinigame() override;

    void InitGame() override;
    void SolveOnSkip() override;
    void CollectBoards(std::vector<std::shared_ptr<CJumpingBlocksBoard>>& out);
};

} // namespace Tovik
