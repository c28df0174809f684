// The intersecting circles: rings of coloured pieces on evenly spaced slots that overlap, so that a slot
// where two rims meet holds one piece of both rings; a drag turns a ring, which settles on the nearest slot
// and carries its pieces slot by slot into the other rings' shared slots. The board is solved when every
// ring holds its own colour on the slots it owns. In the editor the rings fit their radius to their pieces
// and the shared slots are excluded from one of the two rings. The board in play is kept in each ring's
// "Saved Piece Types", so a quit and a restart go on with the player's turns.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CIntersectingCirclesMinigame;
class IGfxImage2D;

// One shared slot: ring A's slot and ring B's slot at the same place (ring indices in "Connected
// Elements", -1 when implied), and the slot's position in B's frame.
struct SSharedSlot {
    int ringA = -1;
    int slotA = 0;
    int ringB = -1;
    int slotB = 0;
    vec2 position{0.0f, 0.0f};
};

class CCirclesMinigameElement : public CPanel {
    TOVIK_CLASS(CCirclesMinigameElement, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CCirclesMinigameElement();
    ~CCirclesMinigameElement() override;

    void Update(float dt) override;
    // The glasses follow the wheel's showing and hiding, but for the excluded slots, which stay empty.
    void UpdateGfxVisibility() override;
    void PrepareRender() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    // In play: the band of the rim, between the circle radius less and more the piece radius.
    bool HitTest(float x, float y) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    virtual float GetCircleRadius() const { return m_CircleRadius; }
    virtual const std::vector<vec2>& GetSlotPositions(bool force);
    virtual vec2 GetSlotPosition(int index, bool ideal);
    virtual vec2 LerpPoint(const vec2& a, const vec2& b, float t) const;
    // (R sin a, -R cos a): angle 0 straight up, growing clockwise.
    virtual vec2 GetPointAtAngle(float angle) const;
    // Every piece of this ring shown, the other rings' copies of its shared slots hidden.
    virtual void BeginTurn();
    virtual bool IsSolved() const;
    virtual void SetAllToOwnType();
    virtual void ApplyStartingTypes();

    void SetGame(const std::shared_ptr<CIntersectingCirclesMinigame>& game) { m_game = game; }
    std::shared_ptr<CIntersectingCirclesMinigame> GetGame() const { return m_game.lock(); }
    void SetPieceRadius(float radius);
    float GetPieceRadius() const { return m_pieceRadius; }
    // The slot's type (its image shows the type's picture); nothing for a slot the ring lacks.
    void SetPieceType(int index, int type);
    // The slot's type; 0 for a slot the ring lacks.
    int GetPieceType(int index) const;
    void AddExcludedPiece(int index);
    bool IsExcluded(int index) const;
    void BuildPieces();
    // "Number of pieces" brought to at most kMaxPieces (logged): a larger count is no board a player could
    // turn, and its int and float conversions would go wrong.
    void KeepPieceCountInBounds();
    // The excluded slots' glasses hidden.
    void HideExcludedPieces();
    // The slots' types written to "Saved Piece Types" (left empty, logged once, when a type does not fit
    // the saved form).
    void SaveTypes();
    // Whether "Saved Piece Types" gives a type to each slot of the built ring; the types are read into types.
    bool ReadSavedTypes(std::vector<int>& types, std::string& error) const;
    // Every piece |steps| slots on, clockwise for a positive count; the shared slots of the others follow.
    void ShiftPieces(int steps);
    // The target angle on the nearest whole slot (halves up).
    void SnapTarget();
    // Keeps in "Excluded Pieces" only the slots this ring shares, each once.
    void FilterExcludedPieces();
    // The step of one slot; 0 for a ring of no pieces.
    float SlotStep() const;
    bool IsBuilt() const { return m_built; }
    bool IsTurning() const { return m_target != 0.0f || m_travelled != 0.0f; }
    float GetTargetAngle() const { return m_target; }
    const std::deque<int>& GetPieceTypes() const { return m_types; }
    const std::deque<std::shared_ptr<IGfxImage2D>>& GetPieceImages() const { return m_images; }

    // The most pieces a ring holds (the saved form's limit).
    static constexpr uint32_t kMaxPieces = 256;

    uint32_t m_NumberOfPieces = 6;
    float m_CircleRadius = 0.0f;
    std::vector<int32_t> m_ExcludedPieces;
    int32_t m_PieceType = 0;
    std::vector<int32_t> m_StartingPieceTypes;
    std::string m_SavedPieceTypes;

private:
    void Announce(const char* field);
    // Each piece at its slot turned by the angle, upright and centred.
    void PlacePieces(float angle, bool ideal);
    void DrawWireframe();
    bool IsEditing() const;

    std::deque<int> m_types;
    std::deque<std::shared_ptr<IGfxImage2D>> m_images;
    std::vector<vec2> m_slots;
    float m_pieceRadius = 20.0f;
    std::weak_ptr<CIntersectingCirclesMinigame> m_game;
    float m_target = 0.0f;
    float m_travelled = 0.0f;
    bool m_dragging = false;
    bool m_built = false;
    // A slot step was made since the board was last tested.
    bool m_untested = false;
    bool m_unsavableLogged = false;
    vec2 m_lastDrag{0.0f, 0.0f};
};

class CIntersectingCirclesMinigame : public CBaseMinigame {
    TOVIK_CLASS(CIntersectingCirclesMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CIntersectingCirclesMinigame();
    ~CIntersectingCirclesMinigame() override;

    // A game loaded while it runs (a save in the middle) sets its board up as a start does.
    void InitGame() override;
    void PrepareRender() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void FinishGame() override;
    void OnGameStarted() override;
    // A board shuffled at its start (or saved so) that is solved: the game starts solved.
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Reset() override;
    // A ring turns.
    bool IsBusy() const override;

    virtual bool CirclesTouch(const std::shared_ptr<CCirclesMinigameElement>& a,
                              const std::shared_ptr<CCirclesMinigameElement>& b);
    virtual std::vector<SSharedSlot> FindSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& a,
                                                     const std::shared_ptr<CCirclesMinigameElement>& b);
    virtual std::vector<SSharedSlot> GetSharedSlotsOf(const std::shared_ptr<CCirclesMinigameElement>& ring);
    virtual std::vector<SSharedSlot> GetAllSharedSlots();
    virtual std::string GetPieceTexture(int type) const;
    virtual bool IsShowingTextures() const { return m_ShowTextures; }
    virtual bool IsRandomizeOnStart() const { return m_RandomizeOnStart; }
    virtual void PropagateShared(const std::shared_ptr<CCirclesMinigameElement>& ring);
    virtual void HideSharedCopies(const std::shared_ptr<CCirclesMinigameElement>& ring);
    virtual void AutoExclude();
    virtual void RefreshExclusions();
    virtual void PlayMoveSound();
    virtual void SetUpCircles();
    virtual void Shuffle();
    virtual void SolveBoard();
    virtual void CheckSolution();

    // Every built ring's types written to its "Saved Piece Types".
    void SaveBoard();
    // The saved board applied when every built ring's "Saved Piece Types" fits it; false (logged when a
    // saved board was there but does not fit) leaves the board as built.
    bool RestoreBoard();
    // Whether every built ring holds its own type on the slots it owns.
    bool IsBoardSolved() const;
    // The shuffle, drawn again while it leaves the board solved, then one ring turned a slot on.
    void ShuffleUnsolved();

    // The entry of "Connected Elements" (empty when it does not resolve).
    std::shared_ptr<CCirclesMinigameElement> Ring(size_t index) const;
    bool IsSetUp() const { return m_setUp; }

    float m_PieceRadius = 20.0f;
    bool m_RandomizeOnStart = true;
    bool m_ShowTextures = false;
    std::string m_MoveSound;
    std::vector<std::string> m_PieceTypeTextures;
    std::vector<reference_ptr<CCirclesMinigameElement>> m_ConnectedElements;

private:
    std::shared_ptr<CIntersectingCirclesMinigame> Self();

    bool m_setUp = false;
    // The board of this load was restored from the save, or dealt at the first start of this load.
    bool m_boardRestored = false;
    bool m_boardDealt = false;
};

} // namespace Tovik
