// The mahjong board: its level description, the pieces' creation and placement, the backwards deal that
// keeps every board clearable, play (free pieces, matches, the removal of a pair, the hidden-object pairs),
// the shuffle, the hint, the moves counter, the rebuild after a load, and the binding block.
#include "minigames/match_many/mahjong_minigame.h"

#include "effects/particle_effect.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/layout_text.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/mahjong_piece.h"
#include "platform/log.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/label.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Tovik {

namespace mahjong {

constexpr char kOnAutomaticReshuffle[] = "OnAutomaticReshuffle";
constexpr char kSelectionSound[] = "Mahjong_Piece_Selection";
// The category and code of the shuffle's game event.
constexpr int kShuffleEvent = 9;
// Hint and unlock effects, and the removed pairs' copies, draw on this layer.
constexpr int kEffectLayer = 12;

// Every "\n" (a backslash and an n, as the editor stores a line break) becomes a line break.
std::string ReplaceLineBreakEscapes(const std::string& text)
{
    // One pass is enough: the six stored characters of XX\nXX become five, with ++i stepping over
    // the n. A backslash at the very end is copied as it is, and text already converted comes out
    // unchanged, so repeated parsing does no harm.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::shared_ptr<CHOInstance> CurrentHOInstance()
{
    // Null when no inventory is active; callers then deal no hidden-object pairs, clone no
    // collection effects and adjust nothing.
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    return inventory ? inventory->GetCurrentInstance() : nullptr;
}

} // namespace mahjong

CMahjongMinigame::CMahjongMinigame() = default;
CMahjongMinigame::~CMahjongMinigame() = default;

// The board holds shared pointers to its pieces, so it is emptied here to let them go before the
// base detaches the rest.
void CMahjongMinigame::DetachAll()
{
    m_board.clear();
    DropKeptBoard();
    m_keptFlags.clear();
    m_keptClasses.clear();
    m_regularTypes.clear();
    m_hoTypes.clear();
    m_finalType.reset();
    m_typePool.clear();
    m_selectedPiece.reset();
    CHOMinigame::DetachAll();
}

void CMahjongMinigame::LogBoardError(const std::string& field, const std::string& message) const
{
    TOVIK_LOG(this, LOG_ERROR, "CMahjongMinigame", "'%s': \"%s\": %s", GetName().c_str(), field.c_str(),
              message.c_str());
}

std::shared_ptr<CHierarchyObject> CMahjongMinigame::GetPieceParent()
{
    return m_PieceParent.Lock();
}

// ---- the level description -----------------------------------------------------------------------------

bool CMahjongMinigame::ParseLevelDescription()
{
    // The sizes and cells are reset first and filled only once every check has passed. A refused
    // description therefore leaves a board of zero size, which InBoard and HasBoard both turn
    // down.
    const char* field = "Level description";
    m_columns = m_rows = m_layers = m_pieceTotal = 0;
    m_cells.clear();
    DropKeptBoard();
    // The editor's two-character line breaks are written back as line breaks in every layer, also in a
    // description that is refused.
    for (std::string& text : m_LevelDescription)
        text = mahjong::ReplaceLineBreakEscapes(text);
    if (m_LevelDescription.empty()) {
        LogBoardError(field, "the description holds no layer");
        return false;
    }
    if (m_LevelDescription.size() > size_t(kMaxLayers)) {
        LogBoardError(field, "more than " + std::to_string(kMaxLayers) + " layers");
        return false;
    }
    SLayoutTextOptions options;
    // A row is one field: the separator never appears inside a line.
    options.fieldSeparator = '\n';
    // One byte is added to each row for its line break.
    options.maxBytes = size_t(kMaxRows) * size_t(kMaxColumns + 1);
    options.maxLines = size_t(kMaxRows);
    std::vector<std::vector<std::string>> layers;
    for (size_t layer = 0; layer < m_LevelDescription.size(); ++layer) {
        const std::string& text = m_LevelDescription[layer];
        std::vector<SLayoutLine> lines;
        std::string error;
        if (!ReadLayoutText(text, options, lines, error)) {
            LogBoardError(field, "layer " + std::to_string(layer + 1) + ": " + error);
            return false;
        }
        layers.emplace_back();
        for (const SLayoutLine& line : lines)
            layers.back().push_back(line.fields.empty() ? std::string() : line.fields.front());
    }
    // The first layer sets the size that every other layer must repeat, since CellIndex uses one
    // row count and one column count for the whole board.
    const std::vector<std::string>& first = layers.front();
    const size_t rows = first.size();
    const size_t columns = first.front().size();
    if (columns == 0 || columns > size_t(kMaxColumns)) {
        LogBoardError(field, "a row of " + std::to_string(columns) + " cells (1 .. " +
                                 std::to_string(kMaxColumns) + " allowed)");
        return false;
    }
    int total = 0;
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        if (layers[layer].size() != rows) {
            LogBoardError(field, "layer " + std::to_string(layer + 1) + " has " +
                                     std::to_string(layers[layer].size()) + " rows, the first one " +
                                     std::to_string(rows));
            return false;
        }
        for (size_t row = 0; row < rows; ++row) {
            const std::string& line = layers[layer][row];
            if (line.size() != columns) {
                LogBoardError(field, "layer " + std::to_string(layer + 1) + ", row " +
                                         std::to_string(row + 1) + " has " + std::to_string(line.size()) +
                                         " cells, the first row " + std::to_string(columns));
                return false;
            }
            // Only a capital X asks for a piece; any other character is an empty cell.
            total += int(std::count(line.begin(), line.end(), 'X'));
        }
    }
    // An odd total would leave one piece without a partner.
    if (total == 0 || total % 2 != 0 || total > kMaxPieces) {
        LogBoardError(field, "the board asks for " + std::to_string(total) +
                                 " pieces; a board needs an even number of them, at least 2 and at most " +
                                 std::to_string(kMaxPieces));
        return false;
    }
    // The sizes must be set before the cells are filled, because CellIndex reads m_rows and
    // m_columns.
    m_columns = int(columns);
    m_rows = int(rows);
    m_layers = int(layers.size());
    m_pieceTotal = total;
    m_cells.assign(size_t(m_layers) * rows * columns, false);
    for (size_t layer = 0; layer < layers.size(); ++layer)
        for (size_t row = 0; row < rows; ++row)
            for (size_t column = 0; column < columns; ++column)
                m_cells[CellIndex(int(layer), int(row), int(column))] = layers[layer][row][column] == 'X';
    return true;
}

// Sorts the types found under this object into three kinds. The final mark is tested before the
// hidden-object one, so a type with both counts as final; if several are final, the last one found
// is used. The kept board is dropped because matching depends on the ordinary types.
void CMahjongMinigame::CollectPieceTypes()
{
    m_regularTypes.clear();
    m_hoTypes.clear();
    m_finalType.reset();
    DropKeptBoard();
    std::vector<std::weak_ptr<CMahjongPieceType>> types;
    CollectInSubtreeOfClass(GetSelfObject(), types);
    for (const std::weak_ptr<CMahjongPieceType>& entry : types) {
        std::shared_ptr<CMahjongPieceType> type = entry.lock();
        if (!type)
            continue;
        if (type->m_SpecialFinalItem)
            m_finalType = type;
        else if (type->m_HOItem)
            m_hoTypes.push_back(type);
        else
            m_regularTypes.push_back(type);
    }
}

// ---- the board -----------------------------------------------------------------------------------------

