// The engine's receiver of platform input (ILowLevelInput) and the platform input source it is fed by
// (ILowLevelInputSource).
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Tovik {

// Modifier bits passed with key, mouse and wheel calls.
enum : std::uint32_t {
    INPUT_MODIFIER_ALT = 1,
    INPUT_MODIFIER_SHIFT = 2,
    INPUT_MODIFIER_CONTROL = 4,
};

// Engine key code meaning "no key".
inline constexpr int ENGINE_KEY_NONE = 136;

// Queues each call as an event record for the input dispatch of the next frame. Positions are window
// client pixels.
class ILowLevelInput {
public:
    virtual ~ILowLevelInput() = default;

    // The source's capabilities or state changed: the input service refreshes what it read from it.
    virtual void OnSourceChanged() {}
    virtual void OnKeyDown(int key, std::uint32_t modifiers) = 0;
    virtual void OnKeyUp(int key, std::uint32_t modifiers) = 0;
    virtual void OnChar(std::uint32_t code) = 0;
    // Buttons: 0 left, 1 right, 2 middle.
    virtual void OnMouseButtonDown(const vec2& position, int button, std::uint32_t modifiers) = 0;
    virtual void OnMouseButtonUp(const vec2& position, int button, std::uint32_t modifiers) = 0;
    virtual void OnMouseMove(const vec2& position, std::uint32_t modifiers) = 0;
    // 72 per wheel notch.
    virtual void OnMouseWheel(float amount, std::uint32_t modifiers) = 0;
    // The pointer is over the window or captured by it / has left it and is not captured.
    virtual void OnPointerCaptured() = 0;
    virtual void OnPointerReleased() = 0;
    // The flags are 1 for the primary contact, else 0.
    virtual void OnTouchBegin(std::int32_t id, const vec2& position, std::uint32_t flags) = 0;
    virtual void OnTouchEnd(std::int32_t id, const vec2& position, std::uint32_t flags) = 0;
    virtual void OnTouchMove(std::int32_t id, const vec2& position, std::uint32_t flags) = 0;
    virtual void OnTouchCancel(std::int32_t, const vec2&, std::uint32_t) {}
    // The game runs again / is suspended (the application shell calls these through the source).
    virtual void OnApplicationResume() {}
    virtual void OnApplicationSuspend() {}
    virtual bool IsCheatProfileActive() { return false; }
    // The game window gained or lost the keyboard focus.
    virtual void OnFocusGained() = 0;
    virtual void OnFocusLost() = 0;
};

// Capability bits of an input source.
enum : std::uint32_t {
    INPUT_CAPABILITY_MOUSE = 0x1,
    INPUT_CAPABILITY_2 = 0x2,
    INPUT_CAPABILITY_ON_SCREEN_KEYBOARD = 0x4,
    INPUT_CAPABILITY_TOUCH = 0x8,
    INPUT_CAPABILITY_16 = 0x10,
};

class ILowLevelInputSource {
public:
    virtual ~ILowLevelInputSource() = default;

    // The receiver of every call above; an empty pointer detaches.
    virtual void SetListener(const std::shared_ptr<ILowLevelInput>& listener) = 0;
    virtual std::uint32_t GetCapabilities() = 0;
    // Called once a frame: tells the listener when the pointer entered or left the window.
    virtual void UpdatePointerCapture() = 0;
    virtual void SetCursorPosition(const vec2& position) = 0;
    virtual vec2 GetCursorPosition() = 0;
    virtual bool ShowOnScreenKeyboard() = 0;
    virtual void HideOnScreenKeyboard() = 0;
    virtual bool IsPointInWindow(const vec2& position) = 0;
    virtual bool IsCursorOverWindow() = 0;
    // The size of the game area in client pixels.
    virtual vec2 GetWindowSize() = 0;
    virtual float GetDpi() = 0;
};

} // namespace Tovik
