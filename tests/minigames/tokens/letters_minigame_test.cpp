// The letters minigame: letters used on letter boxes (the use the hand makes of the letter it holds) fill
// the normal boxes first; once every letter is boxed and every named normal box holds its letter, the
// special boxes open and the normal ones lock, and the second part finishes the game the same way. A skip
// fills the named boxes first, then the empty ones; a save in the middle keeps the part and the boxes.
#include "../kit/minigame_kit.h"

#include "minigames/tokens/letters_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kLetters = 92;

std::string LettersGuid(int n)
{
    return Guid(kLetters, n);
}

std::string BoxAt(const std::string& name, int id, int x, const std::string& wants, bool special)
{
    return Object(name, "CLetterItemBox", LettersGuid(id),
                  SquareAt(x, special ? 500 : 300) + Property("Item Pattern Name", "L") +
                      Property("Good Item Pattern Name", wants) +
                      Property("Special Box", special ? "1" : "0"));
}

std::string LetterAt(const std::string& name, int id, int x, const std::string& special)
{
    return Object(name, "CLetterItem", LettersGuid(id),
                  SquareAt(x, 100, 60) + Property("Texture Name", name + ".png") +
                      Property("Second Texture Name", name + "_gold.png") +
                      Property("Special Name", special));
}

// Normal boxes N1 (wants "A") and N2 (wants nothing), special boxes S1 (wants "B") and S2 (wants nothing);
// the letters LA and LB.
std::string LettersMap()
{
    return Map(
        Object("Board", "CHierarchyRoot", LettersGuid(1), "",
               Object("Game", "CLettersMinigame", LettersGuid(2), "",
                      BoxAt("N1", 10, 100, "A", false) + BoxAt("N2", 11, 300, "", false) +
                          BoxAt("S1", 12, 100, "B", true) + BoxAt("S2", 13, 300, "", true) +
                          LetterAt("LA", 20, 100, "A") + LetterAt("LB", 21, 300, "B") +
                          EventLogs(kLetters, 3, {"OnFinished", "OnSkipped", "OnFirstPartCompleted"}))));
}

} // namespace

class LettersTest : public MinigameKit {
protected:
    std::shared_ptr<CLettersMinigame> game;
    std::shared_ptr<CLetterItemBox> n1, n2, s1, s2;
    std::shared_ptr<CLetterItem> la, lb;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(LettersMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CLettersMinigame>("Board.Game");
        n1 = Find<CLetterItemBox>("Board.Game.N1");
        n2 = Find<CLetterItemBox>("Board.Game.N2");
        s1 = Find<CLetterItemBox>("Board.Game.S1");
        s2 = Find<CLetterItemBox>("Board.Game.S2");
        la = Find<CLetterItem>("Board.Game.LA");
        lb = Find<CLetterItem>("Board.Game.LB");
        ASSERT_TRUE(game && n1 && n2 && s1 && s2 && la && lb);
        Start(game);
    }
    // Each box's letter and the part: "LA LB - - 1".
    std::string Board() const
    {
        std::string board;
        for (const auto& box : {n1, n2, s1, s2}) {
            std::shared_ptr<CItem> item = box->GetInsertedItem();
            board += (item ? item->GetName() : std::string("-")) + " ";
        }
        return board + (game->m_FirstPartCompleted ? "1" : "0");
    }
    std::string Open() const
    {
        std::string open;
        for (const auto& box : {n1, n2, s1, s2})
            open += box->GetNoInput() ? '0' : '1';
        return open;
    }
};

TEST_F(LettersTest, TheFirstPartOpensTheSpecialBoxesAndTheSecondFinishes)
{
    EXPECT_EQ(Open(), "1100");
    n2->UseOnObject(la); // N2 wants nothing: any letter, but LB is still unboxed
    n1->UseOnObject(lb); // N1 wants A: the part stays open
    Frame();
    EXPECT_EQ(Raised("OnFirstPartCompleted"), 0);
    n1->m_InsertedItem.Reset(); // the letters taken back into the hand
    n2->m_InsertedItem.Reset();
    n1->UseOnObject(la);
    n2->UseOnObject(lb);
    Frame();
    EXPECT_EQ(Raised("OnFirstPartCompleted"), 1);
    EXPECT_EQ(Open(), "0011");
    EXPECT_FALSE(game->IsFinished());
    EXPECT_EQ(la->m_IconImage, "LA.png");
    n2->m_InsertedItem.Reset();
    s1->UseOnObject(lb);
    EXPECT_EQ(lb->m_IconImage, "LB_gold.png"); // a special box shows the second texture
    Frame();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Open(), "0000");
    EXPECT_EQ(Raised("OnFirstPartCompleted"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(LettersTest, NamesCompareExactly)
{
    EXPECT_TRUE(n1->IsGoodLetterName("A"));
    EXPECT_FALSE(n1->IsGoodLetterName("a"));
    EXPECT_FALSE(n1->IsGoodLetterName("A "));
    EXPECT_FALSE(n1->IsGoodLetterName(""));
}

TEST_F(LettersTest, ASkipPutsTheWantedLettersFirstThenFillsTheEmptyBoxesAndFinishes)
{
    n2->UseOnObject(la);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "LA - LB - 0"; });
}

TEST_F(LettersTest, ASaveInTheMiddleKeepsThePartAndTheBoxes)
{
    n1->UseOnObject(la);
    n2->UseOnObject(lb);
    Frame();
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    n2->m_InsertedItem.Reset();
    s1->UseOnObject(lb);
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(LettersTest, APauseAndResumeKeepTheBoxesAndThePart)
{
    n1->UseOnObject(la);
    n2->UseOnObject(lb);
    Frame();
    game->PauseGame();
    game->StartGame();
    Frame();
    EXPECT_EQ(Board(), "LA LB - - 1");
    EXPECT_EQ(Open(), "1100"); // a start opens the normal boxes; the second part's rules stay
    EXPECT_EQ(Raised("OnFirstPartCompleted"), 1);
    n2->m_InsertedItem.Reset();
    s1->UseOnObject(lb);
    Frame();
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest
