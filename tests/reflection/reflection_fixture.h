// Brings the registry up once for the reflection tests: the engine's classes and the example classes.
#pragma once

#include "example_class.h"
#include "panel_class.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"

namespace TovikTest {

inline void InitReflectionOnce()
{
    static bool done = [] {
        Tovik::RegisterReflectionClasses();
        Tovik::RegisterExampleClasses();
        Tovik::RegisterPanelClasses();
        return Tovik::InitializeReflection();
    }();
    (void)done;
}

} // namespace TovikTest
