// A map read from its text and drawn by a renderer of its own into a back buffer, with no window: what the
// benchmarks of a running board or scene stand on.
#pragma once

#include "core/stream_memory.h"
#include "core/xml.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "platform/host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TovikBench {

// A window handle that resolves to no window: the device draws into its back buffer only.
class NoWindowHost : public Tovik::IHost {
public:
    Tovik::WindowHandle GetWindowHandle() override
    {
        return reinterpret_cast<Tovik::WindowHandle>(intptr_t(0x7FFF0000));
    }
};

struct DrawnMap {
    NoWindowHost host;
    std::shared_ptr<Tovik::CGfxRenderer> renderer;
    std::shared_ptr<Tovik::CHierarchy> map;

    // A renderer of 1024 x 768, then the map read from the text (named so in the log), its graphics made
    // and the map activated; false when a step fails.
    bool Open(const std::string& text, const char* name)
    {
        renderer = std::make_shared<Tovik::CGfxRenderer>();
        renderer->SetResolution(1024, 768, 1024, 768);
        if (!renderer->Init(renderer, &host, -1))
            return false;
        std::vector<unsigned char> bytes(text.begin(), text.end());
        auto document = Tovik::LoadXml(
            std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), name));
        if (!document)
            return false;
        map = Tovik::CHierarchy::Create(false);
        map->LoadXmlDocument(document, true);
        map->CreateGraphics();
        map->Activate();
        return true;
    }
    void Close()
    {
        if (map)
            map->Shutdown();
        map.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }
};

} // namespace TovikBench
