// Fuzz target for the custom data objects keep in binary maps: the first byte picks a key store of one
// value type, a track or a panel, and the rest is read as its custom data (or refused), after which the
// object's stored data is written out again.
//
// With TOVIK_FUZZ_WRITE_SEEDS set to a folder, the target instead writes there one seed a pick: the key
// stores of a few keys of each value type and the packed keys of a track under a scenario, as the engine
// writes them, and a panel's animation state chunk; and ends.
#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "reflection/serialize_binary.h"
#include "scenario/key_store.h"
#include "scenario/keyframe.h"
#include "scenario/track.h"
#include "widgets/panel.h"

#include "fuzz_files.h"
#include "fuzz_map_classes.h"
#include "fuzz_seeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tovik;

// A key of the class under the parent, at the time and blend mode, with the value in its member.
template <class Key, class T>
std::shared_ptr<Key> AddKey(CHierarchy& map, const HierarchyObjectPtr& parent, const char* className,
                            float time, int32_t blendMode, T Key::*member, const T& value)
{
    auto key = CastByClassDescriptor<Key>(map.CreateObjectByClassName("Key", className, parent));
    if (!key)
        std::_Exit(1);
    key->SetTimeOffset(time);
    key->SetBlendMode(blendMode);
    (*key).*member = value;
    return key;
}

// The seed of a pick: its byte, then the bytes.
std::vector<unsigned char> Picked(uint8_t pick, const std::vector<unsigned char>& bytes, size_t skip = 0)
{
    std::vector<unsigned char> seed{pick};
    seed.insert(seed.end(), bytes.begin() + std::ptrdiff_t(skip), bytes.end());
    return seed;
}

[[noreturn]] void WriteCustomDataSeeds(const std::string& folder)
{
    auto map = CHierarchy::Create(false);
    const HierarchyObjectPtr root = map->GetRoot();
    const std::vector<std::shared_ptr<CKey>> keys[] = {
        {AddKey(*map, root, "CKeyFloat", 0.0f, 1, &CKeyFloat::m_Value, 2.0f),
         AddKey(*map, root, "CKeyFloat", 0.5f, 0, &CKeyFloat::m_Value, -1.5f),
         AddKey(*map, root, "CKeyFloat", 2.0f, 2, &CKeyFloat::m_Value, 7.0f)},
        {AddKey(*map, root, "CKeyBool", 0.0f, 0, &CKeyBool::m_State, true),
         AddKey(*map, root, "CKeyBool", 1.0f, 0, &CKeyBool::m_State, false)},
        {AddKey(*map, root, "CKeyString", 0.0f, 0, &CKeyString::m_State, std::string("first")),
         AddKey(*map, root, "CKeyString", 0.25f, 0, &CKeyString::m_State, std::string()),
         AddKey(*map, root, "CKeyString", 1.0f, 0, &CKeyString::m_State, std::string("last one"))},
        {AddKey(*map, root, "CKeyVec2", 0.0f, 1, &CKeyVec2::m_Position, vec2{1.0f, 2.0f}),
         AddKey(*map, root, "CKeyVec2", 1.5f, 1, &CKeyVec2::m_Position, vec2{-4.0f, 8.0f})},
        {AddKey(*map, root, "CKeyVec3", 0.0f, 1, &CKeyVec3::m_Position, vec3{1.0f, 2.0f, 3.0f}),
         AddKey(*map, root, "CKeyVec3", 1.0f, 0, &CKeyVec3::m_Position, vec3{0.0f, 0.0f, -1.0f})},
        {AddKey(*map, root, "CKeyColor", 0.0f, 1, &CKeyColor::m_Color, color{1.0f, 0.0f, 0.0f, 1.0f}),
         AddKey(*map, root, "CKeyColor", 3.0f, 1, &CKeyColor::m_Color, color{0.0f, 0.5f, 1.0f, 0.25f})},
    };
    static const char* const kStoreNames[] = {"float", "bool", "string", "vec2", "vec3", "color"};
    static const uint32_t kStoreKinds[] = {3, 5, 6, 8, 9, 11};
    for (uint8_t pick = 0; pick < 6; ++pick) {
        std::shared_ptr<CTrackData> store = MakeTrackData(kStoreKinds[pick]);
        store->FromKeys(keys[pick]);
        CMemoryStreamWriter writer;
        store->Write(writer);
        // The reader is handed the store after its tag, as a track reads it.
        TovikFuzz::WriteSeed(folder, std::string("store_") + kStoreNames[pick],
                             Picked(pick, writer.GetData(), 4));
    }

    const HierarchyObjectPtr scenario = map->CreateObjectByClassName("Scenario", "CScenario", root);
    auto track = CastByClassDescriptor<CTrack>(map->CreateObjectByClassName("Track", "CTrack", scenario));
    if (!track)
        std::_Exit(1);
    track->m_PropertyName = "Position";
    AddKey(*map, track, "CKeyFloat", 0.0f, 1, &CKeyFloat::m_Value, 0.0f);
    AddKey(*map, track, "CKeyFloat", 1.0f, 1, &CKeyFloat::m_Value, 10.0f);
    AddKey(*map, track, "CKeyFloat", 1.5f, 0, &CKeyFloat::m_Value, 4.0f);
    std::vector<unsigned char> trackBytes;
    track->WriteCustomData(std::make_shared<CMemoryStreamWriter>(trackBytes));
    TovikFuzz::WriteSeed(folder, "track", Picked(6, trackBytes));

    // A panel writes its state only while its image runs: the chunk it writes then, at frame 3, looped.
    CMemoryStreamWriter panel;
    const uint32_t start = BeginChunk(CPanel::kStateChunkId, panel);
    panel.Write(uint32_t(3 | CPanel::kStatePlaying | CPanel::kStateLooped));
    EndChunk(start, 4, panel);
    TovikFuzz::WriteSeed(folder, "panel", Picked(7, panel.GetData()));
    map->Shutdown();
    std::_Exit(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    static const bool ready = [] {
        TovikFuzz::QuietLog();
        TovikFuzz::FuzzFiles();
        return TovikFuzz::RegisterMapClasses();
    }();
    (void)ready;
    if (const char* out = std::getenv("TOVIK_FUZZ_WRITE_SEEDS"))
        WriteCustomDataSeeds(out);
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
