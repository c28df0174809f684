// The harbour minigame: ships shunted between harbours joined by links. A click or a drag along the way
// sends a ship from an unlocked harbour to the first linked harbour that is free; a docking ship raises
// good or bad docking events, and the game is won when every harbour holds the ship that belongs there.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CHarbor;
class CHarborMinigame;

// A ship: lies in its "Current Harbor", sails to a destination harbour at its speed.
class CHarborMGShip : public CPanel {
    TOVIK_CLASS(CHarborMGShip, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CHarborMGShip();
    ~CHarborMGShip() override;

    void Update(float dt) override;
    // A trip under way is the ship's flight: a pass that finishes the map's flights (the save's settle, a
    // skip that puts a carried ship down first) docks it in the harbour it sails to.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    void HandleMouseEnter(const WidgetPtr& from, const vec2* position) override;
    void HandleMouseLeave(const WidgetPtr& to, const vec2* position) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Drag, then tap, while the ship can sail; nothing otherwise.
    void GetExpectedGestures(std::set<int>& gestures) override;

    bool CanMove();
    void SetCurrentHarbor(const std::shared_ptr<CHarbor>& harbor);
    // Stops where the ship stands and forgets its destination.
    void StopMoving();
    bool IsMoving() const { return m_moving; }
    std::shared_ptr<CHarbor> GetDestination() const { return m_destination.lock(); }

    reference_ptr<CHarbor> m_CurrentHarbor;
    int32_t m_OverCursor = 0;

private:
    // The owner's "Ship Speed" when the current harbour's owner is alive.
    void TakeOwnersSpeed(CHarbor& from);
    // In the harbour: there, lying in it, and the harbour told.
    void Dock(const std::shared_ptr<CHarbor>& to);

    float m_speed = 400.0f;
    bool m_moving = false;
    std::weak_ptr<CHarbor> m_destination;
};

// A harbour: holds one ship ("Cur Ship") and names the ship that belongs there ("Dest Ship").
class CHarbor : public CPanel {
    TOVIK_CLASS(CHarbor, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CHarbor();
    ~CHarbor() override;

    // The harbour's ship is put in it.
    void Enter() override;
    void PrepareRender() override;
    // An edit of "Links" drops duplicate links and links to itself, and links the harbours back.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    std::shared_ptr<CHarbor> FindFreeLinkedHarbor();
    void SetCurShip(const std::shared_ptr<CHarborMGShip>& ship);
    void DockShip();
    bool IsSolved();
    void PlaceDestShip();
    void RemoveDuplicateLinks();
    void SetOwner(const std::shared_ptr<CHarborMinigame>& owner) { m_owner = owner; }
    std::shared_ptr<CHarborMinigame> GetOwner() const { return m_owner.lock(); }
    void PlayStartSound();

    std::vector<reference_ptr<CHarbor>> m_Links;
    reference_ptr<CHarborMGShip> m_CurShip;
    reference_ptr<CHarborMGShip> m_DestShip;
    bool m_HarborLocked = true;

private:
    std::weak_ptr<CHarborMinigame> m_owner;
};

class CHarborMinigame : public CBaseMinigame {
    TOVIK_CLASS(CHarborMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CHarborMinigame();
    ~CHarborMinigame() override;

    // Locks every harbour and finishes when each holds the ship that belongs there.
    virtual void CheckSolution();
    virtual void PlayStartSound();
    virtual void PlayDockSound();

    void PostLoad() override;
    void FinishGame() override;
    // Collects the subtree's harbours and unlocks them.
    void OnGameStarted() override;
    // Puts every expected ship in its harbour and finishes.
    void SolveOnSkip() override;
    void Reset() override;

    void CollectHarbors(const std::shared_ptr<CHierarchyObject>& object);
    std::vector<std::shared_ptr<CHarbor>> GetHarbors() const;

    std::string m_ShipStartSound;
    std::string m_ShipDockSound;
    float m_ShipSpeed = 400.0f;

private:
    void TakeUpHarbors();

    std::vector<std::weak_ptr<CHarbor>> m_harbors;
};

} // namespace Tovik
