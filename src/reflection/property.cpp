// Field properties: typed and text access to one member of one object through its field descriptor and a
// variant view, with the element operations of vector members.
#include "reflection/property.h"

#include "reflection/rtti_class.h"
#include "reflection/variant.h"

namespace Tovik {

namespace {

// Gives typed, text and element access to one member of a reflected object. MakeFieldProperty
// picks the single-value or the vector kind from the field. Both kinds hold weak links, so a
// method locks the object or the field before it uses it and falls back to a neutral answer when
// the link is gone. Single values are read through a variant view and written through SetValue,
// while changes to vectors go through Edit. Both write paths call NotifyChanged after the field
// has accepted the change, so the object hears of it with the new value in place.
constexpr float kAngleDisplayScale = 57.32484f; // 180 / 3.14 in single precision, as the editor shows it

} // namespace

// A null object or field still gives a property, of the single-value kind when the field is null;
// its links are then empty and its reads leave the caller's value alone.
std::shared_ptr<IProperty> MakeFieldProperty(CRttiClass* object, const std::shared_ptr<CClassField>& field)
{
    std::shared_ptr<CRttiClass> self = object ? object->GetSelf() : nullptr;
    if (field && field->IsVector())
        return std::make_shared<cVectorFieldProperty>(self, field);
    return std::make_shared<cFieldProperty>(self, field);
}

std::shared_ptr<IProperty> CRttiClass::GetProperty(unsigned index)
{
    // The index is unsigned, so a negative number passed by a caller turns into a large one and is
    // refused by the same test.
    auto cls = GetClass();
    if (index >= cls->GetFieldCount())
        return nullptr;
    return MakeFieldProperty(this, cls->GetField(index));
}

std::shared_ptr<IProperty> CRttiClass::FindProperty(std::string_view name, std::string_view prefix)
{
    auto field = GetClass()->FindFieldByName(name, prefix);
    return field ? MakeFieldProperty(this, field) : nullptr;
}

// ---- cFieldPropertyBase ----

cFieldPropertyBase::cFieldPropertyBase(const std::shared_ptr<CRttiClass>& object,
                                       const std::shared_ptr<CClassField>& field)
    : m_object(object), m_field(field)
{
}

// Each generated accessor returns a reference, and its lock on the field ends on return, so the
// text may be used only while the field record lives. A field that is gone gives the shared empty
// string.
#define TOVIK_FIELD_TEXT(Method, Getter)                                                                     \
    const std::string& cFieldPropertyBase::Method() const                                                    \
    {                                                                                                        \
        auto f = m_field.lock();                                                                             \
        return f ? f->Getter() : EmptyString();                                                              \
    }
TOVIK_FIELD_TEXT(GetName, GetName)
TOVIK_FIELD_TEXT(GetGroup, GetGroup)
TOVIK_FIELD_TEXT(GetPrefix, GetPrefix)
TOVIK_FIELD_TEXT(GetDescription, GetDescription)
TOVIK_FIELD_TEXT(GetFullName, GetFullName)
TOVIK_FIELD_TEXT(GetFileFilter, GetFileFilter)
TOVIK_FIELD_TEXT(GetExtraText, GetExtraText)
#undef TOVIK_FIELD_TEXT

const std::string& cFieldPropertyBase::GetClassName() const
{
    auto o = m_object.lock();
    // The class descriptor outlives its objects.
    return o ? o->GetClassName() : EmptyString();
}

int cFieldPropertyBase::GetKind() const
{
    // Without a field the kind is PROP_EVENT, so this answer alone does not prove that the member
    // is an event.
    auto f = m_field.lock();
    return f ? f->GetPropertyKind() : PROP_EVENT;
}

uint32_t cFieldPropertyBase::GetFlags() const
{
    auto f = m_field.lock();
    // No flags for a lost field, which makes every HasFlags test on it false.
    return f ? f->GetFlags() : 0;
}

int cFieldPropertyBase::GetTypeCode() const
{
    auto f = m_field.lock();
    return f ? f->GetTypeCode() : 0;
}

bool cFieldPropertyBase::HasFlags(uint32_t mask) const
{
    // One common bit is enough: flags 0x02 with mask 0x03 give true. A mask of 0 gives false.
    return (GetFlags() & mask) != 0;
}

bool cFieldPropertyBase::IsFileName() const
{
    // The type code is tested as well as the flag, so the flag on a member that is not a string
    // has no effect here. IsTextKey and IsFont follow the same rule.
    return GetTypeCode() == TYPE_STRING && HasFlags(FIELD_FILE_NAME);
}

bool cFieldPropertyBase::IsTextKey() const
{
    return GetTypeCode() == TYPE_STRING && HasFlags(FIELD_TEXT);
}

bool cFieldPropertyBase::IsFont() const
{
    return GetTypeCode() == TYPE_STRING && HasFlags(FIELD_FONT_NAME);
}

bool cFieldPropertyBase::IsVector() const
{
    auto f = m_field.lock();
    return f && (f->GetTypeRef().modifiers & MOD_VECTOR) != 0;
}

uint8_t cFieldPropertyBase::GetCharParam() const
{
    auto f = m_field.lock();
    return f ? f->GetCharParam() : 0;
}

float cFieldPropertyBase::GetStep() const
{
    auto f = m_field.lock();
    return f ? f->GetStep() : 1.0f;
}

float cFieldPropertyBase::GetDisplayScale() const
{
    // Only the factor is handed out; reads and writes here pass the stored value unscaled. A
    // stored angle of 0.5 is to be shown as about 28.66, and an edited figure must be divided by
    // the factor before it is written.
    return HasFlags(FIELD_ANGLE) ? kAngleDisplayScale : 1.0f;
}

bool cFieldPropertyBase::IsDefault() const
{
    auto f = m_field.lock();
    auto o = m_object.lock();
    return f && o && f->IsDefault(o.get());
}

bool cFieldPropertyBase::IsValid() const
{
    // Looks at the object alone; the field link is not tested.
    return m_object.lock() != nullptr;
}

bool cFieldPropertyBase::GetValueText(std::string& out) const
{
    auto f = m_field.lock();
    auto o = m_object.lock();
    return f && o && f->ToString(o.get(), out);
}

bool cFieldPropertyBase::Equals(const std::shared_ptr<IProperty>& other) const
{
    auto f = m_field.lock();
    auto o = m_object.lock();
    // The cast gives null both for a null pointer and for a property of another implementation,
    // and either one compares as unequal.
    auto* that = dynamic_cast<const cFieldPropertyBase*>(other.get());
    if (!f || !o || !that)
        return false;
    auto of = that->m_field.lock();
    auto oo = that->m_object.lock();
    // The two sides may be different members of different objects; the field decides how their
    // values compare.
    return of && oo && f->Equals(o.get(), of.get(), oo.get());
}

void cFieldPropertyBase::RemapReferences(const GuidRemapMap& map)
{
    auto f = m_field.lock();
    auto o = m_object.lock();
    // The keys are replaced directly in the object, without a call of NotifyChanged, so a caller
    // that needs the object to react must see to it.
    if (f && o)
        f->RemapGuids(o.get(), map);
}

bool cFieldPropertyBase::CanReference(const std::shared_ptr<CTypeInfo>& type) const
{
    auto target = GetReferencedType();
    // The offered type is asked whether it is of the member's kind, not the other way round, so
    // the order of the two matters.
    return target && type && m_object.lock() && type->IsKindOf(target);
}

std::shared_ptr<CTypeInfo> cFieldPropertyBase::GetReferencedType() const
{
    auto f = m_field.lock();
    // A vector of references passes as well, since its type code is that of its elements.
    if (!f || f->GetTypeCode() != TYPE_REFERENCE)
        return nullptr;
    return f->GetTypeRef().type.lock();
}

uint32_t cFieldPropertyBase::Scope() const
{
    auto o = m_object.lock();
    return o ? o->GetGuidScope() : 0;
}

void cFieldPropertyBase::NotifyChanged()
{
    // The lock is kept to the end, so the object stays alive even if one of its own reactions
    // drops the last other link to it.
    auto o = m_object.lock();
    if (!o)
        return;
    // Comes first and for every change, also for one that the test below keeps from
    // OnPropertyChanged.
    o->OnWrittenByName();
    auto f = m_field.lock();
    // Skipped where nothing of the object's class chain takes a change of the field.
    if (!f || o->GetClass()->ReactsToChangeOf(*f))
        o->OnPropertyChanged(f);
}

int cFieldPropertyBase::AsInt() const
{
    // The starting value is what the caller gets when the read does not happen, because the
    // getters leave their argument alone then. The other As methods rely on the same rule.
    int v = 0;
    GetInt(v);
    return v;
}

float cFieldPropertyBase::AsFloat() const
{
    float v = 0.0f;
    GetFloat(v);
    return v;
}

double cFieldPropertyBase::AsDouble() const
{
    double v = 0.0;
    GetDouble(v);
    return v;
}

bool cFieldPropertyBase::AsBool() const
{
    bool v = false;
    GetBool(v);
    return v;
}

std::string cFieldPropertyBase::AsString() const
{
    std::string v;
    GetString(v);
    return v;
}

const ZULL_GUID& cFieldPropertyBase::AsGuid() const
{
    static ZULL_GUID s_result;
    // Reset before the read, because the buffer is shared by all properties and would otherwise
    // answer a failed read with the key of an earlier one.
    s_result = GetNullGuid();
    GetGuid(s_result);
    return s_result;
}

vec2 cFieldPropertyBase::AsVec2() const
{
    vec2 v{};
    GetVec2(v);
    return v;
}

vec3 cFieldPropertyBase::AsVec3() const
{
    vec3 v{};
    GetVec3(v);
    return v;
}

quaternion cFieldPropertyBase::AsQuaternion() const
{
    quaternion v{};
    // A failed read thus gives the identity rotation instead of a quaternion of length zero.
    v.w = 1.0f;
    GetQuaternion(v);
    return v;
}

color cFieldPropertyBase::AsColor() const
{
    color v{};
    GetColor(v);
    return v;
}

// ---- cFieldProperty ----

cFieldProperty::cFieldProperty(const std::shared_ptr<CRttiClass>& object,
                               const std::shared_ptr<CClassField>& field)
    : cFieldPropertyBase(object, field)
{
    // Takes ownership of the variant the field creates. Without an object or a field the view
    // stays null, and Read tests for that.
    if (object && field)
        m_view.reset(field->CreateVariant(object.get()));
}

template <class T> void cFieldProperty::Read(T& out) const
{
    // The view was made from a raw object pointer, so the object is locked before the view is used
    // and stays locked until the conversion is done.
    auto o = m_object.lock();
    if (!o || !m_view)
        return;
    // The branch is chosen when the template is compiled. The last one takes every type not
    // listed, so a new value type needs a branch of its own or it ends in ToBool.
    if constexpr (std::is_same_v<T, color>)
        m_view->ToColor(out);
    else if constexpr (std::is_same_v<T, quaternion>)
        m_view->ToQuaternion(out);
    else if constexpr (std::is_same_v<T, vec3>)
        m_view->ToVec3(out);
    else if constexpr (std::is_same_v<T, vec2>)
        m_view->ToVec2(out);
    else if constexpr (std::is_same_v<T, ZULL_GUID>)
        m_view->ToGuid(out);
    else if constexpr (std::is_same_v<T, std::string>)
        m_view->ToString(out);
    else if constexpr (std::is_same_v<T, double>)
        m_view->ToDouble(out);
    else if constexpr (std::is_same_v<T, float>)
        m_view->ToFloat(out);
    else if constexpr (std::is_same_v<T, int>)
        m_view->ToInt(out);
    else
        m_view->ToBool(out);
}

template <class T> void cFieldProperty::Write(const T& value)
{
    // The view holds the address of the caller's value, so it must not be kept beyond this call. T
    // follows the argument: SetFloat wraps a float, and fitting it to the member's type is left to
    // the field.
    CVariantImpl<T> view(&value);
    SetValue(view);
}

void cFieldProperty::GetColor(color& out) const
{
    Read(out);
}
void cFieldProperty::GetQuaternion(quaternion& out) const
{
    Read(out);
}
void cFieldProperty::GetVec3(vec3& out) const
{
    Read(out);
}
void cFieldProperty::GetVec2(vec2& out) const
{
    Read(out);
}
void cFieldProperty::GetGuid(ZULL_GUID& out) const
{
    Read(out);
}
void cFieldProperty::GetString(std::string& out) const
{
    Read(out);
}
void cFieldProperty::GetDouble(double& out) const
{
    Read(out);
}
void cFieldProperty::GetFloat(float& out) const
{
    Read(out);
}
void cFieldProperty::GetInt(int& out) const
{
    Read(out);
}
void cFieldProperty::GetBool(bool& out) const
{
    Read(out);
}

void cFieldProperty::SetColor(const color& v)
{
    Write(v);
}
void cFieldProperty::SetQuaternion(const quaternion& v)
{
    Write(v);
}
void cFieldProperty::SetVec3(const vec3& v)
{
    Write(v);
}
void cFieldProperty::SetVec2(const vec2& v)
{
    Write(v);
}
void cFieldProperty::SetGuid(const ZULL_GUID& v)
{
    Write(v);
}
void cFieldProperty::SetString(const std::string& v)
{
    Write(v);
}
void cFieldProperty::SetString(const char* v)
{
    // A null pointer is written as an empty text. The conversion also makes T a std::string; a
    // bare pointer would wrap the wrong type.
    Write(std::string(v ? v : ""));
}
void cFieldProperty::SetDouble(double v)
{
    Write(v);
}
void cFieldProperty::SetFloat(float v)
{
    Write(v);
}
void cFieldProperty::SetInt(int v)
{
    Write(v);
}
void cFieldProperty::SetBool(bool v)
{
    Write(v);
}

bool cFieldProperty::SetVariant(const std::shared_ptr<IVariant>& value)
{
    return value && SetValue(*value);
}

bool cFieldProperty::SetText(const std::string& text)
{
    SetString(text);
    return true;
}

std::shared_ptr<IVariant> cFieldProperty::GetValueCopy() const
{
    return m_view ? m_view->Clone() : nullptr;
}

bool cFieldProperty::SetValue(const IVariant& value)
{
    auto o = m_object.lock();
    auto f = m_field.lock();
    if (!o || !f)
        return false;
    // An equal value counts as success but is neither written nor announced. Writing 5 over 5
    // returns true without a notification; writing 7 over 5 stores it and then notifies.
    if (f->EqualsVariant(o.get(), value))
        return true;
    if (!f->SetFromVariant(o.get(), value, Scope()))
        return false;
    NotifyChanged();
    return true;
}

// ---- cVectorFieldProperty ----

namespace {

// Runs a field operation on a live object; a true answer is followed by the change notification.
template <class Op>
bool Edit(cFieldPropertyBase& p, const std::weak_ptr<CRttiClass>& object,
          const std::weak_ptr<CClassField>& field, Op op)
{
    // Both locks last through the operation and the notification, so neither record can go away in
    // between.
    auto o = object.lock();
    auto f = field.lock();
    // The operation runs only when both links are alive, and its refusal ends here without a
    // notification. Unlike SetValue there is no test for an equal value.
    if (!o || !f || !op(*f, o.get()))
        return false;
    p.NotifyChanged();
    return true;
}

} // namespace

bool cVectorFieldProperty::GetElementGuid(int index, ZULL_GUID& out) const
{
    auto o = m_object.lock();
    auto f = m_field.lock();
    if (!o || !f || f->GetTypeCode() != TYPE_REFERENCE)
        return false;
    return f->GetElementKey(o.get(), index, out);
}

bool cVectorFieldProperty::GetElementValue(int index, void* out, int typeCode) const
{
    auto o = m_object.lock();
    auto f = m_field.lock();
    // The value travels through an untyped address, so the codes must match exactly; nothing is
    // converted. Asking a vector of floats with the code for int gives false and leaves the output
    // alone.
    return o && f && f->GetTypeCode() == typeCode && f->GetAt(o.get(), index, out);
}

bool cVectorFieldProperty::GetElementText(int index, std::string& out) const
{
    auto o = m_object.lock();
    auto f = m_field.lock();
    return o && f && f->ElementToString(o.get(), index, out);
}

bool cVectorFieldProperty::SetElementGuid(int index, const ZULL_GUID& key)
{
    if (GetTypeCode() != TYPE_REFERENCE)
        return false;
    uint32_t scope = Scope();
    // The last argument tells SetElementKey to replace the element; InsertElementGuid passes true
    // to add one.
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.SetElementKey(o, index, key, scope, false); });
}

