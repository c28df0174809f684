// CCollectAchievementAction, the story's way to earn an event achievement.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CEventAchievement;

class CCollectAchievementAction : public CActionLogic {
    TOVIK_CLASS(CCollectAchievementAction, CActionLogic)
public:
    // Collects "Achievement" (a completed one reports nothing); false when it does not resolve.
    bool Execute() override;

    reference_ptr<CEventAchievement> m_Achievement;
};

} // namespace Tovik
