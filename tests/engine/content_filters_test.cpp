// The content filters through the real engine: their visibility in a map of a running project with game
// variables read from "game.json" (a table of cases), the hidden subtree, the missing project, and the
// game-content filter's decision on enter.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "engine/register_classes.h"
#include "game/scene/content_filters.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "reflection/type_info.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The engine's classes registered and reflection ready, once.
bool ContentFilterClassesReady()
{
    // A function-local static runs its initialiser once, so the SetUp of each later test in the
    // same process reuses the stored result and registers nothing twice. A false result is kept as
    // well, and every later SetUp then stops at its first assertion.
    static const bool ready = [] {
        RegisterEngineClasses();
        return InitializeReflection();
    }();
    return ready;
}

// The fixture keeps the project in a map of its own, while ChildShown builds a separate map for
// each case and only lends it the project. One test can thus run many cases against the same
// project and engine.
class ContentFiltersTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> projectMap;
    std::shared_ptr<CProject> project;

    void SetUp() override
    {
        ASSERT_TRUE(ContentFilterClassesReady());
        // The variables are set before Start. Their values are strings, and the table below relies
        // on the differences: "TRUE" counts as true, while "yes", "0" and the blank one do not.
        engine.SetGameVariables(R"json({"allow_external_links": "1", "shouting": "TRUE", "polite": "yes",
                                       "off": "0", "blank": ""})json");
        engine.Start();
        projectMap = CHierarchy::Create(false);
        project = CastByClassDescriptor<CProject>(
            projectMap->CreateObjectByClassName("Game", "CProject", projectMap->GetRoot()));
        ASSERT_TRUE(project);
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when the map may not have been
        // created yet.
        if (projectMap)
            projectMap->Shutdown();
        project.reset();
        projectMap.reset();
    }
    // A map holding one filter with a child; the child's visibility in the tree answers for the filter.
    bool ChildShown(const std::string& cls, const std::string& properties, bool withProject = true)
    {
        auto map = CHierarchy::Create(false);
        std::vector<unsigned char> bytes;
        const std::string text = Map(
            Object("Root", "CHierarchyRoot", Guid(5, 1), "",
                   Object("Filter", cls, Guid(5, 2), properties, Object("Cat", "CWidget", Guid(5, 3), ""))));
        bytes.assign(text.begin(), text.end());
        // The project is attached before the document is loaded, so it is already there while the
        // filter and its child are created.
        if (withProject)
            map->SetProject(project);
        // The reader gets a pointer and a length, so the buffer has to outlive the load; it is a
        // local of this function for that reason.
        map->LoadXmlDocument(LoadXml(std::make_shared<CMemoryStreamReader>(
                                 bytes.data(), unsigned(bytes.size()), "filters.xml")),
                             true);
        auto child = map->FindObjectByPath("Filter.Cat");
        // A fatal assertion can't be used in a function that returns a value. A child that isn't
        // found is reported here and then counts as hidden, so a case expecting false still fails.
        EXPECT_TRUE(child);
        const bool shown = child && child->IsVisibleInTree();
        map->Shutdown();
        return shown;
    }
};

TEST_F(ContentFiltersTest, EachFilterShowsItsChildrenByItsOwnTest)
{
    // The project is the collector's edition and no cheat profile is selected.
    ASSERT_TRUE(project->IsCE());
    // In the rows with "Show children if ..." set to "0" the test is turned round: "missing" is
    // not true, so the child shows, while "shouting" is true, so it is hidden. The last row
    // repeats the first, which shows its child, and adds only "Visible" 0.
    struct Case {
        const char* cls;
        std::string properties;
        bool shown;
    } cases[] = {
        {"CContentFilter", Property("Content Type", "1"), true},
        {"CContentFilter", Property("Content Type", "0"), false},
        {"CContentFilter", Property("Content Type", "2"), false},
        {"CContentFilter", Property("Content Type", "-1"), false},
        {"CExternalLinksFilter", "", true},
        {"CExternalLinksFilter", Property("Show children if external links allowed", "0"), false},
        {"CVarFilter", Property("Var name", "shouting"), true},
        {"CVarFilter", Property("Var name", "polite"), false},
        {"CVarFilter", Property("Var name", "off"), false},
        {"CVarFilter", Property("Var name", "blank"), false},
        {"CVarFilter", Property("Var name", "missing"), false},
        {"CVarFilter", Property("Var name", "missing") + Property("Show children if var is true", "0"), true},
        {"CVarFilter", Property("Var name", "off") + Property("Show children if var is true", "0"), true},
        {"CVarFilter", Property("Var name", "shouting") + Property("Show children if var is true", "0"),
         false},
        {"CDebugFilter", "", false},
        {"CDebugFilter", Property("Show children if debug is enabled", "0"), true},
        {"CCheatProfileFilter", "", false},
        // A hidden filter hides its children whatever its test says.
        {"CContentFilter", Property("Content Type", "1") + Property("Visible", "0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.properties);
        EXPECT_EQ(ChildShown(c.cls, c.properties), c.shown);
    }
}

TEST_F(ContentFiltersTest, WithoutAProjectTheFiltersShowTheirChildren)
{
    // With a project, type 2 hides the children of CContentFilter, and CDebugFilter and
    // CCheatProfileFilter hide theirs by default, so the visible child here comes from the absent
    // project.
    for (const char* cls : {"CContentFilter", "CVarFilter", "CDebugFilter", "CCheatProfileFilter"}) {
        SCOPED_TRACE(cls);
        EXPECT_TRUE(ChildShown(cls, Property("Content Type", "2"), false));
    }
}

TEST_F(ContentFiltersTest, TheGameContentFilterDecidesOnEnter)
{
    // No content part is being played: the project answers 4.
    ASSERT_EQ(project->GetGameContentType(), 4);
    // The type is compared with the project's 4 and the result is then inverted if asked: 0
    // against 4 fails, and inverting makes it visible. Without a project the comparison counts as
    // failed and inversion still applies, so here a missing project alone does not show the
    // filter.
    struct Case {
        int contentType;
        bool invert;
        bool withProject;
        bool visible;
    } cases[] = {
        {4, false, true, true}, {0, false, true, false},  {0, true, true, true},
        {4, true, true, false}, {0, false, false, false}, {0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentType << " " << c.invert << " " << c.withProject);
        auto map = CHierarchy::Create(false);
        if (c.withProject)
            map->SetProject(project);
        auto filter = CastByClassDescriptor<CGameContentFilter>(
            map->CreateObjectByClassName("Filter", "CGameContentFilter", map->GetRoot()));
        ASSERT_TRUE(filter);
        // Both fields are set before Activate, because the filter decides when it is entered.
        filter->m_ContentType = c.contentType;
        filter->m_InvertFunction = c.invert;
        map->Activate();
        // This reads the filter's own visible flag, not the visibility of a child in the tree as
        // ChildShown does.
        EXPECT_EQ(CHierarchyObject::IsVisibleFlagSet(*filter), c.visible);
        map->Shutdown();
    }
}

} // namespace
