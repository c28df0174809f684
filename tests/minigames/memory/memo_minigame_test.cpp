// The memo minigame played through the real input routing: the deal over the place markers (pairs of types,
// an odd marker left), a wrong pair turning back, a right pair collected with its effects flying off and
// removed later, the last pair finishing; a skip finishes it; a pause and a resume neither deal again nor
// bring collected pairs back; a save in the middle loads into the same board.
#include "../kit/minigame_kit.h"

#include "minigames/memory/memo_minigame.h"
#include "support/map_xml.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kMemo = 72;

std::string MemoGuid(int n)
{
    return Guid(kMemo, n);
}

std::string MarkerAt(const std::string& name, int id, int x)
{
    return Object(name, "CWidget", MemoGuid(id), SquareAt(x, 300));
}

std::string Timed(const std::string& name, int id, const std::string& seconds)
{
    return Object(name, "CScenario", MemoGuid(id),
                  Property("Forced scenario time", seconds) + Property("Force scenario time", "1"));
}

// Five place markers and two pictures: two pairs are dealt and one marker stays.
std::string MemoMap()
{
    return Map(Object(
        "Board", "CHierarchyRoot", MemoGuid(1), "",
        Object("Game", "CMemoMinigame", MemoGuid(2),
               Property("Objects Root", MemoGuid(3)) + Property("Piece Template", MemoGuid(4)) +
                   Property("Collect Effect", MemoGuid(8)) +
                   Property("Flight Destination Object", MemoGuid(9)),
               Object("Cards", "CHierarchyObject2D", MemoGuid(3), "",
                      MarkerAt("M1", 10, 100) + MarkerAt("M2", 11, 250) + MarkerAt("M3", 12, 400) +
                          MarkerAt("M4", 13, 550) + MarkerAt("M5", 14, 700)) +
                   Object("Card", "CWidget", MemoGuid(4), SquareAt(-1000, -1000) + Property("No Input", "1"),
                          Object("GFX", "CPanel", MemoGuid(5), SquareAt(40, 40) + Property("No Input", "1")) +
                              Timed("Select", 6, "0.2") + Timed("End", 7, "0.1")) +
                   Object("Spark", "CPanel", MemoGuid(8),
                          SquareAt(-1000, -1000, 10) + Property("No Input", "1")) +
                   Object("Purse", "CWidget", MemoGuid(9), SquareAt(900, 100) + Property("No Input", "1")) +
                   EventLogs(kMemo, 20, {"OnFinished", "OnSkipped", "OnPairCollected"}))));
}

} // namespace

class MemoTest : public MinigameKit {
protected:
    std::shared_ptr<CMemoMinigame> game;
    std::shared_ptr<CHierarchyObject> cards;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(MemoMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMemoMinigame>("Board.Game");
        cards = Find<CHierarchyObject>("Board.Game.Cards");
        ASSERT_TRUE(game && cards);
        if (game->m_Textures.empty())
            game->m_Textures = {"a.png", "b.png"};
        Start(game);
    }
    // The pieces and markers of the board with their tags, then the pairs left and the first selection.
    std::string Board()
    {
        std::string board;
        for (unsigned i = 0; i < cards->GetChildCount(); ++i) {
            auto widget = CastByClassDescriptor<CWidget>(cards->GetChildObject(i));
            board += widget->GetName() + "[" + widget->GetTag() + "] ";
        }
        std::shared_ptr<CWidget> selected = game->m_Selected1.Lock();
        return board + std::to_string(game->m_Pairs) + (selected ? " " + selected->GetName() : "");
    }
    // The pieces of a type, in board order.
    std::vector<std::shared_ptr<CWidget>> OfType(int type)
    {
        std::vector<std::shared_ptr<CWidget>> found;
        for (unsigned i = 0; i < cards->GetChildCount(); ++i) {
            auto widget = CastByClassDescriptor<CWidget>(cards->GetChildObject(i));
            if (widget->GetTag() == "Type " + std::to_string(type))
                found.push_back(widget);
        }
        return found;
    }
    void Pick(const std::shared_ptr<CWidget>& first, const std::shared_ptr<CWidget>& second)
    {
        Tap(first);
        Tap(second);
        Frames(20); // the second piece's "Select" plays 0.2 s before the check
    }
    int Sparks()
    {
        int count = 0;
        for (unsigned i = 0; i < game->GetChildCount(); ++i)
            count += game->GetChildObject(i)->GetName().rfind("Spark", 0) == 0 ? 1 : 0;
        return count - 1; // the template
    }
};

