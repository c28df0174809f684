// CNewInput, the engine's input service: the low-level queue, the input state (pointer, buttons, key
// table, touch tracking, gesture sequences), the positions transformer, and the per-frame dispatch to the
// widgets input manager.
#pragma once

#include "input/gesture_sequence.h"
#include "input/input_service.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Tovik {

// Holds the input state of one service and the conversion from window positions to scene
// positions. Platform calls land in the shared low-level queue, Update moves them into
// SInputState, and the query methods read that state, so their answers change at dispatch or reset
// and not when the platform reports something. The service owns its queue and shares the widgets
// manager, but refers to the source only weakly, so the source's owner decides how long it lives.
class CLowLevelInput;

// Applies (point - offset) * scale, then the clamp rectangle. The inside rectangle does not alter
// the result; it only decides WasLastInside, which describes the latest Transform call, whoever
// made it.
class CInputPositionsTransformer : public IInputPositionsTransformer {
public:
    void SetOffset(const vec2& offset) override { m_offset = offset; }
    void SetScale(const vec2& scale) override { m_scale = scale; }
    const vec2& GetOffset() const override { return m_offset; }
    const vec2& GetScale() const override { return m_scale; }
    void SetClampRect(const vec2& minimum, const vec2& maximum) override;
    void SetInsideRect(const vec2& minimum, const vec2& maximum) override;
    const vec2& GetClampMin() const override { return m_clampMin; }
    const vec2& GetClampMax() const override { return m_clampMax; }
    const vec2& GetInsideMin() const override { return m_insideMin; }
    const vec2& GetInsideMax() const override { return m_insideMax; }
    bool WasLastInside() const override { return m_lastInside; }
    vec2 Transform(const vec2& point) override;

private:
    // With these defaults ordinary window positions pass through unchanged: no shift, scale 1, and
    // limits far beyond a window's size.
    vec2 m_offset{0.0f, 0.0f};
    vec2 m_scale{1.0f, 1.0f};
    vec2 m_clampMin{-100000.0f, -100000.0f};
    vec2 m_clampMax{100000.0f, 100000.0f};
    vec2 m_insideMin{-100000.0f, -100000.0f};
    vec2 m_insideMax{100000.0f, 100000.0f};
    // False until the first Transform.
    bool m_lastInside = false;
};

// down lasts from press to release, while pressed and released are marks for one dispatch. All
// three can be combined: a key released and pressed again in one batch has all of them set.
struct SKeyState {
    bool down = false;
    bool pressed = false;
    bool released = false;
};

struct SInputState {
    // Scene coordinates of the last mouse event.
    vec2 pointerPosition;
    // Indexed by button: 0 left, 1 right, 2 middle.
    std::array<bool, 3> buttonDown{};
    std::array<bool, 3> buttonPressed{};
    std::array<bool, 3> buttonReleased{};
    // Follows the queued enter and leave events, so it can lag behind IsPointerOverWindow, which
    // asks the source directly.
    bool pointerInside = false;
    TouchTrackingMap touchTracking;
    // Indexed by engine key code; callers check against ENGINE_KEY_COUNT first, since "no key"
    // (136) lies outside the table.
    std::array<SKeyState, ENGINE_KEY_COUNT> keys{};
    // The touch to sequence and sequence maps.
    CGestureSequenceSet sequences;
    // Follows both mouse and touch events, while pointerPosition ignores touches. Reset leaves it
    // as it is.
    vec2 lastInputPosition;
};

// Not copyable, because the queue it creates refers back to this one instance.
class CNewInput : public IInput {
public:
    CNewInput();
    ~CNewInput() override;
    CNewInput(const CNewInput&) = delete;
    CNewInput& operator=(const CNewInput&) = delete;

    // Called once, by the engine, with the shared pointer that owns this service and the widgets input
    // manager the events are routed to (may be empty: the events are then only tracked); creates the queue.
    bool Init(const std::shared_ptr<CNewInput>& self, const std::shared_ptr<IWidgetsInputManager>& listener);

