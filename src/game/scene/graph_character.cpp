// The walking character: placing it on a node, planning and re-planning walks on its graph, the eased glide
// along each connection, turning back, transition clips between animations, and the class's bindings.
#include "game/scene/graph_character.h"

#include "filesystem/file_system.h"
#include "game/scene/graph.h"
#include "hierarchy/hierarchy_services.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"
#include "reflection/engine_strings.h"
#include "reflection/trigger.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Tovik {

namespace {

// The current character is taken in a post-load, which runs on the loader thread, and read on the main
// thread; the lock keeps the two apart.
struct SCurrentGraphCharacter {
    CCriticalSection lock;
    std::weak_ptr<CGraphCharacter> character;
};

SCurrentGraphCharacter& CurrentGraphCharacter()
{
    static SCurrentGraphCharacter current;
    return current;
}

} // namespace

CGraphCharacter::CGraphCharacter() = default;
CGraphCharacter::~CGraphCharacter() = default;

std::shared_ptr<CGraphCharacter> CGraphCharacter::GetCurrent()
{
    SCurrentGraphCharacter& current = CurrentGraphCharacter();
    CScopedLock lock(current.lock);
    return current.character.lock();
}

void CGraphCharacter::PostLoad()
{
    CPanel::PostLoad();
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (!self)
        return;
    SCurrentGraphCharacter& current = CurrentGraphCharacter();
    CScopedLock lock(current.lock);
    if (current.character.expired())
        current.character = std::static_pointer_cast<CGraphCharacter>(self);
}

void CGraphCharacter::AttachToScene(const std::shared_ptr<IGfxScene2D>& scene, bool recursive)
{
    // Leaving every scene (an empty one) stays as asked.
    std::shared_ptr<CGraphNode> node = m_currentNode.lock();
    std::shared_ptr<IGfxScene2D> nodeScene = scene && node ? node->GetGfxScene() : nullptr;
    CPanel::AttachToScene(nodeScene ? nodeScene : scene, recursive);
}

const std::string& CGraphCharacter::AnimationOfKind(uint32_t kind, const std::string& customName) const
{
    switch (kind) {
    case GRAPH_ANIM_FORWARD:
        return m_ForwardAnimation;
    case GRAPH_ANIM_BACKWARD:
        return m_BackwardAnimation;
    case GRAPH_ANIM_LEFT:
        return m_LeftAnimation;
    case GRAPH_ANIM_RIGHT:
        return m_RightAnimation;
    case GRAPH_ANIM_FORWARD_LEFT:
        return m_ForwardLeftAnimation;
    case GRAPH_ANIM_FORWARD_RIGHT:
        return m_ForwardRightAnimation;
    case GRAPH_ANIM_BACKWARD_LEFT:
        return m_BackwardLeftAnimation;
    case GRAPH_ANIM_BACKWARD_RIGHT:
        return m_BackwardRightAnimation;
    case GRAPH_ANIM_IDLE:
        return m_IdleAnimation;
    case GRAPH_ANIM_CUSTOM:
        return customName;
    default:
        return EmptyString();
    }
}

std::string CGraphCharacter::TransitionName(const std::string& from, const std::string& to)
{
    const size_t fromDot = from.rfind('.');
    const size_t toDot = to.rfind('.');
    const std::string fromBase = fromDot == std::string::npos ? from : from.substr(0, fromDot);
    const std::string fromExtension = fromDot == std::string::npos ? std::string() : from.substr(fromDot);
    const std::string toBase = toDot == std::string::npos ? to : to.substr(0, toDot);
    return fromBase + "_to_" + toBase + fromExtension;
}

bool CGraphCharacter::CheckTransition(const std::string& from, const std::string& to)
{
    const std::string name = TransitionName(from, to);
    const std::shared_ptr<IFileSystem>& files = GetHierarchyServices().fileSystem;
    if (files && files->FileExists(name)) {
        m_transitionAnimation = name;
        m_transitionPlaying = true;
        m_transitionPending = true;
        return true;
    }
    m_transitionPlaying = false;
    m_transitionPending = false;
    return false;
}

void CGraphCharacter::ShowAnimation(const std::string& name, bool looped)
{
    SetTextureName(name);
    SetLooped(looped);
    Play();
}

