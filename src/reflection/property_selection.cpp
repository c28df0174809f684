// Drop-down lists of field values, and the schema and property selections through which an editor works on
// several objects at once.
#include "reflection/property_selection.h"

#include "core/value_text.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"

namespace Tovik {

// ---- drop-down lists ----

std::shared_ptr<IDropDownList> MakeDropDownList(int typeCode)
{
    // The test relies on the numeric order of the type codes: 5 and 11 pass, 4 and 12 give null. A
    // code added between the two ends would pass as well, but would match nothing until FindIndex
    // got a branch for it.
    if (typeCode < TYPE_INT16 || typeCode > TYPE_STRING)
        return nullptr;
    return std::make_shared<CDropDownList>(typeCode);
}

// Pushes one entry to the names, the numbers and the texts together, so that one index addresses
// the same item in all three. An item of another kind in the same list would shift m_doubles
// against m_names.
void CDropDownList::AddDouble(double value, const std::string& name)
{
    m_names.push_back(name);
    m_doubles.push_back(value);
    m_texts.push_back(DoubleToString(value));
}

// Only the name and the text are stored. Such an item has no entry in m_ints or m_doubles, so
// GetInt and GetDouble must not be called for it.
void CDropDownList::AddString(const std::string& value, const std::string& name)
{
    m_names.push_back(name);
    m_texts.push_back(value);
}

// The text is made from the number here, once, so GetText works for an integer list without the
// caller supplying a string.
void CDropDownList::AddInt(int value, const std::string& name)
{
    m_names.push_back(name);
    m_ints.push_back(value);
    m_texts.push_back(FormatInt(value));
}

// All four vectors have to be emptied together, or the next item added would get different
// positions in them. The type code stays, so the list can be refilled with values of the same
// type.
void CDropDownList::Clear()
{
    m_names.clear();
    m_ints.clear();
    m_texts.clear();
    m_doubles.clear();
}

// Picks the vector to search by the list's own type code, not by the property's. With the integers
// 10, 20 and 30, a property of 20 gives 1. A property of 25 gives 0, the same answer as for 10, so
// a caller that must tell them apart has to compare the value itself.
unsigned CDropDownList::FindIndex(const std::shared_ptr<IProperty>& property) const
{
    if (!property)
        return 0;
    if (m_type == TYPE_FLOAT || m_type == TYPE_DOUBLE) {
        // The comparison is exact, with no tolerance: a value that differs from the stored double
        // in its last bit is not found.
        double v = property->AsDouble();
        for (size_t i = 0; i < m_doubles.size(); ++i)
            if (m_doubles[i] == v)
                return unsigned(i);
    } else if (m_type == TYPE_STRING) {
        // Compares with the item's text, not its display name; the two can differ when AddString
        // was given different arguments.
        std::string t = property->AsString();
        for (size_t i = 0; i < m_texts.size(); ++i)
            if (m_texts[i] == t)
                return unsigned(i);
    } else if (m_type >= TYPE_INT16 && m_type <= TYPE_UINT32) {
        // Signed and unsigned codes share this branch and are matched as int, the type in which
        // AddInt stores them.
        int n = property->AsInt();
        for (size_t i = 0; i < m_ints.size(); ++i)
            if (m_ints[i] == n)
                return unsigned(i);
    }
    return 0;
}

namespace {

// Adds a class before its subclasses and recurses once per level of derivation. The flag is tested
// for the class alone, so the walk goes on below a class that is not listed.
void VisitClass(IDropDownList& list, const CTypeInfo& cls)
{
    // A type that is not a CClassTypeInfo has no class flags to test. It is not added, but its
    // children are still visited.
    auto* c = dynamic_cast<const CClassTypeInfo*>(&cls);
    if (c && !(c->GetClassFlags() & CLASS_NOT_LISTED))
        list.AddString(cls.GetName(), cls.GetName());
    for (int i = 0; i < cls.GetChildCount(); ++i)
        if (auto child = cls.GetChildClass(i))
            VisitClass(list, *child);
}

} // namespace

// Appends to what the list already holds, so a caller that refills a list has to call Clear first.
void FillClassDropDown(const std::shared_ptr<IDropDownList>& list, const std::string& baseClassName)
{
    if (!list)
        return;
    auto base = FindClassByName(baseClassName);
    // In a list that was empty, this entry gets index 0, which is also what FindIndex returns for
    // a value it cannot find. A property naming a class outside the list therefore shows as "...".
    // The entry is added before the base class is tested, so an unknown base name still leaves one
    // item.
    list->AddString("...", "...");
    if (base)
        VisitClass(*list, *base);
}

// ---- property selection ----

std::shared_ptr<IProperty> CPropertySelection::GetSubProperty(unsigned index) const
{
    return index < m_members.size() ? m_members[index] : nullptr;
}

// Matches by object identity, through the pointer that the member's GetObject returns. The class
// kept in m_class is not bound again, so the selection still knows its declaring class after its
// first member, or its last one, is gone.
void CPropertySelection::RemoveMembersOf(const CRttiClass* object)
{
    for (size_t i = 0; i < m_members.size();) {
        // After an erase the next member has moved into position i, so i advances only when
        // nothing was removed.
        if (m_members[i]->GetObject().get() == object)
            m_members.erase(m_members.begin() + long(i));
        else
            ++i;
    }
}

// Has to run after the first AddMember, because it reads the field of the first member. With no
// member, or a member without a field, the class stays empty, and PruneProperties then drops the
// selection at its next run.
void CPropertySelection::BindDeclaringClass()
{
    m_class.reset();
    if (auto first = First())
        if (auto field = first->GetField())
            m_class = field->GetOwnerClass();
}

// The generated getters return a reference, so both arms of the conditional must be lvalues that
// outlive the call. Falling back to a temporary std::string here would leave the caller with a
// dangling reference.
#define TOVIK_FIRST_TEXT(Method)                                                                             \
    const std::string& CPropertySelection::Method() const                                                    \
    {                                                                                                        \
        return First() ? First()->Method() : EmptyString();                                                  \
    }
TOVIK_FIRST_TEXT(GetName)
TOVIK_FIRST_TEXT(GetGroup)
TOVIK_FIRST_TEXT(GetPrefix)
TOVIK_FIRST_TEXT(GetClassName)
TOVIK_FIRST_TEXT(GetDescription)
TOVIK_FIRST_TEXT(GetFullName)
TOVIK_FIRST_TEXT(GetFileFilter)
TOVIK_FIRST_TEXT(GetExtraText)
#undef TOVIK_FIRST_TEXT

#define TOVIK_FIRST_READ(Method, Type)                                                                       \
    void CPropertySelection::Method(Type& out) const                                                         \
    {                                                                                                        \
        if (First())                                                                                         \
            First()->Method(out);                                                                            \
    }
TOVIK_FIRST_READ(GetColor, color)
TOVIK_FIRST_READ(GetQuaternion, quaternion)
TOVIK_FIRST_READ(GetVec3, vec3)
TOVIK_FIRST_READ(GetVec2, vec2)
TOVIK_FIRST_READ(GetGuid, ZULL_GUID)
TOVIK_FIRST_READ(GetString, std::string)
TOVIK_FIRST_READ(GetDouble, double)
TOVIK_FIRST_READ(GetFloat, float)
TOVIK_FIRST_READ(GetInt, int)
TOVIK_FIRST_READ(GetBool, bool)
#undef TOVIK_FIRST_READ

#define TOVIK_ALL_WRITE(Method, Type)                                                                        \
    void CPropertySelection::Method(Type v)                                                                  \
    {                                                                                                        \
        ForEach([&](IProperty& m) { m.Method(v); });                                                         \
    }
TOVIK_ALL_WRITE(SetColor, const color&)
TOVIK_ALL_WRITE(SetQuaternion, const quaternion&)
TOVIK_ALL_WRITE(SetVec3, const vec3&)
TOVIK_ALL_WRITE(SetVec2, const vec2&)
TOVIK_ALL_WRITE(SetGuid, const ZULL_GUID&)
TOVIK_ALL_WRITE(SetString, const std::string&)
TOVIK_ALL_WRITE(SetString, const char*)
TOVIK_ALL_WRITE(SetDouble, double)
TOVIK_ALL_WRITE(SetFloat, float)
TOVIK_ALL_WRITE(SetInt, int)
TOVIK_ALL_WRITE(SetBool, bool)
#undef TOVIK_ALL_WRITE

int CPropertySelection::GetKind() const
{
    // PROP_EVENT is the answer for an empty selection as well, so the kind alone does not show
    // that there is a member to work on.
    return First() ? First()->GetKind() : PROP_EVENT;
}

// Goes to the first member and returns its result; an empty selection gives false.
bool CPropertySelection::SetVariant(const std::shared_ptr<IVariant>& value)
{
    return First() && First()->SetVariant(value);
}

bool CPropertySelection::GetElementText(int index, std::string& out) const
{
    return First() && First()->GetElementText(index, out);
}

// Like GetElementText, this works on the first member's element, so the index has to suit that
// member's element count.
bool CPropertySelection::SetElementText(int index, const std::string& text)
{
    return First() && First()->SetElementText(index, text);
}

bool CPropertySelection::IsFileName() const
{
    return First() && First()->IsFileName();
}
bool CPropertySelection::IsFont() const
{
    return First() && First()->IsFont();
}
bool CPropertySelection::IsTextKey() const
{
    return First() && First()->IsTextKey();
}
bool CPropertySelection::HasFlags(uint32_t mask) const
{
    return First() && First()->HasFlags(mask);
}
bool CPropertySelection::IsVector() const
{
    return First() && First()->IsVector();
}
bool CPropertySelection::HasFlag1() const
{
    return First() && First()->HasFlag1();
}
uint32_t CPropertySelection::GetFlags() const
{
    return First() ? First()->GetFlags() : 0;
}
int CPropertySelection::GetTypeCode() const
{
    return First() ? First()->GetTypeCode() : 0;
}
uint8_t CPropertySelection::GetCharParam() const
{
    return First() ? First()->GetCharParam() : 2;
}
float CPropertySelection::GetStep() const
{
    return First() ? First()->GetStep() : 0.1f;
}
float CPropertySelection::GetDisplayScale() const
{
    return First() ? First()->GetDisplayScale() : 1.0f;
}

bool CPropertySelection::CanReference(const std::shared_ptr<CTypeInfo>& type) const
{
    return First() && First()->CanReference(type);
}

std::shared_ptr<CClassField> CPropertySelection::GetField() const
{
    return First() ? First()->GetField() : nullptr;
}

std::shared_ptr<IVariant> CPropertySelection::GetValueCopy() const
{
    return First() ? First()->GetValueCopy() : nullptr;
}

std::shared_ptr<IDropDownList> CPropertySelection::GetDropDownList()
{
    return First() ? First()->GetDropDownList() : nullptr;
}

std::shared_ptr<CTypeInfo> CPropertySelection::GetReferencedType() const
{
    return First() ? First()->GetReferencedType() : nullptr;
}

void CPropertySelection::NotifyChanged()
{
    ForEach([](IProperty& m) { m.NotifyChanged(); });
}

void CPropertySelection::SelectListEntry(int index)
{
    ForEach([&](IProperty& m) { m.SelectListEntry(index); });
}

// The members' own results are not collected: the return value is true even for an empty
// selection.
bool CPropertySelection::SetText(const std::string& text)
{
    ForEach([&](IProperty& m) { m.SetText(text); });
    return true;
}

int CPropertySelection::GetElementCount() const
{
    // With no members the count is -1, which a caller can tell apart from the 0 of an empty array.
    return First() ? First()->GetElementCount() : -1;
}

int CPropertySelection::AsInt() const
{
    return First() ? First()->AsInt() : 0;
}
float CPropertySelection::AsFloat() const
{
    return First() ? First()->AsFloat() : 0.0f;
}
double CPropertySelection::AsDouble() const
{
    return First() ? First()->AsDouble() : 0.0;
}
bool CPropertySelection::AsBool() const
{
    return First() && First()->AsBool();
}
std::string CPropertySelection::AsString() const
{
    return First() ? First()->AsString() : std::string();
}
const ZULL_GUID& CPropertySelection::AsGuid() const
{
    return First() ? First()->AsGuid() : GetNullGuid();
}
vec2 CPropertySelection::AsVec2() const
{
    return First() ? First()->AsVec2() : vec2{};
}
vec3 CPropertySelection::AsVec3() const
{
    return First() ? First()->AsVec3() : vec3{};
}

quaternion CPropertySelection::AsQuaternion() const
{
    if (First())
        return First()->AsQuaternion();
    // The fallback is the identity rotation, w 1 and the rest 0. A plain value-initialised
    // quaternion would be all zeros, which is not a rotation.
    quaternion q{};
    q.w = 1.0f;
    return q;
}

color CPropertySelection::AsColor() const
{
    return First() ? First()->AsColor() : color{0, 0, 0, 1};
}

// One member that differs from its default is enough for false. An empty selection gives true.
bool CPropertySelection::IsDefault() const
{
    for (auto& m : m_members)
        if (!m->IsDefault())
            return false;
    return true;
}

// One member with a value list is enough, whereas GetDropDownList asks the first member alone. A
// caller should therefore be ready for a null list even after true.
bool CPropertySelection::HasValueList() const
{
    for (auto& m : m_members)
        if (m->HasValueList())
            return true;
    return false;
}

// Compares each later member with the first and stops at the first difference: values 3, 3 and 5
// pass at index 1 and give true at index 2.
bool CPropertySelection::HasMixedValues() const
{
    if (m_members.size() < 2)
        return false;
    // Equals belongs to cFieldPropertyBase, so the first member has to be one. If the cast fails,
    // two or more members are reported as mixed, since nothing shows them to be equal.
    auto* first = dynamic_cast<const cFieldPropertyBase*>(m_members.front().get());
    for (size_t i = 1; i < m_members.size(); ++i)
        if (!first || !first->Equals(m_members[i]))
            return true;
    return false;
}

// ---- schema selection ----

std::shared_ptr<ISchemaSelection> MakeSchemaSelection()
{
    return std::make_shared<CSchemaSelection>();
}

// The index stays at 0, since each expired entry is erased from the front until a live one is met.
// From expired, expired, A, expired the first two are erased and A is returned, while the last
// entry remains. Object indices can therefore shift during a const call.
std::shared_ptr<CRttiClass> CSchemaSelection::FirstLive() const
{
    for (size_t i = 0; i < m_objects.size();) {
        if (auto o = m_objects[i].lock())
            return o;
        m_objects.erase(m_objects.begin() + long(i));
    }
    return nullptr;
}

// Both name and prefix have to match, because two properties may share a name and differ in
// prefix.
std::shared_ptr<IProperty> CSchemaSelection::FindProperty(std::string_view name,
                                                          std::string_view prefix) const
{
    for (auto& p : m_properties)
        if (p->GetName() == name && p->GetPrefix() == prefix)
            return p;
    return nullptr;
}

const std::string& CSchemaSelection::GetName() const
{
    return EmptyString();
}

const std::string& CSchemaSelection::GetClassName() const
{
    return m_common ? m_common->GetName() : EmptyString();
}

// This and the other function and event lookups below ask the common class, so they offer nothing
// that just some of the objects have. Without a common class they give 0 or null.
unsigned CSchemaSelection::GetFunctionCount() const
{
    return m_common ? m_common->GetFunctionCount() : 0;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::GetFunction(unsigned index) const
{
    return m_common ? m_common->GetFunction(index) : nullptr;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::FindFunction(std::string_view name) const
{
    return m_common ? m_common->FindFunction(name) : nullptr;
}

std::shared_ptr<CFunctionDef> CSchemaSelection::FindFunction(std::string_view name,
                                                             const std::shared_ptr<CFunctionType>& type) const
{
    return m_common ? m_common->FindFunction(name, type) : nullptr;
}

unsigned CSchemaSelection::GetTriggerDefCount() const
{
    return m_common ? m_common->GetTriggerDefCount() : 0;
}

std::shared_ptr<CTriggerDef> CSchemaSelection::GetTriggerDef(unsigned index) const
{
    return m_common ? m_common->GetTriggerDef(index) : nullptr;
}

// This query needs an instance, not a class, and is answered by the first live object on behalf of
// all. With no live object it returns false and leaves names as it was.
bool CSchemaSelection::ListFunctionsOfType(const std::shared_ptr<CFunctionType>& type,
                                           std::vector<std::string>& names) const
{
    auto first = FirstLive();
    return first && first->ListFunctionsOfType(type, names);
}

bool CSchemaSelection::ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& def,
                                                  std::vector<std::string>& names) const
{
    auto first = FirstLive();
    return first && first->ListFunctionsForTriggerDef(def, names);
}

bool CSchemaSelection::ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& def,
                                               std::vector<std::string>& names) const
{
    auto first = FirstLive();
    return first && first->ListTriggersForFunction(def, names);
}

bool CSchemaSelection::HasPropertyGroup(std::string_view group) const
{
    return m_common && m_common->HasFieldGroup(group);
}

// Starts from the class nearest the root, since a common base cannot lie deeper than that, and
// climbs until all live objects fit. Say Base has distance 1, with Right (2) and Left (2) below it
// and LeftLeaf (3) below Left. For a LeftLeaf and a Right object the candidate is Right; LeftLeaf
// is no Right, so it climbs to Base, which fits both.
std::shared_ptr<CClassTypeInfo> CSchemaSelection::ComputeCommonClass()
{
    // A class already found is returned without looking at the objects, so callers reset m_common
    // when the set has changed in a way that matters.
    if (m_common || m_objects.empty())
        return m_common;
    // Holding shared pointers keeps the objects alive through both loops below.
    std::vector<std::shared_ptr<CRttiClass>> live;
    for (auto& w : m_objects)
        if (auto o = w.lock())
            live.push_back(std::move(o));
    std::shared_ptr<CClassTypeInfo> candidate;
    int best = 999999;
    auto root = CRttiClass::GetStaticClass();
    for (auto& o : live) {
        auto cls = o->GetClass();
        int d = cls->GetDistance(root);
        // A class with a negative distance is passed over; if no class qualifies, the result is
        // null.
        if (d >= 0 && d < best) {
            best = d;
            candidate = cls;
        }
    }
    for (size_t i = 0; candidate && i < live.size();) {
        if (live[i]->IsKindOf(candidate)) {
            ++i;
            continue;
        }
        // Climbing past the topmost class makes the candidate null, which ends the loop and leaves
        // no common class.
        candidate = candidate->GetBaseClass();
        i = 0;
    }
    m_common = candidate;
    return m_common;
}

// Keeps the selections whose declaring class is the common class or one of its bases. It reads
// m_common as it stands, so the common class must be computed first.
void CSchemaSelection::PruneProperties()
{
    if (!m_common) {
        m_properties.clear();
        return;
    }
    for (size_t i = 0; i < m_properties.size();) {
        auto declaring = m_properties[i]->GetDeclaringClass();
        if (!declaring || !m_common->IsKindOf(declaring))
            m_properties.erase(m_properties.begin() + long(i));
        else
            ++i;
    }
}

// The first object brings in all its properties; later objects can only narrow that set. If Leaf
// derives from Base and adds y to its x, adding a Leaf object gives x and y. Adding a Base object
// then makes Base the common class, drops y and gives x a second member.
void CSchemaSelection::AddObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
        return;
    for (auto& w : m_objects)
        if (w.lock() == object)
            return;
    m_objects.push_back(object);
    // An object that fits the current class leaves it unchanged. Otherwise the cached class has to
    // go, or ComputeCommonClass would return it again.
    if (m_common && !object->IsKindOf(m_common))
        m_common.reset();
    if (!ComputeCommonClass()) {
        m_properties.clear();
        return;
    }
    if (m_objects.size() >= 2) {
        PruneProperties();
        // Runs after pruning, so the new object joins just the properties still shared. The
        // selections are extended in place, and pointers to them handed out earlier see the new
        // member.
        for (auto& p : m_properties)
            if (auto own = object->FindProperty(p->GetName(), p->GetPrefix()))
                p->AddMember(own);
        return;
    }
    for (unsigned i = 0; i < object->GetPropertyCount(); ++i) {
        // A selection is added even when the object returns no property for the index, so the
        // positions here match the object's own.
        auto selection = std::make_shared<CPropertySelection>();
        if (auto p = object->GetProperty(i))
            selection->AddMember(p);
        selection->BindDeclaringClass();
        m_properties.push_back(selection);
    }
}

