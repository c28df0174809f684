// Tests of the load info: the XML and binary readers, the name lookups and damaged binary files.
#include "filesystem/load_info.h"

#include "core/porting_manager.h"
#include "core/stream_memory.h"
#include "core/xml.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

// Swaps the process-wide engine device for "windows" during each test and puts the earlier one
// back, so tests that depend on which device matches don't disturb the others.
struct LoadInfoFixture : ::testing::Test {
    // Read while the fixture is constructed, which gtest does before SetUp, so it holds the device
    // from before the swap. TearDown can therefore restore it even after a test has set the device
    // to null.
    DeviceTypePtr saved = GetEngineDevice();
    void SetUp() override { SetEngineDevice(CPortingManager().GetDeviceTypeByName("windows")); }
    void TearDown() override { SetEngineDevice(saved); }

    static std::shared_ptr<IXMLNode> Xml(const std::string& text)
    {
        auto stream =
            std::make_shared<CMemoryStreamReader>(text.data(), static_cast<unsigned>(text.size()), "x");
        auto root = CreateXmlNode();
        root->Load(stream, 0);
        return root;
    }
};

// Builds the binary form.
struct Binary {
    // Builder whose calls chain and append to one growing byte vector, so the order of the calls
    // is the order of the fields in the file.
    std::vector<unsigned char> data;
    // T decides how many bytes are written, so the tests go through the named wrappers: a bare
    // literal 0 would go out as an int and "en" as a char array.
    template <typename T> Binary& Put(const T& value)
    {
        CMemoryStreamWriter out(data);
        out.Write(value);
        return *this;
    }
    Binary& U32(uint32_t v) { return Put(v); }
    Binary& Str(const std::string& s) { return Put(s); }
    Binary& Float(float f) { return Put(f); }
    // Writes the count, then the strings; an empty list is just the number 0.
    Binary& List(const std::vector<std::string>& list)
    {
        U32(static_cast<uint32_t>(list.size()));
        for (const auto& s : list)
            Str(s);
        return *this;
    }
    // Adds no length of its own, so a device record needs its size written with U32 first.
    Binary& Raw(const std::vector<unsigned char>& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The reader gets a pointer into data, so keep the Binary alive and unchanged while loading. A
    // temporary in the call's argument is enough, as it lasts until the whole expression ends.
    std::shared_ptr<IStreamReader> Stream() const
    {
        return std::make_shared<CMemoryStreamReader>(data.data(), static_cast<unsigned>(data.size()), "bin");
    }
};

// Body of one device record in the order the loader reads it. The text marks the packages, texts
// and font description, so a test can tell from the loaded values which record was taken.
std::vector<unsigned char> Record(const std::string& text, const std::vector<float>& zoom)
{
    Binary b;
    b.List({"Game", text}).List({"Game"}).List({text + ".xml"}).Str("fonts." + text).Str("ogv").U32(2);
    // The zoom block is prefixed with its size in bytes, not its number of factors: nine factors
    // give 36, two give 8.
    b.U32(static_cast<uint32_t>(zoom.size() * 4));
    for (float f : zoom)
        b.Float(f);
    return b.data;
}

} // namespace

TEST(LoadInfoNames, Lookups)
{
    EXPECT_EQ(GetSceneTypeByName("HO"), 1u);
    EXPECT_EQ(GetSceneTypeByName("Unspecified"), 8u);
    // Matching is case-sensitive: "ho" isn't "HO" and gets 8, the same answer as "Unspecified".
    EXPECT_EQ(GetSceneTypeByName("ho"), 8u);
    EXPECT_EQ(GetAtlasFormatByName("ETC1"), 5u);
    EXPECT_EQ(GetAtlasFormatByName("Unknown"), 7u);
    EXPECT_EQ(GetTextureContainerByName("PKM"), 2u);
    EXPECT_EQ(GetTextureContainerByName("Unknown"), 4u);
    EXPECT_EQ(GetSoundCategoryByName("Music"), 2u);
    EXPECT_STREQ(GetVideoContainerExtension(1), "webm");
    EXPECT_STREQ(GetVideoContainerExtension(5), "Unknown");
    CLoadInfo info;
    EXPECT_EQ(info.GetAtlasFormat(), 7u);
    // Scenes run from 0 to 8 in these tests; 9 lies past them and gets the neutral factor 1.
    EXPECT_EQ(info.GetZoomFactor(9), 1.0f);
    EXPECT_FALSE(info.HasLanguages());
}

