// The way out of a game of the demo's "Puzzles" page stays open whatever the game narrows input by: each game
// that holds a piece in the hand (a filter of the widgets, a restriction to its own pieces, a kept grab) or
// moves its view is held so by real clicks, then the HUD's skip, the hint or the page's arrow is clicked, or
// Escape pressed. The hand is emptied first, and the game finishes by the skip, gives its hint, the page
// comes back, or the in-game menu opens over the game.
#include "demo_puzzles.h"

#include "minigames/beams/gears2_minigame.h"
#include "minigames/beams/invitation_minigame.h"
#include "minigames/boards/tableware_minigame.h"
#include "minigames/dials/grog_minigame.h"
#include "minigames/locks/picklock_minigame.h"
#include "minigames/locks/symbols_minigame.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_object.h"
#include "minigames/match_many/mm_power_explosion.h"
#include "minigames/match_many/mm_tile.h"
#include "minigames/memory/telescope_minigame.h"
#include "minigames/mirrors/mix_colors_minigame.h"
#include "minigames/tiles/chapel_minigame.h"
#include "minigames/tiles/jigsaw_minigame.h"
#include "minigames/tokens/shapes_fit_minigame.h"
#include "platform/win32/win32_types.h"
#include "widgets/label.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace Tovik;
using namespace DemoTest;

namespace {

enum class WayOut { TheSkip, TheHint, TheArrow, TheEscape };

const char* WayOutName(WayOut out)
{
    switch (out) {
    case WayOut::TheSkip:
        return "TheSkip";
    case WayOut::TheHint:
        return "TheHint";
    case WayOut::TheArrow:
        return "TheArrow";
    case WayOut::TheEscape:
        break;
    }
    return "TheEscape";
}

struct DemoWayOutTest;

// One way a game narrows input, in the game of the page that does it: the click (or clicks) that take a
// piece into the hand or set the view moving, and whether the hand holds (or the view moves). A move that
// holds nothing in the hand (a pour) plays on to its own end past the hint.
struct HeldGame {
    const char* name;
    PuzzlesCollection collection;
    std::string game;
    std::function<void(DemoWayOutTest&)> take;
    std::function<bool(DemoWayOutTest&)> holds;
    bool playsOn = false;
    // Where what the hand held is after the way out put it down (not asked after the skip, whose solve
    // uses the pieces).
    std::function<bool(DemoWayOutTest&)> backInPlace = {};
    // The piece the hand takes, by its path under the game, which the way out puts back where it stood.
    const char* piece = nullptr;
};

const std::vector<HeldGame>& HeldGames();

struct DemoWayOutTest : DemoPuzzlesFixture, ::testing::WithParamInterface<std::tuple<size_t, WayOut>> {
    DemoWayOutTest() : DemoPuzzlesFixture(Held().collection) {}

