// The swap similar minigame: a board of tiles, each with a short list of feature values, mixed by random pair
// exchanges; two tiles trade places (by a tap on each, or a drag of one onto the other) only when they are
// near enough and share a feature value at the same index. Every tile back on its correct location wins.
#pragma once

#include "minigames/framework/swap_game.h"
#include "minigames/framework/swap_tile.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CParticleEffect2D;
class CSwapSimilarMinigame;

class CSwapSimilarMGElement : public TSwapTile<CSwapSimilarMinigame, CSwapSimilarMGElement> {
    TOVIK_CLASS(CSwapSimilarMGElement, CPanel)
public:
    CSwapSimilarMGElement();
    ~CSwapSimilarMGElement() override;

    // The game's markers as a drag of the tile starts, and as it drops.
    void ShowDragEffects(CSwapSimilarMinigame& owner);
    void HideDragEffects(CSwapSimilarMinigame& owner);
    // The feature value at the index; -1 beyond the list.
    int32_t FeatureAt(uint32_t index) const;

    void PrepareRender() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    std::vector<int32_t> m_Features;
    bool m_ShowNeighbourDistance = false;
};

class CSwapSimilarMinigame : public TSwapGame<CSwapSimilarMinigame, CSwapSimilarMGElement> {
    TOVIK_CLASS(CSwapSimilarMinigame, CBaseMinigame)
public:
    CSwapSimilarMinigame();
    ~CSwapSimilarMinigame() override;

    // Overrides of the bases.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Collects the tiles, the grid emptied first (the editor runs it after loading as well).
    void InitGame() override;
    // A "Max Dist to Neighbour" below 0 lets no two tiles trade places: the board takes no move (warned).
    void CheckStartingBoard() override;
    // The first start takes the solution, makes the markers and mixes the board; a later one resumes it.
    void OnGameStarted() override;
    void SolveOnSkip() override;

    // The game's own operations.
    void BuildBoard() override;
    void Shuffle() override;
    virtual bool IsSimilar(const ElementPtr& a, const ElementPtr& b) const;
    virtual float CellDistance(const vec2& p, const vec2& q) const;
    bool IsSolved() const override;
    virtual bool TrySwap(const ElementPtr& a, const ElementPtr& b);
    virtual ElementPtr FindElementAt(const vec2& point) const;
    virtual void ShowSimilarEffects(const ElementPtr& element);
    virtual void HideSimilarEffects();

    uint32_t m_ElementFeatures = 1;
    vec2 m_ElementTileSize{50.0f, 50.0f};
    uint32_t m_BoardColumns = 3;
    uint32_t m_BoardRows = 3;
    float m_MaxDistToNeighbour = 1.0f;
    uint32_t m_ShuffleSteps = 100;
    bool m_AnimateMove = true;
    float m_MoveSpeed = 200.0f;
    reference_ptr<CParticleEffect2D> m_IsSimilarFX;
};

} // namespace Tovik
