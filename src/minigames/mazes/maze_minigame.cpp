// The maze: the board text's reader, the grid and its wall tiles, keys and arrows on cells, the player's
// clicks, the run along the arrows and the way back, and the binding block.
#include "minigames/mazes/maze_minigame.h"

#include "effects/particle_effect.h"
#include "game/board_kit/layout_text.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/forwarders.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace Tovik {

namespace MazeMinigame {

// The names the copies are given, so that copies a save kept can be told from the content's widgets.
const char kKeyCopy[] = "Maze key copy";
const char kArrowCopy[] = "Maze arrow copy";
const char kEffectCopy[] = "Maze effect copy";
const float kFadeTime = 0.2f;
// A quarter turn in radians (pi / 2), the angle between two neighbouring entries of kSteps.
const float kQuarterTurn = 1.5707964f;

// Indexed by a cell's direction code: right, down, left, up, with y growing downwards. Adding 1 to
// the code is therefore a clockwise quarter turn, and PressCell relies on that order to keep the
// picture and the code in step.
const vec2 kSteps[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};

// The legend of the board text, as the layout's cell characters; 0 for a character that adds no cell, 'c'
// for the start.
char CellKind(char c)
{
    switch (c) {
    case '0':
    case ' ':
    case '.':
        return SMazeBoardLayout::kEmpty;
    case '1':
    case 'x':
    case 'X':
        return SMazeBoardLayout::kWall;
    case 'k':
    case 'K':
        return SMazeBoardLayout::kKey;
    case 'c':
    case 'C':
        // This mark is not a cell character of the layout. ReadMazeBoard notes its place and puts
        // a free cell there, so BuildBoard does not meet it.
        return 'c';
    case 'f':
    case 'F':
        return SMazeBoardLayout::kFinish;
    default:
        return 0;
    }
}

// The copy named after its kind: the name itself, or with a number after it where a sibling holds it, so
// that every copy a save kept is told from the content's widgets by its name.
void NameCopy(CHierarchyObject& copy, const HierarchyObjectPtr& parent, const char* name)
{
    if (!copy.SetName(name))
        copy.SetName(CHierarchy::MakeUniqueName(parent, name));
}

bool IsCopyName(const std::string& name)
{
    for (const char* kind : {kKeyCopy, kArrowCopy, kEffectCopy}) {
        const size_t length = std::char_traits<char>::length(kind);
        // The character after the kind has to be an underscore, so "Maze key copy" and "Maze key
        // copy_2" match while "Maze key copybook" does not.
        if (name.compare(0, length, kind) == 0 && (name.size() == length || name[length] == '_'))
            return true;
    }
    return false;
}

void ReadEmptyBoard(SMazeBoardLayout& layout)
{
    // Four rows of two free cells and no start. Both counts are even, as BuildTiles needs for its
    // blocks of two by two cells.
    layout.rows.assign(4, std::string(2, SMazeBoardLayout::kEmpty));
    layout.startColumn = layout.startRow = -1;
}

} // namespace MazeMinigame

bool ReadMazeBoard(const std::string& text, SMazeBoardLayout& layout, std::string& error)
{
    using namespace MazeMinigame;
    // Filled first, so that a return with an error still leaves the caller a board that can be
    // built.
    ReadEmptyBoard(layout);
    if (text.size() > SMazeBoardLayout::kMaxTextBytes) {
        error = "the text of " + std::to_string(text.size()) + " bytes is longer than " +
                std::to_string(SMazeBoardLayout::kMaxTextBytes);
        return false;
    }
    // The text in the layout reader's form: the legend's characters, and a line break where a row ends.
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The backslash has already been dropped by then, as the legend does not name it, so the
        // pair of characters leaves a single line break behind.
        if (i >= 1 && text[i - 1] == '\\' && text[i] == 'n')
            lines += '\n';
        else if (char kind = CellKind(text[i]))
            lines += kind;
    }
    SLayoutTextOptions options;
    options.maxBytes = SMazeBoardLayout::kMaxTextBytes;
    // With 253 lines of text the free rows make 255, which is odd, so one more is added and the
    // board ends at exactly 256 rows.
    options.maxLines = SMazeBoardLayout::kMaxRows - 3; // the free rows above, below and the even count
    // One field holds a whole row: CellKind has turned blanks into '.', so no space is left inside
    // a row to part it.
    options.maxFieldsPerLine = 1;
    std::vector<SLayoutLine> read;
    if (!ReadLayoutText(lines, options, read, error)) {
        ReadEmptyBoard(layout);
        return false;
    }
    // Starts at 1 so that the width is at least 2 after rounding, even where no line was read.
    size_t columns = 1;
    for (const SLayoutLine& line : read)
        columns = std::max(columns, line.fields.front().size());
    if (columns > SMazeBoardLayout::kMaxColumns) {
        error = "row " +
                std::to_string(std::max_element(read.begin(), read.end(),
                                                [](const SLayoutLine& a, const SLayoutLine& b) {
                                                    return a.fields.front().size() < b.fields.front().size();
                                                })
                                   ->row) +
                ": more than " + std::to_string(SMazeBoardLayout::kMaxColumns) + " cells";
        return false;
    }
    // Rounded up to even for the tiles, which cover two columns each. The upper bound is even
    // itself, so a row of 255 cells becomes 256 and stays within it.
    if (columns % 2 != 0)
        ++columns;
    layout.rows.clear();
    layout.rows.emplace_back(columns, SMazeBoardLayout::kEmpty);
    for (const SLayoutLine& line : read) {
        std::string row = line.fields.front();
        for (size_t c = 0; c < row.size(); ++c)
            if (row[c] == 'c') {
                row[c] = SMazeBoardLayout::kEmpty;
                layout.startColumn = int(c);
                // The free row above is already in the list, so a start in the first line of the
                // text gets row 1. A later "c" overwrites an earlier one, whose cell stays free.
                layout.startRow = int(layout.rows.size());
            }
        // Short rows are filled with free cells on the right, so that the width of the first row
        // holds for the whole grid.
        row.resize(columns, SMazeBoardLayout::kEmpty);
        layout.rows.push_back(std::move(row));
    }
    layout.rows.emplace_back(columns, SMazeBoardLayout::kEmpty);
    if (layout.rows.size() % 2 != 0)
        layout.rows.emplace_back(columns, SMazeBoardLayout::kEmpty);
    return true;
}

