// The editor form of a particle effect: the system root that keeps the description's emitter list in
// step with its children, and the emitter and particle-template mirrors of one emitter description.
#include "effects/particle_system.h"

#include "effects/effect_instance.h"
#include "effects/effect_manager.h"
#include "reflection/class_binder.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

namespace Tovik {

namespace {

// Binds one member of the mirrored emitter description, under a prefix.
template <class T, class M, class P>
FieldBuilder MirrorField(ClassBinder<T>& bind, const std::string& prefix, const std::string& name,
                         P SEmitterDesc::*param, M P::*member)
{
    // The three offsets add up to the member's distance from the start of the object: the mirror
    // inside T, the parameter inside the record, the member inside the parameter. The field can
    // then reach a nested value without knowing the record's type.
    const int offset = BindDetail::MemberOffset<T>(&T::m_Mirror) + BindDetail::RecordOffset(param) +
                       BindDetail::RecordOffset(member);
    // The typed null pointer only tells MakeSimpleField the value's type; nothing is read through
    // it.
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name, offset, 0));
}

template <class T, class M>
FieldBuilder MirrorField(ClassBinder<T>& bind, const std::string& prefix, const std::string& name,
                         M SEmitterDesc::*member)
{
    // For settings that lie directly in the record, which need one offset fewer.
    const int offset = BindDetail::MemberOffset<T>(&T::m_Mirror) + BindDetail::RecordOffset(member);
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name, offset, 0));
}

template <class T, class M>
FieldBuilder MirrorField(ClassBinder<T>& bind, const std::string& name, M SEmitterDesc::*member)
{
    // The form without a prefix, for settings that belong to no parameter group.
    return MirrorField(bind, std::string(), name, member);
}

std::shared_ptr<CParticleSystem> ParentSystem(const CHierarchyObject& object)
{
    // Looked up anew on each call, so it follows the object when it changes parents. Callers treat
    // null as not being part of a system.
    return CastByClassDescriptor<CParticleSystem>(object.GetParentObject());
}

std::shared_ptr<CEmitter2D> ParentEmitter(const CHierarchyObject& object)
{
    return CastByClassDescriptor<CEmitter2D>(object.GetParentObject());
}

void CopyEmitterSettings(const SEmitterDesc& from, SEmitterDesc& to)
{
    // Copies the emitter's half of the record only. The rest (life time, size, gravity, rotation
    // speed, colour, damping) belongs to CParticle2D::CopyParticleParams. The halves must not
    // overlap: each object keeps a whole record as its mirror but maintains just its own half, and
    // would otherwise write stale values over the other's. A new record member needs a place in
    // one of the two.
    to.texture = from.texture;
    to.position = from.position;
    to.rotation = from.rotation;
    to.worldSpace = from.worldSpace;
    to.alphaBlendMode = from.alphaBlendMode;
    to.initialDirectionType = from.initialDirectionType;
    to.shape = from.shape;
    to.maxParticles = from.maxParticles;
    to.particleFrequency = from.particleFrequency;
    to.startOffset = from.startOffset;
    to.duration = from.duration;
    to.emitOnEdge = from.emitOnEdge;
    to.fieldSize = from.fieldSize;
    to.initialSpeed = from.initialSpeed;
    to.initialDirection = from.initialDirection;
}

// The curve slots of a named parameter of a record; null for a name without curves.
template <class F> bool WithCurves(SEmitterDesc& desc, const std::string& param, F&& f)
{
    // The callback returns nothing; the comma runs it and then yields true for a known name. It
    // gets the slots themselves, so it may replace curves in place. The names must match those of
    // GetCurveParamName.
    if (param == "Color")
        return f(desc.colour.curves.data(), desc.colour.curves.size()), true;
    if (param == "Size")
        return f(desc.size.curves.data(), desc.size.curves.size()), true;
    if (param == "Rotation Speed")
        return f(desc.rotationSpeed.curves.data(), desc.rotationSpeed.curves.size()), true;
    if (param == "Gravity")
        return f(desc.gravity.curves.data(), desc.gravity.curves.size()), true;
    if (param == "Dump Force")
        return f(desc.dumpForce.curves.data(), desc.dumpForce.curves.size()), true;
    return false;
}

} // namespace

// ---- CParticleSystem ------------------------------------------------------------------------------------

