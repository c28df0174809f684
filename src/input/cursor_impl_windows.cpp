// The desktop cursor implementation over the Win32 stand-in: cursors built from frame pixels and set as
// the game window's class cursor, the hidden cursor, the arrow; and the simulator's system hand.
#include "input/cursor_impl.h"

#include "input/cursor_services.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

namespace Tovik {

namespace {

Win32::HWindow GameWindow()
{
    return static_cast<Win32::HWindow>(CursorServices::GameWindow());
}

void SetGameWindowCursor(CursorHandle handle)
{
    if (Win32::HWindow window = GameWindow())
        Win32::SetClassCursor(window, static_cast<Win32::HCursor>(handle));
}

} // namespace

WindowsCursorImpl::WindowsCursorImpl()
{
    SCursorFrame hidden;
    hidden.width = hidden.height = 4;
    hidden.pixels.assign(16, 0x01808080u);
    m_hiddenHandle = CreateOSCursor(hidden);
}

WindowsCursorImpl::~WindowsCursorImpl()
{
    m_systemCursor = true;
    ResetToArrow();
    ShowCursor();
}

void WindowsCursorImpl::Reapply()
{
    SetGameWindowCursor(m_hidden ? m_hiddenHandle : m_currentHandle);
}

void WindowsCursorImpl::ShowCursor()
{
    m_hidden = false;
    SetGameWindowCursor(m_currentHandle);
}

void WindowsCursorImpl::HideCursor()
{
    m_hidden = true;
    SetGameWindowCursor(m_hiddenHandle);
}

int32_t WindowsCursorImpl::GetMaxCursorWidth()
{
    return Win32::GetSystemMetric(Win32::METRIC_CURSOR_WIDTH);
}

int32_t WindowsCursorImpl::GetMaxCursorHeight()
{
    return Win32::GetSystemMetric(Win32::METRIC_CURSOR_HEIGHT);
}

void WindowsCursorImpl::ResetToArrow()
{
    m_currentHandle = Win32::LoadStandardCursor(Win32::CURSOR_ARROW);
    Reapply();
}

void WindowsCursorImpl::SetOSCursorHandle(CursorHandle handle)
{
    m_currentHandle = handle;
    Reapply();
}

CursorHandle WindowsCursorImpl::CreateOSCursor(const SCursorFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * size_t(frame.height))
        return nullptr;
    // The layer takes 0xAARRGGBB; the frame holds red in the low byte, so red and blue change places.
    std::vector<uint32_t> argb(frame.pixels.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t p = frame.pixels[i];
        argb[i] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    }
    return Win32::CreateCursorFromPixels(argb.data(), frame.width, frame.height, frame.hotX, frame.hotY);
}

iPhoneSimulatorCursorImpl::iPhoneSimulatorCursorImpl()
{
    SetGameWindowCursor(Win32::LoadStandardCursor(Win32::CURSOR_HAND));
}

} // namespace Tovik
