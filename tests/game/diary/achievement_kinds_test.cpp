// The counting achievements judged through the running project: tables of event sequences per kind
// (count, in order, the time limits, the context test with its scopes, the finish-scene kinds with their
// conditions and nesting), the event achievement collected by its action, and the finish-game kind.
#include "game/diary/achievement_fixture.h"

#include "game/diary/achievement_actions.h"
#include "game/diary/achievement_container.h"
#include "game/diary/achievement_finish.h"
#include "game/diary/achievement_kinds.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace AchievementTest {

using namespace Tovik;

namespace {

// One event of a sequence and what the achievement holds after it (-1: not checked).
struct SStep {
    int verb;
    int result;
    int subject;
    const char* object;
    float t;
    // Checked after each event; unlike the two values after it, this one has no way to be left
    // out.
    int state;
    // Zero is a checked value, so a step that expects no counted event has to say 0 and not -1.
    int count;
    // The default lets most steps stop at the count. Progress is compared only where a case writes
    // a value of zero or more.
    float progress = -1.0f;
};

struct SKindCase {
    const char* name;
    const char* cls;
    // May be null, which leaves the achievement as its class makes it. The fixture is passed along
    // for cases that need references to the room's objects.
    std::function<void(CBasicAchievement&, AchievementFixture&)> setup;
    std::vector<SStep> steps;
    bool completed;
};

// Only verb and subject are set. The result keeps its default, which matches events of result 0
// and, as a case below shows, refuses kGood.
void CollectItems(CBasicAchievement& a, int count)
{
    a.m_Type = kCollect;
    a.m_Category = kItem;
    a.m_Count = count;
}

// The achievements and the objects they refer to live in different maps, so the reference is given
// the object's guid as its key. The name has to be one of the room's objects, since its guid is
// read straight away.
reference_ptr<IHierarchyObject> RoomReference(AchievementFixture& f, const std::string& name)
{
    reference_ptr<IHierarchyObject> reference;
    reference.SetKey(*f.RoomObject(name)->GetGuid());
    return reference;
}

} // namespace

class AchievementKindsTest : public AchievementFixture {
protected:
    // Each case gets a new achievement below the container, so its events reach it through the
    // node and the container as in a running game. Setup runs before the first event. The steps
    // use EXPECT, so one wrong value still lets the rest of the sequence run and report.
    void RunCases(const std::vector<SKindCase>& cases)
    {
        int n = 0;
        for (const SKindCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The running number keeps the names below the container distinct.
            auto a = MakeAchievement<CBasicAchievement>(c.cls, "Case" + std::to_string(++n));
            // This leaves RunCases altogether, so the later cases of the table are not run when a
            // class cannot be created.
            ASSERT_TRUE(a);
            if (c.setup)
                c.setup(*a, *this);
            int i = 0;
            for (const SStep& step : c.steps) {
                SCOPED_TRACE("event " + std::to_string(++i));
                Report(step.verb, step.result, step.subject, step.object, step.t);
                EXPECT_EQ(a->m_LastState, step.state);
                if (step.count >= 0) {
                    EXPECT_EQ(a->m_RepetitionCount, step.count);
                }
                if (step.progress >= 0.0f) {
                    EXPECT_FLOAT_EQ(a->GetProgress(), step.progress);
                }
            }
            EXPECT_EQ(a->IsCompleted(), c.completed);
            // Each case leaves the scopes as it found them and its achievement out of the way.
            AchievementMap()->DeleteObject(a);
        }
    }
};

