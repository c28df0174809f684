// Actions that drive timelines: CPlayAnimationAction plays a scenario (optionally turning its direction and
// stretching it to a new duration first) or a panel's animated texture; CStopAnimAction stops either,
// optionally finishing it first; CSetScenarioTimeAction moves a scenario to a time; and
// CJumpToAnimationTimeAction shows the frame of a panel's animation at a time.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CPanel;
class CScenario;

class CPlayAnimationAction : public CActionLogic {
    TOVIK_CLASS(CPlayAnimationAction, CActionLogic)
public:
    static constexpr uint32_t kSetDirection = 1u << 22;
    static constexpr uint32_t kBackward = 1u << 23;
    static constexpr uint32_t kSetTime = 1u << 24;

    // In the editor, choosing a scenario (or "Set time") copies the scenario's duration into "Time".
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    bool Execute() override;
    // A scenario runs the lists its playing would run, in probe mode; a panel plays nothing.
    bool ProbeExecute() override;

    reference_ptr<IHierarchyObject> m_Target;
    float m_Time = 0.0f;

private:
    // "Set direction" and "Set time" on the scenario.
    void PrepareScenario(CScenario& scenario) const;
};

class CStopAnimAction : public CActionLogic {
    TOVIK_CLASS(CStopAnimAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<IHierarchyObject> m_Scenario;
    bool m_JumpToEnd = false;
};

class CSetScenarioTimeAction : public CActionLogic {
    TOVIK_CLASS(CSetScenarioTimeAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CScenario> m_Target;
    float m_Time = 0.0f;
};

class CJumpToAnimationTimeAction : public CActionLogic {
    TOVIK_CLASS(CJumpToAnimationTimeAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CPanel> m_Target;
    float m_TimeToSet = 0.0f;
};

} // namespace Tovik
