// The board both swap games' tests play: a 3 x 3 board of 80 x 80 tiles under a game placed at (100, 60)
// inside a frame moved to (50, 40), so a tile's screen centre is its position plus (150, 100); its map
// text, the board as text (each tile's cell and the cell it belongs to) and a solve through real input by
// exchanges of orthogonal neighbours, by taps or drags.
#pragma once

#include "../kit/minigame_kit.h"

#include "game/hud/hint_search.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MinigameTest {

constexpr int kSwapSide = 3;
constexpr float kSwapCell = 80.0f;
const Tovik::vec2 kSwapOrigin{150.0f, 100.0f};

// The map: the game of that class with the fields given, its tiles of that class, a particle effect the
// game may copy as a marker (named "Spark", beside the game), and logs of "OnFinished" and "OnSkipped".
inline std::string SwapBoardMap(int mapNumber, const std::string& gameClass, const std::string& tileClass,
                                const std::string& fields)
{
    using namespace TovikTest;
    std::string tiles;
    for (int row = 0; row < kSwapSide; ++row)
        for (int column = 0; column < kSwapSide; ++column)
            tiles += Object("Tile" + std::to_string(column) + std::to_string(row), tileClass,
                            Guid(mapNumber, 20 + row * kSwapSide + column),
                            SquareAt(40 + 80 * column, 40 + 80 * row, 80));
    return Map(Object("Board", "CHierarchyRoot", Guid(mapNumber, 1), "",
                      Object("Spark", "CParticleEffect2D", Guid(mapNumber, 4), "") +
                          Object("Frame", "CWidget", Guid(mapNumber, 2), Property("Position", "50:40"),
                                 Object("Game", gameClass, Guid(mapNumber, 3),
                                        Property("Position", "100:60") + Property("Width", "240") +
                                            Property("Height", "240") + fields,
                                        EventLogs(mapNumber, 10, {"OnFinished", "OnSkipped"}) + tiles))));
}

// The cell of a position of the board (column, row).
inline std::pair<int, int> SwapCellOf(const Tovik::vec2& position)
{
    return {int(std::floor(position.x / kSwapCell)), int(std::floor(position.y / kSwapCell))};
}

inline Tovik::vec2 SwapScreenCentre(std::pair<int, int> cell)
{
    return Tovik::vec2{kSwapOrigin.x + kSwapCell * (float(cell.first) + 0.5f),
                       kSwapOrigin.y + kSwapCell * (float(cell.second) + 0.5f)};
}

// The fixture of a swap game G with tiles T.
template <class G, class T> class SwapBoardTest : public MinigameKit {
protected:
    std::shared_ptr<G> game;

    virtual std::string BoardMap(const std::string& fields) const = 0;

    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<G>("Board.Frame.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    std::shared_ptr<T> Tile(int column, int row) const { return Find<T>(TileName(column, row)); }
    static std::string TileName(int column, int row)
    {
        return "Board.Frame.Game.Tile" + std::to_string(column) + std::to_string(row);
    }
    // Each tile (in map order): the cell it stands in and the cell it belongs to.
    std::string Board() const
    {
        std::string text;
        for (int row = 0; row < kSwapSide; ++row)
            for (int column = 0; column < kSwapSide; ++column) {
                std::shared_ptr<T> tile = Tile(column, row);
                if (!tile)
                    return "tile missing";
                const auto at = SwapCellOf(tile->GetPosition());
                const auto home = SwapCellOf(tile->m_CorrectLocation);
                text += std::to_string(at.first) + std::to_string(at.second) + ">" +
                        std::to_string(home.first) + std::to_string(home.second) + " ";
            }
        return text;
    }
    bool AtHome(const std::shared_ptr<T>& tile) const
    {
        return SwapCellOf(tile->GetPosition()) == SwapCellOf(tile->m_CorrectLocation);
    }
    std::shared_ptr<T> TileBelongingTo(std::pair<int, int> cell) const
    {
        for (const std::shared_ptr<T>& tile : game->GetElements())
            if (SwapCellOf(tile->m_CorrectLocation) == cell)
                return tile;
        return nullptr;
    }
    // One exchange of the tiles on two neighbouring cells, by a drag or by a tap on each.
    void Exchange(std::pair<int, int> from, std::pair<int, int> to, bool drag)
    {
        if (drag) {
            Drag(SwapScreenCentre(from), SwapScreenCentre(to));
        } else {
            Tap(SwapScreenCentre(from));
            Tap(SwapScreenCentre(to));
        }
        ASSERT_TRUE(UntilIdle(game));
        Frame();
    }
    // Every cell in reading order gets its tile, carried there by exchanges with its neighbours: along its
    // row first, then up its column, so no tile already home moves again. Drags and taps alternate.
    void SolveByHand()
    {
        bool drag = true;
        for (int row = 0; row < kSwapSide; ++row)
            for (int column = 0; column < kSwapSide; ++column) {
                std::shared_ptr<T> tile = TileBelongingTo({column, row});
                ASSERT_TRUE(tile);
                while (!AtHome(tile)) {
                    ASSERT_FALSE(game->IsFinished());
                    const auto at = SwapCellOf(tile->GetPosition());
                    std::pair<int, int> next = at;
                    if (at.first != column)
                        next.first += at.first < column ? 1 : -1;
                    else
                        next.second -= 1;
                    ASSERT_NO_FATAL_FAILURE(Exchange(at, next, drag));
                    drag = !drag;
                    ASSERT_EQ(SwapCellOf(tile->GetPosition()), next);
                }
            }
    }
    // The fast-forward's solve: finished at once, solved, "OnFinished" once.
    void ExpectTheFastForwardFinishesAtOnce()
    {
        std::shared_ptr<Tovik::IHintMinigameQuery> query = Tovik::GetHintMinigameQuery();
        ASSERT_TRUE(query);
        EXPECT_TRUE(query->SolveMinigame(game));
        EXPECT_TRUE(game->IsFinished());
        EXPECT_TRUE(game->IsSolved());
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
    // Ten pauses and resumes, or a save and load in every form: the board and its solution as they were,
    // each marker once a tile; then the board plays on to one finish.
    void ExpectTheBoardResumed(bool bySave, const std::vector<std::string>& markers)
    {
        if (bySave) {
            ExpectBoardSurvivesSaveAndLoad(
                [this] { return Board(); },
                [this](const std::string& saved, SaveForm form) { Open(saved, form); });
        } else {
            const std::string before = Board();
            for (int cycle = 0; cycle < 10; ++cycle) {
                game->PauseGame();
                Frame();
                game->StartGame();
                Frame();
            }
            EXPECT_EQ(Board(), before);
        }
        for (const std::string& marker : markers)
            EXPECT_EQ(MarkerCount(marker), game->GetElements().size()) << marker;
        SolveByHand();
        EXPECT_EQ(Raised("OnFinished"), 1);
    }
    size_t MarkerCount(const std::string& name) const
    {
        size_t count = 0;
        for (const std::shared_ptr<T>& tile : game->GetElements())
            for (unsigned i = 0; i < tile->GetChildCount(); ++i)
                if (tile->GetChildObject(i)->GetName() == name)
                    ++count;
        return count;
    }
};

} // namespace MinigameTest
