// The lever minigame, the framework's test game of a move runner (docs/contributing.md quotes it): a pull
// solves it through its move, a pull is dropped while a turn plays, a skip finishes it, the saved board
// comes back.
#include "../framework/minigame_fixture.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/levers/lever_minigame.h"
#include "minigames/levers/register_levers.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

namespace MinigameTest {

using namespace Tovik;

namespace {

bool LeversReady()
{
    static const bool ready = [] {
        if (!ClassesReady())
            return false;
        RegisterLeversClasses();
        return InitializeReflection();
    }();
    return ready;
}

class LeverMinigameTest : public MinigameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LeversReady());
        MinigameFixture::SetUp();
        game = MakeAs<CLeverMinigame>("CLeverMinigame", "levers");
        for (int i = 0; i < 3; ++i) {
            levers.push_back(MakeAs<CMinigameObject>("CMinigameObject", "lever", game));
            levers.back()->SetPosition({float(i) * 50.0f, 0.0f});
        }
        game->m_BoardState = "110";
    }
    void Pull(size_t lever) { levers[lever]->FireTrigger("OnMouseLeftButtonDown"); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            game->Update(1.0f / 60.0f);
    }

    MinigameLibraryScope library;
    std::shared_ptr<CLeverMinigame> game;
    std::vector<std::shared_ptr<CMinigameObject>> levers;
};

} // namespace

TEST_F(LeverMinigameTest, APullSolvesTheBoardWhenItsTurnEnds)
{
    game->StartGame();
    Pull(0);
    EXPECT_TRUE(game->IsBusy());
    Pull(2); // dropped: a turn plays
    EXPECT_EQ(game->m_BoardState, "000");
    EXPECT_FALSE(game->IsFinished());
    Frames(30);
    EXPECT_FALSE(game->IsBusy());
    EXPECT_TRUE(game->IsFinished());
    EXPECT_FALSE(game->WasSkipped());
}

TEST_F(LeverMinigameTest, ASkipFinishesAndAPauseKeepsTheBoard)
{
    game->StartGame();
    game->PauseGame();
    game->StartGame(); // the set-up runs once since load
    EXPECT_EQ(game->m_BoardState, "110");
    game->SkipGame();
    game->FinishFlight();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->m_BoardState, "000");
}

TEST_F(LeverMinigameTest, AShuffleIsMadeOfPullsAndABadSavedBoardIsNotApplied)
{
    game->m_BoardState = "12";
    game->m_ShuffleSteps = 4;
    srand(2);
    game->StartGame();
    EXPECT_EQ(game->m_BoardState.size(), 3u);
    EXPECT_EQ(game->m_BoardState.find_first_not_of("01"), std::string::npos);
}

} // namespace MinigameTest
