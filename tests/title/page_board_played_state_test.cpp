// Every board of the demo's "Puzzles" page comes back as the player left it, in its collection's whole map as
// the page plays it, and so does every story board of the demo and of the guide's own game, in its map.
// Played by its own widgets (several taps and drags that move it, short of its win), then saved in either
// form, read back and entered as a restart enters it: every piece of the board stands and is turned where it
// stood, the board shows the controls it showed, and the next gesture moves it as it moves the board that was
// never read back. A board entered, saved and read back (in play, or left for the page first), then skipped:
// every piece ends where the same skip puts it on a board never read back.
#include "page_board_in_its_map.h"
#include "page_board_pieces.h"
#include "page_boards.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace TitleTest {
namespace page_board_played_state {

using namespace Tovik;

// A board of the table: one of the page's, in its collection's map, or a story's map that is one board.
struct SStateBoard {
    std::string name;
    std::string file;
    std::string text;
    size_t holder;
};

// The story's boards of the demo and of the guide's own game, each a map of its own.
constexpr const char* kStoryBoards[][2] = {
    {"demo/Game/maps", "garden_cat.zullmap"},
    {"demo/Game/maps", "garden_gatepanel.zullmap"},
    {"demo/Game/maps", "garden_strongbox.zullmap"},
    {"demo/Game/maps", "lantern_cage.zullmap"},
    {"demo/Game/maps", "padlock.zullmap"},
    {"demo/Game/maps", "relief.zullmap"},
    {"demo/Game/maps", "shed_cupboard.zullmap"},
    {"demo/Game/maps", "shed_tilebox.zullmap"},
    {"demo/Game/maps", "shed_tilebox_tiles.zullmap"},
    {"demo/Game/maps", "shed_trapdoor.zullmap"},
    {"tests/engine/guide_game/Game/maps", "chimes.zullmap"},
    {"tests/engine/guide_game/Game/maps", "crates.zullmap"},
    {"tests/engine/guide_game/Game/maps", "lens.zullmap"},
};

const std::vector<SStateBoard>& Boards()
{
    static const auto* boards = [] {
        auto* all = new std::vector<SStateBoard>;
        for (const SPageBoard& board : ListPageBoards())
            all->push_back(
                {board.name, PageMaps()[board.map].name, PageMaps()[board.map].text, board.holder});
        const std::filesystem::path top = std::filesystem::path(__FILE__).parent_path() / ".." / "..";
        for (const auto& [folder, file] : kStoryBoards) {
            std::ifstream in(top / folder / file, std::ios::binary);
            all->push_back({std::string("story_") + MapStem(file), file,
                            std::string(std::istreambuf_iterator<char>(in), {}), 0});
        }
        return all;
    }();
    return *boards;
}

// A move of a board its own widgets and the grid's taps and drags do not make: a drag from a widget of the
// board (its centre, or a point off it) onto another of its widgets, or by a way, or a tap there (no steps);
// as the board's own tests play it.
struct SBoardMove {
    const char* board;
    const char* from;
    const char* onto;
    vec2 by;
    int steps;
    vec2 off{};
};
constexpr SBoardMove kBoardMoves[] = {
    // A crate slid a cell along its row, the lantern down a row.
    {"puzzles_title_MineSliderHolder", "CrateE", "", {-120.0f, 0.0f}, 8},
    {"puzzles_title_MineSliderHolder", "CrateD", "", {-120.0f, 0.0f}, 8},
    {"puzzles_title_MineSliderHolder", "Lantern", "", {0.0f, 120.0f}, 8},
    // Lanterns carried from their homes onto cells of the crypt.
    {"puzzles_title_VampireHolder", "Lantern1", "Cell_0_0", {}, 8},
    {"puzzles_title_VampireHolder", "Lantern2", "Cell_1_2", {}, 8},
    {"puzzles_title_VampireHolder", "Lantern3", "Cell_2_1", {}, 8},
    // Figures carried from niche to niche.
    {"puzzles_tiles_StatueHolder", "Figure_lantern", "Niche3", {}, 8},
    {"puzzles_tiles_StatueHolder", "Figure_owl", "Niche0", {}, 8},
    {"puzzles_tiles_StatueHolder", "Figure_cat", "Niche1", {}, 8},
    // The levers' grips swung down and up along their arcs.
    {"puzzles_locks_TrapDoorHolder", "Grip1", "", {80.0f, 80.0f}, 12, {0.0f, -80.0f}},
    {"puzzles_locks_TrapDoorHolder", "Grip2", "", {-80.0f, 80.0f}, 12, {0.0f, -80.0f}},
    {"puzzles_locks_TrapDoorHolder", "Grip1", "", {-80.0f, -80.0f}, 12, {80.0f, 0.0f}},
    {"puzzles_locks_DoorLockHolder", "Grip1", "", {-160.0f, 70.0f}, 12},
    {"puzzles_locks_DoorLockHolder", "Grip2", "", {-160.0f, -70.0f}, 12},
    {"puzzles_locks_DoorLockHolder", "Grip3", "", {0.0f, 120.0f}, 12},
    {"story_shed_trapdoor", "Grip1", "", {-160.0f, 70.0f}, 12},
    {"story_shed_trapdoor", "Grip2", "", {-160.0f, -70.0f}, 12},
    {"story_shed_trapdoor", "Grip1", "", {0.0f, 120.0f}, 12},
    // The keeper walked a cell up, then one to the right, by taps on the island's cells.
    {"puzzles_boards_MapWalkHolder", "Keeper", "", {}, 0, {0.0f, -128.0f}},
    {"puzzles_boards_MapWalkHolder", "Keeper", "", {}, 0, {128.0f, -128.0f}},
    {"puzzles_boards_MapWalkHolder", "Keeper", "", {}, 0, {256.0f, -128.0f}},
    // The ball taken, then rolled by the arrow shown beside it, to the right and down.
    {"puzzles_boards_RollingBallsHolder", "Ball9", "", {}, 0},
    {"puzzles_boards_RollingBallsHolder", "Ball9", "", {}, 0, {64.0f, 0.0f}},
    {"puzzles_boards_RollingBallsHolder", "Ball9", "", {}, 0, {0.0f, 64.0f}},
    // The cat's program: arrows put into its slots.
    {"puzzles_title_LabyrinthHolder", "Right", "", {}, 0},
    {"puzzles_title_LabyrinthHolder", "Down", "", {}, 0},
    {"puzzles_title_LabyrinthHolder", "Right", "", {}, 0},
    // The amber ring turned by its rim, a quarter round.
    {"puzzles_locks_CirclesHolder", "Amber", "", {100.0f, 100.0f}, 12, {0.0f, -100.0f}},
    {"puzzles_locks_CirclesHolder", "Blue", "", {-100.0f, 100.0f}, 12, {100.0f, 0.0f}},
    {"puzzles_locks_CirclesHolder", "Amber", "", {-100.0f, -100.0f}, 12, {0.0f, 100.0f}},
};

// Boards that no gesture on their own map moves, and why: the game around the map plays them.
const std::map<std::string, std::string> kBoardsMovedOutsideTheirMap = {
    {"puzzles_locks_BatteryHolder",
     "its cells are items handed to the player's bar, which a map played alone lacks"},
    {"puzzles_tokens_LettersHolder",
     "its letters are items handed to the player's bar, which a map played alone lacks"},
    {"puzzles_beads_BeadTrayHolder",
     "its tray is the map puzzles_match_beads, loaded under the round by the launch button; that map's rows "
     "play it"},
    {"puzzles_match_MahjongHolder", "its tiles are the map puzzles_match_tiles, loaded under the round by "
                                    "the launch button; that map's rows "
                                    "play it"},
    {"story_shed_tilebox",
     "its tiles are the map shed_tilebox_tiles, loaded under the round by the launch button; that map's rows "
     "play it"},
};

// The gestures that move a board before its state is saved: several, so that the save holds what the player
// did and not the board's start.
constexpr int kMovesBeforeTheSave = 3;

class BoardPlayedStateTest : public BoardInItsMap,
                             public ::testing::WithParamInterface<std::tuple<size_t, int>> {
protected:
    const SStateBoard& Board() const { return Boards()[std::get<0>(GetParam())]; }
    const std::string& MapFile() const override { return Board().file; }
    const std::string& MapText() const override { return Board().text; }
    size_t BoardIndex() const { return Board().holder; }

    // The shown widgets of the board, with their places.
    PiecePlaces BoardPlaces() const
    {
        PiecePlaces places;
        CollectPlaces(Holder(BoardIndex()), places);
        return places;
    }
    // The map read from its text and the board entered from the page, at rest, its deals drawn alike
    // every time.
    void EnterAfresh()
    {
        Seed(1);
        ASSERT_NO_FATAL_FAILURE(LoadTheMap(MapText(), SaveForm::Xml));
        entered = false;
        ASSERT_NO_FATAL_FAILURE(EnterFromThePage(BoardIndex()));
        Rest(BoardIndex());
    }
    // The gestures played from the start of the list, seeded alike every time, the pointer from one place.
    void PlayFromTheStart(const std::vector<SGesture>& gestures, size_t count)
    {
        Seed(7);
        pointer = vec2{1000.0f, 10.0f};
        for (size_t i = 0; i < count; ++i)
            PlayAndSettle(gestures[i]);
    }
    // Frames until the board rests and its pieces stand still (a piece may glide on after its game is idle),
    // at most kRestFrames more.
    void Settle()
    {
        Rest(BoardIndex());
        for (int frame = 0; frame < kRestFrames; ++frame) {
            const PiecePlaces before = BoardPlaces();
            Play(1);
            if (UnlikePlaces(BoardPlaces(), before).empty())
                return;
        }
    }
    // The gesture played, and frames until the board settles.
    void PlayAndSettle(const SGesture& gesture)
    {
        PlayTheGesture(BoardIndex(), gesture);
        Settle();
    }
    // The board's own moves of kBoardMoves, on its widgets where they stand once it is entered.
    std::vector<SGesture> BoardMoves() const
    {
        std::map<std::string, vec2> at;
        for (const auto& [widget, place] :
             ShownBoardWidgets(Holder(BoardIndex()),
                               [this](const std::shared_ptr<CWidget>& w) { return ScreenPositionOf(w); }))
            at.emplace(widget->GetName(), place);
        std::vector<SGesture> moves;
        for (const SBoardMove& move : kBoardMoves) {
            if (Board().name != move.board)
                continue;
            EXPECT_TRUE(at.count(move.from) && (!*move.onto || at.count(move.onto)))
                << Board().name << " shows no " << move.from << " or " << move.onto;
            const vec2 from = at[move.from] + move.off;
            const vec2 by = *move.onto ? at[move.onto] - from : move.by;
            moves.push_back(
                {std::string("a drag from ") + move.from + (*move.onto ? " onto " : " by a way ") + move.onto,
                 from, true, by, move.steps});
        }
        return moves;
    }
    // Whether a game of the board is won that is no part of another game of it (a stage's part finished by
    // a tap is a move of the stage, short of its win).
    bool AnyGameFinished() const
    {
        const HierarchyObjectPtr holder = Holder(BoardIndex());
        for (const std::shared_ptr<CBaseMinigame>& game : GamesIn(holder)) {
            bool part = false;
            for (HierarchyObjectPtr up = game->GetParentObject(); up && up != holder && !part;
                 up = up->GetParentObject())
                part = bool(CastByClassDescriptor<CBaseMinigame>(up));
            if (game->IsFinished() && !part)
                return true;
        }
        return false;
    }
    // The board's games skipped, and frames until they are finished and at rest.
    void SkipToTheEnd()
    {
        ASSERT_NO_FATAL_FAILURE(FinishByTheSkip(BoardIndex()));
        Play(kSettleFrames);
    }
};

// ---- a board played, saved, read back and entered plays on as it was left ------------------------------

class BoardPlayedReadBackTest : public BoardPlayedStateTest {
protected:
    SaveForm Form() const { return SaveForm(std::get<1>(GetParam())); }
};

TEST_P(BoardPlayedReadBackTest, ABoardPlayedThenReadBackStandsAndMovesAsTheBoardLeft)
{
    ASSERT_NO_FATAL_FAILURE(EnterAfresh());
    if (GamesIn(Holder(BoardIndex())).empty())
        GTEST_SKIP() << Board().name << " holds no game";
    std::vector<SGesture> gestures = Gestures(BoardIndex());
    if (gestures.empty())
        GTEST_SKIP() << Board().name
                     << " shows no widget on the screen once entered (its board opens later, in a zoom or a "
                        "hidden-object round of its map)";
    const std::vector<SGesture> ownMoves = BoardMoves();
    gestures.insert(gestures.begin(), ownMoves.begin(), ownMoves.end());
    for (const SGesture& gesture : GridGestures())
        gestures.push_back(gesture);

    // The gestures in their order until several moved the board; one that wins a game is kept for the next
    // move, and the board is played again up to it.
    Seed(7);
    pointer = vec2{1000.0f, 10.0f};
    size_t played = 0;
    int moves = 0;
    bool won = false;
    for (; played < gestures.size() && moves < kMovesBeforeTheSave; ++played) {
        // A move changes what the board draws or what its save holds (a board may draw its cells itself).
        const auto drawn = PiecesDrawn(BoardIndex());
        const std::string state = Save(SaveForm::Xml);
        PlayAndSettle(gestures[played]);
        if (AnyGameFinished()) {
            won = true;
            break;
        }
        if (!TovikTest::DrawnDifferences(drawn, PiecesDrawn(BoardIndex())).empty() ||
            Save(SaveForm::Xml) != state)
            ++moves;
    }
    if (moves == 0 && kBoardsMovedOutsideTheirMap.count(Board().name))
        GTEST_SKIP() << Board().name << ": " << kBoardsMovedOutsideTheirMap.at(Board().name);
    if (moves == 0)
        GTEST_SKIP() << Board().name << ": no tap or drag of its widgets moves the board short of its win";
    if (won) {
        ASSERT_NO_FATAL_FAILURE(EnterAfresh());
        PlayFromTheStart(gestures, played);
        ASSERT_FALSE(AnyGameFinished()) << Board().name << " is not played alike twice";
    }
    const SGesture& next = gestures[played % gestures.size()];
    SCOPED_TRACE(Board().name + ": " + std::to_string(played) + " gestures played, then " + next.name);

    const std::string saved = Save(Form());
    // The board never read back plays on for as long as the restart and its settling play the one read
    // back, so that the two are compared at the same time of play (a motor's gear turns on the while).
    Play(1);
    Settle();
    const PiecePlaces left = BoardPlaces();
    const std::string finishedLeft = FinishedGames(BoardIndex());
    const vec2 pointerLeft = pointer;
    Seed(11);
    PlayAndSettle(next);
    const PiecePlaces moved = BoardPlaces();
    const std::string finishedMoved = FinishedGames(BoardIndex());

    ASSERT_NO_FATAL_FAILURE(RestartFrom(saved, Form()));
    Settle();
    EXPECT_EQ(UnlikePlaces(BoardPlaces(), left), "")
        << "pieces and controls read back off where the player left them";
    EXPECT_EQ(FinishedGames(BoardIndex()), finishedLeft);
    pointer = pointerLeft;
    Seed(11);
    PlayAndSettle(next);
    EXPECT_EQ(UnlikePlaces(BoardPlaces(), moved), "")
        << "the next gesture moves the board read back otherwise than the board left";
    EXPECT_EQ(FinishedGames(BoardIndex()), finishedMoved);
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, BoardPlayedReadBackTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(int(SaveForm::Xml), int(SaveForm::Binary))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (SaveForm(std::get<1>(info.param)) == SaveForm::Xml ? "_Xml" : "_Binary");
                         });

