// A reflected class for the reflection fuzz targets: fields of the common kinds, a reference and a vector
// of references, a published function and events, registered once per process.
#pragma once

#include "core/math_types.h"
#include "engine/register_classes.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CFuzzPanel : public CRttiClass {
    TOVIK_CLASS(CFuzzPanel, CRttiClass)
public:
    int m_count = 0;
    float m_speed = 1.0f;
    std::string m_caption;
    vec2 m_position;
    color m_tint{1, 1, 1, 1};
    reference_ptr<CFuzzPanel> m_target;
    std::vector<reference_ptr<CFuzzPanel>> m_links;
    std::vector<std::string> m_tags;
    void Play() {}
    void UseObject(bool) {}
};

// In the ordinary build's replay program every target is part of one program: the class is defined
// once there, by replay_classes.cpp.
#if !defined(TOVIK_FUZZ_REPLAY) || defined(TOVIK_FUZZ_REPLAY_CLASSES)
TOVIK_IMPLEMENT_CLASS(CFuzzPanel, 0)
{
    bind.Field("Count", &CFuzzPanel::m_count);
    bind.Field("Speed", &CFuzzPanel::m_speed);
    bind.Field("Caption", &CFuzzPanel::m_caption);
    bind.Field("Position", &CFuzzPanel::m_position);
    bind.Field("Tint", &CFuzzPanel::m_tint);
    bind.Flag("Looped", 0x80);
    bind.Field("Target", &CFuzzPanel::m_target);
    bind.Field("Links", &CFuzzPanel::m_links);
    bind.Field("Tags", &CFuzzPanel::m_tags);
    bind.Function(MakeFunctionDef("Play", &CFuzzPanel::Play));
    bind.Function(MakeFunctionDef("UseObject", &CFuzzPanel::UseObject));
    bind.Event(MakeTriggerDef<void(vec2)>("OnClick"));
    bind.Event(MakeTriggerDef<void()>("OnHide"));
}

TOVIK_REFERENCE_FAMILY(CFuzzPanel);
TOVIK_REFERENCE_VECTOR_FAMILY(CFuzzPanel);
#endif

// Registers the engine's classes and the panel once; a container's dictionary names the panel's fields, so
// this comes before the first container is opened.
inline bool RegisterFuzzPanel()
{
    static const bool ready = [] {
        RegisterEngineClasses();
        CFuzzPanel::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

inline std::shared_ptr<CFuzzPanel> NewFuzzPanel()
{
    RegisterFuzzPanel();
    return std::static_pointer_cast<CFuzzPanel>(
        CFuzzPanel::GetStaticClass()->CreateInstance(GetNullGuid(), ""));
}

// The runs of panels the reflection targets write as their seeds, each with its file name: three panels
// (one as made, one with every field set, and one that refers to others by identifier, so that no other
// object need exist), and the one with every field set alone.
struct SFuzzPanelRun {
    std::string name;
    std::vector<std::shared_ptr<CFuzzPanel>> panels;
};

inline std::vector<SFuzzPanelRun> SampleFuzzPanelRuns(const std::string& extension)
{
    auto plain = NewFuzzPanel();
    auto full = NewFuzzPanel();
    full->m_count = 42;
    full->m_speed = -2.5f;
    full->m_caption = "Lantern";
    full->m_position = vec2{12.5f, -3.0f};
    full->m_tint = color{0.25f, 0.5f, 0.75f, 1.0f};
    full->m_tags = {"night", "", "garden"};
    auto linked = NewFuzzPanel();
    linked->m_caption = "links";
    linked->m_target = reference_ptr<CFuzzPanel>(std::string("8001:1:1:0:0:0:0:0:0:0:2"));
    linked->m_links = {reference_ptr<CFuzzPanel>(std::string("8001:1:1:0:0:0:0:0:0:0:3")),
                       reference_ptr<CFuzzPanel>()};
    return {{"panels" + extension, {plain, full, linked}}, {"one_panel" + extension, {full}}};
}

} // namespace Tovik
