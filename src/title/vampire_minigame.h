// The vampire minigame: a covering puzzle in three rounds on a grid of up to 11 x 11 cells. The player
// drags pieces from their homes onto free cells; a placed piece covers its cell and reaches out the ways it
// is made for until a block stops it. A round is complete when every visible cell that is no block is
// covered; "Start_round_2" and "Start_round_3" let the content change the board, and the third completed
// round wins. Cells play idle animations ("FireIdleAnimation") at random intervals.
#pragma once

#include "reflection/reference_ptr.h"
#include "title/title_pieces.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CVampireMinigame;

// A piece: it covers the cell it is placed on and reaches out the ways its flags give.
class CVampireMinigameElement : public CTitlePanel {
    TOVIK_CLASS(CVampireMinigameElement, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CVampireMinigameElement();
    ~CVampireMinigameElement() override;

    void DragStart(SDragGestureEventInfo* info) override;
    void DragUpdate(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    // A left click or a touch selects the piece, or drops the selection.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    vec2 m_CorrectLocation{0.0f, 0.0f};
    bool m_goesUp = false;
    bool m_goesDown = false;
    bool m_goesLeft = false;
    bool m_goesRight = false;

    bool m_placed = false;
    bool m_dragging = false;
    int m_row = 0;
    int m_column = 0;
};

// A cell: its row ("Matrix_x"), column ("Matrix_y"), whether it is a block, and its two faces.
class CVampireMinigameOthers : public CTitlePanel {
    TOVIK_CLASS(CVampireMinigameOthers, CPanel)
    TOVIK_TITLE_LOOKUP()
public:
    CVampireMinigameOthers();
    ~CVampireMinigameOthers() override;

    // Fires "FireIdleAnimation" when its time on the game's clock has come (not in the editor).
    void Update(float dt) override;

    bool m_isItBlock = false;
    int m_Matrix_x = 0;
    int m_Matrix_y = 0;
    reference_ptr<CPanel> m_human_face;
    reference_ptr<CPanel> m_mage_face;

    bool m_covered = false;
    float m_nextIdleTime = 0.0f;
};

class CVampireMinigame : public CTitleMinigame {
    TOVIK_CLASS(CVampireMinigame, CBaseMinigame)
    TOVIK_TITLE_LOOKUP()
public:
    static constexpr int kGridSize = 11;
    static constexpr int kLastRound = 3;

    CVampireMinigame();
    ~CVampireMinigame() override;

    void DetachAll() override;
    // The game's clock runs in every update.
    void Update(float dt) override;
    void InitGame() override;
    // The first start since loading: round 1, the pieces' places their homes (a game saved in play takes up
    // its round and the pieces standing on cells instead); a resume keeps the board.
    void OnGameStarted() override;
    // The selection dropped, the pieces home (keeping their placements), the cover.
    void Reset() override;

    void UpdateCover(bool checkRound = true);
    void SetCellCovered(CVampireMinigameOthers& cell, bool covered);
    void CheckRound();
    std::shared_ptr<CVampireMinigameOthers> FindCellAt(const vec2& point);
    void PlacePiece(CVampireMinigameElement& piece, const CVampireMinigameOthers& cell);
    std::shared_ptr<CVampireMinigameElement> GetSelectedPiece() const { return m_selected.lock(); }
    void SetSelectedPiece(const std::shared_ptr<CVampireMinigameElement>& piece);
    // The marker on the cell (or both hidden without one): green on a free cell, red on any other.
    void ShowMarker(const std::shared_ptr<CVampireMinigameOthers>& cell);
    float GetElapsedTime() const { return m_elapsed; }
    // The time after now at which a cell next plays its idle animation.
    float DrawIdleInterval() const;

    const std::vector<std::shared_ptr<CVampireMinigameElement>>& GetPieces() const { return m_pieces; }
    const std::vector<std::shared_ptr<CVampireMinigameOthers>>& GetCells() const { return m_cells; }

    std::string m_SelectSound;
    std::string m_DragStartSound;
    std::string m_DragEndSound;
    std::string m_InputSound;
    reference_ptr<CPanel> m_green;
    reference_ptr<CPanel> m_red;
    float m_MinAnimPlayTime = 0.0f;
    float m_MaxAnimPlayTime = 0.0f;
    reference_ptr<CLabel> m_label;
    // The round in play (0 before the first start), saved so that a game loaded in play goes on in it.
    int m_Round = 0;

private:
    void CheckCells();
    void TakeUpSavedBoard();

    std::vector<std::shared_ptr<CVampireMinigameElement>> m_pieces;
    std::vector<std::shared_ptr<CVampireMinigameOthers>> m_cells;
    std::weak_ptr<CVampireMinigameElement> m_selected;
    CSetUpOnce m_setUp;
    float m_elapsed = 0.0f;
};

} // namespace Tovik
