// System services of the Win32 stand-in layer: metrics, work area, accessibility-key records, message
// boxes, string resources, the system-module table, the timer-period request and command-line splitting.
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Tovik::Win32 {
namespace {

struct SystemState {
    std::map<int, int> metricOverrides;
    std::map<std::uint32_t, std::u16string> strings;
    StickyKeys sticky{sizeof(StickyKeys), ACCESS_AVAILABLE | ACCESS_HOTKEY_ACTIVE | ACCESS_CONFIRM_HOTKEY};
    ToggleKeys toggle{sizeof(ToggleKeys), ACCESS_AVAILABLE | ACCESS_HOTKEY_ACTIVE | ACCESS_CONFIRM_HOTKEY};
    FilterKeys filter{sizeof(FilterKeys),
                      ACCESS_AVAILABLE | ACCESS_HOTKEY_ACTIVE | ACCESS_CONFIRM_HOTKEY,
                      1000,
                      500,
                      500,
                      0};
};

SystemState& System()
{
    static SystemState state;
    return state;
}

int DisplayMetric(bool width)
{
    if (!EnsureVideo())
        return 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return 0;
    return width ? bounds.w : bounds.h;
}

template <typename Record> bool CopyRecord(Record& to, const Record& from)
{
    if (to.size != sizeof(Record) || from.size != sizeof(Record)) {
        SetLastErrorCode(ERROR_CODE_INVALID_PARAMETER);
        return false;
    }
    to = from;
    return true;
}

// The functions of the module table.
int SetDpiAware()
{
    return 1;
}
int CloseTouch(HTouchInput input)
{
    return CloseTouchInputs(input) ? 1 : 0;
}
int GetTouch(HTouchInput input, std::uint32_t count, TouchInput* records, int recordSize)
{
    return ReadTouchInputs(input, count, records, recordSize) ? 1 : 0;
}
int IsTouch(HWindow window, std::uint32_t* flags)
{
    return IsTouchTarget(window, flags) ? 1 : 0;
}
int RegisterTouch(HWindow window, std::uint32_t flags)
{
    return RegisterTouchTarget(window, flags) ? 1 : 0;
}
int UnregisterTouch(HWindow window)
{
    return UnregisterTouchTarget(window) ? 1 : 0;
}
std::int32_t QueryComposition(std::int32_t* enabled)
{
    if (enabled)
        *enabled = 0;
    return 0;
}

struct ModuleFunction {
    const char* name;
    SystemProc function;
};

} // namespace

struct SystemModuleRecord {
    const char* name;
    const ModuleFunction* functions;
    std::size_t count;
};

namespace {

const ModuleFunction kUser32[] = {
    {"SetProcessDPIAware", reinterpret_cast<SystemProc>(&SetDpiAware)},
    {"CloseTouchInputHandle", reinterpret_cast<SystemProc>(&CloseTouch)},
    {"GetTouchInputInfo", reinterpret_cast<SystemProc>(&GetTouch)},
    {"IsTouchWindow", reinterpret_cast<SystemProc>(&IsTouch)},
    {"RegisterTouchWindow", reinterpret_cast<SystemProc>(&RegisterTouch)},
    {"UnregisterTouchWindow", reinterpret_cast<SystemProc>(&UnregisterTouch)},
};
const ModuleFunction kDwm[] = {
    {"DwmIsCompositionEnabled", reinterpret_cast<SystemProc>(&QueryComposition)},
};
const SystemModuleRecord kModules[] = {
    {"user32.dll", kUser32, sizeof(kUser32) / sizeof(kUser32[0])},
    {"dwmapi.dll", kDwm, sizeof(kDwm) / sizeof(kDwm[0])},
};

} // namespace

int GetSystemMetric(int index)
{
    const auto& overrides = System().metricOverrides;
    auto it = overrides.find(index);
    if (it != overrides.end())
        return it->second;
    switch (index) {
    case METRIC_SCREEN_WIDTH:
        return DisplayMetric(true);
    case METRIC_SCREEN_HEIGHT:
        return DisplayMetric(false);
    case METRIC_CURSOR_WIDTH:
    case METRIC_CURSOR_HEIGHT:
        return 32;
    case METRIC_DIGITIZER:
        return EnsureVideo() && SDL_GetNumTouchDevices() > 0
                   ? int(DIGITIZER_READY | DIGITIZER_INTEGRATED_TOUCH)
                   : 0;
    default:
        return 0;
    }
}

void OverrideSystemMetric(int index, int value)
{
    System().metricOverrides[index] = value;
}

void ClearSystemMetricOverrides()
{
    System().metricOverrides.clear();
}

bool GetDesktopWorkArea(Rect& rect)
{
    if (!EnsureVideo())
        return false;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return false;
    rect = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    return true;
}

bool GetStickyKeys(StickyKeys& keys)
{
    return CopyRecord(keys, System().sticky);
}
bool SetStickyKeys(const StickyKeys& keys)
{
    return CopyRecord(System().sticky, keys);
}
bool GetToggleKeys(ToggleKeys& keys)
{
    return CopyRecord(keys, System().toggle);
}
bool SetToggleKeys(const ToggleKeys& keys)
{
    return CopyRecord(System().toggle, keys);
}
bool GetFilterKeys(FilterKeys& keys)
{
    return CopyRecord(keys, System().filter);
}
bool SetFilterKeys(const FilterKeys& keys)
{
    return CopyRecord(System().filter, keys);
}

int ShowMessageBox(HWindow owner, const char16_t* text, const char16_t* caption, std::uint32_t flags)
{
    return ShowMessageBoxUtf8(owner, ToUtf8(text ? text : u"").c_str(),
                              ToUtf8(caption ? caption : u"").c_str(), flags);
}

int ShowMessageBoxUtf8(HWindow owner, const char* text, const char* caption, std::uint32_t flags)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    std::uint32_t kind = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & 0xF0) == BOX_ICON_ERROR)
        kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == BOX_ICON_WARNING)
        kind = SDL_MESSAGEBOX_WARNING;
    SDL_Window* parent = IsLiveWindow(owner) ? owner->sdl : nullptr;
    if (SDL_ShowSimpleMessageBox(kind, caption, text, parent) == 0)
        return BOX_RESULT_OK;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return 0;
}

