// The emission step, the particle update and particle spawning of a playing effect.
#include "effects/particle_emission.h"

#include "core/zull.h"
#include "effects/effect_instance.h"
#include "filesystem/file_system.h"
#include "platform/random.h"
#include "scenario/curve.h"
#include "widgets/hitmap_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovik {

namespace {

// Works out how many particles each emitter bears in a step, creates them and moves the living
// ones. StepEffect drives it: it turns frequency and elapsed time into a count, lets
// SpawnParticles append that many, then runs UpdateParticles over old and new alike. The emitter
// state carries the left-over fraction of a birth between steps, and two parallel arrays, quads
// for drawing and motions for the simulation, which must keep the same length and order. Random
// values are drawn at birth; curves only scale them later. One SSpawnContext serves all emitters
// of a step, so the hit map is looked up at most once.
constexpr float kParticleTwoPi = 6.2831855f;
// Births of one emitter in one step are bounded whatever the frequency and the limit say.
constexpr int kMaxEffectParticlesPerStep = 1 << 20;

// Zero gives 0, so damping takes nothing from an axis that stands still.
float ParticleSign(float v)
{
    return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
}

// The curve's value at t; an empty slot stands for the factor 1.
float CurveFactor(const std::shared_ptr<ICurve>& curve, float t)
{
    return curve ? curve->Evaluate(t) : 1.0f;
}

// A zero vector stays zero instead of dividing by zero, so a particle born exactly at the centre
// gets no velocity from the inward and outward directions.
vec2 UnitOf(const vec2& v)
{
    const float lengthSquared = v.x * v.x + v.y * v.y;
    if (lengthSquared == 0.0f)
        return {};
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return {v.x * inverse, v.y * inverse};
}

float DrawScalar(const SRandomParam& p)
{
    return p.useRandom ? p.min + (p.max - p.min) * RandomUnitFloat() : p.value;
}

vec2 DrawVec2(const SVec2CurveParam& p)
{
    if (!p.useRandom)
        return p.value;
    // One draw for both axes keeps the result on the line from min to max: (10, 20) to (20, 40)
    // with u = 0.5 gives (15, 30). Separate draws could also give (20, 20).
    if (p.proportionalRandom) {
        const float u = RandomUnitFloat();
        return {p.min.x + (p.max.x - p.min.x) * u, p.min.y + (p.max.y - p.min.y) * u};
    }
    vec2 out;
    out.x = p.min.x + (p.max.x - p.min.x) * RandomUnitFloat();
    out.y = p.min.y + (p.max.y - p.min.y) * RandomUnitFloat();
    return out;
}

color DrawColour(const SColorCurveParam& p)
{
    if (!p.useRandom)
        return p.value;
    color out;
    // One share for all four channels gives a straight blend of the two colours. Nothing is
    // clamped here; the 0 to 1 limit is applied in UpdateParticles, and there only with a colour
    // curve.
    if (p.proportionalRandom) {
        const float u = RandomUnitFloat();
        out = {p.min.r + (p.max.r - p.min.r) * u, p.min.g + (p.max.g - p.min.g) * u,
               p.min.b + (p.max.b - p.min.b) * u, p.min.a + (p.max.a - p.min.a) * u};
        return out;
    }
    out.r = p.min.r + (p.max.r - p.min.r) * RandomUnitFloat();
    out.g = p.min.g + (p.max.g - p.min.g) * RandomUnitFloat();
    out.b = p.min.b + (p.max.b - p.min.b) * RandomUnitFloat();
    out.a = p.min.a + (p.max.a - p.min.a) * RandomUnitFloat();
    return out;
}

// Gives the base value alone; UpdateParticles multiplies the curve in at each particle's age.
float DrawCurveScalar(const SFloatCurveParam& p)
{
    return p.useRandom ? p.min + (p.max - p.min) * RandomUnitFloat() : p.value;
}

vec2 Transform2x2(const matrix4& m, const vec2& a)
{
    // Row-vector product with the matrix's upper-left part. The translation in m[12] and m[13] is
    // left out, since sizes and forces have no place.
    return {a.x * m.m[0] + a.y * m.m[4], a.x * m.m[1] + a.y * m.m[5]};
}

// The spawn offset of one particle for the emitter's shape.
vec2 SpawnOffset(const SEmitterDesc& r, SSpawnContext& context)
{
    const vec2& f = r.fieldSize;
    switch (r.shape) {
    case kShapeLine: {
        // v runs from -1 to 0.9998 and moves both axes together, so the line is the diagonal of
        // the field. A draw of 7500 gives 0.5, and a 100 x 40 field then yields (25, 10).
        const float v = float(RandomNumber() % 10000) / 5000.0f - 1.0f;
        return {f.x * 0.5f * v, f.y * 0.5f * v};
    }
    case kShapeCircle: {
        // Half the field's diagonal: a 60 x 80 field gives a radius of 50, so the circle reaches
        // the corners of the field.
        const float radius = 0.5f * std::sqrt(f.x * f.x + f.y * f.y);
        const float a = kParticleTwoPi * RandomUnitFloat();
        if (r.emitOnEdge)
            return {radius * std::cos(a), radius * std::sin(a)};
        // The square root spreads the births evenly over the area. A draw of 0.25 gives half the
        // radius, and the circle within it holds a quarter of the area; without the root they
        // would crowd at the centre.
        const float w = std::sqrt(RandomUnitFloat());
        return {w * radius * std::cos(a), w * radius * std::sin(a)};
    }
    case kShapeEllipse: {
        const float a = RandomRange(0.0f, kParticleTwoPi);
        if (r.emitOnEdge)
            return {0.5f * f.x * std::cos(a), 0.5f * f.y * std::sin(a)};
        const float w = std::sqrt(RandomUnitFloat());
        return {0.5f * w * f.x * std::cos(a), 0.5f * w * f.y * std::sin(a)};
    }
    case kShapeRectangle: {
        if (r.emitOnEdge) {
            // p runs from -2 x width to 2 x height, which picks the edge pair in proportion to its
            // length. With a 30 x 10 field p lies in -60 to 20: three quarters of the draws are
            // negative and fall on the horizontal edges. A draw of 0.5 gives p = -20 and so x = 5.
            const float p = -2.0f * f.x + RandomUnitFloat() * (2.0f * f.x + 2.0f * f.y);
            const float side = ParticleSign(2.0f * RandomUnitFloat() - 1.0f);
            if (p < 0.0f)
                return {(p + f.x) * 0.5f, f.y * side * 0.5f};
            return {f.x * side * 0.5f, (p - f.y) * 0.5f};
        }
        vec2 o;
        o.x = f.x * (RandomUnitFloat() - 0.5f);
        o.y = f.y * (RandomUnitFloat() - 0.5f);
        return o;
    }
    case kShapeHitMap: {
        const vec2& size = context.genMapSize;
        if (const std::shared_ptr<CHitMap>& hitMap = context.GetHitMap()) {
            const uint32_t n = hitMap->GetSetPixelCount();
            // The draw stays below n, so the cast gives an index from 0 to n - 1. An image without
            // width or height, or a failed lookup, puts the particle at the origin.
            const float k = RandomRange(0.0f, float(n));
            unsigned x = 0, y = 0;
            const unsigned width = hitMap->GetWidth(), height = hitMap->GetHeight();
            if (width != 0 && height != 0 && hitMap->GetNthSetPixel(uint32_t(k), x, y))
                return {(float(x) / float(width) - 0.5f) * size.x,
                        (float(y) / float(height) - 0.5f) * size.y};
            return {};
        }
        // Without a hit map the whole GenMap rectangle is used, evenly.
        vec2 o;
        o.x = size.x * RandomRange(-0.5f, 0.5f);
        o.y = size.y * RandomRange(-0.5f, 0.5f);
        return o;
    }
    default:
        return {};
    }
}

} // namespace

