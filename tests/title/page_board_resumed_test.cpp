// Every board of the demo's "Puzzles" page resumed by a restart, in its collection's whole map as the page
// plays it: the page's way in puts every other board of the map away, shows the board and starts its games;
// a restart loads the map from its save and enters it with no start, the board shown as it was saved. The
// board resumed takes the player's input as the board entered from the page does (the same taps and drags
// move it the same way, and win it only where they win that one), and after the restart no board of the map
// but the one shown draws anything, whichever of them the player had finished: the map draws what it drew
// before the restart.
#include "page_board_pieces.h"
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/base_minigame.h"
#include "support/drawn_board.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace TitleTest {
namespace page_board_resumed {

using namespace Tovik;
using TovikTest::SDrawn;

constexpr float kStep = 1.0f / 30.0f;
// A skip's own solve ends well before the base's longest wait on every board.
constexpr int kSkipFrames = int(40.0f / kStep);
// The frames a board is given to come to rest after a way in, a restart or a gesture.
constexpr int kRestFrames = 90;
// The frames a finished board, and a map read back, are given to settle (as the finished read-back does).
constexpr int kSettleFrames = 150;
// The most widgets of a board the input run gestures on (spread evenly over the board's widgets).
constexpr size_t kMostWidgets = 24;

const std::vector<SPageBoard>& Boards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards());
    return *boards;
}

// The whole map of a page board's collection, as the page plays it.
class PageBoardInItsMap : public TitleBoardTest {
protected:
    virtual const SPageBoard& Board() const = 0;
    const std::string& MapFile() const { return PageMaps()[Board().map].name; }