// A counting achievement stays at kIdle until it jumps to kDone. An attempt under way, or one
// begun anew, therefore shows only in the count and the progress, which is why these steps check
// the count each time.
TEST_F(AchievementKindsTest, BasicAchievementsCountTheirMatchingEvents)
{
    RunCases({
        {"three matching events complete a count of 3, a third at a time",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture&) { CollectItems(a, 3); },
         {{kCollect, 0, kItem, "", 1, kIdle, 1, 1.0f / 3},
          {kCollect, 0, kItem, "", 2, kIdle, 2, 2.0f / 3},
          {kCollect, 0, kItem, "", 3, kDone, 3, 1.0f}},
         true},
        {"another verb, result or subject is not counted",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture&) { CollectItems(a, 1); },
         {{kUse, 0, kItem, "", 1, kIdle, 0},
          {kCollect, kGood, kItem, "", 2, kIdle, 0},
          {kCollect, 0, kLevel, "", 3, kIdle, 0}},
         false},
        {"a count of 1 completes at once whatever the time limits",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture&) {
             // Both limits are 5 and the event comes at 1000, yet it completes: the first event of
             // an attempt has nothing before it to be late against.
             CollectItems(a, 1);
             a.m_Instance = 5;
             a.m_Overall = 5;
         },
         {{kCollect, 0, kItem, "", 1000, kDone, 1}},
         true},
        {"an event too late after the previous one begins a new attempt",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture&) {
             // The event at 115 comes 15 after the one at 100, over the limit of 10, so the count
             // is 1 again and not 2: the late event is itself the first of the new attempt. The
             // one at 120 is 5 later and completes it.
             CollectItems(a, 2);
             a.m_Instance = 10;
         },
         {{kCollect, 0, kItem, "", 100, kIdle, 1},
          {kCollect, 0, kItem, "", 115, kIdle, 1, 0.5f},
          {kCollect, 0, kItem, "", 120, kDone, 2}},
         true},
        {"an attempt over its overall limit starts again from the late event",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture&) {
             // From 10 to 50 is 40, over the limit of 30, so the event at 50 opens a new attempt
             // with a count of 1. From 50 to 75 is 25, which fits, and the count of 2 is reached.
             CollectItems(a, 2);
             a.m_Overall = 30;
         },
         {{kCollect, 0, kItem, "", 10, kIdle, 1},
          {kCollect, 0, kItem, "", 50, kIdle, 1},
          {kCollect, 0, kItem, "", 75, kDone, 2}},
         true},
        {"in order: the first counted event comes from the first listed object",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture& f) {
             // The count tells whose turn it is: at 0 the event has to come from A, at 1 from B,
             // at 2 from C.
             CollectItems(a, 3);
             a.m_InOrder = true;
             a.m_EventObjects = {RoomReference(f, "A"), RoomReference(f, "B"), RoomReference(f, "C")};
         },
         {{kCollect, 0, kItem, "A", 1, kIdle, 1},
          {kCollect, 0, kItem, "B", 2, kIdle, 2},
          {kCollect, 0, kItem, "C", 3, kDone, 3}},
         true},
        {"in order: an object out of turn resets the attempt",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture& f) {
             // B cannot open an attempt, so the count stays 0. After A, C comes where B is due and
             // the count falls from 1 to 0. A and B then complete the count of 2, and the third
             // listed object is never needed.
             CollectItems(a, 2);
             a.m_InOrder = true;
             a.m_EventObjects = {RoomReference(f, "A"), RoomReference(f, "B"), RoomReference(f, "C")};
         },
         {{kCollect, 0, kItem, "B", 1, kIdle, 0},
          {kCollect, 0, kItem, "A", 2, kIdle, 1},
          {kCollect, 0, kItem, "C", 3, kIdle, 0},
          {kCollect, 0, kItem, "A", 4, kIdle, 1},
          {kCollect, 0, kItem, "B", 5, kDone, 2}},
         true},
        {"strict without listed objects counts only events without an object",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture&) {
             // With an empty list, strict turns the event from A away although its verb and
             // subject match. The one without an object counts, which leaves 1 of 2 and no
             // completion.
             CollectItems(a, 2);
             a.m_Strict = true;
         },
         {{kCollect, 0, kItem, "A", 1, kIdle, 0}, {kCollect, 0, kItem, "", 2, kIdle, 1}},
         false},
        {"listed objects: only events from them count",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture& f) {
             // This list sets no order; it only limits whose events count. An event without an
             // object is refused just like one from B.
             CollectItems(a, 2);
             a.m_ContextObjects = {RoomReference(f, "A")};
         },
         {{kCollect, 0, kItem, "B", 1, kIdle, 0},
          {kCollect, 0, kItem, "", 2, kIdle, 0},
          {kCollect, 0, kItem, "A", 3, kIdle, 1}},
         false},
        {"strict with listed objects: only while the object's scope is the innermost one",
         "CBasicAchievement",
         [](CBasicAchievement& a, AchievementFixture& f) {
             // Coming from A is not enough. At 1 no scope is open and nothing counts; at 3 A's
             // scope is innermost and the count is 1; at 5 B's scope lies over it; at 7 B has been
             // left and the count is 2; at 9 A has been left too. The end is 2 of 3.
             CollectItems(a, 3);
             a.m_Strict = true;
             a.m_ContextObjects = {RoomReference(f, "A")};
         },
         {{kCollect, 0, kItem, "A", 1, kIdle, 0},
          {kEnter, 0, kHo, "A", 2, kIdle, 0},
          {kCollect, 0, kItem, "A", 3, kIdle, 1},
          {kEnter, 0, kMg, "B", 4, kIdle, 1},
          {kCollect, 0, kItem, "A", 5, kIdle, 1},
          {kLeave, 0, kMg, "B", 6, kIdle, 1},
          {kCollect, 0, kItem, "A", 7, kIdle, 2},
          {kLeave, 0, kHo, "A", 8, kIdle, 2},
          {kCollect, 0, kItem, "A", 9, kIdle, 2}},
         false},
    });
}

