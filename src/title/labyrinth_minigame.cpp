// The labyrinth minigame: the maze built from the cells' rows and columns, the program entered into the
// slots, the run with its slides, the end of a run, the reset, and the binding block.
#include "title/labyrinth_minigame.h"

#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"

namespace Tovik {

namespace labyrinth {

// The slot colours show how far a run got: kDone once a slot's move is begun, kStopped for the
// slot where the run came to a halt, kIdle otherwise.
constexpr color kIdle{1.0f, 1.0f, 1.0f, 1.0f};
constexpr color kDone{0.0f, 1.0f, 0.0f, 1.0f};
constexpr color kStopped{1.0f, 0.0f, 0.0f, 1.0f};

// One way through the maze: the move word, the step in rows and columns and the wall on that side.
struct SWay {
    const char* move;
    // Rows grow downwards and columns to the right, so "up" is a row step of -1.
    int rowStep;
    int columnStep;
    bool CLabirinthMinigameOthers::*wall;
};

// The one place that links a move word to its step and wall. The wall belongs to the cell being
// left, so a wall between two neighbours stops both directions only if each cell has its own side
// marked.
const SWay kWays[] = {
    {"up", -1, 0, &CLabirinthMinigameOthers::m_isTopBlocked},
    {"down", 1, 0, &CLabirinthMinigameOthers::m_isBotBlocked},
    {"left", 0, -1, &CLabirinthMinigameOthers::m_isLeftBlocked},
    {"right", 0, 1, &CLabirinthMinigameOthers::m_isRightBlocked},
};

// The match is exact, with case. The empty word of a free slot gives null just as an unknown word
// does, and TakeUpProgram and GetMoveTarget both rely on that.
const SWay* FindWay(const std::string& move)
{
    for (const SWay& way : kWays)
        if (move == way.move)
            return &way;
    return nullptr;
}

} // namespace labyrinth

// ---- CLabirinthMinigameElement ------------------------------------------------------------------------

CLabirinthMinigameElement::CLabirinthMinigameElement() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CLabirinthMinigameElement::~CLabirinthMinigameElement() = default;

std::shared_ptr<CPanel> CLabirinthMinigameElement::ArrowFor(const std::string& move)
{
    if (move == "up")
        return m_up.Lock();
    if (move == "down")
        return m_down.Lock();
    if (move == "left")
        return m_left.Lock();
    if (move == "right")
        return m_right.Lock();
    return nullptr;
}

// The tag is the program itself: GO and Update read the moves back from it, and the arrows only
// show it. An empty word matches no way, so all the arrows go dark.
void CLabirinthMinigameElement::Hold(const std::string& move)
{
    SetTag(move);
    for (const labyrinth::SWay& way : labyrinth::kWays)
        if (std::shared_ptr<CPanel> arrow = ArrowFor(way.move))
            arrow->SetVisible(move == way.move);
}

// ---- CLabirinthMinigameOthers -------------------------------------------------------------------------

CLabirinthMinigameOthers::CLabirinthMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CLabirinthMinigameOthers::~CLabirinthMinigameOthers() = default;

// ---- CLabirinthMinigame -------------------------------------------------------------------------------

CLabirinthMinigame::CLabirinthMinigame() = default;
CLabirinthMinigame::~CLabirinthMinigame() = default;

void CLabirinthMinigame::DetachAll()
{
    m_slots.clear();
    m_cells.clear();
    m_maze.Clear();
    m_setUp.Reset();
    CBaseMinigame::DetachAll();
}

void CLabirinthMinigame::InitGame()
{
    CollectOwnedPieces(m_slots);
    CollectOwnedPieces(m_cells);
    m_setUp.Reset();
    WarnInstantMoveSpeed(*this, m_move_speed, "CLabirinthMinigame::InitGame");
}

// The grid is emptied first, so places without a cell stay empty and stop a slide as the maze's
// edge does. "X" is the row and "Y" the column, the reverse of the usual reading.
void CLabirinthMinigame::BuildMaze()
{
    m_maze.Reset(kRows, kColumns);
    for (const std::shared_ptr<CLabirinthMinigameOthers>& cell : m_cells)
        PlaceOnBoard(m_maze, cell->m_X, cell->m_Y, cell, "cell");
}

std::shared_ptr<CLabirinthMinigameOthers> CLabirinthMinigame::CellAt(int row, int column) const
{
    // Tested before the conversion, since -1 as a size_t would become a huge index. Stepping up
    // from row 0 or left from column 0 ends here.
    if (row < 0 || column < 0)
        return nullptr;
    return m_maze.At(size_t(row), size_t(column));
}

// Needs the maze built, as it looks the start cell up in it. Row 1, column 0 stands when no start
// cell is found.
void CLabirinthMinigame::PlaceMarkerOnStart()
{
    m_row = 1;
    m_column = 0;
    for (const std::shared_ptr<CLabirinthMinigameOthers>& cell : m_cells)
        if (cell->GetTag() == "start") {
            // The row and column are taken only if the maze really holds this cell at that place;
            // otherwise the default stays, though the marker is still drawn on the cell.
            if (CellAt(cell->m_X, cell->m_Y) == cell) {
                m_row = cell->m_X;
                m_column = cell->m_Y;
            }
            if (std::shared_ptr<CPanel> hook = m_hook.Lock())
                hook->SetPosition(cell->GetPosition());
            break;
        }
}

void CLabirinthMinigame::TakeUpProgram()
{
    // The moves saved in the slots' tags, from the first slot on; a tag that is no move word, or a move
    // after an empty slot, is dropped.
    m_moveCount = 0;
    bool ended = false;
    for (const std::shared_ptr<CLabirinthMinigameElement>& slot : m_slots) {
        // Kept as a copy, because Hold writes the tag while the word is still needed.
        const std::string move = slot->GetTag();
        slot->SetColor(labyrinth::kIdle);
        // The program has to be unbroken from the first slot, as m_moveCount is also the index of
        // the next free slot. Tags of "up", "right", empty and "left" give a count of 2, and the
        // "left" is logged and cleared.
        if (!ended && m_moveCount < kMaxMoves && labyrinth::FindWay(move)) {
            slot->Hold(move);
            ++m_moveCount;
            continue;
        }
        if (!move.empty())
            TOVIK_LOG(this, LOG_ERROR, "CLabirinthMinigame::TakeUpProgram",
                      "'%s': slot '%s' holds \"%s\", which is no move here; cleared", GetName().c_str(),
                      slot->GetName().c_str(), move.c_str());
        ended = true;
        slot->Hold(std::string());
    }
}

void CLabirinthMinigame::OnGameStarted()
{
    if (!m_setUp.Begin())
        return; // a resume keeps the program and the run
    // The maze comes before the marker, whose start cell is checked against it.
    BuildMaze();
    m_moving = false;
    m_running = false;
    PlaceMarkerOnStart();
    TakeUpProgram();
}

// Also stops a run on its way: with the flags down, Update leaves the marker on the start cell.
// The maze is kept, and GO sets the step and the target afresh.
void CLabirinthMinigame::Reset()
{
    m_moving = false;
    m_running = false;
    m_moveCount = 0;
    PlaceMarkerOnStart();
    for (const std::shared_ptr<CLabirinthMinigameElement>& slot : m_slots) {
        slot->SetColor(labyrinth::kIdle);
        slot->Hold(std::string());
    }
}

void CLabirinthMinigame::Enter(const std::string& move)
{
    // Refused during a run, because Update reads each move from the slots as it gets to it.
    if (m_running)
        return;
    // With 21 moves held, the 22nd press fires the event and changes nothing. On a board of 15
    // slots the 16th press is dropped without an event.
    if (m_moveCount >= kMaxMoves) {
        FireEvent("Max moves reached");
        return;
    }
    // A board of fewer slots than moves takes none beyond its last slot.
    if (size_t(m_moveCount) >= m_slots.size())
        return;
    m_slots[size_t(m_moveCount)]->Hold(move);
    ++m_moveCount;
}

void CLabirinthMinigame::GO()
{
    // An empty first slot means an empty program, since moves fill the slots in order from the
    // front.
    if (m_running || m_slots.empty() || m_slots.front()->GetTag().empty())
        return;
    if (!m_hook.Lock()) {
        TOVIK_LOG(this, LOG_ERROR, "CLabirinthMinigame::GO", "'%s' has no marker (\"hook\") to run",
                  GetName().c_str());
        return;
    }
    m_step = 0;
    m_slots.front()->SetColor(labyrinth::kDone);
    // This already sets m_row and m_column to the cell where the slide will stop; the marker
    // itself catches up in Update.
    m_target = GetMoveTarget(m_slots.front()->GetTag());
    m_moving = true;
    m_running = true;
}

// Not a mere query: each call that finds a way moves the logical position, so it must be called
// once per step.
vec2 CLabirinthMinigame::GetMoveTarget(const std::string& move)
{
    std::shared_ptr<CLabirinthMinigameOthers> here = CellAt(m_row, m_column);
    // With no cell under the marker the target is its present position, which Update takes as a
    // move that goes nowhere.
    if (!here) {
        std::shared_ptr<CPanel> hook = m_hook.Lock();
        return hook ? hook->GetPosition() : m_target;
    }
    const labyrinth::SWay* way = labyrinth::FindWay(move);
    if (!way)
        return here->GetPosition();
    int row = m_row;
    int column = m_column;
    // Steps one cell at a time in a fixed direction, so the loop ends at the maze's edge at the
    // latest. From row 1, column 0, "right" with the first right wall on column 3 stops at row 1,
    // column 3.
    std::shared_ptr<CLabirinthMinigameOthers> cell = here;
    // The slide stops at a wall that way, at the maze's edge, or before a cell the map left out.
    while (!((*cell).*(way->wall))) {
        std::shared_ptr<CLabirinthMinigameOthers> next = CellAt(row + way->rowStep, column + way->columnStep);
        if (!next)
            break;
        row += way->rowStep;
        column += way->columnStep;
        cell = next;
    }
    m_row = row;
    m_column = column;
    return cell->GetPosition();
}

void CLabirinthMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    // A run is only held while the game is not active; flags, step and target stay, so it goes on
    // from the same spot.
    if (!m_running || !m_moving || !IsActive())
        return;
    std::shared_ptr<CPanel> hook = m_hook.Lock();
    if (!hook) {
        EndRun();
        return;
    }
    const float allowed = TitleTravelStep(m_move_speed, dt);
    vec2 d{m_target.x - hook->GetPosition().x, m_target.y - hook->GetPosition().y};
    // With 30 left and 8 allowed the marker moves 8 along the line; with 6 left it falls through
    // and lands exactly on the target, never past it.
    if (d.Length() > allowed) {
        d.Normalize();
        hook->SetPosition({hook->GetPosition().x + d.x * allowed, hook->GetPosition().y + d.y * allowed});
        return;
    }
    hook->SetPosition(m_target);
    // The slide is over, so the next slot's move is begun in the same frame. After the last slot
    // the target stays as it was, and the test below ends the run.
    ++m_step;
    if (size_t(m_step) < m_slots.size()) {
        m_slots[size_t(m_step)]->SetColor(labyrinth::kDone);
        m_target = GetMoveTarget(m_slots[size_t(m_step)]->GetTag());
    }
    // An exact comparison works, as the marker was just set to the old target and both targets are
    // cell positions. Equal means the move led nowhere: a wall at once, an empty slot or the end
    // of the slots.
    if (hook->GetPosition() == m_target) {
        if (size_t(m_step) < m_slots.size())
            m_slots[size_t(m_step)]->SetColor(labyrinth::kStopped);
        EndRun();
    }
}

