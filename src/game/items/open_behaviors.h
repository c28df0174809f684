// The inventory bar's open behaviours: each turns the bar's open progress (0 closed, 1 open) into a
// movement between two positions, a colour fade, a scenario scrubbed to a time, or the blocking of the
// bar's items until it is open far enough. The move behaviour also maps a dragged point back to a progress.
#pragma once

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CScenario;

// What the items-block behaviour needs of the inventory bar it is handed: the flag that lets the bar's
// items be taken. The inventory bar implements it; a target without it is left alone.
class IInventoryItemsOpen {
public:
    virtual ~IInventoryItemsOpen() = default;
    virtual void SetOpen(bool open) = 0;
};

class CInvOpenBehavior : public CHierarchyObject {
    TOVIK_CLASS(CInvOpenBehavior, CHierarchyObject)
public:
    CInvOpenBehavior();
    ~CInvOpenBehavior() override;

    // Seconds of a full opening; 1 here.
    virtual float GetDuration();
    // Applies the open progress to the bar (the target); nothing here. Values slightly outside 0..1 count
    // as 0 or 1.
    virtual void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target);

    // Only active behaviours are taken by the bar after loading.
    bool IsActive() const { return m_Active; }

    bool m_Active = true;
};

class CInvOpenBehaviorScenario : public CInvOpenBehavior {
    TOVIK_CLASS(CInvOpenBehaviorScenario, CInvOpenBehavior)
public:
    CInvOpenBehaviorScenario();
    ~CInvOpenBehaviorScenario() override;

    // The scenario's duration read at the call, 0 without a scenario.
    float GetDuration() override;
    // Scrubs the scenario to its duration x progress; the target is not used.
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    reference_ptr<CScenario> m_Scenario;
};

class CInvOpenBehaviorColor : public CInvOpenBehavior {
    TOVIK_CLASS(CInvOpenBehaviorColor, CInvOpenBehavior)
public:
    CInvOpenBehaviorColor();
    ~CInvOpenBehaviorColor() override;

    // "Time".
    float GetDuration() override;
    // Colours the target (a 2D object) between "Start" and "End".
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    float m_Time = 1.0f;
    color m_Start{1.0f, 1.0f, 1.0f, 1.0f};
    color m_End{1.0f, 1.0f, 1.0f, 1.0f};
};

class CInvOpenBehaviorMove : public CInvOpenBehavior {
    TOVIK_CLASS(CInvOpenBehaviorMove, CInvOpenBehavior)
public:
    CInvOpenBehaviorMove();
    ~CInvOpenBehaviorMove() override;

    // "Time".
    float GetDuration() override;
    // Places the target between "Start" and "End" (in its parent's coordinates), eased unless "Linear".
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;
    // The progress (0..1) whose position is the projection of the screen point (x, y) on the path from
    // "Start" to "End"; 0 without a target.
    virtual float ProgressFromPosition(float x, float y, const std::shared_ptr<CHierarchyObject>& target);

    float m_Time = 1.0f;
    vec2 m_Start{1.0f, 1.0f};
    vec2 m_End{1.0f, 1.0f};
    bool m_Linear = false;
};

class CInvOpenBehaviorItemsBlock : public CInvOpenBehavior {
    TOVIK_CLASS(CInvOpenBehaviorItemsBlock, CInvOpenBehavior)
public:
    CInvOpenBehaviorItemsBlock();
    ~CInvOpenBehaviorItemsBlock() override;

    // "Time".
    float GetDuration() override;
    // Lets the bar's items be taken only while the progress is above "Block Threshold"; a target that is
    // not an inventory bar is left alone.
    void SetProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

    float m_Time = 1.0f;
    float m_BlockThreshold = 0.01f;
};

} // namespace Tovik
