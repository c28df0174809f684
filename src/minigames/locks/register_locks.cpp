// The locks collection's class list: one line a class.
#include "minigames/locks/register_locks.h"

#include "minigames/locks/basement_safe_minigame.h"
#include "minigames/locks/battery_minigame.h"
#include "minigames/locks/buttons_minigame.h"
#include "minigames/locks/check_solution_minigame.h"
#include "minigames/locks/crossed_wires_minigame.h"
#include "minigames/locks/dice_minigame.h"
#include "minigames/locks/door_puzzle_minigame.h"
#include "minigames/locks/gears_and_story_minigame.h"
#include "minigames/locks/intersecting_circles_minigame.h"
#include "minigames/locks/meter_minigame.h"
#include "minigames/locks/padlock_minigame.h"
#include "minigames/locks/picklock_minigame.h"
#include "minigames/locks/rings_minigame.h"
#include "minigames/locks/rotating_icons_minigame.h"
#include "minigames/locks/sickle_locks_minigame.h"
#include "minigames/locks/symbols_minigame.h"
#include "minigames/locks/vending_machine_minigame.h"

namespace Tovik {

// Gives the locks collection's classes to the framework as one table of getters. LocksClasses
// hands out a view of the table, and RegisterLocksClasses passes that view on to
// TouchMinigameClassList, so both work from the same list. A new class of the collection needs its
// header included above and its own line in the table; nothing else here changes.
std::span<const MinigameClassGetter> LocksClasses()
{
    // The array is static because the returned span only points at it: a plain local array would
    // end with the call and leave the caller a dangling view. The entries are addresses of the
    // getters, so building the table calls none of them.
    static const MinigameClassGetter classes[] = {
        &CSymbolsMinigame::GetStaticClass,
        &CPadlockObject::GetStaticClass,
        &CPadlockMinigame::GetStaticClass,
        &CPadlockPiece::GetStaticClass,
        &CPadlockButton::GetStaticClass,
        &CTrapDoorMinigame::GetStaticClass,
        &CRingsMinigame::GetStaticClass,
        &CVendingMachineShelf::GetStaticClass,
        &CVendingMachineMinigame::GetStaticClass,
        &CPicklockMinigame::GetStaticClass,
        &CRotatingIcon::GetStaticClass,
        &CRotateButton::GetStaticClass,
        &CRotationStopPoint::GetStaticClass,
        &CRotatingIconsMinigame::GetStaticClass,
        &CMeter::GetStaticClass,
        &CMeterSlider::GetStaticClass,
        &CMeterMinigame::GetStaticClass,
        &CButtonsMinigame::GetStaticClass,
        &CDiceObject::GetStaticClass,
        &CDiceLink::GetStaticClass,
        &CDiceMinigame::GetStaticClass,
        &CDoorLockMinigame::GetStaticClass,
        &CDoorPuzzleMinigame::GetStaticClass,
        &CBasementSafeMinigame::GetStaticClass,
        &CDigitMask::GetStaticClass,
        &CBatteryLink::GetStaticClass,
        &CBatteryMinigame::GetStaticClass,
        &CCheckSolutionMinigame::GetStaticClass,
        &CGearGAS::GetStaticClass,
        &CGearButtonGAS::GetStaticClass,
        &CStoryPartGAS::GetStaticClass,
        &CGearsAndStoryMinigame::GetStaticClass,
        &CCirclesMinigameElement::GetStaticClass,
        &CIntersectingCirclesMinigame::GetStaticClass,
        &CCrossedWiresMGElement::GetStaticClass,
        &CCrossedWiresMGButton::GetStaticClass,
        &CCrossedWiresMinigame::GetStaticClass,
    };
    // The span takes its length from the array's type, so adding or removing a line leaves no
    // count to correct.
    return classes;
}

void RegisterLocksClasses()
{
    // The getters are reached through the list, so registration cannot drift from what
    // LocksClasses reports.
    TouchMinigameClassList(LocksClasses());
}

} // namespace Tovik
