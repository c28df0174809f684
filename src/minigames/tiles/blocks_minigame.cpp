// The blocks minigame: the blocks' drags along the open segments of their pathpoint (never onto another
// block or an occupied pathpoint), their turns round a rotator, the rotators' quarter turns with their
// stops, direction changes and open pathpoint, the game's collection of the whole map's pieces, the win
// test after every drag and every turn, the skip and the binding blocks.
#include "minigames/tiles/blocks_minigame.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/pathpoint.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace Blocks {

// Moves blocks in two ways, by drags along pathpoint segments and by rotators that carry them
// round, and tests for a win after both. InitGame collects the pieces and hands blocks and
// rotators a link to the game, without which they ignore input. A click gives a rotator and the
// blocks at its pathpoints the same angle, and each piece then works it off in its own Update. A
// rotator's end of turn also decides which of its pathpoints is open, and so where blocks can be
// dragged next. CheckWin waits until no rotator is turning.
constexpr float kPi = 3.1415927f;
// A drag follows the pointer only within this of an open segment, and never jumps this far at once.
constexpr float kDragReach = 60.0f;

float Distance(const vec2& a, const vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Enough for comparing distances, and it avoids the root.
float DistanceSquared(const vec2& a, const vec2& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Degrees of a rotation (radians) rounded half up, brought into 0 .. 359.
int WholeDegrees(float rotation)
{
    // Half a degree is added before the floor, so 359.7 becomes 360 and then 0. A rotation of -90
    // gives -89.5, floors to -90 and comes out as 270.
    const float degrees = rotation * 180.0f / kPi + 0.5f;
    int whole = int(std::floor(degrees));
    whole %= 360;
    return whole < 0 ? whole + 360 : whole;
}

// A missing pathpoint counts as closed. Rotators close theirs through the same NoInput flag in
// UpdatePathpointAccess.
bool IsOpen(const std::shared_ptr<CPathpoint>& pathpoint)
{
    return pathpoint && !pathpoint->GetNoInput();
}

// Returns strong references in list order, so the pieces stay alive while a caller loops over
// them, even if the loop's calls change the member list.
template <class T> std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> out;
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            out.push_back(object);
    return out;
}

} // namespace Blocks

// ---- CBlock ---------------------------------------------------------------------------------------------

CBlock::CBlock() = default;
CBlock::~CBlock() = default;

void CBlock::PostLoad()
{
    CPanel::PostLoad();
    // A block loaded with part of a turn left is somewhere on its arc, so it must not be snapped
    // back to its start pathpoint.
    if (m_AngleToRotate > 0.0f)
        return;
    if (std::shared_ptr<CPathpoint> at = m_StartPathpoint.Lock())
        SetWorldPosition(at->GetWorldPosition());
}

void CBlock::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

bool CBlock::IsOnPathpoint(const std::shared_ptr<CPathpoint>& pathpoint)
{
    // The null test matters: an unset start pathpoint also locks to null and would otherwise match
    // a null argument.
    return pathpoint && m_StartPathpoint.Lock() == pathpoint;
}

// Looks only at the current pathpoint and its open neighbours, so a long drag moves on one
// pathpoint at a time as DragUpdate stores each result. On a tie the current one stays, because
// only a smaller distance replaces it.
std::shared_ptr<CPathpoint> CBlock::FindNearestPathpoint(const vec2& point)
{
    std::shared_ptr<CPathpoint> current = m_StartPathpoint.Lock();
    if (!current)
        return nullptr;
    std::shared_ptr<CPathpoint> best = current;
    float bestDistance = Blocks::DistanceSquared(current->GetWorldPosition(), point);
    for (int i = 0; i < current->GetNextPathpointCount(); ++i) {
        std::shared_ptr<CPathpoint> next = current->GetNextPathpoint(i);
        if (!Blocks::IsOpen(next))
            continue;
        const float distance = Blocks::DistanceSquared(next->GetWorldPosition(), point);
        if (distance < bestDistance) {
            best = next;
            bestDistance = distance;
        }
    }
    return best;
}

