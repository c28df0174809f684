// The cursor request record CursorImageDesc and the table of the 24 cursor type names with its look-ups
// in both directions.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <string>

namespace Tovik {

// How the current cursor entry is shown.
enum ECursorDisplayMode : uint32_t {
    CURSOR_DISPLAY_SYSTEM = 0, // the platform arrow
    CURSOR_DISPLAY_OS = 1,     // an operating-system cursor built from the image
    CURSOR_DISPLAY_OBJECT = 2, // drawn by the cursor object
};

inline constexpr int kCursorTypeCount = 24;
// What GetCursorTypeIndex answers for a name that is no type name.
inline constexpr int kCursorTypeNone = 25;

// One requested cursor image, filed under its priority.
struct CursorImageDesc {
    // A cursor type name, an image file name, "system" or empty.
    std::string name;
    // The file loaded instead of the name when not empty (filled from the preset for type names).
    std::string imageFile;
    // Pixel offset of the pointer tip from the image centre.
    vec2 hotSpot{-1.0f, -1.0f};
    int32_t hotSpotType = 0;
    vec2 hintContextOffset{0.0f, 0.0f};
    vec2 scale{1.0f, 1.0f};
    int32_t priority = -1;
    // Degrees.
    float rotation = 0.0f;
    color colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = true;
    uint32_t displayMode = CURSOR_DISPLAY_SYSTEM;
};

// The type name of an index 0..23, "Unknown" for any other.
const std::string& GetCursorTypeName(uint32_t type);
// The first type whose name equals the whole name (case-sensitive); kCursorTypeNone when none does.
int GetCursorTypeIndex(const std::string& name);

} // namespace Tovik
