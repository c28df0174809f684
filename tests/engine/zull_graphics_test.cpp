// The engine core and the graphics layer together: the renderer CreateEngine makes reaches the engine's
// file system, atlas manager and font registry (a dynamic font loads from a pack on the null backend), and
// the console is attached to it at start-up and released at shutdown.
#include "engine/zull_engine.h"

#include "support/zull_pack.h"

#include "filesystem/package.h"
#include "gfx/font.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/console.h"
#include "renderer/atlas_manager.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Tovik;

namespace {

// SetUp reads the font from this fixed path, and where the file can't be opened the tests fail
// instead of being skipped.
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test gets its own temporary folder with a project pack, a language pack and an empty
// configuration. SetUp only writes these files; a test calls Start itself, and TearDown takes the
// engine down whether or not the test got that far.
struct EngineGraphics : ::testing::Test {
    TovikTest::TempDir dir;
    std::string configPath, rootPaths;

    void SetUp() override
    {
        // The engine is reached through a global, so one left over from an earlier test would be
        // found here. A fatal failure in SetUp keeps the test body from running, while TearDown
        // still runs.
        ASSERT_EQ(GetEngine(), nullptr);
        std::ifstream in(kDejaVuSans, std::ios::binary);
        ASSERT_TRUE(in.good()) << "Debian's fonts-dejavu-core is missing";
        const std::string font(std::istreambuf_iterator<char>(in), {});
        // The three definitions share one font file, and only "Body" is marked dynamic. The packs
        // hold no side file for any of them, so that attribute and the option bit decide which
        // fonts load.
        Pack("Game",
             {{"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/>"
                               "</languages><device name=\"windows\" packages=\"Game\" "
                               "loc_packages=\"Game\" fontdesc=\"fonts.zullfont\"/></loadinfo>"},
              {"game.zullbinproj", "project"},
              {"fonts.zullfont", "<fontscript>"
                                 "<font name=\"Body\" source=\"DejaVuSans.ttf\" size=\"16\" "
                                 "gensize=\"16\" dynamic=\"1\"/>"
                                 "<font name=\"Fixed\" source=\"DejaVuSans.ttf\" size=\"20\" gensize=\"20\"/>"
                                 "<font name=\"FixedToo\" source=\"DejaVuSans.ttf\" size=\"22\" "
                                 "gensize=\"22\"/></fontscript>"},
              {"DejaVuSans.ttf", font}});
        // The name has to match Game_en.zul, which the "en" entry of loadinfo.xml lists beside
        // Game.zul.
        Pack("Game_en", {{"readme.txt", "en"}});
        TovikTest::WriteFile(Path("engine.zull"), "<CONFIG></CONFIG>");
        // The path is passed without the extension that the file on disk carries.
        configPath = Path("engine");
        rootPaths = Path("Game");
    }

    void TearDown() override
    {
        // The option bits are static and outlive the engine. Cleared here, they don't reach the
        // next test even when an assertion ends this one early.
        CGfxRenderer::Options() = 0;
        DestroyEngine();
    }

    std::string Path(const std::string& relative) const { return dir.Path().string() + "/" + relative; }

    void Pack(const std::string& base, const std::vector<std::pair<std::string, std::string>>& files)
    {
        TovikTest::WriteZullPack(dir.Path().string(), base, files);
    }

    IZull* Start()
    {
        SEngineStartParams params;
        // The parameters hold plain pointers into the fixture's strings, which therefore have to
        // stay unchanged during the call.
        params.configPath = configPath.c_str();
        params.rootPaths = rootPaths.c_str();
        params.rendererType = "Null";
        return CreateEngine(params);
    }
};

} // namespace

TEST_F(EngineGraphics, TheRendererReachesTheEngineServicesAndLoadsAFontFromAPack)
{
    IZull* engine = Start();
    ASSERT_NE(engine, nullptr) << GetStartupError();
    std::shared_ptr<CGfxRenderer> renderer = engine->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetRendererType(), -1);
    EXPECT_EQ(renderer->GetEngine(), engine);
    EXPECT_EQ(renderer->GetFileSystem(), engine->GetFileSystem());
    EXPECT_EQ(renderer->GetAtlasManager(), engine->GetAtlasManager());

    SFontDesc definition;
    // The definition is named "Body": the lookup ignores case, as does the GetFont call with
    // "BODY" below.
    ASSERT_TRUE(renderer->GetFontDefinition("body", definition));
    EXPECT_EQ(definition.size, 16);
    EXPECT_FALSE(renderer->GetFontDefinition("Nothing", definition));

    // No side file, but the definition is dynamic: rasterised from the packed font file.
    std::shared_ptr<CGfxFont> body = renderer->AcquireFont("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetSize(), 16);
    EXPECT_TRUE(body->HasPages());
    ASSERT_GE(body->GetPageCount(), 1);
    EXPECT_EQ(body->FindGlyph('A').state, GLYPH_FINAL);
    EXPECT_GT(body->MeasureText("Lantern", nullptr, nullptr), 0.0f);
    EXPECT_EQ(renderer->GetFont("BODY"), body) << "cached by name";

    // Not dynamic and no side file: nothing, unless the option bit turns the side files off.
    EXPECT_EQ(renderer->GetFont("Fixed"), nullptr);
    CGfxRenderer::Options() |= kFontOptionNoSideFiles;
    // A second definition is asked for, so the result doesn't depend on whether the failed request
    // for "Fixed" is remembered.
    EXPECT_NE(renderer->GetFont("FixedToo"), nullptr);
}

TEST_F(EngineGraphics, TheConsoleIsAttachedAtStartUpAndReleasedAtShutdown)
{
    IZull* engine = Start();
    ASSERT_NE(engine, nullptr) << GetStartupError();
    std::weak_ptr<CConsole> console = CConsole::GetInstance();
    ASSERT_FALSE(console.expired());
    std::shared_ptr<CConsole> attached = console.lock();
    ASSERT_NE(attached->GetBackground(), nullptr) << "its drawables were made in the renderer's overlay";
    EXPECT_EQ(attached->GetLineDrawables().size(), CConsole::kShownLines);
    EXPECT_FALSE(attached->Init(engine->GetRenderer())) << "attached once";
    std::weak_ptr<IGfxImage2D> background = attached->GetBackground();
    // This strong reference would keep the console alive past DestroyEngine, and the expired
    // checks would then fail.
    attached.reset();

    DestroyEngine();
    EXPECT_TRUE(console.expired());
    EXPECT_TRUE(background.expired());
}