size_t CMahjongMinigame::CellIndex(int layer, int row, int column) const
{
    // Cells run column by column within a row, row by row within a layer. With 3 rows and 4
    // columns, layer 1, row 2, column 3 is (1 * 3 + 2) * 4 + 3 = 23, the last of two layers' 24
    // cells. RefreshBoard undoes this sum, so the two must change together.
    return (size_t(layer) * size_t(m_rows) + size_t(row)) * size_t(m_columns) + size_t(column);
}

// The size of m_board is tested along with the coordinates, so a true answer means that m_board
// can be indexed at this cell, even after a refused description or a detach.
bool CMahjongMinigame::InBoard(int layer, int row, int column) const
{
    return layer >= 0 && layer < m_layers && row >= 0 && row < m_rows && column >= 0 && column < m_columns &&
           m_board.size() == size_t(m_layers) * size_t(m_rows) * size_t(m_columns);
}

CMahjongMinigame::PiecePtr CMahjongMinigame::PieceAt(int layer, int row, int column) const
{
    return InBoard(layer, row, column) ? m_board[CellIndex(layer, row, column)] : nullptr;
}

// Gives a plain pointer for the short blocking tests, which ask often and keep nothing. The board
// still owns the piece.
const CMahjongPiece* CMahjongMinigame::PieceIn(int layer, int row, int column) const
{
    return InBoard(layer, row, column) ? m_board[CellIndex(layer, row, column)].get() : nullptr;
}

vec2 CMahjongMinigame::CellPosition(int layer, int row, int column, float width, float height) const
{
    // A map loaded under another (a hidden-object game's minigame map) learns its project only when it is
    // grafted, so the running project answers too: the board keeps one origin from its deal to its moves.
    const bool inProject = GetProject() || RunningProject();
    // The grid is centred on the origin by its steps. With width 60, margin 10 and 4 columns the
    // step is 50, so on layer 0 with the origin at 0, column 0 stands at -100 and column 3 at 50.
    // Each higher layer moves by the layer offset less the margin.
    const vec2 origin = inProject ? vec2{0.0f, 0.0f} : vec2{640.0f, 384.0f};
    const float stepX = width - m_PieceMarginX;
    const float stepY = height - m_PieceMarginY;
    const float L = float(layer);
    return vec2{origin.x - L * m_PieceMarginX - float(m_columns) * stepX / 2.0f + float(column) * stepX +
                    L * m_LayerOffsetX,
                origin.y - L * m_PieceMarginY - float(m_rows) * stepY / 2.0f + float(row) * stepY +
                    L * m_LayerOffsetY};
}

// Fills m_typePool with one entry for each pair to deal, not counting the final pair. With 20
// pieces, a final type and 4 items left, there are (20 - 2) / 2 = 9 pairs: 3 hidden-object ones,
// as the final pair stands for the fourth item, and 6 ordinary ones.
bool CMahjongMinigame::BuildTypePool(int hoCount)
{
    m_typePool.clear();
    const bool final = !m_finalType.expired();
    const int pairs = (final ? m_pieceTotal - 2 : m_pieceTotal) / 2;
    // The clamp covers both ends: a final type with no items left would ask for -1 pairs, and many
    // items could ask for more pairs than the board holds.
    const int hoPairs = std::clamp(final ? hoCount - 1 : hoCount, 0, std::max(pairs, 0));
    if (hoPairs > 0 && m_hoTypes.empty()) {
        LogBoardError("Level description",
                      std::to_string(hoPairs) +
                          " hidden-object pairs are needed and no piece type has \"HO item\"");
        return false;
    }
    const int regularPairs = pairs - hoPairs;
    if (regularPairs > 0 && m_regularTypes.empty()) {
        LogBoardError("Level description",
                      std::to_string(regularPairs) +
                          " ordinary pairs are needed and there is no ordinary piece type");
        return false;
    }
    // Types are drawn with repeats, so a few types can fill a large board.
    for (int i = 0; i < hoPairs; ++i)
        m_typePool.push_back(m_hoTypes[size_t(BoardRandomIndex(int(m_hoTypes.size())))]);
    int regular = 0;
    while (regular < regularPairs) {
        const std::weak_ptr<CMahjongPieceType>& type =
            m_regularTypes[size_t(BoardRandomIndex(int(m_regularTypes.size())))];
        m_typePool.push_back(type);
        ++regular;
        // A type of four pictures gives its two pairs the four of them.
        std::shared_ptr<CMahjongPieceType> locked = type.lock();
        // The second entry is added only while another pair is still needed; otherwise the pool
        // would outgrow the board's pairs.
        if (locked && locked->m_Textures.size() == 4 && regular < regularPairs) {
            m_typePool.push_back(type);
            ++regular;
        }
    }
    return true;
}

void CMahjongMinigame::GiveTexture(const PiecePtr& piece, CMahjongPieceType& type)
{
    piece->SetTextureName(type.TakeNextTexture());
    piece->SetHitmapFile(type.m_HitmapFile);
}

void CMahjongMinigame::GivePairTextures(const PiecePtr& a, const PiecePtr& b, CMahjongPieceType& type)
{
    GiveTexture(a, type);
    // Pieces of an ordinary type match across its pictures; those of a hidden-object type only by equal
    // pictures, so both of its pair take the same one.
    if (!type.m_HOItem) {
        GiveTexture(b, type);
        return;
    }
    b->SetTextureName(a->GetTextureName());
    b->SetHitmapFile(type.m_HitmapFile);
}

// A dealt piece counts as already gone. This lets the deal take pairs off the board one after the
// other while the pieces still stand in their cells.
bool CMahjongMinigame::CellBlocksDeal(int layer, int row, int column) const
{
    const CMahjongPiece* piece = PieceIn(layer, row, column);
    return piece && !piece->IsDealt() && !piece->IsRemoving();
}

// The play rule ignores the dealt mark; only a piece being removed stops blocking.
bool CMahjongMinigame::CellBlocksPlay(int layer, int row, int column) const
{
    const CMahjongPiece* piece = PieceIn(layer, row, column);
    return piece && !piece->IsRemoving();
}

// A piece is free when nothing undealt lies on it and its left or right side is open. The first
// and last columns have an open side by their place. Locks are not looked at here;
// CollectFreeForDeal decides on them.
bool CMahjongMinigame::IsFreeForDeal(const PiecePtr& piece) const
{
    if (!piece)
        return false;
    const int L = piece->m_MahjongLayer, r = piece->m_MahjongRow, c = piece->m_MahjongColumn;
    if (L >= m_layers || !InBoard(L, r, c))
        return false;
    if (L < m_layers - 1 && CellBlocksDeal(L + 1, r, c))
        return false;
    if (c == 0 || c == m_columns - 1)
        return true;
    return !CellBlocksDeal(L, r, c - 1) || !CellBlocksDeal(L, r, c + 1);
}

std::vector<CMahjongMinigame::PiecePtr>
CMahjongMinigame::CollectFreeForDeal(const std::vector<PiecePtr>& pieces, bool admitLocked) const
{
    std::vector<PiecePtr> free;
    for (const PiecePtr& piece : pieces)
        if (IsFreeForDeal(piece) && (admitLocked || !piece->m_IsLocked))
            free.push_back(piece);
    return free;
}

bool CMahjongMinigame::DrawFreePair(const std::vector<PiecePtr>& free, PiecePtr& a, PiecePtr& b) const
{
    if (free.size() < 2)
        return false;
    const int first = BoardRandomIndex(int(free.size()));
    // The second draw is made among one fewer and stepped over the first, so the two always
    // differ. With 5 pieces and first = 2, draws 0, 1, 2, 3 become 0, 1, 3, 4, each equally
    // likely.
    int second = BoardRandomIndex(int(free.size()) - 1);
    if (second >= first)
        ++second;
    a = free[size_t(first)];
    b = free[size_t(second)];
    return true;
}