// Removing an object can make the common class more derived, and so bring properties back. With
// two Leaf objects and a Base object selected, x alone is shared; once the Base object goes, the
// class becomes Leaf and y gets a new selection with two members.
void CSchemaSelection::RemoveObject(const std::shared_ptr<CRttiClass>& object)
{
    // Has to be taken before the object leaves the list, as the steps below compare the old class
    // with the new one.
    auto oldClass = ComputeCommonClass();
    for (size_t i = 0; i < m_objects.size();) {
        auto o = m_objects[i].lock();
        if (!o) {
            m_objects.erase(m_objects.begin() + long(i));
            continue;
        }
        if (o == object) {
            m_objects.erase(m_objects.begin() + long(i));
            break;
        }
        ++i;
    }
    for (auto& p : m_properties)
        p->RemoveMembersOf(object.get());
    // Without this reset the next call would return the cached old class, and the comparison would
    // find no change.
    m_common.reset();
    auto newClass = ComputeCommonClass();
    if (newClass == oldClass)
        return;
    if (!newClass) {
        m_properties.clear();
        return;
    }
    // Fewer fields are taken to mean a less derived class, for which pruning is enough.
    if (!oldClass || newClass->GetFieldCount() < oldClass->GetFieldCount()) {
        PruneProperties();
        return;
    }
    for (unsigned f = 0; f < newClass->GetFieldCount(); ++f) {
        const auto& field = newClass->GetField(f);
        auto declaring = field->GetOwnerClass();
        // A field whose declaring class is the old common class or one of its bases already had
        // its chance of a selection, so adding it again would make a duplicate.
        if (declaring && oldClass->IsKindOf(declaring))
            continue;
        auto selection = std::make_shared<CPropertySelection>();
        for (auto& w : m_objects)
            if (auto o = w.lock())
                if (auto p = o->GetProperty(field->GetIndex()))
                    selection->AddMember(p);
        selection->BindDeclaringClass();
        m_properties.push_back(selection);
    }
}

// The common class has to go with the objects. Were it kept, an object of a subclass added next
// would fit it, and the selection would report the old base class instead of the object's own.
void CSchemaSelection::Clear()
{
    m_objects.clear();
    m_properties.clear();
    m_common.reset();
}

} // namespace Tovik
