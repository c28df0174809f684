// Sokoban with traps: the pieces and their registration with the board, the cells the board makes from
// its layout text, the board's geometry, occupancy, solution test, taps and drags, the traps' reach,
// triggers and attacks, the minigame's start, reset, skip and finish, and the binding blocks. The
// player's movement is in sokoban_movement.cpp.
#include "minigames/mazes/sokoban_minigame.h"

#include "core/mistake_text.h"
#include "core/string_utils.h"

#include "effects/particle_effect.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/debug_shapes.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace SokobanGame {

const char kDefaultBoardLayout[] =
    "; Example board.\\n"
    "\\n"
    "       ####\\n"
    "    ####$ ##\\n"
    "    #      #\\n"
    "    #      #\\n"
    "    #  @   ##\\n"
    "    ##      #\\n"
    "     ##     #\\n"
    "      #   ###\\n"
    "      #   #\\n"
    "      #####\\n"
    "\\n"
    "; Legend:\\n"
    ";\\n"
    ";   #       - Wall\\n"
    ";   .       - Block goal square\\n"
    ";   @       - Player goal square\\n"
    ";   $       - Final cell, player is moving there after solving the board.\\n"
    ";   (Space) - Floor\\n"
    ";\\n"
    "; Use ; at the beginning of the line for comments.\\n"
    ";\\n";

const char kDefaultObjectLayout[] = "O\\n"
                                    "\\n"
                                    "; Legend:\\n"
                                    ";   O - Pivot\\n"
                                    ";   X - Influence field\\n"
                                    ";   <space> - Empty space\\n"
                                    ";\\n"
                                    "; Use ; at the beginning of the line for comments.\\n"
                                    ";\\n"
                                    "; Pivot is used to express position of the object.\\n"
                                    ";\\n";

const char kDefaultTrapLayout[] = "; Example trap:\\n"
                                  "\\n"
                                  "   X\\n"
                                  "  XOX\\n"
                                  "   X\\n"
                                  "\\n"
                                  "; Legend:\\n"
                                  ";   O - Pivot\\n"
                                  ";   X - Influence field\\n"
                                  ";\\n"
                                  "; Use ; at the beginning of the line for comments.\\n"
                                  ";\\n"
                                  "; Pivot is used to express position of the trap.\\n"
                                  ";\\n";

constexpr int kDragRenderLayer = 7;

const char kOnReset[] = "OnReset";
const char kOnSolved[] = "OnSolved";
const char kOnActivate[] = "OnActivate";
const char kOnDeactivate[] = "OnDeactivate";
const char kOnAttacked[] = "OnAttacked";

void Place(CHierarchyObject2D& object, const vec2& position, float angle)
{
    object.SetPosition(position);
    object.SetRotation(angle);
    object.SetScale(vec2{1.0f, 1.0f});
}

template <class T> std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> live;
    live.reserve(list.size());
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            live.push_back(std::move(object));
    return live;
}

template <class T, class U> void Forget(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<U>& object)
{
    std::erase_if(list, [&object](const std::weak_ptr<T>& entry) {
        std::shared_ptr<T> held = entry.lock();
        return !held || held.get() == object.get();
    });
}

bool Holds(const SokobanOffsets& offsets, const SSokobanPos& d)
{
    return std::find(offsets.begin(), offsets.end(), std::make_pair(d.column, d.row)) != offsets.end();
}

} // namespace SokobanGame

// ---- CSokobanObject -----------------------------------------------------------------------------------

CSokobanObject::CSokobanObject() : m_ObjectLayout(SokobanGame::kDefaultObjectLayout) {}
CSokobanObject::~CSokobanObject() = default;

void CSokobanObject::FireNamed(const std::string& name)
{
    FireTrigger(name);
    FireEvent(name);
}

bool CSokobanObject::ReadBody()
{
    std::string error;
    if (ReadSokobanObjectLayout(m_ObjectLayout, m_body, error))
        return true;
    TOVIK_LOG(this, LOG_ERROR, "CSokobanObject::ReadBody", "'%s': \"Object Layout\" refused: %s",
              GetName().c_str(), error.c_str());
    return false;
}

void CSokobanObject::Initialize()
{
    m_initialised = true;
    ReadBody(); // a refused text keeps the body there was
    m_position = {m_InitialX, m_InitialY};
    RegisterWithBoard();
    WarnIfOffTheGrid();
}

void CSokobanObject::WarnIfOffTheGrid() const
{
    // The board's grid leaves out its layout's outer ring, so a piece placed by the layout's own
    // coordinates lands one column and one row too far, and at the edge off the board.
    // The board builds its grid at its first frame; its layout text tells the grid's size at load.
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    if (!board || GetObjectType() == kCell)
        return;
    SSokobanBoardLayout layout;
    std::string error;
    if (!ReadSokobanBoardLayout(board->m_BoardLayout, layout, error) || layout.columns <= 0 ||
        layout.rows <= 0)
        return;
    if (m_InitialX >= 0 && m_InitialY >= 0 && m_InitialX < layout.columns && m_InitialY < layout.rows)
        return;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    TOVIK_LOG(this, LOG_WARNING, "CSokobanObject::PostLoad", "%s",
              FormatMistake(
                  {owner ? owner->LoadSourceName() : "", GetName(), GetClassName(), "Initial coordinate (X)"},
                  "its cell " + std::to_string(m_InitialX) + ":" + std::to_string(m_InitialY) +
                      " lies outside the grid of '" + board->GetName() + "', which has " +
                      std::to_string(layout.columns) + " columns and " + std::to_string(layout.rows) +
                      " rows counted from 0 inside the layout's outer ring; the piece is off the board",
                  GuideSection::kSokoban)
                  .c_str());
}

