// The blocks minigame: blocks standing on pathpoints are dragged along the straight segments between linked
// pathpoints, and rotators (turntables with up to four connected pathpoints) turn by quarter turns when
// clicked, carrying the blocks on their pathpoints round their centre; only the pathpoint a rotator faces
// is open. Every block on its "Correct pathpoint" with its "Correct rotation" wins. The game collects its
// blocks, pathpoints and rotators from the whole map. Positions are scene (world) positions, so pieces
// under different parents compare directly.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Tovik {

class CBlocksMinigame;
class CPathpoint;

class CBlock : public CPanel {
    TOVIK_CLASS(CBlock, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBlock();
    ~CBlock() override;

    // Turns the block while a rotator carries it.
    void Update(float dt) override;
    // A resting block stands on its current pathpoint.
    void PostLoad() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;

    bool IsOnPathpoint(const std::shared_ptr<CPathpoint>& pathpoint);
    bool IsCorrect();
    // On the correct pathpoint with the correct rotation, any turn ended.
    void PlaceCorrectly();
    // The current pathpoint or the open linked one nearest to the point; empty without a current one.
    std::shared_ptr<CPathpoint> FindNearestPathpoint(const vec2& point);
    // The point of the open segments from the current pathpoint nearest to the point.
    vec2 ProjectOnPaths(const vec2& point);
    // Starts a turn by the angle round the centre (scene coordinates), ending on the next pathpoint.
    void StartOrbit(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& next,
                    bool counterclockwise);
    bool IsTurning() const { return m_AngleToRotate > 0.0f; }
    bool IsDragged() const { return m_dragged; }
    void SetMinigame(const std::shared_ptr<CBlocksMinigame>& minigame) { m_minigame = minigame; }

    reference_ptr<CPathpoint> m_StartPathpoint;
    reference_ptr<CPathpoint> m_CorrectPathpoint;
    int32_t m_CorrectRotation = 0;
    reference_ptr<CPathpoint> m_NextPathpoint;
    float m_AngleToRotate = 0.0f;

private:
    void EndTurn();

    std::weak_ptr<CBlocksMinigame> m_minigame;
    bool m_counterclockwise = false;
    bool m_dragged = false;
};

class CBlocksRotator : public CPanel {
    TOVIK_CLASS(CBlocksRotator, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CBlocksRotator();
    ~CBlocksRotator() override;

    void Update(float dt) override;
    void PostLoad() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // The turn to the next stop from the angle (degrees): 90, 180, 270, or 360 without a stop.
    int GetStopAngle(int angle);
    // The connected pathpoint at that stop; empty without one.
    std::shared_ptr<CPathpoint> GetStopPathpoint(int angle);
    // Closes every connected pathpoint and opens the one the rotator faces.
    void UpdatePathpointAccess();
    // The turn in play done at once (a skip).
    void FinishTurn();
    bool IsTurning() const { return m_AngleToRotate > 0.0f; }
    void SetMinigame(const std::shared_ptr<CBlocksMinigame>& minigame) { m_minigame = minigame; }

    reference_ptr<CPathpoint> m_TopConnectedPathpoint;
    reference_ptr<CPathpoint> m_BottomConnectedPathpoint;
    reference_ptr<CPathpoint> m_LeftConnectedPathpoint;
    reference_ptr<CPathpoint> m_RightConnectedPathpoint;
    bool m_CounterclockwiseRotation = false;
    int32_t m_RotatorAngle = 0;
    float m_AngleToRotate = 0.0f;
    uint32_t m_StepsToChangeRotation = 0;

private:
    // The connected pathpoint of a stop (0, 90, 180 or 270 degrees).
    std::shared_ptr<CPathpoint> PathpointAt(int degrees);
    void EndTurn();

    uint32_t m_stepsLeft = 0;
    std::weak_ptr<CBlocksMinigame> m_minigame;
};

class CBlocksMinigame : public CBaseMinigame {
    TOVIK_CLASS(CBlocksMinigame, CBaseMinigame)
public:
    CBlocksMinigame();
    ~CBlocksMinigame() override;

    void DetachAll() override;
    void FinishGame() override;
    void InitGame() override;
    // Every block on its correct pathpoint with its correct rotation, and the game finishes.
    void SolveOnSkip() override;

    bool IsAnyRotatorTurning();
    bool IsOverlappingAnotherBlock(const std::shared_ptr<CBlock>& block);
    std::shared_ptr<CBlock> FindBlockAt(const std::shared_ptr<CPathpoint>& pathpoint);
    // Finishes when every block is correct and nothing turns; run when a drag or a turn ends.
    void CheckWin();
    std::vector<std::shared_ptr<CBlock>> GetBlocks() const;

private:
    std::vector<std::weak_ptr<CPathpoint>> m_pathpoints;
    std::vector<std::weak_ptr<CBlock>> m_blocks;
    std::vector<std::weak_ptr<CBlocksRotator>> m_rotators;
};

} // namespace Tovik
