// The collect money minigame played through the real input routing: junk is dragged or grabbed aside and
// comes to the top of the pile, a drop inside a closed area slides back along the drag to the first free
// place (plain, then raised, then shifted back), the tagged coin cannot be dragged and its touch finishes the
// game through the map's own action; a skip finishes it; the numbered closed-area properties of older maps
// load into the list; a save in the middle loads into the same pile.
#include "../kit/marked_running_table.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/memory/collect_money_minigame.h"
#include "support/map_xml.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMoney = 71;

std::string MoneyGuid(int n)
{
    return Guid(kMoney, n);
}

// The closed area covers 500..600 across and 250..350 down; the coin lies under the two pieces of junk.
// Older maps stored the areas as numbered single properties.
std::string MoneyMap(bool legacyAreas = false)
{
    const std::string areas = legacyAreas ? Property("Grab Closed Area 1", MoneyGuid(6)) +
                                                Property("Grab Closed Area 2", MoneyGuid(7))
                                          : Property("Grab Closed Area", MoneyGuid(6));
    return Map(
        Object("Board", "CHierarchyRoot", MoneyGuid(1), "",
               Object("Game", "CCollectMoneyMinigame", MoneyGuid(2),
                      Property("Junk pile parent", MoneyGuid(3)) + areas,
                      Object("Pile", "CHierarchyObject2D", MoneyGuid(3), "",
                             Object("Coin", "CMinigameObject", MoneyGuid(10),
                                    SquareAt(300, 300, 40) + Property("Tag", "coin"),
                                    Object("OnFirstTouch_finish", "CFinishMinigameAction", MoneyGuid(11),
                                           Property("Target", MoneyGuid(2)))) +
                                 Object("Rag", "CMinigameObject", MoneyGuid(12), SquareAt(300, 300, 80)) +
                                 Object("Can", "CMinigameObject", MoneyGuid(13), SquareAt(300, 300, 60))) +
                          Object("Shelf", "CWidget", MoneyGuid(6),
                                 SquareAt(550, 300, 100) + Property("No Input", "1")) +
                          Object("Flat", "CWidget", MoneyGuid(7),
                                 Property("Position", "700:100") + Property("Width", "0") +
                                     Property("Height", "0") + Property("No Input", "1")) +
                          EventLogs(kMoney, 20, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class CollectMoneyTest : public MinigameKit {
protected:
    std::shared_ptr<CCollectMoneyMinigame> game;
    std::shared_ptr<CMinigameObject> coin, rag, can;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MoneyMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        ASSERT_NO_FATAL_FAILURE(FindBoard());
        Start(game);
    }
    void FindBoard()
    {
        game = Find<CCollectMoneyMinigame>("Board.Game");
        coin = Find<CMinigameObject>("Board.Game.Pile.Coin");
        rag = Find<CMinigameObject>("Board.Game.Pile.Rag");
        can = Find<CMinigameObject>("Board.Game.Pile.Can");
        ASSERT_TRUE(game && coin && rag && can);
    }
    // The marked-running table's row: the junk dragged off the coin, then the coin touched.
    std::string MarkedRunningMap() { return MarkedRunning(MoneyMap(), "CCollectMoneyMinigame"); }
    void SolveByHand()
    {
        Drag(can, vec2(300, 450));
        Drag(rag, vec2(150, 300));
        Drag(coin, vec2(400, 400));
    }
    // The pile bottom to top, each piece with its rounded place: "Coin@300,300 Rag@... Can@...".
    std::string Board()
    {
        std::string board;
        std::shared_ptr<CHierarchyObject> pile = coin->GetParentObject();
        for (unsigned i = 0; i < pile->GetChildCount(); ++i) {
            auto piece = CastByClassDescriptor<CMinigameObject>(pile->GetChildObject(i));
            const vec2 at = piece->GetWorldPosition();
            board += piece->GetName() + "@" + std::to_string(std::lround(at.x)) + "," +
                     std::to_string(std::lround(at.y)) + " ";
        }
        return board;
    }
};

TEST_F(CollectMoneyTest, JunkDraggedAsideComesOnTopAndTheCoinsTouchFinishes)
{
    Drag(can, vec2(300, 450)); // the can lies on top
    EXPECT_EQ(Board(), "Coin@300,300 Rag@300,300 Can@300,450 ");
    Tap(rag); // a tap only brings a piece to the top
    EXPECT_EQ(Board(), "Coin@300,300 Can@300,450 Rag@300,300 ");
    Drag(rag, vec2(150, 300));
    EXPECT_EQ(Board(), "Coin@300,300 Can@300,450 Rag@150,300 ");
    EXPECT_FALSE(game->IsFinished());
    Drag(coin, vec2(400, 400)); // the coin is only touched, and its touch finishes the game
    EXPECT_EQ(Board(), "Coin@300,300 Can@300,450 Rag@150,300 ");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(CollectMoneyTest, ADropInAClosedAreaSlidesBackToTheFirstFreePlace)
{
    // Dragged 260 across into the shelf: the plain points stay inside until 19/20 of the drag, where the
    // point shifted back by a fifth of the drag (52) is free first.
    Drag(can, vec2(560, 300));
    EXPECT_EQ(Board(), "Coin@300,300 Rag@300,300 Can@495,300 ");
    // Dragged up and across just inside the shelf's lower edge: the point raised back by a fifth of the
    // drag (11) is free before the one shifted back.
    Drag(rag, vec2(300, 400));
    Drag(rag, vec2(520, 345));
    EXPECT_EQ(Board(), "Coin@300,300 Can@495,300 Rag@520,356 ");
}

TEST_F(CollectMoneyTest, AGrabbedPieceIsPutDownWhereTheGrabEndsOutsideTheAreas)
{
    Grab(can, vec2(300, 500));
    EXPECT_EQ(Board(), "Coin@300,300 Rag@300,300 Can@300,500 ");
    EXPECT_FALSE(can->IsPulsing());
}

TEST_F(CollectMoneyTest, TheNumberedAreasOfOlderMapsLoadIntoTheList)
{
    Open(MoneyMap(true));
    ASSERT_EQ(game->m_GrabClosedArea.size(), 2u);
    EXPECT_TRUE(game->IsInClosedArea(vec2(500, 250))); // edges count
    EXPECT_TRUE(game->IsInClosedArea(vec2(600, 350)));
    EXPECT_FALSE(game->IsInClosedArea(vec2(601, 300)));
    EXPECT_FALSE(game->IsInClosedArea(vec2(700, 100))); // an area without size holds nothing
    Drag(can, vec2(560, 300));
    EXPECT_EQ(Board(), "Coin@300,300 Rag@300,300 Can@495,300 ");
}

TEST_F(CollectMoneyTest, ASkipFinishesIt)
{
    Drag(can, vec2(300, 450));
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(CollectMoneyTest, ASaveInTheMiddleLoadsIntoTheSamePile)
{
    Drag(can, vec2(300, 450));
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag(rag, vec2(560, 300)); // plays on: the slide and the coin's touch still answer
    EXPECT_EQ(Board(), "Coin@300,300 Can@300,450 Rag@495,300 ");
    Tap(coin);
    EXPECT_TRUE(game->IsFinished());
}

INSTANTIATE_TYPED_TEST_SUITE_P(CollectMoney, MarkedRunningTable, CollectMoneyTest);

} // namespace MinigameTest
