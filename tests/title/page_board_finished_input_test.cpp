// Every board of the demo's "Puzzles" page brought to its finish, by its own skip or by its own finish (the
// call a solve by play ends in), then put through every gesture of the pass: the pointer hovered over,
// pressed and released on, and dragged from each widget of the board shown, by touch and by mouse (where a
// press picks a piece up), a grid of points of the screen pressed and dragged, and every key pressed and
// typed. A finished game takes no input, whatever the widget's class: after each gesture the board's saved
// form is the one it had at the finish, and no sound was played (the lantern's pieces, which still turn on a
// click after the finish, excepted). Its animations have come to rest: the clockwork's and the music box's
// motors turn no gear after the finish. The presses also reach the game past its hit test: the door's
// handle, a plain panel wired to the game, the picklock's tray button, the bells counted by a sequence
// object. A drag of a piece under way when the board is finished by its own finish from a frame (as a timer
// finishes it) ends with the finish: the piece stays where it stood at the finish and the rest of the drag
// moves it no more.
#include "page_boards.h"
#include "title_board.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "input/key_codes.h"
#include "minigames/framework/base_minigame.h"
#include "support/hierarchy_answers.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace TitleTest {
namespace page_board_finished_input {

using namespace Tovik;

constexpr float kStep = 1.0f / 30.0f;
// A skip's own solve ends well before the base's longest wait on every board of the page.
constexpr int kSkipFrames = int(40.0f / kStep);

const std::vector<SPageBoard>& Boards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards());
    return *boards;
}

// How the board is brought to its finish.
enum class FinishBy { TheSkip, ItsOwnFinish };

// The sounds played while it lives: the mechanics cues and the sounds played by name, passed on to the
// answers installed before.
class SoundRecorder {
public:
    SoundRecorder()
    {
        m_project->playMechanicsSound = [this](const std::shared_ptr<CHierarchy>& map,
                                               const std::string& cue) {
            played.push_back("cue " + cue);
            return m_project->previous && m_project->previous->PlayMechanicsSound(map, cue);
        };
        m_audio->playSound = [this](const std::string& name) {
            played.push_back("sound " + name);
            return m_audio->previous ? m_audio->previous->PlaySound(name) : nullptr;
        };
    }
    std::vector<std::string> played;

private:
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> m_project;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyAudio> m_audio;
};

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

class PageBoardFinishedInputTest : public TitleBoardTest,
                                   public ::testing::WithParamInterface<std::tuple<size_t, FinishBy>> {
protected:
    const SPageBoard& Board() const { return Boards()[std::get<0>(GetParam())]; }
    FinishBy How() const { return std::get<1>(GetParam()); }
    // The board's map read from its text, its games started, and a frame.
    void OpenTheBoard()
    {
        const std::string text = BoardText(Board());
        ASSERT_FALSE(text.empty()) << Board().name;
        map = CHierarchy::Create(false);
        map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(text, PageMaps()[Board().map].name), true,
                             PageMaps()[Board().map].name);
        map->Activate();
        TovikPuzzleBoards::StartGames(map->GetRoot());
        Frame(kStep);
    }
    std::vector<std::shared_ptr<CBaseMinigame>> Games() const { return BoardGames(map); }
    bool AllFinished() const { return AllBoardGamesFinished(map); }
    // The widgets of the board shown at the finish, each with its centre on the screen.
    std::vector<std::pair<std::string, vec2>> ShownWidgets() const
    {
        std::vector<std::pair<std::string, vec2>> shown;
        auto found = map->FindObjectsOfClass(CWidget::GetStaticClass());
        for (uint32_t i = 0; found && i < found->Count(); ++i) {
            auto widget = CastByClassDescriptor<CWidget>(found->GetObjectAt(i));
            // The way back keeps its input (its hover sound included) whatever the board's state.
            if (!widget || !widget->IsVisibleInTree() || CastByClassDescriptor<CBaseMinigame>(widget) ||
                CBaseMinigame::IsWayBack(widget))
                continue;
            const vec2 at = ScreenPositionOf(widget);
            if (at.x >= 1.0f && at.y >= 1.0f && at.x < 1024.0f && at.y < 768.0f)
                shown.emplace_back(widget->GetName() + " (" + widget->GetClass()->GetName() + ")", at);
        }
        return shown;
    }

    std::string finished;
    std::unique_ptr<SoundRecorder> sounds;

    // After the gesture: the board as it was at the finish, and no sound. False (with the failure) at the
    // first gesture that changed it.
    bool Unchanged(const std::string& gesture)
    {
        for (int frame = 0; frame < 2; ++frame)
            Frame(kStep);
        const std::string after = Save(MinigameTest::SaveForm::Xml);
        if (after == finished && sounds->played.empty())
            return true;
        size_t at = 0;
        while (at < after.size() && at < finished.size() && after[at] == finished[at])
            ++at;
        const size_t from = at > 300 ? at - 300 : 0;
        ADD_FAILURE() << Board().name << ": " << gesture << " reached the finished board"
                      << (sounds->played.empty() ? "" : "; sounds played: " + Joined(sounds->played))
                      << (after == finished ? ""
                                            : "\nits saved form differs at byte " + std::to_string(at) +
                                                  "\nat the finish: " + finished.substr(from, 400) +
                                                  "\nafter: " + after.substr(from, 400));
        return false;
    }
    // Every widget shown hovered, pressed and released on, and dragged from.
    bool EveryWidgetPressed(const std::string& input)
    {
        for (const auto& [name, at] : ShownWidgets()) {
            MoveTo(at, 2);
            if (!Unchanged(input + " hover over " + name))
                return false;
            Tap(at);
            if (!Unchanged(input + " press on " + name))
                return false;
            Drag(at, at + vec2{60.0f, 35.0f}, 3);
            if (!Unchanged(input + " drag of " + name))
                return false;
        }
        return true;
    }
};