void CSokobanObject::OnCreated(bool loading)
{
    CGameObject::OnCreated(loading);
    // An object made at run time joins its board once it is given its parent.
    if (!loading)
        Initialize();
}

void CSokobanObject::PostLoad()
{
    CGameObject::PostLoad();
    // A cell within a board's side either way: off the grid it is warned of, and no step from it overflows.
    constexpr int64_t side = int64_t(SSokobanBoardLayout::kMaxSide);
    m_InitialX = int32_t(KeepFieldWithin(*this, "CSokobanObject::PostLoad", "Initial coordinate (X)",
                                         m_InitialX, -side, side));
    m_InitialY = int32_t(KeepFieldWithin(*this, "CSokobanObject::PostLoad", "Initial coordinate (Y)",
                                         m_InitialY, -side, side));
    KeepSavedStateInRange(
        *this, "CSokobanObject::PostLoad",
        {{"Saved cell (X)", &m_SavedX, -side, side}, {"Saved cell (Y)", &m_SavedY, -side, side}});
    Initialize();
}

void CSokobanObject::SetParent(const HierarchyObjectPtr& parent)
{
    if (m_initialised)
        UnregisterFromBoard();
    CGameObject::SetParent(parent);
    if (m_initialised)
        RegisterWithBoard();
}

void CSokobanObject::OnParentChanged(const HierarchyObjectPtr& moved, int distance)
{
    UnregisterFromBoard();
    CGameObject::OnParentChanged(moved, distance);
    if (m_initialised)
        RegisterWithBoard();
}

void CSokobanObject::DetachAll()
{
    UnregisterFromBoard();
    CGameObject::DetachAll();
}

void CSokobanObject::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Object Layout")
        ReloadObjectLayout();
    else if (name == "Is Initially Active")
        m_active = m_IsInitiallyActive;
    else if (name == "Initial coordinate (X)" || name == "Initial coordinate (Y)") {
        // A new initial cell is where the piece stands now, whatever cell a save held.
        m_CellSaved = false;
        ResetBoard();
    }
}

std::shared_ptr<CSokobanBoard> CSokobanObject::GetBoard() const
{
    return FindAncestorOfClass<CSokobanBoard>(*this);
}

void CSokobanObject::RegisterWithBoard()
{
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->RegisterObject(CastByClassDescriptor<CSokobanObject>(GetSelf()));
}

void CSokobanObject::UnregisterFromBoard()
{
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->UnregisterObject(CastByClassDescriptor<CSokobanObject>(GetSelf()));
}

void CSokobanObject::ReloadObjectLayout()
{
    if (!ReadBody())
        m_body.clear();
    ResetBoard();
}

void CSokobanObject::ResetBoard()
{
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->ResetObjects();
}

void CSokobanObject::NotifyAttacked()
{
    FireNamed(SokobanGame::kOnAttacked);
}

bool CSokobanObject::IsThreatened() const
{
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    if (!board)
        return false;
    for (const std::shared_ptr<CSokobanTrap>& trap : board->LiveTraps())
        if (trap->m_active && trap->Reaches(m_position))
            return true;
    return false;
}

void CSokobanObject::SetActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->UpdateObjectCell(CastByClassDescriptor<CSokobanObject>(GetSelf()));
    if (on) {
        FireNamed(SokobanGame::kOnActivate);
        if (m_ShowWhileActivating) {
            StopFade();
            if (m_ShowDuration > 0.0f)
                FadeIn(m_ShowDuration);
            else
                MakeVisible();
        }
    } else {
        FireNamed(SokobanGame::kOnDeactivate);
        if (m_HideWhileDeactivating) {
            StopFade();
            if (m_HideDuration > 0.0f)
                FadeOut(m_HideDuration);
            else
                Hide();
        }
    }
}

// ---- CSokobanCell, CSokobanPlayer, CSokobanBlock ------------------------------------------------------

CSokobanCell::CSokobanCell() = default;
CSokobanCell::~CSokobanCell() = default;

void CSokobanCell::OnCreated(bool loading)
{
    CSokobanObject::OnCreated(loading);
    if (!loading)
        m_IsMovable = false; // a cell made at run time is never pushed
}

bool CSokobanCell::HasMovableOccupant() const
{
    std::shared_ptr<CSokobanObject> occupant = GetOccupant();
    return occupant && occupant->m_IsMovable;
}

bool CSokobanCell::HasOccupantOfType(int kind) const
{
    std::shared_ptr<CSokobanObject> occupant = GetOccupant();
    return occupant && occupant->GetObjectType() == kind;
}

bool CSokobanCell::IsAdjacentTo(const CSokobanObject& other) const
{
    return std::abs(other.m_position.column - m_position.column) +
               std::abs(other.m_position.row - m_position.row) ==
           1;
}

CSokobanPlayer::CSokobanPlayer() = default;
CSokobanPlayer::~CSokobanPlayer() = default;

CSokobanBlock::CSokobanBlock() = default;
CSokobanBlock::~CSokobanBlock() = default;

void CSokobanBlock::OnCreated(bool loading)
{
    CSokobanObject::OnCreated(loading);
    if (!loading)
        m_IsMovable = false; // a block made at run time starts immovable; a loaded one keeps its value
}

// ---- CSokobanTrap -------------------------------------------------------------------------------------

CSokobanTrap::CSokobanTrap() : m_TrapLayout(SokobanGame::kDefaultTrapLayout) {}
CSokobanTrap::~CSokobanTrap() = default;