// Creates one piece for each X cell, then gives out pictures pair by pair. It needs a parsed
// description and collected types. The type pool is checked before any piece is created, so a lack
// of types leaves no pieces behind.
bool CMahjongMinigame::BuildBoard()
{
    m_board.assign(size_t(m_layers) * size_t(m_rows) * size_t(m_columns), nullptr);
    DropKeptBoard();
    std::shared_ptr<CHierarchyObject> parent = GetPieceParent();
    if (!parent) {
        LogBoardError("Piece parent", "does not name an object; no board is built");
        return false;
    }
    std::shared_ptr<CHOInstance> instance = mahjong::CurrentHOInstance();
    if (!BuildTypePool(instance ? std::max(0, instance->GetItemsLeftCount()) : 0))
        return false;

    // Holds the pieces that have no picture yet; each round of the deal takes two out.
    std::vector<PiecePtr> pieces;
    for (int L = 0; L < m_layers; ++L)
        for (int c = 0; c < m_columns; ++c)
            for (int r = 0; r < m_rows; ++r) {
                if (!m_cells[CellIndex(L, r, c)])
                    continue;
                auto piece = CastByClassDescriptor<CMahjongPiece>(
                    parent->CreateChild("piece" + std::to_string(pieces.size()), "CMahjongPiece"));
                if (!piece) {
                    LogBoardError("Piece parent", "no piece could be created under it");
                    m_board.assign(m_board.size(), nullptr);
                    DropKeptBoard();
                    return false;
                }
                piece->SetWidth(float(m_PieceWidth));
                piece->SetHeight(float(m_PieceHeight));
                piece->SetPivot(vec2{float(m_PieceWidth) / 2.0f, float(m_PieceHeight) / 2.0f});
                piece->SetAlphaBlendMode(1);
                piece->SetPosition(CellPosition(L, r, c, float(m_PieceWidth), float(m_PieceHeight)));
                // Cell and target cell start out equal, so a RebuildGrid before any move leaves
                // the piece where it is.
                piece->SetCell(L, r, c);
                piece->SetTargetCell(L, r, c);
                m_board[CellIndex(L, r, c)] = piece;
                pieces.push_back(piece);
            }

    // The deal plays the game backwards: each pair is drawn among the pieces free once the pairs before it
    // are gone, so clearing the pairs in the order dealt always works.
    while (pieces.size() >= 3) {
        PiecePtr a, b;
        // A lone stack offers only one free piece. The first two left are then paired whatever
        // lies on them, so each round still takes two pieces and the loop ends.
        if (!DrawFreePair(CollectFreeForDeal(pieces, true), a, b)) {
            a = pieces[0];
            b = pieces[1];
        }
        const size_t t = size_t(BoardRandomIndex(int(m_typePool.size())));
        // The bounds test also covers an empty pool, and the lock covers a type destroyed since it
        // was collected.
        std::shared_ptr<CMahjongPieceType> type = t < m_typePool.size() ? m_typePool[t].lock() : nullptr;
        if (!type) {
            LogBoardError("Level description", "a piece type went away while the board was dealt");
            return false;
        }
        GivePairTextures(a, b, *type);
        a->m_MahjongHoPicker = b->m_MahjongHoPicker = type->m_HOItem;
        // From here on these two no longer block, so the next draw sees the board as it would be
        // after this pair was cleared.
        a->SetDealt(true);
        b->SetDealt(true);
        pieces.erase(std::find(pieces.begin(), pieces.end(), a));
        pieces.erase(std::find(pieces.begin(), pieces.end(), b));
        m_typePool.erase(m_typePool.begin() + long(t));
    }
    // What was kept about matches rests on the pictures, and those have just been given out.
    DropKeptBoard();
    if (pieces.size() != 2)
        return true;
    const PiecePtr& a = pieces[0];
    const PiecePtr& b = pieces[1];
    if (std::shared_ptr<CMahjongPieceType> final = m_finalType.lock()) {
        for (const PiecePtr& piece : pieces) {
            piece->SetTextureName(final->GetFirstTexture());
            piece->SetHitmapFile(final->m_HitmapFile);
            piece->m_MahjongHoPicker = true;
            // The final pair is locked only when its type has a second picture to show while
            // locked; otherwise it is playable from the start. UnlockFinalPair opens it once it is
            // the only pair left.
            if (final->m_Textures.size() > 1)
                CMahjongPiece::SetPieceLocked(piece, final->m_Textures[1], true, nullptr);
        }
    } else if (std::shared_ptr<CMahjongPieceType> type =
                   m_typePool.empty() ? nullptr : m_typePool.front().lock()) {
        GivePairTextures(a, b, *type);
        a->m_MahjongHoPicker = b->m_MahjongHoPicker = type->m_HOItem;
        m_typePool.erase(m_typePool.begin());
    }
    a->SetDealt(true);
    b->SetDealt(true);
    DropKeptBoard();
    return true;
}

bool CMahjongMinigame::HasBoard() const
{
    return m_layers > 0 && m_rows > 0 && m_columns > 0 &&
           m_board.size() == size_t(m_layers) * size_t(m_rows) * size_t(m_columns);
}

// Lists layer by layer, then by column, then by row, the same order in which BuildBoard creates
// the pieces. RepairStackedPair relies on the layers rising: in a single stack the last piece
// listed is the top one.
std::vector<CMahjongMinigame::PiecePtr> CMahjongMinigame::PiecesByColumns(bool withRemoved) const
{
    std::vector<PiecePtr> out;
    if (!HasBoard())
        return out;
    out.reserve(m_board.size());
    for (int L = 0; L < m_layers; ++L)
        for (int c = 0; c < m_columns; ++c)
            for (int r = 0; r < m_rows; ++r)
                if (const PiecePtr& piece = m_board[CellIndex(L, r, c)];
                    piece && (withRemoved || !piece->IsRemoving()))
                    out.push_back(piece);
    return out;
}

std::vector<CMahjongMinigame::PiecePtr> CMahjongMinigame::PiecesByRows() const
{
    std::vector<PiecePtr> out;
    if (!HasBoard())
        return out;
    out.reserve(m_board.size());
    for (int L = 0; L < m_layers; ++L)
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                if (const PiecePtr& piece = m_board[CellIndex(L, r, c)]; piece && !piece->IsRemoving())
                    out.push_back(piece);
    return out;
}

// After a load the pieces already exist and name their own cells, so only the grid that points to
// them is made again. If the description is refused, the board has no cells and each piece found
// is logged as outside it.
void CMahjongMinigame::RebuildBoardFromPieces()
{
    ParseLevelDescription();
    m_board.assign(size_t(m_layers) * size_t(m_rows) * size_t(m_columns), nullptr);
    DropKeptBoard();
    std::vector<std::weak_ptr<CMahjongPiece>> pieces;
    CollectInSubtreeOfClass(GetSelfObject(), pieces);
    for (const std::weak_ptr<CMahjongPiece>& entry : pieces) {
        PiecePtr piece = entry.lock();
        if (!piece)
            continue;
        const int L = piece->m_MahjongLayer, r = piece->m_MahjongRow, c = piece->m_MahjongColumn;
        if (!InBoard(L, r, c)) {
            LogBoardError("mahjong_layer", "piece '" + piece->GetName() + "' names a cell outside the board");
            continue;
        }
        piece->SetTargetCell(L, r, c);
        // A cell a removed piece shares with one still in play goes to the one in play.
        PiecePtr& cell = m_board[CellIndex(L, r, c)];
        if (!cell || (cell->IsRemoving() && !piece->IsRemoving()))
            cell = piece;
    }
    DropKeptBoard();
}

