// The sickle locks: the shared board (the pointer angle, the turn, the docking, the spring-back, the glide
// home, the in-place test), the trap door's drags, sound and events, the door lock's mouse buttons, and
// the binding blocks.
#include "minigames/locks/sickle_locks_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/field_arrays.h"
#include "minigames/framework/minigame_object.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <cmath>
#include <numbers>

namespace Tovik {

namespace SickleLocks {
namespace {
// The float π serves the degree conversion and the half-turn test in Turn; folding the drawn
// rotations takes the double π instead, where the extra digits matter.
constexpr float kSicklePi = 3.14159265f;
constexpr float kSickleFullTurn = 6.2831855f;
constexpr float kSpringBackTime = 0.1f;
constexpr float kSkipGlideTime = 3.0f;
constexpr float kDefaultFinalAngle = 120.0f;
// A glide ends on its target up to the float rounding of the start plus the change.
constexpr float kInPlaceTolerance = 1e-4f;
// The first three names are used twice, by ConnectTrigger in InitGame and by MakeFunctionDef in
// the binding blocks. One constant for both ends keeps a trigger from naming a function that is
// not bound.
constexpr char kPressed[] = "SicklePressed";
constexpr char kCheckFocus[] = "SickleCheckFocus";
constexpr char kLostFocus[] = "SickleLostFocus";
constexpr char kOnSickleDrop[] = "OnSickleDrop";
constexpr char kOnSickleInserted[] = "OnSickleInserted";

std::shared_ptr<CHierarchyObject> AsObject(const std::shared_ptr<IHierarchyObject>& object)
{
    return CastByClassDescriptor<CHierarchyObject>(std::static_pointer_cast<CRttiClass>(object));
}

// Gives -1, 0 or 1. Zero is a sign of its own, and a value that is no number also gives 0 because
// both comparisons fail.
int Sign(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

void LogTooManySickles(const CBaseMinigame& game, const char* method, size_t images)
{
    TOVIK_LOG(
        &game, LOG_ERROR, method,
        "'%s': %u sickles under \"Sickle images\" (at most %d turn); the lock is refused and only a skip "
        "opens it",
        game.GetName().c_str(), unsigned(images), SSickleLockBoard::kMaxSickles);
}
} // namespace
} // namespace SickleLocks

// ---- the board ----------------------------------------------------------------------------------------

void SSickleLockBoard::Collect(const std::shared_ptr<IHierarchyObject>& handlesParent,
                               const std::shared_ptr<IHierarchyObject>& imagesParent)
{
    // With the lists emptied first, a missing parent leaves its list empty instead of keeping the
    // last board's objects. The anchor is not reset here, since Hold sets it at each grip.
    Clear();
    if (auto parent = SickleLocks::AsObject(handlesParent))
        CBaseMinigame::CollectMinigameObjects(parent, handles);
    if (auto parent = SickleLocks::AsObject(imagesParent))
        CBaseMinigame::CollectMinigameObjects(parent, images);
}

void SSickleLockBoard::Clear()
{
    handles.clear();
    images.clear();
    drawn.clear();
    held.reset();
}

void SSickleLockBoard::KeepDrawnRotations(const CBaseMinigame& game, const char* where,
                                          const FinalAngles& finals, bool firstTime,
                                          const std::vector<bool>& docked)
{
    // In the editor the folded value is only recorded in drawn; the image keeps the rotation it
    // has in the map.
    const bool editor = Tovik::IsInEditorMap(game);
    drawn.assign(images.size(), 0.0f);
    for (size_t k = 0; k < images.size(); ++k) {
        // On the first initialisation the flags are ignored, as no sickle has docked yet. The two
        // bounds keep finals and docked from being read past their ends.
        const bool done = !firstTime && k < size_t(kMaxSickles) && k < docked.size() && docked[k];
        const float finalAngle = done ? FinalRadians(finals, int(k)) : 0.0f;
        const float rotation = images[k]->GetRotation();
        // The final angle is the fallback, so a docked sickle with a broken rotation gets drawn 0
        // and still stands at its final angle; for the others the fallback is 0.
        const float kept = KeepFieldFinite(*images[k], where, "Rotation", rotation, finalAngle);
        // Brought within one turn in double, so that a huge rotation keeps its angle and a turn added to it
        // is not lost to the float's rounding.
        const double from = double(kept) - double(finalAngle);
        drawn[k] = std::isfinite(from) ? float(std::remainder(from, 2.0 * std::numbers::pi)) : 0.0f;
        const float now = drawn[k] + finalAngle;
        // The rotation is written only when it differs. A rotation that is no number equals
        // nothing, so it is replaced as well.
        if (!editor && !(now == rotation))
            images[k]->SetRotation(now);
    }
}

// Changes the game's own final angles through the reference, so it must run before
// KeepDrawnRotations, which subtracts them. With the factor 0.8 the reach is 180 / 0.8 = 225
// degrees: 300 becomes 225 and -300 becomes -225. With 0.25 the quotient is 720, and the whole
// turn of 360 is the limit.
void SSickleLockBoard::KeepReachableFinalAngles(const CBaseMinigame& game, const char* where,
                                                FinalAngles& finals, float factor) const
{
    // The hand turns a sickle at most half a turn from where it took it, and the sickle docks at factor
    // times its final angle, whatever the factor's sign (the docking test compares sizes).
    float reach = 360.0f;
    // A factor of zero would divide by zero and one that is no number would spoil the minimum, so
    // both leave the limit at a whole turn.
    if (std::isfinite(factor) && factor != 0.0f)
        reach = std::min(reach, 180.0f / std::fabs(factor));
    for (size_t k = 0; k < images.size() && k < size_t(kMaxSickles); ++k) {
        const std::string field = "Sickle Final Angle " + std::to_string(k + 1);
        float& angle = finals[k];
        angle = KeepFieldFinite(game, where, field.c_str(), angle, SickleLocks::kDefaultFinalAngle);
        if (std::fabs(angle) <= reach)
            continue;
        // The sign is kept because Turn reads from it the direction in which the sickle may move.
        const float used = std::copysign(reach, angle);
        WarnOfField(game, where, field.c_str(),
                    StringPrintf("%g is beyond the %g degrees a sickle turns to; %g is used", double(angle),
                                 double(reach), double(used)));
        angle = used;
    }
}

// Uses the tolerance of InPlace, so it warns for the angles with which InPlace already holds at
// turn 0. The tolerance is about 0.0057 degrees: a final angle of 0.005 counts as no turn, one of
// 0.01 does not.
void SSickleLockBoard::WarnWhenStartingInPlace(const CBaseMinigame& game, const char* where,
                                               const FinalAngles& finals, float factor) const
{
    // The test for too many sickles also guards the loop below, which reads one final angle for
    // each image and has only six.
    if (game.IsFinished() || images.empty() || HasTooManySickles())
        return;
    // Every sickle stands at its final angle before any turn when none of them has a turn to make.
    for (size_t k = 0; k < images.size(); ++k)
        if (std::fabs(FinalRadians(finals, int(k))) > SickleLocks::kInPlaceTolerance)
            return;
    // A factor above 1 brings the final angles within the hand's half turn; else the angles are none.
    if (factor > 1.0f)
        WarnStartsSolved(game, where, "Minimum Angle factor",
                         StringPrintf("%g leaves every sickle a final angle of no turn", double(factor)));
    else
        WarnStartsSolved(game, where, "Sickle Final Angle 1", "and every other final angle are no turn");
}

// The difference is signed and not folded: a sickle at -225 degrees reads as -3.93, not as +2.36,
// so its size can be compared with the final angle. Until KeepDrawnRotations has filled drawn, the
// answer is 0.
float SSickleLockBoard::TurnOf(size_t k) const
{
    return k < images.size() && k < drawn.size() ? images[k]->GetRotation() - drawn[k] : 0.0f;
}

int SSickleLockBoard::IndexOf(const std::shared_ptr<CRttiClass>& object) const
{
    for (size_t i = 0; object && i < handles.size(); ++i)
        if (handles[i] == object)
            return int(i);
    return -1;
}

// Handle and image belong together by position alone, so a changed order under one parent pairs
// them differently. A handle beyond the last image has none.
std::shared_ptr<CMinigameObject> SSickleLockBoard::ImageOf(const std::shared_ptr<CRttiClass>& handle) const
{
    const int index = IndexOf(handle);
    return index >= 0 && size_t(index) < images.size() ? images[size_t(index)] : nullptr;
}

// The angle is 0 with the pointer at larger x, π/2 at smaller y, π at smaller x and 3π/2 at larger
// y. Hold and Turn both measure with it, and only the difference of two such angles is used.
float SSickleLockBoard::PointerAngle(const std::shared_ptr<CRttiClass>& handle, const vec2& pointer) const
{
    std::shared_ptr<CMinigameObject> image = ImageOf(handle);
    if (!image)
        return 0.0f;
    const vec2 centre = image->GetWorldPosition();
    const float dx = pointer.x - centre.x, dy = pointer.y - centre.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A pointer exactly on the centre has no direction, and dividing by its length would give no
    // number.
    if (!(length > 0.0f))
        return 0.0f;
    float angle = std::atan2(-dy / length, dx / length);
    // atan2 answers within -π .. π. Lifting the negative half gives the range that the single
    // correction step in Turn relies on.
    if (angle < 0.0f)
        angle += SickleLocks::kSickleFullTurn;
    return angle;
}

// The index is not checked here: callers must keep k below kMaxSickles. 120 degrees give about
// 2.094.
float SSickleLockBoard::FinalRadians(const FinalAngles& finals, int k)
{
    return finals[size_t(k)] * SickleLocks::kSicklePi / 180.0f;
}

bool SSickleLockBoard::InPlace(const FinalAngles& finals) const
{
    // Besides refusing the lock, this keeps the loop within the six final angles.
    if (HasTooManySickles())
        return false;
    // A turn that is no number stands nowhere.
    for (size_t k = 0; k < images.size(); ++k)
        if (!(std::fabs(TurnOf(k)) >=
              std::fabs(FinalRadians(finals, int(k))) - SickleLocks::kInPlaceTolerance))
            return false;
    return true;
}

// A handle without an image can be held too; its anchor is then 0, and Turn reports nothing held.
void SSickleLockBoard::Hold(const std::shared_ptr<CMinigameObject>& handle, const vec2& pointer)
{
    held = handle;
    anchor = PointerAngle(handle, pointer);
}

// Sets the rotation from the whole angle since the grip, not by adding up frames, so no error
// builds up. With a final angle of 120 and the factor 0.8, the sickle follows the hand up to 96
// degrees, then docks and glides the remaining 24 in dockTime.
SSickleLockBoard::STurn SSickleLockBoard::Turn(CBaseMinigame& game, const vec2& pointer,
                                               const FinalAngles& finals, float factor, float dockTime)
{
    STurn result;
    std::shared_ptr<CMinigameObject> image = ImageOf(held);
    if (!held || !image)
        return result;
    result.held = true;
    // The pointer may cross angle 0 on its way: from an anchor of 350 degrees to 10 the plain
    // difference is -340, which the step below turns into 20.
    float d = PointerAngle(held, pointer) - anchor;
    // Both angles lie in 0 .. 2π, so one step brings the change into -π .. π.
    if (d > SickleLocks::kSicklePi)
        d -= SickleLocks::kSickleFullTurn;
    else if (d < -SickleLocks::kSicklePi)
        d += SickleLocks::kSickleFullTurn;
    // The pointer's angle grows towards smaller y, while the image's rotation counts the other
    // way, hence the minus.
    float turn = -d;
    const int k = IndexOf(held);
    result.turn = turn;
    // FinalRadians has no angle for this position, so the sickle is left as it stands.
    if (k >= kMaxSickles)
        return result;
    const float finalAngle = FinalRadians(finals, k);
    // The sickle cannot turn backwards past its start; turning back re-anchors it.
    if (SickleLocks::Sign(turn) != SickleLocks::Sign(finalAngle)) {
        // After moving 30 degrees the wrong way, the hand turns the sickle as soon as it comes
        // forward, without first making up the 30. A hand passing half a turn flips the sign as
        // well and drops the turn to 0, which is why docking has to be reachable within 180
        // degrees.
        turn = 0.0f;
        anchor = PointerAngle(held, pointer);
    }
    result.turn = turn;
    image->SetRotation((size_t(k) < drawn.size() ? drawn[size_t(k)] : 0.0f) + turn);
    // Sizes are compared, so sickles turning either way dock alike. A final angle of 0 docks on
    // the first frame, as 0 reaches 0.
    if (std::fabs(turn) >= std::fabs(factor * finalAngle)) {
        // The door lock also reads this flag in InitGame to tell which levers of a saved game have
        // docked.
        held->SetNoInput(true);
        // The rotator takes a change, not a target. With a factor above 1 the hand has gone past
        // the final angle, and the change leads back.
        game.AddRotator(image, finalAngle - turn, dockTime, 0.0f);
        // The glide owns the rotation from here on; a sickle still held would be set back to the
        // pointer in the next frame. Callers that need the handle afterwards must copy it before
        // the call.
        held.reset();
        result.docked = k;
        result.finalAngle = finalAngle;
    }
    return result;
}

// The way back is the turn negated: a sickle let go at 50 degrees glides by -50. A held handle
// without an image is let go as well and also gives true.
bool SSickleLockBoard::SpringBack(CBaseMinigame& game)
{
    if (!held)
        return false;
    if (std::shared_ptr<CMinigameObject> image = ImageOf(held))
        game.AddRotator(image, -TurnOf(size_t(IndexOf(held))), SickleLocks::kSpringBackTime, 0.0f);
    held.reset();
    return true;
}

void SSickleLockBoard::GlideAllHome(CBaseMinigame& game, const FinalAngles& finals)
{
    // Letting go comes first, since Turn would otherwise keep setting the held image by the
    // pointer against its glide.
    held.reset();
    for (size_t k = 0; k < images.size() && k < size_t(kMaxSickles); ++k) {
        const float finalAngle = FinalRadians(finals, int(k));
        const float turn = TurnOf(k);
        // Sickles at or beyond their final angle stay as they are; one at 50 of 120 degrees glides
        // the missing 70.
        if (std::fabs(turn) < std::fabs(finalAngle))
            game.AddRotator(images[k], finalAngle - turn, SickleLocks::kSkipGlideTime, 0.0f);
    }
}

// ---- CTrapDoorMinigame --------------------------------------------------------------------------------

CTrapDoorMinigame::CTrapDoorMinigame() = default;
CTrapDoorMinigame::~CTrapDoorMinigame() = default;

// The drag is followed through the position stored in the handle. The origin returned for no
// handle is never measured, because Turn leaves first when nothing is held.
vec2 CTrapDoorMinigame::PointerOf(const std::shared_ptr<CMinigameObject>& handle) const
{
    return handle ? handle->GetStoredPosition() : vec2{0.0f, 0.0f};
}

// The order matters: the drag flags are read before the first initialisation sets them all, and
// the final angles are limited before the drawn rotations are worked out from them.
void CTrapDoorMinigame::InitGame()
{
    m_board.Collect(m_SickleObjects.Lock(), m_SickleImages.Lock());
    // One flag for each handle, so a position from IndexOf or from a docking can index the list
    // directly.
    m_inserted.assign(m_board.handles.size(), false);
    // A docked sickle's handle no longer drags (the first initialisation lets every handle drag).
    std::vector<bool> docked;
    for (const std::shared_ptr<CMinigameObject>& handle : m_board.handles)
        docked.push_back(!handle->GetAllowDrag());
    KeepBoardRotationsInReach(
        *this, "CTrapDoorMinigame::InitGame",
        {SickleLocks::AsObject(m_SickleObjects.Lock()), SickleLocks::AsObject(m_SickleImages.Lock())});
    m_board.KeepReachableFinalAngles(*this, "CTrapDoorMinigame::InitGame", m_FinalAngles,
                                     m_MinimumAngleFactor);
    m_board.KeepDrawnRotations(*this, "CTrapDoorMinigame::InitGame", m_FinalAngles, GetFirstTimeInitialized(),
                               docked);
    // Later initialisations stop here; allowing the drag again would free the handles of docked
    // sickles and lose the mark read above.
    if (!GetFirstTimeInitialized())
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::shared_ptr<CMinigameObject>& handle : m_board.handles) {
        handle->SetAllowDrag(true);
        // The handle stays where it is during a drag, as the gesture turns its image instead of
        // carrying the handle along.
        handle->SetMoveWithDrag(false);
        // Input stays off until OnGameStarted enables it, and a refused lock never gets that far.
        handle->DisableInput();
        handle->ConnectTrigger("OnDragStart", self, SickleLocks::kPressed);
        handle->ConnectTrigger("OnDragUpdate", self, SickleLocks::kCheckFocus);
        handle->ConnectTrigger("OnDragEnd", self, SickleLocks::kLostFocus);
    }
}

void CTrapDoorMinigame::CheckStartingBoard()
{
    m_board.WarnWhenStartingInPlace(*this, "CTrapDoorMinigame::CheckStartingBoard", m_FinalAngles,
                                    m_MinimumAngleFactor);
}

void CTrapDoorMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    if (m_board.HasTooManySickles()) {
        SickleLocks::LogTooManySickles(*this, "CTrapDoorMinigame::OnGameStarted", m_board.images.size());
        return;
    }
    SetObjectsInputEnabled(m_board.handles, true);
}

