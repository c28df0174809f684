// The visit once minigame: the graph text and the links it builds; a walk through every slot by taps on
// neighbouring slots and by a drag along a link; refusals towards visited and inactive slots; the dead-end
// reset; a skip, also of a board with no slots; a pause and a save in the middle; a save caught in a walk;
// and a token whose target slot is deleted while it travels.
#include "../kit/minigame_kit.h"

#include "hierarchy/hierarchy.h"
#include "minigames/tokens/visit_once_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kVisit = 95;

std::string VisitGuid(int n)
{
    return Guid(kVisit, n);
}

// Four slots in a square: 0 (200, 200), 1 (400, 200), 2 (400, 400), 3 (200, 400), linked in a ring
// 0-1-2-3 and the diagonal 0-2 by the default text. The token starts on slot 0.
std::string VisitMap(const std::string& extra = "", int slots = 4)
{
    const int at[4][2] = {{200, 200}, {400, 200}, {400, 400}, {200, 400}};
    std::string body;
    for (int i = 0; i < slots; ++i)
        body += Object("S" + std::to_string(i), "CVisitOnceMGSlot", VisitGuid(10 + i),
                       SquareAt(at[i][0], at[i][1], 60) + Property("Texture Name", "slot.png"));
    body += Object("Token", "CVisitOnceMGToken", VisitGuid(20),
                   SquareAt(0, 0, 40) + Property("Texture Name", "t.png"));
    body +=
        Object("Visited", "CPanel", VisitGuid(21), SquareAt(0, 0, 10) + Property("Texture Name", "v.png"));
    body +=
        Object("Blocked", "CPanel", VisitGuid(22), SquareAt(0, 0, 10) + Property("Texture Name", "b.png"));
    return Map(Object(
        "Board", "CHierarchyRoot", VisitGuid(1), "",
        Object("Game", "CVisitOnceMinigame", VisitGuid(2),
               Property("Position", "0:0") + Property("Width", "1024") + Property("Height", "768") +
                   Property("Token", VisitGuid(20)) + Property("Visited Path Template", VisitGuid(21)) +
                   Property("Blocked Path Template", VisitGuid(22)) + Property("Token Speed", "2000") + extra,
               body + EventLogs(kVisit, 3,
                                {"OnFinished", "OnSkipped", "OnTokenMovedToVisitedSlot",
                                 "OnTokenMovedToInactiveSlot", "OnFinalSlotActivated"}))));
}

} // namespace

TEST(VisitOnceGraph, TextsGiveLinksAndMessages)
{
    using Links = std::vector<std::pair<int, int>>;
    struct Case {
        const char* text;
        Links links;
        const char* messages;
    } cases[] = {
        {"0,1,2\\n1,3\\n; ring\\n2,3", {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, ""},
        {"", {}, ""},
        {"  \n; 0,1\n", {}, ""},
        {"3\\n0, 1 ,2", {{0, 1}, {0, 2}}, "Line 1 incorrect number of elements \n"},
        {"0,1 2", {}, "Incorrect symbol 1 2 in line 1\n"},
        {"0,,1", {{0, 1}}, "Incorrect symbol  in line 1\n"},
        {"-1,0", {}, "Incorrect node id: -1 in line 1\n"},
        {"0,4", {}, "Incorrect node id: 4 in line 1\n"},
        {"x,1\\n+1,01,-0",
         {},
         "Incorrect symbol x in line 1\nIncorrect symbol +1 in line 2\n"
         "Incorrect symbol 01 in line 2\nIncorrect symbol -0 in line 2\n"},
        {"2,2\\n0,1\\n1,0", {{2, 2}, {0, 1}, {1, 0}}, ""},
        {"0,;1", {}, "Incorrect symbol ;1 in line 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string messages;
        EXPECT_EQ(ReadVisitOnceGraph(c.text, 4, messages), c.links);
        EXPECT_EQ(messages, c.messages);
    }
    std::string messages;
    EXPECT_TRUE(ReadVisitOnceGraph(std::string(kMaxVisitOnceGraphBytes + 1, '1'), 4, messages).empty());
    EXPECT_FALSE(messages.empty());
}

class VisitOnceTest : public MinigameKit {
protected:
    std::shared_ptr<CVisitOnceMinigame> game;
    std::shared_ptr<CVisitOnceMGToken> token;
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(VisitMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml,
              const char* graph = "0,1,3,2\\n1,2\\n2,3")
    {
        Load(saved, form);
        game = Find<CVisitOnceMinigame>("Board.Game");
        token = Find<CVisitOnceMGToken>("Board.Game.Token");
        ASSERT_TRUE(game && token);
        if (graph && game->GetFirstTimeStarted()) {
            game->m_GraphConnections = graph;
            game->BuildGraph();
        }
        Start(game);
        slots = game->GetSlots();
    }
    void TapSlot(int i)
    {
        Tap(slots[size_t(i)]);
        UntilIdle([this] { return !token->IsMoving(); });
    }
    // The visited slots and the token's slot: "1100@1".
    std::string Board()
    {
        std::string board;
        for (const std::shared_ptr<CVisitOnceMGSlot>& slot : slots)
            board += slot->m_Visited ? '1' : '0';
        std::shared_ptr<CVisitOnceMGSlot> current = token->GetCurrentSlot();
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i] == current)
                board += "@" + std::to_string(i);
        return board;
    }
};

