// Tests of the font registry over fixture definition files: attribute reading, redefinitions, language
// blocks, the device's scale and file, registry edits, character sets, keys and the gensize copy.
#include "filesystem/font_desc.h"

#include "core/config.h"
#include "core/device_type_info.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_editor.h"
#include "filesystem/locale_system.h"
#include "platform/log.h"
#include "support/log_counter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tovik;

namespace {

// Kept at namespace scope because the sink is passed to SetLogSink as a plain function and has no
// object to count into. A test must set it to zero before installing the sink.
int g_fontErrors = 0;
void CountFontErrors(const void*, int level, const char*, int, const char* function, const char*)
{
    // The match is on the exact function name carried by the log line, so a rename on the logging
    // side would leave the count at zero and fail the expected total.
    if (level == LOG_ERROR && std::string(function) == "CZull::LoadFontFile")
        ++g_fontErrors;
}

// The objects handed to the registry as services are also held here, so a test can still change
// the configuration or the localisation texts after Make has returned. A second Make replaces
// fileSystem, device and locale, while config stays the same for the whole test.
struct FontFixture : ::testing::Test {
    TovikTest::TempDir dir;
    std::shared_ptr<CConfig> config;
    std::shared_ptr<CFileSystem> fileSystem;
    std::shared_ptr<IDeviceTypeInfo> device;
    std::shared_ptr<CLocaleSystem> locale;

    void SetUp() override
    {
        // The fixture never writes the file named here, so the settings the tests rely on come
        // from the SetString calls.
        config = std::make_shared<CConfig>(dir.File("no_config").c_str());
        config->SetString("FileSystem.RootPaths", dir.Path().string() + "/Game");
        config->SetString("FileSystem.NoPacks", "1");
        // The engine's own description. LoadFonts brings it in beside whatever else is loaded,
        // which is why "base" and "menu" turn up in the expected name lists. Both fonts have size
        // 10, so their gensize is 10 at scale 1.
        Put("zull.zullfont", "<fontscript><font name=\"Base\" source=\"base.ttf\" size=\"10\"/>"
                             "<font name=\"menu\" source=\"base.ttf\" size=\"10\"/></fontscript>");
    }

    void Put(const std::string& name, const std::string& bytes)
    {
        // An existing folder is no error here, so Put can be called repeatedly, and a second call
        // with the same name replaces the file's content.
        std::filesystem::create_directories(dir.Path() / "Game");
        TovikTest::WriteFile(dir.Path().string() + "/Game/" + name, bytes);
    }

    CFontRegistry Make(const std::string& deviceName = "windows")
    {
        SFileSystemServices services;
        services.config = config;
        fileSystem = std::make_shared<CFileSystem>(services);
        EXPECT_TRUE(fileSystem->Init(false, false));
        device = CreateDeviceTypeInfo(1, deviceName, deviceName, {}, PLATFORM_WINDOWS);
        SLocaleServices localeServices;
        localeServices.fileSystem = fileSystem;
        locale = CLocaleSystem::Create(localeServices);
        // The three bytes are the UTF-8 form of U+20AC, a character far outside the general range
        // the fonts receive. Finding it in a font's set therefore proves that the localisation
        // texts were read.
        locale->GetEditor()->ReplaceTexts({{"EURO", "\xE2\x82\xAC"}});
        SFontServices fontServices;
        fontServices.fileSystem = fileSystem;
        fontServices.config = config;
        fontServices.localeSystem = locale;
        // The lambda captures the fixture and reads its device member when called, not when the
        // registry is built. The registry must not outlive the fixture, and after another Make an
        // older registry would see the newer device.
        fontServices.device = [this] { return device; };
        return CFontRegistry(fontServices);
    }

    static SFontDesc Desc(const CFontRegistry& fonts, const std::string& name)
    {
        SFontDesc desc;
        // EXPECT is used because the ASSERT macros need a function returning void. When the font
        // is missing, the test is marked failed and goes on with a default description.
        EXPECT_TRUE(fonts.GetFontDesc(name, desc)) << name;
        return desc;
    }
};

} // namespace

