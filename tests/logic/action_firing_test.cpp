// Firing of actions: AND and OR condition checks with their short cuts, event lists with both kinds of
// members, the hint-probe mode, the owner lookup, and the condition base with "Reverse".
#include "logic_fixture.h"

#include "hierarchy/hierarchy_lists.h"
#include "logic/conditions/scene_conditions.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "widgets/check_box.h"

#include <gtest/gtest.h>

#include <map>

using namespace Tovik;
using namespace TovikTest;

namespace {

class ActionFiringTest : public LogicTest {};

TEST_F(ActionFiringTest, ConditionListsInAndAndOrMode)
{
    // Each member: 't' true condition, 'f' false condition, 'o' plain object (no condition).
    struct Case {
        const char* members;
        bool allMustHold;
        bool fires;
    } cases[] = {
        {"", true, true},     {"", false, true},   {"o", true, true},   {"o", false, false},
        {"oo", false, false}, {"tt", true, true},  {"tf", true, false}, {"ff", false, false},
        {"ft", false, true},  {"of", true, false}, {"ot", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("members '") + c.members + "' " + (c.allMustHold ? "AND" : "OR"));
        auto action = Action("A", nullptr);
        action->SetAllConditionsMustHold(c.allMustHold);
        auto list = Make("CHierarchyObject", "Conditions", action);
        int i = 0;
        for (const char* m = c.members; *m; ++m, ++i) {
            std::string name = "c" + std::to_string(i);
            if (*m == 'o')
                Make("CHierarchyObject", name, list);
            else
                Condition(name, list, *m == 't');
        }
        EXPECT_EQ(action->Fire(), c.fires);
        EXPECT_EQ(action->executed, c.fires ? 1 : 0);
        h->DeleteObject(action);
    }
}

TEST_F(ActionFiringTest, ChecksStopAtTheDecidingCondition)
{
    auto andAction = Action("And", nullptr);
    auto a = Condition("Conditions_a", andAction, false);
    auto b = Condition("Conditions_b", andAction, true);
    EXPECT_FALSE(andAction->Fire());
    EXPECT_EQ(a->evaluated, 1);
    EXPECT_EQ(b->evaluated, 0);

    auto orAction = Action("Or", nullptr);
    orAction->SetAllConditionsMustHold(false);
    auto c = Condition("Conditions_c", orAction, true);
    auto d = Condition("Conditions_d", orAction, false);
    EXPECT_TRUE(orAction->Fire());
    EXPECT_EQ(c->evaluated, 1);
    EXPECT_EQ(d->evaluated, 0);
}

TEST_F(ActionFiringTest, GuardChecksFollowTheirListWhenItChangesBetweenTwoChecks)
{
    // Members, in list order: 'T'/'F' a true/false condition named "Conditions_<i>", 't'/'f' one in the
    // "Conditions" folder named "<i>", 'n' a true condition outside the list ("Other<i>"), 'N' a false one.
    // Between the two checks the change renames the target out of the list or into it, adds a condition
    // (numbered after the others) named as a member or to the folder, or takes the target out.
    enum Change { kNone, kRenameOut, kRenameIn, kAddPrefixed, kAddToFolder, kRemove };
    struct Case {
        const char* members;
        bool allMustHold;
        Change change;
        int target;
        bool added; // the answer of the added condition
        bool firstFires;
        const char* firstEvaluated; // the conditions asked, by number
        bool secondFires;
        const char* secondEvaluated;
    } cases[] = {
        {"TT", true, kNone, 0, false, true, "01", true, "01"},
        {"TF", true, kRenameOut, 1, false, false, "01", true, "0"},
        {"FT", false, kRenameOut, 1, false, true, "01", false, "0"},
        {"TN", true, kRenameIn, 1, false, true, "0", false, "01"},
        {"Fn", false, kRenameIn, 1, false, false, "0", true, "01"},
        {"TT", true, kAddPrefixed, 0, false, true, "01", false, "012"},
        {"FF", false, kAddPrefixed, 0, true, false, "01", true, "012"},
        {"tT", true, kAddToFolder, 0, false, true, "01", false, "02"},
        {"fF", false, kAddToFolder, 0, true, false, "01", true, "02"},
        {"tfT", true, kRemove, 1, false, false, "01", true, "02"},
        {"FTF", true, kRemove, 0, false, false, "0", false, "12"},
        {"nFT", false, kRenameIn, 0, false, true, "12", true, "0"},
        // A folder member stays one whatever its name.
        {"tF", true, kRenameOut, 0, false, false, "01", false, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("members '") + c.members + "' " + (c.allMustHold ? "AND" : "OR") +
                     " change " + std::to_string(c.change) + " of " + std::to_string(c.target));
        auto action = Action("A", nullptr);
        action->SetAllConditionsMustHold(c.allMustHold);
        auto folder = Make("CHierarchyObject", "Conditions", action);
        std::vector<std::shared_ptr<CFixedCondition>> conditions;
        int i = 0;
        for (const char* m = c.members; *m; ++m, ++i) {
            const std::string n = std::to_string(i);
            if (*m == 'T' || *m == 'F')
                conditions.push_back(Condition("Conditions_" + n, action, *m == 'T'));
            else if (*m == 't' || *m == 'f')
                conditions.push_back(Condition(n, folder, *m == 't'));
            else
                conditions.push_back(Condition("Other" + n, action, *m == 'n'));
        }
        auto asked = [&] {
            std::string out;
            for (size_t k = 0; k < conditions.size(); ++k) {
                if (conditions[k]->evaluated > 0)
                    out += std::to_string(k);
                conditions[k]->evaluated = 0;
            }
            return out;
        };
        EXPECT_EQ(action->Fire(), c.firstFires);
        EXPECT_EQ(asked(), c.firstEvaluated);
        const std::string n = std::to_string(conditions.size());
        switch (c.change) {
        case kNone:
            break;
        case kRenameOut:
            EXPECT_TRUE(conditions[size_t(c.target)]->SetName("Out" + std::to_string(c.target)));
            break;
        case kRenameIn:
            EXPECT_TRUE(conditions[size_t(c.target)]->SetName("Conditions_" + std::to_string(c.target)));
            break;
        case kAddPrefixed:
            conditions.push_back(Condition("Conditions_" + n, action, c.added));
            break;
        case kAddToFolder:
            conditions.push_back(Condition(n, folder, c.added));
            break;
        case kRemove:
            h->DeleteObject(conditions[size_t(c.target)]);
            break;
        }
        EXPECT_EQ(action->Fire(), c.secondFires);
        EXPECT_EQ(asked(), c.secondEvaluated);
        h->DeleteObject(action);
    }
}

TEST_F(ActionFiringTest, ProbesFollowTheGuardListWhenItChangesBetweenTwoProbes)
{
    // An action under an event list whose one condition answers the probe: the probe hits while that
    // condition is a member, in the folder or by its name, and misses once it is renamed out or taken out.
    auto owner = Make("CEventOwner", "Owner");
    auto action = MakeAs<CActionLogic>("CActionLogic", "OnClick_plain", owner);
    auto folder = Make("CHierarchyObject", "Conditions", action);
    Condition("Conditions_quiet", action, true);
    auto asks = Condition("Other", action, true);
    asks->probe = true;
    auto probe = [&] {
        ClearStaticMap();
        owner->FireEvent("OnClick");
        return IsHintProbeHit();
    };
    SetHintProbeMode(true);
    EXPECT_FALSE(probe());
    EXPECT_TRUE(asks->SetName("Conditions_asks"));
    EXPECT_TRUE(probe());
    EXPECT_TRUE(asks->SetName("Other"));
    EXPECT_FALSE(probe());
    auto inFolder = Condition("asks", folder, true);
    inFolder->probe = true;
    EXPECT_TRUE(probe());
    // A member that stops answering the probe is asked again, not remembered.
    inFolder->probe = false;
    EXPECT_FALSE(probe());
    inFolder->probe = true;
    h->DeleteObject(inFolder);
    EXPECT_FALSE(probe());
    // A condition that fails the check keeps the action from being probed at all.
    auto blocks = Condition("Conditions_blocks", action, false);
    EXPECT_TRUE(asks->SetName("Conditions_asks"));
    EXPECT_FALSE(probe());
    h->DeleteObject(blocks);
    EXPECT_TRUE(probe());
    SetHintProbeMode(false);
}

TEST_F(ActionFiringTest, GuardChecksThatChangeTheirListGoOnAsTheListWalkDoes)
{
    // Members as in the test above ('T'/'F' named "Conditions_<i>", 't'/'f' in the folder, 'n' outside
    // the list). While the condition numbered actor is evaluated (its first time only), it changes the
    // list: the action's own check then asks the same conditions in the same order, and answers the same,
    // as the check that finds the members by name.
    enum Change {
        kRemoveNext,
        kRemoveSelf,
        kAddBehind,
        kAddToFolder,
        kRenameNextOut,
        kRenameOutsiderIn,
        kMoveNextIntoFolder,
        kMoveSelfDown,
        kRemoveFolder
    };
    struct Case {
        const char* members;
        int actor;
        Change change;
        const char* evaluated; // the conditions asked, in order, by number
    } cases[] = {
        {"TTT", 0, kRemoveNext, "02"},
        {"TTT", 0, kRemoveSelf, "012"},
        {"TT", 1, kAddBehind, "012"},
        {"tTT", 1, kAddToFolder, "012"},
        {"tt", 0, kAddToFolder, "012"},
        {"TTT", 0, kRenameNextOut, "02"},
        {"TnT", 0, kRenameOutsiderIn, "012"},
        {"ttT", 0, kRemoveNext, "02"},
        // The folder was walked before the member came into it.
        {"tTT", 1, kMoveNextIntoFolder, "01"},
        // One that comes into the folder behind is asked there, and once.
        {"tT", 0, kMoveNextIntoFolder, "01"},
        {"TTT", 0, kMoveSelfDown, "02"},
        {"ttT", 0, kRemoveFolder, "02"},
        // Lists longer than the action keeps in itself.
        {"TTTTT", 3, kRemoveNext, "0123"},
        {"tttTT", 1, kRemoveNext, "0134"},
        {"tttTT", 3, kAddBehind, "012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("members '") + c.members + "' change " + std::to_string(c.change) + " by " +
                     std::to_string(c.actor));
        std::string answers[2];
        std::string orders[2];
        for (int byName = 0; byName < 2; ++byName) {
            auto action = Action("A", nullptr);
            auto folder = Make("CHierarchyObject", "Conditions", action);
            std::vector<std::shared_ptr<CFixedCondition>> conditions;
            std::string order;
            for (const char* m = c.members; *m; ++m) {
                const std::string n = std::to_string(conditions.size());
                if (*m == 'T' || *m == 'F')
                    conditions.push_back(Condition("Conditions_" + n, action, *m == 'T'));
                else if (*m == 't' || *m == 'f')
                    conditions.push_back(Condition(n, folder, *m == 't'));
                else
                    conditions.push_back(Condition("Other" + n, action, *m == 'n'));
            }
            auto track = [&order](const std::shared_ptr<CFixedCondition>& condition, size_t k) {
                condition->onEvaluate = [&order, k] { order += std::to_string(k); };
            };
            for (size_t k = 0; k < conditions.size(); ++k)
                track(conditions[k], k);
            auto self = conditions[size_t(c.actor)];
            auto next = size_t(c.actor) + 1 < conditions.size() ? conditions[size_t(c.actor) + 1] : nullptr;
            bool done = false;
            // By reference: a condition holding itself would never be freed.
            self->onEvaluate = [&] {
                order += std::to_string(c.actor);
                if (done)
                    return;
                done = true;
                const std::string n = std::to_string(conditions.size());
                switch (c.change) {
                case kRemoveNext:
                    h->DeleteObject(next);
                    break;
                case kRemoveSelf:
                    h->DeleteObject(self);
                    break;
                case kAddBehind:
                    conditions.push_back(Condition("Conditions_" + n, action, false));
                    track(conditions.back(), conditions.size() - 1);
                    break;
                case kAddToFolder:
                    conditions.push_back(Condition(n, folder, false));
                    track(conditions.back(), conditions.size() - 1);
                    break;
                case kRenameNextOut:
                    EXPECT_TRUE(next->SetName("Out"));
                    break;
                case kRenameOutsiderIn:
                    EXPECT_TRUE(next->SetName("Conditions_in"));
                    break;
                case kMoveNextIntoFolder:
                    EXPECT_TRUE(h->MoveObject(next, folder));
                    break;
                case kMoveSelfDown:
                    EXPECT_TRUE(self->MoveDown());
                    break;
                case kRemoveFolder:
                    h->DeleteObject(folder);
                    break;
                }
            };
            const bool holds =
                byName ? action->CheckConditions("Conditions", true) : action->CheckOwnConditions();
            self->onEvaluate = nullptr;
            answers[byName] = holds ? "holds" : "fails";
            orders[byName] = order;
            h->DeleteObject(action);
        }
        EXPECT_EQ(orders[0], orders[1]);
        EXPECT_EQ(answers[0], answers[1]);
        EXPECT_EQ(orders[0], c.evaluated);
    }
}

TEST_F(ActionFiringTest, ProbesFollowEveryChangeToTheGuardsBetweenTwoProbes)
{
    // The action "OnClick_act" of the owner's list is guarded by "box", a check-box condition in its
    // "Conditions" folder, and by "Conditions_asks", a true condition that answers the probe. Each case
    // probes, makes one change to the guards (or to what they ask), and probes again: the second answer
    // is the one the guards as they now stand give.
    enum Change {
        kNone,
        kAddFailingPrefixed,
        kAddFailingToFolder,
        kRemoveAsker,
        kRenameAskerOut,
        kRenameBoxInFolder,
        kMoveAskerAway,
        kMoveAskerToOtherAction,
        kMoveAskerIntoFolder,
        kMoveBoxOut,
        kMoveBoxToPrefixed,
        kMoveBoxBesideAsUnlisted,
        kSwapOrder,
        kReverseBox,
        kRetargetBox,
        kUncheckBox,
        kAskerStopsAnswering,
        kRenameFolder,
        kRemoveFolder,
        kAnyMayHold,
    };
    struct Case {
        Change change;
        bool boxChecked;
        bool firstHit;
        bool secondHit;
        bool firesAfter; // the guards' answer to a real firing after the change
    } cases[] = {
        {kNone, true, true, true, true},
        {kAddFailingPrefixed, true, true, false, false},
        {kAddFailingToFolder, true, true, false, false},
        {kRemoveAsker, true, true, false, true},
        {kRenameAskerOut, true, true, false, true},
        // A folder member stays one whatever its name.
        {kRenameBoxInFolder, false, false, false, false},
        {kMoveAskerAway, true, true, false, true},
        // The other action of the list answers the probe once the condition is its own.
        {kMoveAskerToOtherAction, true, true, true, true},
        {kMoveAskerIntoFolder, true, true, true, true},
        {kMoveBoxOut, false, false, true, true},
        {kMoveBoxToPrefixed, false, false, false, false},
        {kMoveBoxBesideAsUnlisted, false, false, true, true},
        {kSwapOrder, true, true, true, true},
        {kReverseBox, true, true, false, false},
        {kReverseBox, false, false, true, true},
        {kRetargetBox, true, true, false, false},
        {kRetargetBox, false, false, true, true},
        {kUncheckBox, true, true, false, false},
        {kAskerStopsAnswering, true, true, false, true},
        {kRenameFolder, false, false, true, true},
        {kRemoveFolder, false, false, true, true},
        {kAnyMayHold, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("change " + std::to_string(c.change) + (c.boxChecked ? ", box checked" : ", box clear"));
        auto owner = Make("CEventOwner", "Owner");
        auto action = MakeAs<CActionLogic>("CActionLogic", "OnClick_act", owner);
        auto other = MakeAs<CActionLogic>("CActionLogic", "OnClick_other", owner);
        auto spare = Make("CHierarchyObject", "Spare", owner);
        auto folder = Make("CHierarchyObject", "Conditions", action);
        auto box = MakeAs<CCheckbox>("CCheckbox", "Box", owner);
        box->SetCheckedSilently(c.boxChecked);
        auto otherBox = MakeAs<CCheckbox>("CCheckbox", "OtherBox", owner);
        otherBox->SetCheckedSilently(!c.boxChecked);
        auto boxCondition = MakeAs<CIsCheckboxCheckedCondition>("CIsCheckboxCheckedCondition", "box", folder);
        boxCondition->m_Checkbox = box;
        auto asks = Condition("Conditions_asks", action, true);
        asks->probe = true;
        auto probe = [&] {
            ClearStaticMap();
            owner->FireEvent("OnClick");
            return IsHintProbeHit();
        };
        SetHintProbeMode(true);
        EXPECT_EQ(probe(), c.firstHit);
        switch (c.change) {
        case kNone:
            break;
        case kAddFailingPrefixed:
            Condition("Conditions_blocks", action, false);
            break;
        case kAddFailingToFolder:
            Condition("blocks", folder, false);
            break;
        case kRemoveAsker:
            h->DeleteObject(asks);
            break;
        case kRenameAskerOut:
            EXPECT_TRUE(asks->SetName("Asks"));
            break;
        case kRenameBoxInFolder:
            EXPECT_TRUE(boxCondition->SetName("Conditions_box"));
            break;
        case kMoveAskerAway:
            EXPECT_TRUE(h->MoveObject(asks, spare));
            break;
        case kMoveAskerToOtherAction:
            EXPECT_TRUE(h->MoveObject(asks, other));
            break;
        case kMoveAskerIntoFolder:
            EXPECT_TRUE(h->MoveObject(asks, folder));
            break;
        case kMoveBoxOut:
            EXPECT_TRUE(h->MoveObject(boxCondition, spare));
            break;
        case kMoveBoxToPrefixed:
            EXPECT_TRUE(boxCondition->SetName("Conditions_box"));
            EXPECT_TRUE(h->MoveObject(boxCondition, action));
            break;
        case kMoveBoxBesideAsUnlisted:
            EXPECT_TRUE(h->MoveObject(boxCondition, action));
            break;
        case kSwapOrder:
            EXPECT_TRUE(asks->MoveUp());
            break;
        case kReverseBox:
            boxCondition->FindProperty("Reverse", "")->SetBool(true);
            break;
        case kRetargetBox:
            boxCondition->m_Checkbox = otherBox;
            break;
        case kUncheckBox:
            box->SetCheckedSilently(false);
            break;
        case kAskerStopsAnswering:
            asks->probe = false;
            break;
        case kRenameFolder:
            EXPECT_TRUE(folder->SetName("Unlisted"));
            break;
        case kRemoveFolder:
            h->DeleteObject(folder);
            break;
        case kAnyMayHold:
            action->FindProperty("All conditions must be true", "")->SetBool(false);
            break;
        }
        EXPECT_EQ(probe(), c.secondHit);
        SetHintProbeMode(false);
        EXPECT_EQ(action->CanFire(), c.firesAfter);
        h->DeleteObject(owner);
    }
}

TEST_F(ActionFiringTest, EventListsFireContainerMembersFirstAndOrTheResults)
{
    auto owner = Make("CEventOwner", "Owner");
    auto folder = Make("CHierarchyObject", "OnClick", owner);
    Action("direct", owner, true)->SetName("OnClick_direct");
    Action("inFolder1", folder, false);
    Action("inFolder2", folder, false);
    Action("Other", owner, true); // not a member: no "OnClick_" prefix
    EXPECT_TRUE(owner->FireEvent("OnClick"));
    EXPECT_EQ(ExecutionLog(), (std::vector<std::string>{"inFolder1", "inFolder2", "OnClick_direct"}));

    // All members false: the event reports false, but every one of them ran.
    ExecutionLog().clear();
    auto quiet = Make("CEventOwner", "Quiet");
    Action("OnClick_1", quiet, false);
    Action("OnClick_2", quiet, false);
    EXPECT_FALSE(quiet->FireEvent("OnClick"));
    EXPECT_EQ(ExecutionLog().size(), 2u);
}

TEST_F(ActionFiringTest, AnActionThatChangesItsOwnListLeavesTheRestOfTheListRunningOnce)
{
    // Members a, b, c, d (a and b in the folder, c and d named "OnClick_"); the action named in "runs"
    // deletes the one named in "deletes" while it runs. A deleted member that has not had its turn never
    // runs; every other member runs exactly once, in list order.
    struct Case {
        const char* runs;
        const char* deletes;
        std::vector<std::string> expected;
    } cases[] = {
        {"a", "a", {"a", "b", "OnClick_c", "OnClick_d"}},
        {"a", "b", {"a", "OnClick_c", "OnClick_d"}},
        {"b", "a", {"a", "b", "OnClick_c", "OnClick_d"}},
        {"OnClick_c", "OnClick_c", {"a", "b", "OnClick_c", "OnClick_d"}},
        {"OnClick_c", "OnClick_d", {"a", "b", "OnClick_c"}},
        {"OnClick_d", "a", {"a", "b", "OnClick_c", "OnClick_d"}},
        {"a", "OnClick_c", {"a", "b", "OnClick_d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runs) + " deletes " + c.deletes);
        auto owner = Make("CEventOwner", "Owner");
        auto folder = Make("CHierarchyObject", "OnClick", owner);
        std::map<std::string, std::shared_ptr<CRecordingAction>> actions;
        for (const char* name : {"a", "b"})
            actions[name] = Action(name, folder);
        for (const char* name : {"OnClick_c", "OnClick_d"})
            actions[name] = Action(name, owner);
        std::weak_ptr<CRecordingAction> victim = actions[c.deletes];
        actions[c.runs]->onExecute = [this, victim] {
            if (auto target = victim.lock())
                h->DeleteObject(target);
        };
        actions.clear();
        ExecutionLog().clear();
        EXPECT_TRUE(owner->FireEvent("OnClick"));
        EXPECT_EQ(ExecutionLog(), c.expected);
        h->DeleteObject(owner);
    }
}

TEST_F(ActionFiringTest, UnregisteredEventFiresNothing)
{
    auto owner = Make("CEventOwner", "Owner");
    auto folder = Make("CHierarchyObject", "OnHover", owner);
    Action("a", folder);
    Action("OnHover_b", owner);
    EXPECT_FALSE(owner->FireEvent("OnHover"));
    EXPECT_TRUE(ExecutionLog().empty());
    EXPECT_FALSE(owner->FireEvent("OnClick")); // registered but empty
}

TEST_F(ActionFiringTest, PlainActionFiresFalse)
{
    auto plain = MakeAs<CActionLogic>("CActionLogic", "Plain");
    EXPECT_TRUE(plain->AllConditionsMustHold());
    EXPECT_FALSE(plain->Fire());
    auto cls = CActionLogic::GetStaticClass();
    auto field = cls->FindFieldByName("Conditions", "");
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->GetFlags() & FIELD_EVENT_SLOT, 0u);
    EXPECT_NE(cls->FindFieldByName("All conditions must be true", ""), nullptr);
}

TEST_F(ActionFiringTest, ProbeModeRunsProbeStepsInsteadOfTheWork)
{
    auto owner = Make("CEventOwner", "Owner");
    auto blocked = Action("OnClick_1blocked", owner);
    Condition("Conditions_no", blocked, false);
    auto quiet = Action("OnClick_2quiet", owner, false);
    auto hitter = Action("OnClick_3hit", owner);
    hitter->probeHit = true;
    auto later = Action("OnClick_4later", owner, false);

    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(owner->FireEvent("OnClick"));
    EXPECT_TRUE(IsHintProbeHit());
    // Nothing executed; the blocked action was not probed; after the hit nothing more is probed.
    EXPECT_TRUE(ExecutionLog().empty());
    EXPECT_EQ(blocked->probed, 0);
    EXPECT_EQ(quiet->probed, 1);
    EXPECT_EQ(later->probed, 0);
    EXPECT_TRUE(later->Fire());
    EXPECT_EQ(later->probed, 0);

    ClearStaticMap();
    EXPECT_FALSE(IsHintProbeHit());
    EXPECT_FALSE(later->Fire());
    EXPECT_EQ(later->probed, 1);
    SetHintProbeMode(false);
    EXPECT_FALSE(later->Fire());
    EXPECT_EQ(later->executed, 1);
}

TEST_F(ActionFiringTest, ProbeHitsOnlyThroughConditionsThatAnswerTheProbe)
{
    auto action = MakeAs<CActionLogic>("CActionLogic", "Plain");
    auto asks = Condition("Conditions_asks", action, true);
    SetHintProbeMode(true);
    ClearStaticMap();
    EXPECT_TRUE(action->Fire()); // the base probe execution: would run
    EXPECT_FALSE(IsHintProbeHit());
    asks->probe = true;
    ClearStaticMap();
    EXPECT_TRUE(action->Fire());
    EXPECT_TRUE(IsHintProbeHit());
}

TEST_F(ActionFiringTest, OwnerIsTheNearestLogicObjectButNeverBehindAPlainWidget)
{
    auto logic = Make("CTestLogicObject", "Logic");
    auto folder = Make("CHierarchyObject", "OnClick", logic);
    auto nested = Make("CHierarchyObject", "Nested", folder);
    auto deep = Action("Deep", nested);
    EXPECT_EQ(deep->FindOwner(), logic);

    auto widget = Make("CWidget", "Plain", logic);
    auto behindWidget = Action("Behind", widget);
    EXPECT_EQ(behindWidget->FindOwner(), nullptr);

    auto loose = Action("Loose", nullptr);
    EXPECT_EQ(loose->FindOwner(), nullptr);

    reference_ptr<CWidget> unset;
    EXPECT_EQ(deep->ResolveTargetOrOwner(unset), logic);
    reference_ptr<CWidget> set(std::static_pointer_cast<CWidget>(widget));
    EXPECT_EQ(deep->ResolveTargetOrOwner(set), widget);
}

TEST_F(ActionFiringTest, ConditionAnswersWithReverse)
{
    struct Case {
        const char* className;
        bool answer;
        bool reverse;
        bool check;
    } cases[] = {
        {"CCondition", false, false, false},      {"CCondition", false, true, false},
        {"CFixedCondition", true, false, true},   {"CFixedCondition", true, true, false},
        {"CFixedCondition", false, false, false}, {"CFixedCondition", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + (c.answer ? " true" : " false") +
                     (c.reverse ? " reversed" : ""));
        auto condition = MakeAs<CCondition>(c.className, "C");
        if (auto fixed = CastByClassDescriptor<CFixedCondition>(condition))
            fixed->answer = c.answer;
        condition->SetReversed(c.reverse);
        EXPECT_EQ(condition->Check(), c.check);
        h->DeleteObject(condition);
    }

    // A plain condition blocks its action in AND mode whatever "Reverse" says.
    auto action = Action("A", nullptr);
    auto plain = MakeAs<CCondition>("CCondition", "Conditions_plain", action);
    EXPECT_FALSE(action->Fire());
    plain->SetReversed(true);
    EXPECT_FALSE(action->Fire());
}

TEST_F(ActionFiringTest, ReverseIsBit23OfTheObjectWordOnly)
{
    auto condition = MakeAs<CCondition>("CCondition", "C");
    condition->SetObjectWord(0x12345678u & ~CCondition::kReverse);
    auto prop = condition->FindProperty("Reverse", "");
    ASSERT_NE(prop, nullptr);
    prop->SetBool(true);
    EXPECT_EQ(condition->GetObjectWord(), (0x12345678u & ~CCondition::kReverse) | CCondition::kReverse);
    EXPECT_TRUE(condition->IsReversed());
    prop->SetBool(false);
    EXPECT_EQ(condition->GetObjectWord(), 0x12345678u & ~CCondition::kReverse);
}

} // namespace

namespace {

TEST_F(ActionFiringTest, ClassesAreRegisteredWithTheirBasesAndFlags)
{
    struct Case {
        const char* name;
        const char* base;
        uint32_t flags;
    } cases[] = {
        {"CActionLogic", "CHierarchyObject", 32},
        {"CCondition", "CHierarchyObject", 64},
        {"CGroupAction", "CActionLogic", 0},
        {"CRandomAction", "CActionLogic", 0},
        {"CIfElseAction", "CActionLogic", 0},
        {"CDelayAction", "CActionLogic", 0},
        {"CSetStateAction", "CActionLogic", 0},
        {"CActivateAction", "CActionLogic", 0},
        {"CDeactivateAction", "CActionLogic", 0},
        {"CShowAction", "CActionLogic", 0},
        {"CHideAction", "CActionLogic", 0},
        {"CSwitchAction", "CActionLogic", 0},
        {"CSetSwitchTargetAction", "CActionLogic", 0},
        {"CEnableMapElementsAction", "CActionLogic", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cls = FindClassByName(c.name);
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->GetBaseClass(), nullptr);
        EXPECT_EQ(cls->GetBaseClass()->GetName(), c.base);
        EXPECT_EQ(cls->GetClassFlags() & 0x60u, c.flags);
        // Every action and condition is made by its class and carries the AND default where it is an action.
        auto object = h->CreateObjectByClassName("x", c.name, h->GetRoot());
        ASSERT_NE(object, nullptr);
        if (object->IsKindOf(CActionLogic::GetStaticClass())) {
            EXPECT_NE(object->GetObjectWord() & CActionLogic::kAllConditions, 0u);
        }
        h->DeleteObject(object);
    }
}

} // namespace
