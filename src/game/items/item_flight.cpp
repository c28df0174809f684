// The item flight: its set-up from an item or an object, the legs and their planning on screen, the eased
// per-frame step along the curve, holds, the trail, the zoom fade and the end that hands the item on.
#include "game/items/item_flight.h"

#include "effects/particle_effect.h"
#include "game/items/item.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "project/project_parts.h"
#include "reflection/cast.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/key_interpolation.h"

#include <cmath>

namespace Tovik {

namespace {

// Used both by the speed law in SpeedFactor and by the cosine blend of scale and rotation in
// Update, so the two run on the same leg time from 0 to 1.
constexpr float kItemFlightPi = 3.14159265f;

float FlightDistance(const vec2& a, const vec2& b)
{
    return (a - b).Length();
}

// Calls the object's published function of that name: without arguments, or else with the flight.
void CallFlownFunction(CHierarchyObject& object, const std::string& name,
                       const std::shared_ptr<CHierarchyObject>& flight)
{
    // The plain form is tried first and ends the call, so at most one form runs. An object that
    // publishes neither form is left alone, which makes both flight callbacks optional.
    Function<void()> plain;
    if (object.BindFunction(name, plain) && plain.IsBound()) {
        CallDelegate1(plain, flight);
        return;
    }
    Function<void(const std::shared_ptr<CHierarchyObject>&)> withFlight;
    if (object.BindFunction(name, withFlight) && withFlight.IsBound()) {
        std::shared_ptr<CHierarchyObject> argument = flight;
        CallDelegate2(withFlight, flight, &argument);
    }
}

} // namespace

CItemFlight::CItemFlight() = default;
CItemFlight::~CItemFlight() = default;

// The flight holds its object only weakly, so the object may go at any moment. This also answers
// empty for an object that something still holds but that is no longer alive; GetFlownObject would
// still return that one.
std::shared_ptr<CHierarchyObject2D> CItemFlight::LiveFlownObject() const
{
    std::shared_ptr<CHierarchyObject2D> object = m_flown.lock();
    return object && object->IsAlive() ? object : nullptr;
}

std::shared_ptr<CHierarchyObject2D> CItemFlight::GetFlownObject() const
{
    return m_flown.lock();
}

// Read afresh each time, so a leg follows a moving target. Once the target is gone, the end falls
// back to the position stored when the leg was added, not to the place where the target was last
// seen.
vec2 CItemFlight::LegEnd(const SLeg& leg) const
{
    if (std::shared_ptr<CHierarchyObject2D> target = leg.target.lock(); target && target->IsAlive())
        return target->GetWorldPosition();
    return leg.position;
}

// A missing project and a scene width of 0 or less both give the default of 1024.
float CItemFlight::GetScreenWidth() const
{
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject()))
        if (const int width = project->GetSceneWidth(); width > 0)
            return float(width);
    return kDefaultScreenWidth;
}

void CItemFlight::DeleteSelf()
{
    if (std::shared_ptr<CHierarchy> owner = GetOwner())
        owner->DeleteObject(GetSelfObject());
}

bool CItemFlight::IsInFlight(float& remaining) const
{
    if (m_running && LiveFlownObject()) {
        // A hold counts only what is left of it. A flying leg counts its remaining leg time
        // divided by the rate, plus the hold to come: at leg time 0.25, rate 0.5 and a hold of 1
        // second, that is 0.75 / 0.5 + 1 = 2.5 seconds. Later legs are not included.
        if (m_holding)
            remaining = std::max(m_holdLeft, 0.0f);
        else
            remaining = m_rate > 0.0f ? std::max(1.0f - m_legTime, 0.0f) / m_rate : 0.0f;
        if (!m_legs.empty() && !m_holding)
            remaining += std::max(m_legs.front().holdTime, 0.0f);
        return true;
    }
    return CPanel::IsInFlight(remaining);
}

