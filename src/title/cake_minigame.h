// The cake minigame: a colouring puzzle. Each piece of the cake shows one of four colours and a click moves
// it on to the next; the game finishes after the click that leaves no piece with the colour of a piece its
// "connected panels" name (by the tag of the panel named).
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CCakeMinigame;

class CCakeMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CCakeMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kColours = 4;

    CCakeMinigameElement();
    ~CCakeMinigameElement() override;

    // A "current state" outside the four colours is brought onto the nearer one.
    void PostLoad() override;
    // In the editor the piece shows its configured colour every frame.
    void Update(float dt) override;
    // A left click or a touch moves the piece on to the next colour, then the win test runs.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // The texture of the state with the piece's tag: "Minigame_cake_<colour>_<tag>.png"; empty outside
    // 0..3.
    std::string TextureForState(int state) const;
    // The neighbours the entries of "connected panels" name, from the pieces of the game.
    void LinkNeighbours(const std::vector<std::shared_ptr<CCakeMinigameElement>>& pieces);
    bool SharesColourWithNeighbour() const;
    bool HasNeighbours() const { return !m_neighbours.empty(); }

    int m_CurrentState = 0;
    std::vector<reference_ptr<CPanel>> m_ConnectedPanels;
    vec2 m_startPosition{-1.0f, -1.0f};

private:
    std::vector<std::weak_ptr<CCakeMinigameElement>> m_neighbours;
};

// A further panel of the cake (decoration): it only reacts to the pointer.
class CCakeMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CCakeMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CCakeMinigameOthers();
    ~CCakeMinigameOthers() override;
};

class CCakeMinigame : public CTitleMinigame {
    TOVIK_CLASS(CCakeMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    CCakeMinigame();
    ~CCakeMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // Records where the pieces stand and links each to the pieces its entries name.
    void OnGameStarted() override;
    // The pieces go back to where they stood at the start (nothing before the first start); their colours
    // stay.
    void Reset() override;

    // Finishes when no piece shares its colour with a neighbour.
    void CheckSolved();
    // The label shows the state the piece clicked last moved to.
    void ShowState(int state);

    const std::vector<std::shared_ptr<CCakeMinigameElement>>& GetPieces() const { return m_pieces; }

    reference_ptr<CLabel> m_Label;
    std::string m_SelectSound;

private:
    std::vector<std::shared_ptr<CCakeMinigameElement>> m_pieces;
    std::vector<std::shared_ptr<CCakeMinigameOthers>> m_others;
    bool m_started = false;
};

} // namespace Tovik