float RandomUnitFloat()
{
    return float(RandomNumber() % 10000) / 10000.0f;
}

float RandomRange(float a, float b)
{
    return a + (b - a) * RandomUnitFloat();
}

const std::shared_ptr<CHitMap>& SSpawnContext::GetHitMap()
{
    if (!m_hitMapTried) {
        // Set before the attempt, so a missing file is not searched for again by later particles
        // or emitters of this step. The name must therefore be in place before the first call.
        m_hitMapTried = true;
        IZull* engine = genMapName.empty() ? nullptr : GetEngine();
        std::shared_ptr<IFileSystem> files = engine ? engine->GetFileSystem() : nullptr;
        if (files && files->FileExists(genMapName))
            m_hitMap = HitMapCache::Get(genMapName);
    }
    return m_hitMap;
}

void SpawnParticles(const SEmitterDesc& r, SEmitterState& s, int count, SSpawnContext& context)
{
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        const vec2 o = SpawnOffset(r, context);
        const float speed = DrawScalar(r.initialSpeed);
        vec2 v;
        // A point emitter's offset is zero and has no inward or outward direction, so it takes the
        // angle whatever the direction type.
        if (r.initialDirectionType == kDirectionByAngle || r.shape == kShapePoint) {
            const float theta = DrawScalar(r.initialDirection);
            // The angle is in radians from the +y axis: 0 gives (0, speed), a quarter turn gives
            // (-speed, 0).
            v = {-speed * std::sin(theta), speed * std::cos(theta)};
        } else if (r.initialDirectionType == kDirectionInward) {
            const vec2 u = UnitOf(o);
            v = {-u.x * speed, -u.y * speed};
        } else if (r.initialDirectionType == kDirectionOutward) {
            const vec2 u = UnitOf(o);
            v = {u.x * speed, u.y * speed};
        } else {
            v = {0.0f, speed};
        }
        // Spreads the births of one step along the origin's path instead of in one clump: four
        // particles get the shares 0, 0.25, 0.5 and 0.75.
        const float share = float(i) / float(count);
        vec3 position{o.x + share * context.originMovement.x, o.y + share * context.originMovement.y, 0.0f};
        const color c = DrawColour(r.colour);
        vec2 size = DrawVec2(r.size);
        const float rotationSpeed = DrawCurveScalar(r.rotationSpeed);
        vec2 gravity = DrawVec2(r.gravity);
        vec2 damping = DrawVec2(r.dumpForce);
        const float life = DrawScalar(r.lifeTime);
        vec3 velocity{v.x, v.y, 0.0f};
        // World-space particles are converted once, at birth; UpdateParticles never sees the
        // matrix. The position takes the translation too, the velocity only the axes.
        if (r.worldSpace) {
            const matrix4& m = context.world;
            const vec3 p = position;
            position = {p.x * m.m[0] + p.y * m.m[4] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + m.m[13],
                        p.x * m.m[2] + p.y * m.m[6] + m.m[14]};
            velocity = {v.x * m.m[0] + v.y * m.m[4], v.x * m.m[1] + v.y * m.m[5],
                        v.x * m.m[2] + v.y * m.m[6]};
            size = Transform2x2(m, size);
            gravity = Transform2x2(m, gravity);
            damping = Transform2x2(m, damping);
        }
        SParticleQuad quad;
        quad.x = position.x;
        quad.y = position.y;
        // Carries the z coordinate, which UpdateParticles moves along with x and y.
        quad.unused = position.z;
        quad.rotation = 0.0f;
        quad.width = size.x;
        quad.height = size.y;
        quad.red = c.r;
        quad.green = c.g;
        quad.blue = c.b;
        quad.alpha = c.a;
        s.quads.push_back(quad);
        SParticleMotion motion;
        motion.life = life;
        // Taken after the world transform, because size curves later scale this value directly.
        motion.startSize = size;
        motion.startColour = c;
        motion.rotationSpeed = rotationSpeed;
        motion.gravity = gravity;
        motion.damping = damping;
        motion.age = 0.0f;
        motion.velocity = velocity;
        s.motions.push_back(motion);
    }
}

