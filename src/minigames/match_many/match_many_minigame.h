// CMatchManyMinigame: the match-many board in place of a hidden-object game's item search, a grid of square
// tiles (CMMTile) found from where the tiles stand. Its designer fields, the editor's tile generator (a
// bounded grid of "tile_<row>_<column>" tiles under "Tiles"), the run-time grid and lists, the difference
// between a fresh load (the board waits for the game's start) and a load from a save (the board is restored
// at once), and the play: a tapped group of three or more gems of one template is destroyed, the tiles
// refill, pick items come onto the generation points and find the hidden-object game's items, explosions
// strike patterns of tiles, and the win sweeps the board. The game keeps its own members under the five
// field names the hidden-object base registers too; the base's stay at their defaults.
#pragma once

#include "game/board_kit/board_grid.h"
#include "minigames/framework/hidden_object_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHOItemBase;
class CMMGem;
class CMMGhost;
class CMMHOItemGenerator;
class CMMHOPickItem;
class CMMObject;
class CMMPowerExplosion;
class CMMTile;
class CPhysicsObject2D;
class CScenario;
class CTrack;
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
    bool IsHOPausedOrWon() override { return m_OwnIsPaused || m_won; }
    // The hidden-object game has all its items: the win scenario (with the sweep), then the end of the
    // board; the hidden-object game is closed once nothing plays.
    void PlayHOWin() override;
    void Update(float dt) override;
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

    // ---- play ------------------------------------------------------------------------------------------

    // A tapped gem: its group of one template is destroyed when it holds three gems or more.
    void TryMatch(const std::shared_ptr<CMMGem>& gem);
    // The gem's four-connected group of its template, with the obstacles, explosive items and pick items
    // that touch it; empty for a gem outside the grid.
    void FindGemGroup(const std::shared_ptr<CMMGem>& gem, std::vector<std::shared_ptr<CMMObject>>& group);
    // The object the tile holds next: a new gem at the top of a column, else one from above or a diagonal.
    std::shared_ptr<CMMObject> FillTile(const std::shared_ptr<CMMTile>& tile);
    // A destroyed object feeds the power-ups, the item generator, the destroy sound and the ghosts.
    void OnObjectDestroyed(const std::shared_ptr<CMMObject>& object);
    // Every object of the grid renews its highlight under the pointer; with no gem under the pointer there
    // is nothing to renew and the grid is not walked (the board asks at every gem that moves or lands).
    void RefreshAllHighlights();
    // The gem has the pointer over it (its highlight asks).
    void NoteHoveredGem(const std::shared_ptr<CMMGem>& gem);
    // A pick item is asked for on a generation point (after the create scenario, when there is one).
    void RequestHOItem();
    void SpawnHOItemAtPendingTile();
    void SpawnStartHOItems();
    // A copy of the template in the tile, which must be empty; with start set a pick item walls itself in.
    void CreateObjectInTile(const std::shared_ptr<CMMTile>& tile, const std::shared_ptr<CMMObject>& source,
                            bool start);
    // A third of the resting gems turn into one randomly chosen gem template; the generator empties.
    void PerformTransformation();
    // Strikes the objects of the pattern around the centre object's cell, each after its distance.
    void Explode(int pattern, const std::shared_ptr<CMMObject>& centre, int size, bool skipCentre);
    // Turns the tile's neighbours into obstacles.
    void PlaceBarricades(const std::shared_ptr<CMMTile>& tile);
    // Every object of the board is destroyed within the span, the lowest first.
    void DestroyAllObjects(float span);
    void PlayWinSequence();
    bool IsWinScenarioPlaying() const;

    // ---- ghosts, power-ups and the item generator -------------------------------------------------------

    // One hidden ghost under "Garbage" per tile that holds an object.
    void CreateGhostPool();
    // The ghosts under "Garbage" after a load.
    void CollectGhosts();
    // A ghost from the pool flies from the destroyed object to its "Ghost target"; empty when none is left.
    std::shared_ptr<CMMGhost> LaunchGhost(const std::shared_ptr<CMMObject>& object);
    void ReturnGhost(const std::shared_ptr<CMMGhost>& ghost);
    size_t GetGhostPoolSize() const { return m_ghostPool.size(); }
    // The world position of the object of the grid tile nearest to the point; false when no tile holds one.
    bool FindNearestGemPosition(const vec2& point, vec2& position) const;
    // Strikes the pattern around the tile nearest to the point, its own object included.
    void ExplodeAtNearestGem(int pattern, const vec2& point, int size);
    // A push of the power in a random direction for the board's physics body.
    void ShakeBoard(float power);
    void FindShakeBody();
    // The items the running hidden-object game still has to find; 0 without one.
    int GetHOItemsLeft() const;
    // The generation points that are empty or hold a pick item.
    int CountHOPointsWithoutGems() const;
    // Another pick item may stand on the generation points.
    bool CanAddHOPickItem() const;
    bool IsWon() const { return m_won; }
    bool IsWinPending() const { return m_winPending; }
    void SetLastFoundItem(const std::shared_ptr<CHOItemBase>& item) { m_lastFoundItem = item; }
    const std::shared_ptr<CHOItemBase>& GetLastFoundItem() const { return m_lastFoundItem; }
    void SetLastPickTile(const std::shared_ptr<CMMTile>& tile) { m_lastPickTile = tile; }
    std::shared_ptr<CMMTile> GetLastSpawnTile() const { return m_lastSpawnTile.lock(); }
    std::shared_ptr<CMMTile> GetPendingSpawnTile() const { return m_pendingSpawnTile.lock(); }

    // A clone of the template put into the tile: stage 0's picture, the tile's size, centred, the template
    // remembered, its destruction type, shown.
    static void FitIntoTile(CMMObject& object, CMMTile& tile, const std::shared_ptr<CMMObject>& source);
    // The copies of the template's destroy (for a custom scenario) and idle scenarios that a clone carried
    // along become its own and animate it.
    static void RelinkCarriedScenarios(CMMObject& clone, CMMObject& source);
    // Copies of the template's destroy (for a custom scenario) and idle scenarios animate the object.
    static void CopyScenariosFor(CMMObject& object, CMMObject& source);
    static void RetargetTracks(const std::shared_ptr<CScenario>& scenario, const CHierarchyObject& target);

    const TileGrid& GetGrid() const { return m_grid; }
    const std::vector<std::shared_ptr<CMMPowerExplosion>>& GetPowerUps() const { return m_powerUps; }
    const std::shared_ptr<CMMHOItemGenerator>& GetItemGenerator() const { return m_itemGenerator; }
    const std::vector<std::shared_ptr<CMMGem>>& GetGemTemplates() const { return m_gemTemplates; }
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
    reference_ptr<CMMHOPickItem> m_HOItemTemplate;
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
    // The power-ups and the first item generator under the game.
    void GatherCompanions();
    void CollectGroup(std::vector<std::shared_ptr<CMMObject>>& group,
                      const std::shared_ptr<CMMObject>& object, int row, int column, const ZULL_GUID& key);
    std::shared_ptr<CMMTile> TileAt(int row, int column) const;
    // The generator's fill back to 0.
    void EmptyItemGenerator();
    void GatherPowerUps();
    void ResetPowerUps();
    // Every power-up counts the object; true when one of them claims it.
    bool CountForPowerUps(const std::shared_ptr<CMMObject>& object);
    void FeedItemGenerator(const std::shared_ptr<CMMObject>& object);
    // The tile nearest to the point among those that hold an object.
    std::shared_ptr<CMMTile> FindNearestFilledTile(const vec2& point) const;

    TileGrid m_grid;
    std::vector<std::shared_ptr<CMMTile>> m_hoGenerationPoints;
    std::vector<std::shared_ptr<CMMPowerExplosion>> m_powerUps;
    std::shared_ptr<CMMHOItemGenerator> m_itemGenerator;
    std::vector<std::shared_ptr<CMMGem>> m_gemTemplates;
    bool m_boardActive = false;
    bool m_won = false;
    bool m_winPending = false;
    std::shared_ptr<CHOItemBase> m_lastFoundItem;
    float m_timeSinceDestroySound = 0.0f;
    bool m_createScenarioRunning = false;
    std::weak_ptr<CMMTile> m_pendingSpawnTile;
    std::weak_ptr<CMMTile> m_lastSpawnTile;
    std::weak_ptr<CMMTile> m_lastPickTile;
    std::vector<reference_ptr<CMMGhost>> m_ghostPool;
    reference_ptr<CPhysicsObject2D> m_shakeBody;
    // The gems that had the pointer over them since the last renewal (those gone or left are dropped then).
    std::vector<std::weak_ptr<CMMGem>> m_hoveredGems;
};

} // namespace Tovik
