// The engine's receiver of platform input (ILowLevelInput) and the platform input source it is fed by
// (ILowLevelInputSource), as far as the platform sources use them.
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

// Queues each call as an event record for the input dispatch of the next frame.
class ILowLevelInput {
public:
    virtual ~ILowLevelInput() = default;

    virtual void OnKeyDown(int key, std::uint32_t modifiers) = 0;
    virtual void OnKeyUp(int key, std::uint32_t modifiers) = 0;
    virtual void OnChar(std::uint32_t code) = 0;
    // Buttons: 0 left, 1 right, 2 middle. Positions are client pixels.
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
    virtual void OnFocusGained() = 0;
    virtual void OnFocusLost() = 0;
};

// Capability bits of an input source.
enum : std::uint32_t {
    INPUT_CAPABILITY_MOUSE = 0x1,
    INPUT_CAPABILITY_TOUCH = 0x8,
};

class ILowLevelInputSource {
public:
    virtual ~ILowLevelInputSource() = default;

    virtual void SetListener(const std::shared_ptr<ILowLevelInput>& listener) = 0;
    virtual std::uint32_t GetCapabilities() = 0;
    // Tells the listener when the pointer entered or left the window.
    virtual void UpdatePointerState() = 0;
    virtual void SetCursorPosition(const vec2& position) = 0;
    virtual vec2 GetCursorPosition() = 0;
    virtual bool ShowTextInput() = 0;
    virtual void HideTextInput() = 0;
    virtual bool IsPointInClient(const vec2& position) = 0;
    virtual bool IsCursorOverWindow() = 0;
    virtual vec2 GetScreenSize() = 0;
    virtual float GetDpi() = 0;
};

} // namespace Tovik
