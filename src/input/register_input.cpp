// The input folder's registration.
#include "input/register_input.h"

#include "core/zull.h"
#include "hierarchy/hierarchy_services.h"
#include "input/cursor.h"
#include "input/cursor_preset.h"
#include "input/input_service.h"

#include <memory>

namespace Tovik {

namespace {

// What a map asks of the engine's input: the hierarchy resets the input state when all flights finish, and
// picking is blocked while the last pointer position lay outside the scene and the cursor is not drawn by
// the cursor object (so it does not stay inside the scene with the pointer).
class CHierarchyInputAnswers : public IHierarchyInput {
public:
    void ResetInput(bool keepModifiers) override
    {
        IZull* engine = GetEngine();
        if (auto input = engine ? engine->GetInput() : nullptr)
            input->Reset(keepModifiers);
    }
    bool IsPickingBlocked() override
    {
        IZull* engine = GetEngine();
        auto input = engine ? engine->GetInput() : nullptr;
        auto cursor = engine ? engine->GetCursor() : nullptr;
        return input && cursor && !input->GetPositionsTransformer().WasLastInside() &&
               cursor->IsSystemDrawn();
    }
};

} // namespace

void RegisterInputClasses()
{
    RegisterCursorClasses();
    InstallHierarchyInput(std::make_shared<CHierarchyInputAnswers>());
}

} // namespace Tovik
