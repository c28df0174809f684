// The jigsaw minigame: the designer's pieces (any minigame objects under "Blocks") remember where they stand
// as their solved places on the game's first start, get a random quarter turn and are laid along the home
// strips. The player picks a piece up (tap or drag), turns the held piece in quarter turns and lays it down
// close enough to its place with the right turn, where it snaps and stays; closed areas and a band at the
// bottom of the screen keep released pieces out. Pieces past "Not fake blocks count" are decoys. Every real
// piece in place, none held, wins.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class CMinigameObject;
class CScenario;
class CWidget;
class IHierarchyObject;
struct SEventCallInfo;

class CJigsawMinigame : public CBaseMinigame {
    TOVIK_CLASS(CJigsawMinigame, CBaseMinigame)
public:
    // A quarter turn, and the turn within which a piece counts as upright.
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr float kUprightTolerance = 0.08726646f;
    // The skip's flight of a piece onto its place and walk of a decoy off it, in seconds.
    static constexpr float kSkipFlightTime = 1.0f;

    CJigsawMinigame();
    ~CJigsawMinigame() override;

    void Update(float dt) override;
    void Leave() override;
    void DetachAll() override;
    void ReleaseGrabbedObject() override;
    void FinishGame() override;
    void InitGame() override;
    void OnGameStarted() override;
    // "Not fake blocks count" 0 asks no block for its place: warned of, from a map and from a save.
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    // The skip's flights of the pieces count as the game's own, and end with it; a board that is solved
    // then finishes at once.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;

    // The script functions the pieces' events and other objects' connections call.
    void BlockPressed(const SEventCallInfo& info);
    void BlockClicked(const SEventCallInfo& info);
    void OnBlockDragEnd(const SEventCallInfo& info);
    void DropHoldObject() { ReleaseGrabbedObject(); }
    void RotateBlockRight();
    void RotateBlockLeft();
    void OnMGRotationEnded(const SEventCallInfo& info);

    // Whether the piece lies on its solved place (within 1 unit when exact, else within "Final position
    // tolerance") turned upright; with checkOthers no other piece may already lie in place on that spot.
    bool CheckBlockPlace(const std::shared_ptr<CMinigameObject>& block, bool exact, bool checkOthers);
    bool IsBlockPlaced(const std::shared_ptr<CMinigameObject>& block, bool exact)
    {
        return CheckBlockPlace(block, exact, true);
    }
    // No piece held and every real piece exactly in place.
    bool IsSolved();
    // Where piece index starts on the home strips (screen point).
    vec2 GetStartPosition(size_t index) const;
    // The piece's index in the list; -1 when it is none of the game's pieces.
    int GetBlockIndex(const std::shared_ptr<CMinigameObject>& block) const;
    const std::vector<std::shared_ptr<CMinigameObject>>& GetBlocks() const { return m_blocks; }
    const std::shared_ptr<CMinigameObject>& GetHeldBlock() const { return m_heldBlock; }
    // The nearest quarter turn to the angle (halves away from zero), within one full turn either way.
    static float SnapToQuarterTurn(float rotation);
    // Whether the angle counts as upright: within 5 degrees of a whole turn, reduced into [-45, 315).
    static bool IsUpright(float rotation);

    reference_ptr<IHierarchyObject> m_Blocks;
    float m_FinalPositionTolerance = 15.0f;
    reference_ptr<CScenario> m_HoldBlockScenario;
    reference_ptr<CHierarchyObject> m_BlocksHomeParent;
    int32_t m_BottomBorder = 100;
    reference_ptr<CWidget> m_ClosedArea1;
    reference_ptr<CWidget> m_ClosedArea2;
    reference_ptr<CWidget> m_ClosedArea3;
    reference_ptr<CWidget> m_ClosedArea4;
    // The class's "Not fake blocks count": more than any board holds, so every block is a real one.
    static constexpr int32_t kEveryBlockReal = 1000;
    int32_t m_NotFakeBlocksCount = kEveryBlockReal;
    std::vector<reference_ptr<CMinigameObject>> m_blocksVec;
    std::vector<reference_ptr<CWidget>> m_blockHomeVec;
    bool m_CorrectPieceToBottom = false;

private:
    // Whether the game takes the player's moves now: active, not finished, not skipped.
    bool IsTakingMoves() const;
    bool IsRealBlock(int index) const { return index >= 0 && index < m_NotFakeBlocksCount; }
    std::shared_ptr<CMinigameObject> SenderBlock(const SEventCallInfo& info) const;
    // The piece's solved place on the screen.
    vec2 SolvedScreenPoint(const std::shared_ptr<CMinigameObject>& block);
    void LayDownBlock(const std::shared_ptr<CMinigameObject>& block, bool snap);
    // Lays the piece down when it fits (then "OnBlockLaidDownRight"); whether it did.
    bool LayDownIfPlaced(const std::shared_ptr<CMinigameObject>& block);
    void ShuffleBlocks();
    void RestoreFixedBlocksOrder();
    void PlayHoldScenario(bool start);
    void TurnHeldBlock(float angle);
    void WireBlocks();

    std::vector<std::shared_ptr<CMinigameObject>> m_blocks;
    std::shared_ptr<CMinigameObject> m_heldBlock;
    std::vector<std::shared_ptr<CWidget>> m_homes;
    // Where the held piece was taken up, in the game's own coordinates.
    vec2 m_pressPosition;
};

} // namespace Tovik