namespace {
// A global position in the coordinates of the object's parent, so that the object placed there stands on it.
vec2 GraphGlobalToParent(CHierarchyObject2D& object, const vec2& global)
{
    const vec2 parent = object.GetParentWorldPosition();
    return object.WorldVectorToParent({global.x - parent.x, global.y - parent.y});
}
} // namespace

bool CGraphCharacter::IsInNode(const std::shared_ptr<CGraphNode>& node) const
{
    return node && !m_moving && !m_transitionPlaying && m_currentNode.lock() == node;
}

bool CGraphCharacter::MoveToNode(const std::shared_ptr<CGraphNode>& node, bool& pending)
{
    pending = true;
    if (!node)
        return false;
    if (m_currentNode.lock()) {
        if (IsInNode(node)) {
            pending = false;
            return true;
        }
        return MoveTo(node);
    }
    // The first request places the character on the node; no graph is needed for that.
    m_currentNode = node;
    m_segment = SGraphSegment();
    m_segment.nextNode = node;
    m_moving = false;
    m_walkAnimationPending = false;
    SetPosition(GraphGlobalToParent(*this, node->GetWorldPosition()));
    SetScale({node->m_CharacterScale, node->m_CharacterScale});
    ShowAnimation(m_IdleAnimation, true);
    pending = false;
    return true;
}

bool CGraphCharacter::MoveTo(const std::shared_ptr<CGraphNode>& target)
{
    std::shared_ptr<CGraphNode> node = target;
    if (!node) {
        node = m_goal.lock();
        if (!node)
            return false;
    }
    std::shared_ptr<CGraph> graph = m_Graph.Lock();
    if (!graph)
        return false;
    // Listeners of "OnMoveEnded" may drop the character's last owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (target) {
        m_arrivalPending = false;
        RaiseMoveEnded(true);
        m_goal = node;
    }
    std::shared_ptr<CGraphNode> current = m_currentNode.lock();
    std::shared_ptr<CGraphNode> next = m_segment.nextNode.lock();
    if (node == current) {
        if (node != next)
            return TurnBack();
        // Standing there. While its arrival clip still plays the character is not yet in the node: the
        // request ends with the clip, as the arrival of a walk would.
        if (target && m_transitionPlaying && !m_moving)
            m_arrivalPending = true;
        return true;
    }
    if (node == next)
        return true;
    std::vector<SGraphPathStep> path;
    if (!graph->FindPath(current, node, path) || path.empty())
        return false;
    const SGraphPathStep& step = path.front();
    if (step.to == next)
        return true;
    if (m_moving)
        return TurnBack();

    SGraphSegment segment;
    segment.nextNode = step.to;
    // Costs are never negative.
    const float cost = float(uint32_t(step.cost));
    segment.duration = m_MovementSpeed > 0.0f ? cost * (1.0f / m_MovementSpeed) : cost * 0.001f;
    segment.startScale = step.from->m_CharacterScale;
    segment.endScale = step.to->m_CharacterScale;
    segment.startPosition = GraphGlobalToParent(*this, step.from->GetWorldPosition());
    segment.endPosition = GraphGlobalToParent(*this, step.to->GetWorldPosition());
    segment.walkAnimation = AnimationOfKind(step.animationKind, step.customAnimation);
    segment.reverseWalkAnimation = AnimationOfKind(step.reverseAnimationKind, step.reverseCustomAnimation);
    StartSegment(std::move(segment));
    return true;
}

void CGraphCharacter::StartSegment(SGraphSegment segment)
{
    CheckTransition(GetTextureName(), segment.walkAnimation);
    m_segment = std::move(segment);
    m_progress = 0.0f;
    m_moving = true;
    m_walkAnimationPending = true;
}

bool CGraphCharacter::TurnBack()
{
    if (!m_moving)
        return false;
    CheckTransition(m_segment.walkAnimation, m_segment.reverseWalkAnimation);
    std::swap(m_currentNode, m_segment.nextNode);
    m_progress = 1.0f - m_progress;
    m_walkAnimationPending = true;
    std::swap(m_segment.walkAnimation, m_segment.reverseWalkAnimation);
    std::swap(m_segment.startPosition, m_segment.endPosition);
    std::swap(m_segment.startScale, m_segment.endScale);
    return true;
}

