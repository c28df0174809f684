// The cake minigame played through the real input routing: a tap moves a piece on to the next colour and
// the tap that leaves no piece sharing the colour of a piece it names finishes it; a right click changes
// nothing; a skip finishes with the colours as they are; a paused cake takes no taps; a reset puts the
// pieces back where they started; a save in the middle loads into the same colours and links.
#include "title_board.h"

#include "title/cake_minigame.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <string>

namespace TitleTest {

using namespace Tovik;
using namespace TovikTest;

namespace cake_board {

std::string CakeGuid(int n)
{
    return Guid(72, n);
}

std::string PieceAt(const std::string& name, int id, int x, const char* state)
{
    return Object(name, "CCakeMinigameElement", CakeGuid(id),
                  SquareAt(x, 200) + Property("Tag", name) + Property("current state", state));
}

// Three pieces a, b, c, each naming the other two; a starts red, b and c green.
std::string CakeMap()
{
    return Map(
        Object("Board", "CHierarchyRoot", CakeGuid(1), "",
               Object("Game", "CCakeMinigame", CakeGuid(2), Property("m_Label", CakeGuid(20)),
                      PieceAt("a", 10, 100, "0") + PieceAt("b", 11, 300, "1") + PieceAt("c", 12, 500, "1") +
                          Object("Plate", "CCakeMinigameOthers", CakeGuid(13), SquareAt(300, 400)) +
                          Object("Label", "CLabel", CakeGuid(20), SquareAt(700, 100)) + EndLogs(72, 3))));
}

const vec2 kA{100.0f, 200.0f};
const vec2 kB{300.0f, 200.0f};
const vec2 kC{500.0f, 200.0f};
const vec2 kPlate{300.0f, 400.0f};

class CakeMinigameTest : public TitleBoardTest {
protected:
    std::shared_ptr<CCakeMinigame> game;
    std::shared_ptr<CCakeMinigameElement> a, b, c;

    void SetUp() override
    {
        TitleBoardTest::SetUp();
        Open(CakeMap());
    }
    void Open(const std::string& text, SaveForm form = SaveForm::Xml, bool start = true)
    {
        Load(text, form);
        game = Find<CCakeMinigame>("Board.Game");
        a = Find<CCakeMinigameElement>("Board.Game.a");
        b = Find<CCakeMinigameElement>("Board.Game.b");
        c = Find<CCakeMinigameElement>("Board.Game.c");
        ASSERT_TRUE(game && a && b && c);
        if (a->m_ConnectedPanels.empty()) {
            a->m_ConnectedPanels = {reference_ptr<CPanel>(b), reference_ptr<CPanel>(c)};
            b->m_ConnectedPanels = {reference_ptr<CPanel>(a), reference_ptr<CPanel>(c)};
            c->m_ConnectedPanels = {reference_ptr<CPanel>(a), reference_ptr<CPanel>(b)};
        }
        if (start)
            Start(game);
    }
    std::string Colours() const
    {
        return std::to_string(a->m_CurrentState) + std::to_string(b->m_CurrentState) +
               std::to_string(c->m_CurrentState);
    }
    std::string LabelText() { return Find<CLabel>("Board.Game.Label")->GetText(); }
};

TEST_F(CakeMinigameTest, TapsCycleTheColoursAndTheTapThatSeparatesThemFinishes)
{
    Tap(kA);
    EXPECT_EQ(Colours(), "111");
    EXPECT_EQ(LabelText(), "1");
    EXPECT_EQ(a->GetTextureName(), "Minigame_cake_green_a.png");
    Tap(kA);
    Tap(kC);
    EXPECT_EQ(Colours(), "212"); // a and c share blue
    EXPECT_FALSE(game->IsFinished());
    Tap(kC);
    EXPECT_EQ(Colours(), "213");
    EXPECT_EQ(LabelText(), "3");
    EXPECT_EQ(c->GetTextureName(), "Minigame_cake_yellow_c.png");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Tap(kC); // a finished cake takes no taps
    EXPECT_EQ(Colours(), "213");
}

TEST_F(CakeMinigameTest, FourTapsBringAPieceBackAndARightClickChangesNothing)
{
    for (const char* label : {"1", "2", "3", "0"}) {
        Tap(kA);
        EXPECT_EQ(LabelText(), label);
    }
    EXPECT_EQ(a->GetTextureName(), "Minigame_cake_red_a.png");
    RightClick(kB);
    EXPECT_EQ(Colours(), "011");
}

TEST_F(CakeMinigameTest, PiecesShowTheHandAndTheOtherPanelsTheUseCursorOnTheirLayer)
{
    MoveTo(kA);
    EXPECT_EQ(CursorLayer(), "Hand");
    MoveTo({900.0f, 700.0f});
    EXPECT_EQ(CursorLayer(), "");
    MoveTo(kPlate);
    EXPECT_EQ(CursorLayer(), "Use");
    MoveTo({900.0f, 700.0f});
    EXPECT_EQ(CursorLayer(), "");
}

TEST_F(CakeMinigameTest, ASkipFinishesWithTheColoursAsTheyAre)
{
    Tap(kA);
    ExpectSolvedAfterSkip(game, [this] { return Colours() == "111"; });
}

TEST_F(CakeMinigameTest, APausedCakeTakesNoTapsAndResumesOnTheSameColours)
{
    Tap(kA);
    game->PauseGame();
    Tap(kA);
    EXPECT_EQ(Colours(), "111");
    game->StartGame();
    Tap(kA);
    EXPECT_EQ(Colours(), "211");
}

TEST_F(CakeMinigameTest, AResetPutsThePiecesBackWhereTheyStartedKeepingTheirColours)
{
    Tap(kA);
    a->SetPosition({150.0f, 250.0f});
    game->Reset();
    EXPECT_EQ(a->GetPosition(), kA);
    EXPECT_EQ(Colours(), "111");
}

TEST_F(CakeMinigameTest, AResetBeforeTheFirstStartLeavesThePiecesInPlace)
{
    Open(CakeMap(), SaveForm::Xml, false);
    game->EnsureInitialized();
    game->Reset();
    EXPECT_EQ(a->GetPosition(), kA);
}

TEST_F(CakeMinigameTest, ASecondInitListsEveryPieceOnce)
{
    game->InitGame();
    EXPECT_EQ(game->GetPieces().size(), 3u);
}

TEST_F(CakeMinigameTest, ASaveInTheMiddleLoadsIntoTheSameColoursAndLinks)
{
    Tap(kA);
    Tap(kA);
    ExpectBoardSurvivesSaveAndLoad([this] { return Colours(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ASSERT_EQ(a->m_ConnectedPanels.size(), 2u);
    EXPECT_EQ(a->m_ConnectedPanels[0].Lock(), b);
    Tap(kC);
    Tap(kC);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace cake_board
} // namespace TitleTest
