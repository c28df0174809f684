// Brings the registry up once for the reflection tests: the engine's classes and the example classes.
#pragma once

#include "engine/register_classes.h"
#include "example_class.h"
#include "panel_class.h"
#include "reflection/type_info.h"

namespace TovikTest {

inline void InitReflectionOnce()
{
    static bool done = [] {
        Tovik::RegisterEngineClasses();
        Tovik::RegisterExampleClasses();
        Tovik::RegisterPanelClasses();
        return Tovik::InitializeReflection();
    }();
    (void)done;
}

} // namespace TovikTest
