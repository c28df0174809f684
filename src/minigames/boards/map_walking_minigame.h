// The map walking minigame: a figure walked cell by cell over an invisible grid laid on a map picture to
// destinations in list order. Each leg must be walked in its fewest steps; when the steps run out before
// the destination, the figure walks back to where the leg began. Tiles show the cells the figure may step
// to, footprints the cells walked from.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CWidget;
class IGfxImage2D;

// A destination of the walk: the cell to reach.
class CMapMGDestination : public CHierarchyObject {
    TOVIK_CLASS(CMapMGDestination, CHierarchyObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMapMGDestination();
    ~CMapMGDestination() override;

    int32_t m_X = 0;
    int32_t m_Y = 0;
};

class CMapMinigame : public CBaseMinigame {
    TOVIK_CLASS(CMapMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The footprint images made; one fewer show at most.
    static constexpr int kFootprints = 100;
    // Far past any step: a flight finished at once.
    static constexpr float kAtOnce = 10000.0f;

    CMapMinigame();
    ~CMapMinigame() override;

    virtual void ShowMoveTiles(bool show);
    virtual void ShowMoveTile(bool show, int x, int y, int index);

    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void RefreshDrawOrder(bool changed) override;
    void UpdateGfxVisibility() override;
    void PrepareRender() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    void Update(float dt) override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Puts the figure on the last destination and finishes; also without a figure to put there.
    void FinishGame() override;
    void OnGameStarted() override;
    // Counts of fields that lay out no cell, or cells too small to click, and a start off the grid: the
    // board takes no move (warned of).
    void CheckStartingBoard() override;
    void SolveOnSkip() override;
    void Reset() override;

    void CollectDestinations();
    void UpdateMovement(float dt);
    vec2 CellCenter(const vec2& cell) const;
    static int CellStepDistance(const vec2& a, const vec2& b);
    static float FootprintAngle(float dx, float dy);

    size_t GetDestinationCount() const { return m_destinations.size(); }
    float GetCellWidth() const { return m_cellWidth; }
    float GetCellHeight() const { return m_cellHeight; }
    const std::shared_ptr<IGfxImage2D>& GetMoveTile(int index) const { return m_moveTiles[size_t(index)]; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetFootprints() const { return m_footprints; }

    int32_t m_FieldsCountX = 10;
    int32_t m_FieldsCountY = 10;
    vec2 m_StartPosition;
    reference_ptr<CWidget> m_PlayerPanel;
    float m_MoveSpeed = 400.0f;
    std::string m_MoveTileTex;
    std::string m_TrailTex;
    int32_t m_TrailAlphaMode = 1;
    int32_t m_MoveAlphaMode = 1;
    // The most steps left or destinations passed a save may name (far more than a board holds).
    static constexpr int32_t kMostSavedSteps = 1 << 24;
    int32_t m_StepsLeft = 0;
    vec2 m_CurPos;
    vec2 m_CurDest;
    std::vector<vec2> m_LastSteps;
    std::vector<vec2> m_GoodSteps;
    bool m_Moving = false;
    bool m_Returning = false;
    int32_t m_DestNum = 0;
    vec2 m_MoveDest;
    vec2 m_LastPos;
    std::vector<float> m_FootRot;
    vec2 m_PlayerPos;

private:
    void ComputeCellSize();
    // Puts the figure on the point (minigame-local pixels).
    void PlacePlayer(const vec2& local);
    vec2 DestinationCell(size_t index) const;
    // Shows the footprints the walk has left (none while the game is not seen); returns how many.
    size_t ApplyTrailVisibility();

    float m_cellWidth = 1.0f;
    float m_cellHeight = 1.0f;
    std::shared_ptr<IGfxImage2D> m_moveTiles[4];
    // Whether each move tile belongs on the board now, seen or not.
    bool m_tileShown[4] = {};
    std::vector<std::shared_ptr<IGfxImage2D>> m_footprints;
    std::vector<std::weak_ptr<CMapMGDestination>> m_destinations;
    int m_drawOrder = 0;
};

} // namespace Tovik
