// The match-many objects other than gems: CMMShield (lies over a tile's object, takes no input, breaks when
// the object under it is hit), CMMObstacle (struck through its texture stages), CMMExplosiveItem (strikes
// a pattern of tiles around itself when it is destroyed) and CMMHOPickItem (finds one of the hidden-object
// game's items when it is destroyed, and walls itself in with obstacles now and then).
#pragma once

#include "minigames/match_many/mm_object.h"

namespace Tovik {

class CParticleEffect2D;

class CMMShield : public CMMObject {
    TOVIK_CLASS(CMMShield, CMMObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMShield();
    ~CMMShield() override;

    void PostLoad() override;
};

class CMMObstacle : public CMMObject {
    TOVIK_CLASS(CMMObstacle, CMMObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMObstacle();
    ~CMMObstacle() override;

    // A blow shows the next stage; the blow on the last stage (or any during the win scenario) destroys it.
    void Destroy(float delay) override;
};

class CMMExplosiveItem : public CMMObject {
    TOVIK_CLASS(CMMExplosiveItem, CMMObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    // "Explosion type".
    static constexpr int kRectangle = 0;
    static constexpr int kCross = 1;
    static constexpr int kHorizontal = 2;
    static constexpr int kVertical = 3;
    static constexpr const char* kExplosionTypeNames[] = {"RECTANGLE", "CROSS", "HORIZONTAL", "VERTICAL"};

    CMMExplosiveItem();
    ~CMMExplosiveItem() override;

    // Leaves the board and, the first time, strikes its pattern (itself left out).
    void Destroy(float delay) override;
    bool HasExploded() const { return m_exploded; }

    int m_ExplosionType = kCross;
    int m_ExplosionSize = 1;
    reference_ptr<CParticleEffect2D> m_ExplosionParticleEffect;

private:
    bool m_exploded = false;
};

class CMMHOPickItem : public CMMObject {
    TOVIK_CLASS(CMMHOPickItem, CMMObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMHOPickItem();
    ~CMMHOPickItem() override;

    // Counts down to the next barricades while the board plays.
    void Update(float dt) override;
    // Leaves the board and finds one of the running hidden-object game's items.
    void Destroy(float delay) override;
    // Walls the item in now and restarts the countdown.
    void StartBarricades();
    float GetBarricadeCountdown() const { return m_countdown; }

    float m_TimeBetweenBarricades = 5.0f;
    reference_ptr<CParticleEffect2D> m_BarricadeParticleEffect;
    reference_ptr<CScenario> m_PickUpScenario;

private:
    void RestartCountdown();

    float m_countdown = 0.0f;
};

} // namespace Tovik
