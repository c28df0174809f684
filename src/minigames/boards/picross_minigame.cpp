// The picross minigame: the stage text's reader, the board built from the tile objects and clue labels,
// the clue numbers, presses, completed lines, the cross marker, the finish that moves to the next stage,
// the skip, the reset, and the binding block.
#include "minigames/boards/picross_minigame.h"

#include "core/string_utils.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/board_rows.h"
#include "hierarchy/hierarchy.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "minigames/framework/minigame_object.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/label_variants.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovik {

namespace Picross {
namespace {

constexpr float kCrossFade = 0.5f;
constexpr float kCrossShown = 1.0f;
// The name under which the binding block exposes TilePressed; InitGame connects the cover button
// by this string, so the two must stay equal.
const char* const kTilePressed = "TilePressed";

// The clue labels of the container's subtree, the container first, then depth first in child order.
void CollectLabels(const std::shared_ptr<CHierarchyObject>& root, std::vector<std::shared_ptr<CLabel>>& out)
{
    if (!root)
        return;
    if (std::shared_ptr<CLabel> label = CastByClassDescriptor<CLabel>(root))
        out.push_back(label);
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        CollectLabels(root->GetChildObject(i), out);
}

} // namespace
} // namespace Picross

// The picture starts all filled, and the text then overwrites the tiles it reaches: a short row or
// a missing row leaves the rest as tiles to fill. "XO#OX" on 2 rows of 3 columns gives filled,
// empty, filled, then empty, filled, filled.
std::vector<std::vector<bool>> ReadPicrossStage(const std::string& text, size_t rows, size_t columns)
{
    std::vector<std::vector<bool>> picture(rows, std::vector<bool>(columns, true));
    size_t row = 0, column = 0;
    for (size_t i = 0; i < text.size() && row < rows; ++i) {
        const char c = text[i];
        // A row ends at '#', at a real line break or at a backslash followed by the letter n. Each
        // counts by itself, so '#' directly followed by a line break skips a whole row, which
        // stays filled.
        if (c == '#' || c == '\n' || (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
            // The two-character form needs its second character skipped too, or the 'n' would be
            // read as the first tile of the next row.
            if (c == '\\')
                ++i;
            ++row;
            column = 0;
            continue;
        }
        // Characters past the last column are dropped until the next row end. Whatever is not an
        // X, a space included, takes up a column as an empty tile.
        if (column < columns)
            picture[row][column] = c == 'X' || c == 'x';
        ++column;
    }
    return picture;
}

SPicrossStage::~SPicrossStage() = default;

// ---- the tile -----------------------------------------------------------------------------------------

CPicrossTile::CPicrossTile(const std::shared_ptr<CMinigameObject>& widget, bool clearStates)
    : CBaseMinigameElement(widget)
{
    // The widget's state 0 holds "filled" and state 1 "locked". They live in the widget and not in
    // the tile, so a board rebuilt without clearing finds the player's progress again.
    if (clearStates && widget) {
        widget->SetState(0, false);
        widget->SetState(1, false);
    }
}

CPicrossTile::~CPicrossTile() = default;

bool CPicrossTile::IsFilled() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget && widget->GetState(0);
}

void CPicrossTile::SetFilled(bool filled)
{
    if (std::shared_ptr<CMinigameObject> widget = GetWidget())
        widget->SetState(0, filled);
}

bool CPicrossTile::IsLocked() const
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    return widget && widget->GetState(1);
}

// A tile whose widget is gone reads as not filled, so it counts as correct just where the picture
// wants it empty.
bool CPicrossTile::IsCorrect() const
{
    return IsFilled() == expected;
}

// The tile holds its scenario weakly: PlayCopyOn marks the copy for auto-deletion, and once the
// copy is gone the tile is at rest again.
bool CPicrossTile::IsAnimating() const
{
    return !m_running.expired();
}

