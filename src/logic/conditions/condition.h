// CCondition: the base of every condition, a hierarchy object that answers one question about the game
// state; "Reverse" inverts the answer, and a condition that cannot ask its question answers "Reverse", so
// that it never passes.
#pragma once

#include "hierarchy/hierarchy_object.h"

namespace Tovik {

class CCondition : public CHierarchyObject {
    TOVIK_CLASS(CCondition, CHierarchyObject)
public:
    static constexpr uint32_t kReverse = 1u << 23;

    CCondition();
    ~CCondition() override;

    // The answer as owners see it: Evaluate, inverted by "Reverse".
    bool Check() { return IsReversed() ? !Evaluate() : Evaluate(); }
    // The hint-probe answer; only the item-in-hand conditions say yes.
    virtual bool ProbeTest() { return false; }
    // The question itself; the base has nothing to ask and answers "Reverse".
    virtual bool Evaluate() { return IsReversed(); }

    bool IsReversed() const { return (GetObjectWord() & kReverse) != 0; }
    void SetReversed(bool on);

    void PrepareRender() override {}
};

// The object as a condition when its class is CCondition or derives from it, else null.
CCondition* AsCondition(CHierarchyObject& object);

} // namespace Tovik