TEST_F(FontFixture, ReadsEveryAttribute)
{
    // Element names match in any case, as "FontScript" and "FONT" show. The font without a name
    // and the unknown element are passed over and do not spoil the rest of the file.
    Put("game.zullfont",
        "<FontScript>"
        "<font name=\"Title\" source=\"Fonts/title.ttf\" size=\"32\" gensize=\"40\" lineheight=\"36\" "
        "ascender=\"30\" descender=\"-6\" shadowoffset=\"1:2\" shadowcolor=\"0.5:0.25:0:0.75\" "
        "dynamic=\"true\"/>"
        "<FONT name=\"plain\" source=\"plain.ttf\"/>"
        "<font name=\"flat\" source=\"a.ttf\" shadowoffset=\"0:0\" dynamic=\"Yes\"/>"
        "<font name=\"one\" source=\"a.ttf\" dynamic=\"1\" lineheight=\"abc\"/>"
        "<font source=\"nameless.ttf\"/>"
        "<other name=\"ignored\"/>"
        "</FontScript>");
    CFontRegistry fonts = Make();
    fonts.LoadFonts("game.zullfont", "en", 1.0f);
    // Names are stored in lower case and returned sorted, with the engine's two fonts among them.
    EXPECT_EQ(fonts.GetFontNames(),
              (std::vector<std::string>{"base", "flat", "menu", "one", "plain", "title"}));

    const SFontDesc title = Desc(fonts, "TITLE");
    EXPECT_EQ(title.source, "Fonts/title.ttf");
    EXPECT_EQ(title.size, 32);
    EXPECT_EQ(title.gensize, 40);
    EXPECT_TRUE(title.hasLineHeight && title.hasAscender && title.hasDescender);
    EXPECT_EQ(title.lineHeight, 36);
    EXPECT_EQ(title.ascender, 30);
    EXPECT_EQ(title.descender, -6);
    EXPECT_TRUE(title.hasShadow);
    EXPECT_FLOAT_EQ(title.shadowOffset.x, 1.0f);
    EXPECT_FLOAT_EQ(title.shadowOffset.y, 2.0f);
    EXPECT_FLOAT_EQ(title.shadowColor.r, 0.5f);
    EXPECT_FLOAT_EQ(title.shadowColor.a, 0.75f);
    EXPECT_TRUE(title.dynamic);

    const SFontDesc plain = Desc(fonts, "plain");
    // A font without a size gets 12, and a missing gensize is derived from the size and the scale,
    // here 12 * 1.0 = 12.
    EXPECT_EQ(plain.size, 12);
    EXPECT_EQ(plain.gensize, 12);
    EXPECT_FALSE(plain.hasLineHeight || plain.hasShadow || plain.dynamic);
    EXPECT_FLOAT_EQ(plain.shadowColor.a, 1.0f);
    // An offset of "0:0" counts as having no shadow, although the attribute is present.
    EXPECT_FALSE(Desc(fonts, "flat").hasShadow);
    // "Yes" does not switch the flag on, while "true" and "1" do.
    EXPECT_FALSE(Desc(fonts, "flat").dynamic);
    EXPECT_TRUE(Desc(fonts, "one").dynamic);
    // The flag records that the attribute is there, not that it holds a number: "abc" sets
    // hasLineHeight and reads as 0.
    EXPECT_TRUE(Desc(fonts, "one").hasLineHeight);
    EXPECT_EQ(Desc(fonts, "one").lineHeight, 0);
}

