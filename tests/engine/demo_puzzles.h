// The demo's "Puzzles" page played through the real shell with real clicks, for the tests of each
// collection on it: the menu's button opens the page, a collection's tab shows its list, a game's line leads
// into the collection's map (loaded once for the whole test), the arrow leads back; the finish reports of
// the minigames are recorded, so that a test tells a finish made by play from one the skip made.
#pragma once

#include "demo_fixture.h"

#include "game/hud/hint_search.h"
#include "game/hud/hud.h"
#include "game/items/inventory.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "gfx/gfx_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "support/hierarchy_answers.h"

#include <functional>
#include <string>
#include <vector>

namespace DemoTest {

// The page's tabs down the left side, one a collection, and the chosen collection's list of games beside
// them, in two columns of ten lines.
constexpr int kTabX = 56 + 120;
constexpr int kFirstTabY = 124 + 16;
constexpr int kTabStep = 36;
constexpr int kListX = 308 + 162;
constexpr int kFirstRowY = 116 + 48 + 24;
constexpr int kRowStep = 56;
constexpr int kColumnStep = 332;
constexpr int kRows = 10;

// One collection as the page shows it: its tab (counted from the top), its name (of its list and of its
// map's root), its map's node in the project's "Puzzles" part and its scene, and its games in their order.
struct PuzzlesCollection {
    int tab;
    std::string name;
    std::string node;
    std::string scene;
    std::vector<std::string> games;
    // The node of each game whose board stands in a map of its own (with the same root and scene names);
    // empty, or an empty entry, for the collection's map.
    std::vector<std::string> nodes = {};
};

// Records the minigames' finish reports (the framework marks a finish the skip made), passing every report
// on to the project's own reporter.
// Given a clock, it also records when each finish came.
struct FinishRecorder {
    std::vector<int> finishes;
    std::vector<double> finishedAt;
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project;
    explicit FinishRecorder(std::function<double()> clock = {})
    {
        project->reportGameEvent = [this, clock](const std::shared_ptr<CHierarchy>& map,
                                                 const SGameEventReport& report) {
            if (report.category == CBaseMinigame::kCategoryMinigame &&
                report.code == CBaseMinigame::kEventFinish) {
                finishes.push_back(report.param);
                finishedAt.push_back(clock ? clock() : 0.0);
            }
            if (project->previous)
                project->previous->ReportGameEvent(map, report);
        };
    }
};

struct DemoPuzzlesFixture : DemoFixture {
    // The collection the lookups below and EnterTheGame play in.
    PuzzlesCollection collection;

    explicit DemoPuzzlesFixture(PuzzlesCollection played) : collection(std::move(played)) {}

    int GameCount() const { return int(collection.games.size()); }
    // The node of the map the game's board stands in.
    const std::string& NodeOf(const std::string& game) const
    {
        for (size_t i = 0; i < collection.games.size() && i < collection.nodes.size(); ++i)
            if (collection.games[i] == game && !collection.nodes[i].empty())
                return collection.nodes[i];
        return collection.node;
    }
    std::shared_ptr<CHierarchy> PuzzlesMap(const std::string& node) const
    {
        HierarchyObjectPtr content = Project()->FindChild("Puzzles");
        auto found = CastByClassDescriptor<CProject_Hierarchy>(content ? content->FindChild(node) : nullptr);
        return found ? Project()->GetNodeHierarchy(found) : nullptr;
    }
    template <class T> std::shared_ptr<T> OnPage(const std::string& path) const
    {
        std::shared_ptr<CHierarchy> map = PuzzlesMap("PuzzlesPage");
        return map ? CastByClassDescriptor<T>(
                         map->FindObjectByPathNoCase("Puzzles.PuzzlesScene.PuzzlesPage." + path))
                   : nullptr;
    }
    // An object of a game's board, by its path under the game.
    template <class T> std::shared_ptr<T> InGame(const std::string& game, const std::string& path = "") const
    {
        // A map is named after its file, puzzles_<name>.zullmap, whose node is <Name>Puzzles.
        const std::string& node = NodeOf(game);
        const std::string suffix = "Puzzles";
        const std::string mapName = node == collection.node || node.size() <= suffix.size()
                                        ? collection.name
                                        : node.substr(0, node.size() - suffix.size());
        std::shared_ptr<CHierarchy> map = PuzzlesMap(node);
        const std::string full = "Puzzles_" + mapName + "." + collection.scene + "." + game + "Holder." +
                                 game + (path.empty() ? "" : "." + path);
        return map ? CastByClassDescriptor<T>(map->FindObjectByPathNoCase(full)) : nullptr;
    }
    std::shared_ptr<CBaseMinigame> Game(const std::string& game) const { return InGame<CBaseMinigame>(game); }
    // How many pictures, texts and other drawables of the game's board (its holder and everything below it)
    // are set to be drawn.
    int DrawablesShownOf(const std::string& game) const
    {
        std::shared_ptr<CBaseMinigame> played = Game(game);
        const HierarchyObjectPtr holder = played ? played->GetParentObject() : nullptr;
        int shown = 0;
        std::function<void(const HierarchyObjectPtr&)> walk = [&](const HierarchyObjectPtr& object) {
            if (!object)
                return;
            if (auto drawn = CastByClassDescriptor<CHierarchyObject2D>(object))
                for (const auto& drawable : drawn->GetDrawables())
                    shown += drawable && drawable->IsVisible() ? 1 : 0;
            for (unsigned i = 0; i < object->GetChildCount(); ++i)
                walk(object->GetChildObject(i));
        };
        walk(holder);
        return shown;
    }
    // While the game is played, no other game of its map draws anything of its board over it.
    void ExpectNoOtherBoardDrawn(int index) const
    {
        const std::string& played = collection.games[size_t(index)];
        for (const std::string& other : collection.games)
            if (other != played && NodeOf(other) == NodeOf(played)) {
                EXPECT_EQ(DrawablesShownOf(other), 0)
                    << other << "'s board drawn while " << played << " is played";
            }
    }
    std::shared_ptr<CWidget> Tick(const std::string& game) const
    {
        return OnPage<CWidget>("List_" + collection.name + "." + game + ".Tick");
    }

