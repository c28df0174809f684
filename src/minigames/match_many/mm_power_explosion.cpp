// The power-up's fill, its pick-up and drop, its use and explosion, and its binding block.
#include "minigames/match_many/mm_power_explosion.h"

#include "core/porting_manager.h"
#include "effects/particle_effect.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_object.h"
#include "project/project_parts.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <cmath>

namespace Tovik {

namespace mm_power {

// Counts destroyed board objects toward a full power-up, lets the player carry the full one over
// the board, and turns a successful drop into an explosion. CountObject raises the count and
// ShowFill mirrors it on the bar and the progress scenario. Once full, the gesture handlers pair
// PickUp with either UseAt or ReturnHome, and both of those undo the input filter and the cursor
// entry PickUp set. UseAt empties the power-up and either calls Detonate at once or starts the
// timer that Update runs down. The flag m_dragging and the position m_home are shared by these
// steps.
constexpr char kOpenDialog[] = "OnOpenDialog";
constexpr char kOnPowerUpFull[] = "OnPowerUpFull";

// Moves the scenario to a share of its length: a fraction of 0.5 on a duration of 4 sets time 2.
// An empty reference is skipped. The cast strips const from the parameter so that Lock can be
// called through it.
void SeekFraction(const reference_ptr<CScenario>& reference, float fraction)
{
    if (std::shared_ptr<CScenario> scenario = const_cast<reference_ptr<CScenario>&>(reference).Lock())
        scenario->SetTime(scenario->GetDuration() * fraction);
}

} // namespace mm_power

CMMPowerExplosion::CMMPowerExplosion() = default;
CMMPowerExplosion::~CMMPowerExplosion() = default;

// The found game is kept in the weak pointer m_game, so the cache does not keep the game alive.
// The result can be null, and callers check it.
std::shared_ptr<CMatchManyMinigame> CMMPowerExplosion::GetMinigame()
{
    return FindAncestorOfClassCached(*this, m_game);
}

// Compares the GUIDs of the two templates, not the objects themselves, so any clone of the wanted
// template matches. A null object, an object without a template or an unset "Object template"
// gives false.
bool CMMPowerExplosion::MatchesTemplate(const std::shared_ptr<CMMObject>& object)
{
    std::shared_ptr<CMMObject> wanted = m_ObjectTemplate.Lock();
    std::shared_ptr<CMMObject> source = object ? object->GetTemplate() : nullptr;
    return wanted && source && *wanted->GetGuid() == *source->GetGuid();
}

void CMMPowerExplosion::ShowFill()
{
    // A power-up that needs no object shows a full bar.
    const float fraction =
        m_ActivationObjectCount > 0 ? float(m_CorrentObjectsCount) / float(m_ActivationObjectCount) : 1.0f;
    // Both counts were cast to float before dividing: 20 of 50 gives 0.4, where integer division
    // would give 0 until the bar is full.
    SetValue(fraction);
    mm_power::SeekFraction(m_ProgressScenario, fraction);
}

void CMMPowerExplosion::CountObject(const std::shared_ptr<CMMObject>& object)
{
    if (MatchesTemplate(object)) {
        // Tested before the increment, so it holds just on the step that fills the bar: with 50
        // needed, 49 + 1 passes, while a further match at 50 gives 51 and does not play the
        // scenario again.
        if (m_CorrentObjectsCount + 1 == m_ActivationObjectCount)
            if (std::shared_ptr<CScenario> full = m_OnFullScenario.Lock()) {
                full->Play();
                FireEvent(mm_power::kOnPowerUpFull);
            }
        ++m_CorrentObjectsCount;
    }
    // IsFull tests for equality, so a count past the limit would read as not full. A match at 50
    // of 50 makes 51 and is cut back to 50 here.
    if (m_CorrentObjectsCount > m_ActivationObjectCount)
        m_CorrentObjectsCount = m_ActivationObjectCount;
    ShowFill();
}

void CMMPowerExplosion::Reset()
{
    m_CorrentObjectsCount = 0;
    SetValue(0.0f);
    mm_power::SeekFraction(m_ProgressScenario, 0.0f);
}

void CMMPowerExplosion::GetExpectedGestures(std::set<int>& gestures)
{
    // Until the power-up is full and the hint screen is gone, the set is left untouched, so no
    // pick-up gesture is asked for here.
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    if (!game || game->IsHintScreenVisible() || !IsFull())
        return;
    if (IsDesktopPlatform())
        gestures.insert(GESTURE_GRAB);
    else if (IsMobilePlatform())
        gestures.insert(GESTURE_DRAG);
}

void CMMPowerExplosion::SetDragFilter(bool on)
{
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    // Clearing first makes the call repeatable: switching on twice does not pile up entries, and
    // switching off is nothing more than this clear.
    filter->ClearEntry(kDragFilterLayer);
    if (!on)
        return;
    // Denies the general widget class and then lets the board classes through. The power-up's own
    // class is on the allowed list because it must go on receiving the gesture that carries it.
    filter->AddDeniedClass("CWidget", kDragFilterLayer);
    for (const char* allowed : {"CMMGem", "CMMShield", "CMMObject", "CMMPowerExplosion"})
        filter->AddAllowedClass(allowed, kDragFilterLayer);
}

void CMMPowerExplosion::PickUp()
{
    // The position is saved before any drag or grab update moves the widget; ReturnHome and UseAt
    // both put it back here.
    m_home = GetWorldPosition();
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->SetEntryVisible(kPickUpCursor, false);
    SetDragFilter(true);
    m_dragging = true;
}

// Ends a carry without using the power-up, so the count stays and it can be picked up again.
// Cancelled gestures, failed drags, an opened dialog and an interrupted board all end here.
void CMMPowerExplosion::ReturnHome()
{
    m_dragging = false;
    SetWorldPosition(m_home);
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kPickUpCursor);
    SetDragFilter(false);
}

