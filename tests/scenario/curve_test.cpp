// Curves: the sampled lookup and its margins, Catmull-Rom evaluation, point editing and the adaptive
// rebuild; curve packs: loading, named lookups, the "CurvePacks" setting, writing back, and damaged packs.
#include "core/stream_memory.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

using Bytes = std::vector<unsigned char>;

// Checks curves on their own and then the manager that loads, finds and saves them in packs.
// Curves are built from points, which fill a table of samples: Evaluate computes the exact spline,
// while GetValue interpolates in the table. The pack tests build the bytes with PackBuilder and
// hand them to the manager through the replaceable services of CurvePackTest, so no real file is
// touched. The fixture records the names opened and the bytes written, and the tests compare these
// with what the manager should ask for and produce.
std::shared_ptr<CCatmulRomSpline> MakeSpline(const std::vector<vec2>& points)
{
    auto curve = std::make_shared<CCatmulRomSpline>("pack", "curve");
    for (const vec2& p : points)
        curve->AddPoint(p);
    return curve;
}

// Little-endian pack bytes built field by field.
struct PackBuilder {
    Bytes bytes;
    PackBuilder& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    PackBuilder& F32(float f)
    {
        // Copies the bits of the float, so the pack holds its exact 32-bit pattern.
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    PackBuilder& Str(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A spline record with the given points; sample count 10, bounds from the points.
    PackBuilder& Spline(const std::string& name, const std::vector<vec2>& points)
    {
        // The size word is 8 per point plus 52, whatever the length of the name. With two points
        // it is 68, while the body of a curve named "smoke" takes 49 bytes, so a reader cannot use
        // it to step over a spline and has to go field by field.
        U32(1).U32(8 * static_cast<uint32_t>(points.size()) + 52).Str(name).U32(10);
        // The X bounds are taken from the first and last point, so the list must not be empty and
        // must ascend in x. The Y bounds are the fixed values 0 and 1.
        F32(points.front().x).F32(points.back().x).F32(0.0f).F32(1.0f);
        U32(static_cast<uint32_t>(points.size()));
        for (const vec2& p : points)
            F32(p.x).F32(p.y);
        return *this;
    }
};

// Runs a manager on in-memory files. A test fills files, and packsSetting where it needs one,
// calls the manager, and then looks at opened, written or the manager itself.
class CurvePackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SCurveManagerServices services;
        services.openFile = [this](const std::string& name) -> std::shared_ptr<IStreamReader> {
            // Logged before the lookup, so requests for missing files are recorded too.
            opened.push_back(name);
            auto it = files.find(name);
            if (it == files.end())
                return nullptr;
            return std::make_shared<CMemoryStreamReader>(
                it->second.data(), static_cast<unsigned>(it->second.size()), name.c_str());
        };
        services.openForWrite = [this](const std::string& name,
                                       const std::string& folder) -> std::shared_ptr<IStreamWriter> {
            // The key is the folder and the name joined as they come, so the folder has to bring
            // its own trailing slash. The subscript makes the entry on first use.
            return std::make_shared<CMemoryStreamWriter>(written[folder + name]);
        };
        services.getConfigString = [this](const std::string& key, std::string& out) {
            if (key != "CurvePacks" || !hasPacksSetting)
                return false;
            out = packsSetting;
            return true;
        };
        manager.SetServices(std::move(services));
    }

    CCurveManager manager;
    std::map<std::string, Bytes> files;
    std::map<std::string, Bytes> written;
    std::vector<std::string> opened;
    // Tells a setting that is absent from one that is present but empty.
    bool hasPacksSetting = false;
    std::string packsSetting;
};

} // namespace

// ---- Curves ---------------------------------------------------------------------------------------------

TEST(CurveTest, NewCurveHasUnitBoundsAndTenZeroSamples)
{
    CCatmulRomSpline curve("p", "n");
    EXPECT_EQ(curve.GetType(), 1);
    EXPECT_EQ(curve.GetMinX(), 0.0f);
    EXPECT_EQ(curve.GetMaxX(), 1.0f);
    EXPECT_EQ(curve.GetMinY(), 0.0f);
    EXPECT_EQ(curve.GetMaxY(), 1.0f);
    EXPECT_EQ(curve.GetSamples(), std::vector<float>(10, 0.0f));
    EXPECT_EQ(curve.GetPackName(), "p");
    EXPECT_EQ(curve.GetName(), "n");
    // No points: values are 0, and nothing outside the arrays is read.
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    // An index past the end gives a default point instead of reading outside the array.
    EXPECT_EQ(curve.GetPoint(0), vec2{});
}

