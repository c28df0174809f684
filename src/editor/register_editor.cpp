// The editor folder's registration: the build settings classes (the resource managers hold no reflected
// classes; the engine makes them at start-up).
#include "editor/register_editor.h"

#include "editor/build_settings.h"

namespace Tovik {

void RegisterEditorClasses()
{
    RegisterBuildSettingsClasses();
}

} // namespace Tovik
