// Every board of the demo's "Puzzles" page, and every board of the story, finished and read back: the board
// is run as the page starts it, finished by its own skip, left to settle, and saved in each of the game's
// two map forms; loaded again and entered as the page opens it (its pictures made, its games asked to
// start), it must draw what it drew when it finished, for a finished board takes no input and the player
// could not mend it. What is drawn is compared drawable by drawable, each object's in the order it draws
// them: which pictures, texts and meshes of the board are shown, where (their corners on the screen), in
// what colour and alpha, with which texture, frame and text. A second load, of the read-back's own save,
// draws the same again, and neither load warns of anything the board's first load did not. The boards of
// the bead tray and the tile boxes are hidden-object games, which take no skip: the hidden-object round of
// the map that opens them ends them, so the demo's test of the match collection checks them (the tile box
// and the bead tray finished by play, and entered again after a restart).
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/base_minigame.h"
#include "support/drawn_board.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace TitleTest {
namespace page_board_finished_read_back {

using namespace Tovik;
using TovikTest::ErrorLogCounter;
using TovikTest::SDrawn;

constexpr float kStep = 1.0f / 30.0f;
// A skip's own solve ends well before the base's longest wait on every board.
constexpr int kSkipFrames = int(40.0f / kStep);
// The frames a finished board, and a board read back, are given to settle: the finish's show and the
// page's own moment after it, or what a load starts.
constexpr int kSettleFrames = 150;

// The story's maps that hold a minigame, each loaded whole as the story enters it. The carved relief's map
// holds a hidden-object round of the game layer, whose finished read-back its own tests check.
const char* const kStoryMaps[] = {"garden_cat.zullmap",       "garden_gatepanel.zullmap",
                                  "garden_strongbox.zullmap", "lantern_cage.zullmap",
                                  "padlock.zullmap",          "shed_cupboard.zullmap",
                                  "shed_tilebox.zullmap",     "shed_tilebox_tiles.zullmap",
                                  "shed_trapdoor.zullmap"};

// A board: one of the page's, or a story map (loaded whole).
struct SBoard {
    std::string name;
    std::string file;
    SPageBoard page;
    bool story = false;
};

const std::vector<SBoard>& Boards()
{
    static const auto* boards = [] {
        auto* found = new std::vector<SBoard>;
        for (const SPageBoard& board : ListPageBoards())
            found->push_back({board.name, PageMaps()[board.map].name, board, false});
        for (const char* file : kStoryMaps)
            found->push_back({"story_" + MapStem(file), file, {}, true});
        return found;
    }();
    return *boards;
}

std::string BoardMapText(const SBoard& board)
{
    return board.story ? ReadDemoMap(board.file) : BoardText(board.page);
}

class PageBoardFinishedReadBackTest : public TitleBoardTest,
                                      public ::testing::WithParamInterface<std::tuple<size_t, SaveForm>> {
protected:
    const SBoard& Board() const { return Boards()[std::get<0>(GetParam())]; }
    SaveForm Form() const { return std::get<1>(GetParam()); }

    // The map of the board from its text (XML) or its bytes (binary), named after its file, its graphics
    // made and entered, its games asked to start as the page's way in asks them, and a frame.
    void Open(const std::string& saved, SaveForm form)
    {
        Close();
        map = CHierarchy::Create(false);
        map->SetName(MapStem(Board().file));
        if (form == SaveForm::Xml)
            map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(saved, Board().file), true, Board().file);
        else
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(saved.data(), unsigned(saved.size()),
                                                                        Board().file.c_str()),
                                  true);
        ASSERT_TRUE(map->GetRoot()) << Board().name;
        // As the project enters a map: its pictures loaded, then entered.
        map->CreateGraphics();
        map->Activate();
        TovikPuzzleBoards::StartGames(map->GetRoot());
        Play(1);
    }
    // Frames as the game plays them: the input and the update, then the map drawn (its objects prepare
    // what they draw, as some lay out their pictures there).
    void Play(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            Frame(kStep);
            map->Render();
        }
    }
    std::vector<std::shared_ptr<CBaseMinigame>> Games() const { return BoardGames(map); }
    bool AllFinished() const { return AllBoardGamesFinished(map); }
    std::map<std::string, SDrawn> Drawn() const { return TovikTest::DrawnBy(map); }
    // Every game of the board finished the quickest way: its own skip, the one a player's skip runs.
    void FinishEveryGame()
    {
        for (const std::shared_ptr<CBaseMinigame>& game : Games())
            if (game->IsActive() && !game->GetDontTouchHUD() && !game->IsHOMinigame())
                game->SkipGame();
        for (int frame = 0; frame < kSkipFrames && !AllFinished(); ++frame)
            Play(1);
    }
};

TEST_P(PageBoardFinishedReadBackTest, AFinishedBoardReadBackDrawsWhatItDrewAtItsFinish)
{
    const std::string text = BoardMapText(Board());
    ASSERT_FALSE(text.empty()) << Board().name;
    std::set<std::string> said;
    {
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(Open(text, SaveForm::Xml));
        const std::vector<std::string> messages = log.messages();
        said.insert(messages.begin(), messages.end());
    }
    const std::vector<std::shared_ptr<CBaseMinigame>> games = Games();
    ASSERT_FALSE(games.empty()) << Board().name << " holds no game";
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        if (game->IsHOMinigame())
            GTEST_SKIP() << game->GetName() << " is a hidden-object game, ended by its round in another map";
    ASSERT_NO_FATAL_FAILURE(FinishEveryGame());
    for (const std::shared_ptr<CBaseMinigame>& game : games)
        ASSERT_TRUE(game->IsFinished()) << game->GetName() << " is not finished";
    Play(kSettleFrames);
    const std::map<std::string, SDrawn> finished = Drawn();
    ASSERT_FALSE(finished.empty()) << "the finished board draws nothing";

    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        const std::string saved = Save(Form());
        ErrorLogCounter log(nullptr, LOG_WARNING);
        ASSERT_NO_FATAL_FAILURE(Open(saved, Form()));
        Play(kSettleFrames);
        std::string warned;
        for (const std::string& message : log.messages())
            if (said.count(message) == 0)
                warned += message + "\n";
        EXPECT_TRUE(warned.empty()) << "the finished board's load warns:\n" << warned;
        for (const std::shared_ptr<CBaseMinigame>& game : Games()) {
            EXPECT_TRUE(game->IsFinished()) << game->GetName();
            EXPECT_FALSE(game->IsActive()) << game->GetName();
        }
        const std::string differences = TovikTest::DrawnDifferences(finished, Drawn());
        EXPECT_TRUE(differences.empty()) << Board().name << " read back draws otherwise:\n" << differences;
    }
    Close();
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardFinishedReadBackTest,
                         ::testing::Combine(::testing::Range(size_t(0), Boards().size()),
                                            ::testing::Values(SaveForm::Xml, SaveForm::Binary)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, SaveForm>>& info) {
                             return PageBoardCaseName(Boards()[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == SaveForm::Xml ? "_Xml" : "_Binary");
                         });

} // namespace page_board_finished_read_back
} // namespace TitleTest