// Takes the tile out of play: TilePressed answers a locked tile with the cross and leaves its fill
// alone. The colour follows the tile's present fill, not the picture.
void CPicrossTile::Lock(const color& solved, const color& disabled)
{
    std::shared_ptr<CMinigameObject> widget = GetWidget();
    if (!widget)
        return;
    widget->SetState(1, true);
    // A running scenario is brought to its end before the visibility and the colour are set, so
    // that it does not go on playing over them. It also means that completing a line does not wait
    // for the last tile's animation.
    if (std::shared_ptr<CScenario> running = m_running.lock())
        running->FinishFlight();
    widget->MakeVisible();
    widget->SetColor(IsFilled() ? solved : disabled);
}

// ---- the minigame -------------------------------------------------------------------------------------

CPicrossMinigame::CPicrossMinigame() = default;
CPicrossMinigame::~CPicrossMinigame() = default;

// Gives an index that is valid for m_Stages and writes the repair back, so a bad number is warned
// of once and later calls find 0.
int CPicrossMinigame::ActiveStage()
{
    if (m_ActiveStageNo < 0 || m_ActiveStageNo >= kStages) {
        TOVIK_LOG(this, LOG_WARNING, "CPicrossMinigame::ActiveStage",
                  "'%s': \"Active Stage No\" %d names no stage (0 to 2); stage 0 is played",
                  GetName().c_str(), int(m_ActiveStageNo));
        m_ActiveStageNo = 0;
    }
    return m_ActiveStageNo;
}

std::shared_ptr<CHierarchyObject> CPicrossMinigame::GetBoardContainer()
{
    if (std::shared_ptr<CHierarchyObject> board = m_Board.Lock())
        return board;
    return GetSelfObject();
}

// Whole stages are swapped, so each help image stays with its definition. Slot k trades places
// with one of the slots 0 to k, which gives every order of the stages a chance.
void CPicrossMinigame::ShuffleStages()
{
    for (int k = 1; k < kStages; ++k)
        std::swap(m_Stages[k], m_Stages[BoardRandomRemainder(k + 1)]);
}

void CPicrossMinigame::InitGame()
{
    // A board of no rows or no columns leaves every tile out: only the skip finishes it.
    for (const auto& [field, value] :
         {std::pair{"Board Width", m_BoardWidth}, std::pair{"Board Height", m_BoardHeight}})
        if (value == 0) {
            WarnOfField(*this, "CPicrossMinigame::InitGame", field,
                        "0 leaves every tile out of the board; only a skip finishes the game");
            // One warning is enough; with both sizes at 0 only "Board Width" is named.
            break;
        }
    KeepTileScenariosShort();
    const int active = ActiveStage();
    if (GetFirstTimeInitialized()) {
        // The cover button takes the clicks for the whole board; TilePressed works out the tile
        // from the position.
        if (std::shared_ptr<CPanel> cover = m_CoverButton.Lock())
            cover->ConnectTriggerOnce("OnClick", GetSelfObject(), Picross::kTilePressed);
        // The shuffle has to come before the help images are shown: the active index stays the
        // same, but the stage found under it may change.
        ShuffleStages();
        for (int i = 0; i < kStages; ++i)
            if (std::shared_ptr<CWidget> help = m_Stages[i].helpImage.Lock()) {
                if (i == active)
                    help->MakeVisible();
                else
                    help->Hide();
            }
    }
    // With the flag off the board waits for OnGameStarted. That sets the flag, so a later InitGame
    // that finds no board builds it here.
    if (m_InitBoardOnLocEnter && !m_boardInitialized)
        InitBoard();
}