void CSokobanTrap::Initialize()
{
    CSokobanObject::Initialize();
    ReloadTrapLayout();
}

void CSokobanTrap::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CSokobanObject::OnPropertyChanged(field);
    if (field && field->GetName() == "Trap Layout")
        ReloadTrapLayout();
}

void CSokobanTrap::ReloadTrapLayout()
{
    std::string error;
    if (!ReadSokobanTrapLayout(m_TrapLayout, m_influence, error)) {
        TOVIK_LOG(this, LOG_ERROR, "CSokobanTrap::ReloadTrapLayout", "'%s': \"Trap Layout\" refused: %s",
                  GetName().c_str(), error.c_str());
        m_influence.clear();
    }
    ResetBoard();
}

bool CSokobanTrap::Reaches(const SSokobanPos& position) const
{
    const SSokobanPos d = position - m_position;
    // The trap's own cell is never reached, whatever its body (a refused "Object Layout" leaves none): an
    // attack on it would have no direction.
    if (d == SSokobanPos{0, 0} || SokobanGame::Holds(m_body, d) || !SokobanGame::Holds(m_influence, d))
        return false;
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    if (!board)
        return true;
    const int n = std::max(std::abs(d.column), std::abs(d.row));
    if (d.column != 0 && d.row != 0)
        return true;
    const SSokobanPos step{d.column / n, d.row / n};
    for (int k = 1; k < n; ++k) {
        std::shared_ptr<CSokobanCell> cell = board->GetCell(m_position + step * k);
        std::shared_ptr<CSokobanObject> occupant = cell ? cell->GetOccupant() : nullptr;
        if (occupant && occupant->m_IsBlocker)
            return false;
    }
    return true;
}

void CSokobanTrap::Trigger(const std::shared_ptr<CSokobanCell>& cell)
{
    if (m_triggered || !cell)
        return;
    std::shared_ptr<CSokobanObject> occupant = cell->GetOccupant();
    if (occupant && !occupant->m_IsMovable)
        return;
    m_triggered = true;
    m_target = cell;
    FireNamed("OnTriggerBegin");
}

void CSokobanTrap::EndTrigger()
{
    if (!m_triggered)
        return;
    m_triggered = false;
    m_target.reset();
    FireNamed("OnTriggerEnd");
}

void CSokobanTrap::ScarePlayer()
{
    FireNamed("OnScarePlayer");
}

void CSokobanTrap::Attack()
{
    if (!m_triggered)
        return;
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    std::shared_ptr<CSokobanCell> target = m_target.lock();
    const SSokobanPos d = target ? target->m_position - m_position : SSokobanPos{0, 0};
    const int m = std::abs(d.column) + std::abs(d.row);
    // A trap whose target is gone, or stands on its own cell, has no line to attack along.
    if (!board || !target || m == 0) {
        EndTrigger();
        return;
    }
    const SSokobanPos step{d.column / m, d.row / m};
    std::shared_ptr<CSokobanObject> hit;
    int k = 1;
    for (;; ++k) {
        std::shared_ptr<CSokobanCell> cell = board->GetCell(m_position + step * k);
        if (!cell)
            break;
        std::shared_ptr<CSokobanObject> occupant = cell->GetOccupant();
        if (occupant && occupant->m_IsBlocker) {
            hit = occupant;
            break;
        }
        if (step == SSokobanPos{0, 0})
            break; // a target off the trap's row and column: only the trap's own cell is looked at
    }
    if (!hit || !target->GetOccupant() || hit.get() == this) {
        EndTrigger();
        return;
    }
    m_hit = hit;
    FireNamed("OnAttackBegin");
    std::shared_ptr<CParticleEffect2D> effect = m_AttackParticleEffect.Lock();
    std::shared_ptr<CHierarchy> map = GetOwner();
    std::shared_ptr<CParticleEffect2D> copy =
        effect && map ? CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, GetSelfObject()))
                      : nullptr;
    if (!copy) {
        LandAttack();
        return;
    }
    ++m_attacksInFlight;
    const vec2 cell = board->GetCellSize();
    vec2 dir{target->m_centre.x - m_centre.x, target->m_centre.y - m_centre.y};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = length > 0.0f ? vec2{dir.x / length, dir.y / length} : vec2{0.0f, 0.0f};
    const float speed = (float(std::abs(k * step.row)) * cell.y + float(std::abs(k * step.column)) * cell.x) *
                        m_AttackSpeed / float(std::max(k, 1));
    const float reach = std::fabs(dir.x * cell.x + dir.y * cell.y) * float(k);
    copy->ConnectTrigger("OnFlightFinished", GetSelf(), "OnAttactEffectFlightEnd");
    copy->Play();
    // A flight that cannot start (no speed) lands the attack at once rather than leaving it in the air.
    if (!(speed > 0.0f) ||
        !copy->StartFlight(vec2{0.0f, 0.0f}, vec2{dir.x * reach, dir.y * reach}, speed, false, 1)) {
        SEventCallInfo info;
        info.sender = copy;
        OnAttactEffectFlightEnd(info);
    }
}

void CSokobanTrap::OnAttactEffectFlightEnd(const SEventCallInfo& info)
{
    m_attacksInFlight = std::max(m_attacksInFlight - 1, 0);
    if (std::shared_ptr<CParticleEffect2D> copy = CastByClassDescriptor<CParticleEffect2D>(info.sender)) {
        copy->SetAutoDelete(true);
        copy->StopEmitters();
    }
    if (m_attacksInFlight == 0)
        LandAttack();
}