TEST(CurveTest, CatmullRomEvaluation)
{
    auto straight = MakeSpline({{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(straight->Evaluate(0.5f), 0.5f);

    auto hump = MakeSpline({{0, 0}, {1, 1}, {2, 0}});
    // Halfway along a segment Catmull-Rom weighs the four points around it by -1/16, 9/16, 9/16
    // and -1/16. The first point stands in for its missing neighbour, so the heights are 0, 0, 1,
    // 0 and the value is 9/16 = 0.5625.
    EXPECT_FLOAT_EQ(hump->Evaluate(0.5f), 0.5625f);
    EXPECT_FLOAT_EQ(hump->Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(hump->Evaluate(1.5f), 0.5625f);
    // No extrapolation before the first or after the last point.
    EXPECT_EQ(hump->Evaluate(-5.0f), 0.0f);
    EXPECT_EQ(hump->Evaluate(7.0f), 0.0f);
    auto rising = MakeSpline({{1, 2}, {3, 4}});
    // Outside its points the curve holds the height of the nearest end: 2 before x = 1 and 4 after
    // x = 3.
    EXPECT_EQ(rising->Evaluate(0.0f), 2.0f);
    EXPECT_EQ(rising->Evaluate(9.0f), 4.0f);
}

TEST(CurveTest, GetValueUsesTheSampleTableAndItsMargins)
{
    auto hump = MakeSpline({{0, 0}, {1, 1}, {2, 0}});
    // This refers to the curve's own table, not to a copy, so it must not be used after the
    // Resample at the end of the test.
    const std::vector<float>& s = hump->GetSamples();
    ASSERT_EQ(s.size(), 10u);
    // Within a small margin of either end, as well as beyond it, the lookup returns the end sample
    // itself without interpolating.
    EXPECT_EQ(hump->GetValue(0.0005f), s.front());
    EXPECT_EQ(hump->GetValue(-3.0f), s.front());
    EXPECT_EQ(hump->GetValue(2.0f - 0.0005f), s.back());
    EXPECT_EQ(hump->GetValue(9.0f), s.back());
    // Between samples: linear in the table, not the exact spline.
    const float x = 2.0f / 9.0f * 2.5f;
    // Ten samples over a width of 2 lie 2/9 apart, so this x is at position 2.5, halfway between
    // samples 2 and 3.
    EXPECT_NEAR(hump->GetValue(x), 0.5f * (s[2] + s[3]), 1e-5f);

    // Two points ease in and out (the end points repeat); the table follows the spline closely.
    auto straight = MakeSpline({{0, 0}, {1, 1}});
    const std::vector<float>& t = straight->GetSamples();
    // 0.25 x 9 = 2.25, so sample 3 gets a weight of 0.25 and sample 2 the other 0.75.
    EXPECT_NEAR(straight->GetValue(0.25f), 0.75f * t[2] + 0.25f * t[3], 1e-6f);
    // The exact value is about 0.2031 and the table gives about 0.2047; the gap is the cost of
    // having only ten samples.
    EXPECT_NEAR(straight->GetValue(0.25f), straight->Evaluate(0.25f), 0.01f);

    // One point makes both bounds equal. The width is then 0, and the lookup must not divide by
    // it.
    auto single = MakeSpline({{3, 7}});
    EXPECT_EQ(single->GetMinX(), 3.0f);
    EXPECT_EQ(single->GetMaxX(), 3.0f);
    EXPECT_EQ(single->GetMinY(), 7.0f);
    EXPECT_EQ(single->GetMaxY(), 7.0f);
    EXPECT_EQ(single->GetSamples(), std::vector<float>(10, 7.0f));
    for (float at : {-100.0f, 3.0f, 3.0005f, 50.0f})
        EXPECT_EQ(single->GetValue(at), 7.0f) << at;

    // Bounds so far apart that the position in the table overflows: a value of the table, not garbage.
    auto extreme = MakeSpline({{-2e38f, 0}, {1e38f, 1}});
    // The width, 3e38, still fits a float, whose limit is about 3.4e38, but nine times the
    // distance from the start to 0 is 1.8e39 and does not.
    const std::vector<float>& e = extreme->GetSamples();
    const float value = extreme->GetValue(0.0f);
    EXPECT_TRUE(value == e.front() || value == e.back()) << value;

    // Fewer than two samples leave an empty table; the lookup then answers 0.
    hump->Resample(1);
    EXPECT_TRUE(hump->GetSamples().empty());
    EXPECT_EQ(hump->GetValue(1.0f), 0.0f);
}

TEST(CurveTest, AdaptiveRebuildKeepsTenOrGrowsToTheMaximum)
{
    auto straight = MakeSpline({{0, 0}, {1, 1}});
    straight->Rebuild(true);
    // Ten samples follow this gentle curve closely enough, so the adaptive rebuild adds none.
    EXPECT_EQ(straight->GetSamples().size(), 10u);

    auto hump = MakeSpline({{0, 0}, {1, 1}, {2, 0}});
    hump->Rebuild(true);
    // The hump needs more than ten samples, and the table grows to 150. Its two ends still lie
    // exactly on the end points.
    EXPECT_EQ(hump->GetSamples().size(), 150u);
    EXPECT_EQ(hump->GetSamples().front(), 0.0f);
    EXPECT_EQ(hump->GetSamples().back(), 0.0f);

    // Not adaptive: the current table size stays.
    hump->Resample(4);
    hump->Rebuild(false);
    EXPECT_EQ(hump->GetSamples().size(), 4u);
}

TEST(CurveTest, PointEditing)
{
    auto curve = MakeSpline({{2, 5}, {0, 1}, {1, -3}});
    ASSERT_EQ(curve->GetPointCount(), 3u);
    // The points were added out of order; AddPoint keeps them sorted by x, so index 0 is the point
    // at x = 0.
    EXPECT_EQ(curve->GetPoint(0), (vec2{0, 1}));
    EXPECT_EQ(curve->GetPoint(2), (vec2{2, 5}));
    EXPECT_EQ(curve->GetMinY(), -3.0f);
    EXPECT_EQ(curve->GetMaxY(), 5.0f);
    EXPECT_EQ(curve->GetPoint(3), vec2{});

    // Without resort, bounds and table wait for a rebuild.
    const std::vector<float> before = curve->GetSamples();
    curve->SetPoint(5, vec2{9, 9}, false);
    // Writing to index 5 of a three-point curve extends it to six points, with default points at 3
    // and 4.
    EXPECT_EQ(curve->GetPointCount(), 6u);
    EXPECT_EQ(curve->GetPoint(3), vec2{});
    EXPECT_EQ(curve->GetMaxX(), 2.0f);
    EXPECT_EQ(curve->GetSamples(), before);
    curve->Rebuild(false);
    // The rebuild takes the new point into the bounds, even though the table size stays as it was.
    EXPECT_EQ(curve->GetMaxX(), 9.0f);
    EXPECT_EQ(curve->GetMaxY(), 9.0f);

    // An index past the end is ignored.
    curve->RemovePoint(17);
    EXPECT_EQ(curve->GetPointCount(), 6u);
    // The point (9, 9) has the largest x and is the last one. Removing it updates the bounds at
    // once, with no call to Rebuild.
    curve->RemovePoint(5);
    EXPECT_EQ(curve->GetPointCount(), 5u);
    EXPECT_EQ(curve->GetMaxX(), 2.0f);

    while (curve->GetPointCount() > 0)
        curve->RemovePoint(0);
    // A curve emptied this way has bounds of 0 to 0, unlike a new one, whose bounds run from 0 to
    // 1.
    EXPECT_EQ(curve->GetMinX(), 0.0f);
    EXPECT_EQ(curve->GetMaxX(), 0.0f);
    EXPECT_EQ(curve->GetMinY(), 0.0f);
    EXPECT_EQ(curve->GetMaxY(), 0.0f);
}

TEST(CurveTest, WrittenCurveReadsBackWithRecomputedTable)
{
    auto curve = MakeSpline({{0, 0}, {1, 1}, {2, 0}});
    // A size other than the default of 10 shows that the sample count is stored with the curve.
    curve->Resample(20);
    CMemoryStreamWriter writer;
    curve->WriteBinary(writer);
    const Bytes& bytes = writer.GetData();
    // type, size (8 x points + 52), then the body.
    ASSERT_GE(bytes.size(), 8u);
    uint32_t type, size;
    std::memcpy(&type, bytes.data(), 4);
    std::memcpy(&size, bytes.data() + 4, 4);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(size, 8u * 3 + 52);

    CCurveManager manager;
    CMemoryStreamReader reader(bytes.data(), static_cast<unsigned>(bytes.size()), "mem");
    auto back = manager.ReadCurve(reader, "p.curves");
    ASSERT_NE(back, nullptr);
    // ReadCurve starts at the type word and must use up exactly one record, since the next one in
    // a pack follows directly.
    EXPECT_TRUE(reader.IsEof());
    EXPECT_EQ(back->GetName(), "curve");
    // The pack name comes from the caller: the curve was made with "pack" and the record does not
    // bring that name back.
    EXPECT_EQ(back->GetPackName(), "p.curves");
    EXPECT_EQ(back->GetMinX(), 0.0f);
    EXPECT_EQ(back->GetMaxX(), 2.0f);
    EXPECT_EQ(back->GetMinY(), 0.0f);
    EXPECT_EQ(back->GetMaxY(), 1.0f);
    ASSERT_EQ(back->GetPointCount(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(back->GetPoint(i), curve->GetPoint(i));
    // The record holds the sample count but no samples, so equal tables mean that the reader
    // computed the same 20 values from the points.
    EXPECT_EQ(static_cast<CCurve&>(*back).GetSamples(), curve->GetSamples());
}

// ---- Packs ----------------------------------------------------------------------------------------------

TEST_F(CurvePackTest, LoadsEnginePackSkipsForeignRecordsAndFindsByName)
{
    PackBuilder pack;
    pack.U32(3);
    // A record of type 2 with a body of 12 bytes, the three words after its size. The reader steps
    // over it by that size to reach the first spline.
    pack.U32(2).U32(12).U32(0xAAAAAAAA).U32(0xBBBBBBBB).U32(0xCCCCCCCC);
    pack.Spline("smoke", {{0, 0}, {1, 1}});
    pack.Spline("Fire", {{0, 1}, {1, 0}});
    files["engine.curves"] = pack.bytes;
    manager.LoadAll();

    ASSERT_EQ(manager.GetCurveCount(), 2u);
    ASSERT_EQ(manager.GetPacks().size(), 1u);
    EXPECT_EQ(manager.GetPacks()[0].name, "engine.curves");
    auto smoke = manager.FindCurve("SMOKE");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetName(), "smoke");
    EXPECT_EQ(smoke->GetPackName(), "engine.curves");
    // x = 0.5 lies halfway between samples 4 and 5. The curve is symmetric about its middle, so
    // the two add up to 1 and their mean is 0.5.
    EXPECT_NEAR(smoke->GetValue(0.5f), 0.5f, 1e-5f);
    // The skipped record takes no index: "smoke" is curve 0 and "Fire" is curve 1.
    EXPECT_EQ(manager.GetCurve(1), manager.FindCurve("fire"));
    EXPECT_EQ(manager.GetCurve(2), nullptr);
    EXPECT_EQ(manager.FindCurve("water"), nullptr);

    // Pack names compare exactly: a new, empty pack is added.
    EXPECT_EQ(manager.FindOrAddPack("engine.curves"), 0u);
    EXPECT_EQ(manager.FindOrAddPack("Engine.curves"), 1u);
    EXPECT_EQ(manager.GetCurveCount(), 2u);

    // Removing keeps the pack, and a holder keeps the curve alive.
    manager.RemoveCurve("Smoke");
    EXPECT_EQ(manager.GetCurveCount(), 1u);
    EXPECT_EQ(manager.FindCurve("smoke"), nullptr);
    // The shared pointer taken earlier still owns the curve after the manager has let go of it.
    EXPECT_EQ(smoke->GetName(), "smoke");
    manager.RemoveCurve("fire");
    // These are engine.curves, which is now empty, and the Engine.curves added above.
    EXPECT_EQ(manager.GetPacks().size(), 2u);
}

TEST_F(CurvePackTest, CurvePacksSettingNamesFilesByTheirPathlessNames)
{
    struct Case {
        const char* setting;
        std::vector<std::string> loads;
    };
    // Only '|' separates entries, so a semicolon stays part of the name. Folders are cut off at
    // either kind of slash, and a text that names no curve file opens nothing.
    const Case cases[] = {
        {"fx/a.curves|b.curves", {"a.curves", "b.curves"}},
        {"a.curves;b.curves", {"a.curves;b.curves"}},
        {"C:\\fx\\Dust.curves", {"Dust.curves"}},
        {"", {}},
        {"no packs here", {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        hasPacksSetting = true;
        packsSetting = c.setting;
        // No file exists yet, so each open fails, but the names are still logged in the order of
        // the requests.
        manager.LoadAll();
        // The engine's own pack is requested first, whatever the setting holds.
        std::vector<std::string> expected{"engine.curves"};
        expected.insert(expected.end(), c.loads.begin(), c.loads.end());
        EXPECT_EQ(opened, expected) << c.setting;
    }
    // A loaded file's pack is named by its file name in lower case.
    files["Dust.curves"] = PackBuilder().U32(1).Spline("d", {{0, 0}}).bytes;
    packsSetting = "Dust.curves";
    manager.LoadAll();
    ASSERT_EQ(manager.GetPacks().size(), 1u);
    // Only the pack's name is lowered. The file is opened as "Dust.curves", and the curve keeps
    // that spelling as its pack name.
    EXPECT_EQ(manager.GetPacks()[0].name, "dust.curves");
    EXPECT_EQ(manager.GetCurve(0)->GetPackName(), "Dust.curves");
}

TEST_F(CurvePackTest, DamagedPacksGiveNoCurves)
{
    // One bare record without the leading count, which withHeader puts in front.
    const Bytes good = PackBuilder().Spline("ok", {{0, 0}, {1, 1}}).bytes;
    auto withHeader = [&](uint32_t count, const Bytes& tail) {
        PackBuilder b;
        b.U32(count);
        b.bytes.insert(b.bytes.end(), tail.begin(), tail.end());
        return b.bytes;
    };
    Bytes cut = good;
    // This takes three of the four bytes of the last point's y.
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Some of these sizes overflow 32-bit arithmetic: 0x40000000 points of 8 bytes are 2^33 bytes,
    // which wraps to 0, so a check of the bytes left has to be done without wrapping. Other cases
    // put a good record first and the damage after it.
    const Case cases[] = {
        {"count cut short", Bytes{1, 0}},
        {"count beyond the bytes", withHeader(0x7FFFFFFF, good)},
        {"second record missing", withHeader(2, good)},
        {"last point cut short", withHeader(1, cut)},
        {"header cut short", withHeader(2,
                                        [&] {
                                            Bytes t = good;
                                            // A second record with a whole type word but only one
                                            // byte of its size.
                                            t.insert(t.end(), {1, 0, 0, 0, 9});
                                            return t;
                                        }())},
        {"huge point count", withHeader(1, PackBuilder()
                                               .U32(1)
                                               .U32(60)
                                               .Str("p")
                                               .U32(10)
                                               .F32(0)
                                               .F32(1)
                                               .F32(0)
                                               .F32(1)
                                               .U32(0x40000000)
                                               .bytes)},
        {"huge sample count",
         withHeader(
             1,
             PackBuilder().U32(1).U32(60).Str("p").U32(0xFFFFFFF0).F32(0).F32(1).F32(0).F32(1).U32(0).bytes)},
        {"huge name", withHeader(1, PackBuilder().U32(1).U32(60).U32(0xFFFFFF00).bytes)},
        {"foreign record beyond the bytes", withHeader(2,
                                                       [&] {
                                                           Bytes t = good;
                                                           // This record claims 1000 bytes and has 4, so
                                                           // skipping it would run past the end.
                                                           const Bytes foreign =
                                                               PackBuilder().U32(5).U32(1000).U32(0).bytes;
                                                           t.insert(t.end(), foreign.begin(), foreign.end());
                                                           return t;
                                                       }())},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so no curve can be left over from the one before.
        CCurveManager fresh;
        SCurveManagerServices services;
        services.openFile = [&](const std::string& name) -> std::shared_ptr<IStreamReader> {
            return std::make_shared<CMemoryStreamReader>(c.bytes.data(),
                                                         static_cast<unsigned>(c.bytes.size()), name.c_str());
        };
        fresh.SetServices(services);
        fresh.LoadPack("bad.curves");
        // Loading is all or nothing: a good first record is dropped as well when a later one is
        // damaged.
        EXPECT_EQ(fresh.GetCurveCount(), 0u) << c.what;
        EXPECT_TRUE(fresh.GetPacks().empty()) << c.what;
    }
    // Counts of 0 and with the top bit set read no record and make no pack.
    for (uint32_t count : {0u, 0x80000001u}) {
        // The record behind the count is valid, so it is the count alone that keeps it from being
        // read.
        files["engine.curves"] = withHeader(count, good);
        manager.LoadAll();
        EXPECT_TRUE(manager.GetPacks().empty()) << count;
    }
    // A well-formed pack still loads.
    files["engine.curves"] = withHeader(1, good);
    // The same manager loads normally after the refused packs, so they leave nothing behind that
    // blocks it.
    manager.LoadAll();
    EXPECT_EQ(manager.GetCurveCount(), 1u);
}

TEST_F(CurvePackTest, CreateCurveAndSavePacks)
{
    // An unknown type is refused before the pack is made, so the failed call leaves no empty pack.
    EXPECT_EQ(manager.CreateCurve("fx.curves", "x", 2), nullptr);
    EXPECT_TRUE(manager.GetPacks().empty());
    auto a = manager.CreateCurve("fx.curves", "wind", 1);
    ASSERT_NE(a, nullptr);
    a->AddPoint({0, 0});
    a->AddPoint({1, 2});
    // A second curve of the same name is accepted, and a lookup by name returns the first.
    manager.CreateCurve("fx.curves", "wind", 1);
    EXPECT_EQ(manager.FindCurve("wind"), a);
    manager.FindOrAddPack("empty.curves");

    manager.SaveAll();
    // The subscript adds an empty entry if nothing was written, so this holds whether the empty
    // pack was skipped or opened without output.
    EXPECT_TRUE(written["../Data/empty.curves"].empty());
    const Bytes& bytes = written["../Data/fx.curves"];
    ASSERT_FALSE(bytes.empty());

    files["fx.curves"] = bytes;
    CCurveManager reread;
    SCurveManagerServices services;
    services.openFile = [&](const std::string& name) -> std::shared_ptr<IStreamReader> {
        return std::make_shared<CMemoryStreamReader>(files[name].data(),
                                                     static_cast<unsigned>(files[name].size()), name.c_str());
    };
    reread.SetServices(services);
    reread.LoadPack("fx.curves");
    // Both curves named "wind" are saved, in the order they were created.
    ASSERT_EQ(reread.GetCurveCount(), 2u);
    EXPECT_EQ(reread.GetCurve(0)->GetPointCount(), 2u);
    EXPECT_EQ(reread.GetCurve(0)->GetMaxY(), 2.0f);
    // The second curve never got a point, and a record with a point count of 0 is still valid.
    EXPECT_EQ(reread.GetCurve(1)->GetPointCount(), 0u);
}

TEST(CurveManagerTest, InstanceLivesWhileHeld)
{
    // GetInstance shares one manager among its callers but does not keep it alive itself.
    auto first = CCurveManager::GetInstance();
    EXPECT_EQ(CCurveManager::GetInstance(), first);
    first->CreateCurve("p", "c", 1);
    // This was the last strong reference, so the manager and its curve are gone and the next
    // request starts with an empty one.
    first.reset();
    EXPECT_EQ(CCurveManager::GetInstance()->GetCurveCount(), 0u);
}
