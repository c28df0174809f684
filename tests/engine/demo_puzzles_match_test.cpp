// The keeper's tile box and bead tray on the demo's "Puzzles" page, played through the real shell with real
// clicks: each opens from its tab and its launch button opens the board of its hidden-object game. In the
// tile box free pairs alike are clicked away until the jar pairs have found both things on the list; on the
// bead tray a row of beads beside a pouch is clicked away (the pouch finds a thing and the blue beads fill
// the lamp), and the full lamp carried by the mouse onto the other pouch bursts it. Either ends its
// hidden-object game and with it the page's entry (its tick shows); the fast-forward's solve finishes both.
// The tray's shuffle button turns a third of its beads into one colour, and is shown on the tray again after
// a restart that leads back into it. The tray's own map has its arrow back
// to the page, in play and finished, also where the menu's Puzzles button leads into it.
#include "demo_puzzles.h"

#include "game/hidden_objects/ho_instance.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "minigames/match_many/mahjong_minigame.h"
#include "minigames/match_many/mahjong_piece.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_item_generator.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_power_explosion.h"
#include "minigames/match_many/mm_tile.h"
#include "platform/win32/win32_types.h"
#include "project/project.h"
#include "support/drawn_board.h"
#include "support/log_counter.h"
#include "support/mahjong_scan.h"
#include "widgets/label.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

struct DemoMatchPuzzlesTest : DemoPuzzlesFixture {
    DemoMatchPuzzlesTest()
        : DemoPuzzlesFixture(
              {11, "Match", "MatchPuzzles", "MatchScene", {"Mahjong", "BeadTray"}, {"", "BeadsPuzzles"}})
    {
    }

    std::shared_ptr<CMahjongMinigame> Tiles() const
    {
        return InGame<CMahjongMinigame>("Mahjong", "Node.Frame.Tiles");
    }

