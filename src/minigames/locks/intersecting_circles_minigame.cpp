// The intersecting circles: the rings' pieces, their geometry, drags that turn a ring and the travel slot
// by slot, the shared slots found between touching rings and the types they carry across, the set-up, the
// shuffle (never to a solved start), the board kept over a save, the solution test, the skip and the reset,
// the editor's fitting, exclusions and wireframe, and the binding blocks.
#include "minigames/locks/intersecting_circles_minigame.h"

#include "game/board_kit/board_random.h"
#include "game/board_kit/board_save_string.h"
#include "game/board_kit/unsolved_start.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Tovik {

namespace IntersectingCircles {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// The pieces travel along the rim at this many units a second.
constexpr float kTravelSpeed = 349.06586f;
// A shuffle is this many picks of a ring, each turned by fewer than kShuffleSteps slots. A pick
// that lands on a ring without pieces still uses up one of them.
constexpr int kShuffleTurns = 30;
constexpr int kShuffleSteps = 15;
const char kSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// The angle of a drag point about the pivot: atan(y / x), less pi left of the pivot, +-pi/2 on the axis.
float DragAngle(const vec2& p)
{
    // The axis is answered apart because y / x would divide by zero. The pivot itself, (0, 0),
    // fails the test y > 0 and so gets -pi/2.
    if (p.x == 0.0f)
        return p.y > 0.0f ? kPi / 2.0f : -kPi / 2.0f;
    const float a = std::atan(p.y / p.x);
    // The right half gives -pi/2 to pi/2 and the left half -3pi/2 to -pi/2. The two halves meet
    // smoothly on the negative y side, but on the positive y side the angle steps by a full two
    // pi; DragUpdate has to drop that step.
    return p.x < 0.0f ? a - kPi : a;
}

// The translation by (-r, -r), the turn by angle, then the translation to the point (row vectors).
matrix4 PieceMatrix(float r, float angle, const vec2& at)
{
    matrix4 turn;
    const float c = std::cos(angle), s = std::sin(angle);
    turn(0, 0) = c;
    turn(0, 1) = s;
    turn(1, 0) = -s;
    turn(1, 1) = c;
    // With row vectors the leftmost matrix acts first. The picture is a square of side 2r, so the
    // shift by (-r, -r) brings its centre to the origin; the turn is then about that centre, and
    // the last translation sets the centre on the point.
    return MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-r, -r, 0.0f), turn),
                          TranslationMatrix(at.x, at.y, 0.0f));
}

float Distance(const vec2& a, const vec2& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

} // namespace IntersectingCircles

// ---- CCirclesMinigameElement --------------------------------------------------------------------------

CCirclesMinigameElement::CCirclesMinigameElement() = default;
CCirclesMinigameElement::~CCirclesMinigameElement() = default;

// A ring without an owner map counts as not being edited, so it behaves as in play.
bool CCirclesMinigameElement::IsEditing() const
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    return map && map->IsEditorMode();
}

// The name is the one given in the binding block, such as "Excluded Pieces", and not that of the
// C++ member. A field renamed there must be renamed in the calls here too.
void CCirclesMinigameElement::Announce(const char* field)
{
    NotifyPropertyChanged(GetStaticClass()->FindFieldByName(field, ""));
}

// The angle between neighbouring slots: 12 pieces give 6.2832 / 12 = 0.5236. A ring without pieces
// gives 0, which is why SnapTarget and Update test for step > 0 before they use it.
float CCirclesMinigameElement::SlotStep() const
{
    return m_NumberOfPieces > 0 ? IntersectingCircles::kTwoPi / float(m_NumberOfPieces) : 0.0f;
}

// Angle 0 is the point (0, -r) and pi/2 is (r, 0), measured from the ring's centre. Slot 0
// therefore lies at (0, -r) when the ring is at rest.
vec2 CCirclesMinigameElement::GetPointAtAngle(float angle) const
{
    const float r = GetCircleRadius();
    return {r * std::sin(angle), -r * std::cos(angle)};
}

// The positions are cached, and a different piece count is the one change noticed here. After a
// change of radius alone the old positions stay until a caller passes force, as FindSharedSlots
// does in the editor. The reference is to the cache itself, so a later rebuild changes what it
// shows.
const std::vector<vec2>& CCirclesMinigameElement::GetSlotPositions(bool force)
{
    if (force || m_slots.size() != m_NumberOfPieces) {
        m_slots.clear();
        for (uint32_t i = 0; i < m_NumberOfPieces; ++i)
            m_slots.push_back(
                GetPointAtAngle(IntersectingCircles::kTwoPi * float(i) / float(m_NumberOfPieces)));
    }
    return m_slots;
}

vec2 CCirclesMinigameElement::GetSlotPosition(int index, bool ideal)
{
    if (m_NumberOfPieces == 0)
        return {0.0f, 0.0f};
    // The double remainder wraps negative numbers as well, since % keeps the sign in C++. With 12
    // pieces, -1 gives -1, then 11, then 11; 12 gives 0. DrawWireframe counts on this when it asks
    // for the slot after the last. The zero count has to be ruled out first, as the remainder by
    // zero is undefined.
    const int n = int(m_NumberOfPieces), slot = ((index % n) + n) % n;
    // The ideal position is worked out from the present radius, while the other path reads the
    // cache, which may hold an older one.
    if (ideal)
        return GetPointAtAngle(IntersectingCircles::kTwoPi * float(slot) / float(n));
    return GetSlotPositions(false)[size_t(slot)];
}

vec2 CCirclesMinigameElement::LerpPoint(const vec2& a, const vec2& b, float t) const
{
    return a * (1.0f - t) + b * t;
}

void CCirclesMinigameElement::SetPieceRadius(float radius)
{
    m_pieceRadius = radius;
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            image->SetSize(2.0f * radius, 2.0f * radius);
    Announce("Circle Radius");
}

// An index outside the ring answers 0, which is also an ordinary type number, so a caller cannot
// tell the two apart. SetUpCircles tests IsBuilt for that reason before it copies types between
// rings.
int CCirclesMinigameElement::GetPieceType(int index) const
{
    return index >= 0 && size_t(index) < m_types.size() ? m_types[size_t(index)] : 0;
}

