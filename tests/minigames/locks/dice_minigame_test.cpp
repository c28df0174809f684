// The dice minigame played through the real input routing: taps turn the dice face by face (after the last,
// the first), a link shows its good picture when its two dice's faces add up to its sum, and the game
// finishes in the frame in which every link is good; a locked die keeps its face; a skip puts every die on
// its skip face and finishes even with a link whose die is not set; a save in the middle loads into the
// same board.
#include "../kit/minigame_kit.h"

#include "minigames/locks/dice_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kDice = 62;

std::string Die(const std::string& name, int id, int x, int value, int onSkip, bool locked = false)
{
    return Object(name, "CDiceObject", Guid(kDice, id),
                  SquareAt(x, 200) + Property("Dice value", std::to_string(value)) +
                      Property("Dice value to show on skip", std::to_string(onSkip)) +
                      Property("Locked dice", locked ? "1" : "0"));
}

std::string Link(const std::string& name, int id, int first, int second, int sum)
{
    std::string dice;
    if (first)
        dice += Property("First dice", Guid(kDice, first));
    if (second)
        dice += Property("Second dice", Guid(kDice, second));
    return Object(name, "CDiceLink", Guid(kDice, id),
                  SquareAt(100 + 200 * (id - 20), 400) + Property("Good Texture", "good.png") +
                      Property("Bad Texture", "bad.png") + dice + Property("Dice sum", std::to_string(sum)));
}

// Dice A, B, C (faces 0-5); link AB wants 7, link BC wants 3. A locked die D at face 2 stands apart; with
// a loose link, one link has no second die.
std::string DiceMap(bool looseLink)
{
    std::string links = Link("AB", 20, 10, 11, 7) + Link("BC", 21, 11, 12, 3);
    if (looseLink)
        links += Link("Loose", 22, 10, 0, 0);
    return Map(Object("Board", "CHierarchyRoot", Guid(kDice, 1), "",
                      Object("Game", "CDiceMinigame", Guid(kDice, 2), "",
                             Die("A", 10, 100, 0, 4) + Die("B", 11, 300, 0, 3) + Die("C", 12, 500, 1, 0) +
                                 Die("D", 13, 700, 2, 2, true) + links +
                                 EventLogs(kDice, 3, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class DiceTest : public MinigameKit {
protected:
    std::shared_ptr<CDiceMinigame> game;
    std::shared_ptr<CDiceObject> a, b, c, d;
    std::shared_ptr<CDiceLink> ab, bc;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CDiceMinigame>("Board.Game");
        a = Find<CDiceObject>("Board.Game.A");
        b = Find<CDiceObject>("Board.Game.B");
        c = Find<CDiceObject>("Board.Game.C");
        d = Find<CDiceObject>("Board.Game.D");
        ab = Find<CDiceLink>("Board.Game.AB");
        bc = Find<CDiceLink>("Board.Game.BC");
        ASSERT_TRUE(game && a && b && c && d && ab && bc);
        for (const auto& die : {a, b, c, d})
            if (die->m_DiceTextures.empty()) {
                for (int face = 1; face <= 6; ++face)
                    die->m_DiceTextures.push_back("pips" + std::to_string(face) + ".png");
                die->ShowFace();
            }
        Start(game);
    }
    void TapTimes(const std::shared_ptr<CDiceObject>& die, int times)
    {
        for (int i = 0; i < times; ++i)
            Tap(die);
    }
    // "0012": the dice's faces.
    std::string Board() const
    {
        std::string board;
        for (const auto& die : {a, b, c, d})
            board += std::to_string(die->m_DiceValue);
        return board;
    }
};

TEST_F(DiceTest, TapsTurnTheDiceAndTheFacesThatMakeEverySumFinish)
{
    Open(DiceMap(false));
    EXPECT_EQ(Board(), "0012");
    EXPECT_EQ(a->GetTextureName(), "pips1.png");
    EXPECT_EQ(ab->GetTextureName(), "bad.png");
    TapTimes(b, 2); // B at 2: B + C = 3
    EXPECT_EQ(bc->GetTextureName(), "good.png");
    EXPECT_EQ(b->GetTextureName(), "pips3.png");
    TapTimes(a, 4); // A at 4: 4 + 2 = 6, not yet 7
    EXPECT_FALSE(game->IsFinished());
    Tap(d); // locked
    EXPECT_EQ(Board(), "4212");
    Tap(a); // A at 5: 5 + 2 = 7, the sum of face indexes
    EXPECT_EQ(ab->GetTextureName(), "good.png");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Tap(a); // no more input
    EXPECT_EQ(Board(), "5212");
}

TEST_F(DiceTest, ADieTurnsBackToItsFirstFaceAfterItsLast)
{
    Open(DiceMap(false));
    TapTimes(c, 4);
    EXPECT_EQ(c->m_DiceValue, 5u);
    Tap(c);
    EXPECT_EQ(c->m_DiceValue, 0u);
    EXPECT_EQ(c->GetTextureName(), "pips1.png");
}

TEST_F(DiceTest, ASkipPutsEveryDieOnItsSkipFaceAndFinishesEvenWithALooseLink)
{
    Open(DiceMap(true));
    Tap(b);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "4302" && ab->GetTextureName() == "good.png"; });
    EXPECT_EQ(bc->GetTextureName(), "good.png");
}

TEST_F(DiceTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Open(DiceMap(false));
    TapTimes(b, 2);
    TapTimes(a, 3);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    EXPECT_EQ(bc->GetTextureName(), "good.png");
    EXPECT_EQ(a->GetTextureName(), "pips4.png");
    EXPECT_FALSE(game->IsFinished());
    TapTimes(a, 2);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
