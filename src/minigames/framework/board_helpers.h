// Helpers that several minigames share: the closest point of a segment, the widgets of a subtree, the
// objects of a class in a subtree or in the whole map, the nearest ancestor of a class, the
// point-in-widget test, the stepped turn with wrap, the "set up once since load" guard, drag with snapping,
// the move runner, the game's own event connections and the engine's cursor (the warnings of a field and the
// checks of a float field and an animation's time, in one wording, are hierarchy/field_warnings.h's).
#pragma once

#include "core/math_types.h"
#include "core/weak_link.h"
#include "game/board_kit/board_random.h"
#include "hierarchy/field_warnings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/log.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovik {

class CBaseMinigame;
class CCursor;
class CForwarder;
class CHierarchyObject;
class CHierarchyObject2D;
class CRttiClass;
class CWidget;
class IInput;
class IWidgetsInputManager;

// The engine's widgets input manager (the grab hand-over between pieces); empty without an engine.
std::shared_ptr<IWidgetsInputManager> MinigameWidgetsInputManager();
// The engine's input (the pointer, the touch mode); empty without an engine.
std::shared_ptr<IInput> MinigameInput();
// The engine's cursor, whose states the pieces set while the pointer is over them; empty without an engine.
std::shared_ptr<CCursor> MinigameCursor();
// Whether the cursor entry shown now is visible (a carried object hides it); true without a cursor service.
// Games that take clicks only while the player sees the pointer ask it.
bool IsShownCursorVisible();
// Where the engine's input has the pointer now; (0, 0) without an engine.
vec2 MinigamePointerPosition();

// Whether the object's map is open in the editor (editor-only drawing and set-up); false outside a map.
bool IsInEditorMap(const CHierarchyObject& object);

// The point of the segment a..b nearest to the point; a itself for a segment of no length.
vec2 ClosestPointOnSegment(const vec2& point, const vec2& a, const vec2& b);

// Appends every widget of the root's subtree, the root included, before its children (pre-order).
void CollectWidgetsInSubtree(const std::shared_ptr<CHierarchyObject>& root,
                             std::vector<std::shared_ptr<CWidget>>& out);

// Appends every object of class T (or derived) of the root's subtree, the root included, each before its
// children (pre-order), as weak references.
template <class T>
void CollectInSubtreeOfClass(const std::shared_ptr<CHierarchyObject>& root,
                             std::vector<std::weak_ptr<T>>& out)
{
    if (!root)
        return;
    if (std::shared_ptr<T> object = CastByClassDescriptor<T>(root))
        out.push_back(object);
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        CollectInSubtreeOfClass(root->GetChildObject(i), out);
}

// Every object of class T (or derived) of the root's subtree, the root included, each before its children,
// as shared references.
template <class T>
std::vector<std::shared_ptr<T>> SubtreeObjectsOfClass(const std::shared_ptr<CHierarchyObject>& root)
{
    std::vector<std::weak_ptr<T>> found;
    CollectInSubtreeOfClass(root, found);
    std::vector<std::shared_ptr<T>> out;
    for (const std::weak_ptr<T>& entry : found)
        if (std::shared_ptr<T> object = entry.lock())
            out.push_back(object);
    return out;
}

// Appends every object of class T (or derived) of the whole map the object belongs to, in the map's walk
// order, as weak references; nothing for an object outside a map.
template <class T>
void CollectInMapOfClass(const CHierarchyObject& object, std::vector<std::weak_ptr<T>>& out)
{
    std::shared_ptr<CHierarchy> map = object.GetOwner();
    if (!map)
        return;
    if (auto found = map->FindObjectsOfClass(T::GetStaticClass()))
        for (uint32_t i = 0; i < found->Count(); ++i)
            if (std::shared_ptr<T> typed = CastByClassDescriptor<T>(found->GetObjectAt(i)))
                out.push_back(typed);
}

// The nearest ancestor of the object (its parent first) of class T or derived; empty when there is none.
template <class T> std::shared_ptr<T> FindAncestorOfClass(const CHierarchyObject& object)
{
    for (std::shared_ptr<CHierarchyObject> parent = object.GetParentObject(); parent;
         parent = parent->GetParentObject())
        if (std::shared_ptr<T> found = CastByClassDescriptor<T>(parent))
            return found;
    return nullptr;
}