// Changes one slot of this ring and does not pass the type on to the rings that share the slot.
// That is what lets PropagateShared call it on a neighbour without the two rings calling each
// other in a circle. An index outside the ring is ignored.
void CCirclesMinigameElement::SetPieceType(int index, int type)
{
    if (index < 0 || size_t(index) >= m_types.size())
        return;
    m_types[size_t(index)] = type;
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (size_t(index) < m_images.size() && m_images[size_t(index)]) {
        m_images[size_t(index)]->SetTextureName(game ? game->GetPieceTexture(type) : std::string());
        m_images[size_t(index)]->SetColor(GetEffectiveColor());
    }
}

bool CCirclesMinigameElement::IsExcluded(int index) const
{
    return std::find(m_ExcludedPieces.begin(), m_ExcludedPieces.end(), index) != m_ExcludedPieces.end();
}

// A slot listed already is neither added nor announced again, which matters because the editor
// calls this while it prepares each frame.
void CCirclesMinigameElement::AddExcludedPiece(int index)
{
    if (IsExcluded(index))
        return;
    m_ExcludedPieces.push_back(index);
    Announce("Excluded Pieces");
}

// Needs SetGame first, since textures and the starting rule come from the game; without one it
// returns and the ring stays unbuilt. Once built, further calls do nothing until m_built is
// cleared, as the editor does when the piece count changes.
void CCirclesMinigameElement::BuildPieces()
{
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (!game || m_built)
        return;
    KeepPieceCountInBounds();
    // On a rebuild the old pictures are taken out of the drawing while the list still names them;
    // after the clear below the ring could no longer reach them.
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            RemoveGfxObject(image);
    m_images.clear();
    m_types.clear();
    // A shuffled game starts with each ring full of its own type, so the starting list is passed
    // over in play, but the editor still shows it.
    const bool useStarting = !game->IsRandomizeOnStart() || IsEditing();
    // The glasses are drawn only while the wheel's board is shown; entering the board shows them later.
    const bool shown = IsVisibleInTree();
    for (uint32_t i = 0; i < m_NumberOfPieces; ++i) {
        int type = m_PieceType;
        // The list fills its slots and then grows to the piece count. With 5 pieces, PieceType 0
        // and the list 1, 1, 2, the slots become 1, 1, 2, 0, 0 and the list gains two zeros. When
        // the list is not in use, the slots take the ring's own type and the list's entries stay
        // as they were.
        if (i < m_StartingPieceTypes.size()) {
            if (useStarting)
                type = m_StartingPieceTypes[i];
        } else {
            m_StartingPieceTypes.push_back(type);
        }
        m_types.push_back(type);
        std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
        // A picture that could not be made is stored as null, so that m_images and m_types keep
        // the same index for the same slot. The loops over the pictures test for null because of
        // this.
        m_images.push_back(image);
        if (!image)
            continue;
        image->SetTextureName(game->GetPieceTexture(type));
        image->SetBlendMode(2);
        image->SetColor(GetEffectiveColor());
        image->SetSize(2.0f * m_pieceRadius, 2.0f * m_pieceRadius);
        image->SetVisible(shown);
        image->SetMatrix(matrix4{});
    }
    // This has to follow the loop above, which gives every picture the visibility of the ring.
    HideExcludedPieces();
    m_built = true;
    PlacePieces(0.0f, true);
}

// The slot numbers come from an edited field and can outlive a smaller piece count, so each is
// checked against the pictures that exist.
void CCirclesMinigameElement::HideExcludedPieces()
{
    for (int32_t slot : m_ExcludedPieces)
        if (slot >= 0 && size_t(slot) < m_images.size() && m_images[size_t(slot)])
            m_images[size_t(slot)]->SetVisible(false);
}

// The order matters: whatever the panel's own step shows, the excluded slots end up hidden.
void CCirclesMinigameElement::UpdateGfxVisibility()
{
    CPanel::UpdateGfxVisibility();
    HideExcludedPieces();
}

void CCirclesMinigameElement::KeepPieceCountInBounds()
{
    if (m_NumberOfPieces <= kMaxPieces)
        return;
    m_NumberOfPieces = uint32_t(KeepFieldWithin(*this, "CCirclesMinigameElement::KeepPieceCountInBounds",
                                                "Number of pieces", m_NumberOfPieces, 0, kMaxPieces));
    // The list is cut only when the count itself was too high. A list longer than an allowed count
    // stays as it is, and BuildPieces reads no further than the count.
    if (m_StartingPieceTypes.size() > kMaxPieces)
        m_StartingPieceTypes.resize(kMaxPieces);
}

// Types 2, 0, 1 are written as the pairs (2, 0), (0, 1), (1, 2), in slot order, which
// ReadSavedTypes insists on. One type that the format cannot hold gives up the whole ring.
void CCirclesMinigameElement::SaveTypes()
{
    // A slot is one piece of the saved form, its type the column and its slot the row.
    std::vector<std::pair<int, int>> cells;
    for (size_t slot = 0; slot < m_types.size(); ++slot) {
        const int type = m_types[slot];
        if (type < 0 || type >= kMaxBoardSide) {
            if (!m_unsavableLogged)
                TOVIK_LOG(this, LOG_WARNING, "CCirclesMinigameElement::SaveTypes",
                          "'%s': piece type %d is outside 0 .. %d; the ring's board is not kept over a save",
                          GetName().c_str(), type, kMaxBoardSide - 1);
            m_unsavableLogged = true;
            // The old string is cleared too, or a later load would bring back a board from before.
            // RestoreBoard then finds this ring empty, and if another ring has a saved board, it
            // refuses the whole set.
            m_SavedPieceTypes.clear();
            return;
        }
        cells.emplace_back(type, int(slot));
    }
    m_SavedPieceTypes = FormatBoardSaveString(cells);
}

