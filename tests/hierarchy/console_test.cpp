// The developer console on a small hierarchy: closed and open states, the output bound, every command
// word in any letter case, printing objects and widgets, the drawables and their refresh, the language.
#include "hierarchy_fixture.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_resource.h"
#include "gfx/gfx_scene.h"
#include "gfx/text_drawable.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "support/hierarchy_answers.h"

using namespace Tovik;
using namespace TovikTest;

namespace {

// The tree is root with the children a and leaf; a holds b and a second object named root, and b
// holds c. That second root lets the tests tell a child's name from the top of the tree.
class ConsoleTest : public HierarchyTest {
protected:
    void SetUp() override
    {
        // The base class goes first because it provides the hierarchy h that the nodes are made
        // in.
        HierarchyTest::SetUp();
        root = h->GetRoot();
        a = Node("a", root);
        b = Node("b", a);
        Node("c", b);
        lower = Node("root", a);
        leaf = Node("leaf", root);
        console = std::make_shared<CConsole>();
        // A console runs commands only with a hierarchy and while visible, so both are set for
        // every test.
        console->SetHierarchy(h);
        console->SetVisible(true);
    }
    void TearDown() override
    {
        // The console is released before the renderer, since Init ties its drawables to that
        // renderer.
        console.reset();
        // Only tests that called StartRenderer have something to undo. The shutdown flag and the
        // backend factory are shared by the whole process, so they are put back for the tests that
        // follow.
        if (renderer) {
            renderer->Shutdown();
            renderer.reset();
            SetGfxShuttingDown(false);
            CGfxRenderer::SetBackendFactory({});
        }
        HierarchyTest::TearDown();
    }

    void StartRenderer()
    {
        // The factory must be in place before Init, which then gets the null backend and needs no
        // window or graphics device.
        CGfxRenderer::SetBackendFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        SetGfxShuttingDown(false);
        renderer = std::make_shared<CGfxRenderer>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
    }

    // The texts printed after the echo of the last command.
    std::vector<std::string> Run(const std::string& line)
    {
        // The echo of the command lands at index before, so its output starts one later. This
        // holds while the list stays below kMaxLines: once full, it no longer grows and the result
        // would be empty. A command that clears the list gives an empty result too.
        const size_t before = console->GetLines().size();
        console->Execute(line);
        std::vector<std::string> out;
        for (size_t i = before + 1; i < console->GetLines().size(); ++i)
            out.push_back(console->GetLines()[i].text);
        return out;
    }

    // The member lower is the child of a that is itself named root.
    HierarchyObjectPtr root, a, b, lower, leaf;
    std::shared_ptr<CConsole> console;
    std::shared_ptr<CGfxRenderer> renderer;
};

} // namespace

TEST_F(ConsoleTest, ClosedConsoleOrMissingObjectDropsTheLine)
{
    console->SetVisible(false);
    console->Execute("dir");
    EXPECT_TRUE(console->GetLines().empty());
    // The second way to drop a line: this console is visible but was given no hierarchy.
    auto empty = std::make_shared<CConsole>();
    empty->SetVisible(true);
    empty->Execute("dir");
    EXPECT_TRUE(empty->GetLines().empty());
    EXPECT_EQ(empty->GetCurrentPath(), "");

    console->SetVisible(true);
    console->Execute("dir");
    ASSERT_FALSE(console->GetLines().empty());
    EXPECT_EQ(console->GetLines()[0].text, "dir");
    // The echo is pure green, while output has full red, which tells the two apart.
    EXPECT_EQ(console->GetLines()[0].colour.g, 1.0f);
    EXPECT_EQ(console->GetLines()[0].colour.r, 0.0f);
    EXPECT_EQ(console->GetLines()[1].colour.r, 1.0f);
    // The line dropped while the console was closed left no history entry. The cursor stands one
    // past the newest entry.
    EXPECT_EQ(console->GetHistory(), (std::vector<std::string>{"dir"}));
    EXPECT_EQ(console->GetHistoryCursor(), 1u);
}

TEST_F(ConsoleTest, OutputKeepsTheNewestThreeHundredLines)
{
    for (int i = 0; i < 301; ++i)
        console->AddLine("line " + std::to_string(i), {1, 1, 1, 1}, false);
    ASSERT_EQ(console->GetLines().size(), CConsole::kMaxLines);
    EXPECT_EQ(console->GetLines().front().text, "line 1");
    EXPECT_EQ(console->GetLines().back().text, "line 300");
    EXPECT_TRUE(console->GetHistory().empty());
}

