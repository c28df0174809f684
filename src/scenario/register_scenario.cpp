// The scenario folder's registration: its classes, touched before the reflection system is initialised.
#include "scenario/register_scenario.h"

#include "scenario/base_scene_2d.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/keyframe.h"
#include "scenario/overlays.h"
#include "scenario/scenario.h"
#include "scenario/scene_zoom_rectangle.h"
#include "scenario/splash_screen.h"
#include "scenario/tap_indicator.h"
#include "scenario/timed_action.h"
#include "scenario/timer.h"
#include "scenario/track.h"
#include "scenario/wide_scene_2d.h"

namespace Tovik {

// Calls GetStaticClass on the scenario folder's classes and drops the results; the calls matter
// only for making sure the class records have been reached. Tracks and timed actions go through
// RegisterTrackClasses and RegisterTimedActionClasses, which name their own classes. A class added
// to this folder needs a line here or in one of those two functions to be covered by this
// registration.
void RegisterScenarioClasses()
{
    CGroup::GetStaticClass();
    CScenario::GetStaticClass();
    CScenarioEx::GetStaticClass();
    CFaderScenario::GetStaticClass();
    RegisterTrackClasses();
    // RegisterSceneClasses touches the same four scene classes, so a change to this group concerns
    // both lists.
    CBaseScene2D::GetStaticClass();
    CWideScene2D::GetStaticClass();
    CNonWideScene2D::GetStaticClass();
    CZoomingRectangle::GetStaticClass();
    CTimer::GetStaticClass();
    CActionKey::GetStaticClass();
    CKey::GetStaticClass();
    CKeyBool::GetStaticClass();
    CKeyBaseFloat::GetStaticClass();
    CKeyFloat::GetStaticClass();
    CKeyAngle::GetStaticClass();
    CKeyVec2::GetStaticClass();
    CKeyVec3::GetStaticClass();
    CKeyColor::GetStaticClass();
    CKeyQuaternion::GetStaticClass();
    CKeyString::GetStaticClass();
    CKeyFireAction::GetStaticClass();
    RegisterTimedActionClasses();
    CHierarchySwitcher::GetStaticClass();
    CSplashScreen::GetStaticClass();
    CTapIndicator::GetStaticClass();
    CTextOverlay::GetStaticClass();
    CTextureOverlay::GetStaticClass();
    CDockObject2D::GetStaticClass();
    CLink::GetStaticClass();
}

} // namespace Tovik
