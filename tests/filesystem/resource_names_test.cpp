// Tests of resource name resolution: resource files by kind, movie descriptions chosen by device and
// quality, the load info's video extension, sound files, the atlas switch, the handler table and the report
// helpers.
#include "filesystem/resource_names.h"

#include "core/config.h"
#include "core/device_type_info.h"
#include "core/enum_tables.h"
#include "core/porting_manager.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;

namespace {

// GetVideoExtension returns the member itself, so a test can change the extension after the
// resolver was built and the next look-up sees the new value.
class VideoLoadInfo : public CLoadInfo {
public:
    std::string extension = "ogv";
    bool HasLanguages() const override { return true; }
    const std::string& GetVideoExtension() const override { return extension; }
};

// Each test gets its own Game folder and file system. The services member is a template: a test
// completes it with callbacks before it builds a CResourceNames from it, or hands it over again
// through SetServices.
struct ResourceFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::shared_ptr<CConfig> config;
    std::shared_ptr<CFileSystem> fileSystem;
    std::shared_ptr<IDeviceTypeInfo> device = CreateDeviceTypeInfo(7, "ipad", "iPad", {}, PLATFORM_IOS);
    SResourceNameServices services;

    void SetUp() override
    {
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", dir.Path().string() + "/Game");
        config->SetString("FileSystem.NoPacks", "1");
        // Two overrides fit the iPad, and the first in document order wins although its "IPAD"
        // differs in case from the names the device was made with; the capitalised root element is
        // accepted as well. The override without a device or quality must not act as a default.
        Put("intro.tovikmovie", "<Movie source=\"intro.ogv\">"
                                "<override device=\"IPAD\" source=\"intro_ipad.webm\"/>"
                                "<override device=\"ipad\" source=\"intro_second.webm\"/>"
                                "<override quality=\"low\" source=\"intro_low.ogv\"/>"
                                "<override source=\"no_attribute.ogv\"/>"
                                "<other device=\"ipad\" source=\"other.ogv\"/>"
                                "</Movie>");
        Put("nosource.tovikmovie", "<movie><override device=\"android\" source=\"x.ogv\"/></movie>");
        Put("wrong.tovikmovie", "<film source=\"wrong.ogv\"/>");
        Put("damaged.tovikmovie", "<movie source=\"d.ogv\"");
        Put("clip.ogv", "video");
        SFileSystemServices fsServices;
        fsServices.config = config;
        fileSystem = std::make_shared<CFileSystem>(fsServices);
        ASSERT_TRUE(fileSystem->Init(false, false));
        services.fileSystem = fileSystem;
        services.config = config;
        // The lambda reads the device member on each call, so a test can swap the device, or set
        // it to null, after the CResourceNames was built.
        services.device = [this] { return device; };
    }

    void Put(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(dir.Path() / "Game");
        TovikTest::WriteFile(dir.Path().string() + "/Game/" + name, bytes);
    }
};

} // namespace

TEST_F(ResourceFixture, ResourceFilesByKind)
{
    services.imageFrames = [](const std::string& name, std::vector<std::string>& frames) {
        // The image marker counts inside the name too, as the .bak after it shows, and the
        // callback is given the lower-case form.
        if (name != "anim/door.zullimage.bak")
            return false;
        frames = {"door_1.png", "door_2.png"};
        return true;
    };
    services.effectTextures = [](const std::string& name, std::vector<std::string>& textures) {
        // This assignment replaces the vector's content, yet the earlier entries of the caller's
        // list survive: the callback fills a vector of its own, which is appended afterwards.
        textures = {name + ".png", "spark.png"};
        return true;
    };
    CResourceNames names(services);
    // Results are appended: "kept" stays in front through five successful calls, and "spark.png"
    // appears twice because repeats are not removed. The refused names that follow add nothing, so
    // the list stays at nine entries.
    std::vector<std::string> list = {"kept"};
    EXPECT_TRUE(names.GetResourceFiles("Anim/Door.ZullImage.bak", list));
    EXPECT_TRUE(names.GetResourceFiles("Fire.TovikEffect", list));
    EXPECT_TRUE(names.GetResourceFiles("Intro.tovikmovie", list));
    EXPECT_TRUE(names.GetResourceFiles("Movies/Intro.WEBM", list));
    EXPECT_TRUE(names.GetResourceFiles("old.zull_effect", list));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "door_1.png", "door_2.png", "fire.tovikeffect.png",
                                              "spark.png", "intro_ipad.webm", "movies/intro.webm",
                                              "old.zull_effect.png", "spark.png"}));
    EXPECT_FALSE(names.GetResourceFiles("other.zullimage", list));
    EXPECT_FALSE(names.GetResourceFiles("picture.png", list));
    EXPECT_FALSE(names.GetResourceFiles("missing.tovikmovie", list));
    EXPECT_EQ(list.size(), 9u);

    CResourceNames bare(SResourceNameServices{});
    EXPECT_FALSE(bare.GetResourceFiles("a.zullimage", list));
    EXPECT_FALSE(bare.GetResourceFiles("a.tovikeffect", list));
}