// ---- a board read back, then skipped, ends on its solution ---------------------------------------------

// What comes between the board's entry and its skip: a restart with the board in play, or the player back
// on the page first, then the restart and the page's way in once more.
enum class EBeforeTheSkip { ARestartInPlay, LeftThenARestart };

class BoardRestartedSkipTest : public BoardPlayedStateTest {
protected:
    EBeforeTheSkip Before() const { return EBeforeTheSkip(std::get<1>(GetParam())); }
};

TEST_P(BoardRestartedSkipTest, ABoardReadBackThenSkippedEndsWithEveryPieceOnItsSolvedPlace)
{
    ASSERT_NO_FATAL_FAILURE(EnterAfresh());
    if (GamesIn(Holder(BoardIndex())).empty())
        GTEST_SKIP() << Board().name << " holds no game";
    // As long a play before the skip as the board read back has (a motor's gear turns on the while).
    Play(1);
    Rest(BoardIndex());
    ASSERT_NO_FATAL_FAILURE(SkipToTheEnd());
    const PiecePlaces solved = BoardPlaces();

    ASSERT_NO_FATAL_FAILURE(EnterAfresh());
    if (Before() == EBeforeTheSkip::LeftThenARestart) {
        map->Deactivate();
        entered = false;
    }
    for (SaveForm form : {SaveForm::Binary, SaveForm::Xml}) {
        ASSERT_NO_FATAL_FAILURE(LoadTheMap(Save(form), form));
        entered = false;
    }
    if (Before() == EBeforeTheSkip::LeftThenARestart) {
        ASSERT_NO_FATAL_FAILURE(EnterFromThePage(BoardIndex()));
    } else {
        map->Activate();
        entered = true;
        Play(1);
    }
    Rest(BoardIndex());
    ASSERT_NO_FATAL_FAILURE(SkipToTheEnd());
    EXPECT_EQ(UnlikePlaces(BoardPlaces(), solved), "") << Board().name << ": pieces off their solved places";
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, BoardRestartedSkipTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(int(EBeforeTheSkip::ARestartInPlay),
                                                              int(EBeforeTheSkip::LeftThenARestart))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, int>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (EBeforeTheSkip(std::get<1>(info.param)) == EBeforeTheSkip::ARestartInPlay
                                         ? "_InPlay"
                                         : "_Left");
                         });

} // namespace page_board_played_state
} // namespace TitleTest
