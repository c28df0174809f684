// The picross minigame: the stage text's picture, the clue numbers, presses on the cover panel that fill
// tiles through the real input routing, completed lines that lock (a press on a locked tile shows the
// cross), the finish that moves to the next stage, the skip, a pause, a save in the middle, and boards the
// content does not fill: a saved stage outside the three, missing rows or labels, a single row.
#include "../kit/minigame_kit.h"

#include "minigames/boards/picross_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "support/log_counter.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPicross = 243;
constexpr int kTile = 60;
constexpr int kLeft = 100, kTop = 100;

std::string PicrossGuid(int n)
{
    return Guid(kPicross, n);
}

std::string Tile(int row, int column)
{
    return Object("Tile" + std::to_string(row) + std::to_string(column), "CMinigameObject",
                  PicrossGuid(20 + row * 10 + column),
                  Property("Position", std::to_string(kLeft + column * kTile) + ":" +
                                           std::to_string(kTop + row * kTile)) +
                      Property("Width", std::to_string(kTile)) + Property("Height", std::to_string(kTile)));
}

std::string Label(const std::string& name, int id, int x, int y)
{
    return Object(name, "CLabel", PicrossGuid(id),
                  Property("Position", std::to_string(x) + ":" + std::to_string(y)));
}

// A grid of rows by columns of tiles, two clue labels left of each row and one line of labels above the
// columns, the cover panel over the grid and the cross marker.
std::string PicrossMap(int rows, int columns, const std::string& stages, const std::string& extra = "",
                       bool rowLabels = true)
{
    std::string board;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            board += Tile(r, c);
    for (int r = 0; r < rows && rowLabels; ++r) {
        board += Label("RowFar" + std::to_string(r), 60 + r * 2, kLeft - 80, kTop + r * kTile);
        board += Label("RowNear" + std::to_string(r), 61 + r * 2, kLeft - 40, kTop + r * kTile);
    }
    for (int c = 0; c < columns; ++c)
        board += Label("Column" + std::to_string(c), 80 + c, kLeft + c * kTile, kTop - 40);
    const std::string cover =
        Object("Cover", "CPanel", PicrossGuid(5),
               Property("Position", std::to_string(kLeft) + ":" + std::to_string(kTop)) +
                   Property("Width", std::to_string(columns * kTile)) +
                   Property("Height", std::to_string(rows * kTile)));
    const std::string cross =
        Object("Cross", "CPanel", PicrossGuid(6), SquareAt(600, 600, 40) + Property("Visible", "0"));
    return Map(Object("Board", "CHierarchyRoot", PicrossGuid(1), "",
                      Object("Game", "CPicrossMinigame", PicrossGuid(2),
                             Property("Width", "1024") + Property("Height", "768") +
                                 Property("Board Width", std::to_string(columns)) +
                                 Property("Board Height", std::to_string(rows)) +
                                 Property("Cover button", PicrossGuid(5)) +
                                 Property("Cross object", PicrossGuid(6)) +
                                 Property("Error sound", "error.wav") + stages + extra,
                             board + cover + cross +
                                 EventLogs(kPicross, 3, {"OnFinished", "OnSkipped", "OnTilePressed"}))));
}

std::string SameStages(const std::string& definition)
{
    return Property("Stage definition", definition) + Property("Stage definition 1", definition) +
           Property("Stage definition 2", definition);
}

// ---- the stage text --------------------------------------------------------------------------------

struct SStageCase {
    const char* name;
    std::string text;
    size_t rows, columns;
    std::string picture; // rows of 1 and 0, space between
};

class PicrossStageText : public ::testing::TestWithParam<SStageCase> {};

