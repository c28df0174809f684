// The tap indicator: its "OnPlay" list, the end taken from the source's "OnEnd" or "OnStop", the removal
// on the update after the end, and the editor, where it stays.
#include "engine_classes_fixture.h"

#include "hierarchy/hierarchy_services.h"
#include "scenario/scenario.h"
#include "scenario/tap_indicator.h"
#include "scenario/timer.h"
#include "support/function_logic.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Checks when a tap indicator ends and when it leaves the tree. PostLoad ties it to its source's
// end event, or marks it ended when there is nothing to wait for; the next Update after the end
// removes it. In an editor hierarchy it neither ends nor goes away.
class TapIndicatorTest : public EngineClassesTest {
protected:
    std::shared_ptr<CTapIndicator> Indicator(const HierarchyObjectPtr& source,
                                             const std::shared_ptr<CHierarchy>& in = nullptr)
    {
        auto hierarchy = in ? in : h;
        auto made = CastByClassDescriptor<CTapIndicator>(
            hierarchy->CreateObjectByClassName("Tap", "CTapIndicator", hierarchy->GetRoot()));
        // The source must be in place before PostLoad, which decides what to wait for.
        if (source)
            made->m_EndEventSource = source;
        made->PostLoad();
        return made;
    }
    bool InTree(const std::shared_ptr<CHierarchy>& hierarchy, const HierarchyObjectPtr& object)
    {
        // Only direct children of the root count, which is where Indicator creates the object.
        return hierarchy->GetRoot()->GetChildIndex(object) >= 0;
    }
};

TEST_F(TapIndicatorTest, EndsWithItsScenarioAndGoesAwayOnTheNextUpdate)
{
    auto scenario =
        CastByClassDescriptor<CScenario>(h->CreateObjectByClassName("Ring", "CScenario", h->GetRoot()));
    auto tap = Indicator(scenario);
    std::vector<std::string> fired;
    // The recorder holds a reference to the local list, so the saved logic is put back once Play
    // has run.
    std::shared_ptr<IHierarchyLogic> saved =
        TovikTest::InstallFunctionLogic([&](const std::shared_ptr<CHierarchyObject>& a) {
            fired.push_back(a->GetName());
            return int(LOGIC_TRUE);
        });
    // The list is added after PostLoad and still found, so Play looks it up when called.
    h->CreateObjectByClassName("OnPlay_ring", "CHierarchyObject", tap);
    tap->Play();
    InstallHierarchyLogic(saved);
    EXPECT_EQ(fired, std::vector<std::string>{"OnPlay_ring"});

    tap->Update(0.1f);
    EXPECT_TRUE(InTree(h, tap));
    scenario->Play();
    scenario->Update(0.1f); // no tracks: it ends at once
    EXPECT_TRUE(tap->HasEnded());
    // The end only sets a flag; removal waits for the indicator's own update.
    EXPECT_TRUE(InTree(h, tap));
    tap->Update(0.1f);
    EXPECT_FALSE(InTree(h, tap));
}

TEST_F(TapIndicatorTest, SourceWithoutOnEndIsWatchedThroughOnStop)
{
    auto timer = CastByClassDescriptor<CTimer>(h->CreateObjectByClassName("Clock", "CTimer", h->GetRoot()));
    auto tap = Indicator(timer);
    EXPECT_FALSE(tap->HasEnded());
    timer->StartTimer();
    // Stopping raises the timer's "OnStop", which stands in for the "OnEnd" it lacks.
    timer->StopTimer();
    EXPECT_TRUE(tap->HasEnded());
}

TEST_F(TapIndicatorTest, MissingOrSilentSourceEndsAtOnce)
{
    struct Case {
        const char* name;
        HierarchyObjectPtr source;
    } cases[] = {
        {"no source", nullptr},
        {"source without end events", h->CreateObjectByClassName("Plain", "CHierarchyObject", h->GetRoot())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tap = Indicator(c.source);
        EXPECT_TRUE(tap->HasEnded());
        // A zero step is enough, as removal depends on the flag and not on time passed.
        tap->Update(0.0f);
        EXPECT_FALSE(InTree(h, tap));
    }
}

TEST_F(TapIndicatorTest, StaysInTheEditor)
{
    auto editor = CHierarchy::Create(true);
    // Without a source this would end at once in a game, so the editor alone keeps it.
    auto tap = Indicator(nullptr, editor);
    EXPECT_FALSE(tap->HasEnded());
    tap->Update(0.1f);
    EXPECT_TRUE(InTree(editor, tap));
    editor->Shutdown();
}

} // namespace
