// The engine key codes shared by every platform (0..134 stored, 136 no key) and the conversions between
// codes, characters and mouse buttons.
#pragma once

#include <cstdint>
#include <string>

namespace Tovik {

enum EEngineKey : std::uint32_t {
    KEY_LEFT_BUTTON = 1,
    KEY_RIGHT_BUTTON = 2,
    KEY_MIDDLE_BUTTON = 3,
    KEY_RIGHT = 4,
    KEY_LEFT = 5,
    KEY_UP = 6,
    KEY_DOWN = 7,
    KEY_SYSTEM = 8,
    KEY_BACKSPACE = 10,
    KEY_DELETE = 11,
    KEY_ALT = 12,
    KEY_CTRL = 13,
    KEY_SHIFT = 14,
    KEY_PRINT_SCREEN = 17,
    KEY_SPACE = 18,
    KEY_ENTER = 19,
    KEY_TAB = 20,
    KEY_CAPS_LOCK = 21,
    KEY_INSERT = 22,
    KEY_ESCAPE = 23,
    KEY_PAGE_UP = 24,
    KEY_PAGE_DOWN = 25,
    KEY_HOME = 26,
    KEY_END = 27,
    KEY_NUMPAD_MULTIPLY = 28,
    KEY_NUMPAD_ADD = 29,
    KEY_NUMPAD_SEPARATOR = 30,
    KEY_NUMPAD_SUBTRACT = 31,
    KEY_NUMPAD_DECIMAL = 32,
    KEY_NUMPAD_DIVIDE = 33,
    KEY_COMMA = 34,
    KEY_FULL_STOP = 35,
    KEY_A = 36,
    KEY_Z = 61,
    KEY_0 = 62,
    KEY_9 = 71,
    KEY_NUMPAD_0 = 72,
    KEY_NUMPAD_9 = 81,
    KEY_F1 = 82,
    KEY_F24 = 105,
    KEY_TILDE = 106,
    KEY_BACKQUOTE = 107,
    // 108..130: one code per character of "!#$%^&()_=[]{};:\\|'\"?<>", in that order.
    KEY_FIRST_CHARACTER = 108,
    KEY_DEVICE_1 = 131,
    KEY_DEVICE_2 = 132,
    KEY_DEVICE_3 = 133,
    KEY_DEVICE_4 = 134,
    KEY_NONE = 136,
};

// The character of a key code, 0 when it has none.
char KeyToChar(std::uint32_t key);
// The key code of a character, 136 when none (space, line feed and tab included).
std::uint32_t CharToKey(std::uint32_t character);
// Buttons 0, 1, 2 are keys 1, 2, 3; anything else 136.
std::uint32_t MouseButtonToKey(int button);
// Keys 1, 2, 3 give buttons 0, 1, 2 and true; anything else -1 and false.
bool KeyToMouseButton(std::uint32_t key, int& button);
// "Unknown input key code" for every key.
std::string GetKeyName(std::uint32_t key);

} // namespace Tovik
