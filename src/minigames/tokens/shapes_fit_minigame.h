// The shapes fit minigame: blocks of cell shapes lie on a shelf; the player drags them onto a board whose
// free cells a text describes. A block snaps to the board's grid when every cell of its shape lands on a
// free cell not taken by another block; the game is won when every block stands on the board. Listed sets
// of blocks fire an event when all their blocks stand where the designer put them, and another when that
// stops being so.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CScenario;
class CWidget;
struct SEventCallInfo;

// The largest grid a text may describe, a side, and the longest grid text read.
constexpr int kMaxShapeGridSide = 64;
constexpr size_t kMaxShapeGridTextBytes = 16 * 1024;
// The longest set list read.
constexpr size_t kMaxBlockSetsTextBytes = 16 * 1024;
// The "Block positions" value of a block that is not on the board.
constexpr float kShapesFitUnset = -2147483648.0f;
// An entry with both components at or below this bound reads as the unset value (a loaded one may have
// lost its last digits).
constexpr float kShapesFitUnsetBelow = -1.0e9f;
// The index of an object that is not one of the blocks.
constexpr size_t kShapesFitNoBlock = 2147483647;

// A cell grid: cell (x, y) is bit columns x y + x; a bit beyond the end, or a cell outside the grid, is
// empty.
struct ShapeGrid {
    int columns = 0;
    int rows = 0;
    std::vector<bool> cells;

    bool GetCell(int x, int y) const;
    void SetCell(int x, int y, bool filled);
};

// Reads a grid text: a written backslash and n ends a row, a carriage return takes a column and fills
// nothing, a blank, '0' or '.' is an empty cell and any other character a filled one. False, with the
// reason in error and an empty grid, for a text longer than kMaxShapeGridTextBytes or one that reaches
// beyond kMaxShapeGridSide columns or rows.
bool ReadShapeGrid(const std::string& text, ShapeGrid& grid, std::string& error);

// Reads a set list for blockCount blocks: pieces cut at every backslash and every letter n, each trimmed;
// an empty piece makes no set, any other one a set of the blocks its comma-separated numbers name
// (1-based; numbers outside 1..blockCount are passed over). The sets hold 0-based block indices. False,
// with the reason in error and no sets, for a text longer than kMaxBlockSetsTextBytes.
bool ReadBlockSets(const std::string& text, size_t blockCount, std::vector<std::vector<size_t>>& sets,
                   std::string& error);

class CShapesFitMinigame : public CBaseMinigame {
    TOVIK_CLASS(CShapesFitMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // Sets beyond this number are read but never fire.
    static constexpr int kEventSets = 8;

    CShapesFitMinigame();
    ~CShapesFitMinigame() override;

    void Update(float dt) override;
    void DetachAll() override;
    void ReleaseGrabbedObject() override;
    void FinishGame() override;
    void InitGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;

    // The script functions the blocks' drag and grab events call.
    void OnBlockPickUp(const SEventCallInfo& info);
    void OnBlockDrop(const SEventCallInfo& info);

    // The block's index in the blocks list, kShapesFitNoBlock when it is not one.
    size_t FindBlockIndex(const std::shared_ptr<CMinigameObject>& block) const;
    bool IsSolved() const;
    bool IsBlockAtSavedPosition(const std::shared_ptr<CMinigameObject>& block);
    // Whether every filled cell of the shape, moved by (x, y), lands on a grid cell of the wanted value.
    static bool ShapeFits(const ShapeGrid& shape, const ShapeGrid& grid, int x, int y, bool wanted);
    const ShapeGrid& GetBoard() const { return m_board; }
    const std::vector<std::shared_ptr<CMinigameObject>>& GetBlocks() const { return m_blocks; }

    reference_ptr<CHierarchyObject> m_Blocks;
    reference_ptr<CScenario> m_HoldBlockScenario;
    reference_ptr<CHierarchyObject> m_BlocksHomeParent;
    int32_t m_BottomBorder = 100;
    reference_ptr<CWidget> m_ClosedArea1;
    reference_ptr<CWidget> m_ClosedArea2;
    reference_ptr<CWidget> m_ClosedArea3;
    reference_ptr<CWidget> m_ClosedArea4;
    std::vector<reference_ptr<CMinigameObject>> m_BlockObjects;
    std::string m_BoardDesc;
    std::vector<std::string> m_BlocksDesc;
    reference_ptr<CWidget> m_BoardRect;
    reference_ptr<CWidget> m_UnmatchedPiecesBoardRect;
    std::vector<vec2> m_BlockPositions;
    std::string m_SetsOfBlocksWithEvents;
    std::string m_SoundOnBlockPickUp;
    std::string m_SoundOnBlockDrop;

private:
    struct BlockSet {
        std::vector<std::shared_ptr<CMinigameObject>> blocks;
        bool valid = false;
    };

    void SetBlocksInteractive(bool on);
    vec2 GetHomePosition(size_t index);
    void SendBlocksHome();
    bool TryPlaceBlock(const std::shared_ptr<CMinigameObject>& block);
    bool AreBlocksAtSavedPositions(const std::vector<std::shared_ptr<CMinigameObject>>& blocks);
    void EvaluateSets();
    void SetHoldScenarioPlaying(bool on);
    static void HideBlockChildren(const std::shared_ptr<CMinigameObject>& block);
    static bool IsUnset(const vec2& position);

    std::vector<std::shared_ptr<CMinigameObject>> m_blocks;
    std::shared_ptr<CMinigameObject> m_heldBlock;
    std::vector<std::shared_ptr<CWidget>> m_homeWidgets;
    vec2 m_grabPoint;
    ShapeGrid m_board;
    std::vector<ShapeGrid> m_shapes;
    std::vector<BlockSet> m_sets;
};

} // namespace Tovik
