// The box of a hidden-object test object in its map's text: position, size and the pivot in its middle.
#pragma once

#include "support/map_xml.h"

#include <string>

namespace HoTest {

inline std::string Box(int x, int y, int w = 40, int h = 40)
{
    using TovikTest::Property;
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(w)) + Property("Height", std::to_string(h)) +
           Property("Pivot", std::to_string(w / 2) + ":" + std::to_string(h / 2));
}

} // namespace HoTest
