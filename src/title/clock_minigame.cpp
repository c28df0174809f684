// The clock minigame: the grids built from the cells' "X" and "Y", the four commands, the chips' travel, the
// spring and the chips' turn, the win test, and the binding block.
#include "title/clock_minigame.h"

#include "game/board_kit/board_save_string.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "widgets/label_variants.h"

#include <cmath>

namespace Tovik {

namespace clock {

constexpr float kPi = 3.1415927f;

} // namespace clock

// ---- CClockMinigameElement ----------------------------------------------------------------------------

CClockMinigameElement::CClockMinigameElement() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CClockMinigameElement::~CClockMinigameElement() = default;

void CClockMinigameElement::PlaceAt(int x, int y, const vec2& position)
{
    m_x = x;
    m_y = y;
    SetPosition(position);
}

// The cell changes at once while the position catches up in Update. Code that reads GetX and GetY
// during the travel therefore sees the destination.
void CClockMinigameElement::MoveTo(int x, int y, const vec2& target)
{
    m_x = x;
    m_y = y;
    m_target = target;
    m_moving = true;
}

void CClockMinigameElement::Update(float dt)
{
    CPanel::Update(dt);
    if (!m_moving)
        return;
    std::shared_ptr<CClockMinigame> owner = Owner<CClockMinigame>();
    // Without an owner there is no speed to travel at; the chip stays marked as moving and tries
    // again next frame.
    if (!owner)
        return;
    const float step = TitleTravelStep(owner->m_move_speed, dt);
    vec2 d{m_target.x - GetPosition().x, m_target.y - GetPosition().y};
    const float dist = d.Length();
    // Landing on the target avoids overshooting it: with 10 units to go and a step of 4 the chip
    // has 6 left, then 2, then is put on it. It also catches a distance of zero before the vector
    // is normalized.
    if (dist <= step) {
        SetPosition(m_target);
        // Cleared before the win test; while it is set, Command ignores both chips.
        m_moving = false;
        owner->CheckSolved();
        return;
    }
    d.Normalize();
    SetPosition({GetPosition().x + d.x * step, GetPosition().y + d.y * step});
}

// ---- CClockMinigameOthers -----------------------------------------------------------------------------

CClockMinigameOthers::CClockMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CClockMinigameOthers::~CClockMinigameOthers() = default;

// ---- CClockMinigame -----------------------------------------------------------------------------------

CClockMinigame::CClockMinigame() = default;
CClockMinigame::~CClockMinigame() = default;

void CClockMinigame::DetachAll()
{
    m_chips.clear();
    m_cells.clear();
    m_leftChip.reset();
    m_rightChip.reset();
    m_gridA.Clear();
    m_gridB.Clear();
    // Makes the next start count as a first one, which places the chips again.
    m_setUp.Reset();
    CBaseMinigame::DetachAll();
}

void CClockMinigame::InitGame()
{
    CollectOwnedPieces(m_chips);
    CollectOwnedPieces(m_cells);
    WarnInstantMoveSpeed(*this, m_move_speed, "CClockMinigame::InitGame");
}

void CClockMinigame::OnGameStarted()
{
    for (const std::shared_ptr<CClockMinigameElement>& chip : m_chips) {
        const std::string tag = chip->GetTag();
        if (tag == "left")
            m_leftChip = chip;
        else if (tag == "right")
            m_rightChip = chip;
    }
    // The message names one side only: with both chips missing it says "left".
    if (!m_leftChip || !m_rightChip)
        TOVIK_LOG(this, LOG_ERROR, "CClockMinigame::OnGameStarted",
                  "'%s' has no chip tagged \"%s\"; the commands move nothing", GetName().c_str(),
                  m_leftChip ? "right" : "left");
    // The grids are rebuilt from the cells at every start, a resume included, and must be filled
    // before the chips are placed, because PlaceChip takes its position from them.
    m_gridA.Reset(kGridSize, kGridSize);
    m_gridB.Reset(kGridSize, kGridSize);
    for (const std::shared_ptr<CClockMinigameOthers>& cell : m_cells)
        PlaceOnBoard(cell->GetTag() == "left" ? m_gridA : m_gridB, cell->m_X, cell->m_Y, cell, "cell");
    if (!m_setUp.Begin())
        return; // a resume keeps the chips where they are
    if (!RestoreChipCells())
        Reset();
}

bool CClockMinigame::RestoreChipCells()
{
    if (m_ChipCells.empty() || !m_leftChip || !m_rightChip)
        return false;
    std::vector<std::pair<int, int>> cells;
    std::string error;
    // The order of the tests matters: the cells are read only once the string has parsed into two
    // of them. The first must lie in columns 0..7 and the second in 8..15, so a string with the
    // chips swapped is refused.
    if (!ParseBoardSaveString(m_ChipCells, 2 * kGridSize, kGridSize, 2, cells, error) ||
        cells[0].first >= kGridSize || cells[1].first < kGridSize) {
        TOVIK_LOG(this, LOG_ERROR, "CClockMinigame::RestoreChipCells",
                  "'%s': the saved chip cells \"%s\" do not fit the board (%s); the chips start afresh",
                  GetName().c_str(), m_ChipCells.c_str(),
                  error.empty() ? "a chip on the other grid" : error.c_str());
        // The caller answers false with Reset, which also overwrites the refused string with the
        // start cells.
        return false;
    }
    PlaceChip(m_leftChip, m_gridA, cells[0].second, cells[0].first);
    // A pair holds the column first, so y comes from .first and x from .second. Grid B's columns
    // are shifted by 8: a saved column 11 is y 3.
    PlaceChip(m_rightChip, m_gridB, cells[1].second, cells[1].first - kGridSize);
    return true;
}

void CClockMinigame::StoreChipCells()
{
    if (!m_leftChip || !m_rightChip)
        return;
    // x is the row and y the column. The start cells (3, 4) and (3, 3) are stored as the pairs (4,
    // 3) and (11, 3); RestoreChipCells undoes the same swap and shift, so both must change
    // together.
    m_ChipCells = FormatBoardSaveString(
        {{m_leftChip->GetY(), m_leftChip->GetX()}, {m_rightChip->GetY() + kGridSize, m_rightChip->GetX()}});
}

void CClockMinigame::PlaceChip(const std::shared_ptr<CClockMinigameElement>& chip, const Grid& grid, int x,
                               int y)
{
    if (!chip)
        return;
    std::shared_ptr<CClockMinigameOthers> cell = grid.At(size_t(x), size_t(y));
    // Where the map has no cell the chip still takes the coordinates but stays where it is drawn.
    chip->PlaceAt(x, y, cell ? cell->GetPosition() : chip->GetPosition());
}

void CClockMinigame::Reset()
{
    PlaceChip(m_leftChip, m_gridA, 3, 4);
    PlaceChip(m_rightChip, m_gridB, 3, 3);
    // Keeps the saved string in step with the chips, as after a command.
    StoreChipCells();
}

void CClockMinigame::MoveChip(CClockMinigameElement& chip, const Grid& grid, int dx, int dy)
{
    const int x = chip.GetX() + dx;
    const int y = chip.GetY() + dy;
    // Has to come before the lookup, where a negative coordinate cast to size_t would turn into a
    // huge index.
    if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize)
        return;
    // A cell the map left out stops the chip as a block does.
    std::shared_ptr<CClockMinigameOthers> cell = grid.At(size_t(x), size_t(y));
    if (!cell || cell->m_isBlock)
        return;
    chip.MoveTo(x, y, cell->GetPosition());
}

