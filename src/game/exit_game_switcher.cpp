// CExitGameSwitcher: a hierarchy switcher whose request ends the game; it registers no fields of its own.
#include "game/exit_game_switcher.h"

#include "game/scene/register_scene_graph.h"
#include "reflection/class_binder.h"

namespace Tovik {

CExitGameSwitcher::CExitGameSwitcher()
{
    m_ExitGameSwitch = true;
}

CExitGameSwitcher::~CExitGameSwitcher() = default;

TOVIK_IMPLEMENT_CLASS(CExitGameSwitcher, 0) {}

void RegisterGameClasses()
{
    CExitGameSwitcher::GetStaticClass();
    RegisterSceneGraphClasses();
}

} // namespace Tovik
