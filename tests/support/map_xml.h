// Small builders of map and project XML for tests: objects with a name, class, identifier, properties and
// children, and the map document around them.
#pragma once

#include <string>

namespace TovikTest {

// The identifier of object n of map m of a fixture; fixtures that must not share identifiers with another
// pass their own base. The text form's last places are bytes, so n goes into the last two of them.
inline std::string Guid(int map, int n, int base = 8000)
{
    return std::to_string(base + map) + ":1:1:0:0:0:0:0:0:" + std::to_string(n / 256 % 256) + ":" +
           std::to_string(n % 256);
}

inline std::string Object(const std::string& name, const std::string& cls, const std::string& guid,
                          const std::string& properties, const std::string& children = "")
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" + guid + "\"><SCHEMA>" +
           properties + "</SCHEMA>" + children + "</OBJECT>";
}

inline std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// The "Position", "Width" and "Height" of a 2D object.
inline std::string Rect(int x, int y, int w, int h)
{
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) +
           Property("Width", std::to_string(w)) + Property("Height", std::to_string(h));
}

inline std::string Map(const std::string& body)
{
    return "<?xml version=\"1.0\"?><HIERARCHY>" + body + "</HIERARCHY>";
}

// A square switcher of the given size that switches without a fade.
inline std::string NoFadeSwitcher(const std::string& name, const std::string& guid, const std::string& target,
                                  const std::string& size)
{
    return Object(name, "CHierarchySwitcher", guid,
                  Property("Width", size) + Property("Height", size) + Property("Target", target) +
                      Property("NoFade", "1"));
}

} // namespace TovikTest
