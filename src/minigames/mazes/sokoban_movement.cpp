// The Sokoban player's movement: move requests from taps and drags, the push test, the cheapest path
// around obstacles and threatened cells, the turn on the spot, the walk along a path smoothed through the
// cell centres with the pushed block one cell ahead, the step back out of a threatened cell, and the end of
// a move (the solution test, the walk to the final cell, the traps' attacks, "OnSolved").
#include "minigames/mazes/sokoban_minigame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>

namespace Tovik {

namespace SokobanMoves {

// Plans the player's moves and plays them on the board over time. RequestMove tests a gesture and
// appends the cells to walk to m_path; StartNextStep arms that path, UpdateMovement spends each
// frame's time on it, and FinishMove settles the pieces and clears it. m_moving marks a walk in
// progress: requests are refused while it is set, and the update does nothing without it. m_pushed
// holds the piece being pushed, from BeginPush until EndPush. FinishMove may itself call
// RequestMove for one more walk, so it must empty m_path and clear m_moving first.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

// The angle of a direction: 0 up, a quarter turn right, half a turn down, minus a quarter left.
float AngleOf(float x, float y)
{
    // Rows grow downwards, hence the negated y: up (0, -1) gives atan2(0, 1) = 0 and right (1, 0)
    // gives a quarter turn. Results lie between minus and plus half a turn, so the remainder
    // leaves them unchanged.
    return std::fmod(std::atan2(x, -y), kTwoPi);
}

float AngleOf(const SSokobanPos& d)
{
    return AngleOf(float(d.column), float(d.row));
}

bool Pushable(const std::shared_ptr<CSokobanObject>& occupant, const std::shared_ptr<CSokobanPlayer>& player)
{
    // The player carries the same movable flag as the other pieces, true by default, so it has to
    // be excluded by identity or it could be taken for a piece it pushes itself.
    return occupant && occupant->m_IsMovable &&
           occupant.get() != static_cast<const CSokobanObject*>(player.get());
}

} // namespace SokobanMoves

// Turns a gesture into a path without starting it: true means m_path now holds the cells from the
// player's cell onwards. Cells are appended, so m_path must be empty on entry, and each refusal
// leaves it as it was.
bool CSokobanBoard::RequestMove(const std::shared_ptr<CSokobanCell>& fromCell,
                                const std::shared_ptr<CSokobanCell>& to)
{
    using namespace SokobanMoves;
    std::shared_ptr<CSokobanPlayer> player = GetPlayer();
    if (m_moving || !fromCell || !to || !player)
        return false;
    const std::shared_ptr<CSokobanCell> playerCell = PlayerCell();
    std::shared_ptr<CSokobanCell> from = fromCell;
    if (from == to) {
        if (!from->IsFree())
            return false;
        from = playerCell; // a drag that stays on one free cell is a tap on it
    }
    if (!from)
        return false;
    if (from == playerCell) {
        // A neighbouring piece needs its own two-cell path, because FindPath never enters an
        // occupied cell and would refuse it.
        if (to->IsAdjacentTo(*from) && to->HasMovableOccupant() && CanPush(from, to)) {
            m_path.push_back(from);
            m_path.push_back(to);
            return true;
        }
        return FindPath(from, to, m_path, true);
    }
    // A drag from a piece along its row or column: the player walks behind it and pushes it along.
    if (!from->HasMovableOccupant())
        return false;
    const SSokobanPos d = to->m_position - from->m_position;
    // Exactly one of the two differences must be non-zero; diagonal drags are refused, and n below
    // is then the number of cells to push.
    if ((d.column == 0) == (d.row == 0))
        return false;
    int n = std::abs(d.column) + std::abs(d.row);
    const SSokobanPos step{d.column / n, d.row / n};
    const std::shared_ptr<CSokobanCell> stand = GetNeighbourCell(*from, step * -1);
    if (!CanPush(stand, from))
        return false;
    CellList approach;
    // The player either stands behind the piece already or must be able to walk there. The
    // approach goes into a local list, so a refusal further down leaves m_path untouched.
    if (stand == playerCell)
        approach.push_back(stand);
    else if (!stand->IsFree() || !FindPath(playerCell, stand, approach, true))
        return false;
    for (int j = 1; j <= n; ++j) {
        std::shared_ptr<CSokobanCell> cell = GetCell(from->m_position + step * j);
        // The player's present cell does not block the push, since the player will have left it
        // for the cell behind the piece by the time the piece gets there.
        if (!cell || (!cell->IsFree() && !cell->HasOccupantOfType(CSokobanObject::kPlayer)))
            return false;
        if (cell->IsThreatened()) {
            n = j; // the push ends in the first threatened cell
            break;
        }
    }
    // The player stops one cell short of the piece. A piece dragged from (3, 2) to (5, 2) gives n
    // = 2: the approach ends on (2, 2), then (3, 2) and (4, 2) follow, and the piece lands on (5,
    // 2).
    m_path.insert(m_path.end(), approach.begin(), approach.end());
    for (int k = 0; k < n; ++k)
        m_path.push_back(GetCell(from->m_position + step * k));
    return true;
}

// Tests a push of one cell, away from stand. RequestMove checks the further cells of a longer drag
// itself, and relies on this call to reject a missing cell behind the piece.
bool CSokobanBoard::CanPush(const std::shared_ptr<CSokobanCell>& stand,
                            const std::shared_ptr<CSokobanCell>& pushed)
{
    if (!stand || !pushed)
        return false;
    if (!pushed->GetOccupant() && pushed->IsThreatened())
        return false;
    const SSokobanPos d = pushed->m_position - stand->m_position;
    const int m = std::abs(d.column) + std::abs(d.row);
    if (m < 1)
        return true;
    const std::shared_ptr<CSokobanCell> next =
        GetCell(pushed->m_position + SSokobanPos{d.column / m, d.row / m});
    if (!next)
        return false;
    // The cell beyond must be walkable and empty, except that the player may be standing on it.
    if ((!next->m_walkable || next->GetOccupant()) && !next->HasOccupantOfType(CSokobanObject::kPlayer))
        return false;
    const std::shared_ptr<CSokobanObject> occupant = pushed->GetOccupant();
    if (occupant && pushed->m_IsMovable && pushed->IsThreatened()) {
        // Would the piece, pushed on, leave its cell safe? Tried on the occupancy alone, then put back.
        next->SetOccupant(occupant);
        pushed->SetOccupant(nullptr);
        const bool stillThreatened = pushed->IsThreatened();
        pushed->SetOccupant(occupant);
        next->SetOccupant(nullptr);
        if (!stillThreatened)
            return false;
    }
    return true;
}

// Runs Dijkstra's algorithm over the four neighbours of each cell. The start may be occupied, as
// only neighbours are tested, but an occupied goal is never reached. On success the route is
// appended to the list; on failure the list is unchanged.
bool CSokobanBoard::FindPath(const std::shared_ptr<CSokobanCell>& from,
                             const std::shared_ptr<CSokobanCell>& to,
                             std::vector<std::shared_ptr<CSokobanCell>>& list, bool includeStart) const
{
    if (!from || !to)
        return false;
    const CellList cells = LiveCells();
    std::unordered_map<const CSokobanCell*, size_t> indexOf;
    for (size_t i = 0; i < cells.size(); ++i)
        indexOf.emplace(cells[i].get(), i);
    const auto start = indexOf.find(from.get()), goal = indexOf.find(to.get());
    if (start == indexOf.end() || goal == indexOf.end())
        return false;
    std::vector<float> distance(cells.size(), FLT_MAX);
    std::vector<int> previous(cells.size(), -1);
    std::vector<bool> visited(cells.size(), false);
    // Cells of equal distance are taken in the order of the cell list.
    using Entry = std::pair<float, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    distance[start->second] = 0.0f;
    open.emplace(0.0f, start->second);
    // One threatened cell costs more than any route through safe cells: on an 8 by 6 board it
    // costs 49, while a safe route has at most 47 steps. Such a cell is therefore entered only
    // when no safe way exists.
    const float threatenedCost = float(m_columns) * float(m_rows) + 1.0f;
    static const SSokobanPos kNeighbours[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    bool reached = false;
    while (!open.empty()) {
        const auto [d, picked] = open.top();
        open.pop();
        // A cell is queued again whenever a cheaper way to it turns up, so outdated entries are
        // dropped here.
        if (visited[picked] || d > distance[picked])
            continue;
        if (picked == goal->second) {
            reached = true;
            break;
        }
        visited[picked] = true;
        for (const SSokobanPos& offset : kNeighbours) {
            std::shared_ptr<CSokobanCell> neighbour = GetCell(cells[picked]->m_position + offset);
            if (!neighbour || !neighbour->m_walkable || neighbour->GetOccupant())
                continue;
            const auto at = indexOf.find(neighbour.get());
            if (at == indexOf.end() || visited[at->second])
                continue;
            const float cost = neighbour->IsThreatened() ? threatenedCost : 1.0f;
            if (distance[picked] + cost < distance[at->second]) {
                distance[at->second] = distance[picked] + cost;
                previous[at->second] = int(picked);
                open.emplace(distance[at->second], at->second);
            }
        }
    }
    if (!reached)
        return false;
    // The route is collected from goal to start, and only the part added here is reversed; cells
    // already in the list keep their order.
    const size_t first = list.size();
    for (int i = int(goal->second); i != int(start->second); i = previous[size_t(i)])
        list.push_back(cells[size_t(i)]);
    if (includeStart)
        list.push_back(from);
    std::reverse(list.begin() + std::ptrdiff_t(first), list.end());
    return true;
}

void CSokobanBoard::BeginPush(const std::shared_ptr<CSokobanObject>& piece)
{
    // Set before the events fire, so that their handlers already find the push running.
    m_pushed = piece;
    piece->FireNamed("OnPushBegin");
    if (std::shared_ptr<CSokobanPlayer> player = GetPlayer())
        player->FireNamed("OnPushBegin");
}

void CSokobanBoard::EndPush()
{
    // The piece is taken out of m_pushed before the events fire: a handler that leads back here
    // finds no push to end twice, and the local pointer keeps the piece alive meanwhile.
    std::shared_ptr<CSokobanObject> pushed = std::move(m_pushed);
    m_pushed.reset();
    if (!pushed)
        return;
    pushed->FireNamed("OnPushEnd");
    if (std::shared_ptr<CSokobanPlayer> player = GetPlayer())
        player->FireNamed("OnPushEnd");
}

// Starts the path left by RequestMove, with the player put on its first cell. A path of one cell
// gets no direction, and the next UpdateMovement finishes it at once.
void CSokobanBoard::StartNextStep()
{
    std::shared_ptr<CSokobanPlayer> player = GetPlayer();
    if (m_path.empty() || m_moving || !player)
        return;
    SetObjectCell(player, m_path[0], false);
    m_stepProgress = m_turnProgress = 0.0f;
    m_pathIndex = 0;
    m_moving = true;
    m_turning = m_stepBack = false;
    if (m_path.size() >= 2) {
        m_stepDirection = m_path[1]->m_position - m_path[0]->m_position;
        // Only the first step can need a turn on the spot; later changes of direction are rounded
        // by the smoothed path.
        m_turning = !(m_stepDirection == m_lastDirection);
    } else {
        m_stepDirection = {0, 0};
    }
    m_facingAngle = SokobanMoves::AngleOf(m_lastDirection);
    player->FireNamed("OnMoveBegin");
}

// The curve is a chain of cubic Bezier pieces, each running from the midpoint before a cell to the
// midpoint after it. One step covers the second half of one piece and the first half of the next.
// Corners are cut: with centres (0, 0), (1, 0) and (1, 1), the point at the middle cell is (0.875,
// 0.125).
void CSokobanBoard::GetPathPoint(int index, float t, vec2& point, vec2& tangent) const
{
    point = tangent = vec2{0.0f, 0.0f};
    const int n = int(m_path.size());
    if (n < 2 || index < 0 || index >= n)
        return;
    auto centre = [this](int k) { return m_path[size_t(k)]->m_centre; };
    const vec2 p = centre(index);
    // Missing neighbours at either end are mirrored through the end cell, which makes the curve
    // straight there, so a walk starts and ends exactly on a cell centre.
    const vec2 prev = index > 0 ? centre(index - 1) : p * 2.0f - centre(1);
    const vec2 next = index + 1 < n ? centre(index + 1) : p + (p - prev);
    const vec2 next2 = index + 2 < n ? centre(index + 2) : next + (next - p);
    vec2 s, e, c1, c2;
    float u;
    // Both halves meet at the midpoint between this cell and the next with the same tangent, so
    // neither position nor facing jumps at t = 0.5.
    if (t < 0.5f) {
        s = (prev + p) * 0.5f;
        e = (p + next) * 0.5f;
        c1 = s + (p - prev) * (1.0f / 3.0f);
        c2 = e - (next - p) * (1.0f / 3.0f);
        u = t + 0.5f;
    } else {
        s = (p + next) * 0.5f;
        e = (next + next2) * 0.5f;
        c1 = s + (next - p) * (1.0f / 3.0f);
        c2 = e - (next2 - next) * (1.0f / 3.0f);
        u = t - 0.5f;
    }
    const float v = 1.0f - u;
    point = s * (v * v * v) + c1 * (3.0f * v * v * u) + c2 * (3.0f * v * u * u) + e * (u * u * u);
    tangent = (c1 - s) * (3.0f * v * v) + (c2 - c1) * (6.0f * v * u) + (e - c2) * (3.0f * u * u);
}

// Plays one frame, first the turn and then the walk. A path with no step left, or a missing
// player, ends the move.
void CSokobanBoard::UpdateMovement(float dt)
{
    using namespace SokobanMoves;
    if (!m_moving)
        return;
    std::shared_ptr<CSokobanPlayer> player = GetPlayer();
    if (!player || m_path.size() < 2 || m_pathIndex < 0 || size_t(m_pathIndex) + 1 >= m_path.size()) {
        FinishMove();
        return;
    }
    if (m_turning) {
        // Progress is a share of the whole turn, so a quarter and a half turn take equally long:
        // 0.1 seconds at speed 10.
        const float t = dt * m_RotationSpeed;
        if (!(t > 0.0f))
            return;
        const float a0 = AngleOf(m_lastDirection), a1 = AngleOf(m_stepDirection);
        const float p = m_turnProgress + t;
        if (p < 1.0f) {
            // From left (minus a quarter) to down (half a turn) the difference is three quarters,
            // which becomes minus a quarter. An exact half turn also becomes negative.
            float delta = std::fmod(a1 - a0 + kTwoPi, kTwoPi);
            if (delta >= kPi)
                delta -= kTwoPi; // the short way round
            m_turnProgress = p;
            m_facingAngle = a0 + delta * p;
            MoveObjectToGridPos(player, m_path[0]->m_position, false);
            return;
        }
        m_lastDirection = m_stepDirection;
        m_turning = false;
        m_turnProgress = 1.0f;
        m_facingAngle = a1;
        MoveObjectToGridPos(player, m_path[0]->m_position, false);
        // Time left over from the turn goes into walking. At speed 10 a frame of 0.15 seconds
        // gives p = 1.5, leaving 0.05 seconds.
        dt = (p - 1.0f) / m_RotationSpeed;
    }
    float distance = m_WalkSpeed * dt;
    // Distance is counted in cells, and each round crosses at most one, so a long frame still
    // visits each cell with its threat test, push and events.
    while (distance > 0.0f && m_moving) {
        const std::shared_ptr<CSokobanCell> cur = m_path[size_t(m_pathIndex)];
        if (!m_stepBack && size_t(m_pathIndex) + 1 < m_path.size()) {
            const std::shared_ptr<CSokobanCell> next = m_path[size_t(m_pathIndex) + 1];
            if (next->IsThreatened()) {
                bool shielded = false;
                const std::shared_ptr<CSokobanObject> occupant = next->GetOccupant();
                const std::shared_ptr<CSokobanCell> beyond =
                    GetCell(next->m_position + (next->m_position - cur->m_position));
                if (Pushable(occupant, player) && beyond) {
                    // Would the pushed piece shield the cell? Tried without the trap check, then put back.
                    const std::shared_ptr<CSokobanObject> beyondOccupant = beyond->GetOccupant();
                    // A cell holds one occupant, so the far cell is emptied before the trial and
                    // refilled last. Skipping the trap check keeps the trial from triggering
                    // traps.
                    if (beyondOccupant)
                        LiftObject(beyondOccupant);
                    LiftObject(occupant);
                    SetObjectCell(occupant, beyond, true);
                    shielded = !next->IsThreatened();
                    LiftObject(occupant);
                    SetObjectCell(occupant, next, true);
                    if (beyondOccupant)
                        SetObjectCell(beyondOccupant, beyond, true);
                }
                if (!shielded) {
                    // Into the threatened cell and straight back.
                    m_path.resize(size_t(m_pathIndex) + 2);
                    m_path.push_back(cur);
                    m_stepBack = true;
                }
            }
        }
        const float p = m_stepProgress + distance;
        if (p >= 1.0f) {
            ++m_pathIndex;
            const std::shared_ptr<CSokobanCell> reached = m_path[size_t(m_pathIndex)];
            m_stepDirection = reached->m_position - m_path[size_t(m_pathIndex) - 1]->m_position;
            // A frame long enough to cross the whole step never reaches the partial step below, so
            // the push has to begin here as well.
            if (!m_pushed && Pushable(reached->GetOccupant(), player))
                BeginPush(reached->GetOccupant());
            if (size_t(m_pathIndex) + 1 == m_path.size()) {
                // A long frame may cross the last step whole: the player still ends on the last cell.
                MoveObjectToGridPos(player, reached->m_position, false);
                FinishMove();
                return;
            }
            distance = p - 1.0f;
            m_stepProgress = 0.0f;
            vec2 point, tangent;
            GetPathPoint(m_pathIndex, 0.0f, point, tangent);
            m_facingAngle = AngleOf(tangent.x, tangent.y);
            MoveObjectToPoint(player, point, false);
            if (m_pushed)
                MoveObjectToGridPos(m_pushed, reached->m_position + m_stepDirection, false);
            const SSokobanPos following = m_path[size_t(m_pathIndex) + 1]->m_position - reached->m_position;
            // A piece is pushed only straight ahead; when the path bends or turns back, it stays
            // where it is and the player goes on alone.
            if (!(following == m_stepDirection)) {
                if (m_pushed)
                    EndPush();
                if (following == m_stepDirection * -1 && m_stepBack) {
                    for (const std::shared_ptr<CSokobanTrap>& trap : LiveTraps())
                        if (trap->m_active && trap->Reaches(reached->m_position)) {
                            trap->ScarePlayer();
                            break;
                        }
                    player->FireNamed("OnEscape");
                }
            }
            continue;
        }
        m_stepProgress = p;
        const std::shared_ptr<CSokobanCell> next = m_path[size_t(m_pathIndex) + 1];
        m_stepDirection = next->m_position - cur->m_position;
        if (!m_pushed && Pushable(next->GetOccupant(), player))
            BeginPush(next->GetOccupant());
        vec2 point, tangent;
        GetPathPoint(m_pathIndex, p, point, tangent);
        tangent.Normalize();
        m_facingAngle = AngleOf(tangent.x * m_cellSize.x, tangent.y * m_cellSize.y);
        MoveObjectToPoint(player, point, false);
        // The piece slides on the straight line between centres, one cell ahead: at p = 0.25 it is
        // 1.25 cells from the current centre.
        if (m_pushed)
            MoveObjectToPoint(m_pushed, cur->m_centre + (next->m_centre - cur->m_centre) * (p + 1.0f), false);
        return;
    }
}

void CSokobanBoard::TakeSavedFacing()
{
    if (!m_FacingSaved)
        return;
    const SSokobanPos saved{m_SavedFacingX, m_SavedFacingY};
    // Only a step of one cell is a direction; anything else in a save keeps the start's facing.
    if (std::abs(saved.column) + std::abs(saved.row) != 1)
        return;
    // StartNextStep compares the next step with this direction, so restoring it also decides
    // whether the first walk after a load begins with a turn.
    m_lastDirection = saved;
    m_facingAngle = SokobanMoves::AngleOf(m_lastDirection);
}

// A walk to the final cell started by FinishMove sets m_moving again, so the same loop plays that
// too.
void CSokobanBoard::LandMove()
{
    // A second a round: a turn ends within one, and a walk takes as many cells as its speed; a path is no
    // longer than the board has cells, and each step back adds one.
    for (int round = 0; round < int(2 * SSokobanBoardLayout::kMaxSide) && m_moving; ++round)
        UpdateMovement(1.0f);
    FinishMove();
}

// Settles the player on the cell it has reached, and a pushed piece one cell beyond, before
// testing for the solution. Does nothing when no move is running.
void CSokobanBoard::FinishMove()
{
    if (!m_moving)
        return;
    std::shared_ptr<CSokobanPlayer> player = GetPlayer();
    if (player) {
        SetObjectCell(player, GetCell(player->m_position), false);
        if (m_pushed)
            MoveObjectToGridPos(m_pushed, player->m_position + m_stepDirection, false);
    }
    // After a step back the last two cells run out of the threatened cell, so the player ends
    // facing away from it.
    if (m_path.size() >= 2)
        m_lastDirection = m_path.back()->m_position - m_path[m_path.size() - 2]->m_position;
    m_facingAngle = SokobanMoves::AngleOf(m_lastDirection);
    m_path.clear();
    if (m_pushed)
        EndPush();
    // Taken before the solution test, so only the move that solves the board starts the extra
    // walk. When that walk ends this is true, and the code goes on to the closing events.
    const bool doneBefore = m_locked || m_solved;
    if (!m_solved && !m_pieces.empty() && !m_cells.empty())
        m_solved = IsSolved();
    m_moving = m_turning = m_stepBack = false;
    if ((m_locked || m_solved) && !doneBefore) {
        std::shared_ptr<CSokobanCell> final;
        for (const std::shared_ptr<CSokobanCell>& cell : LiveCells())
            if (cell->m_IsFinal) {
                final = cell;
                break;
            }
        if (final) {
            m_stepProgress = m_turnProgress = 0.0f;
            // If the player already stands on the final cell, or cannot reach it, the request is
            // refused and the move closes right away.
            m_pathIndex = 0;
            // The walk to the final cell: no turn first, no "OnMoveBegin"; the end of this move waits for it.
            if (RequestMove(PlayerCell(), final)) {
                m_moving = true;
                return;
            }
        }
    }
    if (player)
        player->FireNamed("OnMoveEnd");
    for (const std::shared_ptr<CSokobanTrap>& trap : LiveTraps())
        if (trap->m_active)
            trap->Attack();
    // Announced after the traps' attacks, and only once, however many moves follow on a solved
    // board.
    if (m_solved && !m_solvedAnnounced) {
        m_solvedAnnounced = true;
        FireNamed("OnSolved");
    }
}

} // namespace Tovik
