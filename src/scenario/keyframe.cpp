// The keyframe classes: time and blend mode, typed values, capture from and application to a track's
// target property, and the segment filling from a key and its neighbours.
#include "scenario/keyframe.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"
#include "reflection/property.h"
#include "scenario/track.h"

namespace Tovik {

namespace {

// Handles to the reflected fields, each filled by a Handle() call in one of the registration
// blocks below. The setters and capture functions pass the handle's field to
// NotifyPropertyChanged, so that the change is announced under the right field. Float and angle
// keys share the member m_Value but have a handle each, because each class registers its own
// "Position" field.
FieldHandle s_timeOffsetField;
FieldHandle s_boolStateField;
FieldHandle s_floatPositionField;
FieldHandle s_anglePositionField;
FieldHandle s_vec2PositionField;
FieldHandle s_vec3PositionField;
FieldHandle s_colorField;
FieldHandle s_rotationField;
FieldHandle s_stringStateField;

// Shared by the float, vec2 and vec3 registrations, so a change of wording shows up in those three
// classes.
const char* const kValueDescription = "Target value to be set at this keyframe.";

// How each value type is read from a key, read from and written to a property, and mixed.
template <class T> struct KeyValueOps;

// The scalar case, which the vector and colour versions below reuse for each component. There is
// no version for bool: CKeyBool holds its state and does its own capture and writing.
template <> struct KeyValueOps<float> {
    // A missing key reads as 0, and so does a key of a non-float type, through the default getter
    // in CKey. A float key mixed with such a neighbour therefore moves towards 0.
    static float Of(const CKey* key) { return key ? key->GetFloatValue() : 0.0f; }
    static void Read(IProperty& p, float& v) { p.GetFloat(v); }
    static void Write(IProperty& p, float v) { p.SetFloat(v); }
    // With a = 2, b = 6 and t = 0.25 this gives 2 + 4 * 0.25 = 3. There is no clamp here, so a t
    // outside 0..1 continues past a or b.
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Spline(float p0, float p1, float p2, float p3, float t)
    {
        return CatmullRomFloat(p0, p1, p2, p3, t);
    }
};

template <> struct KeyValueOps<vec2> {
    // Both arms are const lvalues of the same type, so the result is a reference to the key's own
    // value or to the shared default, without a temporary. It stays valid only as long as the key
    // lives, if it came from a key.
    static const vec2& Of(const CKey* key) { return key ? key->GetVec2Value() : CKey::DefaultVec2(); }
    static void Read(IProperty& p, vec2& v) { p.GetVec2(v); }
    static void Write(IProperty& p, const vec2& v) { p.SetVec2(v); }
    static vec2 Lerp(const vec2& a, const vec2& b, float t)
    {
        return {KeyValueOps<float>::Lerp(a.x, b.x, t), KeyValueOps<float>::Lerp(a.y, b.y, t)};
    }
    static vec2 Spline(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t)
    {
        return CatmullRom(p0, p1, p2, p3, t);
    }
};

template <> struct KeyValueOps<vec3> {
    static const vec3& Of(const CKey* key) { return key ? key->GetVec3Value() : CKey::DefaultVec3(); }
    static void Read(IProperty& p, vec3& v) { p.GetVec3(v); }
    static void Write(IProperty& p, const vec3& v) { p.SetVec3(v); }
    static vec3 Lerp(const vec3& a, const vec3& b, float t)
    {
        using F = KeyValueOps<float>;
        return {F::Lerp(a.x, b.x, t), F::Lerp(a.y, b.y, t), F::Lerp(a.z, b.z, t)};
    }
    static vec3 Spline(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t)
    {
        return CatmullRomVec3(p0, p1, p2, p3, t);
    }
};

template <> struct KeyValueOps<color> {
    static const color& Of(const CKey* key) { return key ? key->GetColorValue() : CKey::DefaultColor(); }
    static void Read(IProperty& p, color& v) { p.GetColor(v); }
    static void Write(IProperty& p, const color& v) { p.SetColor(v); }
    static color Lerp(const color& a, const color& b, float t)
    {
        using F = KeyValueOps<float>;
        // Alpha is mixed like the other channels. From (1, 1, 1, 1) towards a key that has no
        // colour, which reads as (0, 0, 0, 0), the halfway value is (0.5, 0.5, 0.5, 0.5).
        return {F::Lerp(a.r, b.r, t), F::Lerp(a.g, b.g, t), F::Lerp(a.b, b.b, t), F::Lerp(a.a, b.a, t)};
    }
    static color Spline(const color& p0, const color& p1, const color& p2, const color& p3, float t)
    {
        return CatmullRomColor(p0, p1, p2, p3, t);
    }
};

template <> struct KeyValueOps<quaternion> {
    static const quaternion& Of(const CKey* key)
    {
        return key ? key->GetQuaternionValue() : CKey::DefaultQuaternion();
    }
    static void Read(IProperty& p, quaternion& v) { p.GetQuaternion(v); }
    static void Write(IProperty& p, const quaternion& v) { p.SetQuaternion(v); }
    // Mixing the four components one by one would not keep the length at 1, so the linear mode
    // uses spherical interpolation for rotations.
    static quaternion Lerp(const quaternion& a, const quaternion& b, float t) { return Slerp(a, b, t); }
    static quaternion Spline(const quaternion& p0, const quaternion& p1, const quaternion& p2,
                             const quaternion& p3, float t)
    {
        return QuaternionSpline(p0, p1, p2, p3, t);
    }
};

template <> struct KeyValueOps<std::string> {
    static const std::string& Of(const CKey* key)
    {
        return key ? key->GetStringValue() : CKey::DefaultString();
    }
    static void Read(IProperty& p, std::string& v) { p.GetString(v); }
    static void Write(IProperty& p, const std::string& v) { p.SetString(v); }
    // Strings have no in-between.
    static std::string Lerp(const std::string& a, const std::string&, float) { return a; }
};

// Apply: the own value a mixed with the next key's value by the blend mode; written when there is a property.
template <class T>
void ApplyValue(const CKey& self, const T& own, const PropertyPtr& property, const KeyPtr& next, double t)
{
    using Ops = KeyValueOps<T>;
    // Starting from the own value covers the cases that change nothing below: no next key, Hold
    // mode, and Spline mode when Apply is called directly.
    T value = own;
    if (next) {
        const float ft = KeyFraction(t);
        const int32_t mode = self.GetBlendMode();
        // For a float key of 2 followed by 6, with a fraction of 0.75, Linear writes 2 + 4 * 0.75
        // = 5, Step writes 6, and Hold writes 2. With a fraction of 0.25, Step still writes 2,
        // since it switches at the middle of the segment and not at its end.
        if (mode == int32_t(KeyBlendMode::Linear))
            value = Ops::Lerp(own, Ops::Of(next.get()), ft);
        else if (mode == int32_t(KeyBlendMode::Step) && ft >= 0.5f)
            value = Ops::Of(next.get());
    }
    if (property)
        Ops::Write(*property, value);
}

// ApplyAt for the types with a spline: Catmull-Rom through the neighbours in Spline mode, else Apply.
// Answers false when the caller should fall back to Apply.
template <class T>
bool ApplySplineAt(const CKey& self, const T& own, const PropertyPtr& property, const KeyList& keys,
                   unsigned index, double t)
{
    using Ops = KeyValueOps<T>;
    // index must be the position of self in keys, because the neighbours are found relative to it
    // while the start value comes from own. The index is widened to size_t before the addition, so
    // that where size_t is the wider type a large unsigned value cannot wrap to 0. The last key
    // has no segment to curve through and is left to Apply, which then writes the own value.
    const size_t n = keys.size();
    if (self.GetBlendMode() != int32_t(KeyBlendMode::Spline) || !(size_t(index) + 1 < n))
        return false;
    // True means the call is dealt with. Without a property there is nothing to write, so falling
    // back to Apply would gain nothing.
    if (!property)
        return true;
    // The curve runs from p1 to p2, while p0 and p3 only shape it. At the ends of the list the
    // missing outer point is replaced by the nearer inner one. With three keys and index 1, p0 is
    // key 0, p1 the own value and p2 key 2; index + 2 is 3, which is not below 3, so p3 repeats
    // p2. With index 0, p0 repeats p1.
    const T p1 = own;
    const T p2 = Ops::Of(keys[index + 1].get());
    const T p0 = index > 0 ? T(Ops::Of(keys[index - 1].get())) : p1;
    const T p3 = size_t(index) + 2 < n ? T(Ops::Of(keys[index + 2].get())) : p2;
    Ops::Write(*property, Ops::Spline(p0, p1, p2, p3, KeyFraction(t)));
    return true;
}

// Answers null for the last key and for an index past the end, which ApplyValue takes as "no
// segment, write the own value". The result is a shared pointer of its own, so the neighbour stays
// alive while Apply uses it.
KeyPtr NextKey(const KeyList& keys, unsigned index)
{
    return size_t(index) + 1 < keys.size() ? keys[index + 1] : nullptr;
}

// Capture: read the property as T and store it (announcing the field) when it differs.
template <class T>
void CaptureValue(CKey& self, T& member, const PropertyPtr& property, const FieldHandle& field)
{
    if (!property)
        return;
    // Seeding the local with the current member means that a read which leaves its output
    // untouched compares equal, and nothing is stored or announced.
    T value = member;
    KeyValueOps<T>::Read(*property, value);
    if (value == member)
        return;
    // The member is stored before the announcement, so whoever reacts to it reads the new value
    // from the key. An unchanged value returns earlier and causes no notification.
    member = value;
    self.NotifyPropertyChanged(field.field.lock());
}

// Keeps the null check in one place for the ApplyOwnValue overrides. The callback runs before this
// returns, so the lambdas may capture this without extending the key's lifetime.
void WriteOwn(const PropertyPtr& property, auto write)
{
    if (property)
        write(*property);
}

} // namespace

// ---- CActionKey --------------------------------------------------------------------------------------

CActionKey::CActionKey() = default;
CActionKey::~CActionKey() = default;

// An empty body registers the class without fields; "Time Offset" and "Blend Mode" are added one
// level down, in CKey.
TOVIK_IMPLEMENT_CLASS(CActionKey, CLASS_NOT_LISTED | CLASS_MARK_8) {}

// ---- CKey --------------------------------------------------------------------------------------------

CKey::CKey() = default;
CKey::~CKey() = default;

// An unchanged time returns early, which also spares the track a sort. The new time has to be in
// the member before the announcement, because the sort it sets off through SortParentTrack
// compares the keys' times. Code that walks the track's keys while calling this should expect
// their order to change. Writing m_TimeOffset directly skips both the announcement and the sort.
void CKey::SetTimeOffset(float time)
{
    if (time == m_TimeOffset)
        return;
    m_TimeOffset = time;
    NotifyPropertyChanged(s_timeOffsetField.field.lock());
}

// These base getters serve keys of any other type, so callers can ask a neighbour for a value
// without checking its class first. A typed key overrides the one that matches its value.
const color& CKey::GetColorValue() const
{
    return DefaultColor();
}
const quaternion& CKey::GetQuaternionValue() const
{
    return DefaultQuaternion();
}
const std::string& CKey::GetStringValue() const
{
    return DefaultString();
}
const vec2& CKey::GetVec2Value() const
{
    return DefaultVec2();
}
const vec3& CKey::GetVec3Value() const
{
    return DefaultVec3();
}

// Runs as the change handler of "Time Offset". When the cast gives no track, as for a parent of
// another class, there is no list to keep in order and nothing happens.
void CKey::SortParentTrack()
{
    if (std::shared_ptr<CTrack> track = CastByClassDescriptor<CTrack>(GetParentObject()))
        track->SortKeys();
}

// The defaults are function-local statics, created on first use and kept until the program ends.
// The getters can therefore hand out references to them, and code that runs during static
// initialisation does not depend on the order of source files. This one is fully transparent
// black, unlike a new CKeyColor, which starts as opaque white.
const color& CKey::DefaultColor()
{
    static const color value{0.0f, 0.0f, 0.0f, 0.0f};
    return value;
}

const quaternion& CKey::DefaultQuaternion()
{
    // The identity rotation, which is also what a new CKeyQuaternion holds. Four zeros would be no
    // rotation at all.
    static const quaternion value{0.0f, 0.0f, 0.0f, 1.0f};
    return value;
}

const std::string& CKey::DefaultString()
{
    static const std::string value;
    return value;
}

const vec2& CKey::DefaultVec2()
{
    static const vec2 value;
    return value;
}

const vec3& CKey::DefaultVec3()
{
    static const vec3 value;
    return value;
}

TOVIK_IMPLEMENT_CLASS(CKey, 0)
{
    // OnChange ties an edit of the field to the sort, and Handle lets SetTimeOffset announce this
    // same field. Dropping either one would let the track's key order drift from the key times.
    bind.Field("Time Offset", &CKey::m_TimeOffset)
        .Step(0.5f)
        .CharParam(2)
        .Description("Delay of the key in relation to the start of the scenario.")
        .Handle(s_timeOffsetField)
        .OnChange(&CKey::SortParentTrack);
    bind.Field("Blend Mode", &CKey::m_BlendMode, FIELD_EDITOR_40)
        .Description("The texture will blend with the background using the selected method.");
}

// ---- CKeyBool ----------------------------------------------------------------------------------------

CKeyBool::CKeyBool() = default;
CKeyBool::~CKeyBool() = default;

// The same steps as CaptureValue, written out because KeyValueOps has no bool version: read into a
// copy, compare, store, then announce.
void CKeyBool::CaptureFromProperty(const PropertyPtr& property)
{
    if (!property)
        return;
    bool value = m_State;
    property->GetBool(value);
    if (value == m_State)
        return;
    m_State = value;
    NotifyPropertyChanged(s_boolStateField.field.lock());
}

bool CKeyBool::TryGetBool(bool& out) const
{
    out = m_State;
    return true;
}

void CKeyBool::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetBool(m_State); });
}

