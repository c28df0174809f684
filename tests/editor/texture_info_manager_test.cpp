// The texture information manager over a small packed project: what the passes find and how they group
// it, the errors of missing textures, the progress of a gathering and of a refresh, the dump and the HTML
// report (escaped, and with empty maps), the resources hierarchy it saves, and the synchronisation of the
// hierarchy's "textures" branch after textures changed state.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "editor/texture_info_manager.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_resource_nodes.h"
#include "reflection/property.h"

#include "editor/editor_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TextureManagerTest {

using namespace Tovik;
using namespace TovikTest;
using EditorTest::ProjectEngine;

class RecordingListener : public IResourceInformationListener {
public:
    void OnProgress(float progress) override { values.push_back(progress); }
    void OnFinished() override { ++finished; }
    void OnStarted() override { ++started; }
    void OnStatusText(const std::string& text) override { statuses.push_back(text); }

    std::vector<float> values;
    std::vector<std::string> statuses;
    int started = 0;
    int finished = 0;
};

struct TextureManager : ::testing::Test {
    ProjectEngine game;
    std::shared_ptr<CTextureInformationManager> manager = GetEngine()->GetTextureInformationManager();
    std::shared_ptr<CHierarchy> project = GetEngine()->CreateHierarchy(true);

    void SetUp() override
    {
        ASSERT_TRUE(manager);
        manager->Reset();
        manager->SetReportFolder(game.Out());
        manager->SetResourcesFolder(game.Out());
        project->Load("proj.zullproject", true);
        ASSERT_TRUE(project->HasRoot());
    }
    void TearDown() override
    {
        manager->Reset();
        project->Clear();
    }
    std::string FullName(const std::string& path)
    {
        auto node = project->FindObjectByPath(path);
        return node ? node->GetFullName() : "(no " + path + ")";
    }
    static std::vector<std::string> Keys(const TextureMap& map)
    {
        std::vector<std::string> keys;
        for (const auto& entry : map)
            keys.push_back(entry.first);
        return keys;
    }
};

// The pictures of the splash screen, which only the game variables name, are used: the project's
// "unused.png" shown by the splash is no longer unused, and a splash picture the game does not have is
// missing.
TEST(TextureManagerSplash, TheSplashScreensPicturesAreUsed)
{
    ProjectEngine game({}, R"({"splashscreen": [{"image": "unused.png"}, {"image": "no_logo.png"}]})");
    std::shared_ptr<CTextureInformationManager> manager = GetEngine()->GetTextureInformationManager();
    ASSERT_TRUE(manager);
    manager->Reset();
    manager->SetReportFolder(game.Out());
    std::shared_ptr<CHierarchy> project = GetEngine()->CreateHierarchy(true);
    project->Load("proj.zullproject", true);
    EXPECT_FALSE(manager->Gather(project));
    EXPECT_EQ(manager->GetUsedTextureMap().count("unused.png"), 1u);
    EXPECT_TRUE(manager->GetUnusedTextureMap().empty());
    EXPECT_EQ(manager->GetMissingTextureMap().count("no_logo.png"), 1u);
    manager->Reset();
    project->Clear();
}

// A texture shared by many maps and objects lists each group and each user once, in the order first met,
// however long the lists grow and however far back the repeated name lies.
TEST(TextureDescriptors, GroupsAndUsersAreListedOnceInTheOrderFirstMet)
{
    TextureDescriptor descriptor("shared.png", false);
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Project.Location" + std::to_string(i);
        expected.push_back(name);
        for (const std::string& again : {name, name, expected.front(), expected[size_t(i) / 2]}) {
            descriptor.AddGroup(again);
            descriptor.AddObject(again + ".Scene");
        }
    }
    EXPECT_EQ(descriptor.Groups, expected);
    ASSERT_EQ(descriptor.Objects.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(descriptor.Objects[i], expected[i] + ".Scene");
}