// Moves every piece in play into its target cell, which must have been set before. Pieces being
// removed are not listed and so drop out of the grid.
void CMahjongMinigame::RebuildGrid()
{
    // The list is taken before the board is emptied; the board is where the pieces are found.
    const std::vector<PiecePtr> pieces = PiecesByColumns();
    m_board.assign(m_board.size(), nullptr);
    // Only the cells change here and no picture does, so the match classes are kept and just the
    // free tests are dropped.
    DropKeptCells();
    for (const PiecePtr& piece : pieces) {
        piece->SetCell(piece->GetTargetLayer(), piece->GetTargetRow(), piece->GetTargetColumn());
        if (InBoard(piece->m_MahjongLayer, piece->m_MahjongRow, piece->m_MahjongColumn))
            m_board[CellIndex(piece->m_MahjongLayer, piece->m_MahjongRow, piece->m_MahjongColumn)] = piece;
    }
    DropKeptCells();
    // The drawing order: layer by layer, row by row, column by column.
    int k = 0;
    for (const PiecePtr& piece : PiecesByRows()) {
        // The pieces come in drawing order, so the k-th one is moved up until its sibling index is
        // at most k. The break ends the loop when a piece can go no further.
        while (piece->GetSiblingIndex() > k)
            if (!piece->MoveUp())
                break;
        ++k;
    }
}

void CMahjongMinigame::Squeeze()
{
    // Only the position on screen changes. The pieces keep the cells they name, so the free tests
    // and the count of moves stay as they were.
    const vec2 centre{512.0f, 384.0f};
    for (const PiecePtr& piece : PiecesByColumns())
        piece->SetWorldPosition(centre);
}

// ---- the free test, matches and pairs ------------------------------------------------------------------

bool CMahjongMinigame::IsFree(const PiecePtr& piece, bool admitMoving) const
{
    // The play rule adds three conditions to the rule of the deal: a piece being removed or locked
    // is not free, and one still moving is free only if the caller admits it. In a full row of
    // columns 0 to 4 with nothing on top, only columns 0 and 4 are free.
    if (!piece || m_board.empty())
        return false;
    const int L = piece->m_MahjongLayer, r = piece->m_MahjongRow, c = piece->m_MahjongColumn;
    if (!InBoard(L, r, c) || piece->IsRemoving() || piece->m_IsLocked || (piece->IsMoving() && !admitMoving))
        return false;
    if (L < m_layers - 1 && CellBlocksPlay(L + 1, r, c))
        return false;
    if (c == 0 || c == m_columns - 1)
        return true;
    return !CellBlocksPlay(L, r, c - 1) || !CellBlocksPlay(L, r, c + 1);
}

bool CMahjongMinigame::IsPieceSelectable(const PiecePtr& piece) const
{
    return IsFree(piece, false);
}

// Moving pieces count here, so the moves counted just after a shuffle or a repair are those the
// player will have once the pieces arrive, not zero.
bool CMahjongMinigame::IsPieceAvailable(const PiecePtr& piece) const
{
    return IsFree(piece, true);
}

// A piece never matches itself, nor another object with the same identifier. Equal pictures match
// for any type. Otherwise the first ordinary type that has the picture of a decides alone whether
// b belongs to it.
bool CMahjongMinigame::PiecesMatch(const PiecePtr& a, const PiecePtr& b) const
{
    if (!a || !b || a == b)
        return false;
    const ZULL_GUID* ga = a->GetGuid();
    const ZULL_GUID* gb = b->GetGuid();
    if (ga && gb && *ga == *gb)
        return false;
    if (a->GetTextureName() == b->GetTextureName())
        return true;
    // Ordinary types match across their pictures; hidden-object and final types only by equal pictures.
    for (const std::weak_ptr<CMahjongPieceType>& entry : m_regularTypes)
        if (std::shared_ptr<CMahjongPieceType> type = entry.lock();
            type && type->HasTexture(a->GetTextureName()))
            return type->HasTexture(b->GetTextureName());
    return false;
}

// Each piece closes the first open record it matches, or else opens a new one. Pictures A, B, A, A
// of unrelated types give three records: A with A, B alone and A alone. A record without a partner
// has a null second, which callers must test.
std::vector<CMahjongMinigame::SPair>
CMahjongMinigame::GroupIntoPairs(const std::vector<PiecePtr>& pieces) const
{
    // PiecesMatch for every open pair against every piece, with each piece's ordinary type (the first
    // whose pictures hold its picture) looked up once rather than at every comparison.
    std::vector<std::shared_ptr<CMahjongPieceType>> types;
    types.reserve(m_regularTypes.size());
    for (const std::weak_ptr<CMahjongPieceType>& entry : m_regularTypes)
        if (std::shared_ptr<CMahjongPieceType> type = entry.lock())
            types.push_back(std::move(type));
    // -1 stands for a picture that no ordinary type has; such a piece matches only by an equal
    // picture.
    std::vector<int> kinds(pieces.size(), -1);
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t t = 0; t < types.size() && pieces[i] && kinds[i] < 0; ++t)
            if (types[t]->HasTexture(pieces[i]->GetTextureName()))
                kinds[i] = int(t);
    auto match = [&](size_t a, size_t b) {
        const PiecePtr& x = pieces[a];
        const PiecePtr& y = pieces[b];
        if (!x || !y || x == y)
            return false;
        const ZULL_GUID* gx = x->GetGuid();
        const ZULL_GUID* gy = y->GetGuid();
        if (gx && gy && *gx == *gy)
            return false;
        if (x->GetTextureName() == y->GetTextureName())
            return true;
        if (kinds[a] < 0)
            return false;
        // The second test matters when two types share a picture: the kinds may then differ
        // although the type of a also has the picture of y.
        return kinds[a] == kinds[b] || types[size_t(kinds[a])]->HasTexture(y->GetTextureName());
    };
    std::vector<SPair> pairs;
    // The piece each pair was opened by, in the list.
    std::vector<size_t> openers;
    for (size_t i = 0; i < pieces.size(); ++i) {
        size_t slot = 0;
        while (slot < pairs.size() && (pairs[slot].second || !match(openers[slot], i)))
            ++slot;
        if (slot < pairs.size()) {
            pairs[slot].second = pieces[i];
        } else {
            pairs.push_back({pieces[i], nullptr});
            openers.push_back(i);
        }
    }
    return pairs;
}

// When the classes are usable, counting is enough: available pieces of 5, 2 and 1 in three classes
// give 2 + 1 + 0 = 3 moves. Otherwise the available pieces are really grouped into pairs, which is
// slower but handles types that share pictures.
int CMahjongMinigame::CountAvailableMoves() const
{
    if (RefreshKept() && RefreshKeptClasses()) {
        // -1 means not counted yet; marking or dropping cells sets it back.
        if (m_keptMoves < 0) {
            m_keptCounts.assign(m_keptCounts.size(), 0);
            for (size_t i = 0; i < m_keptFlags.size(); ++i)
                if (m_keptFlags[i] & kKeptAvailable)
                    ++m_keptCounts[size_t(m_keptClasses[i])];
            int moves = 0;
            for (int count : m_keptCounts)
                moves += count / 2;
            m_keptMoves = moves;
        }
        return m_keptMoves;
    }
    std::vector<PiecePtr> available;
    for (const PiecePtr& piece : PiecesByColumns())
        if (IsPieceAvailable(piece))
            available.push_back(piece);
    int moves = 0;
    for (const SPair& pair : GroupIntoPairs(available))
        if (pair.second && !pair.second->m_IsLocked)
            ++moves;
    return moves;
}

