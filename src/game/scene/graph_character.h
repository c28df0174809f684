// CGraphCharacter: an animated panel that walks along a navigation graph from node to node, growing and
// shrinking with the node scales, raising the nodes' "OnEnter" and "OnLeave" and its own "OnMoveEnded".
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>

namespace Tovik {

class CGraph;
class CGraphNode;

// One connection being walked: the node it leads to, its length in seconds, the scales and positions (in
// the character's parent coordinates) at both ends, and the animations for walking it and walking it back.
struct SGraphSegment {
    std::weak_ptr<CGraphNode> nextNode;
    float duration = 0.0f;
    float startScale = 1.0f;
    float endScale = 1.0f;
    vec2 startPosition;
    vec2 endPosition;
    std::string walkAnimation;
    std::string reverseWalkAnimation;
};

class CGraphCharacter : public CPanel {
    TOVIK_CLASS(CGraphCharacter, CPanel)
public:
    CGraphCharacter();
    ~CGraphCharacter() override;

    void Update(float dt) override;
    // The panel's after-load work; the first character loaded becomes the current one.
    void PostLoad() override;
    // While the character stands on or walks from a node, its drawables join that node's graphics scene.
    void AttachToScene(const std::shared_ptr<IGfxScene2D>& scene, bool recursive) override;
    void OnAnimationEnded() override;

    // The character that node clicks and graph actions without a character move; empty when none.
    static std::shared_ptr<CGraphCharacter> GetCurrent();

    // The walk request of node clicks and actions; pending tells whether the result comes later through
    // "OnMoveEnded" (false when the character stands on the node, or was just placed on it).
    bool MoveToNode(const std::shared_ptr<CGraphNode>& node, bool& pending);
    // Plans and starts or redirects a walk; an empty node continues towards the stored goal.
    bool MoveTo(const std::shared_ptr<CGraphNode>& target);
    // Standing still on that node, playing no transition.
    bool IsInNode(const std::shared_ptr<CGraphNode>& node) const;
    // Reverses the connection being walked; false when not walking.
    bool TurnBack();

    bool IsMoving() const { return m_moving; }
    bool IsTransitionPlaying() const { return m_transitionPlaying; }
    float GetProgress() const { return m_progress; }
    std::shared_ptr<CGraphNode> GetCurrentNode() const { return m_currentNode.lock(); }
    std::shared_ptr<CGraphNode> GetGoal() const { return m_goal.lock(); }
    const SGraphSegment& GetSegment() const { return m_segment; }
    const std::string& GetTransitionAnimation() const { return m_transitionAnimation; }
    // The animation of a kind (with the connection's custom name for kind "Custom"); empty for the others.
    const std::string& AnimationOfKind(uint32_t kind, const std::string& customName) const;
    // The transition clip between two animations: A's base, "_to_", B's base and A's extension.
    static std::string TransitionName(const std::string& from, const std::string& to);

    reference_ptr<CGraph> m_Graph;
    float m_MovementSpeed = 120.0f;
    // The walking animations of the animation kinds 0 to 7.
    std::string m_ForwardAnimation;
    std::string m_BackwardAnimation;
    std::string m_LeftAnimation;
    std::string m_RightAnimation;
    std::string m_ForwardLeftAnimation;
    std::string m_ForwardRightAnimation;
    std::string m_BackwardLeftAnimation;
    std::string m_BackwardRightAnimation;
    std::string m_IdleAnimation;

private:
    // Looks for the transition clip from one animation to another and remembers whether one exists.
    bool CheckTransition(const std::string& from, const std::string& to);
    void ShowAnimation(const std::string& name, bool looped);
    void StartSegment(SGraphSegment segment);
    void Arrive();
    void Finish();
    // A walk that cannot go on from the node it reached: the character stands there and says so.
    void StopAtNode();
    void RaiseMoveEnded(bool interrupted);

    std::weak_ptr<CGraphNode> m_currentNode;
    std::weak_ptr<CGraphNode> m_goal;
    SGraphSegment m_segment;
    std::string m_transitionAnimation;
    float m_progress = 0.0f;
    bool m_moving = false;
    bool m_transitionPlaying = false;
    bool m_walkAnimationPending = false;
    bool m_transitionPending = false;
    // A request for the node the character stands on came while its arrival clip played: the request
    // ends when the clip does.
    bool m_arrivalPending = false;
};

} // namespace Tovik
