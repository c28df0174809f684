// The explicit list of reflected classes: one line per class family.
#include "reflection/register_classes.h"

#include "reflection/rtti_class.h"

namespace Tovik {

void RegisterReflectionClasses()
{
    CRttiClass::GetStaticClass();
}

void RegisterEngineClasses()
{
    RegisterReflectionClasses();
}

} // namespace Tovik