TEST_F(FontFixture, ARedefinitionReplacesEveryField)
{
    Put("game.zullfont", "<fontscript><font name=\"Menu\" source=\"first.ttf\" size=\"30\" dynamic=\"1\"/>"
                         "<font name=\"menu\" source=\"second.ttf\"/></fontscript>");
    CFontRegistry fonts = Make();
    fonts.LoadFonts("game.zullfont", "en", 1.0f);
    const SFontDesc menu = Desc(fonts, "menu");
    EXPECT_EQ(menu.source, "second.ttf");
    // The second definition starts from the defaults instead of being merged with the first. Its
    // missing size gives 12, not the earlier 30, and the dynamic flag is off again.
    EXPECT_EQ(menu.size, 12);
    EXPECT_FALSE(menu.dynamic);
    // "Menu", "menu" and the engine's own "menu" are one entry, so just that and "base" remain.
    EXPECT_EQ(fonts.GetFontNames().size(), 2u);
}

TEST_F(FontFixture, GenSizesFollowTheScale)
{
    Put("game.zullfont", "<fontscript><font name=\"f\" source=\"a.ttf\" size=\"20\"/></fontscript>");
    CFontRegistry fonts = Make();
    // The product is rounded to the nearest whole number: 20 * 0.46875 = 9.375 gives 9, and 20 *
    // 0.9375 = 18.75 gives 19, where cutting off the fraction would give 18.
    const std::pair<float, int> cases[] = {{0.46875f, 9}, {0.9375f, 19}, {1.0f, 20}, {1.5f, 30}};
    for (const auto& c : cases) {
        // The same registry is loaded again for each scale, so a gensize left over from the
        // previous round would show up here. The size itself stays as written in the file.
        fonts.LoadFonts("game.zullfont", "en", c.first);
        EXPECT_EQ(Desc(fonts, "f").gensize, c.second) << c.first;
        EXPECT_EQ(Desc(fonts, "f").size, 20);
    }
}

TEST_F(FontFixture, OnlyTheWantedLanguageBlockTakesEffectAtItsPlace)
{
    Put("game.zullfont", "<fontscript>"
                         "<font name=\"text\" source=\"latin.ttf\"/>"
                         "<language name=\"JA\"><font name=\"text\" source=\"japanese.ttf\"/>"
                         "<font name=\"menu\" source=\"japanese.ttf\"/></language>"
                         "<language name=\"de\"><font name=\"text\" source=\"german.ttf\"/></language>"
                         "<font name=\"menu\" source=\"general.ttf\"/>"
                         "</fontscript>");
    CFontRegistry fonts = Make();
    // The block is named "JA" and the request is "ja", so languages are compared without regard to
    // case. Fonts are applied in document order: "text" is first latin.ttf and is then redefined
    // by the block.
    fonts.LoadFonts("game.zullfont", "ja", 1.0f);
    EXPECT_EQ(Desc(fonts, "text").source, "japanese.ttf");
    // A later general font of the same name overrides the language block.
    EXPECT_EQ(Desc(fonts, "menu").source, "general.ttf");
    // Each load builds the fonts afresh, so nothing of the Japanese block carries over into this
    // one.
    fonts.LoadFonts("game.zullfont", "de", 1.0f);
    EXPECT_EQ(Desc(fonts, "text").source, "german.ttf");
    fonts.LoadFonts("game.zullfont", "en", 1.0f);
    // No block matches "en", so the general definition stands.
    EXPECT_EQ(Desc(fonts, "text").source, "latin.ttf");
}