void CClockMinigame::Command(int dx, int dy)
{
    // Both chips must be at rest, so a chip that was blocked waits for the other to arrive before
    // the next command.
    if (!m_leftChip || !m_rightChip || m_leftChip->IsMoving() || m_rightChip->IsMoving())
        return;
    // Each chip is tried on its own grid, so one may move while the other is held; that is how the
    // distance between them changes.
    MoveChip(*m_leftChip, m_gridA, dx, dy);
    MoveChip(*m_rightChip, m_gridB, dx, dy);
    // MoveTo has already set the new cells, so a save made during the travel holds the
    // destinations.
    StoreChipCells();
}

void CClockMinigame::CheckSolved()
{
    // Compares cells, not positions. From the start cells the left chip has to end one row down
    // and one column left, the right one a row down and a column right.
    if (m_leftChip && m_rightChip && m_leftChip->GetX() == 4 && m_leftChip->GetY() == 3 &&
        m_rightChip->GetX() == 4 && m_rightChip->GetY() == 4)
        FinishGame();
}

void CClockMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<CPanel> spring = m_spring.Lock();
    std::shared_ptr<CPanel> leftPoint = m_leftChipPoint.Lock();
    std::shared_ptr<CPanel> rightPoint = m_rightChipPoint.Lock();
    // Runs in the editor too, as the mode is tested only further down; all three panels must be
    // there.
    if (spring && leftPoint && rightPoint) {
        const vec2 l = leftPoint->GetWorldPosition();
        const vec2 r = rightPoint->GetWorldPosition();
        spring->SetPosition(l);
        const float a = std::atan2(l.y - r.y, l.x - r.x);
        // The 30 is added to the distance between the points. With them at (100, 50) and (300, 50)
        // the width is 230, the angle is pi, and the added half turn makes it a full one, so the
        // spring lies level.
        spring->SetWidth(std::sqrt((l.x - r.x) * (l.x - r.x) + (l.y - r.y) * (l.y - r.y)) + 30.0f);
        spring->SetRotation(a + clock::kPi);
    }
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!map || map->IsEditorMode() || !m_leftChip || !m_rightChip)
        return;
    const vec2& l = m_leftChip->GetPosition();
    const vec2& r = m_rightChip->GetPosition();
    const float b = std::atan2(l.y - r.y, l.x - r.x);
    m_leftChip->SetRotation(b + clock::kPi);
    // Two pi more than the left chip's angle, so both chips face the same way.
    m_rightChip->SetRotation(b + 3.0f * clock::kPi);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CClockMinigameElement, 0) {}

TOVIK_IMPLEMENT_CLASS(CClockMinigameOthers, 0)
{
    bind.Field("X", &CClockMinigameOthers::m_X);
    bind.Field("Y", &CClockMinigameOthers::m_Y);
    bind.Field("isBlock", &CClockMinigameOthers::m_isBlock);
}

TOVIK_IMPLEMENT_CLASS(CClockMinigame, 0)
{
    bind.Field("spring", &CClockMinigame::m_spring);
    bind.Field("leftChipPoint", &CClockMinigame::m_leftChipPoint);
    bind.Field("rightChipPoint", &CClockMinigame::m_rightChipPoint);
    bind.Field("label", &CClockMinigame::m_label);
    bind.Field("move_speed", &CClockMinigame::m_move_speed);
    bind.Field("Chip cells", &CClockMinigame::m_ChipCells);
    // x is the row, which is why "Up" and "Down" change x, and "Left" and "Right" change y.
    bind.Function(MakeFunctionDef("Up", &CClockMinigame::Up));
    bind.Function(MakeFunctionDef("Down", &CClockMinigame::Down));
    bind.Function(MakeFunctionDef("Left", &CClockMinigame::Left));
    bind.Function(MakeFunctionDef("Right", &CClockMinigame::Right));
}

} // namespace Tovik