    // The map takes no clicks while the board's own map is still being read into it.
    void WaitForTheBoardsMap(const std::string& game)
    {
        std::shared_ptr<CHierarchy> map = Game(game)->GetOwner();
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return map->IsBackgroundJobRunning(); }));
        // The pointer rests on the launch button before it is clicked.
        MovePointer(948, 572);
        Play(0.3);
    }

    // The launch button opens the board; then free pairs alike, as the board's hint finds them, until the
    // hidden-object game is done (the jars found its things).
    // The names the hidden-object list of the game draws: the lines of its labels that have a font the game
    // has and a width.
    std::vector<std::string> Listed(const std::string& game) const
    {
        std::vector<std::string> listed;
        if (auto list = InGame<CWidget>(game, "Inventory"))
            for (unsigned i = 0; i < list->GetChildCount(); ++i)
                if (auto label = CastByClassDescriptor<CLabel>(list->GetChildObject(i)))
                    for (const std::shared_ptr<IGfxText2D>& line : label->GetLines())
                        if (line && line->GetFont() && line->GetTextWidth() > 0.0f)
                            listed.push_back(line->GetText());
        return listed;
    }

    void ClearTheTiles()
    {
        std::shared_ptr<CMahjongMinigame> tiles = Tiles();
        ASSERT_TRUE(tiles);
        EXPECT_EQ(tiles->CountRemainingPieces(), 36);
        EXPECT_FALSE(tiles->IsActive());
        // The launch button shows while the tile box's hidden-object game has its board to open.
        ASSERT_TRUE(InGame<CWidget>("Mahjong", "Launch")->IsVisibleInTree());
        ASSERT_NO_FATAL_FAILURE(WaitForTheBoardsMap("Mahjong"));
        EXPECT_EQ(Listed("Mahjong"), (std::vector<std::string>{"Thimble", "Stamp"}))
            << "the list names its two things";
        ClickAt({900.0f + 48.0f, 540.0f + 32.0f});
        Play(0.2);
        ASSERT_TRUE(tiles->IsActive()) << "the launch button opened the board";
        EXPECT_TRUE(tiles->GetDontTouchHUD()) << "the hidden-object game stands in for the HUD";
        ASSERT_TRUE(tiles->IsVisibleInTree());
        for (int tries = 0; tries < 120 && !Game("Mahjong")->IsFinished(); ++tries) {
            const CMahjongMinigame::SPair pair = tiles->FindHintPair();
            if (!pair.first || !pair.second) {
                // The tiles move after a shuffle.
                Play(0.5);
                continue;
            }
            ClickAt(pair.first->GetWorldPosition());
            EXPECT_EQ(tiles->GetSelectedPiece(), pair.first);
            ClickAt(pair.second->GetWorldPosition());
            EXPECT_TRUE(pair.first->IsRemoving() && pair.second->IsRemoving());
            // The board's kept answers are those of a scan of every piece, right after the move and once
            // its fades have ended.
            EXPECT_EQ(tiles->CountAvailableMoves(), TovikTest::ScannedMahjongMoves(*tiles));
            EXPECT_EQ(tiles->CountRemainingPieces(), TovikTest::ScannedMahjongPieces(*tiles));
            // Apart, so that two clicks on one spot are never one double click.
            Play(0.6);
            EXPECT_EQ(tiles->CountAvailableMoves(), TovikTest::ScannedMahjongMoves(*tiles));
            EXPECT_EQ(tiles->CountRemainingPieces(), TovikTest::ScannedMahjongPieces(*tiles));
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([this] { return !Game("Mahjong")->IsFinished(); }));
        EXPECT_EQ(tiles->CountRemainingPieces() % 2, 0);
    }

    std::shared_ptr<CMatchManyMinigame> Beads() const
    {
        return InGame<CMatchManyMinigame>("BeadTray", "Node.Frame.Beads");
    }
    // The page's way into the bead tray, and its launch button, which opens the board.
    void EnterAndLaunchTheTray()
    {
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Beads(); }));
        ASSERT_NO_FATAL_FAILURE(WaitForTheBoardsMap("BeadTray"));
        ClickAt({900.0f + 48.0f, 540.0f + 32.0f});
        Play(0.5);
        ASSERT_TRUE(Beads()->IsBoardActive());
    }
    // The picture of every bead of the tray, row by row.
    std::vector<std::string> BeadPictures() const
    {
        std::vector<std::string> all;
        for (const auto& row : Beads()->GetGrid().GetRows())
            for (const auto& tile : row)
                all.push_back(tile && tile->GetCurrentGem() ? tile->GetCurrentGem()->GetTextureName() : "");
        return all;
    }
    std::shared_ptr<CMMObject> BeadAt(int row, int column) const
    {
        std::shared_ptr<CMMTile> tile = Beads()->GetGrid().At(row, column);
        return tile ? tile->GetCurrentGem() : nullptr;
    }
    // Every tile holds a resting bead again, but for one right under the stone, which nothing falls past.
    bool Falling() const
    {
        const auto& rows = Beads()->GetGrid().GetRows();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const std::shared_ptr<CMMTile>& tile = rows[r][c];
                if (!tile)
                    continue;
                std::shared_ptr<CMMObject> bead = tile->GetCurrentGem();
                if (bead && bead->GetState() != CMMObject::kIdle)
                    return true;
                std::shared_ptr<CMMTile> above = r > 0 && c < rows[r - 1].size() ? rows[r - 1][c] : nullptr;
                std::shared_ptr<CMMObject> blocking = above ? above->GetCurrentGem() : nullptr;
                if (!bead && !(blocking && blocking->GetClassName() == "CMMObstacle"))
                    return true;
            }
        return false;
    }

    void ClearTheTray()
    {
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Beads(); }));
        ASSERT_NO_FATAL_FAILURE(WaitForTheBoardsMap("BeadTray"));
        std::shared_ptr<CMatchManyMinigame> beads = Beads();
        ASSERT_TRUE(beads);
        EXPECT_FALSE(beads->IsBoardActive());
        ASSERT_TRUE(InGame<CWidget>("BeadTray", "Launch")->IsVisibleInTree());
        EXPECT_EQ(Listed("BeadTray"), (std::vector<std::string>{"Button", "Ring"}))
            << "the list names its two things";
        ClickAt({900.0f + 48.0f, 540.0f + 32.0f});
        Play(0.2);
        ASSERT_TRUE(beads->IsBoardActive()) << "the launch button opened the board";
        auto instance = InGame<CHOInstance>("BeadTray", "Bench.Tray");
        ASSERT_EQ(instance->GetItemsLeftCount(), 2);
        // The pouches stand where the tray has them from the start, beside the cracked stone the red bead
        // under glass and the oil flask; the shuffle button and the pouch bar stand beside the tray.
        ASSERT_EQ(BeadAt(6, 3)->GetClassName(), "CMMHOPickItem");
        ASSERT_EQ(BeadAt(7, 6)->GetClassName(), "CMMHOPickItem");
        EXPECT_EQ(BeadAt(3, 3)->GetClassName(), "CMMObstacle");
        EXPECT_TRUE(beads->GetGrid().At(3, 4)->GetCurrentShield());
        EXPECT_EQ(BeadAt(4, 4)->GetClassName(), "CMMExplosiveItem");
        EXPECT_TRUE(InGame<CWidget>("BeadTray", "Shuffle")->IsVisibleInTree());
        auto pouches = InGame<CMMHOItemGenerator>("BeadTray", "Node.Frame.Beads.Pouches");
        ASSERT_TRUE(pouches);
        EXPECT_TRUE(pouches->IsVisibleInTree());
        // The blue row beside the first pouch.
        const vec2 blue = BeadAt(6, 0)->GetWorldPosition();
        MovePointer(int(blue.x), int(blue.y));
        Play(0.3);
        ClickAt(blue);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return instance->GetItemsLeftCount() != 1 || Falling(); }));
        auto lamp = InGame<CMMPowerExplosion>("BeadTray", "Node.Frame.Beads.Lamp");
        ASSERT_TRUE(lamp->IsFull()) << "the blue beads filled the lamp";
        EXPECT_GT(pouches->GetFill(), 0.0f) << "the pouch bar fills while the tray is played";
        // The lamp picked up by a click, carried and put down by a click on the other pouch.
        const vec2 pouch = BeadAt(7, 6)->GetWorldPosition();
        const vec2 grabbedAt = CentreOf(lamp);
        const vec2 offset = lamp->GetWorldPosition() - grabbedAt;
        ClickAt(grabbedAt);
        ASSERT_TRUE(lamp->IsCarried());
        MovePointer(int(pouch.x - offset.x), int(pouch.y - offset.y));
        Play(0.2);
        ClickAt(pouch - offset);
        EXPECT_FALSE(lamp->IsCarried());
        EXPECT_FALSE(lamp->IsFull()) << "used";
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Game("BeadTray")->IsFinished(); }));
        EXPECT_EQ(instance->GetItemsLeftCount(), 0);
    }

    // The arrow in the bottom left corner of the tray's own map, back to the page.
    std::shared_ptr<CWidget> TraysArrow() const { return InGame<CWidget>("BeadTray", "Back"); }
    void ExpectTheTraysArrow()
    {
        ASSERT_TRUE(TraysArrow());
        EXPECT_TRUE(TraysArrow()->IsVisibleInTree()) << "the way back to the page shows";
    }
    // The tray's line on the page, finished or not: into the tray's map, with its arrow back.
    void EnterTheTrayAgain()
    {
        Click(kListX, kFirstRowY + kRowStep);
        ASSERT_NO_FATAL_FAILURE(WaitFor("BeadsPuzzles"));
        ASSERT_NO_FATAL_FAILURE(ExpectTheTraysArrow());
    }
    // Escape's in-game menu and its way to the main menu, asked first and answered "Yes".
    void EscapeToTheMainMenu()
    {
        PressKey(Win32::VKEY_ESCAPE);
        Play(0.5);
        std::shared_ptr<CHierarchy> map = Project()->GetActiveMap();
        HierarchyObjectPtr top = map ? map->GetTopDialog() : nullptr;
        ASSERT_TRUE(top && top->GetName() == "InGameMenu");
        Click(392 + 120, 470 + 40);
        Play(0.5);
        top = map->GetTopDialog();
        ASSERT_TRUE(top && top->GetName() == "BackQuestion");
        Click(292 + 100, 390 + 40);
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    }
    // The page's own arrow to the main menu, and the menu's Puzzles button back to the page.
    void ThroughTheMainMenuToThePage()
    {
        BackToThePage();
        Click(24 + 48, 680 + 32);
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
    }
};

