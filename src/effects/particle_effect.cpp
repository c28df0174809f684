// CParticleEffect2D: playback, the per-frame advance, the drawables of the emitters and the class's
// bindings.
#include "effects/particle_effect.h"

#include "effects/effect_instance.h"
#include "effects/effect_manager.h"
#include "gfx/gfx_particle_emitter.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"

#include <cmath>

namespace Tovik {

namespace {

// Plays one effect object over a description shared through the effect manager. ReloadEffect
// fetches the description, StartRunState readies m_State, and Update advances that state, hands
// the quads to one drawable per emitter and, once the state is no longer alive, loops or stops.
// The playing flag sits in the object word, while stopEmitting and alive belong to the run state.
// Event handlers can call back into this object, so Play and Stop change the playing flag before
// they fire their event.
constexpr const char* kParticleOnPlay = "OnPlay";
constexpr const char* kParticleOnStop = "OnStop";
constexpr const char* kParticleOnLoop = "OnLoop";
const matrix4 kParticleIdentity{};

} // namespace

CParticleEffect2D::CParticleEffect2D()
{
    SetObjectWord(GetObjectWord() | kAutostartOnce);
}

CParticleEffect2D::~CParticleEffect2D() = default;

void CParticleEffect2D::SetWordBit(uint32_t bit, bool on)
{
    SetObjectWord(on ? GetObjectWord() | bit : GetObjectWord() & ~bit);
}

// ResetRunState keeps the two flags as they were, so a fresh run has to set them here.
void CParticleEffect2D::StartRunState()
{
    if (!m_Description)
        return;
    m_Description->ResetRunState(m_State, GetWorldMatrix());
    m_State.stopEmitting = false;
    m_State.alive = true;
}

// With no description the playing flag is still set and OnPlay still fires; Update then has
// nothing to advance, so the effect does not end by itself.
void CParticleEffect2D::Play()
{
    if (IsPlaying())
        return;
    StartRunState();
    if ((GetObjectWord() & kOffsetStart) != 0 && m_Description)
        m_Description->Prewarm(m_State, GetWorldMatrix());
    SetRenderLayer((GetObjectWord() & kOnTop) != 0 ? kOnTopLayer : kSceneLayer);
    SetWordBit(kPlaying, true);
    FireOnPlay();
}

void CParticleEffect2D::Stop()
{
    if (!IsPlaying())
        return;
    // Held for the whole call: the events or the deletion may drop the last other owner.
    std::shared_ptr<CRttiClass> self = GetSelf();
    SetWordBit(kPlaying, false);
    if (m_Description) {
        m_Description->ResetRunState(m_State, kParticleIdentity);
        m_State.stopEmitting = false;
        m_State.alive = false;
    }
    // The reset states hold no quads, so this empties the drawables but keeps them for the next
    // Play.
    SyncEmitterDrawables(false);
    FireOnStop();
    if (IsAutoDelete())
        if (std::shared_ptr<CHierarchy> hierarchy = GetOwner())
            hierarchy->DeleteObjectByGuid(GetGuid());
}

// The flag also matters once the state is no longer alive: Update then ends even a looped effect
// with Stop instead of starting it over.
void CParticleEffect2D::StopEmitters()
{
    if (m_Description)
        m_State.stopEmitting = true;
}

void CParticleEffect2D::ResumeEmitting()
{
    if (m_Description)
        m_State.stopEmitting = false;
    Play();
}

void CParticleEffect2D::SetAutoDelete(bool on)
{
    SetWordBit(kAutoDelete, on);
}

// The name must match the flag bound below; when no such property is found, the call does nothing.
void CParticleEffect2D::SetLooped(bool on)
{
    if (std::shared_ptr<IProperty> property = FindProperty("Looped", ""))
        property->SetBool(on);
}

bool CParticleEffect2D::IsEmitting() const
{
    return IsPlaying() && !m_State.stopEmitting;
}

// A negative duration marks an emitter that does not end by itself. A missing description or an
// empty emitter list counts as ending.
bool CParticleEffect2D::HasOnlyEndingEmitters() const
{
    if (!m_Description)
        return true;
    for (const SEmitterDesc& emitter : m_Description->m_Emitters)
        if (emitter.duration < 0.0f)
            return false;
    return true;
}

size_t CParticleEffect2D::GetParticleCount() const
{
    size_t count = 0;
    for (const SEmitterState& emitter : m_State.emitters)
        count += emitter.motions.size();
    return count;
}

// A playing effect that ends by itself is in flight, and remaining is then left unwritten; others
// get the base class's answer. FinishFlight tests the same condition, so the two must change
// together.
bool CParticleEffect2D::IsInFlight(float& remaining) const
{
    if (IsPlaying() && !IsLooped() && HasOnlyEndingEmitters())
        return true;
    return CHierarchyObject2D::IsInFlight(remaining);
}

void CParticleEffect2D::FinishFlight()
{
    CHierarchyObject2D::FinishFlight();
    if (IsPlaying() && !IsLooped() && HasOnlyEndingEmitters())
        Stop();
}

// The box is centred on the local origin and its edges count as outside: with a width of 50, x
// must lie strictly between -25 and 25.
bool CParticleEffect2D::ContainsPoint(const vec2& point) const
{
    const vec2 local = const_cast<CParticleEffect2D*>(this)->WorldToLocal(point, true);
    const float w = m_Width * 0.5f, h = m_Height * 0.5f;
    return -w < local.x && local.x < w && -h < local.y && local.y < h;
}

int CParticleEffect2D::ClassifyPoint(const vec2& point)
{
    return ContainsPoint(point) ? 10 : 12;
}

void CParticleEffect2D::Update(float dt)
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    CHierarchyObject2D::Update(dt);
    // The negated comparison turns away a dt that is not a number as well as zero and negative
    // ones.
    if (!m_Description || !(dt > 0.0f) || !IsPlaying())
        return;
    const float scaled = dt * m_TimeMultiplier;
    const bool changed = m_Description->Advance(m_State, GetWorldMatrix(), scaled);
    SyncEmitterDrawables(changed);
    if (m_State.alive)
        return;
    // A new round starts at time 0 without the prewarm, even with Offset Start set. The sync
    // clears the last round's quads before OnLoop fires.
    if (IsLooped() && !m_State.stopEmitting) {
        StartRunState();
        SyncEmitterDrawables(false);
        FireOnLoop();
    } else {
        Stop();
    }
}

