// The move tokens minigame played through the real input routing: a click moves a token into its slot's
// only free linked slot, a drag slides it along a link and sends it on or back, the game finishes once
// every demanding slot holds its token, a skip puts the skipped tokens in place, a paused game keeps its
// board, a save in the middle loads into the same board, and a token whose target slot is deleted while it
// travels stops and takes input again.
#include "../kit/minigame_kit.h"

#include "hierarchy/hierarchy.h"
#include "minigames/tokens/move_tokens_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kTokens = 90;

std::string TokensGuid(int n)
{
    return Guid(kTokens, n);
}

std::string SlotAt(const std::string& name, int id, int x, const std::string& extra = "",
                   const std::string& children = "")
{
    return Object(name, "CMoveTokensMGSlot", TokensGuid(id),
                  SquareAt(x, 300) + Property("Texture Name", "slot.png") + extra, children);
}

// Three slots in a row, A - B - C; the token T starts on A, C demands the attributes 1, 2 that T has, and
// the skip puts T on C. A logs its moved events.
std::string TokensMap()
{
    const std::string token = Object("T", "CMoveTokensMGToken", TokensGuid(20),
                                     SquareAt(100, 300, 60) + Property("Texture Name", "token.png"));
    return Map(
        Object("Board", "CHierarchyRoot", TokensGuid(1), "",
               Object("Game", "CMoveTokensMinigame", TokensGuid(2), Property("Token Speed", "400"),
                      SlotAt("A", 10, 100, Property("Starting Token", TokensGuid(20)),
                             EventLogs(kTokens, 40, {"OnTokenMoved"})) +
                          SlotAt("B", 11, 300) +
                          SlotAt("C", 12, 500, Property("Game Skipped Token", TokensGuid(20))) + token +
                          EventLogs(kTokens, 3,
                                    {"OnFinished", "OnSkipped", "OnTokenPlaced", "OnGoodTokenPlaced"}))));
}

} // namespace

class MoveTokensTest : public MinigameKit {
protected:
    std::shared_ptr<CMoveTokensMinigame> game;
    std::shared_ptr<CMoveTokensMGSlot> a, b, c;
    std::shared_ptr<CMoveTokensMGToken> t;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(TokensMap());
    }
    // Loads the map, links the slots and gives the attributes when the map does not, and starts the game.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMoveTokensMinigame>("Board.Game");
        a = Find<CMoveTokensMGSlot>("Board.Game.A");
        b = Find<CMoveTokensMGSlot>("Board.Game.B");
        c = Find<CMoveTokensMGSlot>("Board.Game.C");
        t = Find<CMoveTokensMGToken>("Board.Game.T");
        ASSERT_TRUE(game && a && b && c && t);
        if (a->m_Links.empty()) {
            a->m_Links.emplace_back(b);
            b->m_Links.emplace_back(c); // C first: a drag from B runs towards C
            b->m_Links.emplace_back(a);
            c->m_Links.emplace_back(b);
            c->m_Attributes = {1, 2};
            t->m_Attributes = {1, 2};
        }
        Start(game);
    }
    void Travel() { Frames(60); }
    // Where the token stands and which slot holds it: "B:B".
    std::string Board() const
    {
        std::string where = "?", holder = "-";
        for (const auto& slot : {a, b, c}) {
            if (slot->m_StartingToken.Lock() == t)
                holder = slot->GetName();
            const vec2 d{slot->GetWorldPosition().x - t->GetWorldPosition().x,
                         slot->GetWorldPosition().y - t->GetWorldPosition().y};
            if (d.x * d.x + d.y * d.y < 1.0f)
                where = slot->GetName();
        }
        return where + ":" + holder;
    }
};

