// The resource records and the new resource information manager over a small packed project: the kind of
// a name, redirects, usage and state, the messages of the checks, a refresh over the file index and the
// maps with shared, missing and cyclic dependencies, fonts, and the resources hierarchy it keeps.
#include "core/string_utils.h"
#include "core/zull.h"
#include "editor/new_resource_manager.h"
#include "editor/resource_info.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "reflection/property.h"
#include "widgets/panel.h"

#include "editor/editor_project.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ResourceGatheringTest {

using namespace Tovik;
using namespace TovikTest;
using EditorTest::ProjectEngine;

class RecordingContext : public IResourceBuildContext {
public:
    std::string GetOutputFolder() override { return "out/"; }
    void AddPackFile(std::string target, const std::string& variant, const std::string& path) override
    {
        files.push_back(target + "|" + variant + "|" + path);
    }
    void AddMessage(const std::string& heading, const std::string& text, int level) override
    {
        messages.push_back(heading + "|" + text + "|" + std::to_string(level));
    }
    std::vector<std::string> files, messages;
};

class ProgressListener : public IResourceInformationListener {
public:
    void OnProgress(float progress) override { values.push_back(progress); }
    void OnFinished() override {}
    void OnStarted() override {}
    void OnStatusText(const std::string& text) override { statuses.push_back(text); }
    std::vector<float> values;
    std::vector<std::string> statuses;
};

TEST(ResourceKinds, TheExtensionAndTheTextKeyFlagDecideTheKind)
{
    ProjectEngine game;
    auto project = GetEngine()->CreateHierarchy(true);
    project->Load("garden.zullmap", true);
    auto label = project->FindObjectByPath("Scene.Title");
    ASSERT_TRUE(label);
    auto textKey = label->FindProperty("Caption", "");
    auto plain = label->FindProperty("Name", "");
    ASSERT_TRUE(textKey);
    const struct {
        const char* name;
        bool viaTextKey;
        int kind;
    } cases[] = {
        {"dir/Bg.PNG", false, 0},
        {"photo.jpeg", false, 0},
        {"a.dds", false, 0},
        {"click.snd", false, 1},
        {"x.OGG", false, 1},
        {"KEY", true, 3},
        {"KEY", false, -1},
        {"key.png", true, 0},
        {"intro.ogv", false, 2},
        {"intro.webm", false, 2},
        {"m_alpha.webm", false, -1},
        {"M_ALPHA.webm", false, 2},
        {"x.tovikmovie", false, 2},
        {"hit.bmp", false, 5},
        {"a.tovikeffect", false, 6},
        {"a.zull_effect", false, 6},
        {"a.zullimage", false, 6},
        {"a.liptext", false, 8},
        {"a.lipchar", false, 7},
        {"a.wma", false, 9},
        {"a.png/dir", false, -1},
        {"text.xml", false, -1},
        {"", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyResourceName(c.name, label, c.viaTextKey ? textKey : plain), c.kind);
    }
    project->Clear();
}