void CSokobanTrap::LandAttack()
{
    if (std::shared_ptr<CSokobanObject> hit = m_hit.lock()) {
        hit->NotifyAttacked();
        if (!hit->m_IsImmune)
            hit->DisableInput();
    }
    m_hit.reset();
    FireNamed("OnAttackEnd");
    EndTrigger();
}

// ---- CSokobanBoard: the grid --------------------------------------------------------------------------

CSokobanBoard::CSokobanBoard() : m_BoardLayout(SokobanGame::kDefaultBoardLayout) {}
CSokobanBoard::~CSokobanBoard() = default;

void CSokobanBoard::FireNamed(const std::string& name)
{
    FireTrigger(name);
    FireEvent(name);
}

void CSokobanBoard::Update(float dt)
{
    if (m_layoutDirty) {
        m_layoutDirty = false;
        if (!m_building) {
            m_building = true;
            ParseLayout(m_BoardLayout);
            m_building = false;
            RecomputeLayout();
            ResetObjects();
        }
    }
    CGameObject::Update(dt);
    UpdateMovement(dt);
    KeepStateInSave();
}

void CSokobanBoard::KeepStateInSave()
{
    if (m_building || m_layoutDirty)
        return;
    for (const std::shared_ptr<CSokobanObject>& piece : LivePieces()) {
        if (piece->GetObjectType() == CSokobanObject::kCell)
            continue;
        piece->m_CellSaved = true;
        piece->m_SavedX = piece->m_position.column;
        piece->m_SavedY = piece->m_position.row;
        piece->m_SavedActive = piece->m_active;
    }
    m_FacingSaved = true;
    m_SavedFacingX = m_lastDirection.column;
    m_SavedFacingY = m_lastDirection.row;
}

void CSokobanBoard::ForgetSavedState()
{
    for (const std::shared_ptr<CSokobanObject>& piece : LivePieces())
        piece->m_CellSaved = false;
    m_FacingSaved = false;
}

void CSokobanBoard::PostLoad()
{
    CGameObject::PostLoad();
    KeepSpeedsPositive(true);
    OnBoardReady();
}

void CSokobanBoard::LoadGfxResources()
{
    CGameObject::LoadGfxResources();
    m_debugShapes = CreateDebugShapes(GetSelfObject());
    OnBoardReady();
}

void CSokobanBoard::KeepSpeedsPositive(bool logged)
{
    // A speed of 0 or less would never end a step or a turn, and the board would take no more input.
    for (auto [value, name] : {std::pair<float*, const char*>{&m_WalkSpeed, "Walk Speed"},
                               std::pair<float*, const char*>{&m_RotationSpeed, "Rotation Speed"}}) {
        if (*value > 0.0f)
            continue;
        if (logged)
            TOVIK_LOG(this, LOG_WARNING, "CSokobanBoard::PostLoad",
                      "'%s': \"%s\" of %g is not above 0; 1.0 is used", GetName().c_str(), name,
                      double(*value));
        *value = 1.0f;
    }
}

void CSokobanBoard::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height")
        RecomputeLayout();
    else if (name == "Board Layout" && !m_building && !m_layoutDirty)
        RebuildBoard();
    else if (name == "Walk Speed" || name == "Rotation Speed")
        KeepSpeedsPositive(false);
}

void CSokobanBoard::DetachAll()
{
    for (const std::shared_ptr<CSokobanCell>& cell : LiveCells())
        cell->SetOccupant(nullptr);
    m_cells.clear();
    m_traps.clear();
    m_blocks.clear();
    m_pieces.clear();
    m_player.reset();
    m_pushed.reset();
    m_path.clear();
    CGameObject::DetachAll();
}

std::vector<std::shared_ptr<CSokobanCell>> CSokobanBoard::LiveCells() const
{
    return SokobanGame::Live(m_cells);
}

std::vector<std::shared_ptr<CSokobanTrap>> CSokobanBoard::LiveTraps() const
{
    return SokobanGame::Live(m_traps);
}

std::vector<std::shared_ptr<CSokobanObject>> CSokobanBoard::LivePieces() const
{
    return SokobanGame::Live(m_pieces);
}

bool CSokobanBoard::IsPlayer(const std::shared_ptr<CSokobanObject>& piece) const
{
    return piece && piece == std::static_pointer_cast<CSokobanObject>(m_player.lock());
}

std::shared_ptr<CSokobanCell> CSokobanBoard::PlayerCell() const
{
    std::shared_ptr<CSokobanPlayer> player = GetPlayer();
    return player ? GetCell(player->m_position) : nullptr;
}

std::shared_ptr<CSokobanCell> CSokobanBoard::GetCell(const SSokobanPos& position) const
{
    if (position.column < 0 || position.row < 0 || position.column >= m_columns || position.row >= m_rows)
        return nullptr;
    for (const std::weak_ptr<CSokobanCell>& entry : m_cells)
        if (std::shared_ptr<CSokobanCell> cell = entry.lock(); cell && cell->m_position == position)
            return cell;
    return nullptr;
}

std::shared_ptr<CSokobanCell> CSokobanBoard::GetNeighbourCell(const CSokobanObject& piece,
                                                              const SSokobanPos& offset) const
{
    return GetCell(piece.m_position + offset);
}

SSokobanPos CSokobanBoard::PointToGrid(const vec2& point) const
{
    // A board of no width, height, rows or columns has no cell size: no point maps to a cell.
    const auto [column, row] = PointToGridCell(point, m_origin, m_cellSize);
    return {column, row};
}

std::shared_ptr<CSokobanCell> CSokobanBoard::GetCellAtPoint(const vec2& point) const
{
    return GetCell(PointToGrid(point));
}

