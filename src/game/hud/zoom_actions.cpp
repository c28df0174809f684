// The zoom actions' work and their binding blocks.
#include "game/hud/zoom_actions.h"

#include "game/hud/zoom_content.h"
#include "reflection/class_binder.h"
#include "scenario/base_scene_2d.h"

namespace Tovik {

namespace {

// Carries out the zoom steps a scenario can run: four classes lock their target scene and change
// its zoom or its zoom block, and the last one counts a zoom content down. Each Execute turns its
// reference into a shared pointer first, so the target stays alive for the calls that follow, and
// returns false when nothing resolves. The binding blocks publish the members under the names a
// scenario sees.
const char kZoomActionSceneText[] = "The scene to apply the zoom to.";
const char kZoomActionTimeText[] = "Duration of the zooming effect.";
const char kZoomActionBlockText[] = "When selected, zooming will be disabled after the animation ends.";

// Works for a class T with a member m_Target, so the four scene actions share one field name and
// text.
template <class T> void BindZoomActionTarget(ClassBinder<T>& bind)
{
    bind.Field("Target", &T::m_Target).Description(kZoomActionSceneText);
}

} // namespace

bool CZoomToPointAction::Execute()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.Lock();
    if (!scene)
        return false;
    scene->ZoomToPointMax(m_Position, m_Time);
    // An unset flag leaves the block as it was; of these actions only CUnblockZoomingAction lifts
    // one.
    if (m_BlockZooming)
        scene->SetZoomBlocked(true);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CZoomToPointAction, 0)
{
    BindZoomActionTarget(bind);
    bind.Field("Position", &CZoomToPointAction::m_Position)
        .Description("Select a position on the screen that should be in the center after zooming.");
    bind.Field("Time", &CZoomToPointAction::m_Time).Description(kZoomActionTimeText);
    bind.Field("Block zooming", &CZoomToPointAction::m_BlockZooming).Description(kZoomActionBlockText);
}

bool CUnzoomAction::Execute()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.Lock();
    if (!scene)
        return false;
    scene->Unzoom(m_Time);
    if (m_BlockZooming)
        scene->SetZoomBlocked(true);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CUnzoomAction, 0)
{
    BindZoomActionTarget(bind);
    bind.Field("Time", &CUnzoomAction::m_Time).Description(kZoomActionTimeText);
    bind.Field("Block zooming", &CUnzoomAction::m_BlockZooming).Description(kZoomActionBlockText);
}

bool CBlockZoomingAction::Execute()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.Lock();
    if (!scene)
        return false;
    scene->SetZoomBlocked(true);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CBlockZoomingAction, 0)
{
    BindZoomActionTarget(bind);
}

bool CUnblockZoomingAction::Execute()
{
    std::shared_ptr<CBaseScene2D> scene = m_Target.Lock();
    if (!scene)
        return false;
    scene->SetZoomBlocked(false);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CUnblockZoomingAction, 0)
{
    BindZoomActionTarget(bind);
}

std::shared_ptr<CZoomContent> CDecZoomCounterAction::FindContent()
{
    // A target that is set but no longer resolves gives an empty result instead of falling
    // through, so an action aimed at a lost content does not count down the one it lies in.
    if (!m_Target.IsNull())
        return m_Target.Lock();
    return CastByClassDescriptor<CZoomContent>(FindZoomContentAbove());
}

bool CDecZoomCounterAction::Execute()
{
    std::shared_ptr<CZoomContent> content = FindContent();
    if (!content)
        return false;
    content->DecExpiredCounter();
    return true;
}

bool CDecZoomCounterAction::ProbeExecute()
{
    // A missing content is no failure for a probe, unlike in Execute.
    if (std::shared_ptr<CZoomContent> content = FindContent())
        content->ProbeDecExpiredCounter();
    return true;
}

TOVIK_IMPLEMENT_CLASS(CDecZoomCounterAction, 0)
{
    bind.Field("Target", &CDecZoomCounterAction::m_Target);
}

} // namespace Tovik