TEST_F(LoadInfoFixture, XmlChoosesTheLastMatchingDevice)
{
    CLoadInfo info;
    EXPECT_TRUE(info.LoadXml(Xml(
        "<root><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/><lang name=\"de\" packs=\"\"/>"
        "</languages>"
        "<device name=\"windows\" packages=\"A\"/>"
        "<device name=\"ipad\" packages=\"I\"/>"
        "<device name=\"windows\" packages=\"Game,,Extra\" loc_packages=\"Game\" atlases=\"a1\" "
        "texts=\"text.xml\" "
        "fontdesc=\"fonts.zullfont\" video_ext=\"ogv\" atlas_fmt=\"OGL8888\">"
        "<zoom scene=\"HO\" factor=\"1.8\"/><zoom scene=\"nothing\" factor=\"2.5\"/></device></root>")));
    ASSERT_EQ(info.GetLanguages().size(), 2u);
    // The blank after the comma is trimmed from the second pack name.
    EXPECT_EQ(info.GetLanguages().at("en"), (std::vector<std::string>{"Game.zul", "Game_en.zul"}));
    EXPECT_TRUE(info.GetLanguages().at("de").empty());
    // An empty item between two commas is kept as an empty name, while the wholly empty packs
    // attribute above gives an empty list.
    EXPECT_EQ(info.GetPackages(), (std::vector<std::string>{"Game", "", "Extra"}));
    EXPECT_EQ(info.GetAtlases().size(), 1u);
    EXPECT_EQ(info.GetFontDescription(), "fonts.zullfont");
    EXPECT_EQ(info.GetVideoExtension(), "ogv");
    EXPECT_EQ(info.GetAtlasFormat(), 4u);
    EXPECT_FLOAT_EQ(info.GetZoomFactor(1), 1.8f);
    // The scene name "nothing" is unknown and resolves to 8, so its factor lands there instead of
    // being dropped.
    EXPECT_FLOAT_EQ(info.GetZoomFactor(8), 2.5f);
    EXPECT_FLOAT_EQ(info.GetZoomFactor(0), 1.0f);
}

TEST_F(LoadInfoFixture, XmlFallbacksAndFailures)
{
    CLoadInfo info;
    // False doesn't mean untouched here: with no "windows" entry the last device, "mac", is still
    // loaded, and its packages are checked next.
    EXPECT_FALSE(info.LoadXml(
        Xml("<r><device name=\"ipad\" packages=\"I\"/><device name=\"mac\" packages=\"M\"/></r>")));
    EXPECT_EQ(info.GetPackages(), (std::vector<std::string>{"M"}));

    CLoadInfo noDevice;
    // Languages are kept even though the document has no device and the load reports false.
    EXPECT_FALSE(noDevice.LoadXml(Xml("<r><languages><lang name=\"en\" packs=\"a\"/></languages></r>")));
    EXPECT_TRUE(noDevice.HasLanguages());
    EXPECT_TRUE(noDevice.GetPackages().empty());

    SetEngineDevice(nullptr);
    CLoadInfo withoutDevice;
    EXPECT_FALSE(withoutDevice.LoadXml(Xml("<r><languages/><device name=\"x\"/></r>")));
    EXPECT_FALSE(withoutDevice.LoadBinary(Binary().U32(0).U32(0).U32(0).Stream()));
}

