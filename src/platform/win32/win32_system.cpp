// System services of the Win32 stand-in layer: metrics, work area, accessibility-key records, message
// boxes, string resources, the system-module table, the timer-period request and command-line splitting.
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_window.h"

#include "platform/forked_children.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace Tovik::Win32 {
namespace {

// Answers system queries from SDL, from fixed values or from one process-wide SystemState, and
// shows message boxes through SDL. Box text is wrapped by WrapBoxText and then reaches
// ShowBoxWithButtons, which fits it to the box font and answers a button index or a negative code;
// the public box functions turn that into their result values. Code that expects to load a system
// library gets a fixed table instead: OpenSystemModule finds the module and FindSystemFunction a
// function in it, and the touch entries there lead to the touch-record store.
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
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static SystemState state;
    return state;
}

int DisplayMetric(bool width)
{
    // EnsureVideo also fails away from the main thread, so there the size reads as 0, just as it
    // does without a display. Only the first display is measured.
    if (!EnsureVideo())
        return 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return 0;
    return width ? bounds.w : bounds.h;
}

template <typename Record> bool CopyRecord(Record& to, const Record& from)
{
    // Both sizes are checked because the caller's record is the target when getting and the source
    // when setting. A caller must therefore fill in the size field even before a get. On a
    // mismatch neither record changes.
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
    // Nothing has to be switched on, so the answer is the Win32 nonzero for success.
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
    // Reports success with composition off. The return value 0 is the success code of an HRESULT,
    // not a false.
    if (enabled)
        *enabled = 0;
    return 0;
}

struct ModuleFunction {
    const char* name;
    SystemProc function;
};

} // namespace

// An HModule is a pointer to one of these records, so a handle stays valid for the whole run and
// owns nothing.
struct SystemModuleRecord {
    const char* name;
    const ModuleFunction* functions;
    std::size_t count;
};

namespace {

// The functions have different signatures and are stored under one pointer type. A caller has to
// cast the pointer back to the exact signature before calling it, so changing a wrapper's
// parameters breaks its callers without a compile error.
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
    // An override wins over every measured or fixed value, works for an index the switch does not
    // know, and needs no video.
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
        // Without video the touch devices are not counted and the answer is 0, meaning no
        // digitizer.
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
    // SDL gives a position and a size, while Rect holds edges. A usable area at 0,30 of 1920 by
    // 1050 becomes 0, 30, 1920, 1080. On failure the caller's rectangle is left as it was.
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
    // The converted strings are temporaries that live until the whole call has returned, so their
    // pointers hold for as long as the box is up.
    return ShowMessageBoxUtf8(owner, ToUtf8(text ? text : u"").c_str(),
                              ToUtf8(caption ? caption : u"").c_str(), flags);
}

namespace {

MessageBoxAnswerer& TestAnswerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

// The box's kind of SDL's, by the icon flag.
std::uint32_t BoxKind(std::uint32_t flags)
{
    // The icon is a value in these four bits, not a set of separate flags, so the whole field is
    // compared. Any other icon, or none, gives the information box.
    if ((flags & 0xF0) == BOX_ICON_ERROR)
        return SDL_MESSAGEBOX_ERROR;
    if ((flags & 0xF0) == BOX_ICON_WARNING)
        return SDL_MESSAGEBOX_WARNING;
    return SDL_MESSAGEBOX_INFORMATION;
}

// Shows the box with its buttons (the first one Return's, the last one Escape's) and answers the index of
// the one pressed, -1 for the box closed without one, -2 when no box could be shown and -3 when the game
// was asked to end before or while it was up (the box is then taken down at once).
int ShowBoxWithButtons(HWindow owner, const std::string& givenText, const char* givenCaption,
                       std::uint32_t flags, const std::vector<std::string>& givenButtons)
{
    // BoxFontText puts one character in the place of one, so lines already wrapped by WrapBoxText
    // keep their width.
    const std::string text = BoxFontText(givenText);
    const std::string caption = BoxFontText(givenCaption);
    std::vector<std::string> buttons;
    for (const std::string& words : givenButtons)
        buttons.push_back(BoxFontText(words));
    // An installed answerer takes the place of the real box and sees the text as it would be
    // drawn. Its result goes through the same mapping in the callers as a real press.
    if (MessageBoxAnswerer& answerer = TestAnswerer())
        return answerer(text, caption, buttons);
    // When this refuses, no box is put up and EndBoxInChild is not called. After it succeeds, the
    // code below reaches EndBoxInChild whether or not SDL could show the box.
    if (!BeginBoxInChild())
        return -3;
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        data[i].buttonid = int(i);
        // SDL gets bare pointers into these strings, so the button list is complete before this
        // loop and must not change until the box is closed.
        data[i].text = buttons[i].c_str();
        data[i].flags = 0;
        if (i == 0)
            data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A lone button is both first and last, so OK answers to Return and to Escape.
        if (i + 1 == buttons.size())
            data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    SDL_MessageBoxData box{};
    box.flags = BoxKind(flags) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // A box whose owner is gone or was never given is shown without a parent.
    box.window = IsLiveWindow(owner) ? owner->sdl : nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    // Keeps -1 as the answer if SDL reports no button.
    int pressed = -1;
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    EndBoxInChild();
    // A request to end outranks whatever was pressed, since the box may have gone down because of
    // it and not by the player's choice.
    if (IsEndRequested()) {
        TOVIK_LOG(nullptr, LOG_WARNING, "Win32::ShowMessageBox",
                  "the box '%s' is taken down: the game is asked to end", givenCaption);
        return -3;
    }
    return shown ? pressed : -2;
}

} // namespace