// On false, types may already hold the first few slots, so the caller must not use it.
// RestoreBoard reads each ring into a list of its own and writes none of them until all have been
// read.
bool CCirclesMinigameElement::ReadSavedTypes(std::vector<int>& types, std::string& error) const
{
    types.clear();
    std::vector<std::pair<int, int>> cells;
    if (!ParseBoardSaveString(m_SavedPieceTypes, kMaxBoardSide, int(m_types.size()), m_types.size(), cells,
                              error))
        return false;
    for (size_t slot = 0; slot < cells.size(); ++slot) {
        // The slots must be named as 0, 1, 2 and so on. This turns down a repeated or a skipped
        // slot, which could still have the right number of parts. The message counts parts from 1
        // but slots from 0.
        if (cells[slot].second != int(slot)) {
            error = "part " + std::to_string(slot + 1) + " names slot " + std::to_string(cells[slot].second);
            return false;
        }
        types.push_back(cells[slot].first);
    }
    return true;
}

// With ideal set, each piece stands at its slot's angle plus the given one, which is how a turn
// under way is drawn. Without it the cached slots are used and the angle is ignored. Slots are
// measured from the centre, so the pivot is added.
void CCirclesMinigameElement::PlacePieces(float angle, bool ideal)
{
    const float step = SlotStep();
    for (size_t m = 0; m < m_images.size(); ++m)
        if (m_images[m]) {
            const vec2 at =
                (ideal ? GetPointAtAngle(angle + step * float(m)) : GetSlotPosition(int(m), false)) +
                GetPivot();
            // The turn by minus the ring's rotation counters that rotation, so that the pictures
            // keep their own orientation on a rotated ring.
            m_images[m]->SetMatrix(IntersectingCircles::PieceMatrix(m_pieceRadius, -GetRotation(), at));
        }
}

// The ring about to turn shows all its pieces, excluded slots included, and its neighbours hide
// their copies of the shared ones. Otherwise a copy would stand still in a neighbour while the
// piece moves away. ShiftPieces moves the pictures between slots, so visibility is set for all of
// them and not just for the excluded slots.
void CCirclesMinigameElement::BeginTurn()
{
    const bool shown = IsVisibleInTree();
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            image->SetVisible(shown);
    if (std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame())
        game->HideSharedCopies(CastByClassDescriptor<CCirclesMinigameElement>(GetSelf()));
}

// Each slot that is not excluded must hold the ring's own type; what lies in an excluded slot does
// not matter. With 8 slots, 2 excluded, and own pieces everywhere but in one excluded slot, the
// count is 7 - 1 = 6 against 8 - 2 = 6, which is solved. A ring without pieces compares 0 with 0
// and counts as solved.
bool CCirclesMinigameElement::IsSolved() const
{
    const int n = int(m_types.size());
    int own = 0, ownExcluded = 0, excluded = 0;
    for (int i = 0; i < n; ++i)
        own += m_types[size_t(i)] == m_PieceType ? 1 : 0;
    for (int32_t slot : m_ExcludedPieces)
        if (slot >= 0 && slot < n) {
            ++excluded;
            ownExcluded += m_types[size_t(slot)] == m_PieceType ? 1 : 0;
        }
    return own - ownExcluded == n - excluded;
}

void CCirclesMinigameElement::SetAllToOwnType()
{
    for (size_t i = 0; i < m_types.size(); ++i)
        SetPieceType(int(i), m_PieceType);
}

// Runs to the shorter of the two lists, so a ring that was never built is left untouched.
void CCirclesMinigameElement::ApplyStartingTypes()
{
    for (size_t i = 0; i < m_types.size() && i < m_StartingPieceTypes.size(); ++i)
        SetPieceType(int(i), m_StartingPieceTypes[i]);
}

// One positive step moves the last piece to slot 0: types 1, 2, 3 become 3, 1, 2, and a negative
// step gives 2, 3, 1. The pictures move along with the types, so no texture has to be set on this
// ring.
void CCirclesMinigameElement::ShiftPieces(int steps)
{
    for (int k = 0; k < std::abs(steps) && !m_types.empty(); ++k) {
        if (steps > 0) {
            m_types.push_front(m_types.back());
            m_types.pop_back();
            m_images.push_front(m_images.back());
            m_images.pop_back();
        } else {
            m_types.push_back(m_types.front());
            m_types.pop_front();
            m_images.push_back(m_images.front());
            m_images.pop_front();
        }
    }
    // The neighbours get the shared types once, after the last step, so the positions passed on
    // the way leave no trace in them. A call with 0 steps still copies the shared slots.
    if (std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame())
        game->PropagateShared(CastByClassDescriptor<CCirclesMinigameElement>(GetSelf()));
}

// Rounds the target to the nearest whole slot, halves upward. With a step of 0.5236, a target of
// 0.9 is 1.72 steps and becomes 1.0472; -0.3 is -0.57 steps, whose floor is -1 with 0.43 left
// over, so it becomes -0.5236.
void CCirclesMinigameElement::SnapTarget()
{
    const float step = SlotStep();
    if (!(step > 0.0f))
        return;
    const float q = m_target / step;
    m_target = (q - std::floor(q) < 0.5f ? std::floor(q) : std::ceil(q)) * step;
}

// Keeps the excluded slots that still lie on a neighbour's slot, in their old order and without
// repeats: 3, 7, 3 with only slot 3 shared becomes 3.
void CCirclesMinigameElement::FilterExcludedPieces()
{
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (!game)
        return;
    std::set<int> shared;
    for (const SSharedSlot& record :
         game->GetSharedSlotsOf(CastByClassDescriptor<CCirclesMinigameElement>(GetSelf())))
        shared.insert(record.slotA);
    std::vector<int32_t> kept;
    for (int32_t slot : m_ExcludedPieces)
        if (shared.count(slot) && std::find(kept.begin(), kept.end(), slot) == kept.end())
            kept.push_back(slot);
    // The field is written and announced only on a real change, since the editor runs this for
    // every frame it prepares.
    if (kept != m_ExcludedPieces) {
        m_ExcludedPieces = std::move(kept);
        Announce("Excluded Pieces");
    }
}