vec2 CBlock::ProjectOnPaths(const vec2& point)
{
    std::shared_ptr<CPathpoint> current = m_StartPathpoint.Lock();
    if (!current)
        return point;
    const vec2 from = current->GetWorldPosition();
    // The current pathpoint is the starting candidate, so a block whose neighbours are all closed
    // stays on it.
    vec2 best = from;
    for (int i = 0; i < current->GetNextPathpointCount(); ++i) {
        std::shared_ptr<CPathpoint> next = current->GetNextPathpoint(i);
        if (!Blocks::IsOpen(next))
            continue;
        const vec2 onSegment = ClosestPointOnSegment(point, from, next->GetWorldPosition());
        if (Blocks::Distance(onSegment, point) < Blocks::Distance(best, point))
            best = onSegment;
    }
    return best;
}

void CBlock::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CBlocksMinigame> game = m_minigame.lock();
    // While a rotator turns, blocks may be riding on it and the open pathpoint is about to change,
    // so no drag begins.
    if (game && !game->IsAnyRotatorTurning())
        m_dragged = true;
}

// The widget's own drag hooks, which put it at the pointer, are not run: the block keeps to its segments.
void CBlock::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CBlocksMinigame> game = m_minigame.lock();
    // A refused DragStart leaves m_dragged false, which makes the rest of that drag do nothing.
    if (!m_dragged || !info || !game || !m_StartPathpoint.Lock())
        return;
    const vec2 point = info->position;
    std::shared_ptr<CPathpoint> best = FindNearestPathpoint(point);
    if (!best)
        return;
    // With the block's pathpoint at (0,0) and open neighbours at (100,0) and (0,100), a pointer at
    // (70,20) puts the block at (70,0). The nearest pathpoint is then (100,0), and the next update
    // works from that one's segments.
    const vec2 onPaths = ProjectOnPaths(point);
    const vec2 old = GetWorldPosition();
    // The first test drops a pointer too far from the paths, the second a leap from the block's
    // present place, for example onto another branch. Exactly 60 is already too far.
    if (!(Blocks::Distance(onPaths, point) < Blocks::kDragReach) ||
        !(Blocks::Distance(onPaths, old) < Blocks::kDragReach))
        return;
    // The move is made first because the overlap test reads the block's own corners; a collision
    // puts the old position back and leaves m_StartPathpoint alone.
    SetWorldPosition(onPaths);
    std::shared_ptr<CBlock> self = CastByClassDescriptor<CBlock>(GetSelf());
    std::shared_ptr<CBlock> other = game->FindBlockAt(best);
    if (game->IsOverlappingAnotherBlock(self) || (other && other != self))
        SetWorldPosition(old);
    else
        m_StartPathpoint = best;
}

void CBlock::DragEnd(SDragGestureEventInfo*)
{
    std::shared_ptr<CPathpoint> current = m_StartPathpoint.Lock();
    if (!m_dragged || !current)
        return;
    SetWorldPosition(current->GetWorldPosition());
    // Cleared before CheckWin, since IsCorrect rejects a block that is still being dragged.
    m_dragged = false;
    if (std::shared_ptr<CBlocksMinigame> game = m_minigame.lock())
        game->CheckWin();
}

void CBlock::StartOrbit(float angle, const vec2& centre, const std::shared_ptr<CPathpoint>& next,
                        bool counterclockwise)
{
    m_AngleToRotate = angle;
    SetPivotInCenter(false);
    // The pivot moves onto the turn's centre (the block keeps its place), so turning the block carries it
    // round that centre.
    const vec2 at = GetWorldPosition();
    // The offset to the centre is turned into the block's own axes because the pivot is kept in
    // them, and the block may already be rotated.
    const vec2 towards = WorldVectorToLocal(vec2{centre.x - at.x, centre.y - at.y});
    SetPivot(vec2{GetPivot().x + towards.x, GetPivot().y + towards.y});
    if (next)
        m_NextPathpoint = next;
    else
        m_NextPathpoint.Reset();
    // The direction is copied, so a rotator that flips its direction at the end of its turn does
    // not affect a block still finishing its own.
    m_counterclockwise = counterclockwise;
}