TEST_F(DemoMatchPuzzlesTest, TheBeadTrayClearedByClicksAndTheLampEndsItsHiddenObjectGame)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    ASSERT_NO_FATAL_FAILURE(ClearTheTray());
    EXPECT_TRUE(Game("BeadTray")->IsFinished());
    // The entry's finish came by play, not by the skip.
    EXPECT_FALSE(recorder.finishes.empty());
    for (int finish : recorder.finishes)
        EXPECT_NE(finish, CBaseMinigame::kResultSkip);
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick("BeadTray")->IsVisibleInTree());
}

// The tray in play has the arrow back to the page, and entered again it goes on where it was left; left
// by Escape to the main menu, also over a restart, the Puzzles button leads into it with its arrow.
TEST_F(DemoMatchPuzzlesTest, TheBeadTrayInPlayLeadsBackToThePageByItsArrowAlsoWhenReopenedFromTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    ASSERT_NO_FATAL_FAILURE(ExpectTheTraysArrow());
    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Beads(); }));
    ASSERT_NO_FATAL_FAILURE(WaitForTheBoardsMap("BeadTray"));
    ClickAt({900.0f + 48.0f, 540.0f + 32.0f});
    Play(0.2);
    ASSERT_TRUE(Beads()->IsBoardActive());
    ASSERT_NO_FATAL_FAILURE(ExpectTheTraysArrow());
    ASSERT_NO_FATAL_FAILURE(BackToThePage());

    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    ASSERT_NO_FATAL_FAILURE(ExpectTheTraysArrow());
    ASSERT_TRUE(Beads());
    EXPECT_TRUE(Beads()->IsBoardActive()) << "the board goes on as it was left";
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        ASSERT_NO_FATAL_FAILURE(EscapeToTheMainMenu());
        if (restarted) {
            ASSERT_NO_FATAL_FAILURE(Restart());
        }
        ASSERT_NO_FATAL_FAILURE(OpenThePage("BeadsPuzzles"));
        EXPECT_TRUE(Game("BeadTray")->IsRunning());
        EXPECT_FALSE(Game("BeadTray")->IsFinished());
        ASSERT_NO_FATAL_FAILURE(ExpectTheTraysArrow());
        ASSERT_NO_FATAL_FAILURE(ThroughTheMainMenuToThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    }
}