// The other key answers through its bool getter, and keys of other types answer false there. A key
// with state false thus equals a float key, while one with state true does not. A null key never
// compares equal.
bool CKeyBool::ValueEquals(const KeyPtr& other) const
{
    return other && m_State == other->GetBoolValue();
}

void CKeyBool::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!property)
        return;
    // Going through the virtual Apply lets a derived class change how the segment is filled
    // without replacing this function. The next key is passed along although the version here
    // ignores it.
    Apply(property, NextKey(keys, index), t);
}

void CKeyBool::Apply(const PropertyPtr& property, const KeyPtr&, double)
{
    // A bool key holds its state for the whole segment, whatever the blend mode.
    WriteOwn(property, [this](IProperty& p) { p.SetBool(m_State); });
}

void CKeyBool::ConfigureEditorProperties()
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (!hierarchy || !hierarchy->IsEditorMode())
        return;
    // The property layer offers no editor flag operation yet; the lookup is kept so the editor can mark
    // "Blend Mode" here once it does.
    std::shared_ptr<IProperty> property = FindProperty("Blend Mode", "");
    (void)property;
}

void CKeyBool::OnCreated(bool loading)
{
    // Bool keys hold by default; a stored "Blend Mode" read afterwards replaces it.
    SetBlendMode(int32_t(KeyBlendMode::Hold));
    // While a stored key is being loaded, this step is left to PostLoad.
    if (!loading)
        ConfigureEditorProperties();
}