void CBlock::EndTurn()
{
    SetPivotInCenter(true);
    // During the turn m_StartPathpoint still names the pathpoint the block left; only here does
    // the block count as standing on the stop.
    m_StartPathpoint = m_NextPathpoint;
    // On the stop's pathpoint exactly, so that the steps' rounding does not add up over many turns.
    if (std::shared_ptr<CPathpoint> at = m_StartPathpoint.Lock())
        SetWorldPosition(at->GetWorldPosition());
    // If the rotator is still turning, this check returns early and the one in the rotator's
    // EndTurn does the work; the order of the two updates therefore does not matter.
    if (std::shared_ptr<CBlocksMinigame> game = m_minigame.lock())
        game->CheckWin();
}

void CBlock::Update(float dt)
{
    CPanel::Update(dt);
    if (m_AngleToRotate <= 0.0f)
        return;
    // Pi radians per second is 180 degrees per second, so a quarter turn takes half a second. The
    // cap makes the last step equal to the rest, which brings the angle to exactly zero and ends
    // the turn.
    const float step = std::min(dt * Blocks::kPi, m_AngleToRotate);
    m_AngleToRotate -= step;
    Rotate(m_counterclockwise ? -step : step);
    if (m_AngleToRotate <= 0.0f)
        EndTurn();
}

bool CBlock::IsCorrect()
{
    // Pathpoints are compared by identity, not by position, so a block lying at the right spot but
    // registered elsewhere is not correct.
    if (m_dragged || IsTurning() || m_StartPathpoint.Lock() != m_CorrectPathpoint.Lock())
        return false;
    // A "Correct rotation" outside 0 .. 359 is never met.
    return Blocks::WholeDegrees(GetRotation()) == m_CorrectRotation;
}

void CBlock::PlaceCorrectly()
{
    std::shared_ptr<CPathpoint> correct = m_CorrectPathpoint.Lock();
    // A block without a correct pathpoint is left as it is.
    if (!correct)
        return;
    if (IsTurning()) {
        // With the angle left standing, Update would carry on turning and EndTurn would then move
        // the block to m_NextPathpoint. The pivot StartOrbit shifted is centred again here because
        // EndTurn will not run.
        m_AngleToRotate = 0.0f;
        SetPivotInCenter(true);
    }
    m_dragged = false;
    m_StartPathpoint = correct;
    SetWorldPosition(correct->GetWorldPosition());
    SetRotation(float(m_CorrectRotation) * Blocks::kPi / 180.0f);
}

// ---- CBlocksRotator -----------------------------------------------------------------------------------

CBlocksRotator::CBlocksRotator() = default;
CBlocksRotator::~CBlocksRotator() = default;

void CBlocksRotator::PostLoad()
{
    CPanel::PostLoad();
    m_stepsLeft = m_StepsToChangeRotation;
    // Only multiples of 90 can match a side, so 45 is reset to 0 along with the visible rotation.
    // Values such as -90 or 450 pass, and the methods that read them bring them into range.
    if (m_RotatorAngle % 90 != 0) {
        m_RotatorAngle = 0;
        SetRotation(0.0f);
    }
}

// Zero is the top and angles grow clockwise. The argument must already be one of the four values;
// 360 or -90 would give null.
std::shared_ptr<CPathpoint> CBlocksRotator::PathpointAt(int degrees)
{
    switch (degrees) {
    case 0:
        return m_TopConnectedPathpoint.Lock();
    case 90:
        return m_RightConnectedPathpoint.Lock();
    case 180:
        return m_BottomConnectedPathpoint.Lock();
    case 270:
        return m_LeftConnectedPathpoint.Lock();
    default:
        return nullptr;
    }
}

// Walks in quarter steps from the given angle to the next side that has a pathpoint. Facing 0 with
// only top and bottom connected, a clockwise walk skips 90 and stops at 180, so the turn is 180.
// The fourth step comes back to the start, so a single connected side gives a full turn of 360.
int CBlocksRotator::GetStopAngle(int angle)
{
    int n = ((angle % 360) + 360) % 360;
    for (int steps = 1; steps <= 4; ++steps) {
        n = ((m_CounterclockwiseRotation ? n - 90 : n + 90) % 360 + 360) % 360;
        if (PathpointAt(n))
            return 90 * steps;
    }
    return 360;
}

