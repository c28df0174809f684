// Small actions that change the state of one scene object or widget: CMoveObjectAction (its place among
// its siblings), CSwapBackgroundAction (a wide scene's background), CSwapStaticAction (the non-collectable
// item in hand), CChangeAETypeAction (an active element's cursor type), CToggleGlimmeringAction (a game
// object's glimmer), CResetRadioGroupAction (releases a radio group) and CToggleButtonAction (toggles,
// presses or releases a toggle button or check box).
#pragma once

#include "logic/actions/action_logic.h"

#include <string>

namespace Tovik {

class CRadioGroup;
class CWideScene2D;

class CMoveObjectAction : public CActionLogic {
    TOVIK_CLASS(CMoveObjectAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<IHierarchyObject> m_Target;
    int m_MovesCount = 1;
};

class CSwapBackgroundAction : public CActionLogic {
    TOVIK_CLASS(CSwapBackgroundAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CWideScene2D> m_Target;
};

class CSwapStaticAction : public CActionLogic {
    TOVIK_CLASS(CSwapStaticAction, CActionLogic)
public:
    bool Execute() override;
    // A target that is a game object makes the action something the player can do.
    bool ProbeTest() override;

    // An item or an item pickup (the item classes come with the items).
    reference_ptr<CHierarchyObject> m_Target;
};

class CChangeAETypeAction : public CActionLogic {
    TOVIK_CLASS(CChangeAETypeAction, CActionLogic)
public:
    bool Execute() override;

    // The active element (the element classes come with the scene objects).
    reference_ptr<CHierarchyObject> m_ActiveElement;
    std::string m_CursorType;
};

class CToggleGlimmeringAction : public CActionLogic {
    TOVIK_CLASS(CToggleGlimmeringAction, CActionLogic)
public:
    bool Execute() override;

    bool m_EnableGlimmering = false;
    // The game object (the game object classes come with the scene objects).
    reference_ptr<CHierarchyObject> m_TargetObject;
};

class CResetRadioGroupAction : public CActionLogic {
    TOVIK_CLASS(CResetRadioGroupAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<CRadioGroup> m_RadioGroup;
};

class CToggleButtonAction : public CActionLogic {
    TOVIK_CLASS(CToggleButtonAction, CActionLogic)
public:
    // "Operation type" values; any other does nothing.
    static constexpr int kToggle = 0;
    static constexpr int kPress = 1;
    static constexpr int kRelease = 2;

    bool Execute() override;

    reference_ptr<CWidget> m_Button;
    int m_OperationType = kToggle;
};

} // namespace Tovik
