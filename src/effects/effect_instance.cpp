// CEffectInstance2D: the edits of the emitter list, and the reset, prewarm and bounded advance of a run
// state over the description.
#include "effects/effect_instance.h"

#include "effects/particle_emission.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

// Edits the emitter list of a shared effect description and moves a caller's run state over it.
// What changes during playback lives in the SEffectRunState passed in, so several objects can run
// over one description. Edits raise m_Revision, which Advance compares with the state's
// revisionSeen to resize the emitter states and report the change. A run begins with
// ResetRunState, may be moved on by Prewarm, and then goes through Advance, which hands each step
// to StepEffect.
SEmitterDesc::SEmitterDesc()
{
    initialSpeed = {1.0f, 1.0f, 1.0f, false, false};
    lifeTime = {1.0f, 1.0f, 1.0f, false, false};
    size.value = size.min = size.max = {10.0f, 10.0f};
    colour.value = colour.min = colour.max = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The pointer goes into m_Emitters, so an append, removal or move can leave it dangling. A caller
// that writes through it must call RaiseRevision itself, since nothing here notices the change.
SEmitterDesc* CEffectInstance2D::GetEmitterDesc(unsigned index)
{
    return index < m_Emitters.size() ? &m_Emitters[index] : nullptr;
}

const SEmitterDesc* CEffectInstance2D::GetEmitterDesc(unsigned index) const
{
    return index < m_Emitters.size() ? &m_Emitters[index] : nullptr;
}

void CEffectInstance2D::RemoveEmitterDesc(unsigned index)
{
    ++m_Revision;
    if (index < m_Emitters.size())
        m_Emitters.erase(m_Emitters.begin() + index);
}

// The target index counts in the list after the removal: with A B C D, from 0 and to 2 first leave
// B C D and then give B C A D. A target past the end puts the emitter last.
void CEffectInstance2D::MoveEmitterDesc(unsigned from, unsigned to)
{
    if (from == to || from >= m_Emitters.size())
        return;
    ++m_Revision;
    SEmitterDesc moved = m_Emitters[from];
    m_Emitters.erase(m_Emitters.begin() + from);
    const unsigned at = std::min<unsigned>(to, unsigned(m_Emitters.size()));
    m_Emitters.insert(m_Emitters.begin() + at, std::move(moved));
}

void CEffectInstance2D::AppendEmitterDesc()
{
    ++m_Revision;
    m_Emitters.emplace_back();
}

void CEffectInstance2D::ResetRunState(SEffectRunState& state, const matrix4& world) const
{
    state.emitters.clear();
    state.emitters.resize(m_Emitters.size());
    // m_Revision starts at 1 and edits raise it, so 0 makes the next Advance report a change.
    state.revisionSeen = 0;
    state.time = 0.0f;
    state.lastOrigin = {world.m[12], world.m[13]};
}

void CEffectInstance2D::Prewarm(SEffectRunState& state, const matrix4& world) const
{
    // A damaged offset (not a number, or beyond any sensible start) is bounded before it is simulated.
    float offset = std::isfinite(m_OffsetStartTime) ? m_OffsetStartTime : 0.0f;
    offset = std::min(offset, kMaxOffsetStart);
    // Only the missing part is simulated: an offset of 5 with 2 already on the clock advances by
    // 3.
    const float ahead = offset - state.time;
    if (ahead > 0.0f)
        Advance(state, world, ahead);
}

bool CEffectInstance2D::Advance(SEffectRunState& state, const matrix4& world, float dt) const
{
    bool changed = false;
    if (state.revisionSeen != m_Revision) {
        state.emitters.resize(m_Emitters.size());
        state.revisionSeen = m_Revision;
        changed = true;
    }
    const matrix4 inverse = InverseMatrix(world);
    const float dx = world.m[12] - state.lastOrigin.x, dy = world.m[13] - state.lastOrigin.y,
                dz = world.m[14];
    const vec2 movement{inverse.m[0] * dx + inverse.m[4] * dy + inverse.m[8] * dz,
                        inverse.m[1] * dx + inverse.m[5] * dy + inverse.m[9] * dz};
    state.lastOrigin = {world.m[12], world.m[13]};
    if (!std::isfinite(dt))
        dt = 0.0f;
    const float window = kStepLength * float(kMaxSteps);
    if (dt > window) {
        // Far behind: what was born before the last stretch has died by now, so the effect skips to the
        // start of that stretch and simulates only the stretch itself.
        if (state.alive) {
            // The window is about 10 s, so a dt of 30 on a clock at 0 sets the clock to 20 and
            // leaves 10 to simulate. The outer max keeps a clock already beyond kMaxSkipClock from
            // being set back.
            state.time = std::max(state.time, std::min(state.time + (dt - window), kMaxSkipClock));
            for (SEmitterState& emitter : state.emitters) {
                emitter.quads.clear();
                emitter.motions.clear();
                emitter.accumulator = 0.0f;
            }
        }
        dt = window;
    }
    int steps = 0;
    while (dt > kStepLength && steps < kMaxSteps) {
        StepEffect(*this, state, movement, world, kStepLength);
        dt -= kStepLength;
        ++steps;
    }
    // Takes the remainder: a dt of 0.12 gives two steps of 0.05 and this one of about 0.02. It
    // runs even when dt is 0, so StepEffect is called at least once per Advance.
    StepEffect(*this, state, movement, world, std::min(dt, kStepLength));
    return changed;
}

// Builds the adjugate from 3x3 cofactors and divides it by the determinant, which reuses four of
// those cofactors. For a scale of 2 in x and y, det is 4, inv[0] is 2 and out.m[0] becomes 0.5.
matrix4 InverseMatrix(const matrix4& matrix)
{
    const float* m = matrix.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    matrix4 out;
    // Dividing by such a determinant could fill the result with infinities or NaN.
    if (det == 0.0f || !std::isfinite(det))
        return out;
    const float f = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * f;
    return out;
}

} // namespace Tovik