    // The collection's map from its text (XML) or its bytes (binary), its pictures made; not entered.
    void LoadTheMap(const std::string& saved, SaveForm form)
    {
        Close();
        map = CHierarchy::Create(false);
        map->SetName(MapStem(MapFile()));
        if (form == SaveForm::Xml)
            map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(saved, MapFile()), true, MapFile());
        else
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(saved.data(), unsigned(saved.size()),
                                                                        MapFile().c_str()),
                                  true);
        ASSERT_TRUE(map->GetRoot()) << MapFile();
        map->CreateGraphics();
    }
    // The boards of the map: its scenes' holders, or the map's root for a map that is one board.
    std::vector<HierarchyObjectPtr> Holders() const
    {
        std::vector<HierarchyObjectPtr> holders;
        const HierarchyObjectPtr root = map->GetRoot();
        for (unsigned i = 0; root && i < root->GetChildCount(); ++i) {
            const HierarchyObjectPtr scene = root->GetChildObject(i);
            for (unsigned j = 0; scene && j < scene->GetChildCount(); ++j) {
                const HierarchyObjectPtr child = scene->GetChildObject(j);
                if (child && TovikPuzzleBoards::EndsWith(child->GetName(), "Holder"))
                    holders.push_back(child);
            }
        }
        if (holders.empty())
            holders.push_back(root);
        return holders;
    }
    HierarchyObjectPtr Holder(size_t index) const { return Holders().at(index); }
    size_t HolderCount() const { return Holders().size(); }
    static std::vector<std::shared_ptr<CBaseMinigame>> GamesIn(const HierarchyObjectPtr& holder)
    {
        std::vector<std::shared_ptr<CBaseMinigame>> games;
        auto found = holder->FindObjectsOfClass(CBaseMinigame::GetStaticClass());
        for (uint32_t i = 0; found && i < found->Count(); ++i)
            if (auto game = CastByClassDescriptor<CBaseMinigame>(found->GetObjectAt(i)))
                games.push_back(game);
        if (auto game = CastByClassDescriptor<CBaseMinigame>(holder))
            games.push_back(game);
        return games;
    }
    // Frames as the game plays them: the input and the update, then the map drawn.
    void Play(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            Frame(kStep);
            map->Render();
        }
    }
    // Frames until nothing of the board animates, at most kRestFrames (a board may animate for good).
    void Rest(size_t board)
    {
        const std::vector<std::shared_ptr<CBaseMinigame>> games = GamesIn(Holder(board));
        for (int frame = 0; frame < kRestFrames; ++frame) {
            bool moving = false;
            for (const std::shared_ptr<CBaseMinigame>& game : games)
                moving = moving || game->IsBusy() || game->FindAnimatedPart();
            if (!moving && frame >= 2)
                return;
            Play(1);
        }
    }
    // The page's way into the board: the player back on the page (the map left, where it was entered),
    // every other board of the map put away, the board shown and its games started, the map entered.
    void EnterFromThePage(size_t board)
    {
        if (entered)
            map->Deactivate();
        const std::vector<HierarchyObjectPtr> holders = Holders();
        if (holders.size() > 1)
            for (size_t i = 0; i < holders.size(); ++i)
                if (auto shown = CastByClassDescriptor<CWidget>(holders[i])) {
                    // As the page's show and hide actions do.
                    if (i == board)
                        shown->MakeVisible();
                    else
                        shown->Hide();
                }
        TovikPuzzleBoards::StartGames(holders[board]);
        map->Activate();
        entered = true;
        Play(1);
    }
    // The board's games finished by their own skip, the one a player's skip runs (a hidden-object board,
    // which its round ends, and a game another drives are left as they are).
    void FinishByTheSkip(size_t board)
    {
        const std::vector<std::shared_ptr<CBaseMinigame>> games = GamesIn(Holder(board));
        for (const std::shared_ptr<CBaseMinigame>& game : games)
            if (game->IsActive() && !game->GetDontTouchHUD() && !game->IsHOMinigame())
                game->SkipGame();
        const auto skipping = [&games] {
            for (const std::shared_ptr<CBaseMinigame>& game : games)
                if (game->IsActive() && !game->IsFinished() && !game->GetDontTouchHUD() &&
                    !game->IsHOMinigame())
                    return true;
            return false;
        };
        for (int frame = 0; frame < kSkipFrames && skipping(); ++frame)
            Play(1);
        ASSERT_FALSE(skipping()) << Holder(board)->GetName() << " is not finished by its skip";
    }
    // The game ended and started again: the map saved in the form, read back from the save and entered as
    // the restart enters it, with no start of its games (the board shown is the one saved shown).
    void Restart(SaveForm form)
    {
        const std::string saved = Save(form);
        ASSERT_NO_FATAL_FAILURE(LoadTheMap(saved, form));
        map->Activate();
        entered = true;
        Play(1);
    }
    // What the board's holder and everything below it draws.
    std::map<std::string, SDrawn> DrawnBy(size_t board) const
    {
        std::map<std::string, SDrawn> drawn;
        const HierarchyObjectPtr holder = Holder(board);
        TovikTest::CollectDrawn(holder, holder->GetName(), drawn);
        return drawn;
    }
    // What every board of the map but the one drawns, a line a drawable; empty when they draw nothing.
    std::string DrawnByOtherBoards(size_t board) const
    {
        std::string said;
        for (size_t other = 0; other < HolderCount(); ++other)
            if (other != board)
                for (const auto& [path, drawn] : DrawnBy(other))
                    said += path + ": " + TovikTest::DescribeDrawn(drawn) + "\n";
        return said;
    }

    bool entered = false;
};

// ---- the board resumed takes the player's input as the board entered from the page ----------------------

// A gesture of the input run: a tap on a widget's centre, or a drag from it.
struct SGesture {
    std::string name;
    vec2 at;
    bool drag;
};