void CPicrossMinigame::KeepTileScenariosShort()
{
    // A tile counts as solved once its scenario has ended: one longer than an animation may take would hold
    // the finish (and the skip's) for as long, so the tiles then change at once.
    m_tilesChangeAtOnce = false;
    for (const auto& [field, scenario] : {std::pair{"Show tile scenario", &m_ShowTileScenario},
                                          std::pair{"Hide tile scenario", &m_HideTileScenario}})
        if (std::shared_ptr<CScenario> source = scenario->Lock()) {
            const float length = source->ComputeDuration();
            // An endless scenario has no finite length and fails the first test, so it is treated
            // like one that is too long.
            if (std::isfinite(length) && length <= kLongestAnimationTime)
                continue;
            WarnOfField(*this, "CPicrossMinigame::InitGame", field,
                        StringPrintf("'%s' runs %g s, longer than an animation may take (%g s); the tiles "
                                     "change at once",
                                     source->GetName().c_str(), double(length),
                                     double(kLongestAnimationTime)));
            // One scenario that is too long switches both directions to instant changes, showing
            // and hiding alike.
            m_tilesChangeAtOnce = true;
        }
}

void CPicrossMinigame::OnGameStarted()
{
    if (!m_boardInitialized)
        InitBoard();
    m_InitBoardOnLocEnter = true;
}

// The order matters: the tiles must exist before the picture is written into them, and the clues
// are counted from that picture. Clearing brings all digits back, so it must come before
// CheckAllLines, which puts away the digits of lines that are already complete.
void CPicrossMinigame::InitBoard()
{
    BuildBoard();
    // m_boardInitialized stays false for an empty board, so OnGameStarted tries again. The steps
    // below read tile (0, 0) and need at least one.
    if (m_board.empty())
        return;
    ParseStageDefinition();
    CollectClueLabels();
    FillRowClues();
    FillColumnClues();
    if (GetFirstTimeStarted())
        ClearAllTiles();
    // Catches lines complete without a press: a row whose picture is empty is right on a cleared
    // board, and a loaded board may hold lines the player had finished.
    CheckAllLines();
    m_boardInitialized = true;
}

void CPicrossMinigame::CheckStartingBoard()
{
    // The board as it will be played, cleared at its start or as a save left its tiles: the stage's picture
    // cut to the board is already filled in (a cleared board, where the cut fills none of its tiles).
    if (!IsSolved())
        return;
    // The smaller size is named as the likelier cause of the cut, and on a tie the width: 5 wide
    // by 8 high names "Board Width".
    const bool across = m_BoardWidth <= m_BoardHeight;
    WarnStartsSolved(*this, "CPicrossMinigame::CheckStartingBoard", across ? "Board Width" : "Board Height",
                     std::to_string(across ? m_BoardWidth : m_BoardHeight) +
                         " leaves no tile of the stage's picture on the board to fill");
}

void CPicrossMinigame::BuildBoard()
{
    m_board.clear();
    const auto rows = CollectMinigameObjectsInRows(GetBoardContainer(), false);
    // Every tile object is hidden first and those on the board are shown again below, so objects
    // beyond the board's size stay out of sight.
    for (const auto& row : rows)
        for (const std::shared_ptr<CMinigameObject>& object : row)
            object->SetVisible(false);
    // Fill and lock states are wiped only at the first start; otherwise the widgets keep the
    // states they have.
    const bool clear = GetFirstTimeStarted();
    // A container with fewer rows or tiles than "Board Height" and "Board Width" gives a smaller board;
    // every row keeps the width of the shortest, so the grid stays rectangular.
    size_t width = m_BoardWidth;
    // With "Board Width" 5, "Board Height" 3 and rows of 5, 4 and 5 tiles, the board becomes 4
    // wide and 3 high. Rows below the board's height do not narrow it.
    for (size_t r = 0; r < rows.size() && r < m_BoardHeight; ++r)
        width = std::min(width, rows[r].size());
    if (rows.size() < m_BoardHeight || width < m_BoardWidth)
        TOVIK_LOG(
            this, LOG_WARNING, "CPicrossMinigame::BuildBoard",
            "'%s': the container holds %zu rows for \"Board Height\" %u and %zu columns for \"Board Width\" "
            "%u; the missing tiles are left out",
            GetName().c_str(), rows.size(), unsigned(m_BoardHeight), width, unsigned(m_BoardWidth));
    if (width == 0)
        return;
    for (size_t r = 0; r < rows.size() && r < m_BoardHeight; ++r) {
        m_board.emplace_back();
        for (size_t c = 0; c < width; ++c) {
            rows[r][c]->SetVisible(true);
            m_board.back().push_back(std::make_shared<CPicrossTile>(rows[r][c], clear));
        }
    }
}