TEST_P(PicrossStageText, GivesThePicture)
{
    const auto picture = ReadPicrossStage(GetParam().text, GetParam().rows, GetParam().columns);
    std::string out;
    for (const auto& row : picture) {
        if (!out.empty())
            out += ' ';
        for (bool filled : row)
            out += filled ? '1' : '0';
    }
    EXPECT_EQ(out, GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PicrossStageText,
    ::testing::Values(SStageCase{"EscapedBreaks", "XX.X\\n.X..\\nX..X", 3, 4, "1101 0100 1001"},
                      SStageCase{"RealBreaks", "XX.X\n.X..\nX..X", 3, 4, "1101 0100 1001"},
                      SStageCase{"HashEndsARow", "XX.X#.X..#X..X", 3, 4, "1101 0100 1001"},
                      SStageCase{"LowerCaseFills", "x.", 1, 2, "10"},
                      // Two "#" in a row leave the row between them all filled; a short row its last tiles.
                      SStageCase{"UnreachedTilesStayFilled", "..##.", 3, 3, "001 111 011"},
                      SStageCase{"CarriageReturnIsATile", "X\r\nXX", 2, 3, "101 111"},
                      SStageCase{"PastTheBoardIsPassedOver", "XXXXXXX\n..\n..\n..", 2, 2, "11 00"},
                      SStageCase{"EmptyText", "", 2, 2, "11 11"}),
    [](const ::testing::TestParamInfo<SStageCase>& info) { return std::string(info.param.name); });

} // namespace

// ---- the game --------------------------------------------------------------------------------------

class PicrossTest : public MinigameKit {
protected:
    std::shared_ptr<CPicrossMinigame> game;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CPicrossMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<CMinigameObject> TileObject(int row, int column)
    {
        return Find<CMinigameObject>("Board.Game.Tile" + std::to_string(row) + std::to_string(column));
    }
    std::string Text(const std::string& label)
    {
        std::shared_ptr<CLabel> found = Find<CLabel>("Board.Game." + label);
        return found ? found->GetText() : "none";
    }
    void Press(int row, int column)
    {
        Tap(vec2(float(kLeft + column * kTile + kTile / 2), float(kTop + row * kTile + kTile / 2)));
        Frame();
    }
    // The marks, row by row: "10 01".
    std::string Marks(int rows, int columns)
    {
        std::string out;
        for (int r = 0; r < rows; ++r) {
            if (r)
                out += ' ';
            for (int c = 0; c < columns; ++c)
                out += TileObject(r, c)->GetState(0) ? '1' : '0';
        }
        return out;
    }
    // Presses every tile the picture fills.
    void PressThePicture()
    {
        for (size_t r = 0; r < game->RowCount(); ++r)
            for (size_t c = 0; c < game->ColumnCount(); ++c)
                if (game->GetTile(int(r), int(c))->expected && !game->GetTile(int(r), int(c))->IsFilled())
                    Press(int(r), int(c));
    }
};

TEST_F(PicrossTest, TheCluesCountTheRunsFromTheGridOutward)
{
    Open(PicrossMap(2, 3, SameStages("XX.\\n...")));
    EXPECT_EQ(Text("RowFar0"), "");
    EXPECT_EQ(Text("RowNear0"), "2");
    EXPECT_EQ(Text("RowNear1"), "0"); // a row without a filled tile
    EXPECT_EQ(Text("Column0"), "1");
    EXPECT_EQ(Text("Column2"), "0");
    EXPECT_EQ(Marks(2, 3), "000 000"); // the first start empties every tile
}

TEST_F(PicrossTest, PressesFillThePictureLinesLockAndTheLastTileFinishes)
{
    Open(PicrossMap(2, 3, SameStages("X.X\\n.X.")));
    Press(0, 0);
    EXPECT_EQ(Marks(2, 3), "100 000");
    EXPECT_EQ(Raised("OnTilePressed"), 1);
    // Column 0 is complete now (filled, empty): its tiles lock and its clue is put away.
    EXPECT_TRUE(TileObject(1, 0)->GetState(1));
    EXPECT_FALSE(Find<CLabel>("Board.Game.Column0")->IsVisible());
    // A press on a locked tile toggles nothing: the cross comes up there with the error sound.
    Press(1, 0);
    EXPECT_EQ(Marks(2, 3), "100 000");
    EXPECT_EQ(Raised("OnTilePressed"), 1);
    std::shared_ptr<CPanel> cross = Find<CPanel>("Board.Game.Cross");
    EXPECT_TRUE(cross->IsVisible());
    EXPECT_EQ(cross->GetWorldPosition(), vec2(float(kLeft), float(kTop + kTile)));
    Press(0, 2);
    EXPECT_FALSE(game->IsFinished());
    Press(1, 1);
    EXPECT_EQ(Marks(2, 3), "101 010");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_EQ(game->m_ActiveStageNo, 1); // the next stage is up for the next play
}