vec2 CSokobanBoard::CellCentre(const SSokobanPos& position) const
{
    return {(float(position.column) + 0.5f) * m_cellSize.x + m_origin.x,
            (float(position.row) + 0.5f) * m_cellSize.y + m_origin.y};
}

void CSokobanBoard::ParseLayout(const std::string& text)
{
    SSokobanBoardLayout layout;
    std::string error;
    if (!ReadSokobanBoardLayout(text, layout, error))
        TOVIK_LOG(this, LOG_ERROR, "CSokobanBoard::ParseLayout", "'%s': \"Board Layout\" refused: %s",
                  GetName().c_str(), error.c_str());
    m_rows = layout.rows;
    m_columns = layout.columns;
    if (layout.boardLines == 0)
        return; // no board line at all: the cells there are stay
    std::vector<std::shared_ptr<CSokobanCell>> leftover = LiveCells();
    std::shared_ptr<CHierarchy> map = GetOwner();
    HierarchyObjectPtr group = FindChild("Cells");
    if (!group && map)
        group = map->CreateObjectByClassName("Cells", "CGroup", GetSelfObject());
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            const SSokobanPos at{c, r};
            const char ch = layout.At(c, r);
            std::shared_ptr<CSokobanCell> cell = GetCell(at);
            if (!cell || !cell->GetOwner()) {
                cell = map && group ? CastByClassDescriptor<CSokobanCell>(
                                          map->CreateObjectByClassName("Cell", "CSokobanCell", group))
                                    : nullptr;
                if (!cell)
                    continue;
                cell->SetNoInput(true);
                cell->m_InitialX = c;
                cell->m_InitialY = r;
            }
            cell->m_position = at;
            cell->m_centre = CellCentre(at);
            SokobanGame::Place(*cell, cell->m_centre, cell->m_angle);
            switch (ch) {
            case ' ':
                cell->m_walkable = true;
                break;
            case '#':
                cell->m_walkable = false;
                break;
            case '.':
                cell->m_walkable = true;
                cell->m_IsBlockTarget = true;
                break;
            case '@':
                cell->m_walkable = true;
                cell->m_IsPlayerTarget = true;
                break;
            case '$':
                cell->m_walkable = true;
                cell->m_IsFinal = true;
                break;
            default:
                continue; // another character: the cell stays as it was, and so does one that was there
            }
            std::erase_if(leftover,
                          [&at](const std::shared_ptr<CSokobanCell>& old) { return old->m_position == at; });
        }
    if (map)
        for (const std::shared_ptr<CSokobanCell>& cell : leftover)
            map->DeleteObject(cell);
}

void CSokobanBoard::RebuildBoard()
{
    m_building = true;
    ParseLayout(m_BoardLayout);
    m_building = false;
    RecomputeLayout();
    ResetObjects();
}

void CSokobanBoard::RecomputeLayout()
{
    const float width = GetWidth(), height = GetHeight();
    vec2 size{0.0f, 0.0f};
    if (m_rows > 0 && m_columns > 0 && width > 0.0f && height > 0.0f)
        size = {width / float(m_columns), height / float(m_rows)};
    if (m_origin.x != 0.0f || m_origin.y != 0.0f || size.x != m_cellSize.x || size.y != m_cellSize.y) {
        m_origin = {0.0f, 0.0f};
        m_cellSize = size;
        for (const std::shared_ptr<CSokobanCell>& cell : LiveCells())
            MoveObjectToPoint(cell, CellCentre(cell->m_position), false);
    }
    LayoutObjects();
}

void CSokobanBoard::LayoutObjects()
{
    for (const std::shared_ptr<CSokobanObject>& piece : LivePieces()) {
        piece->SetWidth(m_cellSize.x);
        piece->SetHeight(m_cellSize.y);
        piece->SetPivot(vec2{m_cellSize.x * 0.5f, m_cellSize.y * 0.5f});
        piece->m_centre = CellCentre(piece->m_position);
        SokobanGame::Place(*piece, piece->m_centre, piece->m_angle);
        if (piece->m_active)
            PlaceObject(piece);
        else
            LiftObject(piece);
    }
}

// ---- CSokobanBoard: the pieces ------------------------------------------------------------------------

void CSokobanBoard::RegisterObject(const std::shared_ptr<CSokobanObject>& piece)
{
    if (!piece)
        return;
    const std::vector<std::shared_ptr<CSokobanObject>> pieces = LivePieces();
    if (std::find(pieces.begin(), pieces.end(), piece) != pieces.end())
        return; // registered once, however often the piece asks
    m_pieces.push_back(piece);
    switch (piece->GetObjectType()) {
    case CSokobanObject::kBlock:
        m_blocks.push_back(piece);
        break;
    case CSokobanObject::kTrap:
        m_traps.push_back(std::static_pointer_cast<CSokobanTrap>(piece));
        break;
    case CSokobanObject::kPlayer:
        if (!GetPlayer())
            m_player = std::static_pointer_cast<CSokobanPlayer>(piece);
        break;
    case CSokobanObject::kCell:
        m_cells.push_back(std::static_pointer_cast<CSokobanCell>(piece));
        break;
    default:
        break;
    }
    ResetObjects();
}

void CSokobanBoard::UnregisterObject(const std::shared_ptr<CSokobanObject>& piece)
{
    if (!piece)
        return;
    LiftObject(piece);
    switch (piece->GetObjectType()) {
    case CSokobanObject::kBlock:
        SokobanGame::Forget(m_blocks, piece);
        break;
    case CSokobanObject::kTrap:
        SokobanGame::Forget(m_traps, piece);
        break;
    case CSokobanObject::kPlayer:
        if (IsPlayer(piece)) {
            FinishMove();
            m_player.reset();
        }
        break;
    case CSokobanObject::kCell:
        SokobanGame::Forget(m_cells, piece);
        break;
    default:
        break;
    }
    SokobanGame::Forget(m_pieces, piece);
    ResetObjects();
}