// ---- the board ----------------------------------------------------------------------------------------

CMazeMinigame::CMazeMinigame() = default;
CMazeMinigame::~CMazeMinigame() = default;

void CMazeMinigame::ApplyClassDefaults()
{
    // The base goes first, so that the input setting below has the last word.
    CBaseMinigame::ApplyClassDefaults();
    // The board itself takes the clicks that lay arrows.
    SetNoInput(false);
}

void CMazeMinigame::DetachAll()
{
    // Drops the cells and the handles without deleting a widget or a tile; PutPiecesAway and
    // RemoveTiles are the ones that do that.
    m_grid.clear();
    m_currentCell.reset();
    m_tiles.clear();
    m_pathHistory.clear();
    m_runningMove.reset();
    CBaseMinigame::DetachAll();
}

void CMazeMinigame::InitGame()
{
    // The arrows the save holds, taken before the reset of the grid built last empties them.
    const std::vector<int32_t> arrows = m_ArrowsLaid;
    // The order matters. Reset reaches the old pieces through the old grid, so it comes before
    // BuildBoard replaces that grid. RemoveStaleCopies deletes by name, so it has to run before
    // SpawnKeys and LayArrows make new copies with those names.
    Reset();
    RemoveStaleCopies();
    BuildBoard();
    BuildTiles();
    SpawnKeys();
    if (IsInEditorMap()) {
        // The editor shows no arrows, but the list is put back as it was, so that opening or
        // changing the map there does not lose it.
        m_ArrowsLaid = arrows;
        return;
    }
    // Needs the new grid, since the entries are cell coordinates that are looked up and checked in
    // it.
    LayArrows(arrows);
    std::shared_ptr<CRttiClass> self = GetSelf();
    if (std::shared_ptr<CWidget> go = m_GOButton.Lock())
        go->ConnectTriggerOnce("OnClick", self, "GoButtonPressed");
    ConnectTriggerOnce("OnClick", self, "BoardPressed");
}

void CMazeMinigame::Reset()
{
    // Does not touch the list of laid arrows. Leave relies on that to keep them, while a reset
    // goes on to empty the list.
    PutPiecesAway();
    m_ArrowsLaid.clear();
}

void CMazeMinigame::PutPiecesAway()
{
    RemoveAllArrows();
    RemoveAllKeys();
    m_runState = kIdle;
}

void CMazeMinigame::Enter()
{
    // Each entry builds the board anew; the first one is the base's one-time initialisation.
    if (IsInitialized() || IsFinished())
        InitGame();
    CBaseMinigame::Enter();
}

void CMazeMinigame::Leave()
{
    // The arrows are put away with the board, and laid again by the next entry's build (a save's settle
    // leaves the board before it writes, and a return from the page finds them too).
    PutPiecesAway();
    CBaseMinigame::Leave();
}