class PageBoardResumedInputTest : public PageBoardInItsMap,
                                  public ::testing::WithParamInterface<std::tuple<size_t, SaveForm>> {
protected:
    const SPageBoard& Board() const override { return Boards()[std::get<0>(GetParam())]; }
    SaveForm Form() const { return std::get<1>(GetParam()); }
    size_t BoardIndex() const { return Board().holder; }

    // A tap on and a drag from each widget of the board shown (the way back and the games' own panels
    // left out), at most kMostWidgets of them spread over the board.
    std::vector<SGesture> Gestures() const
    {
        std::vector<std::pair<std::string, vec2>> widgets;
        for (const auto& [widget, at] :
             ShownBoardWidgets(Holder(BoardIndex()),
                               [this](const std::shared_ptr<CWidget>& w) { return ScreenPositionOf(w); }))
            widgets.emplace_back(widget->GetName(), at);
        std::vector<SGesture> gestures;
        const size_t count = std::min(widgets.size(), kMostWidgets);
        for (size_t i = 0; i < count; ++i) {
            const auto& [name, at] = widgets[i * widgets.size() / count];
            gestures.push_back({"a tap on " + name, at, false});
            gestures.push_back({"a drag from " + name, at, true});
        }
        return gestures;
    }
    // What the board draws but its meshes: a cord's mesh sways on after a gesture by its own physics, in
    // another phase after a load.
    std::map<std::string, SDrawn> PiecesDrawn() const
    {
        std::map<std::string, SDrawn> drawn = DrawnBy(BoardIndex());
        for (auto it = drawn.begin(); it != drawn.end();)
            it = it->second.what.rfind("mesh", 0) == 0 ? drawn.erase(it) : std::next(it);
        return drawn;
    }
    // After each gesture: whether it changed what the board draws (a board's own animations may run in
    // another phase after a load, so the pictures themselves are not compared), and which of the board's
    // games are finished.
    std::vector<std::string> RunTheGestures(const std::vector<SGesture>& gestures)
    {
        Seed(7);
        pointer = vec2{1000.0f, 10.0f};
        std::vector<std::string> steps;
        for (const SGesture& gesture : gestures) {
            const std::map<std::string, SDrawn> before = PiecesDrawn();
            if (gesture.drag)
                Drag(gesture.at, gesture.at + vec2{60.0f, 35.0f}, 4);
            else
                Tap(gesture.at);
            Rest(BoardIndex());
            std::string step = TovikTest::DrawnDifferences(before, PiecesDrawn()).empty()
                                   ? "moves nothing;"
                                   : "moves the board;";
            for (const std::shared_ptr<CBaseMinigame>& game : GamesIn(Holder(BoardIndex())))
                step += " " + game->GetName() + (game->IsFinished() ? " finished;" : " unfinished;");
            steps.push_back(std::move(step));
        }
        return steps;
    }
};

TEST_P(PageBoardResumedInputTest, ABoardResumedByARestartTakesInputAsOneEnteredFromThePage)
{
    const std::string text = PageMaps()[Board().map].text;
    ASSERT_NO_FATAL_FAILURE(LoadTheMap(text, SaveForm::Xml));
    ASSERT_NO_FATAL_FAILURE(EnterFromThePage(BoardIndex()));
    Rest(BoardIndex());
    const std::vector<std::shared_ptr<CBaseMinigame>> games = GamesIn(Holder(BoardIndex()));
    ASSERT_FALSE(games.empty()) << Board().name << " holds no game";
    const std::string saved = Save(Form());
    const std::vector<SGesture> gestures = Gestures();
    if (gestures.empty())
        GTEST_SKIP() << Board().name
                     << " shows no widget on the screen once entered (its board opens later, "
                        "in a zoom or a hidden-object round of its map)";
    const std::vector<std::string> entered = RunTheGestures(gestures);

    ASSERT_NO_FATAL_FAILURE(LoadTheMap(saved, Form()));
    map->Activate();
    Play(1);
    Rest(BoardIndex());
    for (const std::shared_ptr<CBaseMinigame>& game : GamesIn(Holder(BoardIndex())))
        EXPECT_FALSE(game->IsFinished()) << game->GetName() << " is finished by the restart alone";
    const std::vector<std::string> resumed = RunTheGestures(gestures);
    ASSERT_EQ(resumed.size(), entered.size());
    for (size_t i = 0; i < gestures.size(); ++i)
        if (entered[i] != resumed[i]) {
            ADD_FAILURE() << Board().name << ": " << gestures[i].name
                          << " takes the board resumed otherwise than the one entered from the page"
                          << "\nentered from the page: " << entered[i]
                          << "\nresumed by a restart:  " << resumed[i];
            break;
        }
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardResumedInputTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(SaveForm::Xml, SaveForm::Binary)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, SaveForm>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == SaveForm::Xml ? "_Xml" : "_Binary");
                         });

