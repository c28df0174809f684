// The beams collection's class list: one line a class.
#include "minigames/beams/register_beams.h"

#include "minigames/beams/beams_minigame.h"
#include "minigames/beams/concentric_rings_minigame.h"
#include "minigames/beams/gears2_minigame.h"
#include "minigames/beams/gears3_minigame.h"
#include "minigames/beams/gears_minigame.h"
#include "minigames/beams/invitation_minigame.h"
#include "minigames/beams/lantern_minigame.h"
#include "minigames/beams/starfish_minigame.h"

namespace Tovik {

// Keeps one table of class getters and lends it out as a span, which the registration call passes
// on to TouchMinigameClassList, so a class added to the table is both listed and touched with no
// second place to edit.
std::span<const MinigameClassGetter> BeamsClasses()
{
    // Static because the returned span only points at the array and does not own it: an ordinary
    // local would be gone once the call returns. It is filled on the first call, and later calls
    // view the same entries.
    static const MinigameClassGetter classes[] = {
        &CBeamsMGBeam::GetStaticClass,
        &CBeamsMGElement::GetStaticClass,
        &CBeamsMGBoundingBox::GetStaticClass,
        &CBeamsMGSource::GetStaticClass,
        &CBeamsMGTarget::GetStaticClass,
        &CBeamsMGMirror::GetStaticClass,
        &CBeamsMinigame::GetStaticClass,
        &CGearsMinigame::GetStaticClass,
        &CGear::GetStaticClass,
        &CGear2Pin::GetStaticClass,
        &CGear2Object::GetStaticClass,
        &CGears2Minigame::GetStaticClass,
        &CGears2MGChangeGearLockedAction::GetStaticClass,
        &CGear2PutDownArea::GetStaticClass,
        &CGears3Pin::GetStaticClass,
        &CGears3Object::GetStaticClass,
        &CGears3Minigame::GetStaticClass,
        &CGears3MGChangeGearLockedAction::GetStaticClass,
        &CGears3PutDownArea::GetStaticClass,
        &CLanternMinigame::GetStaticClass,
        &CLanternPart::GetStaticClass,
        &CFishMinigame::GetStaticClass,
        &CInvitationMinigame::GetStaticClass,
        &CInvitationGear::GetStaticClass,
        &CInvitationPin::GetStaticClass,
        &CStarfishMinigame::GetStaticClass,
        &CStarfishObject::GetStaticClass,
        &CStarfishNotifier::GetStaticClass,
    };
    return classes;
}

// Reads the table through BeamsClasses rather than keeping a list of its own, so what is touched
// cannot drift from what is listed.
void RegisterBeamsClasses()
{
    TouchMinigameClassList(BeamsClasses());
}

} // namespace Tovik
