// CPlayCursorAnimationAction: plays a scenario that animates a pretend cursor. While it plays the system
// cursor is hidden, a widget can follow the pointer, the item in hand cannot be dropped with a right click,
// the screen can be blocked, and chosen objects draw on a high layer; the scenario's "OnEnd" calls
// "ShowCursor", which undoes all of it.
#pragma once

#include "logic/actions/action_logic.h"

#include <vector>

namespace Tovik {

class CHierarchyObject2D;
class CScenario;

class CPlayCursorAnimationAction : public CActionLogic {
    TOVIK_CLASS(CPlayCursorAnimationAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    static constexpr uint32_t kReverseAnimation = 1u << 23;
    // The cursor layer that hides the system cursor, the input filter layer that blocks the screen, and
    // the render layer the affected objects are lifted to.
    static constexpr int kCursorLayer = 13;
    static constexpr int kFilterLayer = 7;
    static constexpr int kLiftedRenderLayer = 12;
    static constexpr int kDefaultSavedLayer = 7;

    CPlayCursorAnimationAction();
    ~CPlayCursorAnimationAction() override;

    // Keeps the follower at the pointer while the animation plays.
    void Update(float dt) override;
    bool Execute() override;
    // Runs the scenario's start and end lists in probe mode; nothing else changes.
    bool ProbeExecute() override;
    // Ends the animation state (also published as "ShowCursor"); the scenario is left alone.
    virtual void ShowCursor();

    bool IsPlaying() const { return m_Playing; }
    const std::vector<int>& GetSavedLayers() const { return m_savedLayers; }

    reference_ptr<CScenario> m_Target;
    reference_ptr<CWidget> m_CursorFollowingWidget;
    bool m_FollowTheCursor = false;
    bool m_BlockItemDrop = false;
    bool m_BlockScreen = true;
    std::vector<reference_ptr<CHierarchyObject2D>> m_AffectedObjects;
    bool m_Playing = false;

private:
    void PlaceFollower(CWidget& follower) const;

    std::vector<int> m_savedLayers;
};

} // namespace Tovik