// Unlike the XML reader, which takes the last matching device, the binary reader takes the first,
// and its fallback to the last record counts as success.
TEST_F(LoadInfoFixture, BinaryTakesTheFirstMatchOrTheLast)
{
    const auto a = Record("first", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const auto b = Record("second", {2, 2, 2, 2, 2, 2, 2, 2, 2});
    const auto c = Record("last", {3, 4});
    Binary file;
    // A leading number, one language with its pack list, then the count of device records. The
    // leading number isn't tied to one value: 7 loads here and 0 below.
    file.U32(7).U32(1).Str("en").List({"Game.zul"}).U32(3);
    file.Str("ipad").U32(static_cast<uint32_t>(b.size())).Raw(b);
    file.Str("windows").U32(static_cast<uint32_t>(a.size())).Raw(a);
    file.Str("windows").U32(static_cast<uint32_t>(b.size())).Raw(b);
    CLoadInfo info;
    EXPECT_TRUE(info.LoadBinary(file.Stream()));
    EXPECT_TRUE(info.HasLanguages());
    EXPECT_EQ(info.GetPackages(), (std::vector<std::string>{"Game", "first"}));
    EXPECT_EQ(info.GetTexts(), (std::vector<std::string>{"first.xml"}));
    EXPECT_EQ(info.GetFontDescription(), "fonts.first");
    EXPECT_EQ(info.GetAtlasFormat(), 2u);
    // Tells the two "windows" records apart: the first ends in 9, the second would give 2.
    EXPECT_FLOAT_EQ(info.GetZoomFactor(8), 9.0f);

    Binary other;
    other.U32(0).U32(0).U32(2);
    other.Str("ipad").U32(static_cast<uint32_t>(b.size())).Raw(b);
    other.Str("mac").U32(static_cast<uint32_t>(c.size())).Raw(c);
    CLoadInfo fallback;
    EXPECT_TRUE(fallback.LoadBinary(other.Stream()));
    EXPECT_EQ(fallback.GetPackages()[1], "last");
    EXPECT_FLOAT_EQ(fallback.GetZoomFactor(0), 3.0f);
    EXPECT_FLOAT_EQ(fallback.GetZoomFactor(1), 4.0f);
    // The fallback record holds 8 bytes of factors, which fill scenes 0 and 1; scene 2 keeps its
    // default.
    EXPECT_FLOAT_EQ(fallback.GetZoomFactor(2), 1.0f);

    CLoadInfo none;
    EXPECT_FALSE(none.LoadBinary(Binary().U32(0).U32(0).U32(0).Stream()));

    // A record with an empty zoom block loads and keeps the factors.
    const auto empty = Record("nozoom", {});
    Binary noZoom;
    noZoom.U32(0).U32(0).U32(1).Str("windows").U32(static_cast<uint32_t>(empty.size())).Raw(empty);
    CLoadInfo unzoomed;
    EXPECT_TRUE(unzoomed.LoadBinary(noZoom.Stream()));
    EXPECT_EQ(unzoomed.GetPackages()[1], "nozoom");
    for (uint32_t scene = 0; scene < 9; ++scene)
        EXPECT_FLOAT_EQ(unzoomed.GetZoomFactor(scene), 1.0f) << scene;
}

TEST_F(LoadInfoFixture, DamagedBinaryChangesNothing)
{
    const auto a = Record("first", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        const char* what;
        Binary file;
    };
    std::vector<Case> cases;
    // Each case is added first and its bytes are then written through back(), fetched anew because
    // push_back may move the elements.
    cases.push_back({"huge language count", Binary()});
    cases.back().file.U32(0).U32(0x7FFFFFFF);
    cases.push_back({"huge pack list", Binary()});
    cases.back().file.U32(0).U32(1).Str("en").U32(0x40000000);
    cases.push_back({"huge string", Binary()});
    cases.back().file.U32(0).U32(1).U32(0xFFFFFFF0);
    cases.push_back({"huge device count", Binary()});
    cases.back().file.U32(0).U32(0).U32(0x10000000);
    cases.push_back({"record size beyond the file", Binary()});
    // The record itself is whole, but its stated size runs far past the end of the stream.
    cases.back().file.U32(0).U32(0).U32(1).Str("windows").U32(100000).Raw(a);
    cases.push_back({"record cut short", Binary()});
    {
        auto cut = a;
        // Drops 10 of the 36 zoom bytes. The size written below matches the shortened record, so
        // only the zoom block's own count, still 36, disagrees with the 26 bytes left.
        cut.resize(cut.size() - 10);
        cases.back().file.U32(0).U32(0).U32(1).Str("windows").U32(static_cast<uint32_t>(cut.size())).Raw(cut);
    }
    cases.push_back({"zoom block beyond the record", Binary()});
    {
        Binary r;
        // Every field before the zoom block is valid and empty, so the load has to fail on the
        // block's size alone.
        r.List({}).List({}).List({}).Str("").Str("").U32(0).U32(0x7FFFFFFF);
        const auto& bytes = r.data;
        cases.back()
            .file.U32(0)
            .U32(0)
            .U32(1)
            .Str("windows")
            .U32(static_cast<uint32_t>(bytes.size()))
            .Raw(bytes);
    }
    for (Case& c : cases) {
        // A fresh object for each case, so the empty results below can't come from an earlier one.
        CLoadInfo info;
        EXPECT_FALSE(info.LoadBinary(c.file.Stream())) << c.what;
        EXPECT_FALSE(info.HasLanguages()) << c.what;
        EXPECT_TRUE(info.GetPackages().empty()) << c.what;
    }
}

TEST(LoadInfoBuild, ResourceSetForThePlatform)
{
    SBuildResourceSet pc;
    pc.supportedDevices = {"windows", "macosx"};
    pc.textFiles = {"text.xml"};
    pc.fontsDefinitionsFile = "fonts.zullfont";
    pc.videoContainer = 1;
    pc.maxZoomFactors[1] = 1.5f;
    SBuildResourceSet phone;
    phone.supportedDevices = {"iphone"};
    phone.useCustomMultivalueGroups = true;
    phone.customMultivalueGroups = {"phone"};
    phone.videoContainer = 4;

    CLoadInfo none;
    // Without resource sets there's nothing to choose from: the load fails and no language is
    // registered.
    EXPECT_FALSE(none.LoadFromResourceSets({}, {}, nullptr, nullptr));
    EXPECT_FALSE(none.HasLanguages());

    CLoadInfo info;
    EXPECT_TRUE(info.LoadFromResourceSets({phone, pc}, {"hd"}, nullptr, nullptr));
    EXPECT_TRUE(info.HasLanguages());
    // With a null language the localized package comes out as "Game_en".
    EXPECT_EQ(info.GetLocalizedPackages(), (std::vector<std::string>{"Game_en"}));
    EXPECT_EQ(info.GetPackages(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(info.GetVideoExtension(), "webm");
    EXPECT_FLOAT_EQ(info.GetZoomFactor(1), 1.5f);
    // pc leaves useCustomMultivalueGroups unset, so the groups passed to the call are used; phone
    // sets it, and its own "phone" replaces "hd" in the fallback below.
    EXPECT_EQ(info.GetMultivalueGroups(), (std::vector<std::string>{"hd"}));
    EXPECT_EQ(info.GetAtlasFormat(), 7u);

    // No set supports the device: the last one is used.
    CLoadInfo fallback;
    EXPECT_TRUE(fallback.LoadFromResourceSets({pc, phone}, {"hd"}, "ipad", "de"));
    EXPECT_EQ(fallback.GetMultivalueGroups(), (std::vector<std::string>{"phone"}));
    // phone's container number 4 has no extension of its own, whereas pc's 1 gives "webm".
    EXPECT_EQ(fallback.GetVideoExtension(), "Unknown");
    EXPECT_EQ(fallback.GetLanguages().count("de"), 1u);
}