CParticleSystem::CParticleSystem() = default;
CParticleSystem::~CParticleSystem() = default;

// The caller gets a bare pointer it does not own; the local hold on the description ends with this
// call. Use it at once and ask again after the emitter list has changed.
SEmitterDesc* CParticleSystem::GetEmitterDesc(unsigned index) const
{
    std::shared_ptr<CEffectInstance2D> description = LockDescription();
    return description ? description->GetEmitterDesc(index) : nullptr;
}

// The counterpart of TakeHeaderFromDescription: here the system's values win, there the
// description's.
void CParticleSystem::CopyHeaderInto(CEffectInstance2D& description) const
{
    description.m_OffsetStartTime = m_OffsetStartTime;
    description.m_GenMap = m_GenMap;
    description.m_GenMapSize = m_GenMapSize;
}

void CParticleSystem::PostLoad()
{
    // The base comes first, so that the name and the children used below are those of the loaded
    // object.
    CHierarchyRoot::PostLoad();
    std::shared_ptr<CEffectManager> manager = GetEffectManager();
    std::shared_ptr<CEffectInstance2D> description = manager ? manager->GetEffect(GetName(), false) : nullptr;
    // Without a description the system still works as a plain hierarchy; the other methods then
    // skip their part of the record keeping.
    if (!description)
        return;
    m_Description = description;
    // AddChild appends a record only while a description is held, so children that came earlier
    // have none yet. One is appended for each here, to make child i and record i belong together.
    // Their settings are not filled in by this loop.
    for (unsigned i = 0; i < GetChildCount(); ++i)
        description->AppendEmitterDesc();
    CopyHeaderInto(*description);
}

void CParticleSystem::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyRoot::OnPropertyChanged(field);
    std::shared_ptr<CEffectInstance2D> description = LockDescription();
    if (!description || !field)
        return;
    const std::string& name = field->GetName();
    // Compared with the names bound at the end of this class; a renamed field must be renamed here
    // too, or its edits no longer reach the description.
    if (name == "Offset Start Time")
        description->m_OffsetStartTime = m_OffsetStartTime;
    else if (name == "Particles GenMap")
        description->m_GenMap = m_GenMap;
    else if (name == "Particles GenMap size")
        description->m_GenMapSize = m_GenMapSize;
    // Raised after the copy, so that whoever reacts to the new revision finds the new value. It is
    // raised for other fields as well.
    description->RaiseRevision();
}

void CParticleSystem::TakeHeaderFromDescription()
{
    // Without a description the members keep their values.
    if (std::shared_ptr<CEffectInstance2D> description = LockDescription()) {
        m_OffsetStartTime = description->m_OffsetStartTime;
        m_GenMap = description->m_GenMap;
        m_GenMapSize = description->m_GenMapSize;
    }
}

void CParticleSystem::LoadGfxResources()
{
    CHierarchyRoot::LoadGfxResources();
    // Loading and releasing resources both end by taking the description's header, so a value
    // changed only in the system's members is replaced here.
    TakeHeaderFromDescription();
}

void CParticleSystem::ReleaseGfxResources()
{
    CHierarchyRoot::ReleaseGfxResources();
    TakeHeaderFromDescription();
}

void CParticleSystem::AddChild(const HierarchyObjectPtr& child)
{
    CHierarchyRoot::AddChild(child);
    // Keeps the rule that the child and record lists run in parallel; CEmitter2D finds its record
    // by its child index alone.
    if (std::shared_ptr<CEffectInstance2D> description = LockDescription())
        description->AppendEmitterDesc();
}

void CParticleSystem::RemoveChildAt(unsigned index)
{
    CHierarchyRoot::RemoveChildAt(index);
    // The same index goes from both lists, so the later records move down together with their
    // children. Dropping only the child would give each later emitter its neighbour's settings.
    if (std::shared_ptr<CEffectInstance2D> description = LockDescription())
        description->RemoveEmitterDesc(index);
}

bool CParticleSystem::MoveChildUp(const HierarchyObjectPtr& child)
{
    // If the base refuses the move, the records must stay put as well.
    if (!CHierarchyRoot::MoveChildUp(child))
        return false;
    if (std::shared_ptr<CEffectInstance2D> description = LockDescription()) {
        // Asked after the move, so k is the new place and the record still lies one further on. A
        // child going from 2 to 1 gives k = 1, and record 2 moves to 1.
        const int k = GetChildIndex(child);
        if (k >= 0)
            description->MoveEmitterDesc(unsigned(k + 1), unsigned(k));
    }
    return true;
}