TEST_F(AchievementKindsTest, FinishSceneAchievementsJudgeTheScenesByTheirEvents)
{
    // A hidden-object scene "Outer" played from its Enter to its Leave, with what happens meanwhile.
    auto scene = [](std::vector<SStep> during, SStep finish, float t0) {
        // Enter alone leaves the achievement idle; it is Start that sets it running. The counts
        // are not checked here because a joined scene may begin with a count kept from the one
        // before.
        std::vector<SStep> steps{{kEnter, 0, kHo, "Outer", t0, kIdle, -1},
                                 {kStart, 0, kHo, "Outer", t0, kRunning, -1}};
        steps.insert(steps.end(), during.begin(), during.end());
        steps.push_back(finish);
        // A completed achievement is offered no more events.
        steps.push_back({kLeave, 0, kHo, "Outer", finish.t, finish.state == kDone ? kDone : kIdle, -1});
        return steps;
    };
    // Plays scenes one after another on the same achievement, which is how the cases see what a
    // count does between scenes. The first list is taken by value and extended, the second is only
    // read.
    auto join = [](std::vector<SStep> a, const std::vector<SStep>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Lets a case set fields of the derived class though RunCases hands out the base. The cast is
    // unchecked, so it may be used only in cases whose class is CFinishHiddenObjectAchievement.
    // The setter is captured by value because the returned function outlives this call.
    auto ho = [](std::function<void(CFinishHiddenObjectAchievement&)> set) {
        return [set](CBasicAchievement& a, AchievementFixture&) {
            set(static_cast<CFinishHiddenObjectAchievement&>(a));
        };
    };
    // Expects the scene to go on, so it fits only clicks that are tolerated or ignored. A click
    // that loses the attempt is written out in its case with kIdle.
    const SStep wrong{kMove, kWrong, kAction, "", 5, kRunning, -1};
    // Expects the achievement to fall back to idle, so it fits only cases that forbid hints.
    const SStep hint{kUse, 0, kHint, "", 5, kIdle, -1};
    // Without setup one finished scene completes the achievement. Once a scene is lost its Finish
    // counts for nothing: with two mistakes allowed the third click at 6 sets kIdle, and the
    // Finish at 9 finds no running scene and leaves the count at 0.
    RunCases({
        {"a scene finished completes", "CFinishHiddenObjectAchievement", nullptr,
         scene({{kMove, kGood, kAction, "", 5, kRunning, 0}}, {kFinish, 0, kHo, "Outer", 9, kDone, 1}, 1),
         true},
        {"two wrong clicks of two allowed keep the scene, the third loses the attempt",
         "CFinishHiddenObjectAchievement",
         ho([](CFinishHiddenObjectAchievement& a) { a.m_AllowedMistakes = 2; }),
         scene({wrong, wrong, {kMove, kWrong, kAction, "", 6, kIdle, 0}},
               {kFinish, 0, kHo, "Outer", 9, kIdle, 0}, 1),
         false},
        {"without a mistake limit wrong clicks do not matter", "CFinishHiddenObjectAchievement", nullptr,
         scene({wrong, wrong, wrong}, {kFinish, 0, kHo, "Outer", 9, kDone, 1}, 1), true},
        {"a forbidden hint ends the scene's instance; its finish is not counted",
         "CFinishHiddenObjectAchievement",
         ho([](CFinishHiddenObjectAchievement& a) { a.m_AllowHints = false; }),
         scene({hint}, {kFinish, 0, kHo, "Outer", 9, kIdle, 0}, 1), false},
        {"a forbidden skip loses the scene but keeps the count", "CFinishHiddenObjectAchievement",
         ho([](CFinishHiddenObjectAchievement& a) {
             // The first scene ends normally and gives 1. The second ends with kSkip, which adds
             // nothing but takes nothing away, so the count stays at 1 of 2.
             a.m_AllowSkip = false;
             a.m_Count = 2;
         }),
         join(scene({}, {kFinish, 0, kHo, "Outer", 3, kIdle, 1}, 1),
              scene({}, {kFinish, kSkip, kHo, "Outer", 8, kIdle, 1}, 5)),
         false},
        {"a forbidden skip of a continuous achievement loses the count too", "CFinishHiddenObjectAchievement",
         ho([](CFinishHiddenObjectAchievement& a) {
             // The same events as in the case before, with m_Continuous as the only difference:
             // the skipped scene now throws away the 1 already earned.
             a.m_AllowSkip = false;
             a.m_Continuous = true;
             a.m_Count = 2;
         }),
         join(scene({}, {kFinish, 0, kHo, "Outer", 3, kIdle, 1}, 1),
              scene({}, {kFinish, kSkip, kHo, "Outer", 8, kIdle, 0}, 5)),
         false},
        {"a scene left unsolved is not counted", "CFinishHiddenObjectAchievement", nullptr,
         scene({}, {kFinish, kCancel, kHo, "Outer", 3, kIdle, 0}, 1), false},
        {"the finish of a nested minigame is not the scene's", "CFinishHiddenObjectAchievement", nullptr,
         scene({{kEnter, 0, kMg, "Inner", 3, kRunning, 0},
                {kStart, 0, kMg, "Inner", 3, kRunning, 0},
                {kFinish, 0, kMg, "Inner", 4, kRunning, 0},
                {kLeave, 0, kMg, "Inner", 4, kRunning, 0}},
               {kFinish, 0, kHo, "Outer", 9, kDone, 1}, 1),
         true},
        {"strict: wrong clicks inside a nested minigame do not count against the scene",
         "CFinishHiddenObjectAchievement",
         [](CBasicAchievement& a, AchievementFixture& f) {
             // Two wrong clicks would be one too many, but they fall while Inner's scope is the
             // innermost and strict accepts only Outer's. After the Leave Outer is innermost
             // again, so the Finish at 9 counts.
             static_cast<CFinishHiddenObjectAchievement&>(a).m_AllowedMistakes = 1;
             a.m_Strict = true;
             a.m_ContextObjects = {RoomReference(f, "Outer")};
         },
         scene({{kEnter, 0, kMg, "Inner", 3, kRunning, 0},
                wrong,
                wrong,
                {kLeave, 0, kMg, "Inner", 4, kRunning, 0}},
               {kFinish, 0, kHo, "Outer", 9, kDone, 1}, 1),
         true},
        {"a restarted attempt measures its overall limit from the restart", "CFinishHiddenObjectAchievement",
         ho([](CFinishHiddenObjectAchievement& a) {
             // The first scene starts at 10, so the finish at 50 is 40 later and over the limit of
             // 30: the count begins again at 1 with that scene. The finish at 70 is within 30 of
             // the second scene and gives 2, though it is 60 after the very first start.
             a.m_Count = 2;
             a.m_Overall = 30;
         }),
         join(join(scene({}, {kFinish, 0, kHo, "Outer", 12, kIdle, 1}, 10),
                   scene({}, {kFinish, 0, kHo, "Outer", 50, kIdle, 1}, 45)),
              scene({}, {kFinish, 0, kHo, "Outer", 70, kDone, 2}, 60)),
         true},
        {"a minigame solved completes",
         "CFinishMiniGameAchievement",
         nullptr,
         {{kEnter, 0, kMg, "Inner", 1, kIdle, 0},
          {kStart, 0, kMg, "Inner", 1, kRunning, 0},
          {kRetry, 0, kMg, "Inner", 2, kRunning, 0},
          {kFinish, 0, kMg, "Inner", 3, kDone, 1}},
         true},
        {"a shuffle when retries are not allowed ends the minigame's instance",
         "CFinishMiniGameAchievement",
         [](CBasicAchievement& a, AchievementFixture&) {
             // In the case before, kRetry left the minigame running. Here it drops to kIdle, and
             // the Finish at 3 is not counted even though Inner's scope stays open until the
             // Leave.
             static_cast<CFinishMiniGameAchievement&>(a).m_AllowRetry = false;
         },
         {{kEnter, 0, kMg, "Inner", 1, kIdle, 0},
          {kStart, 0, kMg, "Inner", 1, kRunning, 0},
          {kRetry, 0, kMg, "Inner", 2, kIdle, 0},
          {kFinish, 0, kMg, "Inner", 3, kIdle, 0},
          {kLeave, 0, kMg, "Inner", 3, kIdle, 0}},
         false},
        {"a forbidden hint aborts a minigame but keeps the count; a forbidden wrong move loses it",
         "CFinishMiniGameAchievement",
         [](CBasicAchievement& a, AchievementFixture&) {
             // The finish at 2 gives 1. The hint at 4 stops the running game but the 1 remains,
             // and a new Start within the same scope is enough to run again. The wrong move at 6
             // stops that game and sets the count to 0. A count of 3 keeps the achievement from
             // completing on the way.
             auto& m = static_cast<CFinishMiniGameAchievement&>(a);
             m.m_AllowHints = false;
             m.m_AllowWrongMoves = false;
             m.m_Count = 3;
         },
         {{kEnter, 0, kMg, "Inner", 1, kIdle, 0},
          {kStart, 0, kMg, "Inner", 1, kRunning, 0},
          {kFinish, 0, kMg, "Inner", 2, kIdle, 1},
          {kStart, 0, kMg, "Inner", 3, kRunning, 1},
          {kUse, 0, kHint, "", 4, kIdle, 1},
          {kStart, 0, kMg, "Inner", 5, kRunning, 1},
          {kMove, kWrong, kAction, "", 6, kIdle, 0},
          {kLeave, 0, kMg, "Inner", 7, kIdle, 0}},
         false},
    });
}

namespace {

// A hidden-object minigame as the finish kinds see it: whether an item of its instance was found already.
class CContinuingMinigame : public CHierarchyObject, public IAchievementHoMinigame {
public:
    bool ContinuesFoundInstance() const override { return continues; }
    // False stands for a new instance. The test sets it before the Start event, because the
    // achievement asks while it judges that event.
    bool continues = false;
};

} // namespace

// The refusal needs both halves: continuing not allowed, and an instance that does continue. The
// other rows change one half at a time and expect the attempt to open, so a kind that refused
// everything would fail as well.
TEST_F(AchievementKindsTest, OnlyNewInstancesOpenAnAttemptWhenContinuingIsNotAllowed)
{
    struct Case {
        const char* cls;
        bool allowContinue;
        bool continues;
        int state;
    };
    const Case cases[] = {
        {"CFinishHOMiniGameAchievement", true, true, kRunning},
        {"CFinishHOMiniGameAchievement", false, true, kIdle},
        {"CFinishHOMiniGameAchievement", false, false, kRunning},
        {"CFinishHiddenObjectAchievement", false, true, kIdle},
        {"CFinishHiddenObjectAchievement", true, true, kRunning},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + (c.allowContinue ? " allowing" : " refusing") +
                     (c.continues ? " a continued instance" : " a new instance"));
        auto a = MakeAchievement<CBasicAchievement>(c.cls, "Continue" + std::to_string(++n));
        ASSERT_TRUE(a);
        // The two kinds have separate m_AllowContinue fields with no common base used here, so the
        // achievement is cast to each in turn and the flag is set where the cast succeeds.
        if (auto ho = CastByClassDescriptor<CFinishHiddenObjectAchievement>(a))
            ho->m_AllowContinue = c.allowContinue;
        if (auto hoMg = CastByClassDescriptor<CFinishHOMiniGameAchievement>(a))
            hoMg->m_AllowContinue = c.allowContinue;
        // This object is not in the room, so Report could not find it by name; the event is built
        // and queued by hand instead. No Enter is sent, and so no Leave is needed afterwards.
        auto minigame = std::make_shared<CContinuingMinigame>();
        minigame->continues = c.continues;
        // The subject has to fit the kind, or the Start would be passed over and kIdle would prove
        // nothing about continuing.
        const int subject = CastByClassDescriptor<CFinishHiddenObjectAchievement>(a) ? kHo : kMg;
        Node()->OnGameEvent(SGameEvent(SGameEvent(kStart, 0, subject, minigame), 1.0f));
        Process();
        EXPECT_EQ(a->m_LastState, c.state);
        AchievementMap()->DeleteObject(a);
    }
}

