// The wavers: the wave formula, the blended amplitude changes and the queue of parameter changes, the
// elements with their saved rest values, the two waver classes and their binding blocks.
#include "game/scene/waver.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "platform/random.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/reference_family.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

// Turns a running phase clock into one number per frame and writes that number, added to stored
// rest values, into 2D objects. PostLoad draws the random phases and gathers the targets; Update
// then advances m_time, runs the queued changes, evaluates Wave, smooths an amplitude jump and
// hands the result to the class's ApplyValue. Both target paths end in ApplyWaveValue, which
// starts from the rest values, so repeated frames do not add up. The object word carries the
// flags, while m_Affect is the mask the targets are written with, plus one bit for displaced
// targets.
TOVIK_REFERENCE_FAMILY(CWaver);

namespace {

// The constants of the wave as the maps were tuned with them: pi in single precision, the third harmonic's
// 0.33333 (not 1/3), and degrees to radians with pi taken as 3.14.
constexpr float kWaverPi = 3.1415927f;
constexpr float kWaverThird = 0.33333f;
constexpr float kWaverDegrees = 0.017444445f;
// Applied once per update in which the blend moves toward the new wave, not per second; the weight
// needs about 9200 such updates to fall from 1 to kWaverBlendEnd.
constexpr float kWaverBlendDecay = 0.9995f;
// Serves both as the blend weight and as the distance from the new wave at which a blend ends.
constexpr float kWaverBlendEnd = 0.01f;

float RandomWaverPhase()
{
    // The remainder picks one of 10000 steps of a full turn: 2500 gives 0.25 * 2 * pi, about 1.571
    // radians.
    return float(RandomNumber() % 10000) / 10000.0f * 2.0f * kWaverPi;
}

} // namespace

// Writes rest plus value, not current plus value, so applying the same value twice changes nothing
// and a value of 0 restores the selected properties.
void ApplyWaveValue(CHierarchyObject2D& target, const SWaverRest& rest, float value, uint32_t mask)
{
    if (mask & (SWaverAffect::kX | SWaverAffect::kY)) {
        vec2 position = target.GetPosition();
        if (mask & SWaverAffect::kX)
            position.x = rest.position.x + value;
        if (mask & SWaverAffect::kY)
            position.y = rest.position.y + value;
        target.SetPosition(position);
    }
    // An amplitude of 90 reaches the target as 90 * 0.017444445 = 1.57 radians.
    if (mask & SWaverAffect::kRotation)
        target.SetRotation(rest.rotation + value * kWaverDegrees);
    if (mask & SWaverAffect::kWidth)
        target.SetWidth(rest.size.x + value);
    if (mask & SWaverAffect::kHeight)
        target.SetHeight(rest.size.y + value);
    // Only alpha comes from the rest record; red, green and blue keep what the target has now, so
    // other code can recolour it while the wave runs.
    if (mask & SWaverAffect::kAlpha) {
        color colour = target.GetColor();
        colour.a = rest.colour.a + value;
        target.SetColor(colour);
    }
    if (mask & (SWaverAffect::kScaleX | SWaverAffect::kScaleY)) {
        vec2 scale = target.GetScale();
        if (mask & SWaverAffect::kScaleX)
            scale.x = rest.scale.x + value;
        if (mask & SWaverAffect::kScaleY)
            scale.y = rest.scale.y + value;
        target.SetScale(scale);
    }
}

// Must run while the target stands at rest: a snapshot of a displaced target would shift the
// centre of every later wave.
SWaverRest MeasureWaverRest(CHierarchyObject2D& target)
{
    SWaverRest rest;
    rest.position = target.GetPosition();
    rest.size = {target.GetWidth(), target.GetHeight()};
    rest.scale = target.GetScale();
    rest.rotation = target.GetRotation();
    rest.colour = target.GetColor();
    return rest;
}

// ---- the shared wave -----------------------------------------------------------------------------------

CWaverBase::CWaverBase()
{
    // A new waver runs until its flag is cleared by SetActive or by a loaded or edited "Active"
    // value.
    SetObjectWord(GetObjectWord() | kActive);
}

CWaverBase::~CWaverBase() = default;