bool cVectorFieldProperty::SetElementValue(int index, const void* value, int typeCode)
{
    // Guards the untyped address as in GetElementValue. A lost field has code 0, which a caller's
    // 0 would match, but Edit then refuses it.
    if (GetTypeCode() != typeCode)
        return false;
    uint32_t scope = Scope();
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.SetAt(o, index, value, scope); });
}

bool cVectorFieldProperty::SetElementText(int index, const std::string& text)
{
    uint32_t scope = Scope();
    // Needs no type code, since the field itself turns the text into an element.
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.SetTextAt(o, index, text, scope); });
}

bool cVectorFieldProperty::InsertElementGuid(int index, const ZULL_GUID& key)
{
    if (GetTypeCode() != TYPE_REFERENCE)
        return false;
    uint32_t scope = Scope();
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.SetElementKey(o, index, key, scope, true); });
}

bool cVectorFieldProperty::InsertElementValue(int index, const void* value, int typeCode)
{
    if (GetTypeCode() != typeCode)
        return false;
    uint32_t scope = Scope();
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.InsertAt(o, index, value, scope); });
}

bool cVectorFieldProperty::InsertElementText(int index, const std::string& text)
{
    uint32_t scope = Scope();
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.InsertTextAt(o, index, text, scope); });
}