TEST_F(TextureManager, TheGatheringSortsTexturesIntoUsedUnusedAndMissing)
{
    EXPECT_FALSE(manager->Gather(project));
    EXPECT_EQ(Keys(manager->GetUsedTextureMap()),
              (std::vector<std::string>{"bg.png", "intro.png", "page.png", "pond.png", "shared.png"}));
    EXPECT_EQ(Keys(manager->GetMissingTextureMap()), (std::vector<std::string>{"a&b.png", "ghost.png"}));
    EXPECT_EQ(Keys(manager->GetUnusedTextureMap()), (std::vector<std::string>{"unused.png"}));
    EXPECT_EQ(manager->GetErrors(),
              (std::vector<std::string>{"Missing texture: \"a&b.png\"!", "Missing texture: \"ghost.png\"!"}));
    // The location that asks for no resource group adds nothing.
    EXPECT_EQ(manager->GetAllTextures().count("cellar.png"), 0u);

    const struct {
        const char* texture;
        std::vector<std::string> groups;
    } cases[] = {
        // Locations are gathered before the HUD.
        {"shared.png", {FullName("Story.Garden"), "hud"}},
        {"bg.png", {FullName("Story.Garden")}},
        // A zoom under a location carries the location's group, unless "poe" in its name gives it its own.
        {"pond.png", {FullName("Story.Garden")}},
        {"page.png", {FullName("Story.Garden.PoemBook")}},
        {"intro.png", {"cutscene." + FullName("Intro")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        auto descriptor = manager->FindTexture(c.texture);
        ASSERT_TRUE(descriptor);
        EXPECT_EQ(descriptor->Groups, c.groups);
        EXPECT_TRUE(descriptor->OnDisk);
    }
    EXPECT_EQ(manager->FindTexture("SHARED.png")->Objects.size(), 2u);
    EXPECT_EQ(manager->GetTextureState("BG.PNG"), 0);
    EXPECT_EQ(manager->GetTextureState("unused.png"), 1);
    EXPECT_EQ(manager->GetTextureState("ghost.png"), 2);
    EXPECT_EQ(manager->GetTextureState("never.png"), 2);
    std::vector<TextureDescriptorPtr> used{nullptr};
    manager->GetUsedTextures(used);
    ASSERT_EQ(used.size(), 6u);
    EXPECT_EQ(used[0], nullptr);
    EXPECT_EQ(used[1]->Name, "bg.png");
}

TEST_F(TextureManager, NamesAreRecordedOnlyWhenTheyLookLikeTexturesAndLowerCased)
{
    auto object = project->GetRoot();
    const struct {
        const char* value;
        const char* key;
    } cases[] = {
        {"Textures/Bg.PNG", "textures/bg.png"},
        {"clip.ogv", "clip.ogv"},
        {".png", nullptr},
        {"dir/.png", nullptr},
        {"sound.wav", nullptr},
        {"a:b.png", "b.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        manager->RecordTextureReference("group", object, c.value, false, false);
    }
    const auto& all = manager->GetAllTextures();
    EXPECT_EQ(all.count("textures/bg.png"), 1u);
    EXPECT_EQ(all.count("clip.ogv"), 1u);
    EXPECT_EQ(all.count(".png"), 0u);
    EXPECT_EQ(all.count("dir/.png"), 0u);
    EXPECT_EQ(all.count("sound.wav"), 0u);
    // The pattern finds a texture name anywhere in the text: the whole text is the key.
    EXPECT_EQ(all.count("a:b.png"), 1u);
    // One allowed character just before the full stop of a known extension, anywhere in the text, is
    // enough; the extension is compared as written.
    const struct {
        const char* value;
        bool recorded;
    } edges[] = {
        {"a..png", true},       {"a|.png", false},        {"old.png.bak", true},
        {"b.pn", false},        {"x.jpeg", true},         {"a\".dds", false},
        {"|.bmp x.webm", true}, {"pic.tovikmovie", true}, {"a?.jpg.<.dds", false},
    };
    for (const auto& c : edges) {
        SCOPED_TRACE(c.value);
        manager->RecordTextureReference("group", object, c.value, false, false);
        EXPECT_EQ(all.count(c.value), c.recorded ? 1u : 0u);
    }
    manager->RecordTextureReference("group", object, "textures/bg.png", true, true);
    EXPECT_TRUE(all.at("textures/bg.png")->IsHitmap);
    EXPECT_TRUE(all.at("textures/bg.png")->FlaggedProperty);
    EXPECT_EQ(all.at("textures/bg.png")->Objects.size(), 1u);
}

TEST_F(TextureManager, ARefreshReportsProgressFromZeroToAHundredAndNeverBeyond)
{
    RecordingListener listener;
    manager->AddListener(&listener);
    manager->AddListener(&listener);
    auto resources = GetEngine()->CreateHierarchy(true);
    manager->UpdateResourcesHierarchy(resources, project);
    EXPECT_EQ(listener.started, 1);
    EXPECT_EQ(listener.finished, 1);
    ASSERT_FALSE(listener.values.empty());
    EXPECT_EQ(listener.values.front(), 0.0f);
    EXPECT_FLOAT_EQ(listener.values.back(), 100.0f);
    EXPECT_TRUE(std::is_sorted(listener.values.begin(), listener.values.end()));
    EXPECT_LE(*std::max_element(listener.values.begin(), listener.values.end()), 100.0f);
    EXPECT_NE(std::find(listener.statuses.begin(), listener.statuses.end(),
                        "Synchronizing texture resource hierarchies..."),
              listener.statuses.end());

    // A lone gathering of a fresh manager stops short of the synchronisation's share.
    manager->Reset();
    manager->AddListener(&listener);
    listener.values.clear();
    manager->Gather(project);
    EXPECT_LT(listener.values.back(), 100.0f);
    EXPECT_GT(listener.values.back(), 85.0f);

    manager->RemoveListener(&listener);
    manager->RemoveListener(&listener);
    listener.values.clear();
    manager->Gather(project);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(TextureManager, TheDumpHoldsTheUsedNamesAndReadsBack)
{
    manager->Gather(project);
    std::vector<unsigned char> bytes;
    manager->WriteUsedTextures(std::make_shared<CMemoryStreamWriter>(bytes));
    auto root = LoadXml(std::make_shared<CMemoryStreamReader>(bytes, "usedtextures.dump"));
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->GetName(), "used_textures");
    std::vector<std::string> names;
    for (unsigned i = 0; i < root->GetChildCount(); ++i) {
        EXPECT_STREQ(root->GetChild(i)->GetName(), "texture");
        names.push_back(root->GetChild(i)->GetAttribute("name"));
    }
    EXPECT_EQ(names, Keys(manager->GetUsedTextureMap()));
    // The dump came with the report beside it.
    EXPECT_FALSE(ReadFile(game.out.File("texturesDump.html")).empty());
}

TEST_F(TextureManager, TheReportListsEachMapWithEscapedNames)
{
    manager->Gather(project);
    manager->WriteTextureReport();
    EXPECT_EQ(
        ReadFile(game.out.File("texturesDump.html")),
        "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul><li>a&amp;b.png</li><li>ghost.png</li>"
        "</ul><h4 color=\"darkorange\">Unused textures</h4><ul><li>unused.png</li></ul>"
        "<h4 color=\"green\">Used textures</h4><ul><li>bg.png</li><li>intro.png</li><li>page.png</li>"
        "<li>pond.png</li><li>shared.png</li></ul>");
    manager->Reset();
    manager->SetReportFolder(game.Out());
    manager->WriteTextureReport();
    EXPECT_EQ(
        ReadFile(game.out.File("texturesDump.html")),
        "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul></ul><h4 color=\"darkorange\">Unused "
        "textures</h4><ul></ul><h4 color=\"green\">Used textures</h4><ul></ul>");
}

TEST_F(TextureManager, TheResourcesHierarchyIsSavedOrTheAnswerIsEmpty)
{
    auto saved = manager->CreateResourcesHierarchy("proj.zullresources", project);
    ASSERT_TRUE(saved);
    const std::string text = ReadFile(game.out.File("proj.zullresources"));
    EXPECT_NE(text.find("CProject_ResourcesRoot"), std::string::npos);
    EXPECT_NE(text.find("\"bg.png\""), std::string::npos);
    auto reread = manager->LoadResourcesHierarchy("proj.zullresources");
    EXPECT_FALSE(reread) << "the file lies outside the game folder, so the file index does not hold it";

    // A save that cannot be made answers empty, and a name with a folder part stays refused.
    manager->SetResourcesFolder(game.out.File("proj.zullresources") + "/inside-a-file");
    EXPECT_FALSE(manager->CreateResourcesHierarchy("proj.zullresources", project));
    manager->SetResourcesFolder(game.Out());
    EXPECT_FALSE(manager->CreateResourcesHierarchy("../escaped.zullresources", project));
    EXPECT_FALSE(std::filesystem::exists(game.out.Path().parent_path() / "escaped.zullresources"));
}

TEST_F(TextureManager, SynchronisationMovesNodesKeepsSubGroupsAndDropsStaleOnes)
{
    auto resources = GetEngine()->CreateHierarchy(true);
    manager->UpdateResourcesHierarchy(resources, project);
    auto textures = resources->GetRoot()->FindChild("textures");
    ASSERT_TRUE(textures);
    auto used = textures->FindChild("used");
    auto missing = textures->FindChild("missing");
    ASSERT_TRUE(used && missing && textures->FindChild("unused"));
    ASSERT_TRUE(used->FindChild("bg.png"));
    EXPECT_TRUE(missing->FindChild("ghost.png"));

    // A designer's sub-groups under "missing" hold a used texture; a stale node sits deep in another; a
    // plain object stands where a new texture node must go; the node carries designer options.
    auto outdoor = missing->CreateChild("Outdoor", "CProject_Group");
    auto trees = outdoor->CreateChild("Trees", "CProject_Group");
    resources->Reparent(used->FindChild("bg.png"), trees, false);
    auto bg = CastByClassDescriptor<CProject_TextureResource>(trees->FindChild("bg.png"));
    ASSERT_TRUE(bg);
    bg->FindProperty("Atlas category", "")->SetInt(2);
    bg->FindProperty("Atlas downscale factor", "")->SetInt(3);
    trees->CreateChild("gone.png", "CProject_TextureResource");
    auto unused = textures->FindChild("unused");
    resources->DeleteObject(unused->FindChild("unused.png"));
    unused->CreateChild("unused.png", "CProject_Group");

    manager->UpdateResourcesHierarchy(resources, project);
    auto movedOutdoor = used->FindChild("Outdoor");
    ASSERT_TRUE(movedOutdoor);
    auto movedTrees = movedOutdoor->FindChild("Trees");
    ASSERT_TRUE(movedTrees);
    EXPECT_TRUE(movedTrees->FindChild("bg.png"));
    EXPECT_FALSE(trees->FindChild("gone.png"));
    EXPECT_EQ(manager->FindTexture("bg.png")->AtlasCategory, 3);
    EXPECT_FLOAT_EQ(manager->FindTexture("bg.png")->AtlasDownscaleFactor, 8.0f);
    ASSERT_TRUE(unused->FindChild("unused.png_1"));
    EXPECT_EQ(unused->FindChild("unused.png_1")->GetClassName(), "CProject_Group");
    ASSERT_TRUE(unused->FindChild("unused.png"));
    EXPECT_EQ(unused->FindChild("unused.png")->GetClassName(), "CProject_TextureResource");
    EXPECT_EQ(CTextureInformationManager::GetTextureResourceState(movedTrees->FindChild("bg.png")), 0);
    resources->Clear();
}

TEST_F(TextureManager, UsedTexturesLoadFromAResourcesHierarchyOnlyWhenItHasOneRoot)
{
    manager->LoadUsedTextures("no-such.zullresources");
    EXPECT_TRUE(manager->GetUsedTextureMap().empty());
    EXPECT_FALSE(manager->LoadResourcesHierarchy("no-such.zullresources"));
}

} // namespace TextureManagerTest