// The same, kept in the cache while it lives: the cached ancestor, else the one found now (then cached).
template <class T>
std::shared_ptr<T> FindAncestorOfClassCached(const CHierarchyObject& object, std::weak_ptr<T>& cache)
{
    if (std::shared_ptr<T> cached = cache.lock())
        return cached;
    std::shared_ptr<T> found = FindAncestorOfClass<T>(object);
    cache = found;
    return found;
}
template <class T>
std::shared_ptr<T> FindAncestorOfClassCached(const CHierarchyObject& object, WeakLink<T>& cache)
{
    if (std::shared_ptr<T> cached = cache.lock())
        return cached;
    std::shared_ptr<T> found = FindAncestorOfClass<T>(object);
    cache = found;
    return found;
}
// The same without taking a reference, for a caller that only reads the ancestor while the tree holds it.
template <class T> T* PeekAncestorOfClassCached(const CHierarchyObject& object, WeakLink<T>& cache)
{
    if (T* cached = cache.Get())
        return cached;
    return FindAncestorOfClassCached(object, cache).get();
}

// Whether a scene point lies on the object's rectangle, edges included, with the object's whole placement
// (pivot, scale, rotation, position and its parents'); an object of no width or height contains none.
bool IsPointInsideWidget(vec2 point, const std::shared_ptr<CHierarchyObject2D>& object);

// A game's own event connections on a piece: every connection of the piece's event to one of the game's
// functions named is removed, each connection to anything else (the designer's) stays. RewireOwnEvent then
// connects the event to the one function given, once, so a set-up that runs again adds nothing.
void DisconnectOwnEvent(CRttiClass& piece, std::string_view event, const std::shared_ptr<CRttiClass>& game,
                        std::initializer_list<std::string_view> functions);
void RewireOwnEvent(CRttiClass& piece, std::string_view event, const std::shared_ptr<CRttiClass>& game,
                    std::initializer_list<std::string_view> functions, const std::string& function);

// The stepped turn with wrap: the state step places on from index among count states (0 .. count - 1,
// either direction); 0 for no states.
int StepWithWrap(int index, int step, int count);
// A state a map or a save gave a field on a round of count states (a turn's degrees, a dial's digit, a
// strip's symbol), kept on the round: outside 0 .. count - 1 it stands where its remainder does
// (StepWithWrap), with the warning of KeepFieldWithin's wording; a count of 0 or less keeps it on 0.
int32_t KeepFieldWrapped(const CHierarchyObject& owner, const char* where, const char* field, int32_t value,
                         int32_t count);

// The angle (radians) of state index of count states in a full turn.
float SteppedTurnAngle(int index, int count);

// "Set up once since load": the first Begin after construction or Reset answers true, every later one
// false, so a game's first set-up in OnGameStarted (which runs again after every pause) runs once.
class CSetUpOnce {
public:
    bool Begin()
    {
        if (m_done)
            return false;
        m_done = true;
        return true;
    }
    void Reset() { m_done = false; }
    bool IsDone() const { return m_done; }

private:
    bool m_done = false;
};

// A whole-number state field a game saves (a step, a count, a position) and the range it may hold.
struct SSavedRange {
    SSavedRange(const char* name, int32_t* member, int64_t lowest, int64_t highest)
        : field(name), signedValue(member), low(lowest), high(highest)
    {
    }
    SSavedRange(const char* name, uint32_t* member, int64_t lowest, int64_t highest)
        : field(name), unsignedValue(member), low(lowest), high(highest)
    {
    }
    const char* field;
    int32_t* signedValue = nullptr;
    uint32_t* unsignedValue = nullptr;
    int64_t low, high;
};
// The one check of the state fields a map or a save gave an object, run where its post-load reads them
// back: each kept within its range, with KeepFieldWithin's warning naming the map, the object and the field
// (where: the class's method), so that no step or count read back overflows where it is counted on.
void KeepSavedStateInRange(const CHierarchyObject& owner, const char* where,
                           std::initializer_list<SSavedRange> fields);
// A number a map or a save gave a float field (a turn left to go, a distance), kept within low .. high:
// outside it the nearer bound is used, not a number becomes low; each is warned of, naming the map, the
// object and the field (where: the class's method).
float KeepFloatFieldWithin(const CHierarchyObject& owner, const char* where, const char* field, float value,
                           float low, float high);
