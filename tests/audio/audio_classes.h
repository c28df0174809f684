// The classes the audio tests make by name: reflection's, the hierarchy's and the audio folder's, registered
// and reflection initialised once per test binary.
#pragma once

#include "audio/register_audio.h"
#include "hierarchy/register_hierarchy.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"

namespace AudioTest {

// True when the classes are registered and reflection is ready.
inline bool AudioClassesReady()
{
    static const bool ready = [] {
        Tovik::RegisterReflectionClasses();
        Tovik::RegisterHierarchyClasses();
        Tovik::RegisterAudioClasses();
        return Tovik::InitializeReflection();
    }();
    return ready;
}

} // namespace AudioTest
