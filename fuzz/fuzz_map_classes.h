// Shared by the map fuzz targets: a visible object class with fields of the common kinds, a reference and
// triggers, and the registration of every class a map can name. Each fuzz target is a program of one source
// file, so the class is defined here.
#pragma once

#include "engine/register_classes.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/visible_object.h"
#include "reflection/class_binder.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "widgets/widget.h"

#include <string>
#include <vector>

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

// In the ordinary build's replay program every target is part of one program: the class is defined
// once there, by replay_classes.cpp.
#if !defined(TOVIK_FUZZ_REPLAY) || defined(TOVIK_FUZZ_REPLAY_CLASSES)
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
#endif

} // namespace Tovik

namespace TovikFuzz {

// Registers the classes once for the process; true when reflection is ready.
inline bool RegisterMapClasses()
{
    static const bool ready = [] {
        // Every folder's classes, scenes, tracks and widgets among them.
        Tovik::RegisterEngineClasses();
        Tovik::CFuzzMapNode::GetStaticClass();
        return Tovik::InitializeReflection();
    }();
    return ready;
}

} // namespace TovikFuzz