// Writes the picture into the tiles' expected flags, which the clues, the line checks and the skip
// all read. The picture has exactly the board's size, so the indexes match.
void CPicrossMinigame::ParseStageDefinition()
{
    const auto picture = ReadPicrossStage(m_Stages[ActiveStage()].definition, RowCount(), ColumnCount());
    for (size_t r = 0; r < RowCount(); ++r)
        for (size_t c = 0; c < ColumnCount(); ++c)
            m_board[r][c]->expected = picture[r][c];
}

// Sorts the labels into m_rowClues, indexed by row and then by label along it, and m_columnClues,
// indexed by label line and then by column. The fill methods depend on these two layouts.
void CPicrossMinigame::CollectClueLabels()
{
    m_rowClues.clear();
    m_columnClues.clear();
    std::vector<std::shared_ptr<CLabel>> labels;
    Picross::CollectLabels(GetBoardContainer(), labels);
    // The left edge of play decides a label's kind: left of the first tile it is a row clue, at
    // the same x or further right a column clue. Moving labels across that x in the scene changes
    // what they show.
    const float referenceX = m_board[0][0]->GetPosition().x;
    BoardRow rowLabels, columnLabels;
    for (const std::shared_ptr<CLabel>& label : labels) {
        label->SetTextKey("");
        (label->GetWorldPosition().x < referenceX ? rowLabels : columnLabels).push_back(label);
    }
    for (const auto& [source, target] :
         {std::pair{&rowLabels, &m_rowClues}, std::pair{&columnLabels, &m_columnClues}})
        for (const BoardRow& line : GroupRowsByY(*source, true)) {
            target->emplace_back();
            // Only labels were put into these rows, so the static cast holds.
            for (const std::shared_ptr<CHierarchyObject2D>& piece : line)
                target->back().push_back(std::static_pointer_cast<CLabel>(piece));
        }
}

void CPicrossMinigame::FillRowClues()
{
    // Runs fill the labels from the grid outward; a row whose line is missing shows nothing.
    for (size_t r = 0; r < RowCount() && r < m_rowClues.size(); ++r) {
        const auto& line = m_rowClues[r];
        for (const std::shared_ptr<CLabel>& label : line)
            label->SetTextKey("");
        // k is the label to be written next, counting down from the one nearest the grid. A line
        // without labels starts at -1 and is passed over.
        int k = int(line.size()) - 1;
        const int last = k;
        int run = 0;
        // Tiles are read from right to left. For filled, filled, empty, filled and three labels,
        // the last label gets 1, the middle one 2 and the first stays blank. When the labels run
        // out the remaining runs are not shown.
        for (int c = int(ColumnCount()) - 1; c >= 0 && k >= 0; --c) {
            const bool filled = m_board[r][size_t(c)]->expected;
            if (filled)
                ++run;
            // A run ends at an empty tile or at the board's edge; without the test for column 0 a
            // run touching the left edge would be lost.
            if ((!filled || c == 0) && run > 0) {
                line[size_t(k--)]->SetTextKey(IntToString(run));
                run = 0;
            }
        }
        // k has not moved, so no run was found: the line is empty in the picture and shows a
        // single 0.
        if (k == last && last >= 0)
            line[size_t(k)]->SetTextKey("0");
    }
}