    static const HeldGame& Held() { return HeldGames()[std::get<0>(GetParam())]; }
    int IndexOfTheGame() const
    {
        for (int i = 0; i < GameCount(); ++i)
            if (collection.games[size_t(i)] == Held().game)
                return i;
        return -1;
    }
    template <class T> std::shared_ptr<T> Played(const std::string& path = "") const
    {
        return InGame<T>(Held().game, path);
    }
    // The spyglass's view set moving away from the boat, until it has run against its edge and nothing
    // moves any more: the move goes on all the same.
    void SetTheSpyglassMoving()
    {
        auto game = Played<CTelescopeMinigame>();
        auto boat = Played<CWidget>("Panorama.Boat");
        auto view = Played<CWidget>("MovePanel");
        ASSERT_TRUE(game && boat && view);
        const vec2 centre = CentreOf(view);
        ClickAt(centre + vec2{100.0f, 0.0f});
        ASSERT_TRUE(game->IsMoving());
        const vec2 to = CentreOf(boat) - centre;
        const float distance = std::sqrt(to.x * to.x + to.y * to.y);
        const vec2 away = distance > 0.0f ? centre - to * (200.0f / distance) : centre + vec2{200.0f, 0.0f};
        MovePointer(int(std::lround(away.x)), int(std::lround(away.y)));
        Play(3.0);
        auto panorama = Played<CWidget>("Panorama");
        ASSERT_TRUE(panorama);
        const vec2 before = panorama->GetWorldPosition();
        Play(0.5);
        const vec2 after = panorama->GetWorldPosition();
        EXPECT_NEAR(before.x, after.x, 0.5f) << "the view stands against its edge";
        EXPECT_NEAR(before.y, after.y, 0.5f) << "the view stands against its edge";
        ASSERT_FALSE(game->IsFinished());
    }
    // A head away from its saint taken into the hand by a click.
    void TakeAHead()
    {
        auto game = CastByClassDescriptor<CChapelMinigame>(Game(Held().game));
        ASSERT_TRUE(game);
        for (const auto& head : game->GetHeads())
            if (!head->IsInPlace()) {
                ClickOn(head->GetWidget());
                return;
            }
        FAIL() << "every head stands in place";
    }
    // The bead tray's board opened by its launch button, the blue row beside the first pouch clicked away so
    // that its beads fill the lamp, and the full lamp picked up by a click.
    void CarryTheFullLamp()
    {
        auto beads = Played<CMatchManyMinigame>("Node.Frame.Beads");
        ASSERT_TRUE(beads);
        std::shared_ptr<CHierarchy> map = Game(Held().game)->GetOwner();
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return map->IsBackgroundJobRunning(); }));
        MovePointer(948, 572);
        Play(0.3);
        ClickAt({900.0f + 48.0f, 540.0f + 32.0f});
        Play(0.2);
        ASSERT_TRUE(beads->IsBoardActive()) << "the launch button opened the board";
        std::shared_ptr<CMMTile> tile = beads->GetGrid().At(6, 0);
        ASSERT_TRUE(tile && tile->GetCurrentGem());
        const vec2 blue = tile->GetCurrentGem()->GetWorldPosition();
        MovePointer(int(blue.x), int(blue.y));
        Play(0.3);
        ClickAt(blue);
        auto lamp = Played<CMMPowerExplosion>("Node.Frame.Beads.Lamp");
        ASSERT_TRUE(lamp);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !lamp->IsFull(); }));
        Play(1.0);
        ClickOn(lamp);
    }
    // Where the piece the hand took stood.
    vec2 takenFrom;
    // The old coin's top junk picked up by a click, the pointer then moved a little way with it.
    void CarryTheRag()
    {
        auto rag = Played<CWidget>("Pile.Rag");
        ASSERT_TRUE(rag);
        // (The junk's pivot is its middle.)
        takenFrom = rag->GetWorldPosition();
        const vec2 at = takenFrom;
        ClickAt(at);
        MovePointer(int(at.x) + 40, int(at.y) + 30);
        Play(0.2);
    }
    // The item in the hand, whichever way it was taken.
    static bool TheHandHolds(const std::shared_ptr<CItem>& item)
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        return item && bar && bar->GetSelectedItem() == item;
    }
    // Brings the pointer down so that the items bar slides up, and takes the item out of its slot with a
    // click: it hangs on the pointer.
    void TakeFromTheBar(const std::shared_ptr<CItem>& item)
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        ASSERT_TRUE(bar && item);
        std::shared_ptr<CInventorySlot> slot = SlotOf(item);
        ASSERT_TRUE(slot) << item->GetName() << " waits in the bar";
        MovePointer(int(slot->GetWorldPosition().x), 740);
        Play(0.8);
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return bar->IsAnySlotMoving(); }));
        ClickAt(slot->GetWorldPosition());
        ASSERT_EQ(bar->GetSelectedItem(), item) << "the click took it into the hand";
    }
    // The item is back in its slot of the bar, the bar holding nothing in the hand.
    bool BackInTheBar(const std::shared_ptr<CItem>& item) const
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        return item && bar && !bar->GetSelectedItem() && SlotOf(item) != nullptr;
    }
    void ClickOnThe(const std::string& path)
    {
        auto piece = Played<CWidget>(path);
        ASSERT_TRUE(piece) << path;
        ClickAt(piece->GetWorldPosition());
    }
};

