// Every board of the demo's "Puzzles" page skipped to its finish, then pressed, dragged and hovered over a
// grid of points of the screen: a finished game takes no input, so the board's saved form after the presses
// is the one it had at the finish (the lantern's pieces, which still turn after the finish, excepted).
#include "page_boards.h"
#include "title_board.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/base_minigame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TitleTest {
namespace page_board_finished_input {

using namespace Tovik;

constexpr float kStep = 1.0f / 30.0f;
// A skip's own solve ends well before the base's longest wait on every board of the page.
constexpr int kSkipFrames = int(40.0f / kStep);

// Boards whose state a press still changes after the finish by a way the minigame base's hit test does not
// see, left to their games: the door puzzle's handle is a plain panel the map wires to the game's
// "HandleClicked"; the picklock and the bells read the pointer themselves; the clockwork and the music box
// turn their gears on after the finish.
bool LeftToItsGame(const std::string& name)
{
    for (const char* board :
         {"puzzles_locks_DoorPuzzleHolder", "puzzles_locks_PicklockHolder", "puzzles_memory_BellsHolder",
          "puzzles_gears_ClockworkHolder", "puzzles_gears_MusicBoxHolder"})
        if (name == board)
            return true;
    return false;
}

const std::vector<SPageBoard>& Boards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards());
    return *boards;
}

class PageBoardFinishedInputTest : public TitleBoardTest, public ::testing::WithParamInterface<size_t> {
protected:
    const SPageBoard& Board() const { return Boards()[GetParam()]; }
    std::vector<std::shared_ptr<CBaseMinigame>> Games() const
    {
        std::vector<std::shared_ptr<CBaseMinigame>> games;
        auto found = map->FindObjectsOfClass(CBaseMinigame::GetStaticClass());
        for (uint32_t i = 0; found && i < found->Count(); ++i)
            if (auto game = CastByClassDescriptor<CBaseMinigame>(found->GetObjectAt(i)))
                games.push_back(game);
        return games;
    }
    bool AllFinished() const
    {
        for (const std::shared_ptr<CBaseMinigame>& game : Games())
            if (!game->IsFinished())
                return false;
        return true;
    }
};

TEST_P(PageBoardFinishedInputTest, AFinishedBoardTakesNoPressDragOrHover)
{
    if (LeftToItsGame(Board().name))
        GTEST_SKIP() << "its game takes the press by a way of its own";
    const std::string text = BoardText(Board());
    ASSERT_FALSE(text.empty()) << Board().name;
    map = CHierarchy::Create(false);
    map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(text, PageMaps()[Board().map].name), true,
                         PageMaps()[Board().map].name);
    map->Activate();
    TovikPuzzleBoards::StartGames(map->GetRoot());
    Frame(kStep);
    const std::vector<std::shared_ptr<CBaseMinigame>> games = Games();
    if (games.empty())
        GTEST_SKIP() << "no minigame on the board";
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        if (game->IsActive() && !game->GetDontTouchHUD() && !game->IsHOMinigame())
            game->SkipGame();
    for (int frame = 0; frame < kSkipFrames && !AllFinished(); ++frame)
        Frame(kStep);
    if (!AllFinished())
        GTEST_SKIP() << "a game of the board is not finished by its skip alone (a hidden-object round, a "
                        "game another drives)";
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        if (game->TakesInputWhenFinished())
            GTEST_SKIP() << game->GetName() << " takes input after its finish";
    // The page's own wiring of the finish (a moment, then the arrow back) runs its course first.
    for (int frame = 0; frame < 150; ++frame)
        Frame(kStep);
    const std::string finished = Save(MinigameTest::SaveForm::Xml);
    for (int point = 0; point < 24; ++point) {
        const vec2 at{120.0f + 160.0f * float(point % 6), 120.0f + 170.0f * float(point / 6)};
        Tap(at);
        Drag(at, at + vec2{60.0f, 35.0f}, 3);
    }
    for (int frame = 0; frame < 60; ++frame)
        Frame(kStep);
    const std::string after = Save(MinigameTest::SaveForm::Xml);
    size_t at = 0;
    while (at < after.size() && at < finished.size() && after[at] == finished[at])
        ++at;
    const size_t from = at > 300 ? at - 300 : 0;
    EXPECT_EQ(after == finished, true)
        << Board().name << " differs at byte " << at << "\nat the finish: " << finished.substr(from, 400)
        << "\nafter the presses: " << after.substr(from, 400);
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardFinishedInputTest, ::testing::Range(size_t(0), Boards().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(Boards()[info.param].name);
                         });

} // namespace page_board_finished_input
} // namespace TitleTest
