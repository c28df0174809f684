// The collect-achievement action's work and its binding block.
#include "game/diary/achievement_actions.h"

#include "game/diary/achievement_kinds.h"
#include "reflection/class_binder.h"

namespace Tovik {

bool CCollectAchievementAction::Execute()
{
    // The reference is locked for the length of the call, so the achievement stays alive while it
    // is collected.
    std::shared_ptr<CEventAchievement> achievement = m_Achievement.Lock();
    if (!achievement)
        return false;
    achievement->Collect();
    // True means that the reference resolved; what Collect did is not looked at.
    return true;
}

TOVIK_IMPLEMENT_CLASS(CCollectAchievementAction, 0)
{
    bind.Field("Achievement", &CCollectAchievementAction::m_Achievement)
        .Description("Select EventAchievement object which should be collected while this action is fired.");
}

} // namespace Tovik