TEST(ResourceRecords, TextKeysThatNoFileCanCarryRedirectToAFileSafeKey)
{
    ProjectEngine game;
    const std::string longKey(200, 'k');
    const struct {
        std::string key;
        std::string redirect;
    } cases[] = {
        {"PLAIN_KEY", ""},
        {"A: B", "A_ B"},
        {longKey, std::string(150, 'k')},
        {"a,b;c/d\\e<f>g'h\"i|j[k]l{m}n~o`p+q=r", "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r"},
        {"caf\xC3\xA9:", "caf_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CLocalizedTextResourceInfo record;
        record.SetName(c.key);
        EXPECT_EQ(record.GetRedirectName(), c.redirect);
    }
}

TEST(ResourceRecords, ChecksAndMissingReportsGoToTheBuildContext)
{
    ProjectEngine game;
    auto context = std::make_shared<RecordingContext>();
    CLipTextResourceInfo lip;
    lip.SetName("line.liptext");
    lip.ReportMissing(context);
    CHitmapResourceInfo hitmap;
    hitmap.SetName("door.bmp");
    hitmap.ReportMissing(context);
    EXPECT_EQ(context->messages, (std::vector<std::string>{"Missing lipsync texts|line.liptext|0",
                                                           "Missing hitmaps|door.bmp|0"}));

    context->messages.clear();
    CFontResourceInfo font;
    font.SetName("empty_font_name");
    EXPECT_FALSE(font.Validate(context));
    EXPECT_EQ(context->messages, (std::vector<std::string>{"Empty font name used|in unknown object|0"}));
    CFontResourceInfo named;
    named.SetName("title");
    EXPECT_TRUE(named.Validate(context));

    context->messages.clear();
    CTextureResourceInfo jpeg;
    jpeg.SetName("photo.jpg");
    EXPECT_FALSE(jpeg.Validate(context));
    jpeg.m_excludeFromAtlas = true;
    EXPECT_TRUE(jpeg.Validate(context));
    CTextureResourceInfo png;
    png.SetName("bg.png");
    png.m_usedByCursor = true;
    EXPECT_FALSE(png.Validate(context));
    EXPECT_EQ(png.m_width, 1);
    EXPECT_NEAR(png.m_density, 150.0f, 0.1f);
    CTextureResourceInfo capitals;
    capitals.SetName("BG.PNG");
    EXPECT_TRUE(capitals.Validate(context));
    EXPECT_EQ(context->messages,
              (std::vector<std::string>{"JPG not excluded from atlas|photo.jpg|0",
                                        "Cursor texture not excluded from atlas|bg.png|0"}));

    // Only an excluded texture goes to the pack as a file; a hit map always does when it exists.
    png.AddToPack(context, "pack", "hd");
    png.m_excludeFromAtlas = true;
    png.AddToPack(context, "pack", "hd");
    hitmap.AddToPack(context, "pack", "");
    ASSERT_EQ(context->files.size(), 1u);
    EXPECT_EQ(context->files[0].rfind("pack|hd|", 0), 0u);
}

struct Gathering : ::testing::Test {
    ProjectEngine game;
    std::shared_ptr<CHierarchy> projectMap = GetEngine()->CreateHierarchy(true);
    std::shared_ptr<CProject> project;
    CNewResourceInformationManager manager;

    void SetUp() override
    {
        projectMap->Load("proj.zullproject", true);
        project = CastByClassDescriptor<CProject>(projectMap->GetRoot());
        ASSERT_TRUE(project);
        manager.SetResourcesFolder(game.Out());
    }
    void TearDown() override { projectMap->Clear(); }

    ResourceInfoPtr Record(const std::string& name)
    {
        auto record = manager.FindResource(name);
        EXPECT_TRUE(record) << name;
        return record;
    }
};

TEST_F(Gathering, ARefreshFindsFilesAndUsesWithTheirStates)
{
    ProgressListener listener;
    manager.AddListener(&listener);
    manager.Refresh(project);

    const struct {
        const char* name;
        int kind;
        int state;
    } cases[] = {
        {"bg.png", 0, RESOURCE_USED},
        {"unused.png", 0, RESOURCE_UNUSED},
        {"ghost.png", 0, RESOURCE_MISSING},
        {"SHARED.PNG", 0, RESOURCE_USED},
        {"GARDEN_TITLE", 3, RESOURCE_MISSING},
        {"s.wav", 1, RESOURCE_UNUSED},
        {"cellar.png", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = manager.FindResource(c.name);
        if (c.kind < 0) {
            // The location that asks for no resource group is loaded and counted, but adds nothing.
            EXPECT_FALSE(record);
            continue;
        }
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetKind(), c.kind);
        EXPECT_EQ(record->GetState(), c.state);
    }
    auto shared = Record("shared.png");
    EXPECT_EQ(shared->GetUsers().size(), 2u);
    auto texture = std::static_pointer_cast<CTextureResourceInfo>(shared);
    EXPECT_EQ(texture->m_groups.size(), 2u);
    auto bg = Record("bg.png");
    EXPECT_EQ(bg->GetContentNames(), (std::vector<std::string>{"Story"}));
    EXPECT_EQ(bg->GetContentTypes(), (std::vector<int>{1}));
    // The labels' font gets a font record holding the texts shown with it.
    std::shared_ptr<CFontResourceInfo> font;
    for (const auto& [name, record] : manager.GetResources())
        if (record->GetKind() == 4)
            font = std::static_pointer_cast<CFontResourceInfo>(record);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetTexts().count("GARDEN_TITLE"), 1u);
    EXPECT_EQ(font->GetState(), RESOURCE_USED);

    // The common maps (HUD, cut scene, the location without a group) come first, then the collector's part
    // (the location and its two zooms), each counted from zero.
    const std::vector<std::string> expected{
        "Gathering data from hierarchies... [0/3]", "Gathering data from hierarchies... [1/3]",
        "Gathering data from hierarchies... [2/3]", "Gathering data from hierarchies... [0/3]",
        "Gathering data from hierarchies... [1/3]", "Gathering data from hierarchies... [2/3]"};
    EXPECT_EQ(listener.statuses, expected);
    ASSERT_FALSE(listener.values.empty());
    EXPECT_FLOAT_EQ(listener.values.back(), 1.0f);

    // The resources hierarchy mirrors the registry.
    auto resources = manager.GetResourcesHierarchy();
    ASSERT_TRUE(resources);
    auto root = resources->GetRoot();
    ASSERT_TRUE(root->FindChild("textures") && root->FindChild("textures")->FindChild("used"));
    EXPECT_TRUE(root->FindChild("textures")->FindChild("used")->FindChild("bg.png"));
    EXPECT_TRUE(root->FindChild("textures")->FindChild("missing")->FindChild("ghost.png"));
    ASSERT_TRUE(root->FindChild("sounds"));
    EXPECT_EQ(root->FindChild("sounds")->GetClassName(), "CProject_Resources");
    EXPECT_EQ(Record("bg.png")->GetProjectNode(), nullptr) << "bound at the next synchronisation";
    manager.Refresh(project);
    EXPECT_EQ(Record("bg.png")->GetProjectNode(),
              root->FindChild("textures")->FindChild("used")->FindChild("bg.png"));
    manager.SaveResources();
    EXPECT_TRUE(manager.LastSaveSucceeded());
    EXPECT_NE(ReadFile(game.out.File("proj.zullresources")).find("ghost.png"), std::string::npos);
}

