// The tap indicator: connection to its end event source at post-load and removal after the end.
#include "scenario/tap_indicator.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

namespace Tovik {

// Waits for the end of another object and then removes itself. PostLoad connects the source's
// trigger to OnTargetEnd, which sets m_Ended, and the next Update asks the owning hierarchy to
// delete the object. Play only fires its event and does not affect this lifetime.
CTapIndicator::CTapIndicator() = default;
CTapIndicator::~CTapIndicator() = default;

void CTapIndicator::Play()
{
    FireEvent("OnPlay");
}

void CTapIndicator::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (owner && owner->IsEditorMode())
        return;
    auto source = CastByClass<CRttiClass>(m_EndEventSource.Lock());
    // With no source nothing could ever announce the end, so the first Update removes the
    // indicator.
    if (!source) {
        m_Ended = true;
        return;
    }
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (!source->ConnectTrigger("OnEnd", self, "OnTargetEnd") &&
        !source->ConnectTrigger("OnStop", self, "OnTargetEnd"))
        m_Ended = true;
}

void CTapIndicator::Update(float dt)
{
    // Holds the object through DeleteObject, which may drop its last other owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    CHierarchyObject2D::Update(dt);
    if (!m_Ended)
        return;
    if (std::shared_ptr<CHierarchy> owner = GetOwner())
        owner->DeleteObject(GetSelfObject());
}

TOVIK_IMPLEMENT_CLASS(CTapIndicator, 0)
{
    bind.Field("End event source", &CTapIndicator::m_EndEventSource);
    bind.EventSlot("OnPlay").Values(MakeActionClassList);
    bind.Function(MakeFunctionDef("OnTargetEnd", &CTapIndicator::OnTargetEnd));
}

} // namespace Tovik
