// The sudden zoom's start, hold and end, the action that starts it, the self-animated scale action, and
// the three binding blocks.
#include "game/scene/sudden_zoom.h"

#include "core/zull.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/cursor.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "scenario/base_scene_2d.h"
#include "scenario/scenario.h"
#include "scenario/wide_scene_2d.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

// Holds a scene's view on a point for the length of a scenario: Start saves the scene's offset and
// scale and sets the cursor and input blocks, Update applies the zoom again on each frame, and
// OnScenarioEnd restores the view, lifts the blocks and raises "OnEnd". DetachAll is the other way
// out and lifts the blocks only. The scale action is independent of this: its Execute resets a
// clock, and its Update turns the elapsed time into a scale for its target.
TOVIK_REFERENCE_FAMILY(CSuddenZoom);

namespace {

std::shared_ptr<CCursor> SuddenZoomCursor()
{
    // Without an engine the result is empty, so callers test it before use.
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

// Without a project the display counts as not wide.
bool IsSuddenZoomDisplayWide()
{
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(RunningProject());
    return project && project->IsWidescreenActive();
}

} // namespace

// ---- sudden zoom ---------------------------------------------------------------------------------------

CSuddenZoom::CSuddenZoom() = default;
CSuddenZoom::~CSuddenZoom() = default;

bool CSuddenZoom::Start()
{
    // A second start during the zoom would save the zoomed view as the one to restore.
    if (m_active)
        return false;
    std::shared_ptr<CBaseScene2D> scene = CastByClassDescriptor<CBaseScene2D>(GetScene());
    std::shared_ptr<CScenario> scenario = m_SuddenZoomScenario.Lock();
    if (!scene || !scenario)
        return false;
    scenario->ConnectTriggerOnce("OnEnd", GetSelf(), "OnScenarioEnd");
    scenario->Play();
    // The view has to be saved before the first active Update changes it, because OnScenarioEnd
    // puts back exactly these two values.
    m_savedOffset = scene->GetOffset();
    m_savedScale = scene->GetScale();
    // Kept as a weak reference, so the zoom does not hold the scene in memory, and each later use
    // has to lock it first.
    m_scene = scene;
    m_active = true;
    if (std::shared_ptr<CCursor> cursor = SuddenZoomCursor())
        cursor->SetEntryVisible(kCursorLayer, false);
    // The denial is filed under this class's own entry number, so ReleaseBlocks can clear it by
    // that number alone.
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->AddDeniedClass("CWidget", kInputFilterEntry);
    return true;
}

vec2 CSuddenZoom::GetZoomCentre(const CBaseScene2D& scene) const
{
    vec2 centre = m_ZoomingPoint;
    // For example, a zooming point of (500, 300) becomes (372, 300) here, as 500 - 128 = 372. The
    // point is shifted in a copy, so the field keeps its value and the shift does not add up over
    // frames.
    if (scene.IsKindOf(CWideScene2D::GetStaticClass()) && !IsSuddenZoomDisplayWide())
        centre.x += kNarrowDisplayShift;
    return centre;
}

void CSuddenZoom::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (!m_active)
        return;
    // The centre and magnification are read anew on each frame, so a change to either field during
    // the zoom shows at the next update. The same magnification is used for both axes.
    if (std::shared_ptr<CBaseScene2D> scene = m_scene.lock())
        scene->ZoomToPoint(GetZoomCentre(*scene), 0.0f, vec2{m_Magnification, m_Magnification}, false);
}

void CSuddenZoom::OnScenarioEnd()
{
    // This strong reference keeps the zoom alive to the end of the method, even if an "OnEnd"
    // handler drops the last other one.
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The method is published and can be called before the scenario has ended. Removing the
    // connection keeps the later end from running it a second time.
    if (std::shared_ptr<CScenario> scenario = m_SuddenZoomScenario.Lock())
        scenario->DisconnectTrigger("OnEnd", self, "OnScenarioEnd");
    if (std::shared_ptr<CBaseScene2D> scene = m_scene.lock()) {
        scene->SetOffset(m_savedOffset);
        scene->SetScale(m_savedScale);
    }
    // The blocks are lifted even when the scene is gone. This comes before "OnEnd" is raised, so a
    // handler finds the zoom inactive and may start it again.
    ReleaseBlocks();
    FireTrigger("OnEnd");
    FireEvent("OnEnd");
}

