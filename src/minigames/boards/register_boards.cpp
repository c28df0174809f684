// The boards collection's class list: one line a class.
#include "minigames/boards/register_boards.h"

#include "minigames/boards/ladder_minigame.h"

namespace Tovik {

std::span<const MinigameClassGetter> BoardsClasses()
{
    // clang-format off
    static const MinigameClassGetter classes[] = {
        &CLadderMinigame::GetStaticClass,
    };
    // clang-format on
    return classes;
}

void RegisterBoardsClasses()
{
    TouchMinigameClassList(BoardsClasses());
}

} // namespace Tovik