// One unit of t is one full turn of the main sine; the other two run at a half and about a third
// of its speed, weighted r and r * r. With r = 0 only the main sine is left. The multiplier 1 / (1
// + r + r * r) keeps the sum within the amplitude: r = 0.5 gives weights 1, 0.5 and 0.25 and a
// multiplier of about 0.571. The offset is added last, so neither amplitude nor multiplier scales
// it.
float CWaverBase::Wave(float t, float a) const
{
    const float d = 2.0f * kWaverPi * (m_PhaseShift + t);
    const float r = m_Randomize;
    const float s =
        std::sin(d) + r * std::sin(m_phase1 + d * 0.5f) + r * r * std::sin(m_phase2 + d * kWaverThird);
    return s * m_AmplMultipler * a + m_AmplitudeOffset;
}

// Translates between two bit layouts: the object word's X and rotation flags, 0x4000 and 0x10000,
// become 0x01 | 0x04 = 0x05 in the mask.
uint32_t CWaverBase::AffectFromFlags() const
{
    const uint32_t word = GetObjectWord();
    uint32_t mask = 0;
    if (word & kAffectX)
        mask |= SWaverAffect::kX;
    if (word & kAffectY)
        mask |= SWaverAffect::kY;
    if (word & kAffectRotation)
        mask |= SWaverAffect::kRotation;
    if (word & kAffectWidth)
        mask |= SWaverAffect::kWidth;
    if (word & kAffectHeight)
        mask |= SWaverAffect::kHeight;
    if (word & kAffectScaleX)
        mask |= SWaverAffect::kScaleX;
    if (word & kAffectScaleY)
        mask |= SWaverAffect::kScaleY;
    if (word & kAffectAlpha)
        mask |= SWaverAffect::kAlpha;
    return mask;
}

void CWaverBase::Enter()
{
    CHierarchyObject::Enter();
    // Makes the two amplitudes equal, so that the first Update after entering sees no change and
    // starts no blend.
    m_currentAmplitude = m_Amplitude;
    m_blend = 0.0f;
}

void CWaverBase::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    if (field) {
        const std::string& name = field->GetName();
        // Clamped before the multiplier below is computed from it. The names compared here must
        // match those registered in BindWaverParameters.
        if (name == "Randomize")
            m_Randomize = std::clamp(m_Randomize, 0.0f, 1.0f);
        if (name == "Amplitude" || name == "Randomize")
            m_AmplMultipler = 1.0f / (m_Randomize * m_Randomize + m_Randomize + 1.0f);
    }
    // kDisplaced has no flag in the object word, so it is carried over by hand; losing it would
    // make a displaced CWaver2 stop reporting itself in flight.
    m_Affect = (m_Affect & SWaverAffect::kDisplaced) | AffectFromFlags();
    // Marks the amplitude as being in degrees, which keeps CWaver::PostLoad from converting it
    // from radians.
    SetObjectWord(GetObjectWord() | kRotationFixed);
}

void CWaverBase::SetActive(bool active)
{
    SetObjectWord(active ? GetObjectWord() | kActive : GetObjectWord() & ~kActive);
}

void CWaverBase::SetAmplitude(float amplitude)
{
    // m_currentAmplitude is left alone on purpose: Update compares the two and starts a blend when
    // they differ.
    m_Amplitude = amplitude;
}

void CWaverBase::SetFrequency(float frequency)
{
    // m_time adds up dt * m_Frequency frame by frame, so a new frequency changes the speed of the
    // wave without a jump in its phase.
    m_Frequency = frequency;
}

void CWaverBase::AddParameterChange(float duration, float frequency, float amplitude, int what, float delay)
{
    SParameterChange change;
    change.remaining = duration;
    change.frequency = frequency;
    change.amplitude = amplitude;
    change.what = what;
    change.delay = delay;
    m_changes.push_back(change);
}

void CWaverBase::ClearParameterChanges()
{
    m_changes.clear();
}

