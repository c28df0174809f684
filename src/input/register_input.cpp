// The input folder's registration.
#include "input/register_input.h"

#include "input/cursor_preset.h"

namespace Tovik {

void RegisterInputTypes()
{
    RegisterCursorClasses();
}

} // namespace Tovik