// In play just the band of the pieces takes the pointer: with radius 100 and piece radius 20,
// distances between 80 and 120 from the pivot. The middle of the ring does not count as a hit. In
// the editor the whole panel can be picked.
bool CCirclesMinigameElement::HitTest(float x, float y)
{
    if (IsEditing())
        return CPanel::HitTest(x, y);
    const vec2 p = WorldToLocal(vec2{x, y}, false);
    const float d = std::sqrt(p.x * p.x + p.y * p.y), r = GetCircleRadius();
    return r - m_pieceRadius < d && d < r + m_pieceRadius;
}

void CCirclesMinigameElement::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// The target is not reset, so a drag that begins while the ring still travels adds to what is left
// of the earlier turn.
void CCirclesMinigameElement::DragStart(SDragGestureEventInfo* info)
{
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (!info || !m_built || !game || game->IsFinished())
        return;
    m_lastDrag = WorldToLocal(info->position, false);
    m_dragging = true;
    BeginTurn();
}

// A drag changes nothing but the target; Update moves the pieces after it at their own speed, so a
// quick pointer runs ahead of the ring.
void CCirclesMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (!info || !m_built || !game || game->IsFinished())
        return;
    const vec2 point = WorldToLocal(info->position, false);
    // The turn is taken between two successive points, so it does not matter where on the ring the
    // drag began. Where DragAngle steps by two pi, going from 1.52 to -4.66 gives -6.18; the limit
    // below drops it, or the ring would spin almost a full round.
    const float delta = IntersectingCircles::DragAngle(point) - IntersectingCircles::DragAngle(m_lastDrag);
    if (std::fabs(delta) <= 0.5f)
        m_target += delta; // a jump through the centre turns nothing
    // The point is remembered even when its turn was dropped, so the next turn is measured from
    // here and the jump does not come back.
    m_lastDrag = point;
}

void CCirclesMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (!info || !m_built || !game || game->IsFinished())
        return;
    // Rounding the target lets the ring come to rest with its pieces on slots. From here Update
    // carries the pieces the remaining way, forward or back.
    SnapTarget();
    m_dragging = false;
}

// m_travelled is the way covered since the last slot change and m_target the way still wanted,
// both measured from the present arrangement. The first follows the second until a whole slot is
// reached; then the lists shift by one and both are measured afresh.
void CCirclesMinigameElement::Update(float dt)
{
    // The panel's own per-frame step is not run: the ring's children are not updated by it.
    CHierarchyObject2D::Update(dt);
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (IsEditing() || !m_built || !game)
        return;
    const float step = SlotStep(), radius = GetCircleRadius();
    if (step > 0.0f && radius > 0.0f) {
        const float direction = m_target > m_travelled ? 1.0f : (m_target < m_travelled ? -1.0f : 0.0f);
        // The rim speed is divided by the radius to get radians, so pieces move equally fast on
        // large and small rings. At radius 100 that is 3.49 radians a second, and a slot of 0.5236
        // takes 0.15 seconds.
        m_travelled += direction * (IntersectingCircles::kTravelSpeed / radius) * dt;
        // Stops the ring exactly on the target. Without this it would swing past and back, and the
        // tests for equality below would not be met.
        if ((direction > 0.0f && m_travelled > m_target) || (direction < 0.0f && m_travelled < m_target))
            m_travelled = m_target;
        // At most one slot is passed in a frame, and any way beyond it is given up when
        // m_travelled returns to 0. Shifting the lists by one and drawing at angle 0 gives the
        // same picture as the old order at one full step, so the change does not show.
        if (std::fabs(m_travelled) >= step) {
            ShiftPieces(direction > 0.0f ? 1 : -1);
            // Comes after the shift, which has also written to the neighbours; that is why the
            // boards of all rings are saved and not just this one.
            game->SaveBoard();
            m_travelled = 0.0f;
            // Takes off the slot just passed: a target of 1.2 with a step of 0.5236 leaves 0.6764,
            // so the ring carries on in the next frame.
            m_target -= direction * step;
            m_untested = true;
            // With nothing left of the target the ring has arrived and the board is tested at
            // once. While some is left, m_untested stays set and keeps the test for later.
            if (m_target == 0.0f) {
                m_untested = false;
                game->CheckSolution();
            }
            game->PlayMoveSound();
        } else if (m_untested && !m_dragging && m_target == 0.0f && m_travelled == 0.0f) {
            // A step completed while the pointer still held the ring leaves a rest of the target that the
            // release rounds away: the board is tested once the ring is at rest, so that a solving turn
            // always finishes the game.
            m_untested = false;
            game->CheckSolution();
        }
    }
    PlacePieces(m_travelled, true);
}

// ---- CCirclesMinigameElement: the editor --------------------------------------------------------------

void CCirclesMinigameElement::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CPanel::OnPropertyChanged(field);
    if (!field || !IsEditing())
        return;
    // Pieces side by side need a rim of n * 2r, and a rim is 2 * pi * R, so R is r * n / pi: 12
    // pieces of radius 20 need about 76.4. A larger radius is left alone, so the pieces may stand
    // apart but are not set closer than this.
    const float fitted = m_pieceRadius * float(m_NumberOfPieces) / IntersectingCircles::kPi;
    if (fitted > m_CircleRadius) {
        m_CircleRadius = fitted;
        Announce("Circle Radius");
    }
    // The panel reaches to the outer edge of the pieces and not just to the rim on which their
    // centres lie.
    SetWidth(2.0f * (m_CircleRadius + m_pieceRadius));
    SetHeight(2.0f * (m_CircleRadius + m_pieceRadius));
    SetPivotInCenter(true);
    if (!GetGame())
        return;
    const std::string& name = field->GetName();
    if (name == "Rotation") {
        // Half a slot either way is enough, because the slots look the same again after each whole
        // step. With 12 pieces the limit is 0.2618.
        const float limit = m_NumberOfPieces > 0 ? IntersectingCircles::kPi / float(m_NumberOfPieces) : 1.0f;
        SetRotation(std::clamp(GetRotation(), -limit, limit));
    } else if (name == "Starting Piece Types") {
        for (size_t i = 0; i < m_StartingPieceTypes.size(); ++i)
            SetPieceType(int(i), m_StartingPieceTypes[i]);
    } else if (name == "Number of pieces") {
        // BuildPieces returns early for a built ring, so the flag is cleared to make it lay out
        // the new count.
        m_built = false;
        BuildPieces();
    }
}