void CKeyBool::PostLoad()
{
    ConfigureEditorProperties();
}

TOVIK_IMPLEMENT_CLASS(CKeyBool, 0)
{
    bind.Field("State", &CKeyBool::m_State)
        .Description("Target state to be set at this keyframe.")
        .Handle(s_boolStateField);
}

// ---- CKeyBaseFloat, CKeyFloat, CKeyAngle -------------------------------------------------------------

CKeyBaseFloat::CKeyBaseFloat() = default;
CKeyBaseFloat::~CKeyBaseFloat() = default;

// CKeyFloat and CKeyAngle override this with CaptureValue, which also announces their own
// "Position" field. A further subclass that registers m_Value needs an override of its own to get
// that announcement.
void CKeyBaseFloat::CaptureFromProperty(const PropertyPtr& property)
{
    // The base has no field of its own to announce.
    if (property)
        property->GetFloat(m_Value);
}

// The result tells whether the key is of this type. CKey's version answers false and leaves out
// alone, so a caller can tell a real 0 from "not a float key", which GetFloatValue cannot show.
bool CKeyBaseFloat::TryGetFloat(float& out) const
{
    out = m_Value;
    return true;
}

void CKeyBaseFloat::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetFloat(m_Value); });
}

// An exact float comparison without tolerance. Keys of other types read as 0, so a value of 0
// equals any of them that keeps the default getter.
bool CKeyBaseFloat::ValueEquals(const KeyPtr& other) const
{
    return other && m_Value == other->GetFloatValue();
}