int CMahjongMinigame::CountRemainingPieces() const
{
    // The pieces PiecesByColumns lists, counted without the list.
    int count = 0;
    if (RefreshKept()) {
        // The masked bit is added as a number, so kKeptInPlay has to be the bit of value 1 for
        // this to be a count.
        for (uint8_t flags : m_keptFlags)
            count += flags & kKeptInPlay;
        return count;
    }
    if (HasBoard())
        for (const PiecePtr& piece : m_board)
            if (piece && !piece->IsRemoving())
                ++count;
    return count;
}

// ---- what the board keeps between moves ---------------------------------------------------------------

void CMahjongMinigame::DropKeptBoard() const
{
    // Forgets the match classes along with the cells. This is the one to call when pictures or
    // types change; DropKeptCells is enough when pieces only change places.
    m_keptClassState = EKeptClasses::Unknown;
    DropKeptCells();
}

void CMahjongMinigame::DropKeptCells() const
{
    m_keptValid = false;
    m_keptMoves = -1;
    // The marks are cleared from the flags together with the list. A mark left behind would make
    // MarkKeptCell skip that cell later, and its free test would go stale.
    for (size_t i : m_keptMarked)
        if (i < m_keptFlags.size())
            m_keptFlags[i] &= uint8_t(~kKeptMarked);
    m_keptMarked.clear();
}

// Coordinates outside the board are ignored, so callers may pass a cell's neighbours without
// testing for edges. The count of moves is dropped even when the cell is marked already.
void CMahjongMinigame::MarkKeptCell(int layer, int row, int column) const
{
    if (!m_keptValid || layer < 0 || layer >= m_layers || row < 0 || row >= m_rows || column < 0 ||
        column >= m_columns)
        return;
    const size_t i = CellIndex(layer, row, column);
    m_keptMoves = -1;
    if (i >= m_keptFlags.size() || (m_keptFlags[i] & kKeptMarked))
        return;
    m_keptFlags[i] |= kKeptMarked;
    m_keptMarked.push_back(i);
}

void CMahjongMinigame::OnPieceChanged(const CMahjongPiece& piece) const
{
    if (!m_keptValid)
        return;
    const int L = piece.m_MahjongLayer, r = piece.m_MahjongRow, c = piece.m_MahjongColumn;
    // A piece that is not where the board has it makes the single cells unreliable, so all of them
    // are dropped and the next RefreshKept starts afresh.
    if (!InBoard(L, r, c) || m_board[CellIndex(L, r, c)].get() != &piece) {
        DropKeptCells();
        return;
    }
    // The free test of a piece looks at the cell above it and at its two sides.
    MarkKeptCell(L, r, c);
    // A piece covers the cell below it and may close one side of each neighbour. A change at layer
    // 1, row 2, column 3 therefore marks that cell, the one under it on layer 0, and columns 2 and
    // 4 beside it.
    MarkKeptCell(L - 1, r, c);
    MarkKeptCell(L, r, c - 1);
    MarkKeptCell(L, r, c + 1);
}

// An empty cell gets no flags, since IsFree refuses a null piece. Writing the whole byte also
// clears the cell's mark.
void CMahjongMinigame::KeepCell(size_t cell) const
{
    const PiecePtr& piece = m_board[cell];
    uint8_t flags = 0;
    if (piece && !piece->IsRemoving())
        flags |= kKeptInPlay;
    if (IsFree(piece, true))
        flags |= kKeptAvailable;
    if (IsFree(piece, false))
        flags |= kKeptSelectable;
    m_keptFlags[cell] = flags;
}

// Brings the flags up to date: if they are valid only the marked cells are tested again, otherwise
// all of them are. False means that nothing can be kept now, and callers then work from the board
// itself.
bool CMahjongMinigame::RefreshKept() const
{
    if (m_keptValid) {
        for (size_t i : m_keptMarked)
            KeepCell(i);
        m_keptMarked.clear();
        return true;
    }
    if (!HasBoard())
        return false;
    // Kept only while every piece stands in the cell it names (a shuffle moves them all between its steps).
    for (int L = 0; L < m_layers; ++L)
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                if (const PiecePtr& piece = m_board[CellIndex(L, r, c)];
                    piece &&
                    (piece->m_MahjongLayer != L || piece->m_MahjongRow != r || piece->m_MahjongColumn != c))
                    return false;
    const auto self = std::static_pointer_cast<const CMahjongMinigame>(GetSelfObject());
    // The pieces tell the board of their changes through it.
    if (!self)
        return false;
    m_keptFlags.assign(m_board.size(), 0);
    m_keptMarked.clear();
    // The pieces keep their match classes when only their cells changed.
    m_keptClasses.assign(m_board.size(), 0);
    for (size_t i = 0; i < m_board.size(); ++i) {
        KeepCell(i);
        if (const PiecePtr& piece = m_board[i]) {
            // From here on the piece can report its changes to this board; the valid path above
            // trusts that each change has marked its cells.
            piece->KeepOnBoard(self);
            // Classes stored on the pieces are reused while they belong to the current epoch. One
            // piece without such a class makes the state unknown, and RefreshKeptClasses then
            // works them all out again.
            if (m_keptClassState == EKeptClasses::Usable &&
                !piece->GetMatchClass(m_keptClassEpoch, m_keptClasses[i]))
                m_keptClassState = EKeptClasses::Unknown;
        }
    }
    m_keptValid = true;
    m_keptMoves = -1;
    return true;
}

// Sorts the pictures on the board into classes such that two pieces match exactly when their
// classes are equal. It returns false when this cannot be done, and CountAvailableMoves then
// groups the pieces instead.
bool CMahjongMinigame::RefreshKeptClasses() const
{
    int liveTypes = 0;
    for (const std::weak_ptr<CMahjongPieceType>& entry : m_regularTypes)
        liveTypes += entry.expired() ? 0 : 1;
    // The types are held weakly, so one may vanish without notice. A changed number of living
    // types makes the classes stale.
    if (m_keptClassState != EKeptClasses::Unknown && liveTypes == m_keptLiveTypes)
        return m_keptClassState == EKeptClasses::Usable;
    m_keptLiveTypes = liveTypes;
    m_keptMoves = -1;
    // Set before the checks, so each early return below leaves this answer in place and the work
    // is not repeated at every count.
    m_keptClassState = EKeptClasses::Unusable;
    // The new epoch makes the classes stored on the pieces earlier count as old.
    ++m_keptClassEpoch;
    // Each picture of an ordinary type gives its type's class, when no other ordinary type has it too;
    // any other picture is a class of its own.
    std::unordered_map<std::string, int> classOf;
    int type = 0;
    for (const std::weak_ptr<CMahjongPieceType>& entry : m_regularTypes) {
        std::shared_ptr<CMahjongPieceType> live = entry.lock();
        if (!live)
            continue;
        // The same picture twice within one type is fine. A picture shared by two types is not:
        // matching would then depend on more than one class number for each piece.
        for (const std::string& texture : live->m_Textures)
            if (const auto [at, added] = classOf.emplace(texture, type); !added && at->second != type)
                return false;
        ++type;
    }
    // Pictures of no ordinary type are numbered after the types: with two types as classes 0 and
    // 1, the first such picture becomes 2 and the next 3.
    int classes = type;
    std::vector<ZULL_GUID> guids;
    guids.reserve(m_board.size());
    m_keptClasses.assign(m_board.size(), 0);
    for (size_t i = 0; i < m_board.size(); ++i) {
        const PiecePtr& piece = m_board[i];
        if (!piece)
            continue;
        const auto [at, added] = classOf.emplace(piece->GetTextureName(), classes);
        if (added)
            ++classes;
        m_keptClasses[i] = at->second;
        piece->SetMatchClass(at->second, m_keptClassEpoch);
        if (const ZULL_GUID* guid = piece->GetGuid())
            guids.push_back(*guid);
    }
    // Two pieces of one identifier never match each other.
    std::sort(guids.begin(), guids.end());
    // Halving the count of a class would pair such pieces although PiecesMatch refuses them, so
    // the classes cannot be used on this board.
    if (std::adjacent_find(guids.begin(), guids.end()) != guids.end())
        return false;
    m_keptCounts.assign(size_t(classes), 0);
    m_keptClassState = EKeptClasses::Usable;
    return true;
}

