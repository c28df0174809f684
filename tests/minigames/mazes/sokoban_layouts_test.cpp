// The Sokoban layout readers: the board's cells in their frame (comments only from the first column, blank
// lines, the indentation, short lines read as floor), a piece's body around its one pivot, and a trap's
// influence (ignored lines take no row, a second pivot only in the pivot's row, no space inside a span).
#include "minigames/mazes/sokoban_layouts.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;

namespace {

// Line breaks are written here as a backslash followed by an n, two characters, so the text splits
// into rows only if the reader takes that escaped form. The cases below with a single backslash
// cover real breaks.
const char kDefaultBoard[] = "; Example board.\\n\\n       ####\\n    ####$ ##\\n    #      #\\n    #      "
                             "#\\n    #  @   ##\\n    ##      "
                             "#\\n     ##     #\\n      #   ###\\n      #   #\\n      #####\\n\\n; "
                             "Legend:\\n;\\n;   #       - Wall\\n;   .     "
                             "  - Block goal square\\n;   @       - Player goal square\\n;   $       - Final "
                             "cell, player is moving there "
                             "after solving the board.\\n;   (Space) - Floor\\n;\\n; Use ; at the beginning "
                             "of the line for comments.\\n;\\n";

// The legend has an O and an X of its own behind ';'. If comment lines were not skipped, that O
// would be a second pivot in another row and the text would be refused.
const char kDefaultTrap[] =
    "; Example trap:\\n\\n   X\\n  XOX\\n   X\\n\\n; Legend:\\n;   O - Pivot\\n;   X - Influence "
    "field\\n;\\n; Use ; at the beginning of the line for comments.\\n;\\n; Pivot is used to "
    "express position of the trap.\\n;\\n";

// Each row is closed by '|', so floor at the end of a row still shows in a comparison: "@  |" is a
// row of three cells. A layout without rows gives an empty string, whatever its column count.
std::string SokobanRows(const SSokobanBoardLayout& layout)
{
    std::string text;
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < layout.columns; ++c)
            text += layout.At(c, r);
        text += '|';
    }
    return text;
}

} // namespace

struct SSokobanBoardCase {
    const char* what;
    const char* text;
    // The size once the frame is cut off: two fewer than the usable lines, and two fewer than the
    // widest line after the common indentation. With no usable line both are 0.
    int columns, rows;
    const char* cells;
};

class SokobanBoardLayoutTest : public ::testing::TestWithParam<SSokobanBoardCase> {};

TEST_P(SokobanBoardLayoutTest, ReadsTheCellsInsideTheFrame)
{
    const SSokobanBoardCase& c = GetParam();
    SCOPED_TRACE(c.what);
    SSokobanBoardLayout layout;
    std::string error;
    ASSERT_TRUE(ReadSokobanBoardLayout(c.text, layout, error)) << error;
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(SokobanRows(layout), c.cells);
}

// In the default text ten lines hold the board, so 10 - 2 = 8 rows. The common indentation is 4
// and the longest line has 13 characters, so 13 - 4 - 2 = 7 columns. The line "      #   #" loses
// those 4 and one frame column, which leaves " #   #", and one space of floor fills it up to 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, SokobanBoardLayoutTest,
    ::testing::Values(
        SSokobanBoardCase{"the default: the final cell, a player goal, floor left of the lower walls",
                          kDefaultBoard, 7, 8,
                          "###$ ##|      #|      #|  @   #|#      |##     | #   ##| #   # |"},
        SSokobanBoardCase{"a ';' after spaces is a board line, real line breaks, a short line is floor",
                          "#####\n #.;#\n#@\n#####", 3, 2, "#.;|@  |"},
        SSokobanBoardCase{"comments and blank lines anywhere, indentation of the block",
                          "; top\n   #####\n\n   #$ .#\n;"
                          " mid\n \t \n   #####",
                          3, 1, "$ .|"},
        SSokobanBoardCase{"two usable lines: no cell", "####\\n####", 2, 0, ""},
        SSokobanBoardCase{"only comments: an empty board", ";a\\n; b", 0, 0, ""}),
    [](const ::testing::TestParamInfo<SSokobanBoardCase>& info) {
        // The index names the case because GoogleTest does not accept the spaces and punctuation
        // of "what" in a test name; the trace shows that text on a failure.
        return "Case" + std::to_string(info.index);
    });