TEST_F(ResourceFixture, MovieMarkersAreCaseSensitive)
{
    // The first two paths name a movies folder that holds no description, so neither resolves, and
    // the failure leaves the output alone. GetResourceFiles accepts the same name because it falls
    // back to the movie file itself.
    CResourceNames names(services);
    std::string out = "unchanged";
    EXPECT_FALSE(names.ResolveMovieSource("Movies/Intro.WEBM", out, kMovieSelectByDevice));
    EXPECT_FALSE(names.ResolveMovieSource("movies/intro.webm", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "unchanged");
    // A movie file with a description of the same base name resolves through it.
    EXPECT_TRUE(names.ResolveMovieSource("intro.webm", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "intro_ipad.webm");
}

TEST_F(ResourceFixture, OverridesByDeviceAndQuality)
{
    CResourceNames names(services);
    struct Case {
        const char* name;
        int selection;
        bool result;
        const char* source;
    };
    // Selection 1 picks the "low" override. Neither 3 nor 99 finds an override here, so both fall
    // back to the root's source and still succeed.
    const Case cases[] = {
        {"intro.tovikmovie", kMovieSelectByDevice, true, "intro_ipad.webm"},
        {"intro.tovikmovie", 1, true, "intro_low.ogv"},
        {"intro.tovikmovie", 3, true, "intro.ogv"},
        {"intro.tovikmovie", 99, true, "intro.ogv"},
        {"nosource.tovikmovie", kMovieSelectByDevice, true, ""},
        {"wrong.tovikmovie", kMovieSelectByDevice, false, "before"},
        {"damaged.tovikmovie", kMovieSelectByDevice, false, "before"},
        {"missing.tovikmovie", kMovieSelectByDevice, false, "before"},
    };
    for (const Case& c : cases) {
        std::string out = "before";
        EXPECT_EQ(names.ResolveMovieSource(c.name, out, c.selection), c.result)
            << c.name << " " << c.selection;
        EXPECT_EQ(out, c.source) << c.name << " " << c.selection;
    }
    device = CreateDeviceTypeInfo(8, "android", "Android", {}, PLATFORM_ANDROID);
    std::string out;
    EXPECT_TRUE(names.ResolveMovieSource("intro.tovikmovie", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "intro.ogv");
    EXPECT_TRUE(names.ResolveMovieSource("nosource.tovikmovie", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "x.ogv");
    // Without a device even a choice by quality ignores the overrides: selection 1 gave
    // intro_low.ogv above and now gives the root's source.
    device = nullptr;
    EXPECT_TRUE(names.ResolveMovieSource("intro.tovikmovie", out, 1));
    EXPECT_EQ(out, "intro.ogv");
}

TEST_F(ResourceFixture, TheLoadInfoVideoExtensionStandsInForAMissingDescription)
{
    // When the description is missing, the resolver swaps the name's extension for the load info's
    // and reports whether that file exists. The output is written even on failure here: "gone.ogv"
    // comes back with false, so a caller has to look at the result and not at the string.
    auto loadInfo = std::make_shared<VideoLoadInfo>();
    services.loadInfo = loadInfo;
    CResourceNames names(services);
    std::string out;
    EXPECT_TRUE(names.ResolveMovieSource("clip.tovikmovie", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "clip.ogv");
    EXPECT_FALSE(names.ResolveMovieSource("gone.tovikmovie", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "gone.ogv");
    // A description that exists is read as usual.
    EXPECT_TRUE(names.ResolveMovieSource("intro.tovikmovie", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "intro_ipad.webm");
    loadInfo->extension = "webm";
    EXPECT_FALSE(names.ResolveMovieSource("clip.tovikmovie", out, kMovieSelectByDevice));
    EXPECT_EQ(out, "clip.webm");
}

TEST_F(ResourceFixture, SoundFilesNeedTheSoundManagerAndTheExactExtension)
{
    CResourceNames names(services);
    std::vector<std::string> list;
    EXPECT_FALSE(names.GetSoundFiles("door.snd", list));
    services.soundFiles = [](const std::string& name, std::vector<std::string>& files) {
        files.push_back(name + ".ogg");
    };
    // The first call ran without the callback and answered false. The callback returns nothing and
    // so cannot report a failure; what decides is that it is set and that the extension matches in
    // exact case.
    names.SetServices(services);
    EXPECT_TRUE(names.GetSoundFiles("door.snd", list));
    EXPECT_FALSE(names.GetSoundFiles("door.SND", list));
    EXPECT_EQ(list, (std::vector<std::string>{"door.snd.ogg"}));
}

TEST_F(ResourceFixture, UseAtlasStoresFalseWhenMissing)
{
    CResourceNames names(services);
    EXPECT_FALSE(names.UseAtlas());
    bool stored = true;
    EXPECT_TRUE(config->GetBool("UseAtlas", stored));
    EXPECT_FALSE(stored);
    config->SetBool("UseAtlas", true);
    EXPECT_TRUE(names.UseAtlas());
}

TEST_F(ResourceFixture, ThePortingManagerIsMadeOnce)
{
    CResourceNames names(services);
    auto first = names.GetPortingManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(names.GetPortingManager(), first);
}

TEST(ResourceHandlers, RegistrationsAreKeptByName)
{
    // The handler table outlives the test and keeps bare pointers, so the handlers are static. It
    // is shared by the whole process: the null check below holds only while nothing has been
    // registered before.
    static int a = 0;
    static int b = 0;
    RegisterResourceHandler("", &a);
    RegisterResourceHandler("images", nullptr);
    EXPECT_EQ(GetResourceHandlers(), nullptr);
    // Names are case-sensitive, which gives two entries, and registering a name again replaces its
    // handler: "images" ends with b.
    RegisterResourceHandler("images", &a);
    RegisterResourceHandler("Images", &b);
    RegisterResourceHandler("images", &b);
    ASSERT_NE(GetResourceHandlers(), nullptr);
    EXPECT_EQ(GetResourceHandlers()->size(), 2u);
    EXPECT_EQ(GetResourceHandlers()->at("images"), &b);
}

TEST(ResourceNameTables, NamesIndexesAndReplacement)
{
    EXPECT_EQ(GetTextureQualityName(7), "Unknown");
    EXPECT_EQ(GetSoundCategoryName(3), "Unknown");
    EXPECT_EQ(GetMovieQualityName(4), "VeryHigh");
    // The answer is the category plus one, and 9 gets the same answer as 0.
    EXPECT_EQ(GetAtlasCategoryIndex(0), 1);
    EXPECT_EQ(GetAtlasCategoryIndex(2), 3);
    EXPECT_EQ(GetAtlasCategoryIndex(3), 4);
    EXPECT_EQ(GetAtlasCategoryIndex(9), 1);

    std::string text = "a,b;c,,d";
    ReplaceAnyOf(text, ",;", "_");
    EXPECT_EQ(text, "a_b_c__d");
    text = "a,b,";
    // Inserted text is not scanned again; otherwise a replacement that holds the searched comma
    // would never come to an end.
    ReplaceAnyOf(text, ",", ",,");
    EXPECT_EQ(text, "a,,b,,");
    text = "x.y";
    ReplaceAnyOf(text, ".", "");
    EXPECT_EQ(text, "xy");
    ReplaceAnyOf(text, "", "_");
    EXPECT_EQ(text, "xy");
}
