// CMatchManyMinigame: the match-many board in place of a hidden-object game's item search, a grid of square
// tiles (CMMTile) found from where the tiles stand. This file holds the board's set-up: its designer fields,
// the editor's tile generator (a bounded grid of "tile_<row>_<column>" tiles under "Tiles"), the run-time
// grid, the hidden-object generation points, and the difference between a fresh load (the board waits for
// the game's start) and a load from a save (the board is restored at once). The game keeps its own members
// under the five field names the hidden-object base registers too; the base's stay at their defaults.
#pragma once

#include "game/board_kit/board_grid.h"
#include "minigames/framework/minigames_library.h"
#include "minigames/memory/hidden_object_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CMMTile;
class CScenario;
class CWidget;

class CMatchManyMinigame : public CHOMinigame {
    TOVIK_CLASS(CMatchManyMinigame, CHOMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    using TileGrid = CBoardGrid<CMMTile>;
    // The largest grid the tile generator makes, and the distance within which tiles share a row or column.
    static constexpr int kMaxGeneratedColumns = 64;
    static constexpr int kMaxGeneratedRows = 64;
    static constexpr float kGridTolerance = 10.0f;

    CMatchManyMinigame();
    ~CMatchManyMinigame() override;

    void DetachAll() override;
    // Outside the editor: a fresh load marks the game loaded and paused and builds nothing; a load from a
    // save restores the board at once.
    void PostLoad() override;
    // "Generate tiles" switched on runs the tile generator once (in the editor too) and switches it off.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    bool IsActive() const override { return IsBoardActive(); }
    void OnGameStarted() override;
    void FinishGame() override;
    // The board stays as it is when the game is skipped.
    void SolveOnSkip() override {}
    // Pausing plays "Deactivate scenario" (else hides the game's parent), resuming shows the parent and plays
    // "Activate scenario"; nothing when the game is already in that state.
    void SetHOPaused(bool pause) override;
    // Paused, or the activate, deactivate or win scenario plays.
    bool IsBusy() const override;
    bool IsHOBusy() override { return IsBusy(); }
    bool IsHOPausedOrWon() override { return m_OwnIsPaused || IsWon(); }
    // Toggles the game's own hint screen; no "OnShowHint".
    void ShowHint() override;
    bool IsHintScreenVisible() override;

    // Makes "Rows count" x "Columns count" tiles under the "Tiles" child (made when missing); a count or
    // tile size out of bounds makes none (logged). Existing tiles stay; false when the fields are refused.
    bool GenerateTiles();
    // Fills the grid from the CMMTile objects under the game, by their positions.
    void BuildGrid();
    // Builds the grid and the run-time lists, then marks the board active.
    virtual void StartBoard();
    // The board is no longer active.
    virtual void ClearBoard();
    virtual bool IsBoardActive() const { return m_boardActive; }

    const TileGrid& GetGrid() const { return m_grid; }
    // The tiles that may receive hidden-object pick items, in grid order (row by row).
    const std::vector<std::shared_ptr<CMMTile>>& GetHOGenerationPoints() const
    {
        return m_hoGenerationPoints;
    }

    // Tile generation.
    int m_ColumnsCount = 30;
    int m_RowsCount = 15;
    float m_TileSize = 25.0f;
    bool m_GenerateTiles = false;
    std::string m_GenerationTexture = "tile_template.png";
    // Templates and containers.
    reference_ptr<CHierarchyObject> m_GemTemplates;
    reference_ptr<CHierarchyObject> m_Garbage;
    reference_ptr<CHierarchyObject> m_Obstacles;
    reference_ptr<CScenario> m_HOItemCreateScenario;
    // The game's own members of the names the base registers as well.
    reference_ptr<CScenario> m_OwnActivateScenario;
    reference_ptr<CScenario> m_OwnDeactivateScenario;
    reference_ptr<CScenario> m_WinScenario;
    bool m_DisableBarricades = false;
    std::string m_GhostTexture;
    bool m_OwnLoadedFromSave = false;
    bool m_OwnIsPaused = false;
    float m_DestroySoundInterval = 0.1f;
    float m_MinigameDestroyTime = 3.0f;
    bool m_DestroyGemsAtEnd = false;
    reference_ptr<CWidget> m_OwnHintScreen;
    int m_MaxHOPickItems = 0;

private:
    void LogFieldError(const std::string& field, const std::string& message) const;
    void GatherHOGenerationPoints();
    // The grid and the generation points from the tiles the map holds, and the board active.
    void RestoreBoard();

    TileGrid m_grid;
    std::vector<std::shared_ptr<CMMTile>> m_hoGenerationPoints;
    bool m_boardActive = false;
};

} // namespace Tovik
