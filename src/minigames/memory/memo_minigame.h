// The memo minigame: pairs of face-down pieces dealt over the place markers under "Objects Root"; two
// clicked pieces of one type are collected (their "End" scenario, then a collect effect flies off), two of
// different types turn back; the game finishes with the last pair.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;
class CScenario;
class CWidget;

class CMemoMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMemoMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMemoMinigame();
    ~CMemoMinigame() override;

    // Runs the framework's update, then deletes the collect effects whose time is up.
    void Update(float dt) override;
    // Turns an open selection back at once.
    void Leave() override;
    // Deals the board once per game: not again after a pause, nor after a load of a dealt board.
    void OnGameStarted() override;
    // A game loaded from a save made while it ran is active already and its start does nothing: its pieces
    // are connected here.
    void InitGame() override;
    void Reset() override {}

    void ObjectSelected(const SEventCallInfo& info, vec2 at);
    void CheckSelected();
    void DoCollectEffect(const SEventCallInfo& info);

    reference_ptr<CHierarchyObject> m_ObjectsRoot;
    reference_ptr<CWidget> m_PieceTemplate;
    std::vector<std::string> m_Textures;
    std::string m_SelectSound;
    std::string m_ProperSelectSound;
    std::string m_WrongSelectSound;
    reference_ptr<CHierarchyObject2D> m_CollectEffect;
    reference_ptr<CHierarchyObject2D> m_FlightDestinationObject;
    int32_t m_Pairs = 0;
    reference_ptr<CWidget> m_Selected1;
    reference_ptr<CWidget> m_Selected2;

private:
    struct SPendingEffect {
        float timeLeft;
        std::weak_ptr<CHierarchyObject2D> effect;
    };

    void Deal();
    // The pairs of pieces the board holds (its type-tagged pieces under "Objects Root", two a pair).
    int32_t PairsHeld();
    void ConnectPieces();

    std::vector<SPendingEffect> m_pendingEffects;
    CSetUpOnce m_dealt;
};

} // namespace Tovik
