// Every board of the demo's "Puzzles" page skipped to its finish, then pressed, dragged and hovered over a
// grid of points of the screen: a finished game takes no input, so the board's saved form after the presses
// is the one it had at the finish (the lantern's pieces, which still turn on a click after the finish,
// excepted, and the clockwork and the music box, whose motors go on turning their gears after the finish).
// The presses also reach the game past its hit test: the door's handle, a plain panel wired to the game, the
// picklock's tray button, the bells counted by a sequence object.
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

// Boards whose motors go on turning the gears of their trains after the finish, as the gears' game does, so
// that their saved angles change without a press. Compared but for the angles, their rows pass with the
// finish's lock of the gears and the hit test's block both taken out: this table's presses move none of
// their gears, and such a row would prove nothing.
bool TurnsOnAfterTheFinish(const std::string& name)
{
    return name == "puzzles_gears_ClockworkHolder" || name == "puzzles_gears_MusicBoxHolder";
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
    if (TurnsOnAfterTheFinish(Board().name))
        GTEST_SKIP()
            << "its motors turn its gears on after the finish, and the presses here reach none of them";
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
    // The bead tray and the tiles of the match collection are hidden-object minigames, which take no skip:
    // the collection's hidden-object round ends them.
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        if (!game->IsFinished())
            GTEST_SKIP() << game->GetName() << " is not finished by its skip alone ("
                         << (game->IsHOMinigame()      ? "a hidden-object round"
                             : game->GetDontTouchHUD() ? "a game another drives"
                             : !game->IsActive()       ? "a game that never started"
                                                       : "its skip ran out")
                         << ")";
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        if (game->TakesInputWhenFinished())
            GTEST_SKIP() << game->GetName() << " takes input after its finish: its pieces still turn when "
                         << "clicked after a solve by play or by skip, and the game stays finished";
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