// The spline gets the first try because only it needs the whole key list. When it answers false,
// the mode is not Spline or no key follows, and Apply needs just the next key.
void CKeyBaseFloat::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!ApplySplineAt(*this, m_Value, property, keys, index, t))
        Apply(property, NextKey(keys, index), t);
}

void CKeyBaseFloat::Apply(const PropertyPtr& property, const KeyPtr& next, double t)
{
    ApplyValue(*this, m_Value, property, next, t);
}

// m_Value is not bound here. The float and angle classes bind it themselves, with different
// editing settings.
TOVIK_IMPLEMENT_CLASS(CKeyBaseFloat, 0) {}

CKeyFloat::CKeyFloat() = default;
CKeyFloat::~CKeyFloat() = default;

void CKeyFloat::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_Value, property, s_floatPositionField);
}

TOVIK_IMPLEMENT_CLASS(CKeyFloat, 0)
{
    bind.Field("Position", &CKeyFloat::m_Value).Description(kValueDescription).Handle(s_floatPositionField);
}

CKeyAngle::CKeyAngle() = default;
CKeyAngle::~CKeyAngle() = default;

// Uses the angle handle, so that the announced field is the one registered by CKeyAngle and not
// the "Position" of CKeyFloat.
void CKeyAngle::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_Value, property, s_anglePositionField);
}