TEST_F(AchievementKindsTest, AnEventAchievementIsCollectedOnceAndCompletionsAreCountedAsCollects)
{
    auto deed = Ach<CEventAchievement>("Deed");
    ASSERT_TRUE(deed);
    // Counts collected achievements: collect events, and the container's reports of other completions.
    auto collector = MakeAchievement<CBasicAchievement>("CBasicAchievement", "Collector");
    // The count of 2 is made up of one completion of each sort: Deed through a collect event, and
    // Items through the container's report.
    collector->m_Type = kCollect;
    collector->m_Category = kAchSubjectAchievement;
    collector->m_Count = 2;
    auto action = CastByClassDescriptor<CCollectAchievementAction>(
        Room()->CreateObjectByClassName("Collect", "CCollectAchievementAction", Room()->GetRoot()));
    ASSERT_TRUE(action);
    // With no achievement set the action answers false, and the queue count checked further down
    // shows that it left no event behind.
    EXPECT_FALSE(action->Execute());
    action->m_Achievement.SetObject(deed);

    // Executing only queues the event. Deed is still open until the node's next Process hands the
    // event on.
    EXPECT_TRUE(action->Execute());
    EXPECT_FALSE(deed->IsCompleted());
    EXPECT_EQ(Node()->GetQueuedEventCount(), 1u);
    // One event serves both: it completes Deed and gives the collector its first count. If Deed's
    // completion were reported as well, the collector would count the same achievement twice and
    // be done too early.
    Process();
    EXPECT_TRUE(deed->IsCompleted());
    EXPECT_EQ(collector->m_RepetitionCount, 1);
    // A completion met at a collect event reports nothing more.
    EXPECT_EQ(Node()->GetQueuedEventCount(), 0u);
    // A second collect of a completed achievement reports nothing either.
    EXPECT_TRUE(action->Execute());
    // So a true result from Execute does not mean that an event was queued.
    EXPECT_EQ(Node()->GetQueuedEventCount(), 0u);

    // "Items" completes at its second item: the container reports the completion, which the collector counts.
    Report(kCollect, 0, kItem, "", 1);
    // Items completes during this call's own Process, so the container's report is queued too late
    // to be handled in it. That is the one event found waiting, and the next Process brings the
    // collector to 2.
    Report(kCollect, 0, kItem, "", 2);
    EXPECT_TRUE(Ach<CBasicAchievement>("Items")->IsCompleted());
    EXPECT_EQ(Node()->GetQueuedEventCount(), 1u);
    Process();
    EXPECT_TRUE(collector->IsCompleted());
    // The collector itself completed at a collect event and so reports nothing. Otherwise each
    // such completion could feed further collectors without a player's action.
    EXPECT_EQ(Node()->GetQueuedEventCount(), 0u);
}