void CWaverBase::PrepareWave()
{
    // One time serves as both delay and duration: with 5, the waver waits 5 seconds and then moves
    // to the new values over 5 more. m_loaded keeps a repeated load from queuing the change again.
    if (!m_loaded && m_AutoChangeTime != 0.0f)
        AddParameterChange(m_AutoChangeTime, m_NewFrequency, m_NewAmplitude,
                           kChangeFrequency | kChangeAmplitude, m_AutoChangeTime);
    m_phase1 = RandomWaverPhase();
    m_phase2 = RandomWaverPhase();
    m_loaded = true;
    m_currentAmplitude = m_Amplitude;
}

// Entries run side by side, not one after another. When two move the same parameter, the later one
// in the queue has the last word in that frame, and an entry that starts takes its start values
// after the earlier ones have written theirs.
void CWaverBase::ProcessParameterChanges(float dt)
{
    for (size_t i = 0; i < m_changes.size();) {
        SParameterChange& change = m_changes[i];
        if (!change.started) {
            change.delay -= dt;
            if (change.delay <= 0.0f) {
                change.startAmplitude = m_Amplitude;
                change.startFrequency = m_Frequency;
                // From here on delay holds the total duration, because remaining is about to count
                // down and progress needs both.
                change.delay = change.remaining;
                change.started = true;
            }
        }
        if (change.started) {
            // The starting frame already counts: with duration 2, no delay and dt 0.5, remaining
            // becomes 1.5 and progress 0.25, so an amplitude going from 0 to 8 is set to 2.
            change.remaining -= dt;
            // A duration of 0 would divide by zero; it counts as finished, so the target values
            // are set in this frame.
            float progress = change.delay == 0.0f ? 1.0f : 1.0f - change.remaining / change.delay;
            progress = std::min(progress, 1.0f);
            // Copied: the setters may be overridden and must not see the entry move.
            const SParameterChange now = change;
            if (now.what & kChangeAmplitude)
                SetAmplitude((1.0f - progress) * now.startAmplitude + progress * now.amplitude);
            if (now.what & kChangeFrequency)
                SetFrequency((1.0f - progress) * now.startFrequency + progress * now.frequency);
            // Checked again through the index because an overridden setter may have altered the
            // queue, which would leave the reference taken above invalid.
            if (i < m_changes.size() && m_changes[i].remaining <= 0.0f) {
                m_changes.erase(m_changes.begin() + std::ptrdiff_t(i));
                // The next entry has moved into slot i, so the index must stay.
                continue;
            }
        }
        ++i;
    }
}

void CWaverBase::Update(float dt)
{
    CHierarchyObject::Update(dt);
    // Neither the clock nor the queue moves while the waver is inactive, so pending delays pause
    // with it.
    if (IsInEditorMap() || !IsActive())
        return;
    // The phase time of the last frame is kept so that the blend can tell what the new amplitude
    // would have given there.
    const float previous = m_time;
    m_time += dt * m_Frequency;
    if (!HasTargets())
        return;
    ProcessParameterChanges(dt);
    if (m_currentAmplitude != m_Amplitude && m_loaded) {
        m_currentAmplitude = m_Amplitude;
        // A blend that is already running keeps its weight, so a gradual change, which alters the
        // amplitude frame after frame, does not restart it at 1.
        if (m_blend == 0.0f)
            m_blend = 1.0f;
    }
    float value = 0.0f;
    if (m_blend == 0.0f) {
        value = Wave(m_time, m_currentAmplitude);
    } else {
        const float old = Wave(previous, m_currentAmplitude);
        const float next = Wave(m_time, m_currentAmplitude);
        // Equal to next + m_blend * (m_last - old): the gap to the new wave is carried along and
        // shrunk. With m_last 10, old 20, next 21 and a weight of 1, the value is 11, one wave
        // step on from 10 instead of a jump to 21.
        value = m_blend * (next - old + m_last) + (1.0f - m_blend) * next;
        if (m_blend <= kWaverBlendEnd || std::fabs(value - next) < kWaverBlendEnd)
            m_blend = 0.0f;
        else if ((m_last < value && value < next) || (next < value && value < m_last))
            m_blend *= kWaverBlendDecay;
    }
    m_last = value;
    ApplyValue(value);
}

// ---- CWaverElement -------------------------------------------------------------------------------------

CWaverElement::CWaverElement() = default;
CWaverElement::~CWaverElement() = default;

