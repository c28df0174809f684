// Starts the engine headless on the demo game as the build packed it (beside the test programs, in the
// build folder's "demo"), checks the managers and the expanded texts in English and German, and shuts down.
#include "engine/zull_engine.h"

#include "core/config.h"
#include "core/game_variables.h"
#include "filesystem/file_system.h"
#include "filesystem/font_desc.h"
#include "filesystem/load_info.h"
#include "filesystem/locale_system.h"
#include "gfx/gfx_renderer.h"
#include "platform/platform_files.h"
#include "renderer/atlas_manager.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

struct DemoGame : ::testing::Test {
    // The build writes the demo's packs into <build>/demo and the test programs into <build>/tests.
    std::string folder = GetExecutableDirectory() + "/../demo";
    std::string configPath = folder + "/tovik";
    std::string rootPaths = folder + "/Game";

    void TearDown() override { DestroyEngine(); }

    IZull* Start(const char* language)
    {
        SEngineStartParams params;
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.language = language;
        // The demo plays on the Direct3D 9 backend; these checks need no picture and run on the null one.
        params.rendererType = "Null";
        return CreateEngine(params);
    }
};

} // namespace

TEST_F(DemoGame, StartsHeadlessWithItsTextsInEnglishAndGerman)
{
    IZull* engine = Start(nullptr);
    ASSERT_NE(engine, nullptr) << "startup error: " << GetStartupError();

    // The configuration file named the project and English; the renderer is the one the test asked for.
    std::string rendererType, project;
    ASSERT_TRUE(engine->GetConfig()->GetString("RendererType", rendererType));
    EXPECT_EQ(GetRendererTypeCode(&rendererType), -1);
    ASSERT_TRUE(engine->GetConfig()->GetString("STARTUP_PROJECT", project));
    EXPECT_EQ(project, "demo.zullproject");
    EXPECT_EQ(engine->GetCurrentLanguage(), "en");

    // Every text came from the packs the build made.
    auto fileSystem = engine->GetFileSystem();
    ASSERT_TRUE(fileSystem);
    EXPECT_TRUE(fileSystem->GetFileEntry("loadinfo.xml").pack);
    EXPECT_TRUE(fileSystem->GetFileEntry("text.xml").pack);
    ASSERT_TRUE(engine->GetLoadInfo());
    EXPECT_TRUE(engine->GetLoadInfo()->HasLanguages());
    EXPECT_EQ(engine->GetLoadInfo()->GetFontDescription(), "fonts.zullfont");
    EXPECT_EQ(fileSystem->GetLanguageCount(), 2u);
    EXPECT_TRUE(engine->GetJSONManager());
    EXPECT_EQ(engine->GetJSONManager()->GetVariable("version"), "0.1");
    EXPECT_TRUE(engine->GetAtlasManager());
    ASSERT_TRUE(engine->GetRenderer());
    EXPECT_EQ(engine->GetRenderer()->GetRendererType(), -1);

    auto locale = engine->GetLocaleSystem();
    ASSERT_TRUE(locale);
    EXPECT_EQ(locale->GetText("GAME_TITLE"), "The Lantern Keeper, version 0.1");
    EXPECT_EQ(locale->GetText("MENU_WELCOME"), "Welcome, Mira the lamplighter!");

    // The fonts of the demo: the base definitions and the game's own.
    SFontDesc title;
    ASSERT_TRUE(engine->GetFontDesc("Title", title));
    EXPECT_EQ(title.size, 40);
    EXPECT_TRUE(engine->GetFontDesc("Base", title));

    // Switching the language remounts the packs; reloading the dictionaries gives the German texts.
    fileSystem->SetLanguage("de");
    locale->LoadDictionaries("");
    EXPECT_EQ(locale->GetText("GAME_TITLE"), "Der Laternenh\xC3\xBCter, Version 0.1");
    EXPECT_EQ(locale->GetText("MENU_WELCOME"), "Willkommen, Mira, die Laternenanz\xC3\xBCnderin!");

    DestroyEngine();
    EXPECT_EQ(GetEngine(), nullptr);
}

TEST_F(DemoGame, StartsInGermanWhenAskedTo)
{
    IZull* engine = Start("de");
    ASSERT_NE(engine, nullptr) << "startup error: " << GetStartupError();
    EXPECT_EQ(engine->GetCurrentLanguage(), "de");
    EXPECT_EQ(engine->GetLocaleSystem()->GetText("GAME_TITLE"), "Der Laternenh\xC3\xBCter, Version 0.1");
    SFontDesc title;
    ASSERT_TRUE(engine->GetFontDesc("Title", title));
    EXPECT_EQ(title.size, 36);
}
