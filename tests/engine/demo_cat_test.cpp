// The collector's edition's cat on the garden wall, a puzzle beside the story, played through the real
// shell from a saved stage: never the hint's answer while the player has not opened it; a click leads to the
// frozen pond behind the wall, the labyrinth whose direction buttons enter the cat's slides and whose GO
// sets it sliding, with the HUD's minigame controls; the hint sends one good move (Clear for a program that
// went another way, else the next slide of the way, and GO at last); the run to the basket leads back into
// the garden, where the cat sits content; a program left in the middle is found again after a restart; and
// a standard edition has no cat at all.
#include "demo_puzzles.h"

#include "game/hud/hud.h"
#include "reflection/property.h"
#include "title/labyrinth_minigame.h"

using namespace Tovik;

namespace {

constexpr int kCatX = 930 + 36;
constexpr int kCatY = 440 + 30;
// The cells of the pond: 48 units square from the pond's top left corner; the cat starts in row 1, column 0
// and its basket is in row 9, column 9.
constexpr float kPondX = 232;
constexpr float kPondY = 104;
constexpr float kCell = 48;

struct DemoCatTest : DemoTest::DemoFixture {
    std::shared_ptr<CWidget> Cat() const { return InGarden<CWidget>("CollectorsCat.Cat"); }
    std::shared_ptr<CWidget> CatAtHome() const { return InGarden<CWidget>("CollectorsCat.CatAtHome"); }
    std::shared_ptr<CLabirinthMinigame> Labyrinth() const
    {
        return In<CLabirinthMinigame>("Cat", "Garden_Cat.CatScene.CatLabyrinth");
    }
    template <class T> std::shared_ptr<T> OnThePond(const std::string& name) const
    {
        return In<T>("Cat", "Garden_Cat.CatScene.CatLabyrinth." + name);
    }
    std::vector<std::string> Program() const
    {
        std::vector<std::string> moves;
        for (const auto& slot : Labyrinth()->GetSlots())
            if (!slot->GetTag().empty())
                moves.push_back(slot->GetTag());
        return moves;
    }
    void Press(const std::string& button)
    {
        std::shared_ptr<CWidget> widget = OnThePond<CWidget>(button);
        ASSERT_TRUE(widget) << button;
        const vec2 at = widget->GetWorldPosition() + vec2{widget->GetWidth() / 2, widget->GetHeight() / 2};
        Click(int(at.x), int(at.y));
        Play(1.0 / 30);
    }
    // The cat leads to its puzzle, set going on the way in, with the HUD's controls and its help line.
    void OpenThePuzzle()
    {
        Click(kCatX, kCatY);
        ASSERT_NO_FATAL_FAILURE(WaitFor("Cat"));
        std::shared_ptr<CLabirinthMinigame> game = Labyrinth();
        ASSERT_TRUE(game);
        EXPECT_TRUE(game->IsRunning());
        EXPECT_TRUE(game->IsShownByHUD());
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        ASSERT_TRUE(hud && hud->m_HelpLabel.Lock() && hud->m_MGSkipParent.Lock());
        EXPECT_EQ(hud->m_HelpLabel.Lock()->GetText(), "CAT_HELP");
        EXPECT_TRUE(hud->m_MGSkipParent.Lock()->IsVisibleInTree()) << "the skip applies";
    }
    void UntilTheRunEnds()
    {
        for (int frames = 0; Labyrinth()->IsProgramRunning() && frames < 600; ++frames)
            Play(1.0 / 30);
        ASSERT_FALSE(Labyrinth()->IsProgramRunning()) << "the cat still slides after twenty seconds";
    }
    // Solved, not skipped: back in the garden, where the cat sits content and leads nowhere, and the hero
    // remarks on it.
    void ExpectTheCatHome(const DemoTest::FinishRecorder& recorder)
    {
        std::shared_ptr<CLabirinthMinigame> game = Labyrinth();
        EXPECT_TRUE(game->IsFinished());
        ASSERT_EQ(recorder.finishes.size(), 1u);
        EXPECT_NE(recorder.finishes.back(), CBaseMinigame::kResultSkip) << "solved, not skipped";
        EXPECT_EQ(game->GetRow(), CLabirinthMinigame::kGoalRow);
        EXPECT_EQ(game->GetColumn(), CLabirinthMinigame::kGoalColumn);
        std::shared_ptr<CPanel> cat = game->m_hook.Lock();
        ASSERT_TRUE(cat);
        EXPECT_EQ(cat->GetPosition().x, kPondX + 9 * kCell);
        EXPECT_EQ(cat->GetPosition().y, kPondY + 9 * kCell) << "the cat is in its basket";
        ASSERT_NO_FATAL_FAILURE(WaitFor("Garden"));
        EXPECT_FALSE(Cat()->IsVisibleInTree());
        EXPECT_TRUE(CatAtHome()->IsVisibleInTree());
        std::shared_ptr<CLabel> remark = InHud<CLabel>("HUD.HeroRemark.RemarkText");
        ASSERT_TRUE(remark);
        EXPECT_TRUE(remark->IsVisibleInTree());
        EXPECT_EQ(remark->GetText(), "CAT_HOME");
    }
};

TEST_F(DemoCatTest, TheCatIsNoStepOfTheStoryAndTheHintsMovesBringItToItsBasket)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    ASSERT_TRUE(Cat() && CatAtHome() && Labyrinth());
    EXPECT_TRUE(Cat()->IsVisibleInTree()) << "the collector's edition's cat sits on the wall";
    EXPECT_FALSE(CatAtHome()->IsVisibleInTree());
    EXPECT_FALSE(Labyrinth()->IsActive()) << "the puzzle waits for the player";
    ASSERT_NO_FATAL_FAILURE(ExpectTheHintNotToLeadThrough(Cat()));
    ASSERT_NO_FATAL_FAILURE(ExpectTheCursorAndNoNameUnderThePointer(kCatX, kCatY, "Close Up", 500, 100));