void CCirclesMinigameElement::PrepareRender()
{
    CPanel::PrepareRender();
    if (!IsEditing())
        return;
    BuildPieces();
    // BuildPieces lengthens a short list but does not shorten a long one. Here the list gets
    // exactly one entry for each piece, new ones being of the ring's own type.
    if (m_StartingPieceTypes.size() != m_NumberOfPieces) {
        m_StartingPieceTypes.resize(m_NumberOfPieces, m_PieceType);
        Announce("Starting Piece Types");
    }
    std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame();
    if (game && game->IsShowingTextures()) {
        PlacePieces(0.0f, true);
        for (const std::shared_ptr<IGfxImage2D>& image : m_images)
            if (image)
                image->SetVisible(true);
        return;
    }
    // The wireframe replaces the pictures, so they are hidden again each frame; the textured view
    // above shows them, excluded slots too.
    for (const std::shared_ptr<IGfxImage2D>& image : m_images)
        if (image)
            image->SetVisible(false);
    DrawWireframe();
}

void CCirclesMinigameElement::DrawWireframe()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    if (!renderer || !(GetCircleRadius() > 0.0f) || m_NumberOfPieces == 0)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f}, blue{0.0f, 0.0f, 1.0f, 1.0f}, red{1.0f, 0.0f, 0.0f, 1.0f};
    std::set<int> shared;
    if (std::shared_ptr<CIntersectingCirclesMinigame> game = GetGame())
        for (const SSharedSlot& record :
             game->GetSharedSlotsOf(CastByClassDescriptor<CCirclesMinigameElement>(GetSelf())))
            shared.insert(record.slotA);
    const int n = int(m_NumberOfPieces);
    const float r = m_pieceRadius;
    // The last round joins slot n - 1 to slot n, which GetSlotPosition wraps to 0, and so closes
    // the outline.
    for (int t = 0; t < n; ++t) {
        const vec2 p = GetSlotPosition(t, false), next = GetSlotPosition(t + 1, false);
        renderer->DrawDebugLine(LocalToWorld(p, false), LocalToWorld(next, false), green);
        for (int k = 0; k < 10; ++k) {
            const float a0 = IntersectingCircles::kTwoPi * float(k) / 10.0f;
            const float a1 = IntersectingCircles::kTwoPi * float(k + 1) / 10.0f;
            renderer->DrawDebugLine(LocalToWorld(vec2{p.x + r * std::sin(a0), p.y + r * std::cos(a0)}, false),
                                    LocalToWorld(vec2{p.x + r * std::sin(a1), p.y + r * std::cos(a1)}, false),
                                    blue);
        }
        // The number drawn is the one that "Excluded Pieces" and "Starting Piece Types" count by.
        // The red cross below marks a slot that lies on one of another ring.
        renderer->DrawDebugTextCentered(LocalToWorld(p, false), std::to_string(t), red);
        if (shared.count(t)) {
            renderer->DrawDebugLine(LocalToWorld(vec2{p.x + 5.0f, p.y + 5.0f}, false),
                                    LocalToWorld(vec2{p.x - 5.0f, p.y - 5.0f}, false), red);
            renderer->DrawDebugLine(LocalToWorld(vec2{p.x + 5.0f, p.y - 5.0f}, false),
                                    LocalToWorld(vec2{p.x - 5.0f, p.y + 5.0f}, false), red);
        }
    }
}

// ---- CIntersectingCirclesMinigame ---------------------------------------------------------------------

CIntersectingCirclesMinigame::CIntersectingCirclesMinigame() = default;
CIntersectingCirclesMinigame::~CIntersectingCirclesMinigame() = default;

std::shared_ptr<CIntersectingCirclesMinigame> CIntersectingCirclesMinigame::Self()
{
    return CastByClassDescriptor<CIntersectingCirclesMinigame>(GetSelf());
}

// Null comes back for an index past the list and for a reference that gives no ring. The -1 of a
// ring number not filled in becomes a huge size_t and ends here as null too.
std::shared_ptr<CCirclesMinigameElement> CIntersectingCirclesMinigame::Ring(size_t index) const
{
    return index < m_ConnectedElements.size()
               ? const_cast<reference_ptr<CCirclesMinigameElement>&>(m_ConnectedElements[index]).Lock()
               : nullptr;
}

bool CIntersectingCirclesMinigame::IsBusy() const
{
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsTurning())
            return true;
    return false;
}

std::string CIntersectingCirclesMinigame::GetPieceTexture(int type) const
{
    return type >= 0 && size_t(type) < m_PieceTypeTextures.size() ? m_PieceTypeTextures[size_t(type)]
                                                                  : std::string();
}

// A quick test before the slots are compared. With radii 100 and 80 and pieces of radius 10,
// centres up to 200 apart pass. A ring lying inside another passes as well, so a touch does not
// yet mean a shared slot.
bool CIntersectingCirclesMinigame::CirclesTouch(const std::shared_ptr<CCirclesMinigameElement>& a,
                                                const std::shared_ptr<CCirclesMinigameElement>& b)
{
    if (!a || !b)
        return false;
    return IntersectingCircles::Distance(a->GetWorldPosition(), b->GetWorldPosition()) <=
           a->GetCircleRadius() + b->GetCircleRadius() + 2.0f * m_PieceRadius;
}

