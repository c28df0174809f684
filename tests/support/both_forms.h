// Loads a map written as XML text in both of the game's map forms, the XML file and its binary twin, and
// hands each load's file name, the warnings it logged and the loaded map to a check, for the tests of what a
// map's load tells a game maker and does.
#pragma once

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "support/log_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TovikTest {

// The file names are "<stem>.zullmap" and "<stem>.zullbin"; function, when given, counts only the warnings
// of that function.
template <class Check>
void LoadInBothForms(const std::string& text, const std::string& stem, const char* function, Check check)
{
    using namespace Tovik;
    auto document = LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "x"));
    ASSERT_TRUE(document);
    std::vector<unsigned char> bytes;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        const std::string file = stem + (binary ? ".zullbin" : ".zullmap");
        ErrorLogCounter log(function, LOG_WARNING);
        auto map = CHierarchy::Create(false);
        if (binary)
            map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, file.c_str()), true);
        else
            map->LoadXmlDocument(document, true, file.c_str());
        ASSERT_TRUE(map->HasRoot());
        // The binary twin is of the map as loaded, before the check plays with it.
        if (!binary) {
            ASSERT_TRUE(map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes)));
        }
        check(file, log, map);
        map->Shutdown();
    }
}

} // namespace TovikTest
