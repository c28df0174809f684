// The nodes minigame: nodes joined by lines, played in three rounds. The player drags the nodes around a
// bounded board (four corners of it are out of bounds); each line stays stretched between its two
// connectors, and a lamp lights while a line passes over it. A round is complete when every lamp of that
// round is lit at once; "Start_round_2" and "Start_round_3" let the content change the board, and the third
// completed round wins.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CNodesMinigame;

// A node: dragged by the player; a drop outside the board or in one of its corners goes back.
class CNodesMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CNodesMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CNodesMinigameElement();
    ~CNodesMinigameElement() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }

    vec2 m_home{-1.0f, -1.0f};
    vec2 m_dragStart{0.0f, 0.0f};
};

// A lamp: lit while a line passes over it; it counts in its "round".
class CNodesMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CNodesMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CNodesMinigameOthers();
    ~CNodesMinigameOthers() override;

    void Update(float dt) override;

    reference_ptr<CPanel> m_on_panel;
    reference_ptr<CPanel> m_off_panel;
    float m_radius = 0.0f;
    int m_round = 0;

    vec2 m_home{-1.0f, -1.0f};
    bool m_lit = false;
};

// A line: it starts at "connector_1" and points at "connector_2"; its "runner" probes it for lamps.
class CNodesMinigameLines : public CTitlePanel {
    TOVIK_CLASS(CNodesMinigameLines, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CNodesMinigameLines();
    ~CNodesMinigameLines() override;

    // Follows its connectors, also in the editor.
    void Update(float dt) override;

    reference_ptr<CPanel> m_connector_1;
    reference_ptr<CPanel> m_connector_2;
    reference_ptr<CPanel> m_runner;

    vec2 m_home{-1.0f, -1.0f};
};

class CNodesMinigame : public CTitleMinigame {
    TOVIK_CLASS(CNodesMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kLastRound = 3;
    static constexpr int kDragLayer = 13;
    static constexpr int kRestLayer = 7;

    CNodesMinigame();
    ~CNodesMinigame() override;

    void DetachAll() override;
    void InitGame() override;
    // The first start since loading takes the pieces' places as their homes; a game's very first start
    // begins round 1 ("Start_round_1") and resets; a resume or a game loaded in play keeps its round.
    void OnGameStarted() override;
    // Every lamp reached by a line where the pieces stand (as a start or a save left them): the game starts
    // solved (warned of).
    void CheckStartingBoard() override;
    // The lamps, nodes and lines back home, then the round test.
    void Reset() override;

    void CheckRound();
    bool IsLampTouched(const CNodesMinigameOthers& lamp);
    // The drop point lies strictly inside the borders and outside the four corner triangles.
    bool AcceptsDrop(const vec2& point) const;
    void SetDragLayer(bool dragging);

    std::string m_LightOnSound;
    std::string m_LightOffSound;
    std::string m_DragStartSound;
    std::string m_DragEndSound;
    std::string m_NotUsed;
    int m_LeftBorderX = 0;
    int m_RightBorderX = 0;
    int m_TopBorderY = 0;
    int m_BotBorderY = 0;
    // The round in play (0 before the first start), saved so that a game loaded in play goes on in it.
    int m_Round = 0;

private:
    std::vector<std::shared_ptr<CNodesMinigameElement>> m_nodes;
    std::vector<std::shared_ptr<CNodesMinigameOthers>> m_lamps;
    std::vector<std::shared_ptr<CNodesMinigameLines>> m_lines;
    CSetUpOnce m_setUp;
};

// Whether the point lies strictly inside the triangle a, b, c (given with a positive orientation).
bool PointInTriangle(const vec2& point, const vec2& a, const vec2& b, const vec2& c);

} // namespace Tovik