    // The source is not kept alive by this call; once its owner drops it, GetInputSource returns
    // an empty pointer.
    void SetInputSource(const std::shared_ptr<ILowLevelInputSource>& source) override;
    std::shared_ptr<ILowLevelInputSource> GetInputSource() override { return m_source.lock(); }
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() override { return m_listener; }
    void Reset() override { Reset(false); }
    void RefreshSource() override;
    std::uint32_t GetCapabilities() override { return m_capabilities; }
    bool IsMouseAvailable() override;
    bool HasCapability2() override { return (m_capabilities & INPUT_CAPABILITY_2) != 0; }
    bool HasOnScreenKeyboard() override
    {
        return (m_capabilities & INPUT_CAPABILITY_ON_SCREEN_KEYBOARD) != 0;
    }
    bool HasKeyboardCapability() override;
    bool IsTouchAvailable() override;
    bool HasCapability16() override { return (m_capabilities & INPUT_CAPABILITY_16) != 0; }
    void SetInputMode(std::uint32_t mode) override;
    std::uint32_t GetInputMode() override { return m_mode; }
    bool ShowOnScreenKeyboard() override;
    void HideOnScreenKeyboard() override;
    bool IsOnScreenKeyboardShown() override { return m_onScreenKeyboardShown; }
    bool IsPointerOverWindow() override;
    bool IsKeyDown(std::uint32_t key) override;
    IInputPositionsTransformer& GetPositionsTransformer() override { return m_transformer; }
    std::string GetKeyName(std::uint32_t key) override;
    char KeyToChar(std::uint32_t key) override;
    std::uint32_t CharToKey(std::uint32_t character) override;
    std::uint32_t MouseButtonToKey(int button) override;
    bool KeyToMouseButton(std::uint32_t key, int& button) override;
    void Reset(bool keepModifiers) override;
    void Update(const std::shared_ptr<CHierarchy>& hierarchy) override;
    std::uint32_t GetModifiers() override;
    // 12, 13 and 14 are KEY_ALT, KEY_CTRL and KEY_SHIFT.
    bool IsAltDown() override { return IsKeyDown(12); }
    bool IsCtrlDown() override { return IsKeyDown(13); }
    bool IsShiftDown() override { return IsKeyDown(14); }
    bool WasKeyPressed(std::uint32_t key) override;
    bool WasKeyReleased(std::uint32_t key) override;
    vec2 GetPointerPosition() override { return m_state.pointerPosition; }
    const vec2& GetLastInputPosition() override { return m_state.lastInputPosition; }
    bool HasTrackedTouches() override { return !m_state.touchTracking.empty(); }

    // The receiver the platform source is given.
    std::shared_ptr<CLowLevelInput> GetLowLevelInput() const { return m_lowLevelInput; }
    // A reference to the live state, so what it shows changes with the next dispatch or reset.
    const SInputState& GetState() const { return m_state; }

private:
    void Dispatch();
    void DispatchEvent(SLowLevelInputEvent& event);
    // Tracks the touch, then feeds it to its gesture sequence.
    void ProcessTouch(STouchInfo& touch);
    void ProcessMouseTouch(const vec2& position, std::uint32_t phase, std::uint32_t time);
    void KeyDown(std::uint32_t key);
    void KeyUp(std::uint32_t key);
    // Has to run before a key event is handled, so that the manager hears of the modifier ahead of
    // the key it applies to.
    void SyncModifiers(std::uint32_t bits);
    void PointerEntered();
    void PointerLeft();

    std::weak_ptr<CNewInput> m_self;
    std::weak_ptr<ILowLevelInputSource> m_source;
    std::shared_ptr<CLowLevelInput> m_lowLevelInput;
    // A copy taken by RefreshSource; a later change in the source is not seen until that runs
    // again.
    std::uint32_t m_capabilities = 0;
    // 0, or one bit in each half of the low byte; SetInputMode refuses anything else.
    std::uint32_t m_mode = 0;
    SInputState m_state;
    // May be empty, so each use is checked first.
    std::shared_ptr<IWidgetsInputManager> m_listener;
    bool m_onScreenKeyboardShown = false;
    CInputPositionsTransformer m_transformer;
};

} // namespace Tovik
