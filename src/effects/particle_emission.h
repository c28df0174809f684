// The simulation of a playing effect: the emission step of all emitters (StepEffect), the update of an
// emitter's live particles (UpdateParticles) and the birth of new ones (SpawnParticles).
#pragma once

#include "effects/particle_types.h"
#include "renderer/renderer_types.h"

#include <memory>
#include <string>

namespace Tovik {

class CEffectInstance2D;
class CHitMap;

// What one emission step hands to spawning: the origin's movement since the previous advance (in the
// effect's own axes), the world matrix, and the GenMap hit map with its size, loaded on first use.
struct SSpawnContext {
    vec2 originMovement;
    matrix4 world;
    std::string genMapName;
    vec2 genMapSize;

    // The hit map when the GenMap names a file that exists; empty otherwise.
    const std::shared_ptr<CHitMap>& GetHitMap();

private:
    std::shared_ptr<CHitMap> m_hitMap;
    bool m_hitMapTried = false;
};

// (rand() mod 10000) / 10000: one draw of the C library's generator, in [0, 0.9999].
float RandomUnitFloat();
// a + (b - a) x RandomUnitFloat().
float RandomRange(float a, float b);

// One step of dt seconds of every emitter; does nothing while the state is not alive.
void StepEffect(const CEffectInstance2D& description, SEffectRunState& state, const vec2& originMovement,
                const matrix4& world, float dt);
// Ages, moves and retires the live particles of one emitter.
void UpdateParticles(const SEmitterDesc& emitter, SEmitterState& state, float dt);
// Appends count new particles to the emitter state.
void SpawnParticles(const SEmitterDesc& emitter, SEmitterState& state, int count, SSpawnContext& context);

} // namespace Tovik
