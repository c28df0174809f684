// A board in its whole map, as the game plays it: a page collection's map entered as the page's way in
// enters it (every other board put away, the board's games started), saved, read back and entered as a
// restart enters it (no start); and the taps and drags of a board's own widgets that its tests play.
#pragma once

#include "page_board_pieces.h"
#include "page_boards.h"
#include "title_board.h"

#include "../../fuzz/puzzle_boards.h"

#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "support/drawn_board.h"
#include "widgets/widget.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TitleTest {
namespace board_in_its_map {

using namespace Tovik;
using TovikTest::SDrawn;

// A gesture of the input run: a tap on a widget's centre, or a drag from it by a way in as many steps.
struct SGesture {
    std::string name;
    vec2 at;
    bool drag;
    vec2 by{60.0f, 35.0f};
    int steps = 4;
};

// A board's whole map (a page collection's map, or a story's map that is one board), as the game plays it.
class BoardInItsMap : public TitleBoardTest {
protected:
    static constexpr float kStep = 1.0f / 30.0f;
    // A skip's own solve ends well before the base's longest wait on every board.
    static constexpr int kSkipFrames = int(40.0f / kStep);
    // The frames a board is given to come to rest after a way in, a restart or a gesture.
    static constexpr int kRestFrames = 90;
    // The frames a finished board, and a map read back, are given to settle (as the finished read-back does).
    static constexpr int kSettleFrames = 150;
    // The most widgets of a board the input run gestures on (spread evenly over the board's widgets).
    static constexpr size_t kMostWidgets = 24;

    // The map's file name and its text.
    virtual const std::string& MapFile() const = 0;
    virtual const std::string& MapText() const = 0;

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
        // As the page's show and hide actions do, on a collection's map of one board too (a story's map that
        // is one board has its root for its holder, which no action shows).
        const std::vector<HierarchyObjectPtr> holders = Holders();
        for (size_t i = 0; i < holders.size(); ++i)
            if (auto shown = CastByClassDescriptor<CWidget>(holders[i])) {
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
    void Restart(SaveForm form) { ASSERT_NO_FATAL_FAILURE(RestartFrom(Save(form), form)); }
    // The game started again from the save in the form: the map read back from it and entered as the
    // restart enters it.
    void RestartFrom(const std::string& saved, SaveForm form)
    {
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

    // A tap on and a drag from each widget of the board shown (the way back and the games' own panels
    // left out), at most kMostWidgets of them spread over the board.
    std::vector<SGesture> Gestures(size_t board) const
    {
        std::vector<std::pair<std::string, vec2>> widgets;
        for (const auto& [widget, at] : ShownBoardWidgets(
                 Holder(board), [this](const std::shared_ptr<CWidget>& w) { return ScreenPositionOf(w); }))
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
    // A tap on and a drag from each point of a grid over the screen away from its edges (where the HUD's
    // buttons are): the cells of a board drawn as one widget.
    static std::vector<SGesture> GridGestures()
    {
        std::vector<SGesture> gestures;
        for (int point = 0; point < 24; ++point) {
            const vec2 at{120.0f + 160.0f * float(point % 6), 120.0f + 100.0f * float(point / 6)};
            const std::string name = std::to_string(int(at.x)) + ":" + std::to_string(int(at.y));
            gestures.push_back({"a tap at " + name, at, false});
            gestures.push_back({"a drag from " + name, at, true});
        }
        return gestures;
    }
    // The gesture played on the board, and frames until it rests.
    void PlayTheGesture(size_t board, const SGesture& gesture)
    {
        if (gesture.drag)
            Drag(gesture.at, gesture.at + gesture.by, gesture.steps);
        else
            Tap(gesture.at);
        Rest(board);
    }
    // What the board draws but its meshes: a cord's mesh sways on after a gesture by its own physics, in
    // another phase after a load.
    std::map<std::string, SDrawn> PiecesDrawn(size_t board) const
    {
        std::map<std::string, SDrawn> drawn = DrawnBy(board);
        for (auto it = drawn.begin(); it != drawn.end();)
            it = it->second.what.rfind("mesh", 0) == 0 ? drawn.erase(it) : std::next(it);
        return drawn;
    }
    // Which of the board's games are finished, as "<name> finished; <name> unfinished;".
    std::string FinishedGames(size_t board) const
    {
        std::string said;
        for (const std::shared_ptr<CBaseMinigame>& game : GamesIn(Holder(board)))
            said += " " + game->GetName() + (game->IsFinished() ? " finished;" : " unfinished;");
        return said;
    }

    bool entered = false;
};

// A board of the demo's "Puzzles" page in its collection's map.
class PageBoardInItsMap : public BoardInItsMap {
protected:
    virtual const SPageBoard& Board() const = 0;
    const std::string& MapFile() const override { return PageMaps()[Board().map].name; }
    const std::string& MapText() const override { return PageMaps()[Board().map].text; }
};

} // namespace board_in_its_map

using board_in_its_map::BoardInItsMap;
using board_in_its_map::PageBoardInItsMap;
using board_in_its_map::SGesture;

} // namespace TitleTest
