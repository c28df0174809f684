// The eye's pupil following the pointer and the hierarchy pointer's target, with both binding blocks.
#include "game/scene/eye_object.h"

#include "core/zull.h"
#include "input/input_service.h"
#include "project/project_nodes.h"
#include "reflection/class_binder.h"

#include <cmath>

namespace Tovik {

CEyeObject::CEyeObject() = default;
CEyeObject::~CEyeObject() = default;

void CEyeObject::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CPanel> pupil = m_EyePanel.Lock();
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    // The panel's own update has already run, so the eye goes on working without a pupil or an
    // input service.
    if (!pupil || !input)
        return;
    const vec2 centre = GetWorldPosition();
    const vec2 pointer = input->GetPointerPosition();
    vec2 d{pointer.x - centre.x, pointer.y - centre.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // Scales the offset back onto the circle and keeps its direction: with radius 50 and offset
    // (60, 80) the distance is 100, k is 0.5 and the pupil sits at (30, 40) from the centre. The
    // test against 0 keeps a negative radius from causing a division by zero when the pointer is
    // exactly on the centre.
    if (distance > m_MoveRadius && distance > 0.0f) {
        const float k = m_MoveRadius / distance;
        d = {d.x * k, d.y * k};
    }
    pupil->SetWorldPosition(vec2{centre.x + d.x, centre.y + d.y});
}

CHierarchyPointer::CHierarchyPointer() = default;
CHierarchyPointer::~CHierarchyPointer() = default;

std::shared_ptr<CProject_Hierarchy> CHierarchyPointer::GetTarget()
{
    // Takes a shared pointer, so the node stays alive while the caller uses it.
    return m_Target.Lock();
}

TOVIK_IMPLEMENT_CLASS(CEyeObject, 0)
{
    bind.Field("Eye Panel", &CEyeObject::m_EyePanel);
    bind.Field("Move Radius", &CEyeObject::m_MoveRadius);
}

TOVIK_IMPLEMENT_CLASS(CHierarchyPointer, 0)
{
    bind.Field("Target", &CHierarchyPointer::m_Target);
}

} // namespace Tovik
