// The scene room's class list, in registration order, and its services.
#include "game/scene/register_scene.h"

#include "game/scene/active_element.h"
#include "game/scene/content_filters.h"
#include "game/scene/key_trigger.h"
#include "game/scene/level_settings.h"
#include "game/scene/location.h"
#include "game/scene/location_actions.h"
#include "game/scene/logic_object.h"
#include "game/scene/object_highlight_settings.h"
#include "game/scene/scene_buttons.h"

namespace Tovik {

// Registers the scene classes by asking each one for its static class, then installs the scene
// services. The sequence of calls is the registration order, so moving a line changes that order.
// The services come last, when the classes listed here are already registered.
void RegisterSceneClasses()
{
    CLogicObject::GetStaticClass();
    CGameObject::GetStaticClass();
    CLevelActions::GetStaticClass();
    CItemLogicSettings::GetStaticClass();
    CLocation::GetStaticClass();
    CStartLocationAmbientsAction::GetStaticClass();
    CStopLocationAmbientsAction::GetStaticClass();
    CSwapLocationPlaylistAction::GetStaticClass();
    CKeyTrigger::GetStaticClass();
    CContentFilter::GetStaticClass();
    CExternalLinksFilter::GetStaticClass();
    CVarFilter::GetStaticClass();
    CDebugFilter::GetStaticClass();
    CCheatProfileFilter::GetStaticClass();
    CGameContentFilter::GetStaticClass();
    // Registers the class only: no settings object is created here, and the published slot is
    // filled when one is created or loaded.
    CObjectHighlightSettings::GetStaticClass();
    CActiveElementState::GetStaticClass();
    CActiveElement::GetStaticClass();
    CPassiveElement::GetStaticClass();
    CImageButton::GetStaticClass();
    CFlickListener::GetStaticClass();
    CCurrentLocationNotifier::GetStaticClass();
    CNoInputButton::GetStaticClass();
    CMovablePanel::GetStaticClass();
    InstallSceneServices();
}

} // namespace Tovik