void CItemFlight::FinishFlight()
{
    // EndLeg can delete the flight from its hierarchy, so this reference keeps the object valid
    // until the method returns. Update and EndLeg hold one for the same reason.
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CPanel::FinishFlight();
    if (!m_running || !LiveFlownObject())
        return;
    // Only the current leg is finished. If more legs are queued, EndLeg plans the next one and the
    // flight is still running afterwards.
    if (m_holding) {
        EndLeg();
        return;
    }
    Arrive();
    // An arrival that starts a hold is cut short; one without a hold has ended the leg already.
    if (m_holding)
        EndLeg();
}

void CItemFlight::Update(float dt)
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    CPanel::Update(dt);
    if (!m_running) {
        DeleteSelf();
        return;
    }
    // The hold is counted down before the flown object is checked, so a hold runs out normally
    // even if that object has gone meanwhile.
    if (m_holding) {
        m_holdLeft -= dt;
        if (m_holdLeft <= 0.0f)
            EndLeg();
        return;
    }
    // When the flown object dies in mid-air, the flight goes without calling EndLeg, so neither
    // OnFlightEnd nor the OnFinished trigger is given.
    if (!LiveFlownObject() || m_legs.empty()) {
        m_running = false;
        DeleteSelf();
        return;
    }
    const SLeg& leg = m_legs.front();
    // Only the end point follows the target. The start and the two outer control points stay as
    // BeginLeg planned them, and so does the rate, so a moving target does not change how long the
    // leg lasts.
    m_points[2] = LegEnd(leg);
    // A leg with nothing to fly (no length and no minimum duration) arrives on the first update, whatever
    // the frame time.
    if (!(m_rate > 0.0f)) {
        Arrive();
        return;
    }
    // Leg time grows evenly while progress along the curve grows by the eased factor. With rate
    // 0.5 and a frame of 0.1 seconds the step is 0.05; at ease 1 the first factor is about 0.52,
    // so progress moves by about 0.026.
    const float step = m_rate * dt;
    m_legTime += step;
    m_legProgress += SpeedFactor(m_ease, m_legTime) * step;
    // Leg time, not progress, decides the arrival. The summed progress only comes near 1, and
    // Arrive then puts the flight exactly on the end.
    if (m_legTime >= 1.0f) {
        Arrive();
        return;
    }
    SetWorldPosition(CurvePoint(m_points, m_legProgress));
    // A half cosine that blends from 0 to 1 with a soft start and end: leg time 0.25 gives about
    // 0.15, 0.5 gives 0.5, and 0.75 gives about 0.85.
    const float c = (1.0f - std::cos(kItemFlightPi * m_legTime)) * 0.5f;
    SetScale(m_legStartScale + ((leg.scale - m_legStartScale) * c));
    SetRotation(m_startRotation + (leg.rotation - m_startRotation) * c);
}

// Called in pairs around a save: true stores the object word and clears its visible bit, false
// puts the stored word back. The base goes first when hiding and last when restoring, so the two
// changes are undone in reverse order. The false call relies on the word stored by the true call
// before it.
bool CItemFlight::PutLandingInSave(bool landed)
{
    if (!landed) {
        if (m_running)
            SetObjectWord(m_wordAside);
        return CPanel::PutLandingInSave(false) || m_running;
    }
    const bool put = CPanel::PutLandingInSave(true);
    if (!m_running)
        return put;
    m_wordAside = GetObjectWord();
    SetObjectWord(GetObjectWord() & ~kVisible);
    return true;
}

void CItemFlight::PrepareRender()
{
    CPanel::PrepareRender();
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer())
        SetDrawOrder(uint32_t(renderer->NextDrawOrder()));
}

