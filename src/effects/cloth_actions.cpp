// The cloth-parameters action, and the registration of the cloth family.
#include "effects/cloth_actions.h"

#include "effects/cloth_simple.h"
#include "effects/cloth_waves.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Running the action locks its target and passes the stored text to that cloth's
// SetRelativePoints; once the cloth is gone the lock yields null and nothing is changed.
bool CChangeClothParams::Execute()
{
    std::shared_ptr<CCloth2D> cloth = m_Target.Lock();
    if (!cloth)
        return false;
    cloth->SetRelativePoints(m_PointsDescriptionRelative);
    return true;
}

TOVIK_IMPLEMENT_CLASS(CChangeClothParams, 0)
{
    bind.Field("Target", &CChangeClothParams::m_Target);
    bind.Field("Points Description Relative", &CChangeClothParams::m_PointsDescriptionRelative);
}

void RegisterClothClasses()
{
    // The calls are made for their effect alone, so the returned classes are dropped.
    CCloth2D::GetStaticClass();
    CSimpleCloth::GetStaticClass();
    CChangeClothParams::GetStaticClass();
}

} // namespace Tovik