TEST_F(FontFixture, TheDeviceChoosesItsFileAndScale)
{
    config->SetString("FONT_FILE", "fonts.zullfont");
    Put("fonts.zullfont", "<fontscript><font name=\"f\" source=\"desktop.ttf\" size=\"20\"/></fontscript>");
    // The device's own file is the configured name with the device name and an underscore in
    // front. No such file is written for "iphone4", which therefore falls back to fonts.zullfont.
    Put("iphone_fonts.zullfont",
        "<fontscript><font name=\"f\" source=\"phone.ttf\" size=\"20\"/></fontscript>");
    struct Case {
        const char* device;
        const char* source;
        int gensize;
        // The expected gensize of the engine's "base" font, which shows that the device's scale
        // applies to the engine's description too.
        int baseGensize;
    };
    // The scale needs the exact device name; the device file is found as any file is, ignoring case.
    const Case cases[] = {{"iphone", "phone.ttf", 9, 5},
                          {"iphone4", "desktop.ttf", 19, 9},
                          {"windows", "desktop.ttf", 20, 10},
                          {"IPHONE", "phone.ttf", 20, 10}};
    // For "iphone" the results fit a scale of 0.46875: 20 gives 9.375, so 9, and 10 gives 4.6875,
    // so 5. For "iphone4" they fit 0.9375: 18.75 gives 19 and 9.375 gives 9. "IPHONE" finds the
    // phone's file but keeps a scale of 1, so its sizes stay 20 and 10.
    for (const Case& c : cases) {
        CFontRegistry fonts = Make(c.device);
        // The caller's language and scale play no part without a file name.
        fonts.LoadFonts("", "xx", 3.0f);
        EXPECT_EQ(Desc(fonts, "f").source, c.source) << c.device;
        EXPECT_EQ(Desc(fonts, "f").gensize, c.gensize) << c.device;
        EXPECT_EQ(Desc(fonts, "base").gensize, c.baseGensize) << c.device;
    }
}

TEST_F(FontFixture, TheDeviceFileUsesTheFileSystemLanguage)
{
    config->SetString("FONT_FILE", "fonts.zullfont");
    Put("fonts.zullfont",
        "<fontscript><language name=\"en\"><font name=\"f\" source=\"english.ttf\"/></language>"
        "</fontscript>");
    CFontRegistry fonts = Make();
    fonts.LoadFonts("", "de", 1.0f);
    // The font "f" exists in the "en" block alone. Had the caller's "de" been used, there would be
    // no such font at all.
    EXPECT_EQ(Desc(fonts, "f").source, "english.ttf");

    // The setting is changed after the registry was built and still takes effect, so it is read at
    // each load. With the configured file missing, the earlier "f" is gone and the engine's fonts
    // remain.
    config->SetString("FONT_FILE", "missing.zullfont");
    fonts.LoadFonts("", "", 1.0f);
    EXPECT_EQ(fonts.GetFontNames(), (std::vector<std::string>{"base", "menu"}));
}

TEST_F(FontFixture, DamagedDefinitionsAreSkippedWithALoggedError)
{
    Put("wrong_root.zullfont", "<fonts><font name=\"a\" source=\"a.ttf\"/></fonts>");
    // The text breaks off inside the font element, so the XML cannot be parsed.
    Put("damaged.zullfont", "<fontscript><font name=\"a\" source=\"a.ttf\"");
    Put("empty.zullfont", "");
    CFontRegistry fonts = Make();
    g_fontErrors = 0;
    // The sink is global to the process and has to be put back. The checks up to that point use
    // EXPECT, which does not leave the test early and so cannot skip the restoring call.
    const LogSinkFn previous = SetLogSink(CountFontErrors);
    EXPECT_FALSE(fonts.LoadFontFile("wrong_root.zullfont", "en", 1.0f));
    EXPECT_FALSE(fonts.LoadFontFile("damaged.zullfont", "en", 1.0f));
    EXPECT_FALSE(fonts.LoadFontFile("empty.zullfont", "en", 1.0f));
    EXPECT_FALSE(fonts.LoadFontFile("missing.zullfont", "en", 1.0f));
    SetLogSink(previous);
    // Four loads fail but three errors are counted: the missing file returns false without an
    // error from this function.
    EXPECT_EQ(g_fontErrors, 3);
    // A failed file adds no fonts, and LoadFontFile, unlike LoadFonts, does not bring in the
    // engine's description.
    EXPECT_TRUE(fonts.GetFontNames().empty());
    fonts.LoadFonts("damaged.zullfont", "en", 1.0f);
    EXPECT_EQ(fonts.GetFontNames(), (std::vector<std::string>{"base", "menu"}));
}

