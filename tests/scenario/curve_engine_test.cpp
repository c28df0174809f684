// The engine's curve manager: made at start-up, loaded from "engine.curves" and the packs named by
// "CurvePacks", answered by IZull::GetCurveManager and dropped at shutdown.
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

#include "support/zull_pack.h"

#include "core/stream_memory.h"
#include "core/zull.h"
#include "platform/host.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;

namespace {

// Starts a whole engine on packs written to a temporary directory and follows the curve manager
// from start-up to shutdown. PackWithCurve makes the curve files, the configuration names the
// extra packs, and CurveHost supplies only a window handle for the Null renderer. The order
// matters: the test must drop its own reference to the manager before the engine is destroyed, or
// the last check would still see the old curves.
class CurveHost : public IHost {
public:
    WindowHandle GetWindowHandle() override { return this; }
};

// One pack file holding one spline of that name.
std::string PackWithCurve(const std::string& name)
{
    CMemoryStreamWriter writer;
    // The pack starts with its record count, and the curve writes its own record after it.
    writer.Write(1u);
    CCatmulRomSpline curve("", name);
    curve.AddPoint({0.0f, 0.0f});
    curve.AddPoint({1.0f, 1.0f});
    curve.WriteBinary(writer);
    return std::string(writer.GetData().begin(), writer.GetData().end());
}

} // namespace

TEST(CurveEngineTest, EngineLoadsAndAnswersTheCurveManager)
{
    // The engine is global to the process, so one left over from another test would spoil this
    // one.
    ASSERT_EQ(GetEngine(), nullptr);
    TovikTest::TempDir dir;
    CurveHost host;
    TovikTest::WriteZullPack(
        dir.Path().string(), "Game",
        {{"loadinfo.xml", "<loadinfo><languages><lang name=\"en\" packs=\"Game.zul, Game_en.zul\"/>"
                          "</languages><device name=\"windows\" packages=\"Game\" loc_packages=\"Game\" "
                          "texts=\"text.xml\"/></loadinfo>"},
         {"engine.curves", PackWithCurve("Smoke")},
         {"fx.curves", PackWithCurve("Dust")}});
    TovikTest::WriteZullPack(dir.Path().string(), "Game_en",
                             {{"text.xml", "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>"
                                           "</Table></Worksheet></Workbook>\n"}});
    // The folder in the first entry is ignored when the file is opened, and the absent second file
    // does not stop the start.
    TovikTest::WriteFile(
        dir.File("engine.zull"),
        "<CONFIG><OPTION NAME=\"CurvePacks\">effects/fx.curves|missing.curves</OPTION></CONFIG>");
    // The path goes without its extension. Both strings are named locals because params keeps only
    // raw pointers to their text.
    const std::string configPath = dir.File("engine");
    const std::string rootPaths = dir.File("Game");
    SEngineStartParams params;
    params.host = &host;
    params.configPath = configPath.c_str();
    params.rootPaths = rootPaths.c_str();
    params.rendererType = "Null";
    IZull* engine = CreateEngine(params);
    ASSERT_NE(engine, nullptr) << GetStartupError();

    std::shared_ptr<ICurveManager> curves = engine->GetCurveManager();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves, std::static_pointer_cast<ICurveManager>(CCurveManager::GetInstance()));
    // Smoke from engine.curves and Dust from fx.curves; missing.curves adds nothing.
    EXPECT_EQ(curves->GetCurveCount(), 2u);
    ASSERT_NE(curves->FindCurve("smoke"), nullptr);
    ASSERT_NE(curves->FindCurve("dust"), nullptr);
    EXPECT_EQ(curves->FindCurve("dust")->GetPackName(), "fx.curves");
    // Without this reset the manager would outlive DestroyEngine.
    curves.reset();

    DestroyEngine();
    SetStartupError("");
    // The engine held the only strong reference: a later request makes a new, empty manager.
    EXPECT_EQ(CCurveManager::GetInstance()->GetCurveCount(), 0u);
}
