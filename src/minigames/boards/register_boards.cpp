// The boards collection's class list: one line a class.
#include "minigames/boards/register_boards.h"

#include "minigames/boards/ball_drop_minigame.h"
#include "minigames/boards/claw_machine_minigame.h"
#include "minigames/boards/find_path_minigame.h"
#include "minigames/boards/harbour_minigame.h"
#include "minigames/boards/ladder_minigame.h"
#include "minigames/boards/map_walking_minigame.h"
#include "minigames/boards/memo_gate_minigame.h"
#include "minigames/boards/picross_minigame.h"
#include "minigames/boards/rolling_balls_minigame.h"
#include "minigames/boards/tableware_minigame.h"
#include "minigames/boards/untangle_minigame.h"

namespace Tovik {

// Gathers the static-class getters of the collection's minigames and of their pieces into one
// table, and hands that table to the framework's class list. The table is a function-local static,
// so the returned span stays valid after the call; a plain local array would leave it dangling.
// Its length is deduced from the entries, so adding a class takes one line here and the include of
// its header.
std::span<const MinigameClassGetter> BoardsClasses()
{
    // clang-format off
    static const MinigameClassGetter classes[] = {
        &CPicrossMinigame::GetStaticClass,
        &CTableWareMinigame::GetStaticClass,
        &CRBObject::GetStaticClass,
        &CRBObstacle::GetStaticClass,
        &CRBBall::GetStaticClass,
        &CRBFinishPoint::GetStaticClass,
        &CRBMoveButton::GetStaticClass,
        &CRollingBallsMinigame::GetStaticClass,
        &CUntangledKnot::GetStaticClass,
        &CUntangledThread::GetStaticClass,
        &CUntangleMinigame::GetStaticClass,
        &CMemoGem::GetStaticClass,
        &CMemoGateMinigame::GetStaticClass,
        &CLadderMinigame::GetStaticClass,
        &CBDControllButton::GetStaticClass,
        &CBDBall::GetStaticClass,
        &CBDBlocksRow::GetStaticClass,
        &CBallDropMinigame::GetStaticClass,
        &CFindPathMinigame::GetStaticClass,
        &CHarbor::GetStaticClass,
        &CHarborMGShip::GetStaticClass,
        &CHarborMinigame::GetStaticClass,
        &CMapMGDestination::GetStaticClass,
        &CMapMinigame::GetStaticClass,
        &CAutomatJoystick::GetStaticClass,
        &CAutomatMinigame::GetStaticClass,
    };
    // clang-format on
    return classes;
}

void RegisterBoardsClasses()
{
    // The same table serves both as the public list and as the input here, so the two cannot drift
    // apart when a class is added.
    TouchMinigameClassList(BoardsClasses());
}

} // namespace Tovik