void CMazeMinigame::PostLoad()
{
    PostLoadWithEditorInit();
    if (IsInEditorMap() || m_KeyPatternObject.Lock())
        return;
    // Key cells without a pattern to copy show no key, so a run never takes one and always turns back.
    SMazeBoardLayout layout;
    std::string error;
    // BuildBoard logs the reason for a board that cannot be read, so nothing is said here.
    if (!ReadMazeBoard(m_Board, layout, error))
        return;
    int keys = 0;
    for (const std::string& row : layout.rows)
        keys += int(std::count(row.begin(), row.end(), SMazeBoardLayout::kKey));
    if (keys > 0)
        TOVIK_LOG(
            this, LOG_WARNING, "CMazeMinigame::PostLoad",
            "%s: the \"Board\" has %d key cell%s but no \"Key Pattern Object\" is set: no key is shown, "
            "so a run never takes one and always turns back",
            GetFullName().c_str(), keys, keys == 1 ? "" : "s");
}

void CMazeMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    // The size counts as well as the text: cell sizes come from the width and height, and the
    // tiles and the character are placed by them once, at the build.
    if (field && (field->GetName() == "Board" || field->GetName() == "Width" || field->GetName() == "Height"))
        InitGame();
}

void CMazeMinigame::BuildBoard()
{
    SMazeBoardLayout layout;
    std::string error;
    // After an error the layout is the small empty board, so the build goes on with that instead
    // of stopping.
    if (!ReadMazeBoard(m_Board, layout, error))
        TOVIK_LOG(this, LOG_ERROR, "CMazeMinigame::BuildBoard", "'%s': \"Board\" not read: %s",
                  GetName().c_str(), error.c_str());
    m_grid.clear();
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        std::vector<std::shared_ptr<CMazeBlock>>& row = m_grid.emplace_back();
        for (size_t c = 0; c < layout.rows[r].size(); ++c) {
            auto cell = std::make_shared<CMazeBlock>();
            cell->column = int32_t(c);
            cell->row = int32_t(r);
            cell->wall = layout.rows[r][c] == SMazeBoardLayout::kWall;
            cell->key = layout.rows[r][c] == SMazeBoardLayout::kKey;
            cell->finish = layout.rows[r][c] == SMazeBoardLayout::kFinish;
            row.push_back(std::move(cell));
        }
    }
    // Without a start cell the current cell stays empty: a run then does not start.
    m_currentCell = CellAt(layout.startColumn, layout.startRow);
    // A finished board keeps its character where the run or the save left it.
    if (m_currentCell && !IsFinished())
        if (std::shared_ptr<CWidget> character = m_Character.Lock())
            character->SetPosition(CellAnchor(m_currentCell->column, m_currentCell->row));
}

std::shared_ptr<CMazeBlock> CMazeMinigame::CellAt(int column, int row) const
{
    // A negative index becomes a huge unsigned number and fails the same test as one past the end.
    // Callers depend on the null: a missing start (-1, -1), a click beside the board and a step
    // over the edge all end here.
    if (unsigned(row) >= m_grid.size() || unsigned(column) >= m_grid[size_t(row)].size())
        return nullptr;
    return m_grid[size_t(row)][size_t(column)];
}

vec2 CMazeMinigame::CellTopLeft(int column, int row) const
{
    // The range is not checked, so column + 1 gives a cell's right edge and (1, 1) gives the size
    // of one cell. A width of 800 over 16 columns makes cells 50 wide, and column 3 starts at 150.
    // An empty grid gives zeros.
    const float w =
        m_grid.empty() || m_grid.front().empty() ? 0.0f : GetWidth() / float(m_grid.front().size());
    const float h = m_grid.empty() ? 0.0f : GetHeight() / float(m_grid.size());
    return {float(column) * w, float(row) * h};
}

vec2 CMazeMinigame::CellAnchor(int column, int row) const
{
    const vec2 topLeft = CellTopLeft(column, row);
    const vec2 next = CellTopLeft(column + 1, row + 1);
    const float w = next.x - topLeft.x, h = next.y - topLeft.y;
    // The point lies three quarters of a cell from the top left corner, not half: with cells 40
    // wide, column 2 starts at 80 and its anchor is at 110. Pieces, effects and the character
    // share it, so they line up.
    return {topLeft.x + w * 1.5f * 0.5f, topLeft.y + h * 1.5f * 0.5f};
}

std::string CMazeMinigame::GetTileTexture(int column, int row) const
{
    auto wall = [this](int c, int r) {
        std::shared_ptr<CMazeBlock> cell = CellAt(c, r);
        return cell && cell->wall ? 1 : 0;
    };
    // Four wall flags form a number from 0 to 15: 8 for this cell, 4 for the right one, 2 for the
    // one below, 1 for the diagonal one. Walls here and on the right give 12, the thirteenth
    // texture. A cell outside the grid counts as open, and a list too short for the code gives no
    // name.
    const size_t code = size_t(8 * wall(column, row) + 4 * wall(column + 1, row) + 2 * wall(column, row + 1) +
                               wall(column + 1, row + 1));
    return code < m_TextureFiles.size() ? m_TextureFiles[code] : std::string();
}