void CSokobanBoard::PlaceObject(const std::shared_ptr<CSokobanObject>& piece)
{
    if (!piece || piece->GetObjectType() == CSokobanObject::kCell)
        return;
    for (const auto& [dc, dr] : piece->GetBody())
        if (std::shared_ptr<CSokobanCell> cell = GetCell(piece->m_position + SSokobanPos{dc, dr}))
            cell->SetOccupant(piece);
}

void CSokobanBoard::LiftObject(const std::shared_ptr<CSokobanObject>& piece)
{
    if (!piece)
        return;
    for (const auto& [dc, dr] : piece->GetBody())
        if (std::shared_ptr<CSokobanCell> cell = GetCell(piece->m_position + SSokobanPos{dc, dr}))
            if (cell->GetOccupant() == piece)
                cell->SetOccupant(nullptr);
}

void CSokobanBoard::SetObjectCell(const std::shared_ptr<CSokobanObject>& piece,
                                  const std::shared_ptr<CSokobanCell>& cell, bool skipTrapCheck)
{
    if (!piece || !cell)
        return;
    LiftObject(piece);
    piece->m_position = cell->m_position;
    piece->m_centre = cell->m_centre;
    SokobanGame::Place(*piece, piece->m_centre, piece->m_angle);
    if (IsPlayer(piece)) {
        piece->m_angle = m_facingAngle;
        piece->SetRotation(m_facingAngle);
    }
    if (piece->m_active)
        PlaceObject(piece);
    if (!skipTrapCheck)
        CheckTraps(cell);
}

void CSokobanBoard::MoveObjectToPoint(const std::shared_ptr<CSokobanObject>& piece, const vec2& point,
                                      bool skipTrapCheck)
{
    if (!piece)
        return;
    SetObjectCell(piece, GetCellAtPoint(point), skipTrapCheck);
    piece->m_centre = point;
    SokobanGame::Place(*piece, point, piece->m_angle);
}

void CSokobanBoard::MoveObjectToGridPos(const std::shared_ptr<CSokobanObject>& piece,
                                        const SSokobanPos& position, bool skipTrapCheck)
{
    SetObjectCell(piece, GetCell(position), skipTrapCheck);
}

void CSokobanBoard::UpdateObjectCell(const std::shared_ptr<CSokobanObject>& piece)
{
    if (piece)
        SetObjectCell(piece, GetCell(piece->m_position), false);
}

void CSokobanBoard::ResetObjects()
{
    if (m_building || m_layoutDirty)
        return;
    m_facingAngle = 0.0f;
    m_lastDirection = {0, -1};
    TakeSavedFacing();
    const std::vector<std::shared_ptr<CSokobanCell>> cells = LiveCells();
    for (const std::shared_ptr<CSokobanCell>& cell : cells)
        cell->SetOccupant(nullptr);
    for (const std::shared_ptr<CSokobanObject>& piece : LivePieces()) {
        const bool saved = piece->m_CellSaved && piece->GetObjectType() != CSokobanObject::kCell;
        piece->m_position = saved ? SSokobanPos{piece->m_SavedX, piece->m_SavedY}
                                  : SSokobanPos{piece->m_InitialX, piece->m_InitialY};
        piece->m_centre = CellCentre(piece->m_position);
        SokobanGame::Place(*piece, piece->m_centre, piece->m_angle);
        piece->m_active = saved ? piece->m_SavedActive : piece->m_IsInitiallyActive;
        if (piece->m_active && piece->m_ShowWhileActivating) {
            piece->StopFade();
            piece->FadeIn(0.0f);
        } else if (!piece->m_active && !piece->m_ShowWhileActivating) {
            piece->StopFade();
            piece->FadeOut(0.0f);
        }
        if (IsPlayer(piece)) {
            piece->m_angle = m_facingAngle;
            piece->SetRotation(m_facingAngle);
        }
        piece->SetWidth(m_cellSize.x);
        piece->SetHeight(m_cellSize.y);
        PlaceObject(piece);
    }
    LayoutObjects();
    m_path.clear();
    if (m_pushed)
        EndPush();
    if (m_moving) {
        if (std::shared_ptr<CSokobanPlayer> player = GetPlayer())
            player->FireNamed("OnMoveEnd");
        m_moving = false;
    }
    m_turning = m_stepBack = m_solved = false;
}

void CSokobanBoard::CheckTraps(const std::shared_ptr<CSokobanCell>& cell)
{
    if (!cell)
        return;
    for (const std::shared_ptr<CSokobanTrap>& trap : LiveTraps()) {
        if (!trap->m_active || !trap->Reaches(cell->m_position))
            continue;
        std::shared_ptr<CSokobanObject> occupant = cell->GetOccupant();
        if (occupant && (occupant->m_IsMovable || occupant->GetObjectType() == CSokobanObject::kPlayer))
            trap->Trigger(cell);
    }
}

bool CSokobanBoard::IsSolved() const
{
    bool anyPlayerTarget = false, playerOnTarget = false;
    for (const std::shared_ptr<CSokobanCell>& cell : LiveCells()) {
        if (cell->m_IsBlockTarget && !cell->HasOccupantOfType(CSokobanObject::kBlock))
            return false;
        if (cell->m_IsPlayerTarget) {
            anyPlayerTarget = true;
            playerOnTarget = playerOnTarget || cell->HasOccupantOfType(CSokobanObject::kPlayer);
        }
    }
    return !anyPlayerTarget || playerOnTarget;
}

