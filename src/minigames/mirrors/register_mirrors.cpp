// The mirrors collection's class list: one line a class.
#include "minigames/mirrors/register_mirrors.h"

#include "minigames/mirrors/cables_minigame.h"
#include "minigames/mirrors/mix_colors_minigame.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/physics_cable_object.h"
#include "minigames/mirrors/shooting_range_minigame.h"

namespace Tovik {

// Lists the widget and minigame classes of this collection in one table and hands that table on
// for registration. The order of the entries is the order of registration, and a new class of the
// collection needs its own entry here.
std::span<const MinigameClassGetter> MirrorsClasses()
{
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const MinigameClassGetter classes[] = {
        &CMixColorsMinigame::GetStaticClass,
        &CMixColorsItemObject::GetStaticClass,
        &CMoveMirrorsMGMirror::GetStaticClass,
        &CMoveMirrorsMGBox::GetStaticClass,
        &CMoveMirrorsMGTarget::GetStaticClass,
        &CMoveMirrorsMGEmiter::GetStaticClass,
        &CMoveMirrorsMinigame::GetStaticClass,
        &CCowboyRow::GetStaticClass,
        &CCowboy::GetStaticClass,
        &CShootingArea::GetStaticClass,
        &CShootingRangeMinigame::GetStaticClass,
        &CPhysicsCableObject::GetStaticClass,
        &CCableLink::GetStaticClass,
        &CCableConnector::GetStaticClass,
        &CCablesMinigame::GetStaticClass,
    };
    return classes;
}

void RegisterMirrorsClasses()
{
    TouchMinigameClassList(MirrorsClasses());
}

} // namespace Tovik