TEST_F(Gathering, DependenciesAreSharedMissingOrCyclicAndEveryWalkEnds)
{
    manager.GatherFromFileSystem();
    auto object = projectMap->GetRoot();
    SResourceUsage usage{project, nullptr, projectMap, object, nullptr};
    for (const char* script :
         {"shared_a.snd", "shared_b.snd", "lost.snd", "loop_a.snd", "self.snd", "self.snd"})
        manager.AddResourceReference(script, usage);

    // A sample named by two scripts is one record used by each.
    auto sample = Record("s.wav");
    EXPECT_EQ(sample->GetState(), RESOURCE_USED);
    EXPECT_EQ(sample->GetUsers().size(), 2u);
    // A sample the file index lacks is missing when a map names its script; the file sweep skipped it.
    EXPECT_EQ(Record("nosuch.wav")->GetState(), RESOURCE_MISSING);
    // Scripts that name each other, or themselves, end; each meeting still adds its use.
    EXPECT_GE(Record("loop_a.snd")->GetUsers().size(), 2u);
    EXPECT_GE(Record("loop_b.snd")->GetUsers().size(), 1u);
    EXPECT_EQ(Record("loop_b.snd")->GetState(), RESOURCE_USED);
    EXPECT_GE(Record("self.snd")->GetUsers().size(), 2u);
    EXPECT_EQ(Record("self.snd")->GetState(), RESOURCE_USED);
}

TEST_F(Gathering, AFontNamedLikeARecordOfAnotherKindReplacesIt)
{
    auto map = GetEngine()->CreateHierarchy(true);
    map->Load("garden.zullmap", true);
    auto title = map->FindObjectByPath("Scene.Title");
    ASSERT_TRUE(title);
    SResourceUsage keyUsage{project, nullptr, map, title, title->FindProperty("Caption", "")};
    manager.AddResourceReference("title", keyUsage);
    ASSERT_EQ(Record("title")->GetKind(), 3);
    title->FindProperty("Font Name", "")->SetString("Title");
    manager.AddResourceReference("", SResourceUsage{project, nullptr, map, title, nullptr});
    EXPECT_EQ(Record("title")->GetKind(), 4);
    EXPECT_EQ(Record("TITLE")->GetName(), "title");
    map->Clear();
}