std::vector<std::string> Names(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// The collections of the page that hold the games played here.
struct Collections {
    PuzzlesCollection memory{4, "Memory", "MemoryPuzzles", "MemoryScene",
                             Names({"Match", "CollectMoney", "Riddle", "Sequence", "SymbolSequence",
                                    "Telescope", "Memo", "Bells"})};
    PuzzlesCollection locks{
        3, "Locks", "LocksPuzzles", "LocksScene",
        Names({"Buttons", "Dice", "Padlock", "DoorLock", "Wires", "DoorPuzzle", "Vending", "Picklock",
               "Rings", "Meter", "Icons", "Gears", "TrapDoor", "Symbols", "Circles", "Battery"})};
    PuzzlesCollection tiles{8,
                            "Tiles",
                            "TilesPuzzles",
                            "TilesScene",
                            Names({"Relief", "SwapSimilar", "SwapNeighbours", "PlaceAndToggle", "Portal",
                                   "JumpingBlocks", "Statue", "Separate", "CatchPrey", "Positions", "Mosaic",
                                   "BookCase", "Chapel", "Jigsaw", "Blocks"}),
                            Names({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "BlocksPuzzles"})};
    PuzzlesCollection boards{13,
                             "Boards",
                             "BoardsPuzzles",
                             "BoardsScene",
                             Names({"Untangle", "FindPath", "Ladder", "MapWalk", "Harbour", "RollingBalls",
                                    "ClawMachine", "BallDrop", "Picross", "MemoGate", "Tableware"}),
                             Names({"", "", "LadderPuzzles", "", "", "", "", "", "", "", ""})};
    PuzzlesCollection dials{
        6, "Dials", "DialsPuzzles", "DialsScene",
        Names({"NumberAdder", "DialSafe", "SafeLock", "Cipher", "Ladle", "BasementSafe"})};
    PuzzlesCollection gears{
        9, "Gears", "GearsPuzzles", "GearsScene",
        Names({"Lantern", "Rings", "BallPath", "Beams", "Clockwork", "MusicBox", "Invitation"})};
    PuzzlesCollection tokens{
        2, "Tokens", "TokensPuzzles", "TokensScene",
        Names({"MoveTokens", "LinkedSliders", "VisitOnce", "MagicSquare", "ShapesFit", "Letters"})};
    PuzzlesCollection devices{12, "Devices", "DevicesPuzzles", "DevicesScene",
                              Names({"Mirrors", "Colours", "Range", "Cables"})};
    PuzzlesCollection title{1, "Title", "TitlePuzzles", "TitleScene",
                            Names({"Cake", "Clock", "Labyrinth", "MineSlider", "Sort", "Magnets", "Gather",
                                   "Nodes", "Vampire", "Spell"})};
    PuzzlesCollection match{11,
                            "Match",
                            "MatchPuzzles",
                            "MatchScene",
                            Names({"Mahjong", "BeadTray"}),
                            Names({"", "BeadsPuzzles"})};
};

const Collections& Pages()
{
    static const Collections collections;
    return collections;
}

const std::vector<HeldGame>& HeldGames()
{
    const Collections& c = Pages();
    const PuzzlesCollection &memory = c.memory, &locks = c.locks, &tiles = c.tiles, &boards = c.boards,
                            &dials = c.dials, &gears = c.gears, &tokens = c.tokens, &devices = c.devices,
                            &match = c.match;
    static const std::vector<HeldGame> games{
        // The spyglass filters every widget but its stop panel while its view moves.
        {"TheSpyglassMoving", memory, "Telescope", [](DemoWayOutTest& t) { t.SetTheSpyglassMoving(); },
         [](DemoWayOutTest& t) { return t.Played<CTelescopeMinigame>()->IsMoving(); }},
        // The typewriter's key picked up by a click keeps the mouse grab.
        {"TheTypewritersKeyInTheHand", locks, "Symbols",
         [](DemoWayOutTest& t) {
             t.ClickAt(t.Played<CSymbolsMinigame>()->GetLetterKeys().front()->GetWorldPosition());
         },
         [](DemoWayOutTest& t) {
             auto game = t.Played<CSymbolsMinigame>();
             return game->GetLetterHand() || game->GetNumberHand();
         }},
        // A saint's head in the hand restricts input to the game's own pieces.
        {"ASaintsHeadInTheHand", tiles, "Chapel", [](DemoWayOutTest& t) { t.TakeAHead(); },
         [](DemoWayOutTest& t) { return t.Played<CChapelMinigame>()->GetHeldHead() != nullptr; }},
        // The picklock in the hand filters every widget but the three locks.
        {"ThePicklockInTheHand", locks, "Picklock", [](DemoWayOutTest& t) { t.ClickOnThe("Tray"); },
         [](DemoWayOutTest& t) {
             return t.Played<CPicklockMinigame>()->m_PicklockState == CPicklockMinigame::kInHand;
         }},
        // A plate carried from its pile denies the game objects and, by its grab cursor, the buttons.
        {"APlateCarried", boards, "Tableware", [](DemoWayOutTest& t) { t.ClickOnThe("PlatePileButton"); },
         [](DemoWayOutTest& t) { return t.Played<CTableWareMinigame>()->IsCarryingPlate(); }},
        // The full lamp carried off the bead tray's board keeps the mouse grab and filters every widget but
        // the board's.
        {"TheLampCarried", match, "BeadTray", [](DemoWayOutTest& t) { t.CarryTheFullLamp(); },
         [](DemoWayOutTest& t) { return t.Played<CMMPowerExplosion>("Node.Frame.Beads.Lamp")->IsCarried(); }},
        // The ladle taken up (its grab cursor, where it names one, blocks the buttons).
        {"TheLadleTakenUp", dials, "Ladle", [](DemoWayOutTest& t) { t.ClickOnThe("TheLadle"); },
         [](DemoWayOutTest& t) { return t.Played<CGrogLadleObject>("TheLadle")->IsTaken(); }},
        // A gear picked up by a click keeps the mouse grab.
        {"AGearInTheHand",
         gears,
         "Clockwork",
         [](DemoWayOutTest& t) { t.ClickOnThe("Wheel1"); },
         [](DemoWayOutTest& t) { return t.Played<CGear2Object>("Wheel1")->IsHeld(); },
         false,
         {},
         "Wheel1"},
        // The old coin's junk picked up by a click.
        // The old coin's junk picked up by a click, and carried a little way off the pile.
        {"TheOldCoinsJunkInTheHand",
         memory,
         "CollectMoney",
         [](DemoWayOutTest& t) { t.CarryTheRag(); },
         [](DemoWayOutTest& t) {
             const vec2 at = t.Played<CWidget>("Pile.Rag")->GetWorldPosition();
             return std::fabs(at.x - t.takenFrom.x) + std::fabs(at.y - t.takenFrom.y) > 5.0f;
         },
         false,
         {},
         "Pile.Rag"},
        // A pour locks every widget while its scenario plays.
        {"APourPlaying", devices, "Colours", [](DemoWayOutTest& t) { t.ClickOnThe("PotRed"); },
         [](DemoWayOutTest& t) { return t.Played<CMixColorsMinigame>()->IsInputLocked(); }, true},
        // The old clock's gear, an item of an item box, taken from its tray's slot into the hand by a click.
        {"TheOldClocksGearInTheHand", gears, "Invitation",
         [](DemoWayOutTest& t) { t.ClickOnThe("LeftTray.Slot1"); },
         [](DemoWayOutTest& t) {
             return DemoWayOutTest::TheHandHolds(t.Played<CItem>("LeftTray.Slot1.Gear200"));
         },
         false,
         [](DemoWayOutTest& t) {
             auto slot = t.Played<CInvitationPin>("LeftTray.Slot1");
             return slot->GetInsertedItem() == t.Played<CItem>("LeftTray.Slot1.Gear200");
         }},
        // A letter of the lamp-post's sign taken from the items bar.
        {"ALetterFromTheBar", tokens, "Letters",
         [](DemoWayOutTest& t) { t.TakeFromTheBar(t.Played<CItem>("Letters.LetterT")); },
         [](DemoWayOutTest& t) { return DemoWayOutTest::TheHandHolds(t.Played<CItem>("Letters.LetterT")); },
         false, [](DemoWayOutTest& t) { return t.BackInTheBar(t.Played<CItem>("Letters.LetterT")); }},
        // A cell of the keeper's lamp and bell taken from the items bar.
        {"ACellFromTheBar", locks, "Battery",
         [](DemoWayOutTest& t) { t.TakeFromTheBar(t.Played<CItem>("Cells.Cell2")); },
         [](DemoWayOutTest& t) { return DemoWayOutTest::TheHandHolds(t.Played<CItem>("Cells.Cell2")); },
         false, [](DemoWayOutTest& t) { return t.BackInTheBar(t.Played<CItem>("Cells.Cell2")); }},
    };
    return games;
}

// Held or moving, then the way out clicked (or Escape pressed): the hand is emptied first, and the skip
// finishes the game (the page then comes back by itself), the hint points at the game, the arrow leads back
// to the page, the first Escape opens the in-game menu, whose way to the main menu is the way out, and the
// next closes it again over the game as it was; nothing of the game's narrowing of input is left behind.
TEST_P(DemoWayOutTest, APressOnTheWayOutPutsDownWhatTheHandHoldsAndGoesThrough)
{
    const WayOut out = std::get<1>(GetParam());
    const int index = IndexOfTheGame();
    ASSERT_GE(index, 0);
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    FinishRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    std::shared_ptr<CBaseMinigame> game = Game(Held().game);
    ASSERT_TRUE(game);
    // The skip button in the HUD's top left corner takes clicks once its ten seconds have charged.
    if (out == WayOut::TheSkip)
        Play(10.5);
    std::shared_ptr<CWidget> piece = Held().piece ? Played<CWidget>(Held().piece) : nullptr;
    const vec2 stood = piece ? piece->GetWorldPosition() : vec2{};
    ASSERT_NO_FATAL_FAILURE(Held().take(*this));
    ASSERT_TRUE(Held().holds(*this)) << "the hand holds, or the view moves";
    ASSERT_FALSE(game->IsFinished());

    switch (out) {
    case WayOut::TheSkip:
        Click(80, 40);
        Play(1.0 / 30);
        EXPECT_FALSE(Held().holds(*this)) << "put down first";
        // The skip's solve may play its moves before the finish.
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
        ASSERT_EQ(recorder.finishes.size(), 1u);
        EXPECT_EQ(recorder.finishes.back(), CBaseMinigame::kResultSkip);
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
        EXPECT_TRUE(Tick(Held().game)->IsVisibleInTree());
        break;
    case WayOut::TheHint: {
        std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
        ASSERT_TRUE(hints);
        PressTheHint();
        if (Held().playsOn) {
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return Held().holds(*this); }));
        } else {
            EXPECT_FALSE(Held().holds(*this)) << "put down first";
        }
        ASSERT_FALSE(hints->GetLastHint().empty()) << "the hint went through";
        const std::shared_ptr<SHintData>& hint = hints->GetLastHint().back();
        ASSERT_TRUE(hint);
        // A game gives its own hint; a hidden-object game's hint points at its list.
        if (hint->kind == SHintData::Minigame) {
            EXPECT_EQ(hint->minigame, game);
        } else {
            EXPECT_EQ(hint->kind, SHintData::HOInstance);
        }
        EXPECT_FALSE(game->IsFinished());
        EXPECT_TRUE(game->IsRunning()) << "the game goes on";
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        break;
    }
    case WayOut::TheArrow:
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        EXPECT_FALSE(Held().holds(*this)) << "put down first";
        EXPECT_FALSE(game->IsFinished());
        break;
    case WayOut::TheEscape:
        PressKey(Win32::VKEY_ESCAPE);
        Play(0.5);
        EXPECT_EQ(TopDialog(), "InGameMenu") << "the first Escape opens the in-game menu";
        if (!Held().playsOn) {
            EXPECT_FALSE(Held().holds(*this)) << "put down first";
        }
        PressKey(Win32::VKEY_ESCAPE);
        Play(0.5);
        EXPECT_EQ(TopDialog(), "") << "the next Escape closes the menu";
        if (Held().playsOn) {
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return Held().holds(*this); }));
        }
        EXPECT_FALSE(Held().holds(*this)) << "nothing is taken into the hand again";
        EXPECT_FALSE(game->IsFinished());
        EXPECT_TRUE(game->IsRunning()) << "the game goes on";
        break;
    }
    if (out != WayOut::TheSkip) {
        Play(0.6);
        if (Held().backInPlace) {
            EXPECT_TRUE(Held().backInPlace(*this)) << "what the hand held is back where it was taken";
        }
        if (piece) {
            EXPECT_NEAR(piece->GetWorldPosition().x, stood.x, 1.0f) << "put back where it was taken";
            EXPECT_NEAR(piece->GetWorldPosition().y, stood.y, 1.0f) << "put back where it was taken";
        }
    }
    EXPECT_FALSE(game->HasGrabCursor()) << "no grab cursor is left";
}