    ASSERT_NO_FATAL_FAILURE(OpenThePuzzle());
    DemoTest::FinishRecorder recorder;
    // A slide the way does not take: the hint's first move clears it, then each press enters the next slide
    // of the way, and the last sets the cat sliding.
    ASSERT_NO_FATAL_FAILURE(Press("Up"));
    EXPECT_EQ(Program(), std::vector<std::string>{"up"});
    const std::vector<std::vector<std::string>> programs = {
        {}, {"right"}, {"right", "down"}, {"right", "down", "right"}, {"right", "down", "right", "down"}};
    std::shared_ptr<CLabirinthMinigame> game = Labyrinth();
    size_t next = 0;
    for (int press = 0; press < 60 && !game->IsProgramRunning() && !game->IsFinished(); ++press) {
        SCOPED_TRACE(press);
        const std::vector<std::string> before = Program();
        PressTheHint();
        if (Program() != before) {
            ASSERT_LT(next, programs.size());
            EXPECT_EQ(Program(), programs[next]) << "one good move a press";
            ++next;
        }
        Play(0.5);
    }
    EXPECT_EQ(next, programs.size());
    EXPECT_TRUE(game->IsProgramRunning() || game->IsFinished()) << "the hint's last move is GO";
    ASSERT_NO_FATAL_FAILURE(UntilTheRunEnds());
    ASSERT_NO_FATAL_FAILURE(ExpectTheCatHome(recorder));
}

TEST_F(DemoCatTest, TheCatsSlidesEnteredByClicksAreKeptOverARestartAndGOBringsItHome)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    ASSERT_NO_FATAL_FAILURE(OpenThePuzzle());
    // A way that does not reach the basket: the run ends elsewhere, the program is cleared and the cat is
    // back on its start.
    std::shared_ptr<CLabirinthMinigame> game = Labyrinth();
    ASSERT_NO_FATAL_FAILURE(Press("Down"));
    ASSERT_NO_FATAL_FAILURE(Press("Right"));
    ASSERT_NO_FATAL_FAILURE(Press("GO"));
    EXPECT_TRUE(game->IsProgramRunning());
    ASSERT_NO_FATAL_FAILURE(UntilTheRunEnds());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(Program().empty());
    EXPECT_EQ(game->GetRow(), 1);
    EXPECT_EQ(game->GetColumn(), 0);

    // Half the way entered, the puzzle left by the arrow and the game quit: after a restart the slides are
    // still in their slots.
    ASSERT_NO_FATAL_FAILURE(Press("Right"));
    ASSERT_NO_FATAL_FAILURE(Press("Down"));
    Click(24 + 48, 680 + 32);
    ASSERT_NO_FATAL_FAILURE(WaitFor("Garden"));
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(OpenThePuzzle());
    EXPECT_EQ(Program(), (std::vector<std::string>{"right", "down"}));

    DemoTest::FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(Press("Right"));
    ASSERT_NO_FATAL_FAILURE(Press("Down"));
    ASSERT_NO_FATAL_FAILURE(Press("GO"));
    ASSERT_NO_FATAL_FAILURE(UntilTheRunEnds());
    ASSERT_NO_FATAL_FAILURE(ExpectTheCatHome(recorder));
}

TEST_F(DemoCatTest, AStandardEditionHasNoCatOnTheWall)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    std::shared_ptr<IProperty> edition = Project()->FindProperty("is_ce", "");
    ASSERT_TRUE(edition);
    edition->SetBool(false);
    ASSERT_TRUE(Cat() && CatAtHome());
    EXPECT_FALSE(Cat()->IsVisibleInTree());
    EXPECT_FALSE(CatAtHome()->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(ExpectTheHintNotToLeadThrough(Cat()));
    // A click where the cat would sit leads nowhere.
    Click(kCatX, kCatY);
    Play(1.0);
    EXPECT_EQ(CurrentNode(), "Garden");
    EXPECT_FALSE(Labyrinth() && Labyrinth()->IsActive());
    edition->SetBool(true);
}

} // namespace
