// System services of the Win32 stand-in layer: metrics and desktop work area, accessibility-key records,
// message boxes, string resources, the system-module table (functions looked up by name at run time,
// among them the touch functions and the desktop-composition query), the timer-period request, the
// single-instance lock, command-line splitting and the crash handler.
#pragma once

#include "platform/win32/win32_types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Tovik::Win32 {

// METRIC_* values. The digitiser metric reports a ready integrated touch screen when SDL knows one.
int GetSystemMetric(int index);
// Tests stand in for hardware the machine lacks (a touch screen); clearing gives the real answers back.
void OverrideSystemMetric(int index, int value);
void ClearSystemMetricOverrides();
// The primary display without its panels and task bars.
bool GetDesktopWorkArea(Rect& rect);

// The accessibility-key settings; Linux has no such feature, so the layer keeps what was last written.
// The record's size field must be set; false otherwise.
bool GetStickyKeys(StickyKeys& keys);
bool SetStickyKeys(const StickyKeys& keys);
bool GetToggleKeys(ToggleKeys& keys);
bool SetToggleKeys(const ToggleKeys& keys);
bool GetFilterKeys(FilterKeys& keys);
bool SetFilterKeys(const FilterKeys& keys);

// A modal message box (BOX_ICON_* flags), its text wrapped to lines a box shows whole (WrapBoxText):
// BOX_RESULT_OK once closed, BOX_RESULT_ENDED when the game was asked to end (SIGTERM, SIGINT) before or
// while it was up (it is then taken down at once), 0 when no box could be shown, in which case caption and
// text go to standard error.
int ShowMessageBox(HWindow owner, const char16_t* text, const char16_t* caption, std::uint32_t flags);
int ShowMessageBoxUtf8(HWindow owner, const char* text, const char* caption, std::uint32_t flags);
// The same with two buttons of the given words, the first one Return's, the second one Escape's:
// BOX_RESULT_RETRY for the first, BOX_RESULT_CANCEL for the second or the box closed without either.
int ShowRetryCancelBoxUtf8(HWindow owner, const char* text, const char* caption, std::uint32_t flags,
                           const char* retryWords, const char* cancelWords);
// The text in lines of at most that many characters, broken at spaces (a longer word where a line ends);
// its own line breaks stay.
std::string WrapBoxText(const std::string& text, std::size_t columns = 72);
// The text as the box's font can draw it. SDL's box on X11 draws with X core fonts, through the font set of
// the locale: fonts of the Latin character sets (ISO 8859-1, -2, -15), none of which holds a typographic
// quote. Xlib takes each quote from another set (ISO 8859-7, -13, an East Asian one) and draws that set's
// codes with a Latin font, another sign or two in the quote's place (a German „ as "¥", “ as "´"), or
// nothing. So, as the game's own fonts draw what they lack, the double quotes (″ ‶ too) become '"', the
// single ones (‹ › ′ ‵ too) '\'' and the dashes (‐ to ―) '-'; the narrow no-break space of
// French typography, drawn the same way, becomes the no-break space. Every other character, and a byte that
// is no UTF-8, stays as it is.
std::string BoxFontText(const std::string& text);
// Tests answer the boxes themselves: the answerer gets the wrapped text, the caption and the buttons' words
// as the box shows them (BoxFontText) and answers the index of the button pressed (-1: closed without one,
// -2: no box shown, -3: an end was asked). An empty one gives the real boxes back.
using MessageBoxAnswerer = std::function<int(const std::string& text, const std::string& caption,
                                             const std::vector<std::string>& buttons)>;
void SetMessageBoxAnswererForTests(MessageBoxAnswerer answerer);

// The executable's string table: LoadStringResource copies the string of that number into the buffer
// (truncated to capacity - 1 characters, terminated) and answers the characters copied, 0 when absent.
int LoadStringResource(std::uint32_t id, char16_t* buffer, int capacity);
// Places a string in the table (what a resource compiler would do at build time).
void AddStringResource(std::uint32_t id, const std::u16string& text);
// The icon of an executable file; Linux executables carry none, so the answer is null.
HIcon ExtractIconFromFile(const char16_t* path, int index);

// System modules: "user32.dll" (SetProcessDPIAware, CloseTouchInputHandle, GetTouchInputInfo,
// IsTouchWindow, RegisterTouchWindow, UnregisterTouchWindow) and "Dwmapi.dll" (DwmIsCompositionEnabled),
// names compared without ASCII case. The function types are below.
HModule OpenSystemModule(const char* name);
SystemProc FindSystemFunction(HModule module, const char* name);
void CloseSystemModule(HModule module);

using SetDpiAwareProc = int (*)();
using CloseTouchInputProc = int (*)(HTouchInput input);
using GetTouchInputProc = int (*)(HTouchInput input, std::uint32_t count, TouchInput* records,
                                  int recordSize);
using IsTouchWindowProc = int (*)(HWindow window, std::uint32_t* flags);
using RegisterTouchWindowProc = int (*)(HWindow window, std::uint32_t flags);
using UnregisterTouchWindowProc = int (*)(HWindow window);
// Writes whether desktop composition is on into *enabled and answers 0. There is no compositor to ask
// through SDL, so the answer is off.
using CompositionQueryProc = std::int32_t (*)(std::int32_t* enabled);

// Stands for the 1 ms timer-resolution request; SDL's timers need none. Answers 0.
std::uint32_t BeginTimerPeriod(std::uint32_t milliseconds);

// Splits a command line into words: blanks separate, double quotes group, backslashes escape quotes.
std::vector<std::u16string> SplitCommandLine(const char16_t* commandLine);

// The named single-instance mutex, standing on a lock file in the user's runtime folder held with flock:
// the operating system frees it when the holder ends, even by a crash. The handle is answered even when
// another process holds the name; GetLastErrorCode is then ERROR_CODE_ALREADY_EXISTS. Null when no lock
// file can be made.
HNamedMutex CreateNamedMutex(const char16_t* name, bool initialOwner);
// Gives up ownership; the name stays taken until the handle is closed or the process ends.
bool ReleaseNamedMutex(HNamedMutex mutex);
void CloseNamedMutex(HNamedMutex mutex);

// On a fatal signal (segmentation fault, bus error, illegal instruction, arithmetic fault, abort) the call
// stack of the faulting thread goes to standard error, then the process ends by that signal.
void InstallCrashHandler();
// Writes the call stack of the calling thread to standard error, headed by the reason.
void WriteStackDump(const char* reason);
// A writer the fatal-signal handler runs first when the signal hits the thread that installed it (with
// the signal's machine context); the process-wide dump and the end by the signal follow. Null removes it.
using ThreadCrashWriter = void (*)(void* context);
void SetThreadCrashWriter(ThreadCrashWriter writer);
// Writes the calling thread's call stack into the first free file named by the pattern (one %03d, counted
// from 0; a name that opens for reading is taken), starting with "\n\n", one line per frame ending in "\n";
// every line also goes to standard error. False when no file could be written.
bool WriteNumberedStackDump(const char* pattern);

} // namespace Tovik::Win32
