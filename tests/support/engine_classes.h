// Registers every class of the engine and initialises reflection, once per test binary.
#pragma once

#include "engine/register_classes.h"
#include "reflection/type_info.h"

namespace TovikTest {

// True when the engine's classes are registered and reflection is ready.
inline bool EngineClassesReady()
{
    static const bool ready = [] {
        Tovik::RegisterEngineClasses();
        return Tovik::InitializeReflection();
    }();
    return ready;
}

} // namespace TovikTest
