// The pieces of a board of the demo's "Puzzles" page as the title's tests of moves and fingers play them: the
// board opened alone and afresh, the games that play on it, the shown widgets under them that a press may
// take, and where each shown widget stands, compared between two runs of the board.
#pragma once

#include "page_boards.h"
#include "title_board.h"

#include "support/piece_places.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TitleTest {

// The widgets shown under root with their centres on the screen (the games' own panels and the way back,
// which keeps its input whatever the board's state, left out): what a tap or a drag of a board may reach.
template <class Root, class PositionOf>
std::vector<std::pair<std::shared_ptr<Tovik::CWidget>, Tovik::vec2>> ShownBoardWidgets(const Root& root,
                                                                                       PositionOf positionOf)
{
    std::vector<std::pair<std::shared_ptr<Tovik::CWidget>, Tovik::vec2>> shown;
    auto found = root->FindObjectsOfClass(Tovik::CWidget::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto widget = Tovik::CastByClassDescriptor<Tovik::CWidget>(found->GetObjectAt(i));
        if (!widget || !widget->IsVisibleInTree() ||
            Tovik::CastByClassDescriptor<Tovik::CBaseMinigame>(widget) ||
            Tovik::CBaseMinigame::IsWayBack(widget))
            continue;
        const Tovik::vec2 at = positionOf(widget);
        if (at.x >= 1.0f && at.y >= 1.0f && at.x < 1024.0f && at.y < 768.0f)
            shown.emplace_back(widget, at);
    }
    return shown;
}

// Every board of the page, listed once a test process.
inline const std::vector<SPageBoard>& PieceBoards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards());
    return *boards;
}

using TovikTest::CollectPlaces;
using TovikTest::PathOf;
using TovikTest::PiecePlaces;
using TovikTest::SPiecePlace;
using TovikTest::UnlikePlaces;

class PageBoardPiecesTest : public TitleBoardTest {
protected:
    static constexpr float kPieceStep = 1.0f / 30.0f;

    virtual const SPageBoard& Board() const = 0;

    // The board's map read from its text, seeded alike every time, its games started, the pointer at the
    // screen's centre, and a frame.
    void OpenAfresh()
    {
        Seed(1);
        const std::string text = BoardText(Board());
        ASSERT_FALSE(text.empty()) << Board().name;
        Close();
        map = Tovik::CHierarchy::Create(false);
        map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(text, PageMaps()[Board().map].name), true,
                             PageMaps()[Board().map].name);
        map->Activate();
        TovikPuzzleBoards::StartGames(map->GetRoot());
        pointer = Tovik::vec2{512.0f, 384.0f};
        if (auto low = GameTest::LowLevelInput())
            low->OnMouseMove(pointer, 0);
        Frame(kPieceStep);
    }
    // The games of the board that play and that a skip or a finish shuts.
    std::vector<std::shared_ptr<Tovik::CBaseMinigame>> Playing() const
    {
        std::vector<std::shared_ptr<Tovik::CBaseMinigame>> playing;
        for (const std::shared_ptr<Tovik::CBaseMinigame>& game : BoardGames(map))
            if (game->IsActive() && !game->IsFinished() && !game->GetDontTouchHUD() &&
                !game->IsHOMinigame() && !game->TakesInputWhenFinished())
                playing.push_back(game);
        return playing;
    }
    bool AnyFinished(const std::vector<std::shared_ptr<Tovik::CBaseMinigame>>& games) const
    {
        for (const std::shared_ptr<Tovik::CBaseMinigame>& game : games)
            if (game->IsFinished())
                return true;
        return false;
    }
    // The shown widgets under the games that take a gesture, on the screen away from its edges (where the
    // HUD's buttons are).
    std::vector<std::shared_ptr<Tovik::CWidget>>
    Pieces(const std::vector<std::shared_ptr<Tovik::CBaseMinigame>>& games)
    {
        std::vector<std::shared_ptr<Tovik::CWidget>> pieces;
        for (const std::shared_ptr<Tovik::CBaseMinigame>& game : games) {
            auto found = game->FindObjectsOfClass(Tovik::CWidget::GetStaticClass());
            for (uint32_t i = 0; found && i < found->Count(); ++i) {
                auto piece = Tovik::CastByClassDescriptor<Tovik::CWidget>(found->GetObjectAt(i));
                if (!piece || piece == game || !piece->IsVisibleInTree() ||
                    Tovik::CastByClassDescriptor<Tovik::CBaseMinigame>(piece))
                    continue;
                std::set<int> gestures;
                piece->GetExpectedGestures(gestures);
                const Tovik::vec2 at = ScreenPositionOf(piece);
                if (!gestures.empty() && at.x >= 40.0f && at.y >= 40.0f && at.x <= 900.0f && at.y <= 650.0f)
                    pieces.push_back(piece);
            }
        }
        return pieces;
    }
    // The shown widgets of the whole board, with their places.
    PiecePlaces Places() const
    {
        PiecePlaces places;
        CollectPlaces(map->GetRoot(), places);
        return places;
    }
    static std::string Unlike(const PiecePlaces& places, const PiecePlaces& expected)
    {
        return UnlikePlaces(places, expected);
    }
};

} // namespace TitleTest
