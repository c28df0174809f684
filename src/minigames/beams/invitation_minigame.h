// The invitation gears minigame: gears (items) waiting in the slots of two containers are taken and put on
// pins (item boxes) where they neither overlap the gears on the other pins beyond a tolerance nor cover
// another pin; with every pin holding its own gear all gears turn together for a while and the game
// finishes.
#pragma once

#include "game/items/item.h"
#include "game/items/item_box.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CInvitationMinigame;
class CPathWalker;

// A gear of the invitation: an item that, returned to the map, ends its flight at its holder.
class CInvitationGear : public CItem {
    TOVIK_CLASS(CInvitationGear, CItem)
    TOVIK_MINIGAME_LOOKUP()
public:
    CInvitationGear();
    ~CInvitationGear() override;

    // Its "OnReturnedToMap" actions (unless used up), then the holder's "ItemFlightEnd".
    void OnReturnedToMap() override;
};

// A pin a gear goes on, or a slot of a container (a pin linked to no game).
class CInvitationPin : public CItemBox {
    TOVIK_CLASS(CInvitationPin, CItemBox)
    TOVIK_MINIGAME_LOOKUP()
public:
    CInvitationPin();
    ~CInvitationPin() override;

    void Update(float dt) override;
    // The box's post-load; the pin's own "Hitmap file" is kept for when its gear is taken.
    void PostLoad() override;
    // The pin's own hit shape back once its gear is taken, then the box's grab.
    void GrabStart(SGrabGestureEventInfo* info) override;
    void InsertItem(const std::shared_ptr<CHierarchyObject>& item) override;
    void UseOnObject(const std::shared_ptr<CHierarchyObject>& item) override;
    // A question only: the box's answer and, on a pin of a game, the placement test. Nothing changes.
    bool CanInsertItem(const std::shared_ptr<CItem>& item) const override;

    // Whether the gear fits on this pin beside the gears of the game's other pins.
    bool FitsBesideTheOthers(const std::shared_ptr<CItem>& gear) const;
    // Whether the pin holds its own "Valid gear" (an empty one is held while the pin is empty).
    bool HoldsValidGear() const;
    // The item put on this pin through the box's insertion, taken first from the box that holds it.
    bool HandOver(const std::shared_ptr<CItem>& item);
    // The valid gear put on and the pin turned "Rotation length" times over duration seconds.
    void StartSpin(float duration, float length);
    void LinkTo(const std::shared_ptr<CInvitationMinigame>& game) { m_game = game; }
    std::shared_ptr<CInvitationMinigame> GetGame() const { return m_game.lock(); }
    bool IsSpinning() const { return m_spinDuration > 0.0f && m_spinElapsed < m_spinDuration; }

    reference_ptr<CItem> m_ValidGear;
    bool m_RotationDirection = true;

private:
    // After a successful insertion: the pin takes its gear's hit shape, and the game's solved test runs.
    void AfterInsert(const std::shared_ptr<CItem>& item);

    std::weak_ptr<CInvitationMinigame> m_game;
    std::string m_ownHitmapFile;
    float m_spinElapsed = 0.0f;
    float m_spinDuration = 0.0f;
    float m_spinStart = 0.0f;
    float m_spinTarget = 0.0f;
};

class CInvitationMinigame : public CBaseMinigame {
    TOVIK_CLASS(CInvitationMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CInvitationMinigame();
    ~CInvitationMinigame() override;

    // True while solved (the gears turn), else the base's answer.
    bool IsInFlight(float& remaining) const override;
    // A skip's flights end at once and a solved game finishes there and then.
    void FinishFlight() override;
    void Update(float dt) override;
    void DetachAll() override;
    // The pins of both groups linked to the game, once per load.
    void InitGame() override;
    // Every container slot takes its gear, and the widest of them is the reference for the spin.
    void OnGameStarted() override;
    // Wrong gears go back to free slots and the valid ones fly to their pins; the spin follows.
    void SolveOnSkip() override;

    // The pins of both groups, left then right.
    std::vector<std::shared_ptr<CInvitationPin>> Pins() const;
    // The solved test, after a gear went on a pin: every pin holds its valid gear (the pin just filled
    // counts as held).
    void CheckSolved(const CInvitationPin& filled);
    bool IsSolved() const { return m_solved; }
    bool IsSpinStarted() const { return m_spinStarted; }
    float GetReferenceGearWidth() const { return m_referenceWidth; }

    reference_ptr<CHierarchyObject> m_LeftPinGroup;
    reference_ptr<CHierarchyObject> m_RightPinGroup;
    reference_ptr<CHierarchyObject> m_LeftContainer;
    reference_ptr<CHierarchyObject> m_RightContainer;
    float m_Tolerance = 0.0f;
    static constexpr float kDefaultRotationTime = 2.0f;
    static constexpr float kDefaultSkipFlightTime = 1.0f;
    float m_RotationTime = kDefaultRotationTime;
    float m_RotationLength = 1.0f;
    float m_SkipFlightTime = kDefaultSkipFlightTime;

private:
    void SkipSide(const std::vector<std::shared_ptr<CInvitationPin>>& pins,
                  reference_ptr<CHierarchyObject>& container);
    void FlyTo(const std::shared_ptr<CItem>& gear, const std::shared_ptr<CHierarchyObject2D>& place);

    std::vector<std::shared_ptr<CInvitationPin>> m_leftPins;
    std::vector<std::shared_ptr<CInvitationPin>> m_rightPins;
    std::vector<std::shared_ptr<CPathWalker>> m_flights;
    bool m_solved = false;
    bool m_spinStarted = false;
    float m_winTime = 0.0f;
    float m_referenceWidth = 0.0f;
};

} // namespace Tovik