TEST_F(MemoTest, TheDealLaysPairsOfTypesOverTheMarkersAndLeavesTheOddOne)
{
    EXPECT_EQ(game->m_Pairs, 2);
    ASSERT_EQ(OfType(0).size(), 2u);
    ASSERT_EQ(OfType(1).size(), 2u);
    EXPECT_EQ(cards->GetChildCount(), 5u);
    int markers = 0;
    for (unsigned i = 0; i < cards->GetChildCount(); ++i) {
        auto widget = CastByClassDescriptor<CWidget>(cards->GetChildObject(i));
        markers += widget->GetTag().empty() && !widget->FindChild("GFX") ? 1 : 0;
    }
    EXPECT_EQ(markers, 1);
    auto picture = CastByClassDescriptor<CPanel>(OfType(1)[0]->FindChild("GFX"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetTextureName(), "b.png");
}

TEST_F(MemoTest, AWrongPairTurnsBackAndTheRightPairsAreCollectedToTheFinish)
{
    const auto zeros = OfType(0), ones = OfType(1);
    ASSERT_EQ(zeros.size(), 2u);
    ASSERT_EQ(ones.size(), 2u);
    Tap(zeros[0]);
    Tap(zeros[0]); // the same piece again is no second selection
    EXPECT_FALSE(game->m_Selected2.Lock());
    Tap(ones[0]);
    Tap(ones[1]); // a third piece while two are shown is ignored
    EXPECT_EQ(game->m_Selected2.Lock(), ones[0]);
    Frames(20);
    EXPECT_FALSE(game->m_Selected1.Lock());
    EXPECT_EQ(game->m_Pairs, 2);

    Pick(zeros[1], zeros[0]);
    EXPECT_EQ(game->m_Pairs, 1);
    EXPECT_EQ(Raised("OnPairCollected"), 1);
    EXPECT_TRUE(zeros[0]->GetTag().empty());
    Frames(10); // the "End" scenarios end and the collect effects fly
    EXPECT_EQ(Sparks(), 2);
    Tap(zeros[0]); // a collected piece is not selected again
    EXPECT_FALSE(game->m_Selected1.Lock());

    Pick(ones[1], ones[0]);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    Frames(640); // each effect copy goes 10 s after its flight began
    EXPECT_EQ(Sparks(), 0);
}

TEST_F(MemoTest, ASkipFinishesIt)
{
    Tap(OfType(0)[0]);
    ExpectSolvedAfterSkip(game, [this] { return game->IsFinished(); });
}

TEST_F(MemoTest, APauseAndAResumeNeitherDealAgainNorBringCollectedPairsBack)
{
    Pick(OfType(1)[0], OfType(1)[1]);
    const std::string before = Board();
    EXPECT_EQ(game->m_Pairs, 1);
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), before);
    Pick(OfType(0)[0], OfType(0)[1]); // each piece answers a tap once
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MemoTest, ASaveInTheMiddleLoadsIntoTheSameBoard)
{
    Pick(OfType(1)[0], OfType(1)[1]);
    Frames(10);
    Tap(OfType(0)[0]);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Tap(OfType(0)[1]); // plays on from the loaded selection
    Frames(20);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(MemoTest, ABoardSavedWhilePausedIsNotDealtAgainWhenResumed)
{
    Pick(OfType(1)[0], OfType(1)[1]);
    game->PauseGame();
    const std::string before = Board();
    const std::string saved = Save(SaveForm::Binary);
    Open(saved, SaveForm::Binary);
    EXPECT_EQ(Board(), before);
    Pick(OfType(0)[0], OfType(0)[1]);
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