void CItemFlight::CopyLook(CHierarchyObject2D& object, bool useIcon)
{
    SetPivot({0.0f, 0.0f});
    // An object that is not an item takes the second path even when the icon is asked for. There
    // the texture is copied only from a panel, while size and pivot come from any object.
    std::shared_ptr<CItem> item = CastSelfByClass<CItem>(object);
    if (useIcon && item) {
        SetTextureName(item->GetHandIcon());
        // The size must be fitted before the pivot is set, since the pivot is half of it: a 64 by
        // 48 icon gets the pivot 32, 24.
        FitSizeToTexture();
        SetPivot({GetWidth() * 0.5f, GetHeight() * 0.5f});
        return;
    }
    if (std::shared_ptr<CPanel> panel = CastSelfByClass<CPanel>(object))
        SetTextureName(panel->GetTextureName());
    SetWidth(object.GetWidth());
    SetHeight(object.GetHeight());
    SetPivot(object.GetPivot());
}

void CItemFlight::SetupFromItem(const std::shared_ptr<CHierarchyObject2D>& object, bool useIcon)
{
    if (!object)
        return;
    m_flown = object;
    CopyLook(*object, useIcon);
    SetColor(object->GetColor());
    SetLooped(true);
    Play();
    SetAlphaBlendMode(1);
}

void CItemFlight::SetupFromObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    if (!object)
        return;
    m_flown = object;
    CopyLook(*object, false);
    SetAlphaBlendMode(1);
}

void CItemFlight::SetEase(float ease)
{
    m_ease = std::clamp(ease, 0.0f, 1.0f);
}

void CItemFlight::AddLegToObject(const std::shared_ptr<CHierarchyObject2D>& target, float scaleX,
                                 float scaleY, float holdTime)
{
    // The leg's rotation is not set here or in AddLegToPoint, so it stays 0 and the flight turns
    // to rotation 0 by the time it arrives.
    SLeg leg;
    leg.target = target;
    leg.position = target ? target->GetWorldPosition() : vec2{0.0f, 0.0f};
    leg.scale = {scaleX, scaleY};
    leg.holdTime = holdTime;
    m_legs.push_back(leg);
}

void CItemFlight::AddLegToPoint(const vec2& point, float scaleX, float scaleY, float holdTime)
{
    SLeg leg;
    leg.position = point;
    leg.scale = {scaleX, scaleY};
    leg.holdTime = holdTime;
    m_legs.push_back(leg);
}

// The setters and at least one leg must come before this call. If it returns early, the flight is
// not running and its next Update deletes it.
void CItemFlight::Start()
{
    std::shared_ptr<CHierarchyObject2D> flown = LiveFlownObject();
    if (!flown || m_legs.empty())
        return;
    // The zoom the item comes from, else the zoom of the first leg's end: its closing fades the flight.
    HierarchyObjectPtr zoom = flown->FindZoomContentAbove();
    if (!zoom)
        if (std::shared_ptr<CHierarchyObject2D> target = m_legs.front().target.lock())
            zoom = target->FindZoomContentAbove();
    // The zoom is remembered only when the connection was made, so OnZoomClosed has nothing to
    // disconnect otherwise.
    if (zoom && zoom->ConnectTrigger("OnHiding", GetSelf(), "OnZoomClosed"))
        m_zoom = zoom;
    vec2 hotspot;
    if (std::shared_ptr<CItem> item = CastByClass<CItem>(flown))
        hotspot = item->GetHotspotOffset();
    // Position, rotation and scale must be applied before BeginLeg, which reads them back from the
    // panel as the start of the first leg.
    SetWorldPosition(m_startPosition - hotspot);
    SetWorldRotation(m_startRotation);
    SetScale(m_legStartScale);
    // The flown object is told before the leg is planned, so its function still sees a flight that
    // is not running.
    CallFlownFunction(*flown, "OnFlightStart", GetSelfObject());
    BeginLeg();
}

vec2 CItemFlight::CurvePoint(const vec2 points[4], float u)
{
    return CatmullRom(points[0], points[1], points[2], points[3], u);
}

