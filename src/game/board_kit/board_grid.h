// A board's grid of cells: rows of shared pointers to pieces, with the look-up of a piece's cell by its
// object id through a hash table built with the grid (boards ask it on every tap, and the match-many tiles
// for their refill every frame).
#pragma once

#include "core/guid.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Tovik {

// A cell's place; (-1, -1) when the piece is not in the grid.
struct SGridCell {
    int column = -1;
    int row = -1;
    bool IsValid() const { return column >= 0 && row >= 0; }
    bool operator==(const SGridCell& other) const = default;
};

template <class T> class CBoardGrid {
public:
    using Cell = std::shared_ptr<T>;
    using Rows = std::vector<std::vector<Cell>>;

    // rows x columns empty cells.
    void Reset(size_t rows, size_t columns)
    {
        m_rows.assign(rows, std::vector<Cell>(columns));
        m_keys.assign(rows, std::vector<ZULL_GUID>(columns, GetNullGuid()));
        m_index.clear();
    }
    void Clear() { Reset(0, 0); }

    size_t GetRowCount() const { return m_rows.size(); }
    size_t GetColumnCount() const { return m_rows.empty() ? 0 : m_rows.front().size(); }
    const Rows& GetRows() const { return m_rows; }
    // The cell's piece; empty for an empty cell or a place outside the grid.
    Cell At(size_t row, size_t column) const
    {
        return row < m_rows.size() && column < m_rows[row].size() ? m_rows[row][column] : nullptr;
    }

    // Puts the piece, found later by key, into the cell (replacing what was there); false outside the grid.
    bool Set(size_t row, size_t column, Cell piece, const ZULL_GUID& key)
    {
        if (row >= m_rows.size() || column >= m_rows[row].size())
            return false;
        const SGridCell here{int(column), int(row)};
        const ZULL_GUID old = m_keys[row][column];
        m_rows[row][column] = std::move(piece);
        m_keys[row][column] = m_rows[row][column] ? key : GetNullGuid();
        auto it = m_index.find(old);
        if (it != m_index.end() && it->second == here) {
            m_index.erase(it);
            IndexFirst(old); // the replaced piece may stand in another cell as well
        }
        const ZULL_GUID& added = m_keys[row][column];
        if (!(added == GetNullGuid())) {
            auto [at, inserted] = m_index.emplace(added, here);
            if (!inserted && (here.row < at->second.row ||
                              (here.row == at->second.row && here.column < at->second.column)))
                at->second = here;
        }
        return true;
    }

    // The cell of the piece with the key: the first in row order when the key stands in two cells.
    SGridCell FindGridCell(const ZULL_GUID& key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? SGridCell{} : it->second;
    }

private:
    void IndexFirst(const ZULL_GUID& key)
    {
        if (key == GetNullGuid())
            return;
        for (size_t r = 0; r < m_keys.size(); ++r)
            for (size_t c = 0; c < m_keys[r].size(); ++c)
                if (m_keys[r][c] == key) {
                    m_index.emplace(key, SGridCell{int(c), int(r)});
                    return;
                }
    }

    struct SKeyHash {
        size_t operator()(const ZULL_GUID& key) const { return HashGuid(key); }
    };

    Rows m_rows;
    std::vector<std::vector<ZULL_GUID>> m_keys;
    std::unordered_map<ZULL_GUID, SGridCell, SKeyHash> m_index;
};

} // namespace Tovik
