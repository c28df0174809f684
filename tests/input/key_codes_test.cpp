// Tests of the engine key codes: character and mouse-button conversions both ways.
#include "input/key_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace Tovik;

// Checks the conversions between engine keys, characters and mouse buttons against fixed tables,
// then by converting there and back. A key without a character gives 0, and a character or button
// without a key gives 136.
TEST(KeyCodesTest, KeyToCharTable)
{
    // Several keys may share a character: 62 and 72 both give '0', 30 and 34 both give ','.
    const std::pair<std::uint32_t, char> table[] = {
        {0, 0},     {1, 0},    {4, 0},     {18, ' '},  {19, '\n'},  {20, '\t'}, {23, 0},    {28, '*'},
        {29, '+'},  {30, ','}, {31, '-'},  {32, '.'},  {33, '/'},   {34, ','},  {35, '.'},  {36, 'a'},
        {52, 'q'},  {61, 'z'}, {62, '0'},  {71, '9'},  {72, '0'},   {81, '9'},  {82, 0},    {105, 0},
        {106, '~'}, {107, 0},  {108, '!'}, {109, '#'}, {124, '\\'}, {125, '|'}, {127, '"'}, {130, '>'},
        {131, 0},   {134, 0},  {135, 0},   {136, 0},   {100000, 0},
    };
    for (const auto& [key, character] : table)
        EXPECT_EQ(KeyToChar(key), character) << "key " << key;
}

TEST(KeyCodesTest, CharToKeyTable)
{
    // The way back picks one key, so '0' gives 62 and never 72, and both letter cases give the
    // same key. Space, newline and tab come from keys 18 to 20 but do not convert back.
    const std::pair<std::uint32_t, std::uint32_t> table[] = {
        {'q', 52},  {'Q', 52},  {'A', 36},  {'z', 61},   {'0', 62},   {'9', 71},  {'*', 28},  {'+', 29},
        {',', 34},  {'-', 31},  {'.', 35},  {'/', 33},   {'~', 106},  {'`', 107}, {'!', 108}, {'>', 130},
        {'"', 127}, {'@', 136}, {' ', 136}, {'\n', 136}, {'\t', 136}, {0, 136},   {200, 136}, {0x1F600, 136},
    };
    for (const auto& [character, key] : table)
        EXPECT_EQ(CharToKey(character), key) << "character " << character;
}

TEST(KeyCodesTest, EveryCharacterKeyRoundTrips)
{
    // The unsigned char cast keeps a negative char from widening into a huge code.
    for (std::uint32_t key = 108; key <= 130; ++key)
        EXPECT_EQ(CharToKey(static_cast<unsigned char>(KeyToChar(key))), key);
    for (std::uint32_t key = 36; key <= 71; ++key)
        EXPECT_EQ(CharToKey(static_cast<unsigned char>(KeyToChar(key))), key);
}

TEST(KeyCodesTest, MouseButtons)
{
    EXPECT_EQ(MouseButtonToKey(0), 1u);
    EXPECT_EQ(MouseButtonToKey(2), 3u);
    EXPECT_EQ(MouseButtonToKey(3), 136u);
    EXPECT_EQ(MouseButtonToKey(-1), 136u);
    // Starts at a value no check expects, which shows that a failed conversion writes -1 instead
    // of leaving the variable alone.
    int button = 7;
    EXPECT_TRUE(KeyToMouseButton(2, button));
    EXPECT_EQ(button, 1);
    EXPECT_FALSE(KeyToMouseButton(4, button));
    EXPECT_EQ(button, -1);
    EXPECT_FALSE(KeyToMouseButton(0, button));
    EXPECT_EQ(GetKeyName(36), "Unknown input key code");
}

} // namespace