// Compares each slot of one ring with each of the other in world coordinates, as the rings may
// have different places and rotations. The ring numbers are left at -1 because the rings are known
// here just by pointer; the callers fill them in.
std::vector<SSharedSlot>
CIntersectingCirclesMinigame::FindSharedSlots(const std::shared_ptr<CCirclesMinigameElement>& a,
                                              const std::shared_ptr<CCirclesMinigameElement>& b)
{
    std::vector<SSharedSlot> found;
    if (!a || !b || !(m_PieceRadius > 0.1f))
        return found;
    // In the editor the cached slots are rebuilt each time, since a radius can change there while
    // the piece count stays the same.
    const bool editing = GetOwner() && GetOwner()->IsEditorMode();
    const std::vector<vec2> slotsA = a->GetSlotPositions(editing), slotsB = b->GetSlotPositions(editing);
    // The distance between the world positions of two points one local unit apart is the ring's
    // scale, so the tolerance is two units of ring a: at half scale, slots less than 1 world unit
    // apart are one.
    const float tolerance = 2.0f * IntersectingCircles::Distance(a->LocalToWorld(vec2{1.0f, 0.0f}, true),
                                                                 a->LocalToWorld(vec2{0.0f, 0.0f}, true));
    for (size_t i = 0; i < slotsA.size(); ++i) {
        const vec2 pa = a->LocalToWorld(slotsA[i], false);
        for (size_t j = 0; j < slotsB.size(); ++j)
            if (IntersectingCircles::Distance(pa, b->LocalToWorld(slotsB[j], false)) < tolerance)
                found.push_back({-1, int(i), -1, int(j), slotsB[j]});
    }
    return found;
}

// The given ring is side A in each record, so slotA is its own slot. Its own number stays -1, and
// callers read ringB, slotA and slotB.
std::vector<SSharedSlot>
CIntersectingCirclesMinigame::GetSharedSlotsOf(const std::shared_ptr<CCirclesMinigameElement>& ring)
{
    std::vector<SSharedSlot> all;
    for (size_t j = 0; j < m_ConnectedElements.size(); ++j) {
        std::shared_ptr<CCirclesMinigameElement> other = Ring(j);
        if (!other || other == ring || !CirclesTouch(ring, other))
            continue;
        for (SSharedSlot record : FindSharedSlots(ring, other)) {
            record.ringB = int(j);
            all.push_back(record);
        }
    }
    return all;
}

// Each shared slot comes up twice, once from each side: slot 3 of ring 0 on slot 9 of ring 1 gives
// (0, 3, 1, 9) and later (1, 9, 0, 3). SetUpCircles and AutoExclude are written to give the same
// result for both.
std::vector<SSharedSlot> CIntersectingCirclesMinigame::GetAllSharedSlots()
{
    std::vector<SSharedSlot> all;
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        for (size_t j = 0; j < m_ConnectedElements.size(); ++j) {
            std::shared_ptr<CCirclesMinigameElement> a = Ring(i), b = Ring(j);
            if (i == j || !a || !b || !CirclesTouch(a, b))
                continue;
            for (SSharedSlot record : FindSharedSlots(a, b)) {
                record.ringA = int(i);
                record.ringB = int(j);
                all.push_back(record);
            }
        }
    return all;
}

// The given ring has the say: its types overwrite those of its neighbours in the shared slots. It
// must therefore be the ring that changed last, or its change would be lost.
void CIntersectingCirclesMinigame::PropagateShared(const std::shared_ptr<CCirclesMinigameElement>& ring)
{
    if (!ring)
        return;
    for (const SSharedSlot& record : GetSharedSlotsOf(ring))
        if (std::shared_ptr<CCirclesMinigameElement> other = Ring(size_t(record.ringB)))
            other->SetPieceType(record.slotB, ring->GetPieceType(record.slotA));
}

// The hidden copy stays hidden until its own ring calls BeginTurn, which shows it and hides the
// copies on the other side instead.
void CIntersectingCirclesMinigame::HideSharedCopies(const std::shared_ptr<CCirclesMinigameElement>& ring)
{
    if (!ring)
        return;
    for (const SSharedSlot& record : GetSharedSlotsOf(ring))
        if (std::shared_ptr<CCirclesMinigameElement> other = Ring(size_t(record.ringB))) {
            const auto& images = other->GetPieceImages();
            if (record.slotB >= 0 && size_t(record.slotB) < images.size() && images[size_t(record.slotB)])
                images[size_t(record.slotB)]->SetVisible(false);
        }
}

void CIntersectingCirclesMinigame::PlayMoveSound()
{
    if (!m_MoveSound.empty())
        PlaySound(m_MoveSound);
}

// Can be called again: rings already built keep their pieces, as BuildPieces returns at once for
// them. It runs at the start of the game and, until it has succeeded, while a frame is prepared.
void CIntersectingCirclesMinigame::SetUpCircles()
{
    bool any = false;
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i) {
        std::shared_ptr<CCirclesMinigameElement> ring = Ring(i);
        if (!ring)
            continue;
        // The count is brought within bounds first, because the fitted radius below is worked out
        // from it.
        ring->KeepPieceCountInBounds();
        // A ring of no radius could not be turned (its travel divides by the radius): it is fitted to its
        // pieces as the editor fits it, and one that still has none is left out.
        if (!(ring->m_CircleRadius > 0.0f)) {
            ring->m_CircleRadius = m_PieceRadius * float(ring->m_NumberOfPieces) / IntersectingCircles::kPi;
            TOVIK_LOG(this, LOG_WARNING, "CIntersectingCirclesMinigame::SetUpCircles",
                      "'%s': ring '%s' has no \"Circle Radius\"; %g fits its pieces", GetName().c_str(),
                      ring->GetName().c_str(), double(ring->m_CircleRadius));
        }
        if (!(ring->m_CircleRadius > 0.0f) || ring->m_NumberOfPieces == 0) {
            TOVIK_LOG(this, LOG_ERROR, "CIntersectingCirclesMinigame::SetUpCircles",
                      "'%s': ring '%s' has no pieces or no size and is left out", GetName().c_str(),
                      ring->GetName().c_str());
            continue;
        }
        // The order is needed: BuildPieces does nothing without a game, and it sizes and places
        // the pictures by the piece radius.
        ring->SetGame(Self());
        ring->SetPieceRadius(m_PieceRadius);
        ring->BuildPieces();
        any = true;
    }
    // Makes both sides of each shared slot agree before play. An excluded slot takes the type of
    // the other ring. When neither side is excluded, the ring earlier in the list wins: its record
    // comes first and writes to the later one, and the mirrored record then copies the same type
    // back.
    for (const SSharedSlot& record : GetAllSharedSlots()) {
        std::shared_ptr<CCirclesMinigameElement> a = Ring(size_t(record.ringA)),
                                                 b = Ring(size_t(record.ringB));
        // A ring that was left out has no types and would answer 0 for any slot, which would
        // overwrite a real piece of its neighbour.
        if (!a || !b || !a->IsBuilt() || !b->IsBuilt())
            continue;
        if (a->IsExcluded(record.slotA))
            a->SetPieceType(record.slotA, b->GetPieceType(record.slotB));
        else
            b->SetPieceType(record.slotB, a->GetPieceType(record.slotA));
    }
    // If no ring could be set up, the flag stays false, so the next frame tries again and
    // OnGameStarted does not deal a board.
    if (any && !m_setUp) {
        m_setUp = true;
        // The first set-up since the map was loaded takes the board the player left, when it was saved.
        if (!IsInEditorMap())
            m_boardRestored = RestoreBoard();
    }
}

