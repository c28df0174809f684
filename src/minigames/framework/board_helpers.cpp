// Helpers that several minigames share.
#include "minigames/framework/board_helpers.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/forwarders.h"
#include "reflection/rtti_class.h"
#include "widgets/widget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace Tovik {

// Gives board games the pointer and the cursor through the engine, small geometry and index
// arithmetic, repair of loaded field values, and the runner that holds a move until its forwarders
// finish. The free functions keep no state between calls; the Keep functions warn when they had to
// change a value. StepWithWrap is the arithmetic under the wrapped fields, the loaded strip and
// the stepped angle, and FindSnapCell decides for DropWithSnap. CMoveRunner alone carries state:
// BeginMove opens a move, Add collects its forwarders, and Update, called repeatedly, closes it
// and may finish the game.
std::shared_ptr<IInput> MinigameInput()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

std::shared_ptr<CCursor> MinigameCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

std::shared_ptr<IWidgetsInputManager> MinigameWidgetsInputManager()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetWidgetsInputManager() : nullptr;
}

bool IsShownCursorVisible()
{
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    return !cursor || cursor->GetCurrentEntry().visible;
}

vec2 MinigamePointerPosition()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
}

bool IsInEditorMap(const CHierarchyObject& object)
{
    std::shared_ptr<IHierarchy> map = object.GetHierarchy();
    return map && map->IsEditorMode();
}

vec2 ClosestPointOnSegment(const vec2& point, const vec2& a, const vec2& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // The negated test also catches a length that is not a number, and keeps the division below
    // from seeing 0.
    if (!(length2 > 0.0f))
        return a;
    // The point's projection as a fraction of the segment, clamped to its ends: for (0, 0)..(10,
    // 0) the point (4, 3) gives t = 40 / 100 = 0.4 and so (4, 0), while (-5, 0) gives -0.5,
    // clamped to 0, which is a.
    float t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / length2;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return vec2{a.x + t * dx, a.y + t * dy};
}

void DisconnectOwnEvent(CRttiClass& piece, std::string_view event, const std::shared_ptr<CRttiClass>& game,
                        std::initializer_list<std::string_view> functions)
{
    if (!game)
        return;
    for (std::string_view function : functions)
        // One connection at a time: a piece saved by an older set-up may hold the same one twice.
        while (piece.DisconnectTrigger(event, game, std::string(function))) {
        }
}

void RewireOwnEvent(CRttiClass& piece, std::string_view event, const std::shared_ptr<CRttiClass>& game,
                    std::initializer_list<std::string_view> functions, const std::string& function)
{
    // The list may name functions other than the one connected next, so they are cleared first;
    // otherwise the event would go on calling them beside the new one.
    DisconnectOwnEvent(piece, event, game, functions);
    if (game)
        piece.ConnectTriggerOnce(event, game, function);
}

void CollectWidgetsInSubtree(const std::shared_ptr<CHierarchyObject>& root,
                             std::vector<std::shared_ptr<CWidget>>& out)
{
    if (!root)
        return;
    auto found = root->FindObjectsOfClass(CWidget::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i)
        if (auto widget = std::dynamic_pointer_cast<CWidget>(found->GetObjectAt(i)))
            out.push_back(widget);
}

bool IsPointInsideWidget(vec2 point, const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!object)
        return false;
    // The test is made in the object's own space, where a turned or scaled object is a plain
    // rectangle from (0, 0) to (w, h).
    const vec2 local = object->WorldToLocal(point, true);
    const float w = object->GetWidth(), h = object->GetHeight();
    if (!(w > 0.0f) || !(h > 0.0f))
        return false;
    return local.x >= 0.0f && local.x <= w && local.y >= 0.0f && local.y <= h;
}

int StepWithWrap(int index, int step, int count)
{
    if (count <= 0)
        return 0;
    // The sum is made in long long so that index + step cannot overflow an int. The remainder
    // takes the sign of the dividend, hence the correction: index 0, step -1, count 12 gives -1,
    // then 11.
    const long long wrapped = ((long long)index + step) % count;
    return int(wrapped < 0 ? wrapped + count : wrapped);
}

int32_t KeepFieldWrapped(const CHierarchyObject& owner, const char* where, const char* field, int32_t value,
                         int32_t count)
{
    // A round of no states holds the one state 0.
    const int32_t last = std::max(count - 1, 0);
    if (value >= 0 && value <= last)
        return value;
    // A step of 0 only wraps: -1 on a round of 4 becomes 3, and 5 becomes 1.
    const int32_t used = StepWithWrap(value, 0, count);
    WarnFieldOutOfBounds(owner, where, field, value, 0, last, used);
    return used;
}