void CMMPowerExplosion::DragUpdate(SDragGestureEventInfo* info)
{
    if (m_dragging && info)
        SetWorldPosition(info->position + info->offset);
}

void CMMPowerExplosion::GrabUpdate(SGrabGestureEventInfo* info)
{
    if (m_dragging && info)
        SetWorldPosition(info->position + info->offset);
}

void CMMPowerExplosion::DragEnd(SDragGestureEventInfo* info)
{
    m_dragging = false;
    // UseAt sets m_dragging again when it refuses the drop; ReturnHome then clears it, so a failed
    // drag always ends the carry.
    if (!info || !UseAt(info->position + info->offset))
        ReturnHome();
}

void CMMPowerExplosion::GrabEnd(SGrabGestureEventInfo* info)
{
    // Button 1 puts the power-up back instead of trying to use it, as does a missing event.
    if (!info || info->button == 1) {
        ReturnHome();
        return;
    }
    m_dragging = false;
    // Unlike a drag, a grab survives a failed drop: UseAt has set m_dragging again and keepGrab
    // asks for the grab to go on, so the player can try another spot.
    if (!UseAt(info->position + info->offset))
        info->keepGrab = true;
}

// Changes one axis and keeps the other: with at = (450, 200) and horizontal false, a target at
// (300, 120) moves to (300, 200). UseAt calls it once for each axis that is switched on.
void CMMPowerExplosion::AimUseScenario(const vec2& at, bool horizontal)
{
    std::shared_ptr<CScenario> scenario = m_OnUseScenario.Lock();
    if (!scenario)
        return;
    for (unsigned i = 0; i < scenario->GetTrackCount(); ++i) {
        std::shared_ptr<CTrack> track = scenario->GetTrack(i);
        if (!track)
            continue;
        if (auto target = CastByClassDescriptor<CHierarchyObject2D>(track->GetTarget())) {
            vec2 p = target->GetWorldPosition();
            (horizontal ? p.x : p.y) = horizontal ? at.x : at.y;
            target->SetWorldPosition(p);
        }
        // The vector keys are rewritten as well as the target, since playing keys with the old
        // coordinate would pull the target off the chosen line. Keys of other types fail the cast
        // and are left alone.
        for (unsigned k = 0; k < track->GetKeyCount(); ++k)
            if (auto key = CastByClassDescriptor<CKeyVec2>(track->GetKey(k))) {
                vec2 value = key->GetPosition();
                (horizontal ? value.x : value.y) = horizontal ? at.x : at.y;
                key->SetPosition(value);
            }
    }
}

