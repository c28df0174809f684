// A fixture for the Win32 stand-in layer tests: SDL's dummy video driver, one registered class whose window
// procedure records every message, one window, and helpers that push synthetic SDL events.
#pragma once

#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace Win32Test {

using namespace Tovik::Win32;

// One message as the window procedure received it. Messages sent directly appear here too,
// although they never pass through the queue.
struct Seen {
    HWindow window;
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
};

// Each test gets its own registered class and one hidden window, and TearDown takes both away
// again. Messages reach a test by two ways: `seen` holds what the procedure got, Drain returns
// what was queued.
class LayerFixture : public ::testing::Test {
protected:
    // The window procedure is a plain function without an object, so it finds the running fixture
    // through this pointer. Only one fixture can be active at a time.
    static inline LayerFixture* s_current = nullptr;

    // Extra handling the test wants inside the window procedure; answers whether it handled the message.
    std::function<bool(HWindow, std::uint32_t, WParam, LParam, LResult&)> hook;
    std::vector<Seen> seen;
    HWindow window = nullptr;
    void* createParamSeen = nullptr;

    static LResult Procedure(HWindow w, std::uint32_t message, WParam wParam, LParam lParam)
    {
        LayerFixture* self = s_current;
        if (!self)
            return DefaultWindowProc(w, message, wParam, lParam);
        // The message is recorded before the hook runs, so one the hook handles is listed as well.
        self->seen.push_back({w, message, wParam, lParam});
        // Only for this message is lParam read as a pointer to the creation record.
        if (message == MSG_NCCREATE)
            self->createParamSeen = reinterpret_cast<const CreateInfo*>(lParam)->createParam;
        LResult result = 0;
        // A hook that answers true replaces the default handling and supplies the result. With
        // false the default handling still follows.
        if (self->hook && self->hook(w, message, wParam, lParam, result))
            return result;
        return DefaultWindowProc(w, message, wParam, lParam);
    }

    void SetUp() override
    {
        // SDL reads this variable when its video part starts, so it has to be set before the first
        // window. The 1 overrides a value from outside.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // This must come before the window is created, because the creation messages arrive during
        // that call.
        s_current = this;
        WindowClassDesc desc;
        desc.procedure = &Procedure;
        desc.className = u"TovikTestClass";
        ASSERT_TRUE(RegisterWindowClass(desc));
        // Outer 646 x 509 with the windowed frame (3, 26, 3, 3) gives a 640 x 480 client area.
        window = CreateAppWindow(0, u"TovikTestClass", u"Test", STYLE_WINDOWED_GAME, 100, 100, 646, 509,
                                 nullptr, nullptr, nullptr, this);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        // The shutdown must also forget the class, as the next SetUp registers the same name and a
        // duplicate is refused. The fixture pointer is cleared last, so messages sent meanwhile
        // still find their fixture.
        ShutdownWindowing();
        ClearSystemMetricOverrides();
        s_current = nullptr;
    }

    std::uint32_t SdlId() const { return window->sdlId; }

    // SDL returns 1 for a queued event, 0 for a filtered one and a negative number on failure, so
    // only 1 passes.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void PushKey(SDL_Scancode scancode, SDL_Keycode sym, bool down, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SdlId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        Push(e);
    }

    void PushMotion(int x, int y, std::uint32_t which = 0)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SdlId();
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }

    void PushButton(std::uint8_t button, bool down, int x, int y, std::uint32_t which = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SdlId();
        e.button.which = which;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }

    void PushWheel(float notches)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SdlId();
        // The whole-number field loses the fraction: half a notch gives 0 here and 0.5 in the
        // precise field.
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        Push(e);
    }

    void PushWindowEvent(std::uint8_t event, int data1 = 0, int data2 = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SdlId();
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }

    void PushFinger(std::uint32_t type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        // All fingers share one touch device number, so they count as contacts on the same device.
        // SDL gives x and y as fractions of the window, from 0 to 1.
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = SdlId();
        Push(e);
    }

    // Removes every queued message (painting ones are dispatched, which validates the window) and answers
    // them in order; messages sent during the pump land in `seen`.
    std::vector<Message> Drain(bool dispatch = false)
    {
        std::vector<Message> out;
        Message m;
        // The limit ends the loop should a window go on asking to be painted for ever.
        for (int guard = 0; guard < 1000 && PeekWindowMessage(m, nullptr, 0, 0, true); ++guard) {
            // The quit message comes when nothing else waits, so the loop can stop here.
            if (m.message == MSG_QUIT) {
                out.push_back(m);
                break;
            }
            // Paint messages are dispatched even when `dispatch` is false, since one comes back
            // until the window is validated. They are left out of the result.
            if (m.message == MSG_PAINT) {
                DispatchWindowMessage(m);
                continue;
            }
            out.push_back(m);
            if (dispatch) {
                TranslateKeyMessage(m);
                DispatchWindowMessage(m);
            }
        }
        return out;
    }

    std::vector<Seen> SeenOf(std::uint32_t message) const
    {
        // The result is a copy, so it stays usable after a test clears `seen`.
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.message == message)
                out.push_back(s);
        return out;
    }
};

} // namespace Win32Test