// A second press is ignored while a sickle is held, so the first keeps its anchor.
void CTrapDoorMinigame::SicklePressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> handle = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (!IsActive() || !handle || m_board.held || m_board.HasTooManySickles())
        return;
    m_board.Hold(handle, PointerOf(handle));
}

// Ends the drag in two cases: the pointer has left the held handle, or it has come upon another
// sickle's handle. Events from a handle other than the held one are ignored.
void CTrapDoorMinigame::SickleCheckFocus(const SEventCallInfo& info, SDragGestureEventInfo* event)
{
    if (!IsActive() || !m_board.held || info.sender != m_board.held || !event)
        return;
    // The copy outlives ReleaseGrabbedObject, which empties the board's own pointer.
    const std::shared_ptr<CMinigameObject> held = m_board.held;
    if (!held->HitTest(event->position.x, event->position.y)) {
        ReleaseGrabbedObject();
        return;
    }
    // A drag that reaches a later sickle still free ends.
    std::shared_ptr<CHierarchy> map = GetOwner();
    std::shared_ptr<CMinigameObject> under =
        map ? CastByClassDescriptor<CMinigameObject>(map->PickObject(held->GetStoredPosition(), false))
            : nullptr;
    const int l = m_board.IndexOf(under);
    // Only a higher position ends the drag: going from handle 1 onto a free handle 3 lets go, from
    // 3 onto 1 does not. A docked sickle in the way is passed over.
    if (under && under != held && l >= 0 && !m_inserted[size_t(l)] && m_board.IndexOf(held) < l)
        ReleaseGrabbedObject();
}