// Repeats the walk of GetStopAngle and returns the pathpoint instead of the angle. The two loops
// must be changed together, or blocks would be registered at a stop the rotator does not turn to.
std::shared_ptr<CPathpoint> CBlocksRotator::GetStopPathpoint(int angle)
{
    int n = ((angle % 360) + 360) % 360;
    for (int steps = 1; steps <= 4; ++steps) {
        n = ((m_CounterclockwiseRotation ? n - 90 : n + 90) % 360 + 360) % 360;
        if (std::shared_ptr<CPathpoint> stop = PathpointAt(n))
            return stop;
    }
    return nullptr;
}

void CBlocksRotator::UpdatePathpointAccess()
{
    // All four are closed first and the facing one is opened afterwards. If the facing side has no
    // pathpoint, none of the rotator's pathpoints is open.
    for (reference_ptr<CPathpoint>* field : {&m_TopConnectedPathpoint, &m_BottomConnectedPathpoint,
                                             &m_LeftConnectedPathpoint, &m_RightConnectedPathpoint})
        if (std::shared_ptr<CPathpoint> pathpoint = field->Lock())
            pathpoint->SetNoInput(true);
    const int facing = ((m_RotatorAngle % 360) + 360) % 360;
    if (std::shared_ptr<CPathpoint> open = PathpointAt(facing))
        open->SetNoInput(false);
}

void CBlocksRotator::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_TAP);
}

void CBlocksRotator::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CBlocksMinigame> game = m_minigame.lock();
    // Clicks during a turn are ignored, so a running angle is never overwritten.
    if ((kind != kClickLeft && kind != kClickTouch) || !game || IsTurning())
        return;
    m_AngleToRotate = float(GetStopAngle(m_RotatorAngle)) * Blocks::kPi / 180.0f;
    std::shared_ptr<CPathpoint> stop = GetStopPathpoint(m_RotatorAngle);
    // The count reaches zero at the turn that flips the direction and is refilled here, at the
    // start of the next one.
    if (m_stepsLeft == 0)
        m_stepsLeft = m_StepsToChangeRotation;
    // Blocks on any of the four sides are taken along, not only one on the open side. They get the
    // rotator's own angle, centre and direction and turn at the same speed, so they keep pace with
    // it.
    for (int degrees : {0, 90, 180, 270})
        if (std::shared_ptr<CPathpoint> pathpoint = PathpointAt(degrees))
            if (std::shared_ptr<CBlock> block = game->FindBlockAt(pathpoint))
                block->StartOrbit(m_AngleToRotate, GetWorldPosition(), stop, m_CounterclockwiseRotation);
}

void CBlocksRotator::EndTurn()
{
    // Rounding to whole degrees removes the error left by many small steps; 89.9999 would
    // otherwise truncate to 89 and match no side.
    m_RotatorAngle = int(std::floor(GetRotation() * 180.0f / Blocks::kPi + 0.5f));
    while (m_RotatorAngle < 0)
        m_RotatorAngle += 360;
    if (m_StepsToChangeRotation != 0) {
        // With a setting of 2, the first turn takes the count from 2 to 1 and the second from 1 to
        // 0, and that second turn flips the direction. A setting of 0 skips this block, so the
        // direction stays.
        const uint32_t before = m_stepsLeft;
        if (m_stepsLeft > 0)
            --m_stepsLeft;
        if (before == 1)
            m_CounterclockwiseRotation = !m_CounterclockwiseRotation;
    }
    // Has to follow the new m_RotatorAngle, because the open pathpoint is looked up from it.
    UpdatePathpointAccess();
    if (std::shared_ptr<CBlocksMinigame> game = m_minigame.lock())
        game->CheckWin();
}

void CBlocksRotator::Update(float dt)
{
    CPanel::Update(dt);
    if (m_AngleToRotate <= 0.0f)
        return;
    const float step = std::min(dt * Blocks::kPi, m_AngleToRotate);
    // The direction is read from the member at each step, which works because EndTurn flips it
    // only after the last step has been applied.
    m_AngleToRotate -= step;
    Rotate(m_CounterclockwiseRotation ? -step : step);
    if (m_AngleToRotate <= 0.0f)
        EndTurn();
}

