// The game events every minigame reports, in the category "Minigame" (the minigame base and the
// hidden-object minigame base alike): their codes and results, and the pairs a game reports as the player
// enters a running game ("Enter", "Start") and leaves it ("Finish" with its result, "Leave").
#pragma once

namespace Tovik {

class CHierarchyObject;

struct SMinigameEvents {
    static constexpr int kEventEnter = 1;
    static constexpr int kEventLeave = 2;
    static constexpr int kEventStart = 3;
    static constexpr int kEventFinish = 4;
    static constexpr int kEventMove = 8;
    static constexpr int kCategoryMinigame = 9;
    static constexpr int kResultSkip = 512;
    static constexpr int kResultCancel = 768;
    static constexpr int kResultGood = 1024;
    static constexpr int kResultWrong = 1280;
};

// "Enter" then "Start" for the game, reported at once.
void ReportMinigameEntry(CHierarchyObject& game);
// "Finish" with the result (0 for none) then "Leave" for the game, reported at once.
void ReportMinigameExit(CHierarchyObject& game, int result);
// "Move" with the result (0 for none), reported at once.
void ReportMinigameMove(CHierarchyObject& game, int result);

} // namespace Tovik
