// The reference template instances of the achievements: the achievement an item panel shows, the event
// achievement the collect action names, and the progress bar of a panel.
#include "reflection/reference_family.h"

#include "game/diary/achievement_kinds.h"
#include "widgets/progress_bar.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CAchievement);
TOVIK_REFERENCE_FAMILY(CEventAchievement);
TOVIK_REFERENCE_FAMILY(CProgressBar);

} // namespace Tovik