// False tells the piece that the board has no kept answer for it; both results are then false and
// are not to be taken as a free test.
bool CMahjongMinigame::KeptFreeTests(const CMahjongPiece& piece, bool& selectable, bool& available) const
{
    selectable = available = false;
    if (!RefreshKept())
        return false;
    const int L = piece.m_MahjongLayer, r = piece.m_MahjongRow, c = piece.m_MahjongColumn;
    if (!InBoard(L, r, c) || m_board[CellIndex(L, r, c)].get() != &piece)
        return false;
    const uint8_t flags = m_keptFlags[CellIndex(L, r, c)];
    selectable = flags & kKeptSelectable;
    available = flags & kKeptAvailable;
    return true;
}

// ---- play ----------------------------------------------------------------------------------------------

void CMahjongMinigame::ShowMoves()
{
    // The count is made only when there is a label to show it.
    if (std::shared_ptr<CLabel> label = m_PiecesToCollectCount.Lock())
        label->SetText(std::to_string(CountAvailableMoves()));
}

void CMahjongMinigame::Deselect()
{
    if (PiecePtr selected = m_selectedPiece.lock()) {
        selected->SetSelected(false);
        // The normal look goes on first and the highlight after it, so a piece that was
        // highlighted before its selection is highlighted again.
        selected->ApplyNormalLook();
        if (selected->IsHighlighted())
            selected->HighlightOn();
    }
    m_selectedPiece.reset();
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.Lock())
        panel->SetVisible(false);
}

void CMahjongMinigame::OnPieceClicked(const PiecePtr& piece)
{
    if (!IsPieceSelectable(piece))
        return;
    // A selected piece that is already being removed is forgotten, so this click starts a new
    // selection instead of being compared with it.
    if (PiecePtr selected = m_selectedPiece.lock(); selected && selected->IsRemoving())
        m_selectedPiece.reset();
    if (PiecePtr selected = m_selectedPiece.lock()) {
        // A piece does not match itself, so a second click on the selected piece ends in Deselect.
        // A click on a piece that does not match also only clears the selection; the clicked piece
        // is not selected in its place.
        if (PiecesMatch(selected, piece))
            RemovePair(selected, piece);
        else
            Deselect();
        return;
    }
    if (piece->IsSelected()) {
        // The selection was lost while the piece kept its mark.
        m_selectedPiece = piece;
        Deselect();
        return;
    }
    piece->SetSelected(true);
    piece->ApplySelectedLook();
    m_selectedPiece = piece;
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.Lock()) {
        panel->SetVisible(true);
        // The panel becomes a child of the piece and goes along with it, so RemovePair has to take
        // it back before the piece goes.
        panel->Reparent(piece, false);
    }
    PlayMechanicsSound(mahjong::kSelectionSound);
}

void CMahjongMinigame::RemovePair(const PiecePtr& selected, const PiecePtr& clicked)
{
    std::shared_ptr<CParticleEffect2D> selectedEffect, clickedEffect;
    if (clicked->m_MahjongHoPicker) {
        std::shared_ptr<CHOInstance> instance = mahjong::CurrentHOInstance();
        std::shared_ptr<CHOItemBase> item = instance ? instance->FindOneRandomItem() : nullptr;
        std::shared_ptr<CHierarchy> map = GetOwner();
        std::shared_ptr<CParticleEffect2D> effect = m_CollectionEffect.Lock();
        // The effects need an item still to be found, the map and the effect itself. If one is
        // missing, the pair is collected without them.
        if (item && map && effect) {
            clickedEffect = CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, clicked));
            selectedEffect = CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, selected));
            for (const auto& copy : {clickedEffect, selectedEffect})
                if (copy)
                    copy->SetRenderLayer(mahjong::kEffectLayer);
        }
    } else if (!m_CollectSound.empty()) {
        PlaySound(m_CollectSound);
    }
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.Lock()) {
        // The panel returns to the game object before the pieces are collected; left under the
        // selected piece it would go away with it.
        panel->Reparent(GetSelfObject(), false);
        panel->SetVisible(false);
    }
    selected->StartCollect(nullptr, selectedEffect);
    clicked->StartCollect(nullptr, clickedEffect);
    // Counted after both pieces have started to go, so the pair is no longer included: removing a
    // pair from 4 pieces gives 2.
    const int remaining = CountRemainingPieces();
    // The unlock and the repair both come before the count of moves. A last pair still locked or
    // stacked would count as no move and set off a needless shuffle.
    if (remaining == 2)
        UnlockFinalPair();
    RepairStackedPair();
    const int moves = CountAvailableMoves();
    ShowMoves();
    // The second test keeps a cleared board, which also has no moves, from being shuffled.
    if (moves == 0 && remaining > 0) {
        Shuffle(false);
        FireEvent(mahjong::kOnAutomaticReshuffle);
    }
    RefreshBoard();
}

void CMahjongMinigame::UnlockFinalPair()
{
    const std::vector<PiecePtr> pieces = PiecesByColumns();
    // When the first piece is not locked there was no locked final pair, or it has been opened
    // already, and nothing is done.
    if (pieces.size() < 2 || !pieces[0]->m_IsLocked)
        return;
    std::shared_ptr<CParticleEffect2D> effect = m_UnlockEffect.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    for (size_t i = 0; i < 2; ++i) {
        std::shared_ptr<CParticleEffect2D> copy;
        if (effect && map) {
            copy = CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, pieces[i]));
            if (copy)
                copy->SetRenderLayer(mahjong::kEffectLayer);
        }
        CMahjongPiece::SetPieceLocked(pieces[i], std::string(), false, copy);
    }
    if (!m_PiecesUnlockSound.empty())
        PlaySound(m_PiecesUnlockSound);
}

bool CMahjongMinigame::RepairStackedPair()
{
    // Pieces left in two places: nothing to repair. Asked at every move, so answered without the list.
    if (HasBoard()) {
        // Two pieces in different rows or columns settle it, so on a spread-out board the loop
        // ends early.
        const CMahjongPiece* first = nullptr;
        for (const PiecePtr& piece : m_board) {
            if (!piece || piece->IsRemoving())
                continue;
            if (!first)
                first = piece.get();
            else if (piece->m_MahjongRow != first->m_MahjongRow ||
                     piece->m_MahjongColumn != first->m_MahjongColumn)
                return false;
        }
    }
    const std::vector<PiecePtr> pieces = PiecesByColumns();
    if (pieces.size() < 2)
        return false;
    for (const PiecePtr& piece : pieces)
        if (piece->m_MahjongRow != pieces[0]->m_MahjongRow ||
            piece->m_MahjongColumn != pieces[0]->m_MahjongColumn)
            return false;
    // All pieces in play now stand in one stack, so only the top one is free and no pair can be
    // made. The top piece goes down beside the stack, which leaves it and the piece under it both
    // free.
    const PiecePtr& top = pieces.back();
    const PiecePtr& below = pieces[pieces.size() - 2];
    int r = top->m_MahjongRow, c = top->m_MahjongColumn;
    // The first neighbour inside the board is taken: the left one, then the right one, and on a
    // board of one column the row below or else the one above. Column 3 gives 2 and column 0 gives
    // 1. That cell is empty, since every piece left stands in the stack.
    if (c >= 1)
        --c;
    else if (c != m_columns - 1)
        ++c;
    else if (r == 0 && r != m_rows - 1)
        ++r;
    else if (r >= 1)
        --r;
    top->SetTargetCell(0, r, c);
    // The lower piece's target is its own cell, because RebuildGrid places every piece by its
    // target.
    below->SetTargetCell(below->m_MahjongLayer, below->m_MahjongRow, below->m_MahjongColumn);
    top->StartMove();
    below->StartMove();
    RebuildGrid();
    return true;
}

