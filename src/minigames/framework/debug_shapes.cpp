// The debug outline shapes record and its factory, which asks the engine core for an editor-mode listener.
#include "minigames/framework/debug_shapes.h"

#include "core/zull.h"
#include "minigames/framework/minigames_library.h"

namespace Tovik {

CDebugShapes::CDebugShapes() : m_crossPoints{{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}} {}

CDebugShapes::~CDebugShapes()
{
    m_list.clear();
    m_crossPoints.clear();
}

bool CDebugShapes::Init(const std::shared_ptr<CDebugShapes>& self,
                        const std::shared_ptr<CHierarchyObject>& owner)
{
    m_self = self;
    m_owner = owner;
    return true;
}

std::shared_ptr<CDebugShapes> CreateDebugShapes(const std::shared_ptr<CHierarchyObject>& owner)
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    if (!core || !core->GetEditorModeListener())
        return nullptr;
    auto shapes = std::make_shared<CDebugShapes>();
    if (!shapes->Init(shapes, owner))
        return nullptr;
    return shapes;
}

} // namespace Tovik