void CPicrossMinigame::FillColumnClues()
{
    // Label c of each line belongs to column c; a line shorter than the board leaves its columns out.
    for (size_t c = 0; c < ColumnCount(); ++c) {
        for (const auto& line : m_columnClues)
            if (c < line.size())
                line[c]->SetTextKey("");
        int k = int(m_columnClues.size()) - 1;
        const int last = k;
        int run = 0;
        // Writes to the line k points at when called, and leaves k to the caller. A line too short
        // for this column still uses up its turn, so the run meant for it is not shown.
        auto write = [&](const std::string& text) {
            if (c < m_columnClues[size_t(k)].size())
                m_columnClues[size_t(k)][c]->SetTextKey(text);
        };
        // The same count as for rows, read from the bottom up. For filled, empty, filled, filled
        // from the top and two label lines, the lower line gets 2 and the upper one 1.
        for (int r = int(RowCount()) - 1; r >= 0 && k >= 0; --r) {
            const bool filled = m_board[size_t(r)][c]->expected;
            if (filled)
                ++run;
            if ((!filled || r == 0) && run > 0) {
                write(IntToString(run));
                --k;
                run = 0;
            }
        }
        if (k == last && last >= 0)
            write("0");
    }
}

std::shared_ptr<CPicrossTile> CPicrossMinigame::GetTile(int row, int column) const
{
    // The row is checked before m_board[row] is read, so any pair of numbers may be asked for and
    // a miss gives null.
    if (row < 0 || column < 0 || size_t(row) >= RowCount() || size_t(column) >= m_board[size_t(row)].size())
        return nullptr;
    return m_board[size_t(row)][size_t(column)];
}

// Finds the tile by dividing the distance from the first tile by the step between tiles, so the
// grid must be evenly spaced. With tiles at x 100 and 148 the step is 48, and a press at 250 gives
// 150 / 48, column 3. A gap between tiles belongs to the tile before it. On a miss row and column
// are -1.
std::shared_ptr<CPicrossTile> CPicrossMinigame::GetTileAt(const vec2& position, int& row, int& column) const
{
    row = column = -1;
    std::shared_ptr<CPicrossTile> first = GetTile(0, 0);
    if (!first)
        return nullptr;
    const vec2 origin = first->GetPosition();
    // The step to the next tile; a single column or row steps by its one tile's size.
    std::shared_ptr<CPicrossTile> right = GetTile(0, 1), below = GetTile(1, 0);
    const float stepX =
        right ? std::trunc(right->GetPosition().x) - std::trunc(origin.x) : std::trunc(first->GetWidth());
    const float stepY =
        below ? std::trunc(below->GetPosition().y) - std::trunc(origin.y) : std::trunc(first->GetHeight());
    const float dx = position.x - origin.x, dy = position.y - origin.y;
    // Points left of or above the first tile must go here, since truncation would pull small
    // negative values to column or row 0. The negated tests also refuse a step that is not a
    // number, and a zero step never reaches the division.
    if (dx < 0.0f || dy < 0.0f || !(stepX > 0.0f) || !(stepY > 0.0f))
        return nullptr;
    const float c = std::trunc(dx / stepX), r = std::trunc(dy / stepY);
    // Compared while still floats: converting a value too large for an int would be undefined.
    if (c >= float(ColumnCount()) || r >= float(RowCount()))
        return nullptr;
    std::shared_ptr<CPicrossTile> tile = GetTile(int(r), int(c));
    if (tile) {
        row = int(r);
        column = int(c);
    }
    return tile;
}

void CPicrossMinigame::TilePressed(vec2 position)
{
    if (!IsActive() || m_board.empty())
        return;
    int row = 0, column = 0;
    std::shared_ptr<CPicrossTile> tile = GetTileAt(position, row, column);
    if (!tile)
        return;
    // A locked tile belongs to a completed line, so the press is answered with the cross and then
    // stops at the next test.
    if (tile->IsLocked())
        ShowCross(*tile);
    // A tile still playing its scenario ignores presses, so a quick second click does not flip it
    // back halfway.
    if (tile->IsWidgetGone() || tile->IsLocked() || tile->IsAnimating())
        return;
    SetTileFilled(*tile, !tile->IsFilled(), false);
    // Must follow the change of fill, which the line checks read. The tile was not locked, so
    // neither of its lines had been completed before.
    CheckLines(row, column);
    FireEvent("OnTilePressed");
}