// Lets go of pieces that have faded out or been hidden, then updates the looks of those in play.
// Emptying a cell can free its neighbours, so the cells are dropped first.
void CMahjongMinigame::RefreshBoard()
{
    const bool sized = HasBoard();
    for (size_t i = 0; i < m_board.size(); ++i) {
        PiecePtr& cell = m_board[i];
        if (!cell || (cell->IsVisible() && cell->GetColor().a > 0.0f))
            continue;
        cell.reset();
        if (sized) {
            // Turns the index back into a cell: with 3 rows and 4 columns, 23 gives column 3, row
            // 5 % 3 = 2 and layer 23 / 12 = 1. The divisions need the sizes above zero, hence the
            // test of sized.
            const int column = int(i % size_t(m_columns)), row = int(i / size_t(m_columns) % size_t(m_rows));
            const int layer = int(i / (size_t(m_columns) * size_t(m_rows)));
            // The cell and those whose free tests look at it.
            MarkKeptCell(layer, row, column);
            MarkKeptCell(layer - 1, row, column);
            MarkKeptCell(layer, row, column - 1);
            MarkKeptCell(layer, row, column + 1);
        }
    }
    if (!sized)
        return;
    RefreshKept();
    // Every piece in play gets its look, in the deal's order; one whose look the last refresh gave it and
    // whose free test has not changed since keeps it.
    for (int L = 0; L < m_layers; ++L)
        for (int c = 0; c < m_columns; ++c)
            for (int r = 0; r < m_rows; ++r) {
                const size_t i = CellIndex(L, r, c);
                // Tested on each pass because a look refreshed earlier in the loop may have
                // changed the board.
                if (i >= m_board.size())
                    return;
                if (!m_board[i] || m_board[i]->IsRemoving())
                    continue;
                // Asked anew for each piece, since a refresh just made may have marked cells; the
                // kept flags are then not used for the pieces that follow.
                const bool kept = m_keptValid && m_keptMarked.empty();
                if (kept && m_board[i]->HasLookFor(*this, !(m_keptFlags[i] & kKeptSelectable) &&
                                                              !m_board[i]->IsAnimating()))
                    continue;
                // A copy of the pointer, so the piece lives through its own refresh even if its
                // cell is emptied meanwhile.
                const PiecePtr piece = m_board[i];
                piece->RefreshLook();
            }
}

// Does nothing while any piece is still moving. Otherwise the targets are dealt first, RebuildGrid
// then puts the pieces into them, and only after that can the moves be counted.
void CMahjongMinigame::Shuffle(bool justStarted)
{
    for (const PiecePtr& piece : m_board)
        if (piece && piece->IsMoving())
            return;
    Deselect();
    RedealPositions();
    RebuildGrid();
    ShowMoves();
    if (!justStarted && IsEntryReported())
        ReportGameEvent(kCategoryMinigame, mahjong::kShuffleEvent, GetSelfObject(), -1.0f);
}

void CMahjongMinigame::PerformShuffle()
{
    // The flag is used up here, so only the first shuffle after a start counts as part of the
    // start and goes unreported.
    Shuffle(m_justStarted);
    m_justStarted = false;
}

// Deals the cells in use among the pieces in play, backwards as BuildBoard does, but with the
// pictures left as they are. The pieces' own cells do not change here; only their targets do, and
// RebuildGrid carries them out.
void CMahjongMinigame::RedealPositions()
{
    std::vector<PiecePtr> pieces;
    for (const PiecePtr& piece : PiecesByColumns()) {
        // The marks from the last deal are cleared, or no piece would block and every cell would
        // look free.
        piece->SetDealt(false);
        piece->SetTargetCell(piece->m_MahjongLayer, piece->m_MahjongRow, piece->m_MahjongColumn);
        // Locked pieces go to the front, so they are the first to open and close a record.
        if (piece->m_IsLocked)
            pieces.insert(pieces.begin(), piece);
        else
            pieces.push_back(piece);
    }
    std::vector<SPair> pairs = GroupIntoPairs(pieces);
    // The locked pair takes the cells that become free last.
    auto locked =
        std::find_if(pairs.begin(), pairs.end(), [](const SPair& pair) { return pair.first->m_IsLocked; });
    if (locked != pairs.end()) {
        const SPair pair = *locked;
        pairs.erase(locked);
        pairs.push_back(pair);
    }
    // Here each piece stands for the cell it occupies, not for itself: a cell is taken by marking
    // the piece in it as dealt.
    std::vector<PiecePtr> cells = pieces;
    auto take = [&cells](const PiecePtr& cell, const PiecePtr& to) {
        to->SetTargetCell(cell->m_MahjongLayer, cell->m_MahjongRow, cell->m_MahjongColumn);
        cell->SetDealt(true);
        cells.erase(std::find(cells.begin(), cells.end(), cell));
    };
    for (const SPair& pair : pairs) {
        if (cells.empty())
            break;
        std::vector<PiecePtr> free = CollectFreeForDeal(cells, true);
        if (!pair.second) {
            // A record of one piece (a pair dealt with two pictures that do not match) takes one cell, so
            // no cell is lost.
            take(free.empty() ? cells.back() : free[size_t(BoardRandomIndex(int(free.size())))], pair.first);
            continue;
        }
        PiecePtr x, y;
        // With fewer than two free cells the last two in the list are used, so the pair still gets
        // its places. With only one cell left the deal stops, and the rest keep their own cells as
        // targets.
        if (!DrawFreePair(free, x, y)) {
            if (cells.size() < 2)
                break;
            x = cells[cells.size() - 1];
            y = cells[cells.size() - 2];
        }
        // Both cells are read before either is taken.
        take(x, pair.first);
        take(y, pair.second);
    }
    // The moves start only when every target is set.
    for (const PiecePtr& piece : PiecesByColumns())
        piece->StartMove();
}

// Only pieces that can be clicked now are considered, so moving ones are left out. The pair is
// drawn at random among the whole pairs; with none, both pointers of the result are null.
CMahjongMinigame::SPair CMahjongMinigame::FindHintPair() const
{
    std::vector<PiecePtr> selectable;
    for (const PiecePtr& piece : PiecesByColumns())
        if (IsPieceSelectable(piece))
            selectable.push_back(piece);
    std::vector<SPair> pairs;
    for (const SPair& pair : GroupIntoPairs(selectable))
        if (pair.second)
            pairs.push_back(pair);
    if (pairs.empty())
        return {};
    return pairs[size_t(BoardRandomIndex(int(pairs.size())))];
}

