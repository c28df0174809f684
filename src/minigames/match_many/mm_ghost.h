// CMMGhost: the picture that flies from a destroyed match-many object to the object's "Ghost target" in a
// fixed time, then waits hidden under the game's "Garbage" for its next flight. CMMIsTileInGroupCondition:
// whether the gem in a tile would be matched now (its group holds three gems or more).
#pragma once

#include "core/math_types.h"
#include "logic/conditions/condition.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class CMatchManyMinigame;
class CMMTile;

class CMMGhost : public CPanel {
    TOVIK_CLASS(CMMGhost, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    // Every flight lasts this long, whatever the distance; the ghost fades in over the first tenth.
    static constexpr float kFlightTime = 0.65f;
    static constexpr float kFadeInTime = 0.1f;

    CMMGhost();
    ~CMMGhost() override;

    // The flight, also while the game is paused; the arrived ghost goes back to the game's pool.
    void Update(float dt) override;
    bool IsAtRest() const override;
    void PostLoad() override;

    // Sets off from start to end (world points).
    void Launch(const vec2& start, const vec2& end);
    bool IsFlying() const { return m_active; }
    float GetElapsed() const { return m_elapsed; }
    std::shared_ptr<CMatchManyMinigame> GetMinigame();

private:
    vec2 m_start;
    vec2 m_end;
    float m_elapsed = 0.0f;
    float m_duration = kFlightTime;
    bool m_active = false;
    std::weak_ptr<CMatchManyMinigame> m_game;
};

class CMMIsTileInGroupCondition : public CCondition {
    TOVIK_CLASS(CMMIsTileInGroupCondition, CCondition)
    TOVIK_MINIGAME_LOOKUP()
public:
    CMMIsTileInGroupCondition();
    ~CMMIsTileInGroupCondition() override;

    // The target tile holds a gem whose group counts three gems or more.
    bool Evaluate() override;

    reference_ptr<CMMTile> m_TargetTile;
};

} // namespace Tovik