bool CParticleSystem::MoveChildDown(const HierarchyObjectPtr& child)
{
    if (!CHierarchyRoot::MoveChildDown(child))
        return false;
    if (std::shared_ptr<CEffectInstance2D> description = LockDescription()) {
        // Again the new place, with the record now one before it: a child going from 1 to 2 gives
        // k = 2, and record 1 moves to 2. The test for k >= 1 keeps k - 1 from wrapping around as
        // unsigned.
        const int k = GetChildIndex(child);
        if (k >= 1)
            description->MoveEmitterDesc(unsigned(k - 1), unsigned(k));
    }
    return true;
}

TOVIK_IMPLEMENT_CLASS(CParticleSystem, 0)
{
    // These names are also the keys that OnPropertyChanged compares.
    bind.Field("Offset Start Time", &CParticleSystem::m_OffsetStartTime)
        .Description("Delay start of the particle system by a specific time offset.");
    bind.Field("Particles GenMap", &CParticleSystem::m_GenMap, FIELD_FILE_NAME)
        .Description("Hitmap(GenMap) that will be used to generate particle positions")
        .FileFilter("");
    bind.Field("Particles GenMap size", &CParticleSystem::m_GenMapSize).Description("Size of GenMap");
}

// ---- CEmitter2D -----------------------------------------------------------------------------------------

CEmitter2D::CEmitter2D() = default;
CEmitter2D::~CEmitter2D() = default;

// Finds the record through the position among the system's children instead of storing a pointer,
// so it stays right when emitters are added, removed or reordered. Null when there is no parent
// system, no description or no such child.
SEmitterDesc* CEmitter2D::GetDesc() const
{
    std::shared_ptr<CParticleSystem> system = ParentSystem(*this);
    if (!system)
        return nullptr;
    const int index = system->GetChildIndex(GetSelfObject());
    return index >= 0 ? system->GetEmitterDesc(unsigned(index)) : nullptr;
}

std::shared_ptr<CEffectInstance2D> CEmitter2D::GetEffectDescription() const
{
    std::shared_ptr<CParticleSystem> system = ParentSystem(*this);
    return system ? system->LockDescription() : nullptr;
}

// Pushes the mirror into the shared record, while ReadDesc goes the other way. Neither raises the
// revision; OnPropertyChanged does that for edits.
void CEmitter2D::WriteDesc()
{
    if (SEmitterDesc* desc = GetDesc())
        CopyEmitterSettings(m_Mirror, *desc);
}

void CEmitter2D::ReadDesc()
{
    if (SEmitterDesc* desc = GetDesc())
        CopyEmitterSettings(*desc, m_Mirror);
}

bool CEmitter2D::SetName(const std::string& name)
{
    // A refused name stops here, so that the children do not take a name their emitter does not
    // have.
    if (!CHierarchyObject::SetName(name))
        return false;
    // The particle template carries its emitter's name; CParticle2D::TakeParentName fetches it
    // from the other side.
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (const HierarchyObjectPtr& child = GetChildObject(i))
            child->SetName(name);
    return true;
}

void CEmitter2D::SetParent(const HierarchyObjectPtr& parent)
{
    // The parent must be set before ReadDesc, which finds the record through it. After detaching
    // there is no record, and the mirror keeps the last settings.
    CHierarchyObject::SetParent(parent);
    ReadDesc();
}

void CEmitter2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    SEmitterDesc* desc = GetDesc();
    std::shared_ptr<CEffectInstance2D> description = GetEffectDescription();
    // An object outside a system keeps the edit in its mirror only.
    if (!desc || !description || !field)
        return;
    // Every setting is copied at once: a changed one among them reaches the record either way.
    CopyEmitterSettings(m_Mirror, *desc);
    description->RaiseRevision();
}