// After a docking nothing is held any more, so the drag end that follows neither springs the
// sickle back nor fires the drop event.
void CTrapDoorMinigame::SickleLostFocus(const SEventCallInfo& info)
{
    if (IsActive() && m_board.held && info.sender == m_board.held)
        ReleaseGrabbedObject();
}

// Tests for the finish before turning, so a glide that has brought the last sickle home is noticed
// at the start of a frame. Then the held sickle turns, and its result decides between the docking
// event and the rotate sound.
void CTrapDoorMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!IsActive() || (map && map->IsEditorMode()) || IsFinished())
        return;
    FinishWhenInPlace();
    // Turn empties the board's pointer when the sickle docks, and the handle is still needed
    // below.
    const std::shared_ptr<CMinigameObject> held = m_board.held;
    const SSickleLockBoard::STurn turn =
        m_board.Turn(*this, PointerOf(held), m_FinalAngles, m_MinimumAngleFactor, m_DockSickleTime);
    if (!turn.held) {
        m_soundTimer = 0.0f;
        return;
    }
    if (turn.docked >= 0) {
        m_inserted[size_t(turn.docked)] = true;
        // This is the mark InitGame reads to recognise a docked sickle. The event after it fires
        // as the glide begins, not when it ends.
        held->SetAllowDrag(false);
        FireEvent(SickleLocks::kOnSickleInserted);
        return;
    }
    // The turn is the whole angle since the grip, not this frame's change. With the default 0.2
    // and frames of 0.06 the sound plays on the fourth frame, at 0.24, and the timer restarts from
    // 0 without carrying the rest over.
    if (m_board.held && turn.turn != 0.0f) {
        m_soundTimer += dt;
        if (m_TimeToFireSound <= m_soundTimer) {
            m_soundTimer = 0.0f;
            PlaySound(m_SoundOnRotate);
        }
    }
}

