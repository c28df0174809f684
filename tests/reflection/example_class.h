// A small reflected class family that shows how classes are declared: one line in the header, the bindings
// in one function at the end of the .cpp. The tests use it as their fixture.
#pragma once

#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"

#include <string>
#include <vector>

namespace Tovik {

class CExampleBase : public CRttiClass {
    TOVIK_CLASS(CExampleBase, CRttiClass)
public:
    int m_count = 3;
    float m_speed = 1.5f;
    std::string m_texture;
};

struct SExampleAnchor {
    int id = 0;
    vec2 point;
};

class CExampleItem : public CExampleBase {
    TOVIK_CLASS(CExampleItem, CExampleBase)
public:
    CExampleItem() { m_count = 7; }

    unsigned int m_mask = 0;
    bool m_enabled = true;
    vec2 m_position;
    vec3 m_offset;
    color m_tint{1, 1, 1, 1};
    quaternion m_rotation;
    reference_ptr<CExampleBase> m_target;
    std::vector<std::string> m_tags;
    std::vector<int> m_values;
    std::vector<color> m_colors;
    std::vector<reference_ptr<CRttiClass>> m_links;
    SExampleAnchor* m_anchor = nullptr; // its point is a field reached through the pointer
};

// A class too large for the prototype buffer.
class CExampleLarge : public CRttiClass {
    TOVIK_CLASS(CExampleLarge, CRttiClass)
public:
    char m_block[5000] = {};
};

// A class that refuses creation, with flag 0x2 on every field.
class CExampleFlagged : public CRttiClass {
    TOVIK_CLASS(CExampleFlagged, CRttiClass)
public:
    int m_value = 0;
};

// Touches every class of the family (what each family's registration list does).
void RegisterExampleClasses();

} // namespace Tovik