TOVIK_IMPLEMENT_CLASS(CEmitter2D, 0)
{
    // The fields point into the mirror, not into the shared record. An edit therefore takes effect
    // only once OnPropertyChanged has copied the mirror over.
    MirrorField(bind, "Position", &SEmitterDesc::position).Description("Pozycja").Step(1.0f);
    MirrorField(bind, "Rotation", &SEmitterDesc::rotation)
        .Flags(FIELD_ANGLE)
        .CharParam(2)
        .Step(0.01f)
        .Description("Rotacja");
    // Limits the particles alive at once in this emitter, not the total over its run; births
    // refused by a full emitter are not made up later.
    MirrorField(bind, "Max Particles", &SEmitterDesc::maxParticles)
        .Description("Maksymalna ilość cząsteczek");
    // In seconds of the effect's own time, counted separately for each emitter.
    MirrorField(bind, "Start Offset", &SEmitterDesc::startOffset).Description("Offset rozpoczęcia");
    // Fractions carry over between steps. Zero still gives one particle when emission begins; a
    // negative value gives none.
    MirrorField(bind, "Particle Frequency", &SEmitterDesc::particleFrequency)
        .Description("Ilość cząsteczek na sekundę");
    MirrorField(bind, "Texture", &SEmitterDesc::texture)
        .Flags(FIELD_FILE_NAME)
        .Description("Tekstura")
        .FileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image "
                    "formats (*.dds *.jpg *.jpeg *.png)");
    // Counted from the start offset. Zero or less emits without end.
    MirrorField(bind, "Duration", &SEmitterDesc::duration).Description("Czas trwania");
    MirrorField(bind, "World Space", &SEmitterDesc::worldSpace)
        .Description("Cząsteczki w koordynatach świata");
    // Has no effect with the point shape, which always uses the angle.
    MirrorField(bind, "Initial Direction Type", &SEmitterDesc::initialDirectionType)
        .Flags(0x40)
        .Description("Kierunek początkowej prędkości");
    // A parameter without curves, bound field by field: the speed is drawn once per particle, at
    // birth.
    const char* speed = "Initial Speed";
    MirrorField(bind, speed, "Value", &SEmitterDesc::initialSpeed, &SRandomParam::value)
        .Description("Fixed value of the effect parameter");
    MirrorField(bind, speed, "Min", &SEmitterDesc::initialSpeed, &SRandomParam::min)
        .Description("Lower bound of the random value.");
    MirrorField(bind, speed, "Max", &SEmitterDesc::initialSpeed, &SRandomParam::max)
        .Description("Upper bound of the random value.");
    MirrorField(bind, speed, "Use Random", &SEmitterDesc::initialSpeed, &SRandomParam::useRandom)
        .Description("Use randomized values for each particle.");
    MirrorField(bind, speed, "Proportional Random", &SEmitterDesc::initialSpeed,
                &SRandomParam::proportionalRandom)
        .Description("Constrain proportions on randomization.");
    // The record holds radians, as SpawnParticles passes the drawn value straight to sine and
    // cosine. The angle flag is therefore set on the three values but not on the switches.
    const char* direction = "Initial Direction";
    MirrorField(bind, direction, "Value", &SEmitterDesc::initialDirection, &SRandomParam::value)
        .Flags(FIELD_ANGLE)
        .CharParam(2)
        .Step(1.0f)
        .Description("Fixed value of the effect parameter.");
    MirrorField(bind, direction, "Min", &SEmitterDesc::initialDirection, &SRandomParam::min)
        .Flags(FIELD_ANGLE)
        .CharParam(2)
        .Step(1.0f)
        .Description("Lower bound of the random value.");
    MirrorField(bind, direction, "Max", &SEmitterDesc::initialDirection, &SRandomParam::max)
        .Flags(FIELD_ANGLE)
        .CharParam(2)
        .Step(1.0f)
        .Description("Upper bound of the random value.");
    MirrorField(bind, direction, "Use Random", &SEmitterDesc::initialDirection, &SRandomParam::useRandom)
        .Description("Use randomized values for each particle.");
    MirrorField(bind, direction, "Proportional Random", &SEmitterDesc::initialDirection,
                &SRandomParam::proportionalRandom)
        .Description("Constrain proportions on randomization.");
    MirrorField(bind, "Shape", &SEmitterDesc::shape).Flags(0x40).Description("Kształt emitera");
    // Its meaning depends on the shape: the box of an ellipse or rectangle, the diagonal of a
    // line, and for a circle the diagonal that gives its diameter. The hit-map shape uses the
    // GenMap size instead.
    MirrorField(bind, "Field Size", &SEmitterDesc::fieldSize).Description("Rozmiar pola emitera");
    // Read for the circle, the ellipse and the rectangle; the other shapes ignore it.
    MirrorField(bind, "Emit On Edge", &SEmitterDesc::emitOnEdge)
        .Description("Tworzenie cząsteczek tylko na krawędzie obszaru");
    MirrorField(bind, "Alpha Blend Mode", &SEmitterDesc::alphaBlendMode)
        .Flags(0x40)
        .Description("Tryb blendingu");
}

