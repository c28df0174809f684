// Fuzz target for the custom data objects keep in binary maps: the first byte picks a key store of one
// value type, a track or a panel, and the rest is read as its custom data (or refused), after which the
// object's stored data is written out again.
#include "core/stream_memory.h"
#include "scenario/key_store.h"
#include "scenario/track.h"
#include "widgets/panel.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    static const bool ready = [] {
        TovikFuzz::QuietLog();
        TovikFuzz::FuzzFiles();
        return TovikFuzz::RegisterMapClasses();
    }();
    (void)ready;
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t pick = data[0] % 8;
    auto reader = std::make_shared<CMemoryStreamReader>(data + 1, unsigned(size - 1), "fuzz.custom");
    static const uint32_t kKinds[] = {3, 5, 6, 8, 9, 11};
    if (pick < 6) {
        std::shared_ptr<CTrackData> store = MakeTrackData(kKinds[pick]);
        if (store && store->FromStream(*reader)) {
            float time = 0.0f;
            for (unsigned i = 0; i < 4; ++i)
                store->GetTime(i, time);
        }
        return 0;
    }
    std::vector<unsigned char> out;
    auto writer = std::make_shared<CMemoryStreamWriter>(out);
    const GuidRemapMap remap;
    if (pick == 6) {
        auto track = std::make_shared<CTrack>();
        track->ReadCustomData(reader, remap);
        track->WriteCustomData(writer);
    } else {
        auto panel = std::make_shared<CPanel>();
        panel->ReadCustomData(reader, remap);
        panel->WriteCustomData(writer);
    }
    return 0;
}