void KeepLoadedStripOnItself(const CHierarchyObject& owner, const char* where, int32_t& count,
                             int32_t maxCount, bool fromSave, int32_t initial, int32_t& current,
                             int32_t& target)
{
    // The count is repaired before the indices because each wrap below divides by it. maxCount
    // must be at least 1, as std::clamp needs its bounds in order.
    if (count < 1 || count > maxCount) {
        const int32_t used = std::clamp<int32_t>(count, 1, maxCount);
        WarnFieldOutOfBounds(owner, where, "Symbol count", count, 1, maxCount, used);
        count = used;
    }
    // On a first load the saved indices mean nothing and are overwritten without a warning: an
    // initial index of 14 on 12 symbols puts both on 2.
    if (!fromSave) {
        current = target = StepWithWrap(initial, 0, count);
        return;
    }
    // Both indices are wrapped before they are compared, so a current of 12 and a target of 0 on
    // 12 symbols both end on 0 and no slide is left to land.
    for (auto [name, value] : {std::pair{"current", &current}, std::pair{"target", &target}})
        if (*value < 0 || *value >= count) {
            const int32_t used = StepWithWrap(*value, 0, count);
            WarnOfField(
                owner, where, name,
                StringPrintf("%d is outside the %d symbols; %d is used", int(*value), int(count), int(used)));
            *value = used;
        }
    // No slide runs after a load, and a slide starts only from a strip at rest ("current" = "target"): a
    // strip saved in the middle of a slide, or with either index edited alone, would never slide again. Its
    // slide is landed on its target.
    if (current != target) {
        WarnOfField(
            owner, where, "current",
            StringPrintf("%d is not the saved \"target\" %d: the slide is landed on its target; %d is used",
                         int(current), int(target), int(target)));
        current = target;
    }
}

void KeepSavedStateInRange(const CHierarchyObject& owner, const char* where,
                           std::initializer_list<SSavedRange> fields)
{
    for (const SSavedRange& entry : fields) {
        // An entry has one of its two pointers set. The 64-bit range is first cut to what the
        // field's type can hold, so the cast back loses nothing: a high of 5000000000 becomes
        // INT32_MAX here.
        if (entry.signedValue)
            *entry.signedValue = int32_t(KeepFieldWithin(owner, where, entry.field, *entry.signedValue,
                                                         std::max<int64_t>(entry.low, INT32_MIN),
                                                         std::min<int64_t>(entry.high, INT32_MAX)));
        if (entry.unsignedValue)
            *entry.unsignedValue = uint32_t(KeepFieldWithin(owner, where, entry.field, *entry.unsignedValue,
                                                            std::max<int64_t>(entry.low, 0),
                                                            std::min<int64_t>(entry.high, UINT32_MAX)));
    }
}

float KeepFloatFieldWithin(const CHierarchyObject& owner, const char* where, const char* field, float value,
                           float low, float high)
{
    if (value >= low && value <= high)
        return value;
    // A value that is not a number fails the test above and this one too, which is how it ends on
    // low.
    const float used = value > high ? high : low;
    WarnOfField(owner, where, field,
                StringPrintf("%g is outside %g .. %g; %g is used", double(value), double(low), double(high),
                             double(used)));
    return used;
}

float KeepAnimationSpeed(const CHierarchyObject& owner, const char* where, const char* field, float value,
                         float longestMove, float classDefault)
{
    // Speeds of 0 or less pass before the division is reached. The quotient is taken in double, so
    // a tiny speed cannot push it past the range of a float. A longest move of 360 at speed 2
    // takes 180 s, and that is what is held against the limit.
    if (std::isfinite(value) &&
        (value <= 0.0f || double(longestMove) / double(value) <= kLongestAnimationTime))
        return value;
    const std::string what =
        std::isfinite(value)
            ? StringPrintf(
                  "%g is too slow: a move of the board would take %g s, longer than an animation may "
                  "take (%g s)",
                  double(value), double(longestMove) / double(value), double(kLongestAnimationTime))
            : StringPrintf("%g is no speed", double(value));
    WarnOfField(owner, where, field, StringPrintf("%s; %g is used", what.c_str(), double(classDefault)));
    return classDefault;
}

bool KeepRotationInReach(CHierarchyObject2D& object, const char* where)
{
    const float rotation = object.GetRotation();
    if (std::isfinite(rotation) && std::fabs(rotation) <= kWidestRotation)
        return false;
    // std::remainder answers the nearest equivalent angle between -pi and pi: 500 radians is 80
    // turns less about 2.65, so about -2.65 is used.
    const float used =
        std::isfinite(rotation) ? float(std::remainder(double(rotation), 2.0 * std::numbers::pi)) : 0.0f;
    WarnOfField(object, where, "Rotation",
                std::isfinite(rotation)
                    ? StringPrintf("%g is wider than a board turns (%g); wrapped into one turn, %g is used",
                                   double(rotation), double(kWidestRotation), double(used))
                    : StringPrintf("%g is no number; %g is used", double(rotation), double(used)));
    object.SetRotation(used);
    return true;
}

