// The input service interface (IInput) with its positions transformer (IInputPositionsTransformer), the
// listener that receives every processed input event (IHighInputEventsListener) and the widgets input
// manager interface built on it (IWidgetsInputManager). The queued event record is in input_event.h.
#pragma once

#include "core/math_types.h"
#include "input/input_event.h"
#include "input/low_level_input.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Tovik {

class CActiveWidgetsFilter;
class CHierarchy;
class CHierarchyObject;
class CWidget;
struct SGestureEventInfo;

// Number of engine key codes the key table stores (0..134); 136 means no key.
inline constexpr std::uint32_t ENGINE_KEY_COUNT = 135;

// Input modes (IInput::SetInputMode): 0, or one bit of the low nibble with one bit of the high nibble.
enum : std::uint32_t {
    INPUT_MODE_MOUSE = 0x1,
    INPUT_MODE_TOUCH_EMULATION = 0x2,
    INPUT_MODE_LOW_4 = 0x4,
    INPUT_MODE_LOW_8 = 0x8,
    // Events that were not converted are dropped.
    INPUT_MODE_DROP_UNCONVERTED = 0x10,
    INPUT_MODE_HIGH_20 = 0x20,
    // Every converted event is also queued as the source delivered it.
    INPUT_MODE_KEEP_ORIGINAL = 0x40,
    INPUT_MODE_HIGH_80 = 0x80,
    // The developer's touch-emulation mode.
    INPUT_MODE_DEVELOPER_TOUCH = 0x22,
};

// Receiver of processed input. Positions are scene coordinates, modifiers the bits of
// IInput::GetModifiers, buttons 0 left, 1 right, 2 middle. Gesture records are filled by the gesture
// recognisers and passed by pointer (never empty).
class IHighInputEventsListener {
public:
    virtual ~IHighInputEventsListener() = default;

    virtual void OnKeyDown(std::uint32_t key, std::uint32_t modifiers) = 0;
    virtual void OnKeyUp(std::uint32_t key, std::uint32_t modifiers) = 0;
    virtual void OnChar(std::uint32_t code) = 0;
    virtual void OnMouseButtonDown(const vec2& position, int button, std::uint32_t modifiers) = 0;
    virtual void OnMouseButtonUp(const vec2& position, int button, std::uint32_t modifiers) = 0;
    virtual void OnMouseMove(const vec2& position, std::uint32_t modifiers) = 0;
    virtual void OnMouseWheel(const vec2& position, float amount, std::uint32_t modifiers) = 0;
    virtual void OnTap(int sequenceId, const vec2& position) = 0;
    virtual void OnGestureStart(int sequenceId, SGestureEventInfo* record) = 0;
    virtual void OnGestureUpdate(int sequenceId, SGestureEventInfo* record) = 0;
    virtual void OnGestureEnd(int sequenceId, SGestureEventInfo* record) = 0;
    virtual void OnGestureCancel(int sequenceId, SGestureEventInfo* record) = 0;
    // A discrete gesture other than tap.
    virtual void OnGestureRecognized(int sequenceId, SGestureEventInfo* record) = 0;
    // A frame without input events while the pointer is inside the window; the time is milliseconds.
    virtual void OnIdle(std::uint32_t time) = 0;
};

// The widgets input manager: routes the listener calls to the widgets of the input hierarchy, keeps the
// input observers and the gesture sequences' bookkeeping. Built by the widget routing.
class IWidgetsInputManager : public IHighInputEventsListener {
public:
    virtual CActiveWidgetsFilter& GetActiveWidgetsFilter() = 0;
    virtual void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) = 0;
    virtual std::shared_ptr<CHierarchy> GetHierarchy() = 0;
    virtual void AddInputObserver(const std::shared_ptr<CHierarchyObject>& observer,
                                  const std::set<int>& gestureIds) = 0;
    virtual void RemoveInputObserver(const std::shared_ptr<CHierarchyObject>& observer) = 0;
    virtual bool HandOverGrab(const std::shared_ptr<CWidget>& widget) = 0;
    // Ends every press, drag and hover at the end of the current dispatch (at once outside one); with
    // putCarriesBack, a piece carried by a drag or a grab goes back where it was taken rather than staying
    // where the pointer is (a dialog opening over the game).
    virtual void RequestReset(bool putCarriesBack = false) = 0;
    virtual void OnWidgetRemoved(const std::shared_ptr<CWidget>& widget) = 0;
    virtual void BeginDispatch() = 0;
    virtual void EndDispatch() = 0;
    virtual void Reset() = 0;
    // Returns the id of the gesture sequence a touch (or, with isMouse, the left button) beginning at
    // (x, y) belongs to.
    virtual int BeginSequence(float x, float y, bool isMouse) = 0;
    virtual void GetExpectedGestures(int sequenceId, std::set<int>& gestureIds) = 0;
    virtual bool IsSequenceActive(int sequenceId) = 0;
    virtual void EndSequence(int sequenceId) = 0;
    virtual void DrawDebugInfo() = 0;
};