void CBlocksRotator::FinishTurn()
{
    // A rotator at rest must not reach EndTurn, which would count a turn that did not take place
    // and might flip the direction.
    if (!IsTurning())
        return;
    Rotate(m_CounterclockwiseRotation ? -m_AngleToRotate : m_AngleToRotate);
    // Zeroed before EndTurn, so that its CheckWin does not find this rotator still turning.
    m_AngleToRotate = 0.0f;
    EndTurn();
}

// ---- CBlocksMinigame
// ---------------------------------------------------------------------------------------

CBlocksMinigame::CBlocksMinigame() = default;
CBlocksMinigame::~CBlocksMinigame() = default;

void CBlocksMinigame::DetachAll()
{
    m_pathpoints.clear();
    m_blocks.clear();
    m_rotators.clear();
    CBaseMinigame::DetachAll();
}

void CBlocksMinigame::InitGame()
{
    m_pathpoints.clear();
    m_blocks.clear();
    m_rotators.clear();
    // The whole map's pieces, not only the game's subtree.
    CollectInMapOfClass(*this, m_pathpoints);
    CollectInMapOfClass(*this, m_blocks);
    CollectInMapOfClass(*this, m_rotators);
    std::shared_ptr<CBlocksMinigame> self = CastByClassDescriptor<CBlocksMinigame>(GetSelf());
    // Opening comes before the rotators' own pass below; the other way round it would reopen the
    // sides they had just closed.
    for (const auto& pathpoint : Blocks::Live(m_pathpoints))
        pathpoint->SetNoInput(false);
    for (const auto& block : Blocks::Live(m_blocks))
        block->SetMinigame(self);
    for (const auto& rotator : Blocks::Live(m_rotators)) {
        rotator->SetMinigame(self);
        rotator->UpdatePathpointAccess();
    }
}

std::vector<std::shared_ptr<CBlock>> CBlocksMinigame::GetBlocks() const
{
    return Blocks::Live(m_blocks);
}

bool CBlocksMinigame::IsAnyRotatorTurning()
{
    for (const auto& rotator : Blocks::Live(m_rotators))
        if (rotator->IsTurning())
            return true;
    return false;
}

bool CBlocksMinigame::IsOverlappingAnotherBlock(const std::shared_ptr<CBlock>& block)
{
    if (!block)
        return false;
    auto box = [](CBlock& piece, vec2& low, vec2& high) {
        vec2 corners[4];
        piece.GetWorldCorners(corners);
        // Corners 0 and 3 are taken as a diagonal. The minimum and maximum put them in order,
        // since a turned block can have either one on the lower side.
        low = vec2{std::min(corners[0].x, corners[3].x), std::min(corners[0].y, corners[3].y)};
        high = vec2{std::max(corners[0].x, corners[3].x), std::max(corners[0].y, corners[3].y)};
    };
    vec2 low, high;
    box(*block, low, high);
    for (const auto& other : Blocks::Live(m_blocks)) {
        if (other == block)
            continue;
        vec2 otherLow, otherHigh;
        box(*other, otherLow, otherHigh);
        // Boxes that only touch do not overlap.
        const float width = std::min(high.x, otherHigh.x) - std::max(low.x, otherLow.x);
        // A box from 0 to 100 beside one from 100 to 200 shares a width of 0 and is allowed; from
        // 95 to 195 it shares 5, which is an overlap if the height is positive too.
        const float height = std::min(high.y, otherHigh.y) - std::max(low.y, otherLow.y);
        if (width > 0.0f && height > 0.0f)
            return true;
    }
    return false;
}

// Returns the first match in list order, which may be the very block being dragged; DragUpdate
// therefore compares the result with itself.
std::shared_ptr<CBlock> CBlocksMinigame::FindBlockAt(const std::shared_ptr<CPathpoint>& pathpoint)
{
    for (const auto& block : Blocks::Live(m_blocks))
        if (block->IsOnPathpoint(pathpoint))
            return block;
    return nullptr;
}