void CMazeMinigame::RemoveTiles()
{
    for (const std::weak_ptr<IGfxImage2D>& entry : m_tiles)
        if (std::shared_ptr<IGfxImage2D> tile = entry.lock())
            RemoveGfxObject(tile);
    m_tiles.clear();
}

void CMazeMinigame::BuildTiles()
{
    RemoveTiles();
    // The size of one cell, as cell (0, 0) starts at the origin.
    const vec2 cell = CellTopLeft(1, 1);
    for (size_t r = 0; r < m_grid.size(); r += 2) {
        if (m_grid[r].empty())
            continue;
        // One tile for two by two cells, from the right to the left: 6 columns give 4, 2, 0. The
        // index is signed because it has to fall below zero to end the loop.
        for (int c = int(GetColumnCount()) - 2; c >= 0; c -= 2) {
            std::shared_ptr<IGfxImage2D> tile = CreateGfxImage();
            if (!tile)
                continue;
            tile->SetMatrix(TranslationMatrix(float(c) * cell.x, float(r) * cell.y, 0.0f));
            // Shown while the maze is: a maze put away draws no wall over the board shown.
            tile->SetVisible(IsVisibleInTree());
            // Tiles are two cells apart but two and a half wide and high, so neighbours overlap by
            // half a cell. With cells of 40 the step is 80, the size 100 and the overlap 20.
            tile->SetSize(2.5f * cell.x, 2.5f * cell.y);
            tile->SetBlendMode(1);
            tile->SetTextureName(GetTileTexture(c, int(r)));
            m_tiles.push_back(tile);
        }
    }
}

// ---- pieces on cells ----------------------------------------------------------------------------------

std::shared_ptr<CWidget> CMazeMinigame::SpawnPieceAt(const std::shared_ptr<CWidget>& pattern,
                                                     const CMazeBlock& cell, const char* copyName)
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    // Callers have to expect null: without a pattern or a map there is nothing to copy or nowhere
    // to put it.
    if (!pattern || !map)
        return nullptr;
    std::shared_ptr<CWidget> copy = CastByClassDescriptor<CWidget>(map->Clone(pattern, GetSelfObject()));
    if (!copy)
        return nullptr;
    MazeMinigame::NameCopy(*copy, GetSelfObject(), copyName);
    // Goes on until no further move is possible, so that the new piece ends beyond its siblings in
    // their order.
    while (copy->MoveUp()) {
    }
    // Arrows are turned after they are placed, and with the pivot in the centre they turn on the
    // spot.
    copy->SetPivotInCenter(true);
    copy->SetPosition(CellAnchor(cell.column, cell.row));
    // The pattern may itself be hidden in the content. A key also has to be visible for CollectKey
    // to count it.
    copy->SetVisible(true);
    return copy;
}

void CMazeMinigame::PlayParticleAt(reference_ptr<CParticleEffect2D>& effect, const CMazeBlock& cell)
{
    std::shared_ptr<CParticleEffect2D> source = effect.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!source || !map)
        return;
    std::shared_ptr<CParticleEffect2D> copy =
        CastByClassDescriptor<CParticleEffect2D>(map->Clone(source, GetSelfObject()));
    if (!copy)
        return;
    MazeMinigame::NameCopy(*copy, GetSelfObject(), MazeMinigame::kEffectCopy);
    while (copy->MoveUp()) {
    }
    copy->SetPosition(CellAnchor(cell.column, cell.row));
    // No handle to the copy is kept, so it has to play once and delete itself. The source stays
    // untouched, and several cells can show the effect at the same time.
    copy->SetLooped(false);
    copy->SetAutoDelete(true);
    copy->Play();
}

void CMazeMinigame::DeleteWidget(const std::shared_ptr<CWidget>& widget)
{
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        map->DeleteObject(widget);
}

void CMazeMinigame::RemoveStaleCopies()
{
    // Collected first and deleted afterwards, because deleting a child during the walk would
    // change the list that the index runs over.
    std::vector<HierarchyObjectPtr> stale;
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = GetChildObject(i);
        if (child && MazeMinigame::IsCopyName(child->GetName()))
            stale.push_back(child);
    }
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        for (const HierarchyObjectPtr& object : stale)
            map->DeleteObject(object);
}