TEST_F(ConsoleTest, WalksTheTreeInAnyLetterCase)
{
    // The listing holds direct children only, so b and c are absent.
    EXPECT_EQ(Run("Dir"), (std::vector<std::string>{"a", "leaf"}));
    EXPECT_EQ(Run("dir a"), std::vector<std::string>{}) << "two tokens are no dir command";
    EXPECT_EQ(Run("  ;; !"), std::vector<std::string>{});
    Run("CD A");
    EXPECT_EQ(console->GetCurrentObject(), a);
    EXPECT_EQ(Run("dir"), (std::vector<std::string>{"b", "root"}));
    // Names are looked up among the current object's children first, here those of a, and then as
    // a path from the root.
    Run("cd ROOT");
    EXPECT_EQ(console->GetCurrentObject(), lower) << "a child named root comes first";
    // Written as one word, cd.. climbs to the parent; with a space, the two dots are taken as a
    // name to look up.
    Run("cd..");
    EXPECT_EQ(console->GetCurrentObject(), a);
    Run("cd ..");
    EXPECT_EQ(console->GetCurrentObject(), a) << "cd with the name .. finds nothing";
    Run("cd nothing");
    EXPECT_EQ(console->GetCurrentObject(), a);
    Run("cd leaf");
    EXPECT_EQ(console->GetCurrentObject(), leaf) << "not a child of a, but a path from the root";
    Run("cd a.b");
    EXPECT_EQ(console->GetCurrentObject(), b);
    Run("cd a.root");
    EXPECT_EQ(console->GetCurrentObject(), lower) << "a dotted path from the root";
    // From lower, the first two climb to a and then root; the third is already at the top and
    // stays there.
    Run("cd..");
    Run("cd..");
    Run("cd..");
    EXPECT_EQ(console->GetCurrentObject(), root);
    Run("cd..");
    EXPECT_EQ(console->GetCurrentObject(), root) << "at the top nothing happens";
}

TEST_F(ConsoleTest, CountsAndPrintsSubtrees)
{
    // The current object is not counted: a, b, c, the inner root and leaf make 5.
    EXPECT_EQ(Run("chcount"), (std::vector<std::string>{"5"}));
    // The walk is depth first in child order, starting with the current object and indenting by
    // two spaces per level.
    EXPECT_EQ(Run("SUBTREE"),
              (std::vector<std::string>{root->GetName(), "  a", "    b", "      c", "    root", "  leaf"}));
    Run("cd leaf");
    EXPECT_EQ(Run("chcount"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Run("subtree"), (std::vector<std::string>{"leaf"}));
    // The count goes through a reference, so the caller sets it to zero first. Below a are b, c
    // and the inner root.
    int counter = 0;
    CConsole::CountDescendants(*a, counter);
    EXPECT_EQ(counter, 3);
}

TEST_F(ConsoleTest, RootsClsExitAndDump)
{
    EXPECT_EQ(Run("roots"), (std::vector<std::string>{root->GetName()}));
    // Output of roots enters the history as well, so the newest entry is the printed name and not
    // the command.
    EXPECT_EQ(console->GetHistory().back(), root->GetName());
    EXPECT_EQ(Run("dump objects true"), std::vector<std::string>{});
    EXPECT_EQ(Run("dump"), std::vector<std::string>{});
    console->Execute("CLS");
    EXPECT_TRUE(console->GetLines().empty()) << "cls removes its own echo";
    console->Execute("exit");
    EXPECT_FALSE(console->IsOpen());
    // The list was emptied by cls, so the one line left is the echo of exit, and this dir added
    // nothing.
    console->Execute("dir");
    EXPECT_EQ(console->GetLines().size(), 1u);
}

TEST_F(ConsoleTest, PrintsObjectsAndWidgets)
{
    auto node = std::static_pointer_cast<CHTNode>(b);
    node->m_count = 5;
    Run("cd a");
    Run("cd b");
    std::vector<std::string> out = Run("print");
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0], "Object " + b->GetFullName() + " [CHTNode] properties:");
    EXPECT_EQ(out[1], "Globals:");
    EXPECT_EQ(out[2], "  Visible: " + std::to_string(b->IsVisibleInTree() ? 1 : 0));
    EXPECT_EQ(out[3], "Locals:");
    EXPECT_NE(std::find(out.begin(), out.end(), "  Count: 5"), out.end());
    // Four fixed lines, from the object's name to Locals, are followed by one line per property.
    EXPECT_EQ(out.size(), 4u + b->GetPropertyCount());

    // A widget shows its input state and the world position of its 2D object.
    ScopedAnswers<FakeHierarchyWidgets> widgets;
    widgets->widgetInputState = [](const CHierarchyObject& o) {
        return o.IsKindOf(CHierarchyObject2D::GetStaticClass()) ? int(WIDGET_NO_INPUT) : int(WIDGET_NONE);
    };
    auto widget = std::static_pointer_cast<CHierarchyObject2D>(
        h->CreateObjectByClassName("w", "CHierarchyObject2D", root));
    // The bit is added with an OR so that the rest of the word stays as creation left it.
    widget->SetObjectWord(widget->GetObjectWord() | 0x08);
    widget->SetPosition({12.5f, -3.0f});
    // Two climbs lead from b back to root, where w is a direct child.
    Run("cd..");
    Run("cd..");
    Run("cd w");
    out = Run("print");
    ASSERT_GE(out.size(), 7u);
    // The three widget lines come after Visible, which moves Locals from index 3 to 6.
    EXPECT_EQ(out[3], "  Enabled: 1");
    EXPECT_EQ(out[4], "  No input: 1");
    EXPECT_EQ(out[5], "  Absolute position: 12.5, -3");
    EXPECT_EQ(out[6], "Locals:");
}