void UpdateParticles(const SEmitterDesc& r, SEmitterState& s, float dt)
{
    const size_t count = s.motions.size();
    const bool colourCurve = r.colour.useCurve, sizeCurve = r.size.useCurve;
    const bool spinCurve = r.rotationSpeed.useCurve, gravityCurve = r.gravity.useCurve;
    const bool dampingCurve = r.dumpForce.useCurve, perAxis = r.perAxis;
    size_t kept = 0;
    SParticleQuad* quads = s.quads.data();
    SParticleMotion* motions = s.motions.data();
    for (size_t i = 0; i < count; ++i) {
        // Worked on in place; the survivors then close up, keeping their order as the dead are dropped.
        SParticleMotion& m = motions[i];
        SParticleQuad& q = quads[i];
        m.age += dt;
        // Tested before the division below, so a life of zero or less ends the particle here and t
        // stays below 1.
        if (m.age >= m.life)
            continue;
        const float t = m.age / m.life;
        if (colourCurve) {
            const auto& curves = r.colour.curves;
            // The factor applies to the colour at birth, not to the current one, so repeated steps
            // do not compound it. Size works the same way.
            q.red = std::clamp(m.startColour.r * CurveFactor(curves[0], t), 0.0f, 1.0f);
            q.green = std::clamp(m.startColour.g * CurveFactor(curves[1], t), 0.0f, 1.0f);
            q.blue = std::clamp(m.startColour.b * CurveFactor(curves[2], t), 0.0f, 1.0f);
            q.alpha = std::clamp(m.startColour.a * CurveFactor(curves[3], t), 0.0f, 1.0f);
        }
        if (sizeCurve) {
            q.width = CurveFactor(r.size.curves[0], t) * m.startSize.x;
            q.height = CurveFactor(r.size.curves[1], t) * m.startSize.y;
        }
        float w = m.rotationSpeed;
        if (spinCurve)
            w *= CurveFactor(r.rotationSpeed.curves[0], t);
        vec2 g = m.gravity;
        if (gravityCurve) {
            g.x *= CurveFactor(r.gravity.curves[0], t);
            g.y *= CurveFactor(r.gravity.curves[1], t);
        }
        vec2 d = m.damping;
        if (dampingCurve) {
            d.x *= CurveFactor(r.dumpForce.curves[0], t);
            d.y *= CurveFactor(r.dumpForce.curves[1], t);
        }
        // Velocity changes before position, so the move below already uses this step's gravity and
        // damping.
        m.velocity.x += g.x * dt;
        m.velocity.y += g.y * dt;
        // Turned into the speed lost in this step; a negative damping counts as none and cannot
        // accelerate.
        d.x = std::max(d.x * dt, 0.0f);
        d.y = std::max(d.y * dt, 0.0f);
        const float ax = std::fabs(m.velocity.x), ay = std::fabs(m.velocity.y);
        if (perAxis) {
            // The loss is capped at the axis's own speed, so damping can stop a particle but not
            // reverse it: -0.3 with a loss of 0.5 becomes 0.
            m.velocity.x -= ParticleSign(m.velocity.x) * std::min(d.x, ax);
            m.velocity.y -= ParticleSign(m.velocity.y) * std::min(d.y, ay);
        } else {
            // The damping vector's length works against the direction of travel. Velocity (3, -4)
            // with a loss of (0.6, 0.8) has length 1 and becomes (2.4, -3.2): speed falls from 5
            // to 4 and the direction holds.
            const vec2 n = UnitOf({ax, ay});
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            const float ex = std::min(length * n.x, ax), ey = std::min(length * n.y, ay);
            m.velocity.x -= ParticleSign(m.velocity.x) * ex;
            m.velocity.y -= ParticleSign(m.velocity.y) * ey;
        }
        q.rotation += w * dt;
        q.x += m.velocity.x * dt;
        q.y += m.velocity.y * dt;
        q.unused += m.velocity.z * dt;
        // Both arrays move together, as the same index must mean the same particle.
        if (kept != i) {
            quads[kept] = q;
            motions[kept] = m;
        }
        ++kept;
    }
    s.quads.resize(kept);
    s.motions.resize(kept);
}