void CMazeMinigame::SpawnKeys()
{
    std::shared_ptr<CWidget> pattern = m_KeyPatternObject.Lock();
    if (IsInEditorMap() || !pattern)
        return;
    for (const auto& row : m_grid)
        for (const std::shared_ptr<CMazeBlock>& cell : row) {
            if (!cell->key)
                continue;
            // Three cases: a cell without a widget gets a new copy, a key that was collected and
            // faded out is shown again, and a key still in view is passed over without effect or
            // sound. This lets both the build and the end of a return call this method.
            std::shared_ptr<CWidget> key = cell->keyWidget.lock();
            if (!key) {
                key = SpawnPieceAt(pattern, *cell, MazeMinigame::kKeyCopy);
                cell->keyWidget = key;
            } else if (key->IsVisibleInTree()) {
                continue;
            }
            if (key)
                key->FadeIn(MazeMinigame::kFadeTime);
            PlayParticleAt(m_KeySpawnParticle, *cell);
            PlaySound(m_KeySpawnSound);
        }
}

void CMazeMinigame::BoardPressed(vec2 position)
{
    if (!IsActive() || m_runState != kIdle)
        return;
    const vec2 local = WorldToLocal(position, true);
    const vec2 size = CellTopLeft(1, 1);
    // Written as a negated comparison so that a NaN is refused along with zero, before the
    // division below.
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        return;
    // The click in cell units: with cells 40 wide, x = 95 gives 2.375 and so column 2.
    const float column = std::trunc(local.x / size.x), row = std::trunc(local.y / size.y);
    // Far outside the board the quotient does not fit an int; it hits no cell either way.
    if (std::fabs(column) > 1.0e6f || std::fabs(row) > 1.0e6f)
        return;
    PressCell(CellAt(int(column), int(row)));
}

void CMazeMinigame::PressCell(const std::shared_ptr<CMazeBlock>& cell)
{
    std::shared_ptr<CWidget> pattern = m_ArrowPatternObject.Lock();
    // Refuses walls and the finish. Key cells and the start cell do take an arrow.
    if (!cell || !pattern || cell->wall || cell->finish)
        return;
    std::shared_ptr<CWidget> arrow = cell->arrowWidget.lock();
    if (!arrow) {
        arrow = SpawnPieceAt(pattern, *cell, MazeMinigame::kArrowCopy);
        if (!arrow)
            return;
        SetCellArrow(*cell, arrow);
        PlaySound(m_ArrowPlacedSound);
    } else {
        PlaySound(m_ArrowRotatedSound);
    }
    // Clockwise to the next direction whose neighbour is open.
    for (int turn = 0; turn < 4; ++turn) {
        arrow->Rotate(MazeMinigame::kQuarterTurn);
        cell->direction = (cell->direction + 1) % 4;
        // ApplyArrow writes into this local copy, so trying directions leaves the run's own
        // direction alone.
        vec2 direction = m_runDirection;
        ApplyArrow(*cell, direction);
        std::shared_ptr<CMazeBlock> next =
            CellAt(cell->column + int(direction.x), cell->row + int(direction.y));
        if (next && !next->wall)
            break;
    }
    // Turned as its direction says, within one turn of the pattern's, as the arrow a load lays again.
    arrow->SetRotation(pattern->GetRotation() + MazeMinigame::kQuarterTurn * float(cell->direction));
    // Noted after each click, so that a save made at this point holds the arrow as it now stands.
    NoteArrows();
}

void CMazeMinigame::LayArrows(const std::vector<int32_t>& arrows)
{
    std::shared_ptr<CWidget> pattern = m_ArrowPatternObject.Lock();
    std::vector<std::string> dropped;
    for (size_t i = 0; i < arrows.size(); i += 3) {
        // A list whose length is no multiple of three has a cut-off entry at its end. With 7
        // numbers two arrows are read, and at i = 6 the last 1 number is reported.
        if (i + 3 > arrows.size()) {
            dropped.push_back("the last " + std::to_string(arrows.size() - i) + " number(s)");
            break;
        }
        const int32_t column = arrows[i], row = arrows[i + 1], direction = arrows[i + 2];
        std::shared_ptr<CMazeBlock> cell = CellAt(column, row);
        // The last test catches a cell named twice: the first entry has put an arrow there, and
        // the second is dropped.
        if (!cell || cell->wall || cell->finish || direction < 0 || direction > 3 ||
            cell->arrowWidget.lock()) {
            dropped.push_back(std::to_string(column) + ":" + std::to_string(row) + ":" +
                              std::to_string(direction));
            continue;
        }
        std::shared_ptr<CWidget> arrow =
            pattern ? SpawnPieceAt(pattern, *cell, MazeMinigame::kArrowCopy) : nullptr;
        if (!arrow)
            break; // no pattern to copy: no arrow can be laid, as a click lays none
        // Has to come before the direction is set, since SetCellArrow puts it back to 0.
        SetCellArrow(*cell, arrow);
        cell->direction = direction;
        arrow->SetRotation(pattern->GetRotation() + MazeMinigame::kQuarterTurn * float(direction));
    }
    if (!dropped.empty()) {
        std::string list;
        for (const std::string& entry : dropped)
            list += (list.empty() ? "" : ", ") + entry;
        TOVIK_LOG(this, LOG_WARNING, "CMazeMinigame::InitGame",
                  "%s: \"Arrows laid\" names no free cell of the \"Board\" or no direction (0 to 3) in %s; "
                  "%s dropped",
                  GetFullName().c_str(), list.c_str(), dropped.size() == 1 ? "it is" : "they are");
    }
    // Serves NoteArrows as the order to follow; it then keeps just the entries whose cell really
    // holds an arrow.
    m_ArrowsLaid = arrows;
    NoteArrows();
}

