// The graph actions and the condition: walk requests, the node action that waits for the walk's end,
// switching nodes and connections on and off, the in-node test, and their bindings.
#include "game/scene/graph_actions.h"

#include "game/scene/graph.h"
#include "game/scene/graph_character.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"

namespace Tovik {

namespace {

// The referenced character, or the current one when the reference is empty.
std::shared_ptr<CGraphCharacter> ResolveGraphCharacter(reference_ptr<CGraphCharacter>& reference)
{
    return reference.IsNull() ? CGraphCharacter::GetCurrent() : reference.Lock();
}

// The fields the character actions and the condition share.
template <class T> void BindGraphCharacterAndNode(ClassBinder<T>& bind)
{
    bind.Field("Target Character", &T::m_TargetCharacter);
    bind.Field("Target Node", &T::m_TargetNode);
}

} // namespace

bool CMoveCharacterToNodeAction::Execute()
{
    std::shared_ptr<CGraphCharacter> character = ResolveGraphCharacter(m_TargetCharacter);
    std::shared_ptr<CGraphNode> node = m_TargetNode.Lock();
    if (!character || !node)
        return false;
    bool pending = false;
    return character->MoveToNode(node, pending);
}

TOVIK_IMPLEMENT_CLASS(CMoveCharacterToNodeAction, 0)
{
    BindGraphCharacterAndNode(bind);
}

bool CPlayCharacterAnimationAction::Execute()
{
    std::shared_ptr<CGraphCharacter> character = ResolveGraphCharacter(m_TargetCharacter);
    std::shared_ptr<CGraphNode> node = m_TargetNode.Lock();
    (void)character;
    (void)node;
    return false;
}

TOVIK_IMPLEMENT_CLASS(CPlayCharacterAnimationAction, 0)
{
    BindGraphCharacterAndNode(bind);
    bind.Field("Animation", &CPlayCharacterAnimationAction::m_Animation);
}

bool CInvokeActionInNode::Execute()
{
    std::shared_ptr<CGraphCharacter> character = ResolveGraphCharacter(m_TargetCharacter);
    std::shared_ptr<CGraphNode> node = m_TargetNode.Lock();
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (!character || !node || !self)
        return false;
    bool pending = false;
    if (!character->MoveToNode(node, pending))
        return false;
    if (pending)
        character->ConnectTrigger("OnMoveEnded", self, "OnActionEnded");
    else
        RunActions();
    return true;
}

void CInvokeActionInNode::OnActionEnded(const SEventCallInfo& call, bool interrupted)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (call.sender && self)
        call.sender->DisconnectTrigger("OnMoveEnded", self, "OnActionEnded");
    if (!interrupted)
        RunActions();
}

void CInvokeActionInNode::RunActions()
{
    FireUngroupedList("Actions");
}

TOVIK_IMPLEMENT_CLASS(CInvokeActionInNode, 0)
{
    BindGraphCharacterAndNode(bind);
    UngroupedActionList(bind, "Actions");
    bind.Function(MakeFunctionDef("OnActionEnded", &CInvokeActionInNode::OnActionEnded));
}

bool CActivateGraphNodeAction::Execute()
{
    std::shared_ptr<CGraphNode> node = m_TargetNode.Lock();
    if (!node)
        return false;
    node->SetActive(true);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CActivateGraphNodeAction, 0)
{
    bind.Field("Target Node", &CActivateGraphNodeAction::m_TargetNode);
}

bool CDeactivateGraphNodeAction::Execute()
{
    std::shared_ptr<CGraphNode> node = m_TargetNode.Lock();
    if (!node)
        return false;
    node->SetActive(false);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CDeactivateGraphNodeAction, 0)
{
    bind.Field("Target Node", &CDeactivateGraphNodeAction::m_TargetNode);
}

bool CActivateGraphConnectionAction::Execute()
{
    std::shared_ptr<CGraphConnection> connection = m_TargetConnection.Lock();
    if (!connection)
        return false;
    connection->SetActive(true);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CActivateGraphConnectionAction, 0)
{
    bind.Field("Target Connection", &CActivateGraphConnectionAction::m_TargetConnection);
}

bool CDeactivateGraphConnectionAction::Execute()
{
    std::shared_ptr<CGraphConnection> connection = m_TargetConnection.Lock();
    if (!connection)
        return false;
    connection->SetActive(false);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CDeactivateGraphConnectionAction, 0)
{
    bind.Field("Target Connection", &CDeactivateGraphConnectionAction::m_TargetConnection);
}

bool CIsCharacterInNodeCondition::Evaluate()
{
    std::shared_ptr<CGraphCharacter> character = ResolveGraphCharacter(m_TargetCharacter);
    std::shared_ptr<CGraphNode> node = m_TargetNode.Lock();
    return character && node && character->IsInNode(node);
}

TOVIK_IMPLEMENT_CLASS(CIsCharacterInNodeCondition, 0)
{
    BindGraphCharacterAndNode(bind);
}

} // namespace Tovik
