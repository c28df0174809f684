// The gears on two kinds of pin place: loose gears the player carries onto pins (swapping out the gear
// that sat there) or lays into put-down areas; gears on pins that touch mesh, a locked motor gear drives
// its whole train, and the game finishes when every listed finish gear turns.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "minigames/framework/pin_gears.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Tovik {

class CGear2Object;
class CGears2Minigame;

class CGear2Pin : public TGearPin<CGear2Pin> {
    TOVIK_CLASS(CGear2Pin, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGear2Pin();
    ~CGear2Pin() override;
};

class CGear2PutDownArea : public TGearPutDownArea<CGear2PutDownArea> {
    TOVIK_CLASS(CGear2PutDownArea, CHierarchyObject2D)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGear2PutDownArea();
    ~CGear2PutDownArea() override;

    // In the editor: the area's outline.
    void PrepareRender() override;
};

class CGear2Object : public TPinGear<CGear2Object, CGear2Pin, CGears2Minigame> {
    TOVIK_CLASS(CGear2Object, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGear2Object();
    ~CGear2Object() override;

    // The render layer of a carried gear, or of one lying still.
    void Update(float dt) override;
    // A circle of "Radius" about the gear's centre.
    bool HitTest(float x, float y) override;
    void GetExpectedGestures(std::set<int>& gestures) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabUpdate(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // A right click puts a carried gear down into the nearest put-down area.
    void HandleMouseButtonDown(int32_t key, const vec2* position) override;

    // On the pin (its centre on the pin's, "OnGearAttached" when asked); an empty pin only clears the link.
    void AttachToPin(const std::shared_ptr<CGear2Pin>& pin, bool fireEvent);
    // Off its pin without an event, and (given an area) moved to the point.
    void DetachAndMove(const std::shared_ptr<CHierarchyObject2D>& area, const vec2& point);
    // The home taken over from the gear that displaced this one; the next grab keeps it.
    void TakeOverHome(const vec2& home, const std::shared_ptr<CGear2Pin>& pin);
    // Back to where it was lifted, its old pin told it is back.
    void ReturnHome();
    // The home as a point of the scene (the home is a position in the gear's parent).
    vec2 HomeInScene();

private:
    bool m_homeHandedOver = false;
    bool m_grabCancelled = false;
};

class CGears2Minigame : public TPinGearsGame<CGears2Minigame, CGear2Object, CGear2Pin, CGear2PutDownArea> {
    TOVIK_CLASS(CGears2Minigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGears2Minigame();
    ~CGears2Minigame() override;

    // The pieces collected, the gears on the pins they lie on, the contacts (not in the editor).
    void PostLoad() override;
    // Every gear locked, then the framework's finish.
    void FinishGame() override;
    void Reset() override {}

    // The gear set on the pin nearest the point (scene units) that allows it, when it neither overlaps a
    // gear on another pin by more than a quarter of the smaller radius nor covers a second pin. With
    // swapping the gear on that pin is displaced: sent to the moving gear's home (touch) or handed to the
    // pointer (mouse). "OnAttachFailed" and false when refused; false alone without a gear or a scene.
    bool TryAttachGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool swapAllowed);
    // The gear laid into the nearest put-down area that takes it (any when forced).
    bool PutDownGear(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool force);

    bool m_UsePins = true;
};

class CGears2MGChangeGearLockedAction
    : public TGearLockAction<CGears2MGChangeGearLockedAction, CGear2Object> {
    TOVIK_CLASS(CGears2MGChangeGearLockedAction, CActionLogic)
public:
    CGears2MGChangeGearLockedAction();
    ~CGears2MGChangeGearLockedAction() override;
};

} // namespace Tovik
