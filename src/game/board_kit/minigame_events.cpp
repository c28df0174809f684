// The minigames' paired game events, reported at once for the game object.
#include "game/board_kit/minigame_events.h"

#include "hierarchy/hierarchy_object.h"

namespace Tovik {

namespace MinigameEvents {
namespace {

// Passed as the last argument by every report here, so entry, exit and move are all sent the same
// way.
constexpr float kReportNow = -1.0f;

} // namespace
} // namespace MinigameEvents

// Nothing here remembers that an entry was reported; matching it with one exit is up to the
// caller.
void ReportMinigameEntry(CHierarchyObject& game)
{
    HierarchyObjectPtr self = game.GetSelfObject();
    game.ReportGameEvent(SMinigameEvents::kCategoryMinigame, SMinigameEvents::kEventEnter, self,
                         MinigameEvents::kReportNow);
    game.ReportGameEvent(SMinigameEvents::kCategoryMinigame, SMinigameEvents::kEventStart, self,
                         MinigameEvents::kReportNow);
}

void ReportMinigameExit(CHierarchyObject& game, int result)
{
    HierarchyObjectPtr self = game.GetSelfObject();
    // The result sits between category and event code, all plain ints, so a swapped pair would
    // still compile. Only "Finish" carries it; "Leave" follows without one, closing the pairs in
    // the reverse of their opening order.
    game.ReportGameEventWithParam(SMinigameEvents::kCategoryMinigame, result, SMinigameEvents::kEventFinish,
                                  self, MinigameEvents::kReportNow);
    game.ReportGameEvent(SMinigameEvents::kCategoryMinigame, SMinigameEvents::kEventLeave, self,
                         MinigameEvents::kReportNow);
}

void ReportMinigameMove(CHierarchyObject& game, int result)
{
    game.ReportGameEventWithParam(SMinigameEvents::kCategoryMinigame, result, SMinigameEvents::kEventMove,
                                  game.GetSelfObject(), MinigameEvents::kReportNow);
}

} // namespace Tovik
