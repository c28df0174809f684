// The actions and the condition on the navigation graph: send a character to a node (and run actions once
// it is there), switch nodes and connections on and off, and ask whether a character stands on a node.
// An empty "Target Character" means the current character.
#pragma once

#include "logic/actions/action_logic.h"
#include "logic/conditions/condition.h"

#include <string>

namespace Tovik {

class CGraphCharacter;
class CGraphConnection;
class CGraphNode;
struct SEventCallInfo;

class CMoveCharacterToNodeAction : public CActionLogic {
    TOVIK_CLASS(CMoveCharacterToNodeAction, CActionLogic)
public:
    // True as soon as the character accepts the walk.
    bool Execute() override;

    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
};

class CPlayCharacterAnimationAction : public CActionLogic {
    TOVIK_CLASS(CPlayCharacterAnimationAction, CActionLogic)
public:
    // Changes nothing and reports that it did not run.
    bool Execute() override;

    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
    std::string m_Animation;
};

class CInvokeActionInNode : public CActionLogic {
    TOVIK_CLASS(CInvokeActionInNode, CActionLogic)
public:
    // Sends the character to the node; the "Actions" run at once when it is there already, else when its
    // walk reaches the node.
    bool Execute() override;
    // Connected to the character's "OnMoveEnded" while a walk it started is under way; interrupted is true
    // when the walk did not reach the node, and the actions do not run then.
    void OnActionEnded(const SEventCallInfo& call, bool interrupted);
    // Fires every action filed under "Actions", in list order.
    void RunActions();

    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
};

class CActivateGraphNodeAction : public CActionLogic {
    TOVIK_CLASS(CActivateGraphNodeAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CGraphNode> m_TargetNode;
};

class CDeactivateGraphNodeAction : public CActionLogic {
    TOVIK_CLASS(CDeactivateGraphNodeAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CGraphNode> m_TargetNode;
};

class CActivateGraphConnectionAction : public CActionLogic {
    TOVIK_CLASS(CActivateGraphConnectionAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CGraphConnection> m_TargetConnection;
};

class CDeactivateGraphConnectionAction : public CActionLogic {
    TOVIK_CLASS(CDeactivateGraphConnectionAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CGraphConnection> m_TargetConnection;
};

class CIsCharacterInNodeCondition : public CCondition {
    TOVIK_CLASS(CIsCharacterInNodeCondition, CCondition)
public:
    // True only while the character stands still on the node and plays no transition.
    bool Evaluate() override;

    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
};

} // namespace Tovik
