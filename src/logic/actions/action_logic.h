// CActionLogic: the base of every action (a hierarchy object fired from an event list of its owner, gated
// by its own "Conditions"), the firing rule with its hint-probe mode, the owner lookups, and the
// process-wide probe state.
#pragma once

#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

class CWidget;

class CActionLogic : public CHierarchyObject {
    TOVIK_CLASS(CActionLogic, CHierarchyObject)
public:
    // "All conditions must be true": AND (set) or OR (clear) over "Conditions".
    static constexpr uint32_t kAllConditions = 1u << 29;

    CActionLogic();
    ~CActionLogic() override;

    // Checks the conditions, then runs the work, or in probe mode the probe steps.
    bool Fire();

    virtual bool ProbeTest();
    virtual bool Execute() { return false; }
    virtual bool ProbeExecute() { return true; }
    virtual bool CanFire();
    // Whether the action's work is a step of the story, which the save keeps: a change of a saved field,
    // of an object's state or visibility, of an item's place. An action whose work only shows, plays or
    // runs other actions (a remark, a sound, an effect, a function that is no step, a list whose members
    // are steps each) asks no save by itself.
    virtual bool IsStoryStep() { return true; }
    // The one item whose presence in the hand can let the action answer an item-use probe: true and item
    // set (null when the action names none, so that no item can) for an action that answers for that item
    // alone; false when any item in the hand might let it answer. An action that changes its probe steps
    // changes this answer with them.
    virtual bool GetOnlyProbeItem(std::shared_ptr<CHierarchyObject>& item)
    {
        (void)item;
        return false;
    }
    // What the action opens that waits for the player's answer (the chat it starts, the dialog it shows),
    // which a run of the game by itself never answers; null for every other action.
    virtual std::shared_ptr<CHierarchyObject> GetOpenedAnswer() { return nullptr; }
    // Whether what the action opened for a list of the story's own (a place's first enter, a timer's end)
    // still waits for the player's answer, to be asked again; false for every other action.
    virtual bool IsAwaitingAnswer() const { return false; }
    // The nearest logic object above the action, through plain objects but never through a plain widget.
    virtual std::shared_ptr<CWidget> FindOwner() const;

    // The referenced widget, or the owner when the reference is unset.
    std::shared_ptr<CWidget> ResolveTargetOrOwner(reference_ptr<CWidget>& target) const;

    bool AllConditionsMustHold() const { return (GetObjectWord() & kAllConditions) != 0; }
    void SetAllConditionsMustHold(bool on);
    // The "Conditions" list with the action's AND or OR rule.
    bool CheckOwnConditions();
    // The base probe test: some condition of the list answers the probe.
    bool ConditionsAnswerProbe();

    // Actions and their subtrees are neither drawn nor picked.
    void PrepareRender() override {}
    HierarchyObjectPtr GetObjectAt(const vec2&, bool, bool&) override { return nullptr; }

    // Fires every action of the list of that name and no group (FireEvent takes the "Events" group);
    // results are ignored.
    void FireUngroupedList(const std::string& listName);

    // The end of a movement the action started (a flight, a fade) is owed: a save as played writes the
    // moved object as the movement leaves it, and the action with this bit, so that a load fires the end's
    // events once, at the action's first update, as the landing would have.
    static constexpr uint32_t kEndOwed = 1u << 27;
    bool PutLandingInSave(bool landed) override;
    bool IsAtRest() const override;
    void Update(float dt) override;
    // An end a load found owed is dropped: the finished story runs no more of it.
    void EndWithStory() override;

protected:
    // Whether a movement the action started still runs, its end to come.
    virtual bool IsMovementUnderWay() const { return false; }
    // Fires the events of that movement's end on objects a load found where it leaves them.
    virtual void FireMovementEnd() {}

private:
    // The "Conditions" members as conditions, gathered once and read by every check and probe while the
    // action's children (and those of its "Conditions" folder) stay the same.
    CKeptListMembers m_Guards;
    // The action's references were looked at on its first firing (a reference to no object is told of
    // once, and looking the keys up at every firing would double the cost of a fired action).
    bool m_ReferencesLookedAt = false;
};

// The object as an action when its class is CActionLogic or derives from it, else null.
CActionLogic* AsAction(CHierarchyObject& object);

// The hint-probe state: while the mode is on, firing runs the probe steps instead of the actions' work.
void SetHintProbeMode(bool on);
bool IsHintProbeMode();
bool IsHintProbeHit();
// Clears the hit flag and the delay visit counts.
void ClearStaticMap();

} // namespace Tovik