void CIntersectingCirclesMinigame::SaveBoard()
{
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsBuilt())
            ring->SaveTypes();
}

// Works in two passes: first each ring's string is read, then the types are written. One ring that
// does not fit rejects the whole board, because rings from different boards would disagree in
// their shared slots.
bool CIntersectingCirclesMinigame::RestoreBoard()
{
    std::vector<std::vector<int>> boards(m_ConnectedElements.size());
    bool anySaved = false, allFit = true;
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i) {
        std::shared_ptr<CCirclesMinigameElement> ring = Ring(i);
        if (!ring || !ring->IsBuilt())
            continue;
        anySaved = anySaved || !ring->m_SavedPieceTypes.empty();
        std::string error;
        // A ring with nothing saved fails this test as well, so a board saved for some of the
        // rings alone is refused.
        if (ring->m_SavedPieceTypes.empty() || !ring->ReadSavedTypes(boards[i], error)) {
            if (!ring->m_SavedPieceTypes.empty())
                TOVIK_LOG(this, LOG_ERROR, "CIntersectingCirclesMinigame::RestoreBoard",
                          "'%s': ring '%s' saved \"%s\", which does not fit its %zu slots (%s)",
                          GetName().c_str(), ring->GetName().c_str(), ring->m_SavedPieceTypes.c_str(),
                          ring->GetPieceTypes().size(), error.c_str());
            allFit = false;
        }
    }
    // Nothing saved on any ring is the ordinary case of a new game and is not logged.
    if (!anySaved)
        return false;
    if (!allFit) {
        TOVIK_LOG(this, LOG_ERROR, "CIntersectingCirclesMinigame::RestoreBoard",
                  "'%s': the saved board does not fit the rings; the board starts afresh", GetName().c_str());
        return false;
    }
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsBuilt())
            for (size_t slot = 0; slot < boards[i].size(); ++slot)
                ring->SetPieceType(int(slot), boards[i][slot]);
    // As after a shuffle, the later ring of the list draws each shared slot.
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsBuilt())
            ring->BeginTurn();
    return true;
}

// Rings that were not built are passed over, so a game without a single built ring counts as
// solved.
bool CIntersectingCirclesMinigame::IsBoardSolved() const
{
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i);
            ring && ring->IsBuilt() && !ring->IsSolved())
            return false;
    return true;
}

void CIntersectingCirclesMinigame::ShuffleUnsolved()
{
    // The forced move: the first ring whose one-slot turn leaves the board unsolved is turned.
    const auto nudge = [this] {
        for (size_t i = 0; i < m_ConnectedElements.size() && IsBoardSolved(); ++i)
            if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsBuilt()) {
                ring->ShiftPieces(1);
                // A turn that leaves the board solved is taken back before the next ring is tried.
                // The backward step also returns the old types to the shared slots of the
                // neighbours.
                if (IsBoardSolved())
                    ring->ShiftPieces(-1);
                else
                    ring->BeginTurn();
            }
    };
    Shuffle();
    // A board still solved after the draws and the forced move is warned of by the board's check.
    KeepRandomStartUnsolved([this] { Shuffle(); }, [this] { return IsBoardSolved(); }, nudge);
}

void CIntersectingCirclesMinigame::CheckStartingBoard()
{
    // The board as it will be played, shuffled at its start or as a save left it: a shuffled board that is
    // solved is one no turn took out of its solved state.
    if (!m_setUp || !m_RandomizeOnStart || !IsBoardSolved())
        return;
    WarnStartsSolved(*this, "CIntersectingCirclesMinigame::CheckStartingBoard", "PieceType",
                     "of the rings' pieces lets no turn take the board out of its solved state");
}

void CIntersectingCirclesMinigame::Shuffle()
{
    // An empty list has nothing to turn (and no count to pick from).
    if (m_ConnectedElements.empty())
        return;
    // The shuffle uses the same shifts as play, so pieces pass between rings through the shared
    // slots, and the board can be turned back to the one it came from. Setting types at random
    // could deal a board that no turns would solve.
    for (int turn = 0; turn < IntersectingCircles::kShuffleTurns; ++turn) {
        const int pick = BoardRandomRemainder(int(m_ConnectedElements.size()));
        const int steps = BoardRandomRemainder(IntersectingCircles::kShuffleSteps);
        std::shared_ptr<CCirclesMinigameElement> ring = Ring(size_t(pick));
        if (ring && ring->IsBuilt())
            ring->ShiftPieces(steps);
    }
    // The shifts moved hidden and shown pictures to other slots, so each ring sets its visibility
    // anew; a later ring hides the copies of the earlier ones.
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsBuilt())
            ring->BeginTurn();
}

// Each ring in turn is filled with its own type and passes it on, so a shared slot ends with the
// type of the last ring in the list that has it. This agrees with AutoExclude, which excludes the
// slot on the earlier ring, where a foreign type does not count.
void CIntersectingCirclesMinigame::SolveBoard()
{
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i); ring && ring->IsBuilt()) {
            ring->SetAllToOwnType();
            PropagateShared(ring);
        }
}

void CIntersectingCirclesMinigame::CheckSolution()
{
    if (IsBoardSolved())
        FinishGame();
}

void CIntersectingCirclesMinigame::InitGame()
{
    // A game that was running when its map was saved takes up its saved board as a start does.
    if (IsActive())
        OnGameStarted();
}