void CSokobanBoard::Skip()
{
    m_locked = true;
    if (!m_solved) {
        if (!m_pieces.empty() && !m_cells.empty())
            m_solved = IsSolved();
        if (!m_solved)
            return;
    }
    if (m_solvedAnnounced)
        return;
    m_solvedAnnounced = true;
    FireNamed(SokobanGame::kOnSolved);
}

void CSokobanBoard::Reset()
{
    m_locked = m_solved = false;
    ForgetSavedState();
    ResetObjects();
    FireNamed(SokobanGame::kOnReset);
}

// ---- CSokobanBoard: taps and drags --------------------------------------------------------------------

vec2 CSokobanBoard::BoardPoint(const vec2& world)
{
    return WorldToLocal(world, true);
}

void CSokobanBoard::GetExpectedGestures(std::set<int>& gestures)
{
    CGameObject::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

void CSokobanBoard::HandleMouseClick(int32_t kind, const vec2* position)
{
    CGameObject::HandleMouseClick(kind, position);
    if (m_locked || m_solved || !position)
        return;
    std::shared_ptr<CSokobanCell> tapped = GetCellAtPoint(BoardPoint(*position));
    if (tapped && !tapped->m_IsProtected && GetPlayer() && RequestMove(PlayerCell(), tapped))
        StartNextStep();
}

void CSokobanBoard::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->renderLayer = SokobanGame::kDragRenderLayer;
    if (!m_locked && !m_solved)
        m_dragStart = BoardPoint(info->position);
}

void CSokobanBoard::DragEnd(SDragGestureEventInfo* info)
{
    if (!info || m_locked || m_solved)
        return;
    std::shared_ptr<CSokobanCell> start = GetCellAtPoint(m_dragStart);
    std::shared_ptr<CSokobanCell> end = GetCellAtPoint(BoardPoint(info->position));
    if (!start || !end)
        return;
    if (!start->m_IsProtected && !end->m_IsProtected && RequestMove(start, end))
        StartNextStep();
    // A drag from one wall cell to another puts every piece back.
    if (start != end && !start->m_walkable && !end->m_walkable) {
        ForgetSavedState();
        ResetObjects();
    }
}

// ---- CSokobanMinigame ---------------------------------------------------------------------------------

CSokobanMinigame::CSokobanMinigame() = default;
CSokobanMinigame::~CSokobanMinigame() = default;

void CSokobanMinigame::DetachAll()
{
    m_board.reset();
    CBaseMinigame::DetachAll();
}

bool CSokobanMinigame::IsBusy() const
{
    return m_board && m_board->IsMoving();
}

bool CSokobanMinigame::IsInFlight(float& remaining) const
{
    if (m_board && m_board->IsMoving()) {
        remaining = 1000.0f;
        return true;
    }
    return CBaseMinigame::IsInFlight(remaining);
}

void CSokobanMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (m_board)
        m_board->LandMove();
}

void CSokobanMinigame::InitGame()
{
    m_board.reset();
    std::vector<std::weak_ptr<CSokobanBoard>> boards;
    CollectInSubtreeOfClass(GetSelfObject(), boards);
    if (boards.empty())
        return;
    m_board = boards.front().lock();
    if (m_CreateHidden)
        Hide();
}

void CSokobanMinigame::CheckStartingBoard()
{
    // A player that stands on no cell of the grid has no cell to step from: every tap and drag is refused.
    std::shared_ptr<CSokobanPlayer> player = m_board ? m_board->GetPlayer() : nullptr;
    if (!player)
        return;
    SSokobanBoardLayout layout;
    std::string error;
    if (!ReadSokobanBoardLayout(m_board->m_BoardLayout, layout, error) || layout.columns <= 0 ||
        layout.rows <= 0)
        return;
    const int32_t x = player->m_InitialX, y = player->m_InitialY;
    const bool across = x < 0 || x >= layout.columns;
    if (!across && y >= 0 && y < layout.rows)
        return;
    WarnTakesNoMove(*player, "CSokobanMinigame::CheckStartingBoard",
                    across ? "Initial coordinate (X)" : "Initial coordinate (Y)",
                    StringPrintf("%d stands the player off the grid of '%s' (%d columns, %d rows)",
                                 int(across ? x : y), m_board->GetName().c_str(), layout.columns,
                                 layout.rows));
}

void CSokobanMinigame::RestartBoard()
{
    if (!m_board)
        return;
    m_board->ClearFlags();
    m_board->ForgetSavedState();
    m_board->ResetObjects();
    m_board->FireNamed(SokobanGame::kOnReset);
}

void CSokobanMinigame::OnGameStarted()
{
    if (m_ShowWhileStarting)
        MakeVisible();
    RestartBoard();
}

void CSokobanMinigame::Reset()
{
    RestartBoard();
}

void CSokobanMinigame::SolveOnSkip()
{
    if (m_board)
        m_board->Skip();
    FinishGame();
}

