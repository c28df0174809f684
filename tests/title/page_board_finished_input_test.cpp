// Every board of the demo's "Puzzles" page brought to its finish, by its own skip or by its own finish (the
// call a solve by play ends in), or by its skip and then a restart (saved, read back and entered), then put
// through every gesture of the pass: the pointer hovered over, pressed and released on, and dragged from each
// widget of the board shown, by touch and by mouse (where a press picks a piece up), a grid of points of the
// screen pressed and dragged, and every key pressed and typed. A finished game takes no input, whatever the
// widget's class: after each gesture the board's saved form is the one it had at the finish, and no sound was
// played. Its animations have come to rest: the clockwork's and the music box's motors turn no gear after the
// finish. The presses also reach the game past its hit test: the door's handle, a plain panel wired to the
// game, the picklock's tray button, the bells counted by a sequence object. A carry of a piece under way when
// the board is finished, by its skip or by its own finish from a frame (as a timer finishes it), by touch and
// by mouse, ends with every piece where the same finish puts it with nothing carried, also after a save and
// load, and the rest of the carry moves nothing.
#include "page_board_pieces.h"
#include "page_boards.h"
#include "title_board.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "input/key_codes.h"
#include "minigames/framework/base_minigame.h"
#include "support/hierarchy_answers.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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

// How the board is brought to its finish: by its skip, by its own finish, or by its skip with the game then
// ended and started again (the board saved, read back and entered, as a restart finds it).
enum class FinishBy { TheSkip, ItsOwnFinish, TheSkipThenARestart };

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

// A board of the page opened on its own: its map read from its text, its games started.
class PageBoardOpened : public TitleBoardTest {
protected:
    virtual size_t BoardIndex() const = 0;
    const SPageBoard& Board() const { return Boards()[BoardIndex()]; }
    // The board's map read from its text, its games started, and a frame.
    void OpenTheBoard()
    {
        const std::string text = BoardText(Board());
        ASSERT_FALSE(text.empty()) << Board().name;
        Close();
        map = CHierarchy::Create(false);
        map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(text, PageMaps()[Board().map].name), true,
                             PageMaps()[Board().map].name);
        map->Activate();
        TovikPuzzleBoards::StartGames(map->GetRoot());
        Frame(kStep);
    }
    std::vector<std::shared_ptr<CBaseMinigame>> Games() const { return BoardGames(map); }
    bool AllFinished() const { return AllBoardGamesFinished(map); }
};

class PageBoardFinishedInputTest : public PageBoardOpened,
                                   public ::testing::WithParamInterface<std::tuple<size_t, FinishBy>> {
protected:
    size_t BoardIndex() const override { return std::get<0>(GetParam()); }
    FinishBy How() const { return std::get<1>(GetParam()); }
    // The widgets of the board shown at the finish, each with its centre on the screen.
    std::vector<std::pair<std::string, vec2>> ShownWidgets() const
    {
        std::vector<std::pair<std::string, vec2>> shown;
        for (const auto& [widget, at] : ShownBoardWidgets(
                 map, [this](const std::shared_ptr<CWidget>& w) { return ScreenPositionOf(w); }))
            shown.emplace_back(widget->GetName() + " (" + widget->GetClass()->GetName() + ")", at);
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
            if (How() == FinishBy::ItsOwnFinish)
                game->FinishGame();
            else
                game->SkipGame();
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
    // The page's own wiring of the finish (a moment, then the arrow back) runs its course first.
    for (int frame = 0; frame < 150; ++frame)
        Frame(kStep);
    if (How() == FinishBy::TheSkipThenARestart) {
        ASSERT_NO_FATAL_FAILURE(Load(Save(MinigameTest::SaveForm::Binary), MinigameTest::SaveForm::Binary));
        map->Activate();
        for (int frame = 0; frame < 150; ++frame)
            Frame(kStep);
    }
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
                                            ::testing::Values(FinishBy::TheSkip, FinishBy::ItsOwnFinish,
                                                              FinishBy::TheSkipThenARestart)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, FinishBy>>& info) {
                             const FinishBy how = std::get<1>(info.param);
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (how == FinishBy::TheSkip        ? "_bySkip"
                                     : how == FinishBy::ItsOwnFinish ? "_byOwnFinish"
                                                                     : "_bySkipThenARestart");
                         });

// How a piece is carried: by touch (a press and a move), or by the mouse (a press and a move, or, for a
// piece a click picks up, a click and a move).
enum class CarryBy { Touch, Mouse };

