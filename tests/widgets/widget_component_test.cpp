// Widget components: the owner widget, the hit-map file names, and the generation of a hit-map file from
// a picture through the file system.
#include "widget_test_fixture.h"

#include "core/config.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "reflection/property.h"
#include "support/test_support.h"
#include "widgets/widget_component.h"

#define STB_IMAGE_WRITE_STATIC
#include "support/stb_image_write_impl.h"

#include <cstring>
#include <filesystem>

using namespace Tovik;
using namespace TovikTest;

namespace {

TEST(HitmapFileName, ReplacesTheImageExtensionAndFoldsCase)
{
    // The extension is matched without regard to case and replaced where it stands, even with more
    // text after it: "ui/a.png.bak" keeps its ".bak". Other extensions, and names with nothing
    // between the folder and the point, give an empty result.
    struct Case {
        const char* image;
        const char* hitmap;
        bool png;
    } cases[] = {
        {"ui/Door.PNG", "ui/door_hitmap.bmp", true},
        {"images/Door.png", "images/door_hitmap.bmp", true},
        {"ui/a.png.bak", "ui/a_hitmap.bmp.bak", true},
        {"Sky.dds", "sky_hitmap.bmp", false},
        {"photo.jpg", "", false},
        {".png", "", false}, // nothing before the point
        {"a/.png", "", false},
    };
    for (const auto& c : cases) {
        bool png = false;
        EXPECT_EQ(MakeHitmapFileName(c.image, png), c.hitmap) << c.image;
        // The png flag has a meaning only when a name came back, so it is not checked for the
        // refused images.
        if (*c.hitmap) {
            EXPECT_EQ(png, c.png) << c.image;
        }
    }
}

TEST_F(WidgetTest, ComponentClassesAreRegistered)
{
    auto base = CWidgetComponent::GetStaticClass();
    EXPECT_EQ(base->GetClassFlags(), 4u);
    EXPECT_EQ(base->GetBaseClass(), CHierarchyObject::GetStaticClass());
    EXPECT_EQ(base->GetOwnFieldCount(), 0u);
    auto cls = CWidgetHitmapComponent::GetStaticClass();
    EXPECT_EQ(cls->GetClassFlags(), 0u);
    // The whole list is compared, so adding, renaming or reordering a field fails here. Tests
    // below look the fields up by these exact names.
    std::vector<std::string> fields;
    for (unsigned i = 0; i < cls->GetOwnFieldCount(); ++i)
        fields.push_back(cls->GetOwnField(i)->GetName());
    EXPECT_EQ(fields, (std::vector<std::string>{"Generate hitmap", "Generate hitmap now",
                                                "Generation quality", "Hitmap generation base"}));
    EXPECT_TRUE(cls->FindFieldByName("Generate hitmap now", "")->GetFlags() & FIELD_ACTION_BUTTON);
    EXPECT_TRUE(cls->FindFieldByName("Hitmap generation base", "")->GetFlags() & FIELD_FILE_NAME);
}

TEST_F(WidgetTest, ComponentFindsItsWidgetAsParentOrGrandparent)
{
    auto w = Widget("w");
    // The cast is unchecked, so the class name in the call must match the type it is cast to.
    auto direct = std::static_pointer_cast<CWidgetHitmapComponent>(
        h->CreateObjectByClassName("c1", "CWidgetHitmapComponent", w));
    EXPECT_EQ(direct->GetOwnerWidget(), w);
    // A component may sit directly under its widget or one level down in a list object. The list
    // is not a widget itself, so the search has to go on to its parent.
    auto list = h->CreateObjectByClassName("WidgetComponents", "CWTAction", w);
    auto listed = std::static_pointer_cast<CWidgetHitmapComponent>(
        h->CreateObjectByClassName("c2", "CWidgetHitmapComponent", list));
    EXPECT_EQ(listed->GetOwnerWidget(), w);
    auto alone = std::static_pointer_cast<CWidgetHitmapComponent>(
        h->CreateObjectByClassName("c3", "CWidgetHitmapComponent", nullptr));
    // With no widget above it, a component reports null, and callers must be ready for that.
    EXPECT_EQ(alone->GetOwnerWidget(), nullptr);
}

class HitmapGenerationTest : public WidgetTest {
protected:
    TempDir dir;
    std::shared_ptr<CConfig> config;
    std::shared_ptr<CFileSystem> fs;
    std::shared_ptr<CWTWidget> w;
    std::shared_ptr<CWidgetHitmapComponent> c;