void CTrapDoorMinigame::FinishWhenInPlace()
{
    if (!IsActive() || IsFinished() || !m_board.InPlace(m_FinalAngles))
        return;
    SetObjectsInputEnabled(m_board.handles, false);
    FinishGame();
}

// The base ends the glides first; tested earlier, the sickles would still be on their way.
void CTrapDoorMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    FinishWhenInPlace();
}

void CTrapDoorMinigame::ReleaseGrabbedObject()
{
    CBaseMinigame::ReleaseGrabbedObject();
    // The drop event fires only when an image really springs back; a held handle without one is
    // let go silently by the last line.
    if (m_board.held && m_board.ImageOf(m_board.held)) {
        m_board.SpringBack(*this);
        FireEvent(SickleLocks::kOnSickleDrop);
    }
    m_board.held.reset();
}

// For a lock of at most six the finish is not called here: FinishWhenInPlace brings it once the
// glides have arrived.
void CTrapDoorMinigame::SolveOnSkip()
{
    SetObjectsInputEnabled(m_board.handles, false);
    m_board.GlideAllHome(*this, m_FinalAngles);
    // A lock whose extra sickles can never stand in place is opened by the skip itself.
    if (m_board.HasTooManySickles())
        FinishGame();
}

void CTrapDoorMinigame::DetachAll()
{
    m_board.Clear();
    CBaseMinigame::DetachAll();
}

