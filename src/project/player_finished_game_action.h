// CPlayerFinishedGameAction, the story action that records that the player finished the game: it opens
// the collector's content and the extras to the current player as asked, marks the running content part
// finished and deletes that part's save slot of the current profile.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CPlayerFinishedGameAction : public CActionLogic {
    TOVIK_CLASS(CPlayerFinishedGameAction, CActionLogic)
public:
    bool Execute() override;

    bool m_EnableCEContent = false;
    bool m_EnableExtras = false;
};

} // namespace Tovik