TEST_F(MoveTokensTest, AClickMovesOneHopAndADragAlongTheLinkSolves)
{
    EXPECT_EQ(Board(), "A:A");
    Tap(t);
    EXPECT_TRUE(t->IsMoving());
    Travel();
    EXPECT_EQ(Board(), "B:B");
    EXPECT_EQ(t->m_CurrentSlot.Lock(), b);
    EXPECT_EQ(Raised("OnTokenMoved"), 1);
    EXPECT_EQ(Raised("OnTokenPlaced"), 1);
    EXPECT_EQ(Raised("OnGoodTokenPlaced"), 0); // B demands nothing, the token has attributes
    Tap(t);                                    // two free linked slots: a click does nothing
    Travel();
    EXPECT_EQ(Board(), "B:B");
    Drag(t, ScreenPositionOf(c));
    Travel();
    EXPECT_EQ(Board(), "C:C");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnGoodTokenPlaced"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    EXPECT_TRUE(c->m_SlotIsLocked);
    std::set<int> gestures;
    t->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
}

TEST_F(MoveTokensTest, ADragReleasedShortOfHalfWayGoesBackHomeWithoutAMovedEvent)
{
    const vec2 from = ScreenPositionOf(a), to = ScreenPositionOf(b);
    Drag(from, vec2{from.x + (to.x - from.x) * 0.3f, from.y});
    Travel();
    EXPECT_EQ(Board(), "A:A");
    EXPECT_EQ(Raised("OnTokenMoved"), 0);
    EXPECT_EQ(Raised("OnTokenPlaced"), 1);   // the home slot takes it again
    Drag(from, vec2{to.x + 300.0f, from.y}); // beyond the target: held at the segment's end, goes on
    Travel();
    EXPECT_EQ(Board(), "B:B");
    EXPECT_EQ(Raised("OnTokenMoved"), 1);
}

TEST_F(MoveTokensTest, ASkipPutsTheSkippedTokenOnItsSlotAndFinishes)
{
    ExpectSolvedAfterSkip(game, [this] { return c->m_StartingToken.Lock() == t && c->IsSatisfied(); });
}

TEST_F(MoveTokensTest, APausedGameResumesOnTheSameBoard)
{
    Tap(t);
    Travel();
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "B:B");
    EXPECT_FALSE(game->IsFinished());
    Drag(t, ScreenPositionOf(c));
    Travel();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MoveTokensTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Tap(t);
    Travel();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Drag(t, ScreenPositionOf(c));
    Travel();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MoveTokensTest, ATokenWhoseTargetIsDeletedWhileItTravelsStopsAndTakesInputAgain)
{
    Tap(t);
    ASSERT_TRUE(t->IsMoving());
    Frames(2);
    map->DeleteObject(b);
    b.reset();
    Frames(2);
    EXPECT_FALSE(t->IsMoving());
    // A link to C lets it move again from the slot it still stands at.
    a->m_Links.emplace_back(c);
    Tap(t);
    EXPECT_TRUE(t->IsMoving());
    Travel();
    EXPECT_EQ(t->m_CurrentSlot.Lock(), c);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MoveTokensTest, EditedLinksBecomeTwoWayWithoutRepeatsOrSelfLinks)
{
    a->m_Links.clear();
    c->m_Links.clear();
    a->m_Links.emplace_back(c);
    a->m_Links.emplace_back(a);
    a->m_Links.emplace_back(c);
    a->OnPropertyChanged(CMoveTokensMGSlot::GetStaticClass()->FindField("Links"));
    ASSERT_EQ(a->m_Links.size(), 1u);
    EXPECT_EQ(a->m_Links[0].Lock(), c);
    ASSERT_EQ(c->m_Links.size(), 1u);
    EXPECT_EQ(c->m_Links[0].Lock(), a);
}

TEST(MoveTokensAttributes, ListsMatchInOrderAndEmptyMatchesOnlyEmpty)
{
    EXPECT_TRUE(AttributesEqual({}, {}));
    EXPECT_TRUE(AttributesEqual({1, 2}, {1, 2}));
    EXPECT_FALSE(AttributesEqual({1, 2}, {2, 1}));
    EXPECT_FALSE(AttributesEqual({}, {1}));
}

} // namespace MinigameTest
