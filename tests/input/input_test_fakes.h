// Test doubles for the input service tests: a widgets input manager that records every call as text,
// and a platform input source whose answers the test sets.
#pragma once

#include "input/input_service.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace InputTest {

using namespace Tovik;

// Records what the input service tells its widgets manager and imitates the platform source it
// reads from. Text formats a call in printf style and RecordingManager appends the string to
// calls, so a test checks order and arguments with one vector comparison. FakeSource answers from
// public fields that the test sets, and stores or counts what it is told. The format attribute
// sits on a separate declaration so that the compiler checks the arguments against the format
// string.
inline std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Text(const char* format, ...)
{
    char text[160];
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the buffer: a longer result is cut to 159 characters and a
    // terminator, so an overlong record would differ from the expected text instead of corrupting
    // the stack.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

class RecordingManager : public IWidgetsInputManager {
public:
    // Grows until the test clears it; nothing in this class empties it, not even Reset.
    std::vector<std::string> calls;
    std::shared_ptr<CHierarchy> hierarchy;
    // Set to record BeginDispatch, EndDispatch, Reset and the hierarchy calls too.
    bool recordFrames = false;
    // Handed out by GetExpectedGestures for whatever sequence is asked about.
    std::set<int> expected;

    void OnKeyDown(std::uint32_t k, std::uint32_t m) override
    {
        calls.push_back(Text("keydown %u %u", k, m));
    }
    void OnKeyUp(std::uint32_t k, std::uint32_t m) override { calls.push_back(Text("keyup %u %u", k, m)); }
    void OnChar(std::uint32_t c) override { calls.push_back(Text("char %u", c)); }
    void OnMouseButtonDown(const vec2& p, int b, std::uint32_t m) override
    {
        // Position, button index, then modifier mask. %g drops trailing zeros, so {10, 20} with
        // button 1 and no modifiers reads "down 10,20 1 0".
        calls.push_back(Text("down %g,%g %d %u", p.x, p.y, b, m));
    }
    void OnMouseButtonUp(const vec2& p, int b, std::uint32_t m) override
    {
        calls.push_back(Text("up %g,%g %d %u", p.x, p.y, b, m));
    }
    void OnMouseMove(const vec2& p, std::uint32_t m) override
    {
        calls.push_back(Text("move %g,%g %u", p.x, p.y, m));
    }
    void OnMouseWheel(const vec2& p, float a, std::uint32_t m) override
    {
        // The wheel amount stands between the position and the modifier mask.
        calls.push_back(Text("wheel %g,%g %g %u", p.x, p.y, a, m));
    }
    // Taps and gesture callbacks leave no record, so an empty calls list does not prove that none
    // came.
    void OnTap(int, const vec2&) override {}
    void OnGestureStart(int, SGestureEventInfo*) override {}
    void OnGestureUpdate(int, SGestureEventInfo*) override {}
    void OnGestureEnd(int, SGestureEventInfo*) override {}
    void OnGestureCancel(int, SGestureEventInfo*) override {}
    void OnGestureRecognized(int, SGestureEventInfo*) override {}
    void OnIdle(std::uint32_t) override { calls.push_back("idle"); }

    // The filter belongs to the widgets' own manager, above the input folder; the input service never
    // asks for it.
    CActiveWidgetsFilter& GetActiveWidgetsFilter() override
    {
        throw std::logic_error("no active-widgets filter in this test double");
    }
    void SetHierarchy(const std::shared_ptr<CHierarchy>& h) override
    {
        hierarchy = h;
        // The hierarchy is stored either way; the flag decides just whether the call is recorded.
        if (recordFrames)
            calls.push_back("sethierarchy");
    }
    std::shared_ptr<CHierarchy> GetHierarchy() override { return hierarchy; }
    void AddInputObserver(const std::shared_ptr<CHierarchyObject>&, const std::set<int>&) override {}
    void RemoveInputObserver(const std::shared_ptr<CHierarchyObject>&) override {}
    bool HandOverGrab(const std::shared_ptr<CWidget>&) override { return false; }
    void RequestReset(bool = false) override {}
    void OnWidgetRemoved(const std::shared_ptr<CWidget>&) override {}
    void BeginDispatch() override
    {
        if (recordFrames)
            calls.push_back("begin");
    }
    void EndDispatch() override
    {
        if (recordFrames)
            calls.push_back("end");
    }
    void Reset() override
    {
        if (recordFrames)
            calls.push_back("reset");
    }
    int BeginSequence(float x, float y, bool isMouse) override
    {
        calls.push_back(Text("sequence %g,%g %d", x, y, isMouse ? 1 : 0));
        // The id tells mouse from touch but not one touch from another: two touch sequences begun
        // together both get 123.
        return isMouse ? 999 : 123;
    }
    void GetExpectedGestures(int, std::set<int>& ids) override { ids = expected; }
    // Stays true even after EndSequence, since the double keeps no sequence state.
    bool IsSequenceActive(int) override { return true; }
    void EndSequence(int) override {}
    void DrawDebugInfo() override {}
};

class FakeSource : public ILowLevelInputSource {
public:
    // A strong reference, so the listener lives at least as long as this source holds it. Tests
    // can call it directly to play the platform's part.
    std::shared_ptr<ILowLevelInput> listener;
    std::uint32_t capabilities = 0x1;
    vec2 windowSize{200.0f, 100.0f};
    vec2 cursor;
    bool overWindow = false;
    bool keyboardAnswer = false;
    int pointerChecks = 0;
    int hides = 0;

    void SetListener(const std::shared_ptr<ILowLevelInput>& l) override { listener = l; }
    std::uint32_t GetCapabilities() override { return capabilities; }
    void UpdatePointerCapture() override { ++pointerChecks; }
    // Keeps the fractions, so GetCursorPosition returns exactly what was set.
    void SetCursorPosition(const vec2& p) override { cursor = p; }
    vec2 GetCursorPosition() override { return cursor; }
    bool ShowOnScreenKeyboard() override { return keyboardAnswer; }
    void HideOnScreenKeyboard() override { ++hides; }
    // Ignores windowSize: a point at 500,500 counts as inside the default 200 by 100 window.
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsCursorOverWindow() override { return overWindow; }
    vec2 GetWindowSize() override { return windowSize; }
    float GetDpi() override { return 96.0f; }
};

} // namespace InputTest
