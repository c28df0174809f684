// Conversions between engine key codes, characters and mouse buttons.
#include "input/key_codes.h"

#include <cstring>

namespace Tovik {

namespace {

// The characters of codes 108..130, in code order.
const char kCharacterKeys[] = "!#$%^&()_=[]{};:\\|'\"?<>";
// Ties the string to its code range: adding or removing a character without moving KEY_DEVICE_1
// fails to compile instead of letting lookups run past the end. The 1 is the terminating null.
static_assert(sizeof(kCharacterKeys) - 1 == KEY_DEVICE_1 - KEY_FIRST_CHARACTER);

} // namespace

char KeyToChar(std::uint32_t key)
{
    // Letters come out in lower case: 36 + 61 = 97, 'a'.
    if (key >= KEY_A && key <= KEY_Z)
        return static_cast<char>(key + 61);
    if (key >= KEY_0 && key <= KEY_9)
        return static_cast<char>(key - 14);
    // Keypad digits give the same characters as the digit row, so converting back with CharToKey
    // yields the digit-row key.
    if (key >= KEY_NUMPAD_0 && key <= KEY_NUMPAD_9)
        return static_cast<char>(key - 24);
    if (key >= KEY_FIRST_CHARACTER && key < KEY_DEVICE_1)
        return kCharacterKeys[key - KEY_FIRST_CHARACTER];
    switch (key) {
    case KEY_SPACE:
        return ' ';
    case KEY_ENTER:
        return '\n';
    case KEY_TAB:
        return '\t';
    case KEY_NUMPAD_MULTIPLY:
        return '*';
    case KEY_NUMPAD_ADD:
        return '+';
    case KEY_NUMPAD_SEPARATOR:
    case KEY_COMMA:
        return ',';
    case KEY_NUMPAD_SUBTRACT:
        return '-';
    case KEY_NUMPAD_DECIMAL:
    case KEY_FULL_STOP:
        return '.';
    case KEY_NUMPAD_DIVIDE:
        return '/';
    case KEY_TILDE:
        return '~';
    default:
        return 0;
    }
}

std::uint32_t CharToKey(std::uint32_t character)
{
    // Both cases of a letter share one key: 'A' is 65 - 29 = 36 and 'a' is 97 - 61 = 36.
    if (character >= 'A' && character <= 'Z')
        return character - 29;
    if (character >= 'a' && character <= 'z')
        return character - 61;
    if (character >= '0' && character <= '9')
        return character + 14;
    switch (character) {
    case '*':
        return KEY_NUMPAD_MULTIPLY;
    case '+':
        return KEY_NUMPAD_ADD;
    case ',':
        return KEY_COMMA;
    case '-':
        return KEY_NUMPAD_SUBTRACT;
    case '.':
        return KEY_FULL_STOP;
    case '/':
        return KEY_NUMPAD_DIVIDE;
    case '~':
        return KEY_TILDE;
    case '`':
        return KEY_BACKQUOTE;
    default:
        break;
    }
    // Zero is kept out because strchr would match the terminating null and yield KEY_DEVICE_1. The
    // upper limit matters because strchr narrows its argument to char, so 289 could match '!'
    // (33). '#' is at index 1 and gives 108 + 1 = 109.
    if (character != 0 && character < 128) {
        if (const char* found = std::strchr(kCharacterKeys, static_cast<int>(character)))
            return KEY_FIRST_CHARACTER + static_cast<std::uint32_t>(found - kCharacterKeys);
    }
    return KEY_NONE;
}

std::uint32_t MouseButtonToKey(int button)
{
    // Relies on the three button keys having consecutive codes in the order 0, 1, 2.
    if (button >= 0 && button <= 2)
        return KEY_LEFT_BUTTON + static_cast<std::uint32_t>(button);
    return KEY_NONE;
}

bool KeyToMouseButton(std::uint32_t key, int& button)
{
    if (key >= KEY_LEFT_BUTTON && key <= KEY_MIDDLE_BUTTON) {
        button = static_cast<int>(key - KEY_LEFT_BUTTON);
        return true;
    }
    // The output is written on failure too, so a caller never keeps an old button number.
    button = -1;
    return false;
}

std::string GetKeyName(std::uint32_t)
{
    return "Unknown input key code";
}

} // namespace Tovik