// ---- after a restart only the board shown draws ---------------------------------------------------------

// What the player did with the map's boards before the restart: every other board finished, or entered and
// left unfinished; the board shown then played, or finished too.
enum class EBefore { OthersFinishedBoardPlayed, OthersFinishedBoardFinished, OthersPlayedBoardPlayed };

const char* BeforeName(EBefore before)
{
    switch (before) {
    case EBefore::OthersFinishedBoardPlayed:
        return "OthersFinished";
    case EBefore::OthersFinishedBoardFinished:
        return "AllFinished";
    case EBefore::OthersPlayedBoardPlayed:
        break;
    }
    return "OthersPlayed";
}

class PageBoardResumedDrawnTest : public PageBoardInItsMap,
                                  public ::testing::WithParamInterface<std::tuple<size_t, EBefore>> {
protected:
    const SPageBoard& Board() const override { return Boards()[std::get<0>(GetParam())]; }
    EBefore Before() const { return std::get<1>(GetParam()); }
    size_t BoardIndex() const { return Board().holder; }
};

TEST_P(PageBoardResumedDrawnTest, AfterARestartNoOtherBoardOfTheMapIsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(LoadTheMap(PageMaps()[Board().map].text, SaveForm::Xml));
    if (HolderCount() < 2)
        GTEST_SKIP() << Board().name << " is the only board of its map";
    const bool othersFinished = Before() != EBefore::OthersPlayedBoardPlayed;
    for (size_t other = 0; other < HolderCount(); ++other) {
        if (other == BoardIndex())
            continue;
        SCOPED_TRACE(Holder(other)->GetName());
        ASSERT_NO_FATAL_FAILURE(EnterFromThePage(other));
        if (othersFinished) {
            ASSERT_NO_FATAL_FAILURE(FinishByTheSkip(other));
        }
        Play(10);
    }
    ASSERT_NO_FATAL_FAILURE(EnterFromThePage(BoardIndex()));
    if (Before() == EBefore::OthersFinishedBoardFinished) {
        ASSERT_NO_FATAL_FAILURE(FinishByTheSkip(BoardIndex()));
    }
    Play(kSettleFrames);
    const std::string drawnByOthers = DrawnByOtherBoards(BoardIndex());
    ASSERT_TRUE(drawnByOthers.empty())
        << "before the restart, other boards draw over " << Board().name << ":\n"
        << drawnByOthers;
    const std::map<std::string, SDrawn> before = TovikTest::DrawnBy(map);

    for (SaveForm form : {SaveForm::Binary, SaveForm::Xml}) {
        SCOPED_TRACE(form == SaveForm::Xml ? "read back from XML" : "read back from binary");
        ASSERT_NO_FATAL_FAILURE(Restart(form));
        Play(kSettleFrames);
        EXPECT_EQ(DrawnByOtherBoards(BoardIndex()), "")
            << "after the restart, other boards draw over " << Board().name;
        // A board in play may animate on in another phase after a load; a finished one rests.
        if (Before() == EBefore::OthersFinishedBoardFinished) {
            EXPECT_EQ(TovikTest::DrawnDifferences(before, TovikTest::DrawnBy(map)), "")
                << "after the restart the map draws otherwise than before it";
        }
    }
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardResumedDrawnTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(EBefore::OthersFinishedBoardPlayed,
                                                              EBefore::OthersFinishedBoardFinished,
                                                              EBefore::OthersPlayedBoardPlayed)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, EBefore>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) + "_" +
                                    BeforeName(std::get<1>(info.param));
                         });

} // namespace page_board_resumed
} // namespace TitleTest
