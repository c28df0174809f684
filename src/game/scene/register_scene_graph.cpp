// The navigation graph family's class list, in registration order.
#include "game/scene/register_scene_graph.h"

#include "game/scene/graph.h"
#include "game/scene/graph_actions.h"
#include "game/scene/graph_character.h"

namespace Tovik {

// Registers the navigation graph's classes by requesting each static class in turn, with the
// actions and the condition ahead of the graph, its character, connections and nodes. The line
// order is the registration order, and no services are installed here.
void RegisterSceneGraphClasses()
{
    CInvokeActionInNode::GetStaticClass();
    CMoveCharacterToNodeAction::GetStaticClass();
    CPlayCharacterAnimationAction::GetStaticClass();
    CActivateGraphNodeAction::GetStaticClass();
    CDeactivateGraphNodeAction::GetStaticClass();
    CActivateGraphConnectionAction::GetStaticClass();
    CDeactivateGraphConnectionAction::GetStaticClass();
    CIsCharacterInNodeCondition::GetStaticClass();
    CGraph::GetStaticClass();
    CGraphCharacter::GetStaticClass();
    CGraphConnection::GetStaticClass();
    CGraphNode::GetStaticClass();
}

} // namespace Tovik
