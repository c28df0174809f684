// The desktop input source: turns the game window's key, character, mouse and touch messages into calls
// on the engine's low-level input receiver, and answers questions about the pointer and the window.
#pragma once

#include "input/low_level_input.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <memory>

class Win32LowLevelInputSource : public Tovik::ILowLevelInputSource {
public:
    // A source for the window; touch input is registered when the machine has a ready touch digitiser.
    static std::shared_ptr<Win32LowLevelInputSource> Create(Tovik::Win32::HWindow window);
    ~Win32LowLevelInputSource() override;
    Win32LowLevelInputSource(const Win32LowLevelInputSource&) = delete;
    Win32LowLevelInputSource& operator=(const Win32LowLevelInputSource&) = delete;

    void SetListener(const std::shared_ptr<Tovik::ILowLevelInput>& listener) override;
    std::uint32_t GetCapabilities() override;
    void UpdatePointerCapture() override;
    void SetCursorPosition(const Tovik::vec2& position) override;
    Tovik::vec2 GetCursorPosition() override;
    bool ShowOnScreenKeyboard() override;
    void HideOnScreenKeyboard() override;
    bool IsPointInWindow(const Tovik::vec2& position) override;
    bool IsCursorOverWindow() override;
    Tovik::vec2 GetWindowSize() override;
    float GetDpi() override;

    // True when the message was consumed: the window procedure then answers 0 without default handling.
    bool HandleMessage(Tovik::Win32::HWindow window, std::uint32_t message, Tovik::Win32::LParam lParam,
                       Tovik::Win32::WParam wParam);
    void SetClientSize(int width, int height);
    void OnFocusGained();
    void OnFocusLost();
    // The application suspends the game / lets it run again.
    void OnApplicationSuspend();
    void OnApplicationResume();

private:
    struct TouchFunctions;

    Win32LowLevelInputSource() = default;
    void HandleKey(std::uint32_t message, Tovik::Win32::WParam virtualKey);
    bool HandleMouse(Tovik::Win32::HWindow window, std::uint32_t message, Tovik::Win32::LParam lParam,
                     Tovik::Win32::WParam wParam);
    bool HandleTouch(Tovik::Win32::HWindow window, Tovik::Win32::LParam lParam, Tovik::Win32::WParam wParam);

    std::weak_ptr<Win32LowLevelInputSource> m_self;
    Tovik::Win32::HWindow m_window = nullptr;
    std::uint32_t m_capabilities = 0;
    std::shared_ptr<Tovik::ILowLevelInput> m_listener;
    std::unique_ptr<TouchFunctions> m_touch;
    bool m_pointerInside = false;
    std::int32_t m_clientWidth = 0;
    std::int32_t m_clientHeight = 0;
};