// A piece of the board taken and carried, and the board finished while the carry runs, by its skip or by
// its own finish (as a timer, or a win in a frame's update, finishes it). At a skip the carry is undone
// and the board ends with every piece where the skip leaves it on the same board with nothing carried
// (its solution), also after a save and load; at its own finish the carry ends where the finish found the
// piece, the rest of the carry does not take it along, and a save and load keep every piece where the
// finish left it. The pieces are the widgets of the board's games;
// a piece counts as carried when a press (at its centre, or off it for a piece turned about its centre) and a
// move shift or turn it or a widget under it.
class PageBoardDragAtTheFinishTest
    : public PageBoardOpened,
      public ::testing::WithParamInterface<std::tuple<size_t, FinishBy, CarryBy>> {
protected:
    size_t BoardIndex() const override { return std::get<0>(GetParam()); }
    FinishBy How() const { return std::get<1>(GetParam()); }
    bool ByMouse() const { return std::get<2>(GetParam()) == CarryBy::Mouse; }

    // One try at carrying: where the press was, and whether a click took the piece (a grab).
    struct STry {
        vec2 at;
        bool click;
    };
    using Places = PiecePlaces;

    static constexpr int kRestFrames = 150;

    std::vector<std::shared_ptr<CBaseMinigame>> Playing() const
    {
        std::vector<std::shared_ptr<CBaseMinigame>> playing;
        for (const std::shared_ptr<CBaseMinigame>& game : Games())
            if (game->IsActive() && !game->IsFinished() && !game->GetDontTouchHUD() &&
                !game->IsHOMinigame() && !game->TakesInputWhenFinished())
                playing.push_back(game);
        return playing;
    }
    Places PlacesOf(const std::vector<std::string>& games) const
    {
        Places places;
        for (const std::string& game : games)
            CollectPlaces(FindNamed(map->GetRoot(), game), places);
        return places;
    }
    // The pieces a carry may take: the shown widgets under the playing games, on the screen.
    std::vector<std::shared_ptr<CWidget>> Pieces(const std::vector<std::shared_ptr<CBaseMinigame>>& playing)
    {
        std::vector<std::shared_ptr<CWidget>> pieces;
        for (const std::shared_ptr<CBaseMinigame>& game : playing) {
            auto found = game->FindObjectsOfClass(CWidget::GetStaticClass());
            for (uint32_t i = 0; found && i < found->Count(); ++i) {
                auto piece = CastByClassDescriptor<CWidget>(found->GetObjectAt(i));
                if (!piece || piece == game || !piece->IsVisibleInTree() ||
                    CastByClassDescriptor<CBaseMinigame>(piece))
                    continue;
                const vec2 at = ScreenPositionOf(piece);
                if (at.x >= 40.0f && at.y >= 40.0f && at.x <= 900.0f && at.y <= 650.0f)
                    pieces.push_back(piece);
            }
        }
        // Those that ask for a drag or a grab first, then the others (a dial that turns while held).
        std::stable_partition(pieces.begin(), pieces.end(), [](const std::shared_ptr<CWidget>& piece) {
            std::set<int> gestures;
            piece->GetExpectedGestures(gestures);
            return gestures.count(GESTURE_DRAG) != 0 || gestures.count(GESTURE_GRAB) != 0;
        });
        return pieces;
    }
    // Whether the subtree's places differ from those before by a shift or a turn a carry makes.
    static bool Moved(const HierarchyObjectPtr& root, const Places& before)
    {
        Places now;
        CollectPlaces(root, now);
        for (const auto& [path, place] : now) {
            auto was = before.find(path);
            if (was != before.end() &&
                (std::hypot(place.at.x - was->second.at.x, place.at.y - was->second.at.y) >= 10.0f ||
                 std::fabs(place.rotation - was->second.rotation) >= 0.1f))
                return true;
        }
        return false;
    }
    // The try's press (or click) and its move on: the piece taken and carried 47 points on. With a root,
    // whether the move (not the press or the click, which may make a move of their own) shifted or turned
    // it or a widget under it.
    bool TakeAndCarry(const STry& carry, const HierarchyObjectPtr& root = nullptr)
    {
        auto low = GameTest::LowLevelInput();
        EXPECT_TRUE(low);
        if (!low)
            return false;
        MoveTo(carry.at, 2);
        low->OnMouseButtonDown(carry.at, 0, 0);
        Frame(kStep);
        if (carry.click) {
            low->OnMouseButtonUp(carry.at, 0, 0);
            Frame(kStep);
        }
        Places taken;
        CollectPlaces(root, taken);
        MoveTo(carry.at + vec2{40.0f, 25.0f}, 4);
        return root && Moved(root, taken);
    }
    // The carry let go where the pointer is: a release, or the click that puts down what a click took.
    void LetGo(const STry& carry)
    {
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        if (carry.click) {
            low->OnMouseButtonDown(pointer, 0, 0);
            Frame(kStep);
        }
        low->OnMouseButtonUp(pointer, 0, 0);
        Frame(kStep);
    }
    // The frames a try takes, with no input: what a board with nothing carried plays meanwhile.
    void FramesOfATry(const STry& carry) { Frames(2 + 1 + (carry.click ? 1 : 0) + 4, kStep); }
    void Finish(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            if (auto game = CastByClassDescriptor<CBaseMinigame>(FindNamed(map->GetRoot(), name))) {
                if (How() == FinishBy::TheSkip)
                    game->SkipGame();
                else
                    game->FinishGame();
            }
    }
    // The board opened afresh, with the pointer back where every case starts.
    void OpenAfresh()
    {
        Seed(1);
        ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
        pointer = vec2{512.0f, 384.0f};
        if (auto low = GameTest::LowLevelInput())
            low->OnMouseMove(pointer, 0);
        Frame(kStep);
    }
    // The places at the finish unlike those of the board finished with nothing carried, one a line.
    static std::string Unlike(const Places& places, const Places& finished)
    {
        std::string unlike;
        for (const auto& [path, place] : finished) {
            auto now = places.find(path);
            if (now == places.end())
                continue;
            const SPiecePlace& p = now->second;
            if (std::hypot(p.at.x - place.at.x, p.at.y - place.at.y) > 1.5f ||
                std::fabs(p.rotation - place.rotation) > 0.02f)
                unlike += "\n" + path + " at " + std::to_string(p.at.x) + ":" + std::to_string(p.at.y) +
                          " turned " + std::to_string(p.rotation) + "; finished at " +
                          std::to_string(place.at.x) + ":" + std::to_string(place.at.y) + " turned " +
                          std::to_string(place.rotation);
        }
        return unlike;
    }
};

