// The gather minigame: tiles of three colours, dealt from one template tile at random over the pole. A
// dragged tile carries a range that gathers (hides) every tile of its colour it reaches and grows with each,
// while it slowly shrinks back; touching another colour or leaving the pole spoils the drag and scatters the
// gathered tiles again. Releasing the tile removes it with what it gathered (a cancelled drag, nothing); the
// game finishes when no tile is left.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CGatherMinigame;

// A tile: its colour is its tag ("red", "green" or "blue"); its "Range panel" shows and sizes its range.
class CGatherMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CGatherMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CGatherMinigameElement();
    ~CGatherMinigameElement() override;

    // While dragged the range shrinks back towards the starting range, a step a frame.
    void Update(float dt) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    // A cancelled drag (a skip's or a reset's, which puts the carry back) gathers nothing.
    void DragCancel(SDragGestureEventInfo* info) override;

    // The range's radius: the range panel's scale times half its width (0 without a range panel).
    float RangeRadius();
    void SetRangeScale(float scale);

    reference_ptr<CPanel> m_RangePanel;

    bool m_gathered = false;
    bool m_picked = false;
    bool m_dragged = false;
};

// A further panel of the game: it only reacts to the pointer.
class CGatherMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CGatherMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CGatherMinigameOthers();
    ~CGatherMinigameOthers() override;
};

class CGatherMinigame : public CTitleMinigame {
    TOVIK_CLASS(CGatherMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    CGatherMinigame();
    ~CGatherMinigame() override;

    // The most tiles of one colour a start deals: 768 tiles of 32 pixels cover a 1024 x 768 screen, and a
    // larger count is kept to this, logged.
    static constexpr int kMaxTilesOfAColour = 256;

    void DetachAll() override;
    // The tiles and panels of the board; a game loaded after its deal takes up the tiles it saved, the
    // hidden ones gathered.
    void InitGame() override;
    // The first start deals the tiles from the template (a game loaded after its deal keeps the tiles it
    // saved); later starts keep the board.
    void OnGameStarted() override;
    // Tiles dealt, and none of them: the game starts solved.
    void CheckStartingBoard() override;
    // Every tile back in play, shown where it lies; an empty board finishes.
    void Reset() override;

    // A copy of the template (with its subtree) under the parent, its range panel its own copy's.
    std::shared_ptr<CGatherMinigameElement>
    CloneTemplateTile(const std::shared_ptr<CGatherMinigameElement>& tile,
                      const std::shared_ptr<CHierarchyObject>& parent);
    // Spoils the drag: the dragged tile's range back to the start, the gathered tiles scattered again.
    void DropPickedTiles();
    // Undoes the drag: the dragged tile and what it gathered back in play where they lay, its range as at
    // the start and hidden.
    void PutDragBack();
    // Ends the drag: the dragged tile and what it gathered leave the board; no tile left finishes.
    void CommitGather();
    // The tiles the dragged one reaches: its colour gathered, another colour within half its width spoils.
    void GatherAround(CGatherMinigameElement& dragged);
    // The point lies strictly inside the pole.
    bool IsInsidePole(const vec2& point);

    const std::vector<std::shared_ptr<CGatherMinigameElement>>& GetTiles() const { return m_tiles; }

    std::string m_LightSound;
    std::string m_DragStartSound;
    std::string m_DragEndSound;
    std::string m_NotUsedSound;
    reference_ptr<CLabel> m_Label_1;
    reference_ptr<CLabel> m_Label_2;
    reference_ptr<CLabel> m_Label_3;
    reference_ptr<CLabel> m_Label_4;
    float m_decreaseRangeByTime = 0.0f;
    float m_increaseRangeOnPick = 0.0f;
    float m_startingRange = 0.0f;
    reference_ptr<CPanel> m_Pole;
    int m_redTilesCount = 0;
    int m_greenTilesCount = 0;
    int m_blueTilesCount = 0;
    // The tiles were dealt and the template deleted (saved, so that a loaded game does not deal again).
    bool m_TilesDealt = false;

private:
    bool DealTiles();
    void PlaceAtRandom(CGatherMinigameElement& tile);

    std::vector<std::shared_ptr<CGatherMinigameElement>> m_tiles;
    std::vector<std::shared_ptr<CGatherMinigameOthers>> m_others;
    CSetUpOnce m_setUp;
};

} // namespace Tovik
