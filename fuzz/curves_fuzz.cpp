// Fuzz target for curve packs and spline records: the input is loaded as a curve pack (its curves are then
// evaluated) and read as one curve record.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there a pack of a few curves as the
// manager saves it, and one curve's record alone, and ends.
#include "core/stream_memory.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

#include "fuzz_files.h"
#include "fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void WriteCurveSeeds(const std::string& folder)
{
    using namespace Tovik;
    std::map<std::string, std::vector<unsigned char>> written;
    CCurveManager manager;
    SCurveManagerServices services;
    services.openForWrite = [&written](const std::string& name,
                                       const std::string&) -> std::shared_ptr<IStreamWriter> {
        return std::make_shared<CMemoryStreamWriter>(written[name]);
    };
    manager.SetServices(services);
    const std::shared_ptr<ICurve> wind = manager.CreateCurve("fx.curves", "wind", 1);
    const std::shared_ptr<ICurve> fade = manager.CreateCurve("fx.curves", "fade", 1);
    if (!wind || !fade || !manager.CreateCurve("fx.curves", "flat", 1))
        std::_Exit(1);
    for (const vec2& point : {vec2{0.0f, 0.0f}, vec2{0.3f, 2.0f}, vec2{0.6f, -1.0f}, vec2{1.0f, 1.0f}})
        wind->AddPoint(point);
    wind->Resample(16);
    fade->AddPoint({0.0f, 1.0f});
    fade->AddPoint({2.0f, 0.0f});
    manager.SavePack("fx.curves");
    TovikFuzz::WriteSeed(folder, "fx.curves", written["fx.curves"]);
    CMemoryStreamWriter record;
    wind->WriteBinary(record);
    TovikFuzz::WriteSeed(folder, "wind.curve", record.GetData());
    std::_Exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteCurveSeeds(out);
    if (size > (1u << 20))
        return 0;
    CCurveManager manager;
    SCurveManagerServices services;
    services.openFile = [data, size](const std::string& name) -> std::shared_ptr<IStreamReader> {
        return std::make_shared<CMemoryStreamReader>(data, unsigned(size), name.c_str());
    };
    manager.SetServices(services);
    manager.LoadPack("fuzz.curves");
    for (const auto& pack : manager.GetPacks())
        for (const auto& curve : pack.curves)
            if (curve)
                for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.5f})
                    curve->GetValue(t);
    CMemoryStreamReader record(data, unsigned(size), "fuzz.curve");
    if (std::shared_ptr<ICurve> curve = manager.ReadCurve(record, "fuzz"))
        curve->GetValue(0.5f);
    return 0;
}