void CParticleEffect2D::Enter()
{
    CHierarchyObject2D::Enter();
    if ((GetObjectWord() & kAutostart) != 0) {
        Play();
        if ((GetObjectWord() & kAutostartOnce) != 0)
            SetWordBit(kAutostart, false);
    }
    // Sets up the drawables even when the effect does not autostart, since Play itself makes none.
    SyncEmitterDrawables(true);
}

void CParticleEffect2D::DetachAll()
{
    CHierarchyObject2D::DetachAll();
    m_Description.reset();
}

void CParticleEffect2D::LoadGfxResources()
{
    CHierarchyObject2D::LoadGfxResources();
    m_Width = 50.0f;
    m_Height = 50.0f;
    ReloadEffect();
}

// With the playing flag already set, Play would return at once, so its preparation is repeated
// here without firing OnPlay.
void CParticleEffect2D::PostLoad()
{
    CHierarchyObject2D::PostLoad();
    ReloadEffect();
    if (!IsPlaying())
        return;
    StartRunState();
    if ((GetObjectWord() & kOffsetStart) != 0 && m_Description)
        m_Description->Prewarm(m_State, GetWorldMatrix());
    SetRenderLayer((GetObjectWord() & kOnTop) != 0 ? kOnTopLayer : kSceneLayer);
}

void CParticleEffect2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Effect File") {
        ReloadEffect();
    } else if (name == "Pivot") {
        // The pivot becomes (0, 0) and the object moves by it, so it stays where it is drawn.
        const vec2 offset = LocalVectorToWorld(m_Pivot);
        m_Pivot = {};
        Move(offset);
    } else if (name == "Width" || name == "Height") {
        // The box of an effect is fixed at its next resource load.
    } else {
        CHierarchyObject2D::OnPropertyChanged(field);
    }
}

// The reset keeps the run flags, so a playing effect carries on from time 0 with the new
// description. The description is null when there is no manager or the file name has an empty
// base.
void CParticleEffect2D::ReloadEffect()
{
    std::shared_ptr<CEffectManager> manager = GetEffectManager();
    m_Description = manager ? manager->GetEffect(m_EffectFile, true) : nullptr;
    if (m_Description)
        m_Description->ResetRunState(m_State, GetWorldMatrix());
}

