// The picross minigame: a nonogram on a grid of tile objects with clue labels beside and above it; a press
// fills or empties a tile, a row or column that matches the hidden picture locks, and the game is won when
// every tile matches. Three stages (a picture and a help image each) are shuffled once, and each finish
// moves on to the next. The stage text's reader is pure and shared with the fuzz target.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_element.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CLabel;
class CMinigameObject;
class CPanel;
class CScenario;
class CSimpleFader;
class CWidget;

// The picture of a stage text for a board of rows by columns: "X" or "x" fills a tile, "#", a line break
// or "\n" (backslash, n) ends a row, any other character empties a tile; tiles no character reaches stay
// filled, and characters past the board are passed over. picture[r][c] is true for a filled tile.
std::vector<std::vector<bool>> ReadPicrossStage(const std::string& text, size_t rows, size_t columns);

// One stage record: a picture and its help image, moved together by the shuffle.
struct SPicrossStage {
    std::string definition;
    reference_ptr<CWidget> helpImage;
    ~SPicrossStage();
};

class CPicrossTile : public CBaseMinigameElement {
public:
    CPicrossTile(const std::shared_ptr<CMinigameObject>& widget, bool clearStates);
    ~CPicrossTile() override;

    // "State 0" of the widget is the player's mark, "State 1" the lock of a completed line.
    bool IsFilled() const;
    void SetFilled(bool filled);
    bool IsLocked() const;
    bool IsCorrect() const override;
    bool IsAnimating() const;
    void SetRunningScenario(const std::shared_ptr<CScenario>& scenario) { m_running = scenario; }
    // Locked, its scenario ended, shown in the colour of its mark.
    void Lock(const color& solved, const color& disabled);

    bool expected = true;

private:
    std::weak_ptr<CScenario> m_running;
};

class CPicrossMinigame : public CBaseMinigame {
    TOVIK_CLASS(CPicrossMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int kStages = 3;

    CPicrossMinigame();
    ~CPicrossMinigame() override;

    void InitGame() override;
    void OnGameStarted() override;
    void CheckStartingBoard() override;
    void Update(float dt) override;
    void FinishGame() override;
    void SolveOnSkip() override;
    void Reset() override;
    void DetachAll() override;

    // A press at a scene position (the cover panel's "OnClick").
    void TilePressed(vec2 position);
    bool IsSolved() const;
    bool IsBoardInitialized() const { return m_boardInitialized; }
    std::shared_ptr<CPicrossTile> GetTile(int row, int column) const;
    // The tile at a scene position with its row and column; empty when none is there.
    std::shared_ptr<CPicrossTile> GetTileAt(const vec2& position, int& row, int& column) const;
    size_t RowCount() const { return m_board.size(); }
    size_t ColumnCount() const { return m_board.empty() ? 0 : m_board[0].size(); }
    // The stage record in play; an index outside the records is taken as 0 (logged).
    int ActiveStage();

    uint32_t m_BoardWidth = 0;
    uint32_t m_BoardHeight = 0;
    reference_ptr<CHierarchyObject> m_Board;
    reference_ptr<CPanel> m_CoverButton;
    reference_ptr<CScenario> m_ShowTileScenario;
    reference_ptr<CScenario> m_HideTileScenario;
    reference_ptr<CScenario> m_DigitDeactivateScenario;
    reference_ptr<CScenario> m_DigitActivateScenario;
    reference_ptr<CWidget> m_CrossObject;
    SPicrossStage m_Stages[kStages];
    bool m_InitBoardOnLocEnter = false;
    color m_SolvedTileColor{0.0f, 0.0f, 0.0f, 0.0f};
    color m_SolvedDisabledTileColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_ErrorSound;
    int32_t m_ActiveStageNo = 0;

private:
    using ClueLines = std::vector<std::vector<std::shared_ptr<CLabel>>>;

    std::shared_ptr<CHierarchyObject> GetBoardContainer();
    void InitBoard();
    void BuildBoard();
    void ParseStageDefinition();
    void CollectClueLabels();
    void FillRowClues();
    void FillColumnClues();
    void ClearAllTiles();
    void CheckAllLines();
    void CheckLines(int row, int column);
    bool IsRowComplete(int row) const;
    bool IsColumnComplete(int column) const;
    void CompleteRow(int row);
    void CompleteColumn(int column);
    bool SetTileFilled(CPicrossTile& tile, bool filled, bool instant);
    void ShowCross(const CPicrossTile& tile);
    void ActivateDigit(const std::shared_ptr<CLabel>& label);
    void DeactivateDigit(const std::shared_ptr<CLabel>& label);
    void ActivateAllDigits();
    // A copy of the template under the minigame, deleting itself when it ends, played on the target.
    std::shared_ptr<CScenario> PlayCopyOn(reference_ptr<CScenario>& scenario,
                                          const std::shared_ptr<CHierarchyObject>& target);
    void ShuffleStages();
    // A tile scenario longer than an animation may take is warned of, and the tiles then change at once.
    void KeepTileScenariosShort();

    std::vector<std::vector<std::shared_ptr<CPicrossTile>>> m_board;
    ClueLines m_columnClues;
    ClueLines m_rowClues;
    std::weak_ptr<CSimpleFader> m_crossFadeIn;
    std::weak_ptr<CSimpleFader> m_crossFadeOut;
    bool m_boardInitialized = false;
    bool m_tilesChangeAtOnce = false;
};

} // namespace Tovik