void CWaverElement::PostLoad()
{
    CHierarchyObject::PostLoad();
    // m_TargetSaved is a bound field like the saved values, so an element loaded with them keeps
    // them and does not measure a target that may be displaced.
    if (IsInEditorMap() || m_TargetSaved)
        return;
    std::shared_ptr<CHierarchyObject2D> target = m_Object.Lock();
    if (!target)
        return;
    const SWaverRest rest = MeasureWaverRest(*target);
    m_SavedPos = rest.position;
    m_SavedSize = rest.size;
    m_SavedRot = rest.rotation;
    m_SavedScale = rest.scale;
    m_SavedColor = rest.colour;
    m_TargetSaved = true;
}

void CWaverElement::Apply(float value, uint32_t mask)
{
    std::shared_ptr<CHierarchyObject2D> target = m_Object.Lock();
    if (!target)
        return;
    SWaverRest rest;
    rest.position = m_SavedPos;
    rest.size = m_SavedSize;
    rest.rotation = m_SavedRot;
    rest.scale = m_SavedScale;
    rest.colour = m_SavedColor;
    ApplyWaveValue(*target, rest, value, mask);
}

// ---- CWaver --------------------------------------------------------------------------------------------

CWaver::CWaver() = default;
CWaver::~CWaver() = default;

void CWaver::PostLoad()
{
    CHierarchyObject::PostLoad();
    const uint32_t word = GetObjectWord();
    const uint32_t others =
        kAffectX | kAffectY | kAffectWidth | kAffectHeight | kAffectScaleX | kAffectScaleY;
    // Without the fixed mark, a waver that turns its targets and moves none of the properties in
    // others has its amplitude in radians: 1.57 becomes 90. This must precede PrepareWave, which
    // copies m_Amplitude.
    if (!(word & kRotationFixed) && (word & kAffectRotation) && !(word & others))
        m_Amplitude = m_Amplitude / 3.14f * 180.0f;
    SetObjectWord(GetObjectWord() | kRotationFixed);
    PrepareWave();
    // Emptied first, so that a second load does not list an element twice and apply it twice per
    // frame.
    m_elements.clear();
    CollectElements(m_elements);
}

// Members of another class are passed over. The links are weak, so the waver does not keep its
// elements alive.
void CWaver::CollectElements(std::vector<std::weak_ptr<CWaverElement>>& elements)
{
    VisitListMembers(*this, "Objects", [&](const HierarchyObjectPtr& member) {
        if (std::shared_ptr<CWaverElement> element = CastByClassDescriptor<CWaverElement>(member))
            elements.push_back(element);
        return true;
    });
}

void CWaver::ApplyValue(float value)
{
    for (const std::weak_ptr<CWaverElement>& weak : m_elements)
        if (std::shared_ptr<CWaverElement> element = weak.lock())
            element->Apply(value, m_Affect);
}

// ---- CWaver2 -------------------------------------------------------------------------------------------

CWaver2::CWaver2() = default;
CWaver2::~CWaver2() = default;

bool CWaver2::IsInFlight(float& remaining) const
{
    if (m_Affect & SWaverAffect::kDisplaced) {
        // No time is left to wait for, yet the object still counts as in flight until FinishFlight
        // clears the bit.
        remaining = 0.0f;
        return true;
    }
    return CHierarchyObject::IsInFlight(remaining);
}

void CWaver2::FinishFlight()
{
    m_Affect &= ~SWaverAffect::kDisplaced;
    // A value of 0 writes the bare rest values of the properties in m_Affect.
    ApplyToTargets(0.0f);
}

void CWaver2::PostLoad()
{
    CHierarchyObject::PostLoad();
    PrepareWave();
    // Matched to m_ObjectsList by index, so an empty reference still takes up a record and the
    // ones after it stay aligned.
    m_rest.assign(m_ObjectsList.size(), SWaverRest{});
    for (size_t i = 0; i < m_ObjectsList.size(); ++i) {
        if (std::shared_ptr<CHierarchyObject2D> target = m_ObjectsList[i].Lock())
            m_rest[i] = MeasureWaverRest(*target);
        else
            m_rest[i].scale = {0.0f, 0.0f}; // an all-zero record
    }
}