TEST_F(AchievementKindsTest, AnAchievementRegisteredAgainStillJudgesEachEventOnce)
{
    auto a = MakeAchievement<CBasicAchievement>("CBasicAchievement", "Twice");
    // A count of 3 leaves room for both events, so neither completes the achievement, and an event
    // judged twice would show as 2 after the first.
    CollectItems(*a, 3);
    a->Activate();
    a->Activate();
    Container()->Register(a);
    Report(kCollect, 0, kItem, "", 1);
    EXPECT_EQ(a->m_RepetitionCount, 1);
    // Begin and end come from two separate calls, which works only while GetLiveAchievements does
    // not return a fresh copy of the list.
    EXPECT_EQ(
        std::count(Container()->GetLiveAchievements().begin(), Container()->GetLiveAchievements().end(), a),
        1);
    // Moved to another parent below the container, it stays one entry.
    auto group = AchievementMap()->CreateObjectByClassName("Group", "CHierarchyObject",
                                                           AchievementMap()->FindObjectByPath("Container"));
    // The count of 2 afterwards rules out both mistakes: a lost entry would leave it at 1, a
    // doubled one would make it 3.
    ASSERT_TRUE(AchievementMap()->Reparent(a, group, false));
    Report(kCollect, 0, kItem, "", 2);
    EXPECT_EQ(a->m_RepetitionCount, 2);
}

