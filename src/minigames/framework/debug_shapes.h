// The debug outline shapes a grid board holds while the game runs inside the content editor: a small
// record made only when the engine has an editor-mode listener, never in the game itself.
#pragma once

#include "core/math_types.h"
#include "renderer/renderer_types.h"

#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject;

class CDebugShapes {
public:
    CDebugShapes();
    ~CDebugShapes();

    // Stores both as weak references; always true.
    bool Init(const std::shared_ptr<CDebugShapes>& self, const std::shared_ptr<CHierarchyObject>& owner);
    std::shared_ptr<CHierarchyObject> GetOwner() const { return m_owner.lock(); }
    const std::vector<vec2>& GetCrossPoints() const { return m_crossPoints; }

private:
    std::weak_ptr<CDebugShapes> m_self;
    std::weak_ptr<CHierarchyObject> m_owner;
    bool m_drawFirst = true;
    bool m_drawSecond = true;
    bool m_drawThird = true;
    matrix4 m_firstTransform;
    matrix4 m_secondTransform;
    std::vector<vec2> m_list;
    std::vector<vec2> m_crossPoints;
};

// A record for the owner when an editor hosts the engine (it has an editor-mode listener); empty otherwise.
std::shared_ptr<CDebugShapes> CreateDebugShapes(const std::shared_ptr<CHierarchyObject>& owner);

} // namespace Tovik