// ---- CDoorLockMinigame --------------------------------------------------------------------------------

namespace SickleLocks {
namespace {
// Without an engine or an input service the pointer counts as standing at the origin.
vec2 InputPointer()
{
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    return input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
}
} // namespace
} // namespace SickleLocks

CDoorLockMinigame::CDoorLockMinigame() = default;
CDoorLockMinigame::~CDoorLockMinigame() = default;

// Follows the trap door's order, but reads docking from the no-input flag that Turn sets, so the
// flags are gathered before anything else touches the handles.
void CDoorLockMinigame::InitGame()
{
    m_board.Collect(m_SickleObjects.Lock(), m_SickleImages.Lock());
    // A docked lever's handle takes no input.
    std::vector<bool> docked;
    for (const std::shared_ptr<CMinigameObject>& handle : m_board.handles)
        docked.push_back(handle->GetNoInput());
    KeepBoardRotationsInReach(
        *this, "CDoorLockMinigame::InitGame",
        {SickleLocks::AsObject(m_SickleObjects.Lock()), SickleLocks::AsObject(m_SickleImages.Lock())});
    m_board.KeepReachableFinalAngles(*this, "CDoorLockMinigame::InitGame", m_FinalAngles,
                                     m_MinimumAngleFactor);
    m_board.KeepDrawnRotations(*this, "CDoorLockMinigame::InitGame", m_FinalAngles, GetFirstTimeInitialized(),
                               docked);
    if (!GetFirstTimeInitialized())
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (const std::shared_ptr<CMinigameObject>& handle : m_board.handles) {
        handle->ConnectTrigger("OnMouseButtonDown", self, SickleLocks::kPressed);
        handle->ConnectTrigger("OnMouseButtonUp", self, SickleLocks::kLostFocus);
        // Leaving the handle counts as letting go, so the lever springs back even with the button
        // still down.
        handle->ConnectTrigger("OnMouseLeave", self, SickleLocks::kLostFocus);
    }
}