void CSokobanMinigame::FinishGame()
{
    if (m_board)
        m_board->Skip();
    if (m_HideWhileFinishing)
        Hide();
    CBaseMinigame::FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

namespace SokobanGame {

template <class T> void Events(ClassBinder<T>& bind, std::initializer_list<const char*> names)
{
    bind.Group("Events");
    for (const char* name : names)
        ActionList(bind, name);
    bind.Group(std::string());
    for (const char* name : names)
        bind.Event(MakeTriggerDef<void()>(name));
}

} // namespace SokobanGame

TOVIK_IMPLEMENT_CLASS(CSokobanMinigame, 0)
{
    bind.Field("Create hidden", &CSokobanMinigame::m_CreateHidden)
        .Description("Set if game by default should be hidden.");
    bind.Field("Show while starting", &CSokobanMinigame::m_ShowWhileStarting)
        .Description("Set to show game while staring.");
    bind.Field("Hide while finishing", &CSokobanMinigame::m_HideWhileFinishing)
        .Description("Set to hide gama after finishing.");
}

TOVIK_IMPLEMENT_CLASS(CSokobanBoard, 0)
{
    bind.Field("Board Layout", &CSokobanBoard::m_BoardLayout).Description("Layout of the board.");
    bind.Field("Walk Speed", &CSokobanBoard::m_WalkSpeed)
        .Description("Speed of walking (blocks per second).");
    bind.Field("Rotation Speed", &CSokobanBoard::m_RotationSpeed)
        .Description("Speed of rotating (full rotations per second).");
    SokobanGame::Events(bind, {SokobanGame::kOnReset, SokobanGame::kOnSolved});
    bind.Field("Facing saved", &CSokobanBoard::m_FacingSaved, FIELD_EDITOR_1);
    bind.Field("Saved facing (X)", &CSokobanBoard::m_SavedFacingX, FIELD_EDITOR_1);
    bind.Field("Saved facing (Y)", &CSokobanBoard::m_SavedFacingY, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("Skip", &CSokobanBoard::Skip));
    bind.Function(MakeFunctionDef("Reset", &CSokobanBoard::Reset));
}

TOVIK_IMPLEMENT_CLASS(CSokobanObject, 4)
{
    bind.Field("Initial coordinate (X)", &CSokobanObject::m_InitialX)
        .Description("Initial X position on the grid.");
    bind.Field("Initial coordinate (Y)", &CSokobanObject::m_InitialY)
        .Description("Initial Y position on the grid.");
    bind.Field("Object Layout", &CSokobanObject::m_ObjectLayout).Description("Layout of the object.");
    bind.Field("Is Initially Active", &CSokobanObject::m_IsInitiallyActive)
        .Description("If checked, object is active by default.");
    bind.Field("Is Movable", &CSokobanObject::m_IsMovable).Description("If checked, block can be moved.");
    bind.Field("Is Immune", &CSokobanObject::m_IsImmune)
        .Description("If checked, block should be immune to attacks.");
    bind.Field("Is Blocker", &CSokobanObject::m_IsBlocker)
        .Description("If checked, block does not block attacks.");
    bind.Field("Show While Activating", &CSokobanObject::m_ShowWhileActivating)
        .Description("If checked, object will be shown while activating.");
    bind.Field("Show Duration", &CSokobanObject::m_ShowDuration)
        .Description("Time duration for show action.");
    bind.Field("Hide While Deactivating", &CSokobanObject::m_HideWhileDeactivating)
        .Description("If checked, object will be hidden while deactivating.");
    bind.Field("Hide Duration", &CSokobanObject::m_HideDuration)
        .Description("Time duration for hide action.");
    bind.Field("Cell saved", &CSokobanObject::m_CellSaved, FIELD_EDITOR_1);
    bind.Field("Saved cell (X)", &CSokobanObject::m_SavedX, FIELD_EDITOR_1);
    bind.Field("Saved cell (Y)", &CSokobanObject::m_SavedY, FIELD_EDITOR_1);
    bind.Field("Saved active", &CSokobanObject::m_SavedActive, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("Activate", &CSokobanObject::Activate));
    bind.Function(MakeFunctionDef("Deactivate", &CSokobanObject::Deactivate));
    SokobanGame::Events(bind, {"OnPushBegin", "OnPushEnd", SokobanGame::kOnActivate,
                               SokobanGame::kOnDeactivate, SokobanGame::kOnAttacked});
}

TOVIK_IMPLEMENT_CLASS(CSokobanCell, 0)
{
    bind.Field("Is Final", &CSokobanCell::m_IsFinal)
        .Description("If checked, player will go to this cell after solving the board.");
    bind.Field("Is Player Target", &CSokobanCell::m_IsPlayerTarget)
        .Description("If checked, cell will be considered as player target position.");
    bind.Field("Is Block Target", &CSokobanCell::m_IsBlockTarget)
        .Description("If checked, cell has to have object in order to solve board.");
    bind.Field("Is Protected", &CSokobanCell::m_IsProtected)
        .Description("If checked, player cannot move to this cell manually.");
}

TOVIK_IMPLEMENT_CLASS(CSokobanPlayer, 0)
{
    SokobanGame::Events(bind, {"OnMoveBegin", "OnMoveEnd", "OnEscape"});
}

TOVIK_IMPLEMENT_CLASS(CSokobanBlock, 0) {}

TOVIK_IMPLEMENT_CLASS(CSokobanTrap, 0)
{
    bind.Field("Trap Layout", &CSokobanTrap::m_TrapLayout).Description("Layout of the trap.");
    bind.Field("Attack Particle Effect", &CSokobanTrap::m_AttackParticleEffect)
        .Description("Particle effect played while attacking.");
    bind.Field("Attack Speed", &CSokobanTrap::m_AttackSpeed).Description("Speed of attack in cells/s.");
    SokobanGame::Events(bind,
                        {"OnTriggerBegin", "OnTriggerEnd", "OnAttackBegin", "OnAttackEnd", "OnScarePlayer"});
    bind.Function(MakeFunctionDef("OnAttactEffectFlightEnd", &CSokobanTrap::OnAttactEffectFlightEnd));
}

} // namespace Tovik