INSTANTIATE_TEST_SUITE_P(EveryGameThatNarrowsInput, DemoWayOutTest,
                         ::testing::Combine(::testing::Range<size_t>(0, HeldGames().size()),
                                            ::testing::Values(WayOut::TheSkip, WayOut::TheHint,
                                                              WayOut::TheArrow, WayOut::TheEscape)),
                         [](const ::testing::TestParamInfo<DemoWayOutTest::ParamType>& info) {
                             return std::string(HeldGames()[std::get<0>(info.param)].name) + "_" +
                                    WayOutName(std::get<1>(info.param));
                         });

// A piece dragged from its place onto the page's arrow in the bottom left corner and let go there: it goes
// back to where it was taken, not under the arrow nor past the screen's edge, and stays there after the arrow
// has led back to the page and the game is entered again. What follows the piece while it is carried goes
// back with it, and the figure the board shows of the carry reads as it did before.
struct LetGoGame {
    const char* name;
    PuzzlesCollection collection;
    std::string game;
    std::function<std::shared_ptr<CWidget>(DemoPuzzlesFixture&)> piece;
    std::function<std::vector<std::shared_ptr<CWidget>>(DemoPuzzlesFixture&)> followers = {};
    std::function<std::string(DemoPuzzlesFixture&)> figure = {};
    // The piece is pivoted in its middle: its position is where a player takes it.
    bool pivoted = false;
};

