// The switch and map-element actions: CSwitchAction uses a switcher as if it were clicked,
// CSetSwitchTargetAction points a switcher at another project node, CEnableMapElementsAction reveals, hides
// or marks visited the places of the game map.
#pragma once

#include "logic/actions/action_logic.h"

namespace Tovik {

class CHierarchySwitcher;

class CSwitchAction : public CActionLogic {
    TOVIK_CLASS(CSwitchAction, CActionLogic)
public:
    bool Execute() override;
    bool ProbeTest() override;

    reference_ptr<IHierarchyObject> m_Target;
    bool m_AllowSwitchOnSave = false;
};

class CSetSwitchTargetAction : public CActionLogic {
    TOVIK_CLASS(CSetSwitchTargetAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CHierarchySwitcher> m_Switcher;
    // The project node (the node classes belong to the project, above this folder).
    reference_ptr<CHierarchyObject> m_NewTarget;
};

class CEnableMapElementsAction : public CActionLogic {
    TOVIK_CLASS(CEnableMapElementsAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CHierarchyObject> m_MapObjects;
    reference_ptr<CHierarchyObject> m_Map;
    bool m_Enable = true;
    bool m_MarkAsVisited = false;
};

} // namespace Tovik