void CGraphCharacter::Update(float dt)
{
    CPanel::Update(dt);
    if (!(dt > 0.0f))
        return;
    // The node events below may drop the character's last owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (m_transitionPlaying) {
        if (m_transitionPending) {
            m_transitionPending = false;
            ShowAnimation(m_transitionAnimation, false);
        }
        return;
    }
    if (!m_moving)
        return;
    if (m_walkAnimationPending) {
        m_walkAnimationPending = false;
        ShowAnimation(m_segment.walkAnimation, true);
        if (std::shared_ptr<CGraphNode> node = m_currentNode.lock())
            node->FireLeave();
        if (!m_moving || m_transitionPlaying)
            return;
    }
    m_progress += m_segment.duration > 0.0f ? dt / m_segment.duration : 1.0f;
    const float s0 = m_segment.startScale;
    const float s1 = m_segment.endScale;
    if (m_progress < 1.0f) {
        // The glide's speed follows the scale, so the character covers less ground where it looks smaller;
        // scales whose mean is not above 0 glide evenly.
        const float p = m_progress;
        const float mean = s0 + 0.5f * (s1 - s0);
        const float f = mean > 0.0f && std::isfinite(mean) ? (p * s0 + 0.5f * p * p * (s1 - s0)) / mean : p;
        const vec2& a = m_segment.startPosition;
        const vec2& b = m_segment.endPosition;
        SetPosition({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
        const float scale = s0 + (s1 - s0) * f;
        SetScale({scale, scale});
        return;
    }
    SetPosition(m_segment.endPosition);
    SetScale({s1, s1});
    Arrive();
}

void CGraphCharacter::Arrive()
{
    m_moving = false;
    m_currentNode = m_segment.nextNode;
    std::shared_ptr<CGraphNode> node = m_currentNode.lock();
    if (node)
        node->FireEnter();
    // The node's actions sent the character on a walk of their own, which has taken over.
    if (m_moving)
        return;
    if (node && node == m_goal.lock()) {
        Finish();
        return;
    }
    // Re-planned at every node, so that changes of the graph take effect on the way.
    if (!MoveTo(nullptr))
        StopAtNode();
}

void CGraphCharacter::Finish()
{
    if (!CheckTransition(GetTextureName(), m_IdleAnimation))
        ShowAnimation(m_IdleAnimation, true);
    RaiseMoveEnded(false);
}

void CGraphCharacter::StopAtNode()
{
    // The goal cannot be reached from here (it or the way to it was switched off, or the graph is gone):
    // the character stands on the node rather than walking on the spot, and the walk ends as one that
    // did not reach its goal, so that nothing waits for it for ever.
    if (!CheckTransition(GetTextureName(), m_IdleAnimation))
        ShowAnimation(m_IdleAnimation, true);
    RaiseMoveEnded(true);
}

void CGraphCharacter::OnAnimationEnded()
{
    CPanel::OnAnimationEnded();
    if (!m_transitionPlaying)
        return;
    m_transitionPlaying = false;
    if (m_moving)
        return; // the walking animation still pending starts at the next update
    ShowAnimation(m_IdleAnimation, true);
    if (m_arrivalPending) {
        m_arrivalPending = false;
        RaiseMoveEnded(false);
    }
}

void CGraphCharacter::RaiseMoveEnded(bool interrupted)
{
    bool argument = interrupted;
    FireEventWithArg(this, "OnMoveEnded", &argument);
}

TOVIK_IMPLEMENT_CLASS(CGraphCharacter, 0)
{
    bind.Field("Graph", &CGraphCharacter::m_Graph);
    bind.Field("Movement Speed", &CGraphCharacter::m_MovementSpeed);
    bind.Field("Forward Animation", &CGraphCharacter::m_ForwardAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Backward Animation", &CGraphCharacter::m_BackwardAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Left Animation", &CGraphCharacter::m_LeftAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Right Animation", &CGraphCharacter::m_RightAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Forward Left Animation", &CGraphCharacter::m_ForwardLeftAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Forward Right Animation", &CGraphCharacter::m_ForwardRightAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Backward Left Animation", &CGraphCharacter::m_BackwardLeftAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Backward Right Animation", &CGraphCharacter::m_BackwardRightAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Field("Idle Animation", &CGraphCharacter::m_IdleAnimation, FIELD_FILE_NAME)
        .FileFilter(kFilterImages);
    bind.Event(MakeTriggerDef<void(bool)>("OnMoveEnded"));
}

} // namespace Tovik