const std::vector<LetGoGame>& LetGoGames()
{
    const Collections& c = Pages();
    static const std::vector<LetGoGame> games{
        {"TheOldCoinsJunk", c.memory, "CollectMoney",
         [](DemoPuzzlesFixture& t) { return t.InGame<CWidget>("CollectMoney", "Pile.Rag"); }},
        {"TheKeepersToolTray", c.tokens, "ShapesFit",
         [](DemoPuzzlesFixture& t) -> std::shared_ptr<CWidget> {
             auto game = t.InGame<CShapesFitMinigame>("ShapesFit");
             return game && !game->GetBlocks().empty() ? game->GetBlocks().front() : nullptr;
         }},
        {"TheLighthouseJigsaw", c.tiles, "Jigsaw",
         [](DemoPuzzlesFixture& t) -> std::shared_ptr<CWidget> {
             auto game = t.InGame<CJigsawMinigame>("Jigsaw");
             return game && !game->GetBlocks().empty() ? game->GetBlocks().front() : nullptr;
         }},
        {"TheSparkAndWand", c.title, "Spell",
         [](DemoPuzzlesFixture& t) { return t.InGame<CWidget>("Spell", "Wand"); },
         [](DemoPuzzlesFixture& t) {
             return std::vector<std::shared_ptr<CWidget>>{t.InGame<CWidget>("Spell", "Spark")};
         },
         [](DemoPuzzlesFixture& t) {
             auto speed = t.InGame<CLabel>("Spell", "Speed");
             return speed ? speed->GetText() : std::string("no figure");
         },
         true},
    };
    return games;
}