    void SetUp() override
    {
        WidgetTest::SetUp();
        // A 100 x 60 picture whose left 40 columns are opaque.
        std::vector<unsigned char> rgba(100 * 60 * 4, 0);
        // Only the alpha byte, the last of each four, is set: pixel (1, 0) has it at byte 7. The
        // colours are 0 everywhere, so the hit map can come from nothing but the alpha.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 40; ++x)
                rgba[size_t((y * 100 + x) * 4 + 3)] = 255;
        std::string png;
        // The encoder hands its output to the callback, which appends to the string passed as
        // context, so the result is right whether it comes in one piece or several. The last
        // argument is the row length in bytes, 400.
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
            },
            &png, 100, 60, 4, rgba.data(), 100 * 4);
        // The pictures are on disk before the file system is initialised, so it can find them
        // whenever it looks through the root.
        Put("ui/Door.png", png);
        Put("ui/photo.jpg", "not really");
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", Root());
        config->SetString("FileSystem.NoPacks", "1");
        SFileSystemServices services;
        services.config = config;
        services.loadInfo = std::make_shared<CLoadInfo>();
        // A plain substring search stands in for real pattern matching, so patterns with special
        // characters would not work in this fixture.
        services.regexMatch = [](const std::string& text, const std::string& pattern) {
            return text.find(pattern) != std::string::npos;
        };
        services.resourceState = [](const std::string&) { return 0; };
        fs = std::make_shared<CFileSystem>(services);
        ASSERT_TRUE(fs->Init(false, false));
        // The services outlive a single test. TearDown takes the file system out again, or the
        // next test would run with one rooted in this test's folder.
        GetHierarchyServices().fileSystem = fs;

        w = Widget("w");
        c = std::static_pointer_cast<CWidgetHitmapComponent>(
            h->CreateObjectByClassName("c", "CWidgetHitmapComponent", w));
    }
    void TearDown() override
    {
        GetHierarchyServices().fileSystem.reset();
        WidgetTest::TearDown();
    }
    std::string Root() const { return dir.Path().string() + "/Game"; }
    void Put(const std::string& relative, const std::string& bytes)
    {
        const std::string path = Root() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, bytes);
    }
    void PressGenerateNow()
    {
        // Stands in for the button in the editor: the component is only told that the field
        // changed, and no value is written.
        c->OnPropertyChanged(
            CWidgetHitmapComponent::GetStaticClass()->FindFieldByName("Generate hitmap now", ""));
    }
    static uint32_t U32(const std::string& b, size_t at)
    {
        // Copying the bytes allows offsets that are not aligned, such as 2. The value is taken in
        // the machine's own byte order, which fits BMP on little-endian machines. Nothing checks
        // the length, so callers test the size first.
        uint32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
};