TEST_F(VisitOnceTest, TapsOnNeighboursWalkEverySlotAndFinish)
{
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(Board(), "1000@0");
    TapSlot(1);
    EXPECT_EQ(Board(), "1100@1");
    EXPECT_EQ(game->m_Paths.size(), 3u); // the link taken and the two others from slot 0
    TapSlot(0);                          // visited: refused, the token comes back
    EXPECT_EQ(Raised("OnTokenMovedToVisitedSlot"), 1);
    EXPECT_EQ(Board(), "1100@1");
    TapSlot(3); // no link from 1 to 3: ignored
    EXPECT_EQ(Board(), "1100@1");
    TapSlot(2);
    TapSlot(3);
    EXPECT_EQ(Board(), "1111@3");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(VisitOnceTest, ADragPastHalfOfALinkMovesTheTokenOn)
{
    Drag(token, vec2{330, 200});
    UntilIdle([this] { return !token->IsMoving(); });
    EXPECT_EQ(Board(), "1100@1");
    Drag(token, vec2{400, 260}); // less than half way: back home
    UntilIdle([this] { return !token->IsMoving(); });
    EXPECT_EQ(Board(), "1100@1");
}

TEST_F(VisitOnceTest, ADeadEndSendsTheBoardBackToItsStart)
{
    TapSlot(2);
    TapSlot(1); // all of 1's neighbours are visited now
    EXPECT_EQ(Board(), "1000@0");
    EXPECT_TRUE(game->m_Paths.empty());
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(VisitOnceTest, AnInactiveFinalSlotOpensOnceTheOthersAreVisited)
{
    Open(VisitMap(Property("Final slot starts inactive", "true")));
    TapSlot(3);
    EXPECT_EQ(Raised("OnTokenMovedToInactiveSlot"), 1);
    EXPECT_EQ(Board(), "1000@0");
    TapSlot(1);
    TapSlot(2);
    EXPECT_EQ(Raised("OnFinalSlotActivated"), 1);
    TapSlot(3);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(VisitOnceTest, ASkipVisitsEverySlotAndFinishes)
{
    TapSlot(1);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "1111@1"; });
}

TEST_F(VisitOnceTest, ASkipFinishesABoardWithoutSlots)
{
    Open(VisitMap("", 0), SaveForm::Xml, nullptr);
    EXPECT_TRUE(game->GetSlots().empty());
    ExpectSolvedAfterSkip(game, [] { return true; });
}

TEST_F(VisitOnceTest, APauseAndASaveInTheMiddleKeepTheWalk)
{
    TapSlot(1);
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "1100@1");
    EXPECT_EQ(game->m_Paths.size(), 3u); // no second set of paths
    ExpectBoardSurvivesSaveAndLoad([this] { return Board() + " " + std::to_string(game->m_Paths.size()); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_TRUE(slots[1]->IsVisitedOverlayShown()); // the loaded walk shows its visited slots
    EXPECT_FALSE(slots[2]->IsVisitedOverlayShown());
    TapSlot(2);
    TapSlot(3);
    EXPECT_TRUE(game->IsFinished());
}

// A walk has no flight of a forwarder, yet a save caught in it (the game ended within the walk) lands it as a
// flight is: the save's settle finishes the map's flights, and the token stands on the slot it walked to,
// visited, in the saved board and after its load.
TEST_F(VisitOnceTest, ASaveTakenMidWalkHoldsTheLandedToken)
{
    ASSERT_TRUE(game->OnSlotClicked(slots[1]));
    Frame();
    ASSERT_TRUE(token->IsMoving());
    map->FinishAllFlights(3);
    EXPECT_FALSE(token->IsMoving());
    EXPECT_EQ(Board(), "1100@1");
    const auto placed = [this] {
        const vec2 at = token->GetWorldPosition(), slot = slots[1]->GetWorldPosition();
        return Board() +
               (std::fabs(at.x - slot.x) < 0.5f && std::fabs(at.y - slot.y) < 0.5f ? " on" : " off");
    };
    ExpectBoardSurvivesSaveAndLoad(placed,
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    TapSlot(2);
    TapSlot(3);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(VisitOnceTest, ATokenWhoseTargetIsDeletedStopsWhereItStands)
{
    ASSERT_TRUE(game->OnSlotClicked(slots[1]));
    Frame();
    ASSERT_TRUE(token->IsMoving());
    map->DeleteObject(slots[1]);
    slots[1].reset();
    Frames(3);
    EXPECT_FALSE(token->IsMoving());
    EXPECT_TRUE(token->CanMove());
    TapSlot(3); // takes input again
    EXPECT_EQ(token->GetCurrentSlot(), slots[3]);
}

} // namespace MinigameTest
