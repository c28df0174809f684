// A map read from XML text held in memory, as the benchmarks build their boards and locations.
#pragma once

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"

#include <memory>
#include <string>
#include <vector>

namespace TovikBench {

// A new game-mode map loaded from the text (named so in the log), not yet activated.
inline std::shared_ptr<Tovik::CHierarchy> LoadMapText(const std::string& text, const char* name)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document = Tovik::LoadXml(
        std::make_shared<Tovik::CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), name));
    std::shared_ptr<Tovik::CHierarchy> map = Tovik::CHierarchy::Create(false);
    map->LoadXmlDocument(document, true);
    return map;
}

} // namespace TovikBench