bool CMMPowerExplosion::UseAt(const vec2& point)
{
    // Kept as a member because Detonate may run many frames later, when the drop's event is gone.
    m_target = point;
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    vec2 nearest;
    if (!game || !game->FindNearestGemPosition(point, nearest)) {
        m_dragging = true;
        return false;
    }
    const float dx = nearest.x - point.x, dy = nearest.y - point.y;
    // The limit itself is a miss: a gem 30 across and 40 down is exactly 50 away and is refused,
    // while one at 49.9 is accepted.
    if (std::sqrt(dx * dx + dy * dy) >= kUseRadius) {
        m_dragging = true;
        return false;
    }
    // The scenario has to be aimed before it is played below. The gem's position is used here, not
    // the drop point, so the effect lines up with the board.
    if (m_SetPowerupToMouseHeight)
        AimUseScenario(nearest, false);
    if (m_SetPowerupToMouseX)
        AimUseScenario(nearest, true);
    SetWorldPosition(m_home);
    SetDragFilter(false);
    if (std::shared_ptr<CParticleEffect2D> effect = m_ExplosionParticleEffect.Lock()) {
        if (m_CenterParticleEffect)
            effect->SetWorldPosition(point);
        effect->Play();
    }
    if (std::shared_ptr<CScenario> use = m_OnUseScenario.Lock())
        use->Play();
    if (std::shared_ptr<CCursor> cursor = MinigameCursor())
        cursor->RemoveEntry(kPickUpCursor);
    // The power-up is emptied before the explosion, so objects that the blast destroys can count
    // toward the next fill without being wiped.
    m_CorrentObjectsCount = 0;
    SetValue(0.0f);
    mm_power::SeekFraction(m_ProgressScenario, 0.0f);
    // Zero starts the timer, as any value from 0 up means a pending explosion; without a delay the
    // blast happens within this call.
    if (m_DelayToExplosion > 0.0f)
        m_delayTimer = 0.0f;
    else
        Detonate();
    return true;
}

void CMMPowerExplosion::Detonate()
{
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    if (!game)
        return;
    // The drop point is passed rather than the gem found by UseAt, so after a delay the target is
    // chosen from the board as it is then.
    game->ExplodeAtNearestGem(m_ExplosionType, m_target, m_ExplosionSize);
    game->ShakeBoard(m_ShakePower);
}

void CMMPowerExplosion::OnOpenDialog()
{
    if (m_dragging)
        ReturnHome();
}

void CMMPowerExplosion::Update(float dt)
{
    CProgressBar::Update(dt);
    if (m_dragging) {
        std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
        // A carry ends as soon as the game is gone, the board is inactive or busy, or a frame
        // passes no time.
        if (!game || !game->IsBoardActive() || game->IsBusy() || dt == 0.0f) {
            ReturnHome();
            return;
        }
    }
    // The wanted flag starts true and both Enter and Leave clear it, so this connects just for a
    // power-up updated before its first Enter. The connected flag is set first, so the attempt is
    // made once even without a project.
    if (m_dialogHookWanted && !m_dialogHookConnected) {
        m_dialogHookConnected = true;
        if (std::shared_ptr<CHierarchyObject> project = ProjectObject(GetProject()))
            project->ConnectTriggerOnce(mm_power::kOpenDialog, GetSelfObject(), mm_power::kOpenDialog);
    }
    if (m_delayTimer >= 0.0f) {
        m_delayTimer += dt;
        // With a delay of 0.5 and frames of 0.2 the timer reads 0.2, 0.4, 0.6 and the blast comes
        // on the third frame. The timer returns to -1, its idle value, before Detonate runs.
        if (m_delayTimer > m_DelayToExplosion) {
            m_delayTimer = -1.0f;
            Detonate();
        }
    }
}