// Turns window client coordinates into scene coordinates: (p - offset) x scale, clamped to the clamp
// rectangle; it remembers whether the unclamped point lay inside the inside rectangle (maximum edges
// excluded).
class IInputPositionsTransformer {
public:
    virtual ~IInputPositionsTransformer() = default;

    virtual void SetOffset(const vec2& offset) = 0;
    virtual void SetScale(const vec2& scale) = 0;
    virtual const vec2& GetOffset() const = 0;
    virtual const vec2& GetScale() const = 0;
    virtual void SetClampRect(const vec2& minimum, const vec2& maximum) = 0;
    virtual void SetInsideRect(const vec2& minimum, const vec2& maximum) = 0;
    virtual const vec2& GetClampMin() const = 0;
    virtual const vec2& GetClampMax() const = 0;
    virtual const vec2& GetInsideMin() const = 0;
    virtual const vec2& GetInsideMax() const = 0;
    virtual bool WasLastInside() const = 0;
    virtual vec2 Transform(const vec2& point) = 0;
};

// The engine's input service (IZull::GetInput). Polled by game code; once a frame the project's Update
// dispatches the queued events to the widgets input manager.
class IInput {
public:
    virtual ~IInput() = default;

    virtual void SetInputSource(const std::shared_ptr<ILowLevelInputSource>& source) = 0;
    // Empty when the source is gone or none was set.
    virtual std::shared_ptr<ILowLevelInputSource> GetInputSource() = 0;
    virtual std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() = 0;
    // Reset(false).
    virtual void Reset() = 0;
    // Resets the state and reads the capabilities of the source again.
    virtual void RefreshSource() = 0;
    virtual std::uint32_t GetCapabilities() = 0;
    virtual bool IsMouseAvailable() = 0;
    virtual bool HasCapability2() = 0;
    virtual bool HasOnScreenKeyboard() = 0;
    virtual bool HasKeyboardCapability() = 0;
    virtual bool IsTouchAvailable() = 0;
    virtual bool HasCapability16() = 0;
    // An invalid combination is ignored; a change resets the state.
    virtual void SetInputMode(std::uint32_t mode) = 0;
    virtual std::uint32_t GetInputMode() = 0;
    virtual bool ShowOnScreenKeyboard() = 0;
    virtual void HideOnScreenKeyboard() = 0;
    virtual bool IsOnScreenKeyboardShown() = 0;
    virtual bool IsPointerOverWindow() = 0;
    virtual bool IsKeyDown(std::uint32_t key) = 0;
    virtual IInputPositionsTransformer& GetPositionsTransformer() = 0;
    virtual std::string GetKeyName(std::uint32_t key) = 0;
    // The character of an engine key code, 0 when it has none.
    virtual char KeyToChar(std::uint32_t key) = 0;
    // The engine key code of a character, 136 when none.
    virtual std::uint32_t CharToKey(std::uint32_t character) = 0;
    virtual std::uint32_t MouseButtonToKey(int button) = 0;
    virtual bool KeyToMouseButton(std::uint32_t key, int& button) = 0;
    // Clears the key table (but Alt, Ctrl and Shift with keepModifiers), the buttons, the touches and
    // the gesture sequences, and reads the pointer again.
    virtual void Reset(bool keepModifiers) = 0;
    // Dispatches the queued events to the widgets input manager, with the hierarchy as its input
    // hierarchy (a change of hierarchy resets the state first).
    virtual void Update(const std::shared_ptr<CHierarchy>& hierarchy) = 0;
    // 0x1 Alt, 0x2 Shift, 0x4 Ctrl, from the key table.
    virtual std::uint32_t GetModifiers() = 0;
    virtual bool IsAltDown() = 0;
    virtual bool IsCtrlDown() = 0;
    virtual bool IsShiftDown() = 0;
    // Pressed or released during the last dispatch; keys 1, 2, 3 read the mouse buttons.
    virtual bool WasKeyPressed(std::uint32_t key) = 0;
    virtual bool WasKeyReleased(std::uint32_t key) = 0;
    // Scene coordinates of the last mouse event.
    virtual vec2 GetPointerPosition() = 0;
    // Scene coordinates of the last mouse or touch event.
    virtual const vec2& GetLastInputPosition() = 0;
    virtual bool HasTrackedTouches() = 0;
};

} // namespace Tovik