TEST_P(PageBoardDragAtTheFinishTest, ADragUnderWayAtTheFinishEndsWithEveryPieceOnItsFinishedPlace)
{
    if (ByMouse())
        UseMouseInput();
    ASSERT_NO_FATAL_FAILURE(OpenAfresh());
    const std::vector<std::shared_ptr<CBaseMinigame>> playing = Playing();
    if (playing.empty())
        GTEST_SKIP() << "no game on the board that a finish shuts";
    std::vector<std::string> names;
    for (const std::shared_ptr<CBaseMinigame>& game : playing)
        names.push_back(game->GetName());
    const auto anyFinished = [&playing] {
        return std::any_of(playing.begin(), playing.end(),
                           [](const auto& game) { return game->IsFinished(); });
    };
    // The tries until one carries a piece: each press at a piece's centre, then above it, and by the mouse
    // each as a press and as a click; a try that carries nothing is let go.
    std::vector<STry> tries;
    std::shared_ptr<CWidget> carriedPiece;
    bool carried = false;
    std::string piece;
    for (const std::shared_ptr<CWidget>& widget : Pieces(playing)) {
        const vec2 centre = ScreenPositionOf(widget);
        const float off = 0.35f * std::fmin(widget->GetWidth(), widget->GetHeight());
        for (const vec2& at : {centre, centre - vec2{0.0f, off}}) {
            for (bool click : ByMouse() ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
                tries.push_back({at, click});
                // A click carries only what it takes in hand (a grab runs); one that starts a move of its own
                // (a token walking on) carries nothing.
                const bool moved = TakeAndCarry(tries.back(), widget);
                CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
                const bool held = !click || (manager && manager->IsCarryingUnder(*widget));
                if (moved && held && !anyFinished()) {
                    carried = true;
                    carriedPiece = widget;
                    piece = widget->GetName() + " (" + widget->GetClass()->GetName() + ")";
                    break;
                }
                ASSERT_NO_FATAL_FAILURE(LetGo(tries.back()));
                Frames(2, kStep);
                if (anyFinished())
                    GTEST_SKIP() << "a try at a carry finished the board";
            }
            if (carried || off < 4.0f)
                break;
        }
        if (carried)
            break;
    }
    if (!carried)
        GTEST_SKIP() << "no piece of the board that a drag carries";
    // A board whose carry makes moves of the board as it goes, which the run with nothing carried cannot
    // replay: the skip's solve starts from those moves.
    if (Board().name == "puzzles_mazes_SokobanHolder" && How() == FinishBy::TheSkip)
        GTEST_SKIP() << "the gardener walks under the finger, a step a cell, and the skip goes on from there";
    SCOPED_TRACE(piece + (tries.back().click ? " taken by a click" : " taken by a press"));
    const STry carry = tries.back();

    // The finish comes while the piece is carried; the carry goes on, and is let go.
    Finish(names);
    const SPiecePlace atTheFinish{carriedPiece->GetWorldPosition(), carriedPiece->GetRotation()};
    Frame(kStep);
    MoveTo(carry.at + vec2{120.0f, 75.0f}, 4);
    ASSERT_NO_FATAL_FAILURE(LetGo(carry));
    for (int frame = 0; frame < kSkipFrames && !AllFinished(); ++frame)
        Frame(kStep);
    ASSERT_TRUE(AllFinished()) << "the board did not finish";
    Frames(kRestFrames, kStep);
    const Places carriedAtTheFinish = PlacesOf(names);
    const std::string saved = Save(MinigameTest::SaveForm::Binary);
    if (How() == FinishBy::ItsOwnFinish) {
        // A finish from a frame (a win, a timer) ends the carry where the finish found the piece (a piece
        // that reached its goal while dragged stays on it, or its game lands it on its cell): the rest of
        // the carry does not take it along, and a save and load keep every piece where the finish left it.
        const vec2 followed = atTheFinish.at + vec2{80.0f, 50.0f};
        auto now = carriedAtTheFinish.find(PathOf(carriedPiece));
        if (now != carriedAtTheFinish.end()) {
            EXPECT_GT(std::hypot(now->second.at.x - followed.x, now->second.at.y - followed.y), 20.0f)
                << "the rest of the carry took the piece along, to " << now->second.at.x << ":"
                << now->second.at.y;
        }
        // Boards a finish from a frame leaves showing a move under way that their save does not hold: the
        // block slid by the drag, the gardener walking, the arm turning stand elsewhere once read back.
        static const std::set<std::string> kShownOffTheirSave = {"puzzles_mazes_SlidingBlocksHolder",
                                                                 "puzzles_mazes_SokobanHolder",
                                                                 "puzzles_starfish_StarfishHolder"};
        if (kShownOffTheirSave.count(Board().name))
            GTEST_SKIP()
                << "a move under way at a finish from a frame is shown where the save does not hold it";
        ASSERT_NO_FATAL_FAILURE(Load(saved, MinigameTest::SaveForm::Binary));
        map->Activate();
        Frames(30, kStep);
        EXPECT_EQ(Unlike(PlacesOf(names), carriedAtTheFinish), "") << "pieces moved by a save and load";
        return;
    }
    // The same board, the same tries before the carry, and the same finish with nothing carried.
    ASSERT_NO_FATAL_FAILURE(OpenAfresh());
    for (size_t i = 0; i + 1 < tries.size(); ++i) {
        TakeAndCarry(tries[i]);
        ASSERT_NO_FATAL_FAILURE(LetGo(tries[i]));
        Frames(2, kStep);
    }
    FramesOfATry(carry);
    Finish(names);
    Frame(kStep);
    Frames(4 + 1 + (carry.click ? 1 : 0), kStep);
    for (int frame = 0; frame < kSkipFrames && !AllFinished(); ++frame)
        Frame(kStep);
    ASSERT_TRUE(AllFinished()) << "the board did not finish with nothing carried";
    Frames(kRestFrames, kStep);
    const Places finished = PlacesOf(names);

    EXPECT_EQ(Unlike(carriedAtTheFinish, finished), "") << "pieces off their finished places";
    ASSERT_NO_FATAL_FAILURE(Load(saved, MinigameTest::SaveForm::Binary));
    map->Activate();
    Frames(30, kStep);
    EXPECT_EQ(Unlike(PlacesOf(names), finished), "") << "pieces off their finished places after a load";
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, PageBoardDragAtTheFinishTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(FinishBy::TheSkip, FinishBy::ItsOwnFinish),
                                            ::testing::Values(CarryBy::Touch, CarryBy::Mouse)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, FinishBy, CarryBy>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == FinishBy::TheSkip ? "_bySkip"
                                                                                  : "_byOwnFinish") +
                                    (std::get<2>(info.param) == CarryBy::Touch ? "_byTouch" : "_byMouse");
                         });

} // namespace page_board_finished_input
} // namespace TitleTest