TOVIK_IMPLEMENT_CLASS(CKeyAngle, 0)
{
    // The value is mixed as a plain number: from 350 to 10 in Linear mode, the midpoint is 350 +
    // (10 - 350) * 0.5 = 180, the long way round. To turn through 20 degrees instead, store the
    // second key as 370.
    bind.Field("Position", &CKeyAngle::m_Value, FIELD_ANGLE)
        .Step(1.0f)
        .CharParam(2)
        .Description("Target rotation in degrees to be set at this keyframe.")
        .Handle(s_anglePositionField);
}

// ---- CKeyVec2 ----------------------------------------------------------------------------------------

CKeyVec2::CKeyVec2() = default;
CKeyVec2::~CKeyVec2() = default;

void CKeyVec2::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_Position, property, s_vec2PositionField);
}

bool CKeyVec2::TryGetVec2(vec2& out) const
{
    out = m_Position;
    return true;
}

void CKeyVec2::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetVec2(m_Position); });
}

bool CKeyVec2::ValueEquals(const KeyPtr& other) const
{
    return other && m_Position == other->GetVec2Value();
}

// Compares, stores and announces in the same order as CaptureValue, but takes the value from a
// caller and not from a property. Assigning m_Position directly changes the key without any
// announcement.
void CKeyVec2::SetPosition(const vec2& position)
{
    if (position == m_Position)
        return;
    m_Position = position;
    NotifyPropertyChanged(s_vec2PositionField.field.lock());
}

// Only Spline mode looks beyond the next key. In the other modes, moving the key after next has no
// effect on this segment.
void CKeyVec2::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!ApplySplineAt(*this, m_Position, property, keys, index, t))
        Apply(property, NextKey(keys, index), t);
}

void CKeyVec2::Apply(const PropertyPtr& property, const KeyPtr& next, double t)
{
    ApplyValue(*this, m_Position, property, next, t);
}

TOVIK_IMPLEMENT_CLASS(CKeyVec2, 0)
{
    bind.Field("Position", &CKeyVec2::m_Position).Description(kValueDescription).Handle(s_vec2PositionField);
}

// ---- CKeyVec3 ----------------------------------------------------------------------------------------

CKeyVec3::CKeyVec3() = default;
CKeyVec3::~CKeyVec3() = default;

void CKeyVec3::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_Position, property, s_vec3PositionField);
}

bool CKeyVec3::TryGetVec3(vec3& out) const
{
    out = m_Position;
    return true;
}

void CKeyVec3::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetVec3(m_Position); });
}

// A key without a vec3 is compared by the shared default, so a match does not prove that the other
// key is a CKeyVec3. Use TryGetVec3 to find that out.
bool CKeyVec3::ValueEquals(const KeyPtr& other) const
{
    return other && m_Position == other->GetVec3Value();
}

void CKeyVec3::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!ApplySplineAt(*this, m_Position, property, keys, index, t))
        Apply(property, NextKey(keys, index), t);
}

void CKeyVec3::Apply(const PropertyPtr& property, const KeyPtr& next, double t)
{
    ApplyValue(*this, m_Position, property, next, t);
}

TOVIK_IMPLEMENT_CLASS(CKeyVec3, 0)
{
    bind.Field("Position", &CKeyVec3::m_Position).Description(kValueDescription).Handle(s_vec3PositionField);
}

// ---- CKeyColor ---------------------------------------------------------------------------------------

CKeyColor::CKeyColor() = default;
CKeyColor::~CKeyColor() = default;

void CKeyColor::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_Color, property, s_colorField);
}