// Mode 0 accepts any difficulty and is not the same as difficulty 0; the modes 2 and 3 ask for the
// difficulty of the same number.
TEST_F(AchievementKindsTest, FinishingAGameCompletesOnlyAtTheChosenModeWithoutDifficultyChanges)
{
    struct Case {
        const char* name;
        int mode;
        int difficulty;
        bool changeOnTheWay;
        bool completed;
    };
    const Case cases[] = {
        {"expert finished at expert", 3, 3, false, true},
        {"expert, but the difficulty changed on the way", 3, 3, true, false},
        {"any mode", 0, 1, false, true},
        {"advanced asked, casual played", 2, 0, false, false},
    };
    auto manager = Manager();
    std::shared_ptr<IProfile> profile = manager->CreateProfile("Ann");
    ASSERT_TRUE(profile);
    Process();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set and processed before the achievement exists, so that choosing the case's difficulty
        // cannot be taken for a change during the game.
        profile->SetDifficulty(c.difficulty);
        Process();
        auto a =
            MakeAchievement<CFinishGameAchievement>("CFinishGameAchievement", "Game" + std::to_string(++n));
        ASSERT_TRUE(a);
        // The mode is chosen before the game starts, and the start then makes the achievement
        // watch part 0.
        a->m_GameMode = c.mode;
        profile->SetGameStarted(0);
        EXPECT_EQ(a->m_GameContentType, 0);
        // A game of the collector's part begun and ended meanwhile is not watched. (Through the profile the
        // begin would be a new game, which resets every achievement not completed.)
        a->OnGameBegun(1);
        a->OnGameEnded(1);
        // Still 0 after the other part has begun and ended, so neither call replaced or closed the
        // watch on part 0.
        EXPECT_EQ(a->m_GameContentType, 0);
        if (c.changeOnTheWay) {
            // The difficulty goes from 3 to 1 and back to 3. At the finish it is again the one
            // asked for, so the case fails to complete only if the change itself is remembered.
            // The choice between 1 and 3 makes sure the first call sets a different value.
            profile->SetDifficulty(c.difficulty == 3 ? 1 : 3);
            profile->SetDifficulty(c.difficulty);
            Process();
        }
        // The game has to be ended before the finish event is judged, as the event completes
        // nothing without an ended game.
        profile->ClearGameStarted(0);
        Report(kFinish, 0, kAchSubjectGame, "", 10);
        EXPECT_EQ(a->IsCompleted(), c.completed);
        // A finish without a game ended since earns nothing.
        Report(kFinish, 0, kAchSubjectGame, "", 11);
        // For a completed case this shows that the state holds; for the others, that a repeated
        // finish cannot earn what the first one did not.
        EXPECT_EQ(a->IsCompleted(), c.completed);
        // Removed so that the next case's game is watched by its own achievement and not by this
        // one too.
        AchievementMap()->DeleteObject(a);
    }
}

} // namespace AchievementTest
