// The achievement classes touched for registration.
#include "game/diary/register_achievements.h"

#include "game/diary/achievement.h"
#include "game/diary/achievement_actions.h"
#include "game/diary/achievement_container.h"
#include "game/diary/achievement_finish.h"
#include "game/diary/achievement_kinds.h"
#include "game/diary/achievement_panel.h"

namespace Tovik {

// Calls GetStaticClass on each listed class and discards the result, so the calls count for their
// effect alone. The list is kept by hand: a class missing from it is not touched here, and a new
// achievement kind needs its own line.
void RegisterAchievementClasses()
{
    CAchievement::GetStaticClass();
    CBasicAchievement::GetStaticClass();
    CEventAchievement::GetStaticClass();
    CFinishGameAchievement::GetStaticClass();
    CFinishHiddenObjectAchievement::GetStaticClass();
    CFinishMiniGameAchievement::GetStaticClass();
    CFinishHOMiniGameAchievement::GetStaticClass();
    CAchievementContainer::GetStaticClass();
    CAchievementItemPanel::GetStaticClass();
    CCollectAchievementAction::GetStaticClass();
}

} // namespace Tovik