// Inside a refresh the registry is searched by folded names: a map's names meet their records whatever
// their letter case, and a font that takes over a text key's record leaves one record under the key.
TEST(NewResourceManager, ARefreshMatchesNamesWithoutRegardToCaseAndReplacesRecordsByFont)
{
    const std::string intro = EditorTest::MapOf(
        "intro", 5,
        EditorTest::Panel("Frame", 12, "INTRO.PNG") + EditorTest::Panel("Again", 13, "Intro.png") +
            Object("Sign", "CLabel", Guid(60, 40), Property("Caption", "Serif")) +
            Object("Note", "CLabel", Guid(60, 41),
                   Property("Caption", "INTRO_NOTE") + Property("Font Name", "SERIF")));
    ProjectEngine game({{"intro.zullmap", intro}});
    auto projectMap = GetEngine()->CreateHierarchy(true);
    projectMap->Load("proj.zullproject", true);
    auto project = CastByClassDescriptor<CProject>(projectMap->GetRoot());
    ASSERT_TRUE(project);
    CNewResourceInformationManager manager;
    manager.SetResourcesFolder(game.Out());
    manager.Refresh(project);

    // The file's record, named as the file index gives it, takes both uses.
    auto texture = manager.FindResource("intro.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetName(), "intro.png");
    EXPECT_EQ(texture->GetState(), RESOURCE_USED);
    EXPECT_EQ(texture->GetUsers().size(), 2u);
    size_t named = 0;
    for (const auto& [name, record] : manager.GetResources())
        named += CompareNoCase(name, "intro.png") == 0 || CompareNoCase(name, "serif") == 0;
    EXPECT_EQ(named, 2u);
    // The key met first became a text record; the font of the next label replaced it.
    auto font = manager.FindResource("Serif");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetKind(), 4);
    EXPECT_EQ(font->GetName(), "serif");
    EXPECT_EQ(std::static_pointer_cast<CFontResourceInfo>(font)->GetTexts().count("INTRO_NOTE"), 1u);
    // A second refresh finds the same records again.
    manager.Refresh(project);
    EXPECT_EQ(manager.FindResource("SERIF"), font);
    EXPECT_EQ(manager.FindResource("INTRO.png")->GetUsers().size(), 4u);
    projectMap->Clear();
}

TEST(NewResourceManager, AShortStartupProjectNameOpensNoResourcesFile)
{
    TestEngine engine;
    engine.SetOptions({{"STARTUP_PROJECT", "p.zullp"}});
    engine.Start();
    CNewResourceInformationManager manager;
    EXPECT_FALSE(manager.GetResourcesHierarchy());
    manager.SaveResources();
    EXPECT_FALSE(manager.LastSaveSucceeded());
    EXPECT_FALSE(manager.FindResource("anything"));
}

TEST(NamingScope, ChildrenMadeInBulkStillGetFreeNames)
{
    ProjectEngine game;
    auto map = GetEngine()->CreateHierarchy(true);
    map->Load("garden.zullmap", true);
    auto scene = map->FindObjectByPath("Scene");
    ASSERT_TRUE(scene);
    auto group = scene->CreateChild("group", "CHierarchyObject");
    ASSERT_TRUE(group);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(group->CreateChild("before_" + std::to_string(i), "CHierarchyObject"));
    std::vector<std::string> names;
    {
        CHierarchy::CNamingScope naming(*map);
        for (int i = 0; i < 40; ++i)
            names.push_back(group->CreateChild("node", "CHierarchyObject")->GetName());
        names.push_back(group->CreateChild("before_3", "CHierarchyObject")->GetName());
    }
    EXPECT_EQ(names.front(), "node");
    EXPECT_NE(names.back(), "before_3");
    std::set<std::string> distinct(names.begin(), names.end());
    for (unsigned i = 0; i < group->GetChildCount(); ++i)
        distinct.insert(group->GetChildObject(i)->GetName());
    EXPECT_EQ(distinct.size(), group->GetChildCount());
    EXPECT_EQ(group->GetChildCount(), 61u);
    // After the scope, a name is checked by a walk again.
    EXPECT_NE(group->CreateChild("node", "CHierarchyObject")->GetName(), "node");
    map->Clear();
}

} // namespace ResourceGatheringTest

namespace ResourceGatheringTest {

// The managers load the maps they only read for reading: the panels keep their texture names and make no
// drawables, which the same map loaded to be shown has.
TEST(LoadingForReading, PanelsKeepTheirTexturesButMakeNoDrawables)
{
    ProjectEngine game;
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "for reading" : "to be shown");
        auto map = GetEngine()->CreateHierarchy(true);
        map->SetForReading(reading);
        map->Load("garden.zullmap", true);
        auto sky = CastByClassDescriptor<CPanel>(map->FindObjectByPath("Scene.Sky"));
        ASSERT_TRUE(sky);
        EXPECT_EQ(sky->FindProperty("Texture Name", "")->AsString(), "bg.png");
        EXPECT_EQ(sky->GetImage() == nullptr, reading);
        EXPECT_EQ(sky->GetDrawables().empty(), reading);
        map->Clear();
    }
}

} // namespace ResourceGatheringTest
