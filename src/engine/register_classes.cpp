// The registration of every folder, in the layer order of src/layers.txt.
#include "engine/register_classes.h"

#include "audio/music_manager.h"
#include "audio/register_audio.h"
#include "editor/register_editor.h"
#include "effects/register_effects.h"
#include "game/register_game.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/logic_services.h"
#include "logic/register_logic.h"
#include "minigames/register_minigames.h"
#include "profiles/profile_manager.h"
#include "project/profile_services.h"
#include "project/register_project.h"
#include "reflection/register_reflection.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/register_scenario.h"
#include "scenario/scenario.h"
#include "title/register_title.h"
#include "widgets/register_widgets.h"

namespace Tovik {

// Runs the registration function of each folder in a fixed sequence, lower layers first, and
// gathers the names of hooks still unanswered. RegisterEngineClasses starts with
// RegisterClassesBelowGame, so a folder belongs in just one of the two lists. CreateEngine runs
// the full list twice in one start, so the functions called here must bear a repeat call.
void RegisterClassesBelowGame()
{
    RegisterReflectionClasses();
    RegisterHierarchyClasses();
    RegisterInputClasses();
    RegisterAudioClasses();
    RegisterWidgetsClasses();
    RegisterScenarioClasses();
    RegisterLogicClasses();
    RegisterProjectClasses();
    RegisterEffectsClasses();
}

void RegisterEngineClasses()
{
    RegisterClassesBelowGame();
    RegisterGameClasses();
    RegisterEditorClasses();
    RegisterMinigamesClasses();
    RegisterTitleClasses();
}

std::vector<std::string> ListWaitingServices()
{
    std::vector<std::string> names;
    // The helpers append to the same vector, so the start-up log names the hooks in this call
    // order. When they add nothing, the log line is left out.
    ListWaitingHierarchyServices(names);
    ListWaitingLogicServices(names);
    ListWaitingProjectServices(names);
    return names;
}

} // namespace Tovik