struct DemoLetGoOnTheArrowTest : DemoPuzzlesFixture, ::testing::WithParamInterface<size_t> {
    DemoLetGoOnTheArrowTest() : DemoPuzzlesFixture(LetGoGames()[GetParam()].collection) {}
    static const LetGoGame& LetGo() { return LetGoGames()[GetParam()]; }
};

TEST_P(DemoLetGoOnTheArrowTest, APieceLetGoOverTheArrowGoesBackToItsPlace)
{
    int index = -1;
    for (int i = 0; i < GameCount(); ++i)
        if (collection.games[size_t(i)] == LetGo().game)
            index = i;
    ASSERT_GE(index, 0);
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    std::shared_ptr<CWidget> piece = LetGo().piece(*this);
    ASSERT_TRUE(piece);
    const vec2 stood = piece->GetWorldPosition();
    const vec2 grip = LetGo().pivoted ? stood : CentreOf(piece);
    std::vector<std::shared_ptr<CWidget>> followers;
    if (LetGo().followers)
        followers = LetGo().followers(*this);
    std::vector<vec2> followersStood;
    for (const std::shared_ptr<CWidget>& follower : followers) {
        ASSERT_TRUE(follower);
        followersStood.push_back(follower->GetWorldPosition());
    }
    const std::string figure = LetGo().figure ? LetGo().figure(*this) : std::string();
    const auto expectInPlace = [&](const char* when) {
        EXPECT_NEAR(piece->GetWorldPosition().x, stood.x, 1.0f) << when;
        EXPECT_NEAR(piece->GetWorldPosition().y, stood.y, 1.0f) << when;
        for (size_t i = 0; i < followers.size(); ++i) {
            EXPECT_NEAR(followers[i]->GetWorldPosition().x, followersStood[i].x, 1.0f)
                << followers[i]->GetName() << " follows the piece back: " << when;
            EXPECT_NEAR(followers[i]->GetWorldPosition().y, followersStood[i].y, 1.0f)
                << followers[i]->GetName() << " follows the piece back: " << when;
        }
        if (LetGo().figure) {
            EXPECT_EQ(LetGo().figure(*this), figure) << "the board's figure of the carry: " << when;
        }
    };
    DragFromTo(grip, {24.0f + 48.0f, 680.0f + 32.0f});
    Play(0.6);
    expectInPlace("back where it was taken");
    EXPECT_FALSE(Game(LetGo().game)->IsFinished());
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    Play(0.3);
    expectInPlace("still in its place after coming back");
}

INSTANTIATE_TEST_SUITE_P(PiecesLetGoOverTheArrow, DemoLetGoOnTheArrowTest,
                         ::testing::Range<size_t>(0, LetGoGames().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(LetGoGames()[info.param].name);
                         });

} // namespace