void CMMPowerExplosion::PrepareRender()
{
    CProgressBar::PrepareRender();
    if (m_dragging)
        SetDrawOrder(kCarriedDrawOrder);
}

void CMMPowerExplosion::Enter()
{
    CProgressBar::Enter();
    if (std::shared_ptr<CHierarchyObject> project = ProjectObject(GetProject()))
        project->ConnectTriggerOnce(mm_power::kOpenDialog, GetSelfObject(), mm_power::kOpenDialog);
    m_dialogHookConnected = true;
    m_dialogHookWanted = false;
}

void CMMPowerExplosion::Leave()
{
    CProgressBar::Leave();
    if (std::shared_ptr<CHierarchyObject> project = ProjectObject(GetProject()))
        project->DisconnectTrigger(mm_power::kOpenDialog, GetSelfObject(), mm_power::kOpenDialog);
    m_dialogHookConnected = false;
    m_dialogHookWanted = false;
}

void CMMPowerExplosion::PostLoad()
{
    CProgressBar::PostLoad();
    // The count of objects gathered toward the power-up, counted on one a match, lies within what fills it.
    KeepSavedStateInRange(
        *this, "CMMPowerExplosion::PostLoad",
        {{"corrent_objects_count", &m_CorrentObjectsCount, 0, std::max(m_ActivationObjectCount, 0)}});
    // Gives ReturnHome and UseAt a valid place even before the first pick-up.
    m_home = GetWorldPosition();
}

TOVIK_IMPLEMENT_CLASS(CMMPowerExplosion, 0)
{
    bind.Field("Activation object count", &CMMPowerExplosion::m_ActivationObjectCount);
    bind.Field("corrent_objects_count", &CMMPowerExplosion::m_CorrentObjectsCount, FIELD_EDITOR_1);
    bind.Field("Object template", &CMMPowerExplosion::m_ObjectTemplate);
    bind.Field("Shake power", &CMMPowerExplosion::m_ShakePower);
    bind.Field("Shake count", &CMMPowerExplosion::m_ShakeCount);
    bind.Field("Shake interval", &CMMPowerExplosion::m_ShakeInterval);
    bind.Field("Explosion type", &CMMPowerExplosion::m_ExplosionType, FIELD_EDITOR_40);
    bind.Field("Explosion size", &CMMPowerExplosion::m_ExplosionSize);
    bind.Field("Explosion max offset", &CMMPowerExplosion::m_ExplosionMaxOffset);
    bind.Field("Explosion particle effect", &CMMPowerExplosion::m_ExplosionParticleEffect);
    bind.Field("Center particle effect", &CMMPowerExplosion::m_CenterParticleEffect);
    bind.Field("OnFull scenario", &CMMPowerExplosion::m_OnFullScenario);
    bind.Field("OnUse scenario", &CMMPowerExplosion::m_OnUseScenario);
    bind.Field("Progress scenario", &CMMPowerExplosion::m_ProgressScenario);
    bind.Field("Set powerup to mouse height", &CMMPowerExplosion::m_SetPowerupToMouseHeight);
    bind.Field("Set powerup to mouse X", &CMMPowerExplosion::m_SetPowerupToMouseX);
    bind.Field("Delay to explosion", &CMMPowerExplosion::m_DelayToExplosion);
    bind.Group("Events");
    bind.EventSlot(mm_power::kOnPowerUpFull).Values(&MakeActionClassList);
    bind.Group("");
    // Bound under the same text as kOpenDialog, the name that Enter hands to ConnectTriggerOnce
    // for this object, so the two must stay equal.
    bind.Function(MakeFunctionDef("OnOpenDialog", &CMMPowerExplosion::OnOpenDialog));
}

} // namespace Tovik