// Ease 0 gives a constant 1. Ease 1 gives 0.5 at both ends and 1.5 in the middle, and the initial
// 1.5 gives 0.25 and 1.75. The cosine runs through one full period over a leg and cancels out, so
// progress ends near 1 whatever the ease.
float CItemFlight::SpeedFactor(float ease, float t)
{
    return 1.0f - ease * 0.5f * std::cos(2.0f * kItemFlightPi * t);
}

void CItemFlight::BeginLeg()
{
    if (m_legs.empty())
        return;
    if (m_trailOn)
        StartParticle();
    const SLeg& leg = m_legs.front();
    const vec2 end = LegEnd(leg);
    const float width = GetScreenWidth();
    float height = kScreenHeight;
    // An end below the normal bottom edge would fail every curve near it, so the box is lowered:
    // an end at y 800 gives a bottom of 820.
    if (end.y > height)
        height = end.y + kBelowTargetMargin;
    m_legStartScale = GetScale();
    const vec2 start = GetWorldPosition();
    const vec2 d = end - start;
    const float length = d.Length();
    // A leg of no length has no direction and so no bulge: its curve is the point itself.
    vec2 side;
    if (length > 0.0f) {
        const vec2 n = d * (1.0f / length);
        side = {-n.y, n.x};
        // Turning the side round for legs to the left makes legs in both directions bow the same
        // way, towards the bottom of the screen.
        if (end.x < start.x)
            side = {-side.x, -side.y};
    }
    m_points[1] = start;
    m_points[2] = end;
    const vec2 before = start - (d * (1.0f / 3.0f));
    const vec2 after = start + (d * (4.0f / 3.0f));
    // The outer points are pushed to one side, which bows the curve to the other by an eighth of
    // the push at its middle. A level leg of 400 starts with a bulge of 1000 and sags by 125; each
    // failed try shrinks that by a quarter.
    float bulge = kBulgeFactor * length;
    float pathLength = 0.0f;
    for (int attempt = 0; attempt < kBulgeTries; ++attempt) {
        m_points[0] = before - (side * bulge);
        m_points[3] = after - (side * bulge);
        pathLength = 0.0f;
        vec2 previous = start;
        bool onScreen = true;
        for (int i = 1; i <= 9; ++i) {
            const vec2 sample = CurvePoint(m_points, float(i) * 0.1f);
            if (sample.y > height || sample.x < 0.0f || sample.x > width) {
                onScreen = false;
                break;
            }
            pathLength += FlightDistance(sample, previous);
            previous = sample;
        }
        if (onScreen)
            break;
        bulge *= kBulgeShrink;
    }
    // The leg lasts its length at the speed, and at least the minimum duration; a leg that has neither
    // (or a speed that is not positive and no minimum) keeps a rate of 0 and arrives on the next update. A
    // length below kNoLength is the rounding of a world position read back, not a way to fly.
    if (pathLength < kNoLength)
        pathLength = 0.0f;
    // A path of 300 at speed 300 lasts 1 second and gets rate 1; a minimum duration of 2 seconds
    // would make the rate 0.5.
    float duration = m_speed > 0.0f ? pathLength / m_speed : 0.0f;
    if (m_minDuration > duration)
        duration = m_minDuration;
    m_rate = duration > 0.0f && std::isfinite(duration) ? 1.0f / duration : 0.0f;
    m_legTime = 0.0f;
    m_legProgress = 0.0f;
    // From here on this is the rotation at the start of the leg, replacing the value given to
    // SetStartRotation, so each leg turns on from where the last one ended.
    m_startRotation = GetRotation();
    m_running = true;
    NoteMovementUnderWay();
}

