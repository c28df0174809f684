// The data of a particle effect: the parameters of one emitter as the effect file stores them
// (SEmitterDesc), and the run state of one playing effect (SEffectRunState with one SEmitterState per
// emitter, whose live particles are parallel arrays of draw records and motions).
#pragma once

#include "core/math_types.h"
#include "gfx/gfx_particle_emitter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class ICurve;

// A scalar parameter a particle takes at birth: Value, or a draw between Min and Max with Use Random.
struct SRandomParam {
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    bool useRandom = false;
    // Carried for the editor; a scalar has only one component to draw.
    bool proportionalRandom = false;
};

// A parameter of N float components that may also follow curves over the particle's life; curve i
// drives component i, and an empty slot stands for the factor 1.
template <class T, int N> struct SCurveParam {
    static constexpr int kComponents = N;
    T value{};
    T min{};
    T max{};
    bool useCurve = false;
    bool useRandom = false;
    bool proportionalRandom = false;
    std::array<std::shared_ptr<ICurve>, N> curves{};
};

using SVec2CurveParam = SCurveParam<vec2, 2>;
using SFloatCurveParam = SCurveParam<float, 1>;
using SColorCurveParam = SCurveParam<color, 4>;

// Values of "Shape".
enum EEmitterShape : int32_t {
    kShapePoint = 0,
    kShapeLine = 1,
    kShapeCircle = 2,
    kShapeEllipse = 3,
    kShapeRectangle = 4,
    kShapeHitMap = 5,
};

// Values of "Initial Direction Type".
enum EEmitterDirection : int32_t {
    kDirectionOutward = 0,
    kDirectionInward = 1,
    kDirectionByAngle = 2,
};

// One emitter of an effect; the defaults are those of a new emitter in the editor.
struct SEmitterDesc {
    SEmitterDesc();

    std::string texture;
    SRandomParam initialSpeed;
    SRandomParam initialDirection;
    vec2 position;
    float rotation = 0.0f;
    bool worldSpace = false;
    int32_t alphaBlendMode = 1;
    int32_t initialDirectionType = kDirectionOutward;
    int32_t shape = kShapePoint;
    int32_t maxParticles = 100;
    float particleFrequency = 10.0f;
    float startOffset = 0.0f;
    float duration = 1.0f;
    bool emitOnEdge = true;
    vec2 fieldSize{20.0f, 20.0f};
    SRandomParam lifeTime;
    bool perAxis = true;

    SVec2CurveParam size;
    SVec2CurveParam gravity;
    SVec2CurveParam dumpForce;
    SFloatCurveParam rotationSpeed;
    SColorCurveParam colour;
};

// What the particle drawable draws of one live particle: position x, y, z; rotation; size; colour; the
// texture rectangle (always the whole texture).
using SParticleQuad = ParticleQuad;

// What the simulation keeps of one live particle besides its draw record.
struct SParticleMotion {
    float life = 0.0f;
    vec2 startSize;
    color startColour;
    float rotationSpeed = 0.0f;
    vec2 gravity;
    vec2 damping;
    float age = 0.0f;
    vec3 velocity;
};

// One emitter of a playing effect: entry i of quads and motions is live particle i.
struct SEmitterState {
    float accumulator = 0.0f;
    std::vector<SParticleQuad> quads;
    std::vector<SParticleMotion> motions;
};

// The playback state of one effect object.
struct SEffectRunState {
    bool stopEmitting = false;
    bool alive = false;
    float time = 0.0f;
    vec2 lastOrigin;
    int revisionSeen = 0;
    vec2 genMapSizeOverride;
    std::string genMapNameOverride;
    std::vector<SEmitterState> emitters;
};

} // namespace Tovik
