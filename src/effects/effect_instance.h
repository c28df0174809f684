// CEffectInstance2D: the cached content of one particle effect file (its header and one SEmitterDesc per
// emitter), shared by every effect object that names the file, and the operations that reset, prewarm
// and advance an effect object's run state over it.
#pragma once

#include "effects/particle_types.h"
#include "renderer/renderer_types.h"

#include <string>
#include <vector>

namespace Tovik {

class CEffectInstance2D {
public:
    // Steps of an advance are at most this long.
    static constexpr float kStepLength = 0.05f;
    // One advance simulates at most this many steps; an effect further behind skips ahead to the last
    // stretch of that length (its steady state: what was born before it has died).
    static constexpr int kMaxSteps = 200;
    // Offsets beyond this are taken as this.
    static constexpr float kMaxOffsetStart = 600.0f;
    // A skip ahead never takes the clock past this (2^20 s): beyond it a float clock no longer counts
    // steps of 0.05 s.
    static constexpr float kMaxSkipClock = 1048576.0f;

    unsigned GetEmitterCount() const { return unsigned(m_Emitters.size()); }
    // Emitter description i; null when there is none.
    SEmitterDesc* GetEmitterDesc(unsigned index);
    const SEmitterDesc* GetEmitterDesc(unsigned index) const;

    // Editor edits; each raises the revision.
    void RemoveEmitterDesc(unsigned index);
    void MoveEmitterDesc(unsigned from, unsigned to);
    void AppendEmitterDesc();
    void RaiseRevision() { ++m_Revision; }

    // Fresh emitter states, one per emitter description; the time starts at 0 and the last origin is the
    // matrix's translation. The flags and the GenMap overrides are kept.
    void ResetRunState(SEffectRunState& state, const matrix4& world) const;
    // Advances by "Offset Start Time" minus the time already simulated, when that is positive.
    void Prewarm(SEffectRunState& state, const matrix4& world) const;
    // Re-sizes the emitter states when the description changed (true then), and simulates dt seconds in
    // steps of at most kStepLength, the last one with the remainder. A step that is not a finite number
    // counts as 0.
    bool Advance(SEffectRunState& state, const matrix4& world, float dt) const;

    float m_OffsetStartTime = 0.0f;
    vec2 m_GenMapSize;
    std::string m_GenMap;
    std::vector<SEmitterDesc> m_Emitters;
    std::string m_BaseName;
    int m_Revision = 1;
};

// The inverse of a 4x4 matrix (row vectors, translation in elements 12..14); the identity when the
// matrix cannot be inverted.
matrix4 InverseMatrix(const matrix4& m);

} // namespace Tovik