// ---- CParticle2D ----------------------------------------------------------------------------------------

CParticle2D::CParticle2D() = default;
CParticle2D::~CParticle2D() = default;

// Two steps up: the emitter knows its place in the system, and the template shares that emitter's
// record. Null as soon as either link is absent.
SEmitterDesc* CParticle2D::GetDesc() const
{
    std::shared_ptr<CEmitter2D> emitter = ParentEmitter(*this);
    return emitter ? emitter->GetDesc() : nullptr;
}

std::shared_ptr<CEffectInstance2D> CParticle2D::GetEffectDescription() const
{
    std::shared_ptr<CEmitter2D> emitter = ParentEmitter(*this);
    return emitter ? emitter->GetEffectDescription() : nullptr;
}

// The particle's half of the record; CopyEmitterSettings holds the other. Curves are copied as
// shared pointers, so mirror and record refer to the same curve objects, and a point moved in one
// shows in both.
void CParticle2D::CopyParticleParams(const SEmitterDesc& from, SEmitterDesc& to) const
{
    to.perAxis = from.perAxis;
    to.lifeTime = from.lifeTime;
    to.size = from.size;
    to.gravity = from.gravity;
    to.rotationSpeed = from.rotationSpeed;
    to.colour = from.colour;
    to.dumpForce = from.dumpForce;
}

void CParticle2D::WriteDesc()
{
    if (SEmitterDesc* desc = GetDesc())
        CopyParticleParams(m_Mirror, *desc);
}

void CParticle2D::ReadDesc()
{
    if (SEmitterDesc* desc = GetDesc())
        CopyParticleParams(*desc, m_Mirror);
}

void CParticle2D::TakeParentName()
{
    // Calls the base's SetName directly and leaves the parent's name alone. Without a parent the
    // current name stays.
    if (const HierarchyObjectPtr& parent = GetParentObject())
        CHierarchyObject::SetName(parent->GetName());
}

void CParticle2D::SetParent(const HierarchyObjectPtr& parent)
{
    CHierarchyObject::SetParent(parent);
    // Fills the mirror from the new emitter's record, so that a later edit of one field does not
    // carry the previous parent's values over with it.
    ReadDesc();
}

void CParticle2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    SEmitterDesc* desc = GetDesc();
    std::shared_ptr<CEffectInstance2D> description = GetEffectDescription();
    if (!desc || !description || !field)
        return;
    // Copies the curve slots along with the values, which is why SetCurves must keep the mirror's
    // slots up to date.
    CopyParticleParams(m_Mirror, *desc);
    description->RaiseRevision();
}

std::string CParticle2D::GetCurveParamName(unsigned index) const
{
    static const char* const names[] = {"Color", "Size", "Rotation Speed", "Gravity", "Dump Force"};
    // An index past the end gives an empty name, which WithCurves does not know and ignores. The
    // names double as the prefixes of the bound fields.
    return index < 5 ? names[index] : std::string();
}

std::vector<std::shared_ptr<ICurve>> CParticle2D::GetCurves(const std::string& param)
{
    // Hands out a copy of the slots. Replacing an entry in it does not change the record; that
    // takes SetCurves. It is empty for an unknown name or without a record.
    std::vector<std::shared_ptr<ICurve>> out;
    if (SEmitterDesc* desc = GetDesc())
        WithCurves(*desc, param,
                   [&](std::shared_ptr<ICurve>* slots, size_t n) { out.assign(slots, slots + n); });
    return out;
}

void CParticle2D::SetCurves(const std::string& param, const std::vector<std::shared_ptr<ICurve>>& curves)
{
    SEmitterDesc* desc = GetDesc();
    if (!desc)
        return;
    auto store = [&](std::shared_ptr<ICurve>* slots, size_t n) {
        // A list that is too short changes nothing, so a parameter never ends up with some slots
        // new and others old. Surplus entries are ignored.
        if (curves.size() < n)
            return;
        for (size_t i = 0; i < n; ++i)
            slots[i] = curves[i];
    };
    WithCurves(*desc, param, store);
    // The mirror needs the same curves: the next edit copies it over the record and would
    // otherwise bring the old ones back.
    WithCurves(m_Mirror, param, store);
    ReadDesc();
}