void KeepBoardRotationsInReach(const CHierarchyObject& game, const char* where,
                               std::initializer_list<std::shared_ptr<CHierarchyObject>> roots)
{
    std::vector<std::shared_ptr<CHierarchyObject2D>> objects;
    // The ancestors are walked separately, since a subtree search from the game goes only
    // downwards.
    for (std::shared_ptr<CHierarchyObject> up = game.GetParentObject(); up; up = up->GetParentObject())
        if (std::shared_ptr<CHierarchyObject2D> object = CastByClassDescriptor<CHierarchyObject2D>(up))
            objects.push_back(object);
    const auto collect = [&objects](const std::shared_ptr<CHierarchyObject>& root) {
        // A given root may itself lie in the game's subtree, so an object already listed is passed
        // over. The list looped over is a temporary that lives as long as the loop, which lets its
        // entries be moved out. A null root yields nothing.
        for (std::shared_ptr<CHierarchyObject2D>& object : SubtreeObjectsOfClass<CHierarchyObject2D>(root))
            if (std::find(objects.begin(), objects.end(), object) == objects.end())
                objects.push_back(std::move(object));
    };
    collect(game.GetSelfObject());
    for (const std::shared_ptr<CHierarchyObject>& root : roots)
        collect(root);
    for (const std::shared_ptr<CHierarchyObject2D>& object : objects)
        KeepRotationInReach(*object, where);
}

float SteppedTurnAngle(int index, int count)
{
    if (count <= 0)
        return 0.0f;
    // Wrapping first makes index -1 of 8 give the angle of index 7; index 3 of 8 gives 2 * pi * 3
    // / 8, about 2.36.
    return float(2.0 * std::numbers::pi * double(StepWithWrap(index, 0, count)) / double(count));
}

std::pair<int, int> PointToGridCell(const vec2& point, const vec2& origin, const vec2& cellSize)
{
    if (!(cellSize.x > 0.0f) || !(cellSize.y > 0.0f))
        return {-1, -1};
    // Rounding down, not towards 0, keeps points before the origin out of cell 0: with origin 100
    // and width 50, x = 90 gives -0.2 and so cell -1.
    const float x = std::floor((point.x - origin.x) / cellSize.x);
    const float y = std::floor((point.y - origin.y) / cellSize.y);
    // The bound lies well inside the range of an int, and the negated form also turns away
    // quotients that are not numbers.
    if (!(std::fabs(x) < 1.0e9f) || !(std::fabs(y) < 1.0e9f))
        return {-1, -1};
    return {int(x), int(y)};
}

int FindSnapCell(const vec2& point, const std::vector<vec2>& cells, float radius)
{
    int best = -1;
    float bestDistance2 = radius * radius;
    for (size_t i = 0; i < cells.size(); ++i) {
        const float dx = cells[i].x - point.x, dy = cells[i].y - point.y;
        const float d2 = dx * dx + dy * dy;
        // The first cell may lie exactly on the radius; after that only a strictly nearer one
        // replaces it, so of two equally near cells the lower index wins. With radius 5, a cell 3
        // across and 4 down has d2 = 25 and is taken.
        if (d2 <= bestDistance2 && (best < 0 || d2 < bestDistance2)) {
            best = int(i);
            bestDistance2 = d2;
        }
    }
    return best;
}

int DropWithSnap(CBaseMinigame& game, const std::shared_ptr<CHierarchyObject2D>& piece, const vec2& dropPoint,
                 const std::vector<vec2>& cells, const vec2& home, float radius, float duration)
{
    if (!piece)
        return -1;
    const int cell = FindSnapCell(dropPoint, cells, radius);
    // The cells serve both as snap targets and as destinations, so dropPoint, cells and home must
    // all be in the piece's local space.
    game.AddPathWalkerLocal(piece, cell >= 0 ? cells[size_t(cell)] : home, duration);
    return cell;
}

bool CMoveRunner::BeginMove()
{
    if (m_playing)
        return false;
    m_playing = true;
    m_forwarders.clear();
    return true;
}

void CMoveRunner::Add(const std::shared_ptr<CForwarder>& forwarder)
{
    // Forwarders offered outside a move are ignored, and null ones are kept out so that Update can
    // ask each entry without a test.
    if (m_playing && forwarder)
        m_forwarders.push_back(forwarder);
}

bool CMoveRunner::Update()
{
    if (!m_playing)
        return false;
    // A move to which nothing was added ends at the next Update, as there is no forwarder to wait
    // for.
    for (const std::shared_ptr<CForwarder>& forwarder : m_forwarders)
        if (!forwarder->IsFinished())
            return false;
    // The move is closed before the board and the game are asked, so whatever they run already
    // finds IsBusy false.
    m_playing = false;
    m_forwarders.clear();
    if (m_game.IsActive() && !m_game.IsFinished() && m_solution.IsBoardSolved())
        m_game.FinishGame();
    return true;
}

} // namespace Tovik