// Plays a clone, so many tiles or labels can run the same scenario at once, each on its own
// target. Null means that nothing plays: no scenario set, no target, or a scenario without tracks.
std::shared_ptr<CScenario> CPicrossMinigame::PlayCopyOn(reference_ptr<CScenario>& scenario,
                                                        const std::shared_ptr<CHierarchyObject>& target)
{
    std::shared_ptr<CScenario> source = scenario.Lock();
    if (!source || !target || source->GetTrackCount() == 0)
        return nullptr;
    std::shared_ptr<CScenario> copy = source->CloneForTarget(GetSelfObject(), target);
    if (!copy)
        return nullptr;
    copy->SetAutoDelete(true);
    copy->Play();
    return copy;
}

// The fill state changes at once and the scenario only shows it, so line checks need not wait.
// Returns whether a scenario was played, not whether the fill changed.
bool CPicrossMinigame::SetTileFilled(CPicrossTile& tile, bool filled, bool instant)
{
    tile.SetFilled(filled);
    std::shared_ptr<CScenario> copy =
        PlayCopyOn(filled ? m_ShowTileScenario : m_HideTileScenario, tile.GetWidget());
    if (!copy)
        return false;
    if (instant || m_tilesChangeAtOnce) {
        // The copy is not handed to the tile here, so the tile does not count as animating and
        // cannot hold up IsSolved.
        copy->FinishFlight();
        return true;
    }
    // A skip's tiles play no more than the skip's longest show: the end of a longer scenario.
    if (WasSkipped())
        if (const float length = copy->ComputeDuration(); length > kSkipShowDuration)
            copy->SetTime(length - kSkipShowDuration);
    // From here on the tile counts as animating, which blocks presses on it and holds the finish
    // until the copy is gone.
    tile.SetRunningScenario(copy);
    return true;
}

bool CPicrossMinigame::IsRowComplete(int row) const
{
    // An index off the board is not complete, which lets CheckAllLines run one counter over both
    // rows and columns.
    if (row < 0 || size_t(row) >= RowCount())
        return false;
    for (const std::shared_ptr<CPicrossTile>& tile : m_board[size_t(row)])
        if (!tile->IsCorrect())
            return false;
    return true;
}

bool CPicrossMinigame::IsColumnComplete(int column) const
{
    if (column < 0 || size_t(column) >= ColumnCount())
        return false;
    for (const auto& row : m_board)
        if (!row[size_t(column)]->IsCorrect())
            return false;
    return true;
}

void CPicrossMinigame::CheckLines(int row, int column)
{
    if (IsRowComplete(row))
        CompleteRow(row);
    if (IsColumnComplete(column))
        CompleteColumn(column);
}

void CPicrossMinigame::CheckAllLines()
{
    // Runs to the larger of the two sizes: with 3 rows and 5 columns, steps 3 and 4 complete
    // columns only.
    for (size_t i = 0; i < RowCount() || i < ColumnCount(); ++i) {
        if (IsRowComplete(int(i)))
            CompleteRow(int(i));
        if (IsColumnComplete(int(i)))
            CompleteColumn(int(i));
    }
}

// Does not test the tiles; the caller decides. CheckLines and CheckAllLines call it for correct
// rows, the skip for rows still unsolved.
void CPicrossMinigame::CompleteRow(int row)
{
    if (row < 0 || size_t(row) >= RowCount())
        return;
    // A board may have fewer clue lines than rows; such a row still gets its tiles locked.
    if (size_t(row) < m_rowClues.size())
        for (const std::shared_ptr<CLabel>& label : m_rowClues[size_t(row)])
            DeactivateDigit(label);
    for (const std::shared_ptr<CPicrossTile>& tile : m_board[size_t(row)])
        tile->Lock(m_SolvedTileColor, m_SolvedDisabledTileColor);
}