// The finished tray entered again shows its arrow back to the page; left by Escape to the main menu, the
// Puzzles button leads into it with its arrow, and from the page on to the page again, also after a restart.
TEST_F(DemoMatchPuzzlesTest, AFinishedBeadTrayEnteredAgainLeadsBackToThePageAndTheMenuToThePage)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    ASSERT_NO_FATAL_FAILURE(ClearTheTray());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    ASSERT_TRUE(Tick("BeadTray")->IsVisibleInTree());

    ASSERT_NO_FATAL_FAILURE(EnterTheTrayAgain());
    EXPECT_TRUE(Game("BeadTray")->IsFinished());
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    EXPECT_TRUE(Tick("BeadTray")->IsVisibleInTree());

    ASSERT_NO_FATAL_FAILURE(EnterTheTrayAgain());
    ASSERT_NO_FATAL_FAILURE(EscapeToTheMainMenu());
    ASSERT_NO_FATAL_FAILURE(OpenThePage("BeadsPuzzles"));
    ASSERT_NO_FATAL_FAILURE(ExpectTheTraysArrow());
    ASSERT_NO_FATAL_FAILURE(ThroughTheMainMenuToThePage());
    Click(24 + 48, 680 + 32);
    ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_TRUE(Tick("BeadTray")->IsVisibleInTree());
}

TEST_F(DemoMatchPuzzlesTest, TheBeadTraysShuffleButtonTurnsAThirdOfTheBeadsIntoOneColourAndEmptiesThePouchBar)
{
    ASSERT_NO_FATAL_FAILURE(EnterAndLaunchTheTray());
    auto pouches = InGame<CMMHOItemGenerator>("BeadTray", "Node.Frame.Beads.Pouches");
    ASSERT_TRUE(pouches);
    const float filled = pouches->GetFill();
    ASSERT_GT(filled, 0.0f);
    const std::vector<std::string> before = BeadPictures();
    ClickOn(InGame<CWidget>("BeadTray", "Shuffle"));
    EXPECT_LT(pouches->GetFill(), filled) << "the pouch bar starts again";
    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return Falling(); }));
    const std::vector<std::string> after = BeadPictures();
    ASSERT_EQ(after.size(), before.size());
    std::set<std::string> newColours;
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            newColours.insert(after[i]);
        }
    // Of about 75 beads a third turn, some of them of that colour already.
    EXPECT_GE(changed, 10);
    EXPECT_LE(changed, 26);
    EXPECT_EQ(newColours.size(), 1u) << "all into one colour";
    EXPECT_FALSE(Game("BeadTray")->IsFinished());
}