TEST_P(PageBoardFinishedInputTest, AFinishedBoardTakesNoPressDragOrHover)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    const std::vector<std::shared_ptr<CBaseMinigame>> games = Games();
    if (games.empty())
        GTEST_SKIP() << "no minigame on the board";
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        if (game->IsActive() && !game->GetDontTouchHUD() && !game->IsHOMinigame()) {
            if (How() == FinishBy::TheSkip)
                game->SkipGame();
            else
                game->FinishGame();
        }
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
    finished = Save(MinigameTest::SaveForm::Xml);
    sounds = std::make_unique<SoundRecorder>();
    for (int frame = 0; frame < 30; ++frame)
        Frame(kStep);
    ASSERT_TRUE(Unchanged("nothing (the finished board's frames)")) << "the finished board still animates";

    ASSERT_TRUE(EveryWidgetPressed("by touch"));
    for (int point = 0; point < 24; ++point) {
        const vec2 at{120.0f + 160.0f * float(point % 6), 120.0f + 170.0f * float(point / 6)};
        Tap(at);
        Drag(at, at + vec2{60.0f, 35.0f}, 3);
    }
    ASSERT_TRUE(Unchanged("the grid's presses and drags"));
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    for (int key = int(KEY_RIGHT); key <= int(KEY_DEVICE_4); ++key) {
        low->OnKeyDown(key, 0);
        Frame(kStep);
        low->OnKeyUp(key, 0);
    }
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789 \r"))
        low->OnChar(uint32_t(c));
    Frame(kStep);
    ASSERT_TRUE(Unchanged("every key pressed and typed"));
    UseMouseInput();
    ASSERT_TRUE(EveryWidgetPressed("by mouse"));
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardFinishedInputTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(FinishBy::TheSkip, FinishBy::ItsOwnFinish)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, FinishBy>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == FinishBy::TheSkip ? "_bySkip"
                                                                                  : "_byOwnFinish");
                         });

// A piece of the board taken by a drag, and the board finished while the drag runs, as a timer or a frame's
// update finishes it: the drag ends with the finish, the piece stays where it stood (or goes back where it
// was taken, as its game puts back a piece whose drag is cancelled), and the rest of the drag, carried on and
// let go, moves it no more.
class PageBoardDragAtTheFinishTest : public PageBoardFinishedInputTest {};

