// The move tokens minigame: tokens stand on slots joined by links; a click or a drag moves a token one hop
// along a link into a free linked slot, and the game finishes once every slot that demands a list of
// attributes holds a token with the same list.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CMoveTokensMinigame;
class CMoveTokensMGToken;

// Two attribute lists match when they hold the same values in the same order.
bool AttributesEqual(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

class CMoveTokensMGSlot : public CPanel {
    TOVIK_CLASS(CMoveTokensMGSlot, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveTokensMGSlot();
    ~CMoveTokensMGSlot() override;

    // Puts the occupant on this slot, at rest.
    void Enter() override;
    void OnGfxResourcesLoaded() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // The linked slots that hold no token; none while this slot is locked.
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> GetFreeLinkedSlots();
    // Replaces the occupant; a token that leaves fires the moved events.
    void SetOccupant(const std::shared_ptr<CMoveTokensMGToken>& token);
    // The placed events here and on the minigame, then its solution check and end sound.
    void OnTokenArrived();
    // No demand, or an occupant with the demanded attributes.
    bool IsSatisfied();
    // The skip: the "Game Skipped Token" becomes the occupant and stands here.
    void PlaceSkippedToken();
    // Drops links to this slot itself and repeated links, keeping the order.
    void RemoveDuplicateLinks();
    void SetMinigame(const std::shared_ptr<CMoveTokensMinigame>& game) { m_minigame = game; }
    std::shared_ptr<CMoveTokensMinigame> GetMinigame() const { return m_minigame.lock(); }
    void PlayStartMoveSound();

    std::vector<reference_ptr<CMoveTokensMGSlot>> m_Links;
    reference_ptr<CMoveTokensMGToken> m_StartingToken;
    reference_ptr<CMoveTokensMGToken> m_GameSkippedToken;
    std::vector<int32_t> m_Attributes;
    bool m_SlotIsLocked = true;

private:
    std::weak_ptr<CMoveTokensMinigame> m_minigame;
};

class CMoveTokensMGToken : public CPanel {
    TOVIK_CLASS(CMoveTokensMGToken, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveTokensMGToken();
    ~CMoveTokensMGToken() override;

    void Update(float dt) override;
    // A move under way is the token's flight: a pass that finishes the map's flights (the save's settle, a
    // skip that puts a carried token down first) lands it on the slot it travels to.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void OnGfxResourcesLoaded() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void GetExpectedGestures(std::set<int>& gestures) override;

    // At rest on a slot that resolves and has a free linked slot.
    bool CanMove();
    void SetCurrentSlot(const std::shared_ptr<CMoveTokensMGSlot>& slot);
    // At rest: not travelling, no target.
    void Rest();
    // On the slot: there, it stands on it and the slot is told.
    void Arrive(const std::shared_ptr<CMoveTokensMGSlot>& target);
    bool IsMoving() const { return m_moving; }

    reference_ptr<CMoveTokensMGSlot> m_CurrentSlot;
    std::vector<int32_t> m_Attributes;
    int32_t m_OverCursor = 0;

private:
    // The minigame's "Token Speed", when the current slot has a minigame.
    void TakeSpeed(const std::shared_ptr<CMoveTokensMGSlot>& slot);

    float m_speed = 400.0f;
    bool m_moving = false;
    std::weak_ptr<CMoveTokensMGSlot> m_target;
};

class CMoveTokensMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMoveTokensMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMoveTokensMinigame();
    ~CMoveTokensMinigame() override;

    void PostLoad() override;
    void FinishGame() override;
    // Collects the slots again and unlocks them.
    void OnGameStarted() override;
    void SolveOnSkip() override;
    void Reset() override;

    // Finishes the game when every slot is satisfied.
    void CheckSolution();
    void PlayTokenStartMoveSound();
    void PlayTokenEndMoveSound();
    void CollectSlots(std::vector<std::weak_ptr<CMoveTokensMGSlot>>& slots);
    float GetTokenSpeed() const { return m_TokenSpeed; }

    std::string m_TokenStartMoveSound;
    std::string m_TokenEndMoveSound;
    float m_TokenSpeed = 400.0f;

private:
    // Collects the slots and hands each this minigame (and unlocks them at a start).
    void TakeSlots(bool unlock);
    void LockSlots();

    std::vector<std::weak_ptr<CMoveTokensMGSlot>> m_slots;
};

} // namespace Tovik
