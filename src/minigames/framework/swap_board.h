// The board of the swap games: tiles in rows and columns that trade places by gliding to each other's cells.
// A tile keeps its glide (`SSwapTileGlide`); the grid (`TSwapGrid`) collects the tiles of a game, builds and
// cuts the board in the editor, mixes it by random pair exchanges, finds the tile under a point, puts every
// tile on its correct location and lays the board out again for a new cell size.
#pragma once

#include "core/math_types.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/board_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

class CParticleEffect2D;
class CHierarchyObject;

// The glide of one tile: the cell it rests on, where it glides to and how fast, and whether a glide or a
// drag of it runs.
struct SSwapTileGlide {
    vec2 resting{0.0f, 0.0f};
    vec2 target{0.0f, 0.0f};
    float speed = 200.0f;
    bool moving = false;
    bool dragging = false;

    // The tile stands on the point at once, at rest there.
    void RestAt(CHierarchyObject2D& tile, const vec2& point);
    // Starts the glide to the point (the resting cell changes on arrival).
    void GlideTo(CHierarchyObject2D& tile, const vec2& point, float unitsPerSecond);
    // One frame of the glide; true when the tile arrived now (then it rests on the target).
    bool Step(CHierarchyObject2D& tile, float dt);
};

// A point of the scene in the frame the tile's "Position" lies in (its parent's).
vec2 ScenePointInParentOf(CHierarchyObject2D& tile, const vec2& point);

// The particle effects of the root's subtree (the root included) with that name.
std::vector<std::shared_ptr<CParticleEffect2D>>
FindNamedEffects(const std::shared_ptr<CHierarchyObject>& root, const std::string& name);
// A copy of the effect under the tile, at its origin and named so; nothing when the tile already holds an
// object of that name (a saved board keeps the copies it made) or the effect is empty.
void AddMarkerCopy(const std::shared_ptr<CParticleEffect2D>& effect,
                   const std::shared_ptr<CHierarchyObject2D>& tile, const std::string& name);
// Every marker of the root's subtree with that name stops emitting; each of the tile's starts again drawn
// over the board (render layer).
void StopMarkers(const std::shared_ptr<CHierarchyObject>& root, const std::string& name);
void ShowMarkers(const std::shared_ptr<CHierarchyObject>& tile, const std::string& name, int renderLayer);