TEST_F(FontFixture, CharacterSetsAndTheFileSizeTable)
{
    CFontRegistry fonts = Make();
    fonts.LoadFonts("", "", 1.0f);
    const SFontDesc base = Desc(fonts, "base");
    EXPECT_TRUE(base.characters.count(32));
    // 687 and 688 test the upper edge of the general range, 32 and 31 the lower one. Both 32 and
    // 687 belong to it.
    EXPECT_TRUE(base.characters.count(687));
    EXPECT_FALSE(base.characters.count(688));
    EXPECT_FALSE(base.characters.count(31));
    EXPECT_TRUE(base.characters.count(0x20AC)); // used by a localisation text
    std::set<uint32_t> charset;
    // The table is looked up by source and gensize together. Both must match exactly, and unlike
    // font names the source is compared with its case, as the two failing lookups below show.
    ASSERT_TRUE(fonts.GetFontCharset("base.ttf", 10, charset));
    EXPECT_EQ(charset, base.characters);
    EXPECT_FALSE(fonts.GetFontCharset("base.ttf", 11, charset));
    EXPECT_FALSE(fonts.GetFontCharset("BASE.TTF", 10, charset));
}

TEST_F(FontFixture, UpdateAndAddKeepTheirCharacterRules)
{
    CFontRegistry fonts = Make();
    fonts.LoadFonts("", "", 1.0f);
    SFontDesc changed;
    changed.source = "new.ttf";
    changed.gensize = 30;
    // A set of one character, so that the comparison below would fail if the update took it over.
    changed.characters = {'x'};
    EXPECT_FALSE(fonts.UpdateFont("nobody", changed));
    ASSERT_TRUE(fonts.UpdateFont("MENU", changed));
    SFontDesc menu = Desc(fonts, "menu");
    EXPECT_EQ(menu.source, "new.ttf");
    // UpdateFont takes the new source and gensize but keeps the characters the font already had.
    // It also enters them in the table under the new pair, here "new.ttf" with 30.
    EXPECT_EQ(menu.characters, Desc(fonts, "base").characters);
    std::set<uint32_t> charset;
    ASSERT_TRUE(fonts.GetFontCharset("new.ttf", 30, charset));
    EXPECT_EQ(charset, menu.characters);

    SFontDesc added;
    added.source = "added.ttf";
    added.gensize = 14;
    // "Base" is already stored as "base", so the call is refused and the existing font is left as
    // it was.
    EXPECT_FALSE(fonts.AddFont("Base", added));
    EXPECT_EQ(Desc(fonts, "base").source, "base.ttf");
    // The bytes are U+2122. The text is set after LoadFonts, so finding the character in the added
    // font shows that AddFont gathers the localisation characters at the time of the call.
    locale->GetEditor()->SetText("NEW", "\xE2\x84\xA2");
    ASSERT_TRUE(fonts.AddFont("Added", added));
    const SFontDesc stored = Desc(fonts, "added");
    EXPECT_TRUE(stored.characters.count(0x2122));
    EXPECT_TRUE(stored.characters.count(500));
    // Adding does not touch the file size table.
    EXPECT_FALSE(fonts.GetFontCharset("added.ttf", 14, charset));

    EXPECT_TRUE(fonts.RemoveFont("ADDED"));
    EXPECT_FALSE(fonts.RemoveFont("added"));
    SFontDesc out;
    EXPECT_FALSE(fonts.GetFontDesc("added", out));
}

