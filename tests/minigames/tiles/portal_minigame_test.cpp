// The portal minigame: its rows and columns shifted cyclically by the commands the scene's buttons send
// (clicked through the real input routing), played back to "OnFinished" (once) on the required cells;
// the command and "Required Positions" readers' cases; a skip finishes it; pause and resume and a save in
// the middle keep the board; animated moves leave through a reused fake piece and drop commands while they
// glide; a loaded board of another size is replaced.
#include "../kit/minigame_kit.h"

#include "hierarchy/hierarchy_lists.h"
#include "minigames/tiles/portal_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kPortal = 295;

std::string Texture(int type)
{
    return "portal_" + std::to_string(type) + ".png";
}

// A board of 3 x 3 cells of 80 under a game at (100, 60) in a frame at (50, 40). The pieces stand as the
// types say, row by row; the required cells ask for type row * 3 + column everywhere. The buttons below
// the board send the commands given.
std::string PortalMap(const std::vector<int>& types, const std::vector<std::string>& commands,
                      const std::string& fields = std::string())
{
    std::string textures, required, pieces, buttons;
    for (int i = 0; i < 9; ++i) {
        textures += (i ? "|" : "") + Texture(i);
        required += std::string(i ? "|" : "") + std::to_string(i % 3) + ":" + std::to_string(i / 3) + ":" +
                    std::to_string(i);
    }
    for (size_t i = 0; i < types.size(); ++i) {
        const int column = int(i % 3), row = int(i / 3);
        pieces += Object(
            "Piece" + std::to_string(i), "CPortalPiece", Guid(kPortal, 20 + int(i)),
            Property("Position", std::to_string(1 + 80 * column) + ":" + std::to_string(1 + 80 * row)) +
                Property("Width", "78") + Property("Height", "78") +
                Property("Grid X", std::to_string(column)) + Property("Grid Y", std::to_string(row)) +
                Property("Texture Name", Texture(types[i])));
    }
    for (size_t i = 0; i < commands.size(); ++i)
        buttons +=
            Object("Send" + std::to_string(i), "CButton", Guid(kPortal, 40 + 3 * int(i)),
                   SquareAt(100 + 90 * int(i), 700, 80),
                   Object("OnClick", "CHierarchyObject", Guid(kPortal, 41 + 3 * int(i)), "",
                          Object("Send", "CSendValueAction", Guid(kPortal, 42 + 3 * int(i)),
                                 Property("Value", commands[i]) + Property("Target", Guid(kPortal, 3)))));
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kPortal, 1), "",
        Object("Frame", "CWidget", Guid(kPortal, 2), Property("Position", "50:40"),
               Object("Game", "CPortalMinigame", Guid(kPortal, 3),
                      Property("Position", "100:60") + Property("Width", "240") + Property("Height", "240") +
                          Property("Horizontal Pieces", "3") + Property("Vertical Pieces", "3") +
                          Property("Pieces Textures", textures) + Property("Required Positions", required) +
                          Property("Auto Feedback", "0") + fields,
                      EventLogs(kPortal, 10, {"OnFinished", "OnSkipped"}) + pieces)) +
            buttons));
}

const std::vector<int> kPortalSolved = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// The solved board after "h:0:1" then "v:1:-1": row 0 moved right, then column 1 moved up.
const std::vector<int> kPortalMixed = {2, 4, 1, 3, 7, 5, 6, 0, 8};

} // namespace

class PortalTest : public MinigameKit {
protected:
    std::shared_ptr<CPortalMinigame> game;
    std::vector<std::string> commands{"v:1:1", "h:0:-1"};

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(PortalMap(kPortalMixed, commands));
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CPortalMinigame>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    // The type in each cell, row by row.
    std::string Board() const
    {
        std::string text;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                auto piece = game->PieceAtCell(column, row);
                text += piece ? std::to_string(piece->m_Type) : std::string("-");
            }
        return text;
    }
    void Press(size_t button)
    {
        Tap(Find<CHierarchyObject2D>("Board.Send" + std::to_string(button)));
        ASSERT_TRUE(UntilIdle(game));
        Frame();
    }
};

TEST_F(PortalTest, TheButtonsCommandsPutTheBoardRightToOneFinish)
{
    EXPECT_EQ(Board(), "241375608");
    Press(0);
    EXPECT_EQ(Board(), "201345678");
    EXPECT_FALSE(game->IsFinished());
    Press(1);
    EXPECT_EQ(Board(), "012345678");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // Every piece on a required cell shows its second face: the texture's right half.
    EXPECT_EQ(game->FindPiece(2, 2)->GetSide(), 1);
    EXPECT_FLOAT_EQ(game->FindPiece(2, 2)->GetTextureRect().left, 0.5f);
}

