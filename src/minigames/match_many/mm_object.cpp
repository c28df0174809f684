// The match-many objects: the common object's stages, destruction, fall and idle scenario, the gem's idle
// animations, group highlight, tap and transformation, the texture stage's link to its owner, and their
// binding blocks.
#include "minigames/match_many/mm_object.h"

#include "core/guid.h"
#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_tile.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "scenario/key_interpolation.h"
#include "scenario/scenario.h"
#include "scenario/track.h"
#include "widgets/widget.h"

#include <cmath>
#include <numbers>

namespace Tovik {

namespace mm_object {

// PostLoad looks for these names before it creates anything, so a body already under the object is
// reused instead of being doubled.
constexpr char kBodiesGroup[] = "bodies_dynamic";
constexpr char kBodyName[] = "body";
// The pull and the kick of an object thrown off the board.
constexpr float kThrowGravity = 2000.0f;
// RunDestruction multiplies a direction of length 1 by this, so each kick has the same strength
// and only its angle is random.
constexpr float kThrowKick = 22000.0f;
// The fall into a tile: sideways speed and downward acceleration, in units per second.
constexpr float kFallSideSpeed = 200.0f;
// From rest, half a second of this gives a speed of 200 and a drop of about 50 units.
constexpr float kFallAcceleration = 400.0f;

bool Plays(const std::shared_ptr<CScenario>& scenario)
{
    return scenario && scenario->IsPlaying();
}

// 0.5 (1.1u + 2.7u^2 - 1.8u^3): 0 at 0, 1 at 1, a little past both ends on the way.
float TransformCurve(float u)
{
    // Halfway, at u = 0.5, the terms are 0.55 + 0.675 - 0.225 = 1, so the result is 0.5.
    return CatmullRomFloat(-0.1f, 0.0f, 1.0f, 1.1f, u);
}

} // namespace mm_object

// ---- CMMObject ------------------------------------------------------------------------------------------

// A board object draws in "Alpha Blend Mode" 1 unless its map says otherwise (set here rather than after
// the object is made, so that the value a map, a save or a template's copy leaves out is 1 and an explicit 0
// is kept).
CMMObject::CMMObject() : m_idleDelay(BoardRandomFraction())
{
    m_AlphaBlendMode = 1;
}
CMMObject::~CMMObject() = default;

std::shared_ptr<CMatchManyMinigame> CMMObject::GetMinigame()
{
    return FindAncestorOfClassCached(*this, m_game);
}

CMatchManyMinigame* CMMObject::PeekMinigame()
{
    return PeekAncestorOfClassCached(*this, m_game);
}

// Whichever stage reports a change, the first listed one supplies the picture, so an edit to a
// later stage only sets the same picture again.
void CMMObject::OnStageTextureChanged(const std::shared_ptr<CMMTexture>& stage)
{
    if (!stage || m_stages.empty())
        return;
    if (std::shared_ptr<CMMTexture> first = m_stages.front().lock())
        SetTextureName(first->GetTexture());
}

void CMMObject::AddTextureStage(const std::shared_ptr<CMMTexture>& stage)
{
    if (!stage)
        return;
    // Stages are compared by id, not by address. An expired entry is skipped but keeps its place,
    // so the indices that GetStageTexture uses do not shift.
    for (const std::weak_ptr<CMMTexture>& entry : m_stages)
        if (std::shared_ptr<CMMTexture> listed = entry.lock();
            listed && *listed->GetGuid() == *stage->GetGuid())
            return;
    m_stages.push_back(stage);
}

int CMMObject::GetStageCount()
{
    // The template answers only if it has no template of its own; otherwise the count comes from
    // this object's fields.
    if (std::shared_ptr<CMMObject> source = GetTemplate(); source && !source->GetTemplate())
        return source->GetStageCount();
    // The named fields take precedence over the listed stages, and the first empty one ends the
    // count: with stages 0 and 2 set and stage 1 empty, the result is 1.
    if (m_TextureStage0.empty())
        return int(m_stages.size());
    if (m_TextureStage1.empty())
        return 1;
    if (m_TextureStage2.empty())
        return 2;
    return m_TextureStage3.empty() ? 3 : 4;
}

std::string CMMObject::GetStageTexture(int index)
{
    // Unlike the count, the texture is looked up through the whole chain of templates.
    if (std::shared_ptr<CMMObject> source = GetTemplate())
        return source->GetStageTexture(index);
    // Once stage 0 is named, an index outside 1 to 3 gives stage 0, while the listed stages below
    // give an empty string for an index they do not have.
    if (!m_TextureStage0.empty()) {
        switch (index) {
        case 1:
            return m_TextureStage1;
        case 2:
            return m_TextureStage2;
        case 3:
            return m_TextureStage3;
        default:
            return m_TextureStage0;
        }
    }
    if (index >= 0 && size_t(index) < m_stages.size())
        if (std::shared_ptr<CMMTexture> stage = m_stages[size_t(index)].lock())
            return stage->GetTexture();
    return std::string();
}

std::shared_ptr<CMMObject> CMMObject::GetTemplate()
{
    std::shared_ptr<CMMObject> source = m_TemplateObject.Lock();
    // An object is never its own template.
    return source.get() == this ? nullptr : source;
}

void CMMObject::SetTemplate(const std::shared_ptr<CMMObject>& source)
{
    m_TemplateObject.SetObject(source);
}

std::shared_ptr<CMMTile> CMMObject::GetTile() const
{
    return CastByClassDescriptor<CMMTile>(GetParentObject());
}

void CMMObject::SetVisible(bool visible)
{
    CPhysicsObject2D::SetVisible(visible);
    RefreshSubtreeVisibility();
}

void CMMObject::PostLoad()
{
    CPhysicsObject2D::PostLoad();
    // The state comes from saved data, so this check stands before the tests of m_State further
    // down.
    KeepSavedStateInRange(*this, "CMMObject::PostLoad", {{"state", &m_State, kIdle, kTransforming}});
    // In an editor map the load ends here: no body is created, no picture is replaced and no
    // destruction starts again.
    if (IsInEditorMap())
        return;
    if (!GetBody() && (m_DestructionType == kPhysics1 || m_DestructionType == kPhysics2)) {
        HierarchyObjectPtr group = FindChild(mm_object::kBodiesGroup);
        if (!group)
            group = CreateChild(mm_object::kBodiesGroup, "CGroup");
        if (group) {
            std::shared_ptr<CPhysicsBody2D> body =
                CastByClassDescriptor<CPhysicsBody2D>(group->FindChild(mm_object::kBodyName));
            if (!body)
                body = CastByClassDescriptor<CPhysicsBody2D>(
                    group->CreateChild(mm_object::kBodyName, "CPhysicsBodyPoint2D"));
            // A body made now runs its own load step: it finds this object and hands itself to it.
            if (body && !body->GetOwnerObject())
                body->PostLoad();
            if (body)
                SetBody(body);
        }
    }
    if (GetStageCount() > 0)
        SetTextureName(GetStageTexture(0));
    // GetStageTexture answers from the template when there is one. Setting the object's own stage
    // 0 after it makes the object's own picture win.
    if (!m_TextureStage0.empty())
        SetTextureName(m_TextureStage0);
    // Saved on its way off the board: the throw, the scenario or the animation is not saved with it, so it
    // starts again, or the object would never leave.
    if ((m_State == kLaunched || m_State == kLeaving) && IsBoardObject())
        RunDestruction();
}

// This only marks the object and stores the delay; Update counts the delay down and calls
// StartDestruction. A falling object is accepted too and stops where it is, since only kFalling
// moves it.
void CMMObject::Destroy(float delay)
{
    if (m_State == kHit || m_State == kLaunched || m_State == kTransforming)
        return;
    m_State = kHit;
    m_hitDelay = delay;
    WakeInUpdate();
    // The pointer is read at the moment of the hit, not when the delay ends, so RunDestruction
    // throws the object away from where the pointer was then.
    m_hitPoint = MinigamePointerPosition();
    SetNoInput(true);
}

void CMMObject::SetState(int state)
{
    if (state == m_State)
        return;
    m_State = state;
    WakeInUpdate();
    // The sideways speed points towards x = 0, so the position must be set before the state. From
    // x = -64 the speed is +200 and the object arrives after 0.32 seconds.
    if (state == kFalling)
        m_fallVelocity.x = GetPosition().x < 0.0f ? mm_object::kFallSideSpeed : -mm_object::kFallSideSpeed;
}

bool CMMObject::IsInFlight(float& remaining) const
{
    // These states report no time left although they are still running; FinishFlight is what
    // completes them. A hit object waiting for its delay is not among them and gets the base
    // class's answer.
    if (m_State == kLaunched || m_State == kLeaving || m_State == kFalling) {
        remaining = 0.0f;
        return true;
    }
    return CPhysicsObject2D::IsInFlight(remaining);
}

bool CMMObject::CanPlay(float dt)
{
    if (dt == 0.0f)
        return false;
    const CMatchManyMinigame* game = PeekMinigame();
    if (!game || !game->IsBoardActive())
        return false;
    // A busy board freezes its objects, except during the win scenario, when they go on falling
    // and leaving.
    if (game->IsBusy() && !game->IsWinScenarioPlaying())
        return false;
    // Templates stop here, so the objects that others are cloned from never fall, leave or start
    // their idle scenario through Update.
    return IsBoardObject();
}

void CMMObject::StartDestruction()
{
    // The object is still in its tile while it is launched. The next Update that may play takes it
    // out and moves it on to kLeaving.
    m_State = kLaunched;
    WakeInUpdate();
    RunDestruction();
}

void CMMObject::RunDestruction()
{
    switch (m_DestructionType) {
    case kCustomScenario:
        if (std::shared_ptr<CScenario> scenario = m_DestroyScenario.Lock())
            scenario->Play();
        break;
    case kImageAnimation:
        if (!m_DestructionTexture.empty()) {
            // The new texture changes the size and the pivot, so the world position is kept and
            // put back, which leaves the animation centred on the same point.
            const vec2 at = GetWorldPosition();
            SetTextureName(m_DestructionTexture);
            FitSizeToTexture();
            SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
            SetWorldPosition(at);
            // The animation has to end by itself, because IsDestructionOver waits for IsPlaying to
            // become false.
            SetLooped(false);
            Play();
        }
        break;
    default: {
        AddConstantForce(vec2{0.0f, mm_object::kThrowGravity});
        const float v = BoardRandomFraction();
        float u = BoardRandomFraction();
        // An object to the left of the hit point flies left, any other flies right, and the
        // negative y sends both upwards. With u = 0.6 and v = 0.8 on the left side, the force is
        // (-13200, -17600).
        if (GetWorldPosition().x < m_hitPoint.x)
            u = -u;
        vec2 kick{u, -v};
        const float length = std::sqrt(kick.x * kick.x + kick.y * kick.y);
        // If both random numbers are 0 there is no direction to normalize; the object then gets no
        // kick and only the constant pull moves it.
        if (length > 0.0f)
            kick = kick * (1.0f / length);
        AddForce(kick * mm_object::kThrowKick);
        break;
    }
    }
}

void CMMObject::LeaveTile()
{
    std::shared_ptr<CMMObject> self = CastByClassDescriptor<CMMObject>(GetSelfObject());
    // The tile is found through the parent link, so it must be told before the object is moved to
    // another parent.
    if (std::shared_ptr<CMMTile> tile = GetTile())
        tile->OnObjectDestroyed(self);
    HierarchyObjectPtr target;
    if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
        target = game->m_Garbage.Lock();
    if (!target) {
        HierarchyObjectPtr up = GetParentObject();
        // Without a "Garbage" target the object goes to its tile's grandparent: the walk starts at
        // the tile and climbs two levels.
        for (int i = 0; i < 2 && up; ++i)
            up = up->GetParentObject();
        target = up;
    }
    SetName(GetName() + FormatGuidText(*GetGuid()));
    if (target && target != GetParentObject()) {
        // The position is relative to the parent, so the world position is saved and restored to
        // keep the object in place on the screen.
        const vec2 at = GetWorldPosition();
        Reparent(target, false);
        SetWorldPosition(at);
    }
}

bool CMMObject::IsDestructionOver()
{
    switch (m_DestructionType) {
    case kCustomScenario:
        // A missing scenario counts as finished, so the object does not wait for one that was
        // deleted.
        return !mm_object::Plays(m_DestroyScenario.Lock());
    case kImageAnimation:
        return !IsPlaying();
    default: {
        const vec2 at = GetWorldPosition();
        // The position is that of the pivot, so the pivot is subtracted to get the border. An
        // object 80 wide with its pivot at 40 is gone at x = 1330, where its left border is 1290,
        // but not at x = 1310.
        const float left = at.x - GetPivot().x;
        const float top = at.y - GetPivot().y;
        // Gone once wholly past the left or top border, or past the right or bottom one.
        return left + GetWidth() < 0.0f || left > kFieldWidth || top + GetHeight() < 0.0f ||
               top > kFieldHeight;
    }
    }
}

void CMMObject::DeleteSelf()
{
    if (std::shared_ptr<CHierarchy> map = GetOwner())
        map->DeleteObject(GetSelfObject());
}

// After a fall the state is idle while the fall velocity is still set. The object therefore counts
// as at rest only after an idle Update has cleared it.
bool CMMObject::IsAtRest() const
{
    // Without an idle scenario the idle delay times nothing.
    return m_State == kIdle && m_fallVelocity == vec2() && m_IdleScenario.IsNull() &&
           CPhysicsObject2D::IsAtRest();
}

void CMMObject::Update(float dt)
{
    CPhysicsObject2D::Update(dt);
    if (!CanPlay(dt))
        return;
    switch (m_State) {
    case kHit:
        m_hitDelay -= dt;
        // The delay must drop below 0, not just reach it: 0.25 with frames of 0.125 launches on
        // the third frame, and a delay of 0 on the first.
        if (m_hitDelay < 0.0f)
            StartDestruction();
        break;
    case kLaunched: {
        // Hold a reference: leaving the tile may drop the tile's.
        const HierarchyObjectPtr self = GetSelfObject();
        LeaveTile();
        // With nothing to play there is nothing to wait for, so the object goes at once. Waiting
        // would not do for a missing destruction texture: an idle animation that still loops would
        // keep IsPlaying true.
        if ((m_DestructionType == kCustomScenario && !m_DestroyScenario.Lock()) ||
            (m_DestructionType == kImageAnimation && m_DestructionTexture.empty()))
            DeleteSelf();
        else
            m_State = kLeaving;
        break;
    }
    case kLeaving:
        if (IsDestructionOver())
            DeleteSelf();
        break;
    case kFalling: {
        vec2 at = GetPosition();
        // The position moves by the old velocity before the velocity grows, so the first frame of
        // a fall from rest has no vertical movement.
        at.y += m_fallVelocity.y * dt;
        m_fallVelocity.y += mm_object::kFallAcceleration * dt;
        at.x += m_fallVelocity.x * dt;
        bool down = false, across = false;
        if (at.y > 0.0f) {
            at.y = 0.0f;
            down = true;
        }
        // Each axis stops at 0 by itself and is held there every frame until the other arrives.
        // From (-64, -100), x is done after 0.32 seconds and y after about 0.71, and only then
        // does the fall end.
        if ((m_fallVelocity.x >= 0.0f && at.x >= 0.0f) || (m_fallVelocity.x < 0.0f && at.x < 0.0f)) {
            at.x = 0.0f;
            across = true;
        }
        SetPosition(at);
        if (down && across) {
            m_State = kIdle;
            // A new delay of a random fraction of a second keeps objects that land together from
            // starting their idle scenarios in step.
            m_idleDelay = BoardRandomFraction();
            // A landed object can complete or change a group under the pointer, so the highlights
            // are worked out again.
            if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
                game->RefreshAllHighlights();
        }
        break;
    }
    case kIdle: {
        // Clearing the velocity lets the next fall start from rest and lets IsAtRest become true.
        m_fallVelocity = vec2();
        if (m_idleDelay > 0.0f)
            m_idleDelay -= dt;
        // Looked at every frame; a reference is taken only to start it.
        const CScenario* idle = PeekNamed(m_IdleScenario);
        // The delay is not renewed after the first start, so a scenario that ends is played again
        // on the next idle frame.
        if (idle && !idle->IsPlaying() && m_idleDelay < 0.0f)
            if (std::shared_ptr<CScenario> start = LockNamed(m_IdleScenario))
                start->Play();
        break;
    }
    default:
        break;
    }
}

// This jumps to the end of whatever is running: an object on its way out is deleted without its
// effect finishing, and a falling one is put at its tile's origin.
void CMMObject::FinishFlight()
{
    CPhysicsObject2D::FinishFlight();
    if (m_State == kLaunched || m_State == kLeaving) {
        const HierarchyObjectPtr self = GetSelfObject();
        if (std::shared_ptr<CMMTile> tile = GetTile())
            tile->ForgetObjects();
        DeleteSelf();
    } else if (m_State == kFalling) {
        SetPosition(vec2());
        m_State = kIdle;
        if (std::shared_ptr<CMatchManyMinigame> game = GetMinigame())
            game->RefreshAllHighlights();
    }
}

// This does not go through Destroy, so there is no delay, a state that Destroy would refuse does
// not stop it, and the shield over a gem's tile is not hit.
void CMMObject::DestroyNow()
{
    const HierarchyObjectPtr self = GetSelfObject();
    m_hitDelay = 0.0f;
    m_State = kLeaving;
    m_hitPoint = MinigamePointerPosition();
    SetNoInput(true);
    const int type = m_DestructionType;
    StartDestruction();
    // StartDestruction has set kLaunched. Left like that, the next Update would call LeaveTile a
    // second time and add the id to the name again.
    m_State = kLeaving;
    LeaveTile();
    if (type == kCustomScenario && !m_DestroyScenario.Lock())
        DeleteSelf();
}

// ---- CMMGem ---------------------------------------------------------------------------------------------

CMMGem::CMMGem() = default;
CMMGem::~CMMGem() = default;

bool CMMGem::IsInFlight(float& remaining) const
{
    // The test relies on the order of the state numbers: 2 to 5 adds kTransforming to the states
    // the common object reports.
    if (m_State >= kLaunched && m_State <= kTransforming) {
        remaining = 0.0f;
        return true;
    }
    return CMMObject::IsInFlight(remaining);
}

void CMMGem::StartIdle()
{
    // The timer starts at a random point of the interval, so gems do not play their special
    // animation together. With an interval of 10 and a fraction of 0.3 it starts at 3, and 7
    // seconds remain.
    m_idleTimer = m_IdleRandomInterval * BoardRandomFraction();
    if (!m_IdleAnimation.empty()) {
        SetTextureName(m_IdleAnimation);
        SetLooped(true);
        Play();
    }
}

void CMMGem::PostLoad()
{
    // The base class sets the stage picture, so it must run before StartIdle puts the idle
    // animation in its place.
    CMMObject::PostLoad();
    StartIdle();
    Unhighlight();
}

void CMMGem::OnAnimationLooped()
{
    CMMObject::OnAnimationLooped();
    // Only a flag is set here; the texture is switched by the next idle Update, not inside the
    // callback.
    m_loopedThisFrame = true;
}

void CMMGem::StepIdleAnimation(float dt)
{
    if (m_IdleRandomInterval > 0.0f)
        m_idleTimer += dt;
    // Animations are switched only when one has just finished a loop, so none is cut short.
    const bool looped = m_loopedThisFrame && GetImage();
    m_loopedThisFrame = false;
    if (!looped)
        return;
    bool switched = false;
    // With an interval of 5 and both animations 2 seconds long, the timer reads 2, 4 and 6 at the
    // loop ends, so the special animation starts at the third. Its own loop ends at 2, which
    // brings the idle animation back.
    if (m_idleTimer > m_IdleRandomInterval && !m_IdleSpecialAnimation.empty()) {
        SetTextureName(m_IdleSpecialAnimation);
        switched = true;
    } else if (!m_IdleAnimation.empty() && GetTextureName() == m_IdleSpecialAnimation) {
        SetTextureName(m_IdleAnimation);
        switched = true;
    }
    if (switched) {
        m_idleTimer = 0.0f;
        SetLooped(true);
        Play();
    }
}

void CMMGem::StepTransformation(float dt)
{
    m_transformTime += dt;
    const float t = m_transformTime;
    if (t > 1.0f) {
        SetScale(vec2{1.0f, 1.0f});
        SetRotation(0.0f);
        m_State = kIdle;
        return;
    }
    const float turn = t * 2.0f * std::numbers::pi_v<float>;
    // The gem shrinks in the first half and grows in the second while making one full turn. At
    // 0.25 and at 0.75 seconds the scale is 0.5.
    if (t < 0.5f) {
        const float s = 1.0f - mm_object::TransformCurve(2.0f * t);
        SetScale(vec2{s, s});
        SetRotation(turn);
        return;
    }
    const float s = mm_object::TransformCurve(2.0f * t - 1.0f);
    SetScale(vec2{s, s});
    SetRotation(turn);
    // The kind changes on the first frame of the second half, when the gem is near its smallest.
    // The source is dropped first, so later frames do not apply it again.
    if (std::shared_ptr<CMMGem> source = m_transformSource.lock()) {
        m_transformSource.reset();
        ApplyTemplate(source);
    }
}

bool CMMGem::IsAtRest() const
{
    return !(m_IdleRandomInterval > 0.0f) && !m_loopedThisFrame && CMMObject::IsAtRest();
}

void CMMGem::Update(float dt)
{
    // These steps run outside CanPlay, so idle animations and transformations go on while the
    // board is busy.
    if (m_State == kIdle)
        StepIdleAnimation(dt);
    else if (m_State == kTransforming)
        StepTransformation(dt);
    CMMObject::Update(dt);
}

void CMMGem::FinishFlight()
{
    const bool transforming = m_State == kTransforming;
    CMMObject::FinishFlight();
    if (!transforming)
        return;
    SetScale(vec2{1.0f, 1.0f});
    SetRotation(0.0f);
    m_State = kIdle;
    // The source is still set only if the halfway change has not happened, so a gem that has
    // already changed is not changed twice.
    if (std::shared_ptr<CMMGem> source = m_transformSource.lock())
        ApplyTemplate(source);
    m_transformSource.reset();
}

void CMMGem::StartTransformation(const std::shared_ptr<CMMGem>& source)
{
    if (!source)
        return;
    // The source is held weakly: if it is deleted before the halfway point, the gem still shrinks
    // and grows but keeps its kind.
    m_transformSource = source;
    m_transformTime = 0.0f;
    m_State = kTransforming;
    WakeInUpdate();
}

void CMMGem::ApplyTemplate(const std::shared_ptr<CMMGem>& source)
{
    if (!source)
        return;
    SetTextureName(source->GetStageTexture(0));
    SetTemplate(source);
    m_DestructionType = source->m_DestructionType;
    if (std::shared_ptr<CHierarchy> map = GetOwner()) {
        // The old children go first, so that the clones added below are the only ones left.
        while (GetChildCount() > 0)
            map->DeleteObject(GetChildObject(GetChildCount() - 1));
        for (unsigned i = 0; i < source->GetChildCount(); ++i)
            map->Clone(source->GetChildObject(i), GetSelfObject());
    }
    // The source's references only tell whether a scenario is expected; the tracks of this gem's
    // own scenario are the ones retargeted, and that has to wait until the children are cloned.
    if (m_DestructionType == kCustomScenario && source->m_DestroyScenario.Lock())
        CMatchManyMinigame::RetargetTracks(m_DestroyScenario.Lock(), *this);
    if (source->m_IdleScenario.Lock())
        CMatchManyMinigame::RetargetTracks(m_IdleScenario.Lock(), *this);
    // Reading through GetStageTexture, not the fields, also gets the names when the source takes
    // them from its own template or from listed stages.
    m_TextureStage0 = source->GetStageTexture(0);
    m_TextureStage1 = source->GetStageTexture(1);
    m_TextureStage2 = source->GetStageTexture(2);
    m_TextureStage3 = source->GetStageTexture(3);
    m_DestructionTexture = source->m_DestructionTexture;
    m_GhostTarget = source->m_GhostTarget;
    m_GhostTexture = source->m_GhostTexture;
    m_DestroySound = source->m_DestroySound;
    m_IdleAnimation = source->m_IdleAnimation;
    m_IdleSpecialAnimation = source->m_IdleSpecialAnimation;
    m_idleTimer = m_IdleRandomInterval * BoardRandomFraction();
    // The idle animation replaces the stage 0 picture set above; without one, that picture stays.
    if (!m_IdleAnimation.empty()) {
        SetTextureName(m_IdleAnimation);
        SetLooped(true);
        Play();
    }
}

void CMMGem::Destroy(float delay)
{
    CMMObject::Destroy(delay);
    // The shield is hit with the same delay, even when the base class has ignored the call because
    // the gem was already hit.
    if (std::shared_ptr<CMMTile> tile = GetTile(); tile && tile->GetCurrentShield())
        tile->HitShield(delay);
}

void CMMGem::HandleMouseEnter(const WidgetPtr& from, const vec2* position)
{
    CMMObject::HandleMouseEnter(from, position);
    std::shared_ptr<CMMTile> tile = GetTile();
    if (m_State == kIdle && tile && !tile->GetCurrentShield())
        Highlight();
}

void CMMGem::HandleMouseLeave(const WidgetPtr& to, const vec2* position)
{
    CMMObject::HandleMouseLeave(to, position);
    Unhighlight();
}

void CMMGem::Highlight()
{
    // This is set before the group is looked for and stays set when there is none, so
    // RefreshHighlight can try again when the board changes.
    m_pointerOver = true;
    m_highlighted.clear();
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    if (!game)
        return;
    game->NoteHoveredGem(CastByClassDescriptor<CMMGem>(GetSelfObject()));
    std::vector<std::shared_ptr<CMMObject>> group;
    game->FindGemGroup(CastByClassDescriptor<CMMGem>(GetSelfObject()), group);
    // The class name is compared exactly, so group members of any other class, derived ones
    // included, are neither counted nor enlarged.
    for (const std::shared_ptr<CMMObject>& member : group)
        if (member->GetClassName() == "CMMGem")
            m_highlighted.push_back(CastByClassDescriptor<CMMGem>(member));
    // Two gems are not a match: the list is emptied, and IsHighlighted then answers false.
    if (m_highlighted.size() < 3) {
        m_highlighted.clear();
        return;
    }
    for (const std::weak_ptr<CMMGem>& entry : m_highlighted)
        if (std::shared_ptr<CMMGem> gem = entry.lock())
            gem->SetScale(vec2{kHighlightScale, kHighlightScale});
}

void CMMGem::Unhighlight()
{
    m_pointerOver = false;
    // Only the gems recorded by this gem's Highlight are scaled back; those deleted since then are
    // skipped.
    for (const std::weak_ptr<CMMGem>& entry : m_highlighted)
        if (std::shared_ptr<CMMGem> gem = entry.lock())
            gem->SetScale(vec2{1.0f, 1.0f});
    m_highlighted.clear();
}

void CMMGem::RefreshHighlight()
{
    if (m_pointerOver)
        Highlight();
}

void CMMGem::HandleMouseClick(int32_t kind, const vec2* position)
{
    CMMObject::HandleMouseClick(kind, position);
    std::shared_ptr<CMatchManyMinigame> game = GetMinigame();
    // A tap has to pass each of these checks before the board is asked for a match; the base class
    // has already handled the click by then.
    if (!game || !game->IsBoardActive() || game->IsBusy() || game->IsHintScreenVisible())
        return;
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    if (!IsShownCursorVisible())
        return;
    if (std::shared_ptr<CMMTile> tile = GetTile(); tile && tile->GetCurrentShield())
        return;
    game->TryMatch(CastByClassDescriptor<CMMGem>(GetSelfObject()));
}

// ---- CMMTexture -----------------------------------------------------------------------------------------

CMMTexture::CMMTexture() = default;
CMMTexture::~CMMTexture() = default;

std::shared_ptr<CMMObject> CMMTexture::GetOwnerObject() const
{
    const HierarchyObjectPtr& parent = GetParentObject();
    if (!parent || !parent->GetParentObject())
        return nullptr;
    // The grandparent is tried first because a stage may lie in a group inside its object; a
    // direct child is found by the second cast.
    if (std::shared_ptr<CMMObject> owner = CastByClassDescriptor<CMMObject>(parent->GetParentObject()))
        return owner;
    return CastByClassDescriptor<CMMObject>(parent);
}

void CMMTexture::SetParent(const HierarchyObjectPtr& parent)
{
    // The parent must be set first, since GetOwnerObject reads it. Moving a stage within the same
    // object is harmless, as AddTextureStage ignores one it already lists.
    CHierarchyObject::SetParent(parent);
    if (std::shared_ptr<CMMObject> owner = GetOwnerObject())
        owner->AddTextureStage(CastByClassDescriptor<CMMTexture>(GetSelfObject()));
}

void CMMTexture::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    // The name must match the one bound for m_Texture in the binding block below, or edits would
    // no longer reach the owner.
    if (!field || field->GetName() != "Texture")
        return;
    if (std::shared_ptr<CMMObject> owner = GetOwnerObject())
        owner->OnStageTextureChanged(CastByClassDescriptor<CMMTexture>(GetSelfObject()));
}