void CParticle2D::CreateMissingCurves()
{
    std::shared_ptr<CCurveManager> manager = CCurveManager::GetInstance();
    for (unsigned i = 0; i < GetCurveParamCount(); ++i) {
        const std::string name = GetCurveParamName(i);
        std::vector<std::shared_ptr<ICurve>> curves = GetCurves(name);
        // Curves already present are kept; only empty slots are filled. An empty slot counts as
        // the factor 1 in UpdateParticles, so once it is filled the new curve's own value applies
        // wherever "Use Curve" is on.
        for (std::shared_ptr<ICurve>& curve : curves)
            if (!curve) {
                curve = manager->CreateCurve(std::string(), std::string(), CCatmulRomSpline::kType);
                // Gives the new curve a first point to start from. If no curve could be created,
                // the slot stays empty.
                if (curve)
                    curve->AddPoint({0.0f, 0.0f});
            }
        // Needed because the loop above worked on a copy. Without a record the list is empty and
        // SetCurves returns at once.
        SetCurves(name, curves);
    }
}

namespace {

template <class P, class T>
void BindCurveParam(ClassBinder<T>& bind, const char* prefix, P SEmitterDesc::*param)
{
    // P is taken from the member pointer, so one template serves colours, vectors and single
    // numbers; each such type must have the six members named here. Value, Min and Max take the
    // parameter's own type.
    MirrorField(bind, prefix, "Value", param, &P::value).Description("Fixed value of the effect parameter.");
    MirrorField(bind, prefix, "Min", param, &P::min).Description("Lower bound of the random value.");
    MirrorField(bind, prefix, "Max", param, &P::max).Description("Upper bound of the random value.");
    // Works together with "Use Random": the base value is fixed or drawn at birth, and the curve
    // then scales it over the particle's life.
    MirrorField(bind, prefix, "Use Curve", param, &P::useCurve)
        .Description("Use curves to determine the value for each particle over time.");
    MirrorField(bind, prefix, "Use Random", param, &P::useRandom)
        .Description("Use randomized values for each particle.");
    MirrorField(bind, prefix, "Proportional Random", param, &P::proportionalRandom)
        .Description("Constrain proportions on randomization.");
}

} // namespace

TOVIK_IMPLEMENT_CLASS(CParticle2D, 0)
{
    BindCurveParam(bind, "Color", &SEmitterDesc::colour);
    BindCurveParam(bind, "Size", &SEmitterDesc::size);
    BindCurveParam(bind, "Rotation Speed", &SEmitterDesc::rotationSpeed);
    BindCurveParam(bind, "Gravity", &SEmitterDesc::gravity);
    BindCurveParam(bind, "Dump Force", &SEmitterDesc::dumpForce);
    // Lies in the record itself and not in the damping parameter, so it is bound separately under
    // the same prefix. When on, each axis loses its own amount of speed; when off, the length of
    // the damping vector acts against the direction of travel.
    MirrorField(bind, "Dump Force", "Per Axis", &SEmitterDesc::perAxis)
        .Description("Define damping force separately for every axis.");
    // Has no curves, as it sets the time span over which all the curves run, so BindCurveParam
    // does not fit. A life of zero or less removes the particle in the step of its birth.
    const char* life = "Life Time";
    MirrorField(bind, life, "Value", &SEmitterDesc::lifeTime, &SRandomParam::value)
        .Description("Fixed value of the effect parameter");
    MirrorField(bind, life, "Min", &SEmitterDesc::lifeTime, &SRandomParam::min)
        .Description("Lower bound of the random value.");
    MirrorField(bind, life, "Max", &SEmitterDesc::lifeTime, &SRandomParam::max)
        .Description("Upper bound of the random value.");
    MirrorField(bind, life, "Use Random", &SEmitterDesc::lifeTime, &SRandomParam::useRandom)
        .Description("Use randomized values for each particle.");
    MirrorField(bind, life, "Proportional Random", &SEmitterDesc::lifeTime, &SRandomParam::proportionalRandom)
        .Description("Constrain proportions on randomization.");
}

} // namespace Tovik
