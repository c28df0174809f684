// The catch prey minigame: a hexagonal board (odd rows shifted) with a prey in the middle and some blocks
// locked at random. The player locks a free block; the prey then steps along a shortest free route towards
// the edge. A prey on the edge escapes (the game-over scenario, then a new board); a prey with no free
// neighbour is caught and the game finishes.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCatchPreyMinigame;
class CScenario;
class CWidget;

class CCatchPreyBlock : public CPanel {
    TOVIK_CLASS(CCatchPreyBlock, CPanel)
public:
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kLocked = 1;
    static constexpr int32_t kRunaway = 2;

    CCatchPreyBlock();
    ~CCatchPreyBlock() override;

    void HandleMouseClick(int32_t kind, const vec2* position) override;
    std::shared_ptr<CCatchPreyMinigame> GetMinigame();

    uint32_t m_BoardPositionX = 0;
    uint32_t m_BoardPositionY = 0;
    int32_t m_BlockType = 0;

    // The route search's marks.
    bool m_visited = false;
    std::weak_ptr<CCatchPreyBlock> m_parent;

private:
    std::weak_ptr<CCatchPreyMinigame> m_minigame;
};

class CCatchPreyMinigame : public CBaseMinigame {
    TOVIK_CLASS(CCatchPreyMinigame, CBaseMinigame)
public:
    using BlockPtr = std::shared_ptr<CCatchPreyBlock>;
    // Boards beyond this many cells a side are refused.
    static constexpr uint32_t kMaxSide = 64;

    CCatchPreyMinigame();
    ~CCatchPreyMinigame() override;

    void InitGame() override;
    void SolveOnSkip() override;
    void Update(float dt) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DetachAll() override;

    void CollectBlocks(std::vector<BlockPtr>& out);
    BlockPtr GetNeighbour(const BlockPtr& block, int direction) const;
    bool IsOnBorder(const BlockPtr& block) const;
    BlockPtr FindPreyStep(const BlockPtr& prey);
    void IndexBoard();
    void GenerateBoard();
    void OnBlockPressed(const BlockPtr& block);
    void OnSelectObjectScenarioEnd();
    void OnGameOverScenarioEnd();

    BlockPtr GetPrey() const { return m_prey.lock(); }
    BlockPtr BlockAt(uint32_t x, uint32_t y) const;
    vec2 CellPosition(uint32_t x, uint32_t y) const;

    vec2 m_BlockSize{50.0f, 50.0f};
    float m_RowHorizontalShift = 25.0f;
    float m_RowVerticalShift = 5.0f;
    uint32_t m_BoardWidth = 10;
    uint32_t m_BoardHeight = 10;
    std::string m_NormalBlockTexture;
    std::string m_LockedBlockTexture;
    std::string m_RunawayBlockTexture;
    uint32_t m_BlocksLockedAtStart = 10;
    reference_ptr<CScenario> m_SelectObjectScenario;
    reference_ptr<CWidget> m_SelectObjectGroup;
    reference_ptr<CScenario> m_GameOverScenario;

private:
    uint32_t Columns() const;
    uint32_t Rows() const;
    // The group holding the blocks (made when missing), the blocks collected, the grid emptied and the
    // blocks in range put in their cells (the others deleted).
    std::vector<BlockPtr> PlaceBlocks();
    void SetType(const BlockPtr& block, int32_t type);

    std::vector<std::vector<std::weak_ptr<CCatchPreyBlock>>> m_grid;
    std::weak_ptr<CCatchPreyBlock> m_pending;
    std::weak_ptr<CCatchPreyBlock> m_prey;
    // The scenarios' ends are watched here, so no connection is added to the designer's scenarios.
    bool m_selectPlaying = false;
    bool m_gameOverPlaying = false;
};

} // namespace Tovik