void CSuddenZoom::ReleaseBlocks()
{
    m_scene.reset();
    if (std::shared_ptr<CCursor> cursor = SuddenZoomCursor())
        cursor->RemoveEntry(kCursorLayer);
    if (CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter())
        filter->ClearEntry(kInputFilterEntry);
    m_active = false;
}

void CSuddenZoom::DetachAll()
{
    // The blocks exist only while the zoom is active. Leaving this way neither restores the view
    // nor raises "OnEnd".
    if (m_active)
        ReleaseBlocks();
    CHierarchyObject::DetachAll();
}

// ---- the action that starts it -------------------------------------------------------------------------

bool CStartSuddenZoomAction::Execute()
{
    std::shared_ptr<CSuddenZoom> zoom = m_Target.Lock();
    return zoom && zoom->Start();
}

// ---- the scale animation -------------------------------------------------------------------------------

CSuddenZoomAction::CSuddenZoomAction() = default;
CSuddenZoomAction::~CSuddenZoomAction() = default;

bool CSuddenZoomAction::Execute()
{
    // Checked before any change, so a failed call leaves the clock and the running flag as they
    // were.
    if (!m_ZoomTarget.Lock())
        return false;
    m_running = true;
    // The raised value is written back to the field itself: a time of 0 becomes 0.01 and stays so.
    // Update divides by this time, so it must not be zero.
    m_ZoomTime = std::max(m_ZoomTime, kMinZoomTime);
    m_elapsed = 0.0f;
    return true;
}

void CSuddenZoomAction::Update(float dt)
{
    CActionLogic::Update(dt);
    if (!m_running)
        return;
    std::shared_ptr<CHierarchyObject2D> target = m_ZoomTarget.Lock();
    if (!target) {
        // The object was deleted while it animated: nothing is left to scale, so the animation ends.
        m_running = false;
        return;
    }
    m_elapsed += dt;
    if (m_elapsed >= m_ZoomTime) {
        // The last frame still goes on to set the scale. Holding the clock at the full time keeps
        // the scale from overshooting: with a time of 0.3, a step from 0.28 to 0.33 is cut back to
        // 0.3, and t is 1.
        m_running = false;
        m_elapsed = m_ZoomTime;
    }
    // With the default values, 0.15 elapsed of 0.3 gives t = 0.5 and a scale of 1 + (2 - 1) * 0.5
    // = 1.5 on both axes.
    const float t = m_elapsed / m_ZoomTime;
    target->SetScale(vec2{m_StartScale.x + (m_EndScale.x - m_StartScale.x) * t,
                          m_StartScale.y + (m_EndScale.y - m_StartScale.y) * t});
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSuddenZoom, 0)
{
    bind.Field("Zooming Point", &CSuddenZoom::m_ZoomingPoint);
    bind.Field("Magnification", &CSuddenZoom::m_Magnification);
    bind.Field("Sudden Zoom Scenario", &CSuddenZoom::m_SuddenZoomScenario);
    // Two bindings share the name "OnEnd": this slot, whose values are action classes, and the
    // trigger without arguments below. OnScenarioEnd makes both a FireTrigger and a FireEvent call
    // with that name.
    bind.EventSlot("OnEnd").Values(MakeActionClassList);
    // Start and OnScenarioEnd connect and disconnect this function by its name as text, so the
    // three strings must stay the same.
    bind.Function(MakeFunctionDef("OnScenarioEnd", &CSuddenZoom::OnScenarioEnd));
    bind.Event(MakeTriggerDef<void()>("OnEnd"));
}

TOVIK_IMPLEMENT_CLASS(CStartSuddenZoomAction, 0)
{
    bind.Field("Target", &CStartSuddenZoomAction::m_Target);
}

TOVIK_IMPLEMENT_CLASS(CSuddenZoomAction, 0)
{
    bind.Field("Zoom target", &CSuddenZoomAction::m_ZoomTarget);
    bind.Field("Start scale", &CSuddenZoomAction::m_StartScale);
    bind.Field("End scale", &CSuddenZoomAction::m_EndScale);
    bind.Field("Zoom time", &CSuddenZoomAction::m_ZoomTime);
}

} // namespace Tovik
