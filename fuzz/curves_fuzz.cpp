// Fuzz target for curve packs and spline records: the input is loaded as a curve pack (its curves are then
// evaluated) and read as one curve record.
#include "core/stream_memory.h"
#include "scenario/curve.h"
#include "scenario/curve_manager.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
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
