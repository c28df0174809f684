// The actions and categories of the game events the project and its nodes report (the achievements and
// the other listeners of game events tell them apart by these numbers).
#pragma once

namespace Tovik {

enum EProjectGameEventAction : int {
    kGameEventEnter = 1,
    kGameEventLeave = 2,
    kGameEventStart = 3,
    kGameEventFinish = 4,
    kGameEventChange = 16,
};

enum EProjectGameEventCategory : int {
    kGameEventCategoryGame = 4,
    kGameEventCategoryLevel = 8,
    kGameEventCategoryDifficulty = 10,
};

} // namespace Tovik