// Existing line breaks are kept, and each line between them is filled word by word. With 10
// columns, "hello world foo" becomes "hello" and "world foo": 5 + 1 + 5 is 11 and too wide, while
// 5 + 1 + 3 is 9 and fits.
std::string WrapBoxText(const std::string& text, std::size_t columns)
{
    // Counted in characters, not bytes: a UTF-8 continuation byte adds none.
    auto width = [](const std::string& piece) {
        return std::size_t(std::count_if(piece.begin(), piece.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::string wrapped;
    std::size_t start = 0;
    // The test includes text.size() so that a text ending in a line break gets its last, empty
    // line. An empty text passes once and gives an empty result.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::size_t at = start;
        while (at < end) {
            // Two spaces in a row give an empty word between them, which still adds its space, so
            // gaps inside a line are kept. Spaces at the start of a line are dropped.
            const std::size_t space = std::min(text.find(' ', at), end);
            std::string word = text.substr(at, space - at);
            // A word longer than a line (a path) is cut where a line ends.
            while (width(word) > columns) {
                if (!line.empty()) {
                    wrapped += line + '\n';
                    line.clear();
                }
                std::size_t cut = 0, counted = 0;
                // Once the count is reached, the loop still takes the continuation bytes of the
                // last character, so a cut does not split a UTF-8 sequence.
                while (cut < word.size() &&
                       (counted < columns || (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)) {
                    if ((static_cast<unsigned char>(word[cut]) & 0xC0) != 0x80)
                        ++counted;
                    ++cut;
                }
                wrapped += word.substr(0, cut) + '\n';
                word.erase(0, cut);
            }
            // The 1 is the joining space. A line of exactly the allowed width is kept whole.
            if (!line.empty() && width(line) + 1 + width(word) > columns) {
                wrapped += line + '\n';
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            at = space + 1;
        }
        wrapped += line;
        if (end >= text.size())
            break;
        wrapped += '\n';
        start = end + 1;
    }
    return wrapped;
}

std::string BoxFontText(const std::string& text)
{
    // What each stands in for, by the last byte of its UTF-8 form (U+2000 to U+203F all begin E2 80).
    struct SStandIn {
        std::string_view lastBytes;
        const char* drawn;
    };
    static constexpr SStandIn kStandIns[] = {
        {"\x98\x99\x9A\x9B\xB9\xBA\xB2\xB5", "'"}, // ‘ ’ ‚ ‛ ‹ › ′ ‵
        {"\x9C\x9D\x9E\x9F\xB3\xB6", "\""},        // “ ” „ ‟ ″ ‶
        {"\x90\x91\x92\x93\x94\x95", "-"},         // ‐ ‑ ‒ – — ―
        {"\xAF", "\xC2\xA0"},                      // the narrow no-break space
    };
    std::string drawn;
    drawn.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* standIn = nullptr;
        // Three bytes must be left before the next two are looked at. Others of this block that
        // have no entry in the table, such as the ellipsis, are copied byte by byte unchanged.
        if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
            static_cast<unsigned char>(text[i + 1]) == 0x80)
            for (const SStandIn& each : kStandIns)
                if (each.lastBytes.find(text[i + 2]) != std::string_view::npos)
                    standIn = each.drawn;
        if (!standIn) {
            drawn += text[i];
            continue;
        }
        drawn += standIn;
        // Skips two bytes here and the third with the loop's own step. For the curly apostrophe in
        // "don’t", E2 80 99 is replaced by a single '.
        i += 2;
    }
    return drawn;
}

void SetMessageBoxAnswererForTests(MessageBoxAnswerer answerer)
{
    // An empty answerer brings the real boxes back, since ShowBoxWithButtons tests it before use.
    TestAnswerer() = std::move(answerer);
}

int ShowMessageBoxUtf8(HWindow owner, const char* text, const char* caption, std::uint32_t flags)
{
    const std::string words = WrapBoxText(text ? text : "");
    caption = caption ? caption : "";
    const int answer = ShowBoxWithButtons(owner, words, caption, flags, {"OK"});
    // What no box shows goes to standard error, the game's log.
    if (answer == -2 || answer == -3)
        std::fprintf(stderr, "%s: %s\n", caption, words.c_str());
    if (answer == -3)
        return BOX_RESULT_ENDED;
    // Closing the box without a button counts as OK, there being nothing else to choose. Only a
    // box that could not be shown gives 0.
    return answer == -2 ? 0 : int(BOX_RESULT_OK);
}

int ShowRetryCancelBoxUtf8(HWindow owner, const char* text, const char* caption, std::uint32_t flags,
                           const char* retryWords, const char* cancelWords)
{
    const std::string words = WrapBoxText(text ? text : "");
    caption = caption ? caption : "";
    const int answer =
        ShowBoxWithButtons(owner, words, caption, flags,
                           {retryWords ? retryWords : "Retry", cancelWords ? cancelWords : "Cancel"});
    if (answer == -2 || answer == -3)
        std::fprintf(stderr, "%s: %s\n", caption, words.c_str());
    if (answer == -3)
        return BOX_RESULT_ENDED;
    if (answer == -2)
        return 0;
    // Button 0 is retry. Cancel covers both its own button and a box closed without one, so
    // closing the box never starts another try.
    return answer == 0 ? BOX_RESULT_RETRY : BOX_RESULT_CANCEL;
}

int LoadStringResource(std::uint32_t id, char16_t* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    // Emptied before the lookup, so an unknown id leaves a valid empty string and not old
    // contents.
    buffer[0] = 0;
    const auto& strings = System().strings;
    auto it = strings.find(id);
    if (it == strings.end())
        return 0;
    // One unit of the capacity is kept for the terminator. With room for 4, "hello" is stored as
    // "hel" and the answer is 3, which does not count the terminator.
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
    // Module names match in any letter case but must include the extension. Function names below
    // have to match exactly.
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

// Handles point into the static table, so there is nothing to free and pointers already looked up
// stay valid.
void CloseSystemModule(HModule) {}

std::uint32_t BeginTimerPeriod(std::uint32_t)
{
    // Grants the request with the success code and changes no timer.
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
        // Tested after the blanks are skipped, so trailing spaces do not add an empty word.
        if (*p == 0)
            break;
        std::u16string word;
        bool quoted = false;
        // Blanks end a word only outside quotes, and a quote never closed runs to the end of the
        // line. A pair of quotes with nothing between them still gives an empty word.
        while (*p != 0 && (quoted || (*p != u' ' && *p != u'\t'))) {
            if (*p == u'\\') {
                // The whole run has to be counted first, because what a backslash means depends on
                // whether a quote follows the run.
                std::size_t slashes = 0;
                while (*p == u'\\') {
                    ++slashes;
                    ++p;
                }
                if (*p == u'"') {
                    // 2n backslashes and a quote: n backslashes and a quote mark; 2n+1: n and a literal
                    // quote.
                    word.append(slashes / 2, u'\\');
                    // After an even run the quote is left unread, so the next pass sees it and
                    // opens or closes the quoted part. In "C:\dir\\" the single backslash stays as
                    // it is, the last two become one, and the quote then closes, giving C:\dir\.
                    if (slashes % 2 == 1) {
                        word += u'"';
                        ++p;
                    }
                } else {
                    // With no quote after them backslashes are plain characters, which keeps
                    // ordinary paths intact, including one at the very end of the line.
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