TEST(SokobanBoardLayout, ABoardOverTheBoundsIsRefused)
{
    SSokobanBoardLayout layout;
    std::string error;
    // Less the two frame columns this is kMaxSide + 1, one column too many, while the three lines
    // leave a single row, so it is the width that gets refused.
    EXPECT_FALSE(ReadSokobanBoardLayout(std::string(SSokobanBoardLayout::kMaxSide + 3, '#') + "\\n#\\n#",
                                        layout, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(layout.cells.empty());
    EXPECT_FALSE(ReadSokobanBoardLayout(std::string(70000, '#'), layout, error));
}

struct SOffsetsCase {
    const char* what;
    const char* text;
    bool accepted;
    // Column and row counted from the pivot, right and down positive, listed from the top row down
    // and left to right. For a refused text it stays empty and is not compared.
    SokobanOffsets offsets;
};

class SokobanObjectLayoutTest : public ::testing::TestWithParam<SOffsetsCase> {};

TEST_P(SokobanObjectLayoutTest, ReadsTheBodyAroundThePivot)
{
    const SOffsetsCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // No case expects {9, 9}, so an accepted read has to replace the old list, not add to it.
    SokobanOffsets body{{9, 9}};
    std::string error;
    EXPECT_EQ(ReadSokobanObjectLayout(c.text, body, error), c.accepted) << error;
    const SokobanOffsets untouched{{9, 9}}; // a refusal leaves the body
    EXPECT_EQ(body, c.accepted ? c.offsets : untouched);
}

// In the second case the pivot is at column 1 of the last row: the X above it gives {0, -1}, the X
// to its left {-1, 0}, and the tab after it adds nothing.
INSTANTIATE_TEST_SUITE_P(Texts, SokobanObjectLayoutTest,
                         ::testing::Values(SOffsetsCase{"the pivot alone", "O", true, {{0, 0}}},
                                           SOffsetsCase{"a body of X, comment and empty rows counted",
                                                        "; piece\\n\\n X\\nXO\t",
                                                        true,
                                                        {{0, -1}, {-1, 0}, {0, 0}}},
                                           SOffsetsCase{"a second pivot", "OO", false, {}},
                                           SOffsetsCase{"another character", "OY", false, {}},
                                           SOffsetsCase{"no pivot", "XX", false, {}}),
                         [](const ::testing::TestParamInfo<SOffsetsCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

class SokobanTrapLayoutTest : public ::testing::TestWithParam<SOffsetsCase> {};

TEST_P(SokobanTrapLayoutTest, ReadsTheInfluenceAroundThePivot)
{
    const SOffsetsCase& c = GetParam();
    SCOPED_TRACE(c.what);
    SokobanOffsets influence{{9, 9}};
    std::string error;
    EXPECT_EQ(ReadSokobanTrapLayout(c.text, influence, error), c.accepted) << error;
    const SokobanOffsets untouched{{9, 9}};
    EXPECT_EQ(influence, c.accepted ? c.offsets : untouched);
}

// In the second case three lines are skipped between X and O, so X lies at {0, -1} and not at {0,
// -4}. In "OXO" the first O is the pivot, which puts the last one at {2, 0}.
INSTANTIATE_TEST_SUITE_P(
    Texts, SokobanTrapLayoutTest,
    ::testing::Values(
        SOffsetsCase{"the default: the four neighbours and the pivot",
                     kDefaultTrap,
                     true,
                     {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}},
        SOffsetsCase{"ignored lines take no row", "X\\n\\n; c\\n   \\nO", true, {{0, -1}, {0, 0}}},
        SOffsetsCase{"a second O in the pivot's row is influence", "OXO", true, {{0, 0}, {1, 0}, {2, 0}}},
        SOffsetsCase{"a second O in another row", "O\\nO", false, {}},
        SOffsetsCase{"a space inside the span", "O X", false, {}}, SOffsetsCase{"no pivot", "XX", false, {}}),
    [](const ::testing::TestParamInfo<SOffsetsCase>& info) { return "Case" + std::to_string(info.index); });

} // namespace MinigameTest
