// Fuzz target for particle effect files: the input is read as an effect file, and a description that
// reads is played for a few steps (the emission, spawning and update of every emitter, and a far advance).
#include "core/stream_memory.h"
#include "effects/effect_file.h"
#include "effects/effect_instance.h"
#include "platform/random.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 20))
        return 0;
    CMemoryStreamReader stream(data, unsigned(size), "fuzz.tovikeffect");
    CEffectInstance2D description;
    if (!ReadEffectFile(description, stream))
        return 0;
    // Playing costs what the limits allow; a small run keeps the fuzzer fast.
    long budget = 0;
    for (const SEmitterDesc& emitter : description.m_Emitters)
        budget += emitter.maxParticles > 0 ? emitter.maxParticles : 0;
    if (budget > 2000)
        return 0;
    SeedRandomNumbers(1);
    SEffectRunState state;
    matrix4 world;
    world.m[12] = 10.0f;
    description.ResetRunState(state, world);
    state.alive = true;
    for (int i = 0; i < 8; ++i)
        description.Advance(state, world, 0.07f);
    description.Prewarm(state, world);
    description.Advance(state, world, 1.0e9f);
    return 0;
}
