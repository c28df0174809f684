// The inventory bar's open behaviours: the shared scenario and colour kinds, the eased move with its
// inverse for a dragged handle, the items block, and their binding blocks.
#include "game/items/open_behaviors.h"

#include "game/scene/progress_binding.h"
#include "game/scene/progress_controllers.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_binder.h"

#include <algorithm>
#include <limits>

namespace Tovik {

// ---- CInvOpenBehavior ----------------------------------------------------------------------------------

CInvOpenBehavior::CInvOpenBehavior() = default;
// The base class's defaulted constructor and destructor are defined in this source file, as those
// of the four derived behaviours are.
CInvOpenBehavior::~CInvOpenBehavior() = default;

float CInvOpenBehavior::GetDuration()
{
    return 1.0f;
}

// Both parameters are unnamed because the base ignores them: a plain CInvOpenBehavior moves
// nothing and contributes only its one-second duration.
void CInvOpenBehavior::SetProgress(float, const std::shared_ptr<CHierarchyObject>&) {}

TOVIK_IMPLEMENT_CLASS(CInvOpenBehavior, CLASS_NOT_LISTED)
{
    BindProgressActive(bind);
}

// ---- CInvOpenBehaviorScenario --------------------------------------------------------------------------

CInvOpenBehaviorScenario::CInvOpenBehaviorScenario() = default;
CInvOpenBehaviorScenario::~CInvOpenBehaviorScenario() = default;

float CInvOpenBehaviorScenario::GetDuration()
{
    return ProgressMath::ScenarioDuration(m_Scenario);
}

// The target stays unnamed because the scenario itself carries what changes. The progress is
// handed on as it came, without a clamp at this level.
void CInvOpenBehaviorScenario::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>&)
{
    ProgressMath::ApplyScenario(m_Scenario, progress);
}

TOVIK_IMPLEMENT_CLASS(CInvOpenBehaviorScenario, 0)
{
    BindProgressScenario(bind);
}

// ---- CInvOpenBehaviorColor -----------------------------------------------------------------------------

CInvOpenBehaviorColor::CInvOpenBehaviorColor() = default;
CInvOpenBehaviorColor::~CInvOpenBehaviorColor() = default;

float CInvOpenBehaviorColor::GetDuration()
{
    return m_Time;
}

void CInvOpenBehaviorColor::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target)
{
    // The bar it is handed is always a 2D object; anything else has no colour to set.
    if (std::shared_ptr<CHierarchyObject2D> object = CastByClassDescriptor<CHierarchyObject2D>(target))
        object->SetColor(ProgressMath::Blend(m_Start, m_End, progress));
}

TOVIK_IMPLEMENT_CLASS(CInvOpenBehaviorColor, 0)
{
    BindProgressColor(bind);
}

// ---- CInvOpenBehaviorMove ------------------------------------------------------------------------------

CInvOpenBehaviorMove::CInvOpenBehaviorMove() = default;
CInvOpenBehaviorMove::~CInvOpenBehaviorMove() = default;

float CInvOpenBehaviorMove::GetDuration()
{
    return m_Time;
}

void CInvOpenBehaviorMove::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target)
{
    // A null target or one that is not a 2D object ends the call here, before any position is
    // computed.
    std::shared_ptr<CHierarchyObject2D> object = CastByClassDescriptor<CHierarchyObject2D>(target);
    if (!object)
        return;
    // Both branches yield a fraction of the path, so the line below serves the linear and the
    // eased move alike. ProgressFromPosition has to undo the same choice, so a change of curve
    // here needs its counterpart there.
    const float p = m_Linear ? ProgressMath::Clamp(progress) : ProgressMath::Ease(progress);
    // With "Linear" set, Start (100, 0), End (100, 200) and progress 0.25, p is 0.25 and the
    // target lands at (100, 50).
    object->SetPosition({m_Start.x + p * (m_End.x - m_Start.x), m_Start.y + p * (m_End.y - m_Start.y)});
}

float CInvOpenBehaviorMove::ProgressFromPosition(float x, float y,
                                                 const std::shared_ptr<CHierarchyObject>& target)
{
    if (!target)
        return 0.0f;
    vec2 d{m_End.x - m_Start.x, m_End.y - m_Start.y};
    // The length is taken before Normalize, which rescales d. The floor of 0.001 keeps the
    // division below from dividing by zero when "Start" and "End" coincide, as they do by default.
    const float length = std::clamp(d.Length(), 0.001f, std::numeric_limits<float>::max());
    d.Normalize();
    vec2 point{x, y};
    std::shared_ptr<CHierarchyObject2D> object = CastByClassDescriptor<CHierarchyObject2D>(target);
    // "Start" and "End" are positions in the parent's space, so the point has to be brought there
    // before the two are compared. Without a 2D parent it is used as given.
    if (object && object->GetParent2D())
        point = object->WorldToParent(point, false);
    // The dot product keeps only the distance along the path. With Start (0, 0), End (0, 200) and
    // point (30, 50), d is (0, 1) and t is 50 / 200 = 0.25; the 30 sideways does not count. Points
    // beyond either end clamp to 0 or 1.
    const float t = ProgressMath::Clamp(((point.x - m_Start.x) * d.x + (point.y - m_Start.y) * d.y) / length);
    // Undoing the easing makes SetProgress, given this result, place the target back at the
    // projected point.
    return m_Linear ? t : ProgressMath::Uneased(t);
}

TOVIK_IMPLEMENT_CLASS(CInvOpenBehaviorMove, 0)
{
    bind.Field("Time", &CInvOpenBehaviorMove::m_Time);
    bind.Field("Start", &CInvOpenBehaviorMove::m_Start);
    bind.Field("End", &CInvOpenBehaviorMove::m_End);
    bind.Field("Linear", &CInvOpenBehaviorMove::m_Linear);
}

// ---- CInvOpenBehaviorItemsBlock ------------------------------------------------------------------------

CInvOpenBehaviorItemsBlock::CInvOpenBehaviorItemsBlock() = default;
CInvOpenBehaviorItemsBlock::~CInvOpenBehaviorItemsBlock() = default;

float CInvOpenBehaviorItemsBlock::GetDuration()
{
    return m_Time;
}

void CInvOpenBehaviorItemsBlock::SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target)
{
    // The interface is unrelated to CHierarchyObject, so only a dynamic_cast can find it, and it
    // yields null for a null target too. The comparison is strict: with the default threshold
    // 0.01, progress 0.01 still blocks and 0.02 opens. A threshold of 1 or more never opens, as
    // the progress is clamped first.
    if (auto* bar = dynamic_cast<IInventoryItemsOpen*>(target.get()))
        bar->SetOpen(ProgressMath::Clamp(progress) > m_BlockThreshold);
}

TOVIK_IMPLEMENT_CLASS(CInvOpenBehaviorItemsBlock, 0)
{
    bind.Field("Time", &CInvOpenBehaviorItemsBlock::m_Time);
    bind.Field("Block Threshold", &CInvOpenBehaviorItemsBlock::m_BlockThreshold);
}

} // namespace Tovik
