// Fuzz target for the map readers: the input is read as a binary twin map and as a raw object chunk into
// a hierarchy, which is then cleared.
#include "filesystem/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/visible_object.h"
#include "reflection/class_binder.h"
#include "reflection/reference_family.h"
#include "reflection/register_classes.h"
#include "reflection/trigger.h"

#include <cstddef>
#include <cstdint>

namespace Tovik {

class CFuzzMapNode : public CVisibleObject {
    TOVIK_CLASS(CFuzzMapNode, CVisibleObject)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    vec2 m_position;
    reference_ptr<CFuzzMapNode> m_target;
    std::vector<int> m_values;
};

TOVIK_IMPLEMENT_CLASS(CFuzzMapNode, 0)
{
    bind.Field("Count", &CFuzzMapNode::m_count);
    bind.Field("Speed", &CFuzzMapNode::m_speed);
    bind.Field("Caption", &CFuzzMapNode::m_caption);
    bind.Field("Position", &CFuzzMapNode::m_position);
    bind.Field("Target", &CFuzzMapNode::m_target);
    bind.Field("Values", &CFuzzMapNode::m_values);
    bind.EventSlot("OnClick");
    bind.Event(MakeTriggerDef<void()>("OnPing"));
}

TOVIK_REFERENCE_FAMILY(CFuzzMapNode);

} // namespace Tovik

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = [] {
        RegisterEngineClasses();
        RegisterHierarchyClasses();
        CFuzzMapNode::GetStaticClass();
        return InitializeReflection();
    }();
    (void)ready;
    if (size > (1u << 20))
        return 0;
    auto hierarchy = CHierarchy::Create(false);
    hierarchy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.zullbin"),
                                true);
    SLoadContext context;
    hierarchy->LoadRawObjects(std::make_shared<CMemoryStreamReader>(data, unsigned(size), "fuzz.raw"),
                              nullptr, context);
    hierarchy->Shutdown();
    return 0;
}