TEST_F(DemoMatchPuzzlesTest, TheTileBoxClearedByClicksEndsItsHiddenObjectGameAndShowsTheTick)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_TRUE(Tick("Mahjong"));
    EXPECT_FALSE(Tick("Mahjong")->IsVisible()) << "not solved yet";
    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    ASSERT_NO_FATAL_FAILURE(ClearTheTiles());
    EXPECT_TRUE(InGame<CHOInstance>("Mahjong", "Shelf.TileBox")->IsCompleted(false));
    EXPECT_TRUE(Game("Mahjong")->IsFinished());
    // The board's win, then the entry's finish by play, neither of them a skip.
    ASSERT_EQ(recorder.finishes.size(), 2u);
    for (int finish : recorder.finishes)
        EXPECT_NE(finish, CBaseMinigame::kResultSkip);
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick("Mahjong")->IsVisibleInTree());
}

// The tile box and the bead tray finished by play and entered again from the page, each in the map its
// board stands in; after a restart, entered again from the page, each map draws what it drew then (the
// board's hidden-object round over, its board as the round left it), and its load warned of nothing.
TEST_F(DemoMatchPuzzlesTest, TheFinishedTileBoxAndBeadTrayDrawAfterARestartWhatTheyDrewAtTheirFinish)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    ASSERT_NO_FATAL_FAILURE(ClearTheTiles());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    ASSERT_NO_FATAL_FAILURE(ClearTheTray());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    // Each finished game's line, into its map, and what that map draws once it has settled.
    const auto enterAndLook = [this](int index) {
        Click(kListX, kFirstRowY + index * kRowStep);
        WaitFor(NodeOf(collection.games[size_t(index)]));
        Play(2.0);
        EXPECT_TRUE(Game(collection.games[size_t(index)])->IsFinished()) << collection.games[size_t(index)];
        std::map<std::string, TovikTest::SDrawn> drawn = TovikTest::DrawnBy(Project()->GetActiveMap());
        EXPECT_FALSE(drawn.empty()) << collection.games[size_t(index)] << " draws nothing";
        BackToThePage();
        return drawn;
    };
    const std::map<std::string, TovikTest::SDrawn> tiles = enterAndLook(0), tray = enterAndLook(1);

    ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    EXPECT_EQ(TovikTest::DrawnDifferences(tiles, enterAndLook(0)), "") << "the tile box read back";
    EXPECT_EQ(TovikTest::DrawnDifferences(tray, enterAndLook(1)), "") << "the bead tray read back";
    std::string warned;
    for (const std::string& message : log.messages())
        if (message.rfind("map '", 0) == 0)
            warned += message + "\n";
    EXPECT_EQ(warned, "") << "the finished boards' loads warn";
}

TEST_F(DemoMatchPuzzlesTest, TheBeadTraysShuffleButtonIsShownAgainAfterARestartAndShufflesTheTray)
{
    ASSERT_NO_FATAL_FAILURE(EnterAndLaunchTheTray());
    ASSERT_TRUE(InGame<CWidget>("BeadTray", "Shuffle")->IsVisibleInTree()) << "shown in the first run";

    ASSERT_NO_FATAL_FAILURE(EndAndStartAgain(GameEnd::TheWindowClosed));
    ASSERT_NO_FATAL_FAILURE(BackIntoTheGameLeft("BeadTray"));
    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Beads(); }));
    ASSERT_TRUE(Beads()->IsBoardActive()) << "the tray resumed in play";
    std::shared_ptr<CWidget> shuffle = InGame<CWidget>("BeadTray", "Shuffle");
    ASSERT_TRUE(shuffle);
    EXPECT_TRUE(shuffle->IsVisibleInTree()) << "shown after the restart";
    // The button takes its click: beads turn into one colour.
    const std::vector<std::string> before = BeadPictures();
    ClickOn(shuffle);
    ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return Falling(); }));
    EXPECT_NE(BeadPictures(), before) << "the shuffle turned beads";
}

TEST_F(DemoMatchPuzzlesTest, TheFastForwardsSolveFinishesTheEntry)
{
    FastForwardEveryGame();
}

} // namespace
