// The diary tabs whose page turn can never run, told from the XML files of a whole game folder: an arrow
// (CChangeDiaryPageAction) only asks a tab for a page and plays its "Switch page scenario"; the page
// changes when that scenario runs a CSwitchDiaryPageAction of the tab.
#pragma once

#include "editor/map_ways.h"

#include <vector>

namespace Tovik {

// Warns, for each diary tab that some arrow of the game's files turns, when the tab names no "Switch page
// scenario", or when the scenario it names holds no CSwitchDiaryPageAction whose "Diary tab" is the tab.
// A scenario that none of the files holds is left to the reference checks. Returns the number of
// warnings.
int WarnOfDiaryTabsThatTurnNoPage(const std::vector<SGameFileDocument>& files);

} // namespace Tovik
