// The actions that start and stop a particle effect.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CParticleEffect2D;

class CPlayFXAction : public CActionLogic {
    TOVIK_CLASS(CPlayFXAction, CActionLogic)
public:
    // An effect is no step of the story.
    bool IsStoryStep() override { return false; }
    // Lets the effect emit again and plays it (a playing effect goes on); false when "Particle" does not
    // resolve.
    bool Execute() override;

    reference_ptr<CParticleEffect2D> m_Particle;
};

class CStopFXAction : public CActionLogic {
    TOVIK_CLASS(CStopFXAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    // With "Stop only emitters" the living particles run out; otherwise the effect ends at once. False
    // when "Particle" does not resolve.
    bool Execute() override;

    reference_ptr<CParticleEffect2D> m_Particle;
    bool m_StopOnlyEmitters = false;
};

} // namespace Tovik