// Turns surplus hidden-object pairs into ordinary ones so that no more are left than there are
// items to find. With 5 open pairs, a locked pair and 4 items left, 6 - 4 = 2 pairs are changed.
// Too few pairs are left as they are.
void CMahjongMinigame::AdjustHoPairs()
{
    std::shared_ptr<CHOInstance> instance = mahjong::CurrentHOInstance();
    if (!instance)
        return;
    const int need = instance->GetItemsLeftCount();
    if (need <= 0)
        return;
    std::vector<PiecePtr> pickers;
    bool anyLocked = false;
    for (const PiecePtr& piece : PiecesByColumns()) {
        anyLocked = anyLocked || piece->m_IsLocked;
        if (!piece->m_IsLocked && piece->m_MahjongHoPicker)
            pickers.push_back(piece);
    }
    const std::vector<SPair> pairs = GroupIntoPairs(pickers);
    // The locked pair counts as one, yet it is not in the list and so is never turned ordinary.
    const int have = int(pairs.size()) + (anyLocked ? 1 : 0);
    if (have <= need || m_regularTypes.empty())
        return;
    // Only whole pairs turn ordinary: a record of one piece (a pair dealt two pictures that do not match)
    // would leave its partner a hidden-object piece that matches nothing.
    int surplus = have - need;
    for (const SPair& pair : pairs) {
        if (surplus <= 0)
            break;
        if (!pair.second)
            continue;
        std::shared_ptr<CMahjongPieceType> type =
            m_regularTypes[size_t(BoardRandomIndex(int(m_regularTypes.size())))].lock();
        // If the drawn type is gone, this pair is passed over and the surplus is left for the
        // pairs after it.
        if (!type)
            continue;
        for (const PiecePtr& piece : {pair.first, pair.second}) {
            piece->m_MahjongHoPicker = false;
            // Both pieces take their pictures from the same ordinary type, which is what makes
            // them match afterwards.
            GiveTexture(piece, *type);
            piece->DropOverlay();
        }
        --surplus;
    }
}

// ---- the base's hooks ----------------------------------------------------------------------------------

void CMahjongMinigame::ApplyLabelVisibility()
{
    // Run on every update, so a change of profile or difficulty shows at once. Without a label or
    // a profile the visibility stays as it is.
    std::shared_ptr<CLabel> label = m_PiecesToCollectCount.Lock();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (label && profile)
        label->SetVisible(profile->GetDifficulty() == 0);
}

// The types are collected first, as the deal draws from them. A new game parses and deals, a saved
// one is put together from its loaded pieces, and the editor does neither.
void CMahjongMinigame::PostLoad()
{
    CollectPieceTypes();
    ApplyLabelVisibility();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    const bool editor = map && map->IsEditorMode();
    if (!editor && !m_LoadedFromSave) {
        if (ParseLevelDescription())
            BuildBoard();
        ShowMoves();
    } else if (!editor) {
        RebuildBoardFromPieces();
        RefreshBoard();
    }
    if (std::shared_ptr<CPanel> panel = m_SelectionPanel.Lock())
        panel->SetVisible(false);
    CHOMinigame::PostLoad();
}

void CMahjongMinigame::Update(float dt)
{
    CHOMinigame::Update(dt);
    ApplyLabelVisibility();
}

void CMahjongMinigame::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CHOMinigame::CollectFontUsage(records);
    // The label shows nothing but a count that is never negative, so the ten digits cover all its
    // text.
    if (std::shared_ptr<CLabel> label = m_PiecesToCollectCount.Lock())
        records.emplace_back(label->GetFontName(), "0123456789");
}

void CMahjongMinigame::Enter()
{
    CHOMinigame::Enter();
    RefreshBoard();
    Deselect();
}

void CMahjongMinigame::ShowHint()
{
    std::shared_ptr<CParticleEffect2D> first = m_HintEffect1.Lock();
    std::shared_ptr<CParticleEffect2D> second = m_HintEffect2.Lock();
    // Both effects are needed to show a pair; with either one missing the base's hint is used.
    if (!first || !second) {
        CHOMinigame::ShowHint();
        return;
    }
    const SPair pair = FindHintPair();
    if (!pair.first || !pair.second)
        return;
    // Both are stopped before they are moved, so a hint asked for again starts afresh at the new
    // pair.
    first->Stop();
    second->Stop();
    first->SetWorldPosition(pair.first->GetWorldPosition());
    second->SetWorldPosition(pair.second->GetWorldPosition());
    first->Play();
    second->Play();
}

void CMahjongMinigame::SetHOPaused(bool pause)
{
    // Read before the base runs, because the first entry is recognised by this value turning from
    // false to true across the call.
    const bool wasReported = IsEntryReported();
    CHOMinigame::SetHOPaused(pause);
    if (pause)
        return;
    // The player has just entered the game for the first time.
    if (!wasReported && IsEntryReported())
        m_justStarted = true;
    RefreshBoard();
    // The pairs are adjusted before the moves are shown, since new pictures can change which
    // pieces match.
    AdjustHoPairs();
    ShowMoves();
}

bool CMahjongMinigame::CanBeHinted() const
{
    return !IsBusy();
}

void CMahjongMinigame::OnGameStarted()
{
    CHOMinigame::OnGameStarted();
    m_justStarted = true;
}

TOVIK_IMPLEMENT_CLASS(CMahjongMinigame, 0)
{
    // Each field is bound by its text name, so renaming a member is harmless while changing a text
    // cuts off data stored under the old one.
    bind.Field("Level description", &CMahjongMinigame::m_LevelDescription);
    bind.Field("Piece width", &CMahjongMinigame::m_PieceWidth);
    bind.Field("Piece height", &CMahjongMinigame::m_PieceHeight);
    bind.Field("Piece margin X", &CMahjongMinigame::m_PieceMarginX);
    bind.Field("Piece margin Y", &CMahjongMinigame::m_PieceMarginY);
    bind.Field("Piece parent", &CMahjongMinigame::m_PieceParent);
    bind.Field("Collect sound", &CMahjongMinigame::m_CollectSound, FIELD_FILE_NAME);
    bind.Field("Selection color", &CMahjongMinigame::m_SelectionColor);
    bind.Field("Highlight color", &CMahjongMinigame::m_HighlightColor);
    bind.Field("Pieces to collect count", &CMahjongMinigame::m_PiecesToCollectCount);
    bind.Field("Not collectable color", &CMahjongMinigame::m_NotCollectableColor);
    bind.Field("Hint particle effect 1", &CMahjongMinigame::m_HintEffect1);
    bind.Field("Hint particle effect 2", &CMahjongMinigame::m_HintEffect2);
    bind.Field("Unlock piece particle effect", &CMahjongMinigame::m_UnlockEffect);
    bind.Field("Layer offset X", &CMahjongMinigame::m_LayerOffsetX);
    bind.Field("Layer offset Y", &CMahjongMinigame::m_LayerOffsetY);
    bind.Field("Selection panel 1", &CMahjongMinigame::m_SelectionPanel);
    bind.Field("Collection scenario", &CMahjongMinigame::m_CollectionScenario);
    bind.Field("Collection effect", &CMahjongMinigame::m_CollectionEffect);
    bind.Field("Use additive selection", &CMahjongMinigame::m_UseAdditiveSelection);
    bind.Field("Additive layer intensity", &CMahjongMinigame::m_AdditiveLayerIntensity);
    bind.Field("Idle animation interval", &CMahjongMinigame::m_IdleAnimationInterval);
    bind.Field("Pieces unlock sound", &CMahjongMinigame::m_PiecesUnlockSound, FIELD_FILE_NAME);
    bind.Function(MakeFunctionDef("PerformShuffle", &CMahjongMinigame::PerformShuffle));
    bind.Function(MakeFunctionDef("Squeeze", &CMahjongMinigame::Squeeze));
    // Uses the same constant that RemovePair fires after its automatic shuffle, so the slot and
    // the event keep one name.
    bind.EventSlot(mahjong::kOnAutomaticReshuffle).Values(&MakeActionClassList);
}

} // namespace Tovik
