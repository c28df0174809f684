// CChangeClothParams: gives a cloth a new relative description of its wave points.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

#include <string>

namespace Tovik {

class CCloth2D;

class CChangeClothParams : public CActionLogic {
    TOVIK_CLASS(CChangeClothParams, CActionLogic)
public:
    // Hands the text to the cloth, which moves on from its current shape; false without a cloth.
    bool Execute() override;

    reference_ptr<CCloth2D> m_Target;
    std::string m_PointsDescriptionRelative;
};

// Touches the two cloth widgets and their action for registration.
void RegisterClothClasses();

} // namespace Tovik