TEST_F(FontFixture, TheFileSizeTableKeepsTheUnionOfEarlierLoads)
{
    Put("a.zullfont", "<fontscript><font name=\"one\" source=\"shared.ttf\" size=\"16\"/></fontscript>");
    // Both fonts arrive at the same table key, "shared.ttf" with 16: the first through its size at
    // scale 1, the second through an explicit gensize.
    Put("b.zullfont", "<fontscript><font name=\"two\" source=\"shared.ttf\" gensize=\"16\"/></fontscript>");
    CFontRegistry fonts = Make();
    fonts.LoadFonts("a.zullfont", "en", 1.0f);
    fonts.LoadFonts("b.zullfont", "en", 1.0f);
    std::set<uint32_t> charset;
    ASSERT_TRUE(fonts.GetFontCharset("shared.ttf", 16, charset));
    // The texts do not change between the loads, so both contribute the same characters and the
    // union equals the set of "two". The font "one" itself is gone after the second load, although
    // the table entry lives on.
    EXPECT_EQ(charset, Desc(fonts, "two").characters);
    EXPECT_FALSE(fonts.GetFontNames().empty());
    SFontDesc out;
    EXPECT_FALSE(fonts.GetFontDesc("one", out));
}

TEST_F(FontFixture, MakeFontKey)
{
    SFontDesc desc;
    desc.source = "Fonts/arial.ttf";
    desc.gensize = 24;
    // The source is put in upper case, dots become underscores, slashes stay, and the gensize
    // follows after an underscore. A negative gensize keeps its sign.
    EXPECT_EQ(CFontRegistry::MakeFontKey(desc), "FONTS/ARIAL_TTF_24");
    desc.source = "x.y.otf";
    desc.gensize = -3;
    EXPECT_EQ(CFontRegistry::MakeFontKey(desc), "X_Y_OTF_-3");
}

TEST_F(FontFixture, AddFontGenSizesWritesACopyWithEveryGenSize)
{
    // The fonts cover the ways a gensize is settled: derived from the size, already given, without
    // any size, and inside language blocks. None of the blocks is selected, since the copy treats
    // them all alike.
    Put("game.zullfont", "<fontscript><font name=\"a\" source=\"a.ttf\" size=\"20\"/>"
                         "<font name=\"b\" source=\"b.ttf\" size=\"20\" gensize=\"0\"/>"
                         "<font name=\"c\" source=\"c.ttf\"/>"
                         "<language name=\"de\"><font name=\"d\" size=\"40\"/></language>"
                         "<language name=\"fr\"><font name=\"e\" size=\"10\"/></language></fontscript>");
    CFontRegistry fonts = Make();
    const std::string out = dir.Path().string() + "/out";
    ASSERT_TRUE(fonts.AddFontGenSizes("game.zullfont", out, 0.5f));
    const std::string written = TovikTest::ReadFile(out + "/game.zullfont");
    // The search text has gensize before name because that is the order in which the copy writes
    // them, whatever the order in the input. The value is 20 * 0.5 = 10.
    EXPECT_NE(written.find("<font gensize=\"10\" name=\"a\""), std::string::npos) << written;
    // A gensize already present is kept, even when it is 0.
    EXPECT_NE(written.find("<font gensize=\"0\" name=\"b\""), std::string::npos) << written;
    // Without a size the result is 0. The default of 12 that applies on loading plays no part
    // here, or this would be 6.
    EXPECT_NE(written.find("<font gensize=\"0\" name=\"c\""), std::string::npos) << written;
    EXPECT_NE(written.find("<font gensize=\"20\" name=\"d\""), std::string::npos) << written;
    EXPECT_NE(written.find("<font gensize=\"5\" name=\"e\""), std::string::npos) << written;
    // The input is never changed.
    EXPECT_EQ(TovikTest::ReadFile(dir.Path().string() + "/Game/game.zullfont").find("gensize=\"10\""),
              std::string::npos);
    // The copy cannot go into the game's own folders.
    EXPECT_FALSE(fonts.AddFontGenSizes("game.zullfont", dir.Path().string() + "/Game", 0.5f));
    EXPECT_FALSE(fonts.AddFontGenSizes("missing.zullfont", out, 0.5f));
}

