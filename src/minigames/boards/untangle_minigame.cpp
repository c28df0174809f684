// The untangle minigame: the segment crossing test between threads, the stretch of a thread between its
// knots, the knots' drags kept inside the game's area, the solved test at the end of a drag, the skip's
// one-second glide onto the stored solution and the binding blocks.
#include "minigames/boards/untangle_minigame.h"

#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"

#include "input/gesture_records.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace UntangleMinigame {
namespace {
constexpr char kSolutionField[] = "Solution";
constexpr char kSetSolutionField[] = "Set solution";
constexpr char kKnotDragStart[] = "KnotDragStart";
constexpr char kKnotDragUpdate[] = "KnotDragUpdate";
constexpr char kKnotDragEnd[] = "KnotDragEnd";
} // namespace
} // namespace UntangleMinigame

// ---- CUntangledKnot -----------------------------------------------------------------------------------

CUntangledKnot::CUntangledKnot() = default;
CUntangledKnot::~CUntangledKnot() = default;

void CUntangledKnot::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CMinigameObject::OnPropertyChanged(field);
    if (!field || field->GetName() != UntangleMinigame::kSetSolutionField || !m_SetSolution)
        return;
    const std::shared_ptr<CClassTypeInfo>& cls = GetStaticClass();
    m_Solution = GetPosition();
    NotifyPropertyChanged(cls->FindFieldByName(UntangleMinigame::kSolutionField, ""));
    m_SetSolution = false;
    NotifyPropertyChanged(cls->FindFieldByName(UntangleMinigame::kSetSolutionField, ""));
}

// ---- CUntangledThread ---------------------------------------------------------------------------------

CUntangledThread::CUntangledThread() = default;
CUntangledThread::~CUntangledThread() = default;

bool CUntangledThread::Crosses(CUntangledThread& other)
{
    std::shared_ptr<CHierarchyObject2D> a1 = m_KnotA.Lock(), a2 = m_KnotB.Lock();
    std::shared_ptr<CHierarchyObject2D> b1 = other.m_KnotA.Lock(), b2 = other.m_KnotB.Lock();
    if (!a1 || !a2 || !b1 || !b2)
        return false;
    if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2)
        return false;
    const vec2 p1 = a1->GetWorldPosition(), p2 = a2->GetWorldPosition();
    const vec2 p3 = b1->GetWorldPosition(), p4 = b2->GetWorldPosition();
    const float d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    const float na = (p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x);
    const float nb = (p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x);
    if (d != 0.0f) {
        const float ua = na / d, ub = nb / d;
        return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
    }
    // Parallel: only threads on one line count as crossing, whether or not their segments overlap.
    return na == 0.0f && nb == 0.0f;
}

void CUntangledThread::Layout()
{
    std::shared_ptr<CHierarchyObject2D> a = m_KnotA.Lock(), b = m_KnotB.Lock();
    if (!a || !b)
        return;
    const vec2 from = a->GetPosition(), to = b->GetPosition();
    const vec2 v{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    SetPosition(from);
    SetHeight(length);
    float angle = 0.0f;
    if (length > 0.0f) {
        angle = std::acos(std::clamp(v.y / length, -1.0f, 1.0f));
        if (v.x > 0.0f)
            angle = -angle;
    }
    SetRotation(angle);
}

void CUntangledThread::SetCrossing(bool crossing)
{
    if (m_crossing != crossing)
        m_textureDirty = true;
    m_crossing = crossing;
}

void CUntangledThread::Update(float dt)
{
    CPanel::Update(dt);
    Layout();
    if (m_textureDirty) {
        SetTextureName(m_crossing ? m_CollisionTexture : m_NoCollisionTexture);
        m_textureDirty = false;
    }
}

// ---- CUntangleMinigame --------------------------------------------------------------------------------

CUntangleMinigame::CUntangleMinigame() = default;
CUntangleMinigame::~CUntangleMinigame()
{
    m_threads.clear();
    m_knots.clear();
}

void CUntangleMinigame::CollectPieces()
{
    m_threads.clear();
    m_knots.clear();
    auto self = std::static_pointer_cast<CHierarchyObject>(GetSelf());
    std::vector<std::weak_ptr<CUntangledThread>> threads;
    std::vector<std::weak_ptr<CUntangledKnot>> knots;
    CollectInSubtreeOfClass(self, threads);
    CollectInSubtreeOfClass(self, knots);
    for (const auto& thread : threads)
        if (auto locked = thread.lock())
            m_threads.push_back(locked);
    for (const auto& knot : knots)
        if (auto locked = knot.lock())
            m_knots.push_back(locked);
}

void CUntangleMinigame::InitGame()
{
    CollectPieces();
    UpdateCrossings();
}

void CUntangleMinigame::ConnectKnots()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::shared_ptr<CUntangledKnot>& knot : m_knots) {
        knot->SetNoInput(false);
        knot->SetAllowDrag(true);
        knot->SetMoveWithDrag(false);
        // Once only: the game starts again after every pause.
        knot->ConnectTriggerOnce("OnDragStart", self, UntangleMinigame::kKnotDragStart);
        knot->ConnectTriggerOnce("OnDragUpdate", self, UntangleMinigame::kKnotDragUpdate);
        knot->ConnectTriggerOnce("OnDragEnd", self, UntangleMinigame::kKnotDragEnd);
    }
}

void CUntangleMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    ConnectKnots();
    UpdateCrossings();
}

void CUntangleMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    // A game saved while running loads active and is not started again: its knots take drags at once. A
    // game saved after its start (in play, paused or finished) is not initialised again: its cords show the
    // crossings of the knots as they were saved, since a cord's crossing look is not saved (a finished
    // board's cords all free, none red).
    const bool running = IsActive() && !IsFinished();
    const bool started = !GetFirstTimeStarted() && !IsInEditorMap();
    if (running || started)
        CollectPieces();
    if (running)
        ConnectKnots();
    if (started)
        UpdateCrossings();
}

void CUntangleMinigame::UpdateCrossings()
{
    for (const std::shared_ptr<CUntangledThread>& thread : m_threads)
        if (thread->IsCrossing())
            thread->SetCrossing(false);
    for (size_t i = 0; i < m_threads.size(); ++i)
        for (size_t k = i + 1; k < m_threads.size(); ++k) {
            CUntangledThread& a = *m_threads[i];
            CUntangledThread& b = *m_threads[k];
            if (a.IsCrossing() && b.IsCrossing())
                continue;
            if (a.Crosses(b)) {
                a.SetCrossing(true);
                b.SetCrossing(true);
            }
        }
}

bool CUntangleMinigame::IsUntangled() const
{
    for (const std::shared_ptr<CUntangledThread>& thread : m_threads)
        if (thread->IsCrossing())
            return false;
    return true;
}

void CUntangleMinigame::DisableKnots()
{
    for (const std::shared_ptr<CUntangledKnot>& knot : m_knots)
        knot->SetNoInput(true);
}

void CUntangleMinigame::KnotDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    std::shared_ptr<CUntangledKnot> knot = CastByClassDescriptor<CUntangledKnot>(info.sender);
    if (!knot || !drag)
        return;
    drag->renderLayer = knot->GetRenderLayer();
    while (knot->MoveDown()) {
    }
}

void CUntangleMinigame::KnotDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    std::shared_ptr<CUntangledKnot> knot = CastByClassDescriptor<CUntangledKnot>(info.sender);
    if (!knot || !drag)
        return;
    const vec2 target{drag->position.x + drag->offset.x, drag->position.y + drag->offset.y};
    if (!HitTest(target.x, target.y))
        return;
    knot->SetWorldPosition(target);
    UpdateCrossings();
}

void CUntangleMinigame::KnotDragEnd(const SEventCallInfo& info, SDragGestureEventInfo*)
{
    if (!CastByClassDescriptor<CUntangledKnot>(info.sender))
        return;
    if (m_solving || !IsActive() || IsFinished() || !IsUntangled())
        return;
    DisableKnots();
    FinishGame();
}

void CUntangleMinigame::SolveOnSkip()
{
    DisableKnots();
    m_glide = 0.0f;
    m_solving = true;
    for (const std::shared_ptr<CUntangledKnot>& knot : m_knots)
        knot->m_glideStart = knot->GetPosition();
}

void CUntangleMinigame::EndGlide()
{
    for (const std::shared_ptr<CUntangledKnot>& knot : m_knots)
        knot->SetPosition(knot->m_Solution);
    m_solving = false;
    FinishGame();
    UpdateCrossings();
}

void CUntangleMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!m_solving)
        return;
    m_glide += dt;
    if (m_glide >= kGlideTime) {
        EndGlide();
        return;
    }
    for (const std::shared_ptr<CUntangledKnot>& knot : m_knots) {
        const vec2 start = knot->m_glideStart, end = knot->m_Solution;
        knot->SetPosition(vec2{start.x + m_glide * (end.x - start.x), start.y + m_glide * (end.y - start.y)});
    }
    UpdateCrossings();
}

bool CUntangleMinigame::IsInFlight(float& remaining) const
{
    if (m_solving) {
        remaining = kGlideTime - m_glide;
        return true;
    }
    return CBaseMinigame::IsInFlight(remaining);
}

void CUntangleMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (m_solving)
        EndGlide();
}

void CUntangleMinigame::DetachAll()
{
    m_threads.clear();
    m_knots.clear();
    CBaseMinigame::DetachAll();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CUntangledKnot, 0)
{
    bind.Field(UntangleMinigame::kSolutionField, &CUntangledKnot::m_Solution);
    bind.Field(UntangleMinigame::kSetSolutionField, &CUntangledKnot::m_SetSolution);
}

TOVIK_IMPLEMENT_CLASS(CUntangledThread, 0)
{
    bind.Field("Knot A", &CUntangledThread::m_KnotA);
    bind.Field("Knot B", &CUntangledThread::m_KnotB);
    bind.Field("Collision texture", &CUntangledThread::m_CollisionTexture);
    bind.Field("No collision texture", &CUntangledThread::m_NoCollisionTexture);
}

TOVIK_IMPLEMENT_CLASS(CUntangleMinigame, 0)
{
    bind.Function(MakeFunctionDef(UntangleMinigame::kKnotDragStart, &CUntangleMinigame::KnotDragStart));
    bind.Function(MakeFunctionDef(UntangleMinigame::kKnotDragUpdate, &CUntangleMinigame::KnotDragUpdate));
    bind.Function(MakeFunctionDef(UntangleMinigame::kKnotDragEnd, &CUntangleMinigame::KnotDragEnd));
}

} // namespace Tovik
