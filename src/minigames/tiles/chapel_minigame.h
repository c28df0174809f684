// The chapel minigame: heads on the statues of a chapel, swapped about on the first start; the player puts
// them back by exchanging heads (a click takes a head into the cursor and a click on another head or an
// empty place puts it there; on a touch screen a head is dragged onto another). A missing head (one that
// holds an active game object) shows no picture until the scene tells the game it was inserted. Every head
// within 5 of the place the designer gave it, and none moving, wins.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CCustomAction;
class CGameObject;
class CMinigameObject;
class CParticleEffect2D;
class CPathWalker;
struct SDragGestureEventInfo;
struct SEventCallInfo;

// One head: its widget, the walk of its last move and, for a missing head, its game object. Positions are
// scene (world) positions, so heads on different statues compare directly.
class CHeadElement : public CBaseMinigameElement {
public:
    // On the first initialisation the head's place is stored as its own ("Position saved").
    CHeadElement(const std::shared_ptr<CMinigameObject>& widget, bool firstInitialisation);

    // The end of a running move, else where the head stands.
    vec2 GetPosition() const override;
    void SetPosition(const vec2& position) override;
    bool IsInPlace() const override;
    int GetEnabledOverCursor() const override { return 2; }
    // No widget, or a widget without a picture (a head held or missing).
    bool IsEmpty() const;
    bool IsMoving() const;
    vec2 GetSavedPosition() const;
    void SetMoveWalker(const std::shared_ptr<CPathWalker>& walker) { m_moveWalker = walker; }
    void FinishMove();
    void ClearTexture();
    void RestoreTexture();
    // Links an active game object (the head is missing until it is no longer active) and empties the head.
    void SetGameObject(const std::shared_ptr<CGameObject>& object);
    bool HasActiveGameObject() const;
    // The linked object no longer active: unlinked, the head's picture back, the object taking no input.
    bool CheckInserted();

private:
    std::weak_ptr<CPathWalker> m_moveWalker;
    std::weak_ptr<CGameObject> m_gameObject;
};

class CChapelMinigame : public CBaseMinigame {
    TOVIK_CLASS(CChapelMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    using HeadPtr = std::shared_ptr<CHeadElement>;

    // A head within this of its own place is in place.
    static constexpr float kInPlaceDistance = 5.0f;
    static constexpr float kFlyBackTime = 0.3f;
    static constexpr float kSwapTime = 0.4f;
    static constexpr float kSkipTime = 1.0f;
    static constexpr int kShuffleRounds = 100;

    CChapelMinigame();
    ~CChapelMinigame() override;

    void Update(float dt) override;
    // Every walk ends at once, and heads then all home finish (the fast-forward's skip ends so).
    void FinishFlight() override;
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    void DetachAll() override;
    void ReleaseGrabbedObject() override;
    void InitGame() override;
    void OnGameStarted() override;
    // The heads as they will be played, mixed at the first start or as a save left them, every one in its
    // place: the game starts solved.
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    // The scene's call after a missing head's object was used up: each head whose object is no longer
    // active gets its picture back.
    virtual void HeadInserted();

    void HeadPressed(const SEventCallInfo& info);
    void HeadGameObjectPressed(const SEventCallInfo& info);
    void OnMGGetExpectedGestures(const SEventCallInfo& info);
    void HeadDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void HeadDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void HeadDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void HeadDragCancel(const SEventCallInfo& info, SDragGestureEventInfo* drag);

    HeadPtr FindHead(const std::shared_ptr<CMinigameObject>& widget) const;
    bool CheckWin() const;
    bool AnyHeadInPlace() const;
    // Solved: every head loses its input and the game finishes.
    void FinishIfSolved();
    void Shuffle();
    const std::vector<HeadPtr>& GetHeads() const { return m_heads; }
    const HeadPtr& GetHeldHead() const { return m_held; }
    bool IsClickHold() const { return m_clickHold; }
    bool IsTouchMode() const { return m_touchMode; }

    reference_ptr<CParticleEffect2D> m_MissingHeadInsertedParticleEffect;
    reference_ptr<CParticleEffect2D> m_HeadInsertedParticleEffect;
    reference_ptr<CParticleEffect2D> m_HeadPickedParticleEffect;
    bool m_CanShuffleKeyElement = true;
    reference_ptr<CCustomAction> m_InsertHeadAction;
    bool m_IdiotMode = false;

private:
    void MoveHeadTo(const HeadPtr& head, const vec2& point, float duration);
    void EnableHeads(bool enable);
    void HeadClicked(const HeadPtr& head);
    void PickHead(const HeadPtr& head);
    void PlacePickedHead(const HeadPtr& target);
    // The custom action, and in "Idiot mode" the lock of the head that came home.
    void AfterInsert(const HeadPtr& placed);
    void PlayEffect(reference_ptr<CParticleEffect2D>& effect, const HeadPtr& head);
    bool IsShuffleCandidate(const HeadPtr& head) const;
    bool HasItemInHand() const;

    HeadPtr m_held;
    vec2 m_start;
    bool m_clickHold = false;
    std::vector<HeadPtr> m_heads;
    bool m_pickEffect = true;
    bool m_touchMode = false;
};

} // namespace Tovik
