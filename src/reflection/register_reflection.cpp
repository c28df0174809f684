// The reflection folder's registration.
#include "reflection/register_reflection.h"

#include "reflection/rtti_class.h"

namespace Tovik {

void RegisterReflectionClasses()
{
    CRttiClass::GetStaticClass();
}

} // namespace Tovik