void CDoorLockMinigame::CheckStartingBoard()
{
    m_board.WarnWhenStartingInPlace(*this, "CDoorLockMinigame::CheckStartingBoard", m_FinalAngles,
                                    m_MinimumAngleFactor);
}

// The handles' input is not switched off in InitGame, so a refused lock depends on the test in
// SicklePressed to ignore presses.
void CDoorLockMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    if (m_board.HasTooManySickles()) {
        SickleLocks::LogTooManySickles(*this, "CDoorLockMinigame::OnGameStarted", m_board.images.size());
        return;
    }
    SetObjectsOverCursor(m_board.handles, true);
}

void CDoorLockMinigame::SicklePressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> handle = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (!IsActive() || !handle || m_board.held || m_board.HasTooManySickles())
        return;
    // The anchor must come from the same pointer source as the Turn call in Update, or the lever
    // would jump at the first frame.
    m_board.Hold(handle, SickleLocks::InputPointer());
}

void CDoorLockMinigame::SickleLostFocus(const SEventCallInfo& info)
{
    if (IsActive() && m_board.held && info.sender == m_board.held)
        ReleaseGrabbedObject();
}

void CDoorLockMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!IsActive() || (map && map->IsEditorMode()) || IsFinished())
        return;
    FinishWhenInPlace();
    // The result is not needed: Turn itself blocks the docked handle, and this lock has no sound
    // or event.
    m_board.Turn(*this, SickleLocks::InputPointer(), m_FinalAngles, m_MinimumAngleFactor, m_DockSickleTime);
}

