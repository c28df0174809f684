// The positions minigame: pieces that each slide along their own row of slots, dragged from slot to slot
// along straight or curved paths, with one correct slot each. A check, asked for by the action
// CPositionMGCheckStateAction, judges the pieces one after another (correct, near or wrong texture), with an
// effect visiting each when "OnCheck FX" is set; every piece on its correct slot finishes the game.
#pragma once

#include "logic/actions/action_logic.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CParticleEffect2D;
class CPositionsMinigame;

class CPositionsMinigameElement : public CPanel {
    TOVIK_CLASS(CPositionsMinigameElement, CPanel)
public:
    // The share of a segment a dragged piece must pass before it counts as on the next slot.
    static constexpr float kSwitchShare = 0.55f;
    // Path units a second of a glide (a whole segment takes two seconds).
    static constexpr float kGlideSpeed = 0.5f;
    // How far along the chord a curved path's handles reach.
    static constexpr float kHandleFactor = 0.4f;

    CPositionsMinigameElement();
    ~CPositionsMinigameElement() override;

    // The piece's own operations, in slot order.
    // A correct slot other than the one it stands on (a piece with one slot keeps it); -1 without slots.
    virtual int RandomizeFinalPosition();
    // A random slot, stood on at once; -1 without slots.
    virtual int RandomizeStartingPosition();
    virtual vec2 EvaluatePath(std::vector<vec2> points, float t) const;
    virtual vec2 GetPathPoint(unsigned from, unsigned to, float t) const;
    // On the slot at once (with "End Move Sound"), or gliding there; an index off the list is ignored.
    virtual void MoveToSlot(unsigned index, bool atOnce);
    virtual int GetCurrentSlot() const { return m_StartingPosition; }
    virtual int GetFinalSlot() const { return m_FinalPosition; }
    // The correct, near or wrong texture by the distance to the correct slot.
    virtual void UpdateStateTexture();
    // Whether the piece stands on its correct slot; with fire the texture shows it and "OnCheckState" fires.
    virtual bool CheckState(bool fire);
    virtual vec2 GetSlotPosition(unsigned index) const;
    virtual unsigned GetSlotCount() const { return unsigned(m_Slots.size()); }

    // The control points of the path between two slots: two for a straight one, four for a curve, none
    // when either slot is off the list.
    std::vector<vec2> BuildPathControlPoints(unsigned from, unsigned to) const;
    // The path parameter (-1 .. 1) of a point measured along the chord between the two slots; -1 when the
    // path has no points or the point lies beyond the chord on both axes.
    float ProjectOnPath(unsigned from, unsigned to, const vec2& point) const;

    // The saved picture state (default, correct, near, wrong) kept on one of the four, warned of.
    void PostLoad() override;
    void Update(float dt) override;
    void PrepareRender() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;

    bool IsMoving() const { return m_moving; }
    int GetTargetSlot() const { return m_targetSlot; }

    int32_t m_StartingPosition = 0;
    int32_t m_FinalPosition = 0;
    bool m_BezierPath = false;
    bool m_AnimateMove = true;
    std::vector<vec2> m_Slots;
    int32_t m_CurrentTexture = 0;
    reference_ptr<CPositionsMinigame> m_Minigame;

private:
    // The minigame when it resolves, is active and runs no check; empty otherwise.
    std::shared_ptr<CPositionsMinigame> PlayingMinigame();
    // The pointer of a drag in the coordinates of "Position".
    vec2 PointerInParent(const SDragGestureEventInfo& info);
    // The side a dragged piece is on: the next slot's when it is nearer that path (measured from the
    // piece, or from the pointer when the two paths are about as near).
    bool NearerNext(const vec2& pointer, float tPrev, float tNext, vec2& onPrev, vec2& onNext);

    int m_targetSlot = 0;
    bool m_moving = false;
    float m_progress = 1.0f;
    // The piece moves itself: its position's change is no editor's move of its track.
    bool m_placing = false;
};

class CPositionsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPositionsMinigame, CBaseMinigame)
public:
    using ElementPtr = std::shared_ptr<CPositionsMinigameElement>;
    // The piece states, indices into "Element textures".
    static constexpr int kDefault = 0;
    static constexpr int kCorrect = 1;
    static constexpr int kNear = 2;
    static constexpr int kWrong = 3;

    CPositionsMinigame();
    ~CPositionsMinigame() override;

    // The game's own operations, in slot order.
    // Judges the next piece of the running check; nothing while no check runs.
    virtual void PerformCheck();
    virtual std::string GetElementTexture(int state) const;
    virtual void PlayStartMoveSound();
    virtual void PlayEndMoveSound();
    virtual void PlayCheckEffect(const vec2& worldPosition);
    virtual void StartCheck();
    virtual void SetupElements();
    virtual void PlaceAllAtFinal();
    virtual bool IsChecking() const { return m_checking; }
    virtual int GetNearDistance() const { return m_NearDistance; }

    void Update(float dt) override;
    void PrepareRender() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void FinishGame() override;
    void OnGameStarted() override;
    void SolveOnSkip() override;
    void Reset() override;
    // A check runs or a piece glides.
    bool IsBusy() const override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;

    // The pieces of "Elements" that resolve, in list order.
    std::vector<ElementPtr> ResolvedElements();
    // The configuration messages the editor shows for the board as it stands.
    std::vector<std::string> ConfigurationErrors();
    bool IsSetUp() const { return m_setUp; }
    // Whether the check waits for the effect to end its visit of a piece.
    bool IsWaitingForEffect() const { return m_waitingForEffect; }

    bool m_RandomizeStartingPositions = true;
    bool m_RandomizeSolution = true;
    int32_t m_NearDistance = 1;
    bool m_DisplayErrors = true;
    std::string m_StartMoveSound;
    std::string m_EndMoveSound;
    reference_ptr<CParticleEffect2D> m_OnCheckFX;
    std::vector<std::string> m_ElementTextures;
    std::vector<reference_ptr<CPositionsMinigameElement>> m_Elements;

private:
    // Judges pieces from the check index on until one waits for the effect's visit or the list ends.
    void CheckNext();

    bool m_setUp = false;
    bool m_allCorrect = false;
    size_t m_checkIndex = 0;
    bool m_checking = false;
    // The effect's visit of the piece being judged, and how long it may take before the check goes on.
    bool m_waitingForEffect = false;
    float m_effectTimeLeft = 0.0f;
};

class CPositionMGCheckStateAction : public CActionLogic {
    TOVIK_CLASS(CPositionMGCheckStateAction, CActionLogic)
public:
    // Starts the check of "Minigame" when it resolves; always true.
    bool Execute() override;

    reference_ptr<CPositionsMinigame> m_Minigame;
};

} // namespace Tovik