TEST_F(ConsoleTest, ARemovedCurrentObjectFallsBackToTheRoot)
{
    // Drawables are needed here because UpdateDrawables does nothing without them, and it is the
    // call after which the fallback is checked.
    StartRenderer();
    ASSERT_TRUE(console->Init(renderer));
    Run("cd leaf");
    h->DeleteObject(leaf);
    // The fixture's own shared handle would keep the deleted object alive, so it is dropped as
    // well.
    leaf.reset();
    console->UpdateDrawables();
    EXPECT_EQ(console->GetCurrentObject(), root);
}

TEST_F(ConsoleTest, DrawablesShowTheNewestLinesAndThePrompt)
{
    // A refused Init does not use up the single set-up: the call with a real renderer still
    // succeeds.
    EXPECT_FALSE(console->Init(nullptr));
    console->UpdateDrawables(); // without drawables nothing happens
    StartRenderer();
    console->SetVisible(false);
    ASSERT_TRUE(console->Init(renderer));
    EXPECT_FALSE(console->Init(renderer)) << "once only";
    ASSERT_NE(console->GetBackground(), nullptr);
    ASSERT_NE(console->GetPromptBackground(), nullptr);
    ASSERT_EQ(console->GetLineDrawables().size(), CConsole::kShownLines);
    EXPECT_EQ(console->GetBackground()->GetOrder(), 65000u);
    EXPECT_EQ(console->GetBackground()->GetTextureName(), "_blacktex.png");
    EXPECT_FLOAT_EQ(console->GetBackground()->GetHeight(), 384.0f);
    EXPECT_FLOAT_EQ(console->GetBackground()->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(console->GetPromptBackground()->GetMatrix()(3, 1), 370.0f);
    // Until the first refresh the prompt holds this fixed text; UpdateDrawables then builds it
    // from the current object's full name and the input line.
    EXPECT_EQ(console->GetPrompt()->GetText(), "root > ");
    EXPECT_EQ(console->GetPrompt()->GetOrder(), 65002u);
    EXPECT_FALSE(console->GetPrompt()->IsVisible());
    EXPECT_TRUE(console->GetPrompt()->IsLoaded());
    for (const auto& line : console->GetLineDrawables())
        EXPECT_FALSE(line->IsVisible());

    console->SetVisible(true);
    for (int i = 0; i < 5; ++i)
        console->AddLine("out " + std::to_string(i), {1, 1, 1, 1}, false);
    console->SetInputLine("di");
    console->UpdateDrawables();
    EXPECT_TRUE(console->GetBackground()->IsVisible());
    EXPECT_EQ(console->GetPrompt()->GetText(), root->GetFullName() + " > di");
    const auto& lines = console->GetLineDrawables();
    // Lines fill the 36 slots from the bottom. Five lines take slots 31 to 35, the newest in 35,
    // and slots 0 to 30 are blank.
    for (size_t i = 0; i <= 30; ++i) {
        EXPECT_EQ(lines[i]->GetText(), "");
        EXPECT_EQ(lines[i]->GetColor().r, 0.0f);
    }
    EXPECT_EQ(lines[31]->GetText(), "out 0");
    EXPECT_EQ(lines[35]->GetText(), "out 4");
    EXPECT_EQ(lines[35]->GetColor().r, 1.0f);

    console->Execute("exit");
    console->UpdateDrawables();
    EXPECT_FALSE(console->GetBackground()->IsVisible());
    EXPECT_FALSE(lines[35]->IsVisible());
}

TEST_F(ConsoleTest, LanguageReleasesAndRecreatesTheMapGraphics)
{
    StartRenderer();
    ASSERT_TRUE(console->Init(renderer));
    h->CreateGraphics();
    auto node = std::static_pointer_cast<CHTNode>(a);
    // CreateGraphics may already have loaded the node, so loads are compared with this starting
    // value.
    const int loads = node->m_gfxLoads;
    Run("language fr");
    EXPECT_EQ(node->m_gfxReleases, 1);
    EXPECT_EQ(node->m_gfxLoads, loads + 1);
    Run("language");
    EXPECT_EQ(node->m_gfxReleases, 1) << "language needs its name";
}

TEST(ConsoleInstance, OneConsolePerProcess)
{
    std::shared_ptr<CConsole> first = CConsole::GetInstance();
    EXPECT_EQ(CConsole::GetInstance(), first);
    EXPECT_FALSE(first->IsOpen());
    CConsole::ReleaseInstance();
    // Holding first keeps the old console's address in use, so a new console cannot get the same
    // pointer by chance.
    EXPECT_NE(CConsole::GetInstance(), first);
    // The new instance is released too, so that none is left for later tests.
    CConsole::ReleaseInstance();
}

namespace {

TEST_F(ConsoleTest, SetUpPutsEveryDrawableHiddenInTheOverlaySceneOnce)
{
    StartRenderer();
    auto overlay = std::dynamic_pointer_cast<CGfxScene>(renderer->GetOverlayScene());
    ASSERT_NE(overlay, nullptr);
    // The overlay scene may hold objects of its own, so the test compares against the count before
    // Init.
    const size_t before = overlay->GetObjectCount();
    ASSERT_TRUE(console->Init(renderer));
    // Background, input bar, prompt and the 36 output lines.
    EXPECT_EQ(overlay->GetObjectCount(), before + 39);
    EXPECT_FALSE(console->Init(renderer));
    EXPECT_EQ(overlay->GetObjectCount(), before + 39) << "a second set-up adds nothing";
    EXPECT_FALSE(console->GetBackground()->IsVisible());
    EXPECT_FALSE(console->GetPromptBackground()->IsVisible());
    const auto& lines = console->GetLineDrawables();
    EXPECT_FLOAT_EQ(lines[35]->GetColor().g, 0.8f);
}

TEST_F(ConsoleTest, ALineCopiedFromTheOutputItselfSurvivesTheGrowth)
{
    // The unusual grey shows that the colour, too, is copied intact from line to line. The 400
    // additions go past the bound, so the list both grows and drops old lines while the references
    // point into it.
    console->AddLine("first", {0.5f, 0.5f, 0.5f, 1.0f}, false);
    // Each new line is a copy of the last one, handed in by reference while the lists grow.
    for (int i = 0; i < 400; ++i)
        console->AddLine(console->GetLines().back().text, console->GetLines().back().colour, true);
    EXPECT_EQ(console->GetLines().size(), CConsole::kMaxLines);
    EXPECT_EQ(console->GetLines().back().text, "first");
    EXPECT_FLOAT_EQ(console->GetLines().back().colour.r, 0.5f);
    ASSERT_FALSE(console->GetHistory().empty());
    EXPECT_EQ(console->GetHistory().back(), "first");
    // Here the text refers into the history, the very list that the call appends to.
    for (int i = 0; i < 20; ++i)
        console->AddLine(console->GetHistory()[0], {1.0f, 1.0f, 1.0f, 1.0f}, true);
    EXPECT_EQ(console->GetHistory().back(), "first");
}

} // namespace
