// The dialog stack, broadcasting to widgets, templates, game events and the world position kept by moves,
// each through the answers the neighbouring layers install.
#include "hierarchy_fixture.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "support/hierarchy_answers.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// The dialogs room as the stack sees it: each accept, cancel or dismissal is logged; a dismissed dialog goes
// home at once, as the dialogs room has it do.
class CLoggedDialogClose : public IHierarchyDialogs {
public:
    explicit CLoggedDialogClose(std::vector<std::string>& log) : m_log(log) {}
    void HandleDialogClose(const HierarchyObjectPtr& d, bool cancel) override
    {
        m_log.push_back(std::string(cancel ? "cancel:" : "accept:") + d->GetName());
    }
    bool DismissDialog(const HierarchyObjectPtr& d) override
    {
        m_log.push_back("dismiss:" + d->GetName());
        if (std::shared_ptr<CHierarchy> owner = d->GetOwner())
            owner->RemoveDialog(d);
        return true;
    }

private:
    std::vector<std::string>& m_log;
};

class DialogTest : public HierarchyTest {
protected:
    std::vector<std::string> log;
    std::shared_ptr<IHierarchyDialogs> savedDialogs;
    // Installed after the fixture's own answers, which the set-up puts in place.
    ScopedAnswers<FakeHierarchyWidgets> widgets{kDeferInstall};
    ScopedAnswers<FakeHierarchyProject> project{kDeferInstall};
    void SetUp() override
    {
        HierarchyTest::SetUp();
        widgets.Install();
        project.Install();
        widgets->fadeIn = [this](const HierarchyObjectPtr& d, float t) {
            log.push_back("in:" + d->GetName() + ":" + Num(t));
        };
        widgets->setAlpha = [this](const HierarchyObjectPtr& d, float a) {
            log.push_back("alpha:" + d->GetName() + ":" + Num(a));
        };
        // A dialog closed at once takes itself off the stack, as the widget layer does when it hides.
        widgets->fadeOut = [this](const HierarchyObjectPtr& d, float t) {
            log.push_back("out:" + d->GetName() + ":" + Num(t));
            if (t == 0)
                h->RemoveDialog(d);
        };
        savedDialogs = InstallHierarchyDialogs(std::make_shared<CLoggedDialogClose>(log));
        project->dialogOpened = [this](const std::shared_ptr<CHierarchy>&, bool wasEmpty) {
            log.push_back(std::string("opened:") + (wasEmpty ? "first" : "more"));
        };
    }
    void TearDown() override
    {
        InstallHierarchyDialogs(savedDialogs);
        project.Uninstall();
        widgets.Uninstall();
        HierarchyTest::TearDown();
    }
    static std::string Num(float v)
    {
        char b[16];
        std::snprintf(b, sizeof(b), "%.3g", double(v));
        return b;
    }
    HierarchyObjectPtr Dialog(const std::string& name)
    {
        return h->CreateObjectByClassName(name, "CHTWidget", nullptr);
    }
};

} // namespace

TEST_F(DialogTest, PushOpensOnceAndFadesOrShowsAtOnce)
{
    auto a = Dialog("A");
    auto b = Dialog("B");
    h->PushDialog(a, 0);
    h->PushDialog(a, 0);
    h->PushDialog(b, 0.25f);
    EXPECT_EQ(h->GetDialogCount(), 2u);
    EXPECT_EQ(h->GetTopDialog(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"alpha:A:1", "opened:first", "in:B:0.25", "opened:more"}));
}

TEST_F(DialogTest, CloseTopDialogsStopsAtTheGivenDialog)
{
    auto a = Dialog("A");
    auto b = Dialog("B");
    auto c = Dialog("C");
    struct Case {
        HierarchyObjectPtr stopAt;
        std::vector<std::string> expected;
        unsigned left;
    };
    const Case cases[] = {
        {c, {"out:C:0.5", "accept:C"}, 2},
        {b, {"out:C:0", "accept:C", "out:B:0", "accept:B"}, 1},
        {Dialog("Elsewhere"), {"out:C:0", "accept:C", "out:B:0", "accept:B", "out:A:0", "accept:A"}, 0},
    };
    for (const auto& test : cases) {
        while (h->GetDialogCount())
            h->RemoveDialog(h->GetTopDialog());
        for (const auto& d : {a, b, c})
            h->PushDialog(d, 0);
        log.clear();
        h->CloseTopDialogs(test.stopAt, false, 0.5f);
        EXPECT_EQ(log, test.expected) << test.stopAt->GetName();
        // A dialog fading over 0.5 s stays until it has hidden.
        EXPECT_EQ(h->GetDialogCount(), test.left + (test.stopAt == c ? 1u : 0u)) << test.stopAt->GetName();
    }
}

