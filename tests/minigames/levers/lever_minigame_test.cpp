// The lever minigame, the example of docs/contributing.md: a pull solves it through its move, a pull is
// dropped while a turn plays, a skip finishes it, the saved board comes back; and the page quotes these
// files as they are.
#include "../framework/minigame_fixture.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/levers/lever_minigame.h"
#include "minigames/levers/register_levers.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

TEST(ContributingPageTest, TheMinigameSnippetsAreTheCompiledExample)
{
    const std::string here = __FILE__;
    const std::string root = here.substr(0, here.rfind("/tests/minigames/levers/"));
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string page = read(root + "/docs/contributing.md");
    ASSERT_FALSE(page.empty());
    for (const char* file :
         {"lever_minigame.h", "lever_minigame.cpp", "register_levers.cpp", "levers_references.cpp"}) {
        SCOPED_TRACE(file);
        const std::string code = read(root + "/tests/minigames/levers/" + file);
        ASSERT_FALSE(code.empty());
        EXPECT_NE(page.find("```cpp\n" + code + "```\n"), std::string::npos)
            << "the page does not quote it whole";
    }
}

} // namespace MinigameTest