void CPicrossMinigame::CompleteColumn(int column)
{
    if (column < 0 || size_t(column) >= ColumnCount())
        return;
    for (const auto& line : m_columnClues)
        if (size_t(column) < line.size())
            DeactivateDigit(line[size_t(column)]);
    for (const auto& row : m_board)
        row[size_t(column)]->Lock(m_SolvedTileColor, m_SolvedDisabledTileColor);
}

void CPicrossMinigame::ShowCross(const CPicrossTile& tile)
{
    std::shared_ptr<CWidget> cross = m_CrossObject.Lock();
    if (!cross)
        return;
    cross->SetWorldPosition(tile.GetPosition());
    // Fades left from an earlier press are ended first, or repeated presses would have several
    // faders working on the same cross.
    for (std::weak_ptr<CSimpleFader>* fader : {&m_crossFadeIn, &m_crossFadeOut})
        if (std::shared_ptr<CSimpleFader> running = fader->lock())
            running->Finish();
    m_crossFadeIn = AddFader(cross, true, Picross::kCrossFade, 0.0f);
    m_crossFadeOut = AddFader(cross, false, Picross::kCrossFade, Picross::kCrossShown);
    cross->MakeVisible();
    PlaySound(m_ErrorSound);
}

void CPicrossMinigame::ActivateDigit(const std::shared_ptr<CLabel>& label)
{
    if (!label)
        return;
    // Once a scenario is set, showing the label is left to it alone; MakeVisible is the fallback
    // for when there is none.
    if (!m_DigitActivateScenario.Lock())
        label->MakeVisible();
    else
        PlayCopyOn(m_DigitActivateScenario, label);
}

void CPicrossMinigame::DeactivateDigit(const std::shared_ptr<CLabel>& label)
{
    if (!label)
        return;
    if (!m_DigitDeactivateScenario.Lock())
        label->Hide();
    else
        PlayCopyOn(m_DigitDeactivateScenario, label);
}

void CPicrossMinigame::ActivateAllDigits()
{
    // Row-clue label j of line i is activated only while i is below the panel's own "Height" and j below
    // its "Width" (its size in scene units), so a panel of no size activates no row clue.
    for (size_t i = 0; i < m_rowClues.size() && float(i) < GetHeight(); ++i)
        for (size_t j = 0; j < m_rowClues[i].size() && float(j) < GetWidth(); ++j)
            ActivateDigit(m_rowClues[i][j]);
    for (const auto& line : m_columnClues)
        for (const std::shared_ptr<CLabel>& label : line)
            ActivateDigit(label);
}

// Empties the tiles without any show. Locks are not touched: at the first start BuildBoard has
// already cleared them.
void CPicrossMinigame::ClearAllTiles()
{
    for (const auto& row : m_board)
        for (const std::shared_ptr<CPicrossTile>& tile : row)
            SetTileFilled(*tile, false, true);
    ActivateAllDigits();
}

bool CPicrossMinigame::IsSolved() const
{
    // An empty board has no wrong tile, but must not count as solved, or Update would finish it at
    // once.
    if (m_board.empty())
        return false;
    for (const auto& row : m_board)
        for (const std::shared_ptr<CPicrossTile>& tile : row)
            if (!tile->IsCorrect() || tile->IsAnimating())
                return false;
    return true;
}

void CPicrossMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // The finish is polled here and not called from TilePressed, so it comes only after the last
    // tile's scenario has ended, and a skip's solved board ends the same way.
    if (IsActive() && !IsFinished() && IsSolved())
        FinishGame();
}

void CPicrossMinigame::FinishGame()
{
    // Steps on before the base class finishes the game, so the next stage is already chosen by
    // then. Stage 2 goes back to 0.
    m_ActiveStageNo = ActiveStage() + 1;
    if (m_ActiveStageNo > kStages - 1)
        m_ActiveStageNo = 0;
    CBaseMinigame::FinishGame();
}

