// The timer actions: start (with or without a fresh countdown), stop and pause the timer a reference names.
// None of them is a hint-probe target.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CTimer;

class CStartTimerAction : public CActionLogic {
    TOVIK_CLASS(CStartTimerAction, CActionLogic)
public:
    // The timer's Start with "Force Reset Timer" as the reset; false without a timer.
    bool Execute() override;
    bool ProbeTest() override { return false; }

    reference_ptr<CTimer> m_TargetTimer;
    bool m_ForceResetTimer = true;
};

class CStopTimerAction : public CActionLogic {
    TOVIK_CLASS(CStopTimerAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override { return false; }

    reference_ptr<CTimer> m_TargetTimer;
};

class CPauseTimerAction : public CActionLogic {
    TOVIK_CLASS(CPauseTimerAction, CActionLogic)
public:
    // True when a running timer became paused.
    bool Execute() override;
    bool ProbeTest() override { return false; }

    reference_ptr<CTimer> m_TargetTimer;
};

} // namespace Tovik