void CWaver2::ApplyValue(float value)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // While the owner is finishing flights, a new value would push the targets away again after
    // FinishFlight has put them back.
    if (owner && owner->IsFinishingFlights())
        return;
    m_Affect |= SWaverAffect::kDisplaced;
    ApplyToTargets(value);
}

void CWaver2::ApplyToTargets(float value)
{
    // The public list may change length after the load; only entries with a measured record are
    // moved.
    const size_t count = std::min(m_ObjectsList.size(), m_rest.size());
    for (size_t i = 0; i < count; ++i)
        if (std::shared_ptr<CHierarchyObject2D> target = m_ObjectsList[i].Lock())
            ApplyWaveValue(*target, m_rest[i], value, m_Affect);
}

// ---- bindings ------------------------------------------------------------------------------------------

namespace {

void MakeWaverElementClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CWaverElement");
    // Inserting at index 1 needs at least one entry in the list after the call above.
    values.insert(values.begin() + 1, "CWaverElement");
}

// The parameters both wavers register after their targets, in registration order.
template <class T> void BindWaverParameters(ClassBinder<T>& bind, bool rotationFixed)
{
    bind.Field("Amplitude", &T::m_Amplitude);
    bind.Field("Randomize", &T::m_Randomize);
    bind.Field("Frequency", &T::m_Frequency);
    bind.Field("Phase shift", &T::m_PhaseShift);
    bind.Flag("Active", CWaverBase::kActive);
    bind.Field("Ampl Multipler", &T::m_AmplMultipler, FIELD_EDITOR_1);
    bind.Field("Auto Change Time", &T::m_AutoChangeTime);
    bind.Field("New Frequency", &T::m_NewFrequency);
    bind.Field("New Amplitude", &T::m_NewAmplitude);
    bind.Field("Amplitude Offset", &T::m_AmplitudeOffset);
    bind.Flag("X", CWaverBase::kAffectX).Group("Affect");
    bind.Flag("Y", CWaverBase::kAffectY).Group("Affect");
    bind.Flag("Rotation", CWaverBase::kAffectRotation).Group("Affect");
    bind.Flag("Width", CWaverBase::kAffectWidth).Group("Affect");
    bind.Flag("Height", CWaverBase::kAffectHeight).Group("Affect");
    bind.Flag("Scale X", CWaverBase::kAffectScaleX).Group("Affect");
    bind.Flag("Scale Y", CWaverBase::kAffectScaleY).Group("Affect");
    bind.Flag("Alpha", CWaverBase::kAffectAlpha).Group("Affect");
    bind.Field("Affect", &T::m_Affect, FIELD_EDITOR_1);
    // Bound for CWaver only, whose PostLoad reads the mark to decide on the radian conversion.
    if (rotationFixed)
        bind.Flag("Rotation Fixed", CWaverBase::kRotationFixed, FIELD_EDITOR_1);
}

} // namespace

TOVIK_IMPLEMENT_CLASS(CWaverElement, 0)
{
    bind.Field("Object", &CWaverElement::m_Object);
    bind.Field("Saved Pos", &CWaverElement::m_SavedPos, FIELD_EDITOR_1);
    bind.Field("Saved Size", &CWaverElement::m_SavedSize, FIELD_EDITOR_1);
    bind.Field("Saved Rot", &CWaverElement::m_SavedRot, FIELD_EDITOR_1);
    bind.Field("Saved Scale", &CWaverElement::m_SavedScale, FIELD_EDITOR_1);
    bind.Field("Saved Color", &CWaverElement::m_SavedColor, FIELD_EDITOR_1);
    bind.Field("Target Saved", &CWaverElement::m_TargetSaved, FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CWaver, 0)
{
    bind.Add(MakeEventField("", "Objects"), FIELD_EVENT_SLOT).Values(MakeWaverElementClassList);
    BindWaverParameters(bind, true);
}

TOVIK_IMPLEMENT_CLASS(CWaver2, 0)
{
    bind.Field("Objects List", &CWaver2::m_ObjectsList);
    BindWaverParameters(bind, false);
}

} // namespace Tovik
