// The input folder's registration.
#include "input/register_input.h"

#include "core/zull.h"
#include "hierarchy/hierarchy_services.h"
#include "input/cursor.h"
#include "input/cursor_preset.h"
#include "input/input_service.h"

namespace Tovik {

void RegisterInputClasses()
{
    RegisterCursorClasses();

    SHierarchyServices& services = GetHierarchyServices();
    // The hierarchy resets the engine's input state when all flights finish.
    services.resetInput = [](bool keepModifiers) {
        IZull* engine = GetEngine();
        if (auto input = engine ? engine->GetInput() : nullptr)
            input->Reset(keepModifiers);
    };
    // Picking is blocked while the last pointer position lay outside the scene and the cursor is not drawn
    // by the cursor object (so it does not stay inside the scene with the pointer).
    services.isPickingBlocked = [] {
        IZull* engine = GetEngine();
        auto input = engine ? engine->GetInput() : nullptr;
        auto cursor = engine ? engine->GetCursor() : nullptr;
        return input && cursor && !input->GetPositionsTransformer().WasLastInside() &&
               cursor->IsSystemDrawn();
    };
}

} // namespace Tovik
