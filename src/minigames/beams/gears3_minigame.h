// The gears on three kinds of pin place: loose gears wait on storage pins in put-down areas; the player
// carries them (or taps one, then taps where it goes) onto the board's pins, the gear a pin held going
// back to where the new one came from; gears on pins that touch mesh, a locked motor gear drives its whole
// train, and the game finishes when every listed finish gear turns.
#pragma once

#include "minigames/framework/minigames_library.h"
#include "minigames/framework/pin_gears.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Tovik {

class CGears3Object;
class CGears3Minigame;

class CGears3Pin : public TGearPin<CGears3Pin> {
    TOVIK_CLASS(CGears3Pin, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGears3Pin();
    ~CGears3Pin() override;

    std::shared_ptr<CGears3Object> GetHeldGear() const { return m_heldGear.lock(); }
    void SetHeldGear(const std::shared_ptr<CGears3Object>& gear) { m_heldGear = gear; }

private:
    std::weak_ptr<CGears3Object> m_heldGear;
};

// A put-down area; the pins inside it are storage pins.
class CGears3PutDownArea : public TGearPutDownArea<CGears3PutDownArea> {
    TOVIK_CLASS(CGears3PutDownArea, CHierarchyObject2D)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGears3PutDownArea();
    ~CGears3PutDownArea() override;
};

class CGears3Object : public TPinGear<CGears3Object, CGears3Pin, CGears3Minigame> {
    TOVIK_CLASS(CGears3Object, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGears3Object();
    ~CGears3Object() override;

    void GetExpectedGestures(std::set<int>& gestures) override;
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override;
    // A touch tap lifts the gear (selected), puts the selected gear back, or places the selected gear here.
    void HandleMouseClick(int32_t kind, const vec2* position) override;

    // Off its pin (no event), then on the pin: the gear the pin held leaves it ("OnGearDetached"), the pin
    // holds this one, the gear's centre on the pin's, "OnGearAttached" when asked.
    void AttachToPin(const std::shared_ptr<CGears3Pin>& pin, bool fireEvent);
    // Off its pin, "OnGearDetached" when asked.
    void DetachFromPin(bool fireEvent);
    // Off its pin without an event, and (given an area) moved to the point.
    void DetachAndMove(const std::shared_ptr<CHierarchyObject2D>& area, const vec2& point);
};

class CGears3Minigame : public TPinGearsGame<CGears3Minigame, CGears3Object, CGears3Pin, CGears3PutDownArea> {
    TOVIK_CLASS(CGears3Minigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CGears3Minigame();
    ~CGears3Minigame() override;

    // The pieces collected, the gears on the pins they lie on; the game takes the taps, its pins none.
    void PostLoad() override;
    // A touch tap on the board places the selected gear there.
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Every gear locked and out of input, then the framework's finish.
    void FinishGame() override;
    void Reset() override {}
    // Beside the framework's check: a board on whose pins no loose gear may be put takes no move.
    void CheckStartingBoard() override;

    // A drop over a put-down area lays the gear there; otherwise the gear goes on the nearest pin that
    // allows it and holds no locked gear, unless (outside the storage) it would overlap a gear on another
    // enabled pin by more than a quarter of the smaller radius or cover another enabled pin. The gear the
    // pin held is handed to the pointer (handToPointer) or sent to the moving gear's home.
    bool TryAttachGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool handToPointer);
    // The gear set on the nearest free storage pin that takes it, else laid into the nearest area.
    bool PutDownGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool force);
    // Tried at the point, then back at its home (relative to the game), else forced down at fallback.
    void PlaceGear(const std::shared_ptr<CGears3Object>& gear, const vec2& point, const vec2& home,
                   const vec2& fallback);
    // Between the game's space and the scene.
    vec2 HomeOf(const vec2& point) { return WorldToLocal(point, false); }
    vec2 SceneOfHome(const vec2& home) { return LocalToWorld(home, false); }

private:
    bool m_replaceDisplacedGears = true;
};

class CGears3MGChangeGearLockedAction
    : public TGearLockAction<CGears3MGChangeGearLockedAction, CGears3Object> {
    TOVIK_CLASS(CGears3MGChangeGearLockedAction, CActionLogic)
public:
    CGears3MGChangeGearLockedAction();
    ~CGears3MGChangeGearLockedAction() override;
};

} // namespace Tovik
