// The reflected object base: identity and self pointer, flags, the class descriptor's fields, functions
// and events seen from an object, and the kind tests.
#include "reflection/rtti_class.h"

#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/value_ops.h"

namespace Tovik {

const std::string& EmptyString()
{
    // Built on the first call and kept until program exit, so callers may hold the returned
    // reference. C++ makes this first initialization thread-safe.
    static const std::string empty;
    return empty;
}

CRttiClass::CRttiClass() = default;
CRttiClass::~CRttiClass() = default;

// The root's own reaction to a change is the field's (its OnChange handler), which is told apart by the
// field: its override names no field of its own.
TOVIK_IMPLEMENT_CLASS(CRttiClass, CLASS_NOT_LISTED)
{
    bind.ReactsTo({});
}

std::shared_ptr<CRttiClass> CRttiClass::Create(const ZULL_GUID& key, const std::string& name)
{
    return GetStaticClass()->CreateInstance(key, name);
}

void CRttiClass::InitCreated(const std::shared_ptr<CRttiClass>& self, const ZULL_GUID& key,
                             const std::string& name)
{
    // The self pointer is weak, so the object does not keep itself alive. It cannot be set in the
    // constructor, because no shared pointer owns the object at that point.
    m_self = self;
    m_key = key;
    // A virtual call, made after construction so that a derived class's override receives the
    // name. The inherited version discards it.
    SetNameRaw(name);
}

uint16_t CRttiClass::GetObjectWordOffset()
{
    return uint16_t(BindDetail::MemberOffset<CRttiClass>(&CRttiClass::m_objectWord));
}

unsigned CRttiClass::GetPropertyCount() const
{
    // GetClass is virtual, so an object of a derived class answers from its own descriptor here
    // and in the forwarding methods below.
    return GetClass()->GetFieldCount();
}

int CRttiClass::GetPropertyKind(unsigned index) const
{
    auto cls = GetClass();
    // Valid indices run from 0 to count - 1. With 3 fields, index 3 gives PROP_NONE and GetField
    // is not called.
    return index < cls->GetFieldCount() ? cls->GetField(index)->GetPropertyKind() : PROP_NONE;
}

const std::string& CRttiClass::GetName() const
{
    // The root stores no name. Returning a reference needs a string that outlives the call, hence
    // the shared one.
    return EmptyString();
}

const std::string& CRttiClass::GetClassName() const
{
    // The descriptor outlives every object of its class.
    return GetClass()->GetName();
}

unsigned CRttiClass::GetFunctionCount() const
{
    return GetClass()->GetFunctionCount();
}

std::shared_ptr<CFunctionDef> CRttiClass::GetFunction(unsigned index) const
{
    return GetClass()->GetFunction(index);
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunction(std::string_view name) const
{
    return GetClass()->FindFunction(name);
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunction(std::string_view name,
                                                       const std::shared_ptr<CFunctionType>& type) const
{
    return GetClass()->FindFunction(name, type);
}

unsigned CRttiClass::GetTriggerDefCount() const
{
    return GetClass()->GetTriggerDefCount();
}

std::shared_ptr<CTriggerDef> CRttiClass::GetTriggerDef(unsigned index) const
{
    return GetClass()->GetTriggerDef(index);
}

void CRttiClass::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    // A null field is accepted and runs no handler.
    if (field)
        field->RunChangeHandler(*this);
}

bool CRttiClass::ListFunctionsOfType(const std::shared_ptr<CFunctionType>& type,
                                     std::vector<std::string>& names) const
{
    auto cls = GetClass();
    for (unsigned i = 0; i < cls->GetFunctionCount(); ++i) {
        auto f = cls->GetFunction(i);
        // Signatures match by descriptor identity, not by comparing their contents. A null type
        // matches nothing, even a function whose own type is null.
        if (type && f->GetFunctionType() == type)
            names.push_back(f->GetName());
    }
    // Matches are appended and the list is not cleared first, so the result reflects this call
    // alone only if the caller passes an empty list.
    return !names.empty();
}

bool CRttiClass::ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& def,
                                            std::vector<std::string>& names) const
{
    return def && ListFunctionsOfType(def->GetFunctionType(), names);
}

bool CRttiClass::ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& def,
                                         std::vector<std::string>& names) const
{
    if (!def)
        return false;
    // The reverse of the search above: events whose signature is the function's own type object,
    // with the same appending and the same result rule.
    auto type = def->GetFunctionType();
    auto cls = GetClass();
    for (unsigned i = 0; i < cls->GetTriggerDefCount(); ++i) {
        auto t = cls->GetTriggerDef(i);
        if (type && t->GetFunctionType() == type)
            names.push_back(t->GetName());
    }
    return !names.empty();
}

bool CRttiClass::HasPropertyGroup(std::string_view group) const
{
    auto cls = GetClass();
    for (unsigned i = 0; i < cls->GetFieldCount(); ++i) {
        // The whole group name must match exactly; a prefix is not enough.
        if (cls->GetField(i)->GetGroup() == group)
            return true;
    }
    return false;
}

bool CRttiClass::IsKindOf(const std::shared_ptr<CClassTypeInfo>& cls) const
{
    return cls && GetClass()->IsKindOfClass(cls.get());
}

bool CRttiClass::IsClass(const std::shared_ptr<CClassTypeInfo>& cls) const
{
    // True for the exact class only: an object of a derived class has a different descriptor and
    // fails.
    return cls && GetClass().get() == cls.get();
}

// A reference to the hierarchy interface binds the hierarchy object's class, looked up by name so this
// layer does not depend on the hierarchy.
template <> std::shared_ptr<CClassTypeInfo> ReflectedClassOf<IHierarchyObject>()
{
    return FindClassByName("CHierarchyObject");
}

bool BindDetail::CheckOffset(const std::string& className, const std::string& fieldName, int offset)
{
    // Accepts offsets that fit an unsigned 16-bit value: 65535 passes, while 65536 and -1 are
    // logged and refused.
    if (offset >= 0 && offset < 65536)
        return true;
    TOVIK_LOG(nullptr, LOG_ERROR, "ClassBinder::Field", "field '%s' of class '%s' lies outside 64 KB (%d)",
              fieldName.c_str(), className.c_str(), offset);
    return false;
}

} // namespace Tovik