void CMazeMinigame::NoteArrows()
{
    // In the order the arrows were laid, so that a load lays them again in that order.
    std::vector<int32_t> noted;
    std::set<std::pair<int32_t, int32_t>> seen;
    // Takes the direction from the cell and not from the old list, so a turned arrow keeps its
    // place with its new direction. The set stops the second pass below from adding an arrow the
    // first has noted.
    const auto note = [&](const std::shared_ptr<CMazeBlock>& cell) {
        if (cell && cell->arrowWidget.lock() && seen.insert({cell->column, cell->row}).second)
            noted.insert(noted.end(), {cell->column, cell->row, cell->direction});
    };
    // Written as i + 3 <= size, as size - 3 would wrap round for a list shorter than three.
    for (size_t i = 0; i + 3 <= m_ArrowsLaid.size(); i += 3)
        note(CellAt(m_ArrowsLaid[i], m_ArrowsLaid[i + 1]));
    // Picks up arrows the list does not know yet, row by row. If the list is (3, 1, 0) and an
    // arrow turned to the left is new at column 1, row 1, the result is 3, 1, 0, 1, 1, 2.
    for (const auto& row : m_grid)
        for (const std::shared_ptr<CMazeBlock>& cell : row)
            note(cell);
    m_ArrowsLaid = std::move(noted);
}

void CMazeMinigame::ApplyArrow(const CMazeBlock& cell, vec2& direction) const
{
    // Without an arrow the direction stays as it is, which is why the character walks straight on
    // over empty cells.
    if (cell.arrowWidget.lock())
        direction = MazeMinigame::kSteps[size_t(cell.direction) % 4];
}

void CMazeMinigame::SetCellArrow(CMazeBlock& cell, const std::shared_ptr<CWidget>& arrow)
{
    cell.arrowWidget = arrow;
    cell.direction = 0;
}

void CMazeMinigame::CollectArrow(CMazeBlock& cell, bool withSound)
{
    std::shared_ptr<CWidget> arrow = cell.arrowWidget.lock();
    if (!arrow)
        return;
    DeleteWidget(arrow);
    // The cell counts as free from here on, whoever may still hold the widget; PressCell,
    // NoteArrows and ApplyArrow go by this handle. The old direction may stay, as it has no
    // meaning without an arrow.
    cell.arrowWidget.reset();
    PlayParticleAt(m_ArrowCollectedParticle, cell);
    if (withSound)
        PlaySound(m_ArrowCollectedSound);
}

void CMazeMinigame::RemoveKey(CMazeBlock& cell, bool withSound)
{
    std::shared_ptr<CWidget> key = cell.keyWidget.lock();
    if (!key)
        return;
    // The widget is deleted here, unlike in CollectKey, so SpawnKeys would have to make a new copy
    // for this cell.
    DeleteWidget(key);
    cell.keyWidget.reset();
    PlayParticleAt(m_ArrowCollectedParticle, cell);
    if (withSound)
        PlaySound(m_ArrowCollectedSound);
}

void CMazeMinigame::CollectKey(CMazeBlock& cell)
{
    std::shared_ptr<CWidget> key = cell.keyWidget.lock();
    // A key already taken is hidden but still alive, so a second visit to its cell does not count
    // it again.
    if (!key || !key->IsVisibleInTree())
        return;
    // Faded and not deleted: the cell keeps the widget, and SpawnKeys fades it in again if the run
    // turns back.
    key->FadeOut(MazeMinigame::kFadeTime);
    ++m_keysCollected;
    PlayParticleAt(m_KeyCollectedParticle, cell);
    PlaySound(m_KeyCollectedSound);
}

void CMazeMinigame::RemoveAllArrows()
{
    for (const auto& row : m_grid)
        for (const std::shared_ptr<CMazeBlock>& cell : row)
            CollectArrow(*cell, false);
}

void CMazeMinigame::RemoveAllKeys()
{
    for (const auto& row : m_grid)
        for (const std::shared_ptr<CMazeBlock>& cell : row)
            RemoveKey(*cell, false);
}

