// The condition base: the inverted check and the registration of "Reverse".
#include "logic/conditions/condition.h"

#include "reflection/class_binder.h"
#include "reflection/type_info.h"

namespace Tovik {

CCondition::CCondition() = default;
CCondition::~CCondition() = default;

CCondition* AsCondition(CHierarchyObject& object)
{
    static const CClassTypeInfo* const conditionClass = CCondition::GetStaticClass().get();
    // The downcast is valid only because the class check comes first; an object of another class
    // gives null.
    return object.GetClass()->IsKindOfClass(conditionClass) ? static_cast<CCondition*>(&object) : nullptr;
}

void CCondition::SetReversed(bool on)
{
    // Only the kReverse bit changes, since the word also holds other flags: 0x00800001 switched
    // off becomes 0x00000001.
    SetObjectWord(on ? GetObjectWord() | kReverse : GetObjectWord() & ~kReverse);
}

TOVIK_IMPLEMENT_CLASS(CCondition, CLASS_MARK_40)
{
    bind.Flag("Reverse", CCondition::kReverse);
}

} // namespace Tovik