void CItemFlight::Arrive()
{
    if (!m_running || !LiveFlownObject() || m_legs.empty())
        return;
    const SLeg& leg = m_legs.front();
    m_points[2] = LegEnd(leg);
    SetWorldPosition(m_points[2]);
    SetRotation(leg.rotation);
    SetScale(leg.scale);
    if (leg.holdTime > 0.0f) {
        m_holding = true;
        m_holdLeft = leg.holdTime;
        return;
    }
    EndLeg();
}

void CItemFlight::EndLeg()
{
    std::shared_ptr<CRttiClass> keep = GetSelf();
    // This destroys the leg that Arrive still refers to, so Arrive must not touch its leg after
    // calling EndLeg.
    if (!m_legs.empty())
        m_legs.pop_front();
    m_holdLeft = 0.0f;
    m_running = false;
    m_holding = false;
    if (m_trailOn)
        StopParticle();
    if (!m_legs.empty()) {
        BeginLeg();
        return;
    }
    if (std::shared_ptr<CHierarchyObject2D> flown = LiveFlownObject())
        CallFlownFunction(*flown, "OnFlightEnd", GetSelfObject());
    // The trail is a child of the flight, so it is moved to the flight's parent before DeleteSelf
    // and its last particles can die away there. StopParticle still finds it under its new name,
    // because GetParticle remembers it in m_trail.
    if (m_trailOn)
        if (std::shared_ptr<CHierarchyObject2D> trail = GetParticle()) {
            trail->SetName(GetName() + kTrailSuffix);
            StopParticle();
            if (HierarchyObjectPtr parent = GetParentObject())
                trail->Reparent(parent, true);
        }
    FireTrigger("OnFinished");
    // Called here mainly for its clean-up: it disconnects the flight from the zoom it watched
    // before the flight is deleted.
    OnZoomClosed();
    DeleteSelf();
}

// The copy is made on first need, as a child at the flight's origin, so it travels along. Without
// a template, or without a hierarchy to copy in, the result is empty and the flight has no trail.
std::shared_ptr<CHierarchyObject2D> CItemFlight::GetParticle()
{
    if (std::shared_ptr<CHierarchyObject2D> trail = m_trail.lock(); trail && trail->IsAlive())
        return trail;
    std::shared_ptr<CHierarchyObject2D> trail = CastByClass<CHierarchyObject2D>(FindChild(kTrailName));
    if (!trail)
        if (std::shared_ptr<CHierarchyObject2D> effect = m_trailTemplate.lock())
            if (std::shared_ptr<CHierarchy> owner = GetOwner()) {
                trail = CastByClass<CHierarchyObject2D>(owner->Clone(effect, GetSelfObject()));
                if (trail) {
                    trail->SetName(kTrailName);
                    trail->SetPosition({0.0f, 0.0f});
                    if (auto particle = CastByClassDescriptor<CParticleEffect2D>(trail))
                        particle->SetAutoDelete(true);
                }
            }
    m_trail = trail;
    return trail;
}

void CItemFlight::StartParticle()
{
    if (auto particle = CastByClassDescriptor<CParticleEffect2D>(GetParticle()))
        particle->ResumeEmitting();
}

void CItemFlight::StopParticle()
{
    // The particles already out die away.
    if (auto particle = CastByClassDescriptor<CParticleEffect2D>(GetParticle()))
        particle->StopEmitters();
}

void CItemFlight::OnZoomClosed()
{
    FadeOut(kZoomFadeSeconds);
    if (std::shared_ptr<CHierarchyObject> zoom = m_zoom.lock())
        zoom->DisconnectTrigger("OnHiding", GetSelf(), "OnZoomClosed");
    m_zoom.reset();
}

TOVIK_IMPLEMENT_CLASS(CItemFlight, 0)
{
    // Start connects the zoom's OnHiding trigger to this function by name, so the name here must
    // match the string used there and in OnZoomClosed.
    bind.Function(MakeFunctionDef("OnZoomClosed", &CItemFlight::OnZoomClosed));
    bind.Event(MakeTriggerDef<void()>("OnFinished"));
}

} // namespace Tovik
