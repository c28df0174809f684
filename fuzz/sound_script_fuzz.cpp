// Fuzz target for sound scripts: the input is read as a script by the sound manager (no audio device, so
// sample files hold no handles); a script that reads is written back, read again, and its copy played
// and stepped, which must neither crash nor loop for ever.
#include "audio/sound_instance.h"
#include "audio/sound_manager.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "platform/log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        SetLogSink([](const void*, int, const char*, int, const char*, const char*) {});
        return true;
    }();
    (void)quiet;
    if (size > (1u << 20))
        return 0;
    const std::vector<unsigned char> bytes(data, data + size);
    CSoundManager manager;
    auto script =
        manager.LoadSoundScript(std::make_shared<CMemoryStreamReader>(bytes, "fuzz.snd"), "fuzz.snd");
    if (!script)
        return 0;
    auto saved = CreateXmlNode();
    saved->SetName("Saved");
    script->SaveXml(saved);
    auto again = std::make_shared<CSoundInstance>();
    again->LoadXml(saved);

    auto copy = script->Clone(false);
    copy->SetCategoryVolume(0.7f);
    copy->Play();
    for (int i = 0; i < 64 && copy->IsPlaying(); ++i)
        copy->Update(i % 2 ? 0.25f : 0.0f);
    copy->ForceEnd();
    copy->Update(0.0f);
    copy->Stop();
    return 0;
}