// The place judged is where the last slide stopped, so sliding across row 9, column 9 without
// stopping there does not win. The flags fall first, so that whatever the finish or the event sets
// off finds no run in progress.
void CLabirinthMinigame::EndRun()
{
    m_moving = false;
    m_running = false;
    if (m_row == kGoalRow && m_column == kGoalColumn)
        FinishGame();
    else
        FireEvent("Auto reset");
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CLabirinthMinigameElement, 0)
{
    bind.Field("up", &CLabirinthMinigameElement::m_up);
    bind.Field("down", &CLabirinthMinigameElement::m_down);
    bind.Field("left", &CLabirinthMinigameElement::m_left);
    bind.Field("right", &CLabirinthMinigameElement::m_right);
}

TOVIK_IMPLEMENT_CLASS(CLabirinthMinigameOthers, 0)
{
    // The row and column that BuildMaze places the cell by, within 10 rows and 13 columns counted
    // from 0.
    bind.Field("X", &CLabirinthMinigameOthers::m_X);
    bind.Field("Y", &CLabirinthMinigameOthers::m_Y);
    bind.Field("isLeftBlocked", &CLabirinthMinigameOthers::m_isLeftBlocked);
    bind.Field("isRightBlocked", &CLabirinthMinigameOthers::m_isRightBlocked);
    bind.Field("isTopBlocked", &CLabirinthMinigameOthers::m_isTopBlocked);
    bind.Field("isBotBlocked", &CLabirinthMinigameOthers::m_isBotBlocked);
}

TOVIK_IMPLEMENT_CLASS(CLabirinthMinigame, 0)
{
    bind.Field("Corner sound", &CLabirinthMinigame::m_CornerSound);
    bind.Field("Drag end sound", &CLabirinthMinigame::m_DragEndSound);
    bind.Field("move_speed", &CLabirinthMinigame::m_move_speed);
    bind.Field("hook", &CLabirinthMinigame::m_hook);
    // These two names must match the strings that Enter and EndRun fire.
    bind.EventSlot("Max moves reached").Values(&MakeActionClassList);
    bind.EventSlot("Auto reset").Values(&MakeActionClassList);
    // The four move functions lead to Enter, so its limits hold for each of them; GO alone starts
    // a run.
    bind.Function(MakeFunctionDef("Up", &CLabirinthMinigame::Up));
    bind.Function(MakeFunctionDef("Down", &CLabirinthMinigame::Down));
    bind.Function(MakeFunctionDef("Left", &CLabirinthMinigame::Left));
    bind.Function(MakeFunctionDef("Right", &CLabirinthMinigame::Right));
    bind.Function(MakeFunctionDef("GO", &CLabirinthMinigame::GO));
}

} // namespace Tovik
