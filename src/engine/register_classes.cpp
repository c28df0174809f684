// The registration of every folder, in the layer order of src/layers.txt.
#include "engine/register_classes.h"

#include "audio/register_audio.h"
#include "game/register_game.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/register_logic.h"
#include "project/register_project.h"
#include "reflection/register_reflection.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

namespace Tovik {

void RegisterEngineClasses()
{
    RegisterReflectionClasses();
    RegisterHierarchyClasses();
    RegisterInputClasses();
    RegisterAudioClasses();
    RegisterWidgetsClasses();
    RegisterScenarioClasses();
    RegisterLogicClasses();
    RegisterProjectClasses();
    RegisterGameClasses();
}

} // namespace Tovik
