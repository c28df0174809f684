// CEyeObject, a panel whose pupil follows the pointer within a circle, and CHierarchyPointer, a plain entry
// that names one project hierarchy node (a location) for the objects that list locations.
#pragma once

#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Tovik {

class CProject_Hierarchy;

class CEyeObject : public CPanel {
    TOVIK_CLASS(CEyeObject, CPanel)
public:
    CEyeObject();
    ~CEyeObject() override;

    // The panel's update, then the pupil placed under the pointer, or on the circle of "Move Radius"
    // around the eye in the pointer's direction when the pointer lies farther; nothing moves without a
    // pupil or an input service.
    void Update(float dt) override;

    reference_ptr<CPanel> m_EyePanel;
    float m_MoveRadius = 50.0f;
};

class CHierarchyPointer : public CHierarchyObject {
    TOVIK_CLASS(CHierarchyPointer, CHierarchyObject)
public:
    CHierarchyPointer();
    ~CHierarchyPointer() override;

    // The node of "Target", empty when it does not resolve.
    std::shared_ptr<CProject_Hierarchy> GetTarget();

    reference_ptr<CProject_Hierarchy> m_Target;
};

} // namespace Tovik