// A speed a map or a save gave a field (units a second), kept a number at which the longest move of the
// board (longestMove, in the same units: a skip's full turn, say) takes no longer than kLongestAnimationTime:
// not a number, or slower than that, the class's default is used, with a warning that names the map, the
// object and the field (where: the class's method). Speeds of 0 or less are kept (the games read them as
// at once).
float KeepAnimationSpeed(const CHierarchyObject& owner, const char* where, const char* field, float value,
                         float longestMove, float classDefault);
// The widest rotation (radians) a map or a save may give an object of a board: beyond it a float angle is
// too coarse for the turns of a board (a rotator's glide, a snap) to bring it onto its solution.
constexpr float kWidestRotation = 64.0f * 6.2831855f;
// The "Rotation" a map or a save gave a 2D object, kept finite and within kWidestRotation: not a number or
// infinite it becomes 0, wider it is wrapped into one turn (the same angle on the screen); each is warned
// of, naming the map, the object and the field (where: the class's method). True when it was changed.
bool KeepRotationInReach(CHierarchyObject2D& object, const char* where);
// KeepRotationInReach over the rotations a board's turns work in: the game and its ancestors (a turn is
// made in scene rotation), the 2D objects of its subtree, and of each of the other roots given (a holder
// or pieces the game references from elsewhere), each object once.
void KeepBoardRotationsInReach(const CHierarchyObject& game, const char* where,
                               std::initializer_list<std::shared_ptr<CHierarchyObject>> roots = {});
// The loaded state of a strip of symbols that wraps: its count brought into 1..maxCount; on the first load
// current and target put on the initial index, on a load from a save each one outside the strip wrapped
// onto it, and a slide the save caught under way (current unlike target) landed on its target. Each
// correction is warned of, naming the map, the object and the field (where: the class's method).
void KeepLoadedStripOnItself(const CHierarchyObject& owner, const char* where, int32_t& count,
                             int32_t maxCount, bool fromSave, int32_t initial, int32_t& current,
                             int32_t& target);

// The cell of a grid (origin, cells of cellSize) that a point lies in: (floor((x - origin x) / width),
// floor((y - origin y) / height)). A grid whose cell size is not positive has no cell, and a point too far
// out for an int lies in none: both answer (-1, -1), so no quotient of 0 or infinity becomes an int.
std::pair<int, int> PointToGridCell(const vec2& point, const vec2& origin, const vec2& cellSize);

// The index of the cell nearest to the point within the radius (inclusive); -1 when none is.
int FindSnapCell(const vec2& point, const std::vector<vec2>& cells, float radius);

// Drag with snapping: the dropped piece flies onto the nearest cell within the radius of the drop point,
// else back to home (local positions of the piece, over duration seconds through the game's path
// walkers). Answers the cell, -1 when it flew back.
int DropWithSnap(CBaseMinigame& game, const std::shared_ptr<CHierarchyObject2D>& piece, const vec2& dropPoint,
                 const std::vector<vec2>& cells, const vec2& home, float radius, float duration);

// What a board answers when its moves end.
class IBoardSolution {
public:
    virtual ~IBoardSolution() = default;
    virtual bool IsBoardSolved() = 0;
};

// The move runner: one move at a time holds the player's input (the game answers IsBusy from it), its
// forwarders are collected as it starts them, and when all have ended the move is over and a solved board
// finishes the game.
class CMoveRunner {
public:
    CMoveRunner(CBaseMinigame& game, IBoardSolution& solution) : m_game(game), m_solution(solution) {}

    bool IsBusy() const { return m_playing; }
    // Starts a move; false (the input is dropped) while another plays.
    bool BeginMove();
    // A forwarder of the move in play (already added to the game).
    void Add(const std::shared_ptr<CForwarder>& forwarder);
    // After the game's forwarders advanced: true when the move in play ended now (then, with the game still
    // running and the board solved, the game finishes).
    bool Update();

private:
    CBaseMinigame& m_game;
    IBoardSolution& m_solution;
    std::vector<std::shared_ptr<CForwarder>> m_forwarders;
    bool m_playing = false;
};

} // namespace Tovik