void CIntersectingCirclesMinigame::OnGameStarted()
{
    // Comes before the test below because it sets both m_setUp and m_boardRestored.
    SetUpCircles();
    // The board is dealt once a load: a start after a pause goes on with the board as it stands, and a
    // board restored from a save is the player's.
    if (m_boardDealt || !m_setUp)
        return;
    m_boardDealt = true;
    if (!m_boardRestored && m_RandomizeOnStart)
        ShuffleUnsolved();
    // The board is saved even before the first move, so that a save made then brings back this
    // deal and not a new shuffle.
    SaveBoard();
}

void CIntersectingCirclesMinigame::FinishGame()
{
    if (!IsActive())
        return;
    // For a board the player solved, this changes at most the excluded slots; for a skip it does
    // the solving. The solved board is saved before the base class finishes the game.
    SolveBoard();
    SaveBoard();
    CBaseMinigame::FinishGame();
}

void CIntersectingCirclesMinigame::SolveOnSkip()
{
    if (IsActive())
        FinishGame();
}

void CIntersectingCirclesMinigame::Reset()
{
    if (!IsActive())
        return;
    // "Starting Piece Types" is ignored with "Randomize On Start" (its own description says so): such a
    // board is shuffled again rather than put back on the list, which holds each ring's own type.
    if (m_RandomizeOnStart && m_setUp) {
        // The shuffle goes on from the board as it stands now, not from the one first dealt.
        ShuffleUnsolved();
    } else {
        for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
            if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i))
                ring->ApplyStartingTypes();
    }
    SaveBoard();
}

void CIntersectingCirclesMinigame::PrepareRender()
{
    CBaseMinigame::PrepareRender();
    // Lets the rings appear before the game has been started, since their pictures are made by the
    // set-up.
    if (!m_setUp)
        SetUpCircles();
    if (GetOwner() && GetOwner()->IsEditorMode()) {
        // The exclusions that no longer lie on a shared slot go first. AutoExclude then sees which
        // shared slots really still lack one.
        RefreshExclusions();
        AutoExclude();
    }
}

void CIntersectingCirclesMinigame::RefreshExclusions()
{
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i)) {
            // The game is set again here because a ring may have been connected in the editor
            // after the set-up, and without a game the filter does nothing.
            ring->SetGame(Self());
            ring->FilterExcludedPieces();
        }
}

// Of the two sides of a shared slot, the ring earlier in the list gives it up. For slot 3 of ring
// 0 on slot 9 of ring 1, ring 0 excludes 3; the mirrored record then finds that exclusion and is
// skipped. A slot excluded by hand on either side is kept in the same way.
void CIntersectingCirclesMinigame::AutoExclude()
{
    for (const SSharedSlot& record : GetAllSharedSlots()) {
        std::shared_ptr<CCirclesMinigameElement> a = Ring(size_t(record.ringA)),
                                                 b = Ring(size_t(record.ringB));
        if (!a || !b || a->IsExcluded(record.slotA) || b->IsExcluded(record.slotB))
            continue;
        if (record.ringA < record.ringB)
            a->AddExcludedPiece(record.slotA);
        else
            b->AddExcludedPiece(record.slotB);
    }
}

// In the editor a new piece radius is handed to each connected ring at once; in play the rings get
// it from SetUpCircles.
void CIntersectingCirclesMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field || field->GetName() != "Piece Radius" || !GetOwner() || !GetOwner()->IsEditorMode())
        return;
    for (size_t i = 0; i < m_ConnectedElements.size(); ++i)
        if (std::shared_ptr<CCirclesMinigameElement> ring = Ring(i)) {
            ring->SetGame(Self());
            ring->SetPieceRadius(m_PieceRadius);
        }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CCirclesMinigameElement, 0)
{
    // The bound names are also used as text elsewhere: Announce looks fields up by them and
    // OnPropertyChanged compares them. A name changed here alone would stop those branches without
    // an error from the compiler.
    bind.Field("Number of pieces", &CCirclesMinigameElement::m_NumberOfPieces);
    bind.Field("Circle Radius", &CCirclesMinigameElement::m_CircleRadius)
        .Description("Size of circle. Can be overriden by object so that it can fit all pieces");
    bind.Field("Excluded Pieces", &CCirclesMinigameElement::m_ExcludedPieces)
        .Description(
            "Numbers of pieces which do not have tobe of correct color (as they are considered part of "
            "onother circle)");
    bind.Field("PieceType", &CCirclesMinigameElement::m_PieceType);
    bind.Field("Starting Piece Types", &CCirclesMinigameElement::m_StartingPieceTypes)
        .Description(
            "Ignored if 'Randomize On Start' is set to true in minigame. Piece types set here must be "
            "consistent with types avalilable in minigame.");
    bind.Field("Saved Piece Types", &CCirclesMinigameElement::m_SavedPieceTypes, FIELD_EDITOR_1)
        .Description("The ring's board in play, kept over a save");
}

TOVIK_IMPLEMENT_CLASS(CIntersectingCirclesMinigame, 0)
{
    bind.Field("Piece Radius", &CIntersectingCirclesMinigame::m_PieceRadius).Description("Size of piece");
    bind.Field("Randomize On Start", &CIntersectingCirclesMinigame::m_RandomizeOnStart);
    bind.Field("Show Textures/Wireframe", &CIntersectingCirclesMinigame::m_ShowTextures)
        .Description("Toggles designer view between textured and wireframe version");
    bind.Field("Move Sound", &CIntersectingCirclesMinigame::m_MoveSound, FIELD_FILE_NAME)
        .FileFilter(IntersectingCircles::kSoundFilter);
    // The place in this list is the type number that the rings' "PieceType" and starting lists
    // refer to, so a change of order changes what each number shows.
    bind.Field("Piece Type Textures", &CIntersectingCirclesMinigame::m_PieceTypeTextures, FIELD_FILE_NAME)
        .Description("Piece textures");
    // The order of the rings matters: it decides which ring of a touching pair gives up a shared
    // slot, whose type stays there in the solved board, and which ring draws it after a shuffle.
    bind.Field("Connected Elements", &CIntersectingCirclesMinigame::m_ConnectedElements).Description("");
}

} // namespace Tovik
