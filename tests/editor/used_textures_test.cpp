// The used-texture list read back by both managers: from a "usedtextures.dump" the texture manager wrote
// (names added to what is there, kept as written), and, without a dump, from the "used" group of the
// resources hierarchy the texture manager saved (the texture manager's list replaced, the resource manager's
// added to); a file with two resources roots, or without a "used" group, leaves the texture list alone.
#include "core/stream_memory.h"
#include "core/zull.h"
#include "editor/resource_info_manager.h"
#include "editor/texture_info_manager.h"
#include "hierarchy/hierarchy.h"

#include "editor/editor_project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UsedTexturesTest {

using namespace Tovik;
using namespace TovikTest;
using EditorTest::ProjectEngine;

std::vector<std::string> Keys(const TextureMap& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> Names(const CResourceInformationManager& manager)
{
    return {manager.GetUsedNames().begin(), manager.GetUsedNames().end()};
}

// What the texture manager of the plain project writes: its dump and its saved resources hierarchy.
struct Written {
    std::string dump;
    std::string resources;
    std::vector<std::string> used;
};

Written WriteFromTheProject()
{
    Written written;
    ProjectEngine game;
    auto manager = GetEngine()->GetTextureInformationManager();
    manager->Reset();
    manager->SetReportFolder(game.Out());
    manager->SetResourcesFolder(game.Out());
    auto project = GetEngine()->CreateHierarchy(true);
    project->Load("proj.zullproject", true);
    EXPECT_TRUE(manager->CreateResourcesHierarchy("proj.zullresources", project));
    written.used = Keys(manager->GetUsedTextureMap());
    std::vector<unsigned char> bytes;
    manager->WriteUsedTextures(std::make_shared<CMemoryStreamWriter>(bytes));
    written.dump.assign(bytes.begin(), bytes.end());
    written.resources = ReadFile(game.out.File("proj.zullresources"));
    manager->Reset();
    project->Clear();
    return written;
}

struct UsedTextures : ::testing::Test {
    static const Written& Files()
    {
        static const Written written = WriteFromTheProject();
        return written;
    }
};

TEST_F(UsedTextures, TheProjectWritesADumpAndAResourcesHierarchy)
{
    EXPECT_EQ(Files().used,
              (std::vector<std::string>{"bg.png", "intro.png", "page.png", "pond.png", "shared.png"}));
    EXPECT_NE(Files().dump.find("used_textures"), std::string::npos);
    EXPECT_NE(Files().resources.find("CProject_ResourcesRoot"), std::string::npos);
}

TEST_F(UsedTextures, TheDumpIsReadBackIntoWhatBothManagersHold)
{
    // A dump holding the project's names and one name in capitals, unknown to the file index.
    std::string dump = Files().dump;
    dump.insert(dump.rfind("</used_textures>"), "<texture name=\"Extra.PNG\"/>");
    ProjectEngine game({{"usedtextures.dump", dump}, {"proj.zullresources", Files().resources}});

    auto textures = GetEngine()->GetTextureInformationManager();
    textures->Reset();
    textures->LoadUsedTextures("proj.zullresources");
    std::vector<std::string> expected = Files().used;
    expected.insert(expected.begin(), "Extra.PNG"); // kept as written, so it sorts first
    EXPECT_EQ(Keys(textures->GetUsedTextureMap()), expected);
    // A second read adds to the list: a name that is there and not in the dump stays.
    textures->Reset();
    auto project = GetEngine()->CreateHierarchy(true);
    project->Load("proj.zullproject", true);
    textures->Gather(project);
    const size_t gathered = textures->GetUsedTextureMap().size();
    textures->LoadUsedTextures("proj.zullresources");
    EXPECT_EQ(textures->GetUsedTextureMap().size(), gathered + 1);
    EXPECT_TRUE(textures->GetUsedTextureMap().count("Extra.PNG"));
    textures->Reset();
    project->Clear();

    // The resource manager lower-cases the names and keeps the ones it had.
    CResourceInformationManager resources;
    resources.AddUsedName("kept.png");
    resources.LoadUsedTextures("proj.zullresources");
    expected = Files().used;
    expected.insert(expected.begin() + 1, "extra.png");
    expected.insert(expected.begin() + 3, "kept.png");
    EXPECT_EQ(Names(resources), expected);
    EXPECT_EQ(resources.GetUsageState("EXTRA.png"), 0);
}

TEST_F(UsedTextures, WithoutADumpTheUsedGroupOfTheResourcesHierarchyIsRead)
{
    // Here the garden uses "unused.png" as well, which the saved hierarchy does not list.
    const std::string garden = EditorTest::MapOf(
        "garden", 2, EditorTest::Panel("Sky", 3, "bg.png") + EditorTest::Panel("Spare", 20, "unused.png"));
    ProjectEngine game({{"proj.zullresources", Files().resources}, {"garden.zullmap", garden}});

    auto textures = GetEngine()->GetTextureInformationManager();
    textures->Reset();
    auto project = GetEngine()->CreateHierarchy(true);
    project->Load("proj.zullproject", true);
    textures->Gather(project);
    EXPECT_TRUE(textures->GetUsedTextureMap().count("unused.png"));
    // The gathered list is replaced, not added to.
    textures->LoadUsedTextures("proj.zullresources");
    EXPECT_EQ(Keys(textures->GetUsedTextureMap()), Files().used);
    for (const auto& [name, descriptor] : textures->GetUsedTextureMap())
        EXPECT_TRUE(descriptor->Groups.empty()) << name; // names only
    textures->Reset();
    project->Clear();

    CResourceInformationManager resources;
    resources.LoadUsedTextures("proj.zullresources");
    EXPECT_EQ(Names(resources), Files().used);
}

TEST_F(UsedTextures, AResourcesFileWithTwoRootsOrNoUsedGroupLeavesTheTextureListAsItWas)
{
    // The saved hierarchy with a second resources root inside it.
    std::string two = Files().resources;
    const std::string second = Object("again", "CProject_ResourcesRoot", Guid(63, 1), "");
    two.insert(two.rfind("</OBJECT>"), second);
    const std::string bare = Map(Object("resources", "CProject_ResourcesRoot", Guid(63, 2), ""));
    ProjectEngine game({{"two.zullresources", two}, {"bare.zullresources", bare}});

    auto textures = GetEngine()->GetTextureInformationManager();
    textures->Reset();
    auto project = GetEngine()->CreateHierarchy(true);
    project->Load("proj.zullproject", true);
    textures->Gather(project);
    const auto before = Keys(textures->GetUsedTextureMap());
    ASSERT_FALSE(before.empty());
    for (const char* file : {"two.zullresources", "bare.zullresources", "none.zullresources"}) {
        textures->LoadUsedTextures(file);
        EXPECT_EQ(Keys(textures->GetUsedTextureMap()), before) << file;
    }
    EXPECT_FALSE(textures->LoadResourcesHierarchy("two.zullresources"));
    textures->Reset();
    project->Clear();

    CResourceInformationManager resources;
    resources.AddUsedName("kept.png");
    for (const char* file : {"bare.zullresources", "none.zullresources"}) {
        resources.LoadUsedTextures(file);
        EXPECT_EQ(Names(resources), std::vector<std::string>{"kept.png"}) << file;
    }
    // The resource manager reads the "used" group under the file's root, however many roots it holds: the
    // file with two roots loads, and its list is there.
    CResourceInformationManager fromTwo;
    fromTwo.LoadUsedTextures("two.zullresources");
    EXPECT_EQ(Names(fromTwo), Files().used);
}

} // namespace UsedTexturesTest