void StepEffect(const CEffectInstance2D& description, SEffectRunState& state, const vec2& originMovement,
                const matrix4& world, float dt)
{
    if (!state.alive)
        return;
    const float t0 = state.time;
    const float t1 = t0 + dt;
    SSpawnContext context;
    context.originMovement = originMovement;
    context.world = world;
    if (!state.genMapNameOverride.empty()) {
        context.genMapName = state.genMapNameOverride;
        context.genMapSize = state.genMapSizeOverride;
    } else {
        context.genMapName = description.m_GenMap;
        context.genMapSize = description.m_GenMapSize;
    }
    bool alive = false;
    // The run state may hold a different number of emitters than the shared description; only
    // pairs present in both are stepped.
    const size_t n = std::min(description.m_Emitters.size(), state.emitters.size());
    for (size_t i = 0; i < n; ++i) {
        const SEmitterDesc& r = description.m_Emitters[i];
        SEmitterState& s = state.emitters[i];
        const float start = r.startOffset;
        // A duration of zero or less never ends.
        const float end = r.duration > 0.0f ? start + r.duration : std::numeric_limits<float>::max();
        // With start 0 the first step has t0 = 0, which does not count as active yet, so that step
        // is seen as the beginning of emission.
        const bool wasActive = start < t0 && t0 <= end;
        const bool emitting = start <= t1 && t1 <= end;
        const bool beforeEnd = t1 < end;
        // A negative frequency emits nothing (and takes nothing back from what was carried).
        float rate = std::max(r.particleFrequency * dt, 0.0f);
        if (r.shape == kShapeHitMap)
            if (const std::shared_ptr<CHitMap>& hitMap = context.GetHitMap()) {
                // Scales the rate to the area that can bear particles. With 10 births due, a
                // quarter of the pixels set and an override of twice the description's own area,
                // 10 x 0.25 x 2 = 5 remain.
                const float pixels = float(hitMap->GetWidth()) * float(hitMap->GetHeight());
                const float coverage = pixels != 0.0f ? float(hitMap->GetSetPixelCount()) / pixels : 1.0f;
                const float own = description.m_GenMapSize.x * description.m_GenMapSize.y;
                const float ratio = own > 0.0f ? (context.genMapSize.x * context.genMapSize.y) / own : 1.0f;
                rate *= coverage * ratio;
            }
        if (emitting && std::isfinite(rate))
            s.accumulator += rate;
        // Truncation toward zero; a carried value past the int range (a huge frequency) births at most
        // what room there is.
        float whole = std::trunc(s.accumulator);
        // Written as a negated test so that NaN also ends up as zero.
        if (!(whole >= 0.0f))
            whole = 0.0f;
        const float cap = float(kMaxEffectParticlesPerStep);
        // Compared as floats first, since casting a float beyond the int range is undefined.
        const int births = whole > cap ? int(cap) : int(whole);
        // The full count is taken off, even births that the limit refuses below, so they are lost
        // and not made up later. At 30 per second and 0.05 s steps, 1.5 gives one birth and
        // carries 0.5; the next step gives two.
        s.accumulator -= whole;
        if (!std::isfinite(s.accumulator))
            s.accumulator = 0.0f;
        // Counted wide: a limit near the int range (a damaged map or file) must not overflow.
        const int64_t room = std::max<int64_t>(int64_t(r.maxParticles) - int64_t(s.motions.size()), 0);
        int k = int(std::min<int64_t>(births, room));
        // The step in which emission begins gives one particle whatever the limit; a negative frequency
        // gives none at all.
        if (emitting && !wasActive && r.particleFrequency >= 0.0f)
            k = std::max(k, 1);
        // While stopped, the carried fraction and the time still advance; only the births are
        // skipped.
        if (!state.stopEmitting)
            SpawnParticles(r, s, k, context);
        // Runs after spawning, so newborns age and move by a full step at once, and particles that
        // expire now still took up room above.
        UpdateParticles(r, s, dt);
        // An emitter still waiting for its start offset keeps the effect alive too, as its end
        // lies ahead.
        alive = alive || !s.motions.empty() || (beforeEnd && !state.stopEmitting);
    }
    state.time = t1;
    state.alive = alive;
}

} // namespace Tovik