// The grid of a swap game's tiles, row-major: the tile of row r and column c is entry r x columns + c.
// T is a 2D object with a `Glide()` (its SSwapTileGlide) and a vec2 `m_CorrectLocation`.
template <class T> class TSwapGrid {
public:
    using TilePtr = std::shared_ptr<T>;
    // Makes the tile of a new cell (column, row); empty when it cannot.
    using MakeTile = std::function<TilePtr(uint32_t column, uint32_t row)>;

    std::vector<TilePtr> tiles;
    uint32_t rows = 0;
    uint32_t columns = 0;

    // The tiles of the root's subtree (the root first, then depth-first in child order), in place of the
    // ones held, each at rest where it stands; the board's dimensions become the given ones.
    void Collect(const std::shared_ptr<CHierarchyObject>& root, uint32_t boardRows, uint32_t boardColumns)
    {
        std::vector<std::weak_ptr<T>> found;
        CollectInSubtreeOfClass(root, found);
        tiles.clear();
        for (const std::weak_ptr<T>& entry : found)
            if (TilePtr tile = entry.lock()) {
                tile->Glide().RestAt(*tile, tile->GetPosition());
                tiles.push_back(tile);
            }
        rows = boardRows;
        columns = boardColumns;
    }

    // The board brought to the new dimensions: every tile inside them keeps its row and column, the ones
    // outside leave the map, and each empty cell gets a new tile.
    void Resize(CHierarchy* map, uint32_t newRows, uint32_t newColumns, const MakeTile& make)
    {
        std::vector<TilePtr> resized(size_t(newRows) * newColumns);
        for (size_t i = 0; i < tiles.size(); ++i) {
            const uint32_t row = columns ? uint32_t(i / columns) : 0,
                           column = columns ? uint32_t(i % columns) : 0;
            if (columns && row < newRows && column < newColumns)
                resized[size_t(row) * newColumns + column] = tiles[i];
            else if (tiles[i] && map)
                map->DeleteObject(tiles[i]);
        }
        tiles.swap(resized);
        rows = newRows;
        columns = newColumns;
        for (uint32_t row = 0; row < rows; ++row)
            for (uint32_t column = 0; column < columns; ++column) {
                TilePtr& cell = tiles[size_t(row) * columns + column];
                if (!cell && make)
                    cell = make(column, row);
            }
    }

    // steps random pair exchanges: the first draw picks one tile, the second another; the two jump to each
    // other's resting cells (a draw of one tile twice changes nothing and still counts).
    void Shuffle(uint32_t steps)
    {
        const int count = int(tiles.size());
        if (count == 0)
            return;
        for (uint32_t step = 0; step < steps; ++step) {
            const int i = BoardRandomRemainder(count);
            const int j = BoardRandomRemainder(count);
            if (i == j || !tiles[size_t(i)] || !tiles[size_t(j)])
                continue;
            T& a = *tiles[size_t(i)];
            T& b = *tiles[size_t(j)];
            const vec2 atA = a.Glide().resting, atB = b.Glide().resting;
            a.Glide().RestAt(a, atB);
            b.Glide().RestAt(b, atA);
        }
    }

    // The shuffle of steps exchanges (none for 0), drawn again while the board's win test (solved())
    // accepts it, then two tiles exchanged that leave it unsolved. False when no exchange does.
    template <class Solved> bool ShuffleUnsolved(uint32_t steps, Solved&& solved)
    {
        Shuffle(steps);
        if (steps == 0)
            return true; // no mix asked for: the designer's board stays as it is
        const auto exchange = [this](size_t i, size_t j) {
            T& a = *tiles[i];
            T& b = *tiles[j];
            const vec2 atA = a.Glide().resting, atB = b.Glide().resting;
            a.Glide().RestAt(a, atB);
            b.Glide().RestAt(b, atA);
        };
        const auto nudge = [&] {
            for (size_t i = 0; i < tiles.size(); ++i)
                for (size_t j = i + 1; j < tiles.size(); ++j)
                    if (tiles[i] && tiles[j]) {
                        exchange(i, j);
                        if (!solved())
                            return;
                        exchange(i, j);
                    }
        };
        return KeepRandomStartUnsolved([&] { Shuffle(steps); }, solved, nudge);
    }

    // Every tile at rest on its correct location (a glide in play ends there).
    void PlaceAllCorrect()
    {
        for (const TilePtr& tile : tiles)
            if (tile) {
                tile->Glide().RestAt(*tile, tile->m_CorrectLocation);
                tile->Glide().dragging = false;
            }
    }

    // Every glide in play ends on its target at once.
    void FinishGlides()
    {
        for (const TilePtr& tile : tiles)
            if (tile && tile->Glide().moving)
                tile->Glide().RestAt(*tile, tile->Glide().target);
    }

    bool AnyMoving() const
    {
        for (const TilePtr& tile : tiles)
            if (tile && tile->Glide().moving)
                return true;
        return false;
    }

    // Whether every tile's place (its resting cell, or where it stands) is its correct location; an empty
    // board counts as solved.
    bool AllCorrect(bool byRestingCell) const
    {
        for (const TilePtr& tile : tiles) {
            if (!tile)
                continue;
            const vec2 at = byRestingCell ? tile->Glide().resting : tile->GetPosition();
            if (at.x != tile->m_CorrectLocation.x || at.y != tile->m_CorrectLocation.y)
                return false;
        }
        return true;
    }

    // Whether the tiles' places (resting cells, or where they stand) are, all told, their correct locations:
    // an exchange trades two places, so a board whose places are other than its homes (two tiles saved on
    // one place, say) never comes to its solution.
    bool PlacesAreHomes(bool byRestingCell) const
    {
        std::vector<std::pair<float, float>> places, homes;
        for (const TilePtr& tile : tiles) {
            if (!tile)
                continue;
            const vec2 at = byRestingCell ? tile->Glide().resting : tile->GetPosition();
            // A place or a home of no number is no home (and would not sort).
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(tile->m_CorrectLocation.x) ||
                !std::isfinite(tile->m_CorrectLocation.y))
                return false;
            places.emplace_back(at.x, at.y);
            homes.emplace_back(tile->m_CorrectLocation.x, tile->m_CorrectLocation.y);
        }
        std::sort(places.begin(), places.end());
        std::sort(homes.begin(), homes.end());
        return places == homes;
    }

    // The tiles that stand on no cell of the board, each landed on the free cell nearest to it (the cells
    // are the tiles' correct locations; a cell is free when no tile stands on it): a glide is not saved, so
    // a save caught in the middle of an exchange leaves its two tiles between their cells, where no
    // exchange would ever bring them home. The nearest pair of tile and free cell is landed first, so the
    // two tiles of an exchange land on the cells they were nearer to. Only tiles on no cell move: tiles that
    // share a cell stay on it, and a board whose cells are not numbers stays as it is. Answers the tiles
    // landed.
    std::vector<TilePtr> LandOnFreeCells()
    {
        std::vector<vec2> cells;
        for (const TilePtr& tile : tiles)
            if (tile) {
                const vec2 home = tile->m_CorrectLocation;
                if (!std::isfinite(home.x) || !std::isfinite(home.y))
                    return {};
                cells.push_back(home);
            }
        std::vector<bool> taken(cells.size(), false);
        std::vector<TilePtr> off;
        for (const TilePtr& tile : tiles) {
            if (!tile)
                continue;
            const vec2 at = tile->Glide().resting;
            const auto on = std::find_if(cells.begin(), cells.end(),
                                         [&](const vec2& cell) { return cell.x == at.x && cell.y == at.y; });
            if (on == cells.end())
                off.push_back(tile);
            else
                taken[size_t(on - cells.begin())] = true;
        }
        std::vector<TilePtr> landed;
        while (!off.empty()) {
            size_t bestTile = off.size(), bestCell = cells.size();
            float best = 0.0f;
            for (size_t t = 0; t < off.size(); ++t)
                for (size_t c = 0; c < cells.size(); ++c) {
                    if (taken[c])
                        continue;
                    const vec2 at = off[t]->Glide().resting;
                    const float dx = at.x - cells[c].x, dy = at.y - cells[c].y;
                    // A place of no number is farthest from every cell.
                    const float d = std::isfinite(dx * dx + dy * dy) ? dx * dx + dy * dy
                                                                     : std::numeric_limits<float>::max();
                    if (bestTile == off.size() || d < best) {
                        bestTile = t;
                        bestCell = c;
                        best = d;
                    }
                }
            if (bestTile == off.size())
                break; // no free cell is left
            off[bestTile]->Glide().RestAt(*off[bestTile], cells[bestCell]);
            taken[bestCell] = true;
            landed.push_back(off[bestTile]);
            off.erase(off.begin() + std::ptrdiff_t(bestTile));
        }
        return landed;
    }

    // The first tile at rest whose resting cell holds the point: within half its width and height on both
    // axes, the bounds included or not.
    TilePtr FindAt(const vec2& point, bool boundsIncluded) const
    {
        for (const TilePtr& tile : tiles) {
            if (!tile || tile->Glide().moving)
                continue;
            const float dx = std::fabs(tile->Glide().resting.x - point.x);
            const float dy = std::fabs(tile->Glide().resting.y - point.y);
            const float hw = tile->GetWidth() / 2.0f, hh = tile->GetHeight() / 2.0f;
            if (boundsIncluded ? (dx <= hw && dy <= hh) : (dx < hw && dy < hh))
                return tile;
        }
        return nullptr;
    }

    // Every tile given the new cell size, staying in its cell (the cell read with its size before).
    void Relayout(const vec2& size)
    {
        for (const TilePtr& tile : tiles) {
            if (!tile)
                continue;
            const vec2 position = tile->GetPosition(), pivot = tile->GetPivot();
            const float column =
                tile->GetWidth() > 0.0f ? std::floor((position.x - pivot.x) / tile->GetWidth()) : 0.0f;
            const float row =
                tile->GetHeight() > 0.0f ? std::floor((position.y - pivot.y) / tile->GetHeight()) : 0.0f;
            tile->SetWidth(size.x);
            tile->SetHeight(size.y);
            const vec2 newPivot = tile->GetPivot();
            tile->Glide().RestAt(*tile, vec2{column * size.x + newPivot.x, row * size.y + newPivot.y});
        }
    }
};

// The tile of a new cell as the swap games' builders make it: class and name given, under the game, of the
// cell's size, its pivot in its centre and placed at (column x width, row x height); empty without a map.
std::shared_ptr<CHierarchyObject2D> MakeSwapTile(CHierarchy* map,
                                                 const std::shared_ptr<CHierarchyObject>& game,
                                                 const std::string& className, const std::string& name,
                                                 uint32_t column, uint32_t row, const vec2& size);

// The editor's outline of a tile: the closed polygon through the points, given relative to the tile's pivot,
// in green debug lines.
void DrawTileOutline(CHierarchyObject2D& tile, const std::vector<vec2>& points);

} // namespace Tovik