TEST_F(HitmapGenerationTest, PressingGenerateWritesTheHalfSizeHitMapBesideThePicture)
{
    // The name has no folder and a different case from ui/Door.png on disk, so the lookup must
    // find the picture by its bare name, ignoring case.
    c->m_BaseImage = "Door.PNG";
    PressGenerateNow();
    EXPECT_FALSE(c->m_Generate);
    EXPECT_EQ(w->GetHitmapFile(), "door_hitmap.bmp");
    // The widget must be told of the new file exactly once.
    EXPECT_EQ(w->Changes("Hitmap file"), 1);
    const std::string path = Root() + "/ui/door_hitmap.bmp";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string b = ReadFile(path);
    // At one bit per pixel, 50 pixels take 7 bytes, padded to 8. 30 rows make 240 bytes, and the
    // headers with a palette of two colours add 14 + 40 + 8 = 62, giving 302.
    ASSERT_EQ(b.size(), 302u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(U32(b, 2), 302u);
    EXPECT_EQ(U32(b, 18), 50u);
    // A negative height in a BMP means that the rows run from top to bottom, so the first row in
    // the file is the top of the picture.
    EXPECT_EQ(int32_t(U32(b, 22)), -30);
    EXPECT_EQ(U32(b, 34), 240u);
    // The opaque part is there (grown a little); the far right is clear.
    const uint8_t firstRow0 = uint8_t(b[62]);
    // Byte 6 of a row holds pixels 48 and 49. The opaque part ends at 40 / 2 = 20, so even after
    // growing it must not reach them.
    const uint8_t lastByteRow0 = uint8_t(b[62 + 6]);
    EXPECT_EQ(firstRow0 & 0x80, 0x80);
    EXPECT_EQ(lastByteRow0, 0);
}

TEST_F(HitmapGenerationTest, PanelTextureIsTheDefaultBase)
{
    auto panel = std::static_pointer_cast<CWidget>(h->CreateObjectByClassName("p", "CPanel", nullptr));
    ASSERT_TRUE(panel);
    auto texture = panel->FindProperty("Texture Name", "");
    ASSERT_TRUE(texture);
    // The component's own base picture is left unset here, so the name has to come from the
    // panel's texture.
    texture->SetString("Door.PNG");
    auto component = std::static_pointer_cast<CWidgetHitmapComponent>(
        h->CreateObjectByClassName("c", "CWidgetHitmapComponent", panel));
    component->OnPropertyChanged(
        CWidgetHitmapComponent::GetStaticClass()->FindFieldByName("Generate hitmap now", ""));
    EXPECT_EQ(panel->GetHitmapFile(), "door_hitmap.bmp");
    EXPECT_FALSE(component->FindProperty("Generate hitmap", "")->AsBool());
    EXPECT_TRUE(std::filesystem::exists(Root() + "/ui/door_hitmap.bmp"));
}

TEST_F(HitmapGenerationTest, FullQualityAndTheSwitchFieldGenerateToo)
{
    c->m_BaseImage = "Door.png";
    c->m_Quality = 1;
    auto property = c->FindProperty("Generate hitmap", "");
    ASSERT_TRUE(property);
    // Setting the switch through its property reports the change, and that starts the generation.
    // The switch then falls back to false, ready for the next use.
    property->SetBool(true);
    EXPECT_FALSE(c->m_Generate);
    const std::string b = ReadFile(Root() + "/ui/door_hitmap.bmp");
    // The headers are 62 bytes long, so this makes the reads at 18 and 22 stay inside the string.
    ASSERT_GE(b.size(), 62u);
    EXPECT_EQ(U32(b, 18), 100u);
    EXPECT_EQ(int32_t(U32(b, 22)), -60);
}

TEST_F(HitmapGenerationTest, UnusableSourcesWriteNothingAndKeepTheHitmapFile)
{
    // An earlier name is set first, so the test can tell a hit map that was left alone from one
    // that was cleared.
    w->SetHitmapFile("old_hitmap.bmp");
    for (const char* base : {"photo.jpg", "missing.png", ""}) {
        c->m_BaseImage = base;
        PressGenerateNow();
        // The switch is cleared after a failure too, so it does not stay pressed.
        EXPECT_FALSE(c->m_Generate) << base;
        EXPECT_EQ(w->GetHitmapFile(), "old_hitmap.bmp") << base;
    }
    EXPECT_FALSE(std::filesystem::exists(Root() + "/ui/door_hitmap.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/ui/photo_hitmap.bmp"));
}

TEST_F(HitmapGenerationTest, AnotherFieldChangeDoesNotGenerate)
{
    c->m_BaseImage = "Door.png";
    // Written straight to the field, so no change is reported. A generation would clear the
    // switch; finding it still true shows that the quality change started none.
    c->m_Generate = true;
    c->OnPropertyChanged(CWidgetHitmapComponent::GetStaticClass()->FindFieldByName("Generation quality", ""));
    EXPECT_TRUE(c->m_Generate);
    EXPECT_TRUE(w->GetHitmapFile().empty());
}

} // namespace
