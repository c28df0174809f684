// The mazes collection's class list: one line a class.
#include "minigames/mazes/register_mazes.h"

#include "minigames/mazes/circuit_minigame.h"
#include "minigames/mazes/lamps_minigame.h"
#include "minigames/mazes/maze_minigame.h"
#include "minigames/mazes/pipes_minigame.h"
#include "minigames/mazes/slider_minigame.h"
#include "minigames/mazes/snowdome_minigame.h"
#include "minigames/mazes/sokoban_minigame.h"

namespace Tovik {

// Lists the getters of the collection's classes in one place and passes that list to the framework
// for registration. The array is a static local, built on the first call, so the returned span
// stays valid after the function ends; an ordinary local would leave it dangling. A new class of
// the collection needs its getter here.
std::span<const MinigameClassGetter> MazesClasses()
{
    // clang-format off
    static const MinigameClassGetter classes[] = {
        &CSokobanMinigame::GetStaticClass,
        &CSokobanBoard::GetStaticClass,
        &CSokobanObject::GetStaticClass,
        &CSokobanCell::GetStaticClass,
        &CSokobanPlayer::GetStaticClass,
        &CSokobanBlock::GetStaticClass,
        &CSokobanTrap::GetStaticClass,
        &CMazeMinigame::GetStaticClass,
        &CSliderBoard::GetStaticClass,
        &CSliderBlock::GetStaticClass,
        &CSliderMinigame::GetStaticClass,
        &CSnowdomeMinigame::GetStaticClass,
        &CSnowdomeElement::GetStaticClass,
        &CSnowdomeTextureSet::GetStaticClass,
        &CPipesMinigame::GetStaticClass,
        &CPipesElement::GetStaticClass,
        &CCircuitMinigame::GetStaticClass,
        &CCircuitConnector::GetStaticClass,
        &CCircuitFragment::GetStaticClass,
        &CLampsTile::GetStaticClass,
        &CLampsLantern::GetStaticClass,
        &CLampsMinigame::GetStaticClass,
    };
    // clang-format on
    return classes;
}

void RegisterMazesClasses()
{
    // Takes the list from MazesClasses instead of keeping its own, so what is registered and what
    // other callers see cannot differ.
    TouchMinigameClassList(MazesClasses());
}

} // namespace Tovik