void CDoorLockMinigame::FinishWhenInPlace()
{
    if (!IsActive() || IsFinished() || !m_board.InPlace(m_FinalAngles))
        return;
    SetObjectsOverCursor(m_board.handles, false);
    FinishGame();
}

void CDoorLockMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    FinishWhenInPlace();
}

void CDoorLockMinigame::ReleaseGrabbedObject()
{
    CBaseMinigame::ReleaseGrabbedObject();
    m_board.SpringBack(*this);
}

void CDoorLockMinigame::SolveOnSkip()
{
    m_board.GlideAllHome(*this, m_FinalAngles);
    // A lock whose extra levers can never stand in place is opened by the skip itself.
    if (m_board.HasTooManySickles())
        FinishGame();
}

void CDoorLockMinigame::DetachAll()
{
    m_board.Clear();
    CBaseMinigame::DetachAll();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CTrapDoorMinigame, 0)
{
    bind.Field("Sickle MG objects", &CTrapDoorMinigame::m_SickleObjects);
    // The names of this field, of the angle factor and of the final angles also stand as plain
    // text in the board's log messages, so a renamed field needs the same change there.
    bind.Field("Sickle images", &CTrapDoorMinigame::m_SickleImages);
    bind.Field("Minimum Angle factor", &CTrapDoorMinigame::m_MinimumAngleFactor);
    bind.Field("Dock sickle time", &CTrapDoorMinigame::m_DockSickleTime);
    bind.Field("Sound on rotate", &CTrapDoorMinigame::m_SoundOnRotate);
    bind.Field("Time to fire sound", &CTrapDoorMinigame::m_TimeToFireSound);
    BindFieldArray(bind, &CTrapDoorMinigame::m_FinalAngles, "", "Sickle Final Angle ");
    bind.Group("Events");
    // FireEvent uses the same constants, so the action lists and the events fired keep one name.
    ActionList(bind, SickleLocks::kOnSickleDrop);
    ActionList(bind, SickleLocks::kOnSickleInserted);
    bind.Group(std::string());
    bind.Function(MakeFunctionDef(SickleLocks::kPressed, &CTrapDoorMinigame::SicklePressed));
    bind.Function(MakeFunctionDef(SickleLocks::kCheckFocus, &CTrapDoorMinigame::SickleCheckFocus));
    bind.Function(MakeFunctionDef(SickleLocks::kLostFocus, &CTrapDoorMinigame::SickleLostFocus));
}

TOVIK_IMPLEMENT_CLASS(CDoorLockMinigame, 0)
{
    bind.Field("Sickle MG objects", &CDoorLockMinigame::m_SickleObjects);
    bind.Field("Sickle images", &CDoorLockMinigame::m_SickleImages);
    bind.Field("Minimum Angle factor", &CDoorLockMinigame::m_MinimumAngleFactor);
    bind.Field("Dock sickle time", &CDoorLockMinigame::m_DockSickleTime);
    BindFieldArray(bind, &CDoorLockMinigame::m_FinalAngles, "", "Sickle Final Angle ");
    bind.Function(MakeFunctionDef(SickleLocks::kPressed, &CDoorLockMinigame::SicklePressed));
    bind.Function(MakeFunctionDef(SickleLocks::kLostFocus, &CDoorLockMinigame::SickleLostFocus));
}

} // namespace Tovik