// The game's fonts description, itself missing or naming a font file that does not exist, is warned of by
// name with the guide's section, whether the load info ("fontdesc") names it or, with no load info read (a
// game's loose files), the engine's "FONT_FILE" does; one whose files are all there gives no word.
TEST_F(FontFixture, AMissingDescriptionOrFontFileIsWarnedOfByName)
{
    // With these two files present, "gone.ttf" is the one font source that does not exist. A
    // single byte is enough because the check concerns the file's existence, not its content.
    Put("base.ttf", "x");
    Put("here.ttf", "x");
    config->SetString("FONT_FILE", "fonts.zullfont");
    struct Way {
        const char* loadInfoFile; // what the load info names; empty: the configured file is read
        const char* namedBy;
    };
    for (const Way& way :
         {Way{"", "the engine reads when no load info names one (a game played from its loose "
                  "files reads no load info)"},
          Way{"fonts.zullfont", "the load info's \"fontdesc\" names"}}) {
        SCOPED_TRACE(way.namedBy);
        // The second round would otherwise find the description left by the first. Removing a file
        // that is not there is no error, so the first round passes too.
        std::filesystem::remove(dir.Path() / "Game" / "fonts.zullfont");
        {
            // The inner scope gives this step a counter of its own, so its warning is not added to
            // those of the loads that follow.
            TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
            CFontRegistry fonts = Make();
            fonts.LoadFonts(way.loadInfoFile, "en", 1.0f);
            EXPECT_EQ(log.errors(), 1) << log.last();
            EXPECT_EQ(log.count({std::string("fonts.zullfont: the fonts description that ") + way.namedBy +
                                     " does not exist;",
                                 "see docs/making-a-game.md, 'The fonts description'"}),
                      1)
                << log.last();
        }
        for (const char* source : {"here.ttf", "gone.ttf"}) {
            SCOPED_TRACE(source);
            Put("fonts.zullfont", std::string("<fontscript><font name=\"Title\" source=\"") + source +
                                      "\" size=\"20\"/></fontscript>");
            TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
            CFontRegistry fonts = Make();
            fonts.LoadFonts(way.loadInfoFile, "en", 1.0f);
            const bool gone = std::string(source) == "gone.ttf";
            // With "here.ttf" no warning at all may appear, which also shows that the one about a
            // missing description has stopped.
            EXPECT_EQ(log.errors(), gone ? 1 : 0) << log.last();
            EXPECT_EQ(
                log.count({"fonts.zullfont: the font \"Title\" reads its glyphs from \"gone.ttf\", which "
                           "does not exist",
                           "see docs/making-a-game.md, 'The fonts description'"}),
                gone ? 1 : 0)
                << log.last();
            SFontDesc title;
            // A missing font file leads to a warning but does not drop the font from the registry.
            EXPECT_TRUE(fonts.GetFontDesc("Title", title)) << "the description is read";
        }
    }
    // Every font of the game's description drawn from a missing file is named as the description writes it,
    // in one warning for the file; the fonts of the engine's own description ("Base") are not the game's.
    Put("zull.zullfont", "<fontscript><font name=\"Base\" source=\"gone.ttf\" size=\"10\"/></fontscript>");
    // "BUTTON" stands second here but first in the expected message, so the names are sorted there
    // while keeping their spelling. "Comment" has its file and must not be named.
    Put("fonts.zullfont", "<fontscript><font name=\"Title\" source=\"gone.ttf\" size=\"20\"/>"
                          "<font name=\"BUTTON\" source=\"gone.ttf\" size=\"16\"/>"
                          "<font name=\"Comment\" source=\"here.ttf\" size=\"12\"/></fontscript>");
    TovikTest::ErrorLogCounter log(nullptr, LOG_WARNING);
    CFontRegistry fonts = Make();
    fonts.LoadFonts("", "en", 1.0f);
    EXPECT_EQ(log.errors(), 1) << log.last();
    EXPECT_EQ(log.count({"fonts.zullfont: the fonts \"BUTTON\" and \"Title\" read their glyphs from "
                         "\"gone.ttf\", which does not exist; their labels show no text"}),
              1)
        << log.last();
}