// ---- binding blocks -------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMMObject, 0)
{
    bind.Add(MakeEventField("", "Texture Stages"), FIELD_EVENT_SLOT)
        .Values(MakePhysicsBodyClassList)
        .Description("");
    bind.Field("current tex stage", &CMMObject::m_CurrentTexStage, FIELD_EDITOR_1);
    bind.Field("Destruction type", &CMMObject::m_DestructionType, FIELD_EDITOR_40);
    bind.Field("Destroy scenario", &CMMObject::m_DestroyScenario);
    bind.Field("Idle scenario", &CMMObject::m_IdleScenario);
    bind.Field("Destruction texture", &CMMObject::m_DestructionTexture, FIELD_FILE_NAME)
        .FileFilter("ZULL image (*.zullimage)");
    bind.Field("Ghost target", &CMMObject::m_GhostTarget);
    bind.Field("template_object", &CMMObject::m_TemplateObject, FIELD_EDITOR_1);
    bind.Field("Ghost texture", &CMMObject::m_GhostTexture, FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    bind.Field("Destroy sound", &CMMObject::m_DestroySound, FIELD_FILE_NAME)
        .FileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    bind.Field("Texture stage 0", &CMMObject::m_TextureStage0, FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    bind.Field("Texture stage 1", &CMMObject::m_TextureStage1, FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    bind.Field("Texture stage 2", &CMMObject::m_TextureStage2, FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    bind.Field("Texture stage 3", &CMMObject::m_TextureStage3, FIELD_FILE_NAME)
        .FileFilter(kMatchManyImageFilter);
    // The state is bound but the hit delay is not, so an object loaded as hit starts with a delay
    // of 0 and launches on its first frame in play.
    bind.Field("state", &CMMObject::m_State, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CMMGem, 0)
{
    bind.Field("Idle random interval", &CMMGem::m_IdleRandomInterval);
    bind.Field("Idle animation", &CMMGem::m_IdleAnimation, FIELD_FILE_NAME)
        .FileFilter("ZULL image (*.zullimage)");
    bind.Field("Idle special animation", &CMMGem::m_IdleSpecialAnimation, FIELD_FILE_NAME)
        .FileFilter("ZULL image (*.zullimage)");
}

TOVIK_IMPLEMENT_CLASS(CMMTexture, 0)
{
    bind.Field("Texture", &CMMTexture::m_Texture, FIELD_FILE_NAME).FileFilter(kMatchManyImageFilter);
}

} // namespace Tovik