struct CommandCase {
    const char* what;
    const char* command;
    bool autoFeedback;
    const char* board; // after the command, from the solved board
};

class PortalCommandTest : public PortalTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PortalCommandTest, ACommandShiftsItsLineByOneCellOrIsIgnored)
{
    const CommandCase& c = GetParam();
    Open(PortalMap(kPortalSolved, {},
                   Property("Auto Feedback", c.autoFeedback ? "1" : "0") +
                       Property("Required Positions", "")));
    game->ReceiveCustomValue(c.command);
    ASSERT_TRUE(UntilIdle(game));
    EXPECT_EQ(Board(), c.board);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PortalCommandTest,
    ::testing::Values(CommandCase{"a row right", "h:1:1", false, "012534678"},
                      CommandCase{"a row right, then its column down", "h:1:1", true, "072514638"},
                      CommandCase{"a column up, the direction clamped", "v:0:-3", false, "312645078"},
                      CommandCase{"hexadecimal numbers", "h:0x2:0x1", false, "012345867"},
                      CommandCase{"parts after the third are ignored", "h:0:-1:9", false, "120345678"},
                      CommandCase{"no direction", "h:0:0", false, "012345678"},
                      CommandCase{"a fraction is no direction", "h:2:0.5", false, "012345678"},
                      CommandCase{"a row beyond the board", "h:9:1", false, "012345678"},
                      CommandCase{"a negative row", "h:-1:1", false, "012345678"},
                      CommandCase{"another letter", "x:1:1", false, "012345678"},
                      CommandCase{"two parts", "h:1", false, "012345678"},
                      CommandCase{"empty parts", "h::", false, "012345678"},
                      CommandCase{"nothing", "", false, "012345678"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return "Case" + std::to_string(info.index); });

TEST(PortalRequiredPositions, EntriesOfThreePartsAreReadAndOthersSkipped)
{
    const std::vector<SRequiredPosition> read =
        ReadRequiredPositions({"1:2:3", "4:5", "1:2:3:4", "", "0x1:0:7", "a:1:1", "-1:0:2", "1::2"});
    // Numbers are read as the engine reads them: hexadecimal after "0x", a part without digits as 0; an
    // empty part is no number.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].x, 1);
    EXPECT_EQ(read[0].y, 2);
    EXPECT_EQ(read[0].type, 3);
    EXPECT_EQ(read[1].x, 1);
    EXPECT_EQ(read[1].type, 7);
    EXPECT_EQ(read[2].x, 0);
    EXPECT_EQ(read[2].y, 1);
    EXPECT_EQ(read[3].x, -1);
}

TEST_F(PortalTest, ASkipFinishesWithoutRearrangingTheBoard)
{
    Press(0);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "201345678"; });
}

TEST_F(PortalTest, AnEmptyRequiredListNeverFinishesByItself)
{
    Open(PortalMap(kPortalSolved, commands, Property("Required Positions", "")));
    Frames(3);
    Press(0);
    Press(0);
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(PortalTest, PauseAndResumeAndASaveInTheMiddleKeepTheBoard)
{
    Press(0);
    const std::string before = Board();
    for (int cycle = 0; cycle < 10; ++cycle) {
        game->PauseGame();
        Frame();
        game->StartGame();
        Frame();
    }
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(game->GetOwner()->FindObjectsOfClass(CPortalPiece::GetStaticClass())->Count(), 9u);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Press(1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
}

TEST_F(PortalTest, AnimatedMovesGlideThroughOneReusedFakeAndDropCommandsMeanwhile)
{
    Open(PortalMap(kPortalMixed, commands, Property("Move Animation", "1")));
    Frames(3);
    EXPECT_FALSE(game->IsFinished());
    game->ReceiveCustomValue("v:1:1");
    Frame();
    ASSERT_TRUE(game->IsBusy());
    game->ReceiveCustomValue("h:0:1"); // dropped: a glide runs
    ASSERT_TRUE(UntilIdle(game));
    Frame();
    EXPECT_EQ(Board(), "201345678");
    ASSERT_EQ(game->GetFakePieces().size(), 1u);
    EXPECT_FALSE(game->GetFakePieces()[0]->IsVisible());
    Press(1);
    EXPECT_EQ(Board(), "012345678");
    EXPECT_EQ(game->GetFakePieces().size(), 1u);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PortalTest, ALoadedBoardOfAnotherSizeIsReplacedByAFullOne)
{
    Open(PortalMap({0, 1, 2, 3}, commands));
    EXPECT_EQ(game->GetPieces().size(), 9u);
    EXPECT_EQ(Board().find('-'), std::string::npos);
}

} // namespace MinigameTest