// Without a rebuild or a changed emitter count only the quads are handed over, so a new texture,
// blend mode, visibility or placement reaches the drawables only through the full pass.
void CParticleEffect2D::SyncEmitterDrawables(bool rebuild)
{
    const size_t n = m_State.emitters.size();
    if (rebuild || m_EmitterDrawables.size() != n) {
        while (m_EmitterDrawables.size() > n) {
            RemoveGfxObject(m_EmitterDrawables.back());
            m_EmitterDrawables.pop_back();
        }
        while (m_EmitterDrawables.size() < n) {
            std::shared_ptr<IGfxParticleEmitter2D> drawable = CreateGfxParticleEmitter();
            if (!drawable)
                return;
            m_EmitterDrawables.push_back(drawable);
            drawable->SetColor(GetEffectiveColor());
        }
        if (m_Description)
            for (size_t i = 0; i < n; ++i) {
                const SEmitterDesc* emitter = m_Description->GetEmitterDesc(unsigned(i));
                if (!emitter)
                    continue;
                IGfxParticleEmitter2D& drawable = *m_EmitterDrawables[i];
                drawable.SetTextureName(emitter->texture);
                drawable.SetBlendMode(emitter->alphaBlendMode);
                drawable.SetVisible(IsVisibleInTree());
                if (emitter->worldSpace) {
                    drawable.SetAbsoluteMatrix(kParticleIdentity);
                } else {
                    // The emitter's rotation, then its position inside the effect.
                    matrix4 local;
                    // In the row-vector layout the first row is the turned x axis: a quarter turn
                    // gives c 0 and s 1 and sends (1, 0) to (0, 1), before the position is added.
                    const float c = std::cos(emitter->rotation), s = std::sin(emitter->rotation);
                    local.m[0] = c;
                    local.m[1] = s;
                    local.m[4] = -s;
                    local.m[5] = c;
                    local.m[12] = emitter->position.x;
                    local.m[13] = emitter->position.y;
                    drawable.SetMatrix(local);
                }
            }
    }
    for (size_t i = 0; i < n && i < m_EmitterDrawables.size(); ++i)
        m_EmitterDrawables[i]->SetParticles(m_State.emitters[i].quads);
}

// Raises the same name as a trigger and then as an event.
void CParticleEffect2D::FireNamed(const char* name)
{
    FireTrigger(std::string_view(name));
    FireEvent(name);
}

void CParticleEffect2D::FireOnPlay()
{
    FireNamed(kParticleOnPlay);
}
void CParticleEffect2D::FireOnStop()
{
    FireNamed(kParticleOnStop);
}
void CParticleEffect2D::FireOnLoop()
{
    FireNamed(kParticleOnLoop);
}

TOVIK_IMPLEMENT_CLASS(CParticleEffect2D, 0)
{
    bind.Flag("Looped", CParticleEffect2D::kLooped)
        .Description("Select to automatically restart the emitter after it expires.");
    bind.Flag("Autostart", CParticleEffect2D::kAutostart)
        .Description("Automatically start emitting particles.");
    bind.Flag("Autostart Once", CParticleEffect2D::kAutostartOnce)
        .Description("Select to clear autostart flag after first invoke.");
    bind.Flag("Offset Start", CParticleEffect2D::kOffsetStart)
        .Description("Start the effect at fixed time offset of the emitter.");
    bind.Flag("On Top", CParticleEffect2D::kOnTop).Description("Render the particle on top of everything.");
    bind.Field("Time Multiplier", &CParticleEffect2D::m_TimeMultiplier)
        .Description("Time multiplier used to slow down or speed up the effect animation.");
    bind.Field("Effect File", &CParticleEffect2D::m_EffectFile, FIELD_FILE_NAME)
        .Description("Effect file associated with this object.")
        .FileFilter("Effect (*.tovikeffect)");
    bind.Flag("Auto Delete", CParticleEffect2D::kAutoDelete, FIELD_EDITOR_1);
    bind.Flag("Playing", CParticleEffect2D::kPlaying, FIELD_EDITOR_1);
    // The slots here and the triggers below use the constants that FireNamed is given, so the
    // bound names stay in step with what is fired.
    bind.EventSlot(kParticleOnPlay).Values(MakeActionClassList);
    bind.EventSlot(kParticleOnStop).Values(MakeActionClassList);
    bind.EventSlot(kParticleOnLoop).Values(MakeActionClassList);
    bind.Function(MakeFunctionDef("Play", &CParticleEffect2D::Play, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Stop", &CParticleEffect2D::Stop, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("StopEmitters", &CParticleEffect2D::StopEmitters));
    bind.Event(MakeTriggerDef<void()>(kParticleOnPlay));
    bind.Event(MakeTriggerDef<void()>(kParticleOnStop));
    bind.Event(MakeTriggerDef<void()>(kParticleOnLoop));
}

} // namespace Tovik
