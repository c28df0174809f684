// The generated game of the save benchmarks: identifiers of their own for every object, switchers without a
// fade, and locations of many panels in groups of 50, as map text.
#pragma once

#include "support/map_xml.h"

#include <algorithm>
#include <string>

namespace TovikBench {

// Every object has an identifier of its own, as in a real map: the number goes into the two 16-bit words
// (the bytes of the text form's last eight places would wrap after 255 objects).
inline std::string SaveBenchGuid(int map, int n)
{
    return std::to_string(9100 + map) + ":" + std::to_string(n % 65536) + ":" +
           std::to_string(1 + n / 65536) + ":0:0:0:0:0:0:0:1";
}

inline std::string SaveBenchSwitcher(int map, int n, const std::string& name, const std::string& target)
{
    return TovikTest::NoFadeSwitcher(name, SaveBenchGuid(map, n), target, "10");
}

// The panels of a location: `count` of them in groups of 50, each with a few fields set; identifiers from
// `n` on in the map's numbers.
inline std::string SaveBenchPanels(int map, int count, int n = 10)
{
    using TovikTest::Object;
    using TovikTest::Property;
    std::string groups;
    for (int first = 0; first < count; first += 50) {
        std::string panels;
        for (int i = first; i < std::min(count, first + 50); ++i)
            panels += Object("Item" + std::to_string(i), "CPanel", SaveBenchGuid(map, n++),
                             Property("Position", std::to_string(i % 1024) + ":" + std::to_string(i % 768)) +
                                 Property("Width", "32") + Property("Height", "32") +
                                 Property("Color", "1:0.5:0.25:1"));
        groups += Object("Group" + std::to_string(first), "CHierarchyObject2D", SaveBenchGuid(map, n++), "",
                         panels);
    }
    return groups;
}

} // namespace TovikBench
