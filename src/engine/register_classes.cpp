// The registration of every folder, in the layer order of src/layers.txt.
#include "engine/register_classes.h"

#include "audio/register_audio.h"

#include "game/exit_game_switcher.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/register_logic_classes.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/register_reflection.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

namespace Tovik {

void RegisterEngineClasses()
{
    RegisterReflectionTypes();
    RegisterHierarchyTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
    RegisterWidgetsTypes();
    RegisterScenarioTypes();
    RegisterLogicClasses();
    RegisterProjectClasses();
    InstallProjectServices();
    RegisterGameClasses();
}

} // namespace Tovik