void CBlocksMinigame::CheckWin()
{
    if (IsInEditorMap() || !IsActive() || IsAnyRotatorTurning())
        return;
    const std::vector<std::shared_ptr<CBlock>> blocks = Blocks::Live(m_blocks);
    // With no blocks the loop below would find nothing wrong and finish the game.
    if (blocks.empty())
        return;
    for (const auto& block : blocks)
        if (!block->IsCorrect())
            return;
    FinishGame();
}

void CBlocksMinigame::FinishGame()
{
    // CheckWin and SolveOnSkip can both arrive here, and the test drops a call made when the game
    // is no longer active.
    if (!IsActive())
        return;
    for (const auto& block : Blocks::Live(m_blocks))
        block->SetNoInput(true);
    for (const auto& rotator : Blocks::Live(m_rotators))
        rotator->SetNoInput(true);
    CBaseMinigame::FinishGame();
}

void CBlocksMinigame::SolveOnSkip()
{
    // Rotators go first, so their angles and open pathpoints are settled before the blocks are
    // placed. Ending a turn also runs CheckWin, which can already finish the game; the blocks are
    // placed all the same.
    for (const auto& rotator : Blocks::Live(m_rotators))
        rotator->FinishTurn();
    for (const auto& block : Blocks::Live(m_blocks))
        block->PlaceCorrectly();
    FinishGame();
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBlock, 0)
{
    bind.Field("Start pathpoint", &CBlock::m_StartPathpoint)
        .Description("Connected Pathpoint that should be used as a start point for this Block.");
    bind.Field("Correct pathpoint", &CBlock::m_CorrectPathpoint)
        .Description("Pathpoint to which player must move the block to finish the game.");
    bind.Field("Correct rotation", &CBlock::m_CorrectRotation)
        .Description(
            "Rotation angle in degrees that must be set for this block to finish the game. Note: you "
            "should use one of these values: 0, 90, 180, 270");
    bind.Field("Next pathpoint", &CBlock::m_NextPathpoint, FIELD_EDITOR_1);
    // PostLoad reads this value to tell a block in mid-turn from one at rest.
    bind.Field("Angle to rotate", &CBlock::m_AngleToRotate, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CBlocksRotator, 0)
{
    // An empty side is what GetStopAngle and GetStopPathpoint step over.
    const char stopNote[] =
        " Note: leave this field empty if you don't want the rotator to stop in this position.";
    bind.Field("Top Connected Pathpoint", &CBlocksRotator::m_TopConnectedPathpoint)
        .Description(std::string("Connected Pathpoint lying in the upper part of the Rotator.") + stopNote);
    bind.Field("Bottom Connected Pathpoint", &CBlocksRotator::m_BottomConnectedPathpoint)
        .Description(std::string("Connected Pathpoint lying in the lower part of the Rotator.") + stopNote);
    bind.Field("Left Connected Pathpoint", &CBlocksRotator::m_LeftConnectedPathpoint)
        .Description(std::string("Connected Pathpoint lying on the left side of the Rotator.") + stopNote);
    bind.Field("Right Connected Pathpoint", &CBlocksRotator::m_RightConnectedPathpoint)
        .Description(std::string("Connected Pathpoint lying on the right side of the Rotator.") + stopNote);
    bind.Field("Counterclockwise Rotation", &CBlocksRotator::m_CounterclockwiseRotation)
        .Description("Select this option if object should rotate counterclockwise. Default is clockwise.");
    bind.Field("Steps To Change Rotation", &CBlocksRotator::m_StepsToChangeRotation)
        .Description(
            "Number of rotations after which the direction of rotation is changed. Note: if default 0 "
            "value is set then the direction of rotation will not be changed.");
    bind.Field("Rotator Angle", &CBlocksRotator::m_RotatorAngle)
        .Description(
            "Rotator start angle in degrees. Note: you should use one of these values: 0, 90, 180, 270");
    bind.Field("Angle to rotate", &CBlocksRotator::m_AngleToRotate, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CBlocksMinigame, 0) {}

} // namespace Tovik