TEST_F(PicrossTest, TheShuffledStagesAreSolvedByTheirOwnPicture)
{
    Open(PicrossMap(2, 2,
                    Property("Stage definition", "X.\\n.X") + Property("Stage definition 1", "XX\\n..") +
                        Property("Stage definition 2", ".X\\nX.")));
    PressThePicture();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PicrossTest, ASkipSetsThePictureAndFinishes)
{
    Open(PicrossMap(2, 3, SameStages("X.X\\n.X.")));
    Press(0, 1); // a wrong mark the skip takes back
    ExpectSolvedAfterSkip(game, [this] { return Marks(2, 3) == "101 010"; });
}

TEST_F(PicrossTest, APausedGameIgnoresPressesAndResetOnlyActsWhileActive)
{
    Open(PicrossMap(2, 3, SameStages("X.X\\n.X.")));
    Press(0, 0);
    game->PauseGame();
    Press(0, 2);
    game->Reset();
    EXPECT_EQ(Marks(2, 3), "100 000");
    game->StartGame();
    game->Reset();
    EXPECT_EQ(Marks(2, 3), "000 000");
    EXPECT_FALSE(TileObject(1, 0)->GetState(1));
    PressThePicture();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PicrossTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(PicrossMap(2, 3, SameStages("X.X\\n.X.")));
    Press(0, 0);
    Press(0, 1);
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            return Marks(2, 3) + (TileObject(1, 0)->GetState(1) ? " locked" : " open") + " " +
                   Text("RowNear0");
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Press(0, 1);
    Press(0, 2);
    Press(1, 1);
    EXPECT_TRUE(game->IsFinished());
}

// A saved stage outside the three records is played as stage 0, logged.
class PicrossSavedStage : public PicrossTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PicrossSavedStage, IsTakenAsTheFirst)
{
    ErrorLogCounter warnings("CPicrossMinigame::ActiveStage", LOG_WARNING);
    Open(PicrossMap(1, 2, SameStages("X."), Property("Active Stage No", GetParam())));
    EXPECT_EQ(game->m_ActiveStageNo, 0);
    EXPECT_EQ(warnings.errors(), 1);
    PressThePicture();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->m_ActiveStageNo, 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, PicrossSavedStage, ::testing::Values("3", "-1"));

TEST_F(PicrossTest, MissingRowsAndLabelsAreLeftOut)
{
    // "Board Height" 3 over two rows of tiles, and no row labels at all.
    ErrorLogCounter warnings("CPicrossMinigame::BuildBoard", LOG_WARNING);
    Open(PicrossMap(2, 2, SameStages("X.\\n.X\\nXX"), Property("Board Height", "3"), false));
    EXPECT_EQ(warnings.errors(), 1);
    EXPECT_EQ(game->RowCount(), 2u);
    PressThePicture();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PicrossTest, ASingleRowHitsByItsOneTileAndASingleColumnLikewise)
{
    Open(PicrossMap(1, 3, SameStages(".X.")));
    Press(0, 1);
    EXPECT_EQ(Marks(1, 3), "010");
    EXPECT_TRUE(game->IsFinished());
    Open(PicrossMap(3, 1, SameStages(".\\nX\\n.")));
    Press(1, 0);
    EXPECT_TRUE(TileObject(1, 0)->GetState(0));
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