int CMazeMinigame::CountKeyCells() const
{
    // Counts the board's key cells, not the widgets shown, so it stays the same while keys are
    // collected. ArriveAtFinish measures the run against it.
    int count = 0;
    for (const auto& row : m_grid)
        for (const std::shared_ptr<CMazeBlock>& cell : row)
            count += cell->key ? 1 : 0;
    return count;
}

// ---- the run ------------------------------------------------------------------------------------------

void CMazeMinigame::GoButtonPressed()
{
    // A second press during a run or a return is ignored, and BoardPressed ignores clicks in the
    // same way, so the arrows stay as laid while the character walks.
    if (!IsActive() || m_runState != kIdle)
        return;
    if (!m_currentCell) {
        TOVIK_LOG(this, LOG_WARNING, "CMazeMinigame::GoButtonPressed",
                  "'%s': the \"Board\" has no start cell (\"c\"); the run does not start", GetName().c_str());
        return;
    }
    // A run ends on the finish or turns back to a clean board: a save during the run comes back as the
    // run turned back leaves it, and its finish notes the arrows it did not pick up.
    m_ArrowsLaid.clear();
    m_runState = kRunning;
    // The first step goes to the right unless the start cell has an arrow, which StepForward
    // applies before it moves.
    m_runDirection = {1.0f, 0.0f};
    m_keysCollected = 0;
    FireEvent("OnCharacterStartMove");
}

void CMazeMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (!IsActive() || IsInEditorMap() || IsFinished())
        return;
    // One step function a frame: a run that turns back in this update takes its first step back in
    // the next.
    if (m_runState == kRunning)
        StepForward();
    else if (m_runState == kReturning)
        StepBack();
}

void CMazeMinigame::SolveOnSkip()
{
    // Set to idle first, so that the minigame no longer reports itself busy when FinishGame is
    // called.
    m_runState = kIdle;
    BringBoardToRest();
    // The GO button emptied the list, so the arrows still on the grid are noted again before the
    // game finishes.
    NoteArrows();
    FinishGame();
}

bool CMazeMinigame::IsMoving() const
{
    std::shared_ptr<CPathWalker> move = m_runningMove.lock();
    // A walker that is already gone counts as finished, so the handle needs no clearing between
    // steps.
    return move && !move->IsFinished();
}

void CMazeMinigame::MoveCharacterTo(const CMazeBlock& cell, float seconds)
{
    std::shared_ptr<CWidget> character = m_Character.Lock();
    // Keeps the walker so that IsMoving can hold back the next step until the character has
    // arrived.
    m_runningMove = AddPathWalkerLocal(character, CellAnchor(cell.column, cell.row), seconds);
}

std::shared_ptr<CMazeBlock> CMazeMinigame::NextCell() const
{
    if (!m_currentCell)
        return nullptr;
    return CellAt(m_currentCell->column + int(m_runDirection.x), m_currentCell->row + int(m_runDirection.y));
}

void CMazeMinigame::StepForward()
{
    // The rest runs once per cell, after the walk to it has ended. The current cell is changed
    // when a walk starts, so this wait is what keeps the arrow and the key in place until the
    // character reaches them.
    if (IsMoving() || !m_Character.Lock())
        return;
    if (!m_currentCell) {
        // The board was built again without a start cell while a run went on.
        m_runState = kIdle;
        return;
    }
    // Tested before anything is looked up ahead, so the run ends here whatever lies beyond the
    // finish.
    if (m_currentCell->finish) {
        ArriveAtFinish();
        return;
    }
    // The arrow has to be read before it is collected: CollectArrow clears the handle, and
    // ApplyArrow would then leave the old direction.
    ApplyArrow(*m_currentCell, m_runDirection);
    CollectArrow(*m_currentCell, true);
    CollectKey(*m_currentCell);
    std::shared_ptr<CMazeBlock> next = NextCell();
    // The edge of the grid stops the run just as a wall does. Nothing is added to the history,
    // since no step was made.
    if (!next || next->wall) {
        m_runState = kReturning;
        FireEvent("OnCharacterReturn");
        PlaySound(m_BadMoveSound);
        return;
    }
    MoveCharacterTo(*next, m_CharacterMoveTime);
    m_currentCell = next;
    // Stored for the way back, one direction for each step made.
    m_pathHistory.push_back(m_runDirection);
    FireDirectionEvent(m_runDirection);
}

void CMazeMinigame::ArriveAtFinish()
{
    // A board without key cells compares 0 with 0 and finishes at once.
    if (m_keysCollected < CountKeyCells()) {
        m_runState = kReturning;
        FireEvent("OnCharacterReturn");
        return;
    }
    m_runState = kIdle;
    // Notes the arrows the run did not pass, as the list has been empty since the GO button.
    NoteArrows();
    FinishGame();
}

