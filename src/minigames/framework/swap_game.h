// The game both swap games (swap neighbours, swap similar) stand on: their grid of tiles and the selected
// tile, the board built in the editor and collected at load, the select and swap sounds, the exchange of two
// tiles (gliding, or at once), the win after a tile arrived, the finished flight landed, and the overrides
// every swap game shares. Each game keeps its own reflected class (its binding block names CBaseMinigame) and
// its own rule of which two tiles may trade.
#pragma once

#include "core/string_utils.h"
#include "hierarchy/field_warnings.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/swap_board.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

template <class Game, class Element> class TSwapGame : public CBaseMinigame {
public:
    using ElementPtr = std::shared_ptr<Element>;

    // A game newly placed in the editor gets its board at once.
    void OnCreated(bool loading) override
    {
        CBaseMinigame::OnCreated(loading);
        if (!loading)
            BuildBoard();
    }
    void PostLoad() override { PostLoadWithEditorInit(); }
    void DetachAll() override
    {
        m_grid.tiles.clear();
        m_selected.reset();
        CBaseMinigame::DetachAll();
    }
    void Reset() override { Shuffle(); }
    bool IsBusy() const override { return m_grid.AnyMoving(); }
    bool IsInFlight(float& remaining) const override
    {
        return m_grid.AnyMoving() || CBaseMinigame::IsInFlight(remaining);
    }
    void FinishFlight() override
    {
        CBaseMinigame::FinishFlight();
        if (!m_grid.AnyMoving())
            return;
        m_grid.FinishGlides();
        OnElementArrived();
    }

    // The game's own operations that every swap game has.
    virtual void BuildBoard() = 0;
    virtual void Shuffle() = 0;
    virtual bool IsSolved() const = 0;
    virtual void PlaceAllCorrect() { m_grid.PlaceAllCorrect(); }
    virtual void SetSelected(const ElementPtr& element)
    {
        m_selected = element;
        if (element && !m_SelectSound.empty())
            PlaySound(m_SelectSound);
    }
    ElementPtr GetSelected() const { return m_selected; }
    // The win test after a tile arrived.
    void OnElementArrived()
    {
        if (IsActive() && IsSolved())
            FinishGame();
    }

    const std::vector<ElementPtr>& GetElements() const { return m_grid.tiles; }

    std::string m_SelectSound;
    std::string m_SwapSound;

protected:
    std::shared_ptr<Game> SelfGame() { return CastByClassDescriptor<Game>(GetSelf()); }
    // The board of the fields' rows and columns (each kept within 0 .. maxSide, warned of at where), its new
    // tiles of the class named prefix + "column row", of the size, owned by the game and set up by made.
    void ResizeBoard(const char* where, uint32_t rows, uint32_t columns, uint32_t maxSide,
                     const std::string& elementClass, const std::string& prefix, const vec2& size,
                     const std::function<void(Element&)>& made)
    {
        rows = uint32_t(KeepFieldWithin(*this, where, "Board Rows", rows, 0, maxSide));
        columns = uint32_t(KeepFieldWithin(*this, where, "Board Columns", columns, 0, maxSide));
        std::shared_ptr<CHierarchy> map = GetOwner();
        std::shared_ptr<Game> self = SelfGame();
        m_grid.Resize(map.get(), rows, columns, [&](uint32_t column, uint32_t row) -> ElementPtr {
            const std::string name = prefix + std::to_string(column) + " " + std::to_string(row);
            ElementPtr element = CastByClassDescriptor<Element>(
                MakeSwapTile(map.get(), self, elementClass, name, column, row, size));
            if (element) {
                made(*element);
                element->SetOwner(self);
            }
            return element;
        });
    }
    // The tiles of the game's subtree, the grid emptied first (the editor collects after loading, and the
    // framework once more at the first start), each owned by the game and set up by found.
    void CollectTiles(uint32_t rows, uint32_t columns, const std::function<void(Element&)>& found)
    {
        m_grid.Collect(GetSelfObject(), rows, columns);
        std::shared_ptr<Game> self = SelfGame();
        for (const ElementPtr& element : m_grid.tiles)
            if (element) {
                element->SetOwner(self);
                found(*element);
            }
        // A board read back from a save whose exchange was under way: its tiles land on their cells.
        if (!GetFirstTimeStarted() && !IsInEditorMap())
            for (const ElementPtr& element : m_grid.LandOnFreeCells()) {
                const vec2 at = element->Glide().resting;
                WarnOfField(
                    *element, "TSwapGame::CollectTiles", "Position",
                    StringPrintf("stands on no cell of the board (saved in the middle of an exchange); "
                                 "it is landed on the free cell nearest to it, %g:%g is used",
                                 double(at.x), double(at.y)));
            }
    }
    // The two tiles trade cells: gliding at the speed, or at once (then the win is tested); the swap sound.
    void ExchangeTiles(const ElementPtr& a, const ElementPtr& b, bool glide, float speed)
    {
        const vec2 atA = a->Glide().resting, atB = b->Glide().resting;
        if (glide) {
            a->Glide().GlideTo(*a, atB, speed);
            b->Glide().GlideTo(*b, atA, speed);
        } else {
            a->Glide().RestAt(*a, atB);
            b->Glide().RestAt(*b, atA);
            OnElementArrived();
        }
        if (!m_SwapSound.empty())
            PlaySound(m_SwapSound);
    }
    // The skip: every tile home, glides ended, no tile selected, then the base's finish (which raises
    // "OnFinished" once).
    void SolveBoardOnSkip()
    {
        PlaceAllCorrect();
        m_selected.reset();
        CBaseMinigame::SolveOnSkip();
    }

    TSwapGrid<Element> m_grid;
    ElementPtr m_selected;
};

} // namespace Tovik
