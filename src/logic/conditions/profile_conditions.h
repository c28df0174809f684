// The conditions on the player and the game state: the current profile's difficulty, progress counters and
// content switches, whether a save slot exists, the first run, the edition, the main menu, and a game
// variable of "game.json".
#pragma once

#include "logic/conditions/condition.h"

#include <string>

namespace Tovik {

// Difficulty 2 or 3 (the two expert levels).
class CIsExpertModeOn : public CCondition {
    TOVIK_CLASS(CIsExpertModeOn, CCondition)
public:
    bool Evaluate() override;
};

class CIsDifficultyAboveCondition : public CCondition {
    TOVIK_CLASS(CIsDifficultyAboveCondition, CCondition)
public:
    bool Evaluate() override;
    int m_DifficultyLevel = 0;
};

class CIsDifficultyBelowCondition : public CCondition {
    TOVIK_CLASS(CIsDifficultyBelowCondition, CCondition)
public:
    bool Evaluate() override;
    int m_DifficultyLevel = 0;
};

// The progress counter of a content part compared with a reference value: 0 <, 1 <=, 2 ==, 3 >=, 4 >.
class CGameProgressCondition : public CCondition {
    TOVIK_CLASS(CGameProgressCondition, CCondition)
public:
    bool Evaluate() override;
    int m_CompareMethod = 0;
    int m_ContentType = 0;
    int m_ReferenceValue = 0;
};

class CCEContentEnabledCondition : public CCondition {
    TOVIK_CLASS(CCEContentEnabledCondition, CCondition)
public:
    bool Evaluate() override;
};

class CExtrasEnabledCondition : public CCondition {
    TOVIK_CLASS(CExtrasEnabledCondition, CCondition)
public:
    bool Evaluate() override;
};

// The current profile's save slot of a content part, or its backup, exists and is intact, as the keeper of
// the player's files leaves them (a save it still writes exists; one a held deletion removes does not).
class CSaveExistsCondition : public CCondition {
    TOVIK_CLASS(CSaveExistsCondition, CCondition)
public:
    bool Evaluate() override;
    int m_ContentType = 0;
};

// True until a global profile has been written once, and before the profile manager exists.
class CFirstRunCondition : public CCondition {
    TOVIK_CLASS(CFirstRunCondition, CCondition)
public:
    bool Evaluate() override;
};

class CIsCECondition : public CCondition {
    TOVIK_CLASS(CIsCECondition, CCondition)
public:
    bool Evaluate() override;
};

// Passes only in the main menu with "Reverse" clear.
class CIsInMainMenuCondition : public CCondition {
    TOVIK_CLASS(CIsInMainMenuCondition, CCondition)
public:
    bool Evaluate() override;
};

// Passes only after a switch from the main menu with "Reverse" clear.
class CIsOpenedFromMainMenuCondition : public CCondition {
    TOVIK_CLASS(CIsOpenedFromMainMenuCondition, CCondition)
public:
    bool Evaluate() override;
};

// A game variable read as a bool (missing or empty text reads false) compared with "Value".
class CVarCondition : public CCondition {
    TOVIK_CLASS(CVarCondition, CCondition)
public:
    bool Evaluate() override;
    std::string m_VarName;
    bool m_Value = false;
};

// Touches the classes of this family for registration.
void RegisterProfileConditionClasses();

} // namespace Tovik
