// The condition base: the inverted check and the registration of "Reverse".
#include "logic/conditions/condition.h"

#include "reflection/class_binder.h"

namespace Tovik {

CCondition::CCondition() = default;
CCondition::~CCondition() = default;

bool CCondition::Check()
{
    return IsReversed() ? !Evaluate() : Evaluate();
}

void CCondition::SetReversed(bool on)
{
    SetObjectWord(on ? GetObjectWord() | kReverse : GetObjectWord() & ~kReverse);
}

TOVIK_IMPLEMENT_CLASS(CCondition, CLASS_MARK_40)
{
    bind.Flag("Reverse", CCondition::kReverse);
}

} // namespace Tovik