int LoadStringResource(std::uint32_t id, char16_t* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    buffer[0] = 0;
    const auto& strings = System().strings;
    auto it = strings.find(id);
    if (it == strings.end())
        return 0;
    const int n =
        static_cast<int>(std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(capacity - 1)));
    std::copy_n(it->second.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

void AddStringResource(std::uint32_t id, const std::u16string& text)
{
    System().strings[id] = text;
}

HIcon ExtractIconFromFile(const char16_t*, int)
{
    return nullptr;
}

HModule OpenSystemModule(const char* name)
{
    if (!name)
        return nullptr;
    for (const auto& module : kModules)
        if (SDL_strcasecmp(module.name, name) == 0)
            return &module;
    return nullptr;
}

SystemProc FindSystemFunction(HModule module, const char* name)
{
    if (!module || !name)
        return nullptr;
    for (std::size_t i = 0; i < module->count; ++i)
        if (std::strcmp(module->functions[i].name, name) == 0)
            return module->functions[i].function;
    return nullptr;
}

void CloseSystemModule(HModule) {}

std::uint32_t BeginTimerPeriod(std::uint32_t)
{
    return 0;
}

std::vector<std::u16string> SplitCommandLine(const char16_t* commandLine)
{
    std::vector<std::u16string> words;
    if (!commandLine)
        return words;
    const char16_t* p = commandLine;
    for (;;) {
        while (*p == u' ' || *p == u'\t')
            ++p;
        if (*p == 0)
            break;
        std::u16string word;
        bool quoted = false;
        while (*p != 0 && (quoted || (*p != u' ' && *p != u'\t'))) {
            if (*p == u'\\') {
                std::size_t slashes = 0;
                while (*p == u'\\') {
                    ++slashes;
                    ++p;
                }
                if (*p == u'"') {
                    // 2n backslashes and a quote: n backslashes and a quote mark; 2n+1: n and a literal
                    // quote.
                    word.append(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        word += u'"';
                        ++p;
                    }
                } else {
                    word.append(slashes, u'\\');
                }
            } else if (*p == u'"') {
                quoted = !quoted;
                ++p;
            } else {
                word += *p++;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace Tovik::Win32
