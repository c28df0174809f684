// The actions that run other actions: CGroupAction (a list at once), CIfElseAction (one of two lists by its
// conditions), CRandomAction (one member drawn at random) and CDelayAction (a list after a delay, optionally
// repeated at random intervals, with its running state saved as fields).
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CGroupAction : public CActionLogic {
    TOVIK_CLASS(CGroupAction, CActionLogic)
public:
    // Its members' work is the step, each asking the save itself.
    bool IsStoryStep() override { return false; }
    bool Execute() override;
    bool ProbeExecute() override { return Execute(); }
};

class CRandomAction : public CActionLogic {
    TOVIK_CLASS(CRandomAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    bool Execute() override;
};

class CIfElseAction : public CActionLogic {
    TOVIK_CLASS(CIfElseAction, CActionLogic)
public:
    bool IsStoryStep() override { return false; }
    // The conditions choose the branch; they never block the action.
    bool CanFire() override { return true; }
    bool Execute() override;
    bool ProbeTest() override;
    bool ProbeExecute() override { return Execute(); }
};

class CDelayAction : public CActionLogic {
    TOVIK_CLASS(CDelayAction, CActionLogic)
public:
    static constexpr uint32_t kLooped = 0x80;
    static constexpr uint32_t kCounting = 1u << 26;

    CDelayAction();
    ~CDelayAction() override;

    bool Execute() override;
    bool ProbeExecute() override;
    void Update(float dt) override;
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Drops the pending run and every replay, also when the story ends in the delay's own actions.
    void EndWithStory() override;

    // Runs the delayed actions and schedules the next replay of a looped delay.
    virtual void OnDelayElapsed();
    virtual void FireDelayedActions();

    bool IsCounting() const { return (GetObjectWord() & kCounting) != 0; }
    bool IsLooped() const { return (GetObjectWord() & kLooped) != 0; }

    float m_Delay = 0.0f;
    float m_IntervalConst = 0.0f;
    float m_IntervalVar = 0.0f;
    int m_ReplayNumber = 0;
    float m_TimeLeftToFire = 0.0f;
    int m_ReplaysLeft = 0;

private:
    void SetCounting(bool on);

    // Set while the delayed actions run, so that a firing of the delay by its own actions starts a new
    // cycle instead of finishing the run that is happening (which would recurse without end).
    bool m_Elapsing = false;
    bool m_Restarted = false;
};

} // namespace Tovik
