// The swap neighbours minigame: a board of tiles mixed by random pair exchanges; two tiles of orthogonally
// adjacent cells trade places, gliding, by a tap on each or a drag of one onto the other. Every tile resting
// on its correct location wins.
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
class CSwapNeighboursMinigame;

class CSwapNeighboursMGElement : public TSwapTile<CSwapNeighboursMinigame, CSwapNeighboursMGElement> {
    TOVIK_CLASS(CSwapNeighboursMGElement, CPanel)
public:
    CSwapNeighboursMGElement();
    ~CSwapNeighboursMGElement() override;

    // The game's markers as a drag of the tile starts, and as it drops.
    void ShowDragEffects(CSwapNeighboursMinigame& owner);
    void HideDragEffects(CSwapNeighboursMinigame& owner);

    void PrepareRender() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    bool m_ShowNeighbourhoodArea = false;
};

class CSwapNeighboursMinigame : public TSwapGame<CSwapNeighboursMinigame, CSwapNeighboursMGElement> {
    TOVIK_CLASS(CSwapNeighboursMinigame, CBaseMinigame)
public:
    CSwapNeighboursMinigame();
    ~CSwapNeighboursMinigame() override;

    // Overrides of the bases.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Collects the tiles (the grid emptied first).
    void InitGame() override;
    // The first start takes the solution, makes the markers and mixes the board; a later one resumes it.
    void OnGameStarted() override;
    void CheckStartingBoard() override;
    void SolveOnSkip() override;

    // The game's own operations.
    void BuildBoard() override;
    void Shuffle() override;
    virtual bool IsNeighbour(const ElementPtr& a, const ElementPtr& b) const;
    bool IsSolved() const override;
    virtual bool TrySwap(const ElementPtr& a, const ElementPtr& b);
    virtual ElementPtr FindElementAt(const vec2& point) const;
    virtual void ShowNeighbourEffects(const ElementPtr& element);
    virtual void HideNeighbourEffects();
    virtual void ShowSelectedEffect(const ElementPtr& element);
    virtual void HideSelectedEffect();

    float m_MoveSpeed = 10.0f;
    uint32_t m_BoardColumns = 3;
    uint32_t m_BoardRows = 3;
    vec2 m_ElementSize{50.0f, 50.0f};
    uint32_t m_NumberOfShuffleSteps = 100;
    reference_ptr<CParticleEffect2D> m_SelectedElementParticleEffect;
    reference_ptr<CParticleEffect2D> m_NeighbourParticleEffect;

private:
    // The neighbourhood's reach in cells.
    float m_neighbourhood = 1.0f;
};

} // namespace Tovik
