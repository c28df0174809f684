// The classes of every folder up to the project's, registered in the composition root's order with the
// project's services installed, and reflection initialised, once per test binary.
#pragma once

#include "audio/register_audio.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/register_logic.h"
#include "project/project.h"
#include "project/register_project.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

namespace TovikTest {

// True when the classes are registered and reflection is ready.
inline bool ProjectClassesReady()
{
    static const bool ready = [] {
        Tovik::RegisterReflectionClasses();
        Tovik::RegisterHierarchyClasses();
        Tovik::RegisterInputClasses();
        Tovik::RegisterAudioClasses();
        Tovik::RegisterWidgetsClasses();
        Tovik::RegisterScenarioClasses();
        Tovik::RegisterLogicClasses();
        Tovik::RegisterProjectClasses();
        return Tovik::InitializeReflection();
    }();
    return ready;
}

} // namespace TovikTest
