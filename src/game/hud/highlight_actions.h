// The actions that reach the game's presentation and player state: showing and closing a highlight,
// showing or hiding a tutorial step, pushing the player's game progress and setting the difficulty.
#pragma once

#include "logic/actions/action_logic.h"
#include "reflection/reference_ptr.h"

namespace Tovik {

class CTutorialObject;

class CInvokeHLAction : public CActionLogic {
    TOVIK_CLASS(CInvokeHLAction, CActionLogic)
public:
    // Starts the highlight (single or multi-spot); false when "Highlight" does not resolve, true for an
    // object of any other class too.
    bool Execute() override;

    reference_ptr<IHierarchyObject> m_Highlight;
};

class CCloseHLAction : public CActionLogic {
    TOVIK_CLASS(CCloseHLAction, CActionLogic)
public:
    bool Execute() override;

    reference_ptr<IHierarchyObject> m_Highlight;
};

class CHideTutorialAction : public CActionLogic {
    TOVIK_CLASS(CHideTutorialAction, CActionLogic)
public:
    // An action created new rather than read from a map hides by default.
    void OnCreated(bool loading) override;
    // With "Show" the step shows; otherwise it hides, finished with "Finish". False without a step.
    bool Execute() override;

    reference_ptr<CTutorialObject> m_Tutorial;
    bool m_Finish = true;
    bool m_Show = true;
};

class CPushGameProgressAction : public CActionLogic {
    TOVIK_CLASS(CPushGameProgressAction, CActionLogic)
public:
    // Counts one step of progress of the running content part in the current profile; false without a
    // project or a content part.
    bool Execute() override;
};

class CSetDifficultyAction : public CActionLogic {
    TOVIK_CLASS(CSetDifficultyAction, CActionLogic)
public:
    // Stores "Difficulty" in the current profile; false without one.
    bool Execute() override;

    int32_t m_Difficulty = 0;
};

} // namespace Tovik
