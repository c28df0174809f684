// Fuzz target for the load info readers: the input is read as "loadinfo.binldinfo" and, parsed as XML, as
// "loadinfo.xml", with the engine's device set to "windows".
#include "core/porting_manager.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "filesystem/load_info.h"

#include <cstddef>
#include <cstdint>

using namespace Tovik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const bool deviceSet = [] {
        SetEngineDevice(CPortingManager().GetDeviceTypeByName("windows"));
        return true;
    }();
    (void)deviceSet;
    {
        CLoadInfo info;
        info.LoadBinary(std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned int>(size), "fuzz"));
        for (unsigned int scene = 0; scene < 10; ++scene)
            info.GetZoomFactor(scene);
    }
    {
        CLoadInfo info;
        auto root = CreateXmlNode();
        root->Load(std::make_shared<CMemoryStreamReader>(data, static_cast<unsigned int>(size), "fuzz"), 0);
        info.LoadXml(root);
    }
    return 0;
}