bool CKeyColor::TryGetColor(color& out) const
{
    out = m_Color;
    return true;
}

void CKeyColor::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetColor(m_Color); });
}

bool CKeyColor::ValueEquals(const KeyPtr& other) const
{
    return other && m_Color == other->GetColorValue();
}

// Spline mode reads the neighbours through GetColorValue, so a neighbour of another type enters
// the curve as transparent black.
void CKeyColor::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!ApplySplineAt(*this, m_Color, property, keys, index, t))
        Apply(property, NextKey(keys, index), t);
}

void CKeyColor::Apply(const PropertyPtr& property, const KeyPtr& next, double t)
{
    ApplyValue(*this, m_Color, property, next, t);
}

TOVIK_IMPLEMENT_CLASS(CKeyColor, 0)
{
    bind.Field("Color", &CKeyColor::m_Color)
        .Description(
            "Target color value to be set at this keyframe. Select the color value from the pallete or "
            "edit the primaries directly.")
        .Handle(s_colorField);
}

// ---- CKeyQuaternion ----------------------------------------------------------------------------------

CKeyQuaternion::CKeyQuaternion() = default;
CKeyQuaternion::~CKeyQuaternion() = default;

void CKeyQuaternion::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_Rotation, property, s_rotationField);
}

// Ignores the blend mode and the neighbours, unlike Apply, and writes exactly the stored rotation.
void CKeyQuaternion::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetQuaternion(m_Rotation); });
}

// CKey has no TryGet function for rotations, so the other key is read by its getter; one of
// another type answers the identity and equals an unrotated key.
bool CKeyQuaternion::ValueEquals(const KeyPtr& other) const
{
    return other && m_Rotation == other->GetQuaternionValue();
}

void CKeyQuaternion::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!ApplySplineAt(*this, m_Rotation, property, keys, index, t))
        Apply(property, NextKey(keys, index), t);
}

void CKeyQuaternion::Apply(const PropertyPtr& property, const KeyPtr& next, double t)
{
    ApplyValue(*this, m_Rotation, property, next, t);
}

TOVIK_IMPLEMENT_CLASS(CKeyQuaternion, 0)
{
    bind.Field("Rotation", &CKeyQuaternion::m_Rotation)
        .Description("Target rotation in degrees to be set at this keyframe.")
        .Handle(s_rotationField);
}

// ---- CKeyString --------------------------------------------------------------------------------------

CKeyString::CKeyString() = default;
CKeyString::~CKeyString() = default;

void CKeyString::CaptureFromProperty(const PropertyPtr& property)
{
    CaptureValue(*this, m_State, property, s_stringStateField);
}

bool CKeyString::TryGetString(std::string& out) const
{
    out = m_State;
    return true;
}

void CKeyString::ApplyOwnValue(const PropertyPtr& property)
{
    WriteOwn(property, [this](IProperty& p) { p.SetString(m_State); });
}

bool CKeyString::ValueEquals(const KeyPtr& other) const
{
    return other && m_State == other->GetStringValue();
}

// Skips the spline attempt, as strings have no curve. In Spline mode the text is simply held,
// because ApplyValue has no branch for that mode.
void CKeyString::ApplyAt(const PropertyPtr& property, const KeyList& keys, unsigned index, double t)
{
    if (!property)
        return;
    Apply(property, NextKey(keys, index), t);
}

void CKeyString::Apply(const PropertyPtr& property, const KeyPtr& next, double t)
{
    ApplyValue(*this, m_State, property, next, t);
}

void CKeyString::OnCreated(bool)
{
    // String keys hold by default; a stored "Blend Mode" read afterwards replaces it.
    SetBlendMode(int32_t(KeyBlendMode::Hold));
}

TOVIK_IMPLEMENT_CLASS(CKeyString, 0)
{
    bind.Field("State", &CKeyString::m_State)
        .Description("State to be set at this keyframe.")
        .Handle(s_stringStateField);
}

// ---- CKeyFireAction ----------------------------------------------------------------------------------

CKeyFireAction::CKeyFireAction() = default;
CKeyFireAction::~CKeyFireAction() = default;

TOVIK_IMPLEMENT_CLASS(CKeyFireAction, 0)
{
    bind.Group("Events");
    // The slot is bound between the two Group calls, so it is listed under "Events". The key
    // itself carries no value, only the time and blend mode it inherits.
    bind.EventSlot("OnFire").Values(MakeActionClassList);
    bind.Group("");
}

} // namespace Tovik