void CMazeMinigame::StepBack()
{
    if (IsMoving())
        return;
    // The steps are used up, so the return is over.
    if (m_pathHistory.empty()) {
        EndReturn();
        return;
    }
    if (!m_Character.Lock())
        return;
    // The last step reversed: a history of right, down is walked back as up, left. The negation
    // can give -0.0, which converts to 0 and compares equal to 0, so NextCell and
    // FireDirectionEvent work with it unchanged.
    m_runDirection = {-m_pathHistory.back().x, -m_pathHistory.back().y};
    // Walls, arrows and keys are not looked at on the way back; the history alone decides the
    // path.
    std::shared_ptr<CMazeBlock> next = NextCell();
    if (!next) {
        EndReturn();
        return;
    }
    // Half the time of a step forward: 0.125 with the default of 0.25.
    MoveCharacterTo(*next, m_CharacterMoveTime * 0.5f);
    m_currentCell = next;
    m_pathHistory.pop_back();
    FireDirectionEvent(m_runDirection);
}

void CMazeMinigame::EndReturn()
{
    // Comes before the notes are taken, so that the list ends up empty like the board. Keys taken
    // in the run are then shown again for the next try.
    RemoveAllArrows();
    NoteArrows();
    SpawnKeys();
    m_runState = kIdle;
    FireEvent("OnCharacterStop");
}

void CMazeMinigame::FireDirectionEvent(const vec2& direction)
{
    // Exact comparison of floats works here because directions come from whole values of 1, 0 and
    // -1 and are at most negated.
    if (direction.x == 1.0f && direction.y == 0.0f)
        FireEvent("OnCharacterMoveRight");
    else if (direction.x == -1.0f && direction.y == 0.0f)
        FireEvent("OnCharacterMoveLeft");
    else if (direction.x == 0.0f && direction.y == 1.0f)
        FireEvent("OnCharacterMoveDown");
    else if (direction.x == 0.0f && direction.y == -1.0f)
        FireEvent("OnCharacterMoveUp");
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMazeMinigame, 0)
{
    // OnPropertyChanged compares with this name, so the two have to change together.
    bind.Field("Board", &CMazeMinigame::m_Board);
    bind.Field("Key Pattern Object", &CMazeMinigame::m_KeyPatternObject);
    bind.Field("Arrow Pattern Object", &CMazeMinigame::m_ArrowPatternObject);
    bind.Field("Character", &CMazeMinigame::m_Character);
    bind.Field("GO button", &CMazeMinigame::m_GOButton);
    bind.Field("Character move time", &CMazeMinigame::m_CharacterMoveTime);
    bind.Field("Key collected sound", &CMazeMinigame::m_KeyCollectedSound, FIELD_FILE_NAME);
    bind.Field("Key collected particle", &CMazeMinigame::m_KeyCollectedParticle);
    bind.Field("Arrow collected particle", &CMazeMinigame::m_ArrowCollectedParticle);
    bind.Field("Key spawn particle", &CMazeMinigame::m_KeySpawnParticle);
    bind.Field("Texture files", &CMazeMinigame::m_TextureFiles, FIELD_FILE_NAME);
    bind.Field("Arrow collected sound", &CMazeMinigame::m_ArrowCollectedSound, FIELD_FILE_NAME);
    bind.Field("Arrow placed sound", &CMazeMinigame::m_ArrowPlacedSound, FIELD_FILE_NAME);
    bind.Field("Arrow rotated sound", &CMazeMinigame::m_ArrowRotatedSound, FIELD_FILE_NAME);
    bind.Field("Bad move sound", &CMazeMinigame::m_BadMoveSound, FIELD_FILE_NAME);
    bind.Field("Key spawn sound", &CMazeMinigame::m_KeySpawnSound, FIELD_FILE_NAME);
    bind.Field("Arrows laid", &CMazeMinigame::m_ArrowsLaid, FIELD_EDITOR_1);
    bind.Group("Events");
    // These have to match the names passed to FireEvent in the run's methods.
    for (const char* name :
         {"OnCharacterMoveRight", "OnCharacterMoveDown", "OnCharacterMoveLeft", "OnCharacterMoveUp",
          "OnCharacterStop", "OnCharacterStartMove", "OnCharacterReturn"})
        ActionList(bind, name);
    bind.Group(std::string());
    // InitGame connects the clicks to this function and the next by these names, so a rename has
    // to be made in both places.
    bind.Function(MakeFunctionDef("GoButtonPressed", &CMazeMinigame::GoButtonPressed));
    bind.Function(MakeFunctionDef("BoardPressed", &CMazeMinigame::BoardPressed));
}

} // namespace Tovik