bool cVectorFieldProperty::InsertDefaultElement(int index)
{
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.InsertDefaultAt(o, index); });
}

bool cVectorFieldProperty::EraseElement(int index)
{
    return Edit(*this, m_object, m_field, [&](CClassField& f, CRttiClass* o) { return f.EraseAt(o, index); });
}

bool cVectorFieldProperty::MoveElementDown(int index)
{
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.MoveDown(o, index); });
}

bool cVectorFieldProperty::MoveElementUp(int index)
{
    return Edit(*this, m_object, m_field, [&](CClassField& f, CRttiClass* o) { return f.MoveUp(o, index); });
}

bool cVectorFieldProperty::ResizeElements(unsigned count)
{
    return Edit(*this, m_object, m_field, [&](CClassField& f, CRttiClass* o) { return f.Resize(o, count); });
}

bool cVectorFieldProperty::PopBackElement()
{
    return Edit(*this, m_object, m_field, [&](CClassField& f, CRttiClass* o) { return f.PopBack(o); });
}

int cVectorFieldProperty::GetElementCount() const
{
    auto o = m_object.lock();
    auto f = m_field.lock();
    // 0 stands both for an empty vector and for a lost object or field.
    return o && f ? int(f->Size(o.get())) : 0;
}

bool cVectorFieldProperty::SetText(const std::string& text)
{
    uint32_t scope = Scope();
    return Edit(*this, m_object, m_field,
                [&](CClassField& f, CRttiClass* o) { return f.FromString(o, text, scope); });
}

std::string cVectorFieldProperty::AsString() const
{
    // Replaces the base version, which goes through GetString; that does nothing for vectors and
    // would always give an empty text.
    std::string out;
    // A failed conversion may have left part of a text behind, so it is dropped.
    if (!GetValueText(out))
        out.clear();
    return out;
}

} // namespace Tovik