    void WaitFor(const std::string& node) { DemoFixture::WaitFor(node, 0.3); }
    // The menu's "Puzzles" button, under the guide's: it leads to the page, or after a restart where the
    // player was in the puzzles when the game ended.
    void OpenThePage(const std::string& node = "PuzzlesPage")
    {
        Click(72 + 120, 400 + 40);
        ASSERT_NO_FATAL_FAILURE(WaitFor(node));
    }
    // How a game of puzzles is ended in the middle: its window closed, a SIGTERM, or killed (as kill -9
    // does: the player's files stay as they are on disk).
    enum class GameEnd { TheWindowClosed, ASignal, AKill };
    static const char* GameEndName(GameEnd end)
    {
        return end == GameEnd::TheWindowClosed ? "the window closed"
               : end == GameEnd::ASignal       ? "a SIGTERM"
                                               : "a kill";
    }
    // Ends the game that way and starts it again, to the menu.
    void EndAndStartAgain(GameEnd end)
    {
        if (end == GameEnd::AKill) {
            ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
            return;
        }
        if (end == GameEnd::TheWindowClosed) {
            ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
        } else {
            ASSERT_NO_FATAL_FAILURE(EndBySignal());
        }
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
    }
    // After a restart, the menu's "Puzzles" button, which leads straight back into the game the player was
    // on when the game ended; the game's map shown.
    void BackIntoTheGameLeft(const std::string& game)
    {
        Click(72 + 120, 400 + 40);
        for (int frames = 0; CurrentNode() == "MainMenu" && frames < 300; ++frames)
            Play(1.0 / 60);
        Play(0.5);
        ASSERT_EQ(CurrentNode(), NodeOf(game)) << "the menu led back into " << game;
    }
    // A click on the tab, and its collection's list shown with every other list put away.
    void ChooseTheTab(int tab, const std::string& name)
    {
        Click(kTabX, kFirstTabY + tab * kTabStep);
        Play(0.1);
        std::shared_ptr<CWidget> list = OnPage<CWidget>("List_" + name);
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->IsVisibleInTree()) << name;
        EXPECT_TRUE(OnPage<CWidget>("Tab_" + name + ".Chosen")->IsVisibleInTree()) << name;
    }
    void ChooseTheCollection() { ChooseTheTab(collection.tab, collection.name); }
    // A click on the game's line, and the game shown and running in the collection's map, the HUD showing
    // its controls and its help line, every other game of the map put away.
    void EnterTheGame(int index)
    {
        Click(kListX + (index / kRows) * kColumnStep, kFirstRowY + (index % kRows) * kRowStep);
        ASSERT_NO_FATAL_FAILURE(WaitFor(NodeOf(collection.games[index])));
        std::shared_ptr<CBaseMinigame> game = Game(collection.games[index]);
        ASSERT_TRUE(game) << collection.games[index];
        EXPECT_TRUE(game->IsVisibleInTree());
        EXPECT_TRUE(game->IsRunning());
        EXPECT_TRUE(game->IsShownByHUD());
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        ASSERT_TRUE(hud);
        std::shared_ptr<CHierarchyObject2D> controls = hud->m_MGSkipParent.Lock();
        ASSERT_TRUE(controls);
        EXPECT_TRUE(controls->IsVisibleInTree()) << "the HUD shows the skip button";
        std::shared_ptr<CLabel> help = hud->m_HelpLabel.Lock();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->GetText(), game->m_HelpText);
        for (int other = 0; other < GameCount(); ++other)
            if (other != index && NodeOf(collection.games[other]) == NodeOf(collection.games[index])) {
                EXPECT_FALSE(Game(collection.games[other])->IsVisibleInTree())
                    << collection.games[other] << " is put away";
            }
    }
    // The arrow in the bottom left corner, back to the page.
    void BackToThePage()
    {
        Click(24 + 48, 680 + 32);
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    }
    // From the page, the same arrow once more, back to the main menu.
    void BackToTheMenu()
    {
        Click(24 + 48, 680 + 32);
        ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));
    }
    // From the game in play: back to the page and the menu, the game quit and started again, and the same
    // game entered from its line of the page.
    void QuitAndEnterAgain(int index)
    {
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());
        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
    }
    void ClickAt(const vec2& at)
    {
        Click(int(at.x), int(at.y));
        Play(1.0 / 30);
    }
    vec2 CentreOf(const std::shared_ptr<CWidget>& widget) const
    {
        return widget->GetWorldPosition() + vec2{widget->GetWidth() / 2, widget->GetHeight() / 2};
    }
    void ClickOn(const std::shared_ptr<CWidget>& widget)
    {
        ASSERT_TRUE(widget);
        ClickAt(CentreOf(widget));
    }
    void DragFromTo(const vec2& from, const vec2& to)
    {
        Drag(int(from.x), int(from.y), int(to.x), int(to.y));
        Play(1.0 / 30);
    }
    // Brings the pointer down so that the inventory bar slides up, takes the item out of its slot with a
    // click (with the mouse an item is picked up by a click; it then hangs on the pointer) and drags it onto
    // the widget (a box of the game), where it is used when let go; nothing stays in the hand.
    void DragFromTheBar(const std::shared_ptr<CItem>& item, const std::shared_ptr<CWidget>& onto)
    {
        std::shared_ptr<CInventory> bar = CInventory::GetInstance();
        ASSERT_TRUE(bar && item && onto);
        std::shared_ptr<CInventorySlot> slot = SlotOf(item);
        ASSERT_TRUE(slot) << item->GetName() << " waits in the bar";
        MovePointer(int(slot->GetWorldPosition().x), 740);
        Play(0.8);
        ASSERT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f) << "the bar came up";
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return bar->IsAnySlotMoving(); }));
        const vec2 at = slot->GetWorldPosition();
        ClickAt(at);
        ASSERT_EQ(bar->GetSelectedItem(), item) << "the click took it into the hand";
        DragFromTo(at, onto->GetWorldPosition());
        Play(0.3);
        EXPECT_FALSE(bar->GetSelectedItem()) << "nothing is left in the hand";
    }
    // How many items the inventory bar holds (and the hand, of those taken out of a box).
    size_t ItemsInTheBar() const
    {
        std::vector<std::shared_ptr<CItem>> items;
        if (std::shared_ptr<CInventory> bar = CInventory::GetInstance())
            bar->CollectItems(items);
        return items.size();
    }
    // A game left in the middle after the first moves, the game quit to the menu and started again: entered
    // once more, it is checked as it was left, and the rest of the moves finishes it by play, with its tick
    // on the page.
    void LeaveInTheMiddleAndFinishAfterARestart(int index, const std::function<void()>& firstMoves,
                                                const std::function<void()>& asLeft,
                                                const std::function<void()>& restOfTheMoves)
    {
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
        ASSERT_NO_FATAL_FAILURE(firstMoves());
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        ASSERT_NO_FATAL_FAILURE(BackToTheMenu());

        ASSERT_NO_FATAL_FAILURE(Restart());
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        FinishRecorder recorder;
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(index));
        ASSERT_NO_FATAL_FAILURE(asLeft());
        ASSERT_NO_FATAL_FAILURE(restOfTheMoves());
        const std::string& name = collection.games[size_t(index)];
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !Game(name)->IsFinished(); }));
        ASSERT_EQ(recorder.finishes.size(), 1u);
        EXPECT_NE(recorder.finishes.back(), CBaseMinigame::kResultSkip);
        ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
        EXPECT_TRUE(Tick(name)->IsVisibleInTree());
    }
    template <class Busy> void UntilIdle(Busy busy)
    {
        for (int frames = 0; busy() && frames < 240; ++frames)
            Play(1.0 / 30);
        ASSERT_FALSE(busy()) << "still moving after eight seconds";
    }

    // A finished game's board stays on the screen a moment before the page comes back, so that the player
    // sees the last move's result: for at least this long after the finish.
    static constexpr double kFinishedBoardShown = 1.4;
    // Every game of the collection, one after another in one run of the game: entered from the page,
    // solved by the given scripted play of real clicks and drags, finished without the skip, shown finished
    // a moment, led back to the page by itself and ticked there.
    void PlayEveryGameThroughRealInput(const std::function<void(int)>& solve)
    {
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        for (const std::string& name : collection.games) {
            ASSERT_TRUE(Tick(name)) << name;
            EXPECT_FALSE(Tick(name)->IsVisible()) << name << " is not solved yet";
        }
        FinishRecorder recorder([this] { return PlayedSeconds(); });
        for (int i = 0; i < GameCount(); ++i) {
            const std::string& name = collection.games[i];
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(EnterTheGame(i));
            ASSERT_NO_FATAL_FAILURE(solve(i));
            std::shared_ptr<CBaseMinigame> game = Game(name);
            EXPECT_TRUE(game->IsFinished());
            ASSERT_EQ(recorder.finishes.size(), size_t(i + 1)) << "one finish a game";
            EXPECT_NE(recorder.finishes.back(), CBaseMinigame::kResultSkip)
                << "finished by play, not by the skip";
            // A finished game leads back to the page by itself, to its own collection's list, once its
            // finished board has been seen a moment.
            for (int frames = 0; CurrentNode() != "PuzzlesPage" && frames < 300; ++frames)
                Play(1.0 / 60);
            EXPECT_GE(PlayedSeconds() - recorder.finishedAt.back(), kFinishedBoardShown)
                << "the page came back before the finished board was seen";
            ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
            EXPECT_TRUE(Tick(name)->IsVisibleInTree());
            for (int j = i + 1; j < GameCount(); ++j)
                EXPECT_FALSE(Tick(collection.games[j])->IsVisible()) << collection.games[j];
        }
    }
    // The fast-forward solves a minigame through the framework's skip path: it ends every game finished,
    // and each is ticked on the page. Before each solve, the given check of the game as it opened; after
    // it, the given check of the solved board. The given answer tells how a game ends (reported by the
    // solve itself unless told otherwise).
    enum class FastForwardEnd {
        // The solve finishes the game and reports the skip's finish.
        BySolve,
        // The fast-forward's finish of the game's flights ends it, which reports no finish.
        InTheFlightFinish,
        // The solve shows the solution, and the designer's action on it finishes the game on the next frame.
        OnTheNextFrame,
    };
    void FastForwardEveryGame(const std::function<void(int)>& before = {},
                              const std::function<void(int)>& after = {},
                              const std::function<FastForwardEnd(int)>& howItEnds = {})
    {
        ASSERT_NO_FATAL_FAILURE(OpenThePage());
        ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
        std::shared_ptr<IHintMinigameQuery> query = GetHintMinigameQuery();
        ASSERT_TRUE(query);
        FinishRecorder recorder;
        size_t reported = 0;
        for (int i = 0; i < GameCount(); ++i) {
            SCOPED_TRACE(collection.games[i]);
            ASSERT_NO_FATAL_FAILURE(EnterTheGame(i));
            std::shared_ptr<CBaseMinigame> game = Game(collection.games[i]);
            if (before) {
                ASSERT_NO_FATAL_FAILURE(before(i));
            }
            const FastForwardEnd end = howItEnds ? howItEnds(i) : FastForwardEnd::BySolve;
            const bool solved = query->SolveMinigame(game);
            if (end == FastForwardEnd::OnTheNextFrame) {
                EXPECT_FALSE(solved);
                for (int frames = 0; !game->IsFinished() && frames < 30; ++frames)
                    Play(1.0 / 30);
            } else {
                EXPECT_TRUE(solved);
            }
            EXPECT_TRUE(game->IsFinished());
            EXPECT_FALSE(game->IsRunning());
            if (after) {
                ASSERT_NO_FATAL_FAILURE(after(i));
            }
            if (end == FastForwardEnd::InTheFlightFinish) {
                EXPECT_EQ(recorder.finishes.size(), reported) << "the flight finish reports no finish";
            } else {
                ASSERT_EQ(recorder.finishes.size(), ++reported);
                EXPECT_EQ(recorder.finishes.back(), CBaseMinigame::kResultSkip);
            }
            ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
            EXPECT_TRUE(Tick(collection.games[i])->IsVisibleInTree());
        }
    }
};

} // namespace DemoTest