TEST_P(PageBoardDragAtTheFinishTest, ADragUnderWayAtTheFinishEndsWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
    std::vector<std::shared_ptr<CBaseMinigame>> playing;
    for (const std::shared_ptr<CBaseMinigame>& game : Games())
        if (game->IsActive() && !game->IsFinished() && !game->GetDontTouchHUD() && !game->IsHOMinigame() &&
            !game->TakesInputWhenFinished())
            playing.push_back(game);
    if (playing.empty())
        GTEST_SKIP() << "no game on the board that a finish shuts";
    const auto underAGame = [&](const std::shared_ptr<CWidget>& widget) {
        for (HierarchyObjectPtr object = widget; object; object = object->GetParentObject())
            for (const std::shared_ptr<CBaseMinigame>& game : playing)
                if (object == game)
                    return true;
        return false;
    };
    auto low = GameTest::LowLevelInput();
    ASSERT_TRUE(low);
    // The first piece of the board shown that a drag carries along with the pointer.
    auto found = map->FindObjectsOfClass(CWidget::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto piece = CastByClassDescriptor<CWidget>(found->GetObjectAt(i));
        if (!piece || !piece->IsVisibleInTree() || CastByClassDescriptor<CBaseMinigame>(piece) ||
            !underAGame(piece))
            continue;
        std::set<int> gestures;
        piece->GetExpectedGestures(gestures);
        const vec2 at = ScreenPositionOf(piece);
        if (gestures.count(GESTURE_DRAG) == 0 || at.x < 40.0f || at.y < 40.0f || at.x > 900.0f ||
            at.y > 650.0f)
            continue;
        const vec2 stood = piece->GetWorldPosition();
        MoveTo(at, 2);
        low->OnMouseButtonDown(at, 0, 0);
        Frame(kStep);
        MoveTo(at + vec2{40.0f, 25.0f}, 4);
        const vec2 carried = piece->GetWorldPosition();
        if (std::fabs(carried.x - stood.x) < 10.0f && std::fabs(carried.y - stood.y) < 10.0f) {
            // Not carried along (a drag that turns, or no drag at all): let go, and the next piece.
            low->OnMouseButtonUp(pointer, 0, 0);
            Frame(kStep);
            if (std::find_if(playing.begin(), playing.end(), [](const auto& g) { return g->IsFinished(); }) !=
                playing.end())
                GTEST_SKIP() << "a drag finished the board";
            continue;
        }
        SCOPED_TRACE(piece->GetName() + " (" + piece->GetClass()->GetName() + ")");
        for (const std::shared_ptr<CBaseMinigame>& game : playing)
            game->FinishGame();
        Frame(kStep);
        const vec2 atTheFinish = piece->GetWorldPosition();
        MoveTo(at + vec2{120.0f, 75.0f}, 4);
        // Carried on, it would stand as far on as the pointer went.
        const vec2 followed = atTheFinish + vec2{80.0f, 50.0f};
        const vec2 held = piece->GetWorldPosition();
        EXPECT_GT(std::hypot(held.x - followed.x, held.y - followed.y), 20.0f)
            << "the rest of the drag carries it on, to (" << held.x << ", " << held.y << ")";
        low->OnMouseButtonUp(pointer, 0, 0);
        for (int frame = 0; frame < 30; ++frame)
            Frame(kStep);
        // Where it stood at the finish, or where it was taken (a game that puts a piece whose drag is
        // cancelled back in its place).
        const vec2 now = piece->GetWorldPosition();
        const auto near = [&now](const vec2& p) {
            return std::fabs(now.x - p.x) < 1.0f && std::fabs(now.y - p.y) < 1.0f;
        };
        EXPECT_TRUE(near(atTheFinish) || near(stood))
            << "let go, it is at (" << now.x << ", " << now.y << "); it stood at (" << atTheFinish.x << ", "
            << atTheFinish.y << ") at the finish and at (" << stood.x << ", " << stood.y
            << ") before the drag";
        return;
    }
    GTEST_SKIP() << "no piece of the board that a drag carries";
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardDragAtTheFinishTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(FinishBy::ItsOwnFinish)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, FinishBy>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name);
                         });

} // namespace page_board_finished_input
} // namespace TitleTest