// Fills the board by the picture and leaves the finish to Update, once the tiles' scenarios have
// ended.
void CPicrossMinigame::SolveOnSkip()
{
    // A board of no tiles has nothing to fill.
    if (m_board.empty()) {
        FinishGame();
        return;
    }
    for (size_t r = 0; r < RowCount(); ++r) {
        // Locking ends a tile's running scenario, so each tile must be locked before its own
        // starts. All columns are done within row 0, so no later lock cuts short a tile already
        // playing.
        CompleteRow(int(r));
        for (size_t c = 0; c < m_board[r].size(); ++c) {
            if (r == 0)
                CompleteColumn(int(c));
            SetTileFilled(*m_board[r][c], m_board[r][c]->expected, false);
        }
    }
}

// Takes back the player's fills and the locks and brings the clue digits back. The stage, its
// picture and the clue numbers stay as they are.
void CPicrossMinigame::Reset()
{
    if (!IsActive())
        return;
    for (const auto& row : m_board)
        for (const std::shared_ptr<CPicrossTile>& tile : row) {
            SetTileFilled(*tile, false, false);
            // Without this the tiles of completed lines would still answer presses with the cross.
            if (std::shared_ptr<CMinigameObject> widget = tile->GetWidget())
                widget->SetState(1, false);
        }
    ActivateAllDigits();
}

void CPicrossMinigame::DetachAll()
{
    // An empty board is what TilePressed, IsSolved and SolveOnSkip test for, so after this they no
    // longer reach for tiles.
    m_board.clear();
    CBaseMinigame::DetachAll();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPicrossMinigame, 0)
{
    bind.Field("Board Width", &CPicrossMinigame::m_BoardWidth);
    bind.Field("Board Height", &CPicrossMinigame::m_BoardHeight);
    bind.Field("Board", &CPicrossMinigame::m_Board).Description("Select a container for the game board.");
    bind.Field("Cover button", &CPicrossMinigame::m_CoverButton);
    bind.Field("Show tile scenario", &CPicrossMinigame::m_ShowTileScenario);
    bind.Field("Hide tile scenario", &CPicrossMinigame::m_HideTileScenario);
    bind.Field("Digit deactivate scenario", &CPicrossMinigame::m_DigitDeactivateScenario);
    bind.Field("Digit activate scenario", &CPicrossMinigame::m_DigitActivateScenario);
    bind.Field("Cross object", &CPicrossMinigame::m_CrossObject);
    for (size_t i = 0; i < size_t(CPicrossMinigame::kStages); ++i) {
        // The first stage's fields carry no number, the others do: "Stage definition", "Stage
        // definition 1", "Stage definition 2".
        const std::string suffix = i == 0 ? std::string() : " " + std::to_string(i);
        bind.Nested("Stage definition" + suffix, &CPicrossMinigame::m_Stages, i, &SPicrossStage::definition);
        bind.Nested("Help Image" + suffix, &CPicrossMinigame::m_Stages, i, &SPicrossStage::helpImage);
    }
    bind.Field("Init Board On Loc Enter", &CPicrossMinigame::m_InitBoardOnLocEnter);
    bind.Field("Solved tile color", &CPicrossMinigame::m_SolvedTileColor);
    bind.Field("Solved Disabled tile color", &CPicrossMinigame::m_SolvedDisabledTileColor);
    bind.Field("Error sound", &CPicrossMinigame::m_ErrorSound);
    bind.Field("Active Stage No", &CPicrossMinigame::m_ActiveStageNo).Flags(FIELD_EDITOR_1);
    bind.EventSlot("OnTilePressed").Values(&MakeActionClassList);
    bind.Function(MakeFunctionDef("TilePressed", &CPicrossMinigame::TilePressed));
}

} // namespace Tovik
