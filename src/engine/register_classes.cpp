// The explicit list of reflected classes: one line per class family.
#include "engine/register_classes.h"

#include "game/exit_game_switcher.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/cursor_preset.h"
#include "logic/register_logic_classes.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/rtti_class.h"
#include "scenario/base_scene_2d.h"
#include "widgets/register_widget_classes.h"

namespace Tovik {

void RegisterReflectionClasses()
{
    CRttiClass::GetStaticClass();
}

void RegisterEngineClasses()
{
    RegisterReflectionClasses();
    RegisterHierarchyClasses();
    RegisterHierarchyObject2DClass();
    RegisterWidgetClasses();
    RegisterSceneClasses();
    RegisterCursorClasses();
    RegisterLogicClasses();
    RegisterProjectClasses();
    RegisterGameClasses();
    InstallProjectServices();
}

} // namespace Tovik
