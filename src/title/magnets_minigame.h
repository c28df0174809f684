// The magnets minigame: crystals rest at their homes; magnets within range draw them towards them (pulling)
// or push them away (pushing). The player drags the magnets inside the board ("m_Pole") so that every
// crystal rests in its slot at once; a crystal near its slot snaps onto it and lights its lamp.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CMagnetsMinigame;

// A magnet: dragged by the player, it pulls ("isPull") or pushes the crystals within range.
class CMagnetsMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CMagnetsMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CMagnetsMinigameElement();
    ~CMagnetsMinigameElement() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }

    vec2 m_CorrectLocation{0.0f, 0.0f};
    bool m_isPull = false;
};

// A crystal: every frame it moves to the average of its home and the magnets' proposals, and snaps into
// its "Slot" when near enough, lighting its "Light".
class CMagnetsMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CMagnetsMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CMagnetsMinigameOthers();
    ~CMagnetsMinigameOthers() override;

    void Update(float dt) override;
    // Where the magnets in reach bring the crystal in one frame from the point (the pull does not depend on
    // the frame's length).
    vec2 PulledPosition(const CMagnetsMinigame& owner, const vec2& p) const;
    // The frames with no move of a magnet bring the crystal within reach of its slot, so that it slots in.
    bool SlotsInWithNoMove(const CMagnetsMinigame& owner);

    vec2 m_CorrectLocation{0.0f, 0.0f};
    reference_ptr<CPanel> m_Slot;
    reference_ptr<CPanel> m_Light;

    bool m_inSlot = false;
    bool m_resting = false;
};

class CMagnetsMinigame : public CTitleMinigame {
    TOVIK_CLASS(CMagnetsMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    CMagnetsMinigame();
    ~CMagnetsMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // The first start records the homes, then the reset; a resume or a game loaded in play keeps its
    // homes and places.
    void OnGameStarted() override;
    // Every crystal slots in with no move of a magnet (the frames move each by the magnets in reach first):
    // the game starts solved, warned of.
    void CheckStartingBoard() override;
    // Every crystal and magnet back home, then the win test.
    void Reset() override;

    // Finishes when every crystal holds its slot.
    void CheckWin();
    // The point lies strictly inside "m_Pole".
    bool IsInsidePole(const vec2& point);

    const std::vector<std::shared_ptr<CMagnetsMinigameElement>>& GetMagnets() const { return m_magnets; }
    const std::vector<std::shared_ptr<CMagnetsMinigameOthers>>& GetCrystals() const { return m_crystals; }

    std::string m_CrystalSlotSound;
    std::string m_CrystalMoveSound;
    std::string m_DragStartSound;
    std::string m_DragEndSound;
    reference_ptr<CLabel> m_Label_1;
    reference_ptr<CLabel> m_Label_2;
    reference_ptr<CLabel> m_Label_3;
    reference_ptr<CLabel> m_Label_4;
    // The farthest a magnet's reach is taken to be: far beyond any board, and short enough that the pull's
    // sums stay numbers.
    static constexpr float kFarthestPull = 1.0e6f;
    float m_distanceToPull = 0.0f;
    float m_distanceOfChain = 0.0f;
    float m_distanceToSlotIn = 0.0f;
    reference_ptr<CPanel> m_Pole;

private:
    std::vector<std::shared_ptr<CMagnetsMinigameElement>> m_magnets;
    std::vector<std::shared_ptr<CMagnetsMinigameOthers>> m_crystals;
    CSetUpOnce m_setUp;
};

} // namespace Tovik