// Nobody answered the dialogs open when the map is left: each is dismissed, the top one first, and none
// closes as accepted or cancelled, so neither of its answer lists runs.
TEST_F(DialogTest, DeactivateDismissesOpenDialogsTopFirstAnsweringNone)
{
    auto a = Dialog("A");
    auto b = Dialog("B");
    h->Activate();
    h->PushDialog(a, 0);
    h->PushDialog(b, 0);
    log.clear();
    h->Deactivate();
    std::vector<std::string> closed;
    for (const auto& e : log)
        if (e.rfind("accept:", 0) == 0 || e.rfind("cancel:", 0) == 0 || e.rfind("dismiss:", 0) == 0)
            closed.push_back(e);
    EXPECT_EQ(closed, (std::vector<std::string>{"dismiss:B", "dismiss:A"}));
    EXPECT_EQ(h->GetDialogCount(), 0u);
}

TEST_F(DialogTest, PickingSearchesTheTopDialog)
{
    auto back = std::static_pointer_cast<CHTWidget>(Dialog("Back"));
    back->SetRect(0, 0, 500, 500);
    auto dialog = std::static_pointer_cast<CHTWidget>(Dialog("Dialog"));
    dialog->SetRect(100, 100, 200, 200);
    auto button =
        std::static_pointer_cast<CHTWidget>(h->CreateObjectByClassName("Button", "CHTWidget", dialog));
    button->SetRect(120, 120, 140, 140);
    h->PushDialog(dialog, 0);
    EXPECT_EQ(h->PickObject({130, 130}, false), button);
    EXPECT_EQ(h->PickObject({10, 10}, false), nullptr);
    std::vector<HierarchyObjectPtr> collected;
    h->CollectDialogsFrom("CHTWidget", true, collected);
    EXPECT_EQ(collected, std::vector<HierarchyObjectPtr>{dialog});
}

TEST_F(DialogTest, BroadcastReachesEveryWidget)
{
    Dialog("W1");
    auto n = Node("N");
    h->CreateObjectByClassName("W2", "CHTWidget", n);
    std::vector<std::string> reached;
    h->BroadcastToWidgets([&](const HierarchyObjectPtr& w) { reached.push_back(w->GetName()); });
    EXPECT_EQ(reached, (std::vector<std::string>{"W1", "W2"}));
}

TEST_F(DialogTest, TemplatesAreClonedAndRenamed)
{
    auto templates = CHierarchy::Create(false);
    auto source = templates->CreateObjectByClassName("Tpl", "CHTNode", nullptr);
    int askedKind = -1;
    project->findTemplate = [&](const std::shared_ptr<CHierarchy>&, const std::string& name, int kind) {
        askedKind = kind;
        return name == "Tpl" ? source : nullptr;
    };
    auto parent = Node("P");
    auto copy = h->CreateFromTemplate("Made", "Tpl", parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Made");
    EXPECT_EQ(copy->GetOwner(), h);
    EXPECT_EQ(askedKind, 5);
    EXPECT_EQ(h->CreateFromTemplate("X", "Missing", parent, 1), nullptr);
    EXPECT_EQ(h->CreateFromTemplate("X", "Tpl", nullptr), nullptr);
    templates->Shutdown();
}

TEST_F(DialogTest, GameEventsAreTimedOnlyForNonNegativeDelays)
{
    std::vector<SGameEventReport> reports;
    project->reportGameEvent = [&](const std::shared_ptr<CHierarchy>&, const SGameEventReport& r) {
        reports.push_back(r);
    };
    auto a = Node("A");
    a->ReportGameEvent(1, 9, a, -1);
    a->ReportGameEventWithParam(3, 4, 9, a, 0);
    a->ReportGameEventSimple(2, 5, 1.5f);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FALSE(reports[0].timed);
    EXPECT_EQ(reports[0].object, a);
    EXPECT_TRUE(reports[1].timed);
    EXPECT_EQ(reports[1].delay, 0.0f);
    EXPECT_EQ(reports[1].param, 4);
    EXPECT_EQ(reports[2].object, nullptr);
    EXPECT_EQ(reports[2].delay, 1.5f);
}

TEST_F(DialogTest, ReparentKeepsTheWorldPositionWhenAsked)
{
    auto object2D = [&](const char* name) {
        return std::static_pointer_cast<CHierarchyObject2D>(
            h->CreateObjectByClassName(name, "CHierarchyObject2D", h->GetRoot()));
    };
    auto a = object2D("A");
    auto p = object2D("P");
    a->SetPosition({3, 4});
    p->SetPosition({10, 20});
    // Kept: the object stands where it stood, at a new offset from its new parent.
    EXPECT_TRUE(h->Reparent(a, p, true));
    EXPECT_EQ(a->GetParent(), p);
    EXPECT_EQ(Num(a->GetWorldPosition().x) + "," + Num(a->GetWorldPosition().y), "3,4");
    EXPECT_EQ(Num(a->GetPosition().x) + "," + Num(a->GetPosition().y), "-7,-16");
    // Not kept: the offset stays and the object moves with it.
    EXPECT_TRUE(h->Reparent(a, h->GetRoot(), false));
    EXPECT_EQ(Num(a->GetWorldPosition().x) + "," + Num(a->GetWorldPosition().y), "-7,-16");
    // An object with no position moves as it is.
    auto node = Node("N");
    EXPECT_TRUE(h->Reparent(node, p, true));
    EXPECT_EQ(node->GetParent(), p);
}
