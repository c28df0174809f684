// Map files through the engine's file system: the binary twin is preferred outside the editor, the XML
// document inside it; missing files load nothing; saved documents read back.
#include "hierarchy_fixture.h"

#include "core/config.h"
#include "core/porting_manager.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "support/test_support.h"

#include <filesystem>

using namespace Tovik;
using namespace TovikTest;

namespace {

// Runs real map files in a temporary folder through a file system built for each test. WriteMap
// saves two different trees under one base name, so the child found after loading tells which file
// was read. A test first writes its files, then calls StartFileSystem, which publishes the file
// system in the shared hierarchy services; loading goes through those services. TearDown takes it
// out again and restores the engine device, since both outlive the test.
class MapFileTest : public HierarchyTest {
protected:
    TempDir dir;
    std::shared_ptr<CConfig> config;
    DeviceTypePtr savedDevice = GetEngineDevice();
    std::shared_ptr<CFileSystem> fs;

    void SetUp() override
    {
        HierarchyTest::SetUp();
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", Root());
        // The maps are loose files on disk, so packs are turned off.
        config->SetString("FileSystem.NoPacks", "1");
        CPortingManager manager;
        SetEngineDevice(manager.GetDeviceTypeByName("windows"));
    }
    void TearDown() override
    {
        // Dropped before the base class tears down, so the shared services do not carry this
        // test's file system into the next one.
        GetHierarchyServices().fileSystem.reset();
        SetEngineDevice(savedDevice);
        HierarchyTest::TearDown();
    }
    std::string Root() const { return dir.Path().string() + "/Game"; }
    void Put(const std::string& relative, const std::vector<unsigned char>& bytes)
    {
        const std::string path = Root() + "/" + relative;
        // The folders must exist before the file can be written, and creating them again for a
        // second file does no harm.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    void StartFileSystem()
    {
        SFileSystemServices services;
        services.config = config;
        services.loadInfo = std::make_shared<CLoadInfo>();
        // A plain substring search stands in for regular expressions, so patterns are taken
        // literally here.
        services.regexMatch = [](const std::string& text, const std::string& pattern) {
            return text.find(pattern) != std::string::npos;
        };
        services.resourceState = [](const std::string&) { return 0; };
        fs = std::make_shared<CFileSystem>(services);
        // A failed ASSERT leaves this helper but not the test that called it; the services then
        // get no file system.
        ASSERT_TRUE(fs->Init(false, false));
        GetHierarchyServices().fileSystem = fs;
    }
    // A map with one child of the given name, as an XML document and as a binary twin.
    void WriteMap(const std::string& base, const std::string& xmlChild, const std::string& binChild)
    {
        auto source = CHierarchy::Create(false);
        source->CreateObjectByClassName(xmlChild, "CHTNode", nullptr);
        std::vector<unsigned char> xml;
        source->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(xml));
        // The tree is emptied between the two saves, so that the binary file holds just its own
        // child and not the XML one as well.
        source->Clear();
        source->CreateObjectByClassName(binChild, "CHTNode", nullptr);
        std::vector<unsigned char> bin;
        source->SaveBinary(std::make_shared<CMemoryStreamWriter>(bin));
        source->Shutdown();
        Put("levels/" + base + ".zullmap", xml);
        if (!binChild.empty())
            Put("levels/" + base + ".zullbin", bin);
    }
};

} // namespace

TEST_F(MapFileTest, GamePrefersTheTwinAndTheEditorTheDocument)
{
    WriteMap("hall", "FromXml", "FromBinary");
    StartFileSystem();
    h->Load("hall.zullmap", true);
    // Loading with the flag set names the hierarchy and its root after the file, without the
    // extension.
    EXPECT_EQ(h->GetName(), "hall");
    EXPECT_EQ(h->GetRoot()->GetName(), "hall");
    EXPECT_NE(h->FindObjectByPath("FromBinary"), nullptr);
    EXPECT_EQ(h->FindObjectByPath("FromXml"), nullptr);

    auto editor = CHierarchy::Create(true);
    editor->Load("hall.zullmap", true);
    EXPECT_NE(editor->FindObjectByPath("FromXml"), nullptr);
    editor->Shutdown();

    // Under a parent, without renaming or clearing.
    auto other = CHierarchy::Create(false);
    other->SetName("keep");
    auto holder = other->CreateObjectByClassName("Holder", "CHTNode", nullptr);
    other->LoadFile("hall.zullmap", holder);
    EXPECT_EQ(other->GetName(), "keep");
    EXPECT_NE(holder->FindChild("FromBinary"), nullptr);
    other->Shutdown();
}

TEST_F(MapFileTest, MissingOrDamagedFilesLoadNothing)
{
    // The document breaks off inside its first tag, so it can be found but not parsed.
    Put("levels/broken.zullmap", {'<', 'H', 'I', 'E'});
    StartFileSystem();
    Node("Kept");
    h->Load("none.zullmap", true);
    // The hierarchy takes the new name even though the file is missing, while its present objects
    // stay.
    EXPECT_EQ(h->GetName(), "none");
    EXPECT_NE(h->FindObjectByPath("Kept"), nullptr);
    h->Load("broken.zullmap", true);
    EXPECT_NE(h->FindObjectByPath("Kept"), nullptr);
}

TEST_F(MapFileTest, SavedDocumentReadsBack)
{
    // An empty second name means that no binary twin is written. The seed map also creates the
    // levels folder that the save below writes into.
    WriteMap("seed", "Seed", "");
    StartFileSystem();
    auto a = Node("Saved");
    a->m_count = 12;
    h->SetModified(true);
    h->SaveXmlFile("saved.zullmap", Root() + "/levels");
    EXPECT_FALSE(h->IsModified());
    // An editor hierarchy is used because it reads the XML document, which is the form just saved.
    auto back = CHierarchy::Create(true);
    // The saved file appeared after the file system was started, so its view of the folders is
    // rebuilt before loading.
    fs->Rebuild(nullptr);
    back->Load("saved.zullmap", true);
    auto saved = std::static_pointer_cast<CHTNode>(back->FindObjectByPath("Saved"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_count, 12);
    back->Shutdown();
}
